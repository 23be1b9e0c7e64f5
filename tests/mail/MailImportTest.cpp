// tessaro-store import end to end: each source layout with nested folders,
// duplicates, dates, bad input and sources that cannot be used.

#include <gtest/gtest.h>

#include <QJsonArray>

#include "MailCli.h"

namespace fs = std::filesystem;
using namespace mailtest;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Imports and returns the JSON report; the import must end with `exitCode`.
QJsonObject Import(const std::string& database, const QStringList& sources, int exitCode = 0,
                   const QStringList& environment = {}) {
  QStringList args = {"import", Q(database)};
  args << sources << "--json";
  const CliResult result = RunStore(args, environment);
  // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns nothing. The
  // report is returned even when the exit code is wrong.
  EXPECT_EQ(result.exitCode, exitCode) << result.err.toStdString();
  return result.Json();
}

// Of several documents with one subject the last one listed wins, so tests that use this give each
// message its own subject.
std::map<std::string, QJsonObject> DocumentsBySubject(const std::string& database) {
  const CliResult docs = RunStore({"docs", Q(database), "--json"});
  std::map<std::string, QJsonObject> bySubject;
  for (const QJsonValue& doc : docs.Json()[QStringLiteral("documents")].toArray())
    bySubject[doc.toObject()[QStringLiteral("subject")].toString().toStdString()] = doc.toObject();
  return bySubject;
}

TEST(MailImportTest, EachLayoutBecomesNestedFolders) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // relative path → content
    std::map<std::string, int> folders;        // the folders expected, with their entries
    std::size_t passedOver;
  };
  const std::string a = Message("a"), b = Message("b"), c = Message("c"), d = Message("d");
  // An empty mbox file still becomes a folder, and "($Trash)" and "($JunkMail)" exist with 0
  // entries though no source names them. The index file and the text file are passed over and
  // reported, but a message under "tmp" is left out without being counted. A message at the top of
  // an .eml tree goes into a folder named after the source directory, "src".
  const std::vector<Case> cases = {
      {"mbox tree",
       {{"Inbox", Mbox({a, b})},
        {"Sent", Mbox({c})},
        {"Archive", Mbox({d})},
        {"Archive.sbd/2019", Mbox({Message("e")})},
        {"Archive.sbd/2019.sbd/Q1", Mbox({Message("f")})},
        {"Empty", ""},
        {"Inbox.msf", "index data, not mail"}},
       {{"($Inbox)", 2},
        {"Sent", 1},
        {"($Sent)", 1},
        {"Archive", 1},
        {"Archive\\2019", 1},
        {"Archive\\2019\\Q1", 1},
        {"Empty", 0},
        {"($Trash)", 0},
        {"($JunkMail)", 0}},
       1},
      {"Maildir++",
       {{"cur/1.host:2,S", a},
        {"new/2.host", b},
        {".Sent/cur/3.host:2,S", c},
        {".Archive.2019/cur/4.host:2,S", d},
        {".Archive.2019/tmp/5.host", Message("in delivery")}},
       {{"($Inbox)", 2},
        {"Sent", 1},
        {"($Sent)", 1},
        {"Archive\\2019", 1},
        {"($Trash)", 0},
        {"($JunkMail)", 0}},
       0},
      {".eml tree",
       {{"top.eml", a},
        {"Projects/p.eml", b},
        {"Projects/Alpha/x.eml", c},
        {"Projects/Alpha/y.eml", d},
        {"Projects/readme.txt", "not mail"}},
       {{"src", 1},
        {"Projects", 1},
        {"Projects\\Alpha", 2},
        {"($Trash)", 0},
        {"($JunkMail)", 0},
        {"($Inbox)", 0},
        {"($Sent)", 0}},
       1},
  };
  for (const Case& test : cases) {
    TempDir dir;
    for (const auto& [path, content] : test.files) WriteFile(dir.Path() / "src" / path, content);
    // A file left out, even one that is not mail, makes the import incomplete.
    const QJsonObject report = Import(dir / "out.nsf", {Q(dir / "src")}, test.passedOver == 0 ? 0 : 3);
    int messages = 0;
    // "($Sent)" shows the messages of Sent a second time, so adding it would count them twice. The
    // mbox tree gives 2 + 1 + 1 + 1 + 1 = 6.
    for (const auto& [folder, count] : test.folders) messages += folder == "($Sent)" ? 0 : count;
    EXPECT_EQ(report["messagesRead"].toInt(), messages) << test.name;
    // The messages of a case all differ, so nothing merges and each makes one document.
    EXPECT_EQ(report["documentsMade"].toInt(), messages) << test.name;
    EXPECT_EQ(report["passedOver"].toArray().size(), static_cast<qsizetype>(test.passedOver)) << test.name;
    // The whole map is compared, so a folder too many fails as well as one missing.
    EXPECT_EQ(FolderEntries(dir / "out.nsf"), test.folders) << test.name;
  }
}

