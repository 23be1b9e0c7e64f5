#include "app/InstanceGuard.h"

#include <QtGlobal>

QString InstanceGuard::SessionName(unsigned long userId, const QString& session) {
  return QStringLiteral("Global\\{ORBELWORKSLUMORAV1}-%1-%2").arg(userId).arg(session);
}

namespace {
QString DisplaySession() {
  for (const char* variable : {"TESSARO_INSTANCE_SCOPE", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty()) return value;
  }
  return QStringLiteral("console");
}
}  // namespace

InstanceGuard::InstanceGuard() : InstanceGuard(SessionName()) {}

#ifdef _WIN32

#include <windows.h>

QString InstanceGuard::SessionName() {
  // The session namespace already keeps logons apart.
  return SessionName(0, DisplaySession()).replace(QStringLiteral("Global\\"), QStringLiteral("Local\\"));
}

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

QString InstanceGuard::SessionName() { return SessionName(::getuid(), DisplaySession()); }

namespace {
// Asks the copy that holds the name to raise its window; nothing is read back.
void AskHolderToRaise(const sockaddr_un& address, socklen_t addressLength) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), addressLength) == 0) {
    const char raise = 'r';
    [[maybe_unused]] const ssize_t sent = ::send(fd, &raise, 1, MSG_NOSIGNAL);
  }
  ::close(fd);
}
}  // namespace

// The abstract socket namespace belongs to the network namespace, not to a
// user, so the user and the display are part of the name; the kernel frees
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
    if (::listen(fd, 4) == 0) raiseRequests_ = fd;
    handle_ = fd;
    return;
  }
  const bool held = errno == EADDRINUSE;
  ::close(fd);
  if (!held) return;
  lastError_ = kAlreadyExists;
  AskHolderToRaise(address, addressLength);
}

InstanceGuard::~InstanceGuard() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

#endif
