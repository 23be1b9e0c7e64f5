#pragma once
// The start and end that every split run shares.

#include <QDateTime>
#include <QString>

#include "store/LNNotesSession.h"

class SplitPage;

struct RunFrame {
  QDateTime start;  // the run's start, to the second
  QString stamp;    // its run stamp
  LNNotesSession threadSession;
};

// Marks the run as running, shows its controls, takes the start time and
// stamp, opens the run log and writes its header, starts the store thread,
// and begins with no document handled and the fallback folder counter at 0.
void BeginRun(SplitPage& page, const char* optionLine, RunFrame& frame);
// Writes the summary, ends the store thread, clears the flags, gives the
// page back to the user and shows the completion message; after an output
// could not be written, EndFailedRun instead.
void EndRun(SplitPage& page, RunFrame& frame);
// The end of a run that an output's failed write ended: the summary lines,
// then a row and a message that say the split failed and why.
void EndFailedRun(SplitPage& page, RunFrame& frame);
// "Splitting process failed: ..." with page.m_writeFailure and the count of
// documents lost with it.
QString WriteFailureText(const SplitPage& page);
// Takes the run's losses into its account (before the flags are reset).
// `stopped` is read once per run end, so that a Stop that comes meanwhile
// cannot make the account, the log and the manifest tell different ends.
void CloseRunAccount(SplitPage& page, bool stopped);
// Waits out an open Stop question, then gives the page the run's account.
void ShowRunEnd(SplitPage& page);
// The end of a run whose only database could not be created: no summary.
void EndRunWithoutDatabase(SplitPage& page, RunFrame& frame);
// Clears the run flags and gives the page back (Back on, run controls hidden).
void ReleasePage(SplitPage& page);

extern const char* const kRunCompletedMessage;
extern const char* const kRunStoppedMessage;
// True while a stop is asked of the running run (before ReleasePage resets it).
bool RunWasStopped();
// The closing message: a stopped run never says it was done successfully.
QString RunEndMessage(bool stopped);
