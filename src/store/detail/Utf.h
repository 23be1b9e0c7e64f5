#pragma once
// UTF-8 (inside the store) to and from UTF-16 (outside). Both directions go
// through one decoder so that a length counted here is exactly what a
// translation writes.

#include <cstddef>
#include <string>
#include <string_view>

namespace store_detail {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes one code point at `text[*pos]` and advances `*pos`. A malformed
// sequence yields U+FFFD and skips its longest valid-looking prefix (at least
// one byte), as the Unicode standard recommends.
char32_t DecodeUtf8(std::string_view text, std::size_t* pos);

// Number of UTF-16 code units of one code point: 2 above U+FFFF, else 1.
inline std::size_t Utf16Units(char32_t cp) { return cp > 0xFFFF ? 2 : 1; }

// Unpaired surrogates become U+FFFD; everything else converts without loss.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace store_detail
