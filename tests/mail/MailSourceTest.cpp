// What an import reads of real-world sources: every file of a tree judged by
// its own content, nothing left out without being listed (exit 3), links in
// a tree not followed, FIFOs, devices and huge non-mail files refused at
// once, and senders that no strict parse accepts kept and split by.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <fstream>

#include "MailCli.h"

namespace fs = std::filesystem;
using namespace mailtest;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A wrong exit code is recorded with EXPECT, so the report still comes back and the caller's own
// checks run on it. The list in `sources` is passed on as it stands, so it may hold options after
// the paths, as the --strip-prefix case does.
QJsonObject Import(const std::string& database, const QStringList& sources, int exitCode) {
  const CliResult result = RunStore(QStringList{"import", Q(database)} << sources << "--json");
  EXPECT_EQ(result.exitCode, exitCode) << result.err.toStdString();
  return result.Json();
}

// Passed-over path (relative to `root`) → reason.
std::map<std::string, std::string> PassedOver(const QJsonObject& report, const fs::path& root) {
  // Keyed by path, so a path reported twice would show up once, with its last reason. A test that
  // needs the number of entries must keep that in mind.
  std::map<std::string, std::string> files;
  for (const QJsonValue& value : report["passedOver"].toArray()) {
    const QJsonObject file = value.toObject();
    // The path is made relative by its text alone, without asking the file system. A symbolic link
    // therefore keeps its own name here instead of turning into its target.
    files[fs::path(file["path"].toString().toStdString()).lexically_relative(root).string()] =
        file["reason"].toString().toStdString();
  }
  return files;
}

// Each case gets a fresh directory, writes its files under src, imports src as one source and
// compares the JSON report and the folders of the database with the case. A new case needs a row
// in the table and no new code.
TEST(MailSourceTest, EveryFileOfATreeIsJudgedByItsOwnContent) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // relative path → content
    int messages;
    // A subset: folders of the database that are not named here are not looked at, so a case names
    // just those that show its point.
    std::map<std::string, int> someFolders;  // folders expected among others, with their entries
    std::set<std::string> passedOver;
  };
  // The messages of a case must differ from one another. Identical ones are merged into one
  // document, and the loop below expects as many documents as messages.
  const std::string a = Message("a"), b = Message("b"), c = Message("c");
  // A separator written out by hand, so that a case decides itself whether a blank line stands
  // before it.
  const std::string dated = "From ann@example.com Mon Jan  5 10:00:00 2015\n";
  // The expected folders show the naming: Inbox becomes ($Inbox), a subfolder is joined with a
  // backslash and .mbox drops off (old/more/Notes.mbox gives old\more\Notes), and a lone .eml goes
  // into a folder named after the source directory, here src. The long line has 8 + 70 * 1024 =
  // 71688 bytes, more than the 65536 looked at, so its file is listed although it begins like a
  // header.
  const std::vector<Case> cases = {
      {"an .eml file among mbox files",
       {{"Inbox", Mbox({a, b})}, {"Sent", Mbox({c})}, {"stray.eml", Message("d")}},
       4,
       {{"($Inbox)", 2}, {"Sent", 1}, {"src", 1}},
       {}},
      {"an mbox file in a plain subfolder",
       {{"Inbox", Mbox({a})}, {"old/Archive", Mbox({b, c})}, {"old/more/Notes.mbox", Mbox({Message("n")})}},
       4,
       {{"old\\Archive", 2}, {"old\\more\\Notes", 1}},
       {}},
      {"an mbox file starting with blank lines",
       {{"Inbox", "\n\n" + Mbox({a, b, c})}},
       3,
       {{"($Inbox)", 3}},
       {}},
      {"separators without a date",
       {{"Box", "From ann\n" + a + "\nFrom ben@example.com\n" + b + "\nFrom -\n" + c}},
       3,
       {{"Box", 3}},
       {}},
      {"separators without the blank line before them",
       {{"Box", dated + a + dated + b + dated + c}},
       3,
       {{"Box", 3}},
       {}},
      {"CRLF line ends",
       {{"Box",
         "From ann@example.com Mon Jan  5 10:00:00 2015\r\nSubject: 1\r\n\r\nx\r\n\r\n"
         "From ann@example.com Mon Jan  5 10:00:00 2015\r\nSubject: 2\r\n\r\ny\r\n"}},
       2,
       {{"Box", 2}},
       {}},
      {"files that are not mail are listed",
       {{"Inbox", Mbox({a})}, {"Inbox.msf", "// index data\n"}, {"old/notes.txt", "just text\n"}},
       1,
       {{"($Inbox)", 1}},
       {"Inbox.msf", "old/notes.txt"}},
      {"a first line longer than 64 KiB is not read as mail",
       {{"Inbox", Mbox({a})}, {"long.eml", "X-Long: " + std::string(70 * 1024, 'x') + "\n\nbody\n"}},
       1,
       {{"($Inbox)", 1}},
       {"long.eml"}},
  };
  for (const Case& test : cases) {
    TempDir dir;
    for (const auto& [path, content] : test.files) WriteFile(dir.Path() / "src" / path, content);
    // One listed file is enough to turn exit code 0 into 3, and `complete` must say the same. Mail
    // read from the other files is still imported.
    const QJsonObject report = Import(dir / "out.nsf", {Q(dir / "src")}, test.passedOver.empty() ? 0 : 3);
    EXPECT_EQ(report["complete"].toBool(), test.passedOver.empty()) << test.name;
    EXPECT_EQ(report["messagesRead"].toInt(), test.messages) << test.name;
    EXPECT_EQ(report["documentsMade"].toInt(), test.messages) << test.name;
    const std::map<std::string, std::string> passedOver = PassedOver(report, dir.Path() / "src");
    // The set of paths must match exactly, which catches a file listed needlessly as well as one
    // dropped silently. Of the reason it is asked here just that there is one; the test of links
    // and special files looks at the wording.
    std::set<std::string> paths;
    for (const auto& [path, reason] : passedOver) {
      paths.insert(path);
      EXPECT_FALSE(reason.empty()) << test.name << ": " << path;
    }
    EXPECT_EQ(paths, test.passedOver) << test.name;
    const std::map<std::string, int> folders = FolderEntries(dir / "out.nsf");
    for (const auto& [folder, entries] : test.someFolders) {
      // Checked before at(), which would throw on a missing folder and hide which case and folder
      // failed.
      ASSERT_TRUE(folders.count(folder) != 0) << test.name << ": " << folder;
      EXPECT_EQ(folders.at(folder), entries) << test.name << ": " << folder;
    }
  }
}

