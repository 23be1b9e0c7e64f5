// info, docs, show and damage of tessaro-store on a small store whose every
// document and view is known.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "StoreCli.h"
#include "store/StoreWriter.h"

namespace {

// One value gives a Text item; any other number, none included, gives a TextList. The type is set
// before the values are moved, as the size is no longer reliable afterwards.
store::Item TextItem(const std::string& name, std::vector<std::string> values) {
  store::Item item;
  item.name = name;
  item.type = values.size() == 1 ? store::ItemType::Text : store::ItemType::TextList;
  item.texts = std::move(values);
  return item;
}

// The text goes in as plain bytes under the rich text type; show is expected to give the same text
// back as the item's value.
store::Item BodyItem(const std::string& text) {
  store::Item item;
  item.name = "Body";
  item.type = store::ItemType::RichText;
  item.bytes = text;
  return item;
}

// The item is named "$FILE" whatever the file is called; the file's own name is kept in fileName.
store::Item AttachmentItem(const std::string& fileName, const std::string& content) {
  store::Item item;
  item.name = "$FILE";
  item.type = store::ItemType::Attachment;
  item.fileName = fileName;
  item.bytes = content;
  return item;
}

// A subject that JSON must escape: a tab, a line break, quotes, a backslash,
// a control character, and non-ASCII text with a character outside the BMP.
const std::string kTrickySubject = "Tab\there \"quoted\" \\ \x01\r\nMüller 🍕";

// Writes a new store for each test through StoreWriter, not through the program, so what the
// commands report can be checked against known input. The damage tests may therefore change the
// file freely.
class StoreCliInspectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath("small.nsf");
    std::unique_ptr<store::StoreWriter> writer;
    // The writer is handed over through the pointer, so the status must be checked before the
    // first use below.
    ASSERT_EQ(store::StoreWriter::Create(path_.toStdString(), &writer), LNNOERROR);
    writer->AddForm("Memo");
    // The order of the AddView calls is the order info must list them in, with rising note IDs.
    // The two flags are "is a folder" and "refuses the full open".
    const NOTEID all = writer->AddView({"($All)", 0, false, false});
    const NOTEID inbox = writer->AddView({"Inbox", 0, true, false});
    // Kept next to the document IDs because a later test damages this folder by its ID.
    ids_["inbox"] = inbox;
    const NOTEID alpha = writer->AddView({"Projects\\Alpha", 0, true, true});
    const NOTEID byCategory = writer->AddView({"By Category", 0, false, false});
    writer->AddView({"Empty", 0, true, false});

    // The two addresses make "INetFrom" a text list, and the 3000 bytes of attachment set the
    // lower limit that the show test checks.
    ids_["anna"] = writer->AddDocument(
        "Memo", LNDatetime(2021, 3, 4, 5, 6, 7),
        {TextItem("Subject", {kTrickySubject}),
         TextItem("INetFrom", {"Anna.Berg@orbelworks.example", "anna.berg@orbelworks.example"}),
         TextItem("From", {"CN=Anna Berg/O=Orbel"}), BodyItem("Hello Jana"),
         AttachmentItem("plan.pdf", std::string(3000, 'p'))});
    ids_["paul"] = writer->AddDocument(
        "Memo", LNDatetime(2019, 12, 31, 23, 59, 59),
        {TextItem("Subject", {"Paul"}), TextItem("From", {"CN=Paul Weber/O=Orbel"}), BodyItem("From Paul")});
    // Has "INetFrom" but no "Subject", which is the pair the sender rule turns on. Without a time
    // of day the creation time is midnight.
    ids_["contact"] =
        writer->AddDocument("Person", LNDatetime(2020, 1, 1),
                            {TextItem("INetFrom", {"c@z.example"}), TextItem("FirstName", {"Eva"})});
    // Both items exist but hold an empty text, which is not the same as being absent.
    ids_["empty inetfrom"] = writer->AddDocument("Memo", LNDatetime(2022, 6, 1, 12),
                                                 {TextItem("Subject", {""}), TextItem("INetFrom", {""}),
                                                  TextItem("From", {"CN=Jörg Müller/O=Orbel"})});
    // The bytes FF and FE can't occur in UTF-8, so each must come out as a replacement character,
    // and the JSON must still be valid.
    ids_["bad utf8"] = writer->AddDocument(
        "Memo", LNDatetime(2026, 1, 2, 3, 4, 5),
        {TextItem("Subject", {"bad \xFF\xFE utf8"}), TextItem("INetFrom", {" Spaced@X.example "})});

