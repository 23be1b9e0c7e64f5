#pragma once
// A local date-time as an automation date: days since 1899-12-30 00:00 as a
// double, the time of day as the fraction, with a status.
//
// Comparisons: later-than and earlier-than are true only when both values are
// valid; equality holds when both have the same status and either both are
// valid with the same value (to the second) or both are null. Whole-day
// arithmetic keeps the time of day.

#include <QString>

class QDateTime;

class OleDateTime {
 public:
  enum class Status { Valid, Invalid, Null };

  OleDateTime() = default;  // null
  // Invalid when the parts do not make a calendar date and time
  // (year 100..9999, month 1..12, day within the month, 0..23:59:59).
  OleDateTime(int year, int month, int day, int hour, int minute, int second);
  // Valid within years 100..9999, invalid outside them (and for NaN).
  static OleDateTime FromDays(double days);
  // The local date and time shown by `local`, to the second; invalid when
  // `local` is not valid.
  static OleDateTime FromDateTime(const QDateTime& local);

  Status GetStatus() const { return status_; }
  bool IsValid() const { return status_ == Status::Valid; }
  double Days() const { return days_; }

  // The parts of the value, rounded to the second; -1 when it is not valid.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday .. 7 = Saturday

  OleDateTime AddDays(int days) const;
  // The same time of day, on the given date; invalid when it is no date.
  OleDateTime WithDate(int year, int month, int day) const;

  // strftime-style formatting in the C locale ("%A, %B %d, %Y" gives
  // "Monday, December 14, 2026"); empty for a value that is not valid.
  QString Format(const char* pattern) const;

  bool operator==(const OleDateTime& other) const;
  bool operator!=(const OleDateTime& other) const { return !(*this == other); }
  bool operator<(const OleDateTime& other) const;
  bool operator>(const OleDateTime& other) const;

 private:
  double days_ = 0;
  Status status_ = Status::Null;
};
