#include "engine/SizeSplit.h"

#include "app/TessaroApp.h"
#include "engine/Clock.h"
#include "engine/FolderTransfer.h"
#include "engine/OutputDatabase.h"
#include "engine/RunFrame.h"
#include "engine/RunLog.h"
#include "engine/SelectionRules.h"
#include "engine/SplitPage.h"
#include "engine/StoreText.h"
#include "store/LNDocument.h"
#include "store/StoreSizing.h"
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

// Sizes count the bytes of the part's file (what it holds once committed),
// and a copy's growth is bounded from the bytes the source stores, so a part
// stays within the split size whatever the store keeps compressed.
bool FitsInPart(const SizeSplitPage& page, std::uint64_t growth) {
  return page.m_currentSize + growth <= page.m_splitSize;
}

bool PartHoldsDocuments(const SizeSplitPage& page) { return page.m_commitLedger.CopiedInDatabase() != 0; }

// A document larger than any part can hold: it goes into the part just
// started, alone, and the next document starts another.
void NoteOversizedDocument(SizeSplitPage& page, NOTEID sourceId) {
  const QString path = FromStoreText(page.m_outputDb.GetFilePath());
  const QString text = QStringLiteral("Document larger than the split size, in a part of its own: note ID %1 in %2")
                           .arg(sourceId)
                           .arg(path);
  page.AddLogRow(text);
  WriteOversizedDocumentLine(text);
  page.m_manifest.Oversized(sourceId);
  page.m_startNewDatabase = true;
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
  // A resumed run opens the interrupted run's parts again under their names.
  *path = page.m_resume.UpcomingOutput().value_or(NextDatabasePath(page));
  page.AddLogRow(QStringLiteral("Creating Database: ") + *path);
  if (!CreateOutputDatabase(page, *path, OutputMode::PerSize)) return false;
  // A part of an interrupted run that it ended, reopened: the walk leaves it
  // at the first document that the part does not hold.
  page.m_startNewDatabase = page.m_resume.CurrentTakesNoMore();
  page.m_currentSize = store::StoredBytes(page.m_outputDb);
  ++page.m_databaseNumber;
  return true;
}

bool TransferFolderBySize(SizeSplitPage& page, NOTEID noteId) {
  LNViewFolder destination;
  bool folderReady = false;
  bool databaseFailed = false;
  const auto rollOver = [&]() {
    page.m_fallbackFolderNumber = 0;
    CloseFolder(destination);
    folderReady = false;
    if (!FinishOutputDatabase(page)) return false;
    QString path;
    if (!StartNextDatabase(page, &path)) {
      WriteDatabaseFailedLine();
      page.AddLogRow(QStringLiteral("Database cannot be created: ") + path);
      ReportDatabaseNotMade(page, path);
      databaseFailed = true;
      return false;
    }
    return true;
  };
  const auto prepareFolder = [&]() {
    if (databaseFailed) return false;
    page.m_currentSize = store::StoredBytes(page.m_outputDb);
    if (!folderReady && PartHoldsDocuments(page) && !page.m_resume.CurrentHoldsUnreached() &&
        !FitsInPart(page, store::NewFolderGrowthBound(page.m_outputDb)) && !rollOver())
      return false;
    if (!folderReady) {
      destination = LNViewFolder();
      MakeSizeDestinationFolder(page, noteId, &destination);
      folderReady = true;
    }
    return true;
  };
  // Just before a copy: a document that does not fit in the room left starts
  // the next part; one that fits in no part gets a part of its own.
  // Going on from an interrupted run, its parts end where it ended them: a
  // reopened part's file has grown past the sizes it was measured at then.
  const SelectionRule fitIntoPart = [&](const LNDocument& doc) {
    const bool savedInLaterPart = page.m_resume.SavedInLaterOutput(doc.GetNoteID());
    if (!savedInLaterPart && page.m_resume.CurrentHoldsUnreached()) return true;
    // Filing the previous copy may have grown the file since it was measured.
    page.m_currentSize = store::StoredBytes(page.m_outputDb);
    const std::uint64_t growth =
        store::CopyGrowthBound(TessaroApp().m_sourceDb, doc.GetNoteID(), page.m_outputDb);
    if ((savedInLaterPart || page.m_startNewDatabase || !FitsInPart(page, growth)) && PartHoldsDocuments(page)) {
      if (!rollOver() || !prepareFolder()) return false;
    }
    if (!FitsInPart(page, growth) && !page.m_resume.CurrentHoldsUnreached())
      NoteOversizedDocument(page, doc.GetNoteID());
    return true;
  };
  const bool goOn = TransferFolder(page, destination, noteId, fitIntoPart, {}, prepareFolder);
  CloseFolder(destination);
  return goOn && !databaseFailed;
}

void RunSizeSplit(SizeSplitPage& page) {
  CTessaroApp& app = TessaroApp();
  RunFrame frame;
  app.m_running = 1;
  page.SetSizeBoxEnabled(false);
  BeginRun(page, OptionLine::kSize, frame);
  page.m_runAccount.CountLossesOncePerRun();
  WriteStartTimeLine(frame.stamp);
  SetUpProgress(page);

  QString firstPath;
  if (!StartNextDatabase(page, &firstPath)) {
    page.AddLogRow(QStringLiteral("Database not created: ") + firstPath);
    WriteDatabaseFailedLine();
    ReportDatabaseNotMade(page, firstPath);
    page.m_manifest.End(RunWasStopped(), QString());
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
  CloseRunAccount(page, stopped);
  if (stopped) WriteRunStoppedLine();
  WriteRunSummaryLines(frame.start);
  page.m_manifest.End(stopped, QString());
  page.AddLogRow(page.m_runAccount.EndRow(QStringLiteral("Work Completed !!!")));
  frame.threadSession.TermThread();
  ReleasePage(page);
  page.SetSizeBoxEnabled(true);
  ShowRunEnd(page);
}
