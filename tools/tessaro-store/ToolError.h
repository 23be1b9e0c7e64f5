#pragma once
// A failure that ends the command with a message on stderr: bad usage (exit
// code 2) or a store that cannot be made, read or changed (exit code 1).

#include <stdexcept>
#include <string>

class ToolError : public std::runtime_error {
 public:
  enum class Kind { Usage, Failure };

  ToolError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  static ToolError Usage(const std::string& message) { return ToolError(Kind::Usage, message); }
  static ToolError Failure(const std::string& message) { return ToolError(Kind::Failure, message); }

  int ExitCode() const { return kind_ == Kind::Usage ? 2 : 1; }
  bool IsUsage() const { return kind_ == Kind::Usage; }

 private:
  Kind kind_;
};
