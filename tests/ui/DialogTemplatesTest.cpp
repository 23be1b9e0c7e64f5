// The dialog templates as data, and what the builder makes of them.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <set>

#include "ui/DialogBuilder.h"
#include "ui/DialogTemplates.h"
#include "ui/DialogUnits.h"

namespace {

// The dialog member is a reference, so an entry is valid only as long as the template it was built
// from. The name serves the failure messages alone.
struct Named {
  const char* name;
  const DialogTemplate& dialog;
};

// The three tests that loop over templates see just what is listed here, so a new dialog has to be
// added to be covered.
std::vector<Named> AllTemplates() {
  return {{"102", DialogTemplates::FileSelection()},     {"129", DialogTemplates::FileInformation()},
          {"130", DialogTemplates::FolderOptions()},     {"131", DialogTemplates::SplitBySize()},
          {"132", DialogTemplates::SplitByDate()},       {"133", DialogTemplates::SplitBySender()},
          {"134", DialogTemplates::OutputAndProgress()}, {"135", DialogTemplates::About()}};
}

TEST(DialogTemplatesTest, ControlsLieInsideTheirDialogWithUniqueIdentifiers) {
  for (const Named& t : AllTemplates()) {
    // The dialog's own rectangle starts at 0,0, and a control may touch its edges. In a 413 by 290
    // page, a banner 413 wide at x 0 covers units 0 to 412 and still fits; one unit more would
    // fail.
    const QRect area(QPoint(0, 0), t.dialog.size);
    std::set<int> ids;
    for (const ControlTemplate& control : t.dialog.controls) {
      EXPECT_TRUE(area.contains(control.rect))
          << t.name << " control " << control.id << " " << control.caption;
      // Identifier 0 may occur many times, because such controls are never looked up. For the
      // others, insert reports false in its second member when the identifier is already in the
      // set.
      if (control.id != 0) {
        EXPECT_TRUE(ids.insert(control.id).second) << t.name << " repeats " << control.id;
      }
    }
  }
}

TEST(DialogTemplatesTest, WizardPagesShareFrameBannerHelpAndClose) {
  for (const Named& t : AllTemplates()) {
    // The about box has no banner and Help button to share, so it is left out of the page frame
    // rules.
    if (t.dialog.id == 135) continue;
    EXPECT_EQ(t.dialog.size, QSize(413, 290)) << t.name;
    // These start as false, so a page that lacks one of the controls fails just like a page that
    // has it in the wrong place.
    bool banner = false, help = false, close = false;
    for (const ControlTemplate& control : t.dialog.controls) {
      if (control.kind == ControlKind::Bitmap && control.resource == 153) {
        banner = control.rect == QRect(0, 0, 413, 50);
      } else if (control.id == 1022) {
        help = control.kind == ControlKind::MenuButton && control.rect == QRect(5, 267, 50, 18) &&
               control.look.image == 145;
      } else if (control.id == 1) {
        // The two buttons mirror each other. Help starts 5 units from the left edge, and Close
        // ends at 358 + 50 = 408, 5 units short of 413. Both end at 267 + 18 = 285, 5 units above
        // the bottom.
        close = (control.flags & kDefaultButton) && control.rect == QRect(358, 267, 50, 18) &&
                control.look.image == 144;
      }
    }
    EXPECT_TRUE(banner) << t.name;
    EXPECT_TRUE(help) << t.name;
    EXPECT_TRUE(close) << t.name;
  }
}

TEST(DialogTemplatesTest, BuilderNamesPlacesAndDisablesEachControl) {
  const DialogUnits units(DialogFont());
  // An origin other than 0,0 shows whether the builder really applies the offset.
  const QPoint origin(1, 1);
  for (const Named& t : AllTemplates()) {
    QWidget page;
    // Child widgets inherit this font, so the size hint used below for closed lists is measured in
    // the same font as the dialog units.
    page.setFont(DialogFont());
    DialogBuilder::Build(t.dialog, units, &page, origin);
    for (const ControlTemplate& control : t.dialog.controls) {
      if (control.id == 0) continue;
      // The builder stores the identifier as a decimal object name. The search stops at direct
      // children, so widgets nested inside a control cannot be mistaken for it.
      auto* widget = page.findChild<QWidget*>(QString::number(control.id), Qt::FindDirectChildrenOnly);
      ASSERT_NE(widget, nullptr) << t.name << " control " << control.id;
      // The origin is in pixels, so it is added after the conversion and not scaled with the
      // units.
      QRect expected = units.ToPixels(control.rect).translated(origin);
      // A drop-down list's rectangle includes its opened list; closed it is one line high.
      if (control.kind == ControlKind::DropDownList) expected.setHeight(widget->sizeHint().height());
      EXPECT_EQ(widget->geometry(), expected) << t.name << " control " << control.id;
      EXPECT_EQ(widget->isEnabled(), !(control.flags & kDisabled)) << t.name << " control " << control.id;
      if (auto* button = qobject_cast<QAbstractButton*>(widget); button && *control.caption) {
        EXPECT_EQ(button->text(), QString::fromUtf8(control.caption)) << t.name << " control " << control.id;
      }
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        EXPECT_EQ(edit->isReadOnly(), bool(control.flags & kReadOnly)) << t.name << " control " << control.id;
      }
    }
  }
}

TEST(DialogTemplatesTest, StaticTextStartsAtTheTopLeftUnlessCentred) {
  QWidget page;
  DialogBuilder::Build(DialogTemplates::About(), DialogUnits(DialogFont()), &page, QPoint());
  // The whole alignment value is compared, so the vertical part must be set to the top as well; a
  // QLabel left alone would centre its text vertically.
  EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("1027"))->alignment(), Qt::AlignLeft | Qt::AlignTop);
  EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("1026"))->alignment(), Qt::AlignHCenter | Qt::AlignTop);
}

}  // namespace
