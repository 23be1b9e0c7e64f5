#include "engine/RunAccount.h"

#include <gtest/gtest.h>

namespace {

// A document lost in several databases: once per database for splits whose
// outputs each take their own share, once in all for the parts of a size split.
TEST(RunAccountTest, ALostDocumentCountsOncePerDatabaseOrOncePerRun) {
  struct Case {
    const char* name;
    bool oncePerRun;
    std::uint64_t expected;
  };
  for (const Case& c : {Case{"per database", false, 2}, Case{"size parts", true, 1}}) {
    RunAccount account;
    account.Begin(QStringLiteral("/logs/run.txt"));
    if (c.oncePerRun) account.CountLossesOncePerRun();
    account.DatabaseMade(QStringLiteral("/out/a.nsf"));
    account.DocumentNotSaved(40);
    account.DocumentNotSaved(40);  // met again in another folder of the same database
    account.DatabaseClosed(3);
    account.DatabaseMade(QStringLiteral("/out/b.nsf"));
    account.DocumentNotSaved(40);
    account.DatabaseClosed(2);
    account.End(false);
    EXPECT_EQ(account.DocumentsNotSaved(), c.expected) << c.name;
    EXPECT_EQ(account.DocumentsSaved(), 5u) << c.name;
    EXPECT_EQ(account.EndStyle(), WorkerPage::MessageStyle::Warning) << c.name;
    EXPECT_TRUE(account.EndMessage().contains(QStringLiteral("but %1 document").arg(c.expected)))
        << c.name;
  }
}

// The loss message names only what was lost, each count in its number.
TEST(RunAccountTest, TheLossMessageNamesWhatWasLostInItsNumber) {
  struct Case {
    std::uint64_t notSaved;
    int notMade;
    bool stopped;
    const char* loss;
  };
  const Case cases[] = {
      {1, 0, false, "has been done, but 1 document was not saved. See the log: /logs/run.txt"},
      {3, 0, false, "has been done, but 3 documents were not saved. See the log: /logs/run.txt"},
      {0, 1, false, "has been done, but 1 database was not made. See the log: /logs/run.txt"},
      {2, 2, true,
       "was stopped before it was done, but 2 documents were not saved and 2 databases were not made. See the log: "
       "/logs/run.txt"},
  };
  for (const Case& c : cases) {
    RunAccount account;
    account.Begin(QStringLiteral("/logs/run.txt"));
    account.DatabaseMade(QStringLiteral("/out/a.nsf"));
    for (std::uint64_t id = 0; id < c.notSaved; ++id) account.DocumentNotSaved(static_cast<NOTEID>(4 * id + 4));
    account.DatabaseClosed(1);
    for (int i = 0; i < c.notMade; ++i) account.DatabaseNotMade(QStringLiteral("/out/b%1.nsf").arg(i));
    account.End(c.stopped);
    EXPECT_EQ(account.EndMessage(), QStringLiteral("Splitting process for selected file ") + QLatin1String(c.loss))
        << c.loss;
  }
}

}  // namespace