TEST(MailImportTest, IdenticalMessagesMergeAndSharedMessageIdsStayApart) {
  TempDir dir;
  const std::string shared = Message("shared");
  // Message builds the Message-ID from the subject, so the same subject gives the same id, here
  // with another body.
  const std::string sameId =
      Message("shared", "Ann <ann@example.com>", "Date: Mon, 5 Jan 2015 10:00:00 +0000\n",
              "Another text under the same Message-ID.\n");
  WriteFile(dir.Path() / "mail" / "Projects", Mbox({shared, Message("other")}));
  WriteFile(dir.Path() / "mail" / "Archive", Mbox({shared, sameId}));
  const QJsonObject report = Import(dir / "out.nsf", {Q(dir / "mail")});
  EXPECT_EQ(report["messagesRead"].toInt(), 4);
  // Four are read: the two equal copies become one document, and the one that shares only the id
  // keeps its own, which makes 3.
  EXPECT_EQ(report["documentsMade"].toInt(), 3);
  EXPECT_EQ(report["duplicatesMerged"].toInt(), 1);
  const std::map<std::string, int> folders = FolderEntries(dir / "out.nsf");
  // The merged document is listed in both folders, so each still has two entries.
  EXPECT_EQ(folders.at("Projects"), 2);
  EXPECT_EQ(folders.at("Archive"), 2);
}

TEST(MailImportTest, ReadsFieldsAndTakesDatesInLocalTime) {
  TempDir dir;
  const std::string dated = Message("dated", "=?utf-8?q?J=C3=BCrgen?= <jurgen@example.com>",
                                    "Date: Mon, 5 Jan 2015 10:00:00 +0000\n");
  const std::string undated = Message("undated", "Ann <ann@example.com>", "");
  // The separators are written by hand because Mbox has a fixed date. Theirs, in March, differs
  // from the Date header in January, which shows which of the two was used.
  WriteFile(dir.Path() / "Inbox", "From ann@example.com Fri Mar 13 08:30:00 2015\n" + dated + "\n" +
                                      "From ann@example.com Fri Mar 13 08:30:00 2015\n" + undated + "\n");
  WriteFile(dir.Path() / "lone" / "undated.eml", Message("file time", "Ann <ann@example.com>", ""));
  // With neither a Date header nor a separator, the time of the file is what remains. It is set
  // about three years back, so that it cannot be mistaken for the time of the import.
  fs::last_write_time(dir.Path() / "lone" / "undated.eml",
                      fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 3));
  // The time zone is set for the child process only, so the local times expected below do not
  // depend on the machine.
  const QJsonObject report =
      Import(dir / "out.nsf", {Q(dir / "Inbox"), Q(dir / "lone/undated.eml")}, 0, {"TZ=Europe/Berlin"});
  // The message with a Date header counts in neither of these two.
  EXPECT_EQ(report["datesFromSeparator"].toInt(), 1);
  EXPECT_EQ(report["datesFromFileTime"].toInt(), 1);
  const std::map<std::string, QJsonObject> docs = DocumentsBySubject(dir / "out.nsf");
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs.at("dated")["created"].toString(), "2015-01-05T11:00:00") << "UTC+1 in January in Berlin";
  EXPECT_EQ(docs.at("dated")["sender"].toString(), "jurgen@example.com");
  // The separator names no zone and is taken as local time, so 08:30 stays 08:30.
  EXPECT_EQ(docs.at("undated")["created"].toString(), "2015-03-13T08:30:00") << "the separator's date";
  EXPECT_TRUE(
      docs.at("file time")["created"].toString().startsWith(QString::number(QDate::currentDate().year() - 3)))
      << docs.at("file time")["created"].toString().toStdString();
  EXPECT_EQ(docs.at("file time")["folders"].toArray().size(), 0) << "a lone .eml file goes into no folder";
}

