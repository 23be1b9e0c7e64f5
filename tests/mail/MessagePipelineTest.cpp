// The reading thread and the caller share the parsing of a folder's
// messages: whoever examines a message, the caller gets every one once, in
// source order, examined, with refusals where they were, also across many
// refills of the queue and around a message large enough to stop reading.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mail/MessageDigests.h"
#include "mail/MessageParser.h"
#include "mail/MessagePipeline.h"

namespace fs = std::filesystem;

namespace {

class MessagePipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tessaro-pipeline-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "cur");
    // GLib makes a type's class on first use under locks of its own, which
    // ThreadSanitizer cannot see: the parser's types are made here, before
    // any reading thread starts, so that it reports only this code's races.
    mail::MessageParser::Parse("From: Ann <ann@example.com>\nTo: Bob <bob@example.com>\nSubject: s\n\nx\n",
                               mail::AttachmentContent::Skipped);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

// What the caller must get for one message of the source.
struct Expected {
  std::string subject;  // empty: refused
};

std::string Message(const std::string& subject, std::size_t bodyBytes) {
  std::string message = "From: Ann <ann@example.com>\nSubject: " + subject + "\n\n";
  while (message.size() < bodyBytes) message += "A line of the body of " + subject + ".\n";
  return message;
}

// Junk without any header: read, then refused.
constexpr const char* kJunk = "\x01\x02\x03 no header at all\n";

void ExpectAll(mail::MessagePipeline& pipeline, const std::vector<Expected>& expected) {
  std::size_t index = 0;
  for (mail::ReadMessage message; pipeline.Next(&message); ++index) {
    ASSERT_LT(index, expected.size()) << "more messages than the source holds";
    SCOPED_TRACE("message " + std::to_string(index));
    EXPECT_EQ(message.sha256, mail::Sha256Hex(message.bytes)) << "examined, and as read";
    if (expected[index].subject.empty()) {
      EXPECT_FALSE(message.refusal.empty());
    } else {
      EXPECT_EQ(message.refusal, "");
      EXPECT_EQ(message.parsed.subject, expected[index].subject);
    }
  }
  EXPECT_EQ(index, expected.size());
}

TEST_F(MessagePipelineTest, EveryMessageComesOnceInSourceOrderExamined) {
  const struct {
    const char* name;
    mail::MailFormat format;
    int messages;
    int largeAt;  // index of a message above the large-message threshold, or -1
  } kCases[] = {
      {"many small messages in an mbox, several refills", mail::MailFormat::Mbox, 700, -1},
      {"many small message files, several refills", mail::MailFormat::Maildir, 700, -1},
      {"a large message file in the middle", mail::MailFormat::Maildir, 150, 75},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    fs::remove_all(dir_ / "cur");
    fs::create_directories(dir_ / "cur");
    std::vector<Expected> expected;
    std::string mbox;
    mail::SourceFolder folder{"Inbox", test.format, dir_.string(), {}, true};
    for (int i = 0; i < test.messages; ++i) {
      const std::string subject = "m" + std::to_string(i);
      const bool junk = i % 97 == 13;
      const std::size_t size = i == test.largeAt ? 17u << 20 : 200u + static_cast<std::size_t>(i % 7) * 300;
      const std::string message = junk ? std::string(kJunk) : Message(subject, size);
      expected.push_back({junk ? std::string() : subject});
      if (test.format == mail::MailFormat::Mbox) {
        mbox += "From ann@example.com Mon Jan  5 10:00:00 2015\n" + message + "\n";
        continue;
      }
      char name[32];
      std::snprintf(name, sizeof name, "%05d.host:2,S", i);
      const fs::path path = dir_ / "cur" / name;
      std::ofstream(path, std::ios::binary) << message;
      folder.files.push_back(path.string());
    }
    if (test.format == mail::MailFormat::Mbox) {
      folder.path = (dir_ / "mbox").string();
      std::ofstream(folder.path, std::ios::binary) << mbox;
    }
    mail::MessagePipeline pipeline(folder);
    ExpectAll(pipeline, expected);
  }
}

TEST_F(MessagePipelineTest, StopsAtOnceWhenTheCallerLeavesEarly) {
  std::string mbox;
  for (int i = 0; i < 500; ++i)
    mbox += "From ann@example.com Mon Jan  5 10:00:00 2015\n" + Message("m" + std::to_string(i), 500) + "\n";
  std::ofstream(dir_ / "mbox", std::ios::binary) << mbox;
  for (int taken : {0, 1, 40}) {
    mail::MessagePipeline pipeline({"Inbox", mail::MailFormat::Mbox, (dir_ / "mbox").string(), {}, true});
    mail::ReadMessage message;
    for (int i = 0; i < taken; ++i) {
      ASSERT_TRUE(pipeline.Next(&message));
      EXPECT_EQ(message.parsed.subject, "m" + std::to_string(i));
    }
  }  // each destructor stops the reading thread, whatever it was doing
}

}  // namespace
