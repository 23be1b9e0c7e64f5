/*
 * Builds a fixed-size dialog from a template and handles its keys and dragging. The constructor
 * makes the controls and then puts the page's event filter on them; a control created later gets
 * no filter from here. Keys are stopped in two places: eventFilter for a focused control,
 * keyPressEvent for the dialog itself. A drag starts in mousePressEvent, and dragOffset_ carries
 * it to the move and release handlers.
 */
#include "ui/DialogPage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include "ui/DialogBuilder.h"
#include "ui/DialogUnits.h"
#include "ui/ProductSettings.h"
#include "ui/UiSeam.h"

namespace {

// ShortcutOverride is included because Qt sends it ahead of the key press; it too arrives as a
// QKeyEvent, which makes the cast below valid.
bool IsSwallowedKey(const QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease &&
      event->type() != QEvent::ShortcutOverride) {
    return false;
  }
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

}  // namespace

DialogPage::DialogPage(const DialogTemplate& dialog, QWidget* parent, Qt::WindowFlags flags, int border)
    : QDialog(parent, flags), dialogId_(dialog.id) {
  setObjectName(QString::number(dialog.id));
  setWindowTitle(QString::fromUtf8(Product::kAppTitle));
  setFont(DialogFont());
  const DialogUnits units(DialogFont());
  setFixedSize(units.ToPixels(dialog.size) + QSize(2 * border, 2 * border));
  DialogBuilder::Build(dialog, units, this, QPoint(border, border));
  // Key presses reach the focused control first, so every control gets the filter.
  for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
}

QMessageBox::StandardButton DialogPage::ShowInfo(const QString& text, QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) {
  return UiSeam::ShowMessage(this, text, QString::fromUtf8(Product::kAppTitle), QMessageBox::Information,
                             buttons, defaultButton);
}

bool DialogPage::eventFilter(QObject* watched, QEvent* event) {
  if (IsSwallowedKey(event)) return true;
  return QDialog::eventFilter(watched, event);
}

void DialogPage::keyPressEvent(QKeyEvent* event) {
  // Without this, QDialog would close on Escape and press the default button on Enter.
  if (IsSwallowedKey(event)) return;
  QDialog::keyPressEvent(event);
}

void DialogPage::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QDialog::mousePressEvent(event);
  // The window system moves the window where it can; elsewhere we follow the mouse.
  if (windowHandle() && windowHandle()->startSystemMove()) return;
  // Grabbed at 130,110 with the window at 100,100, the offset is 30,10; a mouse at 150,120 then
  // puts the window at 120,110.
  dragOffset_ = event->globalPosition().toPoint() - pos();
}

void DialogPage::mouseMoveEvent(QMouseEvent* event) {
  if (!dragOffset_ || !(event->buttons() & Qt::LeftButton)) return QDialog::mouseMoveEvent(event);
  move(event->globalPosition().toPoint() - *dragOffset_);
}

void DialogPage::mouseReleaseEvent(QMouseEvent* event) {
  dragOffset_.reset();
  QDialog::mouseReleaseEvent(event);
}
