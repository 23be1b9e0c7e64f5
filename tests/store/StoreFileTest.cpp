// Store files: what fails to open and how, the source left untouched, and
// durability of output databases.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "StoreTestSupport.h"
#include "store/CoreApi.h"
#include "store/LNDocument.h"
#include "store/LNViewFolderArray.h"
#include "store/StoreRecovery.h"

namespace fs = std::filesystem;

namespace {

// Opens good, broken and locked store files and checks the status that comes back and the bytes
// left on disk. Open reports failure by throwing, which OpenStatus turns into a value, and StateOf
// records a file so that a test can compare it before and after. KilledWriter leaves behind a real
// journal by forking a child that is killed inside a transaction; it must be dead before the
// journal can be recovered. MakeSqliteFile runs SQL on a file, new or existing, so it can also
// change the stamp of a store already there.
void MakeSqliteFile(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The time is kept beside the bytes because a file rewritten with the same content would otherwise
// look untouched.
struct FileState {
  std::string bytes;
  timespec modified{};
};

FileState StateOf(const std::string& path) {
  // The word struct is needed, since stat is also the name of the function called next.
  struct stat info {};
  stat(path.c_str(), &info);
  return {ReadFileBytes(path), info.st_mtim};
}

// What Open throws, or LNNOERROR.
LNSTATUS OpenStatus(LNDatabase& db) {
  try {
    db.Open();
    return LNNOERROR;
  } catch (const LNStatusError& error) {
    return error.GetStatus();
  }
}

class StoreFileTest : public ::testing::Test {
 protected:
  TempDir dir_;
  Session session_;
};

TEST_F(StoreFileTest, BadFilesFailToOpenWithTheirStatus) {
  const std::string store = dir_.Path("good.nsf");
  WriteMailbox(store);
  // SQLite's file header is 100 bytes long, so the rows below keep 100 bytes for a header alone
  // and 60 for a cut inside it.
  const std::string storeBytes = ReadFileBytes(store);
  struct Case {
    const char* name;
    // A std::function, so that rows can capture storeBytes and cut their files from a good store.
    std::function<void(const std::string&)> make;
    LNSTATUS status;
  } cases[] = {
      {"missing", [](const std::string&) {}, LNERR_FILE_NOT_FOUND},
      {"directory", [](const std::string& p) { fs::create_directory(p); }, LNERR_NOT_A_DATABASE},
      {"empty", [](const std::string& p) { WriteFileBytes(p, ""); }, LNERR_NOT_A_DATABASE},
      {"random bytes",
       [](const std::string& p) {
         std::string bytes(8192, '\0');
         // The same scattered bytes on each run. The first is 0, so the file cannot begin with
         // SQLite's header text.
         for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
         WriteFileBytes(p, bytes);
       },
       LNERR_NOT_A_DATABASE},
      {"text", [](const std::string& p) { WriteFileBytes(p, "From: alice\r\nSubject: not a store\r\n"); },
       LNERR_NOT_A_DATABASE},
      {"header only", [&](const std::string& p) { WriteFileBytes(p, storeBytes.substr(0, 100)); },
       LNERR_NOT_A_DATABASE},
      {"truncated to half",
       [&](const std::string& p) { WriteFileBytes(p, storeBytes.substr(0, storeBytes.size() / 2)); },
       LNERR_NOT_A_DATABASE},
      {"cut inside the header", [&](const std::string& p) { WriteFileBytes(p, storeBytes.substr(0, 60)); },
       LNERR_NOT_A_DATABASE},
      {"another program's SQLite file",
       [](const std::string& p) { MakeSqliteFile(p, "CREATE TABLE mail(id INTEGER, body BLOB)"); },
       LNERR_NOT_A_DATABASE},
      {"our stamp without our tables",
       [](const std::string& p) {
         // Version 1 is a format that can be read, so the refusal has to come from the missing
         // tables. The next row sets no version and keeps SQLite's default of 0.
         MakeSqliteFile(p, "PRAGMA application_id=1413829459; PRAGMA user_version=1; CREATE TABLE t(x)");
       },
       LNERR_NOT_A_DATABASE},
      {"older format stamp",
       [](const std::string& p) { MakeSqliteFile(p, "PRAGMA application_id=1413829459; CREATE TABLE t(x)"); },
       LNERR_NOT_A_DATABASE},
      {"newer format",
       [&](const std::string& p) {
         // A whole, valid store in which just the version changes. New stores are stamped 2, so 3
         // is the first newer format.
         WriteFileBytes(p, storeBytes);
         MakeSqliteFile(p, "PRAGMA user_version=3");
       },
       LNERR_NEWER_FORMAT},
  };
  for (const Case& c : cases) {
    // The row's index in the table gives each case a file of its own, bad-0.nsf and onwards.
    const std::string path = dir_.Path(std::string("bad-") + std::to_string(&c - cases) + ".nsf");
    c.make(path);
    LNDatabase db;
    // Binding to a path succeeds even where there is no file; the failure comes from Open.
    ASSERT_EQ(session_.get().GetDatabase(path.c_str(), &db), LNNOERROR) << c.name;
    try {
      db.Open();
      ADD_FAILURE() << c.name << ": opened";
    } catch (const LNStatusError& e) {
      EXPECT_EQ(e.GetStatus(), c.status) << c.name;
    }
    EXPECT_FALSE(db.IsOpen()) << c.name;
    EXPECT_EQ(db.GetDatabaseHandle(), 0u) << c.name;
    // A refused file must not gain a journal beside it either.
    EXPECT_FALSE(fs::exists(path + "-journal")) << c.name;
  }
}

TEST_F(StoreFileTest, UnreadableFileFailsWithIoError) {
  // Permission bits do not hold root back, so the open below would succeed.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string path = dir_.Path("locked.nsf");
  WriteMailbox(path);
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  LNDatabase db;
  session_.get().GetDatabase(path.c_str(), &db);
  try {
    db.Open();
    FAIL() << "opened";
  } catch (const LNStatusError& e) {
    EXPECT_EQ(e.GetStatus(), LNERR_IO);
  }
}

TEST_F(StoreFileTest, UnboundDatabaseThrowsOnOpen) {
  LNDatabase db;
  // Without a path Open throws, while Close and the getters below answer quietly with success,
  // zero and null.
  EXPECT_THROW(db.Open(), LNStatusError);
  EXPECT_EQ(db.Close(), LNNOERROR);
  EXPECT_EQ(db.GetSize(), 0u);
  EXPECT_TRUE(db.GetFilePath().IsNull());
}

TEST_F(StoreFileTest, ReadingEveryNoteLeavesTheSourceByteIdentical) {
  const std::string path = dir_.Path("mail.nsf");
  const Mailbox box = WriteMailbox(path);
  const FileState before = StateOf(path);
  {
    // The block ends before the second StateOf, so anything written while closing would show up
    // too.
    LNDatabase db = session_.OpenSource(path);
    LNDatabase out = session_.CreateOutput(path, dir_.Path("out.nsf"));
    LNViewFolderArray folders;
    db.GetViewFolders(&folders);
    for (std::uint32_t i = 0; i < folders.GetCount(); ++i) {
      LNViewFolder folder = folders[i];
      if (folder.Open(LNVFOPEN_READ_DOCUMENTS) != LNNOERROR) {
        // An entry that refuses to open with its documents must still open without the flag.
        ASSERT_EQ(folder.Open(0), LNNOERROR);
      }
      // Saving is part of the test: on a source it must not reach the file, and the same goes for
      // doc.Save below.
      folder.Save();
      folder.Close();
    }
    for (NOTEID id : store::ListNotes(db, NOTE_CLASS_DOCUMENT | NOTE_CLASS_FORM | NOTE_CLASS_VIEW)) {
      store::InspectNote(db, id);  // every item, bodies included
      LNDocument doc(db.Impl(), id);
      ASSERT_EQ(doc.Open(), LNNOERROR);
      EXPECT_EQ(doc.Save(), LNNOERROR);
      NOTEID newId = 0;
      WORD noteClass = 0;
      EXPECT_EQ(NSFDbCopyNote(db.GetDatabaseHandle(), id, out.GetDatabaseHandle(), &newId, &noteClass), 0);
    }
    EXPECT_EQ(db.GetSize(), before.bytes.size());
    db.Close();
  }
  const FileState after = StateOf(path);
  EXPECT_TRUE(after.bytes == before.bytes) << "content changed";
  EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec);
  // Nanoseconds are compared as well, since a rewrite within the same second would leave tv_sec
  // equal.
  EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec);
  EXPECT_EQ(dir_.Files(), std::vector<std::string>({"mail.nsf", "out.nsf"})) << "no side files";
  (void)box;
}

