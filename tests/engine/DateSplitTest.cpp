// Date runs: the range test to the second, one database for any range, one
// database per range.

#include <QFile>

#include "MailboxBuilder.h"
#include "RecordingPages.h"
#include "SplitTestBase.h"
#include "engine/FolderSplit.h"
#include "engine/SelectionRules.h"

namespace {

// Day, month, year, hour, minute and second without leading zeros: 14 December 2026, 09:05:03.
// Output names and log lines are compared with it.
const QString kStamp = QStringLiteral("14-12-2026-9-5-3");

// Without time arguments this is midnight, so a range ending At(2024, 2, 28) stops at 00:00:00 on
// that day and leaves out the rest of it.
OleDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return OleDateTime(y, mo, d, h, mi, s); }

TEST(DateRangeTest, BothEndsAreIncludedToTheSecond) {
  const DateRange range{At(2024, 1, 1, 8, 0, 0), At(2024, 1, 31, 18, 0, 0)};
  const struct {
    const char* name;
    OleDateTime date;
    bool inside;
  } cases[] = {
      {"at the start", At(2024, 1, 1, 8, 0, 0), true},
      {"a second before the start", At(2024, 1, 1, 7, 59, 59), false},
      {"at the end", At(2024, 1, 31, 18, 0, 0), true},
      {"a second after the end", At(2024, 1, 31, 18, 0, 1), false},
      {"in the middle", At(2024, 1, 15, 12, 0, 0), true},
      {"invalid date", At(2024, 2, 30, 12, 0, 0), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsInRange(c.date, range), c.inside) << c.name;
}

class DateSplitTest : public SplitTestBase {
 protected:
  // Inbox: jan (2024-01-10), feb (2024-02-10), mar (2024-03-10);
  // Projects: feb again, apr (2024-04-10).
  void MakeMailbox() {
    // Each mail is dated noon on the 10th of its month, well clear of the range ends used below.
    // The mail feb is one note filed in two folders, which is what makes duplicates possible.
    MailboxBuilder box(SourcePath());
    const NOTEID inbox = box.Folder("Inbox");
    const NOTEID projects = box.Folder("Projects");
    const auto mail = [](const char* subject, int month) {
      TestMail m = MailWithSubject(subject);
      m.created = LNDatetime(2024, month, 10, 12, 0, 0);
      return m;
    };
    box.Mail(mail("jan", 1), {inbox});
    box.Mail(mail("feb", 2), {inbox, projects});
    box.Mail(mail("mar", 3), {inbox});
    box.Mail(mail("apr", 4), {projects});
    box.Finish();
  }

  // Fills in the run state and then runs the split on the calling thread, so files, rows and log
  // can be checked on return. With 132 chosen, m_singleOutput decides between one database for all
  // ranges and one for each range.
  void Run(bool singleOutput, std::vector<DateRange> ranges) {
    app_.m_dateRanges = std::move(ranges);
    app_.m_savePageFrom = 132;
    app_.m_singleOutput = singleOutput ? 1 : 0;
    page_.m_folderTree = &tree_;
    page_.m_outputDir = OutputDir();
    app_.m_running = 1;
    RunChosenSplit(page_);
  }

  RecordingOutputPage page_;
};

TEST_F(DateSplitTest, OneDatabaseTakesMailsOfAnyRangeOnceAndCountsTheRestAsNotSaved) {
  MakeMailbox();
  OpenSource();
  // The ranges overlap from 1 to 28 February, so feb matches both and must still be copied once;
  // apr matches neither.
  Run(true, {{At(2024, 1, 1), At(2024, 2, 28)}, {At(2024, 2, 1), At(2024, 3, 31)}});
  ASSERT_EQ(OutputFiles(), QStringList{QStringLiteral("SplitDateBased") + kStamp + QStringLiteral(".nsf")});
  const auto contents = FolderContents(OutputFiles()[0]);
  EXPECT_EQ(contents.at(QStringLiteral("Inbox")), (std::vector<std::string>{"jan", "feb", "mar"}));
  EXPECT_EQ(contents.count(QStringLiteral("Projects")), 0u);
  // This is the Projects summary: of the 2 found, feb was already copied from Inbox (duplicate)
  // and apr is outside both ranges (not saved). Nothing was filed there, hence no Projects folder
  // in the output.
  EXPECT_TRUE(page_.Rows().contains(
      QStringLiteral("Total Items Found: 2 , Items Save: 0 , Duplicate Items: 1 , Items not save: 1")));
  EXPECT_TRUE(LogText().contains(QStringLiteral("Selected option:\tSplit by Date\r\n")));
}

TEST_F(DateSplitTest, PerRangeGivesEachRangeItsDatabaseAndOverlapsGoIntoBoth) {
  MakeMailbox();
  OpenSource();
  // The first range takes jan and feb, the second feb, mar and apr. No mail is dated 2030, yet the
  // third database is still made and stays empty.
  Run(false, {{At(2024, 1, 1), At(2024, 2, 28)}, {At(2024, 2, 1), At(2024, 4, 30)}, {At(2030, 1, 1), At(2030, 2, 1)}});
  const QStringList files = OutputFiles();
  ASSERT_EQ(files, (QStringList{QStringLiteral("SplitDaterange0") + kStamp + QStringLiteral(".nsf"),
                                QStringLiteral("SplitDaterange1") + kStamp + QStringLiteral(".nsf"),
                                QStringLiteral("SplitDaterange2") + kStamp + QStringLiteral(".nsf")}));
  EXPECT_EQ(FolderContents(files[0]).at(QStringLiteral("Inbox")), (std::vector<std::string>{"jan", "feb"}));
  const auto second = FolderContents(files[1]);
  EXPECT_EQ(second.at(QStringLiteral("Inbox")), (std::vector<std::string>{"feb", "mar"}));
  // Duplicates are judged within one database: feb was taken from Inbox here, so Projects adds
  // just apr, although the first database holds feb too.
  EXPECT_EQ(second.at(QStringLiteral("Projects")), (std::vector<std::string>{"apr"}));
  EXPECT_EQ(DocumentCount(files[2]), 0u);
  EXPECT_EQ(LogText().count(QStringLiteral("Dumping in Database Start Time:\t")), 3);
}

TEST_F(DateSplitTest, PerRangeGoesOnWhenOneRangesDatabaseCannotBeMade) {
  MakeMailbox();
  OpenSource();
  // An empty file already holds the second range's name, so that database cannot be made while the
  // ones before and after it can.
  QFile blocker(OutputDir() + QStringLiteral("/SplitDaterange1") + kStamp + QStringLiteral(".nsf"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Wide enough for all four mails, so a count of 4 shows a complete database.
  const DateRange all{At(2000, 1, 1), At(2100, 1, 1)};
  Run(false, {all, all, all});
  EXPECT_EQ(DocumentCount(QStringLiteral("SplitDaterange0") + kStamp + QStringLiteral(".nsf")), 4u);
  EXPECT_EQ(DocumentCount(QStringLiteral("SplitDaterange2") + kStamp + QStringLiteral(".nsf")), 4u);
  EXPECT_EQ(LogText().count(QStringLiteral("Database not created. \r\n ")), 1);
  EXPECT_EQ(page_.Rows().count(QStringLiteral("Database not created")), 1);
  EXPECT_TRUE(LogText().contains(QStringLiteral("Work Completed!!!!")));
}

TEST_F(DateSplitTest, NoRangesMeansEveryMailInOneDatabaseAndNoDatabaseInPerRange) {
  MakeMailbox();
  OpenSource();
  Run(true, {});
  ASSERT_EQ(OutputFiles().size(), 1);
  EXPECT_EQ(DocumentCount(OutputFiles()[0]), 4u);

  // Clears the first run's output, so that the empty listing below speaks for the second run
  // alone.
  QFile::remove(QDir(OutputDir()).filePath(OutputFiles()[0]));
  // Ten seconds on, the second run gets a stamp of its own.
  SetClock(now_.addSecs(10));
  Run(false, {});
  EXPECT_TRUE(OutputFiles().isEmpty());
  EXPECT_TRUE(LogText().contains(QStringLiteral("Selected option:\tSplit by Date Range\r\n")));
  EXPECT_TRUE(LogText().contains(QStringLiteral("Work Completed!!!!")));
}

TEST_F(DateSplitTest, StopDuringTheFirstRangeMakesNoFurtherDatabase) {
  MakeMailbox();
  OpenSource();
  // The callback clears the flag while the run announces its first folder, so the stop falls at
  // the same point in each test run, before a mail is copied.
  page_.onRow = [this](const QString& row) {
    if (row.startsWith(QStringLiteral("Processing Folder: Inbox"))) app_.m_continue = 0;
  };
  const DateRange all{At(2000, 1, 1), At(2100, 1, 1)};
  Run(false, {all, all, all});
  EXPECT_EQ(page_.Rows().filter(QStringLiteral("Creating NSF Database: ")).size(), 1);
  EXPECT_TRUE(OutputFiles().isEmpty()) << "the first range's database, left empty by the stop, is removed";
  EXPECT_TRUE(LogText().contains(QStringLiteral("Work Completed!!!!")));
}

}  // namespace
