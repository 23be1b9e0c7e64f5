#pragma once
// A source or destination that cannot be used at all: missing, unreadable,
// not mail, or a write that failed. The message names the path and the cause.

#include <stdexcept>
#include <string>

namespace mail {

class MailError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace mail
