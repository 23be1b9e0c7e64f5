#pragma once
// The folder tree's view: a tree with connecting lines and plus/minus boxes,
// as mail administrators know it from their mail client, check boxes and
// pictures in every row, and the item text as tool tip.

#include <QTreeView>

class FolderTreeView : public QTreeView {
  Q_OBJECT

 public:
  explicit FolderTreeView(QWidget* parent = nullptr);

 protected:
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
};
