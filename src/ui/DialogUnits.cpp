#include "ui/DialogUnits.h"

#include <QFontMetrics>
#include <QString>

namespace {

// a * b / c rounded half away from zero, as MulDiv does.
int MulDiv(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

QFont DialogFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSize(8);
  return font;
}

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  // The average width of the 52 letters, rounded, as the dialog manager measures it.
  const int letters =
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  baseX_ = (letters / 26 + 1) / 2;
  baseY_ = metrics.height();
}

QRect DialogUnits::ToPixels(const QRect& dialogUnits) const {
  const int left = MulDiv(dialogUnits.x(), baseX_, 4);
  const int top = MulDiv(dialogUnits.y(), baseY_, 8);
  const int right = MulDiv(dialogUnits.x() + dialogUnits.width(), baseX_, 4);
  const int bottom = MulDiv(dialogUnits.y() + dialogUnits.height(), baseY_, 8);
  return QRect(left, top, right - left, bottom - top);
}

QSize DialogUnits::ToPixels(const QSize& dialogUnits) const {
  return ToPixels(QRect(QPoint(0, 0), dialogUnits)).size();
}
