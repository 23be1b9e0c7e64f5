#include "app/InstanceGuard.h"

#ifdef _WIN32

#include <windows.h>

InstanceGuard::InstanceGuard(const QString& name) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t*>(name.utf16()));
  lastError_ = GetLastError() == ERROR_ALREADY_EXISTS ? kAlreadyExists : 0;
  if (mutex != nullptr) handle_ = reinterpret_cast<long long>(mutex);
}

InstanceGuard::~InstanceGuard() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
}

#else

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

// The abstract socket namespace belongs to the network namespace, not to a
// user, so every logon of the machine sees the same name; the kernel frees
// the name with the last descriptor, also when the process is killed.
InstanceGuard::InstanceGuard(const QString& name) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;  // cannot tell: let the program run

  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray bytes = name.toUtf8();
  // sun_path[0] stays 0: that makes the name abstract.
  const std::size_t length = std::min<std::size_t>(bytes.size(), sizeof(address.sun_path) - 1);
  std::memcpy(address.sun_path + 1, bytes.constData(), length);
  const auto addressLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);

  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), addressLength) == 0) {
    handle_ = fd;
    return;
  }
  if (errno == EADDRINUSE) lastError_ = kAlreadyExists;
  ::close(fd);
}

InstanceGuard::~InstanceGuard() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

#endif
