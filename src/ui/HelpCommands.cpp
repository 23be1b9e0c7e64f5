/*
 * Carries out the Help menu's commands as free functions without state of their own. Messages,
 * opening of addresses and modal dialogs all go through UiSeam.
 */
#include "ui/HelpCommands.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "ui/COrbelAboutDlg.h"
#include "ui/ProductSettings.h"
#include "ui/UiSeam.h"

namespace HelpCommands {

void ShowHelpManual(const QString& path) {
  // Checked first, so that a missing manual and a desktop without a viewer get different messages.
  if (!QFileInfo::exists(path)) {
    UiSeam::ShowMessage(
        nullptr, QStringLiteral("Orbelworks Tessaro help file not found, please re-install the software."),
        QString::fromUtf8(Product::kAppTitle), QMessageBox::Information);
    return;
  }
  if (UiSeam::OpenUrl(QUrl::fromLocalFile(path))) return;
  // Nothing opens it on this desktop: doing nothing would leave the user guessing.
  UiSeam::ShowMessage(nullptr,
                      QStringLiteral("No program on this computer opens the help manual. It is here:\n%1")
                          .arg(QDir::toNativeSeparators(path)),
                      QString::fromUtf8(Product::kAppTitle), QMessageBox::Information);
}

void OpenHomePage() {
  // Override cursors stack in Qt, so each set needs its restore; an early return between them
  // would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  UiSeam::OpenUrl(QUrl(QString::fromUtf8(Product::kHomePage)));
  QApplication::restoreOverrideCursor();
}

void ShowAbout(QWidget* owner) {
  // Lives on the stack, so the box is destroyed once RunModal() returns.
  COrbelAboutDlg about(owner);
  UiSeam::RunModal(about);
}

}  // namespace HelpCommands
