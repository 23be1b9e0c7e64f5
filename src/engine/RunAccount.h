#pragma once
// What one split run made and lost, kept as it goes: the databases made with
// the documents each holds for good, the databases that could not be made,
// and the documents not saved. The run's closing message, its last log-list
// row and the summary after the run are taken from it, so that a run that
// lost anything never says it was done successfully.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "engine/WorkerPage.h"

class RunAccount {
 public:
  struct Output {
    QString path;
    std::uint64_t documents = 0;  // held for good once the database was closed
  };

  // `problemsBefore`: the warning and error totals when the run began.
  void Begin(const QString& logPath, std::uint64_t problemsBefore);
  void DatabaseMade(const QString& path);
  // The last database made was closed holding `documents`.
  void DatabaseClosed(std::uint64_t documents);
  // The last database made was removed again (a stopped run left it empty).
  void DatabaseRemoved();
  void DatabaseNotMade(const QString& path);
  // `problemsNow`: the warning and error totals at the run's end.
  void End(std::uint64_t problemsNow, bool stopped);

  const std::vector<Output>& Made() const { return made_; }
  const QStringList& NotMade() const { return notMade_; }
  std::uint64_t DocumentsNotSaved() const { return notSaved_; }
  std::uint64_t DocumentsSaved() const;
  bool Stopped() const { return stopped_; }
  const QString& LogPath() const { return logPath_; }
  bool LostNothing() const { return notSaved_ == 0 && notMade_.isEmpty(); }

  // The closing message box: the Part's success text only for a run that lost nothing.
  QString EndMessage() const;
  WorkerPage::MessageStyle EndStyle() const;
  // The log-list row that closes the run; `successRow` for a run that lost nothing.
  QString EndRow(const QString& successRow) const;

 private:
  // "Splitting process for selected file has been done, but N documents ...".
  QString LossText() const;

  QString logPath_;
  std::uint64_t problemsBefore_ = 0;
  std::uint64_t notSaved_ = 0;
  bool stopped_ = false;
  std::vector<Output> made_;
  QStringList notMade_;
};
