#pragma once
// A button that looks like a link and opens its target with the shell: a
// prefix ("mailto:" or nothing) followed by the address it shows.

#include <QPushButton>
#include <QUrl>

class LinkButton : public QPushButton {
  Q_OBJECT

 public:
  explicit LinkButton(QWidget* parent = nullptr);

  void SetLink(const QString& prefix, const QString& address);
  QUrl Target() const { return target_; }
  // Makes the button exactly as wide as its text.
  void ShrinkToText();

 private:
  QUrl target_;
};
