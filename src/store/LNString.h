#pragma once
// Text as the store keeps it: UTF-8. Value type, cheap to copy.

#include <cstddef>
#include <string>

class LNString {
 public:
  LNString() = default;
  LNString(const char* utf8) : text_(utf8 ? utf8 : "") {}  // NOLINT: implicit like the class library
  LNString(std::string utf8) : text_(std::move(utf8)) {}    // NOLINT

  // The UTF-8 bytes, zero-terminated.
  const char* GetBuf() const { return text_.c_str(); }
  // Length in characters, counted as UTF-16 code units, so that a buffer of
  // 2 * GetLength() + 2 bytes always holds the translated text and its terminator.
  std::size_t GetLength() const;
  // Length in bytes of the UTF-8 text, without the terminator.
  std::size_t GetBufLength() const { return text_.size(); }
  bool IsNull() const { return text_.empty(); }

  const std::string& str() const { return text_; }
  bool operator==(const LNString& other) const { return text_ == other.text_; }

 private:
  std::string text_;
};

// Character-set argument of LNStringTranslate: 0 is UTF-16 (the only one).
constexpr int LNCHARSET_UTF16 = 0;

// UTF-16 text going in: converts without loss into `out`.
// Unpaired surrogates become U+FFFD. Returns LNNOERROR.
unsigned LNStringTranslate(const std::u16string& in, int charset, LNString* out);

// Text coming out: converts `in` to UTF-16 into `buffer`, which holds
// `bufferBytes` bytes. The buffer is zero-filled first; at most
// bufferBytes / 2 - 1 code units are written (a surrogate pair is never cut
// in half), so the result is always terminated within the buffer.
// Returns the number of code units written.
std::size_t LNStringTranslate(const LNString& in, int charset, std::size_t bufferBytes, char16_t* buffer,
                              std::size_t* length = nullptr);
