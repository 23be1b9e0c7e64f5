#pragma once
// The one way out of the pages to modal UI and to the desktop: message boxes,
// the file and folder pickers, modal dialogs and the shell's "open". While a
// UiSeamRecorder exists (tests, screenshots) nothing is shown or opened: the
// calls are recorded and answered from it. UI thread only.

#include <QMessageBox>
#include <QString>
#include <QUrl>
#include <map>

class QDialog;
class RunPlanDlg;
class QWidget;

class UiSeam {
 public:
  using ButtonTexts = std::map<QMessageBox::StandardButton, QString>;

  // A message box with `owner` as its owner window (null: none), opened over
  // it. `defaultButton` is the one Enter presses (NoButton: the platform's
  // choice); `buttonTexts` renames buttons, as "Recover" for Retry.
  static QMessageBox::StandardButton ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                                                 QMessageBox::Icon icon,
                                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                                 const ButtonTexts& buttonTexts = {});
  // The file-open dialog, opened in `folder`, offering mail databases
  // (*.nsf) and all files: the chosen full path, or empty when cancelled.
  static QString GetOpenFileName(QWidget* owner, const QString& folder = QString());
  // The folder browser, opened in `folder`: the chosen folder, or empty when cancelled.
  static QString GetExistingDirectory(QWidget* owner, const QString& title, const QString& folder = QString());
  // Runs `dialog` modally and returns its result.
  static int RunModal(QDialog& dialog);
  // Runs the plan summary before a split modally, once its plan is shown
  // when a recorder answers it: true for Start.
  static bool ConfirmRun(RunPlanDlg& summary);
  // False when a message box could never be answered: a platform that shows
  // nothing (offscreen, minimal) and no recorder to answer it.
  static bool CanShowMessages();
  // Moves `window` to the middle of `owner`'s window (nothing without an
  // owner): Qt's own placement trusts a frame size that frameless pages lack.
  static void PlaceOver(QWidget& window, const QWidget* owner);
  // The shell's "open" of a file, web page or mailto: address; false when
  // nothing could open it (no program set up for it).
  static bool OpenUrl(const QUrl& url);
};
