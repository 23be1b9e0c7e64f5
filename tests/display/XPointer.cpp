/*
 * Each action becomes one xdotool run with its commands chained in a single argument list, and the
 * call blocks until that run ends. A drag is Press, Glide and Release in that order; the X server
 * keeps the button down between the runs.
 */
#include "XPointer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

constexpr int kGlideSteps = 10;
const QString kStepPause = QStringLiteral("0.05");

QString Program() { return QStandardPaths::findExecutable(QStringLiteral("xdotool")); }

QStringList MoveTo(QPoint at) {
  return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
}

bool Run(const QStringList& commands) { return QProcess::execute(Program(), commands) == 0; }

}  // namespace

namespace XPointer {

bool Available() { return !Program().isEmpty(); }

bool Press(QPoint at) { return Run(MoveTo(at) << QStringLiteral("mousedown") << QStringLiteral("1")); }

bool Glide(QPoint from, QPoint by) {
  QStringList commands;
  for (int step = 1; step <= kGlideSteps; ++step) {
    // Multiplying before dividing keeps small moves alive and makes step 10 land exactly on the
    // target: for 100 pixels the stops are 10, 20, up to 100.
    commands << MoveTo(from + by * step / kGlideSteps) << QStringLiteral("sleep") << kStepPause;
  }
  return Run(commands);
}

bool Release() { return Run({QStringLiteral("mouseup"), QStringLiteral("1")}); }

bool Click(QPoint at) { return Run(MoveTo(at) << QStringLiteral("click") << QStringLiteral("1")); }

}  // namespace XPointer
