/*
 * Replaces the style's branch drawing with dotted lines and a small box, all placed from one fixed
 * indentation. For each row drawBranches() draws the item's own connector, then the lines of
 * ancestors that continue below, and last the box.
 */
#include "ui/FolderTreeView.h"

#include <QHeaderView>
#include <QPainter>

namespace {

// Used both for the view's setting and for the drawing; the lines meet only while the two agree.
constexpr int kIndentation = 19;
constexpr int kBoxHalf = 4;

bool HasNextSibling(const QModelIndex& index) { return index.sibling(index.row() + 1, 0).isValid(); }

void DrawExpander(QPainter* painter, const QPoint& centre, bool expanded) {
  const QRect box(centre.x() - kBoxHalf, centre.y() - kBoxHalf, 2 * kBoxHalf, 2 * kBoxHalf);
  painter->setPen(QColor(0x91, 0x9B, 0xA6));
  painter->setBrush(Qt::white);
  painter->drawRect(box);
  painter->setPen(QColor(0x33, 0x33, 0x33));
  painter->drawLine(centre.x() - 2, centre.y(), centre.x() + 2, centre.y());
  if (!expanded) painter->drawLine(centre.x(), centre.y() - 2, centre.x(), centre.y() + 2);
}

}  // namespace

FolderTreeView::FolderTreeView(QWidget* parent) : QTreeView(parent) {
  header()->hide();
  setRootIsDecorated(true);
  setIndentation(kIndentation);
  // Lets the view measure one row for all, so every row must have the same height.
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void FolderTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  painter->save();
  QPen dotted(QColor(0xA0, 0xA0, 0xA0));
  dotted.setStyle(Qt::DotLine);
  painter->setPen(dotted);

  // The rightmost indentation cell belongs to the item itself, the ones left
  // of it to its parent, grandparent and so on.
  const int midY = rect.top() + rect.height() / 2;
  // The middle of the last cell: with rect.right() at 56 the cell spans 38 to 56 and x is 47; the
  // parent's line is then at 28.
  int x = rect.right() + 1 - kIndentation + kIndentation / 2;
  const bool firstOfAll = !index.parent().isValid() && index.row() == 0;
  painter->drawLine(x, midY, x + kIndentation / 2, midY);
  // The very first row has nothing above it, and a last sibling has nothing below, so their lines
  // stop at the middle.
  painter->drawLine(x, firstOfAll ? midY : rect.top(), x, HasNextSibling(index) ? rect.bottom() : midY);
  for (QModelIndex ancestor = index.parent(); ancestor.isValid(); ancestor = ancestor.parent()) {
    x -= kIndentation;
    if (HasNextSibling(ancestor)) painter->drawLine(x, rect.top(), x, rect.bottom());
  }

  if (model()->hasChildren(index)) {
    // Drawn last so that its white fill covers the crossing lines. The position is computed afresh
    // because the loop has moved x.
    DrawExpander(painter, QPoint(rect.right() + 1 - kIndentation + kIndentation / 2, midY),
                 isExpanded(index));
  }
  painter->restore();
}
