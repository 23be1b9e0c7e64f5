#include "ui/CCheckHeadCtrl.h"

#include "ui/ResourceImages.h"

namespace {

constexpr int kImageSide = 16;

}  // namespace

CCheckHeadCtrl::CCheckHeadCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CCheckHeadCtrl::SetUpImages() {
  images_ = ResourceImages::Strip(101, kImageSide);
  setIconSize(QSize(kImageSide, kImageSide));
  SetImage(kUncheckedImage);
}

void CCheckHeadCtrl::SetImage(int image) {
  if (image < 0 || image >= static_cast<int>(images_.size())) return;
  image_ = image;
  model()->setHeaderData(0, Qt::Horizontal, images_[image], Qt::DecorationRole);
}