// Six entries besides directories make up the tree: two regular mail files that must be read, and
// three links and a FIFO that must be listed. This gives two messages, four passed-over paths and
// exit code 3.
TEST(MailSourceTest, LinksAndSpecialFilesInATreeArePassedOverAndListed) {
  TempDir dir;
  const fs::path src = dir.Path() / "src";
  WriteFile(src / "Inbox", Mbox({Message("a")}));
  WriteFile(dir.Path() / "secret.eml", Message("a key outside the tree"));
  fs::create_symlink(dir.Path() / "secret.eml", src / "key.eml");
  // The link points back at the directory that holds it, so a walk that followed it would enter
  // the same tree again and again.
  fs::create_directory_symlink(src, src / "loop");
  // Opening a FIFO for reading blocks until something opens it for writing, and nothing does here.
  // An import that tried to judge it by its content would hang instead of failing.
  ASSERT_EQ(::mkfifo((src / "pipe").c_str(), 0600), 0);
  WriteFile(src / "box" / "cur" / "1.host:2,S", Message("in a Maildir"));
  // A link inside cur, next to a regular message: the rule for links must hold for the files of a
  // Maildir too, not just for the walk through plain directories.
  fs::create_symlink(dir.Path() / "secret.eml", src / "box" / "cur" / "2.host:2,S");
  const QJsonObject report = Import(dir / "out.nsf", {Q(src.string())}, 3);
  EXPECT_EQ(report["messagesRead"].toInt(), 2);
  const std::map<std::string, std::string> passedOver = PassedOver(report, src);
  // Stops the test before the at() calls below, which throw when a path is missing, and prints the
  // whole report to show what was listed instead.
  ASSERT_EQ(passedOver.size(), 4u) << QJsonDocument(report).toJson().toStdString();
  for (const char* link : {"key.eml", "loop", "box/cur/2.host:2,S"})
    EXPECT_NE(passedOver.at(link).find("symbolic link"), std::string::npos) << link;
  EXPECT_NE(passedOver.at("pipe").find("FIFO"), std::string::npos);
  // The folder takes the name of the directory above cur, and its one entry is the regular file;
  // the linked message must not have been counted.
  EXPECT_EQ(FolderEntries(dir / "out.nsf").at("box"), 1);

  // A link named on the command line is what the user chose: it is read.
  fs::create_symlink(src / "Inbox", dir.Path() / "inbox-link");
  EXPECT_EQ(Import(dir / "linked.nsf", {Q(dir / "inbox-link")}, 0)["messagesRead"].toInt(), 1);
}