    // All five documents go into "($All)", in the order they were added.
    for (const char* name : {"anna", "paul", "contact", "empty inetfrom", "bad utf8"}) {
      writer->AddEntry(all, ids_[name]);
    }
    writer->AddEntry(inbox, ids_["anna"]);
    // "paul" goes into two folders, so docs must name both for it.
    writer->AddEntry(inbox, ids_["paul"]);
    writer->AddEntry(alpha, ids_["paul"]);
    writer->AddEntry(alpha, ids_["contact"]);
    // An entry with note ID 0 is a null entry. This makes four entries, two of them null, so info
    // must report 4 and 2 while docs lists two documents.
    for (NOTEID id : {NOTEID{0}, ids_["anna"], NOTEID{0}, ids_["paul"]}) writer->AddEntry(byCategory, id);
    // The store must be closed without error before another process reads it.
    ASSERT_EQ(writer->Close(), LNNOERROR);
  }

  // at() throws on a misspelt name, where operator[] would add it with ID 0.
  QString Id(const char* name) { return QString::number(ids_.at(name)); }

  // Reads the file from disk on each call, so results from before and after a command can be
  // compared.
  QByteArray FileBytes() {
    QFile file(path_);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  // The documents of `docs --json`, by note ID.
  std::map<NOTEID, QJsonObject> DocsById(const QStringList& extra = {}) {
    // Documents with the same ID would fold into one entry, which the caller's check of the size
    // brings to light.
    std::map<NOTEID, QJsonObject> byId;
    const QJsonArray documents =
        StoreCli::Json(QStringList{"docs", path_, "--json"} + extra)["documents"].toArray();
    for (const QJsonValue& document : documents) {
      byId[static_cast<NOTEID>(document["noteId"].toInteger())] = document.toObject();
    }
    return byId;
  }

  QTemporaryDir dir_;
  QString path_;
  std::map<std::string, NOTEID> ids_;
};

TEST_F(StoreCliInspectTest, InfoListsEveryViewAndFolderInListingOrder) {
  const QJsonDocument info = StoreCli::Json({"info", path_, "--json"});

  EXPECT_EQ(info["file"].toString(), path_);
  // The size reported must be that of the file on disk, not a sum over the notes.
  EXPECT_EQ(info["size"].toInteger(), QFile(path_).size());
  EXPECT_EQ(info["documents"].toInteger(), 5);
  struct Expected {
    const char* name;
    bool folder;
    int entries;
    int nullEntries;
    bool refuses;
  };
  const std::vector<Expected> expected = {
      {"($All)", false, 5, 0, false},        {"Inbox", true, 2, 0, false},
      {"Projects\\Alpha", true, 2, 0, true}, {"By Category", false, 4, 2, false},
      {"Empty", true, 0, 0, false},
  };
  const QJsonArray views = info["views"].toArray();
  // Must stop the test on a mismatch, because the loop reads both lists by the same index.
  ASSERT_EQ(views.size(), static_cast<qsizetype>(expected.size()));
  qint64 previousNoteId = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const QJsonObject view = views[static_cast<qsizetype>(i)].toObject();
    const std::string name = expected[i].name;
    EXPECT_EQ(view["name"].toString().toStdString(), name);
    EXPECT_EQ(view["type"].toInt(), 0) << name;
    EXPECT_EQ(view["folder"].toBool(), expected[i].folder) << name;
    EXPECT_EQ(view["entries"].toInt(), expected[i].entries) << name;
    EXPECT_EQ(view["nullEntries"].toInt(), expected[i].nullEntries) << name;
    EXPECT_EQ(view["refusesFullOpen"].toBool(), expected[i].refuses) << name;
    // Starting from 0, each ID must exceed the one before, which rules out zero and repeated IDs
    // as well as a wrong order.
    EXPECT_GT(view["noteId"].toInteger(), previousNoteId) << name;
    previousNoteId = view["noteId"].toInteger();
  }
}

