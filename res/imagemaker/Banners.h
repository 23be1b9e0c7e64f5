#pragma once
// The wide pictures: the page banner and the about banner.

#include <QImage>
#include <QSize>
#include <QString>

// A banner of `size` pixels with the product name and a second line.
QImage PaintBanner(const QSize& size, const QString& subtitle);
