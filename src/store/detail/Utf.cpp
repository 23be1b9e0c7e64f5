/*
 * Decodes UTF-8 one code point at a time and encodes whole UTF-16 texts as UTF-8. Both directions
 * replace malformed input with U+FFFD instead of failing. Utf16ToUtf8 joins surrogate pairs first
 * and leaves the byte layout to AppendUtf8.
 */
#include "store/detail/Utf.h"

namespace store_detail {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The valid range of the second byte after `lead`; it excludes overlong
// forms, encoded surrogates and code points above U+10FFFF.
void SecondByteRange(unsigned char lead, unsigned char* low, unsigned char* high) {
  *low = 0x80;
  *high = 0xBF;
  // Without these limits E0 9F BF would decode to U+07FF, which fits in two bytes, ED A0 80 to the
  // surrogate U+D800, and F4 90 80 80 to 0x110000.
  if (lead == 0xE0) *low = 0xA0;
  if (lead == 0xED) *high = 0x9F;
  if (lead == 0xF0) *low = 0x90;
  if (lead == 0xF4) *high = 0x8F;
}

// `cp` must be no surrogate and at most U+10FFFF; nothing is checked here. U+20AC becomes E2 82
// AC.
void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t* pos) {
  // `*pos` must lie inside `text`.
  const auto lead = static_cast<unsigned char>(text[*pos]);
  ++*pos;
  if (lead < 0x80) return lead;
  std::size_t continuations;
  char32_t cp;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuations = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuations = 2;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuations = 3;
    cp = lead & 0x07;
  } else {
    return kReplacementCharacter;
  }
  unsigned char low, high;
  SecondByteRange(lead, &low, &high);
  for (std::size_t i = 0; i < continuations; ++i) {
    if (*pos >= text.size()) return kReplacementCharacter;
    const auto byte = static_cast<unsigned char>(text[*pos]);
    const bool valid = i == 0 ? (byte >= low && byte <= high) : IsContinuation(byte);
    // The byte that does not fit stays unread and starts the next call: E2 82 41 gives U+FFFD,
    // then 'A'.
    if (!valid) return kReplacementCharacter;
    cp = (cp << 6) | (byte & 0x3F);
    ++*pos;
  }
  return cp;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the extra increment then skips the low
      // half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacementCharacter;
    }
    AppendUtf8(cp, &out);
  }
  return out;
}

}  // namespace store_detail