TEST_F(StoreCliInspectTest, DocsApplyTheSenderRuleAndNameTheHoldingFolders) {
  struct Expected {
    const char* document;
    const char* form;
    // No value stands for an absent subject, which must be JSON null; an empty string stands for a
    // subject that exists but is empty.
    std::optional<std::string> subject;
    std::string sender;
    const char* created;
    std::vector<std::string> folders;
  };
  // The last column names folders only. All five documents are also in "($All)", and two in "By
  // Category", but those are views and must not appear.
  const std::vector<Expected> table = {
      {"anna",
       "Memo",
       kTrickySubject,
       "Anna.Berg@orbelworks.example;anna.berg@orbelworks.example",
       "2021-03-04T05:06:07",
       {"Inbox"}},
      // No "INetFrom": the sender comes from "From".
      {"paul", "Memo", "Paul", "CN=Paul Weber/O=Orbel", "2019-12-31T23:59:59", {"Inbox", "Projects\\Alpha"}},
      // No "Subject": no sender, whatever "INetFrom" holds.
      {"contact", "Person", std::nullopt, "", "2020-01-01T00:00:00", {"Projects\\Alpha"}},
      // An empty "INetFrom" counts as none.
      {"empty inetfrom", "Memo", "", "CN=Jörg Müller/O=Orbel", "2022-06-01T12:00:00", {}},
      // Malformed UTF-8 comes out as U+FFFD; the address keeps its spaces.
      {"bad utf8", "Memo", "bad \uFFFD\uFFFD utf8", " Spaced@X.example ", "2026-01-02T03:04:05", {}},
  };
  std::map<NOTEID, QJsonObject> documents = DocsById();
  // Has to come before the lookups below, since operator[] on the map would quietly add an empty
  // object for a missing document.
  ASSERT_EQ(documents.size(), table.size());
  for (const Expected& expected : table) {
    const QJsonObject document = documents[ids_.at(expected.document)];
    const char* name = expected.document;
    EXPECT_EQ(document["form"].toString().toStdString(), expected.form) << name;
    if (expected.subject) {
      EXPECT_EQ(document["subject"].toString(), QString::fromStdString(*expected.subject)) << name;
    } else {
      // isNull() is false for a key that isn't there, so docs must write "subject": null and not
      // leave the key out.
      EXPECT_TRUE(document["subject"].isNull()) << name;
    }
    EXPECT_EQ(document["sender"].toString(), QString::fromStdString(expected.sender)) << name;
    EXPECT_EQ(document["created"].toString().toStdString(), expected.created) << name;
    std::vector<std::string> folders;
    for (const QJsonValue& folder : document["folders"].toArray())
      folders.push_back(folder.toString().toStdString());
    EXPECT_EQ(folders, expected.folders) << name;
    EXPECT_EQ(document["damaged"].toString(), "none") << name;
    EXPECT_EQ(document["unid"].toString().size(), 32) << name;
    EXPECT_GT(document["size"].toInteger(), 0) << name;
  }
}

// Limits docs to one view at a time and compares the note IDs position by position, so a wrong
// order fails as well as a wrong set.
TEST_F(StoreCliInspectTest, DocsOfOneViewOrFolderComeInEntryOrder) {
  struct Case {
    const char* view;
    std::vector<const char*> documents;
  };
  const std::vector<Case> cases = {
      {"By Category", {"anna", "paul"}},         // the null entries are left out
      {"Projects\\Alpha", {"paul", "contact"}},  // refuses the full open, still listed
      {"Empty", {}},
  };
  for (const Case& c : cases) {
    const QJsonDocument docs = StoreCli::Json({"docs", path_, "--folder", c.view, "--json"});
    EXPECT_EQ(docs["folder"].toString().toStdString(), c.view);
    const QJsonArray documents = docs["documents"].toArray();
    // Guards the index below. For "By Category" this is 2, although the view has four entries.
    ASSERT_EQ(documents.size(), static_cast<qsizetype>(c.documents.size())) << c.view;
    for (std::size_t i = 0; i < c.documents.size(); ++i) {
      EXPECT_EQ(documents[static_cast<qsizetype>(i)]["noteId"].toInteger(), ids_.at(c.documents[i]))
          << c.view;
    }
  }
}

