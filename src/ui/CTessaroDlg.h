#pragma once
// Page 102, file selection: the first page, run modally at start-up. The user
// picks the source database and goes on to the file information page.

#include "ui/WizardPage.h"

class CTessaroDlg : public WizardPage {
  Q_OBJECT

 public:
  explicit CTessaroDlg(QWidget* parent = nullptr);

 private:
  void OnBrowse();
  void OnNext();
};
