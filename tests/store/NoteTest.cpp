// Documents of a store: opening, items, sizes, times, senders, note IDs.

#include <gtest/gtest.h>

#include <set>

#include "StoreTestSupport.h"
#include "store/LNDocument.h"
#include "store/LNMailMessage.h"
#include "store/LNNote.h"

namespace {

// Reads the documents of a mailbox that is written anew for each test and checks their items,
// sizes, times, senders and IDs against known values. WriteMailbox returns the note IDs, which the
// tables reach through pointers to Mailbox members. A document is bound to db_ and an ID first and
// has to be opened before its contents can be read; until then its getters throw. Two tests write
// small stores of their own through StoreWriter, for content the mailbox does not have.
class NoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.Path("mail.nsf");
    box_ = WriteMailbox(path_);
    db_ = session_.OpenSource(path_);
  }

  // Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed Open
  // the test goes on with a closed document, whose getters throw.
  LNDocument OpenDocument(NOTEID id) {
    LNDocument doc(db_.Impl(), id);
    EXPECT_EQ(doc.Open(), LNNOERROR) << id;
    return doc;
  }

  TempDir dir_;
  std::string path_;
  Mailbox box_;
  Session session_;
  LNDatabase db_;
};

TEST_F(NoteTest, OpensAndReadsSummaryItems) {
  const LNDocument doc = OpenDocument(box_.hello);
  ASSERT_TRUE(doc.IsOpen());
  EXPECT_EQ(doc.GetNoteID(), box_.hello);
  EXPECT_EQ(doc.GetFormName().str(), "Memo");
  LNString form;
  doc.GetFormNote(&form);
  EXPECT_EQ(form.str(), "Memo");
  EXPECT_TRUE(doc.HasItem("Subject"));
  EXPECT_FALSE(doc.HasItem("subject")) << "item names are exact";
  LNText subject;
  doc.GetItem("Subject", &subject);
  EXPECT_EQ(subject.GetText().str(), "Hello");
}

// Lists are joined with semicolons and count their values, an attachment reads as its file name,
// and an empty body still counts as one value.
TEST_F(NoteTest, ItemsReadAsText) {
  struct Case {
    // A pointer to member, since the IDs are known only once SetUp has written the mailbox;
    // box_.*c.note looks the ID up.
    NOTEID Mailbox::*note;
    const char* item;
    std::uint32_t count;
    const char* text;
  } cases[] = {
      {&Mailbox::hello, "INetFrom", 2, "alice@example.com;alias@example.com"},
      {&Mailbox::hello, "Body", 1, "Hello, world."},
      {&Mailbox::hello, "$FILE", 1, "notes.txt"},
      {&Mailbox::yearEnd, "From", 2, "Bob;Robert"},
      {&Mailbox::yearEnd, "Count", 1, "42.5"},
      {&Mailbox::yearEnd, "DeliveredDate", 1, "2000-01-01 00:00:01"},
      {&Mailbox::yearEnd, "Body", 1, ""},
  };
  for (const Case& c : cases) {
    const LNDocument doc = OpenDocument(box_.*c.note);
    LNText text;
    EXPECT_EQ(doc.GetItem(c.item, &text), LNNOERROR) << c.item;
    EXPECT_EQ(text.GetCount(), c.count) << c.item;
    EXPECT_EQ(text.GetText().str(), c.text) << c.item;
  }
}

TEST_F(NoteTest, MissingItemThrowsNotFound) {
  const LNDocument doc = OpenDocument(box_.contact);
  LNText text;
  try {
    doc.GetItem("Subject", &text);
    FAIL() << "no exception";
  } catch (const LNStatusError& e) {
    EXPECT_EQ(e.GetStatus(), LNERR_NOT_FOUND);
  }
  // The failed lookup leaves the document open and usable.
  EXPECT_EQ(doc.GetFormName().str(), "Person");
}

TEST_F(NoteTest, ClosedNoteThrowsNotOpen) {
  LNDocument doc(db_.Impl(), box_.hello);
  EXPECT_FALSE(doc.IsOpen());
  // Save returns the status, while the getters below throw it.
  EXPECT_EQ(doc.Save(), LNERR_NOT_OPEN);
  EXPECT_THROW(doc.GetSize(), LNStatusError);
  EXPECT_THROW(doc.GetCreated(), LNStatusError);
  EXPECT_THROW(doc.GetUniversalID(), LNStatusError);
  EXPECT_THROW(doc.HasItem("Subject"), LNStatusError);
  EXPECT_THROW(doc.GetFormName(), LNStatusError);
  try {
    // A message that was not bound to any note fails in the same way as a closed one.
    LNMailMessage().GetSender();
    FAIL() << "no exception";
  } catch (const LNStatusError& e) {
    EXPECT_EQ(e.GetStatus(), LNERR_NOT_OPEN);
  }
  ASSERT_EQ(doc.Open(), LNNOERROR);
  doc.Close();
  EXPECT_FALSE(doc.IsOpen());
  EXPECT_EQ(doc.Open(), LNNOERROR) << "opens again after Close";
}

