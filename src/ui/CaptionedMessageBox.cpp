#include "ui/CaptionedMessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>

namespace {

// The window icon, minimise, maximise and close buttons of a title bar, each
// about as wide as the bar is high, and the gaps and margins beside them.
constexpr int kFrameButtonLines = 7;

}  // namespace

CaptionedMessageBox::CaptionedMessageBox(Icon icon, const QString& caption, const QString& text,
                                         StandardButtons buttons, QWidget* owner)
    : QMessageBox(icon, caption, text, buttons, owner) {}

int CaptionedMessageBox::WidthForCaption(const QString& caption, const QFont& font) {
  // The window manager writes the caption in a font of its own, not the
  // box's (a page's small dialog font): at least the desktop's usual size.
  QFont titleFont = font;
  if (QApplication::font().pointSizeF() > titleFont.pointSizeF()) {
    titleFont.setPointSizeF(QApplication::font().pointSizeF());
  }
  titleFont.setBold(true);
  const QFontMetrics metrics(titleFont);
  return metrics.horizontalAdvance(caption) + kFrameButtonLines * metrics.height();
}

bool CaptionedMessageBox::event(QEvent* event) {
  const bool handled = QMessageBox::event(event);
  // QMessageBox works out its size again on these, each time from its text alone.
  if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) FitCaption();
  return handled;
}

void CaptionedMessageBox::FitCaption() {
  int needed = WidthForCaption(windowTitle(), font());
  if (const QScreen* shownOn = screen()) needed = qMin(needed, shownOn->availableGeometry().width());
  if (width() >= needed) return;
  setFixedWidth(needed);
  // The new width asks for a layout pass, which would narrow the box again.
  QApplication::removePostedEvents(this, QEvent::LayoutRequest);
}
