// Views and folders: listing, entries, look-ups, creating and filing.

#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "store/CoreApi.h"
#include "store/LNDocument.h"
#include "store/LNViewFolderArray.h"

namespace {

// Supplies a mailbox already opened as a source. OutputFolderTest builds on it and adds a writable
// output.
class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = dir_.Path("mail.nsf");
    box_ = WriteMailbox(source_);
    db_ = session_.OpenSource(source_);
  }

  // The status is not checked because a look-up by note ID throws when it finds nothing, which
  // fails the calling test anyway.
  LNViewFolder Folder(LNDatabase& db, NOTEID id) {
    LNViewFolder folder;
    db.GetViewFolder(id, &folder);
    return folder;
  }

  // Opens and closes the folder itself, so callers may pass one that was only looked up. It uses
  // EXPECT because the fatal ASSERT macros cannot be used in a function that returns a value.
  std::vector<NOTEID> Entries(LNViewFolder folder) {
    std::vector<NOTEID> ids;
    EXPECT_EQ(folder.Open(0), LNNOERROR);
    for (std::uint32_t i = 0; i < folder.GetEntryCount(); ++i) ids.push_back(folder[i].GetNoteID());
    folder.Close();
    return ids;
  }

  TempDir dir_;
  std::string source_;
  Mailbox box_;
  Session session_;
  LNDatabase db_;
};

TEST_F(FolderTest, ListsViewsAndFoldersInNoteIdOrder) {
  LNViewFolderArray all;
  // The second argument decides whether folders are listed beside views; with false, as further
  // down, just the one view remains.
  ASSERT_EQ(db_.GetViewFolders(&all, true), LNNOERROR);
  struct Row {
    const char* name;
    NOTEID id;
    bool isFolder;
    // Counts rows, not documents: "($All)" has 4 because a null row precedes its three documents.
    std::uint32_t entries;
  } expected[] = {
      {"Inbox", box_.inbox, true, 2},
      {"Archive", box_.archive, true, 1},
      {"Archive\\2015", box_.archive2015, true, 1},
      {"Locked", box_.locked, true, 1},
      {"($All)", box_.allView, false, 4},
  };
  // Has to be an ASSERT: the loop runs to all.GetCount() and indexes `expected` with it, so a
  // longer list would read past the array.
  ASSERT_EQ(all.GetCount(), std::size(expected));
  for (std::uint32_t i = 0; i < all.GetCount(); ++i) {
    LNViewFolder folder = all[i];
    EXPECT_FALSE(folder.IsOpen()) << expected[i].name;
    EXPECT_EQ(folder.GetName().str(), expected[i].name);
    EXPECT_EQ(folder.GetNoteID(), expected[i].id) << expected[i].name;
    EXPECT_EQ(folder.IsFolder(), expected[i].isFolder) << expected[i].name;
    EXPECT_EQ(folder.GetType(), 0) << expected[i].name;
    ASSERT_EQ(folder.Open(0, db_), LNNOERROR) << expected[i].name;
    EXPECT_EQ(folder.GetEntryCount(), expected[i].entries) << expected[i].name;
    folder.Close();
  }
  LNViewFolderArray viewsOnly;
  db_.GetViewFolders(&viewsOnly, false);
  ASSERT_EQ(viewsOnly.GetCount(), 1u);
  EXPECT_EQ(viewsOnly[0].GetName().str(), "($All)");
}

