/*
 * Checks the file type on the opened descriptor, not on the path, so the check and the later reads
 * concern the same file even if the path is replaced in between. ReadRegularFile gets its
 * descriptor that way and lets a Descriptor close it, also when a read throws. Failures to open or
 * read become a MailError naming the path; SpecialFileKind opens nothing and answers a failed
 * lookup with an empty string.
 */
#include "mail/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "mail/MailError.h"

namespace mail {
namespace {

// Empty means a regular file. The link case can arise only from lstat, because open and fstat see
// the target of a link.
const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISREG(mode)) return "";
  return "not a regular file";
}

// Owns one descriptor. Copying is deleted because two owners would close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

int OpenRegularFile(const std::string& path) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; for a regular
  // file it changes nothing.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw MailError("cannot read " + path + ": " + std::strerror(errno));
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  if (!known || !S_ISREG(info.st_mode)) {
    // The error text is taken before close, which may overwrite errno.
    const std::string kind = known ? KindOf(info.st_mode) : std::strerror(errno);
    ::close(fd);
    throw MailError(path + " is " + kind + ", not a regular file: not read");
  }
  return fd;
}

std::string SpecialFileKind(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::string();
  return KindOf(info.st_mode);
}

std::string ReadRegularFile(const std::string& path) {
  const Descriptor file(OpenRegularFile(path));
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) throw MailError("cannot read " + path + ": " + std::strerror(errno));
  // The size is only a first guess. A 10-byte file is read whole, the buffer grows by 65536, the
  // next read gives 0 and the final resize cuts back to 10. An empty file grows at once, so read
  // is never asked for zero bytes, whose result 0 would look like the end.
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  for (;;) {
    // A file that grew meanwhile is read to its new end.
    if (done == bytes.size()) bytes.resize(bytes.size() + 64 * 1024);
    const ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw MailError("cannot read " + path + ": " + std::strerror(errno));
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace mail
