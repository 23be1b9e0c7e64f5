#pragma once
// What one split run made and lost, kept as it goes: the databases made with
// the documents each holds for good, the databases that could not be made,
// and the documents not saved. The run's closing message, its last log-list
// row and the summary after the run are taken from it, so that a run that
// lost anything never says it was done successfully.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/WorkerPage.h"
#include "store/LNStatus.h"

class RunAccount {
 public:
  struct Output {
    QString path;
    std::uint64_t documents = 0;  // held for good once the database was closed
  };

  void Begin(const QString& logPath);
  void DatabaseMade(const QString& path);
  // The last database made was closed holding `documents`.
  void DatabaseClosed(std::uint64_t documents);
  // The last database made was removed again (a stopped run left it empty).
  void DatabaseRemoved();
  void DatabaseNotMade(const QString& path);
  // The parts of a size split share out one set of documents: a document
  // lost there is lost once, whichever part it was met in.
  void CountLossesOncePerRun() { lossesOncePerRun_ = true; }
  // A document of the source that the database in hand does not hold (it
  // could not be opened, copied or kept). Counted once per database however
  // often it is met (a mail lies in several folders and in "($All)").
  void DocumentNotSaved(NOTEID sourceId) {
    notSavedIds_.insert({lossesOncePerRun_ ? 0 : made_.size(), sourceId});
  }
  // One whose note ID could not be read.
  void UnnamedDocumentNotSaved() { ++unnamedNotSaved_; }
  void End(bool stopped);

  const std::vector<Output>& Made() const { return made_; }
  const QStringList& NotMade() const { return notMade_; }
  std::uint64_t DocumentsNotSaved() const { return notSavedIds_.size() + unnamedNotSaved_; }
  std::uint64_t DocumentsSaved() const;
  bool Stopped() const { return stopped_; }
  const QString& LogPath() const { return logPath_; }
  bool LostNothing() const { return DocumentsNotSaved() == 0 && notMade_.isEmpty(); }

  // The closing message box: the Part's success text only for a run that lost nothing.
  QString EndMessage() const;
  WorkerPage::MessageStyle EndStyle() const;
  // The log-list row that closes the run; `successRow` for a run that lost nothing.
  QString EndRow(const QString& successRow) const;

 private:
  // "Splitting process for selected file has been done, but N documents ...".
  QString LossText() const;

  QString logPath_;
  std::set<std::pair<std::size_t, NOTEID>> notSavedIds_;  // (databases made before, source note ID)
  std::uint64_t unnamedNotSaved_ = 0;
  bool stopped_ = false;
  bool lossesOncePerRun_ = false;
  std::vector<Output> made_;
  QStringList notMade_;
};
