#pragma once
// A split page without a display: rows and progress go to the terminal, the
// closing messages and the databases made or not made are kept for the
// report; a database that could not be made is said on standard error at once.

#include <QString>
#include <QStringList>
#include <cstdio>
#include <vector>

#include "RunReport.h"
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
  void OutputDatabaseMade(const QString& path) override { made.append(path); }
  void OutputDatabaseNotMade(const QString& path, const QString& reason) override {
    made.removeAll(path);  // made, then removed after a failed write
    notMade.push_back({path, reason});
    std::fprintf(stderr, "tessaro-split: database '%s' not created: %s\n", qPrintable(path),
                 qPrintable(reason));
  }
  // The log rows say so; the report lists only what is on disk.
  void OutputDatabaseRemoved(const QString& path) override { made.removeAll(path); }

  QStringList rows;
  QStringList messages;
  QStringList made;
  std::vector<RunReport::NotMade> notMade;
  TerminalProgress progress;
};

class ConsoleOutputPage : public ConsoleSplitPage<OutputSplitPage> {
 public:
  void OutputDatabaseNotMade(const QString& path, const QString& reason) override {
    ConsoleSplitPage::OutputDatabaseNotMade(path, reason);
    if (m_perRange) rangesNotMade.push_back(m_currentRange);
  }

  std::vector<int> rangesNotMade;  // per range: the ranges whose database was not made
};

class ConsoleSizePage : public ConsoleSplitPage<SizeSplitPage> {
 public:
  void SetSizeBoxEnabled(bool) override {}
};
