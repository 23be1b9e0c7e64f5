/*
 * Waits on the guard's descriptor with a QSocketNotifier and, on a knock, picks one window,
 * restores it and brings it forward, then emits Raised. A negative descriptor leaves the object
 * idle.
 */
#include "ui/RunningWindowRaiser.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include "app/InstanceGuard.h"
#include "ui/WizardPage.h"

#ifndef _WIN32
#include <sys/socket.h>
#include <unistd.h>
#endif

RunningWindowRaiser::RunningWindowRaiser(const InstanceGuard& guard, QObject* parent)
    : QObject(parent), fd_(static_cast<int>(guard.RaiseRequests())) {
  if (fd_ < 0) return;
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &RunningWindowRaiser::OnRequest);
}

void RunningWindowRaiser::OnRequest() {
#ifndef _WIN32
  // The connection itself is the whole message. Taking it off the queue matters: left there, it
  // keeps the descriptor readable and the notifier fires again and again.
  const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (connection < 0) return;
  ::close(connection);
#endif
  // A box open over the page, else the one visible page (Next and Back hide the others).
  QWidget* front = QApplication::activeModalWidget();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!front && window->isVisible() && qobject_cast<WizardPage*>(window)) front = window;
  }
  if (!front) return;
  front->showNormal();
  front->raise();
  front->activateWindow();
  emit Raised();
}
