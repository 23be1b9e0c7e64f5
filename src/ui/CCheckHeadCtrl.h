#pragma once
// The header of a CCheckListCtrl: shows one of the three pictures of strip
// 101 (0 empty, 1 unchecked box, 2 checked box) in its first section. The
// list decides the picture; a click on a section is reported through the
// header's own sectionClicked signal.

#include <QHeaderView>
#include <QIcon>
#include <vector>

class CCheckHeadCtrl : public QHeaderView {
  Q_OBJECT

 public:
  static constexpr int kNoImage = 0;
  static constexpr int kUncheckedImage = 1;
  static constexpr int kCheckedImage = 2;

  explicit CCheckHeadCtrl(QWidget* parent = nullptr);

  // Loads strip 101 and shows the unchecked box; needs the list's model.
  void SetUpImages();
  int Image() const { return image_; }
  void SetImage(int image);

 private:
  std::vector<QIcon> images_;
  int image_ = kNoImage;
};