// The same kinds of file that are listed with exit code 3 inside a tree are an error with exit
// code 1 when named as the source itself. No database may be left behind then.
TEST(MailSourceTest, SpecialAndHugeSourcesAreRefusedAtOnce) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
  // Two gigabytes of zeros, sparse on disk: judged by its first 64 KiB.
  { std::ofstream(dir.Path() / "zeros", std::ios::binary); }
  // The file has to exist first, as resize_file does not create it. The ULL suffix matters: 2 <<
  // 30 is 2147483648, one more than a 32-bit int can hold.
  fs::resize_file(dir.Path() / "zeros", 2ULL << 30);
  struct Case {
    const char* name;
    std::string source;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"FIFO", dir / "fifo", "a FIFO, not a regular file"},
      {"device", "/dev/zero", "a device, not a regular file"},
      {"2 GB of zeros", dir / "zeros", "is not a mail source"},
  };
  for (const Case& test : cases) {
    const CliResult result = RunStore({"import", Q(dir / "out.nsf"), Q(test.source)});
    EXPECT_EQ(result.exitCode, 1) << test.name;
    EXPECT_TRUE(result.err.contains(test.message)) << test.name << ": " << result.err.toStdString();
    // The cases share one output path, so a database left by one of them would make the following
    // cases fail as well.
    EXPECT_FALSE(fs::exists(dir.Path() / "out.nsf")) << test.name;
  }
}

TEST(MailSourceTest, SendersThatNoStrictParseAcceptsAreListedAndSplitBy) {
  TempDir dir;
  // Two dots in a row and a dot at the start are outside the strict address grammar; the third
  // sender is an ordinary one to compare with. All three messages must become documents, with exit
  // code 0.
  WriteFile(dir.Path() / "Inbox", Mbox({Message("dots", "j..kean@example.com"),
                                        Message("leading dot", "ets <.elizondo@example.com>"),
                                        Message("plain", "Ann <ann@example.com>")}));
  ASSERT_EQ(Import(dir / "mail.nsf", {Q(dir / "Inbox")}, 0)["documentsMade"].toInt(), 3);
  const CliResult senders = RunSplit({"--list-senders", Q(dir / "mail.nsf"), "--json"});
  ASSERT_EQ(senders.exitCode, 0) << senders.err.toStdString();
  for (const char* address : {"j..kean@example.com", ".elizondo@example.com", "ann@example.com"})
    EXPECT_TRUE(senders.out.contains(address)) << address << " in " << senders.out.toStdString();
  fs::create_directories(dir.Path() / "out");
  // The address is given in the same malformed spelling that the list printed, so what
  // --list-senders shows can be passed back to --sender.
  const CliResult split =
      RunSplit({"--mode", "sender", "--sender", "j..kean@example.com", Q(dir / "mail.nsf"), Q(dir / "out"),
                "--exclude", "($Sent)", "--exclude", "($All)", "--json"});
  ASSERT_EQ(split.exitCode, 0) << split.err.toStdString() << split.out.toStdString();
  int documents = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path() / "out")) {
    if (entry.path().extension() != ".nsf") continue;
    // Summed over the databases found, so the test does not depend on how the split names its
    // output. One document of the three must be left.
    documents += RunStore({"info", Q(entry.path().string()), "--json"}).Json()["documents"].toInt();
  }
  EXPECT_EQ(documents, 1);
}

}  // namespace

