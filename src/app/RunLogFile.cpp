#include "app/RunLogFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <bit>
#include <cerrno>
#include <vector>

namespace {

// Writes every byte, going on after a short write or a signal.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Creates the file when missing and holds it exclusively; -1 when it cannot,
// also when another program holds it.
int OpenLocked(const QString& path) {
  const QByteArray encoded = QFile::encodeName(path);
  const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

RunLogFile::~RunLogFile() { Close(); }

bool RunLogFile::Open(const QString& path) {
  Close();
  const int fd = OpenLocked(path);
  if (fd < 0) return false;
  struct stat info {};
  // Size 0 means we made it (or an earlier attempt left it empty): it needs its mark.
  const bool ready = ::fstat(fd, &info) == 0 && (info.st_size != 0 || WriteAll(fd, "\xFF\xFE", 2)) &&
                     ::lseek(fd, 0, SEEK_END) >= 0;
  if (!ready) {
    // No room for even its mark (a full disk, a file size limit): an empty
    // log would only say that a run wrote nothing.
    if (info.st_size == 0) ::unlink(QFile::encodeName(path).constData());
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

bool RunLogFile::Write(const QString& text) {
  if (fd_ < 0) return false;
  if constexpr (std::endian::native == std::endian::little) {
    return WriteAll(fd_, reinterpret_cast<const char*>(text.utf16()),
                    static_cast<std::size_t>(text.size()) * sizeof(char16_t));
  } else {
    std::vector<char> bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()) * 2);
    for (const QChar c : text) {
      bytes.push_back(static_cast<char>(c.unicode() & 0xFF));
      bytes.push_back(static_cast<char>(c.unicode() >> 8));
    }
    return WriteAll(fd_, bytes.data(), bytes.size());
  }
}

void RunLogFile::Close() {
  if (fd_ >= 0) ::close(fd_);  // also gives up the lock
  fd_ = -1;
  path_.clear();
}
