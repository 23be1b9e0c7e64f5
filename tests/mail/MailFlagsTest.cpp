// Message state read from Maildir file names and from the headers mbox
// programs write, and the Maildir letters it goes back to.

#include <gtest/gtest.h>

#include "mail/MailFlags.h"
#include "mail/MessageParser.h"

namespace {

using mail::MailFlags;

TEST(MailFlagsTest, MaildirNamesGiveTheirFlagsAndBackInOrder) {
  struct Case {
    const char* name;
    const char* letters;  // as written back
    std::vector<std::string> names;
  };
  // Letters are written back in alphabetical order whatever order they came in, so "TSRPFD"
  // becomes "DFPRST". Lower-case letters are dropped. No flag at all has a name of its own,
  // "unread", whether or not the file name has the ":2," part.
  const std::vector<Case> cases = {
      {"1.host:2,S", "S", {"read"}},
      {"1.host:2,TSRPFD", "DFPRST", {"read", "replied", "flagged", "draft", "trashed", "forwarded"}},
      {"1.host:2,", "", {"unread"}},
      {"1.host", "", {"unread"}},
      {"1.host:2,Sab", "S", {"read"}},
  };
  for (const Case& test : cases) {
    const MailFlags flags = mail::FlagsOfMaildirName(test.name);
    EXPECT_EQ(flags.MaildirLetters(), test.letters) << test.name;
    EXPECT_EQ(flags.Names(), test.names) << test.name;
    // The names must carry the whole state: read back, they give equal flags, "unread" included.
    EXPECT_EQ(MailFlags::FromNames(flags.Names()), flags) << test.name;
  }
}

TEST(MailFlagsTest, StateHeadersGiveFlagsAndKeywords) {
  struct Case {
    const char* name;
    std::string headers;
    std::optional<std::string> letters;  // empty: nothing known
    std::vector<std::string> keywords;
  };
  // "Status: O" is known to be unread and gives empty letters, unlike a message with no state
  // header. 1003 is 1000 forwarded + 2 replied + 1 read, and 000c is 8 expunged + 4 marked.
  // "$Forwarded" sets P and stays a keyword too; commas and runs of spaces both divide keywords.
  const std::vector<Case> cases = {
      {"none", "", std::nullopt, {}},
      {"Status read", "Status: RO\n", "S", {}},
      {"Status old only", "Status: O\n", "", {}},
      {"X-Status", "Status: RO\nX-Status: AFTD\n", "DFRST", {}},
      {"X-Mozilla-Status read, replied, forwarded", "X-Mozilla-Status: 1003\n", "PRS", {}},
      {"X-Mozilla-Status marked and expunged", "X-Mozilla-Status: 000c\n", "FT", {}},
      {"X-Keywords", "X-Keywords: $Forwarded, work  urgent\n", "P", {"$Forwarded", "work", "urgent"}},
  };
  for (const Case& test : cases) {
    const mail::ParsedMessage parsed =
        mail::MessageParser::Parse("From: a@example.com\n" + test.headers + "Subject: s\n\nbody\n");
    // Both sides must agree on whether anything is known before either is dereferenced below.
    ASSERT_EQ(parsed.flags.has_value(), test.letters.has_value()) << test.name;
    if (!parsed.flags) continue;
    EXPECT_EQ(parsed.flags->MaildirLetters(), *test.letters) << test.name;
    EXPECT_EQ(parsed.flags->keywords, test.keywords) << test.name;
  }
}

}  // namespace
