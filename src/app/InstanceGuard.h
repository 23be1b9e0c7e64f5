#pragma once
// Keeps a second copy of the program from running on this machine.
//
// Windows: the named mutex "Global\{ORBELWORKSLUMORAV1}", created not owned;
// the error code read right after creation (183 = it existed) is kept.
// Linux: an abstract-namespace Unix socket bound under the same name, which
// every user of the machine sees and which the kernel releases when the
// process ends or is killed.

#include <QString>

class InstanceGuard {
 public:
  static constexpr unsigned long kAlreadyExists = 183;

  // `name` is the mutex name; tests pass their own.
  explicit InstanceGuard(const QString& name = QStringLiteral("Global\\{ORBELWORKSLUMORAV1}"));
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  // The error code read at creation: kAlreadyExists when another copy holds
  // the name, 0 otherwise (other errors are ignored: the program runs).
  unsigned long LastError() const { return lastError_; }
  bool AnotherInstanceRuns() const { return lastError_ == kAlreadyExists; }

 private:
  long long handle_ = -1;
  unsigned long lastError_ = 0;
};