TEST_F(FolderTest, EntriesKeepTheirOrderAndNullRows) {
  // A null row is kept in its place and shows up as note ID 0, so it takes an index like any other
  // row.
  EXPECT_EQ(Entries(Folder(db_, box_.allView)),
            std::vector<NOTEID>({0, box_.hello, box_.yearEnd, box_.contact}));
  EXPECT_EQ(Entries(Folder(db_, box_.inbox)), std::vector<NOTEID>({box_.hello, box_.yearEnd}));

  LNViewFolder all = Folder(db_, box_.allView);
  ASSERT_EQ(all.Open(), LNNOERROR);
  const LNVFEntry category = all[0];
  EXPECT_TRUE(category.IsNull());
  LNDocument doc;
  try {
    category.GetDocument(&doc);
    // FAIL returns from the test at once, so a null entry that yields a document ends it here.
    FAIL() << "a null entry gave a document";
  } catch (const LNStatusError& e) {
    EXPECT_EQ(e.GetStatus(), LNERR_NOT_FOUND);
  }
  // Index 3 and not 2, because the null row holds index 0: hello is 1, yearEnd is 2, contact is 3.
  ASSERT_EQ(all[3].GetDocument(&doc), LNNOERROR);
  EXPECT_FALSE(doc.IsOpen()) << "bound closed";
  ASSERT_EQ(doc.Open(), LNNOERROR);
  EXPECT_EQ(doc.GetFormName().str(), "Person");
}

TEST_F(FolderTest, EntryAccessOutsideAnOpenFolderThrows) {
  LNViewFolder inbox = Folder(db_, box_.inbox);
  struct Case {
    const char* name;
    bool open;
    std::uint32_t index;
    // The row order matters, since all rows share one folder object and nothing closes it inside
    // the loop. "closed" must come first; the last row opens a folder that is already open, which
    // must succeed too.
    LNSTATUS status;
  } cases[] = {
      {"closed", false, 0, LNERR_NOT_OPEN},
      {"past the end", true, 2, LNERR_INVALID_ARGUMENT},
      {"far past the end", true, 0xFFFFFFFF, LNERR_INVALID_ARGUMENT},
  };
  for (const Case& c : cases) {
    if (c.open) {
      ASSERT_EQ(inbox.Open(), LNNOERROR);
    }
    try {
      inbox[c.index];
      ADD_FAILURE() << c.name << ": no exception";
    } catch (const LNStatusError& e) {
      EXPECT_EQ(e.GetStatus(), c.status) << c.name;
    }
  }
  inbox.Close();
  EXPECT_THROW(inbox.GetEntryCount(), LNStatusError);
}

TEST_F(FolderTest, FolderRefusingReadDocumentsOpensWithZero) {
  LNViewFolder locked = Folder(db_, box_.locked);
  EXPECT_EQ(locked.Open(LNVFOPEN_READ_DOCUMENTS, db_), LNERR_FOLDER_OPEN_REFUSED);
  // A refused open must leave the folder closed, and the same object must still open with flags of
  // 0.
  EXPECT_FALSE(locked.IsOpen());
  ASSERT_EQ(locked.Open(0, db_), LNNOERROR);
  EXPECT_EQ(locked.GetEntryCount(), 1u);

  // The same flag works on Inbox, so the refusal belongs to the locked folder and not to the flag.
  LNViewFolder inbox = Folder(db_, box_.inbox);
  EXPECT_EQ(inbox.Open(LNVFOPEN_READ_DOCUMENTS, db_), LNNOERROR);
  EXPECT_EQ(inbox.GetEntryCount(), 2u);
}

// Names match as a whole and exactly: another case, a trailing space or just the last part of
// "Archive\2015" finds nothing.
TEST_F(FolderTest, LooksUpByExactNameAndByNoteId) {
  struct Case {
    const char* name;
    LNSTATUS status;
    NOTEID id;
  } cases[] = {
      {"Inbox", LNNOERROR, box_.inbox},
      {"Archive\\2015", LNNOERROR, box_.archive2015},
      {"($All)", LNNOERROR, box_.allView},
      {"inbox", LNERR_NOT_FOUND, 0},
      {"Inbox ", LNERR_NOT_FOUND, 0},
      {"2015", LNERR_NOT_FOUND, 0},
      {"", LNERR_NOT_FOUND, 0},
  };
  for (const Case& c : cases) {
    LNViewFolder folder;
    EXPECT_EQ(db_.GetViewFolder(c.name, &folder), c.status) << c.name;
    // The folder object is new in each row, so a failed look-up must leave its note ID at 0.
    EXPECT_EQ(folder.GetNoteID(), c.id) << c.name;
  }
  LNViewFolder byId;
  ASSERT_EQ(db_.GetViewFolder(box_.archive2015, &byId), LNNOERROR);
  EXPECT_EQ(byId.GetName().str(), "Archive\\2015");
  // A document, a form, an unused ID and zero are all reported alike. Unlike the look-up by name,
  // this one throws instead of returning the status.
  for (NOTEID notAView : {box_.hello, box_.memoForm, box_.allView + 4, NOTEID{0}}) {
    try {
      db_.GetViewFolder(notAView, &byId);
      ADD_FAILURE() << notAView << ": found";
    } catch (const LNStatusError& e) {
      EXPECT_EQ(e.GetStatus(), LNERR_NOT_FOUND) << notAView;
    }
  }
}