TEST_F(StoreFileTest, SizeIsTheFullSixtyFourBitFileSize) {
  const std::string path = dir_.Path("big.nsf");
  // 5 GiB is 5,368,709,120 and does not fit in 32 bits; cut to 32 it would read as 1 GiB.
  const std::uint64_t fiveGiB = 5ull << 30;
  { std::ofstream create(path); }
  fs::resize_file(path, fiveGiB);  // sparse: takes no disk space
  LNDatabase db;
  ASSERT_EQ(session_.get().GetDatabase(path.c_str(), &db), LNNOERROR);
  // The size is available without Open, which this file of zeros would not pass.
  EXPECT_EQ(db.GetSize(), fiveGiB);
}

// A writer in a child process that fills `output` with copies of the source's
// "hello" document and then waits, inside its open transaction, until killed.
class KilledWriter {
 public:
  static constexpr int kCopies = 10000;  // several commits' worth, the last one left open

  KilledWriter(const std::string& source, NOTEID hello, const std::string& output) {
    int pipeFds[2];
    // Leaves child_ at -1 and ready_ false, so Ready reports the failure and Kill does nothing.
    if (pipe(pipeFds) != 0) return;
    child_ = fork();
    // The child stays in this branch until it exits or is killed; returning would run the rest of
    // the tests a second time.
    if (child_ == 0) {
      close(pipeFds[0]);
      // Opened after the fork, because an SQLite connection must not be carried over into a child
      // process.
      Session session;
      LNDatabase db = session.OpenSource(source);
      LNDatabase out = session.CreateOutput(source, output);
      for (int i = 0; i < kCopies; ++i) {
        NOTEID newId = 0;
        WORD noteClass = 0;
        // _exit ends the child at once, without running destructors or the exit handlers inherited
        // from the test program.
        if (NSFDbCopyNote(db.GetDatabaseHandle(), hello, out.GetDatabaseHandle(), &newId, &noteClass) != 0)
          _exit(2);
      }
      const char ready = 'r';
      // Sent after the last copy, so the parent goes on only when all 10000 are made. The output
      // stays open, and with it the transaction.
      if (write(pipeFds[1], &ready, 1) != 1) _exit(3);
      // pause returns after a handled signal, hence the loop.
      for (;;) pause();
    }
    // The parent must give up its own write end. Otherwise the read below would wait forever for a
    // child that died early, instead of seeing the end of the pipe.
    close(pipeFds[1]);
    char signal = 0;
    ready_ = child_ > 0 && read(pipeFds[0], &signal, 1) == 1;
    close(pipeFds[0]);
  }
  // Ends the child also when a failed ASSERT leaves the test early.
  ~KilledWriter() { Kill(); }

