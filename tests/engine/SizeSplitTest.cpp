// The size run: parts whose files stay within the split size, a part of its
// own for a larger document, numbering, duplicates across the chain,
// failures and Stop.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "MailboxBuilder.h"
#include "RecordingPages.h"
#include "SplitTestBase.h"
#include "engine/SizeSplit.h"
#include "engine/StoreText.h"
#include "store/LNDocument.h"

namespace {

const QString kStamp = QStringLiteral("14-12-2026-9-5-3");

// The number runs straight into the stamp: part 1 is splitsizebased114-12-2026-9-5-3.nsf, where 14
// is the day. It fits only runs made before a test moves the clock.
QString ChainFile(int number) {
  return QStringLiteral("splitsizebased") + QString::number(number) + kStamp + QStringLiteral(".nsf");
}

class SizeSplitTest : public SplitTestBase {
 protected:
  // Inbox: m1, m2, m3, all of the same size; Archive: m2 again, m4.
  void MakeMailbox() {
    // Four distinct mails with five folder entries, so a run that missed the duplicate would save
    // five documents.
    MailboxBuilder box(SourcePath());
    const NOTEID inbox = box.Folder("Inbox");
    const NOTEID archive = box.Folder("Archive");
    box.Mail(MailWithSubject("m1"), {inbox});
    box.Mail(MailWithSubject("m2"), {inbox, archive});
    box.Mail(MailWithSubject("m3"), {inbox});
    box.Mail(MailWithSubject("m4"), {archive});
    box.Finish();
  }

  // The size of one mail as the store counts it.
  std::uint32_t MailSize() {
    // Reads the source through app_, so OpenSource() has to come first. The first Inbox mail can
    // stand for the rest because they are all of one size.
    LNViewFolder inbox;
    app_.m_sourceDb.GetViewFolder(ToStoreText(QStringLiteral("Inbox")), &inbox);
    inbox.Open(0);
    LNDocument doc;
    inbox[0].GetDocument(&doc);
    doc.Open(0);
    const std::uint32_t size = doc.GetSize();
    doc.Close();
    inbox.Close();
    return size;
  }

  // Resets the page for a fresh run but leaves m_databaseNumber alone, which is what lets the
  // numbering test see the count go on. The caller sets m_running to 1, and the run itself brings
  // it back to 0.
  void Run(std::uint64_t splitSize) {
    page_.m_folderTree = &tree_;
    page_.m_outputDir = OutputDir();
    page_.m_splitSize = splitSize;
    page_.m_currentSize = 0;
    page_.m_startNewDatabase = true;
    app_.m_running = 1;
    RunSizeSplit(page_);
  }

  // Gives an empty list when the part has no such folder.
  std::vector<std::string> Chain(int number, const char* folder) {
    const auto contents = FolderContents(ChainFile(number));
    const auto found = contents.find(QString::fromLatin1(folder));
    return found == contents.end() ? std::vector<std::string>{} : found->second;
  }

