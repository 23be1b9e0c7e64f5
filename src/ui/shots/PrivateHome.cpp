#include "PrivateHome.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <string>

namespace {

bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return written;
}

// Inside the new user namespace this process keeps its own user and group.
bool MapOwnIds(uid_t uid, gid_t gid) {
  // Required before a gid map may be written by an unprivileged process; absent on old kernels.
  WriteProcFile("/proc/self/setgroups", "deny");
  return WriteProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") &&
         WriteProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n");
}

// Puts every entry of the real /home (open as `realHome`) back into the
// private one: the programs, their build folder and the folder the pictures
// go to may all lie in a real home.
bool RestoreRealHomes(int realHome) {
  const std::string real = "/proc/self/fd/" + std::to_string(realHome) + "/";
  DIR* entries = ::opendir(real.c_str());
  if (!entries) return false;
  bool restored = true;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string from = real + name;
    const std::string to = "/home/" + name;
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0) continue;
    if (S_ISLNK(info.st_mode)) {
      char target[4096];
      const ssize_t length = ::readlink(from.c_str(), target, sizeof target - 1);
      restored = restored && length > 0 && ::symlink(std::string(target, length).c_str(), to.c_str()) == 0;
    } else if (S_ISDIR(info.st_mode)) {
      restored = restored && ::mkdir(to.c_str(), 0755) == 0 &&
                 ::mount(from.c_str(), to.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0;
    }
  }
  ::closedir(entries);
  return restored;
}

bool LayPrivateHome() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  if (!MapOwnIds(uid, gid)) return false;
  // Private first: the file system laid over /home must not spread to the real one.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  // Opened in the new namespace: only its own mounts may be bound again.
  const int realHome = ::open("/home", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (realHome < 0) return false;
  bool laid = ::mount("tmpfs", "/home", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") == 0;
  if (laid && !RestoreRealHomes(realHome)) {
    // Half a /home would hide real files from the program: show the real one again.
    ::umount2("/home", MNT_DETACH);
    laid = false;
  }
  ::close(realHome);
  return laid;
}

}  // namespace

namespace PrivateHome {

bool Enter() {
  // A real /home/user is someone's: the pictures' files must never mix with it.
  struct stat existing {};
  if (::lstat(QFile::encodeName(kHome).constData(), &existing) == 0) return false;
  return LayPrivateHome() && QDir().mkpath(kHome);
}

void UseAsHome(const QString& home) {
  qputenv("HOME", QFile::encodeName(home));
  qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
}

}  // namespace PrivateHome
