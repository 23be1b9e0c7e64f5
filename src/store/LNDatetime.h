#pragma once
// A point in wall-clock time as the store keeps it: calendar date and time of
// day to the hundredth of a second, without a time zone (the local time of the
// machine that wrote it).

#include <cstdint>

class LNDatetime {
 public:
  LNDatetime() = default;
  LNDatetime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int hundredths = 0);

  // Month (1..12), day (1..31), year (four digits). A null value, and ticks
  // outside the years 1 to 9999, give 0, 0, 0: an invalid date.
  void GetDate(int* month, int* day, int* year) const;
  // Hour (0..23), minute, second, and optionally hundredths; all 0 where
  // GetDate gives 0, 0, 0.
  void GetTime(int* hour, int* minute, int* second, int* hundredths = nullptr) const;

  bool IsNull() const { return null_; }
  // Hundredths of a second since 0001-01-01 00:00:00 (proleptic Gregorian);
  // the stored form.
  std::int64_t Ticks() const { return ticks_; }
  static LNDatetime FromTicks(std::int64_t ticks);

 private:
  bool IsInCalendar() const;

  std::int64_t ticks_ = 0;
  bool null_ = true;
};
