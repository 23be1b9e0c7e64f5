// tessaro-store export end to end: imported mail comes back byte for byte
// in each format; other documents come out as well-formed MIME.

#include <gtest/gtest.h>

#include <QJsonArray>

#include "MailCli.h"

namespace fs = std::filesystem;
using namespace mailtest;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// An mbox tree whose messages test the quoting, line ends and attachments.
std::map<std::string, std::string> SourceTree() {
  const std::string attachment = Message(
      "attached", "Ann <ann@example.com>",
      "Date: Tue, 6 Jan 2015 10:00:00 +0000\nMIME-Version: 1.0\nContent-Type: multipart/mixed; "
      "boundary=XYZ\n",
      "--XYZ\nContent-Type: text/plain\n\nSee the file.\n--XYZ\nContent-Type: application/octet-stream\n"
      "Content-Disposition: attachment; filename=\"data.bin\"\nContent-Transfer-Encoding: base64\n\n"
      "AAECAwQFBgcICQ==\n--XYZ--\n");
  // Mbox turns these lines into ">From the start", ">>From quoted" and ">>>From twice". The last
  // one follows a blank line, so without its quote a reader would take it for a separator.
  const std::string quoted =
      Message("quoted", "Ann <ann@example.com>", "Date: Wed, 7 Jan 2015 10:00:00 +0000\n",
              "From the start\n>From quoted\n>>From twice\n\nFrom after a blank line\n");
  // Seven messages in four files. Message("a") has the same bytes in Inbox and in
  // Archive.sbd/2019, so one message sits in two folders; the ".sbd" directory holds the
  // subfolders of the mbox file beside it.
  return {{"Inbox", Mbox({Message("a"), attachment, quoted})},
          {"Sent", Mbox({Message("sent")})},
          {"Archive", Mbox({Message("old")})},
          {"Archive.sbd/2019", Mbox({Message("older"), Message("a")})}};
}

TEST(MailExportTest, ImportedMboxComesBackByteForByte) {
  TempDir dir;
  for (const auto& [path, content] : SourceTree()) WriteFile(dir.Path() / "src" / path, content);
  ASSERT_EQ(RunStore({"import", Q(dir / "out.nsf"), Q(dir / "src")}).exitCode, 0);
  const CliResult result =
      RunStore({"export", Q(dir / "out.nsf"), "--to", Q(dir / "back"), "--format", "mbox", "--json"});
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  // 3 + 1 + 1 + 2 messages: the one that lies in two folders is written, and counted, once for
  // each.
  EXPECT_EQ(result.Json()["exactCopies"].toInt(), 7);
  EXPECT_EQ(result.Json()["builtMessages"].toInt(), 0);
  for (const auto& [path, content] : SourceTree())
    EXPECT_EQ(ReadFile(dir.Path() / "back" / path), content) << path;
  // The loop above looks only at paths it knows, so the files are counted too; an extra one would
  // otherwise go unnoticed.
  std::size_t files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.Path() / "back"))
    files += entry.is_regular_file();
  EXPECT_EQ(files, SourceTree().size()) << "no other file (no empty design folder, no Unfiled)";
}

// `text` with lines of filler after it, exactly `size` bytes long.
std::string PaddedTo(std::string text, std::size_t size) {
  // Full lines take 80 bytes with their line end, and the last one takes what is left. With 200
  // bytes missing, two lines of 80 are added, then 39 'y' and a line end. A text already long
  // enough comes back as it is.
  while (text.size() < size) {
    const std::size_t room = size - text.size();
    text += (room > 80 ? std::string(79, 'x') : std::string(room - 1, 'y')) + "\n";
  }
  return text;
}

// Random bytes as base64 lines: they pack to about three quarters, so the
// stored frame of a large message stays large too.
std::string Base64Noise(std::size_t lines) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The fixed start value gives the same bytes on every run. It must not be zero, because the
  // shifts and XORs below would then yield zero for ever.
  std::uint64_t state = 88172645463325252ULL;
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) {
    // 76 digits and a line end make 77 bytes a line. Each digit carries 6 bits in a byte of 8,
    // which is where the three quarters come from.
    for (int j = 0; j < 76; ++j) {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      text += kDigits[state % 64];
    }
    text += "\n";
  }
  return text;
}

