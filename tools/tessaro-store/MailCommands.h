#pragma once
// `tessaro-store import` and `export`: real mail into a new database and
// any database back out as mail. Thin: arguments in, the mail library, a
// report out. Each returns the exit status (0 complete, 3 partial) or throws
// ToolError.

#include <ostream>
#include <string>
#include <vector>

class MailCommands {
 public:
  static constexpr int kPartial = 3;

  static int Import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  static int Export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};
