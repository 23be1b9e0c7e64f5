#pragma once
// The checks that the Split button of the split-by-size page makes before a
// size split may start.

#include <QString>
#include <cstdint>

enum class SizeUnit { Megabytes, Gigabytes };  // the unit box: "MB", "GB"

struct SizeSplitCheck {
  QString message;              // the refusal to show; empty when the split may start
  std::uint64_t splitSize = 0;  // bytes, when it may start

  bool Passed() const { return message.isEmpty(); }
};

// In order: a run in progress, an empty size box, an empty output path, a
// size below 30 MB (a size of 0 GB included), a split size larger than the
// source (equal passes). The size text is read like the C conversion of a
// 32-bit platform: leading digits after white space, none reading as 0, and a
// value beyond 32 bits held at the largest 32-bit value, so that it is
// refused as larger than the source in either unit.
SizeSplitCheck CheckSizeSplit(bool running, const QString& sizeText, SizeUnit unit, const QString& outputDir,
                              std::uint64_t sourceSize);
