// Recovery applies a journal only when it provably belongs to the file in its
// current state; every other journal is refused with its reason, and no
// writer or reader rolls one in by itself.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "StoreTestSupport.h"
#include "store/CoreApi.h"
#include "store/LNNote.h"
#include "store/StoreRecovery.h"
#include "store/detail/JournalCheck.h"
#include "store/detail/StoreIdentity.h"

namespace fs = std::filesystem;

namespace {

// Runs `work` in a child process, which must leave a write transaction open
// (its objects are never destroyed: the child waits until it is killed), then
// kills the child: the journal it leaves is hot.
bool KillInsideTransaction(const std::function<bool()>& work) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    const char ready = work() ? 'r' : 'f';
    if (write(pipeFds[1], &ready, 1) != 1) _exit(3);
    for (;;) pause();
  }
  close(pipeFds[1]);
  char answer = 0;
  const bool ready = child > 0 && read(pipeFds[0], &answer, 1) == 1 && answer == 'r';
  close(pipeFds[0]);
  if (child <= 0) return false;
  kill(child, SIGKILL);
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFSIGNALED(status) && ready;
}

// A split output under `output`, killed after its first batch was committed,
// inside the second.
bool KillWritingOutput(const std::string& source, NOTEID hello, const std::string& output) {
  return KillInsideTransaction([&] {
    auto* session = new Session;
    auto* db = new LNDatabase(session->OpenSource(source));
    auto* out = new LNDatabase(session->CreateOutput(source, output));
    for (int i = 0; i < 4100; ++i) {
      NOTEID newId = 0;
      WORD noteClass = 0;
      if (NSFDbCopyNote(db->GetDatabaseHandle(), hello, out->GetDatabaseHandle(), &newId, &noteClass) != 0)
        return false;
    }
    return true;
  });
}

// A plain SQLite writer on `path` whose transaction has written page 1.
bool KillWritingWithSqlite(const std::string& path, const std::string& sql) {
  return KillInsideTransaction([&] {
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, ("PRAGMA synchronous=OFF;" + sql).c_str(), nullptr, nullptr, nullptr) ==
                        SQLITE_OK;
    return ok;  // left open: the child is killed inside the transaction
  });
}

LNSTATUS OpenStatus(Session& session, const std::string& path) {
  LNDatabase db;
  if (LNSTATUS status = session.get().GetDatabase(path.c_str(), &db); status != LNNOERROR) return status;
  try {
    db.Open();
    return LNNOERROR;
  } catch (const LNStatusError& error) {
    return error.GetStatus();
  }
}

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = dir_.Path("mail.nsf");
    box_ = WriteMailbox(source_);
    killed_ = dir_.Path("killed.nsf");
    ASSERT_TRUE(KillWritingOutput(source_, box_.hello, killed_));
    killedBytes_ = ReadFileBytes(killed_);
    journal_ = ReadFileBytes(killed_ + "-journal");
    ASSERT_GT(journal_.size(), 512u);
  }

  // `bytes` under `name`, with `journal` beside it.
  std::string Place(const std::string& name, const std::string& bytes, const std::string& journal) {
    const std::string path = dir_.Path(name);
    WriteFileBytes(path, bytes);
    WriteFileBytes(path + "-journal", journal);
    return path;
  }

  TempDir dir_;
  Session session_;
  std::string source_;
  Mailbox box_;
  std::string killed_;
  std::string killedBytes_;
  std::string journal_;
};

