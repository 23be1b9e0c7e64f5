/*
 * Finds which damaged folders a selection covers and reports them. Each name is split at its
 * backslashes and followed down from the root as far as the tree goes; the check state of the item
 * reached decides. Those selected are then counted, logged and shown one by one.
 */
#include "engine/DamagedFolders.h"

#include "app/TessaroApp.h"
#include "engine/FolderTree.h"
#include "engine/RunLog.h"
#include "engine/SourceScan.h"
#include "engine/SplitPage.h"

const char* const kDamagedFolderRow = "Damaged folder passed over, its documents not taken from it: ";

namespace {

TreeItem ChildNamed(const FolderTree& tree, TreeItem parent, const QString& label) {
  for (TreeItem item = tree.GetChildItem(parent); item != FolderTree::kNoItem;
       item = tree.GetNextSiblingItem(item)) {
    if (tree.GetItemText(item) == label) return item;
  }
  return FolderTree::kNoItem;
}

// The deepest item on the folder's path that the tree has, below the root.
TreeItem NearestParent(const FolderTree& tree, const QString& name) {
  TreeItem nearest = tree.GetRootItem();
  QStringList levels = name.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  // The last level is the damaged folder itself; a top-level name leaves no levels, so the root
  // decides.
  if (!levels.isEmpty()) levels.removeLast();
  for (const QString& level : levels) {
    const TreeItem child = ChildNamed(tree, nearest, level);
    // Stops at the first gap: for "A\B\C" with no B under A, the answer is A.
    if (child == FolderTree::kNoItem) break;
    nearest = child;
  }
  return nearest;
}

}  // namespace

QStringList SelectedDamagedFolders(const FolderTree& tree, const QStringList& damagedNames) {
  QStringList selected;
  if (tree.GetRootItem() == FolderTree::kNoItem) return selected;
  for (const QString& name : damagedNames) {
    // A parent in any state other than kChecked does not select the folder.
    if (tree.GetCheckState(NearestParent(tree, name)) == FolderTree::kChecked) selected.append(name);
  }
  return selected;
}

QStringList WarnOfDamagedFolders(SplitPage& page) {
  if (page.m_folderTree == nullptr) return {};
  const QStringList selected = SelectedDamagedFolders(*page.m_folderTree, DamagedFolderNames());
  for (const QString& name : selected) {
    ++TessaroApp().m_warningCount;
    WriteDamagedFolderLine(name);
    page.AddLogRow(QString::fromLatin1(kDamagedFolderRow) + name);
  }
  return selected;
}
