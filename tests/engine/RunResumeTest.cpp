// What a resumed split asks of the interrupted run's manifest: the outputs
// it opens again, which copies each holds that the walk has not reached, and
// whether a part ended where that run left it.

#include <gtest/gtest.h>

#include "engine/ManifestContents.h"
#include "engine/RunResume.h"

namespace {

ManifestOutput Output(const char* path, std::vector<std::pair<NOTEID, NOTEID>> saved, bool removed = false,
                      bool holdsOversized = false) {
  ManifestOutput output;
  output.path = QString::fromLatin1(path);
  for (const auto& [source, copy] : saved) output.documents.push_back({source, copy, {}, {}, {}});
  output.removed = removed;
  output.holdsOversized = holdsOversized;
  return output;
}

// Parts a, c and d of an interrupted split by size; b was left empty by a
// stop and removed, so the resumed run makes it anew after the others.
ManifestContents Interrupted() {
  ManifestContents contents;
  contents.outputs = {Output("a.nsf", {{10, 96}, {20, 100}}), Output("b.nsf", {}, true),
                      Output("c.nsf", {{30, 96}}, false, true), Output("d.nsf", {{40, 96}, {50, 100}})};
  return contents;
}

const auto kNoCopy = [](NOTEID) { return false; };

TEST(RunResumeTest, ThePartsOfTheInterruptedRunAreOpenedAgainInOrderAndEndWhereItEndedThem) {
  RunResume resume;
  resume.Load(QStringLiteral("m.jsonl"), Interrupted());
  struct Expected {
    std::optional<QString> path;
    bool takesNoMore;      // a later part follows, or it holds a document larger than a part
    NOTEID laterDocument;  // saved in a later part than this one
  };
  const Expected parts[] = {{QStringLiteral("a.nsf"), true, 30},
                            {QStringLiteral("c.nsf"), true, 40},
                            {QStringLiteral("d.nsf"), false, 0},
                            {std::nullopt, false, 0}};
  EXPECT_TRUE(resume.SavedInLaterOutput(10)) << "before the first part, every part is later";
  for (const Expected& part : parts) {
    SCOPED_TRACE(part.path.value_or(QStringLiteral("a part of the resumed run's own")).toStdString());
    EXPECT_EQ(resume.UpcomingOutput(), part.path);
    EXPECT_EQ(resume.NextOutput(), part.path);
    EXPECT_EQ(resume.CurrentTakesNoMore(), part.takesNoMore);
    if (part.laterDocument != 0) {
      EXPECT_TRUE(resume.SavedInLaterOutput(part.laterDocument));
    }
    EXPECT_FALSE(resume.SavedInLaterOutput(10)) << "saved in the first part, reached by now";
  }
}

TEST(RunResumeTest, APartHoldsUnreachedCopiesUntilTheWalkHasMetEachOne) {
  RunResume resume;
  resume.Load(QStringLiteral("m.jsonl"), Interrupted());
  EXPECT_FALSE(resume.CurrentHoldsUnreached()) << "no part opened yet";
  ASSERT_EQ(resume.NextOutput(), QStringLiteral("a.nsf"));
  // Copy 104 was committed after the manifest's last record.
  resume.OutputOpened({96, 100, 104});
  EXPECT_TRUE(resume.CurrentHoldsUnreached());
  EXPECT_EQ(resume.Find(20, kNoCopy).kind, RunResume::Earlier::Kind::Recorded);
  EXPECT_EQ(resume.Find(20, kNoCopy).kind, RunResume::Earlier::Kind::Recorded) << "met again";
  EXPECT_EQ(resume.Find(10, kNoCopy).kind, RunResume::Earlier::Kind::Recorded);
  EXPECT_TRUE(resume.CurrentHoldsUnreached()) << "the unrecorded copy is still ahead";
  EXPECT_EQ(resume.Find(11, kNoCopy).kind, RunResume::Earlier::Kind::None) << "a damaged document between";
  EXPECT_TRUE(resume.CurrentHoldsUnreached());
  const RunResume::Earlier unrecorded = resume.Find(12, [](NOTEID copy) { return copy == 104; });
  EXPECT_EQ(unrecorded.kind, RunResume::Earlier::Kind::Unrecorded);
  EXPECT_EQ(unrecorded.outputNoteId, 104u);
  EXPECT_FALSE(resume.CurrentHoldsUnreached()) << "every copy of the part met: measuring starts here";

  ASSERT_EQ(resume.NextOutput(), QStringLiteral("c.nsf"));
  resume.OutputOpened({96});
  EXPECT_TRUE(resume.CurrentHoldsUnreached()) << "what was met in the part before counts no more";
}

}  // namespace