namespace {

// Sources and options go into one argument list, and the import must end with exit code 0. A case
// can thus try names found in a tree, names changed by an option and names given with the source.
TEST(MailSourceTest, FoldersAreNamedAsTheUserKnowsThem) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // relative path → content
    QStringList sources;                       // relative to the test directory
    QStringList options;
    std::map<std::string, int> someFolders;
  };
  const std::string one = Mbox({Message("one")});
  // A sent folder counts twice: under its own name and in ($Sent). The first case has five of them
  // with one message each, so ($Sent) has 5 while Gesendet keeps 1. In the last case the name
  // after = replaces the one from the path, a Maildir's .Sent goes below it as Old\Sent, and
  // ($Inbox) must exist with no entries.
  const std::vector<Case> cases = {
      {"inbox and sent names in their variants",
       {{"src/INBOX", one},
        {"src/Sent Items", Mbox({Message("s1")})},
        {"src/_sent_mail", Mbox({Message("s2")})},
        {"src/Gesendet", Mbox({Message("s3")})},
        {"src/Envoyés", Mbox({Message("s4")})},
        {"src/sent_items", Mbox({Message("s5")})}},
       {"src"},
       {},
       {{"($Inbox)", 1}, {"($Sent)", 5}, {"Gesendet", 1}, {"_sent_mail", 1}}},
      {"--strip-prefix",
       {{"src/archive.jsmith.inbox", one}, {"src/archive.jsmith.sent", Mbox({Message("s")})}},
       {"src"},
       {"--strip-prefix", "archive.jsmith."},
       {{"($Inbox)", 1}, {"sent", 1}, {"($Sent)", 1}}},
      {"SOURCE=FOLDER for an mbox file, a Maildir and a message file",
       {{"box.mbox", one},
        {"md/cur/1.host:2,S", Message("m1")},
        {"md/.Sent/cur/2.host:2,S", Message("m2")},
        {"loose.eml", Message("loose")}},
       {"box.mbox=Archive\\2019", "md=Old", "loose.eml=Loose"},
       {},
       {{"Archive\\2019", 1}, {"Old", 1}, {"Old\\Sent", 1}, {"Loose", 1}, {"($Inbox)", 0}}},
  };
  for (const Case& test : cases) {
    TempDir dir;
    for (const auto& [path, content] : test.files) WriteFile(dir.Path() / path, content);
    QStringList sources;
    // The directory is put in front of the whole string. This works for SOURCE=FOLDER too, because
    // the path comes first: box.mbox=Archive\2019 turns into the full path followed by the same
    // =Archive\2019.
    for (const QString& source : test.sources) sources << Q(dir / source.toStdString());
    Import(dir / "out.nsf", sources << test.options, 0);
    const std::map<std::string, int> folders = FolderEntries(dir / "out.nsf");
    for (const auto& [folder, entries] : test.someFolders) {
      ASSERT_TRUE(folders.count(folder) != 0) << test.name << ": " << folder;
      EXPECT_EQ(folders.at(folder), entries) << test.name << ": " << folder;
    }
  }
}

}  // namespace

