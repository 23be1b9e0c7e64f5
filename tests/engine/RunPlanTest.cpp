// The plan of a run against the run itself on a crafted mailbox: a folder
// listed before its parent, a mail in several folders, null entries, ($All)
// listing every mail, an unticked folder, a mail that cannot be opened and
// one whose body is damaged; every way to split, and the size split's
// roll-over at a split size of a few mails.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <utility>

#include "MailboxBuilder.h"
#include "RecordingPages.h"
#include "SplitTestBase.h"
#include "engine/FolderSplit.h"
#include "engine/RunPlan.h"
#include "engine/SizeSplit.h"
#include "store/StoreWriter.h"

namespace {

using Counts = std::vector<std::pair<std::uint64_t, std::uint64_t>>;  // per output: tried, duplicates

// Per output of the manifest, in the order made: the documents the run tried
// to copy there (saved, or lost to a damaged body) and the duplicates.
Counts FromManifest(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QStringList order;
  std::map<QString, std::pair<std::uint64_t, std::uint64_t>> counts;
  while (!file.atEnd()) {
    const QJsonObject record = QJsonDocument::fromJson(file.readLine()).object();
    const QString kind = record.value(QStringLiteral("record")).toString();
    const QString reason = record.value(QStringLiteral("reason")).toString();
    if (kind == QLatin1String("output")) order << record.value(QStringLiteral("path")).toString();
    auto& [tried, duplicates] = counts[record.value(QStringLiteral("output")).toString()];
    if (kind == QLatin1String("document")) ++tried;
    if (kind == QLatin1String("passed") && reason == QLatin1String("duplicate")) ++duplicates;
    if (kind == QLatin1String("passed") && reason != QLatin1String("duplicate") &&
        reason != QLatin1String("cannot be opened"))
      ++tried;
  }
  Counts perOutput;
  for (const QString& output : order) perOutput.push_back(counts[output]);
  return perOutput;
}

// Documents tried and duplicates passed over, over all outputs together.
std::pair<std::uint64_t, std::uint64_t> Totals(const Counts& counts) {
  std::pair<std::uint64_t, std::uint64_t> totals;
  for (const auto& [tried, duplicates] : counts) {
    totals.first += tried;
    totals.second += duplicates;
  }
  return totals;
}

Counts FromPlan(const RunPlan& plan) {
  Counts perOutput;
  for (const PlannedOutput& output : plan.outputs)
    perOutput.emplace_back(output.documents, output.duplicates);
  return perOutput;
}

class RunPlanTest : public SplitTestBase {
 protected:
  void SetUp() override {
    NOTEID broken = 0, damagedBody = 0;
    {
      MailboxBuilder box(SourcePath());
      const NOTEID alpha = box.Folder("Projects\\Alpha");  // before its parent
      const NOTEID projects = box.Folder("Projects");
      const NOTEID inbox = box.Folder("Inbox");
      const NOTEID hidden = box.Folder("Hidden");
      const NOTEID all = box.View("($All)");
      std::vector<NOTEID> mails;
      for (int i = 0; i < 6; ++i) {
        TestMail mail = MailWithSubject("inbox");
        mail.bodyBytes = 400;
        mails.push_back(box.Mail(mail, {inbox}));
      }
      mails.push_back(box.Mail(MailWithSubject("shared"), {inbox, projects, alpha}));
      mails.push_back(box.Mail(MailWithSubject("alpha"), {alpha}));
      mails.push_back(box.Mail(MailWithSubject("hidden"), {hidden}));
      broken = box.Mail(MailWithSubject("broken"), {inbox});
      damagedBody = box.Mail(MailWithSubject("no body"), {projects});
      mails.push_back(broken);
      mails.push_back(damagedBody);
      box.NullEntry(projects);
      for (const NOTEID mail : mails) box.Entry(all, mail);
      box.Finish();
    }
    ASSERT_EQ(store::DamageNote(SourcePath().toStdString(), broken, store::Damage::Header), LNNOERROR);
    ASSERT_EQ(store::DamageNote(SourcePath().toStdString(), damagedBody, store::Damage::Body), LNNOERROR);
    OpenSource();
    tree_.SetCheck(Item(QStringLiteral("Hidden")), false);
  }
};

TEST_F(RunPlanTest, ThePlanCountsWhatTheRunDoesInEveryWayToSplit) {
  struct Mode {
    const char* name;
    int page;  // 130 folders, 132 date
    int singleOutput;
  };
  for (const Mode& mode : {Mode{"one database", 130, 1}, Mode{"per folder", 130, 0}, Mode{"date", 132, 1},
                           Mode{"per range", 132, 0}}) {
    SCOPED_TRACE(mode.name);
    app_.m_savePageFrom = mode.page;
    app_.m_singleOutput = static_cast<std::uint8_t>(mode.singleOutput);
    app_.m_dateRanges.clear();
    if (mode.page == 132) {
      app_.m_dateRanges.push_back({OleDateTime(2024, 1, 1, 0, 0, 0), OleDateTime(2024, 12, 31, 23, 59, 59)});
      app_.m_dateRanges.push_back({OleDateTime(2020, 1, 1, 0, 0, 0), OleDateTime(2020, 12, 31, 23, 59, 59)});
    }
    RecordingOutputPage page;
    page.m_folderTree = &tree_;
    page.m_outputDir = OutputDir();
    app_.m_continue = 1;
    const RunPlan plan = PlanOutputPageRun(page);
    EXPECT_TRUE(OutputFiles().isEmpty()) << "the plan writes nothing";
    app_.m_running = 1;
    const std::uint64_t warningsBefore = app_.m_warningCount;
    RunChosenSplit(page);
    EXPECT_EQ(FromPlan(plan), FromManifest(page.m_manifest.Path()));
    EXPECT_EQ(plan.notOpened, app_.m_warningCount - warningsBefore) << "the run's warnings";
    ASSERT_FALSE(plan.reachedThroughViews.empty());
    EXPECT_EQ(plan.reachedThroughViews.front().folder, QStringLiteral("Hidden"));
    QDir(OutputDir()).removeRecursively();
    QDir().mkpath(OutputDir());
    SetClock(now_.addSecs(5));
  }
}

// A part ends where its file fills up, which the plan can only estimate; what
// goes out over all parts is exact.
TEST_F(RunPlanTest, TheSizeSplitTakesWhatThePlanSaysForEverySplitSize) {
  for (const std::uint64_t splitSize : {1ull, 900ull, 2500ull, 100000ull}) {
    SCOPED_TRACE(splitSize);
    RecordingSizePage page;
    page.m_folderTree = &tree_;
    page.m_outputDir = OutputDir();
    page.m_splitSize = splitSize;
    app_.m_continue = 1;
    const RunPlan plan = PlanSizeRun(page);
    page.m_currentSize = 0;
    page.m_startNewDatabase = true;
    app_.m_running = 1;
    RunSizeSplit(page);
    EXPECT_TRUE(plan.partsEstimated);
    EXPECT_EQ(Totals(FromPlan(plan)), Totals(FromManifest(page.m_manifest.Path())));
    QDir(OutputDir()).removeRecursively();
    QDir().mkpath(OutputDir());
    SetClock(now_.addSecs(5));
  }
}

}  // namespace
