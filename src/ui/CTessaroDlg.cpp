#include "ui/CTessaroDlg.h"

#include <QFileInfo>
#include <QLineEdit>

#include "app/TessaroApp.h"
#include "ui/DialogTemplates.h"
#include "ui/RememberedFolders.h"
#include "ui/ResourceImages.h"
#include "ui/UiSeam.h"

CTessaroDlg::CTessaroDlg(QWidget* parent) : WizardPage(DialogTemplates::FileSelection(), parent) {
  setWindowIcon(ResourceImages::AppIcon());
  ShowInTaskBar();
  ConnectButton(1000, &CTessaroDlg::OnBrowse);
  ConnectButton(1001, &CTessaroDlg::OnNext);
}

void CTessaroDlg::OnBrowse() {
  const QString path = UiSeam::GetOpenFileName(this, RememberedFolders::SourceFolder());
  if (path.isEmpty()) return;
  RememberedFolders::RememberSource(path);
  TakeSource(path);
}

void CTessaroDlg::TakeSource(const QString& path) {
  TessaroApp().m_sourcePath = path;
  Control<QLineEdit>(1005)->setText(path);
}

void CTessaroDlg::OpenSource(const QString& path) {
  TakeSource(QFileInfo(path).absoluteFilePath());
  OnNext();
}

void CTessaroDlg::OnNext() {
  // Only whether something exists there; page 129 finds out whether it is a database.
  if (!QFileInfo::exists(Control<QLineEdit>(1005)->text())) {
    ShowInfo(QStringLiteral("Please enter valid NSF file to continue the process."));
    return;
  }
  // Page 129 is always part of the program, so no failure message is ever shown for it.
  OpenNextPage(129, QString());
}
