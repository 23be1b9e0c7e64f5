// The plan summary shown after Split and before anything is written, on pages
// 134 and 131: its counts are what the run then makes, Back writes nothing.

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <map>

#include "SplitPageFixture.h"
#include "ui/RunPlanDlg.h"
#include "ui/WizardPage.h"

namespace {

constexpr int kSingleOutput = 1011;
constexpr int kPerFolder = 1012;
constexpr int kBySize = 1008;
constexpr int kSizeBox = 1005;
constexpr std::uint64_t kMB = 1048576;

// One row of the summary's database list as plain values. They are copied out while the summary is
// open, because the comparison with the output files comes after the run.
struct PlannedRow {
  QString prefix;  // the database's name before its time stamp
  std::size_t documents = 0;
  std::size_t duplicates = 0;
};

// A summary without the list gives no rows. In the summary test this cannot pass unnoticed: with
// no rows and no files, the total of six documents still fails.
std::vector<PlannedRow> RowsOf(const RunPlanDlg& summary) {
  const auto* list = summary.findChild<QTreeWidget*>(QString::fromLatin1(RunPlanDlg::kDatabaseList));
  std::vector<PlannedRow> rows;
  if (!list) return rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = list->topLevelItem(i);
    // section() keeps what stands before the marker, so "X<stamp>Y" becomes "X"; a name without
    // the marker is kept whole. Text that is not a number is read as 0.
    rows.push_back({row->text(RunPlanDlg::kName).section(QStringLiteral("<stamp>"), 0, 0),
                    row->text(RunPlanDlg::kDocuments).toULongLong(),
                    row->text(RunPlanDlg::kDuplicates).toULongLong()});
  }
  return rows;
}