TEST_F(JournalTest, OnlyAJournalOfTheFileInItsCurrentStateIsApplied) {
  // The file the journal was written for, rolled back: the state every
  // applied case must reach.
  const std::string own = Place("own.nsf", killedBytes_, journal_);
  store::JournalRecovery recovery;
  ASSERT_EQ(store::RecoverJournal(own, &recovery), LNNOERROR) << recovery.refusal;
  const std::string lastCommit = ReadFileBytes(own);

  // The same file after one more committed write: the journal's write began
  // before that commit.
  const std::string movedOn = Place("moved-on.nsf", lastCommit, "");
  fs::remove(movedOn + "-journal");
  LNDatabase reread = session_.OpenSource(own);
  const NOTEID firstDocument = store::ListNotes(reread, NOTE_CLASS_DOCUMENT).front();
  ASSERT_EQ(store::DamageNote(movedOn, firstDocument, store::Damage::Header), LNNOERROR);
  WriteFileBytes(movedOn + "-journal", journal_);

  // Another output of the same template, made and killed the same way.
  const std::string sibling = dir_.Path("sibling.nsf");
  ASSERT_TRUE(KillWritingOutput(source_, box_.hello, sibling));
  WriteFileBytes(sibling + "-journal", journal_);

  // Another program's SQLite file, its transaction killed after page 1.
  const std::string foreign = dir_.Path("foreign.sqlite");
  ASSERT_TRUE(KillWritingWithSqlite(foreign,
                                    "PRAGMA page_size=65536; CREATE TABLE t(x); INSERT INTO t VALUES(randomblob(1e5));"
                                    "BEGIN; PRAGMA user_version=7; DELETE FROM t;"));
  const std::string foreignJournal = ReadFileBytes(foreign + "-journal");
  ASSERT_FALSE(foreignJournal.empty());

  std::string zeroed(journal_.size(), '\0');
  // A writer killed while journaling its first page: after the page number,
  // or after the image with the checksum still to come. The file is at its
  // last commit, since no page is written before its record is whole.
  store_detail::JournalFacts facts;
  ASSERT_EQ(store_detail::ParseJournal(journal_, &facts), store_detail::JournalVerdict::Applies);
  const std::size_t firstRecord = 512;
  const struct {
    const char* name;
    std::string file;        // the bytes the journal is put beside
    std::string journal;
    LNSTATUS status;
    const char* refusal;     // part of the reason, when refused
    std::string after;       // the file's bytes after recovery
  } cases[] = {
      {"its own file", killedBytes_, journal_, LNNOERROR, "", lastCommit},
      {"an identical copy of its file", killedBytes_, journal_, LNNOERROR, "", lastCommit},
      {"a copy written since", ReadFileBytes(movedOn), journal_, LNERR_JOURNAL_MISMATCH, "written since",
       ReadFileBytes(movedOn)},
      {"another store of the same template", ReadFileBytes(sibling), journal_, LNERR_JOURNAL_MISMATCH,
       "another file", ReadFileBytes(sibling)},
      {"another program's SQLite file", killedBytes_, foreignJournal, LNERR_JOURNAL_MISMATCH, "another file",
       killedBytes_},
      {"cut short inside its first page", killedBytes_, journal_.substr(0, 512 + 4 + 100),
       LNERR_JOURNAL_MISMATCH, "cut short", killedBytes_},
      {"zeroed", killedBytes_, zeroed, LNERR_JOURNAL_MISMATCH, "zeroed", killedBytes_},
      {"killed after its first page number", lastCommit, journal_.substr(0, firstRecord + 4), LNNOERROR, "",
       lastCommit},
      {"killed before its first checksum", lastCommit, journal_.substr(0, firstRecord + 4 + facts.pageSize),
       LNNOERROR, "", lastCommit},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string path = Place("case" + std::to_string(n++) + ".nsf", c.file, c.journal);
    EXPECT_EQ(OpenStatus(session_, path), LNERR_HOT_JOURNAL) << c.name;
    store::JournalRecovery result;
    EXPECT_EQ(store::RecoverJournal(path, &result), c.status) << c.name;
    EXPECT_NE(result.refusal.find(c.refusal), std::string::npos) << c.name << ": " << result.refusal;
    EXPECT_TRUE(ReadFileBytes(path) == c.after) << c.name;
    EXPECT_EQ(fs::exists(path + "-journal"), c.status != LNNOERROR) << c.name;
    if (c.status == LNNOERROR) {
      EXPECT_EQ(OpenStatus(session_, path), LNNOERROR) << c.name;
    }
  }
}

