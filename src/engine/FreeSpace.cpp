/*
 * Estimates the bytes a split needs by opening the documents of the taken folders and adding the
 * sizes of those a selection rule accepts, plus the template file. RoomForWholeSource is the quick
 * variant: it takes the size of the whole source and opens no document. Both get the free bytes
 * from FreeSpace::Available, which an Override object can answer in place of the file system.
 */
#include "engine/FreeSpace.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <limits>
#include <mutex>
#include <set>

#include "app/AppPaths.h"
#include "app/TessaroApp.h"
#include "engine/FolderTree.h"
#include "engine/SelectionRules.h"
#include "store/LNDocument.h"
#include "store/LNViewFolder.h"

namespace {

std::mutex g_mutex;
std::function<std::uint64_t(const QString&)> g_override;

// One megabyte is 1024 * 1024 bytes here, so 1572864 gives "1.5 MB".
QString Megabytes(std::uint64_t bytes) {
  return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

// The documents of one source folder that `rule` selects and that were not met before.
std::uint64_t SelectedSizeOf(NOTEID folderId, const SelectionRule& rule, std::set<NOTEID>& seen) {
  std::uint64_t total = 0;
  try {
    LNViewFolder folder;
    TessaroApp().m_sourceDb.GetViewFolder(folderId, &folder);
    if (folder.Open(LNVFOPEN_READ_DOCUMENTS) != LNNOERROR) folder.Open(0);
    for (std::uint32_t i = 0; i < folder.GetEntryCount(); ++i) {
      const LNVFEntry entry = folder[i];
      if (entry.IsNull()) continue;
      LNDocument doc;
      entry.GetDocument(&doc);
      doc.Open(0);
      // The order matters: a document that did not open is not marked as seen, while one the rule
      // rejects is. A document listed in two folders adds its size once.
      if (doc.IsOpen() && seen.insert(doc.GetNoteID()).second && rule(doc)) total += doc.GetSize();
      doc.Close();
    }
  } catch (const LNStatusError&) {
    // A folder that cannot be read adds what was read of it.
  }
  return total;
}

// Loops over siblings and recurses into children, so the call depth follows the folder nesting.
// `seen` is shared by the whole walk.
void AddTaken(const FolderTree& tree, TreeItem item, const SelectionRule& rule, std::set<NOTEID>& seen,
              std::uint64_t& total) {
  for (; item != FolderTree::kNoItem; item = tree.GetNextSiblingItem(item)) {
    if (tree.IsTaken(item)) total += SelectedSizeOf(tree.GetItemData(item), rule, seen);
    AddTaken(tree, tree.GetChildItem(item), rule, seen, total);
  }
}

}  // namespace

QString FreeSpaceCheck::Question() const {
  return QStringLiteral(
             "The selected documents and the template need %1, but only %2 are free on the drive of "
             "the output folder. Split anyway?")
      .arg(Megabytes(needed), Megabytes(available));
}

// Exact bytes stand beside the rounded figures because close amounts can look alike: 1048576 and
// 1050000 both read "1.0 MB".
QString FreeSpaceCheck::Refusal() const {
  return QStringLiteral(
             "not enough free space on the output file system: the selected documents and the "
             "template need %1 (%2 bytes), %3 (%4 bytes) are free (use --force to run anyway)")
      .arg(Megabytes(needed))
      .arg(needed)
      .arg(Megabytes(available))
      .arg(available);
}

FreeSpaceCheck CheckFreeSpace(const FolderTree& tree, const SelectionRule& rule, const QString& outputDir) {
  FreeSpaceCheck check;
  std::set<NOTEID> seen;
  const TreeItem root = tree.GetRootItem();
  // Starts below the root, which stands for the source file and not for a folder.
  if (root != FolderTree::kNoItem) AddTaken(tree, tree.GetChildItem(root), rule, seen, check.needed);
  // QFileInfo reports size 0 for a file that does not exist, so the template then adds nothing.
  check.needed += static_cast<std::uint64_t>(QFileInfo(AppPaths::TemplatePath()).size());
  check.available = FreeSpace::Available(outputDir);
  return check;
}

bool RoomForWholeSource(const QString& outputDir) {
  const std::uint64_t whole =
      TessaroApp().m_sourceSize + static_cast<std::uint64_t>(QFileInfo(AppPaths::TemplatePath()).size());
  return whole <= FreeSpace::Available(outputDir);
}

SelectionRule OutputPageSpaceRule() {
  const CTessaroApp& app = TessaroApp();
  if (app.m_savePageFrom == 133) return SelectBySender;
  if (app.m_savePageFrom == 132) {
    // Holds the ranges by reference: the rule sees them as they are when it is called, not when it
    // was made.
    return [&ranges = app.m_dateRanges](const LNDocument& doc) { return SelectByAnyRange(doc, ranges); };
  }
  return SelectAll;
}

namespace FreeSpace {

std::uint64_t Available(const QString& directory) {
  {
    // Held while the override runs, so that function must not call Available or create an Override
    // itself.
    std::lock_guard lock(g_mutex);
    if (g_override) return g_override(directory);
  }
  const QStorageInfo storage(directory);
  // Space that cannot be determined counts as unlimited, so it does not hold back a split.
  if (!storage.isValid() || storage.bytesAvailable() < 0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(storage.bytesAvailable());
}

Override::Override(std::function<std::uint64_t(const QString&)> available) {
  std::lock_guard lock(g_mutex);
  g_override = std::move(available);
}

// Clears the override without restoring an earlier one, so Overrides do not nest.
Override::~Override() {
  std::lock_guard lock(g_mutex);
  g_override = nullptr;
}

}  // namespace FreeSpace
