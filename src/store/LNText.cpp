/*
 * Puts the separator between values only: "a" and "b" give "a;b".
 */
#include "store/LNText.h"

LNString LNText::GetText(const LNString& separator) const {
  std::string joined;
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (i > 0) joined += separator.str();
    joined += values_[i].str();
  }
  return LNString(std::move(joined));
}
