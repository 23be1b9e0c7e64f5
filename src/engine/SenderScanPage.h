#pragma once
// The split-by-sender page as the sender scan sees it.

#include "engine/WorkerPage.h"

class FolderTree;

class SenderScanPage : public WorkerPage {
 public:
  virtual void SetProgressVisible(bool visible) = 0;
  virtual void SetStopVisible(bool visible) = 0;
  virtual void SetProgressRange(int upper) = 0;  // 0 .. upper
  virtual void SetProgressPosition(int position) = 0;
  // Appends a row with its check box set.
  virtual void AddAddressRow(const QString& address) = 0;
  // One more mail from an address listed before; a page that shows no counts ignores it.
  virtual void CountAddressMail(const QString& /*address*/) {}
  virtual void SetButtonsEnabled(bool enabled) = 0;  // Back, Next and Close

  const FolderTree* m_folderTree = nullptr;  // the option page's tree
  int m_takenItemCount = 0;
  int m_progressPosition = 0;
};
