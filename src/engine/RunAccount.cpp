/*
 * Keeps the tally of one run and words its outcome. Begin clears it, the database calls then
 * follow the outputs as they are made, closing and removal acting on the newest entry of made_,
 * and End sets whether the run was stopped. The closing texts and style are read after that, and
 * each asks LostNothing first, so they agree on whether anything was lost.
 */
#include "engine/RunAccount.h"

#include "engine/RunFrame.h"
#include "engine/RunLog.h"

// The fresh object also resets lossesOncePerRun_, so CountLossesOncePerRun has to come after this
// call.
void RunAccount::Begin(const QString& logPath) {
  *this = RunAccount();
  logPath_ = logPath;
}

void RunAccount::DatabaseMade(const QString& path) { made_.push_back({path, 0}); }

void RunAccount::DatabaseClosed(std::uint64_t documents) {
  if (!made_.empty()) made_.back().documents = documents;
}

void RunAccount::DatabaseRemoved() {
  if (!made_.empty()) made_.pop_back();
}

void RunAccount::DatabaseNotMade(const QString& path) { notMade_.append(path); }

void RunAccount::End(bool stopped) { stopped_ = stopped; }

std::uint64_t RunAccount::DocumentsSaved() const {
  std::uint64_t saved = 0;
  for (const Output& output : made_) saved += output.documents;
  return saved;
}

// Needs at least one loss, or nothing would follow "but". One document and two databases give "1
// document was not saved and 2 databases were not made".
QString RunAccount::LossText() const {
  const QString lead = stopped_ ? QStringLiteral("Splitting process for selected file was stopped before it was done")
                                : QStringLiteral("Splitting process for selected file has been done");
  // Only what was lost is named ("0 databases were not made" reads as a loss too), each in its number.
  QStringList lost;
  if (const std::uint64_t documents = DocumentsNotSaved(); documents != 0) {
    lost.append(documents == 1 ? QStringLiteral("1 document was not saved")
                               : QStringLiteral("%1 documents were not saved").arg(documents));
  }
  if (const qsizetype databases = notMade_.size(); databases != 0) {
    lost.append(databases == 1 ? QStringLiteral("1 database was not made")
                               : QStringLiteral("%1 databases were not made").arg(databases));
  }
  return lead + QStringLiteral(", but %1. See the log: %2").arg(lost.join(QStringLiteral(" and ")), logPath_);
}

QString RunAccount::EndMessage() const { return LostNothing() ? RunEndMessage(stopped_) : LossText(); }

// Removed databases have left made_, so a run with losses that kept no database shows an error,
// not a warning.
WorkerPage::MessageStyle RunAccount::EndStyle() const {
  if (LostNothing()) return WorkerPage::MessageStyle::Information;
  return made_.empty() ? WorkerPage::MessageStyle::Error : WorkerPage::MessageStyle::Warning;
}

QString RunAccount::EndRow(const QString& successRow) const {
  if (!LostNothing()) return LossText();
  return stopped_ ? QString::fromLatin1(kRunStoppedRow) : successRow;
}
