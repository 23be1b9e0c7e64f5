#include "engine/OutputDatabase.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "app/AppPaths.h"
#include "app/TessaroApp.h"
#include "engine/FailureText.h"
#include "engine/FolderTransfer.h"
#include "engine/RunLog.h"
#include "engine/SplitPage.h"
#include "engine/StoreText.h"
#include "store/LNCreateDatabaseOptions.h"
#include "store/OutputReopen.h"

namespace {
const QString kContactFolderName = QStringLiteral("Contact Folder");

void CloseContactFolder(SplitPage& page) {
  if (page.m_contactFolder.IsOpen()) {
    page.m_contactFolder.Save(0);
    page.m_contactFolder.Close();
  }
}

QString OutputPath(const SplitPage& page) { return FromStoreText(page.m_outputDb.GetFilePath()); }

// The rows shown for earlier folders counted copies that were pending; those
// the failed write lost are shown again as not saved.
void ShowCommittedFolderCounts(SplitPage& page) {
  for (const ShownFolders::Shown& shown : page.m_shownFolders.Correct(page.m_commitLedger)) {
    const ShownFolders::Counts& c = shown.counts;
    page.AddLogRow(QStringLiteral("After the failed write, folder ") +
                   DestinationFolderName(shown.folderNoteId) + QStringLiteral(": ") +
                   FolderSummaryText(c.found, c.saved, c.duplicates, c.notSaved));
  }
}

// The failed write's status and what it cost, into the log and the page.
void RecordWriteFailure(SplitPage& page, LNSTATUS status) {
  CTessaroApp& app = TessaroApp();
  const QString reason = QString::fromLatin1(LNStatusText(status)) + QStringLiteral(": ") + OutputPath(page);
  if (page.m_writeFailure.isEmpty()) {
    page.m_writeFailure = reason;
    WriteWriteFailedLine(reason);
  }
  for (const CommitLedger::Copy& copy : page.m_commitLedger.LosePending()) {
    ++app.m_errorCount;
    WriteNotSavedLine(copy.sourceId);
    page.m_runAccount.DocumentNotSaved(copy.sourceId);
  }
  ShowCommittedFolderCounts(page);
  app.m_continue = 0;
}

// The documents an output holds: its ($All) lists every one written to it.
std::vector<NOTEID> DocumentsListedInAll(const LNDatabase& db) {
  std::vector<NOTEID> held;
  try {
    LNViewFolder all;
    if (db.GetViewFolder(ToStoreText(QStringLiteral("($All)")), &all) != LNNOERROR) return held;
    if (!all.IsOpen()) all.Open(0);
    for (std::uint32_t i = 0; i < all.GetEntryCount(); ++i) {
      if (!all[i].IsNull()) held.push_back(all[i].GetNoteID());
    }
  } catch (const LNStatusError&) {
    // Unreadable: nothing beyond the manifest's records is taken as made.
  }
  return held;
}

// C0 controls, DEL, C1 controls and the bidirectional marks, embeddings,
// overrides and isolates.
bool IsControlInName(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x061C || u == 0x200E || u == 0x200F ||
         (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

void RemoveStoreFile(const QString& path) {
  QFile::remove(path + QStringLiteral("-journal"));
  QFile::remove(path);
}

LNSTATUS MakeOutput(SplitPage& page, const QString& path) {
  LNCreateDatabaseOptions options;
  options.SetCopyDesignOnly(true);
  return TessaroApp().m_session.CreateDatabaseCopyOrReplica(ToStoreText(AppPaths::TemplatePath()), LNString(),
                                                            ToStoreText(path), LNString(), options,
                                                            &page.m_outputDb, 0);
}

void OpenOutput(SplitPage& page) {
  try {
    page.m_outputDb.Open();
  } catch (const LNStatusError&) {
    // Left to the copies that follow, which then fail and are counted.
  }
  page.m_outputDbHandle = page.m_outputDb.GetDatabaseHandle(1);
}

// The interrupted run's output at `path`, bound for writing. One that the
// run may not have finished making (named, nothing recorded in it) and that
// holds no document is made anew: a kill while it was being made leaves no
// file, or one without all of the template's design.
LNSTATUS ReopenOutput(SplitPage& page, const QString& path) {
  const LNSTATUS status = store::BindOutputForWriting(QFile::encodeName(path).toStdString(), &page.m_outputDb);
  if (!page.m_resume.CurrentMayBeUnmade() || status == LNERR_HOT_JOURNAL || status == LNERR_LOCKED) return status;
  if (status == LNNOERROR) {
    OpenOutput(page);
    const bool holdsDocuments = !DocumentsListedInAll(page.m_outputDb).empty();
    page.m_outputDb.Close();
    if (holdsDocuments) return status;
  }
  RemoveStoreFile(path);
  return MakeOutput(page, path);
}

// A run stopped in the middle of a database: an empty one is removed, one
// that holds part of what was chosen is named in the log list.
// Returns whether the output was removed.
bool SettleStoppedOutput(SplitPage& page, const QString& path) {
  if (TessaroApp().m_continue.load() != 0) return false;
  if (page.m_commitLedger.SavedInDatabase() != 0) {
    page.AddLogRow(QStringLiteral("Stopped: this database holds part of the chosen documents: ") + path);
    return false;
  }
  RemoveStoreFile(path);
  page.m_runAccount.DatabaseRemoved();
  page.OutputDatabaseRemoved(path);
  page.AddLogRow(QStringLiteral("Stopped: the empty database was removed: ") + path);
  return true;
}
}  // namespace

QString OutputDatabasePath(const QString& outputDir, const QString& modePart) {
  return outputDir + QDir::separator() + modePart + QStringLiteral(".nsf");
}

QString FreeOutputDatabasePath(const QString& outputDir, const QString& prefix, const QString& stamp) {
  for (int n = 1;; ++n) {
    const QString number = n == 1 ? QString() : QStringLiteral("(%1)").arg(n);
    const QString path = OutputDatabasePath(outputDir, prefix + number + stamp);
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink() && !QFileInfo::exists(path + QStringLiteral("-journal"))) return path;
  }
}

QString FileNameSafe(const QString& name) {
  static const QString kForbidden = QStringLiteral("\\/:*?\"<>|");
  QString safe = name;
  for (QChar& c : safe) {
    if (IsControlInName(c) || kForbidden.contains(c)) c = QLatin1Char('_');
  }
  while (safe.contains(QStringLiteral(".."))) safe.replace(QStringLiteral(".."), QStringLiteral("__"));
  return safe;
}

int StoreFileNameLimit(const QString& directory) {
  constexpr long kCommonLimit = 255;
  constexpr int kJournalSuffixBytes = 8;  // "-journal"
  const long limit = ::pathconf(QFile::encodeName(directory).constData(), _PC_NAME_MAX);
  return static_cast<int>(limit > 0 ? std::min(limit, 4096L) : kCommonLimit) - kJournalSuffixBytes;
}

QString ShortenToUtf8Bytes(const QString& text, int bytes) {
  int used = 0;
  qsizetype end = 0;
  while (end < text.size()) {
    const qsizetype length = text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    const int size = static_cast<int>(text.mid(end, length).toUtf8().size());
    if (used + size > bytes) break;
    used += size;
    end += length;
  }
  return text.left(end);
}

bool CreateOutputDatabase(SplitPage& page, const QString& path, OutputMode mode, std::optional<int> range) {
  CTessaroApp& app = TessaroApp();
  if (mode == OutputMode::PerFolder) {
    CloseContactFolder(page);
    CloseOutputDatabase(page);
  }
  // A resumed run fills the interrupted run's outputs again before any new one.
  const std::optional<QString> earlier = page.m_resume.NextOutput();
  const QString made = earlier.value_or(path);
  // Named before the file is made: a kill in between leaves no output that
  // the manifest does not name.
  page.m_manifest.OutputBegun(made, range);
  const LNSTATUS status = earlier ? ReopenOutput(page, *earlier) : MakeOutput(page, path);
  if (status != LNNOERROR) {
    page.m_creationFailure = OutputCreationFailureText(status, made);
    // An earlier output keeps what the interrupted run saved in it; one it
    // may not have made stays one that holds nothing.
    if (!earlier) page.m_manifest.OutputNotMade(made, page.m_creationFailure);
    return false;
  }
  page.OutputDatabaseMade(made);
  page.m_runAccount.DatabaseMade(made);
  WriteDatabaseCreatedLine(made);
  page.m_commitLedger.BeginDatabase(page.m_resume.RecordedInCurrent());
  OpenOutput(page);
  if (earlier) page.m_resume.OutputOpened(DocumentsListedInAll(page.m_outputDb));
  if (mode == OutputMode::PerFolder) app.m_copiedNoteIds.clear();

  const LNString contactName = ToStoreText(kContactFolderName);
  if (page.m_outputDb.GetViewFolder(contactName, &page.m_contactFolder) == LNNOERROR) {
    if (!page.m_contactFolder.IsOpen()) page.m_contactFolder.Open(0);
  } else {
    page.m_outputDb.CreateFolder(contactName, &page.m_contactFolder);
  }
  return true;
}

void ReportDatabaseNotMade(SplitPage& page, const QString& path) {
  page.AddLogRow(QStringLiteral("Reason: ") + page.m_creationFailure);
  page.OutputDatabaseNotMade(path, page.m_creationFailure);
  page.m_runAccount.DatabaseNotMade(path);
}

bool FinishOutputDatabase(SplitPage& page) {
  page.m_contactFolder.Save(0);
  page.m_contactFolder.Close();
  return CloseOutputDatabase(page);
}

bool CloseOutputDatabase(SplitPage& page) {
  if (!page.m_outputDb.IsOpen()) return true;
  const QString path = OutputPath(page);
  // Committed before the flush to disk, so that the file's hash is made meanwhile.
  if (page.m_outputDb.Commit() == LNNOERROR) page.m_manifest.OutputCommitted(path);
  const LNSTATUS status = page.m_outputDb.Close();
  page.m_commitLedger.Settle(page.m_outputDb);
  page.m_runAccount.DatabaseClosed(page.m_commitLedger.SavedInDatabase());
  if (status == LNNOERROR) {
    const bool removed = SettleStoppedOutput(page, path);
    page.m_manifest.OutputClosed(path, page.m_commitLedger.SavedInDatabase(), removed);
    return true;
  }
  RecordWriteFailure(page, status);
  const bool empty = page.m_commitLedger.SavedInDatabase() == 0;
  if (empty) {
    RemoveStoreFile(path);
    page.OutputDatabaseNotMade(path,
                               QStringLiteral("removed, as nothing in it was saved: ") + page.m_writeFailure);
    page.m_runAccount.DatabaseRemoved();
  }
  page.m_manifest.OutputClosed(path, page.m_commitLedger.SavedInDatabase(), empty);
  return false;
}

bool OutputWritesHold(SplitPage& page) {
  page.m_commitLedger.Settle(page.m_outputDb);
  const LNSTATUS status = page.m_outputDb.GetWriteFailure();
  if (status == LNNOERROR) return true;
  RecordWriteFailure(page, status);
  return false;
}
