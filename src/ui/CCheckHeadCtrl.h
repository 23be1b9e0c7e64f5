#pragma once
// The header of a CCheckListCtrl: shows one of the pictures of strip 101
// (0 empty, 1 unchecked box, 2 checked box), or a partly checked box drawn
// from them, in its first section. The list decides the picture. A click on
// the box is reported as BoxClicked and does not sort; a click elsewhere on a
// section is the header's own (sectionClicked, sorting).

#include <QHeaderView>
#include <QIcon>
#include <vector>

class CCheckHeadCtrl : public QHeaderView {
  Q_OBJECT

 public:
  static constexpr int kNoImage = 0;
  static constexpr int kUncheckedImage = 1;
  static constexpr int kCheckedImage = 2;
  static constexpr int kPartlyImage = 3;

  explicit CCheckHeadCtrl(QWidget* parent = nullptr);

  // Loads strip 101 and shows the unchecked box; needs the list's model.
  void SetUpImages();
  int Image() const { return image_; }
  void SetImage(int image);
  // Where the box is drawn, in viewport coordinates.
  QRect BoxRect() const;

 signals:
  void BoxClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool OnBox(const QMouseEvent* event) const;

  std::vector<QIcon> images_;
  int image_ = kNoImage;
  bool boxPressed_ = false;
};
