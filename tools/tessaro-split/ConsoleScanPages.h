#pragma once
// The file information and sender pages without a display.

#include <QString>
#include <QStringList>

#include "TerminalProgress.h"
#include "engine/FileInfoPage.h"
#include "engine/SenderScanPage.h"

// Overrides that only matter to a window are empty; a repeated call to a text setter replaces the
// earlier text, while messages pile up in call order.
class ConsoleFileInfoPage : public FileInfoPage {
 public:
  void SetStatusText(const QString&) override {}
  void SetFileName(const QString& text) override { fileName = text; }
  void SetFileSize(const QString& text) override { fileSize = text; }
  void SetTotal(const QString& text) override { total = text; }
  void EnableButtons() override {}
  void ShowMessage(const QString& text, MessageStyle) override { messages.append(text); }

  QString fileName, fileSize, total;
  QStringList messages;
};

// Messages are dropped here, so the caller sees only the addresses, in the order reported.
class ConsoleSenderPage : public SenderScanPage {
 public:
  void SetProgressVisible(bool visible) override { progress.SetVisible(visible); }
  void SetStopVisible(bool) override {}
  void SetProgressRange(int upper) override { progress.SetRange(upper); }
  void SetProgressPosition(int position) override { progress.SetPosition(position); }
  void AddAddressRow(const QString& address) override { addresses.append(address); }
  void SetButtonsEnabled(bool) override {}
  void ShowMessage(const QString&, MessageStyle) override {}

  QStringList addresses;
  TerminalProgress progress;
};
