#pragma once
// The pictures of the program, by resource number.

#include <QIcon>
#include <QPixmap>
#include <vector>

namespace ResourceImages {

// A picture as drawn (banners 153 and 138, strips 101 and 166, button images).
QPixmap Picture(int resourceId);
// A strip cut into square pictures `side` pixels wide, magenta made transparent.
std::vector<QIcon> Strip(int resourceId, int side);
// A button image (137, 140, 144, 145, 147, 149, 151, 164).
QIcon ButtonImage(int resourceId);
// The program icon, 128, in all its sizes.
QIcon AppIcon();

}  // namespace ResourceImages
