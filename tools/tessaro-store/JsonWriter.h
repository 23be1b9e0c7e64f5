#pragma once
// Writes JSON to a stream, indented two spaces per level. Strings come in as
// UTF-8 and go out as valid UTF-8: malformed sequences become U+FFFD, and
// quotes, backslashes and control characters are escaped. The caller keeps
// the structure balanced (a key before every value inside an object).

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  // Ends the last line.
  ~JsonWriter();
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view name);

  JsonWriter& String(std::string_view utf8);
  template <std::integral Integer>
  JsonWriter& Number(Integer value) {
    BeforeValue();
    out_ << +value;  // `+` prints small integer types as numbers, not characters
    return *this;
  }
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  // An array of strings on one line, the common case of item values.
  JsonWriter& Strings(const std::vector<std::string>& values);

  // The JSON string literal of `utf8`, quotes included.
  static std::string Quote(std::string_view utf8);

 private:
  struct Level {
    bool empty = true;
  };

  void BeforeValue();
  void Open(char bracket);
  void CloseLevel(char bracket);
  void NewLine();

  std::ostream& out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};
