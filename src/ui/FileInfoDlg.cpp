/*
 * Runs opening and scanning on a worker while the page stays responsive, and ties the store
 * session to the page's lifetime. The constructor starts the session, then the worker; the worker
 * reports through the FileInfoPage overrides, which pass each change through bridge_.
 * EnableButtons() ends a run, or starts another when a recovery asked for it.
 */
#include "ui/FileInfoDlg.h"

#include <QLabel>
#include <QTimer>

#include "app/TessaroApp.h"
#include "engine/SourceScan.h"
#include "store/StoreRecovery.h"
#include "ui/DialogTemplates.h"
#include "ui/ProductSettings.h"
#include "ui/UiSeam.h"

FileInfoDlg::FileInfoDlg(QWidget* parent) : WizardPage(DialogTemplates::FileInformation(), parent) {
  LNNotesSession& session = TessaroApp().m_session;
  // A session left from an earlier page is ended first, so Initialize() starts from a closed one.
  if (session.IsInitialized()) session.Term(0);
  session.Initialize(800, 0, nullptr, true, nullptr);
  ConnectButton(1000, &FileInfoDlg::OnBack);
  ConnectButton(1001, &FileInfoDlg::OnNext);
  // Last, because the worker needs the initialised session.
  StartOpenAndScan();
}

void FileInfoDlg::StartOpenAndScan() {
  worker_.Start([this] { RunOpenAndScan(*this); });
}

FileInfoDlg::~FileInfoDlg() {
  // Release a worker that waits on this page before waiting for it to end.
  bridge_.Shutdown();
  // The session may end only after this join, since the worker can use it until then.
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
    // Set by OfferRecovery() during this run. Returning early leaves the buttons as they are until
    // the second run reports.
    if (reopenWhenDone_) {
      reopenWhenDone_ = false;
      // After this call returns the worker ends; the new one joins it first.
      QTimer::singleShot(0, this, [this] { StartOpenAndScan(); });
      return;
    }
    // Next only for a source that opened: page 130 would show any other file as a database.
    const bool opened = m_openStatus == LNNOERROR;
    // With a failed open, 1000 and 1 are enabled and 1001 is disabled.
    for (int id : {1000, 1001, 1}) Control(id)->setEnabled(id != 1001 || opened);
  });
}

void FileInfoDlg::ShowMessage(const QString& text, MessageStyle style) {
  bridge_.Call([this, text, style] {
    // Only this status offers recovery; other messages go to the ordinary box.
    if (m_openStatus == LNERR_HOT_JOURNAL) {
      OfferRecovery(text);
    } else {
      ShowWorkerMessage(text, style);
    }
  });
}

void FileInfoDlg::OfferRecovery(const QString& text) {
  const auto answer = UiSeam::ShowMessage(
      this, text + QStringLiteral("\n\nRecover rolls the journal back now and opens the file."),
      QString::fromUtf8(Product::kAppTitle), QMessageBox::Warning, QMessageBox::Retry | QMessageBox::Ok,
      QMessageBox::Ok, {{QMessageBox::Retry, QStringLiteral("Recover")}});
  // Ok is the default answer and leaves the journal untouched.
  if (answer != QMessageBox::Retry) return;
  const QString path = TessaroApp().m_sourcePath;
  store::JournalRecovery recovery;
  const LNSTATUS status = store::RecoverJournal(path.toStdString(), &recovery);
  if (status != LNNOERROR) {
    // The store says why it refused a journal; the user needs that more than the status.
    const QString why = recovery.refusal.empty()
                            ? QString()
                            : QStringLiteral(" (%1)").arg(QString::fromStdString(recovery.refusal));
    ShowInfo(QStringLiteral("The journal beside '%1' was not rolled back: %2%3")
                 .arg(path, QString::fromLatin1(LNStatusText(status)), why));
    return;
  }
  // Only a flag, because the worker is still inside its ShowMessage() call; EnableButtons() acts
  // on it.
  reopenWhenDone_ = true;
}

void FileInfoDlg::OnNext() { OpenNextPage(130, QStringLiteral("Option dialog cannot be created")); }

void FileInfoDlg::OnBack() {
  CTessaroApp& app = TessaroApp();
  // The option page builds its tree from these two lists, so they must not outlive the source they
  // describe.
  app.m_folders.clear();
  app.m_folderNames.clear();
  app.m_session.Term(0);
  GoBack();
}
