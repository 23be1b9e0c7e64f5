#include "ui/WizardProgram.h"

#include <QEventLoop>

#include "app/InstanceGuard.h"
#include "ui/CTessaroDlg.h"
#include "ui/ProductSettings.h"
#include "ui/UiSeam.h"

namespace WizardProgram {

bool RefuseSecondInstance(const InstanceGuard& guard) {
  if (!guard.AnotherInstanceRuns()) return false;
  UiSeam::ShowMessage(nullptr, QStringLiteral("Another instance of application is already running"),
                      QString::fromUtf8(Product::kAppTitle), QMessageBox::Information);
  return true;
}

int Run(const InstanceGuard& guard) {
  if (RefuseSecondInstance(guard)) return 0;
  CTessaroDlg firstPage;
  // The first page is the program's modal run. It is not exec()'d: exec()
  // would end as soon as Next hides the page for the next one.
  QEventLoop modalRun;
  QObject::connect(&firstPage, &QDialog::finished, &modalRun, &QEventLoop::quit);
  firstPage.show();
  modalRun.exec();
  return 0;
}

}  // namespace WizardProgram
