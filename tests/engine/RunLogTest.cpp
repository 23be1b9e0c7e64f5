/*
 * Checks the run log: how stamps and elapsed times are spelled, the exact bytes written, and which
 * file a run gets when its name is free, already used or held by another. The fixture puts the log
 * folder in a temporary data home and fixes the clock, so paths and times are known beforehand. A
 * typical test opens the log with a stamp, calls the Write functions, which write to the app's
 * m_logFile, and compares the file on disk with the expected text.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/TessaroApp.h"
#include "engine/Clock.h"
#include "engine/RunLog.h"
#include "engine/SplitPage.h"

namespace {

// Keeps the rows alone, without a lock, since these tests call the log functions on their own
// thread.
class RecordingPage : public SplitPage {
 public:
  void AddLogRow(const QString& text) override { rows.push_back(text.toStdString()); }
  void SetProgressRange(int) override {}
  void SetProgressPosition(int) override {}
  void SetRunControlsVisible(bool) override {}
  void SetBackEnabled(bool) override {}
  void ShowMessage(const QString&, MessageStyle) override {}

  std::vector<std::string> rows;
};

// Builds the expected file content: the byte order mark FF FE, then each character followed by a
// zero high byte, so "A" becomes 41 00. This holds for ASCII text only.
QByteArray Utf16Le(const std::string& text) {
  QByteArray bytes("\xFF\xFE", 2);
  for (const char c : text) {
    bytes.append(c);
    bytes.append('\0');
  }
  return bytes;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  // The marker text makes a file that cannot be opened differ from an empty one in a failed
  // comparison.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// What a reader of the log file sees: the bytes after the mark, as text.
std::string Shown(const QByteArray& bytes) {
  std::string text;
  // Starts at 2 to skip the mark and keeps the low byte of each pair, which is enough for ASCII; a
  // lone last byte is left out.
  for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  return text;
}

// Day, month, hour, minute and second are all single digits, so padding in a stamp would show at
// once.
const QDateTime kRunStart(QDate(2015, 2, 1), QTime(9, 5, 3));
const std::string kStars = std::string(149, '*') + "\r\n";
const std::string kSlashes = "\r\n" + std::string(90, '/') + "\r\n\r\n";

// A run state of its own, a log folder in a temporary data home, and a clock
// standing at the run's start until a test moves it.
class RunLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDataHome_ = qgetenv("XDG_DATA_HOME");
    // Has to be set before a log path is asked for, or the logs would land in the user's real data
    // home.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_.path()));
  }
  void TearDown() override { qputenv("XDG_DATA_HOME", savedDataHome_); }

  QString LogPath(const char* stamp) const {
    return dataHome_.path() + QStringLiteral("/Orbelworks Tessaro/OrbelTessaro_log_") + QLatin1String(stamp) +
           QStringLiteral(".txt");
  }

  QTemporaryDir dataHome_;
  QByteArray savedDataHome_;
  CTessaroApp app_;
  QDateTime now_ = kRunStart;
  // Reads now_ at each call, so a test moves the clock just by assigning now_. It is declared
  // after now_ and so is destroyed before it.
  Clock::Override clock_{[this] { return now_; }};
  RecordingPage page_;
};

TEST(RunStampTest, FieldsAreNotPadded) {
  const struct {
    QDateTime time;
    const char* stamp;
  } cases[] = {
      {QDateTime(QDate(2015, 2, 1), QTime(9, 5, 3)), "1-2-2015-9-5-3"},
      {QDateTime(QDate(2015, 3, 5), QTime(14, 7, 9)), "5-3-2015-14-7-9"},
      {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "31-12-2026-23-59-59"},
      {QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)), "1-1-2000-0-0-0"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunStamp(c.time).toStdString(), c.stamp) << c.stamp;
}

// Hours run on past a day instead of wrapping: 100 days give 2400:0:0. A negative span, as when
// the clock is set back, shows as zero.
TEST(ElapsedTest, WholeHoursMinutesAndSeconds) {
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {
      {0, "0:0:0"},
      {59, "0:0:59"},
      {61, "0:1:1"},
      {3600, "1:0:0"},
      {86399, "23:59:59"},
      {25 * 3600 + 3 * 60 + 4, "25:3:4"},
      {100 * 86400, "2400:0:0"},
      {-5, "0:0:0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatElapsed(c.seconds).toStdString(), c.text) << c.seconds;
}

TEST_F(RunLogTest, LogFileIsNamedAfterTheRunStamp) {
  const QString stamp = RunStamp(Clock::Now());
  EXPECT_EQ(RunLogPath(stamp), LogPath("1-2-2015-9-5-3"));
  OpenRunLog(stamp);
  EXPECT_TRUE(app_.m_logFile.IsOpen());
  EXPECT_EQ(app_.m_logFile.Path(), LogPath("1-2-2015-9-5-3"));
  EXPECT_TRUE(QFile::exists(LogPath("1-2-2015-9-5-3")));
}

TEST_F(RunLogTest, EveryLineByteForByte) {
  const QString stamp = RunStamp(Clock::Now());
  OpenRunLog(stamp);
  WriteRunHeader(OptionLine::kSelectedFolders);
  WriteStartTimeLine(stamp);
  WriteDatabaseCreatedLine(QStringLiteral("/out/SelectedfolderBased1-2-2015-9-5-3.nsf"));
  WriteFolderHeader(QStringLiteral("Inbox"));
  WriteWarningLine();
  WriteItemBlock(8, QStringLiteral("Memo"), 12);
  WriteErrorLine();
  // 4294967292 is 2^32 - 4, which would print as -4 if the id passed through a signed 32-bit
  // number.
  WriteItemBlock(4294967292u, QStringLiteral("Person"), 0);
  WriteFolderSummary(FolderSummaryText(3, 1, 0, 1));
  WriteDatabaseFailedLine();
  // Both counts are set right before the summary, so the totals do not depend on the lines above.
  // The error count is 2^64 - 1, the largest the type holds.
  app_.m_warningCount = 1;
  app_.m_errorCount = 18446744073709551615u;
  // 90184 seconds on, which the summary has to show as 25:3:4.
  now_ = kRunStart.addSecs(25 * 3600 + 3 * 60 + 4);
  WriteRunSummary(page_, kRunStart);

  const std::string expected =
      kStars +
      "Selected option:\tSave selected folders \r\n"
      "Dumping in Database Start Time:\t1-2-2015-9-5-3\r\n"
      "Created Database :\t\t/out/SelectedfolderBased1-2-2015-9-5-3.nsf\r\n"
      "\r\n " +
      std::string(76, '-') +
      "\r\n"
      "Dumping Folder :\t Inbox\r\n"
      "WARNING:Document cannot be opened\r\n\r\n"
      "\r\nItem ID:\t8\r\nItem Type:\tMemo\r\nSaving Item Id:\t12\r\n"
      "ERROR:Item cannot be Moved\r\n"
      "\r\nItem ID:\t4294967292\r\nItem Type:\tPerson\r\nSaving Item Id:\t0\r\n"
      "Total Items Found: 3 , Items Save: 1 , Duplicate Items: 0 , Items not save: 1\r\n\r\n"
      "Database not created. \r\n " +
      kSlashes +
      "Work Completed!!!!\r\n\r\n"
      "Elapse Time: 25:3:4\r\n\r\n"
      "Total Warnings:\t 1\r\n"
      "Total Errors:\t18446744073709551615\r\n" +
      kSlashes;
  // The log is still open here, so the comparison holds only if lines reach the file without
  // waiting for a close.
  const QByteArray bytes = ReadAll(LogPath("1-2-2015-9-5-3"));
  EXPECT_EQ(bytes, Utf16Le(expected)) << Shown(bytes);
  // The page gets the success row even though the error count is not zero.
  EXPECT_EQ(page_.rows,
            std::vector<std::string>{"Splitting process for selected file has been done successfully"});
}

TEST_F(RunLogTest, RunShorterThanASecondTakesNoTime) {
  OpenRunLog(RunStamp(Clock::Now()));
  // Writes the summary to the log only; the row on the page comes from WriteRunSummary.
  WriteRunSummaryLines(kRunStart);
  const std::string shown = Shown(ReadAll(LogPath("1-2-2015-9-5-3")));
  EXPECT_NE(shown.find("Elapse Time: 0:0:0\r\n\r\n"), std::string::npos) << shown;
  EXPECT_TRUE(page_.rows.empty()) << "the lines alone add no row";
}

TEST_F(RunLogTest, SecondRunInTheSameSecondAppendsWithoutASecondMark) {
  const QString stamp = RunStamp(Clock::Now());
  OpenRunLog(stamp);
  WriteRunHeader(OptionLine::kSize);
  WriteRunSummaryLines(kRunStart);
  OpenRunLog(stamp);
  WriteRunHeader(OptionLine::kDateRange);

  const std::string firstRun = kStars + "Selected option:\tSplit by size\r\n" + kSlashes +
                               "Work Completed!!!!\r\n\r\nElapse Time: 0:0:0\r\n\r\n"
                               "Total Warnings:\t 0\r\nTotal Errors:\t0\r\n" +
                               kSlashes;
  const std::string secondRun = kStars + "Selected option:\tSplit by Date Range\r\n";
  // Utf16Le puts one mark before both runs together, so a second mark in the middle of the file
  // would fail the comparison.
  EXPECT_EQ(ReadAll(LogPath("1-2-2015-9-5-3")), Utf16Le(firstRun + secondRun));
}

TEST_F(RunLogTest, OpenLogIsHeldAgainstOtherOpeners) {
  OpenRunLog(RunStamp(Clock::Now()));
  RunLogFile other;
  EXPECT_FALSE(other.Open(LogPath("1-2-2015-9-5-3")));
}

TEST_F(RunLogTest, ARunInTheSameSecondAsARunningOneTakesTheNextFreeName) {
  OpenRunLog(RunStamp(Clock::Now()));  // makes the log folder
  // Frees the first name so that `running` can take it and play another run of the same second.
  app_.m_logFile.Close();
  RunLogFile running;
  ASSERT_TRUE(running.Open(LogPath("1-2-2015-9-5-3")));
  OpenRunLog(RunStamp(Clock::Now()));
  EXPECT_EQ(app_.m_logFile.Path(), LogPath("1-2-2015-9-5-3(2)"));
  RunLogFile third;
  // Now the first name and (3) are held while (2) is free. The next open has to pass over the
  // first and stop at (2).
  ASSERT_TRUE(third.Open(LogPath("1-2-2015-9-5-3(3)")));
  app_.m_logFile.Close();
  OpenRunLog(RunStamp(Clock::Now()));
  EXPECT_EQ(app_.m_logFile.Path(), LogPath("1-2-2015-9-5-3(2)")) << "a free log of that second is appended to";
}

TEST_F(RunLogTest, NextRunGivesThePreviousLogUp) {
  OpenRunLog(RunStamp(Clock::Now()));
  now_ = kRunStart.addSecs(1);
  OpenRunLog(RunStamp(Clock::Now()));
  EXPECT_EQ(app_.m_logFile.Path(), LogPath("1-2-2015-9-5-4"));
  RunLogFile other;
  // Opening succeeds only if the second OpenRunLog closed the first file, as an open log refuses
  // other openers.
  EXPECT_TRUE(other.Open(LogPath("1-2-2015-9-5-3")));
}

TEST_F(RunLogTest, RunGoesOnWhenNoLogCanBeOpened) {
  OpenRunLog(RunStamp(Clock::Now()));
  // Makes sure a log was open first, so that the closed state checked below comes from the failed
  // second open.
  ASSERT_TRUE(app_.m_logFile.IsOpen());
  // A data home that is a file: the log folder cannot be made.
  const QString blocked = dataHome_.filePath(QStringLiteral("file"));
  QFile file(blocked);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  qputenv("XDG_DATA_HOME", QFile::encodeName(blocked));

  OpenRunLog(QStringLiteral("1-2-2015-9-5-4"));
  EXPECT_FALSE(app_.m_logFile.IsOpen());
  // With no log open, these calls must do no harm.
  WriteRunHeader(OptionLine::kSender);
  WriteRunSummary(page_, kRunStart);
  EXPECT_EQ(page_.rows.size(), 1u) << "the row is added without a log";
  RunLogFile other;
  EXPECT_TRUE(other.Open(LogPath("1-2-2015-9-5-3"))) << "the previous run's log was given up";
}

}  // namespace
