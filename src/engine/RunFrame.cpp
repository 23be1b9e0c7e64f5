/*
 * Brackets a split run: BeginRun sets up the log, store thread, manifest and account under one
 * stamp, and one of the End functions takes them down again. EndRun is the usual way out and hands
 * over to EndFailedRun when the page holds a write failure, while EndRunWithoutDatabase is the
 * short way out. They share the app's run flags and the page's members, so order matters: the stop
 * flag has to be read before ReleasePage sets it back.
 */
#include "engine/RunFrame.h"

#include "app/TessaroApp.h"
#include "engine/Clock.h"
#include "engine/DamagedFolders.h"
#include "engine/RunLog.h"
#include "engine/RunSelection.h"
#include "engine/SplitPage.h"

const char* const kRunCompletedMessage = "Splitting process for selected file has been done successfully.";
const char* const kRunStoppedMessage = "Splitting process for selected file was stopped before it was done.";

// Zero in m_continue means stop. ReleasePage stores 1 again, so a call after it would report a
// stopped run as not stopped.
bool RunWasStopped() { return TessaroApp().m_continue.load() == 0; }

QString RunEndMessage(bool stopped) {
  return QString::fromLatin1(stopped ? kRunStoppedMessage : kRunCompletedMessage);
}

void BeginRun(SplitPage& page, const char* optionLine, RunFrame& frame) {
  CTessaroApp& app = TessaroApp();
  app.m_running = 1;
  page.SetRunControlsVisible(true);
  // The time is read once, and the log, the manifest and the account all take their names from
  // this one stamp. A second reading could fall in the next second and give them different names.
  frame.start = Clock::Now();
  frame.stamp = RunStamp(frame.start);
  OpenRunLog(frame.stamp);
  WriteRunHeader(optionLine);
  WarnOfDamagedFolders(page);
  frame.threadSession.InitThread();
  app.m_copiedNoteIds.clear();
  page.m_fallbackFolderNumber = 0;
  page.m_commitLedger.BeginRun(&page.m_manifest);
  // A resumed run goes on in the earlier manifest, so no option line or selection is passed: the
  // run record at its top already has them. A new one gets the option line trimmed, because the
  // OptionLine texts end in a line break meant for the log.
  const bool manifestReady =
      page.m_resume.Active()
          ? page.m_manifest.Continue(page.m_resume.ManifestPath(), frame.stamp, app.m_sourcePath)
          : page.m_manifest.Begin(page.m_outputDir, frame.stamp, app.m_sourcePath,
                                  QString::fromLatin1(optionLine).trimmed(), RunSelection(page));
  if (manifestReady) page.AddLogRow(QStringLiteral("Manifest: ") + page.m_manifest.Path());
  page.m_shownFolders.Clear();
  page.m_writeFailure.clear();
  page.m_runAccount.Begin(RunLogPath(frame.stamp));
}

void CloseRunAccount(SplitPage& page, bool stopped) {
  // A write failure outranks a stop: with both, the account is told false here, though the
  // manifest still gets the stop flag together with the failure text.
  page.m_runAccount.End(stopped && page.m_writeFailure.isEmpty());
  page.m_runProgress.End();
}

void ShowRunEnd(SplitPage& page) {
  // A Stop question still open is answered first: its box and this one never stack.
  TessaroApp().m_runHold.WaitWhileHeld();
  page.RunEnded(page.m_runAccount);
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
  const bool stopped = RunWasStopped();
  // Calls the summary lines directly instead of WriteRunSummary, which would also add the row of
  // an ordinary end.
  WriteRunSummaryLines(frame.start);
  CloseRunAccount(page, stopped);
  const QString text = WriteFailureText(page);
  page.AddLogRow(text);
  page.m_manifest.End(stopped, page.m_writeFailure);
  frame.threadSession.TermThread();
  ReleasePage(page);
  TessaroApp().m_runHold.WaitWhileHeld();
  // An error if the account lists nothing made, otherwise a warning, since some output is there to
  // use.
  page.ShowMessage(text + QLatin1Char('.'), page.m_runAccount.Made().empty() ? WorkerPage::MessageStyle::Error
                                                                             : WorkerPage::MessageStyle::Warning);
}

void EndRun(SplitPage& page, RunFrame& frame) {
  // BeginRun clears this text, so a value here comes from the current run.
  if (!page.m_writeFailure.isEmpty()) {
    EndFailedRun(page, frame);
    return;
  }
  const bool stopped = RunWasStopped();
  // Comes before WriteRunSummary, which takes its closing row from the account.
  CloseRunAccount(page, stopped);
  WriteRunSummary(page, frame.start, stopped);
  // Waits for the file hashes still being made, so the page is given back after the manifest is
  // complete.
  page.m_manifest.End(stopped, QString());
  frame.threadSession.TermThread();
  ReleasePage(page);
  ShowRunEnd(page);
}

void EndRunWithoutDatabase(SplitPage& page, RunFrame& frame) {
  // Reads the stop flag while it still stands, ahead of ReleasePage below.
  page.m_manifest.End(RunWasStopped(), QString());
  frame.threadSession.TermThread();
  page.ShowMessage(QStringLiteral("Database not created"), WorkerPage::MessageStyle::Plain);
  ReleasePage(page);
}
