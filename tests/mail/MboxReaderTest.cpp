// The mbox reader on small files: separators, quoting, Content-Length
// framing, line ends and files that end inside a message.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mail/MboxReader.h"

namespace {

std::string WriteFile(const std::string& name, const std::string& bytes) {
  const std::string path = (std::filesystem::temp_directory_path() / ("tessaro_mbox_" + name)).string();
  // Binary mode keeps CRLF and NUL bytes as they are. The stream is a temporary that closes at the
  // end of the statement, so the bytes are in the file before a reader opens it.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Removes the file once it is read, so a path from WriteFile serves for one call.
std::vector<mail::MboxMessage> ReadAll(const std::string& path) {
  mail::MboxReader reader(path);
  std::vector<mail::MboxMessage> messages;
  // One object is handed to every call of Next, so the reader must set all its fields anew; a flag
  // or bytes left from the message before would show up in the checks.
  for (mail::MboxMessage message; reader.Next(&message);) messages.push_back(message);
  std::filesystem::remove(path);
  return messages;
}

// `messages` and `cutOff` run in parallel and need the same length, as the loop reads both with
// one index.
struct Case {
  const char* name;
  std::string file;
  std::vector<std::string> messages;  // bytes after each separator
  std::vector<bool> cutOff;
};

const char* kSep1 = "From a@example.com Thu Jan  1 10:00:00 2015\n";
const char* kSep2 = "From b@example.com Fri Jan  2 11:00:00 2015\n";

TEST(MboxReaderTest, SplitsUnquotesAndFramesMessages) {
  // Ends with one line end. The blank line that the cases put after it belongs to the framing and
  // must not appear in the bytes read.
  const std::string one = "Subject: one\n\nbody\n";
  // A body whose lines would read as a separator and as quoted: framed, it stays as it is.
  const std::string framed = "From x Mon Jan  1 00:00:00 2001\n\n>From y\n";
  // Counted from the text, so the two cannot drift apart: 32 bytes for the first line, 1 for the
  // blank one and 8 for the quoted one make 41.
  const std::string length = std::to_string(framed.size());
  // A From line separates if it has a date or a header follows it, and at the end of the file not
  // even a date is enough. A Content-Length of 999 runs past the file and one of 3 ends inside
  // "longer body", so both give way to the separators. The cases marked as cut off are those whose
  // file does not end with a line end. The strings with NUL bytes need their explicit lengths, 11
  // and 10, or they would stop at the first NUL.
  const std::vector<Case> cases = {
      {"two plain messages",
       std::string(kSep1) + one + "\n" + kSep2 + "Subject: two\n\nx\n\n",
       {one, "Subject: two\n\nx\n"},
       {false, false}},
      {"mboxrd quoting loses one >",
       std::string(kSep1) + "S: q\n\n>From a\n>>From b\n>Fromage\n\n",
       {"S: q\n\nFrom a\n>From b\n>Fromage\n"},
       {false}},
      {"From line without a date is body",
       std::string(kSep1) + "S: f\n\nx\n\nFrom here on\n\n",
       {"S: f\n\nx\n\nFrom here on\n"},
       {false}},
      {"Content-Length frames a body with From lines",
       std::string(kSep1) + "Content-Length: " + length + "\n\n" + framed + "\n" + kSep2 + "S: b\n\nz\n\n",
       {"Content-Length: " + length + "\n\n" + framed, "S: b\n\nz\n"},
       {false, false}},
      {"wrong Content-Length is ignored",
       std::string(kSep1) + "Content-Length: 999\n\nshort\n\n" + kSep2 + "S: b\n\nz\n",
       {"Content-Length: 999\n\nshort\n", "S: b\n\nz\n"},
       {false, false}},
      {"CRLF line ends",
       std::string("From a@example.com Thu Jan  1 10:00:00 2015\r\nS: c\r\n\r\nbody\r\n\r\n") + kSep2 +
           "S: d\n\ny\n",
       {"S: c\r\n\r\nbody\r\n", "S: d\n\ny\n"},
       {false, false}},
      {"cut off inside the header",
       std::string(kSep1) + one + "\n" + kSep2 + "Subject: cut\nTo: som",
       {one, "Subject: cut\nTo: som"},
       {false, true}},
      {"cut off inside the body", std::string(kSep1) + "S: b\n\nhalf a li", {"S: b\n\nhalf a li"}, {true}},
      {"blank lines before the first separator",
       "\n\r\n" + std::string(kSep1) + one + "\n" + kSep2 + "S: 2\n\nx\n",
       {one, "S: 2\n\nx\n"},
       {false, false}},
      {"separators without a date, followed by a header",
       "From alice\nSubject: 1\n\nx\n\nFrom bob@example.com\nReturn-Path: <b@example.com>\n\ny\n",
       {"Subject: 1\n\nx\n", "Return-Path: <b@example.com>\n\ny\n"},
       {false, false}},
      {"separator without the blank line before it",
       std::string(kSep1) + "S: 1\n\nx\n" + kSep2 + "S: 2\n\ny\n",
       {"S: 1\n\nx\n", "S: 2\n\ny\n"},
       {false, false}},
      {"a message with no end to its header",
       std::string(kSep1) + "S: 1\nTo: a@example.com\n" + kSep2 + "S: 2\n\ny\n",
       {"S: 1\nTo: a@example.com\n", "S: 2\n\ny\n"},
       {false, false}},
      {"a From line in the body followed by text stays",
       std::string(kSep1) + "S: 1\n\nFrom then on\nwe wrote.\n",
       {"S: 1\n\nFrom then on\nwe wrote.\n"},
       {false}},
      {"a dated From line at the end of the file is body",
       std::string(kSep1) + "S: 1\n\nx\n" + kSep2,
       {"S: 1\n\nx\n" + std::string(kSep2)},
       {false}},
      {"NUL bytes are ordinary bytes",
       std::string(kSep1) + std::string("S: \0\n\nn\0l\n\n", 11) + kSep2 + "S: 2\n\ny\n",
       {std::string("S: \0\n\nn\0l\n", 10), "S: 2\n\ny\n"},
       {false, false}},
      {"mboxcl2 with a Content-Length too short",
       std::string(kSep1) + "Content-Length: 3\n\nlonger body\nFrom me\n\n" + kSep2 + "S: b\n\nz\n",
       {"Content-Length: 3\n\nlonger body\nFrom me\n", "S: b\n\nz\n"},
       {false, false}},
  };
  for (const Case& test : cases) {
    const std::vector<mail::MboxMessage> messages = ReadAll(WriteFile("case", test.file));
    // Stops before the loop indexes the expected values with more messages than the case has.
    ASSERT_EQ(messages.size(), test.messages.size()) << test.name;
    for (std::size_t i = 0; i < messages.size(); ++i) {
      EXPECT_EQ(messages[i].bytes, test.messages[i]) << test.name << " #" << i;
      EXPECT_EQ(messages[i].cutOff, test.cutOff[i]) << test.name << " #" << i;
    }
  }
}

TEST(MboxReaderTest, LongLinesAndLargeMessagesAreNeverHeldWhole) {
  // A line longer than the reader takes at once comes in pieces and is kept whole.
  const std::string longLine = "S: long\n\n" + std::string(mail::LineReader::kLongestLine + 100, 'x') + "\n";
  std::vector<mail::MboxMessage> messages =
      ReadAll(WriteFile("long", std::string(kSep1) + longLine + "\n" + kSep2 + "S: 2\n\ny\n"));
  ASSERT_EQ(messages.size(), 2u);
  // Compared with == inside EXPECT_TRUE, so a failure does not print the whole long line.
  EXPECT_TRUE(messages[0].bytes == longLine);
  EXPECT_EQ(messages[1].bytes, "S: 2\n\ny\n");

  // A message beyond the largest kept is read over and marked; the next one is whole.
  const std::string large = "S: large\n\n" + std::string(500, 'y') + "\n";
  mail::MboxReader reader(WriteFile("large", std::string(kSep1) + "S: 1\n\nx\n\n" + kSep2 + large + "\n" +
                                                 kSep1 + "S: 3\n\nz\n"),
                          100);
  messages.clear();
  for (mail::MboxMessage message; reader.Next(&message);) messages.push_back(message);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_FALSE(messages[0].tooLarge);
  EXPECT_TRUE(messages[1].tooLarge);
  // The message still counts and keeps its place, but without content. A caller must look at
  // `tooLarge` before it takes empty bytes for an empty message.
  EXPECT_EQ(messages[1].bytes, "");
  EXPECT_EQ(messages[2].bytes, "S: 3\n\nz\n");
  EXPECT_FALSE(messages[2].tooLarge);
}

TEST(MboxReaderTest, KeepsSeparatorsAndOffsets) {
  const std::string file = std::string(kSep1) + "S: 1\n\n\n" + kSep2 + "S: 2\n\n";
  const std::vector<mail::MboxMessage> messages = ReadAll(WriteFile("offsets", file));
  ASSERT_EQ(messages.size(), 2u);
  // The separator is kept without its line end.
  EXPECT_EQ(messages[0].separator, std::string(kSep1).substr(0, std::string(kSep1).size() - 1));
  EXPECT_EQ(messages[0].offset, 0u);
  EXPECT_EQ(messages[1].offset, file.find(kSep2));
}

TEST(MboxReaderTest, ContentBeforeTheFirstSeparatorIsAMessageOfItsOwn) {
  const std::vector<mail::MboxMessage> messages =
      ReadAll(WriteFile("lead", std::string("junk line\n\n") + kSep1 + "S: 1\n\n"));
  ASSERT_EQ(messages.size(), 2u);
  // An empty separator is how a caller tells such leading content from a message that had a From
  // line. Blank lines alone before the first separator make no message, as a case above shows.
  EXPECT_EQ(messages[0].separator, "");
  EXPECT_EQ(messages[0].bytes, "junk line\n");
  EXPECT_EQ(messages[1].bytes, "S: 1\n");
}

}  // namespace
