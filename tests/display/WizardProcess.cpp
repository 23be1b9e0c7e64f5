/*
 * Runs the program as a child process and talks to it in strict turns: one command line out, one
 * JSON line back. Send is the only place that writes a command; Ok and WaitFor are built on it,
 * and the static lookups then search the state it returned. WaitForExit closes the child's input,
 * so no command can follow it.
 */
#include "WizardProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QThread>

namespace {

constexpr int kAnswerTimeoutMs = 60000;
constexpr int kPollMs = 50;

}  // namespace

WizardProcess::WizardProcess(const QString& program, int scale, const QString& dataHome) {
  // Starting from the test's own environment carries over settings such as DISPLAY; the inserts
  // below replace variables of the same name. The child receives its environment at start, so all
  // of this must come first.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("TESSARO_TEST_HOOK"), QStringLiteral("1"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
  // A guard scope of its own: a wizard open elsewhere on this machine must not refuse this one.
  environment.insert(QStringLiteral("TESSARO_INSTANCE_SCOPE"),
                     QStringLiteral("display-test-%1").arg(QCoreApplication::applicationPid()));
  process_.setProcessEnvironment(environment);
  process_.start(program, {});
  started_ = process_.waitForStarted(kAnswerTimeoutMs);
}

WizardProcess::~WizardProcess() {
  if (process_.state() == QProcess::NotRunning) return;
  // QProcess must not be destroyed while its child runs, so the kill is followed by a wait for the
  // end.
  process_.kill();
  process_.waitForFinished(kAnswerTimeoutMs);
}

QJsonObject WizardProcess::Send(const QString& command) {
  // A wizard that has ended (refused, crashed) answers nothing: say so at once.
  if (process_.state() == QProcess::NotRunning) {
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("not running")}};
  }
  process_.write(command.toUtf8() + '\n');
  // One deadline covers the whole answer, so output that trickles in without a line end cannot
  // prolong the wait.
  QDeadlineTimer deadline(kAnswerTimeoutMs);
  while (!process_.canReadLine()) {
    // The wait is kept to at least 1 ms in case the deadline runs out between the check and the
    // call.
    if (deadline.hasExpired() || process_.state() == QProcess::NotRunning ||
        !process_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
      // The program may write its answer and end at once, so a complete line still counts even
      // when the wait failed or the process is gone.
      if (!process_.canReadLine()) {
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("no answer")}};
      }
    }
  }
  // A line that is not a JSON object gives an empty object, whose "ok" reads as false, so callers
  // treat it as a failure.
  return QJsonDocument::fromJson(process_.readLine()).object();
}

QJsonObject WizardProcess::WaitFor(const std::function<bool(const QJsonObject&)>& done, int timeoutMs) {
  // The time limit is tested only between polls, so a slow answer inside Send can carry the call
  // past it. A limit of 0 returns empty without asking.
  QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    const QJsonObject state = Send(QStringLiteral("state"));
    if (!state[QStringLiteral("ok")].toBool()) return {};
    if (done(state)) return state;
    QThread::msleep(kPollMs);  // polling another process: nothing to wait on here
  }
  return {};
}

int WizardProcess::WaitForExit(int timeoutMs) {
  process_.closeWriteChannel();
  // An exit code means something only after a normal exit, so a crash gives -1 just as a timeout
  // does.
  if (!process_.waitForFinished(timeoutMs) || process_.exitStatus() != QProcess::NormalExit) return -1;
  return process_.exitCode();
}

// Reading empties the buffer: a second call returns only what arrived since the first.
QString WizardProcess::ErrorOutput() { return QString::fromLocal8Bit(process_.readAllStandardError()); }

// The first match wins. With no match the empty object reads as false or empty for every key, so
// lookups can be chained without a check between them.
QJsonObject WizardProcess::Window(const QJsonObject& state, const QString& name) {
  for (const QJsonValue& window : state[QStringLiteral("windows")].toArray()) {
    if (window[QStringLiteral("name")].toString() == name) return window.toObject();
  }
  return {};
}

QJsonObject WizardProcess::MessageBox(const QJsonObject& state) {
  for (const QJsonValue& window : state[QStringLiteral("windows")].toArray()) {
    // The wizard's boxes are QMessageBoxes widened for their caption.
    const QString kind = window[QStringLiteral("class")].toString();
    if (kind == QLatin1String("QMessageBox") || kind == QLatin1String("CaptionedMessageBox")) return window.toObject();
  }
  return {};
}

QJsonObject WizardProcess::Control(const QJsonObject& window, const QString& id) {
  for (const QJsonValue& control : window[QStringLiteral("controls")].toArray()) {
    if (control[QStringLiteral("id")].toString() == id) return control.toObject();
  }
  return {};
}
