#pragma once
// The picture strips with magenta (255, 0, 255) as their transparent colour.

#include <QImage>

// Bitmap 166: the folder pictures 0..17, 16 x 16 each, side by side.
QImage PaintFolderStrip();
// Bitmap 101: the header check box, 48 x 16: empty, unchecked, checked.
QImage PaintCheckStrip();
