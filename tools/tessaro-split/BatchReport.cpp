/*
 * Shows how the jobs of a job file went, without running anything. PrintBatchReport reads the
 * jobs, StateOf pairs each with the report in its output folder, and Totals adds the states up;
 * only then is the result printed, as a table or as one JSON object. Both forms are built from the
 * same states and totals, and the exit code they show is the one the process returns.
 */
#include "BatchReport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cstdio>

#include "BatchJob.h"
#include "BatchJobReport.h"
#include "SplitOptions.h"

namespace {

struct JobState {
  BatchJob job;
  // Set only when the report belongs to this very job; the printing code relies on that and takes
  // an empty one as "not run".
  std::optional<BatchJobReport> report;
  QString status;  // "done", "finished with losses", "failed", "not run"
  QString note;    // why a job counts as not run although its folder exists
};

JobState StateOf(const BatchJob& job) {
  JobState state{job, ReadJobReport(JobReportPath(job)), QStringLiteral("not run"), {}};
  // RunBatchJob does not accept such a report either and would run the job, so its numbers must
  // stay out of the totals.
  if (state.report && !state.report->IsFor(job)) {
    state.report.reset();
    state.note = QStringLiteral("its folder holds the report of another plan's job");
  } else if (state.report) {
    state.status = state.report->Status();
  } else if (QDir(job.output).exists() &&
             !QDir(job.output).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
    state.note = QStringLiteral("outputs without a report: still running, or stopped before its end");
  }
  return state;
}

// Sums over the job states. A job falls into exactly one of the four counters, so together they
// give the number of jobs added.
struct Totals {
  int done = 0, losses = 0, failed = 0, notRun = 0;
  qint64 documentsIn = 0, documentsOut = 0, bytesIn = 0, bytesOut = 0;
  double jobSeconds = 0;
  QDateTime firstStart, lastEnd;

