#pragma once
// The wizard started as a program of its own on the display of the test,
// with its test hook on: commands go to its standard input, each answered by
// one line of JSON (see src/ui/TestHook.h).

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <functional>

class WizardProcess {
 public:
  // Starts `program` with QT_SCALE_FACTOR=`scale` and run logs under `dataHome`.
  WizardProcess(const QString& program, int scale, const QString& dataHome);
  ~WizardProcess();

  bool Started() const { return started_; }
  // The answer to `command`; {"ok": false, "error": ...} when the program did not answer.
  QJsonObject Send(const QString& command);
  bool Ok(const QString& command) { return Send(command)[QStringLiteral("ok")].toBool(); }
  // Asks for the state until `done` holds it; the last state, or an empty object after the timeout.
  QJsonObject WaitFor(const std::function<bool(const QJsonObject&)>& done, int timeoutMs = 60000);
  // Waits for the program to end; its exit code, or -1.
  int WaitForExit(int timeoutMs = 60000);
  QString ErrorOutput();

  // Helpers on a state.
  static QJsonObject Window(const QJsonObject& state, const QString& name);
  static QJsonObject MessageBox(const QJsonObject& state);
  static QJsonObject Control(const QJsonObject& window, const QString& id);

 private:
  QProcess process_;
  bool started_ = false;
};
