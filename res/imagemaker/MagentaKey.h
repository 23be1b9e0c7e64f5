#pragma once
// Turns a picture with transparency into one keyed on magenta, the way the
// strips are stored: clear pixels become magenta, edge pixels are blended on
// white (the tree and list background) and become opaque.

#include <QImage>

QImage KeyOnMagenta(const QImage& picture);
