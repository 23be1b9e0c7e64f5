#pragma once
// The program icon: the mark on a rounded plate with a navy-to-teal gradient,
// drawn as pixels for the wizard and the icon theme, and written as SVG for
// the scalable theme folder. Both follow the same geometry.

#include <QImage>
#include <QString>

// The icon, `side` pixels square.
QImage PaintAppIcon(int side);
// The same icon as an SVG document of `side` units.
QString AppIconSvg(int side);