  void Add(const JobState& state) {
    // Without a report there are no numbers to add, even if the folder already holds outputs.
    if (!state.report) {
      ++notRun;
      return;
    }
    const BatchJobReport& report = *state.report;
    (report.exitCode == kExitOk ? done : report.exitCode == kExitLosses ? losses : failed) += 1;
    // The -1 of an unreadable source counts as 0, or it would take one document off the sum.
    documentsIn += report.documentsIn > 0 ? report.documentsIn : 0;
    documentsOut += report.documentsOut;
    bytesIn += report.bytesIn;
    bytesOut += report.bytesOut;
    // This adds up the time of the jobs, not the time that passed: two jobs of 60 s side by side
    // give 120, while firstStart and lastEnd lie about 60 s apart.
    jobSeconds += report.Seconds();
    if (!firstStart.isValid() || report.startedAt < firstStart) firstStart = report.startedAt;
    if (!lastEnd.isValid() || report.finishedAt > lastEnd) lastEnd = report.finishedAt;
  }
  int ExitCode() const {
    // A job that failed or did not run outweighs losses: with 8 jobs done, 1 with losses and 1 not
    // run, the code is kExitNoOutput. An empty job file gives kExitOk.
    if (failed != 0 || notRun != 0) return kExitNoOutput;
    return losses != 0 ? kExitLosses : kExitOk;
  }
};

// Decimal megabytes with one place: 1500000 bytes give "1.5".
QString Megabytes(qint64 bytes) { return QString::number(static_cast<double>(bytes) / 1e6, 'f', 1); }

QJsonObject StateJson(const JobState& state) {
  QJsonObject object{{QStringLiteral("index"), state.job.index},
                     {QStringLiteral("name"), state.job.name},
                     {QStringLiteral("source"), state.job.source},
                     {QStringLiteral("output"), state.job.output},
                     {QStringLiteral("status"), state.status}};
  if (!state.note.isEmpty()) object.insert(QStringLiteral("note"), state.note);
  // A job without a report ends here, so its object has no "exitCode" or other run fields at all;
  // a reader must look at "status" first.
  if (!state.report) return object;
  const BatchJobReport& report = *state.report;
  object.insert(QStringLiteral("exitCode"), report.exitCode);
  object.insert(QStringLiteral("result"), report.result);
  if (!report.reason.isEmpty()) object.insert(QStringLiteral("reason"), report.reason);
  // Null keeps an unreadable source apart from an empty mailbox; the totals cannot show this, as
  // they count it as 0.
  object.insert(QStringLiteral("documentsIn"),
                report.documentsIn < 0 ? QJsonValue() : QJsonValue(report.documentsIn));
  object.insert(QStringLiteral("documentsOut"), report.documentsOut);
  object.insert(QStringLiteral("bytesIn"), report.bytesIn);
  object.insert(QStringLiteral("bytesOut"), report.bytesOut);
  object.insert(QStringLiteral("seconds"), report.Seconds());
  if (!report.setAside.isEmpty()) object.insert(QStringLiteral("setAside"), report.setAside);
  if (!report.Manifest().isEmpty()) object.insert(QStringLiteral("manifest"), report.Manifest());
  return object;
}

// The times are null when no job has a report with a valid start or end.
QJsonObject TotalsJson(const Totals& totals, std::size_t jobs) {
  return {{QStringLiteral("jobs"), static_cast<qint64>(jobs)},
          {QStringLiteral("done"), totals.done},
          {QStringLiteral("finishedWithLosses"), totals.losses},
          {QStringLiteral("failed"), totals.failed},
          {QStringLiteral("notRun"), totals.notRun},
          {QStringLiteral("documentsIn"), totals.documentsIn},
          {QStringLiteral("documentsOut"), totals.documentsOut},
          {QStringLiteral("bytesIn"), totals.bytesIn},
          {QStringLiteral("bytesOut"), totals.bytesOut},
          {QStringLiteral("jobSeconds"), totals.jobSeconds},
          {QStringLiteral("firstStart"), totals.firstStart.isValid()
                                             ? QJsonValue(totals.firstStart.toString(Qt::ISODateWithMs))
                                             : QJsonValue()},
          {QStringLiteral("lastEnd"),
           totals.lastEnd.isValid() ? QJsonValue(totals.lastEnd.toString(Qt::ISODateWithMs)) : QJsonValue()}};
}

QString StateLine(const JobState& state) {
  // The widths 5, 24 and 21 must match the heading in PrintBatchReport. leftJustified() does not
  // shorten, so a longer name pushes the rest of its line to the right. Name and status go in with
  // one arg() call, so a "%3" inside a name is not taken for a placeholder.
  const QString head = QStringLiteral("%1  %2  %3")
                           .arg(state.job.index, 5)
                           .arg(state.job.name.leftJustified(24), state.status.leftJustified(21));
  if (!state.report) {
    // Without a note the line would end in the padding of the status, which is cut off here.
    QString line = head + state.note;
    while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    return line;
  }
  const BatchJobReport& report = *state.report;
  // The arg() calls work on the second literal alone, before it is joined to the head, so a
  // percent sign in the mailbox name cannot disturb them.
  QString line =
      head + QStringLiteral("%1  %2  %3  %4  %5  %6")
                 .arg(report.exitCode, 4)
                 .arg(report.documentsIn < 0 ? QStringLiteral("?") : QString::number(report.documentsIn), 8)
                 .arg(report.documentsOut, 8)
                 .arg(Megabytes(report.bytesIn), 8)
                 .arg(Megabytes(report.bytesOut), 8)
                 .arg(QString::number(report.Seconds(), 'f', 1), 7);
  if (report.exitCode != kExitOk) line += QStringLiteral("\n       reason: %1").arg(report.reason);
  if (!report.setAside.isEmpty())
    line += QStringLiteral("\n       an unfinished earlier run's outputs: %1").arg(report.setAside);
  if (!report.Manifest().isEmpty()) line += QStringLiteral("\n       manifest: %1").arg(report.Manifest());
  return line;
}

QString TotalsText(const Totals& totals, std::size_t jobs) {
  QStringList lines;
  lines << QStringLiteral("Jobs: %1: %2 done, %3 finished with losses, %4 failed, %5 not run")
               .arg(jobs)
               .arg(totals.done)
               .arg(totals.losses)
               .arg(totals.failed)
               .arg(totals.notRun);
  lines << QStringLiteral("Documents: %1 in, %2 out").arg(totals.documentsIn).arg(totals.documentsOut);
  lines << QStringLiteral("Bytes: %1 in (%2 MB), %3 out (%4 MB)")
               .arg(totals.bytesIn)
               .arg(Megabytes(totals.bytesIn))
               .arg(totals.bytesOut)
               .arg(Megabytes(totals.bytesOut));
  // With no valid start time there is nothing to say about time, and the line is left out.
  if (totals.firstStart.isValid()) {
    lines << QStringLiteral("Job time: %1 s in all; first start %2, last end %3")
                 .arg(totals.jobSeconds, 0, 'f', 1)
                 .arg(totals.firstStart.toString(Qt::ISODate), totals.lastEnd.toString(Qt::ISODate));
  }
  const int exitCode = totals.ExitCode();
  lines << QStringLiteral("Result: %1 (exit code %2)")
               .arg(exitCode == kExitOk ? QStringLiteral("every job done")
                    : exitCode == kExitLosses
                        ? QStringLiteral("every job finished, but not everything was saved")
                        : QStringLiteral("not every job finished"))
               .arg(exitCode);
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace

int PrintBatchReport(const QString& jobFile, bool json) {
  QString error;
  const std::optional<std::vector<BatchJob>> jobs = ReadJobFile(jobFile, &error);
  if (!jobs) {
    std::fprintf(stderr, "tessaro-split: %s\n", qPrintable(error));
    // An unreadable job file gets its own exit code, so a caller can tell it from jobs that
    // failed.
    return kExitUsage;
  }
  std::vector<JobState> states;
  Totals totals;
  for (const BatchJob& job : *jobs) {
    // The output waits until all states are known, because the JSON object needs the totals as
    // well as the list.
    states.push_back(StateOf(job));
    totals.Add(states.back());
  }
  if (json) {
    QJsonArray array;
    for (const JobState& state : states) array.append(StateJson(state));
    const QJsonObject object{{QStringLiteral("jobFile"), QFileInfo(jobFile).absoluteFilePath()},
                             {QStringLiteral("jobs"), array},
                             {QStringLiteral("totals"), TotalsJson(totals, states.size())},
                             {QStringLiteral("exitCode"), totals.ExitCode()}};
    std::fputs(QJsonDocument(object).toJson(QJsonDocument::Indented).constData(), stdout);
  } else {
    std::printf("Batch %s\n", qPrintable(QFileInfo(jobFile).absoluteFilePath()));
    // The first three widths are those of the head in StateLine, the others those of its numbers.
    // Status and exit code have no gap between them, since the longest status has 20 characters in
    // a column of 21.
    std::printf("%5s  %-24s  %-21s%4s  %8s  %8s  %8s  %8s  %7s\n", "Job", "Mailbox", "Status", "Exit",
                "Docs in", "Docs out", "MB in", "MB out", "Seconds");
    for (const JobState& state : states) std::printf("%s\n", qPrintable(StateLine(state)));
    std::fputs(qPrintable(TotalsText(totals, states.size())), stdout);
  }
  return totals.ExitCode();
}
