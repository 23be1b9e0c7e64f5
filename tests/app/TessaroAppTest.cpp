/*
 * Checks the application object that carries the state of a run: its starting values, which object
 * TessaroApp() returns, and what its destruction releases. Objects register by living: the newest
 * one answers, and when it ends the one before it takes over, so tests can use plain locals in
 * nested scopes.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/TessaroApp.h"

namespace {

TEST(TessaroAppTest, RunStateStartsEmpty) {
  const CTessaroApp app;
  EXPECT_TRUE(app.m_sourcePath.isEmpty());
  EXPECT_TRUE(app.m_folders.empty());
  EXPECT_TRUE(app.m_folderNames.empty());
  EXPECT_TRUE(app.m_copiedNoteIds.empty());
  EXPECT_TRUE(app.m_senders.empty());
  EXPECT_TRUE(app.m_selectedSenders.empty());
  EXPECT_TRUE(app.m_dateRanges.empty());
  EXPECT_TRUE(app.m_folderEntry.name.isEmpty());
  EXPECT_EQ(app.m_folderEntry.noteId, 0u);
  EXPECT_FALSE(app.m_folderEntry.hasDocuments);
  // Unlike the counters, this flag and m_singleOutput start at 1.
  EXPECT_EQ(app.m_continue.load(), 1);
  EXPECT_EQ(app.m_running.load(), 0);
  EXPECT_EQ(app.m_singleOutput, 1);
  EXPECT_EQ(app.m_savePageFrom, 0);
  EXPECT_EQ(app.m_warningCount, 0u);
  EXPECT_EQ(app.m_errorCount, 0u);
  EXPECT_EQ(app.m_sourceDbHandle, 0u);
  EXPECT_EQ(app.m_sourceSize, 0u);
  EXPECT_FALSE(app.m_logFile.IsOpen());
  EXPECT_FALSE(app.m_sourceDb.IsOpen());
  EXPECT_FALSE(app.m_session.IsInitialized());
}

TEST(TessaroAppTest, ALocalObjectIsCurrentWhileItLives) {
  CTessaroApp first;
  EXPECT_EQ(&TessaroApp(), &first);
  {
    CTessaroApp local;
    EXPECT_EQ(&TessaroApp(), &local);
  }
  EXPECT_EQ(&TessaroApp(), &first) << "the older object answers again";
}

// The call runs in a child process, which must die with this text on stderr; it needs a moment
// when no CTessaroApp is alive.
TEST(TessaroAppDeathTest, NoObjectIsAFault) { EXPECT_DEATH(TessaroApp(), "no application object"); }

TEST(TessaroAppTest, EndingTheApplicationGivesTheLogFileUp) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("log.txt"));
  {
    CTessaroApp app;
    ASSERT_TRUE(app.m_logFile.Open(path));
    RunLogFile other;
    // Shows that the file is really held, without which the successful open after the scope would
    // prove nothing.
    ASSERT_FALSE(other.Open(path));
  }
  RunLogFile other;
  EXPECT_TRUE(other.Open(path));
}

}  // namespace
