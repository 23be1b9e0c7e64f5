// The program's pictures are embedded, of the sizes the pages expect.

#include <gtest/gtest.h>

#include <QImage>

#include "ui/DialogUnits.h"
#include "ui/ResourceImages.h"

namespace {

// Checks the embedded pictures by loading them through ResourceImages and looking at sizes and
// single pixels. Whole pictures are compared with sizes worked out from the dialog font, while
// strips are cut into icons of 16 pixels and turned back into images. Two pixel helpers do the
// rest: one counts fully transparent pixels, the other finds leftovers of the magenta that marks
// the background.
int TransparentPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) == 0;
  return count;
}

// The mask drops the alpha byte, so a magenta pixel is found even if it is transparent.
bool HasMagenta(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == 0xFF00FF) return true;
  return false;
}

TEST(ResourceImagesTest, PicturesHaveTheirSizes) {
  // Pages are laid out in units of the dialog font, so the expected picture sizes are computed
  // from that font too.
  const DialogUnits units(DialogFont());
  struct Case {
    int id;
    QSize size;
  };
  const Case cases[] = {
      {153, units.ToPixels(QSize(413, 50)) * 2},  // drawn at twice the page size
      {138, units.ToPixels(QSize(263, 52)) * 2},
      {166, QSize(18 * 16, 16)},
      {101, QSize(48, 16)},
  };
  for (const Case& c : cases) EXPECT_EQ(ResourceImages::Picture(c.id).size(), c.size) << c.id;
}

TEST(ResourceImagesTest, EveryButtonImageExists) {
  for (int id : {137, 140, 144, 145, 147, 149, 151, 164}) {
    const QIcon icon = ResourceImages::ButtonImage(id);
    // Exactly one size is expected; an icon that failed to load would list none.
    EXPECT_EQ(icon.availableSizes(), QList<QSize>({QSize(16, 16)})) << id;
  }
  EXPECT_EQ(ResourceImages::AppIcon().availableSizes(),
            QList<QSize>({QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(256, 256)}));
}

TEST(ResourceImagesTest, FolderPicturesAreDistinctWithMagentaMadeTransparent) {
  const std::vector<QIcon> strip = ResourceImages::Strip(166, 16);
  ASSERT_EQ(strip.size(), 18u);
  std::vector<QImage> images;
  for (std::size_t n = 0; n < strip.size(); ++n) {
    // One common format with alpha lets the pixels be read and the images compared like with like.
    const QImage image = strip[n].pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_FALSE(HasMagenta(image)) << "picture " << n;
    const int clear = TransparentPixels(image);
    EXPECT_GT(clear, 0) << "picture " << n;
    // 16 * 16 - 32 is 224, so at least 33 of the 256 pixels must show something.
    EXPECT_LT(clear, 16 * 16 - 32) << "picture " << n << " is next to empty";
    // Each picture is compared with those before it, which covers every pair once.
    for (std::size_t m = 0; m < images.size(); ++m) EXPECT_NE(image, images[m]) << n << " equals " << m;
    images.push_back(image);
  }
}

TEST(ResourceImagesTest, HeaderCheckStripIsEmptyUncheckedChecked) {
  const std::vector<QIcon> strip = ResourceImages::Strip(101, 16);
  ASSERT_EQ(strip.size(), 3u);
  const QImage empty = strip[0].pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage unchecked = strip[1].pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage checked = strip[2].pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  // The first picture must be blank in all 256 pixels.
  EXPECT_EQ(TransparentPixels(empty), 16 * 16);
  EXPECT_LT(TransparentPixels(unchecked), 16 * 16);
  EXPECT_NE(unchecked, checked);
  // The tick is green.
  const QRgb centre = checked.pixel(7, 9);
  EXPECT_GT(qGreen(centre), qRed(centre));
  EXPECT_GT(qGreen(centre), qBlue(centre));
}

}  // namespace