TEST_F(JournalTest, EachWriteStampsItsJournalIntoPageOne) {
  const auto identityOf = [](const std::string& path) {
    return store_detail::FindIdentity(ReadFileBytes(path).substr(0, 65536));
  };
  const auto made = identityOf(source_);
  ASSERT_TRUE(made.has_value());
  ASSERT_EQ(store::DamageNote(source_, box_.yearEnd, store::Damage::Header), LNNOERROR);
  const auto written = identityOf(source_);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->store, made->store) << "the identity stays";
  EXPECT_NE(written->journal, made->journal) << "the write's journal is named";
  EXPECT_NE(identityOf(killed_)->store, made->store) << "each store has its own";
}

TEST_F(JournalTest, APageOneWrittenByTheJournalsOwnCommitIsAccepted) {
  using store_detail::JournalVerdict;
  store_detail::JournalFacts facts;
  ASSERT_EQ(store_detail::ParseJournal(journal_, &facts), JournalVerdict::Applies);
  const std::string image(facts.firstImage);
  const auto identity = store_detail::FindIdentity(image);
  ASSERT_TRUE(identity.has_value());
  // What the commit writes: a higher change counter and this journal's nonce.
  const auto committed = [&](std::uint32_t nonce) {
    std::string page = image;
    page[27] = static_cast<char>(page[27] + 1);
    const std::string from = store_detail::IdentityViewSql(*identity);
    page.replace(page.find(from), from.size(),
                 store_detail::IdentityViewSql({identity->store, store_detail::JournalNonceText(nonce)}));
    return page;
  };
  EXPECT_EQ(store_detail::JudgeJournal(facts, image), JournalVerdict::Applies);
  EXPECT_EQ(store_detail::JudgeJournal(facts, committed(facts.nonce)), JournalVerdict::Applies);
  EXPECT_EQ(store_detail::JudgeJournal(facts, committed(facts.nonce + 1)), JournalVerdict::FileMovedOn);
}

TEST_F(JournalTest, AJournalOfAnotherPageSizeIsRefused) {
  const std::string foreign = dir_.Path("foreign.sqlite");
  ASSERT_TRUE(KillWritingWithSqlite(foreign,
                                    "PRAGMA page_size=4096; CREATE TABLE t(x); INSERT INTO t VALUES(randomblob(1e5));"
                                    "BEGIN; PRAGMA user_version=7; DELETE FROM t;"));
  const std::string mailbox = Place("mailbox.nsf", ReadFileBytes(source_), ReadFileBytes(foreign + "-journal"));
  const std::string before = ReadFileBytes(mailbox);
  store::JournalRecovery result;
  EXPECT_EQ(store::RecoverJournal(mailbox, &result), LNERR_JOURNAL_MISMATCH);
  EXPECT_NE(result.refusal.find("page size"), std::string::npos) << result.refusal;
  EXPECT_TRUE(ReadFileBytes(mailbox) == before);
}

TEST_F(JournalTest, AWriterRefusesAFileWithAJournalBesideIt) {
  const std::string path = Place("hot.nsf", killedBytes_, journal_);
  LNDatabase reread = session_.OpenSource(source_);
  EXPECT_EQ(store::DamageNote(path, box_.hello, store::Damage::Header), LNERR_HOT_JOURNAL);
  EXPECT_TRUE(ReadFileBytes(path) == killedBytes_) << "the journal was not rolled in";
  EXPECT_EQ(ReadFileBytes(path + "-journal"), journal_);
}

TEST_F(JournalTest, AStoreMadeBeforeIdentitiesReadsButItsJournalIsRefused) {
  const std::string old = dir_.Path("old.nsf");
  fs::copy_file(source_, old);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(old.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP VIEW store_identity", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  EXPECT_EQ(OpenStatus(session_, old), LNNOERROR) << "still opens and reads";
  EXPECT_EQ(store::DamageNote(old, box_.yearEnd, store::Damage::Header), LNNOERROR) << "and writes";

  ASSERT_TRUE(KillWritingWithSqlite(old, "BEGIN; PRAGMA user_version=1; DELETE FROM item;"));
  const std::string before = ReadFileBytes(old);
  store::JournalRecovery result;
  EXPECT_EQ(store::RecoverJournal(old, &result), LNERR_JOURNAL_MISMATCH);
  EXPECT_NE(result.refusal.find("before stores carried an identity"), std::string::npos) << result.refusal;
  EXPECT_TRUE(ReadFileBytes(old) == before);
}

}  // namespace