TEST_F(FolderTest, ClosedDatabaseRefusesFolderOperations) {
  LNViewFolder inbox = Folder(db_, box_.inbox);
  db_.Close();
  LNViewFolderArray all;
  // After Close the calls split in two: listing and look-up by ID throw, while look-up by name and
  // opening a folder return LNERR_NOT_OPEN.
  EXPECT_THROW(db_.GetViewFolders(&all), LNStatusError);
  EXPECT_THROW(db_.GetViewFolder(box_.inbox, &inbox), LNStatusError);
  EXPECT_EQ(db_.GetViewFolder("Inbox", &inbox), LNERR_NOT_OPEN);
  // A folder obtained before the close does not keep the database usable.
  EXPECT_EQ(inbox.Open(), LNERR_NOT_OPEN);
  EXPECT_EQ(db_.Close(), LNNOERROR) << "closing twice";
}

TEST_F(FolderTest, SourceFoldersAreReadOnly) {
  LNViewFolder inbox = Folder(db_, box_.inbox);
  EXPECT_EQ(inbox.FolderAddDocument(box_.contact), LNERR_READ_ONLY);
  LNViewFolder created;
  EXPECT_EQ(db_.CreateFolder("New", &created), LNERR_READ_ONLY);
  // Shows that the refused CreateFolder left nothing behind under that name.
  EXPECT_EQ(db_.GetViewFolder("New", &created), LNERR_NOT_FOUND);
}

class OutputFolderTest : public FolderTest {
 protected:
  void SetUp() override {
    // Must run first: it sets source_ and fills the mailbox that CreateOutput takes as its
    // template.
    FolderTest::SetUp();
    output_ = dir_.Path("out.nsf");
    out_ = session_.CreateOutput(source_, output_);
  }

  // Returns the ID the note received in the output. Filing there needs this ID, not the one from
  // the source.
  NOTEID Copy(NOTEID id) {
    NOTEID newId = 0;
    WORD noteClass = 0;
    EXPECT_EQ(NSFDbCopyNote(db_.GetDatabaseHandle(), id, out_.GetDatabaseHandle(), &newId, &noteClass), 0);
    return newId;
  }

  std::string output_;
  LNDatabase out_;
};

TEST_F(OutputFolderTest, CreateFolderChecksItsName) {
  // The rows share one output and depend on their order: the second "Projects" is refused because
  // the first row made it. "Inbox" and "($All)" exist already, brought in from the template.
  struct Case {
    const char* name;
    LNSTATUS status;
  } cases[] = {
      {"Projects", LNNOERROR},
      {"Projects\\2024", LNNOERROR},
      {"Inbox", LNERR_EXISTS},
      {"($All)", LNERR_EXISTS},
      {"Projects", LNERR_EXISTS},
      {"", LNERR_INVALID_ARGUMENT},
      {"A\\\\B", LNERR_INVALID_ARGUMENT},
      {"\\A", LNERR_INVALID_ARGUMENT},
      {"A\\", LNERR_INVALID_ARGUMENT},
      {"inbox", LNNOERROR},
  };
  for (const Case& c : cases) {
    LNViewFolder folder;
    EXPECT_EQ(out_.CreateFolder(c.name, &folder), c.status) << c.name;
    if (c.status != LNNOERROR) continue;
    // A folder just created comes back open, whereas one found by look-up comes back closed.
    EXPECT_TRUE(folder.IsOpen()) << c.name;
    EXPECT_TRUE(folder.IsFolder()) << c.name;
    EXPECT_EQ(folder.GetEntryCount(), 0u) << c.name;
    LNViewFolder found;
    ASSERT_EQ(out_.GetViewFolder(c.name, &found), LNNOERROR) << c.name;
    EXPECT_EQ(found.GetNoteID(), folder.GetNoteID()) << c.name;
  }
}

