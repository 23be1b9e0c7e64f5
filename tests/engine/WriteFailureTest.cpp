// A full or failing disk under a split: every document the log and the report
// call saved is in the output, the output opens, the source is untouched, and
// the run says that it failed and why.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>
#include <set>

#include "FailingVfs.h"
#include "MailboxBuilder.h"
#include "RecordingPages.h"
#include "SplitTestBase.h"
#include "engine/FolderSplit.h"
#include "engine/StoreText.h"
#include "store/LNNotesSession.h"
#include "store/StoreRecovery.h"
#include "store/StoreWriter.h"

namespace {

// More documents than one batch holds, so that a run commits in the middle
// and again when it closes its output.
constexpr int kMails = 4500;

class WriteFailureTest : public SplitTestBase {
 protected:
  WriteFailureTest() : vfs_("/out/") {}

  void MakeMailbox() {
    MailboxBuilder box(SourcePath());
    const NOTEID inbox = box.Folder("Inbox");
    const NOTEID work = box.Folder("Work");
    for (int i = 0; i < kMails; ++i) {
      TestMail mail = MailWithSubject("m");
      mail.bodyBytes = 64;
      sourceIds_.push_back(box.Mail(mail, {i % 2 == 0 ? inbox : work}));
    }
    box.Finish();
  }

  // A selected-folders run into a fresh output folder, under its own stamp.
  void Run(int runNumber) {
    QDir(OutputDir()).removeRecursively();
    QDir().mkpath(OutputDir());
    SetClock(QDateTime(QDate(2026, 12, 14), QTime(9, 5, runNumber)));
    page_ = std::make_unique<RecordingOutputPage>();
    app_.m_savePageFrom = 130;
    app_.m_singleOutput = 1;
    page_->m_folderTree = &tree_;
    page_->m_outputDir = OutputDir();
    app_.m_continue = 1;
    app_.m_running = 1;
    RunChosenSplit(*page_);
  }

  // Source note IDs of the copies the log calls saved: item blocks with a new
  // note ID, less the items it names as not saved.
  std::set<NOTEID> SavedByLog() const {
    const QString log = LogText();
    std::set<NOTEID> saved;
    static const QRegularExpression kItem(
        QStringLiteral("Item ID:\\t(\\d+)\\r\\n[^\\r]*\\r\\nSaving Item Id:\\t(\\d+)"));
    for (auto match = kItem.globalMatch(log); match.hasNext();) {
      const auto m = match.next();
      if (m.captured(2).toUInt() != 0) saved.insert(m.captured(1).toUInt());
    }
    static const QRegularExpression kLost(QStringLiteral("ERROR:Item not saved:\\t(\\d+)"));
    for (auto match = kLost.globalMatch(log); match.hasNext();)
      saved.erase(match.next().captured(1).toUInt());
    return saved;
  }

  // The "Items Save" of each folder's last row in the log list: its summary,
  // or the row that shows its committed count after a failed write.
  std::uint64_t SavedByFolderRows() const {
    static const QRegularExpression kSaved(QStringLiteral("Items Save: (\\d+)"));
    static const QRegularExpression kCorrected(QStringLiteral("^After the failed write, folder (.*): Total"));
    std::map<QString, std::uint64_t> saved;
    QString folder;
    for (const QString& row : page_->Rows()) {
      if (row.startsWith(QStringLiteral("Processing Folder: "))) folder = row.mid(19);
      const auto corrected = kCorrected.match(row);
      const auto count = kSaved.match(row);
      if (count.hasMatch())
        saved[corrected.hasMatch() ? corrected.captured(1) : folder] = count.captured(1).toULongLong();
    }
    std::uint64_t total = 0;
    for (const auto& [name, count] : saved) total += count;
    return total;
  }

  std::set<std::string> SourceUnids(const std::set<NOTEID>& ids) const {
    LNNotesSession session;
    session.Initialize();
    LNDatabase db;
    session.GetDatabase(ToStoreText(SourcePath()), &db);
    db.Open();
    std::set<std::string> unids;
    for (NOTEID id : ids) unids.insert(store::InspectNote(db, id).unid);
    db.Close();
    return unids;
  }

