// Copying notes by core handle and creating databases from a template.

#include <gtest/gtest.h>

#include <filesystem>

#include "StoreTestSupport.h"
#include "store/CoreApi.h"
#include "store/LNCreateDatabaseOptions.h"
#include "store/LNDocument.h"
#include "store/LNViewFolderArray.h"

namespace {

class CopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = dir_.Path("mail.nsf");
    box_ = WriteMailbox(source_);
    db_ = session_.OpenSource(source_);
  }

  // Makes a new database at path with source_ as the template. On success db is bound to it but
  // not open, so callers call Open before they look inside.
  LNSTATUS CreateCopy(const std::string& path, bool designOnly, LNDatabase* db) {
    LNCreateDatabaseOptions options;
    options.SetCopyDesignOnly(designOnly);
    return session_.get().CreateDatabaseCopyOrReplica(source_.c_str(), "", path.c_str(), "", options, db, 0);
  }

  TempDir dir_;
  std::string source_;
  Mailbox box_;
  Session session_;
  LNDatabase db_;
};

TEST_F(CopyTest, CopyKeepsUnidCreatedItemsAndSize) {
  LNDatabase out = session_.CreateOutput(source_, dir_.Path("out.nsf"));
  for (NOTEID id : {box_.hello, box_.yearEnd, box_.contact}) {
    NOTEID newId = 0;
    WORD noteClass = 0;
    ASSERT_EQ(NSFDbCopyNote(db_.GetDatabaseHandle(), id, out.GetDatabaseHandle(), &newId, &noteClass), 0)
        << id;
    EXPECT_EQ(noteClass, NOTE_CLASS_DOCUMENT) << id;
    // The copy has an id of its own in the output, so each note is inspected by the id that is
    // valid in its database.
    const store::NoteInfo before = store::InspectNote(db_, id);
    const store::NoteInfo after = store::InspectNote(out, newId);
    EXPECT_EQ(after.unid, before.unid) << id;
    EXPECT_EQ(after.created.Ticks(), before.created.Ticks()) << id;
    EXPECT_EQ(after.size, before.size) << id;
    // Must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(after.items.size(), before.items.size()) << id;
    for (std::size_t i = 0; i < after.items.size(); ++i) {
      EXPECT_EQ(after.items[i].name, before.items[i].name) << id;
      EXPECT_EQ(after.items[i].texts, before.items[i].texts) << id << " " << after.items[i].name;
      EXPECT_FALSE(after.items[i].damaged) << id << " " << after.items[i].name;
    }
  }
}

// If the last design note has id D, the three copies get D + 4, D + 8 and D + 12. The same note is
// copied twice on purpose: the second copy gets a new id and counts as a document of its own,
// which makes three.
TEST_F(CopyTest, CopiesGetFreshIdsInStepsOfFourAfterTheDesign) {
  LNDatabase out = session_.CreateOutput(source_, dir_.Path("out.nsf"));
  const std::vector<NOTEID> design = store::ListNotes(out, NOTE_CLASS_FORM | NOTE_CLASS_VIEW);
  // Calling back() on an empty vector is undefined, so the test stops here if there is no design.
  ASSERT_FALSE(design.empty());
  NOTEID previous = design.back();
  for (NOTEID id : {box_.hello, box_.hello, box_.contact}) {
    NOTEID newId = 0;
    WORD noteClass = 0;
    ASSERT_EQ(NSFDbCopyNote(db_.GetDatabaseHandle(), id, out.GetDatabaseHandle(), &newId, &noteClass), 0);
    EXPECT_EQ(newId, previous + 4);
    previous = newId;
  }
  EXPECT_EQ(store::ListNotes(out, NOTE_CLASS_DOCUMENT).size(), 3u);
}

