#include "ui/DialogTemplates.h"

namespace DialogTemplates {
namespace {

constexpr QSize kPageSize(413, 290);

ControlTemplate Control(int id, ControlKind kind, const char* caption, QRect rect, unsigned flags = kNoFlags,
                        ButtonLook look = {}, int resource = 0) {
  return ControlTemplate{id, kind, caption, rect, flags, look, resource};
}

ControlTemplate Group(const char* caption, QRect rect) {
  return Control(0, ControlKind::GroupBox, caption, rect);
}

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

ControlTemplate Radio(int id, const char* caption, QRect rect, unsigned flags = kNoFlags) {
  return Control(id, ControlKind::Radio, caption, rect, flags);
}

ControlTemplate Link(int id, QRect rect) { return Control(id, ControlKind::Link, "", rect); }

// What every page has: the banner across the top, Help at the left edge and Close at the right.
ControlTemplate Banner() { return Bitmap(153, QRect(0, 0, 413, 50)); }

ControlTemplate HelpButton() {
  return Control(1022, ControlKind::MenuButton, "Help", QRect(5, 267, 50, 18), kNoFlags, kHelpLook);
}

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

const DialogTemplate& FileInformation() {
  static const DialogTemplate page{129,
                                   kPageSize,
                                   {
                                       Group("Selected NSF File Information", QRect(19, 94, 375, 136)),
                                       Text(0, "NSF File Name:", QRect(35, 119, 84, 8)),
                                       Text(1002, "", QRect(120, 117, 255, 18)),
                                       Text(0, "NSF File Size(Bytes):", QRect(35, 147, 84, 8)),
                                       Text(1003, "", QRect(120, 148, 182, 18)),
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

const DialogTemplate& About() {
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
