/*
 * Shows a check box in the first header section by storing an icon as that section's decoration in
 * the model, and turns a left press and release on it into BoxClicked. boxPressed_ links the mouse
 * handlers: a press on the box is kept from QHeaderView, and so is the release that follows it. A
 * click does not change the picture here; that takes a SetImage call.
 */
#include "ui/CCheckHeadCtrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "ui/ResourceImages.h"

namespace {

constexpr int kImageSide = 16;

// The unchecked box with a filled square inside: some of the rows are checked.
QIcon PartlyBox(const QIcon& uncheckedBox) {
  QPixmap picture = uncheckedBox.pixmap(kImageSide, kImageSide);
  QPainter painter(&picture);
  painter.fillRect(QRect(5, 5, 6, 6), QColor(0x33, 0x33, 0x33));
  return QIcon(picture);
}

}  // namespace

CCheckHeadCtrl::CCheckHeadCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CCheckHeadCtrl::SetUpImages() {
  images_ = ResourceImages::Strip(101, kImageSide);
  if (static_cast<int>(images_.size()) > kUncheckedImage) {
    // Cuts or pads the strip to three pictures so that the partly checked one lands at index 3.
    images_.resize(kPartlyImage);
    images_.push_back(PartlyBox(images_[kUncheckedImage]));
  }
  setIconSize(QSize(kImageSide, kImageSide));
  SetImage(kUncheckedImage);
}

void CCheckHeadCtrl::SetImage(int image) {
  // Before SetUpImages the list of pictures is empty, so every index is refused here and the model
  // is not touched.
  if (image < 0 || image >= static_cast<int>(images_.size()) || image == image_) return;
  image_ = image;
  model()->setHeaderData(0, Qt::Horizontal, images_[image], Qt::DecorationRole);
}

QRect CCheckHeadCtrl::BoxRect() const {
  const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
  const int left = sectionViewportPosition(0);
  return QRect(left, 0, std::min(sectionSize(0), margin * 2 + iconSize().width()), height());
}

bool CCheckHeadCtrl::OnBox(const QMouseEvent* event) const {
  return event->button() == Qt::LeftButton && count() > 0 && BoxRect().contains(event->position().toPoint());
}

void CCheckHeadCtrl::mousePressEvent(QMouseEvent* event) {
  boxPressed_ = OnBox(event);
  if (boxPressed_) {
    event->accept();
    return;
  }
  QHeaderView::mousePressEvent(event);
}

void CCheckHeadCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (!boxPressed_) {
    QHeaderView::mouseReleaseEvent(event);
    return;
  }
  boxPressed_ = false;
  event->accept();
  if (OnBox(event)) emit BoxClicked();
}

void CCheckHeadCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  // A quick second click on the box is a second click, not a request to fit the column.
  if (OnBox(event)) {
    // Qt sends the double click in place of the second press, so it must set boxPressed_ for the
    // following release to report the second click.
    mousePressEvent(event);
    return;
  }
  QHeaderView::mouseDoubleClickEvent(event);
}
