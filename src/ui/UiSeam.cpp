#include "ui/UiSeam.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QThread>

#include "ui/CaptionedMessageBox.h"
#include "ui/RunPlanDlg.h"
#include "ui/UiSeamRecorder.h"

void UiSeam::PlaceOver(QWidget& window, const QWidget* owner) {
  if (!owner) return;
  // Its own size when it was given one; a message box learns its size on show.
  if (!qobject_cast<QMessageBox*>(&window) && !window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  QRect placed(QPoint(), window.size());
  placed.moveCenter(owner->window()->geometry().center());
  window.move(placed.topLeft());
}

QMessageBox::StandardButton UiSeam::ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                                                QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton,
                                                const ButtonTexts& buttonTexts) {
  if (UiSeamRecorder* recorder = UiSeamRecorder::Current()) {
    return recorder->RecordMessage(
        {text, caption, icon, buttons, owner ? owner->objectName() : QString(), defaultButton, buttonTexts});
  }
  CaptionedMessageBox box(icon, caption, text, buttons, owner);
  if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
  for (const auto& [button, buttonText] : buttonTexts) {
    if (QAbstractButton* shown = box.button(button)) shown->setText(buttonText);
  }
  if (owner) {
    // A message box takes its final size (its text wrapped) only when shown:
    // show it once without putting it on the screen to learn that size.
    box.setAttribute(Qt::WA_DontShowOnScreen, true);
    box.show();
    box.hide();
    box.setAttribute(Qt::WA_DontShowOnScreen, false);
  }
  PlaceOver(box, owner);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool UiSeam::CanShowMessages() {
  if (UiSeamRecorder::Current()) return true;
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QString UiSeam::GetOpenFileName(QWidget* owner, const QString& folder) {
  if (UiSeamRecorder* recorder = UiSeamRecorder::Current()) return recorder->AnswerFileName();
  // Any file may still be chosen ("All files"); the next page tells whether it is a database.
  return QFileDialog::getOpenFileName(owner, QString(), folder,
                                      QStringLiteral("Mail databases (*.nsf);;All files (*)"));
}

QString UiSeam::GetExistingDirectory(QWidget* owner, const QString& title, const QString& folder) {
  if (UiSeamRecorder* recorder = UiSeamRecorder::Current()) return recorder->AnswerDirectory();
  return QFileDialog::getExistingDirectory(owner, title, folder);
}

int UiSeam::RunModal(QDialog& dialog) {
  if (UiSeamRecorder* recorder = UiSeamRecorder::Current()) {
    recorder->RecordModal(dialog.objectName());
    return QDialog::Rejected;
  }
  PlaceOver(dialog, dialog.parentWidget());
  return dialog.exec();
}

bool UiSeam::ConfirmRun(RunPlanDlg& summary) {
  if (UiSeamRecorder* recorder = UiSeamRecorder::Current()) {
    // As a user would, the answer waits for the plan that the summary works out.
    while (!summary.HasPlan()) {
      QCoreApplication::processEvents();
      QThread::msleep(1);
    }
    return recorder->AnswerRunPlan(summary);
  }
  PlaceOver(summary, summary.parentWidget());
  return summary.exec() == QDialog::Accepted;
}

bool UiSeam::OpenUrl(const QUrl& url) {
  if (UiSeamRecorder* recorder = UiSeamRecorder::Current()) return recorder->RecordUrl(url);
  return QDesktopServices::openUrl(url);
}
