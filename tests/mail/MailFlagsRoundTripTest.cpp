// Message state through import, a split and export: every Maildir file
// name's flags and every mbox state header come back as Maildir flags.

#include <gtest/gtest.h>

#include <QJsonArray>

#include "MailCli.h"

namespace fs = std::filesystem;
using namespace mailtest;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// "folder|subject|letters" of every message file of an exported Maildir.
std::multiset<std::string> ExportedFlags(const fs::path& root) {
  std::multiset<std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string message = ReadFile(entry.path());
    // Skips the 9 characters of "Subject: ". The first match is used, so no earlier header may
    // contain that text.
    const std::size_t subject = message.find("Subject: ") + 9;
    const std::string name = entry.path().filename().string();
    // A message in the root gives "." here, where ExportedMessages gives an empty path.
    const std::string folder = entry.path().parent_path().parent_path().lexically_relative(root).string();
    // The letters are what follows ":2,": "3.host:2,FS" gives "FS", and "5.host:2," gives nothing.
    // Each exported name is expected to hold that mark, even when no flag is set.
    found.insert(folder + "|" + message.substr(subject, message.find('\n', subject) - subject) + "|" +
                 name.substr(name.rfind(":2,") + 3));
  }
  return found;
}

TEST(MailFlagsRoundTripTest, FlagsComeBackThroughImportSplitAndExport) {
  TempDir dir;
  // The names cover all six letters, alone and combined, a name with the mark but no letters, and
  // a file in "new" that has no mark at all. The last two both come back without letters, so the
  // expected list does not tell them apart.
  const fs::path src = dir.Path() / "src";
  WriteFile(src / "cur" / "1.host:2,S", Message("read"));
  WriteFile(src / "cur" / "2.host:2,RS", Message("replied"));
  WriteFile(src / "cur" / "3.host:2,FS", Message("flagged"));
  WriteFile(src / "cur" / "4.host:2,DPT", Message("draft forwarded trashed"));
  WriteFile(src / "cur" / "5.host:2,", Message("seen by nobody"));
  WriteFile(src / "new" / "6.host", Message("new"));
  WriteFile(src / ".Sent" / "cur" / "7.host:2,RS", Message("sent and answered"));
  const std::multiset<std::string> expected = {".|read|S",
                                               ".|replied|RS",
                                               ".|flagged|FS",
                                               ".|draft forwarded trashed|DPT",
                                               ".|seen by nobody|",
                                               ".|new|",
                                               ".Sent|sent and answered|RS"};

  const CliResult imported = RunStore({"import", Q(dir / "mail.nsf"), Q(src.string())});
  ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
  const CliResult exported =
      RunStore({"export", Q(dir / "mail.nsf"), "--to", Q(dir / "back"), "--format", "maildir"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
  EXPECT_EQ(ExportedFlags(dir.Path() / "back"), expected);

  fs::create_directories(dir.Path() / "split");
  // The two views are left out by name. "($Sent)" lists messages that are in the Sent folder as
  // well.
  const CliResult split = RunSplit({"--mode", "folders", Q(dir / "mail.nsf"), Q(dir / "split"), "--exclude",
                                    "($Sent)", "--exclude", "($All)"});
  ASSERT_EQ(split.exitCode, 0) << split.err.toStdString() << split.out.toStdString();
  // Each database the split writes is held against the whole list of seven messages, so it passes
  // only if both the root folder and Sent are in it.
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path() / "split")) {
    if (entry.path().extension() != ".nsf") continue;
    // Export refuses a directory that is not empty, so each database is exported to one named
    // after it.
    const fs::path back = dir.Path() / ("split_" + entry.path().stem().string());
    const CliResult again =
        RunStore({"export", Q(entry.path().string()), "--to", Q(back.string()), "--format", "maildir"});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(ExportedFlags(back), expected) << "the split copies the flags item with the document";
  }
}

TEST(MailFlagsRoundTripTest, MboxStateHeadersBecomeFlagsShownOnTheDocument) {
  TempDir dir;
  // "R" in Status means read and becomes S; "A" and "F" in X-Status mean answered and flagged and
  // become R and F, together "FRS". X-Mozilla-Status is a hexadecimal bit field: 1001 is forwarded
  // (1000) plus read (0001), so "PS". The last message has no state header and ends with no
  // letters.
  WriteFile(dir.Path() / "Inbox",
            Mbox({Message("answered", "Ann <ann@example.com>", "Status: RO\nX-Status: AF\n"),
                  Message("forwarded", "Ann <ann@example.com>", "X-Mozilla-Status: 1001\n"),
                  Message("labelled", "Ann <ann@example.com>", "Status: RO\nX-Keywords: work\n"),
                  Message("unread", "Ann <ann@example.com>", "")}));
  const CliResult imported = RunStore({"import", Q(dir / "mail.nsf"), Q(dir / "Inbox")});
  ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
  const CliResult exported =
      RunStore({"export", Q(dir / "mail.nsf"), "--to", Q(dir / "back"), "--format", "maildir"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
  EXPECT_EQ(ExportedFlags(dir.Path() / "back"),
            (std::multiset<std::string>{".|answered|FRS", ".|forwarded|PS", ".|labelled|S", ".|unread|"}));

  // The flags and keywords are items of the document, as show lists them.
  const CliResult docs = RunStore({"docs", Q(dir / "mail.nsf"), "--json"});
  // docs gives the note id of a document, and show takes that id to list its items. Only
  // "labelled" is looked up, so the map holds the values of one document.
  std::map<std::string, std::vector<std::string>> items;
  for (const QJsonValue& doc : docs.Json()["documents"].toArray()) {
    if (doc.toObject()["subject"].toString() != "labelled") continue;
    const CliResult show =
        RunStore({"show", Q(dir / "mail.nsf"), QString::number(doc.toObject()["noteId"].toInt()), "--json"});
    for (const QJsonValue& item : show.Json()["items"].toArray())
      for (const QJsonValue& value : item.toObject()["values"].toArray())
        items[item.toObject()["name"].toString().toStdString()].push_back(value.toString().toStdString());
  }
  // State is stored as words, not as Maildir letters, and the keywords have an item of their own.
  // An item that is absent would give an empty list here and fail.
  EXPECT_EQ(items["$MailFlags"], (std::vector<std::string>{"read"}));
  EXPECT_EQ(items["$Keywords"], (std::vector<std::string>{"work"}));
}

}  // namespace