TEST_F(CopyTest, RefusesBadHandlesReadOnlyTargetsAndMissingNotes) {
  LNDatabase out = session_.CreateOutput(source_, dir_.Path("out.nsf"));
  // A second opening of the same file gives a read-only target whose handle differs from the
  // source's.
  LNDatabase otherSource = session_.OpenSource(source_);
  LNDatabase closed = session_.CreateOutput(source_, dir_.Path("closed.nsf"));
  // The handle is taken before Close, so the closed target row uses a number that was once valid.
  const DBHANDLE closedHandle = closed.GetDatabaseHandle();
  closed.Close();
  const DBHANDLE src = db_.GetDatabaseHandle();
  const DBHANDLE dst = out.GetDatabaseHandle();
  struct Case {
    const char* name;
    DBHANDLE from;
    NOTEID note;
    DBHANDLE to;
    STATUS status;
  } cases[] = {
      {"zero source", 0, box_.hello, dst, LNERR_INVALID_HANDLE},
      {"zero target", src, box_.hello, 0, LNERR_INVALID_HANDLE},
      {"unknown handle", 0x7FFFFFF0, box_.hello, dst, LNERR_INVALID_HANDLE},
      {"closed target", src, box_.hello, closedHandle, LNERR_INVALID_HANDLE},
      {"read-only target", src, box_.hello, otherSource.GetDatabaseHandle(), LNERR_READ_ONLY},
      {"into the source itself", src, box_.hello, src, LNERR_READ_ONLY},
      {"missing note", src, box_.allView + 400, dst, LNERR_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // 77 is a marker: a refused copy that wrote to either out-parameter would change it.
    NOTEID newId = 77;
    WORD noteClass = 77;
    EXPECT_EQ(NSFDbCopyNote(c.from, c.note, c.to, &newId, &noteClass), c.status) << c.name;
    EXPECT_EQ(newId, 77u) << c.name << ": out-parameters untouched on failure";
    EXPECT_EQ(noteClass, 77) << c.name;
  }
  EXPECT_TRUE(store::ListNotes(out, NOTE_CLASS_DOCUMENT).empty());
  EXPECT_NE(src, otherSource.GetDatabaseHandle()) << "each open database has its own handle";
}

TEST_F(CopyTest, DesignOnlyCopyHasDesignAndEmptyFoldersButNoDocuments) {
  LNDatabase out;
  ASSERT_EQ(CreateCopy(dir_.Path("design.nsf"), true, &out), LNNOERROR);
  EXPECT_FALSE(out.IsOpen()) << "bound, not yet open";
  out.Open();
  EXPECT_TRUE(store::ListNotes(out, NOTE_CLASS_DOCUMENT).empty());
  EXPECT_EQ(store::ListNotes(out, NOTE_CLASS_FORM).size(), 2u);
  LNViewFolderArray before, after;
  db_.GetViewFolders(&before);
  out.GetViewFolders(&after);
  // The views and folders are compared pairwise by index, so the copy must list as many as the
  // template, and in the same order.
  ASSERT_EQ(after.GetCount(), before.GetCount());
  for (std::uint32_t i = 0; i < after.GetCount(); ++i) {
    LNViewFolder copied = after[i];
    LNViewFolder original = before[i];
    EXPECT_EQ(copied.GetName(), original.GetName());
    EXPECT_EQ(copied.IsFolder(), original.IsFolder()) << copied.GetName().str();
    EXPECT_EQ(copied.GetType(), original.GetType()) << copied.GetName().str();
    // Notes are matched by universal id, which the copy keeps, while each note id is looked up in
    // its own database.
    EXPECT_EQ(store::InspectNote(out, copied.GetNoteID()).unid,
              store::InspectNote(db_, original.GetNoteID()).unid);
    ASSERT_EQ(copied.Open(0), LNNOERROR);
    EXPECT_EQ(copied.GetEntryCount(), 0u) << copied.GetName().str();
  }
  LNViewFolder locked;
  ASSERT_EQ(out.GetViewFolder("Locked", &locked), LNNOERROR);
  EXPECT_EQ(locked.Open(LNVFOPEN_READ_DOCUMENTS), LNERR_FOLDER_OPEN_REFUSED)
      << "the flag is part of the design";
}

TEST_F(CopyTest, FullCopyBringsDocumentsAndEntries) {
  LNDatabase out;
  ASSERT_EQ(CreateCopy(dir_.Path("full.nsf"), false, &out), LNNOERROR);
  out.Open();
  EXPECT_EQ(store::ListNotes(out, NOTE_CLASS_DOCUMENT).size(), 3u);
  LNViewFolder all;
  ASSERT_EQ(out.GetViewFolder("($All)", &all), LNNOERROR);
  ASSERT_EQ(all.Open(), LNNOERROR);
  // Three documents give four entries: entry 0 is null, so the first document is at index 1.
  ASSERT_EQ(all.GetEntryCount(), 4u);
  EXPECT_TRUE(all[0].IsNull());
  LNDocument doc;
  // GetDocument only binds doc to the entry; it is opened before its universal id is read.
  all[1].GetDocument(&doc);
  ASSERT_EQ(doc.Open(), LNNOERROR);
  EXPECT_EQ(doc.GetUniversalID(), store::InspectNote(db_, box_.hello).unid);
}

// Tries an unrelated file, the same file through the writer, and the template itself. Each must be
// refused before anything is written, which the unchanged bytes and the template's three documents
// confirm at the end.
TEST_F(CopyTest, CreationNeverOverwrites) {
  const std::string existing = dir_.Path("existing.nsf");
  WriteFileBytes(existing, "precious bytes");
  LNDatabase out;
  EXPECT_EQ(CreateCopy(existing, true, &out), LNERR_FILE_EXISTS);
  EXPECT_EQ(out.Impl(), nullptr) << "not bound on failure";
  std::unique_ptr<store::StoreWriter> writer;
  EXPECT_EQ(store::StoreWriter::Create(existing, &writer), LNERR_FILE_EXISTS);
  EXPECT_EQ(writer, nullptr);
  EXPECT_EQ(CreateCopy(source_, true, &out), LNERR_FILE_EXISTS) << "not even over the template";
  EXPECT_EQ(ReadFileBytes(existing), "precious bytes");
  EXPECT_EQ(store::ListNotes(db_, NOTE_CLASS_DOCUMENT).size(), 3u);
}

// Each row fails for a different reason: no template, a directory in place of one, a damaged note
// in it, or no directory for the new file. In the third the template opens but one of its notes
// cannot be read, so whatever was begun has to be removed again.
TEST_F(CopyTest, FailedCreationLeavesNoFile) {
  const std::string damagedTemplate = dir_.Path("damaged.nsf");
  const Mailbox box = WriteMailbox(damagedTemplate);
  ASSERT_EQ(store::DamageNote(damagedTemplate, box.archive, store::Damage::Header), LNNOERROR);
  struct Case {
    const char* name;
    std::string templatePath;
    std::string newPath;
    LNSTATUS status;
  } cases[] = {
      {"missing template", dir_.Path("missing.nsf"), dir_.Path("a.nsf"), LNERR_FILE_NOT_FOUND},
      {"template not a store", dir_.dir(), dir_.Path("b.nsf"), LNERR_NOT_A_DATABASE},
      {"damaged design", damagedTemplate, dir_.Path("c.nsf"), LNERR_NOTE_DAMAGED},
      {"missing directory", source_, dir_.Path("no/such/dir.nsf"), LNERR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    LNCreateDatabaseOptions options;
    options.SetCopyDesignOnly(true);
    LNDatabase out;
    EXPECT_EQ(session_.get().CreateDatabaseCopyOrReplica(c.templatePath.c_str(), "", c.newPath.c_str(), "",
                                                         options, &out, 0),
              c.status)
        << c.name;
    EXPECT_FALSE(std::filesystem::exists(c.newPath)) << c.name;
    // SQLite keeps its rollback journal beside the database under this suffix, so a failed
    // creation must not leave that behind either.
    EXPECT_FALSE(std::filesystem::exists(c.newPath + "-journal")) << c.name;
  }
}

TEST_F(CopyTest, RebindingCommitsAndClosesThePreviousDatabase) {
  LNDatabase out = session_.CreateOutput(source_, dir_.Path("first.nsf"));
  // Kept from before the rebinding, to show later that the old handle no longer works.
  const DBHANDLE firstHandle = out.GetDatabaseHandle();
  NOTEID newId = 0;
  WORD noteClass = 0;
  ASSERT_EQ(NSFDbCopyNote(db_.GetDatabaseHandle(), box_.hello, firstHandle, &newId, &noteClass), 0);
  // Passing the bound object again makes it let go of first.nsf, which must commit the copied note
  // and not discard it.
  ASSERT_EQ(CreateCopy(dir_.Path("second.nsf"), true, &out), LNNOERROR);
  EXPECT_EQ(out.GetFilePath().str(), dir_.Path("second.nsf"));
  EXPECT_EQ(NSFDbCopyNote(db_.GetDatabaseHandle(), box_.hello, firstHandle, &newId, &noteClass),
            LNERR_INVALID_HANDLE)
      << "the first database was closed";
  LNDatabase first = session_.OpenSource(dir_.Path("first.nsf"));
  // newId still holds the id from the first copy, because the refused call above leaves its
  // out-parameters alone.
  EXPECT_EQ(store::ListNotes(first, NOTE_CLASS_DOCUMENT), std::vector<NOTEID>({newId}));
}

// Walks one session through its states: unusable when new, still so after InitThread and after a
// refused Initialize, usable after a successful one, and uninitialised again after Term. The steps
// build on each other, so their order matters.
TEST_F(CopyTest, SessionMustBeInitialised) {
  LNNotesSession fresh;
  LNDatabase db;
  EXPECT_EQ(fresh.GetDatabase(source_.c_str(), &db), LNERR_NOT_INITIALIZED);
  LNCreateDatabaseOptions options;
  EXPECT_EQ(
      fresh.CreateDatabaseCopyOrReplica(source_.c_str(), "", dir_.Path("x.nsf").c_str(), "", options, &db),
      LNERR_NOT_INITIALIZED);
  // The refusal comes before the file system is touched, even though the template is good.
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("x.nsf")));
  EXPECT_EQ(fresh.InitThread(), LNNOERROR);
  EXPECT_EQ(fresh.Initialize(799), LNERR_INVALID_ARGUMENT);
  EXPECT_FALSE(fresh.IsInitialized());
  // The refused value does not spoil the session: a later call with the default argument succeeds.
  ASSERT_EQ(fresh.Initialize(), LNNOERROR);
  EXPECT_EQ(fresh.GetDatabase(source_.c_str(), &db, "server"), LNERR_INVALID_ARGUMENT) << "local files only";
  EXPECT_EQ(fresh.GetDatabase(source_.c_str(), &db), LNNOERROR);
  fresh.Term();
  EXPECT_FALSE(fresh.IsInitialized());
}

}  // namespace
