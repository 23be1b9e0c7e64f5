#pragma once
// Page 129, file information: initialises the store session, opens and scans
// the chosen database on a worker thread, and shows its full path, its size
// in bytes and its total of mails. Back, Next and Close stay disabled until
// the worker has finished; Next stays disabled when the source did not open.
// A source refused for the journal beside it can be recovered from here.

#include "engine/FileInfoPage.h"
#include "ui/UiBridge.h"
#include "ui/WizardPage.h"
#include "ui/WorkerThread.h"

class FileInfoDlg : public WizardPage, public FileInfoPage {
  Q_OBJECT

 public:
  explicit FileInfoDlg(QWidget* parent);
  ~FileInfoDlg() override;

  // FileInfoPage, called by the worker; each returns once the page shows it.
  void SetStatusText(const QString& text) override;
  void SetFileName(const QString& text) override;
  void SetFileSize(const QString& text) override;
  void SetTotal(const QString& text) override;
  void EnableButtons() override;
  void ShowMessage(const QString& text, MessageStyle style) override;

 private:
  void SetLabel(int id, const QString& text);
  // The refusal of a source with a journal beside it, with a Recover button
  // that rolls the journal back (with the store's own checks); the source is
  // opened again once the worker has ended.
  void OfferRecovery(const QString& text);
  void StartOpenAndScan();
  void OnNext();
  void OnBack();

  bool reopenWhenDone_ = false;
  UiBridge bridge_;
  WorkerThread worker_;
};
