/*
 * Sorts a sub-command's arguments into positionals, option values and flags in one pass of the
 * constructor, which rejects bad option syntax by throwing. The accessors then only read what was
 * stored. Numbers stay text until they are asked for, so a malformed number surfaces in Number
 * rather than during construction.
 */
#include "CommandLine.h"

#include <charconv>

#include "ToolError.h"

CommandLine::CommandLine(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                         const std::set<std::string>& flags) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A single dash, an empty string and short forms such as "-x" count as positionals.
    if (optionsEnded || arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      if (arg == "--") {
        optionsEnded = true;
        // Only the first "--" is dropped; the test above sends a later one here too, so it is also
        // skipped.
        continue;
      }
      positionals_.push_back(arg);
      continue;
    }
    const std::size_t equals = arg.find('=');
    // For "--size=10" the equals sign is at 6, so 4 characters from position 2 give "size".
    const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    if (flags.count(name) != 0) {
      if (equals != std::string::npos) throw ToolError::Usage("option --" + name + " takes no value");
      flagsSeen_.insert(name);
    } else if (valueOptions.count(name) != 0) {
      if (equals != std::string::npos) {
        // A repeated option overwrites its earlier value; "--name=" stores an empty one.
        values_[name] = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // Takes the next argument as it is, even one starting with "--", and the increment keeps
        // the loop from reading it again.
        values_[name] = args[++i];
      } else {
        throw ToolError::Usage("option --" + name + " needs a value");
      }
    } else {
      throw ToolError::Usage("unknown option " + arg.substr(0, equals));
    }
  }
}

void CommandLine::ExpectPositionals(std::size_t count, const std::string& usage) const {
  if (positionals_.size() < count) throw ToolError::Usage("missing arguments; usage: " + usage);
  if (positionals_.size() > count) {
    throw ToolError::Usage("unexpected argument \"" + positionals_[count] + "\"; usage: " + usage);
  }
}

std::optional<std::string> CommandLine::Value(const std::string& name) const {
  const auto found = values_.find(name);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

std::uint64_t CommandLine::Number(const std::string& name, std::uint64_t fallback, std::uint64_t minimum,
                                  std::uint64_t maximum) const {
  const std::optional<std::string> text = Value(name);
  // The fallback is returned without a range check, so it may lie outside the limits.
  if (!text) return fallback;
  // Hexadecimal passes as well: "0x10" is 16.
  const std::optional<std::uint64_t> value = ParseUnsigned(*text);
  if (!value || *value < minimum || *value > maximum) {
    throw ToolError::Usage("--" + name + " takes a whole number from " + std::to_string(minimum) + " to " +
                           std::to_string(maximum) + ", not \"" + *text + "\"");
  }
  return *value;
}

std::optional<std::uint64_t> ParseUnsigned(const std::string& text) {
  int base = 10;
  std::size_t start = 0;
  // A bare "0x" stays decimal and fails below, where parsing stops at the "x".
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    start = 2;
  }
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  if (first == last) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value, base);
  // Both tests are needed: overflow sets the error, while "12k" parses as 12 without one and is
  // caught by the unread "k".
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}