namespace {

TEST(MailSourceTest, TheReportSaysWhatBecameOfEachSourceFile) {
  TempDir dir;
  // Four messages with four fates: the first becomes a document, its exact copy is merged, the
  // flagged one becomes a document dated by its separator, and the last has bytes that are no
  // header and is left out. So 4 read = 2 made + 1 merged + 1 left out.
  const std::string file = Mbox({Message("dated"), Message("dated"),
                                 Message("flagged", "Ann <ann@example.com>", "Status: RO\n")}) +
                           "From ann@example.com Mon Jan  5 10:00:00 1979\n\x01\x02 not a header\n\n";
  WriteFile(dir.Path() / "Inbox", file);
  WriteFile(dir.Path() / "md" / "cur" / "1.host:2,S", Message("in a Maildir"));
  const CliResult result =
      RunStore({"import", Q(dir / "out.nsf"), Q(dir / "Inbox"), Q(dir / "md"), "--json"});
  // One message left out is enough for exit code 3, though the rest was imported.
  EXPECT_EQ(result.exitCode, 3) << result.err.toStdString();
  const QJsonArray files = result.Json()["files"].toArray();
  // The entries follow the order of the sources on the command line, which the indexes 0 and 1
  // below rely on.
  ASSERT_EQ(files.size(), 2);
  const QJsonObject mbox = files[0].toObject();
  EXPECT_EQ(mbox["path"].toString(), Q(dir / "Inbox"));
  EXPECT_EQ(mbox["messagesRead"].toInt(), 4);
  EXPECT_EQ(mbox["documentsMade"].toInt(), 2);
  EXPECT_EQ(mbox["duplicatesMerged"].toInt(), 1);
  EXPECT_EQ(mbox["flagsMapped"].toInt(), 2) << "an mbox message without Status is known to be new";
  EXPECT_EQ(mbox["datesFromHeader"].toInt(), 1);
  EXPECT_EQ(mbox["datesFromSeparator"].toInt(), 1) << "\"flagged\" has no Date header";
  const QJsonArray leftOut = mbox["leftOut"].toArray();
  ASSERT_EQ(leftOut.size(), 1);
  // The last "From ann" in the file is the separator of the broken message, so the position
  // reported is where its separator starts, not its first content byte. The search does not hit
  // the header "From: Ann".
  EXPECT_EQ(leftOut[0].toObject()["position"].toString(),
            Q(dir / "Inbox") + " at byte " + QString::number(file.rfind("From ann")));
  const QJsonObject maildir = files[1].toObject();
  EXPECT_EQ(maildir["documentsMade"].toInt(), 1);
  // The flag comes from the file name: the S after ":2," marks a Maildir message as seen.
  EXPECT_EQ(maildir["flagsMapped"].toInt(), 1);

  // Without a Date header the date comes from the separator, and 1979 makes it suspect too, so one
  // message appears in both counts of the text report. A suspect date does not make the import
  // incomplete: the exit code stays 0.
  WriteFile(dir.Path() / "Old", "From ann@example.com Mon Jan  5 10:00:00 1979\nSubject: undated\n\nx\n");
  const CliResult text = RunStore({"import", Q(dir / "old.nsf"), Q(dir / "Old")});
  EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
  EXPECT_TRUE(text.out.contains("1 from the separator")) << text.out.toStdString();
  EXPECT_TRUE(text.out.contains("1 before 1990 or in the future")) << text.out.toStdString();
}

// A Date header before 1990 or more than a day ahead of the import is
// counted as suspect (a separator's date is counted above).
TEST(MailSourceTest, DatesBefore1990OrMoreThanADayAheadAreCountedAsSuspect) {
  // Taken once, before the import reads its own clock. The cases two hours and three days ahead
  // lie so far from the limit of one day that the time between the two readings does not matter.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const struct {
    const char* name;
    std::string date;
    int suspect;
  } kCases[] = {
      {"ordinary", "Mon, 5 Jan 2015 10:00:00 +0000", 0},
      {"just before 1990", "Sun, 31 Dec 1989 12:00:00 +0000", 1},
      {"just after 1990 began", "Tue, 2 Jan 1990 00:00:00 +0000", 0},
      {"two hours ahead", now.addSecs(2 * 3600).toString(Qt::RFC2822Date).toStdString(), 0},
      {"three days ahead", now.addDays(3).toString(Qt::RFC2822Date).toStdString(), 1},
      {"next century", "Fri, 1 Jan 2100 00:00:00 +0000", 1},
  };
  TempDir dir;
  // One mbox file per case, named after it, because the report counts suspect dates per file and
  // the file name then leads back to the case.
  for (const auto& test : kCases)
    WriteFile(dir.Path() / "tree" / test.name,
              Mbox({Message("m", "Ann <ann@example.com>", "Date: " + test.date + "\n")}));
  const QJsonObject report = Import(dir / "out.nsf", {Q(dir / "tree")}, 0);
  std::map<std::string, int> suspect;
  for (const QJsonValue& file : report["files"].toArray())
    suspect[fs::path(file["path"].toString().toStdString()).filename().string()] =
        file["suspectDates"].toInt();
  for (const auto& test : kCases) {
    // Needed before operator[], which would add a missing file with 0 and let the cases that
    // expect 0 pass without a report.
    ASSERT_EQ(suspect.count(test.name), 1u) << test.name;
    EXPECT_EQ(suspect[test.name], test.suspect) << test.name << ": " << test.date;
  }
}

}  // namespace
