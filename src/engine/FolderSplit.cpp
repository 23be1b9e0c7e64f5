#include "engine/FolderSplit.h"

#include <QFileInfo>
#include <set>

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

struct OneDatabaseMode {
  const char* optionLine;
  const char* namePrefix;
};

OneDatabaseMode ChooseOneDatabaseMode(const OutputSplitPage& page) {
  if (TessaroApp().m_savePageFrom == 133) return {OptionLine::kSender, "SplitEmailIdBased"};
  if (page.m_selectedFolders) return {OptionLine::kSelectedFolders, "SelectedfolderBased"};
  return {OptionLine::kDate, "SplitDateBased"};
}

// What a per-folder run remembers between folders. A folder met again under
// another tree item (a nested folder listed before its parent lends its note
// ID to the parent's level) already has its database and is not made twice;
// two folders whose names become the same file name get numbered names.
struct PerFolderRun {
  std::set<NOTEID> foldersWithDatabase;
  std::set<QString> namesUsed;
};

// The path of a folder's database: its name shortened to what the file
// system allows, numbered "(2)", "(3)"... when this run used it already or a
// file lies under it, so that no name is given twice and nothing is overwritten.
QString UniqueDatabasePath(PerFolderRun& run, const QString& outputDir, const QString& folderName,
                           const QString& stamp) {
  const QString prefix = QStringLiteral("Database_");
  const QString safe = FileNameSafe(folderName);
  const int limit = StoreFileNameLimit(outputDir);
  for (int n = 1;; ++n) {
    const QString number = n == 1 ? QString() : QStringLiteral("(%1)").arg(n);
    const QString tail = number + stamp + QStringLiteral(".nsf");
    const QString name = prefix + ShortenToUtf8Bytes(safe, limit - (prefix + tail).toUtf8().size()) + number;
    const QString path = OutputDatabasePath(outputDir, name + stamp);
    if (run.namesUsed.count(name) != 0 || QFileInfo::exists(path)) continue;
    run.namesUsed.insert(name);
    return path;
  }
}

// Begins the per-folder database of a folder; false when it cannot be made.
bool BeginFolderDatabase(OutputSplitPage& page, PerFolderRun& run, const QString& folderName) {
  if (!CloseOutputDatabase(page)) return false;  // the previous output failed: the run ends there
  // A resumed run opens the interrupted run's databases again under their names.
  const QString path = page.m_resume.UpcomingOutput().value_or(
      UniqueDatabasePath(run, page.m_outputDir, folderName, RunStamp(Clock::Now())));
  page.AddLogRow(QStringLiteral("Creating Database: ") + path);
  if (CreateOutputDatabase(page, path, OutputMode::PerFolder)) return true;
  page.AddLogRow(QStringLiteral("Database not created: ") + path);
  WriteDatabaseFailedLine();
  ReportDatabaseNotMade(page, path);
  return false;
}

// One taken folder: its destination folder, its documents, its summary.
// `perFolder` is null for the runs that fill one database at a time.
bool ProcessTakenFolder(OutputSplitPage& page, TreeItem item, const SelectionRule& rule, PerFolderRun* perFolder) {
  CTessaroApp& app = TessaroApp();
  const FolderTree& tree = *page.m_folderTree;
  page.SetProgressPosition(++page.m_progressPosition);
  const NOTEID noteId = tree.GetItemData(item);
  if (perFolder && perFolder->foldersWithDatabase.count(noteId) != 0) return true;
  page.AddLogRow(QStringLiteral("Processing Folder: ") + tree.GetItemText(item));
  const QString name = DestinationFolderName(noteId);
  if (perFolder && app.m_folderNames.count(noteId) != 0) {
    if (!BeginFolderDatabase(page, *perFolder, name)) return false;
    perFolder->foldersWithDatabase.insert(noteId);
  }

  LNViewFolder destination;
  const auto readyName = MakeDestinationFolder(page.m_outputDb, name, [&page] {
    return QStringLiteral("Folder #") + QString::number(++page.m_fallbackFolderNumber);
  }, &destination);
  if (readyName) WriteFolderHeader(*readyName);
  const bool goOn = TransferFolder(page, destination, noteId, rule);
  destination.Save(0);
  destination.Close();
  if (perFolder) {
    page.m_contactFolder.Save(0);
    page.m_contactFolder.Close();
  }
  return goOn;
}

// The progress set-up, the walk from the root's first child, the bar to N.
void WalkTakenFolders(OutputSplitPage& page, const SelectionRule& rule, PerFolderRun* perFolder) {
  SetUpProgress(page);
  const FolderTree& tree = *page.m_folderTree;
  const TreeItem root = tree.GetRootItem();
  const TreeItem first = root == FolderTree::kNoItem ? FolderTree::kNoItem : tree.GetChildItem(root);
  if (first != FolderTree::kNoItem) {
    WalkFolders(tree, first, [&](TreeItem item) { return ProcessTakenFolder(page, item, rule, perFolder); });
  }
  page.SetProgressPosition(page.m_takenItemCount);
}

