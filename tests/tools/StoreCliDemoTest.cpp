// The demo mailbox of tessaro-store: deterministic for a seed, and holding
// every case the scans and splits must meet.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "StoreCli.h"

namespace {

// Each of these must be a view, not a folder, and hold entries. Names are matched with their
// letter case, so "($sent)" can't stand in for "($Sent)".
const QStringList kSpecialViews = {"($Sent)",     "($Drafts)",     "My Contacts", "Groups", "($ToDo)",
                                   "By Category", "($ByCategory)", "($Meetings)", "($All)", "($People)"};
// Each must occur, in this letter case, in the name of at least one folder. One folder can serve
// several: a name with "Search Folders" also covers "Search".
const QStringList kPictureFragments = {
    "Junk E-mail",    "Inbox",         "Outbox",     "RSS Feeds",   "Sent Items",
    "Drafts",         "Deleted Items", "Large Mail", "Unread Mail", "Categorized Mail",
    "Search Folders", "Search",        "Calendar",   "Tasks",       "Journal",
    "Notes",          "Contacts"};
// The sender that every document listed in "($Sent)" must show, compared with its letter case.
const QString kOwnerAddress = "Jana.Novak@orbelworks.example";

// One demo mailbox, made once for all tests of a run, with what info and docs
// say about it.
class StoreCliDemoTest : public ::testing::Test {
 protected:
  // GoogleTest calls this once, before the first test of the suite. The mailbox must exist before
  // info and docs can read it. The tests share it, so they only read it and write further
  // mailboxes to other files.
  static void SetUpTestSuite() {
    // On the heap, so that TearDownTestSuite decides when the directory goes, not the end of the
    // program.
    dir_ = new QTemporaryDir;
    path_ = dir_->filePath("demo.nsf");
    made_ = StoreCli::Run({"demo", path_, "--mails", "120", "--seed", "7"});
    ASSERT_EQ(made_.exitCode, 0) << made_.err.toStdString();
    info_ = StoreCli::Json({"info", path_, "--json"}).object();
    documents_ = StoreCli::Json({"docs", path_, "--json"})["documents"].toArray();
  }

  // Deleting the QTemporaryDir also removes the directory with all mailboxes in it, those made by
  // single tests included.
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  // Finds a view or folder by its exact name in the cached info. An unknown name gives an empty
  // object, whose fields read as false, 0 or "", so a caller that expects "not a folder" must also
  // check isEmpty().
  static QJsonObject View(const QString& name) {
    for (const QJsonValue& view : info_["views"].toArray()) {
      if (view["name"].toString() == name) return view.toObject();
    }
    return QJsonObject();
  }

  // Returns a new vector on each call, so callers keep it in a local before taking begin() and
  // end(); two calls would give iterators of different vectors.
  static std::vector<QJsonObject> Folders() {
    std::vector<QJsonObject> folders;
    for (const QJsonValue& view : info_["views"].toArray()) {
      if (view["folder"].toBool()) folders.push_back(view.toObject());
    }
    return folders;
  }

  // Searches the documents cached by SetUpTestSuite without starting a process; false when there
  // are none.
  static bool AnyDocument(const std::function<bool(const QJsonObject&)>& wanted) {
    return std::any_of(documents_.begin(), documents_.end(),
                       [&](const QJsonValue& document) { return wanted(document.toObject()); });
  }

  // Starts the program anew on each call, as the cached list isn't narrowed to one view. The name
  // travels as an argument of its own, so spaces, "$" and parentheses need no quoting.
  static QJsonArray DocumentsOf(const QString& view) {
    return StoreCli::Json({"docs", path_, "--folder", view, "--json"})["documents"].toArray();
  }

