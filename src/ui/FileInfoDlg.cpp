#include "ui/FileInfoDlg.h"

#include <QLabel>

#include "app/TessaroApp.h"
#include "engine/SourceScan.h"
#include "ui/DialogTemplates.h"

FileInfoDlg::FileInfoDlg(QWidget* parent) : WizardPage(DialogTemplates::FileInformation(), parent) {
  LNNotesSession& session = TessaroApp().m_session;
  if (session.IsInitialized()) session.Term(0);
  session.Initialize(800, 0, nullptr, true, nullptr);
  ConnectButton(1000, &FileInfoDlg::OnBack);
  ConnectButton(1001, &FileInfoDlg::OnNext);
  worker_.Start([this] { RunOpenAndScan(*this); });
}

FileInfoDlg::~FileInfoDlg() {
  // Release a worker that waits on this page before waiting for it to end.
  bridge_.Shutdown();
  worker_.Join();
  LNNotesSession& session = TessaroApp().m_session;
  if (session.IsInitialized()) session.Term(0);
}

void FileInfoDlg::SetLabel(int id, const QString& text) {
  bridge_.Call([this, id, text] { Control<QLabel>(id)->setText(text); });
}

void FileInfoDlg::SetStatusText(const QString& text) { SetLabel(1007, text); }
void FileInfoDlg::SetFileName(const QString& text) { SetLabel(1002, text); }
void FileInfoDlg::SetFileSize(const QString& text) { SetLabel(1003, text); }
void FileInfoDlg::SetTotal(const QString& text) { SetLabel(1004, text); }

void FileInfoDlg::EnableButtons() {
  bridge_.Call([this] {
    for (int id : {1000, 1001, 1}) Control(id)->setEnabled(true);
  });
}

void FileInfoDlg::ShowMessage(const QString& text, MessageStyle style) {
  bridge_.Call([this, text, style] { ShowWorkerMessage(text, style); });
}

void FileInfoDlg::OnNext() { OpenNextPage(130, QStringLiteral("Option dialog cannot be created")); }

void FileInfoDlg::OnBack() {
  CTessaroApp& app = TessaroApp();
  app.m_folders.clear();
  app.m_folderNames.clear();
  app.m_session.Term(0);
  GoBack();
}
