#include "engine/FolderTransfer.h"

#include "app/TessaroApp.h"
#include "engine/ContentDigest.h"
#include "engine/FolderTreeBuilder.h"
#include "engine/OutputDatabase.h"
#include "engine/RunLog.h"
#include "engine/SplitPage.h"
#include "engine/StoreText.h"
#include "store/CoreApi.h"
#include "store/LNDatabase.h"
#include "store/LNDocument.h"
#include "store/LNViewFolder.h"

namespace {

const QString kDuplicateReason = QStringLiteral("duplicate");

// Asked before each document: an open Stop question holds the run here until answered.
bool StopRequested() {
  CTessaroApp& app = TessaroApp();
  app.m_runHold.WaitWhileHeld();
  return app.m_continue.load() == 0;
}

// Opens a source folder to read its documents; some folders only open plainly.
void OpenForReading(LNViewFolder& folder) {
  if (folder.Open(LNVFOPEN_READ_DOCUMENTS) != LNNOERROR) folder.Open(0);
}

// Filed or listed now, or already (a view the output keeps by itself, such
// as ($All), or a copy filed by an interrupted run).
bool Filed(LNSTATUS status) { return status == LNNOERROR || status == LNERR_EXISTS; }

bool IsContactForm(const QString& form) {
  return form == QLatin1String("Person") || form == QLatin1String("Group");
}

// One entry of the source folder: open, count, skip duplicates, select, copy,
// log and file the copy.
void TransferEntry(SplitPage& page, const LNViewFolder& source, std::uint32_t index, LNViewFolder& destination,
                   const SelectionRule& rule, const std::function<void(std::uint32_t)>& onCopyTried,
                   FolderCounts& counts) {
  CTessaroApp& app = TessaroApp();
  const LNVFEntry entry = source[index];
  if (entry.IsNull()) return;
  // A document handled before opened then, and the source does not change,
  // so it counts as found and as a duplicate without being opened again.
  if (app.m_copiedNoteIds.contains(entry.GetNoteID())) {
    ++counts.found;
    ++counts.duplicates;
    page.m_manifest.PassedOver(entry.GetNoteID(), kDuplicateReason, FromStoreText(destination.GetName()));
    return;
  }

  LNDocument doc;
  entry.GetDocument(&doc);
  doc.Open(0);
  if (!doc.IsOpen()) {
    ++app.m_warningCount;
    WriteWarningLine();
    page.m_manifest.PassedOver(entry.GetNoteID(), QStringLiteral("cannot be opened"),
                               FromStoreText(destination.GetName()));
    page.m_runAccount.DocumentNotSaved(entry.GetNoteID());
    return;
  }
  const QString form = FromStoreText(doc.GetFormName());
  const NOTEID noteId = doc.GetNoteID();
  const std::uint32_t size = doc.GetSize();
  ++counts.found;
  if (doc.GetNoteClass() != NOTE_CLASS_DOCUMENT) {
    // An entry that names a design note (a form, a folder): not a document to copy.
    doc.Close();
    ++counts.notSaved;
    ++app.m_warningCount;
    WriteWarningLine();
    page.m_runAccount.DocumentNotSaved(noteId);
    return;
  }

  if (!app.m_copiedNoteIds.insert(noteId)) {
    doc.Close();
    ++counts.duplicates;
    page.m_manifest.PassedOver(noteId, kDuplicateReason, FromStoreText(destination.GetName()));
    return;
  }
  bool selected = false;
  try {
    selected = rule(doc);
  } catch (const LNStatusError&) {
    doc.Close();
    throw;
  }
  if (!selected) {
    ++counts.notSaved;
    return;
  }

  NOTEID newNoteId = 0;
  WORD noteClass = 0;
  // A resumed run copies nothing that the interrupted run saved here, and
  // takes the copies it committed without a record as made; both are filed
  // again, since their filing may not have been committed.
  using Earlier = RunResume::Earlier;
  const Earlier earlier = page.m_resume.Find(noteId, [&app, &page, noteId](NOTEID copy) {
    return SameNoteContent(app.m_sourceDbHandle, noteId, page.m_outputDbHandle, copy);
  });
  const STATUS copyStatus = earlier.kind == Earlier::Kind::None
                                ? page.m_manifest.CopyNote(app.m_sourceDbHandle, noteId,
                                                           page.m_outputDbHandle, &newNoteId, &noteClass)
                                : 0;
  if (earlier.kind != Earlier::Kind::None) newNoteId = earlier.outputNoteId;
  if (copyStatus != 0) {
    newNoteId = 0;
    ++counts.notSaved;
    ++app.m_errorCount;
    WriteErrorLine();
    page.m_manifest.PassedOver(noteId, QString::fromLatin1(LNStatusText(copyStatus)),
                               FromStoreText(destination.GetName()));
    page.m_runAccount.DocumentNotSaved(noteId);
  } else if (earlier.kind != Earlier::Kind::Recorded) {
    page.m_commitLedger.Copied(noteId, newNoteId);
    page.m_runProgress.Written(size);
  }
  if (onCopyTried) onCopyTried(size);
  doc.Close();
  WriteItemBlock(noteId, form, newNoteId);
  if (copyStatus != 0) return;
  QString filedIn;  // where the copy is listed, for the manifest
  if (Filed(destination.FolderAddDocument(newNoteId))) {
    filedIn = FromStoreText(destination.GetName());
  } else if (IsContactForm(form) && Filed(page.m_contactFolder.FolderAddDocument(newNoteId))) {
    filedIn = FromStoreText(page.m_contactFolder.GetName());
  }
  // Met through a view: listed in the output's view of that name, as the
  // source lists it there. Views refuse filing, so this is the only way in.
  // A view the output keeps by itself, such as ($All), lists the copy already.
  if (destination.GetState() && !destination.IsFolder()) {
    if (Filed(destination.IndexDocument(newNoteId))) filedIn = FromStoreText(destination.GetName());
  }
  if (earlier.kind != Earlier::Kind::Recorded)
    page.m_manifest.Copied(app.m_sourceDbHandle, noteId, newNoteId, filedIn);
}

// An entry abandoned on a thrown status: once counted as found, it counts
// as not saved and as an error, so that saved stays what reached the output.
void AbandonEntry(SplitPage& page, const FolderCounts& before, FolderCounts& counts) {
  const bool settled = counts.notSaved != before.notSaved || counts.duplicates != before.duplicates;
  if (counts.found == before.found || settled) return;
  ++counts.notSaved;
  ++TessaroApp().m_errorCount;
  WriteErrorLine();
  page.m_runAccount.UnnamedDocumentNotSaved();
}

}  // namespace

