#pragma once
// A text or text-list item's values.

#include <cstdint>
#include <vector>

#include "store/LNString.h"

class LNText {
 public:
  LNText() = default;
  explicit LNText(std::vector<LNString> values) : values_(std::move(values)) {}

  std::uint32_t GetCount() const { return static_cast<std::uint32_t>(values_.size()); }
  const LNString& operator[](std::uint32_t index) const { return values_.at(index); }
  // All values joined with `separator`; empty for no value.
  LNString GetText(const LNString& separator = LNString(";")) const;
  // The class library's out-parameter form.
  void GetText(LNString* text, const LNString& separator = LNString(";")) const { *text = GetText(separator); }

 private:
  std::vector<LNString> values_;
};
