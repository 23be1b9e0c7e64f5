#pragma once
// Page 133, split by sender: as soon as it opens, a worker collects the
// distinct sender addresses of the folders checked on page 130 into a list
// with check boxes, each with its number of mails. The list sorts by either
// column and a filter box narrows it; the header box acts on the senders
// shown. Next hands every checked address, shown or not, to the run state
// and opens page 134.

#include "engine/SenderScanPage.h"
#include "ui/UiBridge.h"
#include "ui/WorkerFeed.h"
#include "ui/WizardPage.h"
#include "ui/WorkerThread.h"

class CCheckListCtrl;

class SplitmailidDlg : public WizardPage, public SenderScanPage {
  Q_OBJECT

 public:
  explicit SplitmailidDlg(QWidget* parent);
  ~SplitmailidDlg() override;

  CCheckListCtrl& AddressList() const;

  // SenderScanPage, called by the worker. Rows and progress positions are
  // shown in batches without waiting; the other calls return once the page
  // shows them (and every row added before).
  void SetProgressVisible(bool visible) override;
  void SetStopVisible(bool visible) override;
  void SetProgressRange(int upper) override;
  void SetProgressPosition(int position) override;
  void AddAddressRow(const QString& address) override;
  void CountAddressMail(const QString& address) override;
  void SetButtonsEnabled(bool enabled) override;
  void ShowMessage(const QString& text, MessageStyle style) override;

 private:
  void SetUpAddressList();
  void SetUpFilter();
  void ShowShownCount();
  void OnStop();
  void OnNext();
  void OnBack();

  UiBridge bridge_;
  WorkerFeed feed_;
  WorkerThread worker_;
};
