#pragma once
// A page that runs splits: the output page (folders, date, sender) and the
// size page. The worker procedures take the page as their only argument; the
// page holds what they read and what they keep between databases.

#include <QString>
#include <cstdint>

#include "engine/CommitLedger.h"
#include "engine/RunAccount.h"
#include "engine/RunManifest.h"
#include "engine/RunProgress.h"
#include "engine/RunResume.h"
#include "engine/ShownFolders.h"
#include "engine/WorkerPage.h"
#include "store/LNDatabase.h"
#include "store/LNViewFolder.h"

class FolderTree;

class SplitPage : public WorkerPage {
 public:
  virtual void AddLogRow(const QString& text) = 0;
  virtual void SetProgressRange(int upper) = 0;  // 0 .. upper
  virtual void SetProgressPosition(int position) = 0;
  // Shows or hides the progress bar and the Stop button together.
  virtual void SetRunControlsVisible(bool visible) = 0;
  virtual void SetBackEnabled(bool enabled) = 0;
  // Every output database the run makes, and every one it could not make with
  // the reason; the log rows say the same, these let a headless run report them.
  virtual void OutputDatabaseMade(const QString& path) { (void)path; }
  virtual void OutputDatabaseNotMade(const QString& path, const QString& reason) {
    (void)path;
    (void)reason;
  }
  // A stopped run removed the output it had begun, as nothing was saved in it.
  virtual void OutputDatabaseRemoved(const QString& path) { (void)path; }

  // The run is over and the page is the user's again: shows the closing
  // message; the wizard's pages also show the summary of what was made.
  virtual void RunEnded(const RunAccount& account) { ShowMessage(account.EndMessage(), account.EndStyle()); }

  const FolderTree* m_folderTree = nullptr;  // the option page's tree
  QString m_outputDir;
  LNDatabase m_outputDb;            // the destination database, reused for every output
  DBHANDLE m_outputDbHandle = 0;
  LNViewFolder m_contactFolder;     // "Contact Folder" of the current output database
  std::int32_t m_fallbackFolderNumber = 0;
  std::int32_t m_takenItemCount = 0;
  std::int32_t m_progressPosition = 0;
  QString m_creationFailure;  // why the last output database was not made
  CommitLedger m_commitLedger;  // what the outputs of this run hold for good
  RunManifest m_manifest;       // the record of this run beside its outputs
  RunResume m_resume;           // set when this run goes on from an interrupted one
  ShownFolders m_shownFolders;  // the per-folder counts shown so far in this run
  RunAccount m_runAccount;      // what this run made and lost, for its closing message
  RunProgress m_runProgress;    // documents handled and bytes written, for the status line
  // Empty unless the run ended because an output could not be written: then
  // why ("Disk is full: " + the output's path).
  QString m_writeFailure;
};

// The output page: the folder, date and sender splits.
class OutputSplitPage : public SplitPage {
 public:
  bool m_selectedFolders = false;  // set by Split for "all selected folders into one"
  bool m_perRange = false;         // set by Split for "one database per range"
  std::int32_t m_currentRange = 0;
};

// The size page.
class SizeSplitPage : public SplitPage {
 public:
  virtual void SetSizeBoxEnabled(bool enabled) = 0;

  std::uint64_t m_splitSize = 0;
  std::uint64_t m_currentSize = 0;     // bytes of the current part's file, committed or not
  bool m_startNewDatabase = false;
  std::int32_t m_databaseNumber = 0;  // never reset by a run
};
