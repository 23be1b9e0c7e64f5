#include "ui/FolderTreeModel.h"

#include <QFont>

FolderTreeModel::FolderTreeModel(std::vector<QIcon> pictures, QObject* parent)
    : QAbstractItemModel(parent), pictures_(std::move(pictures)) {
  tree_.SetChangeListener([this](TreeItem item) { OnTreeChanged(item); });
}

void FolderTreeModel::OnTreeChanged(TreeItem item) {
  if (item == FolderTree::kNoItem) {
    // The structure changed: only while the tree is built, before anyone shows it.
    beginResetModel();
    endResetModel();
    return;
  }
  const QModelIndex changed = IndexOf(item);
  emit dataChanged(changed, changed);
}

TreeItem FolderTreeModel::FirstChild(TreeItem parent) const {
  return parent == FolderTree::kNoItem ? tree_.GetRootItem() : tree_.GetChildItem(parent);
}

QModelIndex FolderTreeModel::IndexOf(TreeItem item) const {
  if (item == FolderTree::kNoItem) return QModelIndex();
  int row = 0;
  for (TreeItem sibling = FirstChild(tree_.GetParentItem(item)); sibling != item;
       sibling = tree_.GetNextSiblingItem(sibling)) {
    ++row;
  }
  return createIndex(row, 0, static_cast<quintptr>(item));
}

TreeItem FolderTreeModel::ItemAt(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TreeItem>(index.internalId()) : FolderTree::kNoItem;
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return QModelIndex();
  TreeItem item = FirstChild(ItemAt(parent));
  for (int n = 0; n < row && item != FolderTree::kNoItem; ++n) item = tree_.GetNextSiblingItem(item);
  return item == FolderTree::kNoItem ? QModelIndex() : createIndex(row, 0, static_cast<quintptr>(item));
}

QModelIndex FolderTreeModel::parent(const QModelIndex& index) const {
  return IndexOf(tree_.GetParentItem(ItemAt(index)));
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  int rows = 0;
  for (TreeItem item = FirstChild(ItemAt(parent)); item != FolderTree::kNoItem;
       item = tree_.GetNextSiblingItem(item)) {
    ++rows;
  }
  return rows;
}

int FolderTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
  const TreeItem item = ItemAt(index);
  if (item == FolderTree::kNoItem) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return tree_.GetItemText(item);
    case Qt::DecorationRole: {
      const int picture = tree_.GetItemImage(item);
      if (picture < 0 || picture >= static_cast<int>(pictures_.size())) return QVariant();
      return pictures_[static_cast<std::size_t>(picture)];
    }
    case Qt::FontRole: {
      if (!tree_.IsItemBold(item)) return QVariant();
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    case Qt::CheckStateRole:
      switch (tree_.GetCheckState(item)) {
        case FolderTree::kChecked:
          return Qt::Checked;
        case FolderTree::kPartlyChecked:
          return Qt::PartiallyChecked;
        default:
          return Qt::Unchecked;
      }
    default:
      return QVariant();
  }
}

bool FolderTreeModel::setData(const QModelIndex& index, const QVariant&, int role) {
  const TreeItem item = ItemAt(index);
  if (role != Qt::CheckStateRole || item == FolderTree::kNoItem) return false;
  tree_.ClickCheckBox(item);
  return true;
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}
