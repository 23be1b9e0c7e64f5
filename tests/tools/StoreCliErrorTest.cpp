// Bad input to tessaro-store: a non-zero exit, a clear message on stderr,
// and no file made or changed.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "StoreCli.h"

namespace {

// Gives each test a new directory with a store made by the template command and a text file that
// is no store, so a test that changes them can't affect the next.
class StoreCliErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    store_ = dir_.filePath("store.nsf");
    ASSERT_EQ(StoreCli::Run({"template", store_}).exitCode, 0);
    text_ = dir_.filePath("notes.txt");
    WriteFile(text_, "not a store\n");
  }

  // Returns void because ASSERT_TRUE needs that. A failure ends only this helper, not SetUp. The
  // QFile closes on return, so the bytes are on disk before a command looks at them.
  static void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // Gives empty bytes when the file can't be opened.
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
  QString store_;
  QString text_;
};

TEST_F(StoreCliErrorTest, BadInputFailsWithAClearMessage) {
  // Only a path; no file is ever made there.
  const QString missing = dir_.filePath("missing.nsf");
  struct Case {
    const char* name;
    QStringList args;
    // 2 for a command line that is refused, 1 for a well-formed one that fails on its file, view
    // or note.
    int exitCode;
    std::string message;  // a part of what stderr says
  };
  // 4294967296 is 2^32, one more than 32 bits can hold. 0x186a0 is 100000, so that case also shows
  // that IDs may be given in hexadecimal while messages print them in decimal.
  const std::vector<Case> cases = {
      {"no command", {}, 2, "Usage: tessaro-store"},
      {"unknown command", {"split", store_}, 2, "unknown command \"split\""},
      {"unknown option", {"info", store_, "--verbose"}, 2, "unknown option --verbose"},
      {"flag with a value", {"info", store_, "--json=yes"}, 2, "--json takes no value"},
      {"missing file argument", {"info"}, 2, "missing arguments"},
      {"extra argument", {"info", store_, "more"}, 2, "unexpected argument \"more\""},
      {"missing file", {"info", missing}, 1, "cannot open " + missing.toStdString()},
      {"not a store", {"docs", text_, "--json"}, 1, "cannot open " + text_.toStdString()},
      {"a directory", {"info", dir_.path()}, 1, "cannot open"},
      {"no such folder", {"docs", store_, "--folder", "Nowhere"}, 1, "no view or folder named \"Nowhere\""},
      {"NOTEID not a number", {"show", store_, "abc"}, 2, "NOTEID must be a note ID"},
      {"NOTEID zero", {"show", store_, "0"}, 2, "NOTEID must be a note ID"},
      {"NOTEID beyond 32 bits", {"show", store_, "4294967296"}, 2, "NOTEID must be a note ID"},
      {"no such note", {"show", store_, "99996"}, 1, "no note with ID 99996"},
      {"damage of no such note", {"damage", store_, "0x186a0", "header"}, 1, "no note with ID 100000"},
      {"damage of an unknown part", {"damage", store_, "4", "footer"}, 2, "\"header\" or \"body\""},
      {"damage of a missing file", {"damage", missing, "4", "body"}, 1, "cannot damage"},
      {"too few mails",
       {"demo", dir_.filePath("few.nsf"), "--mails", "10"},
       2,
       "--mails takes a whole number"},
      {"mails not a number",
       {"demo", dir_.filePath("nan.nsf"), "--mails", "many"},
       2,
       "--mails takes a whole number"},
      {"negative target", {"demo", dir_.filePath("neg.nsf"), "--target-mb", "-5"}, 2, "--target-mb takes"},
      {"option without value", {"demo", dir_.filePath("none.nsf"), "--seed"}, 2, "--seed needs a value"},
      {"template into a missing folder",
       {"template", dir_.filePath("no/such/dir/t.nsf")},
       1,
       "cannot create"},
  };
  // Taken after SetUp and before the first command. Only names at the top level are compared,
  // which is enough for the nested template path too: creating its folders would add "no".
  const QStringList before = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  for (const Case& c : cases) {
    const StoreCliResult result = StoreCli::Run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    EXPECT_NE(result.err.toStdString().find(c.message), std::string::npos)
        << c.name << ": " << result.err.toStdString();
    // Errors belong on stderr alone, so a reader of stdout never takes a message for data.
    EXPECT_TRUE(result.out.isEmpty()) << c.name << ": " << result.out.toStdString();
  }
  // None of them left a file behind.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// Runs both creating commands against a store and against a foreign file, so the refusal can't
// depend on what the existing file holds.
TEST_F(StoreCliErrorTest, NewStoresNeverOverwriteAFile) {
  struct Case {
    const char* name;
    QStringList args;
    // The file in the way, whose bytes are compared before and after.
    QString path;
  };
  const std::vector<Case> cases = {
      {"template over a store", {"template", store_}, store_},
      {"demo over a store", {"demo", store_, "--mails", "50"}, store_},
      {"template over another file", {"template", text_}, text_},
      {"demo over another file", {"demo", text_}, text_},
  };
  for (const Case& c : cases) {
    // Read anew for each case, since several cases share a file.
    const QByteArray before = ReadFile(c.path);
    const StoreCliResult result = StoreCli::Run(c.args);
    EXPECT_EQ(result.exitCode, 1) << c.name;
    EXPECT_NE(result.err.toStdString().find("exists"), std::string::npos)
        << c.name << ": " << result.err.toStdString();
    EXPECT_EQ(ReadFile(c.path), before) << c.name;
  }
}

TEST(StoreCliHelp, HelpNamesEveryCommand) {
  // Help asked for after a command must still list all commands, on stdout and with exit code 0.
  for (const QStringList& args : {QStringList{"--help"}, QStringList{"demo", "--help"}}) {
    const StoreCliResult result = StoreCli::Run(args);
    EXPECT_EQ(result.exitCode, 0) << args.join(' ').toStdString();
    for (const char* command : {"template", "demo", "info", "docs", "show", "damage"}) {
      EXPECT_TRUE(result.out.contains(command)) << args.join(' ').toStdString() << " lacks " << command;
    }
  }
}

}  // namespace
