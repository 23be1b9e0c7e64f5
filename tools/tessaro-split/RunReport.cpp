/*
 * Sums up a finished run from fields that the runner fills in beforehand. ExitCode derives one
 * number from them, Result words that number, and Json and Text print both beside the details, so
 * the sentence and the code cannot disagree. Nothing is cached: each call works from the current
 * fields, so they must be complete before the first output. The runner also returns ExitCode as
 * the exit code of the process.
 */
#include "RunReport.h"

#include <QJsonArray>
#include <csignal>

#include "SplitOptions.h"

namespace {

const QString kWarningReason = QStringLiteral("documents that could not be opened (damaged)");
const QString kErrorReason =
    QStringLiteral("documents that could not be copied (damaged, or the write failed)");

// Gives an empty string for a signal other than these two, 0 included.
QString SignalName(int signal) {
  return signal == SIGINT    ? QStringLiteral("SIGINT")
         : signal == SIGTERM ? QStringLiteral("SIGTERM")
                             : QString();
}

// The reason goes out even with a count of 0, so it explains what the counter means rather than
// saying that something happened.
QJsonObject Counted(std::uint64_t count, const QString& reason) {
  return {{QStringLiteral("count"), static_cast<qint64>(count)}, {QStringLiteral("reason"), reason}};
}

}  // namespace

// Adds up what was read back from the outputs, not what the run believed it saved. Unreadable
// outputs carry -1 and must be skipped: outputs of 5, -1 and 7 documents give 12, while adding the
// -1 would wrap in unsigned arithmetic and give 11.
std::uint64_t RunReport::DocumentsHeld() const {
  std::uint64_t total = 0;
  for (const Output& output : outputs) total += output.documents > 0 ? output.documents : 0;
  return total;
}

bool RunReport::OutputUnreadable() const {
  for (const Output& output : outputs) {
    if (output.documents < 0) return true;
  }
  return false;
}

// The last test compares the documents read back with those the run counted as saved: 98 held
// against 100 counted is a loss even without a single error. Holding more than was counted is not
// a loss. An unreadable output is tested on its own, since DocumentsHeld passes over it.
bool RunReport::HasLosses() const {
  return warnings != 0 || errors != 0 || !notMade.empty() || !rangesSkipped.empty() || !damagedFolders.isEmpty() ||
         OutputUnreadable() ||
         DocumentsHeld() < countedSaved;
}

// The order of the tests is the order of precedence. A stop hides losses, because the run did not
// get to its end. A failed write comes before the test for no outputs, so a run that fails on its
// first database gives 11 and not 1. Losses are looked at only when at least one database exists.
int RunReport::ExitCode() const {
  if (stopSignal != 0) return stopSignal == SIGINT ? kExitInterrupted : kExitTerminated;
  if (!writeFailure.isEmpty()) return kExitWriteFailed;
  if (outputs.empty()) return kExitNoOutput;
  return HasLosses() ? kExitLosses : kExitOk;
}

// Switches on the computed code instead of testing the fields again, so the precedence is laid
// down in ExitCode alone. The default branch is the one for kExitLosses.
QString RunReport::Result() const {
  switch (ExitCode()) {
    case kExitOk:
      return QStringLiteral("done: every selected document was saved");
    case kExitInterrupted:
    case kExitTerminated:
      return QStringLiteral("stopped by %1 before the end: not every selected document was handled")
          .arg(SignalName(stopSignal));
    case kExitWriteFailed:
      return QStringLiteral("an output could not be written (%1); the run ended there").arg(writeFailure);
    case kExitNoOutput:
      return QStringLiteral("no database could be made");
    default:
      return QStringLiteral("finished, but not everything was saved");
  }
}

