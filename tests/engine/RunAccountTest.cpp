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
    EXPECT_TRUE(account.EndMessage().contains(QStringLiteral("but %1 documents were not saved").arg(c.expected)))
        << c.name;
  }
}

}  // namespace