TEST_F(NoteTest, OpenFailsForMissingNotesAndClosedDatabases) {
  // The mailbox's ten notes lie 4 apart and so span 36, which puts an ID 400 further on past the
  // last of them.
  LNDocument missing(db_.Impl(), box_.allView + 400);
  EXPECT_EQ(missing.Open(), LNERR_NOT_FOUND);
  EXPECT_FALSE(missing.IsOpen());
  LNDocument unbound;
  EXPECT_EQ(unbound.Open(), LNERR_NOT_OPEN);
  db_.Close();
  // Binding to a closed database is accepted; the failure shows when the document is opened.
  LNDocument afterClose(db_.Impl(), box_.hello);
  EXPECT_EQ(afterClose.Open(), LNERR_NOT_OPEN);
}

TEST_F(NoteTest, CreatedTimeSplitsIntoDateAndTime) {
  // The rows take an ordinary time, the last hundredth of a year and midnight on a leap day, where
  // a carry or a wrong calendar would show.
  struct Case {
    NOTEID Mailbox::*note;
    int month, day, year, hour, minute, second, hundredths;
  } cases[] = {
      {&Mailbox::hello, 3, 5, 2015, 14, 7, 9, 50},
      {&Mailbox::yearEnd, 12, 31, 1999, 23, 59, 59, 99},
      {&Mailbox::contact, 2, 29, 2020, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const LNDatetime created = OpenDocument(box_.*c.note).GetCreated();
    int month, day, year, hour, minute, second, hundredths;
    created.GetDate(&month, &day, &year);
    created.GetTime(&hour, &minute, &second, &hundredths);
    // Compared as whole lists, so that a mismatch prints all seven fields together.
    EXPECT_EQ(std::vector<int>({month, day, year, hour, minute, second, hundredths}),
              std::vector<int>({c.month, c.day, c.year, c.hour, c.minute, c.second, c.hundredths}))
        << box_.*c.note;
  }
}

TEST_F(NoteTest, SenderIsTheFromItemJoined) {
  struct Case {
    NOTEID Mailbox::*note;
    const char* sender;
  } cases[] = {
      {&Mailbox::hello, "Alice <alice@example.com>"},
      {&Mailbox::yearEnd, "Bob;Robert"},
      {&Mailbox::contact, "Carol"},
  };
  for (const Case& c : cases) {
    LNDocument doc(db_.Impl(), box_.*c.note);
    LNMailMessage message;
    // The document was not opened, so the assignment passes on the note and the message needs an
    // Open of its own.
    message = doc;
    ASSERT_EQ(message.Open(0), LNNOERROR);
    LNString sender;
    EXPECT_EQ(message.GetSender(&sender), LNNOERROR);
    EXPECT_EQ(sender.str(), c.sender);
    message.Close();
  }
}

TEST_F(NoteTest, SenderIsEmptyWithoutFrom) {
  // A store of its own, because the three documents of the mailbox all have a sender.
  TempDir dir;
  std::unique_ptr<store::StoreWriter> writer;
  ASSERT_EQ(store::StoreWriter::Create(dir.Path("x.nsf"), &writer), LNNOERROR);
  const NOTEID id = writer->AddDocument("Memo", LNDatetime(2020, 1, 1), {TextItem("Subject", "s")});
  writer->Close();
  LNDatabase db = session_.OpenSource(dir.Path("x.nsf"));
  LNMailMessage message;
  message = LNDocument(db.Impl(), id);
  ASSERT_EQ(message.Open(), LNNOERROR);
  // A missing From item gives a null string here, whereas GetItem throws LNERR_NOT_FOUND for a
  // missing item.
  EXPECT_TRUE(message.GetSender().IsNull());
}

// Header 64 bytes; each item 8 bytes, its name and its value (text lists: 2
// more bytes per value; numbers and times 8; attachments name and content).
TEST_F(NoteTest, SizeCountsHeaderAndEveryItem) {
  // The first bracket of each sum is the Form item, which counts like the others. The hello note
  // comes to 64 + 16 + 20 + 37 + 54 + 25 + 3022 = 3238 bytes. An empty body still costs 12, for
  // its 8 bytes and its name.
  struct Case {
    NOTEID Mailbox::*note;
    std::uint32_t size;
  } cases[] = {
      {&Mailbox::hello, 64 + (8 + 4 + 4) + (8 + 7 + 5) + (8 + 4 + 25) + (8 + 8 + 17 + 2 + 17 + 2) +
                            (8 + 4 + 13) + (8 + 5 + 9 + 3000)},
      {&Mailbox::yearEnd,
       64 + (8 + 4 + 4) + (8 + 7 + 8) + (8 + 4 + 3 + 2 + 6 + 2) + (8 + 5 + 8) + (8 + 13 + 8) + (8 + 4 + 0)},
      {&Mailbox::contact, 64 + (8 + 4 + 6) + (8 + 4 + 5)},
  };
  for (const Case& c : cases) {
    const LNDocument doc = OpenDocument(box_.*c.note);
    EXPECT_EQ(doc.GetSize(), c.size) << box_.*c.note;
  }
}

TEST_F(NoteTest, InspectionShowsEveryItemAndItsSize) {
  const store::NoteInfo info = store::InspectNote(db_, box_.hello);
  EXPECT_EQ(info.noteClass, NOTE_CLASS_DOCUMENT);
  EXPECT_FALSE(info.headerDamaged);
  // Starts with the header's 64 bytes, so that adding the item sizes must give exactly info.size.
  std::uint32_t total = 64;
  std::vector<std::string> names;
  for (const store::ItemInfo& item : info.items) {
    total += item.size;
    names.push_back(item.name);
    EXPECT_FALSE(item.damaged) << item.name;
    // Rich text and attachments are the two types kept out of the summary.
    EXPECT_EQ(item.summary,
              item.type != store::ItemType::RichText && item.type != store::ItemType::Attachment)
        << item.name;
  }
  EXPECT_EQ(names, std::vector<std::string>({"Form", "Subject", "From", "INetFrom", "Body", "$FILE"}));
  EXPECT_EQ(total, info.size);
  // The last item is $FILE, as the list of names above has established.
  EXPECT_EQ(info.items.back().texts, std::vector<std::string>({"notes.txt"}));
  // IDs follow each other in steps of 4 without gaps, so this is the first one after the last
  // note.
  EXPECT_THROW(store::InspectNote(db_, box_.allView + 4), LNStatusError);
}

TEST_F(NoteTest, NoteIdsAreUniqueStepsOfFour) {
  // Classes combine as a bit mask. Three documents and two forms leave five of the ten notes to
  // the view class.
  const std::vector<NOTEID> ids =
      store::ListNotes(db_, NOTE_CLASS_DOCUMENT | NOTE_CLASS_FORM | NOTE_CLASS_VIEW);
  ASSERT_EQ(ids.size(), 10u);
  EXPECT_EQ(ids.front() % 4, 0u);
  EXPECT_NE(ids.front(), 0u);
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_EQ(ids[i], ids[i - 1] + 4) << i;
  EXPECT_EQ(store::ListNotes(db_, NOTE_CLASS_DOCUMENT),
            std::vector<NOTEID>({box_.hello, box_.yearEnd, box_.contact}));
  EXPECT_EQ(store::ListNotes(db_, NOTE_CLASS_FORM), std::vector<NOTEID>({box_.memoForm, box_.personForm}));
}

TEST_F(NoteTest, UnidIsThirtyTwoHexDigitsAndUnique) {
  // A set drops repeats, so three entries at the end mean three different IDs.
  std::set<std::string> unids;
  for (NOTEID id : {box_.hello, box_.yearEnd, box_.contact}) {
    const std::string unid = OpenDocument(id).GetUniversalID().str();
    EXPECT_EQ(unid.size(), 32u) << id;
    EXPECT_EQ(unid.find_first_not_of("0123456789ABCDEF"), std::string::npos) << unid;
    unids.insert(unid);
  }
  EXPECT_EQ(unids.size(), 3u);
}

// The form name is itself stored as an item called Form, so an item given that name would be a
// second one. The non-hex unid has the right length and fails on its last character, G.
TEST(StoreWriter, KeepsAGivenUnidAndRefusesBadItems) {
  TempDir dir;
  std::unique_ptr<store::StoreWriter> writer;
  ASSERT_EQ(store::StoreWriter::Create(dir.Path("w.nsf"), &writer), LNNOERROR);
  const NOTEID id =
      writer->AddDocument("Memo", LNDatetime(2020, 1, 1), {}, "0123456789abcdef0123456789ABCDEF");
  struct Case {
    const char* name;
    std::vector<store::Item> items;
    std::string unid;
  } bad[] = {
      {"short unid", {}, "0123"},
      {"non-hex unid", {}, "0123456789ABCDEF0123456789ABCDEG"},
      {"repeated item", {TextItem("A", "1"), TextItem("A", "2")}, ""},
      {"item named Form", {TextItem("Form", "x")}, ""},
      {"unnamed item", {TextItem("", "x")}, ""},
      {"text with two values", {ListItem("A", {"1", "2"})}, ""},
  };
  // ListItem builds a text list, which may hold two values; changing its type makes it a single
  // text with two. The index is that of the last row, so a row added before it must move the index
  // too.
  bad[5].items[0].type = store::ItemType::Text;
  for (const Case& c : bad) {
    try {
      writer->AddDocument("Memo", LNDatetime(2020, 1, 1), c.items, c.unid);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const LNStatusError& e) {
      EXPECT_EQ(e.GetStatus(), LNERR_INVALID_ARGUMENT) << c.name;
    }
  }
  writer->Close();
  Session session;
  LNDatabase db = session.OpenSource(dir.Path("w.nsf"));
  LNDocument doc(db.Impl(), id);
  ASSERT_EQ(doc.Open(), LNNOERROR);
  // The unid was given in mixed case and comes back in capitals.
  EXPECT_EQ(doc.GetUniversalID().str(), "0123456789ABCDEF0123456789ABCDEF");
  EXPECT_EQ(store::ListNotes(db, NOTE_CLASS_DOCUMENT), std::vector<NOTEID>({id}))
      << "refused notes left nothing";
}

}  // namespace
