// Import, every split of the built tessaro-split, export: each output gives
// back exactly the original messages of the documents the split selected,
// byte for byte, in the folders they came from.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <cstdint>

#include "MailCli.h"

namespace fs = std::filesystem;
using namespace mailtest;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The body has a line that already starts with ">From ". It must come back with exactly one >, so
// quoting or unquoting done once too often shows up as a changed message.
std::string Dated(const std::string& subject, const std::string& from, const std::string& date) {
  return Message(subject, from, "Date: " + date + "\n", "Text of " + subject + ".\n>From a quoted line\n");
}

// The mail is imported once for the suite and kept as the source of the splits, with `source_` as
// the record of what must come back. Each split writes into a directory of its own, so the tests
// do not disturb one another.
class MailSplitRoundTripTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    // The same bytes go into Inbox and Archive/2019. The import makes one document of them that
    // lies in two folders, which is what sets the per-folder split apart from the others.
    const std::string shared = Dated("shared", "Ann <ann@example.com>", "Tue, 3 Mar 2015 09:00:00 +0000");
    // Source folders as the exported .eml tree names them.
    source_ = new std::map<std::string, std::multiset<std::string>>{
        {"Inbox",
         {Dated("i1", "Ann <ann@example.com>", "Mon, 5 Jan 2015 10:00:00 +0000"),
          Dated("i2", "Ben <ben@example.com>", "Sat, 1 Jun 2019 10:00:00 +0000"), shared}},
        {"Sent", {Dated("s1", "Jana <jana@example.com>", "Thu, 2 Sep 2021 10:00:00 +0000")}},
        {"Archive/2019", {Dated("a1", "Ben <ben@example.com>", "Fri, 1 Feb 2019 10:00:00 +0000"), shared}},
    };
    for (const auto& [folder, messages] : *source_) {
      std::string name = folder;
      // On disk the parent directory carries the suffix .sbd, while the exported tree has plain
      // Archive/2019. The key in `source_` must stay in the exported form, because SplitAndCheck
      // looks folders up by it.
      if (name == "Archive/2019") name = "Archive.sbd/2019";
      WriteFile(dir_->Path() / "src" / name,
                Mbox(std::vector<std::string>(messages.begin(), messages.end())));
    }
    const CliResult imported = RunStore({"import", Q(*dir_ / "mail.nsf"), Q(*dir_ / "src")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
  }
  static void TearDownTestSuite() {
    delete dir_;
    delete source_;
  }

  // Runs one split and checks every output; returns all messages exported.
  std::multiset<std::string> SplitAndCheck(const std::string& name, QStringList args,
                                           const std::string& database = "mail.nsf") {
    // The name must be unique among the calls of the suite: outputs of an earlier split in the
    // same directory would be counted again.
    const fs::path out = dir_->Path() / ("split_" + name);
    fs::create_directories(out);
    // ($Sent) and ($All) are views: a split files nothing into them, so the
    // documents are taken through their folders.
    args << Q(*dir_ / database) << Q(out.string()) << "--exclude"
         << "($Sent)"
         << "--exclude"
         << "($All)";
    const CliResult split = RunSplit(args);
    EXPECT_EQ(split.exitCode, 0) << name << ": " << split.err.toStdString() << split.out.toStdString();
    std::multiset<std::string> all;
    int outputs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
      // This also skips the export directories, which are created below in the directory being
      // walked and may turn up in the iteration. Their names end in _eml.
      if (entry.path().extension() != ".nsf") continue;
      ++outputs;
      const fs::path exported = out / (entry.path().stem().string() + "_eml");
      const CliResult result = RunStore(
          {"export", Q(entry.path().string()), "--to", Q(exported.string()), "--format", "eml", "--json"});
      EXPECT_EQ(result.exitCode, 0) << name << ": " << result.err.toStdString();
      const CliResult info = RunStore({"info", Q(entry.path().string()), "--json"});
      // The document count of the output is the measure: a document that lies in two folders of
      // one database must still be written once.
      EXPECT_EQ(result.Json()["messagesWritten"].toInt(), info.Json()["documents"].toInt())
          << name << ": each selected document comes out once";
      EXPECT_EQ(result.Json()["exactCopies"].toInt(), result.Json()["messagesWritten"].toInt()) << name;
      for (const auto& [folder, messages] : ExportedMessages(exported, "eml")) {
        for (const std::string& message : messages) {
          // Looks in the folder of the same name and compares whole messages, so a message with
          // intact bytes in the wrong folder fails too.
          const auto original = source_->find(folder);
          EXPECT_TRUE(original != source_->end() && original->second.count(message) != 0)
              << name << ": a message in " << folder << " that the source has not there:\n"
              << message;
          all.insert(message);
        }
      }
    }
    // Without an output the loop checks nothing, and a split that wrote no database would pass.
    EXPECT_GT(outputs, 0) << name;
    return all;
  }

  // Picks messages out of `source_` by subject, each distinct message once even if it lies in two
  // folders. The line end is part of the search, so "s1" would not match a subject "s10". A
  // subject that is not found adds nothing and raises no error, so a misspelt one makes the
  // expected set too small.
  static std::multiset<std::string> Distinct(std::initializer_list<const char*> subjects) {
    std::multiset<std::string> messages;
    for (const auto& [folder, folderMessages] : *source_)
      for (const std::string& message : folderMessages)
        for (const char* subject : subjects)
          if (message.find(std::string("Subject: ") + subject + "\n") != std::string::npos &&
              std::find(messages.begin(), messages.end(), message) == messages.end())
            messages.insert(message);
    return messages;
  }

  // Splits by size need a source of at least 30 MB: one large message more.
  static void AddLargeMessage() {
    // Letters drawn at random pack to about three quarters: stored twice (the
    // original and its text body), they make the file large enough.
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+/";
    std::string body;
    // A fixed start value gives the same body in every run.
    std::uint32_t random = 12345;
    while (body.size() < 24u * 1024 * 1024) {
      for (int i = 0; i < 75; ++i) {
        random = random * 1664525u + 1013904223u;
        // The top 6 of the 32 bits give an index from 0 to 63, which fits the 64 letters. They
        // include neither a space nor >, so no body line can look like a separator or a quoted
        // one.
        body += kLetters[random >> 26];
      }
      body += '\n';
    }
    const std::string large =
        Message("large", "Ann <ann@example.com>", "Date: Mon, 5 Jan 2015 10:00:00 +0000\n", body);
    // Kept outside src, so the large message goes into large.nsf alone and mail.nsf stays as it
    // was. Its file is called Inbox too, so it lands in the same folder as the small messages,
    // where `source_` records it.
    WriteFile(dir_->Path() / "large" / "Inbox", Mbox({large}));
    (*source_)["Inbox"].insert(large);
    const CliResult imported =
        RunStore({"import", Q(*dir_ / "large.nsf"), Q(*dir_ / "src"), Q(*dir_ / "large")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
  }

  static TempDir* dir_;
  static std::map<std::string, std::multiset<std::string>>* source_;
};

TempDir* MailSplitRoundTripTest::dir_ = nullptr;
std::map<std::string, std::multiset<std::string>>* MailSplitRoundTripTest::source_ = nullptr;

TEST_F(MailSplitRoundTripTest, EverySplitGivesBackTheSelectedMessages) {
  // Picked by subject instead of copying `source_`, so the set is the same whether or not the
  // large message has been added by then.
  const std::multiset<std::string> everything = Distinct({"i1", "i2", "shared", "s1", "a1"});
  struct Case {
    const char* name;
    QStringList args;
    std::multiset<std::string> expected;
  };
  // The expected sets follow from the dates and senders above: in 2019 lie i2 (June) and a1
  // (February); 2015 holds i1 and shared, 2021 holds s1; Ben sent i2 and a1.
  const std::vector<Case> cases = {
      {"folders", {"--mode", "folders"}, everything},
      {"per-folder", {"--mode", "per-folder"}, {}},  // filled below: each folder on its own
      {"date", {"--mode", "date", "--range", "2019-01-01..2019-12-31"}, Distinct({"i2", "a1"})},
      {"per-range",
       {"--mode", "per-range", "--range", "2015-01-01..2015-12-31", "--range", "2021-01-01..2021-12-31"},
       Distinct({"i1", "shared", "s1"})},
      {"sender", {"--mode", "sender", "--sender", "ben@example.com"}, Distinct({"i2", "a1"})},
  };
  for (const Case& test : cases) {
    const std::multiset<std::string> exported = SplitAndCheck(test.name, test.args);
    if (std::string(test.name) == "per-folder") {
      // A document in two folders goes into each folder's database.
      EXPECT_EQ(exported.size(), everything.size() + 1) << test.name;
    } else {
      EXPECT_EQ(exported, test.expected) << test.name;
    }
  }
}

}  // namespace

TEST_F(MailSplitRoundTripTest, SplitBySizeGivesBackEveryMessage) {
  // Must come first: it makes large.nsf and adds the message to `source_`, which both
  // SplitAndCheck and Distinct read.
  AddLargeMessage();
  const std::multiset<std::string> exported =
      SplitAndCheck("size", {"--mode", "size", "--size", "30", "--unit", "MB"}, "large.nsf");
  EXPECT_EQ(exported, Distinct({"i1", "i2", "shared", "s1", "a1", "large"}));
}
