/*
 * Styles a flat push button as a link and opens the stored target on a click.
 */
#include "ui/LinkButton.h"

#include "ui/UiSeam.h"

LinkButton::LinkButton(QWidget* parent) : QPushButton(parent) {
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  setStyleSheet(
      QStringLiteral("QPushButton { color: #0645ad; text-decoration: underline; border: none; padding: 0; "
                     "text-align: left; }"));
  // Reads target_ at the moment of the click, so a later SetLink() needs no new connection.
  connect(this, &QPushButton::clicked, this, [this] { UiSeam::OpenUrl(target_); });
}

void LinkButton::SetLink(const QString& prefix, const QString& address) {
  setText(address);
  target_ = QUrl(prefix + address);
}

// Call it after SetLink(), as it measures the current text; a text 100 pixels wide gives a width
// of 102.
void LinkButton::ShrinkToText() { resize(fontMetrics().horizontalAdvance(text()) + 2, height()); }