  // Static, since GoogleTest makes a new fixture object for each test while these values must last
  // for the whole suite.
  static QTemporaryDir* dir_;
  static QString path_;
  static StoreCliResult made_;
  static QJsonObject info_;
  static QJsonArray documents_;
};

QTemporaryDir* StoreCliDemoTest::dir_ = nullptr;
QString StoreCliDemoTest::path_;
StoreCliResult StoreCliDemoTest::made_;
QJsonObject StoreCliDemoTest::info_;
QJsonArray StoreCliDemoTest::documents_;

// Makes two more mailboxes with the shared one's mail count: "again" repeats seed 7 and must match
// it, "other" uses seed 8 and must differ.
TEST_F(StoreCliDemoTest, SameSeedGivesTheSameMailboxAndAnotherSeedAnother) {
  const QString again = dir_->filePath("again.nsf");
  const QString other = dir_->filePath("other.nsf");
  ASSERT_EQ(StoreCli::Run({"demo", again, "--mails", "120", "--seed", "7"}).exitCode, 0);
  ASSERT_EQ(StoreCli::Run({"demo", other, "--mails", "120", "--seed", "8"}).exitCode, 0);

  EXPECT_EQ(StoreCli::Json({"docs", again, "--json"})["documents"].toArray(), documents_);
  // Only the views are compared, because info also reports the file's path, which differs between
  // the two mailboxes.
  EXPECT_EQ(StoreCli::Json({"info", again, "--json"})["views"].toArray(), info_["views"].toArray());
  // Contents too: bodies, dates and attachment names of a few notes.
  const std::vector<QJsonValue> samples = {documents_.first(), documents_[documents_.size() / 2],
                                           documents_.last()};
  // The first, middle and last document stand for the rest, as each comparison costs two runs of
  // the program.
  for (const QJsonValue& document : samples) {
    const QString noteId = QString::number(document["noteId"].toInteger());
    // The whole output is compared, so show must not print anything that depends on the file, such
    // as its path.
    EXPECT_EQ(StoreCli::Json({"show", again, noteId, "--json"}),
              StoreCli::Json({"show", path_, noteId, "--json"}))
        << noteId.toStdString();
  }
  // One difference anywhere in the list is enough here.
  EXPECT_NE(StoreCli::Json({"docs", other, "--json"})["documents"].toArray(), documents_);
}

TEST_F(StoreCliDemoTest, SummaryLineCountsDocumentsAndSize) {
  // What the demo command itself printed when the shared mailbox was made.
  const std::string summary = made_.out.toStdString();
  // The expected count comes from info, not from the 120 mails asked for, since the mailbox also
  // holds documents such as Person and Group.
  EXPECT_NE(summary.find(std::to_string(info_["documents"].toInteger()) + " documents"), std::string::npos)
      << summary;
  EXPECT_NE(summary.find(std::to_string(QFileInfo(path_).size()) + " bytes"), std::string::npos) << summary;
  // Exactly one line break: the summary is a single, finished line.
  EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 1) << summary;
}

