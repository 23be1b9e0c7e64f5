/*
 * Runs CheckSizeSplit over a table of inputs and compares the message, the pass flag and the split
 * size in bytes. Rows that break several rules at once pin down the order of the checks, since
 * only the first failure may be reported. Other rows cover how the size text is read and what
 * happens at the limits of 32 and 64 bits.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/SizeSplitCheck.h"

namespace {

constexpr std::uint64_t kMB = 1048576;
constexpr std::uint64_t kGB = 1073741824;
// An empty message is what marks a pass.
const char* const kPass = "";
const char* const kRunning = "Please wait for the running process.";
const char* const kNoSize = "Please enter valid split size";
const char* const kNoPath = "Please browse valid destination path";
const char* const kTooSmall = "Minimum file size to split should be atleast 30 MB";
// The leading blank is part of the expected text, as messages are compared exactly.
const char* const kTooLarge = " Split size cannot be greater than source file size";

struct SizeCase {
  const char* name;
  bool running;
  const char* size;
  SizeUnit unit;
  const char* path;
  std::uint64_t sourceSize;
  const char* message;
  // In bytes. It is compared only when the check passes, so the 0 in failing rows is a filler.
  std::uint64_t splitSize;
};

constexpr auto MB = SizeUnit::Megabytes;
constexpr auto GB = SizeUnit::Gigabytes;
// Large enough that the source limit stays out of the way in rows about other rules, yet below
// 4294967296 MB, which is 2^52 bytes.
constexpr std::uint64_t kBigSource = 8000 * kGB;

TEST(SizeSplitCheckTest, ChecksInTheirOrder) {
  // The oversized rows tell a detected overflow from a wrapped one. Cut to 32 bits, 4294967296
  // would read 0 and be too small; cut to 64 bits, 18446744073709551617 would read 1 and pass as 1
  // GB. Both must be too large.
  const SizeCase cases[] = {
      {"running comes first", true, "", MB, "", 0, kRunning, 0},
      {"empty size before empty path", false, "", MB, "", kBigSource, kNoSize, 0},
      {"empty path", false, "30", MB, "", kBigSource, kNoPath, 0},
      {"29 MB", false, "29", MB, "/out", kBigSource, kTooSmall, 0},
      {"30 MB", false, "30", MB, "/out", kBigSource, kPass, 30 * kMB},
      {"1 GB", false, "1", GB, "/out", kBigSource, kPass, kGB},
      {"1 GB needs a source that large", false, "1", GB, "/out", kGB - 1, kTooLarge, 0},
      {"split size equal to the source", false, "1", GB, "/out", kGB, kPass, kGB},
      {"5000 MB beyond 32 bits", false, "5000", MB, "/out", 5000 * kMB, kPass, 5242880000ull},
      {"5000 MB on a smaller source", false, "5000", MB, "/out", 5000 * kMB - 1, kTooLarge, 0},
      {"0 GB", false, "0", GB, "/out", kBigSource, kTooSmall, 0},
      {"0 MB", false, "0", MB, "/out", kBigSource, kTooSmall, 0},
      {"no leading digits reads 0", false, "abc", GB, "/out", kBigSource, kTooSmall, 0},
      {"trailing text ignored", false, "45x9", MB, "/out", kBigSource, kPass, 45 * kMB},
      {"leading blanks and plus", false, " +31", MB, "/out", kBigSource, kPass, 31 * kMB},
      {"minus reads 0", false, "-5", GB, "/out", kBigSource, kTooSmall, 0},
      {"largest 32-bit value in MB", false, "4294967295", MB, "/out", 4294967295ull * kMB, kPass,
       4294967295ull * kMB},
      {"33 bits in MB", false, "4294967296", MB, "/out", kBigSource, kTooLarge, 0},
      {"33 bits in GB", false, "4294967296", GB, "/out", kBigSource, kTooLarge, 0},
      {"many digits in MB", false, "99999999999999999999999", MB, "/out", kBigSource, kTooLarge, 0},
      {"many digits in GB", false, "18446744073709551617", GB, "/out", kBigSource, kTooLarge, 0},
  };
  for (const SizeCase& c : cases) {
    const SizeSplitCheck result = CheckSizeSplit(c.running, QString::fromLatin1(c.size), c.unit,
                                                 QString::fromLatin1(c.path), c.sourceSize);
    EXPECT_EQ(result.message.toStdString(), std::string(c.message)) << c.name;
    EXPECT_EQ(result.Passed(), std::string(c.message).empty()) << c.name;
    if (result.Passed()) {
      EXPECT_EQ(result.splitSize, c.splitSize) << c.name;
    }
  }
}

}  // namespace
