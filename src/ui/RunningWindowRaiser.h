#pragma once
// Brings the running wizard's window forward when a second copy is started
// in the same session: the refused copy knocks on the instance guard, and
// the visible page of this copy is raised and activated.

#include <QObject>

class InstanceGuard;
class QSocketNotifier;

class RunningWindowRaiser : public QObject {
  Q_OBJECT

 public:
  // Does nothing when `guard` takes no raise requests (a refused copy).
  explicit RunningWindowRaiser(const InstanceGuard& guard, QObject* parent = nullptr);

 signals:
  void Raised();

 private:
  void OnRequest();

  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};
