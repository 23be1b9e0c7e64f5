#include "ui/HelpCommands.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>

#include "ui/COrbelAboutDlg.h"
#include "ui/ProductSettings.h"
#include "ui/UiSeam.h"

namespace HelpCommands {

void ShowHelpManual(const QString& path) {
  if (!QFileInfo::exists(path)) {
    UiSeam::ShowMessage(
        nullptr, QStringLiteral("Orbelworks Tessaro help file not found, please re-install the software."),
        QString::fromUtf8(Product::kAppTitle), QMessageBox::Information);
    return;
  }
  UiSeam::OpenUrl(QUrl::fromLocalFile(path));
}

void OpenHomePage() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  UiSeam::OpenUrl(QUrl(QString::fromUtf8(Product::kHomePage)));
  QApplication::restoreOverrideCursor();
}

void ShowAbout(QWidget* owner) {
  COrbelAboutDlg about(owner);
  UiSeam::RunModal(about);
}

}  // namespace HelpCommands
