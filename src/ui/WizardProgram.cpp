#include "ui/WizardProgram.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "app/InstanceGuard.h"
#include "ui/CTessaroDlg.h"
#include "ui/ProductSettings.h"
#include "ui/RunningWindowRaiser.h"
#include "ui/UiSeam.h"

namespace WizardProgram {

namespace {
const char* const kAnotherInstance = "Another instance of application is already running";
constexpr int kRefused = 1;
}  // namespace

bool DisplayAvailable() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.startsWith("offscreen") || platform.startsWith("minimal")) return false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  if (platform.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    return false;
#endif
  return true;
}

int RefuseOnTerminal() {
  std::fprintf(stderr, "%s: %s\n", Product::kAppTitle, kAnotherInstance);
  return kRefused;
}

bool RefuseSecondInstance(const InstanceGuard& guard) {
  if (!guard.AnotherInstanceRuns()) return false;
  if (!UiSeam::CanShowMessages()) {
    RefuseOnTerminal();
    return true;
  }
  UiSeam::ShowMessage(nullptr, QString::fromLatin1(kAnotherInstance), QString::fromUtf8(Product::kAppTitle),
                      QMessageBox::Information);
  return true;
}

int Run(const InstanceGuard& guard, const QString& sourceFile) {
  if (RefuseSecondInstance(guard)) return kRefused;
  const RunningWindowRaiser raiser(guard);
  CTessaroDlg firstPage;
  // The first page is the program's modal run. It is not exec()'d: exec()
  // would end as soon as Next hides the page for the next one.
  QEventLoop modalRun;
  QObject::connect(&firstPage, &QDialog::finished, &modalRun, &QEventLoop::quit);
  // Placed by the program, not by the window manager: a frameless window that
  // the manager places is believed to stand at the screen's corner, and the
  // boxes and pages that open over it would follow it there.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect placed(QPoint(), firstPage.size());
    placed.moveCenter(screen->availableGeometry().center());
    firstPage.move(placed.topLeft());
  }
  firstPage.show();
  if (!sourceFile.isEmpty()) {
    QTimer::singleShot(0, &firstPage, [&firstPage, sourceFile] { firstPage.OpenSource(sourceFile); });
  }
  modalRun.exec();
  return 0;
}

}  // namespace WizardProgram
