#include "engine/SizeSplitCheck.h"

#include <limits>

namespace {

constexpr std::uint64_t kMegabyte = 1048576;
constexpr std::uint64_t kGigabyte = 1073741824;
constexpr std::uint32_t kMinimumMegabytes = 30;

SizeSplitCheck Refusal(const char* message) { return {QString::fromLatin1(message), 0}; }

// strtoul of a 32-bit platform: leading white space and '+', then digits;
// an overflow holds at the largest value. A '-' reads as no digits (0), so a
// negative text cannot wrap into a huge size.
std::uint32_t ReadUnsigned32(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  if (i < text.size() && text[i] == QLatin1Char('+')) ++i;
  std::uint64_t value = 0;
  for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
    value = value * 10 + static_cast<std::uint64_t>(text[i].unicode() - u'0');
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<std::uint32_t>::max();
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

SizeSplitCheck CheckSizeSplit(bool running, const QString& sizeText, SizeUnit unit, const QString& outputDir,
                              std::uint64_t sourceSize) {
  if (running) return Refusal("Please wait for the running process.");
  if (sizeText.isEmpty()) return Refusal("Please enter valid split size");
  if (outputDir.isEmpty()) return Refusal("Please browse valid destination path");
  const std::uint32_t value = ReadUnsigned32(sizeText);
  // 0 GB would start a database per document; it is refused like any size below 30 MB.
  if ((unit == SizeUnit::Megabytes && value < kMinimumMegabytes) || value == 0) {
    return Refusal("Minimum file size to split should be atleast 30 MB");
  }
  const std::uint64_t splitSize = value * (unit == SizeUnit::Megabytes ? kMegabyte : kGigabyte);
  if (splitSize > sourceSize) return Refusal(" Split size cannot be greater than source file size");
  return {QString(), splitSize};
}
