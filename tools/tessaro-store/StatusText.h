#pragma once
// A store status as the command reports it: its text and its number.

#include <cstdio>
#include <string>

#include "store/LNStatus.h"

inline std::string StatusText(LNSTATUS status) {
  char number[16];
  std::snprintf(number, sizeof number, "0x%04X", static_cast<unsigned>(status));
  return std::string(LNStatusText(status)) + " (status " + number + ")";
}
