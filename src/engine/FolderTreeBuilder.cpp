#include "engine/FolderTreeBuilder.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "engine/FolderTree.h"

namespace {

struct PictureRule {
  const char* fragment;
  int picture;
};

// Tested in this order, first match wins: a name holding both "Junk E-mail"
// and "Inbox" shows the junk picture.
constexpr std::array<PictureRule, 17> kPictureRules{{
    {"Junk E-mail", 14},
    {"Inbox", 3},
    {"Outbox", 6},
    {"RSS Feeds", 17},
    {"Sent Items", 7},
    {"Drafts", 2},
    {"Deleted Items", 16},
    {"Large Mail", 15},
    {"Unread Mail", 15},
    {"Categorized Mail", 15},
    {"Search Folders", 15},
    {"Search", 15},
    {"Calendar", 1},
    {"Tasks", 8},
    {"Journal", 4},
    {"Notes", 5},
    {"Contacts", 11},
}};
constexpr int kOtherFolderPicture = 10;
constexpr int kRootPicture = 0;

QString FileNamePart(const QString& path) {
  const qsizetype separator =
      std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
  return path.mid(separator + 1);
}

// The first child of each parent with each text, as a search of the children
// from first to last finds it; a table, so that a folder with thousands of
// subfolders does not make the build quadratic.
using FirstChildByText = std::map<std::pair<TreeItem, QString>, TreeItem>;

TreeItem FindChild(const FirstChildByText& children, TreeItem parent, const QString& text) {
  const auto found = children.find({parent, text});
  return found == children.end() ? FolderTree::kNoItem : found->second;
}

TreeItem InsertFolderItem(FolderTree& tree, FirstChildByText& children, TreeItem parent, const QString& text,
                          const FolderRecord& record) {
  const TreeItem item = tree.InsertItem(parent, text, FolderPicture(text));
  children.emplace(std::pair{parent, text}, item);
  if (record.hasDocuments) tree.SetItemBold(item, true);
  tree.SetItemData(item, record.noteId);
  tree.SetCheck(item, true);
  return item;
}

// Every record gets an item of its own at its last level, so that no folder
// is lost to another of the same name (a repeated name, or one that differs
// only by empty levels). A name of empty levels alone stays whole.
void InsertNestedFolder(FolderTree& tree, FirstChildByText& children, TreeItem root, const FolderRecord& record) {
  const QStringList levels = record.name.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  if (levels.isEmpty()) {
    InsertFolderItem(tree, children, root, record.name, record);
    return;
  }
  TreeItem parent = root;
  for (qsizetype i = 0; i + 1 < levels.size(); ++i) {
    TreeItem level = FindChild(children, parent, levels[i]);
    if (level == FolderTree::kNoItem) {
      level = InsertFolderItem(tree, children, parent, levels[i], record);
      tree.Expand(parent);
    }
    parent = level;
  }
  const TreeItem existing = FindChild(children, parent, levels.last());
  if (existing != FolderTree::kNoItem && tree.GetItemData(existing) == record.noteId) return;
  InsertFolderItem(tree, children, parent, levels.last(), record);
  tree.Expand(parent);
}

}  // namespace

int FolderPicture(const QString& text) {
  for (const PictureRule& rule : kPictureRules) {
    if (text.contains(QLatin1String(rule.fragment), Qt::CaseSensitive)) return rule.picture;
  }
  return kOtherFolderPicture;
}

void BuildFolderTree(const QString& sourcePath, const std::vector<FolderRecord>& folders,
                     std::map<NOTEID, QString>& folderNames, FolderTree& tree) {
  tree.Clear();
  const TreeItem root = tree.InsertItem(FolderTree::kNoItem, FileNamePart(sourcePath), kRootPicture);
  tree.SetCheck(root, true);
  FirstChildByText children;
  for (const FolderRecord& record : folders) {
    folderNames.emplace(record.noteId, record.name);
    if (record.name.contains(QLatin1Char('\\'))) {
      InsertNestedFolder(tree, children, root, record);
    } else {
      InsertFolderItem(tree, children, root, record.name, record);
    }
  }
  tree.Expand(root);
}

int CountTakenItems(const FolderTree& tree) {
  int taken = 0;
  std::vector<TreeItem> pending;
  if (tree.GetRootItem() != FolderTree::kNoItem) pending.push_back(tree.GetRootItem());
  while (!pending.empty()) {
    const TreeItem item = pending.back();
    pending.pop_back();
    if (tree.IsTaken(item)) ++taken;
    for (TreeItem child = tree.GetChildItem(item); child != FolderTree::kNoItem;
         child = tree.GetNextSiblingItem(child)) {
      pending.push_back(child);
    }
  }
  return taken;
}