// Each case is a named check on the shared mailbox. To ask for a new situation, add a case here
// and let the demo command produce it.
TEST_F(StoreCliDemoTest, HoldsEveryCaseTheScansAndSplitsMeet) {
  struct Case {
    const char* name;
    // The checks capture nothing and read the fixture's static members, so they run only when the
    // loop at the end calls them.
    std::function<bool()> holds;
  };
  const std::vector<Case> cases = {
      {"special views are type-0 views with entries",
       [] {
         return std::all_of(kSpecialViews.begin(), kSpecialViews.end(), [](const QString& name) {
           const QJsonObject view = View(name);
           return !view.isEmpty() && view["type"].toInt() == 0 && !view["folder"].toBool() &&
                  view["entries"].toInt() > 0;
         });
       }},
      {"($All) lists every document",
       [] { return View("($All)")["entries"].toInteger() == info_["documents"].toInteger(); }},
      {"($Sent) lists sent mail only",
       [] {
         const QJsonArray sent = DocumentsOf("($Sent)");
         // all_of is true for an empty list, so an empty "($Sent)" has to be ruled out first.
         return !sent.isEmpty() && std::all_of(sent.begin(), sent.end(), [](const QJsonValue& document) {
           return document["sender"].toString() == kOwnerAddress;
         });
       }},
      {"ordinary views, one named like a special view in another case",
       [] {
         // "($sent)" must exist beside the special "($Sent)". The isEmpty() check matters, because
         // a missing view would also read as "not a folder".
         const QStringList ordinary = {"($Threads)", "By Author", "($sent)"};
         return std::all_of(ordinary.begin(), ordinary.end(), [](const QString& name) {
           return !View(name).isEmpty() && !View(name)["folder"].toBool();
         });
       }},
      {"($Inbox) and ($Trash) are folders",
       [] { return View("($Inbox)")["folder"].toBool() && View("($Trash)")["folder"].toBool(); }},
      {"folders nested three deep",
       [] {
         // A backslash separates the levels, and each level is a folder with an entry of its own
         // in info, named by its full path.
         return View("Projects")["folder"].toBool() && View("Projects\\Alpha")["folder"].toBool() &&
                View("Projects\\Alpha\\Specs")["folder"].toBool();
       }},
      {"a nested folder listed before its parent",
       [] { return View("Archive\\2019")["noteId"].toInteger() < View("Archive")["noteId"].toInteger(); }},
      {"every picture fragment in a folder name",
       [] {
         return std::all_of(kPictureFragments.begin(), kPictureFragments.end(), [](const QString& fragment) {
           const std::vector<QJsonObject> folders = Folders();
           return std::any_of(folders.begin(), folders.end(), [&](const QJsonObject& folder) {
             return folder["name"].toString().contains(fragment);
           });
         });
       }},
      {"a folder refusing the full open, with entries",
       [] {
         // Both conditions must hold for the same folder: a refusing folder that is empty wouldn't
         // show whether its entries can still be reached.
         const std::vector<QJsonObject> folders = Folders();
         return std::any_of(folders.begin(), folders.end(), [](const QJsonObject& folder) {
           return folder["refusesFullOpen"].toBool() && folder["entries"].toInt() > 0;
         });
       }},
      {"an empty folder",
       [] {
         const std::vector<QJsonObject> folders = Folders();
         return std::any_of(folders.begin(), folders.end(),
                            [](const QJsonObject& folder) { return folder["entries"].toInt() == 0; });
       }},
      {"a view with null entries", [] { return View("By Category")["nullEntries"].toInt() > 0; }},
      {"a document in two folders",
       [] { return AnyDocument([](const QJsonObject& d) { return d["folders"].toArray().size() >= 2; }); }},
      {"senders differing only in letter case",
       [] {
         // Two searches, since the two spellings sit on different documents; a comparison that
         // ignored case would be satisfied by either one.
         return AnyDocument([](const QJsonObject& d) {
                  return d["sender"].toString() == "Anna.Berg@orbelworks.example";
                }) &&
                AnyDocument([](const QJsonObject& d) {
                  return d["sender"].toString() == "anna.berg@orbelworks.example";
                });
       }},
      {"an INetFrom with two values",
       [] {
         return AnyDocument([](const QJsonObject& d) {
           // The values of the item are joined with ";" into one sender string.
           return d["sender"].toString() ==
                  "newsletter@orbelworks.example;bounces+news@lists.orbelworks.example";
         });
       }},
      {"mail without INetFrom, sender from From",
       [] {
         return AnyDocument(
             [](const QJsonObject& d) { return d["sender"].toString() == "CN=Paul Weber/O=Orbel"; });
       }},
      {"documents without Subject have no sender",
       [] {
         // Stays false until a document without a subject turns up, so the case can't pass on a
         // mailbox that has none.
         bool any = false;
         for (const QJsonValue& d : documents_) {
           // Documents with a damaged header are passed over: what they lack says nothing about
           // the sender rule.
           if (!d["subject"].isNull() || d["damaged"].toString() == "header") continue;
           any = true;
           if (!d["sender"].toString().isEmpty()) return false;
         }
         return any;
       }},
      {"Person and Group documents in Contacts",
       [] {
         std::set<QString> forms;
         for (const QJsonValue& d : DocumentsOf("Contacts")) forms.insert(d["form"].toString());
         // The set folds repeated forms into one, so each count is 1 or 0 however many contacts
         // there are. Other forms may occur as well.
         return forms.count("Person") == 1 && forms.count("Group") == 1;
       }},
      {"created over the years 2019 to 2026",
       [] {
         // The first four characters of a time such as "2021-03-04T05:06:07" are the year. The set
         // is sorted, so its ends are the earliest and latest year; the years between may have
         // gaps as long as five different ones occur.
         std::set<QString> years;
         for (const QJsonValue& d : documents_) years.insert(d["created"].toString().left(4));
         return years.size() >= 5 && *years.begin() == "2019" && *years.rbegin() == "2026";
       }},
      {"damaged headers and bodies",
       [] {
         int headers = 0, bodies = 0;
         for (const QJsonValue& d : documents_) {
           // Each comparison adds 1 or 0. The field holds one value, so a document counts for at
           // most one of the two sums.
           headers += d["damaged"].toString() == "header";
           bodies += d["damaged"].toString() == "body";
         }
         return headers >= 2 && bodies >= 2;
       }},
      {"a document of several MB",
       [] {
         return AnyDocument([](const QJsonObject& d) { return d["size"].toInteger() > 2 * 1024 * 1024; });
       }},
      {"bodies of varied size",
       [] {
         // Starts at the largest value so that the first document replaces it. With a smallest
         // document of 1,000 bytes, the largest must exceed 20,000.
         qint64 smallest = INT64_MAX, largest = 0;
         for (const QJsonValue& d : documents_) {
           smallest = std::min(smallest, d["size"].toInteger());
           largest = std::max(largest, d["size"].toInteger());
         }
         return largest > 20 * smallest;
       }},
  };
  // EXPECT rather than ASSERT, so one run names all the cases that fail.
  for (const Case& c : cases) EXPECT_TRUE(c.holds()) << c.name;
}