  bool Ready() const { return ready_; }
  // True when the writer died of the signal.
  bool Kill() {
    // The check matters because kill with a process ID of -1 signals every process the caller may
    // reach.
    if (child_ <= 0) return false;
    kill(child_, SIGKILL);
    int status = 0;
    // Waiting makes sure the child is gone, and its file locks with it. A child that had left
    // through _exit gives false.
    const bool killed = waitpid(child_, &status, 0) == child_ && WIFSIGNALED(status);
    // Makes a second call, such as the destructor's, do nothing.
    child_ = -1;
    return killed;
  }

 private:
  pid_t child_ = -1;
  bool ready_ = false;
};

TEST_F(StoreFileTest, AKilledWritersJournalIsRolledBackOnlyOnRequest) {
  const std::string source = dir_.Path("mail.nsf");
  const Mailbox box = WriteMailbox(source);
  const std::string output = dir_.Path("out.nsf");
  KilledWriter writer(source, box.hello, output);
  ASSERT_TRUE(writer.Ready()) << "the writer failed before it was ready";

  LNDatabase whileWriting;
  ASSERT_EQ(session_.get().GetDatabase(output.c_str(), &whileWriting), LNNOERROR);
  // As long as the writer lives, its lock is what a reader meets; the journal is reported once the
  // writer is dead.
  EXPECT_EQ(OpenStatus(whileWriting), LNERR_LOCKED);
  store::JournalRecovery recovery;
  EXPECT_EQ(store::RecoverJournal(output, &recovery), LNERR_LOCKED) << "a live writer's journal is left alone";

  ASSERT_TRUE(writer.Kill());
  ASSERT_TRUE(fs::exists(output + "-journal")) << "killed inside a transaction";
  // Taken after the kill, as the file may hold pages of the unfinished transaction. The refused
  // open must leave even those in place.
  const FileState killed = StateOf(output);
  const std::string journal = ReadFileBytes(output + "-journal");
  LNDatabase refused;
  ASSERT_EQ(session_.get().GetDatabase(output.c_str(), &refused), LNNOERROR);
  EXPECT_EQ(OpenStatus(refused), LNERR_HOT_JOURNAL);
  const FileState afterRefusal = StateOf(output);
  EXPECT_TRUE(afterRefusal.bytes == killed.bytes) << "a reader never rolls the journal back";
  EXPECT_EQ(afterRefusal.modified.tv_nsec, killed.modified.tv_nsec);
  // The journal is what RecoverJournal needs next, so it has to come through the refusal whole.
  EXPECT_EQ(ReadFileBytes(output + "-journal"), journal);

  ASSERT_EQ(store::RecoverJournal(output, &recovery), LNNOERROR);
  EXPECT_GT(recovery.pagesRestored, 0u);
  EXPECT_FALSE(recovery.journalWasEmpty);
  EXPECT_FALSE(fs::exists(output + "-journal")) << "the interrupted write was rolled back";
  LNDatabase db = session_.OpenSource(output);
  ASSERT_TRUE(db.IsOpen());
  const std::vector<NOTEID> documents = store::ListNotes(db, NOTE_CLASS_DOCUMENT);
  EXPECT_GT(documents.size(), 0u) << "committed batches survive";
  EXPECT_LT(documents.size(), static_cast<std::size_t>(KilledWriter::kCopies)) << "the open transaction is gone";
  // The last document is the one closest to the point where the rollback cut off, so it is read as
  // well as the first.
  for (NOTEID id : {documents.front(), documents.back()}) {
    LNDocument doc(db.Impl(), id);
    EXPECT_EQ(doc.Open(), LNNOERROR) << id;
    LNText body;
    doc.GetItem("Body", &body);
    EXPECT_EQ(body.GetText().str(), "Hello, world.");
  }
}

