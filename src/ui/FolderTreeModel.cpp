/*
 * Adapts the numbered items of a FolderTree to Qt's model interface. An index carries its item
 * number as internal id, so ItemAt() and IndexOf() convert between the two without a search. Rows
 * and children come from two tables that IndexStructure() fills after a structural change; texts,
 * pictures and check states are read from the tree on demand. Changes come back through the tree's
 * listener, which turns them into Qt signals.
 */
#include "ui/FolderTreeModel.h"

#include <QFont>

FolderTreeModel::FolderTreeModel(std::vector<QIcon> pictures, QObject* parent)
    : QAbstractItemModel(parent), pictures_(std::move(pictures)) {
  // Capturing this is fine for the listener's lifetime, as the tree is a member of the model.
  tree_.SetChangeListener([this](TreeItem item) { OnTreeChanged(item); });
}

void FolderTreeModel::Build(const std::function<void(FolderTree&)>& build) {
  beginResetModel();
  // Keeps OnTreeChanged() quiet during the fill, which would otherwise start a reset inside this
  // one.
  building_ = true;
  build(tree_);
  building_ = false;
  // Must precede endResetModel(), because views may ask for rows as soon as the reset ends.
  IndexStructure();
  endResetModel();
}

void FolderTreeModel::OnTreeChanged(TreeItem item) {
  if (building_) return;
  if (item == FolderTree::kNoItem) {
    // The structure changed outside Build(): before anyone shows the tree.
    beginResetModel();
    IndexStructure();
    endResetModel();
    return;
  }
  // One item changed and no rows moved, so the tables still hold and a single index is enough.
  const QModelIndex changed = IndexOf(item);
  emit dataChanged(changed, changed);
}

void FolderTreeModel::IndexStructure() {
  const std::size_t count = tree_.GetCount();
  // One slot more than there are items, since numbering starts at 1 and slot 0 collects the top
  // level.
  children_.assign(count + 1, {});
  rows_.assign(count + 1, 0);
  for (TreeItem item = 1; item <= count; ++item) {
    std::vector<TreeItem>& siblings = children_[tree_.GetParentItem(item)];
    // The row is the number of siblings already seen. If 1 and 4 are top-level and 2 and 3 lie
    // under 1, children_[0] is {1, 4}, children_[1] is {2, 3}, and item 3 gets row 1.
    rows_[item] = static_cast<int>(siblings.size());
    siblings.push_back(item);
  }
  // Items are numbered in the order they were made, which is the order among siblings.
}

const std::vector<TreeItem>& FolderTreeModel::ChildrenOf(TreeItem parent) const {
  // Static, so the returned reference stays valid when the tables have no entry for the parent.
  static const std::vector<TreeItem> none;
  return parent < children_.size() ? children_[parent] : none;
}

QModelIndex FolderTreeModel::IndexOf(TreeItem item) const {
  if (item == FolderTree::kNoItem || item >= rows_.size()) return QModelIndex();
  return createIndex(rows_[item], 0, static_cast<quintptr>(item));
}

TreeItem FolderTreeModel::ItemAt(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TreeItem>(index.internalId()) : FolderTree::kNoItem;
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
  const std::vector<TreeItem>& children = ChildrenOf(ItemAt(parent));
  // Qt may probe positions that do not exist; an invalid index is the expected answer.
  if (column != 0 || row < 0 || row >= static_cast<int>(children.size())) return QModelIndex();
  return createIndex(row, 0, static_cast<quintptr>(children[static_cast<std::size_t>(row)]));
}

QModelIndex FolderTreeModel::parent(const QModelIndex& index) const {
  // A top-level item has no parent item, which IndexOf() turns into the invalid index Qt uses for
  // the root.
  return IndexOf(tree_.GetParentItem(ItemAt(index)));
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only column 0 has children.
  if (parent.column() > 0) return 0;
  return static_cast<int>(ChildrenOf(ItemAt(parent)).size());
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
  // The view's value is ignored. This function emits nothing itself; dataChanged comes from
  // OnTreeChanged().
  tree_.ClickCheckBox(item);
  return true;
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}
