// tessaro-shots DIR: makes the demo mailbox with tessaro-store (from the same
// folder as this program) in /home/user/Mail of a private /home and renders
// every page of the wizard on it to DIR/<page number>.png. Where the system
// allows no private /home, it works in a temporary folder and says so.

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "PageShots.h"
#include "PrivateHome.h"
#include "app/TessaroApp.h"

namespace {

constexpr int kDemoMails = 400;
constexpr int kDemoSeed = 7;

bool MakeDemoMailbox(const QString& path) {
  QProcess store;
  store.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  store.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tessaro-store"),
              {QStringLiteral("demo"), path, QStringLiteral("--mails"), QString::number(kDemoMails),
               QStringLiteral("--seed"), QString::number(kDemoSeed)});
  if (!store.waitForFinished(120000) || store.exitStatus() != QProcess::NormalExit || store.exitCode() != 0) {
    std::fprintf(stderr, "tessaro-shots: tessaro-store demo failed: %s\n", qPrintable(store.errorString()));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Before Qt starts any thread: a process with threads cannot enter a namespace of its own.
  const bool privateHome = PrivateHome::Enter();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qtApp(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  if (argc != 2) {
    std::fprintf(stderr, "usage: tessaro-shots DIR\n");
    return 2;
  }
  const QDir outputDir(QString::fromLocal8Bit(argv[1]));
  if (!outputDir.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "tessaro-shots: cannot make %s\n", argv[1]);
    return 1;
  }
  QTemporaryDir scratch;
  if (!privateHome) {
    std::fprintf(stderr, "tessaro-shots: no private /home here; the pictures show a temporary folder\n");
    if (!scratch.isValid()) return 1;
  }
  const QString home = privateHome ? PrivateHome::kHome : scratch.path();
  PrivateHome::UseAsHome(home);
  const QDir mail(home + QStringLiteral("/Mail"));
  if (!mail.mkpath(QStringLiteral("Split")) || !MakeDemoMailbox(mail.filePath(QStringLiteral("mailbox.nsf")))) {
    return 1;
  }

  CTessaroApp app;
  return PageShots(outputDir, mail.filePath(QStringLiteral("mailbox.nsf")), mail.filePath(QStringLiteral("Split")))
                 .Run()
             ? 0
             : 1;
}
