#pragma once
// A fixed-size dialog made from its template, with what every page and the
// about box share: controls found by identifier, message boxes with the
// program's title, Enter and Escape swallowed (neither presses a default
// button nor closes the dialog), and dragging by any point that is not a
// control.

#include <QDialog>
#include <QMessageBox>
#include <optional>

#include "ui/DialogTemplate.h"

class DialogPage : public QDialog {
  Q_OBJECT

 public:
  // The dialog resource number, also the object name.
  int DialogId() const { return dialogId_; }

  // The control with this identifier, or null.
  template <typename T = QWidget>
  T* Control(int id) const {
    return findChild<T*>(QString::number(id), Qt::FindDirectChildrenOnly);
  }

  // A message box owned by this dialog: caption "Orbelworks Tessaro v1.0", information icon.
  QMessageBox::StandardButton ShowInfo(const QString& text,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

 protected:
  // `border` pixels of frame are drawn around the template's area.
  DialogPage(const DialogTemplate& dialog, QWidget* parent, Qt::WindowFlags flags, int border);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const int dialogId_;
  std::optional<QPoint> dragOffset_;  // where the window was grabbed, while it is dragged
};
