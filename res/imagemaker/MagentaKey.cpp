/*
 * Replaces transparency with a key colour, pixel by pixel, in a single pass over a premultiplied
 * copy of the picture.
 */
#include "MagentaKey.h"

#include "Palette.h"

namespace {

// Below this coverage a pixel counts as background; above it a magenta fringe would show.
constexpr int kCoverageThreshold = 48;

// A premultiplied channel is already scaled by alpha, so only white's share is added: alpha 128
// with red 128 and green 0 gives 255 and 127. A channel never exceeds alpha, so the sum stays
// within 255.
int BlendOnWhite(int channel, int alpha) { return channel + (255 - alpha); }

}  // namespace

QImage KeyOnMagenta(const QImage& picture) {
  const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage keyed(source.size(), QImage::Format_RGB32);
  for (int y = 0; y < source.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    QRgb* out = reinterpret_cast<QRgb*>(keyed.scanLine(y));
    for (int x = 0; x < source.width(); ++x) {
      const int alpha = qAlpha(in[x]);
      out[x] = alpha < kCoverageThreshold
                   ? Palette::kMagenta.rgb()
                   : qRgb(BlendOnWhite(qRed(in[x]), alpha), BlendOnWhite(qGreen(in[x]), alpha),
                          BlendOnWhite(qBlue(in[x]), alpha));
    }
  }
  return keyed;
}
