// A damaged folder that the selection covers is not passed over in silence:
// the run log warns, the page shows a row, and it counts as a warning.

#include <QDir>

#include "MailboxBuilder.h"
#include "RecordingPages.h"
#include "SplitTestBase.h"
#include "engine/DamagedFolders.h"
#include "engine/FolderSplit.h"
#include "store/StoreWriter.h"

namespace {

class DamagedFolderTest : public SplitTestBase {
 protected:
  // Folders "Inbox" and "Archive\Work" with a mail each, no all-documents
  // view; the design note of "Archive\Work" damaged.
  void MakeMailbox() {
    MailboxBuilder box(SourcePath());
    const NOTEID inbox = box.Folder("Inbox");
    box.Folder("Archive");
    const NOTEID work = box.Folder("Archive\\Work");
    box.Mail(MailWithSubject("kept"), {inbox});
    box.Mail(MailWithSubject("only in the damaged folder"), {work});
    box.Finish();
    ASSERT_EQ(store::DamageNote(SourcePath().toStdString(), work, store::Damage::Header), LNNOERROR);
  }

  QStringList RunRows() {
    QDir().mkpath(OutputDir());
    RecordingOutputPage page;
    app_.m_savePageFrom = 130;
    app_.m_singleOutput = 1;
    page.m_folderTree = &tree_;
    page.m_outputDir = OutputDir();
    app_.m_continue = 1;
    app_.m_running = 1;
    RunChosenSplit(page);
    return page.Rows();
  }
};

TEST_F(DamagedFolderTest, ASelectedDamagedFolderIsAWarning) {
  MakeMailbox();
  OpenSource();
  const struct {
    const char* name;
    const char* uncheck;  // label path to clear before the run, or none
    bool warned;
  } cases[] = {
      {"everything selected", nullptr, true},
      {"its parent selected", "Inbox", true},
      {"its parent left out", "Archive", false},
  };
  for (const auto& c : cases) {
    const QString row = QString::fromLatin1(kDamagedFolderRow) + QStringLiteral("Archive\\Work");
    tree_.SetCheck(tree_.GetRootItem(), true);
    if (c.uncheck != nullptr) tree_.SetCheck(Item(QString::fromLatin1(c.uncheck)), false);
    const std::uint64_t warningsBefore = app_.m_warningCount;
    SetClock(now_.addSecs(2));
    EXPECT_EQ(RunRows().contains(row), c.warned) << c.name;
    EXPECT_EQ(app_.m_warningCount - warningsBefore, c.warned ? 1u : 0u) << c.name;
    EXPECT_EQ(LogText().contains(QStringLiteral("WARNING:Damaged folder passed over: Archive\\Work")),
              c.warned)
        << c.name;
  }
}

}  // namespace
