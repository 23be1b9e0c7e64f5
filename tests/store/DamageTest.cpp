// Damaged notes: what opens, what copies, and what a failed copy leaves.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>

#include "StoreTestSupport.h"
#include "store/CoreApi.h"
#include "store/LNDocument.h"
#include "store/LNViewFolderArray.h"
#include "store/detail/Database.h"
#include "store/detail/NoteCodec.h"

namespace {

// Runs one statement on a store file directly, as a disk fault or another
// program would change it.
void ExecOnFile(const std::string& path, const std::string& sql) {
  // Opening without the create flag makes a wrong path fail here rather than produce a new, empty
  // database. A failed ASSERT returns from this helper only, so the calling test runs on with the
  // failure recorded.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The key of a note's body, as docs/store-format.md lays it out.
std::string BodyKey(NOTEID id, int seq) { return std::to_string((std::int64_t{id} << 16) | seq); }

// Rewrites a note's item directory so that its first body names position
// `seq`, with a header checksum that matches: a hand-made store rather than a
// disk fault.
void NameFirstBodyPosition(const std::string& path, NOTEID id, std::uint16_t seq) {
  // The note is read through the store's own decoder, so only the body position differs from what
  // the store wrote. The UPDATE further down goes through plain SQLite.
  auto db = std::make_shared<store_detail::Database>(path, store_detail::Access::Read);
  ASSERT_EQ(db->Open(), LNNOERROR);
  store_detail::NoteData note;
  ASSERT_EQ(db->ReadNote(id, &note), LNNOERROR);
  // Closed before the second connection writes, so this reader cannot hold a lock on the file.
  db->Close();
  for (store_detail::StoredItem& item : note.items) {
    if (!item.IsBody()) continue;
    item.seq = seq;
    break;
  }
  // Encoded after the loop, because the checksum must cover the changed directory. With the old
  // checksum the note would fail as ordinary header damage and the position would never be tested.
  const std::string summary = store_detail::NoteCodec::EncodeDirectory(note.items);
  const auto checksum = static_cast<std::int64_t>(
      store_detail::NoteCodec::HeaderChecksum(note.header, summary.data(), summary.size()));
  sqlite3* file = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_stmt* update = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(file, "UPDATE note SET summary = ?1, checksum = ?2 WHERE id = ?3", -1, &update,
                               nullptr),
            SQLITE_OK);
  sqlite3_bind_blob(update, 1, summary.data(), static_cast<int>(summary.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(update, 2, checksum);
  sqlite3_bind_int64(update, 3, id);
  // An UPDATE that matches no row also ends in SQLITE_DONE. That the note exists was already
  // settled by ReadNote above.
  EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
  // The order matters: sqlite3_close refuses to close a connection that still has an unfinalized
  // statement.
  sqlite3_finalize(update);
  sqlite3_close(file);
}

// Each test gets its own directory and a freshly written mailbox, so damage done by one test
// cannot reach another. SetUp only picks the output path; a test that wants the output file calls
// CreateOutput itself.
class DamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = dir_.Path("mail.nsf");
    box_ = WriteMailbox(source_);
    output_ = dir_.Path("out.nsf");
  }

  // Declared first and so destroyed last: the session is gone before the directory is.
  TempDir dir_;
  std::string source_, output_;
  Mailbox box_;
  Session session_;
};

// Takes each kind of damage down three paths: opening, inspecting and copying. Damage to the
// header, summary or size stops the note from opening, while damage to a body leaves it open with
// just that item unreadable. The copy fails in both cases, and must leave nothing in the output.
TEST_F(DamageTest, DamagedNotesOpenOrCopyAsTheirDamageAllows) {
  struct Case {
    const char* name;
    std::function<void(const std::string&, const Mailbox&)> damage;
    // A pointer to member, since the note IDs are known only after the loop has written that row's
    // mailbox; `box.*c.note` then picks the ID.
    NOTEID Mailbox::*note;
    LNSTATUS openStatus;
    const char* damagedItem;  // null: every item reads
  } cases[] = {
      {"header",
       [](const std::string& p, const Mailbox& b) { store::DamageNote(p, b.hello, store::Damage::Header); },
       &Mailbox::hello, LNERR_NOTE_DAMAGED, nullptr},
      {"first body",
       [](const std::string& p, const Mailbox& b) { store::DamageNote(p, b.hello, store::Damage::Body); },
       &Mailbox::hello, LNNOERROR, "Body"},
      {"second body's bytes",
       [](const std::string& p, const Mailbox& b) {
         // The row stays and only its bytes change; the next case removes the row itself. The key
         // packs note ID and position: for a note ID of 4 and position 1 it is 4 * 65536 + 1 =
         // 262145.
         ExecOnFile(p, "UPDATE item SET data = CAST('zzz' AS BLOB) WHERE key = " + BodyKey(b.hello, 1));
       },
       &Mailbox::hello, LNNOERROR, "$FILE"},
      {"missing body",
       [](const std::string& p, const Mailbox& b) {
         ExecOnFile(p, "DELETE FROM item WHERE key = " + BodyKey(b.hello, 1));
       },
       &Mailbox::hello, LNNOERROR, "$FILE"},
      {"summary bytes",
       [](const std::string& p, const Mailbox& b) {
         // Two bytes go in front of the intact summary, and the stored checksum is left as it was.
         ExecOnFile(p, "UPDATE note SET summary = CAST('xx' AS BLOB) || summary WHERE id = " +
                           std::to_string(b.yearEnd));
       },
       &Mailbox::yearEnd, LNERR_NOTE_DAMAGED, nullptr},
      {"size",
       [](const std::string& p, const Mailbox& b) {
         ExecOnFile(p, "UPDATE note SET size = size + 1 WHERE id = " + std::to_string(b.contact));
       },
       &Mailbox::contact, LNERR_NOTE_DAMAGED, nullptr},
  };
  for (const Case& c : cases) {
    // A directory per row keeps the damage from adding up. The fixture's own mailbox is not used
    // in this test.
    TempDir dir;
    const std::string path = dir.Path("mail.nsf");
    const Mailbox box = WriteMailbox(path);
    c.damage(path, box);
    LNDatabase source = session_.OpenSource(path);
    // The damaged file also serves as the template here, so a damaged note must not stop an output
    // from being made.
    LNDatabase out = session_.CreateOutput(path, dir.Path("out.nsf"));
    const NOTEID id = box.*c.note;

    LNDocument doc(source.Impl(), id);
    EXPECT_EQ(doc.Open(), c.openStatus) << c.name;
    EXPECT_EQ(doc.IsOpen(), c.openStatus == LNNOERROR) << c.name;
    const store::NoteInfo info = store::InspectNote(source, id);
    EXPECT_EQ(info.headerDamaged, c.openStatus != LNNOERROR) << c.name;
    // Set only in rows where the note opens, so the item checks run on an open document.
    if (c.damagedItem != nullptr) {
      EXPECT_EQ(doc.GetFormName().str(), "Memo") << c.name << ": summary still reads";
      LNText text;
      try {
        doc.GetItem(c.damagedItem, &text);
        // Reached only if GetItem returned: damage to an item is reported by an exception, not by
        // a status.
        ADD_FAILURE() << c.name << ": damaged item read";
      } catch (const LNStatusError& e) {
        EXPECT_EQ(e.GetStatus(), LNERR_NOTE_DAMAGED) << c.name;
      }
      // Checks both directions. In the "first body" row, "Body" must be flagged and "$FILE" must
      // not.
      for (const store::ItemInfo& item : info.items)
        EXPECT_EQ(item.damaged, item.name == c.damagedItem) << c.name << " " << item.name;
    }

    // Starts at zero so that the check below notices an ID handed out by a failed copy.
    NOTEID newId = 0;
    WORD noteClass = 0;
    EXPECT_EQ(NSFDbCopyNote(source.GetDatabaseHandle(), id, out.GetDatabaseHandle(), &newId, &noteClass),
              LNERR_NOTE_DAMAGED)
        << c.name;
    EXPECT_EQ(newId, 0u) << c.name;
    EXPECT_TRUE(store::ListNotes(out, NOTE_CLASS_DOCUMENT).empty()) << c.name;
    // Closed first, so the query sees what the output file finally holds. In the "$FILE" rows the
    // first body is intact; a copy that stored bodies as it went, without undoing them, would
    // leave that one behind.
    out.Close();
    EXPECT_EQ(QueryText(dir.Path("out.nsf"), "SELECT count(*) FROM item"), "0")
        << c.name << ": bodies left behind";
  }
}

// Puts a failing copy between two good ones in the same output, to show that the failure neither
// spoils the earlier note nor blocks the later one.
TEST_F(DamageTest, FailedCopyDoesNotDisturbTheNextOne) {
  ASSERT_EQ(store::DamageNote(source_, box_.hello, store::Damage::Body), LNNOERROR);
  LNDatabase source = session_.OpenSource(source_);
  LNDatabase out = session_.CreateOutput(source_, output_);
  NOTEID newId = 0, failedId = 0;
  WORD noteClass = 0;
  ASSERT_EQ(
      NSFDbCopyNote(source.GetDatabaseHandle(), box_.yearEnd, out.GetDatabaseHandle(), &newId, &noteClass),
      0);
  EXPECT_EQ(
      NSFDbCopyNote(source.GetDatabaseHandle(), box_.hello, out.GetDatabaseHandle(), &failedId, &noteClass),
      LNERR_NOTE_DAMAGED);
  NOTEID nextId = 0;
  ASSERT_EQ(
      NSFDbCopyNote(source.GetDatabaseHandle(), box_.contact, out.GetDatabaseHandle(), &nextId, &noteClass),
      0);
  // Note IDs advance by 4, and the failed copy uses none up. If the first copy got 2000, the next
  // gets 2004, not 2008.
  EXPECT_EQ(nextId, newId + 4);
  out.Close();
  // Read back through a new handle, so the list and the opens rest on the file and not on the
  // writer's state.
  LNDatabase reopened = session_.OpenSource(output_);
  EXPECT_EQ(store::ListNotes(reopened, NOTE_CLASS_DOCUMENT), std::vector<NOTEID>({newId, nextId}));
  for (NOTEID id : {newId, nextId}) {
    LNDocument doc(reopened.Impl(), id);
    EXPECT_EQ(doc.Open(), LNNOERROR) << id;
  }
}

TEST_F(DamageTest, DamagedFolderDesignIsPassedOverAndNamed) {
  ASSERT_EQ(store::DamageNote(source_, box_.archive, store::Damage::Header), LNNOERROR);
  LNDatabase source = session_.OpenSource(source_);
  LNViewFolderArray all;
  source.GetViewFolders(&all);
  // Without this an empty list would pass the loop below without checking anything.
  ASSERT_GT(all.GetCount(), 0u);
  for (std::uint32_t i = 0; i < all.GetCount(); ++i) EXPECT_NE(all[i].GetNoteID(), box_.archive) << i;
  const std::vector<LNDatabase::DamagedDesign> damaged = source.GetDamagedViewFolders();
  ASSERT_EQ(damaged.size(), 1u);
  EXPECT_EQ(damaged[0].noteId, box_.archive);
  EXPECT_EQ(damaged[0].name.str(), "Archive") << "the title still reads";
  // The two look-ups report differently: by name the damaged folder gives a status, by note ID it
  // throws.
  LNViewFolder folder;
  EXPECT_EQ(source.GetViewFolder("Inbox", &folder), LNNOERROR);
  EXPECT_EQ(source.GetViewFolder("Archive", &folder), LNERR_NOT_FOUND);
  EXPECT_THROW(source.GetViewFolder(box_.archive, &folder), LNStatusError);
}

TEST_F(DamageTest, ADirectoryNamingABodyPositionTheNoteLacksIsDamage) {
  NameFirstBodyPosition(source_, box_.hello, 1);
  LNDatabase source = session_.OpenSource(source_);
  LNDocument doc(source.Impl(), box_.hello);
  // The helper stored a matching checksum, so this refusal cannot come from a checksum mismatch;
  // opening has to check the positions themselves.
  EXPECT_EQ(doc.Open(), LNERR_NOTE_DAMAGED) << "its body could not be read, here or in a copy";
  EXPECT_EQ(LNDocument(source.Impl(), box_.yearEnd).Open(), LNNOERROR) << "the others still open";
}

TEST_F(DamageTest, DamageNoteReportsWhatItCannotDamage) {
  WriteFileBytes(dir_.Path("text.nsf"), std::string(200, 'x'));
  struct Case {
    const char* name;
    std::string path;
    NOTEID note;
    store::Damage damage;
    LNSTATUS status;
  } cases[] = {
      {"no such note", source_, box_.allView + 4, store::Damage::Header, LNERR_NOT_FOUND},
      {"no body", source_, box_.contact, store::Damage::Body, LNERR_NOT_FOUND},
      {"missing file", dir_.Path("none.nsf"), box_.hello, store::Damage::Header, LNERR_FILE_NOT_FOUND},
      {"not a store", dir_.Path("text.nsf"), box_.hello, store::Damage::Header, LNERR_NOT_A_DATABASE},
  };
  // Taken before the loop and compared after it: a refused request must leave the store identical
  // byte for byte, not merely readable.
  const std::string before = ReadFileBytes(source_);
  for (const Case& c : cases) EXPECT_EQ(store::DamageNote(c.path, c.note, c.damage), c.status) << c.name;
  EXPECT_EQ(ReadFileBytes(source_), before);
}

TEST_F(DamageTest, DamagedStoreStaysAValidSqliteFile) {
  ASSERT_EQ(store::DamageNote(source_, box_.hello, store::Damage::Header), LNNOERROR);
  ASSERT_EQ(store::DamageNote(source_, box_.yearEnd, store::Damage::Body), LNNOERROR);
  // The damage lies in stored values and not in SQLite's page structure, so SQLite's own check
  // still passes.
  EXPECT_EQ(QueryText(source_, "PRAGMA integrity_check"), "ok");
  // A journal left beside the file would make the next open fail with a hot-journal status.
  EXPECT_FALSE(std::ifstream(source_ + "-journal").good());
  LNDatabase source = session_.OpenSource(source_);
  EXPECT_TRUE(source.IsOpen());
  LNDocument intact(source.Impl(), box_.contact);
  EXPECT_EQ(intact.Open(), LNNOERROR);
}

}  // namespace
