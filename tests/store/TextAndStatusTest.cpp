// Text, date-time, status and checksum values of the store.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "store/CoreApi.h"
#include "store/LNDatetime.h"
#include "store/LNStatus.h"
#include "store/LNString.h"
#include "store/LNText.h"
#include "store/detail/Checksum.h"

namespace {

// The buffer is one unit longer than the size passed on and is filled with '#', so a missing
// terminator makes the text read back too long. Texts with a zero inside can't be checked this
// way, because reading stops at the first one.
std::u16string ReadBack(const LNString& text, std::size_t bufferBytes, std::size_t* written = nullptr) {
  std::vector<char16_t> buffer(bufferBytes / 2 + 1, u'#');
  const std::size_t units = LNStringTranslate(text, LNCHARSET_UTF16, bufferBytes, buffer.data(), written);
  // The buffer must be terminated within its size: read up to the first zero.
  std::u16string out(buffer.data());
  EXPECT_EQ(out.size(), units);
  return out;
}

// Malformed input counts one unit per replacement character. The cut sequence E2 82 is a valid
// beginning and gives one in all; in C0 AF and ED A0 80 no byte can continue the one before it, so
// they give two and three. The "stray byte" literal is split because a hex escape would otherwise
// take in the following b.
TEST(StoreString, LengthCountsUtf16CodeUnits) {
  struct Case {
    const char* name;
    std::string utf8;
    std::size_t units;
  } cases[] = {
      {"empty", "", 0},
      {"ascii", "abc", 3},
      {"two-byte", "\xC3\xA9t\xC3\xA9", 3},     // été
      {"three-byte", "\xE2\x82\xAC", 1},        // €
      {"outside BMP", "a\xF0\x9F\x98\x80", 3},  // a😀: a surrogate pair
      {"stray byte",
       "a\xFF"
       "b",
       3},  // one replacement character
      {"cut sequence", "\xE2\x82", 1},
      {"overlong", "\xC0\xAF", 2},
      {"encoded surrogate", "\xED\xA0\x80", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(LNString(c.utf8).GetLength(), c.units) << c.name;
}

TEST(StoreString, TranslatesWithoutLossBothWays) {
  // The last case starts with a zero unit and is built by length, since a plain literal would end
  // right there.
  const std::u16string cases[] = {u"",
                                  u"plain",
                                  u"\u00e9t\u00e9 \u20ac",
                                  u"\U0001F600 and \U00010348",
                                  u"Zo\u00eb <zoe@example.com>",
                                  std::u16string(1, u'\0') + u"x"};
  for (const std::u16string& text : cases) {
    LNString stored;
    ASSERT_EQ(LNStringTranslate(text, LNCHARSET_UTF16, &stored), LNNOERROR);
    // The vector is sized in units, while the call below takes bytes, hence the factor of two
    // there.
    std::vector<char16_t> buffer(2 * stored.GetLength() + 2);
    std::size_t written = 0;
    LNStringTranslate(stored, LNCHARSET_UTF16, buffer.size() * 2, buffer.data(), &written);
    // The text is rebuilt from the written count and not up to the first zero, or the case with
    // the leading zero would come back empty.
    EXPECT_EQ(std::u16string(buffer.data(), written), text) << stored.str();
    EXPECT_EQ(stored.GetLength(), text.size()) << stored.str();
  }
}

TEST(StoreString, UnpairedSurrogatesBecomeReplacementCharacters) {
  LNString stored;
  // The units are listed one by one because a string literal may not name a lone surrogate. D800
  // is followed by b and DC00 has no high half before it, so each becomes U+FFFD, which is EF BF
  // BD in UTF-8.
  LNStringTranslate(std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)}, LNCHARSET_UTF16, &stored);
  EXPECT_EQ(stored.str(),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

// One unit is kept for the terminator whenever a whole unit fits. Six bytes hold three units: a,
// the terminator and one spare, which is too little for the pair, so the text stops after a. Eight
// bytes fit the pair but not b, and ten fit everything.
TEST(StoreString, BufferIsNeverOverrunAndPairsNeverCut) {
  const LNString text(
      "a\xF0\x9F\x98\x80"
      "b");  // a, pair, b: 4 units
  struct Case {
    const char* name;
    std::size_t bufferBytes;
    std::u16string expected;
  } cases[] = {
      {"none", 0, u""},
      {"terminator only", 2, u""},
      {"odd size", 3, u""},
      {"room for one", 4, u"a"},
      {"pair does not fit", 6, u"a"},
      {"pair fits", 8, u"a\U0001F600"},
      {"exact", 10, u"a\U0001F600b"},
      {"larger", 64, u"a\U0001F600b"},
  };
  for (const Case& c : cases) {
    // Forty units are more than the largest case uses (64 bytes, 32 units), so there is always a
    // '#' behind the buffer to check.
    std::vector<char16_t> buffer(40, u'#');
    // 99 matches no expected count, so a call that leaves the count unset is noticed.
    std::size_t written = 99;
    const std::size_t units =
        LNStringTranslate(text, LNCHARSET_UTF16, c.bufferBytes, buffer.data(), &written);
    EXPECT_EQ(units, c.expected.size()) << c.name;
    EXPECT_EQ(written, c.expected.size()) << c.name;
    EXPECT_EQ(std::u16string(buffer.data(), units), c.expected) << c.name;
    // Zero-filled up to the buffer's end, untouched beyond it.
    for (std::size_t i = units; i < c.bufferBytes / 2; ++i)
      EXPECT_EQ(buffer[i], u'\0') << c.name << " at " << i;
    // The division rounds up to skip a unit that lies half inside the buffer: for 3 bytes, unit 2
    // is checked and unit 1 is not. For 0 bytes this is unit 0, so not even a terminator may be
    // written.
    EXPECT_EQ(buffer[(c.bufferBytes + 1) / 2], u'#') << c.name;
  }
}

TEST(StoreString, BufferOfTwiceTheLengthHoldsEveryText) {
  for (const char* utf8 : {"", "x", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
                           "a\xFF\xFE"
                           "b",
                           "\xE2\x82\xAC\xE2\x82"}) {
    const LNString text(utf8);
    std::size_t written = 0;
    // Two bytes for each unit and two for the terminator must be exactly enough. A length that
    // left out replacement characters would cut the malformed texts short here.
    ReadBack(text, 2 * text.GetLength() + 2, &written);
    EXPECT_EQ(written, text.GetLength()) << utf8;
  }
}

TEST(StoreString, OtherCharacterSetsAreRefused) {
  LNString out("unchanged");
  // A refused character set must also leave the output as it was, which the next check confirms.
  EXPECT_EQ(LNStringTranslate(u"x", 1, &out), LNERR_INVALID_ARGUMENT);
  EXPECT_EQ(out.str(), "unchanged");
  EXPECT_EQ(ReadBack(LNString("x"), 8).size(), 1u);
}

// Separators stand between values only: none for a single value, one for two empty values.
TEST(StoreText, JoinsValuesWithSeparator) {
  struct Case {
    const char* name;
    std::vector<LNString> values;
    const char* separator;
    const char* joined;
  } cases[] = {
      {"no value", {}, ";", ""},
      {"one value", {"a"}, ";", "a"},
      {"two values", {"a@x", "b@y"}, ";", "a@x;b@y"},
      {"empty values", {"", ""}, ";", ";"},
      {"other separator", {"a", "b", "c"}, ", ", "a, b, c"},
  };
  for (const Case& c : cases) EXPECT_EQ(LNText(c.values).GetText(c.separator).str(), c.joined) << c.name;
  LNString out;
  // Without a separator argument the values are joined with a semicolon.
  LNText({"x", "y"}).GetText(&out);
  EXPECT_EQ(out.str(), "x;y");
}

TEST(StoreDatetime, DateAndTimePartsComeBack) {
  struct Case {
    const char* name;
    int year, month, day, hour, minute, second, hundredths;
  } cases[] = {
      {"first day", 1, 1, 1, 0, 0, 0, 0},         {"leap day", 2016, 2, 29, 12, 30, 15, 1},
      {"century", 1900, 3, 1, 23, 59, 59, 99},    {"2000 leap", 2000, 2, 29, 0, 0, 0, 0},
      {"last day", 9999, 12, 31, 23, 59, 59, 99}, {"ordinary", 2015, 3, 5, 14, 7, 9, 0},
  };
  for (const Case& c : cases) {
    // The value goes through its tick count, so the parts have to be calculated back from the
    // number. The cases around the end of February cover 1900, which is no leap year, and 2000,
    // which is.
    const LNDatetime value = LNDatetime::FromTicks(
        LNDatetime(c.year, c.month, c.day, c.hour, c.minute, c.second, c.hundredths).Ticks());
    int month, day, year, hour, minute, second, hundredths;
    // GetDate fills month, day, year, while the constructor takes year, month, day.
    value.GetDate(&month, &day, &year);
    value.GetTime(&hour, &minute, &second, &hundredths);
    EXPECT_EQ(year, c.year) << c.name;
    EXPECT_EQ(month, c.month) << c.name;
    EXPECT_EQ(day, c.day) << c.name;
    EXPECT_EQ(hour, c.hour) << c.name;
    EXPECT_EQ(minute, c.minute) << c.name;
    EXPECT_EQ(second, c.second) << c.name;
    EXPECT_EQ(hundredths, c.hundredths) << c.name;
    // The first case has tick count 0 and still is not null, so zero ticks can't serve as the mark
    // for null.
    EXPECT_FALSE(value.IsNull()) << c.name;
  }
}

TEST(StoreDatetime, TicksCountHundredthsFromYearOne) {
  EXPECT_EQ(LNDatetime(1, 1, 1).Ticks(), 0);
  // A day has 24 * 60 * 60 * 100 = 8640000 hundredths; one day and one hundredth make 8640001.
  EXPECT_EQ(LNDatetime(1, 1, 2, 0, 0, 0, 1).Ticks(), 8640001);
  // The product is 3153600000, more than a 32-bit int holds, so the LL is needed.
  EXPECT_EQ(LNDatetime(2, 1, 1).Ticks(), 365LL * 8640000);
  EXPECT_LT(LNDatetime(2015, 3, 5, 14, 7, 9).Ticks(), LNDatetime(2015, 3, 5, 14, 7, 10).Ticks());
}

// Month 13 of 2015 is January 2016 and month 0 is December 2014. Hour 25 on 28 February 2015
// carries into 1 March at one o'clock, as that year has no leap day.
TEST(StoreDatetime, FieldsBeyondTheirRangeRollOver) {
  int month, day, year, hour;
  LNDatetime(2015, 13, 1).GetDate(&month, &day, &year);
  EXPECT_EQ(std::vector<int>({month, day, year}), std::vector<int>({1, 1, 2016}));
  LNDatetime(2015, 0, 1).GetDate(&month, &day, &year);
  EXPECT_EQ(std::vector<int>({month, day, year}), std::vector<int>({12, 1, 2014}));
  const LNDatetime late(2015, 2, 28, 25);
  late.GetDate(&month, &day, &year);
  // Parts that aren't wanted may be passed as null.
  late.GetTime(&hour, nullptr, nullptr);
  EXPECT_EQ(std::vector<int>({month, day, year, hour}), std::vector<int>({3, 1, 2015, 1}));
}

TEST(StoreDatetime, TicksOutsideTheCalendarReadAsAnInvalidDate) {
  // The last tick that still has a date; one more would fall in year 10000.
  const std::int64_t lastTick = LNDatetime(9999, 12, 31, 23, 59, 59, 99).Ticks();
  // The values near both ends of the 64-bit range catch a conversion that does arithmetic before
  // checking the range, where it could overflow.
  const struct {
    const char* name;
    std::int64_t ticks;
  } cases[] = {
      {"lowest", INT64_MIN}, {"next to lowest", INT64_MIN + 1}, {"a day above lowest", INT64_MIN + 8640000},
      {"before year 1", -1}, {"after year 9999", lastTick + 1}, {"highest", INT64_MAX},
  };
  for (const auto& c : cases) {
    // Starting from nines proves that the zeros were written by the calls.
    int month = 9, day = 9, year = 9, hour = 9, minute = 9, second = 9, hundredths = 9;
    LNDatetime::FromTicks(c.ticks).GetDate(&month, &day, &year);
    LNDatetime::FromTicks(c.ticks).GetTime(&hour, &minute, &second, &hundredths);
    EXPECT_EQ(std::vector<int>({month, day, year, hour, minute, second, hundredths}), std::vector<int>(7, 0))
        << c.name;
  }
}

TEST(StoreDatetime, NullReadsAsZeros) {
  const LNDatetime null;
  EXPECT_TRUE(null.IsNull());
  int month = 9, day = 9, year = 9, hour = 9, minute = 9, second = 9;
  null.GetDate(&month, &day, &year);
  null.GetTime(&hour, &minute, &second);
  // Year 0 keeps null apart from the earliest real date, which reads as year 1.
  EXPECT_EQ(std::vector<int>({month, day, year, hour, minute, second}), std::vector<int>(6, 0));
}

// This list is kept by hand: a new status is covered by the test below only once it is added here.
const LNSTATUS kAllStatuses[] = {LNERR_NOT_FOUND,           LNERR_FILE_NOT_FOUND,
                                 LNERR_FILE_EXISTS,         LNERR_NOT_A_DATABASE,
                                 LNERR_NEWER_FORMAT,        LNERR_IO,
                                 LNERR_READ_ONLY,           LNERR_NOT_OPEN,
                                 LNERR_INVALID_HANDLE,      LNERR_NOTE_DAMAGED,
                                 LNERR_FOLDER_OPEN_REFUSED, LNERR_EXISTS,
                                 LNERR_INVALID_ARGUMENT,    LNERR_NOT_INITIALIZED,
                                 LNERR_LOCKED,              LNERR_HOT_JOURNAL,
                                 LNERR_DISK_FULL,           LNERR_ACCESS_DENIED,
                                 LNERR_JOURNAL_MISMATCH};

TEST(StoreStatus, EveryStatusHasItsOwnText) {
  std::set<std::string> texts;
  for (LNSTATUS status : kAllStatuses) {
    const std::string text = LNStatusText(status);
    EXPECT_NE(text, "Unknown status") << status;
    // insert reports false for a text already in the set, which means two statuses share one
    // message.
    EXPECT_TRUE(texts.insert(text).second) << "repeated text for " << status;
    // The two bits above are left for flags, so a code using them would be changed when the flags
    // are masked off.
    EXPECT_EQ(status & 0x3FFF, status) << "fits in 14 bits";
    const LNStatusError error(status);
    EXPECT_EQ(error.GetStatus(), status);
    EXPECT_EQ(std::string(error.what()), text);
  }
  EXPECT_STREQ(LNStatusText(LNNOERROR), "No error");
  // The largest 14-bit code stands for an unassigned one here, so no real status may take it.
  EXPECT_STREQ(LNStatusText(0x3FFF), "Unknown status");
}

// The length passed in includes the terminator and the returned count does not: length 5 gives
// four characters and a zero.
TEST(StoreStatus, LoadStringTruncatesWithinTheBuffer) {
  const std::string full = LNStatusText(LNERR_NOTE_DAMAGED);
  struct Case {
    const char* name;
    WORD length;
    std::string expected;
  } cases[] = {
      {"roomy", 200, full},
      {"exact", static_cast<WORD>(full.size() + 1), full},
      {"short", 5, full.substr(0, 4)},
      {"terminator only", 1, ""},
  };
  for (const Case& c : cases) {
    char buffer[256];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    const WORD written = OSLoadString(nullptr, LNERR_NOTE_DAMAGED, buffer, c.length);
    EXPECT_EQ(written, c.expected.size()) << c.name;
    EXPECT_EQ(std::string(buffer), c.expected) << c.name;
    // The character just behind the permitted length must keep its filler.
    EXPECT_EQ(buffer[c.length], '#') << c.name;
  }
  char untouched = '#';
  // With length 0 there is no room even for a terminator, so nothing is written.
  EXPECT_EQ(OSLoadString(nullptr, LNERR_IO, &untouched, 0), 0);
  EXPECT_EQ(untouched, '#');
  // The core library's callers pass the status with its flag bits cleared.
  char flagged[200];
  // 0xC000 sets both bits above the 14-bit code, and the lookup must still find the plain status's
  // text.
  OSLoadString(nullptr, static_cast<STATUS>(0xC000 | LNERR_IO), flagged, sizeof flagged);
  EXPECT_STREQ(flagged, LNStatusText(LNERR_IO));
}

TEST(StoreChecksum, MatchesTheKnownEmptyValue) {
  // Pins the result for no bytes under the default seed, so a changed algorithm shows even when
  // the bit test below still passes.
  EXPECT_EQ(store_detail::Checksum64("", 0), 0xEF46DB3751D8E999ULL);
}

TEST(StoreChecksum, EveryFlippedBitChangesIt) {
  std::string data(1000, '\0');
  // The step 7 is odd, so any 256 neighbouring bytes all differ.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + 3);
  // Lengths that end in the 32-byte stripes, the 8-byte, 4-byte and single-byte tails.
  for (std::size_t size : {1u, 3u, 4u, 7u, 8u, 13u, 31u, 32u, 33u, 999u, 1000u}) {
    // Size 13, for example, leaves one 8-byte, one 4-byte and one single-byte step, while 32 is
    // exactly one stripe.
    const std::uint64_t original = store_detail::Checksum64(data.data(), size);
    for (std::size_t byte = 0; byte < size; ++byte) {
      // Only the lowest and highest bit of each byte are flipped, which keeps the number of
      // checksums small.
      for (int bit : {0, 7}) {
        std::string flipped = data.substr(0, size);
        flipped[byte] = static_cast<char>(flipped[byte] ^ (1 << bit));
        ASSERT_NE(store_detail::Checksum64(flipped.data(), size), original)
            << size << "/" << byte << "/" << bit;
      }
    }
    // The same bytes under seed 1 must give another value, so the seed has to enter the result at
    // every length.
    EXPECT_NE(store_detail::Checksum64(data.data(), size, 1), original) << "seed, size " << size;
  }
}

}  // namespace
