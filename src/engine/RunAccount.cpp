#include "engine/RunAccount.h"

#include "engine/RunFrame.h"
#include "engine/RunLog.h"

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

QString RunAccount::LossText() const {
  const QString lead = stopped_ ? QStringLiteral("Splitting process for selected file was stopped before it was done")
                                : QStringLiteral("Splitting process for selected file has been done");
  return lead + QStringLiteral(", but %1 documents were not saved and %2 databases were not made. See the log: %3")
                    .arg(DocumentsNotSaved())
      .arg(notMade_.size())
      .arg(logPath_);
}

QString RunAccount::EndMessage() const { return LostNothing() ? RunEndMessage(stopped_) : LossText(); }

WorkerPage::MessageStyle RunAccount::EndStyle() const {
  if (LostNothing()) return WorkerPage::MessageStyle::Information;
  return made_.empty() ? WorkerPage::MessageStyle::Error : WorkerPage::MessageStyle::Warning;
}

QString RunAccount::EndRow(const QString& successRow) const {
  if (!LostNothing()) return LossText();
  return stopped_ ? QString::fromLatin1(kRunStoppedRow) : successRow;
}
