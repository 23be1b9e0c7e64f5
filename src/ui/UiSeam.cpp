#include "ui/UiSeam.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>

#include "ui/UiSeamRecorder.h"

QMessageBox::StandardButton UiSeam::ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                                                QMessageBox::Icon icon,
                                                QMessageBox::StandardButtons buttons) {
  if (UiSeamRecorder* recorder = UiSeamRecorder::Current()) {
    return recorder->RecordMessage({text, caption, icon, buttons, owner ? owner->objectName() : QString()});
  }
  QMessageBox box(icon, caption, text, buttons, owner);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool UiSeam::CanShowMessages() {
  if (UiSeamRecorder::Current()) return true;
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QString UiSeam::GetOpenFileName(QWidget* owner) {
  if (UiSeamRecorder* recorder = UiSeamRecorder::Current()) return recorder->AnswerFileName();
  // No filter, no default name: any file may be chosen; the next page tells
  // whether it is a database.
  return QFileDialog::getOpenFileName(owner);
}

QString UiSeam::GetExistingDirectory(QWidget* owner, const QString& title) {
  if (UiSeamRecorder* recorder = UiSeamRecorder::Current()) return recorder->AnswerDirectory();
  return QFileDialog::getExistingDirectory(owner, title);
}

int UiSeam::RunModal(QDialog& dialog) {
  if (UiSeamRecorder* recorder = UiSeamRecorder::Current()) {
    recorder->RecordModal(dialog.objectName());
    return QDialog::Rejected;
  }
  return dialog.exec();
}

void UiSeam::OpenUrl(const QUrl& url) {
  if (UiSeamRecorder* recorder = UiSeamRecorder::Current()) {
    recorder->RecordUrl(url);
    return;
  }
  QDesktopServices::openUrl(url);
}
