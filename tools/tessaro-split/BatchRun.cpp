/*
 * Runs one job of a job file by starting this same program again with the job's split arguments.
 * RunBatchJob settles the index, passes over a job with a matching finished report, moves
 * leftovers aside, and then has RunSplitProcess start the split, pass on its messages and keep
 * what it prints. The report is written last, so a folder with outputs but no report marks a run
 * that was cut short. Two global variables connect the signal handler with the running split.
 */
#include "BatchRun.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <csignal>
#include <cstdio>

#include "BatchJob.h"
#include "BatchJobReport.h"
#include "SplitOptions.h"
#include "engine/StoreText.h"
#include "store/LNDatabase.h"
#include "store/LNNote.h"
#include "store/LNNotesSession.h"
#include "store/StoreWriter.h"

namespace {

void Say(const QString& message) { std::fprintf(stderr, "tessaro-split: %s\n", qPrintable(message)); }

// The engines that run job arrays, and the variable each names the index in.
constexpr const char* kIndexVariables[] = {"JOB_COMPLETION_INDEX", "SLURM_ARRAY_TASK_ID"};

std::optional<int> IndexFromEngine(QString* error) {
  // The first variable that is set decides. If its value is no index, that is an error and the
  // next variable is not tried, so a wrong job is not run by accident.
  for (const char* variable : kIndexVariables) {
    if (!qEnvironmentVariableIsSet(variable)) continue;
    bool ok = false;
    const int index = qEnvironmentVariable(variable).toInt(&ok);
    if (ok && index >= 0) return index;
    *error = QStringLiteral("%1='%2' is not a job index")
                 .arg(QLatin1String(variable), qEnvironmentVariable(variable));
    return std::nullopt;
  }
  *error = QStringLiteral(
      "give --index N, or run under an engine that sets JOB_COMPLETION_INDEX or "
      "SLURM_ARRAY_TASK_ID");
  return std::nullopt;
}

// A signal handler may interrupt the code at any point, so it shares only variables of this type
// with it. In both, 0 means none.
volatile std::sig_atomic_t g_childPid = 0;
volatile std::sig_atomic_t g_stopSignal = 0;

// A stop for us (the engine cancels the job, or Ctrl-C) goes on to the split,
// which then ends as its Stop button would and reports it.
void PassStopOn(int signal) {
  // The signal is noted even when no split is running yet; RunSplitProcess looks at the note
  // before and after it starts one.
  g_stopSignal = signal;
  if (g_childPid > 0) ::kill(static_cast<pid_t>(g_childPid), signal);
}

// The documents of a mailbox; -1 when it cannot be read.
qint64 DocumentsInSource(const QString& path) {
  try {
    LNNotesSession session;
    session.Initialize();
    LNDatabase db;
    session.GetDatabase(ToStoreText(path), &db);
    db.Open();
    const std::size_t count = store::ListNotes(db, NOTE_CLASS_DOCUMENT).size();
    db.Close();
    return static_cast<qint64>(count);
  } catch (const LNStatusError&) {
    // The count is only for the report: the job still runs, and the split gives its own reason if
    // it fails.
    return -1;
  }
}

// A run that did not finish leaves outputs a new run must not build on, nor
// overwrite: they go aside, whole, to ROOT/.partial/NAME.STAMP.
bool SetAsideEarlierOutputs(const BatchJob& job, QString* setAside) {
  const QDir output(job.output);
  // With no folder or an empty one there is nothing to move; `setAside` stays empty and the job
  // goes on.
  if (!output.exists() ||
      output.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    return true;
  QDir root = QFileInfo(job.output).dir();
  if (!root.mkpath(QLatin1String(kSetAsideFolderName))) {
    Say(QStringLiteral("cannot make '%1' to set the unfinished outputs aside")
            .arg(root.filePath(QLatin1String(kSetAsideFolderName))));
    return false;
  }
  *setAside =
      root.filePath(QStringLiteral("%1/%2.%3")
                        .arg(QLatin1String(kSetAsideFolderName), job.name,
                             QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"))));
  // The target lies below the same root, so the folder can be renamed whole instead of copied. The
  // report of a failed run moves with it, and RunBatchJob then makes a new, empty output folder.
  if (!QDir().rename(job.output, *setAside)) {
    Say(QStringLiteral("cannot move the unfinished outputs '%1' aside to '%2'").arg(job.output, *setAside));
    return false;
  }
  Say(QStringLiteral("job %1: an earlier run did not finish; its outputs were moved aside to '%2'")
          .arg(job.index)
          .arg(*setAside));
  return true;
}

struct SplitProcessResult {
  int exitCode = 0;
  QByteArray out, err;
  QString crash;  // why the split died, when it did
};

// Starts the split, waits for its end and returns its exit code with both output streams. `crash`
// is filled when the split did not start or did not end by itself; the exit code is then chosen
// here.
SplitProcessResult RunSplitProcess(const BatchJob& job) {
  QProcess split;
  split.setProgram(QCoreApplication::applicationFilePath());
  split.setArguments(job.arguments);
  // The run log belongs to the job: beside its outputs, on the shared volume.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_DATA_HOME"), job.output);
  split.setProcessEnvironment(environment);
  // If we die (killed by the engine), the split goes too: a re-run must not
  // find it still writing into the folder it sets aside.
  split.setChildProcessModifier([parent = ::getpid()] {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl() took effect, no death signal would come any more. The
    // child then has another parent than the one noted before the fork, and ends at once.
    if (::getppid() != parent) ::_exit(kExitTerminated);
  });
  std::signal(SIGTERM, PassStopOn);
  std::signal(SIGINT, PassStopOn);
  SplitProcessResult result;
  // The handlers are in place by now, so a stop that came since then is in g_stopSignal and the
  // split need not be started.
  if (g_stopSignal != 0) {
    result.exitCode = g_stopSignal == SIGINT ? kExitInterrupted : kExitTerminated;
    result.crash = QStringLiteral("stopped before the split began");
    return result;
  }
  split.start();
  if (!split.waitForStarted(-1)) {
    result.exitCode = kExitNoOutput;
    result.crash = QStringLiteral("the split could not be started: %1").arg(split.errorString());
    return result;
  }
  g_childPid = static_cast<std::sig_atomic_t>(split.processId());
  // A stop that came during the start found no process number to send to, so it is sent on here.
  if (g_stopSignal != 0) ::kill(static_cast<pid_t>(g_childPid), g_stopSignal);
  // The split's messages go on as they come, for the engine's log of the job,
  // and are kept for the reason of a run that fails.
  const auto passOnMessages = [&] {
    // Called about every 250 ms while the split runs, and once more after its end for what was
    // still in the buffer.
    const QByteArray messages = split.readAllStandardError();
    std::fwrite(messages.constData(), 1, static_cast<std::size_t>(messages.size()), stderr);
    result.err += messages;
  };
  while (!split.waitForFinished(250) && split.state() != QProcess::NotRunning) passOnMessages();
  passOnMessages();
  // The system may give the number to another process after the split's end, so the handler must
  // not send to it any more. A later stop is only noted, and the job report still gets written.
  g_childPid = 0;
  result.out = split.readAllStandardOutput();
  // exitCode() means nothing after a crash, so a fixed code takes its place.
  if (split.exitStatus() == QProcess::CrashExit) {
    result.exitCode = kExitNoOutput;
    result.crash = QStringLiteral("the split ended abnormally: %1").arg(split.errorString());
  } else {
    result.exitCode = split.exitCode();
  }
  return result;
}

// The last message the split gave on standard error, without the program name.
QString LastMessage(const QByteArray& err) {
  const QStringList lines = QString::fromLocal8Bit(err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (lines.isEmpty()) return {};
  QString last = lines.last().trimmed();
  // The prefix "tessaro-split: " has 15 characters.
  if (last.startsWith(QLatin1String("tessaro-split: "))) last.remove(0, 15);
  return last;
}

// What a run that finished with losses lost, from its report's counts.
QString Losses(const QJsonObject& run) {
  QStringList parts;
  // Missing fields read as 0 and add nothing. Two warnings and one skipped range give "2 documents
  // could not be opened, 1 ranges skipped"; an empty result means the report names no losses.
  const auto add = [&](qint64 count, const QString& what) {
    if (count > 0) parts << QStringLiteral("%1 %2").arg(count).arg(what);
  };
  add(run.value(QStringLiteral("warnings")).toObject().value(QStringLiteral("count")).toInteger(),
      QStringLiteral("documents could not be opened"));
  add(run.value(QStringLiteral("errors")).toObject().value(QStringLiteral("count")).toInteger(),
      QStringLiteral("documents could not be copied"));
  add(run.value(QStringLiteral("databasesNotMade")).toArray().size(), QStringLiteral("databases not made"));
  add(run.value(QStringLiteral("rangesSkipped")).toArray().size(), QStringLiteral("ranges skipped"));
  return parts.join(QStringLiteral(", "));
}

qint64 BytesOut(const QJsonObject& runReport) {
  // The sizes are taken from the disk after the split has ended; an output that does not exist
  // adds 0.
  qint64 total = 0;
  for (const QJsonValue& output : runReport.value(QStringLiteral("outputs")).toArray())
    total += QFileInfo(output.toObject().value(QStringLiteral("path")).toString()).size();
  return total;
}

bool WriteJobReport(const BatchJob& job, const BatchJobReport& report) {
  // The report appears under its name only once it is complete, so another run never reads half of
  // one.
  QSaveFile file(JobReportPath(job));
  if (file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(report.Json()).toJson()) >= 0 &&
      file.commit()) {
    return true;
  }
  Say(QStringLiteral("cannot write the job report '%1': %2").arg(JobReportPath(job), file.errorString()));
  return false;
}

}  // namespace

int RunBatchJob(const QString& jobFile, std::optional<int> index) {
  QString error;
  // An index given by the caller wins; the engine's variables are asked only without one.
  if (!index) index = IndexFromEngine(&error);
  if (!index) {
    Say(error);
    return kExitUsage;
  }
  const std::optional<std::vector<BatchJob>> jobs = ReadJobFile(jobFile, &error);
  if (!jobs) {
    Say(error);
    return kExitUsage;
  }
  if (*index >= static_cast<int>(jobs->size())) {
    Say(jobs->empty() ? QStringLiteral("no job %1: '%2' holds no jobs").arg(*index).arg(jobFile)
                      : QStringLiteral("no job %1: '%2' holds jobs 0 to %3")
                            .arg(*index)
                            .arg(jobFile)
                            .arg(jobs->size() - 1));
    return kExitUsage;
  }
  const BatchJob& job = (*jobs)[static_cast<std::size_t>(*index)];

  // This must come before anything is moved, or finished outputs would be set aside. The earlier
  // exit code is returned again, so a job with losses still shows them to the engine on a re-run.
  if (const std::optional<BatchJobReport> earlier = ReadJobReport(JobReportPath(job));
      earlier && earlier->IsFor(job) && earlier->Finished()) {
    Say(QStringLiteral("job %1 (%2): passed over, finished earlier: %3 (exit code %4)")
            .arg(job.index)
            .arg(job.name, earlier->result)
            .arg(earlier->exitCode));
    return earlier->exitCode;
  }
  BatchJobReport report;
  if (!SetAsideEarlierOutputs(job, &report.setAside)) return kExitWriteFailed;
  if (!QDir().mkpath(job.output)) {
    Say(QStringLiteral("cannot make the output folder '%1'").arg(job.output));
    return kExitOutputDirMissing;
  }
  report.job = job;
  report.bytesIn = QFileInfo(job.source).size();
  // Counted before the clock starts, so the time for it is not part of the job's seconds.
  report.documentsIn = DocumentsInSource(job.source);
  report.startedAt = QDateTime::currentDateTimeUtc();
  const SplitProcessResult split = RunSplitProcess(job);
  report.finishedAt = QDateTime::currentDateTimeUtc();

  // If the split printed no valid JSON, `run` stays empty and the values taken from it below
  // become 0 or empty.
  const QJsonDocument printed = QJsonDocument::fromJson(split.out);
  report.run = printed.object();
  report.exitCode = split.exitCode;
  report.documentsOut = report.run.value(QStringLiteral("documentsCopied")).toInteger(0);
  report.bytesOut = BytesOut(report.run);
  report.result = report.run.value(QStringLiteral("result")).toString();
  report.reason =
      !split.crash.isEmpty() ? split.crash : report.run.value(QStringLiteral("reason")).toString();
  // The sources go from the most exact to the least: the split's own reason, its write failure,
  // its last message, and at the end its general result.
  if (report.reason.isEmpty() && split.exitCode != kExitOk) {
    report.reason = report.run.value(QStringLiteral("writeFailure")).toString();
    if (report.reason.isEmpty()) report.reason = LastMessage(split.err);
    if (report.reason.isEmpty()) report.reason = report.result;
  }
  // For a run with losses the counts say more than any reason found above, so they replace it.
  if (split.exitCode == kExitLosses && !Losses(report.run).isEmpty())
    report.reason = QStringLiteral("%1 (%2)").arg(report.result, Losses(report.run));
  // Without its report a later run would take the job for unfinished, so this counts as a failure
  // even when the split itself went well.
  if (!WriteJobReport(job, report)) return kExitWriteFailed;
  std::fprintf(stderr, "tessaro-split: job %d (%s): %s (exit code %d)\n", job.index, qPrintable(job.name),
               qPrintable(report.Status()), report.exitCode);
  return report.exitCode;
}
