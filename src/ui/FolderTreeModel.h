#pragma once
// Shows a FolderTree in a Qt item view: text, picture, bold state and the
// three-state check box of each item. It owns the tree, so the tree lives as
// long as the page whose view shows it. A click on a check box goes to
// FolderTree::ClickCheckBox, whatever state the view asks for: the tree links
// the states of parents and children itself.

#include <QAbstractItemModel>
#include <QIcon>
#include <vector>

#include "engine/FolderTree.h"

class FolderTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  // `pictures` are indexed by picture number; a number without one shows none.
  FolderTreeModel(std::vector<QIcon> pictures, QObject* parent = nullptr);

  FolderTree& Tree() { return tree_; }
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
  TreeItem FirstChild(TreeItem parent) const;
  void OnTreeChanged(TreeItem item);

  FolderTree tree_;
  std::vector<QIcon> pictures_;
};
