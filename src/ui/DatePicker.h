#pragma once
// A short date with a calendar that drops down, starting at the moment the
// page is made and keeping that time of day. Tab leaves it for the next
// control, as it leaves every other control of a page; the arrow keys move
// between day, month and year.

#include <QDateTimeEdit>

class DatePicker : public QDateTimeEdit {
  Q_OBJECT

 public:
  explicit DatePicker(QWidget* parent = nullptr);

 protected:
  bool focusNextPrevChild(bool next) override;
};
