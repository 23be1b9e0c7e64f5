/*
 * Writes JSON piece by piece, with no document held in memory. Keys and values go through
 * BeforeValue, which uses the stack of open levels and the after-key flag to decide on commas and
 * line breaks. Text goes through Quote, which checks the UTF-8 and escapes what JSON requires.
 * Each End call must match an earlier Begin, since CloseLevel takes the top of the stack without
 * testing that there is one.
 */
#include "JsonWriter.h"

#include <cstdio>

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0 when
// it is malformed (stray continuation byte, overlong form, surrogate, beyond
// U+10FFFF, cut short).
std::size_t SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // allowed range of the second byte
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Three bytes are first needed at U+0800, which is E0 A0 80; a lower second byte would be
    // overlong. After 0xED, a second byte from 0xA0 up would give a surrogate, starting at U+D800.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // F0 90 80 80 is U+10000, the first character that needs four bytes, and F4 8F BF BF is
    // U+10FFFF, the last there is.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size is tested first, so a sequence cut short is not read past its end.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

void AppendEscaped(std::string& out, char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
    char code[8];
    std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
    out += code;
  } else {
    out += c;
  }
}

}  // namespace

JsonWriter::~JsonWriter() { out_ << '\n'; }

std::string JsonWriter::Quote(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 2);
  out += '"';
  while (!utf8.empty()) {
    const std::size_t length = SequenceLength(utf8);
    if (length == 0) {
      out += kReplacementCharacter;
      // Skips a single byte, so that reading resumes at the next possible start. A cut-off E2 82
      // therefore gives two replacement characters.
      utf8.remove_prefix(1);
    } else if (length == 1) {
      AppendEscaped(out, utf8.front());
      utf8.remove_prefix(1);
    } else {
      out += utf8.substr(0, length);
      utf8.remove_prefix(length);
    }
  }
  out += '"';
  return out;
}

void JsonWriter::NewLine() {
  out_ << '\n';
  for (std::size_t i = 0; i < levels_.size(); ++i) out_ << "  ";
}

void JsonWriter::BeforeValue() {
  // A value after its key stays on the key's line, and the comma was already written before the
  // key.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  if (!levels_.back().empty) out_ << ',';
  levels_.back().empty = false;
  NewLine();
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  out_ << bracket;
  levels_.push_back(Level{});
}

void JsonWriter::CloseLevel(char bracket) {
  // Read before the pop, which destroys the level. The line break comes after the pop, so the
  // bracket lines up with the parent; an empty level closes on the same line, as {} or [].
  const bool wasEmpty = levels_.back().empty;
  levels_.pop_back();
  if (!wasEmpty) NewLine();
  out_ << bracket;
}

JsonWriter& JsonWriter::BeginObject() {
  Open('{');
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  CloseLevel('}');
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  Open('[');
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  CloseLevel(']');
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  BeforeValue();
  out_ << Quote(name) << ": ";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view utf8) {
  BeforeValue();
  out_ << Quote(utf8);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ << (value ? "true" : "false");
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  out_ << "null";
  return *this;
}

JsonWriter& JsonWriter::Strings(const std::vector<std::string>& values) {
  BeforeValue();
  // Writes its brackets directly, without opening a level, which is what keeps the array on one
  // line.
  out_ << '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out_ << ", ";
    out_ << Quote(values[i]);
  }
  out_ << ']';
  return *this;
}