// The keys are the same for every run: empty lists stay as empty arrays, and a missing signal,
// write failure, log or manifest becomes null. An output that could not be read back gets null for
// its documents, so that a script does not add up the internal -1.
QJsonObject RunReport::Json() const {
  QJsonArray made;
  for (const Output& output : outputs) {
    made.append(QJsonObject{
        {QStringLiteral("path"), output.path},
        {QStringLiteral("documents"),
         output.documents < 0 ? QJsonValue() : QJsonValue(static_cast<qint64>(output.documents))}});
  }
  QJsonArray failed;
  for (const NotMade& database : notMade) {
    failed.append(
        QJsonObject{{QStringLiteral("path"), database.path}, {QStringLiteral("reason"), database.reason}});
  }
  QJsonArray skipped;
  for (const SkippedRange& range : rangesSkipped) {
    skipped.append(QJsonObject{{QStringLiteral("range"), range.index},
                               {QStringLiteral("start"), range.start},
                               {QStringLiteral("end"), range.end},
                               {QStringLiteral("reason"), range.reason}});
  }
  // documentsCopied leaves out the documents of unreadable outputs, so it can be lower than the
  // number really written.
  return {{QStringLiteral("mode"), mode},
          {QStringLiteral("source"), source},
          {QStringLiteral("outputs"), made},
          {QStringLiteral("documentsCopied"), static_cast<qint64>(DocumentsHeld())},
          {QStringLiteral("warnings"), Counted(warnings, kWarningReason)},
          {QStringLiteral("errors"), Counted(errors, kErrorReason)},
          {QStringLiteral("databasesNotMade"), failed},
          {QStringLiteral("rangesSkipped"), skipped},
          {QStringLiteral("damagedFolders"), QJsonArray::fromStringList(damagedFolders)},
          {QStringLiteral("stopped"), stopSignal != 0},
          {QStringLiteral("signal"), stopSignal != 0 ? QJsonValue(SignalName(stopSignal)) : QJsonValue()},
          {QStringLiteral("writeFailure"), writeFailure.isEmpty() ? QJsonValue() : QJsonValue(writeFailure)},
          {QStringLiteral("rows"), QJsonArray::fromStringList(rows)},
          {QStringLiteral("messages"), QJsonArray::fromStringList(messages)},
          {QStringLiteral("log"), log.isEmpty() ? QJsonValue() : QJsonValue(log)},
          {QStringLiteral("manifest"), manifest.isEmpty() ? QJsonValue() : QJsonValue(manifest)},
          {QStringLiteral("exitCode"), ExitCode()},
          {QStringLiteral("result"), Result()}};
}

QString RunReport::Text() const {
  QStringList lines = rows;
  // The closing message is also the log list's last row: said once.
  for (const QString& message : messages) {
    // Only the line just before is compared. Rows A, B followed by messages B, C give A, B, C,
    // whereas a message that repeats an earlier row is still printed.
    if (lines.isEmpty() || lines.back() != message) lines << message;
  }
  lines << QStringLiteral("Databases made (%1):").arg(outputs.size());
  for (const Output& output : outputs) {
    lines << (output.documents < 0
                  ? QStringLiteral("  %1  (cannot be read back)").arg(output.path)
                  : QStringLiteral("  %1  (%2 documents)").arg(output.path).arg(output.documents));
  }
  // This section and the next two appear only when they have something to tell, unlike their
  // arrays in Json.
  if (!notMade.empty()) lines << QStringLiteral("Databases not made (%1):").arg(notMade.size());
  for (const NotMade& database : notMade)
    lines << QStringLiteral("  %1: %2").arg(database.path, database.reason);
  if (!rangesSkipped.empty()) lines << QStringLiteral("Ranges skipped (%1):").arg(rangesSkipped.size());
  for (const SkippedRange& range : rangesSkipped) {
    // The index is printed as stored, so the first range is "range 0". The number goes in first,
    // then the three texts in a single pass, so a "%" inside a reason is not taken for a place to
    // fill.
    lines << QStringLiteral("  range %1 (%2 .. %3): %4")
                 .arg(range.index)
                 .arg(range.start, range.end, range.reason);
  }
  if (!damagedFolders.isEmpty()) {
    lines << QStringLiteral("Damaged folders passed over (%1): %2")
                 .arg(damagedFolders.size())
                 .arg(damagedFolders.join(QStringLiteral(", ")));
  }
  lines << QStringLiteral("Documents copied: %1").arg(DocumentsHeld());
  lines << QStringLiteral("Warnings: %1 (%2)").arg(warnings).arg(kWarningReason);
  lines << QStringLiteral("Errors: %1 (%2)").arg(errors).arg(kErrorReason);
  lines << QStringLiteral("Run log: %1").arg(log.isEmpty() ? QStringLiteral("(none could be written)") : log);
  lines << QStringLiteral("Manifest: %1")
               .arg(manifest.isEmpty() ? QStringLiteral("(none could be written)") : manifest);
  lines << QStringLiteral("Result: %1 (exit code %2)").arg(Result()).arg(ExitCode());
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
