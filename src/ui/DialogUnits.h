#pragma once
// Dialog units: the pages are laid out in them, as dialog resources are.
// One horizontal unit is a quarter of the dialog font's average character
// width, one vertical unit an eighth of its height.

#include <QFont>
#include <QRect>
#include <QSize>

// The pages' dialog font, MS Shell Dlg 8 on the original platform; DejaVu Sans
// 8 point stands in for it here.
QFont DialogFont();

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  // Converts each edge as MapDialogRect does, so neighbouring controls meet exactly.
  QRect ToPixels(const QRect& dialogUnits) const;
  QSize ToPixels(const QSize& dialogUnits) const;

  int BaseX() const { return baseX_; }
  int BaseY() const { return baseY_; }

 private:
  int baseX_;
  int baseY_;
};
