/*
 * Measures UTF-8 text in UTF-16 code units and converts between the two encodings. GetLength and
 * the outgoing conversion decode with the same helpers, so their counts agree when the buffer is
 * large enough.
 */
#include "store/LNString.h"

#include <cstring>

#include "store/LNStatus.h"
#include "store/detail/Utf.h"

std::size_t LNString::GetLength() const {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < text_.size();)
    units += store_detail::Utf16Units(store_detail::DecodeUtf8(text_, &pos));
  return units;
}

unsigned LNStringTranslate(const std::u16string& in, int charset, LNString* out) {
  if (charset != LNCHARSET_UTF16 || out == nullptr) return LNERR_INVALID_ARGUMENT;
  *out = LNString(store_detail::Utf16ToUtf8(in));
  return LNNOERROR;
}

std::size_t LNStringTranslate(const LNString& in, int charset, std::size_t bufferBytes, char16_t* buffer,
                              std::size_t* length) {
  std::size_t written = 0;
  if (buffer != nullptr) {
    std::memset(buffer, 0, bufferBytes);
    // One unit is held back for the terminator: 10 bytes leave room for 4 units, while 0 or 1 byte
    // gives 0 instead of wrapping around.
    const std::size_t capacity = bufferBytes >= 2 ? bufferBytes / 2 - 1 : 0;
    const std::string& text = in.str();
    for (std::size_t pos = 0; charset == LNCHARSET_UTF16 && pos < text.size();) {
      const char32_t cp = store_detail::DecodeUtf8(text, &pos);
      if (written + store_detail::Utf16Units(cp) > capacity) break;
      // U+1F600 minus 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
      if (cp > 0xFFFF) {
        buffer[written++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        buffer[written++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        buffer[written++] = static_cast<char16_t>(cp);
      }
    }
  }
  if (length != nullptr) *length = written;
  return written;
}
