/*
 * Turns a folder name into levels, the levels into a path for the chosen format, and writes
 * messages there. The constructor makes the directories and, for mbox, opens one stream that stays
 * open until Close or the destructor; the other formats open one file per message. Write numbers
 * the messages, and the Maildir and .eml file names come from that number. A caller needs Close to
 * learn of late mbox write errors, because the destructor drops them.
 */
#include "mail/FolderOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "mail/MailError.h"
#include "mail/MailFolderNames.h"

namespace fs = std::filesystem;

namespace mail {
namespace {

// Splits at "\" and drops empty levels, so "A\\B" and "A\B" give the same two levels.
std::vector<std::string> Levels(const std::string& folderName) {
  std::vector<std::string> levels;
  std::istringstream stream(folderName);
  for (std::string level; std::getline(stream, level, '\\');)
    if (!level.empty()) levels.push_back(SafeFileName(level));
  // MboxPath takes back() of the result, so one level must come out even for an empty name.
  if (levels.empty()) levels.push_back(SafeFileName(std::string()));
  return levels;
}

void MakeDirectories(const fs::path& path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (error) throw MailError("cannot make " + path.string() + ": " + error.message());
}

// "A\B\C" becomes root/A.sbd/B.sbd/C. Only the directories are made here; the constructor creates
// the file itself.
std::string MboxPath(const std::string& root, const std::vector<std::string>& levels) {
  fs::path path = root;
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) path /= levels[i] + ".sbd";
  MakeDirectories(path);
  return (path / levels.back()).string();
}

std::string MaildirPath(const std::string& root, const std::vector<std::string>& levels) {
  // Only a lone "Inbox" is the root; "Inbox\A" becomes ".Inbox.A".
  if (levels.size() == 1 && levels.front() == "Inbox") return root;
  std::string name;
  for (std::string level : levels) {
    // "." separates the levels of a Maildir++ folder name.
    std::replace(level.begin(), level.end(), '.', '_');
    name += "." + level;
  }
  return (fs::path(root) / name).string();
}

// Where the line holding the "From " at `from` starts, when only ">" come
// before it on that line (such a line is quoted); npos otherwise.
std::size_t QuotableLineStart(std::string_view message, std::size_t from) {
  std::size_t start = from;
  while (start > 0 && message[start - 1] == '>') --start;
  // In "\n>>From " the "From " is at 3; start walks back to 1, finds the line end before it and 1
  // is returned.
  return start == 0 || message[start - 1] == '\n' ? start : std::string_view::npos;
}

}  // namespace

FolderOutput::FolderOutput(const std::string& root, ExportFormat format, const std::string& folderName)
    : format_(format) {
  const std::vector<std::string> levels = Levels(folderName);
  if (format == ExportFormat::Mbox) {
    path_ = MboxPath(root, levels);
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) throw MailError("cannot make " + path_ + ": " + std::strerror(errno));
    mbox_ = ::fdopen(fd, "wb");
    if (mbox_ == nullptr) {
      ::close(fd);
      throw MailError("cannot write " + path_ + ": " + std::strerror(errno));
    }
    // With a buffer of 1 MiB a write error may show only at a later write or in Close.
    std::setvbuf(mbox_, nullptr, _IOFBF, 1 << 20);
  } else if (format == ExportFormat::Maildir) {
    path_ = MaildirPath(root, levels);
    for (const char* part : {"cur", "new", "tmp"}) MakeDirectories(fs::path(path_) / part);
  } else {
    fs::path path = root;
    for (const std::string& level : levels) path /= level;
    path_ = path.string();
    MakeDirectories(path);
  }
}

FolderOutput::~FolderOutput() {
  // Reached with an open stream only when Close was not called; a destructor must not throw, so
  // the result is ignored.
  if (mbox_ != nullptr) std::fclose(mbox_);
}