TEST_F(StoreCliInspectTest, ShowListsEveryItemWithTypeSizeAndValues) {
  const QJsonDocument note = StoreCli::Json({"show", path_, Id("anna"), "--json"});

  EXPECT_EQ(note["noteId"].toInteger(), ids_.at("anna"));
  EXPECT_EQ(note["noteClass"].toString(), "document");
  EXPECT_EQ(note["created"].toString(), "2021-03-04T05:06:07");
  EXPECT_FALSE(note["headerDamaged"].toBool());
  std::map<QString, QJsonObject> items;
  // Keyed by name, which works because no item name occurs twice in this note.
  for (const QJsonValue& item : note["items"].toArray()) items[item["name"].toString()] = item.toObject();
  struct Expected {
    const char* name;
    const char* type;
    bool summary;
    QStringList values;
  };
  // "Form" was not among the items passed in; it comes from the first argument of AddDocument.
  // Only the body is expected outside the summary.
  const std::vector<Expected> table = {
      {"Form", "text", true, {"Memo"}},
      {"Subject", "text", true, {QString::fromStdString(kTrickySubject)}},
      {"INetFrom", "textList", true, {"Anna.Berg@orbelworks.example", "anna.berg@orbelworks.example"}},
      {"From", "text", true, {"CN=Anna Berg/O=Orbel"}},
      {"Body", "richText", false, {"Hello Jana"}},
  };
  for (const Expected& expected : table) {
    // Checked first, as the operator[] that follows would add an empty object for a missing item
    // and hide the cause.
    ASSERT_EQ(items.count(expected.name), 1u) << expected.name;
    const QJsonObject item = items[expected.name];
    EXPECT_EQ(item["type"].toString(), expected.type) << expected.name;
    EXPECT_EQ(item["summary"].toBool(), expected.summary) << expected.name;
    EXPECT_FALSE(item["damaged"].toBool()) << expected.name;
    EXPECT_GT(item["size"].toInteger(), 0) << expected.name;
    // Turns the JSON array into a string list, so single texts and text lists are compared in the
    // same way, including number and order of values.
    EXPECT_EQ(item["values"].toVariant().toStringList(), expected.values) << expected.name;
  }
  const QJsonObject attachment = items["$FILE"];
  EXPECT_EQ(attachment["type"].toString(), "attachment");
  EXPECT_EQ(attachment["fileName"].toString(), "plan.pdf");
  // A lower limit, so that the size may include more than the 3000 bytes of content.
  EXPECT_GE(attachment["size"].toInteger(), 3000);
  EXPECT_FALSE(attachment["summary"].toBool());
}

// Damages the body of one document and the header of another in the same store, then checks both
// against a third that was left alone.
TEST_F(StoreCliInspectTest, DamageShowsInDocsAndShow) {
  struct Case {
    const char* document;
    const char* part;
  };
  for (const Case& c : std::vector<Case>{{"anna", "body"}, {"paul", "header"}}) {
    const StoreCliResult result = StoreCli::Run({"damage", path_, Id(c.document), c.part});
    EXPECT_EQ(result.exitCode, 0) << c.part << ": " << result.err.toStdString();
  }
  // Read only after both commands have run, so each kind of damage must leave the other document's
  // result intact.
  std::map<NOTEID, QJsonObject> documents = DocsById();

  const QJsonObject bodyDamaged = documents[ids_.at("anna")];
  EXPECT_EQ(bodyDamaged["damaged"].toString(), "body");
  // It still opens: the split reads its summary and fails only to copy it.
  EXPECT_EQ(bodyDamaged["form"].toString(), "Memo");
  // The sender still comes out in full, since the items it is taken from belong to the summary,
  // which body damage doesn't touch.
  EXPECT_EQ(bodyDamaged["sender"].toString(), "Anna.Berg@orbelworks.example;anna.berg@orbelworks.example");
  const QJsonObject headerDamaged = documents[ids_.at("paul")];
  EXPECT_EQ(headerDamaged["damaged"].toString(), "header");
  // With the header damaged, docs still lists the document but can't name its form.
  EXPECT_EQ(headerDamaged["form"].toString(), "");
  EXPECT_EQ(documents[ids_.at("contact")]["damaged"].toString(), "none");

  const QJsonDocument shownBody = StoreCli::Json({"show", path_, Id("anna"), "--json"});
  EXPECT_FALSE(shownBody["headerDamaged"].toBool());
  // Starts as false, so the test also fails if show leaves the "Body" item out.
  bool bodyItemDamaged = false;
  for (const QJsonValue& item : shownBody["items"].toArray()) {
    if (item["name"].toString() == "Body") bodyItemDamaged = item["damaged"].toBool();
    // Damage to the body must not spread to any summary item.
    if (item["summary"].toBool()) {
      EXPECT_FALSE(item["damaged"].toBool()) << item["name"].toString().toStdString();
    }
  }
  EXPECT_TRUE(bodyItemDamaged);
  // Json also expects exit code 0, so show must succeed on a note whose header is damaged and
  // report the damage in its output.
  EXPECT_TRUE(StoreCli::Json({"show", path_, Id("paul"), "--json"})["headerDamaged"].toBool());
}

