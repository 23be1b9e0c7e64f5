// Draws every picture of the wizard into a folder as PNG files named after
// their resource numbers. Run by the build; the output is embedded in the
// program. Deterministic: the same fonts give the same bytes.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "AppIcon.h"
#include "Banners.h"
#include "ButtonImages.h"
#include "FolderPictures.h"
#include "ui/DialogUnits.h"

namespace {

// Banners are drawn at twice the size they take on a page, so they stay sharp
// when scaled to the dialog font's units.
constexpr int kBannerScale = 2;

bool Save(const QImage& image, const QDir& folder, const QString& name) {
  const QString path = folder.filePath(name + QStringLiteral(".png"));
  if (image.isNull() || !image.save(path, "PNG")) {
    std::fprintf(stderr, "tessaro-imagemaker: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

bool SaveText(const QString& text, const QDir& folder, const QString& name) {
  QFile file(folder.filePath(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.flush()) {
    std::fprintf(stderr, "tessaro-imagemaker: cannot write %s\n", qPrintable(file.fileName()));
    return false;
  }
  return true;
}

QSize BannerSize(int widthUnits, int heightUnits) {
  return DialogUnits(DialogFont()).ToPixels(QSize(widthUnits, heightUnits)) * kBannerScale;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tessaro-imagemaker OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "tessaro-imagemaker: cannot make %s\n", argv[1]);
    return 1;
  }
  bool ok = Save(PaintBanner(BannerSize(413, 50), QStringLiteral("Split one mail database into several")),
                 folder, QStringLiteral("153"));
  ok &= Save(PaintBanner(BannerSize(263, 52), QStringLiteral("Version 1.0")), folder, QStringLiteral("138"));
  for (int id : {137, 140, 144, 145, 147, 149, 151, 164}) {
    ok &= Save(PaintButtonImage(id), folder, QString::number(id));
  }
  ok &= Save(PaintFolderStrip(), folder, QStringLiteral("166"));
  ok &= Save(PaintCheckStrip(), folder, QStringLiteral("101"));
  // The wizard embeds 16, 32, 48 and 256; the icon theme takes them all.
  for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    ok &= Save(PaintAppIcon(side), folder, QStringLiteral("128-%1").arg(side));
  }
  ok &= SaveText(AppIconSvg(256), folder, QStringLiteral("128.svg"));
  return ok ? 0 : 1;
}
