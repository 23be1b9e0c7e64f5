#pragma once
// Walks the wizard offscreen on a mailbox and renders every page to a PNG
// file named after its dialog number. Message boxes and the shell are
// answered by a UiSeamRecorder, so nothing waits on a person.

#include <QDir>
#include <QString>
#include <functional>

class QWidget;
class UiSeamRecorder;
class WizardPage;

class PageShots {
 public:
  // The splits that the pages show write into `splitDir`, an existing folder.
  PageShots(const QDir& outputDir, const QString& mailboxPath, const QString& splitDir);

  // Renders 102, 129 to 135: 133 after its scan, 134 after a finished run of
  // all selected folders into one database. Reports the first failure on stderr.
  bool Run();

 private:
  bool ShootSplitPages(WizardPage& options, UiSeamRecorder& seam);
  bool ShootSizePage(WizardPage& options, UiSeamRecorder& seam);
  bool ShootDatePage(WizardPage& options);
  bool ShootSenderPage(WizardPage& options);
  bool ShootOutputPage(WizardPage& options, UiSeamRecorder& seam);
  bool Save(QWidget& page, const QString& name);
  // Processes events until `done` holds; false after `timeoutMs`.
  static bool WaitFor(const std::function<bool()>& done, int timeoutMs);
  static bool Fail(const QString& why);

  QDir outputDir_;
  QString mailboxPath_;
  QString splitDir_;
};
