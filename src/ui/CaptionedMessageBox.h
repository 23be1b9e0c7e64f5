#pragma once
// A message box wide enough for the window frame to show its whole caption.
// QMessageBox sizes itself to its text and leaves the caption only a little
// room beside it, so a short text ("Processing complete") under the
// program's title shows a cut caption in the frame of a window manager.

#include <QMessageBox>

class CaptionedMessageBox : public QMessageBox {
  Q_OBJECT

 public:
  CaptionedMessageBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons,
                      QWidget* owner);

  // The least width at which a frame shows `caption` whole: the caption in
  // the bold face that title bars use, no smaller than the desktop's usual
  // font, and room for the frame's icon and buttons.
  static int WidthForCaption(const QString& caption, const QFont& font);

 protected:
  bool event(QEvent* event) override;

 private:
  void FitCaption();
};
