#pragma once
// The arguments of one sub-command: positional arguments and "--name value"
// (or "--name=value") options and "--name" flags, in any order; "--" ends the
// options. Unknown options and missing values throw ToolError::Usage.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CommandLine {
 public:
  CommandLine(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
              const std::set<std::string>& flags);

  const std::vector<std::string>& Positionals() const { return positionals_; }
  // Throws ToolError::Usage unless there are exactly `count` positionals.
  void ExpectPositionals(std::size_t count, const std::string& usage) const;

  bool Flag(const std::string& name) const { return flagsSeen_.count(name) != 0; }
  std::optional<std::string> Value(const std::string& name) const;
  // A whole decimal number in [minimum, maximum], or `fallback` when the
  // option is absent.
  std::uint64_t Number(const std::string& name, std::uint64_t fallback, std::uint64_t minimum,
                       std::uint64_t maximum) const;

 private:
  std::vector<std::string> positionals_;
  std::map<std::string, std::string> values_;
  std::set<std::string> flagsSeen_;
};

// Parses a whole unsigned decimal number, or hexadecimal with "0x"; nullopt for
// anything else (signs, spaces, trailing text, overflow).
std::optional<std::uint64_t> ParseUnsigned(const std::string& text);
