/*
 * Checks a run log by the bytes it leaves on disk: UTF-16 text, low byte first, behind a single
 * byte order mark. The expected bytes are built here by Bom and Utf16Le, while ReadAll fetches the
 * real ones through a separate QFile, mostly while the log is still open, so text held back in a
 * buffer shows up as a mismatch. Further cases cover who may hold a file and how a refused or
 * closed log answers. The fixture gives each test its own temporary folder, so file names cannot
 * clash between tests.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/RunLogFile.h"

namespace {

QByteArray Bom() { return QByteArray("\xFF\xFE", 2); }

// Splits each code unit by mask and shift, so the result does not depend on the byte order of the
// machine: 'A' (0x0041) becomes 41 00.
QByteArray Utf16Le(const QString& text) {
  QByteArray bytes;
  for (const QChar c : text) {
    bytes.append(static_cast<char>(c.unicode() & 0xFF));
    bytes.append(static_cast<char>(c.unicode() >> 8));
  }
  return bytes;
}

// A file that cannot be opened yields a marker text, because an empty array would pass for an
// empty file.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class RunLogFileTest : public ::testing::Test {
 protected:
  QString PathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir_;
};

TEST_F(RunLogFileTest, NewFileStartsWithTheByteOrderMark) {
  RunLogFile log;
  ASSERT_TRUE(log.Open(PathOf("new.txt")));
  EXPECT_TRUE(log.IsOpen());
  EXPECT_EQ(log.Path(), PathOf("new.txt"));
  EXPECT_EQ(ReadAll(PathOf("new.txt")), Bom()) << "the mark is on disk before any line";
  EXPECT_TRUE(log.Write(QStringLiteral("Ab\r\n")));
  EXPECT_EQ(ReadAll(PathOf("new.txt")), Bom() + Utf16Le(QStringLiteral("Ab\r\n"))) << "no buffering";
}

TEST_F(RunLogFileTest, NoEmptyLogIsLeftWhenThereIsNoRoomForIt) {
  // A file size limit below the mark's two bytes stands for a full log folder.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit drops to one byte; without privileges, a lowered hard limit could not be
  // raised again. As SIGXFSZ is ignored, a write past the limit fails with an error instead of
  // ending the process.
  const rlimit tiny{1, saved.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  RunLogFile log;
  const bool opened = log.Open(PathOf("full.txt"));
  // The limit and the signal handler belong to the whole process, so both are put back before any
  // check can report a failure.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(opened);
  EXPECT_FALSE(log.IsOpen());
  EXPECT_TRUE(log.Path().isEmpty()) << "the report says that no log was written";
  EXPECT_FALSE(QFile::exists(PathOf("full.txt")));
}

TEST_F(RunLogFileTest, ExistingFileIsAppendedToWithoutASecondMark) {
  {
    // The inner scope destroys this log before the second one opens the same file, which would be
    // refused while it is held.
    RunLogFile first;
    ASSERT_TRUE(first.Open(PathOf("same.txt")));
    first.Write(QStringLiteral("run 1\r\n"));
  }
  RunLogFile second;
  ASSERT_TRUE(second.Open(PathOf("same.txt")));
  second.Write(QStringLiteral("run 2\r\n"));
  EXPECT_EQ(ReadAll(PathOf("same.txt")), Bom() + Utf16Le(QStringLiteral("run 1\r\nrun 2\r\n")));
}

TEST_F(RunLogFileTest, EmptyExistingFileGetsItsMark) {
  QFile empty(PathOf("empty.txt"));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  RunLogFile log;
  ASSERT_TRUE(log.Open(PathOf("empty.txt")));
  EXPECT_EQ(ReadAll(PathOf("empty.txt")), Bom());
}

TEST_F(RunLogFileTest, TextIsWrittenAsItsUtf16CodeUnits) {
  // The characters need one, one and two code units beyond the ASCII ones: 14 in all, so the file
  // holds 2 + 28 = 30 bytes.
  const QString text = QString::fromUtf8("Ordner \xC3\xA4 \xE2\x82\xAC \xF0\x9F\x93\x81\t");
  RunLogFile log;
  ASSERT_TRUE(log.Open(PathOf("units.txt")));
  EXPECT_TRUE(log.Write(text));
  EXPECT_TRUE(log.Write(QString())) << "an empty text writes nothing and is no failure";
  const QByteArray expected = Bom() + Utf16Le(text);
  EXPECT_EQ(ReadAll(PathOf("units.txt")), expected);
  EXPECT_EQ(expected.size(), 2 + 2 * text.size()) << "the folder sign is a surrogate pair";
}

TEST_F(RunLogFileTest, OpenFileIsRefusedToASecondOpener) {
  RunLogFile holder;
  ASSERT_TRUE(holder.Open(PathOf("held.txt")));
  RunLogFile other;
  EXPECT_FALSE(other.Open(PathOf("held.txt")));
  EXPECT_FALSE(other.IsOpen());
  EXPECT_FALSE(other.Write(QStringLiteral("lost")));
  EXPECT_EQ(ReadAll(PathOf("held.txt")), Bom()) << "the refused opener wrote nothing";

  holder.Close();
  // The same object that was refused above tries again, so a failed Open must leave it usable.
  EXPECT_TRUE(other.Open(PathOf("held.txt"))) << "Close gives the file up";
}

TEST_F(RunLogFileTest, OpeningAnotherFileGivesTheFirstUp) {
  RunLogFile log;
  ASSERT_TRUE(log.Open(PathOf("first.txt")));
  // No Close comes in between: Open itself has to release the file held so far.
  ASSERT_TRUE(log.Open(PathOf("second.txt")));
  EXPECT_EQ(log.Path(), PathOf("second.txt"));
  RunLogFile other;
  EXPECT_TRUE(other.Open(PathOf("first.txt")));
}

TEST_F(RunLogFileTest, PathThatCannotBeAFileIsRefused) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
  const struct {
    const char* name;
    QString path;
  } cases[] = {
      {"missing folder", PathOf("missing/log.txt")},
      {"a directory", PathOf("folder")},
      {"empty path", QString()},
  };
  for (const auto& c : cases) {
    RunLogFile log;
    EXPECT_FALSE(log.Open(c.path)) << c.name;
    EXPECT_FALSE(log.IsOpen()) << c.name;
    EXPECT_FALSE(log.Write(QStringLiteral("x"))) << c.name;
  }
}

TEST_F(RunLogFileTest, ClosedFileIgnoresWrites) {
  RunLogFile log;
  ASSERT_TRUE(log.Open(PathOf("closed.txt")));
  log.Close();
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(log.Write(QStringLiteral("late")));
  EXPECT_EQ(ReadAll(PathOf("closed.txt")), Bom());
}

}  // namespace
