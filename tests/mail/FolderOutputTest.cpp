// An exported mbox quotes exactly the lines that read "From " after any
// number of ">", wherever they stand in the message, and ends each message
// with one empty line in the message's own line end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mail/FolderOutput.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(FolderOutputTest, MboxQuotesOnlyLinesThatReadFrom) {
  struct Case {
    const char* name;
    std::string message;
    std::string written;  // after the separator line
  };
  const std::vector<Case> cases = {
      {"first line", "From a\nb\n", ">From a\nb\n\n"},
      {"after a blank line", "a\n\nFrom b\n", "a\n\n>From b\n\n"},
      {"quoted already", "a\n>From b\n>>From c\n", "a\n>>From b\n>>>From c\n\n"},
      {"inside a line", "a\nx>From b\nFrom From c\n", "a\nx>From b\n>From From c\n\n"},
      {"no space after From", "a\nFrom\n>Fromage\n", "a\nFrom\n>Fromage\n\n"},
      {"last line without its end", "a\n>From b", "a\n>>From b\n\n"},
      {"CRLF", "a\r\nFrom b\r\n", "a\r\n>From b\r\n\r\n"},
      {"nothing to quote", "a\nb\n", "a\nb\n\n"},
  };
  const fs::path root = fs::temp_directory_path() / ("folder-output-" + std::to_string(::getpid()));
  fs::remove_all(root);
  for (const Case& c : cases) {
    const std::string folder = std::string("f") + std::to_string(&c - cases.data());
    mail::FolderOutput output(root.string(), mail::ExportFormat::Mbox, folder);
    output.Write("From x Mon Jan  5 10:00:00 2015", c.message, "S");
    output.Close();
    EXPECT_EQ(ReadAll(root / folder), "From x Mon Jan  5 10:00:00 2015\n" + c.written) << c.name;
  }
  fs::remove_all(root);
}

}  // namespace
