#pragma once
// The wide pictures: the page banner, the about banner and the program icon.

#include <QImage>
#include <QSize>
#include <QString>

// A banner of `size` pixels with the product name and a second line.
QImage PaintBanner(const QSize& size, const QString& subtitle);
// The program icon, `side` pixels square.
QImage PaintAppIcon(int side);