void FolderOutput::Write(const std::string& separator, std::string_view message,
                         const std::string& maildirFlags) {
  // Counted before the name is made, so the first files are "0000000001.tessaro:2,S" and
  // "000001.eml".
  ++written_;
  char name[64];
  if (format_ == ExportFormat::Mbox) {
    WriteMbox(separator, message);
  } else if (format_ == ExportFormat::Maildir) {
    std::snprintf(name, sizeof name, "%010llu.tessaro:2,%s", static_cast<unsigned long long>(written_),
                  maildirFlags.c_str());
    WriteFile((fs::path(path_) / "cur" / name).string(), message);
  } else {
    std::snprintf(name, sizeof name, "%06llu.eml", static_cast<unsigned long long>(written_));
    WriteFile((fs::path(path_) / name).string(), message);
  }
}

// mboxrd: every line that reads "From " after any number of ">" gets one
// more ">", so that reading takes exactly one away again.
void FolderOutput::WriteMbox(const std::string& separator, std::string_view message) {
  bool ok = std::fputs(separator.c_str(), mbox_) >= 0 && std::fputc('\n', mbox_) != EOF;
  // Whole runs between the lines to quote go out in one write each: written
  // line by line, the calls cost more than the bytes.
  std::size_t written = 0;
  // With "a\n>From b" the match is at 3 and its line starts at 2: "a\n" and ">" go out, written
  // becomes 2, and the rest follows as ">From b", which makes ">>From b".
  for (std::size_t from = message.find("From "); ok && from != std::string_view::npos;
       from = message.find("From ", from + 5)) {
    const std::size_t lineStart = QuotableLineStart(message, from);
    // A "From " inside a line needs no quoting and stays part of the current run.
    if (lineStart == std::string_view::npos) continue;
    ok = std::fwrite(message.data() + written, 1, lineStart - written, mbox_) == lineStart - written &&
         std::fputc('>', mbox_) != EOF;
    written = lineStart;
  }
  ok = ok &&
       std::fwrite(message.data() + written, 1, message.size() - written, mbox_) == message.size() - written;
  // A blank line ends each message, in the message's own line ending. A message without a final
  // line end gets one first, so "x" is written as "x\n\n".
  const bool crlf = message.size() >= 2 && message.substr(message.size() - 2) == "\r\n";
  if (ok && !message.empty() && message.back() != '\n') ok = std::fputc('\n', mbox_) != EOF;
  if (ok) ok = std::fputs(crlf ? "\r\n" : "\n", mbox_) >= 0;
  if (!ok) throw MailError("cannot write " + path_ + ": " + std::strerror(errno));
}

void FolderOutput::WriteFile(const std::string& path, std::string_view message) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) throw MailError("cannot make " + path + ": " + std::strerror(errno));
  std::size_t done = 0;
  // write may take fewer bytes than asked for, so the loop goes on from done; an interrupted call
  // is repeated.
  while (done < message.size()) {
    const ssize_t wrote = ::write(fd, message.data() + done, message.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // Kept because close may change errno before the text is made.
      const int error = errno;
      ::close(fd);
      throw MailError("cannot write " + path + ": " + std::strerror(error));
    }
    done += static_cast<std::size_t>(wrote);
  }
  if (::close(fd) != 0) throw MailError("cannot write " + path + ": " + std::strerror(errno));
}

void FolderOutput::Close() {
  // Nothing is open for Maildir and .eml output, or on a second call.
  if (mbox_ == nullptr) return;
  // An exported mailbox is on the disk once export says it is done.
  const bool ok = std::fflush(mbox_) == 0 && !std::ferror(mbox_) && ::fsync(::fileno(mbox_)) == 0;
  // Closed even when the flush failed, and mbox_ is cleared before the throw, so that the
  // destructor does not close it again.
  const bool closed = std::fclose(mbox_) == 0;
  mbox_ = nullptr;
  if (!ok || !closed) throw MailError("cannot write " + path_ + ": " + std::strerror(errno));
}

}  // namespace mail
