#include "engine/RunFrame.h"

#include "app/TessaroApp.h"
#include "engine/Clock.h"
#include "engine/DamagedFolders.h"
#include "engine/RunLog.h"
#include "engine/SplitPage.h"

const char* const kRunCompletedMessage = "Splitting process for selected file has been done successfully.";
const char* const kRunStoppedMessage = "Splitting process for selected file was stopped before it was done.";

bool RunWasStopped() { return TessaroApp().m_continue.load() == 0; }

QString RunEndMessage(bool stopped) {
  return QString::fromLatin1(stopped ? kRunStoppedMessage : kRunCompletedMessage);
}

void BeginRun(SplitPage& page, const char* optionLine, RunFrame& frame) {
  CTessaroApp& app = TessaroApp();
  app.m_running = 1;
  page.SetRunControlsVisible(true);
  frame.start = Clock::Now();
  frame.stamp = RunStamp(frame.start);
  OpenRunLog(frame.stamp);
  WriteRunHeader(optionLine);
  WarnOfDamagedFolders(page);
  frame.threadSession.InitThread();
  app.m_copiedNoteIds.clear();
  page.m_fallbackFolderNumber = 0;
  page.m_commitLedger.BeginRun();
  page.m_shownFolders.Clear();
  page.m_writeFailure.clear();
}

void ReleasePage(SplitPage& page) {
  CTessaroApp& app = TessaroApp();
  app.m_continue = 1;
  app.m_running = 0;
  page.SetBackEnabled(true);
  page.SetRunControlsVisible(false);
}

QString WriteFailureText(const SplitPage& page) {
  return QStringLiteral(
             "Splitting process failed: an output database could not be written (%1); "
             "%2 documents copied since its last commit were not saved")
      .arg(page.m_writeFailure)
      .arg(page.m_commitLedger.LostInRun());
}

void EndFailedRun(SplitPage& page, RunFrame& frame) {
  WriteRunSummaryLines(frame.start);
  const QString text = WriteFailureText(page);
  page.AddLogRow(text);
  frame.threadSession.TermThread();
  ReleasePage(page);
  page.ShowMessage(text + QLatin1Char('.'), WorkerPage::MessageStyle::Information);
}

void EndRun(SplitPage& page, RunFrame& frame) {
  if (!page.m_writeFailure.isEmpty()) {
    EndFailedRun(page, frame);
    return;
  }
  const bool stopped = RunWasStopped();
  WriteRunSummary(page, frame.start, stopped);
  frame.threadSession.TermThread();
  ReleasePage(page);
  page.ShowMessage(RunEndMessage(stopped), WorkerPage::MessageStyle::Information);
}

void EndRunWithoutDatabase(SplitPage& page, RunFrame& frame) {
  frame.threadSession.TermThread();
  page.ShowMessage(QStringLiteral("Database not created"), WorkerPage::MessageStyle::Plain);
  ReleasePage(page);
}