TEST(MailImportTest, BadInputIsImportedAsFarAsPossibleAndRefusalsAreListed) {
  TempDir dir;
  std::string junk = "\x01\x02\xff\xfe binary";
  // Every seventh byte is NUL and the others lie between 128 and 227. None is a line end, so the
  // junk is one long line with nothing like a header in it.
  for (int i = 0; i < 200; ++i) junk += static_cast<char>(i % 7 == 0 ? 0 : 128 + i % 100);
  const std::string separator = "From x@example.com Mon Jan  5 10:00:00 2015\n";
  // Six messages, of which only the junk is refused. The explicit length of 20 keeps the NUL and
  // what follows it, where a plain literal would end at "bo". The "broken" message announces the
  // boundary "a" but uses "b", so its boundary never comes. The unknown charset is imported and
  // adds no reason to the damaged list.
  const std::string file =
      separator + Message("good") + "\n" +                              //
      separator + junk + "\n\n" +                                       // refused
      separator + std::string("Subject: nul\n\nbo\0dy\n", 20) + "\n" +  // NUL bytes
      separator + "Subject: bad charset\nContent-Type: text/plain; charset=x-bogus\n\ncaf\xe9\n\n" +
      separator + "Subject: broken\nContent-Type: multipart/mixed; boundary=a\n\n--b\n\nx\n\n" + separator +
      "Subject: cut\nFrom: a@example.com\nTo: b@exa";  // the file ends in the header
  WriteFile(dir.Path() / "Inbox", file);
  const QJsonObject report = Import(dir / "out.nsf", {Q(dir / "Inbox")}, 3);
  EXPECT_EQ(report["complete"].toBool(), false);
  EXPECT_EQ(report["messagesRead"].toInt(), 6);
  EXPECT_EQ(report["documentsMade"].toInt(), 5);
  const QJsonArray refused = report["refused"].toArray();
  ASSERT_EQ(refused.size(), 1);
  // Searching from byte 1 passes over the separator at byte 0 and finds the second one, which
  // starts the refused message.
  const std::string junkAt = " at byte " + std::to_string(file.find(separator, 1));
  EXPECT_TRUE(refused[0].toObject()["position"].toString().endsWith(Q(junkAt)))
      << refused[0].toObject()["position"].toString().toStdString();
  EXPECT_FALSE(refused[0].toObject()["reason"].toString().isEmpty());
  std::set<std::string> damaged;
  for (const QJsonValue& problem : report["damaged"].toArray())
    damaged.insert(problem.toObject()["reason"].toString().toStdString());
  // Damaged messages are still imported and are among the 5 documents; only refused ones are
  // missing.
  EXPECT_EQ(damaged, (std::set<std::string>{"the message holds NUL bytes",
                                            "the message is cut off, or a MIME boundary never comes",
                                            "the mbox file ends inside the message"}));
}

TEST(MailImportTest, SourcesThatCannotBeUsedFailBeforeAnythingIsWritten) {
  TempDir dir;
  WriteFile(dir.Path() / "notes.txt", "just some text\nwithout any header\n");
  WriteFile(dir.Path() / "Inbox", Mbox({Message("a")}));
  WriteFile(dir.Path() / "existing.nsf", "keep me");
  fs::create_directories(dir.Path() / "empty");
  struct Case {
    const char* name;
    QStringList args;
    int exitCode;
    const char* message;
  };
  // Exit code 1 is for sources or targets that cannot be used, 2 for a wrong command line. The
  // pair of a good and a missing source shows that the sources are checked together: the good one
  // alone does not start a database.
  const std::vector<Case> cases = {
      {"missing source", {Q(dir / "out.nsf"), Q(dir / "nothing")}, 1, "no such file"},
      {"not mail", {Q(dir / "out.nsf"), Q(dir / "notes.txt")}, 1, "is not a mail source"},
      {"folder without mail", {Q(dir / "out.nsf"), Q(dir / "empty")}, 1, "holds no mbox file"},
      {"wrong format asked", {Q(dir / "out.nsf"), Q(dir / "Inbox"), "--format", "maildir"}, 1, "Maildir"},
      {"a good source and a missing one",
       {Q(dir / "out.nsf"), Q(dir / "Inbox"), Q(dir / "nothing")},
       1,
       "no such file"},
      {"unknown format", {Q(dir / "out.nsf"), Q(dir / "Inbox"), "--format", "pst"}, 2, "--format"},
      {"no source", {Q(dir / "out.nsf")}, 2, "usage"},
      {"existing database", {Q(dir / "existing.nsf"), Q(dir / "Inbox")}, 1, "never overwrites"},
  };
  for (const Case& test : cases) {
    const CliResult result = RunStore(QStringList{"import"} << test.args);
    EXPECT_EQ(result.exitCode, test.exitCode) << test.name;
    EXPECT_TRUE(result.err.contains(test.message)) << test.name << ": " << result.err.toStdString();
    // The cases share one directory, so this has to hold after each of them; a database left by
    // one would also change what the next one meets.
    EXPECT_FALSE(fs::exists(dir.Path() / "out.nsf")) << test.name;
  }
  // The file in the way is not even a database, and its bytes are still left as they were.
  EXPECT_EQ(ReadFile(dir.Path() / "existing.nsf"), "keep me");
}

}  // namespace
