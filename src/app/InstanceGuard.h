#pragma once
// Keeps a second copy of the program from running in one user's display
// session. One copy per machine would refuse a second user's wizard while the
// first user's sits idle, and could not bring the running window forward.
//
// Windows: a named mutex, created not owned; the error code read right after
// creation (183 = it existed) is kept.
// Linux: an abstract-namespace Unix socket bound under the name, which the
// kernel releases when the process ends or is killed. The running copy
// listens on it: a refused copy connects to ask it to raise its window.

#include <QString>

class InstanceGuard {
 public:
  static constexpr unsigned long kAlreadyExists = 183;

  // The guard of this user's display session (SessionName()).
  InstanceGuard();
  // `name` is the mutex name; tests pass their own.
  explicit InstanceGuard(const QString& name);
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  // The error code read at creation: kAlreadyExists when another copy holds
  // the name, 0 otherwise (other errors are ignored: the program runs).
  unsigned long LastError() const { return lastError_; }
  bool AnotherInstanceRuns() const { return lastError_ == kAlreadyExists; }
  // The holder's end of the guard: readable when a refused copy asks this one
  // to raise its window (accept and close the connection). -1 when there is none.
  long long RaiseRequests() const { return raiseRequests_; }

  // The guard name of user `userId` in display session `session`.
  static QString SessionName(unsigned long userId, const QString& session);
  // The name for this process: its user, and its display session:
  // TESSARO_INSTANCE_SCOPE when set (tests run a wizard in a scope of their
  // own), else DISPLAY, else WAYLAND_DISPLAY, else "console".
  static QString SessionName();

 private:
  long long handle_ = -1;
  long long raiseRequests_ = -1;
  unsigned long lastError_ = 0;
};
