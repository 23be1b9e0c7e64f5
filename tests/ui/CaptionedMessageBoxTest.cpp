// Message boxes leave the window frame room for the whole caption, whatever
// the length of their text, and keep that width when they lay out again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include "ui/CaptionedMessageBox.h"
#include "ui/ProductSettings.h"

namespace {

// The caption in a title bar's bold face (at least the desktop's usual size:
// the window manager does not write it in the box's font), with room beside
// it for at least the window icon and the minimise, maximise and close buttons.
int CaptionNeeds(const QMessageBox& box) {
  QFont bold = box.font();
  bold.setPointSizeF(std::max(bold.pointSizeF(), QApplication::font().pointSizeF()));
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  return metrics.horizontalAdvance(box.windowTitle()) + 4 * metrics.height();
}

// The width that QMessageBox itself gives the same box.
int PlainWidth(QMessageBox::Icon icon, const QString& caption, const QString& text,
               QMessageBox::StandardButtons buttons) {
  QMessageBox plain(icon, caption, text, buttons);
  plain.show();
  return plain.width();
}

struct Case {
  const char* name;
  QMessageBox::Icon icon;
  QString caption;
  QString text;
  QMessageBox::StandardButtons buttons;
};

std::vector<Case> Cases() {
  const QString title = QString::fromUtf8(Product::kAppTitle);
  return {
      {"scan done", QMessageBox::Information, title, QStringLiteral("Processing complete"), QMessageBox::Ok},
      {"stop question", QMessageBox::Information, QStringLiteral("tessaro"),
       QStringLiteral("Are you sure to stop the running process?"), QMessageBox::Yes | QMessageBox::No},
      {"no icon", QMessageBox::NoIcon, QStringLiteral("tessaro"), QStringLiteral("Please browse valid destination path"),
       QMessageBox::Ok},
      {"long caption", QMessageBox::Warning, title + QStringLiteral(" - a caption longer than its text"),
       QStringLiteral("Database not created"), QMessageBox::Ok},
      {"wrapped text", QMessageBox::Warning, title,
       QStringLiteral("Splitting process for selected file has been done, but 16 documents were not saved and 2 "
                      "databases were not made. See the log: /home/user/.local/share/Orbelworks Tessaro/"
                      "OrbelTessaro_log_16-12-2026-12-38-3.txt"),
       QMessageBox::Ok},
  };
}

TEST(CaptionedMessageBoxTest, EveryBoxIsWideEnoughForItsCaptionAndKeepsItsTexts) {
  QFont smallDialogFont = QApplication::font();
  smallDialogFont.setPointSizeF(smallDialogFont.pointSizeF() * 0.8);
  for (const Case& c : Cases()) {
    CaptionedMessageBox box(c.icon, c.caption, c.text, c.buttons, nullptr);
    // As over a page, whose dialog font the box takes on.
    box.setFont(smallDialogFont);
    box.show();
    EXPECT_GE(box.width(), CaptionNeeds(box)) << c.name;
    EXPECT_EQ(box.windowTitle(), c.caption) << c.name;
    EXPECT_EQ(box.text(), c.text) << c.name;

    // Laid out again (a font or style change does it), it stays as wide.
    const int shown = box.width();
    QEvent relayout(QEvent::LayoutRequest);
    QApplication::sendEvent(&box, &relayout);
    QApplication::processEvents();
    EXPECT_EQ(box.width(), shown) << c.name;
  }
}

TEST(CaptionedMessageBoxTest, ABoxWiderThanItsCaptionNeedsIsLeftAsQtMadeIt) {
  for (const Case& c : Cases()) {
    CaptionedMessageBox box(c.icon, c.caption, c.text, c.buttons, nullptr);
    box.show();
    const int plain = PlainWidth(c.icon, c.caption, c.text, c.buttons);
    const int needed = CaptionedMessageBox::WidthForCaption(c.caption, box.font());
    EXPECT_EQ(box.width(), std::max(plain, needed)) << c.name;
  }
}

}  // namespace
