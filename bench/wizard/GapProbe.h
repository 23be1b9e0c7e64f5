#pragma once
// Measures how long the UI thread stays away from its event loop: a timer
// that should fire every millisecond notes the longest time between two of
// its firings. Whatever the thread does in between — a handler, a batch of
// rows, a repaint — shows as that gap. On a busy machine a gap also holds
// time in which the thread was ready but had no core; the thread's own CPU
// time in its longest-working gap tells the two apart.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class GapProbe : public QObject {
  Q_OBJECT

 public:
  explicit GapProbe(QObject* parent = nullptr);

  // Forgets the gaps so far; the next one counts from now.
  void Reset();
  // The longest gap since Reset(), in milliseconds.
  double WorstGapMs() const { return worstNs_ / 1e6; }
  // The most CPU time the thread spent between two firings, in milliseconds.
  double WorstBusyMs() const { return worstBusyNs_ / 1e6; }

 private:
  void OnTick();

  QTimer timer_;
  QElapsedTimer clock_;
  qint64 lastNs_ = 0;
  qint64 worstNs_ = 0;
  qint64 lastBusyNs_ = 0;
  qint64 worstBusyNs_ = 0;
};
