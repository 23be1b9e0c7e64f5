#include "engine/SizeSplit.h"

#include "app/TessaroApp.h"
#include "engine/Clock.h"
#include "engine/FolderTransfer.h"
#include "engine/OutputDatabase.h"
#include "engine/RunFrame.h"
#include "engine/RunLog.h"
#include "engine/SelectionRules.h"
#include "engine/SplitPage.h"
#include "store/LNViewFolder.h"

namespace {

QString SourceFileName() {
  const QString& path = TessaroApp().m_sourcePath;
  const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(slash + 1);
}

QString NextDatabasePath(const SizeSplitPage& page) {
  return OutputDatabasePath(page.m_outputDir, QStringLiteral("splitsizebased") +
                                                  QString::number(page.m_databaseNumber) + RunStamp(Clock::Now()));
}

// The destination folder of a transfer in the current database; a folder that
// cannot be made under its own name goes below a folder named after the source.
void MakeSizeDestinationFolder(SizeSplitPage& page, NOTEID noteId, LNViewFolder* folder) {
  const QString name = DestinationFolderName(noteId);
  QString fallbackShown;
  const auto readyName = MakeDestinationFolder(page.m_outputDb, name, [&] {
    fallbackShown = QStringLiteral("Folder #") + QString::number(++page.m_fallbackFolderNumber);
    return SourceFileName() + QLatin1Char('\\') + fallbackShown;
  }, folder);
  if (!readyName) return;
  if (!folder->IsOpen()) folder->Open(0);
  WriteFolderHeader(fallbackShown.isEmpty() ? *readyName : fallbackShown);
}

void CloseFolder(LNViewFolder& folder) {
  if (folder.IsOpen()) {
    folder.Save(0);
    folder.Close();
  }
}

}  // namespace

bool StartNextDatabase(SizeSplitPage& page, QString* path) {
  page.m_startNewDatabase = false;
  page.m_currentSize = 0;
  *path = NextDatabasePath(page);
  page.AddLogRow(QStringLiteral("Creating Database: ") + *path);
  if (!CreateOutputDatabase(page, *path, OutputMode::PerSize)) return false;
  ++page.m_databaseNumber;
  return true;
}

bool TransferFolderBySize(SizeSplitPage& page, NOTEID noteId) {
  LNViewFolder destination;
  bool folderReady = false;
  bool databaseFailed = false;
  const auto rollOverAndPrepare = [&]() {
    if (page.m_currentSize >= page.m_splitSize) {
      page.m_fallbackFolderNumber = 0;
      page.m_startNewDatabase = true;
      CloseFolder(destination);
      folderReady = false;
      if (!FinishOutputDatabase(page)) return false;
    }
    if (page.m_startNewDatabase) {
      QString path;
      if (!StartNextDatabase(page, &path)) {
        WriteDatabaseFailedLine();
        page.AddLogRow(QStringLiteral("Database cannot be created: ") + path);
        ReportDatabaseNotMade(page, path);
        databaseFailed = true;
        return false;
      }
    }
    if (!folderReady) {
      destination = LNViewFolder();
      MakeSizeDestinationFolder(page, noteId, &destination);
      folderReady = true;
    }
    return true;
  };
  const bool goOn = TransferFolder(
      page, destination, noteId, SelectAll, [&page](std::uint32_t size) { page.m_currentSize += size; },
      rollOverAndPrepare);
  CloseFolder(destination);
  return goOn && !databaseFailed;
}

void RunSizeSplit(SizeSplitPage& page) {
  CTessaroApp& app = TessaroApp();
  RunFrame frame;
  app.m_running = 1;
  page.SetSizeBoxEnabled(false);
  BeginRun(page, OptionLine::kSize, frame);
  WriteStartTimeLine(frame.stamp);
  SetUpProgress(page);

  QString firstPath;
  if (!StartNextDatabase(page, &firstPath)) {
    page.AddLogRow(QStringLiteral("Database not created: ") + firstPath);
    WriteDatabaseFailedLine();
    ReportDatabaseNotMade(page, firstPath);
    frame.threadSession.TermThread();
    ReleasePage(page);
    page.SetSizeBoxEnabled(true);
    return;
  }
  const FolderTree& tree = *page.m_folderTree;
  const TreeItem root = tree.GetRootItem();
  const TreeItem first = root == FolderTree::kNoItem ? FolderTree::kNoItem : tree.GetChildItem(root);
  if (first != FolderTree::kNoItem) {
    WalkFolders(tree, first, [&](TreeItem item) {
      page.SetProgressPosition(++page.m_progressPosition);
      page.AddLogRow(QStringLiteral("Processing Folder: ") + tree.GetItemText(item));
      return TransferFolderBySize(page, tree.GetItemData(item));
    });
  }
  page.SetProgressPosition(page.m_takenItemCount);
  FinishOutputDatabase(page);
  app.m_copiedNoteIds.clear();
  if (!page.m_writeFailure.isEmpty()) {
    EndFailedRun(page, frame);
    page.SetSizeBoxEnabled(true);
    return;
  }
  const bool stopped = RunWasStopped();
  CloseRunAccount(page);
  if (stopped) WriteRunStoppedLine();
  WriteRunSummaryLines(frame.start);
  page.AddLogRow(page.m_runAccount.EndRow(QStringLiteral("Work Completed !!!")));
  frame.threadSession.TermThread();
  ReleasePage(page);
  page.SetSizeBoxEnabled(true);
  ShowRunEnd(page);
}
