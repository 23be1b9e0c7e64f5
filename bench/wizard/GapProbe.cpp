/*
 * Compares each timer tick with the one before on two clocks, elapsed time and CPU time, and keeps
 * the largest difference of each, so the two maxima may come from different gaps.
 */
#include "GapProbe.h"

#include <time.h>

#include <algorithm>

namespace {

qint64 ThreadCpuNs() {
  timespec now{};
  // Counts the calling thread only, so Reset() and OnTick() must run on the same thread.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

GapProbe::GapProbe(QObject* parent) : QObject(parent) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(1);
  connect(&timer_, &QTimer::timeout, this, &GapProbe::OnTick);
  clock_.start();
  timer_.start();
}

void GapProbe::Reset() {
  lastNs_ = clock_.nsecsElapsed();
  worstNs_ = 0;
  lastBusyNs_ = ThreadCpuNs();
  worstBusyNs_ = 0;
}

void GapProbe::OnTick() {
  const qint64 now = clock_.nsecsElapsed();
  worstNs_ = std::max(worstNs_, now - lastNs_);
  lastNs_ = now;
  const qint64 busy = ThreadCpuNs();
  worstBusyNs_ = std::max(worstBusyNs_, busy - lastBusyNs_);
  lastBusyNs_ = busy;
}