  RecordingSizePage page_;
};

TEST_F(SizeSplitTest, EveryPartsFileStaysWithinTheSplitSize) {
  constexpr int kMails = 24;
  {
    MailboxBuilder box(SourcePath());
    const NOTEID inbox = box.Folder("Inbox");
    for (int i = 0; i < kMails; ++i) {
      TestMail mail = MailWithSubject("m");
      // For i = 0, 1, 2, 3 this gives 30000, 110000, 190000 and 50000 bytes.
      mail.bodyBytes = 30000 + (i * 37 % 11) * 20000;  // 30 to 230 kB, in no order
      box.Mail(mail, {inbox});
    }
    box.Finish();
  }
  OpenSource();
  constexpr std::uint64_t kSplit = 1200000;
  Run(kSplit);
  const QStringList parts = OutputFiles();
  // The 24 bodies add up to 3,000,000 bytes, 2.5 times the split size, so three parts are the
  // least to expect.
  ASSERT_GE(parts.size(), 3);
  std::size_t documents = 0;
  for (const QString& part : parts) {
    const std::uint64_t bytes = QFileInfo(QDir(OutputDir()).filePath(part)).size();
    EXPECT_LE(bytes, kSplit) << part.toStdString();
    // The last part has to pass this too, although it only gets what is left over. Changing the
    // number or sizes of the mails can leave it under 400,000 bytes and fail the test.
    EXPECT_GT(bytes, kSplit / 3) << part.toStdString() << ": a part is filled, not closed early";
    documents += DocumentCount(part);
  }
  EXPECT_EQ(documents, static_cast<std::size_t>(kMails)) << "each document once";
  EXPECT_TRUE(page_.Rows().filter(QStringLiteral("larger than the split size")).isEmpty());
}

TEST_F(SizeSplitTest, ADocumentLargerThanTheSplitSizeGetsAPartOfItsOwn) {
  {
    MailboxBuilder box(SourcePath());
    const NOTEID inbox = box.Folder("Inbox");
    box.Mail(MailWithSubject("small before"), {inbox});
    TestMail big = MailWithSubject("big");
    big.bodyBytes = 1500000;
    box.Mail(big, {inbox});
    box.Mail(MailWithSubject("small after"), {inbox});
    box.Finish();
  }
  OpenSource();
  Run(1000000);
  EXPECT_EQ(Chain(0, "Inbox"), (std::vector<std::string>{"small before"}));
  EXPECT_EQ(Chain(1, "Inbox"), (std::vector<std::string>{"big"}));
  // Part 0 still has room for this mail, but the chain only moves forward, and the part with the
  // big document takes nothing more.
  EXPECT_EQ(Chain(2, "Inbox"), (std::vector<std::string>{"small after"}));
  const QStringList named = page_.Rows().filter(QStringLiteral("larger than the split size"));
  ASSERT_EQ(named.size(), 1);
  EXPECT_TRUE(named[0].endsWith(QDir(OutputDir()).filePath(ChainFile(1)))) << named[0].toStdString();
  EXPECT_TRUE(LogText().contains(named[0]));
  // Part 1 is left out because its one document is already over the limit.
  for (int part : {0, 2}) EXPECT_LE(QFileInfo(QDir(OutputDir()).filePath(ChainFile(part))).size(), 1000000);
}

TEST_F(SizeSplitTest, AMailInTwoFoldersIsCopiedOnceIntoTheDatabaseCurrentWhenFirstMet) {
  MakeMailbox();
  OpenSource();
  Run(MailSize());  // smaller than any part: a part per mail
  EXPECT_EQ(Chain(0, "Inbox"), (std::vector<std::string>{"m1"}));
  EXPECT_EQ(Chain(1, "Inbox"), (std::vector<std::string>{"m2"}));
  EXPECT_EQ(Chain(2, "Inbox"), (std::vector<std::string>{"m3"}));
  // Archive lists m2 as well, but it was saved in part 1, so only m4 is copied here and no fifth
  // part appears.
  EXPECT_EQ(Chain(3, "Archive"), (std::vector<std::string>{"m4"}));
  EXPECT_EQ(OutputFiles().size(), 4);
  EXPECT_EQ(page_.Messages(), QStringList{QStringLiteral(
                                  "Splitting process for selected file has been done successfully.")});
  EXPECT_EQ(page_.Rows().last(), QStringLiteral("Work Completed !!!"));
  EXPECT_TRUE(LogText().contains(QStringLiteral("Selected option:\tSplit by size\r\n")));
  EXPECT_TRUE(page_.sizeBoxEnabled);
}

TEST_F(SizeSplitTest, NumberingGoesOnAcrossRunsOfTheSamePage) {
  MakeMailbox();
  OpenSource();
  // 2^40 bytes is far more than the mailbox holds, so each run makes a single part.
  Run(1ull << 40);
  SetClock(now_.addSecs(1));
  Run(1ull << 40);
  // The second name is written out because both its number and its stamp differ: number 1, then
  // the clock one second on.
  EXPECT_EQ(OutputFiles(), (QStringList{ChainFile(0), QStringLiteral("splitsizebased114-12-2026-9-5-4.nsf")}));
  EXPECT_EQ(page_.m_databaseNumber, 2);
}

TEST_F(SizeSplitTest, FirstDatabaseThatCannotBeCreatedEndsTheRunQuietly) {
  MakeMailbox();
  OpenSource();
  page_.m_folderTree = &tree_;
  // Set up by hand because Run() would put the existing output folder here.
  page_.m_outputDir = OutputDir() + QStringLiteral("/missing");
  page_.m_splitSize = 1000;
  page_.m_startNewDatabase = true;
  app_.m_running = 1;
  RunSizeSplit(page_);
  EXPECT_TRUE(page_.Messages().isEmpty());
  const QStringList rows = page_.Rows();
  ASSERT_GE(rows.size(), 2);
  EXPECT_TRUE(rows[rows.size() - 2].startsWith(QStringLiteral("Database not created: ")));
  EXPECT_EQ(rows.last(), QStringLiteral("Reason: the folder '") + OutputDir() +
                             QStringLiteral("/missing' does not exist"));
  EXPECT_FALSE(LogText().contains(QStringLiteral("Work Completed")));
  EXPECT_EQ(app_.m_running.load(), 0);
}

TEST_F(SizeSplitTest, ALaterDatabaseThatCannotBeCreatedEndsTheWalk) {
  MakeMailbox();
  OpenSource();
  // Takes the name of part 1 before the run starts. Part 0 is made and gets m1, then m2 needs the
  // blocked name and the walk ends there, before m3 and the Archive folder.
  QFile blocker(QDir(OutputDir()).filePath(ChainFile(1)));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Run(MailSize());
  const QStringList rows = page_.Rows();
  const qsizetype failed = rows.indexOf(QStringLiteral("Database cannot be created: ") + blocker.fileName());
  ASSERT_GE(failed, 0) << rows.join('\n').toStdString();
  // value() returns an empty string past the end, so a missing reason row fails the comparison
  // instead of reading out of range.
  EXPECT_EQ(rows.value(failed + 1), QStringLiteral("Reason: a file named '") + blocker.fileName() +
                                        QStringLiteral("' exists already"));
  EXPECT_TRUE(rows.filter(QStringLiteral("Processing Folder: Archive")).isEmpty());
  EXPECT_EQ(Chain(0, "Inbox"), (std::vector<std::string>{"m1"}));
  EXPECT_TRUE(LogText().contains(QStringLiteral("Work Completed!!!!")));
}

TEST_F(SizeSplitTest, StopDuringAFolderClosesTheRunAsFinished) {
  MakeMailbox();
  OpenSource();
  // The hook is called from within the run as the row is added, so no second thread is needed. The
  // stop arrives before a mail of the folder is copied, which is why the database is still empty
  // and gets removed.
  page_.onRow = [this](const QString& row) {
    if (row == QStringLiteral("Processing Folder: Inbox")) app_.m_continue = 0;
  };
  Run(1ull << 40);
  EXPECT_TRUE(OutputFiles().isEmpty()) << "the database that the stop left empty is removed";
  EXPECT_EQ(page_.Rows().filter(QStringLiteral("Stopped: the empty database was removed: ")).size(), 1);
  EXPECT_TRUE(page_.Rows().filter(QStringLiteral("Total Items Found")).isEmpty());
  EXPECT_EQ(
      page_.Messages(),
      QStringList{QStringLiteral("Splitting process for selected file was stopped before it was done.")});
  EXPECT_EQ(page_.Rows().last(),
            QStringLiteral("Splitting process for selected file was stopped before it was done"));
  // The stop flag is set back, so the next run does not start out stopped.
  EXPECT_EQ(app_.m_continue.load(), 1);
}

}  // namespace