// The ID given to damage belongs to a folder here, not to a document, so the command has to work
// on views too.
TEST_F(StoreCliInspectTest, InfoNamesADamagedFolderAndListsTheOthers) {
  ASSERT_EQ(StoreCli::Run({"damage", path_, Id("inbox"), "header"}).exitCode, 0);
  const QJsonDocument info = StoreCli::Json({"info", path_, "--json"});
  QStringList listed;
  for (const QJsonValue& view : info["views"].toArray()) listed.append(view["name"].toString());
  // The remaining views keep their order, and the damaged folder must be missing from the normal
  // list, not appear there with empty fields.
  EXPECT_EQ(listed, (QStringList{"($All)", "Projects\\Alpha", "By Category", "Empty"}));
  const QJsonArray damaged = info["damagedViews"].toArray();
  // Exactly one, checked before the element is read.
  ASSERT_EQ(damaged.size(), 1);
  EXPECT_EQ(damaged[0]["name"].toString(), "Inbox");
  EXPECT_EQ(damaged[0]["noteId"].toInteger(), ids_.at("inbox"));
}

TEST_F(StoreCliInspectTest, InspectionLeavesTheStoreByteIdentical) {
  const QByteArray before = FileBytes();
  // Covers info, docs and show, each with JSON and with the readable table, as both forms must
  // leave the file alone. The damage command is absent because changing the file is its purpose.
  const std::vector<QStringList> commands = {
      {"info", path_, "--json"},
      {"info", path_},
      {"docs", path_, "--json"},
      {"docs", path_, "--folder", "Projects\\Alpha"},
      {"show", path_, Id("anna"), "--json"},
      {"show", path_, Id("paul")},
  };
  for (const QStringList& command : commands) {
    const StoreCliResult result = StoreCli::Run(command);
    EXPECT_EQ(result.exitCode, 0) << command.join(' ').toStdString() << ": " << result.err.toStdString();
    // Compared inside EXPECT_TRUE so that a failure doesn't print the bytes of two whole files. It
    // runs after each command, so the message names the one that changed the store.
    EXPECT_TRUE(FileBytes() == before) << command.join(' ').toStdString();
  }
}

// Looks for single texts, not the whole layout, so columns and spacing may change as long as these
// words stay.
TEST_F(StoreCliInspectTest, ReadableTablesNameWhatTheJsonHolds) {
  struct Case {
    QStringList args;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {{"info", path_}, {"($All)", "Projects\\Alpha", "refuses full open", "By Category", "Empty"}},
      {{"docs", path_}, {"CN=Paul Weber/O=Orbel", "(no subject)", "2021-03-04T05:06:07", "5 documents"}},
      {{"show", path_, Id("anna")}, {"plan.pdf", "INetFrom", "richText", "Hello Jana"}},
  };
  for (const Case& c : cases) {
    const StoreCliResult result = StoreCli::Run(c.args);
    const std::string name = c.args.join(' ').toStdString();
    // Stops at the first command that fails, since its output would only add misleading "lacks"
    // messages.
    ASSERT_EQ(result.exitCode, 0) << name << ": " << result.err.toStdString();
    for (const std::string& text : c.shown) {
      EXPECT_NE(result.out.toStdString().find(text), std::string::npos) << name << " lacks " << text;
    }
  }
}

}  // namespace
