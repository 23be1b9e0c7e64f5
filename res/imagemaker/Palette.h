#pragma once
// The product's colours, shared by every picture so that banners, icons and
// button images look like one family.

#include <QColor>

namespace Palette {

inline const QColor kNavy{0x0F, 0x2C, 0x47};
inline const QColor kTeal{0x17, 0x62, 0x7A};
inline const QColor kLightTeal{0x6C, 0xC6, 0xD1};
inline const QColor kAmber{0xF0, 0xA5, 0x34};
inline const QColor kBlue{0x2E, 0x6F, 0xB7};
inline const QColor kGreen{0x3C, 0x9A, 0x48};
inline const QColor kRed{0xD2, 0x4A, 0x3C};
inline const QColor kHelpTeal{0x17, 0x86, 0x9A};
inline const QColor kFolderFront{0xF3, 0xC8, 0x57};
inline const QColor kFolderBack{0xD9, 0xA5, 0x2E};
inline const QColor kFolderEdge{0xA8, 0x7A, 0x18};
inline const QColor kPaper{0xFF, 0xFF, 0xFF};
inline const QColor kPaperEdge{0x8A, 0x95, 0xA1};
inline const QColor kInk{0x4A, 0x55, 0x61};
inline const QColor kMagenta{0xFF, 0x00, 0xFF};  // the transparent colour of the strips

}  // namespace Palette