TEST_F(OutputFolderTest, FiledDocumentsPersistAfterReopen) {
  const NOTEID first = Copy(box_.hello);
  const NOTEID second = Copy(box_.yearEnd);
  LNViewFolder folder;
  ASSERT_EQ(out_.CreateFolder("Projects\\2024", &folder), LNNOERROR);
  // Filed in reverse of the copying order, so that the final check can tell filing order from
  // note-ID order.
  EXPECT_EQ(folder.FolderAddDocument(second), LNNOERROR);
  EXPECT_EQ(folder.FolderAddDocument(first), LNNOERROR);
  // Filed out of note-ID order, each is still known as filed.
  EXPECT_EQ(folder.FolderAddDocument(second), LNERR_EXISTS);
  EXPECT_EQ(folder.FolderAddDocument(first), LNERR_EXISTS);
  EXPECT_EQ(folder.GetEntryCount(), 2u) << "an open folder shows what was filed";
  EXPECT_EQ(folder.Save(0), LNNOERROR);
  folder.Close();
  ASSERT_EQ(out_.Close(), LNNOERROR);

  // Read through a new handle after folder and database are closed, so the entries must come from
  // the file.
  LNDatabase reopened = session_.OpenSource(output_);
  LNViewFolder again;
  ASSERT_EQ(reopened.GetViewFolder("Projects\\2024", &again), LNNOERROR);
  EXPECT_EQ(Entries(again), std::vector<NOTEID>({second, first}));
}

TEST_F(OutputFolderTest, FilingIntoAFolderFoundByNameNeedsNoOpen) {
  const NOTEID copy = Copy(box_.contact);
  LNViewFolder inbox;
  ASSERT_EQ(out_.GetViewFolder("Inbox", &inbox), LNNOERROR);
  ASSERT_FALSE(inbox.IsOpen());
  EXPECT_EQ(inbox.FolderAddDocument(copy), LNNOERROR);
  EXPECT_EQ(inbox.Save(), LNNOERROR);
  // Just the one entry: the source's Inbox holds two, but the output takes over the folder and not
  // its contents.
  EXPECT_EQ(Entries(inbox), std::vector<NOTEID>({copy}));
}

TEST_F(OutputFolderTest, FolderAddDocumentRefusesWhatItCannotFile) {
  const NOTEID copy = Copy(box_.hello);
  LNViewFolder folder;
  ASSERT_EQ(out_.CreateFolder("Target", &folder), LNNOERROR);
  ASSERT_EQ(folder.FolderAddDocument(copy), LNNOERROR);
  LNViewFolder allView;
  ASSERT_EQ(out_.GetViewFolder("($All)", &allView), LNNOERROR);
  struct Case {
    const char* name;
    LNViewFolder* folder;
    NOTEID note;
    LNSTATUS status;
  } cases[] = {
      {"already filed", &folder, copy, LNERR_EXISTS},
      {"no such note", &folder, copy + 400, LNERR_NOT_FOUND},
      {"zero", &folder, 0, LNERR_NOT_FOUND},
      {"a design note", &folder, folder.GetNoteID(), LNERR_NOT_FOUND},
      {"into a view", &allView, copy, LNERR_INVALID_ARGUMENT},
  };
  for (const Case& c : cases) EXPECT_EQ(c.folder->FolderAddDocument(c.note), c.status) << c.name;
  // None of the refusals may have added an entry, so only the document filed at the start counts.
  EXPECT_EQ(folder.GetEntryCount(), 1u);
  // Never tied to a database, so filing and saving both return a status instead of throwing.
  LNViewFolder unbound;
  EXPECT_EQ(unbound.FolderAddDocument(copy), LNERR_NOT_OPEN);
  EXPECT_EQ(unbound.Save(), LNERR_NOT_OPEN);
}

}  // namespace
