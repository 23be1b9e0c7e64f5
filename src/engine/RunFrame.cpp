#include "engine/RunFrame.h"

#include "app/TessaroApp.h"
#include "engine/Clock.h"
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
  frame.threadSession.InitThread();
  app.m_copiedNoteIds.clear();
  page.m_fallbackFolderNumber = 0;
}

void ReleasePage(SplitPage& page) {
  CTessaroApp& app = TessaroApp();
  app.m_continue = 1;
  app.m_running = 0;
  page.SetBackEnabled(true);
  page.SetRunControlsVisible(false);
}

void EndRun(SplitPage& page, RunFrame& frame) {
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