class RunPlanTest : public SplitPageFixture {
 protected:
  // Every file below the test's folder, with its size.
  std::map<QString, qint64> FilesWritten() const {
    // Keyed by path, so two snapshots are equal exactly when the same paths have the same sizes.
    // Hidden files are included, so that one left behind by a run is seen too.
    std::map<QString, qint64> files;
    for (QDirIterator it(PathOf(QString()), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
      const QFileInfo file = it.nextFileInfo();
      files[file.filePath()] = file.size();
    }
    return files;
  }
};

TEST_F(RunPlanTest, TheSummaryShowsWhatTheRunThenMakes) {
  struct Case {
    const char* name;
    int option;
  };
  const Case cases[] = {
      {"all selected folders into one", kSingleOutput},
      {"one database per folder", kPerFolder},
      {"by size", kBySize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WizardPage* page = OpenWithOption(c.option);
    ASSERT_NE(page, nullptr);
    if (c.option == kBySize) {
      // Page 131 refuses a split size above the source size, and the minimum is 30 MB. Setting the
      // source to exactly 30 MB lets the small store pass both checks.
      app_->m_sourceSize = 30 * kMB;
      page->Control<QLineEdit>(kSizeBox)->setText(QStringLiteral("30"));
    }
    std::vector<PlannedRow> planned;
    QString freeSpace;
    // Must be set before the split starts, as the summary is answered during it. The callback
    // fills locals by reference, and these live until the files have been compared with them.
    seam_.SetNextPlanAnswer(true, [&](const RunPlanDlg& summary) {
      planned = RowsOf(summary);
      freeSpace = summary.findChild<QLabel*>(QString::fromLatin1(RunPlanDlg::kFreeSpace))->text();
    });
    ASSERT_TRUE(SplitAndWait(page));
    EXPECT_EQ(seam_.PlansShown(), 1);
    EXPECT_TRUE(freeSpace.startsWith(QStringLiteral("Free space: "))) << freeSpace.toStdString();

    const QStringList files = OutputFiles();
    ASSERT_EQ(static_cast<std::size_t>(files.size()), planned.size()) << files.join(' ').toStdString();
    std::size_t plannedDocuments = 0;
    for (const QString& file : files) {
      // The longest planned name the file starts with: "Database_Projects" is
      // also the start of "Database_Projects_Alpha".
      const PlannedRow* match = nullptr;
      for (const PlannedRow& row : planned) {
        // match points into planned, which does not change while the files are matched.
        if (file.startsWith(row.prefix) && (!match || row.prefix.size() > match->prefix.size())) match = &row;
      }
      ASSERT_NE(match, nullptr) << file.toStdString();
      EXPECT_EQ(DocumentCount(file), match->documents) << file.toStdString();
      plannedDocuments += match->documents;
    }
    // Per folder this is 3 + 1 + 2 + 0. The sum also shows up two files that were matched to the
    // same row.
    EXPECT_EQ(plannedDocuments, 6u) << "the small store's six documents, each once";

    seam_.Clear();
    Click(page, 1018);
    // entryList() returns a finished list, so removing files does not disturb the loop. The folder
    // must be empty for the next case, which compares the number of files with its own plan.
    for (const QString& file : QDir(OutputDir()).entryList(QDir::Files))
      QFile::remove(QDir(OutputDir()).filePath(file));
  }
}

TEST_F(RunPlanTest, BackWritesNothingAndLeavesThePageAsItWas) {
  for (const int option : {kSingleOutput, kBySize}) {
    SCOPED_TRACE(option);
    WizardPage* page = OpenWithOption(option);
    ASSERT_NE(page, nullptr);
    if (option == kBySize) {
      app_->m_sourceSize = 30 * kMB;
      page->Control<QLineEdit>(kSizeBox)->setText(QStringLiteral("30"));
    }
    // The folder is chosen before the snapshot, so any difference found later comes from the Split
    // press.
    seam_.SetNextDirectory(OutputDir());
    Click(page, 1000);
    const std::map<QString, qint64> before = FilesWritten();
    const QStringList rowsBefore = LogRows(page);
    bool planShown = false;
    // false answers Back. planShown starts as false, so it stays false if no summary appears or if
    // it appears without its plan.
    seam_.SetNextPlanAnswer(false, [&](const RunPlanDlg& summary) { planShown = summary.HasPlan(); });
    // The checks follow without waiting for events: the summary must be shown and answered by the
    // time this press returns.
    Click(page, 1001);
    EXPECT_EQ(seam_.PlansShown(), 1);
    EXPECT_TRUE(planShown);
    EXPECT_EQ(app_->m_running.load(), 0);
    EXPECT_EQ(FilesWritten(), before) << "no output, no run log, no manifest";
    EXPECT_EQ(LogRows(page), rowsBefore);
    EXPECT_TRUE(IsEnabled(page, 1018)) << "Back";
    EXPECT_TRUE(seam_.Messages().empty());

    // Start after all runs the split as before.
    ASSERT_TRUE(SplitAndWait(page));
    EXPECT_EQ(OutputFiles().size(), 1);
    seam_.Clear();
    Click(page, 1018);
    for (const QString& file : QDir(OutputDir()).entryList(QDir::Files))
      QFile::remove(QDir(OutputDir()).filePath(file));
  }
}

TEST(RunPlanDlgTest, StartWaitsForThePlanAndBackBeforeItClosesOnceItIsShown) {
  RunPlanDlg summary(nullptr);
  const auto* start = summary.findChild<QPushButton*>(QString::fromLatin1(RunPlanDlg::kStart));
  const auto* back = summary.findChild<QPushButton*>(QString::fromLatin1(RunPlanDlg::kBack));
  ASSERT_NE(start, nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(start->isEnabled()) << "nothing to start before the plan is shown";
  int rejected = 0;
  QObject::connect(&summary, &QDialog::rejected, [&rejected] { ++rejected; });
  // Back pressed before the plan is there is remembered, not carried out: no rejected signal yet,
  // and both buttons are disabled until the walk is over.
  summary.reject();
  EXPECT_EQ(rejected, 0) << "the walk still reads the source: the summary waits for it";
  EXPECT_FALSE(start->isEnabled());
  EXPECT_FALSE(back->isEnabled());
  // The plan's arrival carries out the Back asked for earlier, even with an empty plan, and the
  // signal comes exactly once.
  summary.ShowPlan(RunPlan{});
  EXPECT_EQ(rejected, 1);
}

}  // namespace
