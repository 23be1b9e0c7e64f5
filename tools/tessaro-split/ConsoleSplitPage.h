#pragma once
// A split page without a display: rows and progress go to the terminal, the
// closing messages are kept for the report.

#include <QString>
#include <QStringList>

#include "TerminalProgress.h"
#include "engine/SplitPage.h"

template <class Page>
class ConsoleSplitPage : public Page {
 public:
  void AddLogRow(const QString& text) override {
    rows.append(text);
    progress.NoteRow(text);
  }
  void SetProgressRange(int upper) override { progress.SetRange(upper); }
  void SetProgressPosition(int position) override { progress.SetPosition(position); }
  void SetRunControlsVisible(bool visible) override { progress.SetVisible(visible); }
  void SetBackEnabled(bool) override {}
  void ShowMessage(const QString& text, WorkerPage::MessageStyle) override { messages.append(text); }

  QStringList rows;
  QStringList messages;
  TerminalProgress progress;
};

class ConsoleOutputPage : public ConsoleSplitPage<OutputSplitPage> {};

class ConsoleSizePage : public ConsoleSplitPage<SizeSplitPage> {
 public:
  void SetSizeBoxEnabled(bool) override {}
};