TEST_F(StoreFileTest, AJournalThatWasNotWrittenForTheFileIsRefused) {
  const std::string source = dir_.Path("mail.nsf");
  const Mailbox box = WriteMailbox(source);
  const std::string output = dir_.Path("out.nsf");
  {
    KilledWriter writer(source, box.hello, output);
    ASSERT_TRUE(writer.Ready());
    ASSERT_TRUE(writer.Kill());
  }
  // Read after the writer's death, so this is a real journal, but one written for the output and
  // not for the source.
  const std::string journal = ReadFileBytes(output + "-journal");
  // A properly closed file that a stray journal was put beside.
  WriteFileBytes(source + "-journal", journal);
  const FileState before = StateOf(source);
  LNDatabase db;
  ASSERT_EQ(session_.get().GetDatabase(source.c_str(), &db), LNNOERROR);
  // Open refuses on finding the journal and does not say whether it fits; RecoverJournal makes
  // that distinction.
  EXPECT_EQ(OpenStatus(db), LNERR_HOT_JOURNAL);
  store::JournalRecovery recovery;
  EXPECT_EQ(store::RecoverJournal(source, &recovery), LNERR_JOURNAL_MISMATCH);
  const FileState after = StateOf(source);
  EXPECT_TRUE(after.bytes == before.bytes);
  EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec);
  EXPECT_EQ(ReadFileBytes(source + "-journal"), journal) << "a refused journal stays as it was";

  WriteFileBytes(source + "-journal", std::string("not a journal at all"));
  EXPECT_EQ(store::RecoverJournal(source, &recovery), LNERR_JOURNAL_MISMATCH);
  // An empty journal has nothing to put back, so recovery succeeds, leaves the store's bytes alone
  // and removes the journal.
  WriteFileBytes(source + "-journal", std::string());
  EXPECT_EQ(store::RecoverJournal(source, &recovery), LNNOERROR) << "an empty journal holds nothing";
  EXPECT_TRUE(recovery.journalWasEmpty);
  EXPECT_TRUE(StateOf(source).bytes == before.bytes);
  EXPECT_FALSE(fs::exists(source + "-journal"));
  // With the journal gone there is nothing to recover, which is reported as LNERR_NOT_FOUND and
  // not as success.
  EXPECT_EQ(store::RecoverJournal(source, &recovery), LNERR_NOT_FOUND);
}

}  // namespace
