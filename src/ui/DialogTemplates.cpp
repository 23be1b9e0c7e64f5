/*
 * Holds the layouts of the wizard pages and the about box as data, with small helpers that fill in
 * the fields a kind of control needs. Each page function builds its template on the first call and
 * returns the same constant object afterwards. DialogBuilder makes the controls in the order
 * listed, so moving an entry changes tab order and stacking. Identifiers are unique within one
 * page only: 1000 is Back on one page and Next on another, so code must pair an identifier with
 * its page.
 */
#include "ui/DialogTemplates.h"

namespace DialogTemplates {
namespace {

// In dialog units, which are converted with the dialog font. Rectangles on the pages must stay
// inside 413 by 290: Close ends at 358 + 50 = 408 and 267 + 18 = 285, leaving 5 units at the right
// and bottom.
constexpr QSize kPageSize(413, 290);

// The values are matched to ControlTemplate's fields by position, so the two orders must agree.
ControlTemplate Control(int id, ControlKind kind, const char* caption, QRect rect, unsigned flags = kNoFlags,
                        ButtonLook look = {}, int resource = 0) {
  return ControlTemplate{id, kind, caption, rect, flags, look, resource};
}

// Identifier 0 gives the box no object name, so DialogPage::Control cannot find it. List the box
// before what it surrounds, or it would be stacked on top.
ControlTemplate Group(const char* caption, QRect rect) {
  return Control(0, ControlKind::GroupBox, caption, rect);
}

// With an identifier, code can find the label and set its text; the pages here give such labels an
// empty caption.
ControlTemplate Text(int id, const char* caption, QRect rect, unsigned flags = kNoFlags) {
  return Control(id, ControlKind::Static, caption, rect, flags);
}

ControlTemplate Bitmap(int resource, QRect rect) {
  return Control(0, ControlKind::Bitmap, "", rect, kNoFlags, {}, resource);
}

ControlTemplate Button(int id, const char* caption, QRect rect, unsigned flags = kNoFlags,
                       ButtonLook look = {}) {
  return Control(id, ControlKind::Button, caption, rect, flags, look);
}

// Pass kGroupStart for the first button of a further set; without it the button joins the set
// before.
ControlTemplate Radio(int id, const char* caption, QRect rect, unsigned flags = kNoFlags) {
  return Control(id, ControlKind::Radio, caption, rect, flags);
}

ControlTemplate Link(int id, QRect rect) { return Control(id, ControlKind::Link, "", rect); }

// What every page has: the banner across the top, Help at the left edge and Close at the right.
ControlTemplate Banner() { return Bitmap(153, QRect(0, 0, 413, 50)); }

ControlTemplate HelpButton() {
  return Control(1022, ControlKind::MenuButton, "Help", QRect(5, 267, 50, 18), kNoFlags, kHelpLook);
}

// Extra flags are added to kDefaultButton, not put in its place: kDisabled gives 4 | 1 = 5, a
// default button that starts disabled. DialogPage swallows Enter, so the default mark does not
// make that key press it.
ControlTemplate CloseButton(unsigned flags = kNoFlags) {
  return Button(1, "Close", QRect(358, 267, 50, 18), kDefaultButton | flags, kCloseLook);
}

}  // namespace

const DialogTemplate& FileSelection() {
  static const DialogTemplate page{
      102,
      kPageSize,
      {
          Group("Select NSF File to Split", QRect(11, 117, 393, 58)),
          Control(1005, ControlKind::Edit, "", QRect(19, 141, 354, 16), kReadOnly),
          Button(1000, "...", QRect(379, 140, 18, 17)),
          HelpButton(),
          Button(1001, "Next", QRect(303, 267, 50, 18), kNoFlags, kNextLook),
          CloseButton(),
          Banner(),
      }};
  return page;
}

// The values stand on their captions' lines, so that both read as one line.
const DialogTemplate& FileInformation() {
  // The three captioned values start one unit after their captions' rectangles, 35 + 84 = 119
  // against 120. Back, Next and Close start disabled, so code using the page has to enable them
  // before they can be clicked.
  static const DialogTemplate page{129,
                                   kPageSize,
                                   {
                                       Group("Selected NSF File Information", QRect(19, 94, 375, 136)),
                                       Text(0, "NSF File Name:", QRect(35, 119, 84, 8)),
                                       Text(1002, "", QRect(120, 119, 255, 18)),
                                       Text(0, "NSF File Size(Bytes):", QRect(35, 147, 84, 8)),
                                       Text(1003, "", QRect(120, 147, 182, 18)),
                                       Text(0, "Total Mails:", QRect(35, 175, 84, 8)),
                                       Text(1004, "", QRect(120, 175, 188, 18)),
                                       Text(1007, "", QRect(109, 204, 204, 15)),
                                       HelpButton(),
                                       Button(1000, "Back", QRect(249, 267, 50, 18), kDisabled, kBackLook),
                                       Button(1001, "Next", QRect(303, 267, 50, 18), kDisabled, kNextLook),
                                       CloseButton(kDisabled),
                                       Banner(),
                                   }};
  return page;
}

const DialogTemplate& FolderOptions() {
  // kGroupStart on 1008 alone keeps the five options in one group, so choosing one clears the
  // others. Back is 1001 and Next 1000 here, the reverse of FileInformation.
  static const DialogTemplate page{
      130,
      kPageSize,
      {
          Group("Selected NSF File Structure:", QRect(8, 62, 204, 198)),
          Control(1006, ControlKind::FolderTree, "", QRect(14, 76, 191, 178)),
          Group("Select split option for selected NSF file:", QRect(214, 63, 189, 198)),
          Radio(1008, "Split NSF file by size", QRect(226, 88, 79, 10), kGroupStart),
          Radio(1009, "Split NSF File by date", QRect(226, 125, 83, 10)),
          Radio(1010, "Split NSF file by sender email id", QRect(226, 162, 115, 10)),
          Radio(1011, "Create single NSF file for selected folders", QRect(226, 198, 148, 10)),
          Radio(1012, "Create seprate NSF file for every selected folder", QRect(226, 234, 172, 10)),
          HelpButton(),
          Button(1001, "Back", QRect(249, 267, 50, 18), kNoFlags, kBackLook),
          Button(1000, "Next", QRect(304, 267, 50, 18), kNoFlags, kNextLook),
          CloseButton(),
          Banner(),
      }};
  return page;
}

const DialogTemplate& SplitBySize() {
  // The drop-down's height of 30 counts its opened list; DialogBuilder cuts the closed widget to
  // one line. The size box takes typed digits, while the directory box is read-only and gets its
  // text from code.
  static const DialogTemplate page{
      131,
      kPageSize,
      {
          Group("Enter NSF file size to split the selected NSF file", QRect(10, 64, 394, 37)),
          Text(0, "Enter NSF file size:", QRect(16, 82, 61, 8)),
          Control(1005, ControlKind::Edit, "", QRect(85, 79, 64, 13), kDigitsOnly),
          Control(1013, ControlKind::DropDownList, "", QRect(150, 79, 33, 30)),
          Group("Select directory path to save output NSF file(s)", QRect(10, 103, 394, 33)),
          Control(1014, ControlKind::Edit, "", QRect(15, 115, 353, 14), kReadOnly),
          Button(1000, "...", QRect(373, 114, 25, 15)),
          Control(1015, ControlKind::LogList, "", QRect(10, 143, 394, 99)),
          Control(1020, ControlKind::ProgressBar, "", QRect(10, 251, 342, 10)),
          Button(1019, "Stop", QRect(357, 246, 50, 18), kNoFlags, kStopLook),
          HelpButton(),
          Button(1018, "Back", QRect(224, 267, 50, 18), kNoFlags, kBackLook),
          Button(1001, "Split NSF File", QRect(278, 267, 75, 18), kNoFlags, kSplitLook),
          CloseButton(),
          Banner(),
      }};
  return page;
}

const DialogTemplate& SplitByDate() {
  // Two independent choices share this page: 1008 or 1009 for the period, 1010 or 1011 for the
  // output. Dropping kGroupStart from 1010 would merge them, and picking an output would clear the
  // period choice.
  static const DialogTemplate page{
      132,
      kPageSize,
      {
          Group("Select date and time range to split selected NSF File", QRect(10, 58, 393, 203)),
          Radio(1008, "Predefined time period", QRect(20, 73, 100, 10), kGroupStart),
          Control(1013, ControlKind::DropDownList, "", QRect(125, 71, 140, 100)),
          Radio(1009, "Define time period manually", QRect(20, 92, 120, 10)),
          Text(0, "Start Date:", QRect(30, 110, 40, 8)),
          Control(1016, ControlKind::DatePicker, "", QRect(72, 107, 100, 14)),
          Text(0, "End Date:", QRect(190, 110, 40, 8)),
          Control(1017, ControlKind::DatePicker, "", QRect(230, 107, 100, 14)),
          Button(1000, "Add", QRect(343, 106, 50, 16), kNoFlags, kAddLook),
          Button(1001, "Remove", QRect(343, 126, 50, 16), kNoFlags, kRemoveLook),
          Control(1015, ControlKind::ListView, "", QRect(30, 126, 305, 106), kGridLines),
          Radio(1010, "Create Single NSF File", QRect(30, 241, 100, 10), kGroupStart),
          Radio(1011, "Create Seprate NSF File", QRect(160, 241, 100, 10)),
          HelpButton(),
          Button(1019, "Back", QRect(249, 267, 50, 18), kNoFlags, kBackLook),
          Button(1018, "Next", QRect(304, 267, 50, 18), kNoFlags, kNextLook),
          CloseButton(),
          Banner(),
      }};
  return page;
}

const DialogTemplate& SplitBySender() {
  // The text box has neither kReadOnly nor kDigitsOnly, so it takes free typing. The list ends at
  // 72 + 169 = 241, clear of the progress bar at 251.
  static const DialogTemplate page{
      133,
      kPageSize,
      {
          Control(1016, ControlKind::Edit, "", QRect(10, 55, 200, 13)),
          Text(1017, "", QRect(215, 57, 188, 10)),
          Control(1015, ControlKind::CheckList, "", QRect(10, 72, 393, 169), kGridLines),
          Control(1020, ControlKind::ProgressBar, "", QRect(10, 251, 343, 10)),
          Button(1018, "Stop", QRect(358, 248, 50, 16), kNoFlags, kStopLook),
          HelpButton(),
          Button(1001, "Back", QRect(249, 267, 50, 18), kNoFlags, kBackLook),
          Button(1000, "Next", QRect(304, 267, 50, 18), kNoFlags, kNextLook),
          CloseButton(),
          Banner(),
      }};
  return page;
}

const DialogTemplate& OutputAndProgress() {
  // The bottom row leaves 5 units between its right-hand buttons: Back ends at 223 + 50 = 273,
  // Split starts at 278 and ends at 353, and Close starts at 358. Widening one means moving its
  // neighbours.
  static const DialogTemplate page{
      134,
      kPageSize,
      {
          Group("Select directory path to save output NSF file(s)", QRect(10, 64, 393, 40)),
          Control(1005, ControlKind::Edit, "", QRect(15, 80, 357, 14), kReadOnly),
          Button(1000, "....", QRect(377, 79, 21, 15)),
          Control(1015, ControlKind::LogList, "", QRect(10, 109, 393, 135)),
          Control(1020, ControlKind::ProgressBar, "", QRect(10, 251, 343, 10)),
          Button(1019, "Stop", QRect(358, 248, 50, 16), kNoFlags, kStopLook),
          HelpButton(),
          Button(1018, "Back", QRect(223, 267, 50, 18), kNoFlags, kBackLook),
          Button(1001, "Split NSF File", QRect(278, 267, 75, 18), kNoFlags, kSplitLook),
          CloseButton(),
          Banner(),
      }};
  return page;
}

const DialogTemplate& About() {
  // Has its own size and picture in place of the shared page size and banner, and no Help button.
  // The row of underscores draws a rule above OK, which has identifier 1 like Close on the pages.
  static const DialogTemplate page{
      135,
      QSize(263, 166),
      {
          Bitmap(138, QRect(0, 0, 263, 52)),
          Text(1027, "", QRect(70, 64, 165, 12)),
          Link(1000, QRect(89, 82, 98, 11)),
          Link(1003, QRect(89, 93, 90, 12)),
          Link(1010, QRect(89, 105, 81, 12)),
          Text(1026, "", QRect(3, 121, 257, 15), kCentered),
          Text(0, "____________________________________________________________________________",
               QRect(10, 132, 245, 14)),
          Button(1, "OK", QRect(109, 149, 50, 14), kDefaultButton),
      }};
  return page;
}

}  // namespace DialogTemplates
