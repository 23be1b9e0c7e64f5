// Opening the source and listing its folders and well-known views.

#include <QFile>
#include <QFileInfo>

#include "MailboxBuilder.h"
#include "SplitTestBase.h"
#include "engine/FileInfoPage.h"
#include "engine/SourceScan.h"
#include "store/StoreWriter.h"

namespace {

// Stands in for the page the scan reports to. Statuses and messages are appended, so a test can
// check their order and number, while the file name, size and total keep just the last text set.
// The message style is dropped.
class RecordingFileInfoPage : public FileInfoPage {
 public:
  void SetStatusText(const QString& text) override { statuses.append(text); }
  void SetFileName(const QString& text) override { fileName = text; }
  void SetFileSize(const QString& text) override { fileSize = text; }
  void SetTotal(const QString& text) override { total = text; }
  void EnableButtons() override { buttonsEnabled = true; }
  void ShowMessage(const QString& text, MessageStyle) override { messages.append(text); }

  QStringList statuses, messages;
  QString fileName, fileSize, total;
  // Starts false and is set by EnableButtons() alone, so a true value after a scan proves that the
  // scan gave the buttons back.
  bool buttonsEnabled = false;
};

class SourceScanTest : public SplitTestBase {
 protected:
  // The source file must be complete on disk before this call, which is why the tests let their
  // MailboxBuilder go out of scope first. Nothing is asserted here, so the tests of refused
  // sources can use it too.
  void Scan() {
    app_.m_sourcePath = SourcePath();
    app_.m_session.Initialize(800, 0, nullptr, true, nullptr);
    RunOpenAndScan(page_);
  }
  // Keeps the list order, so comparing the result checks the order of the records as well as their
  // content. Note IDs are left out and compared separately where they matter.
  std::vector<std::pair<QString, bool>> Records() const {
    std::vector<std::pair<QString, bool>> records;
    for (const FolderRecord& r : app_.m_folders) records.emplace_back(r.name, r.hasDocuments);
    return records;
  }
  RecordingFileInfoPage page_;
};

// Files each mail in the one given folder or view, so every call adds to a single count.
void AddMails(MailboxBuilder& box, NOTEID view, int count) {
  for (int i = 0; i < count; ++i) box.Mail(TestMail(), {view});
}

TEST_F(SourceScanTest, ListsFoldersAndSpecialViewsWithAllDocumentsLast) {
  NOTEID allView = 0;
  {
    MailboxBuilder box(SourcePath());
    AddMails(box, box.Folder("Work"), 3);
    box.Folder("Work\\Old");
    AddMails(box, box.View("($Sent)"), 2);
    allView = box.View("($All)");
    AddMails(box, allView, 5);
    AddMails(box, box.View("Other view"), 4);
    // This view and the two beside it hold mail, so their absence from the records comes from
    // their name or kind and not from being empty.
    AddMails(box, box.View("($sent)"), 1);             // the case differs
    AddMails(box, box.View("($Drafts)", 1), 1);        // not a plain view
    box.Finish();
  }
  Scan();
  // An empty folder is still listed, with false beside it: "Work\\Old" got no mail.
  EXPECT_EQ(Records(), (std::vector<std::pair<QString, bool>>{{QStringLiteral("Work"), true},
                                                              {QStringLiteral("Work\\Old"), false},
                                                              {QStringLiteral("($Sent)"), true},
                                                              {QStringLiteral("($All)"), true}}));
  EXPECT_EQ(app_.m_folders.back().noteId, allView);
  // The mailbox got 3 + 2 + 5 + 4 + 1 + 1 = 16 mails, but the total shown is the 5 filed in
  // ($All).
  EXPECT_EQ(page_.total, QStringLiteral("5"));
  EXPECT_EQ(page_.fileName, SourcePath());
  EXPECT_EQ(page_.fileSize, QString::number(QFileInfo(SourcePath()).size()));
  // Comparing the whole list also fixes the end: with no damaged folder the last status is empty,
  // which clears the line.
  EXPECT_EQ(page_.statuses,
            (QStringList{QStringLiteral("Opening Database...."), QStringLiteral("Processing Folders...."), QString()}));
  EXPECT_TRUE(page_.messages.isEmpty());
  EXPECT_TRUE(page_.buttonsEnabled);
}

TEST_F(SourceScanTest, TwoAllDocumentsViewsGiveOneRecordWithTheLastNoteId) {
  NOTEID second = 0;
  {
    MailboxBuilder box(SourcePath());
    AddMails(box, box.View("($All)"), 2);
    // The first view holds 2 mails and this one none. The single record takes its note ID from
    // this one but keeps hasDocuments true from the first, and the total follows this one, so it
    // reads 0.
    second = box.View("($All)");
    box.Finish();
  }
  Scan();
  // Must be an ASSERT, since the lines below index the list.
  ASSERT_EQ(app_.m_folders.size(), 1u);
  EXPECT_EQ(app_.m_folders[0].noteId, second);
  EXPECT_TRUE(app_.m_folders[0].hasDocuments);
  EXPECT_EQ(page_.total, QStringLiteral("0"));
}

TEST_F(SourceScanTest, LongNamesAreCutAt511CodeUnitsAndOthersPassWhole) {
  const std::string longName(600, 'L');
  // 18 bytes of UTF-8 become 13 UTF-16 code units, the emoji taking two of them, so a name damaged
  // in conversion would not compare equal.
  const std::string unicode = "Archiv \xC3\xA4\xC3\xB6\xC3\xBC \xF0\x9F\x93\x81";  // umlauts and an emoji
  {
    MailboxBuilder box(SourcePath());
    box.Folder(longName);
    box.Folder(unicode);
    box.Finish();
  }
  Scan();
  ASSERT_EQ(app_.m_folders.size(), 2u);
  // Of the 600 letters the last 89 are dropped.
  EXPECT_EQ(app_.m_folders[0].name, QString(511, QLatin1Char('L')));
  EXPECT_EQ(app_.m_folders[1].name, QString::fromUtf8(unicode.c_str()));
}

TEST_F(SourceScanTest, ADamagedFolderDesignIsPassedOverAndNamed) {
  NOTEID broken = 0;
  {
    MailboxBuilder box(SourcePath());
    AddMails(box, box.Folder("Inbox"), 2);
    // Sits between two good folders, so finding "Work" in the records shows that the scan goes on
    // after the damage.
    broken = box.Folder("Broken");
    AddMails(box, box.Folder("Work"), 1);
    AddMails(box, box.View("($All)"), 3);
    box.Finish();
  }
  // Done after the builder has finished and before the scan. If the damage could not be made, the
  // rest would test a sound file, so the test stops here.
  ASSERT_EQ(store::DamageNote(SourcePath().toStdString(), broken, store::Damage::Header), LNNOERROR);
  Scan();
  EXPECT_EQ(Records(), (std::vector<std::pair<QString, bool>>{{QStringLiteral("Inbox"), true},
                                                              {QStringLiteral("Work"), true},
                                                              {QStringLiteral("($All)"), true}}));
  EXPECT_EQ(page_.total, QStringLiteral("3"));
  EXPECT_EQ(DamagedFolderNames(), QStringList{QStringLiteral("Broken")});
  EXPECT_EQ(page_.statuses.last(), QStringLiteral("Damaged folders passed over: Broken"));
}

TEST_F(SourceScanTest, AFileThatIsNotAMailDatabaseIsReportedAndTheButtonsComeBack) {
  QFile file(SourcePath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("plain text, not a mail database");
  // Closing flushes the buffered text, so the scan reads the full file.
  file.close();
  Scan();
  // The list comparison also demands that exactly one message is shown.
  EXPECT_EQ(page_.messages, QStringList{QStringLiteral("Database cannot be Opened\n\n'") + SourcePath() +
                                        QStringLiteral("' is not a mail database that can be opened")});
  EXPECT_EQ(page_.m_openStatus, LNERR_NOT_A_DATABASE);
  // No folder status follows, so the run ended at the failed open. The empty file name and folder
  // list below agree with that.
  EXPECT_EQ(page_.statuses, QStringList{QStringLiteral("Opening Database....")});
  EXPECT_TRUE(page_.fileName.isEmpty());
  EXPECT_TRUE(app_.m_folders.empty());
  EXPECT_TRUE(page_.buttonsEnabled);
}

TEST_F(SourceScanTest, ASourceWithAJournalBesideItIsRefusedWithWhatToDo) {
  {
    MailboxBuilder box(SourcePath());
    AddMails(box, box.Folder("Work"), 2);
    box.Finish();
  }
  const QString journal = SourcePath() + QStringLiteral("-journal");
  QFile stray(journal);
  ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
  stray.write(QByteArray(512, '\x7f'));
  stray.close();
  QFile source(SourcePath());
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  // Taken after the journal is in place and before the scan, so a later difference can only come
  // from the scan.
  const QByteArray before = source.readAll();
  source.close();

  Scan();
  EXPECT_EQ(page_.m_openStatus, LNERR_HOT_JOURNAL);
  ASSERT_EQ(page_.messages.size(), 1);
  EXPECT_TRUE(page_.messages[0].startsWith(QStringLiteral("Database cannot be Opened\n\n")));
  EXPECT_TRUE(page_.messages[0].contains(journal));
  EXPECT_TRUE(page_.messages[0].contains(QStringLiteral("tessaro-store recover")));
  EXPECT_TRUE(app_.m_folders.empty());
  // The file was closed after the first read, so opening it again reads from the start.
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  // Compared inside EXPECT_TRUE, so a mismatch prints the short text and not two whole databases.
  EXPECT_TRUE(source.readAll() == before) << "the source is left as it was";
  // A deleted journal is caught as well, because QFile gives size 0 for a file that does not
  // exist.
  EXPECT_EQ(QFile(journal).size(), 512) << "and its journal too";
}

}  // namespace
