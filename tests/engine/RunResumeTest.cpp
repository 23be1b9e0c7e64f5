// What a resumed split asks of the interrupted run's manifest: the outputs
// it opens again, which copies each holds that the walk has not reached, and
// whether a part ended where that run left it.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "engine/ManifestContents.h"
#include "engine/RunResume.h"

namespace {

// A document record: source note `noteId`, saved as note `noteId` + 90 of `output`.
QString DocumentRecord(const char* output, int noteId) {
  return QStringLiteral(R"({"record":"document","noteId":%1,"outputNoteId":%2,"output":"%3","folder":"f"})")
      .arg(noteId)
      .arg(noteId + 90)
      .arg(QLatin1String(output));
}

// A manifest of a run record and `records`, written to `path` and read back.
std::optional<ManifestContents> WrittenAndReadBack(const QString& path, const QStringList& records) {
  const QString run = QStringLiteral(R"({"record":"run","format":1,"stamp":"s","source":{},"options":{}})");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
  file.write((QStringList{run} + records).join(QLatin1Char('\n')).toUtf8() + '\n');
  file.close();
  return ReadManifest(path);
}

ManifestOutput Output(const char* path, std::vector<std::pair<NOTEID, NOTEID>> saved, bool removed = false,
                      bool holdsOversized = false) {
  ManifestOutput output;
  output.path = QString::fromLatin1(path);
  for (const auto& [source, copy] : saved) output.documents.push_back({source, copy});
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

// An output is named in the manifest before its file is made, and a name may
// be given up when another run takes it first. Read back, each output says
// whether a file of the run must lie under its name, and the resumed run goes
// on into the outputs the interrupted run may have made, in order.
TEST(RunResumeTest, OutputsNamedBeforeTheyAreMadeAreToldFromOnesMadeAndOnesNeverMade) {
  const auto output = [](const char* path) {
    return QStringLiteral(R"({"record":"output","path":"%1"})").arg(QLatin1String(path));
  };
  const QString notMadeA = QStringLiteral(R"({"record":"notMade","path":"a.nsf","reason":"File exists"})");
  const QString closedA = QStringLiteral(R"({"record":"closed","path":"a.nsf","documents":0,"sha256":"00"})");
  const QString removedA = QStringLiteral(R"({"record":"closed","path":"a.nsf","documents":0,"removed":true})");
  const QString resumed = QStringLiteral(R"({"record":"resume","stamp":"t","source":{}})");
  const QString end = QStringLiteral(R"({"record":"end","stopped":false})");

  struct Named {
    const char* path;
    bool mustExist;    // a file of the run lies under the name
    bool mayBeUnmade;  // named, nothing recorded in it: perhaps never made, or half made
    bool notMade;
  };
  struct Case {
    const char* name;
    QStringList records;
    std::vector<Named> outputs;
    std::vector<std::pair<const char*, bool>> goneOnInto;  // path, made anew when it holds nothing
  };
  const Case cases[] = {
      {"killed after naming the first output",
       {output("a.nsf")},
       {{"a.nsf", false, true, false}},
       {{"a.nsf", true}}},
      {"killed after naming the second part",
       {output("a.nsf"), DocumentRecord("a.nsf", 10), output("b.nsf")},
       {{"a.nsf", true, false, false}, {"b.nsf", false, true, false}},
       {{"a.nsf", false}, {"b.nsf", true}}},
      {"a name taken by another run, the next one made",
       {output("a.nsf"), notMadeA, output("b.nsf"), DocumentRecord("b.nsf", 10), end},
       {{"a.nsf", false, false, true}, {"b.nsf", true, false, false}},
       {{"b.nsf", false}}},
      {"a name not made, made later by a resumed run",
       {output("a.nsf"), notMadeA, resumed, output("a.nsf"), DocumentRecord("a.nsf", 10)},
       {{"a.nsf", true, false, false}},
       {{"a.nsf", false}}},
      {"closed holding nothing",
       {output("a.nsf"), closedA, output("b.nsf"), DocumentRecord("b.nsf", 10)},
       {{"a.nsf", true, false, false}, {"b.nsf", true, false, false}},
       {{"a.nsf", false}, {"b.nsf", false}}},
      {"stopped holding nothing, and removed",
       {output("a.nsf"), removedA, end},
       {{"a.nsf", false, false, false}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.jsonl"));
    const std::optional<ManifestContents> contents = WrittenAndReadBack(path, c.records);
    ASSERT_TRUE(contents);
    EXPECT_TRUE(contents->faults.isEmpty()) << contents->faults.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(contents->outputs.size(), c.outputs.size());
    for (std::size_t i = 0; i < c.outputs.size(); ++i) {
      const ManifestOutput& read = contents->outputs[i];
      SCOPED_TRACE(read.path.toStdString());
      EXPECT_EQ(read.path, QLatin1String(c.outputs[i].path));
      EXPECT_EQ(read.MustExist(), c.outputs[i].mustExist);
      EXPECT_EQ(read.MayBeUnmade(), c.outputs[i].mayBeUnmade);
      EXPECT_EQ(read.notMade, c.outputs[i].notMade);
    }
    RunResume resume;
    resume.Load(path, *contents);
    for (const auto& [expected, madeAnewWhenEmpty] : c.goneOnInto) {
      EXPECT_EQ(resume.UpcomingOutput(), QLatin1String(expected));
      EXPECT_EQ(resume.NextOutput(), QLatin1String(expected));
      EXPECT_EQ(resume.CurrentMayBeUnmade(), madeAnewWhenEmpty) << expected;
    }
    EXPECT_EQ(resume.NextOutput(), std::nullopt) << "then the resumed run makes outputs of its own";
    EXPECT_FALSE(resume.CurrentMayBeUnmade());
  }
}

// One database per range names each output's range, so a range whose
// database could not be made (its name taken) shifts no later range onto
// another range's database: each range finds its own, or is skipped again
// for the reason recorded, or, never reached or left empty, makes one anew.
TEST(RunResumeTest, OneDatabasePerRangeFindsEachRangesOutputByItsRange) {
  const auto output = [](const char* path, int range) {
    return QStringLiteral(R"({"record":"output","path":"%1","range":%2})")
        .arg(QLatin1String(path))
        .arg(range);
  };

  const QString notMadeA = QStringLiteral(
      R"({"record":"notMade","path":"a.nsf","range":0,"reason":"a file named a.nsf exists already"})");
  const QString removedB =
      QStringLiteral(R"({"record":"closed","path":"b.nsf","documents":0,"removed":true})");
  const QString resumed = QStringLiteral(R"({"record":"resume","stamp":"t","source":{}})");
  const QString stopped = QStringLiteral(R"({"record":"end","stopped":true})");

  // Per range, in order: the interrupted run's database gone on into, or the
  // one it could not make; neither: the resumed run makes one.
  struct Range {
    const char* goneOnInto;
    const char* notMade;
    std::uint64_t recorded = 0;  // the documents the manifest records in it
  };
  struct Case {
    const char* name;
    QStringList records;
    std::vector<Range> ranges;
  };
  const Case cases[] = {
      {"the first range's database not made, killed in the second range",
       {output("a.nsf", 0), notMadeA, output("b.nsf", 1), DocumentRecord("b.nsf", 10)},
       {{nullptr, "a.nsf"}, {"b.nsf", nullptr, 1}, {nullptr, nullptr}}},
      {"the first not made, the second left empty by a stop and removed",
       {output("a.nsf", 0), notMadeA, output("b.nsf", 1), removedB, stopped},
       {{nullptr, "a.nsf"}, {nullptr, nullptr}, {nullptr, nullptr}}},
      {"resumed once, stopped again in the third range",
       {output("a.nsf", 0), notMadeA, output("b.nsf", 1), DocumentRecord("b.nsf", 10), resumed,
        output("b.nsf", 1), DocumentRecord("b.nsf", 20), output("c.nsf", 2), DocumentRecord("c.nsf", 30),
        stopped},
       {{nullptr, "a.nsf"}, {"b.nsf", nullptr, 2}, {"c.nsf", nullptr, 1}, {nullptr, nullptr}}},
      {"every database made",
       {output("a.nsf", 0), DocumentRecord("a.nsf", 10), output("b.nsf", 1)},
       {{"a.nsf", nullptr, 1}, {"b.nsf", nullptr}, {nullptr, nullptr}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.jsonl"));
    const std::optional<ManifestContents> contents = WrittenAndReadBack(path, c.records);
    ASSERT_TRUE(contents);
    EXPECT_TRUE(contents->faults.isEmpty()) << contents->faults.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(contents->RangesNamed());
    RunResume resume;
    resume.Load(path, *contents);
    for (std::size_t i = 0; i < c.ranges.size(); ++i) {
      SCOPED_TRACE(i);
      const Range& range = c.ranges[i];
      const std::optional<RunResume::NotMade> notMade = resume.PassOutputNotMade();
      ASSERT_EQ(notMade.has_value(), range.notMade != nullptr);
      if (notMade) {
        EXPECT_EQ(notMade->path, QLatin1String(range.notMade));
        EXPECT_EQ(notMade->reason, QStringLiteral("a file named a.nsf exists already"));
        continue;
      }
      const std::optional<QString> expected =
          range.goneOnInto ? std::optional<QString>(QLatin1String(range.goneOnInto)) : std::nullopt;
      EXPECT_EQ(resume.UpcomingOutput(), expected);
      EXPECT_EQ(resume.NextOutput(), expected);
      EXPECT_EQ(resume.RecordedInCurrent(), range.recorded);
    }
  }
}

}  // namespace