QString DestinationFolderName(NOTEID noteId) {
  constexpr qsizetype kRecordNameLimit = 511;
  CTessaroApp& app = TessaroApp();
  const auto found = app.m_folderNames.find(noteId);
  if (found == app.m_folderNames.end()) return QString();
  if (found->second.size() < kRecordNameLimit) return found->second;
  try {
    LNViewFolder source;
    app.m_sourceDb.GetViewFolder(noteId, &source);
    const QString whole = FromStoreText(source.GetName());
    if (whole.startsWith(found->second)) return whole;
  } catch (const LNStatusError&) {
    // The record's name is what there is.
  }
  return found->second;
}

bool WalkFolders(const FolderTree& tree, TreeItem item, const std::function<bool(TreeItem)>& processTaken) {
  if (StopRequested()) return false;
  for (TreeItem sibling = item; sibling != FolderTree::kNoItem; sibling = tree.GetNextSiblingItem(sibling)) {
    if (tree.IsTaken(sibling) && !processTaken(sibling)) return false;
    const TreeItem child = tree.GetChildItem(sibling);
    if (child != FolderTree::kNoItem && !WalkFolders(tree, child, processTaken)) return false;
  }
  return true;
}

void SetUpProgress(SplitPage& page) {
  const FolderTree& tree = *page.m_folderTree;
  page.m_takenItemCount = CountTakenItems(tree);
  page.m_progressPosition = 0;
  page.SetProgressPosition(0);
  page.SetProgressRange(page.m_takenItemCount);
  page.m_runProgress.Begin(CountTakenEntries(tree));
  const TreeItem root = tree.GetRootItem();
  if (root != FolderTree::kNoItem && tree.IsTaken(root)) ++page.m_progressPosition;
}

std::optional<QString> MakeDestinationFolder(LNDatabase& db, const QString& name,
                                             const std::function<QString()>& fallbackName,
                                             LNViewFolder* folder) {
  const LNString storeName = ToStoreText(name);
  if (db.GetViewFolder(storeName, folder) == LNNOERROR) {
    if (!folder->IsOpen()) folder->Open(0);
    return name;
  }
  if (db.CreateFolder(storeName, folder) == LNNOERROR) return name;
  const QString fallback = fallbackName();
  if (db.CreateFolder(ToStoreText(fallback), folder) == LNNOERROR) return fallback;
  return std::nullopt;
}

bool TransferFolder(SplitPage& page, LNViewFolder& destination, NOTEID noteId, const SelectionRule& rule,
                    const std::function<void(std::uint32_t)>& onCopyTried,
                    const std::function<bool()>& beforeEntry) {
  CTessaroApp& app = TessaroApp();
  FolderCounts counts;
  const std::uint64_t ledgerFolder = page.m_commitLedger.BeginFolder();
  try {
    LNViewFolder source;
    app.m_sourceDb.GetViewFolder(noteId, &source);
    OpenForReading(source);
    const std::uint32_t entryCount = source.GetEntryCount();
    for (std::uint32_t i = 0; i < entryCount && !StopRequested(); ++i) {
      if (beforeEntry && !beforeEntry()) break;
      page.m_runProgress.EntryHandled();
      const FolderCounts before = counts;
      try {
        TransferEntry(page, source, i, destination, rule, onCopyTried, counts);
      } catch (const LNStatusError&) {
        AbandonEntry(page, before, counts);
      }
      if (!OutputWritesHold(page)) break;
    }
    source.Close();
  } catch (const LNStatusError&) {
    return !StopRequested();
  }
  counts.notSaved += page.m_commitLedger.LostFrom(ledgerFolder);
  const QString summary = FolderSummaryText(counts.found, counts.Saved(), counts.duplicates, counts.notSaved);
  // A failed write ends the run like a stop, but the folder it cut short is
  // still shown with what it saved.
  if (!StopRequested() || !page.m_writeFailure.isEmpty()) page.AddLogRow(summary);
  WriteFolderSummary(summary);
  page.m_shownFolders.Add({ledgerFolder, noteId, {counts.found, counts.Saved(), counts.duplicates, counts.notSaved},
                           page.m_commitLedger.LostFrom(ledgerFolder)});
  return !StopRequested();
}
