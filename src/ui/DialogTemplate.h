#pragma once
// A dialog page as data, the way a dialog resource describes it: its number,
// its size in dialog units and its controls. DialogBuilder turns one into
// widgets; each control with an identifier gets it as its object name
// ("1001"), so pages and tests find controls by identifier.

#include <QRect>
#include <QSize>
#include <vector>

enum class ControlKind {
  GroupBox,
  Static,  // a line of text
  Bitmap,  // a picture resource, scaled to the rectangle
  Edit,
  Button,      // a push button; with a look it shows an image and a tool tip
  MenuButton,  // the Help button: its page attaches the Help menu
  Radio,
  FolderTree,  // the folder tree with three-state check boxes
  Link,        // a link button: caption as link text
  ListView,    // a bordered report list; its page inserts the columns
  LogList,     // the split pages' log list: one column of rows that runs append to
  ProgressBar,
  DropDownList,  // a combo box without an edit field
  DatePicker,    // a date picker with a drop-down calendar
  CheckList,     // a report list with check boxes and a check box in its header
};

enum ControlFlag : unsigned {
  kNoFlags = 0,
  kDisabled = 1u << 0,
  kReadOnly = 1u << 1,
  kDefaultButton = 1u << 2,
  kGroupStart = 1u << 3,  // starts a new group of mutually exclusive radio buttons
  kCentered = 1u << 4,    // static text centred in its rectangle
  kDigitsOnly = 1u << 5,  // an edit box that takes digits only
  kGridLines = 1u << 6,   // a report list with lines between its rows and columns
};

// What an image button shows besides its caption.
struct ButtonLook {
  int image = 0;  // PNG resource number; 0 = a plain button
  const char* toolTip = nullptr;
};

struct ControlTemplate {
  int id = 0;  // control identifier; 0 for static controls that no code uses
  ControlKind kind = ControlKind::Static;
  const char* caption = "";
  QRect rect;  // dialog units
  unsigned flags = kNoFlags;
  ButtonLook look;
  int resource = 0;  // Bitmap: picture resource number
};

struct DialogTemplate {
  int id = 0;  // dialog resource number, also the page's object name
  QSize size;  // dialog units
  std::vector<ControlTemplate> controls;
};
