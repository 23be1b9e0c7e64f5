#pragma once
// What one tessaro-split run did, and only that: the databases it made with
// the documents each holds, the ones it could not make, the ranges it
// skipped, its warnings and errors, each with its reason; printed as text or
// JSON, and the exit code that sums it up.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class RunReport {
 public:
  struct Output {
    QString path;
    std::int64_t documents = 0;  // -1: the database could not be read back
  };
  struct NotMade {
    QString path;
    QString reason;
  };
  struct SkippedRange {
    int index = 0;  // 0-based position among the ranges
    QString start, end;
    QString reason;
  };

  QString mode;
  QString source;
  QString log;
  QString manifest;      // the run's manifest; empty when none could be written
  QStringList rows;      // the log-list rows the wizard would show
  QStringList messages;  // the closing messages
  std::vector<Output> outputs;
  std::vector<NotMade> notMade;
  std::vector<SkippedRange> rangesSkipped;
  QStringList damagedFolders;      // selected folders whose design is damaged: passed over
  std::uint64_t warnings = 0;      // documents that could not be opened, this run
  std::uint64_t errors = 0;        // documents that could not be copied, this run
  std::uint64_t countedSaved = 0;  // what the run counted as saved (committed to its outputs)
  int stopSignal = 0;              // SIGINT or SIGTERM when the run was stopped
  QString writeFailure;            // why an output could not be written; the run ended there

  std::uint64_t DocumentsHeld() const;
  bool HasLosses() const;
  int ExitCode() const;
  // One sentence for the exit code.
  QString Result() const;

  QJsonObject Json() const;
  QString Text() const;

 private:
  bool OutputUnreadable() const;
};
