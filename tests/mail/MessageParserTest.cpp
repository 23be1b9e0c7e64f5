// The message parser on small messages: encoded words and charsets, address
// lists, dates, bodies and attachments, and every kind of bad input.

#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mail/MessageParser.h"

namespace {

using mail::MessageParser;
using mail::ParsedMessage;

// Each row is a Subject line and the UTF-8 text it must become. In the joined row the blank
// between the two encoded words is dropped, and the space in "Aä B" comes from the underscore,
// which stands for a space in q encoding. The raw row holds a lone 0xE9, which is not valid UTF-8
// and is read as Latin-1.
TEST(MessageParserTest, DecodesEncodedWordsAndCharsets) {
  struct Case {
    const char* name;
    std::string header;
    std::string subject;
  };
  const std::vector<Case> cases = {
      {"quoted-printable Latin-1", "Subject: =?iso-8859-1?q?Gr=FC=DFe?=", "Grüße"},
      {"base64 UTF-8", "Subject: =?UTF-8?B?0J/RgNC40LLQtdGC?=", "Привет"},
      {"two words joined", "Subject: =?utf-8?q?A=C3=A4?= =?utf-8?q?_B?=", "Aä B"},
      {"raw 8-bit Latin-1 header", "Subject: caf\xe9", "café"},
      {"unknown charset", "Subject: =?x-nonsense?q?abc?=", "abc"},
  };
  for (const Case& test : cases) {
    const ParsedMessage parsed = MessageParser::Parse(test.header + "\nFrom: a@example.com\n\nbody\n");
    ASSERT_TRUE(parsed.readable) << test.name;
    EXPECT_EQ(parsed.subject, test.subject) << test.name;
  }
}

TEST(MessageParserTest, ReadsSenderRecipientsDateAndId) {
  const ParsedMessage parsed = MessageParser::Parse(
      "From: =?utf-8?q?J=C3=BCrgen_M=C3=BCller?= <jm@example.com>\r\n"
      "To: Bob <bob@example.com>, carol@example.com\r\n"
      "Cc: dave@example.com\r\n"
      "Bcc: eve@example.com\r\n"
      "Date: Mon, 5 Jan 2015 10:00:00 +0100\r\n"
      "Message-ID: <id-1@example.com>\r\n"
      "\r\n"
      "Hi\r\n");
  ASSERT_TRUE(parsed.readable);
  EXPECT_EQ(parsed.fromDisplay, "Jürgen Müller");
  EXPECT_EQ(parsed.fromAddress, "jm@example.com");
  // The comma splits the list. Unlike the sender, a recipient stays one string, with its name and
  // angle brackets.
  EXPECT_EQ(parsed.sendTo, (std::vector<std::string>{"Bob <bob@example.com>", "carol@example.com"}));
  EXPECT_EQ(parsed.copyTo, std::vector<std::string>{"dave@example.com"});
  EXPECT_EQ(parsed.blindCopyTo, std::vector<std::string>{"eve@example.com"});
  ASSERT_TRUE(parsed.date.has_value());
  // The +0100 offset is taken off: midnight UTC is 1420416000, and 9 hours add 32400. Ignoring the
  // offset would give 1420452000.
  EXPECT_EQ(*parsed.date, 1420448400);  // 2015-01-05 09:00:00 UTC
  EXPECT_EQ(parsed.messageId, "<id-1@example.com>");
  EXPECT_EQ(parsed.textBody, "Hi\r\n");
}

// A field without a name repeats the address as its display, a comma inside quotes does not end
// the sender, a group yields its first member, and a Latin-1 byte such as 0xE9 comes out as the
// UTF-8 pair C3 A9.
TEST(MessageParserTest, KeepsSendersThatNoStrictParseAccepts) {
  struct Case {
    const char* field;
    std::string address;
    std::string display;
  };
  const std::vector<Case> cases = {
      {"j..kean@example.com", "j..kean@example.com", "j..kean@example.com"},
      {"ets <.elizondo@example.com>", ".elizondo@example.com", "ets"},
      {"Jos\xe9 <jos\xe9@example.com>", "jos\xc3\xa9@example.com", "Jos\xc3\xa9"},
      {"\"d@x\".@example.com", "\"d@x\".@example.com", "\"d@x\".@example.com"},
      {"\"Kean, J\" <j..kean@example.com>", "j..kean@example.com", "Kean, J"},
      {"<>", "<>", "<>"},
      {"Team: ann@example.com, bob@example.com;", "ann@example.com", "ann@example.com"},
      {"Ann <ann@example.com>", "ann@example.com", "Ann"},
  };
  for (const Case& test : cases) {
    const ParsedMessage parsed =
        MessageParser::Parse(std::string("From: ") + test.field + "\nSubject: s\n\nbody\n");
    ASSERT_TRUE(parsed.readable) << test.field;
    EXPECT_EQ(parsed.fromAddress, test.address) << test.field;
    EXPECT_EQ(parsed.fromDisplay, test.display) << test.field;
  }
  // A missing From line gives an empty address, which stays distinct from the null sender, kept as
  // "<>" above.
  EXPECT_EQ(MessageParser::Parse("Subject: no sender\n\nbody\n").fromAddress, "");
}

TEST(MessageParserTest, MissingOrBrokenDateIsEmpty) {
  EXPECT_FALSE(MessageParser::Parse("Subject: x\n\nb\n").date.has_value()) << "missing";
  EXPECT_FALSE(MessageParser::Parse("Subject: x\nDate: someday soon\n\nb\n").date.has_value()) << "broken";
}

TEST(MessageParserTest, ReadsTextBodyAndAttachmentsOfNestedMultiparts) {
  // The outer mixed part holds an alternative (plain text and HTML), a PDF and a forwarded
  // message. The plain text becomes the body, and the HTML must not turn up as an attachment,
  // which is why two are expected and not three.
  const ParsedMessage parsed = MessageParser::Parse(
      "From: a@example.com\n"
      "Content-Type: multipart/mixed; boundary=outer\n\n"
      "--outer\n"
      "Content-Type: multipart/alternative; boundary=inner\n\n"
      "--inner\n"
      "Content-Type: text/plain; charset=iso-8859-1\n"
      "Content-Transfer-Encoding: quoted-printable\n\n"
      "Gr=FC=DFe\n"
      "--inner\n"
      "Content-Type: text/html\n\n"
      "<p>Gr&uuml;&szlig;e</p>\n"
      "--inner--\n"
      "--outer\n"
      "Content-Type: application/pdf\n"
      "Content-Disposition: attachment; filename*=utf-8''R%C3%A9sum%C3%A9.pdf\n"
      "Content-Transfer-Encoding: base64\n\n"
      "JVBERi0xLjQK\n"
      "--outer\n"
      "Content-Type: message/rfc822\n\n"
      "Subject: forwarded\n\ninner body\n"
      "--outer--\n");
  ASSERT_TRUE(parsed.readable);
  EXPECT_EQ(parsed.textBody, "Grüße") << "the line end before a boundary belongs to the boundary";
  ASSERT_EQ(parsed.attachments.size(), 2u);
  EXPECT_EQ(parsed.attachments[0].fileName, "Résumé.pdf");
  EXPECT_EQ(parsed.attachments[0].bytes, "%PDF-1.4\n");
  // The forwarded message names no file, so the parser supplies this name.
  EXPECT_EQ(parsed.attachments[1].fileName, "message.eml");
  EXPECT_NE(parsed.attachments[1].bytes.find("inner body"), std::string::npos);
  EXPECT_TRUE(parsed.fault.empty()) << parsed.fault;
}

TEST(MessageParserTest, BadInputIsReadAsFarAsItGoes) {
  struct Case {
    const char* name;
    std::string bytes;
    bool readable;
    // Compared for readable rows alone; an unreadable message must instead explain itself in its
    // problem text.
    bool faulty;
  };
  std::string junk;
  // Repeatable junk: 37 is odd, so any 256 steps in a row give each byte value once, and 600 bytes
  // hold every value at least twice, line ends, colons and NUL among them.
  for (int i = 0; i < 600; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
  // The NUL row passes its length, 21, because a std::string made from the bare literal would end
  // at the first NUL, after 10 bytes.
  const std::vector<Case> cases = {
      {"binary junk", junk, false, false},
      {"empty", "", false, false},
      {"header block with no end", "Subject: open\nFrom: a@example.com", true, true},
      {"broken MIME boundary",
       "Subject: b\nContent-Type: multipart/mixed; boundary=real\n\n--other\n\ntext\n--other--\n", true,
       true},
      {"multipart without boundary", "Subject: b\nContent-Type: multipart/mixed\n\n--x\n\ntext\n", true,
       true},
      {"NUL bytes", std::string("Subject: n\0ul\n\nbo\0dy\n", 21), true, false},
      {"invalid charset in body", "Subject: c\nContent-Type: text/plain; charset=x-bogus\n\ncaf\xe9\n", true,
       false},
  };
  for (const Case& test : cases) {
    const ParsedMessage parsed = MessageParser::Parse(test.bytes);
    EXPECT_EQ(parsed.readable, test.readable) << test.name;
    if (!parsed.readable) {
      EXPECT_FALSE(parsed.problem.empty()) << test.name;
    } else {
      EXPECT_EQ(!parsed.fault.empty(), test.faulty) << test.name << ": " << parsed.fault;
    }
    // Whatever came in, the texts are valid UTF-8.
    EXPECT_TRUE(g_utf8_validate(parsed.subject.data(), static_cast<gssize>(parsed.subject.size()), nullptr))
        << test.name;
    // With an explicit length g_utf8_validate also rejects a NUL within the range, so the NUL row
    // passes only if no NUL is left in the subject or the body.
    EXPECT_TRUE(g_utf8_validate(parsed.textBody.data(), static_cast<gssize>(parsed.textBody.size()), nullptr))
        << test.name;
  }
}

}  // namespace
