#pragma once
// The file information page as the open-and-scan worker sees it.

#include <cstdint>

#include "engine/WorkerPage.h"
#include "store/LNStatus.h"

class FileInfoPage : public WorkerPage {
 public:
  virtual void SetStatusText(const QString& text) = 0;  // control 1007
  virtual void SetFileName(const QString& text) = 0;    // control 1002
  virtual void SetFileSize(const QString& text) = 0;    // control 1003
  virtual void SetTotal(const QString& text) = 0;       // control 1004
  virtual void EnableButtons() = 0;                     // Back, Next and Close

  LNSTATUS m_openStatus = LNNOERROR;  // why the last open failed; LNNOERROR when it did not
};
