#pragma once
// The `tessaro-store` command: makes, inspects and damages stores. Results go
// to `out`, messages to `err`; Run returns the exit status (0 done, 1 failed,
// 2 bad usage, 3 partial import or export, 9 a manifest that does not hold).

#include <ostream>
#include <string>
#include <vector>

class StoreTool {
 public:
  StoreTool(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  // `args` without the program name.
  int Run(const std::vector<std::string>& args);

 private:
  void Template(const std::vector<std::string>& args);
  void Demo(const std::vector<std::string>& args);
  void Info(const std::vector<std::string>& args);
  void Docs(const std::vector<std::string>& args);
  void Show(const std::vector<std::string>& args);
  void Damage(const std::vector<std::string>& args);
  void Recover(const std::vector<std::string>& args);
  void Import(const std::vector<std::string>& args);
  void Export(const std::vector<std::string>& args);
  void Verify(const std::vector<std::string>& args);

  std::ostream& out_;
  std::ostream& err_;
  int status_ = 0;  // a command that finishes with less than all sets it
};
