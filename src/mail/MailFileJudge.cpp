/*
 * Judges a file by its start alone. JudgeMailFile skips blank lines and lets the first other line
 * decide between an mbox, a single message and no mail.
 */
#include "mail/MailFileJudge.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "mail/MailError.h"
#include "mail/RegularFile.h"

namespace mail {
namespace {

constexpr std::size_t kJudgedBytes = 64 * 1024;

// Reads until the buffer is full or the file ends, so a result shorter than kJudgedBytes means the
// whole file was seen.
std::string ReadStart(const std::string& path) {
  const int fd = OpenRegularFile(path);
  std::string start(kJudgedBytes, '\0');
  std::size_t done = 0;
  while (done < start.size()) {
    const ssize_t got = ::read(fd, start.data() + done, start.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      throw MailError("cannot read " + path + ": " + std::strerror(error));
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  start.resize(done);
  return start;
}

}  // namespace

bool IsBlankLine(std::string_view line) { return line == "\n" || line == "\r\n"; }

// "Subject: x" passes; "Note to: x" fails at the space before the colon.
bool IsHeaderLine(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  for (std::size_t i = 0; i < colon; ++i)
    if (line[i] <= ' ' || line[i] >= 127) return false;
  return true;
}

FileContent JudgeMailFile(const std::string& path) {
  const std::string start = ReadStart(path);
  if (start.empty()) return FileContent::Empty;
  std::string_view rest(start);
  bool blankFirst = false;
  for (;;) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = end == std::string_view::npos ? rest : rest.substr(0, end + 1);
    // When only blank lines were there, rest runs out and the empty line is not blank by this
    // test, so the loop ends with NotMail.
    if (!IsBlankLine(line)) {
      // Real mbox files may start with blank lines; a lone message may not.
      if (line.substr(0, 5) == "From ") return FileContent::Mbox;
      // A line cut off at the 64 KiB limit does not count as a header; an unended last line of a
      // shorter file does.
      const bool lineEnds = end != std::string_view::npos || start.size() < kJudgedBytes;
      if (!blankFirst && lineEnds && IsHeaderLine(line)) return FileContent::Message;
      return FileContent::NotMail;
    }
    blankFirst = true;
    rest.remove_prefix(line.size());
  }
}

}  // namespace mail
