/*
 * Turns POSIX calls on a store's path into LNSTATUS codes or plain answers. Nothing is kept
 * between calls: a function that needs a descriptor opens its own and closes it on return.
 * ProbeStoreFile reads the fixed header and leaves the verdict to JudgeHeader, ProbeJournal
 * combines the journal's presence with a lock probe of the store, and both flushing functions go
 * through SyncPath.
 */
#include "store/detail/StoreFile.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace store_detail {
namespace {

constexpr std::size_t kHeaderBytes = 100;
constexpr char kSqliteMagic[] = "SQLite format 3";  // 16 bytes with its terminator

// The first three bytes are widened before their shifts, since a byte of 0x80 or more shifted by
// 24 as an int would reach the sign bit. Bytes 54 45 53 53 give 0x54455353.
std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Sole owner of a descriptor; copying is deleted so that none is closed twice. A failed open's -1
// may be stored too: callers test get(), and the destructor leaves it alone.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool ReadFully(int fd, unsigned char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, buffer + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended before `size` bytes, which counts as a failure like a read error.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

LNSTATUS JudgeHeader(const unsigned char* header) {
  if (std::memcmp(header, kSqliteMagic, sizeof kSqliteMagic) != 0) return LNERR_NOT_A_DATABASE;
  // The application ID is tested before the version, so another program's high version number is
  // not reported as LNERR_NEWER_FORMAT. With versions 1 and 2 known, 3 is newer and 0 is no store.
  if (BigEndian32(header + 68) != kApplicationId) return LNERR_NOT_A_DATABASE;
  const std::uint32_t version = BigEndian32(header + 60);
  if (version > kFormatVersion) return LNERR_NEWER_FORMAT;
  return version >= kOldestFormatVersion ? LNNOERROR : LNERR_NOT_A_DATABASE;
}

LNSTATUS SyncPath(const std::string& path, int flags) {
  FileDescriptor fd(::open(path.c_str(), flags | O_CLOEXEC));
  if (fd.get() < 0 || ::fsync(fd.get()) != 0) return LNERR_IO;
  return LNNOERROR;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

LNSTATUS ProbeStoreFile(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0)
    return errno == ENOENT || errno == ENOTDIR ? LNERR_FILE_NOT_FOUND : LNERR_IO;
  // Checked before the open, because opening a FIFO for reading would block until a writer came.
  if (!S_ISREG(info.st_mode)) return LNERR_NOT_A_DATABASE;
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return LNERR_IO;
  unsigned char header[kHeaderBytes];
  if (static_cast<std::uint64_t>(info.st_size) < kHeaderBytes) return LNERR_NOT_A_DATABASE;
  if (!ReadFully(fd.get(), header, kHeaderBytes)) return LNERR_IO;
  return JudgeHeader(header);
}

LNSTATUS CreateExclusive(const std::string& path) {
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.get() >= 0) return LNNOERROR;
  switch (errno) {
    case EEXIST:
      return LNERR_FILE_EXISTS;
    case EACCES:
    case EPERM:
    case EROFS:
      return LNERR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
      return LNERR_DISK_FULL;
    case ENOENT:
    case ENOTDIR:
      return LNERR_FILE_NOT_FOUND;
    default:
      return LNERR_IO;
  }
}

std::string JournalPath(const std::string& path) { return path + "-journal"; }

bool WriterHoldsLock(const std::string& path) {
  // SQLite's lock bytes on Unix: pending, reserved, then 510 shared bytes.
  // A writer holds the reserved byte (any lock there is a writer's) and, to
  // commit, write locks on the pending byte and the shared range; readers only
  // take read locks, so a read-lock probe of those meets writers alone.
  constexpr off_t kPendingByte = 0x40000000;
  // Closing any descriptor of a file drops all of this process's record locks on it, so call this
  // only while no SQLite connection of this process holds a lock on the store.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  const auto held = [&fd](short type, off_t start, off_t length) {
    struct flock probe{};
    probe.l_type = type;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    // F_GETLK takes no lock; it describes a conflicting one in `probe`, or sets F_UNLCK when there
    // is none. A failed call counts as not held.
    return ::fcntl(fd.get(), F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  };
  return held(F_WRLCK, kPendingByte + 1, 1) || held(F_RDLCK, kPendingByte, 2 + 510);
}

LNSTATUS ProbeJournal(const std::string& path) {
  struct stat info;
  if (::stat(JournalPath(path).c_str(), &info) != 0) return LNNOERROR;
  return WriterHoldsLock(path) ? LNERR_LOCKED : LNERR_HOT_JOURNAL;
}

void RemoveStoreFiles(const std::string& path) {
  ::unlink(JournalPath(path).c_str());
  ::unlink(path.c_str());
}

LNSTATUS SyncDirectory(const std::string& path) {
  return SyncPath(DirectoryOf(path), O_RDONLY | O_DIRECTORY);
}

LNSTATUS SyncToDisk(const std::string& path) {
  // Flushing a file does not guarantee that its directory entry is on disk, so a new file needs
  // both steps.
  const LNSTATUS status = SyncPath(path, O_RDONLY);
  if (status != LNNOERROR) return status;
  return SyncDirectory(path);
}

bool NoRoomToGrow(const std::string& path) {
  constexpr std::uint64_t kLargestWrite = 1u << 20;  // more than a page and its journal record
  struct statvfs fs;
  if (::statvfs(DirectoryOf(path).c_str(), &fs) == 0 &&
      static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize < kLargestWrite)
    return true;
  struct rlimit limit;
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  // A missing journal counts as 0 bytes. With a limit of 10,000,000 and a largest file of
  // 9,000,000, adding 1,048,576 gives 10,048,576, so the answer is true.
  const std::uint64_t largest = std::max(FileSize(path), FileSize(JournalPath(path)));
  return largest + kLargestWrite > limit.rlim_cur;
}

std::uint64_t FileSize(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

std::string SqliteFileName(const std::string& path) {
  // rfind from position 0 can match only at the start: "file:a" becomes "./file:a", the same file
  // but no URI.
  return path.rfind("file:", 0) == 0 ? "./" + path : path;
}

}  // namespace store_detail