// A range whose database the interrupted run could not make: a resumed run
// does not make it now under another name, and the range is skipped again,
// for the same reason, so the run ends as the uninterrupted one would have.
void SkipRangeNotMadeBefore(OutputSplitPage& page, const RunResume::NotMade& notMade) {
  page.AddLogRow(QStringLiteral("Database not created by the interrupted run: ") + notMade.path);
  WriteDatabaseFailedLine();
  page.m_creationFailure = notMade.reason;
  ReportDatabaseNotMade(page, notMade.path);
}

}  // namespace

void RunOneDatabaseSplit(OutputSplitPage& page) {
  const OneDatabaseMode mode = ChooseOneDatabaseMode(page);
  RunFrame frame;
  BeginRun(page, mode.optionLine, frame);
  WriteStartTimeLine(frame.stamp);

  const QString prefix = QString::fromLatin1(mode.namePrefix);
  QString path = FreeOutputDatabasePath(page.m_outputDir, prefix, frame.stamp);
  // A resumed run opens the interrupted run's database again under its name.
  page.AddLogRow(QStringLiteral("Creating NSF Database: ") + page.m_resume.UpcomingOutput().value_or(path));
  bool made = CreateOutputDatabase(page, path, OutputMode::OneDatabase);
  // Another run may take the free name between the look and the creation.
  for (int retry = 0; !made && retry < 8 && QFileInfo::exists(path); ++retry) {
    path = FreeOutputDatabasePath(page.m_outputDir, prefix, frame.stamp);
    page.AddLogRow(QStringLiteral("Creating NSF Database: ") + path);
    made = CreateOutputDatabase(page, path, OutputMode::OneDatabase);
  }
  if (!made) {
    WriteDatabaseFailedLine();
    page.AddLogRow(QStringLiteral("Database not created"));
    ReportDatabaseNotMade(page, path);
    EndRunWithoutDatabase(page, frame);
    return;
  }
  WalkTakenFolders(page, ChooseSelectionRule(page), nullptr);
  FinishOutputDatabase(page);
  EndRun(page, frame);
}

void RunPerFolderSplit(OutputSplitPage& page) {
  RunFrame frame;
  BeginRun(page, OptionLine::kPerFolder, frame);
  WriteStartTimeLine(frame.stamp);
  PerFolderRun perFolder;
  WalkTakenFolders(page, SelectAll, &perFolder);
  CloseOutputDatabase(page);
  EndRun(page, frame);
}

void RunPerRangeSplit(OutputSplitPage& page) {
  CTessaroApp& app = TessaroApp();
  RunFrame frame;
  BeginRun(page, OptionLine::kDateRange, frame);
  const SelectionRule rule = ChooseSelectionRule(page);
  for (std::size_t i = 0; i < app.m_dateRanges.size() && app.m_continue.load() != 0; ++i) {
    page.m_currentRange = static_cast<std::int32_t>(i);
    const QString stamp = RunStamp(Clock::Now());
    WriteStartTimeLine(stamp);
    if (const std::optional<RunResume::NotMade> notMade = page.m_resume.PassOutputNotMade()) {
      SkipRangeNotMadeBefore(page, *notMade);
      continue;
    }
    // A resumed run opens the interrupted run's databases again under their names.
    const QString path = page.m_resume.UpcomingOutput().value_or(
        OutputDatabasePath(page.m_outputDir, QStringLiteral("SplitDaterange") + QString::number(i) + stamp));
    page.AddLogRow(QStringLiteral("Creating NSF Database: ") + path);
    if (!CreateOutputDatabase(page, path, OutputMode::PerRange, static_cast<int>(i))) {
      WriteDatabaseFailedLine();
      page.AddLogRow(QStringLiteral("Database not created"));
      ReportDatabaseNotMade(page, path);
      continue;
    }
    WalkTakenFolders(page, rule, nullptr);
    FinishOutputDatabase(page);
    app.m_copiedNoteIds.clear();
  }
  EndRun(page, frame);
}

void RunChosenSplit(OutputSplitPage& page) {
  const CTessaroApp& app = TessaroApp();
  page.m_selectedFolders = false;
  page.m_perRange = false;
  if (app.m_savePageFrom == 132 && app.m_singleOutput == 0) {
    page.m_perRange = true;
    RunPerRangeSplit(page);
  } else if (app.m_savePageFrom == 130 && app.m_singleOutput == 0) {
    RunPerFolderSplit(page);
  } else {
    page.m_selectedFolders = app.m_savePageFrom == 130;
    RunOneDatabaseSplit(page);
  }
}
