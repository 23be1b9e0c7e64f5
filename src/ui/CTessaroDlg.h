#pragma once
// Page 102, file selection: the first page, run modally at start-up. The user
// picks the source database and goes on to the file information page.

#include "ui/WizardPage.h"

class CTessaroDlg : public WizardPage {
  Q_OBJECT

 public:
  explicit CTessaroDlg(QWidget* parent = nullptr);

  // The source named when the program was started (tessaro FILE): taken as
  // if browsed to, then Next.
  void OpenSource(const QString& path);

 private:
  void TakeSource(const QString& path);
  void OnBrowse();
  void OnNext();
};
