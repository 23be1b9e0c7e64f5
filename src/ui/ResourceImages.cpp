/*
 * Builds resource paths from picture numbers and loads the PNG files there as pixmaps, icons, or
 * strips keyed on magenta and cut into icons.
 */
#include "ui/ResourceImages.h"

#include <QImage>
#include <QString>

namespace ResourceImages {
namespace {

QString ResourcePath(const QString& name) { return QStringLiteral(":/images/%1.png").arg(name); }

// The strips keep magenta (255, 0, 255) where they are transparent.
QImage WithMagentaTransparent(const QImage& picture) {
  QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const QRgb magenta = qRgb(255, 0, 255);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // The mask drops the alpha byte, so magenta matches whatever its opacity.
      if ((line[x] & 0x00FFFFFF) == (magenta & 0x00FFFFFF)) line[x] = qRgba(0, 0, 0, 0);
    }
  }
  return image;
}

}  // namespace

QPixmap Picture(int resourceId) { return QPixmap(ResourcePath(QString::number(resourceId))); }

std::vector<QIcon> Strip(int resourceId, int side) {
  const QImage strip = WithMagentaTransparent(QImage(ResourcePath(QString::number(resourceId))));
  std::vector<QIcon> pictures;
  // Only whole squares are taken: a strip 50 wide with `side` 16 gives three icons and leaves 2
  // pixels. A strip that fails to load has width 0 and gives none. `side` must be above 0, or x
  // never advances.
  for (int x = 0; x + side <= strip.width(); x += side) {
    pictures.emplace_back(QPixmap::fromImage(strip.copy(x, 0, side, side)));
  }
  return pictures;
}

QIcon ButtonImage(int resourceId) { return QIcon(ResourcePath(QString::number(resourceId))); }

QIcon AppIcon() {
  QIcon icon;
  for (int side : {16, 32, 48, 256}) icon.addFile(ResourcePath(QStringLiteral("128-%1").arg(side)));
  return icon;
}

}  // namespace ResourceImages
