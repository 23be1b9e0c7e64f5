#include "ui/DatePicker.h"

#include <QLocale>

DatePicker::DatePicker(QWidget* parent) : QDateTimeEdit(QDateTime::currentDateTime(), parent) {
  setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
  setCalendarPopup(true);
}

bool DatePicker::focusNextPrevChild(bool next) {
  // The date-time edit would step through its sections instead.
  return QWidget::focusNextPrevChild(next);
}