TEST_F(StoreCliDemoTest, MailsCarryTheItemsOfAMail) {
  // Takes the first fitting mail. It must lie in "($Inbox)" because the list below asks for a
  // delivery date, and be undamaged so that its items can be read.
  const auto undamagedMemo = std::find_if(documents_.begin(), documents_.end(), [](const QJsonValue& d) {
    return d["form"].toString() == "Memo" && d["damaged"].toString() == "none" &&
           d["folders"].toArray().contains(QJsonValue("($Inbox)"));
  });
  // Must stop the test here, as the end iterator may not be dereferenced below.
  ASSERT_NE(undamagedMemo, documents_.end());
  const QString memoId = QString::number(undamagedMemo->toObject()["noteId"].toInteger());
  const QJsonDocument memo = StoreCli::Json({"show", path_, memoId, "--json"});
  std::map<QString, QString> types;
  for (const QJsonValue& item : memo["items"].toArray())
    types[item["name"].toString()] = item["type"].toString();
  struct Expected {
    const char* item;
    const char* type;
  };
  for (const Expected& expected : std::vector<Expected>{{"Form", "text"},
                                                        {"Subject", "text"},
                                                        {"From", "text"},
                                                        {"SendTo", "text"},
                                                        {"PostedDate", "time"},
                                                        {"DeliveredDate", "time"},
                                                        {"Body", "richText"}}) {
    // An item that is absent gets an empty type from operator[], so it fails as a mismatch under
    // its own name.
    EXPECT_EQ(types[expected.item], expected.type) << expected.item;
  }

  const QJsonArray large = DocumentsOf("Large Mail");
  ASSERT_FALSE(large.isEmpty());
  // The first document of the folder is enough; its attachment alone must exceed 2 * 1024 * 1024 =
  // 2,097,152 bytes.
  const QJsonDocument withAttachment =
      StoreCli::Json({"show", path_, QString::number(large.first()["noteId"].toInteger()), "--json"});
  const QJsonArray items = withAttachment["items"].toArray();
  const auto attachment = std::find_if(
      items.begin(), items.end(), [](const QJsonValue& item) { return item["name"].toString() == "$FILE"; });
  ASSERT_NE(attachment, items.end());
  const QJsonObject file = attachment->toObject();
  EXPECT_EQ(file["type"].toString(), "attachment");
  EXPECT_FALSE(file["fileName"].toString().isEmpty());
  EXPECT_GT(file["size"].toInteger(), 2 * 1024 * 1024);
}

// Tries a small and a large target with the same 60 mails, so the size has to come from the
// content and not from the number of mails.
TEST(StoreCliDemoSize, TargetSizeBringsTheFileNearIt) {
  QTemporaryDir dir;
  for (const int targetMb : {3, 40}) {
    const QString path = dir.filePath(QString("target-%1.nsf").arg(targetMb));
    const StoreCliResult result =
        StoreCli::Run({"demo", path, "--mails", "60", "--target-mb", QString::number(targetMb)});
    ASSERT_EQ(result.exitCode, 0) << targetMb << ": " << result.err.toStdString();
    const double megabytes = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    // The margin is a tenth of the target: 2.7 to 3.3 for 3, and 36 to 44 for 40, in units of 1024
    // * 1024 bytes.
    EXPECT_NEAR(megabytes, targetMb, targetMb * 0.1) << targetMb;
  }
}

// Uses a mailbox of its own, with far more folders and senders than the shared one needs.
TEST(StoreCliDemoScale, FoldersAndSendersGrowToTheNumbersAsked) {
  QTemporaryDir dir;
  const QString path = dir.filePath("scaled.nsf");
  const StoreCliResult result =
      StoreCli::Run({"demo", path, "--mails", "1500", "--folders", "120", "--senders", "400"});
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

  int folders = 0;
  int addedFoldersWithMail = 0;
  for (const QJsonValue& view : StoreCli::Json({"info", path, "--json"})["views"].toArray()) {
    if (!view["folder"].toBool()) continue;
    ++folders;
    // Counts those folders under "Clients" that hold entries. The total above counts every folder,
    // so --folders gives the number of all folders, not of the added ones.
    if (view["name"].toString().startsWith("Clients\\Client ") && view["entries"].toInt() > 0) {
      ++addedFoldersWithMail;
    }
  }
  EXPECT_EQ(folders, 120);
  EXPECT_GT(addedFoldersWithMail, 80) << "the added folders hold mail";

  std::set<QString> senders;
  for (const QJsonValue& document : StoreCli::Json({"docs", path, "--json"})["documents"].toArray()) {
    // Documents without a sender are left out. The set respects letter case, so two spellings of
    // one address count twice, which the margin of 8 allows for.
    if (!document["sender"].toString().isEmpty()) senders.insert(document["sender"].toString());
  }
  // The cast's own addresses differ from their count by a few (case variants,
  // none at all), and the owner sends the sent mail.
  EXPECT_NEAR(static_cast<double>(senders.size()), 400.0, 8.0);

  // Any non-zero exit code will do here; the error tests check exact codes and messages.
  const StoreCliResult tooMany = StoreCli::Run({"demo", dir.filePath("bad.nsf"), "--folders", "70000"});
  EXPECT_NE(tooMany.exitCode, 0) << "folders are limited";
}

}  // namespace