// Messages are read through a buffer of 64 KiB and large bodies are stored
// and read in pieces of 1 MiB: what falls across either edge comes back whole.
TEST(MailExportTest, WhatCrossesAReadBufferOrABodyPieceComesBackByteForByte) {
  constexpr std::size_t kReadBuffer = 64 * 1024;
  const std::string separator = "From ann@example.com Mon Jan  5 10:00:00 2015\n";
  struct Case {
    const char* name;
    std::string lastBefore;  // after the filler, just before `across`
    std::string across;      // starts three bytes before the edge
    std::string after;
  };
  // The edge falls after the third byte of `across`, so the cuts are "Fro|m ann", ">Fr|om the
  // middle" and "bc\r|\nd". The separator needs the "\n" before it, since it opens a message only
  // after a blank line. In the last case the "a" joins the line that is cut, and the closing
  // "\r\n" is the blank line that ends the message.
  const std::vector<Case> cases = {
      {"separator", "\n", separator, Message("two") + "\n"},
      {"quoted From line", "", ">From the middle\n", "end\n\n"},
      {"CRLF line end", "a", "bc\r\nd\r\n", "\r\n"},
  };
  // An empty body leaves the text ending right after the blank line of the header, so the filler
  // that follows becomes the body and cannot disturb the header.
  const std::string first = separator + Message("one", "Ann <ann@example.com>", "", "");
  // Both parts are longer than one piece of 1 MiB: the text has 1.5 MiB of regular lines that pack
  // well, the attachment 40,000 lines of 77 bytes, or 3,080,000 bytes. Even at three quarters of
  // that size the attachment needs more than one piece.
  const std::string large = Message(
      "large", "Ann <ann@example.com>", "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=XYZ\n",
      "--XYZ\nContent-Type: text/plain\n\n" + PaddedTo("Long text.\n", 1536 * 1024) +
          "--XYZ\nContent-Type: application/octet-stream\nContent-Transfer-Encoding: base64\n\n" +
          Base64Noise(40'000) + "--XYZ--\n");
  TempDir dir;
  std::map<std::string, std::string> sources{{"large", separator + large + "\n"}};
  for (const Case& c : cases) {
    // For the separator case the filler stops at 65536 - 3 - 1 = 65532 bytes. The one byte of
    // `lastBefore` brings it to 65533, and `across` starts there, three bytes before the edge.
    sources[c.name] =
        PaddedTo(first, kReadBuffer - 3 - c.lastBefore.size()) + c.lastBefore + c.across + c.after;
  }
  for (const auto& [name, content] : sources) WriteFile(dir.Path() / "src" / name, content);
  ASSERT_EQ(RunStore({"import", Q(dir / "out.nsf"), Q(dir / "src")}).exitCode, 0);
  const CliResult result =
      RunStore({"export", Q(dir / "out.nsf"), "--to", Q(dir / "back"), "--format", "mbox"});
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both contents on a failure, and
  // these run to megabytes.
  for (const auto& [name, content] : sources)
    EXPECT_TRUE(ReadFile(dir.Path() / "back" / name) == content) << name;
}

TEST(MailExportTest, MaildirAndEmlHoldTheSameMessages) {
  TempDir dir;
  for (const auto& [path, content] : SourceTree()) WriteFile(dir.Path() / "src" / path, content);
  ASSERT_EQ(RunStore({"import", Q(dir / "out.nsf"), Q(dir / "src")}).exitCode, 0);
  // The expected messages come from the source files by way of the tests' own mbox reader, so a
  // mistake shared by import and export still shows.
  const std::map<std::string, std::multiset<std::string>> source =
      ExportedMessages(dir.Path() / "src", "mbox");
  struct Case {
    const char* format;
    std::map<std::string, std::string> folderOf;  // source mbox path → exported folder path
  };
  // In Maildir++ the root itself is the inbox, hence the empty path, and nesting is written with
  // dots in one directory name. The eml tree uses real directories, without the ".sbd" ending.
  const std::vector<Case> cases = {
      {"maildir",
       {{"Inbox", ""}, {"Sent", ".Sent"}, {"Archive", ".Archive"}, {"Archive.sbd/2019", ".Archive.2019"}}},
      {"eml",
       {{"Inbox", "Inbox"}, {"Sent", "Sent"}, {"Archive", "Archive"}, {"Archive.sbd/2019", "Archive/2019"}}},
  };
  for (const Case& test : cases) {
    const fs::path out = dir.Path() / test.format;
    const CliResult result =
        RunStore({"export", Q(dir / "out.nsf"), "--to", Q(out.string()), "--format", test.format});
    ASSERT_EQ(result.exitCode, 0) << test.format << ": " << result.err.toStdString();
    std::map<std::string, std::multiset<std::string>> expected;
    for (const auto& [path, messages] : source) expected[test.folderOf.at(path)] = messages;
    EXPECT_EQ(ExportedMessages(out, test.format), expected) << test.format;
    // And a mail program reading it back finds the same folders.
    const CliResult again =
        RunStore({"import", Q((dir.Path() / (std::string(test.format) + ".nsf")).string()), Q(out.string()),
                  "--json"});
    EXPECT_EQ(again.exitCode, 0) << test.format << ": " << again.err.toStdString();
    EXPECT_EQ(FolderEntries(dir.Path() / (std::string(test.format) + ".nsf")), FolderEntries(dir / "out.nsf"))
        << test.format;
  }
}

TEST(MailExportTest, OtherDocumentsBecomeWellFormedMime) {
  TempDir dir;
  ASSERT_EQ(RunStore({"demo", Q(dir / "demo.nsf"), "--mails", "60"}).exitCode, 0);
  const CliResult result =
      RunStore({"export", Q(dir / "demo.nsf"), "--to", Q(dir / "eml"), "--format", "eml", "--json"});
  // Exit code 3 means that the work was done in part: the rest of the documents are still written,
  // and the report lists those that failed.
  EXPECT_EQ(result.exitCode, 3) << "the demo's damaged documents cannot be exported";
  const QJsonObject report = result.Json();
  EXPECT_GT(report["failed"].toArray().size(), 0);
  // The demo documents were not imported from mail, so there is no original to copy and each
  // message has to be built.
  EXPECT_EQ(report["exactCopies"].toInt(), 0);
  EXPECT_GT(report["builtMessages"].toInt(), 0);
  EXPECT_TRUE(fs::is_directory(dir.Path() / "eml" / "Unfiled")) << "documents in no folder";
  // Every message built reads back as mail, with its attachments.
  const CliResult again = RunStore({"import", Q(dir / "again.nsf"), Q(dir / "eml"), "--json"});
  EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
  // Reading the tree back must find as many messages as the export says it wrote, and none with a
  // broken structure.
  EXPECT_EQ(again.Json()["messagesRead"].toInt(), report["messagesWritten"].toInt());
  EXPECT_EQ(again.Json()["damaged"].toArray().size(), 0);
}

TEST(MailExportTest, RefusesToOverwriteAndNamesWhatIsWrong) {
  TempDir dir;
  ASSERT_EQ(RunStore({"template", Q(dir / "t.nsf")}).exitCode, 0);
  WriteFile(dir.Path() / "full" / "x", "taken");
  WriteFile(dir.Path() / "not.nsf", "not a database");
  struct Case {
    const char* name;
    QStringList args;
    int exitCode;
    const char* message;
  };
  // Exit code 1 stands for paths that cannot be used, 2 for a command line that lacks an option.
  // The text looked for in the error output makes sure that the run failed for the reason meant.
  const std::vector<Case> cases = {
      {"directory not empty",
       {Q(dir / "t.nsf"), "--to", Q(dir / "full"), "--format", "mbox"},
       1,
       "not empty"},
      {"missing database", {Q(dir / "no.nsf"), "--to", Q(dir / "o1"), "--format", "mbox"}, 1, "cannot open"},
      {"not a database", {Q(dir / "not.nsf"), "--to", Q(dir / "o2"), "--format", "mbox"}, 1, "cannot open"},
      {"no format", {Q(dir / "t.nsf"), "--to", Q(dir / "o3")}, 2, "--format"},
      {"no directory", {Q(dir / "t.nsf"), "--format", "eml"}, 2, "--to"},
  };
  for (const Case& test : cases) {
    const CliResult result = RunStore(QStringList{"export"} << test.args);
    EXPECT_EQ(result.exitCode, test.exitCode) << test.name;
    EXPECT_TRUE(result.err.contains(test.message)) << test.name << ": " << result.err.toStdString();
  }
  EXPECT_EQ(ReadFile(dir.Path() / "full" / "x"), "taken");
  // A database that cannot be opened is noticed before the target directory is made.
  EXPECT_FALSE(fs::exists(dir.Path() / "o1"));
}

}  // namespace
