#pragma once
// Tells what a file holds from its first 64 KiB alone, whatever its name or
// its neighbours: an mbox file, one message, nothing, or no mail. A file of
// gigabytes that is not mail is refused after one small read.

#include <string>
#include <string_view>

namespace mail {

enum class FileContent {
  Empty,    // no bytes at all
  Mbox,     // its first line that is not blank starts with "From "
  Message,  // its first line is a header field
  NotMail,
};

// Throws MailError when `path` cannot be opened or is not a regular file.
FileContent JudgeMailFile(const std::string& path);

// "Name: value" (or "Name:"): a name of printable characters but ':' right
// before the colon. The line may keep its ending.
bool IsHeaderLine(std::string_view line);

// "\n" or "\r\n".
bool IsBlankLine(std::string_view line);

}  // namespace mail
