#pragma once
// The about box, dialog 135: the banner, the program's title, links to the
// maker's web site and its support and sales addresses, and the maker's notice.

#include <QFont>

#include "ui/DialogPage.h"

class COrbelAboutDlg : public DialogPage {
  Q_OBJECT

 public:
  explicit COrbelAboutDlg(QWidget* parent = nullptr);

 private:
  void SetUpLink(int id, const char* prefix, const char* address, const char* toolTip);

  QFont semibold_;
};
