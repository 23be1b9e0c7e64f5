#pragma once
// Shows a FolderTree in a Qt item view: text, picture, bold state and the
// three-state check box of each item. It owns the tree, so the tree lives as
// long as the page whose view shows it. A click on a check box goes to
// FolderTree::ClickCheckBox, whatever state the view asks for: the tree links
// the states of parents and children itself. Each item's row and each
// item's children are kept in tables, rebuilt when the tree's structure
// changes, so that a tree of thousands of folders answers the view at once.

#include <QAbstractItemModel>
#include <QIcon>
#include <functional>
#include <vector>

#include "engine/FolderTree.h"

class FolderTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  // `pictures` are indexed by picture number; a number without one shows none.
  FolderTreeModel(std::vector<QIcon> pictures, QObject* parent = nullptr);

  FolderTree& Tree() { return tree_; }
  // Fills the tree through `build` (which changes it freely) and then tells
  // the views once, instead of once per item.
  void Build(const std::function<void(FolderTree&)>& build);
  const FolderTree& Tree() const { return tree_; }
  QModelIndex IndexOf(TreeItem item) const;
  TreeItem ItemAt(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void OnTreeChanged(TreeItem item);
  void IndexStructure();
  const std::vector<TreeItem>& ChildrenOf(TreeItem parent) const;

  FolderTree tree_;
  std::vector<QIcon> pictures_;
  bool building_ = false;
  std::vector<std::vector<TreeItem>> children_;  // by item; [0]: the top-level items
  std::vector<int> rows_;                        // by item: its row under its parent
};