  QByteArray SourceBytes() const {
    QFile file(SourcePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  FailingVfs vfs_;
  std::unique_ptr<RecordingOutputPage> page_;
  std::vector<NOTEID> sourceIds_;
};

struct FailureCase {
  const char* name;
  FailingVfs::Op op;
  int n;
  int code;
  bool endsRun;      // false: the failure hits the creation of the output
  bool losesCopies;  // copies written but not yet committed are lost
};

TEST_F(WriteFailureTest, SavedMeansCommittedWhereverTheDiskFails) {
  MakeMailbox();
  OpenSource();
  const QByteArray sourceBefore = SourceBytes();

  vfs_.Arm(FailingVfs::Op::Write, 0, SQLITE_OK);
  Run(0);
  ASSERT_TRUE(page_->m_writeFailure.isEmpty());
  ASSERT_EQ(page_->m_commitLedger.SavedInRun(), static_cast<std::uint64_t>(kMails));
  const std::vector<int> commits = vfs_.WritesAtCommits();
  // Creation, one batch in the middle of the copy, and the close.
  ASSERT_GE(commits.size(), 3u);
  const int created = commits[commits.size() - 3];
  const int batch = commits[commits.size() - 2];
  const int writes = vfs_.Writes();
  const int syncs = vfs_.Syncs();
  ASSERT_GT(batch, created + 1);
  ASSERT_GT(writes, batch + 1);

  // The journal's first write comes with a transaction's first change, the
  // rest at its commit.
  const FailureCase cases[] = {
      {"first write of the creation", FailingVfs::Op::Write, 1, SQLITE_FULL, false, false},
      {"first change of the output", FailingVfs::Op::Write, created + 1, SQLITE_FULL, true, false},
      {"last write of the batch commit", FailingVfs::Op::Write, batch, SQLITE_IOERR, true, true},
      {"first change after the batch commit", FailingVfs::Op::Write, batch + 1, SQLITE_FULL, true, false},
      {"last write of the closing commit", FailingVfs::Op::Write, writes, SQLITE_FULL, true, true},
      {"sync at close", FailingVfs::Op::Sync, syncs, SQLITE_IOERR, true, false},
  };
  int runNumber = 1;
  for (const FailureCase& c : cases) {
    vfs_.Arm(c.op, c.n, c.code);
    Run(runNumber++);
    vfs_.Disarm();
    // A disk that refuses every write also refuses the rollback at close: the
    // output keeps its journal, and recovery brings it back to its last commit.
    for (const QString& output : OutputFiles()) {
      const std::string path = QDir(OutputDir()).filePath(output).toStdString();
      if (!QFileInfo::exists(QString::fromStdString(path + "-journal"))) continue;
      store::JournalRecovery recovery;
      EXPECT_EQ(store::RecoverJournal(path, &recovery), LNNOERROR) << c.name;
    }

    const std::uint64_t reported = page_->m_commitLedger.SavedInRun();
    const std::set<NOTEID> savedByLog = SavedByLog();
    EXPECT_EQ(savedByLog.size(), reported) << c.name;
    EXPECT_EQ(SavedByFolderRows(), reported) << c.name << ": the log list's per-folder counts";
    const QStringList outputs = OutputFiles();
    std::set<std::string> present;
    for (const QString& output : outputs) {
      const std::vector<std::string> unids = Unids(QDir(OutputDir()).filePath(output));  // the output opens
      EXPECT_EQ(unids.size(), reported) << c.name;
      present.insert(unids.begin(), unids.end());
    }
    for (const std::string& unid : SourceUnids(savedByLog)) EXPECT_EQ(present.count(unid), 1u) << c.name;
    EXPECT_EQ(SourceBytes(), sourceBefore) << c.name;
    if (!c.endsRun) continue;

    EXPECT_FALSE(page_->m_writeFailure.isEmpty()) << c.name;
    EXPECT_EQ(page_->m_writeFailure.startsWith(QStringLiteral("Disk is full")), c.code == SQLITE_FULL)
        << c.name;
    EXPECT_EQ(page_->m_commitLedger.LostInRun() != 0, c.losesCopies) << c.name;
    EXPECT_GE(app_.m_errorCount, page_->m_commitLedger.LostInRun()) << c.name;
    EXPECT_EQ(outputs.isEmpty(), reported == 0) << c.name << ": an output holding nothing is removed";
    ASSERT_FALSE(page_->Messages().isEmpty()) << c.name;
    EXPECT_TRUE(page_->Messages().back().startsWith(QStringLiteral("Splitting process failed: "))) << c.name;
    EXPECT_EQ(page_->Rows().back() + QLatin1Char('.'), page_->Messages().back()) << c.name;
    EXPECT_TRUE(
        LogText().contains(QStringLiteral("ERROR:Database cannot be written: ") + page_->m_writeFailure))
        << c.name;
  }
}

}  // namespace
