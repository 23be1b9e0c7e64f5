/*
 * Walks the taken folders and gathers their senders, with state shared through the application
 * object. RunSenderScan prepares the page and hands each folder to ScanSenderFolder, which passes
 * the entries one by one to ScanEntry. The note IDs and addresses met so far live outside the
 * folder loop, so repeats are recognised across folders. A stop is noticed between entries, when
 * m_continue reads 0.
 */
#include "engine/SenderScan.h"

#include "app/TessaroApp.h"
#include "engine/FolderTransfer.h"
#include "engine/FolderTreeBuilder.h"
#include "engine/SenderAddress.h"
#include "engine/SenderScanPage.h"
#include "store/LNDocument.h"
#include "store/LNViewFolder.h"

namespace {

bool StopRequested() { return TessaroApp().m_continue.load() == 0; }

void ScanEntry(SenderScanPage& page, const LNViewFolder& folder, std::uint32_t index) {
  CTessaroApp& app = TessaroApp();
  const LNVFEntry entry = folder[index];
  if (entry.IsNull()) return;
  // A document read before is passed over whether or not it would open
  // again, so it is not opened again.
  if (app.m_copiedNoteIds.contains(entry.GetNoteID())) return;
  LNDocument doc;
  entry.GetDocument(&doc);
  doc.Open(0);
  if (!doc.IsOpen()) return;
  try {
    // The ID is recorded before the address is read, so a document without a subject, or one whose
    // reading throws, is not tried again from another folder.
    if (app.m_copiedNoteIds.insert(doc.GetNoteID())) {
      const std::optional<QString> address = SenderAddressOf(doc);
      if (address) {
        app.m_senderInsert = app.m_senders.insert(*address);
        // For the addresses A, A and an empty one, the page gets one row, then one further count,
        // then nothing.
        if (app.m_senderInsert.second && !address->isEmpty()) {
          page.AddAddressRow(*address);
        } else if (!address->isEmpty()) {
          page.CountAddressMail(*address);
        }
      }
    }
  } catch (const LNStatusError&) {
    // Passed over without a trace, like any document that cannot be read.
  }
  // Also reached after the catch above, so a document whose address could not be read is still
  // closed.
  doc.Close();
}

}  // namespace

bool ScanSenderFolder(SenderScanPage& page, NOTEID noteId) {
  CTessaroApp& app = TessaroApp();
  try {
    LNViewFolder folder;
    app.m_sourceDb.GetViewFolder(noteId, &folder);
    // The second open is tried when the first returns an error status; a thrown error goes
    // straight to the outer catch.
    if (folder.Open(LNVFOPEN_READ_DOCUMENTS, app.m_sourceDb) != LNNOERROR) folder.Open(0, app.m_sourceDb);
    const std::uint32_t entryCount = folder.GetEntryCount();
    for (std::uint32_t i = 0; i < entryCount && !StopRequested(); ++i) {
      try {
        ScanEntry(page, folder, i);
      } catch (const LNStatusError&) {
        // An entry that cannot be taken is passed over.
      }
    }
    folder.Close();
  } catch (const LNStatusError&) {
    // A folder that cannot be opened or counted is passed over silently.
  }
  // A folder that failed still gives true here, so the walk goes on to the next one.
  return !StopRequested();
}

bool RunSenderScan(SenderScanPage& page) {
  CTessaroApp& app = TessaroApp();
  LNNotesSession threadSession;
  threadSession.InitThread();
  page.SetProgressVisible(true);
  app.m_running = 1;
  page.SetStopVisible(true);

  const FolderTree& tree = *page.m_folderTree;
  page.m_takenItemCount = CountTakenItems(tree);
  page.SetProgressPosition(0);
  page.SetProgressRange(page.m_takenItemCount);
  page.m_progressPosition = 0;
  const TreeItem root = tree.GetRootItem();
  if (root != FolderTree::kNoItem) {
    // The walk starts at the root's first child, so a taken root has to be counted here.
    if (tree.IsTaken(root)) ++page.m_progressPosition;
    const TreeItem first = tree.GetChildItem(root);
    if (first != FolderTree::kNoItem) {
      WalkFolders(tree, first, [&](TreeItem item) {
        page.SetProgressPosition(++page.m_progressPosition);
        return ScanSenderFolder(page, tree.GetItemData(item));
      });
    }
  }
  page.SetProgressPosition(page.m_takenItemCount);
  // Must be read before m_continue is set back to 1 below, or a stopped scan would report itself
  // complete.
  const bool completed = !StopRequested();

  app.m_copiedNoteIds.clear();
  app.m_continue = 1;
  threadSession.TermThread();
  page.ShowMessage(QStringLiteral("Processing complete"), WorkerPage::MessageStyle::Information);
  page.SetButtonsEnabled(true);
  page.SetProgressVisible(false);
  page.SetStopVisible(false);
  app.m_running = 0;
  return completed;
}
