#pragma once
// The 16 x 16 images of the page buttons, with transparency.

#include <QImage>

// `resourceId` is one of 137 Add, 140 Back, 144 Close, 145 Help, 147 Next,
// 149 Remove, 151 Stop, 164 Split. Returns a null image for any other number.
QImage PaintButtonImage(int resourceId);
