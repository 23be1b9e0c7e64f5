/*
 * Parses the command line of the three batch commands, refuses combinations that make no sense,
 * and hands the rest to WriteBatchPlan, RunBatchJob or PrintBatchReport. IsBatchCommand tells
 * whether an argument list belongs here, and RunBatchCommand does the work. Checks run from
 * general to specific: help, syntax, exactly one command, options that fit it, then its own
 * arguments. Whatever is refused here ends with the usage text on stderr and kExitUsage, before a
 * job file is touched.
 */
#include "BatchCommand.h"

#include <QCommandLineParser>
#include <cstdio>

#include "BatchPlan.h"
#include "BatchReport.h"
#include "BatchRun.h"
#include "SplitOptions.h"

const char* const kBatchUsage =
    "Usage: tessaro-split --batch-plan JOBFILE --output-root ROOT [SOURCE|FOLDER]... [--sources-from "
    "FILE]...\n"
    "                     --mode MODE [split options]\n"
    "  or:  tessaro-split --batch-run JOBFILE [--index N]\n"
    "  or:  tessaro-split --batch-report JOBFILE [--json]\n"
    "\n"
    "Splits many mailboxes, one job each, run by GNU parallel, a Kubernetes Indexed Job or a Slurm job "
    "array.\n"
    "\n"
    "  --batch-plan JOBFILE   writes one JSON line per mailbox: its source, its output folder ROOT/NAME\n"
    "                         (NAME after the mailbox; mailboxes of the same name get their parent\n"
    "                         folders' names before it) and the exact tessaro-split arguments. Sources are\n"
    "                         mailboxes, folders searched for *.nsf below them, and files of paths (one a\n"
    "                         line, '#' starts a comment). The same mailbox twice, also through a link, and\n"
    "                         output names that still meet are refused. The split options are those of\n"
    "                         --mode (see --help). An existing job file is never replaced.\n"
    "  --batch-run JOBFILE    runs job N (line N, from 0) and nothing else, and writes its report\n"
    "                         tessaro-job.json into the job's output folder as it ends. Without --index,\n"
    "                         N comes from JOB_COMPLETION_INDEX (Kubernetes) or SLURM_ARRAY_TASK_ID\n"
    "                         (Slurm). A job whose report says it finished (exit code 0 or 9) is passed\n"
    "                         over with that exit code; the outputs of a run that did not finish are\n"
    "                         moved whole to ROOT/.partial/NAME.TIME before the job runs again. The exit\n"
    "                         code is the split's.\n"
    "  --batch-report JOBFILE every job: done, finished with losses (exit code 9), failed (exit code\n"
    "                         and reason) or not run; documents and bytes in and out. Exit code 0 when\n"
    "                         every job is done, 9 when every job finished but some with losses, 1\n"
    "                         otherwise.\n";

namespace {

// Detection, parser set-up and the count of given commands all loop over this list. A new command
// also needs its own branch in RunBatchCommand, whose last return treats whatever is left as
// batch-run.
constexpr const char* kBatchCommands[] = {"batch-plan", "batch-run", "batch-report"};
// The split options a plan passes on to every job, in this order.
constexpr const char* kSplitValueOptions[] = {"mode",   "folder", "exclude", "range",
                                              "period", "sender", "size",    "unit"};

// Returns the exit code so that a caller can report and leave in one statement.
int Refuse(const QString& message) {
  std::fprintf(stderr, "tessaro-split: %s\n\n%s", qPrintable(message), kBatchUsage);
  return kExitUsage;
}

// Rebuilds the split options in the order of kSplitValueOptions, not as typed, while repeated
// values of one option keep their own order. For example, "--force --folder A --mode M --folder B"
// becomes "--mode M --folder A --folder B --force". Each value stays a separate list element, so
// spaces in it need no quoting.
QStringList SplitArguments(const QCommandLineParser& parser) {
  QStringList arguments;
  for (const char* name : kSplitValueOptions) {
    for (const QString& value : parser.values(QLatin1String(name)))
      arguments << QStringLiteral("--%1").arg(QLatin1String(name)) << value;
  }
  if (parser.isSet(QStringLiteral("force"))) arguments << QStringLiteral("--force");
  return arguments;
}

// An option that the chosen command would not use is refused rather than ignored.
QString OptionOutOfPlace(const QCommandLineParser& parser, const QString& command) {
  const bool plan = command == QLatin1String("batch-plan");
  for (const QString& name : parser.optionNames()) {
    // The command's own name fits, and batch-plan takes every registered option except index, json
    // and the other commands. The other two accept one extra each: "--batch-run F --json" is
    // refused because json goes with batch-report only.
    const bool fits = name == command ||
                      (plan && name != QLatin1String("index") && name != QLatin1String("json") &&
                       !name.startsWith(QLatin1String("batch-"))) ||
                      (command == QLatin1String("batch-run") && name == QLatin1String("index")) ||
                      (command == QLatin1String("batch-report") && name == QLatin1String("json"));
    if (!fits) return QStringLiteral("--%1 does not go with --%2").arg(name, command);
  }
  return {};
}

}  // namespace

// Looks at every argument, not just the first, because the command may follow other options.
bool IsBatchCommand(const QStringList& args) {
  for (const QString& arg : args) {
    for (const char* command : kBatchCommands) {
      if (arg == QStringLiteral("--%1").arg(QLatin1String(command))) return true;
    }
  }
  return false;
}

// The list must start with the program's name, because QCommandLineParser skips the first element
// when it parses.
int RunBatchCommand(const QStringList& arguments) {
  QCommandLineParser parser;
  for (const char* command : kBatchCommands)
    parser.addOption({QLatin1String(command), {}, QStringLiteral("JOBFILE")});
  for (const char* name : kSplitValueOptions)
    parser.addOption({QLatin1String(name), {}, QStringLiteral("VALUE")});
  parser.addOptions({{QStringLiteral("output-root"), {}, QStringLiteral("ROOT")},
                     {QStringLiteral("sources-from"), {}, QStringLiteral("FILE")},
                     {QStringLiteral("index"), {}, QStringLiteral("N")},
                     {QStringLiteral("force"), {}},
                     {QStringLiteral("json"), {}}});
  // Asked anywhere, also where a JOBFILE would go ("--batch-run --help").
  if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
    std::fputs(kBatchUsage, stdout);
    return kExitOk;
  }
  // parse() reports an error to the caller, where process() would print its own message and exit,
  // so the refusal keeps this tool's text and exit code.
  if (!parser.parse(arguments)) return Refuse(parser.errorText());

  int given = 0;
  // Counts the different commands given: none yields 0, and batch-run together with batch-report
  // yields 2, both refused below. From there on exactly one is set.
  for (const char* command : kBatchCommands) given += parser.isSet(QLatin1String(command)) ? 1 : 0;
  if (given != 1) return Refuse(QStringLiteral("give one of --batch-plan, --batch-run and --batch-report"));
  for (const char* command : kBatchCommands) {
    if (!parser.isSet(QLatin1String(command))) continue;
    if (const QString misplaced = OptionOutOfPlace(parser, QLatin1String(command)); !misplaced.isEmpty())
      return Refuse(misplaced);
  }

  if (parser.isSet(QStringLiteral("batch-plan"))) {
    BatchPlanRequest request;
    request.jobFile = parser.value(QStringLiteral("batch-plan"));
    request.outputRoot = parser.value(QStringLiteral("output-root"));
    request.sources = parser.positionalArguments();
    request.sourceLists = parser.values(QStringLiteral("sources-from"));
    // The values are passed on as given; nothing here checks that a mode was named or that its
    // options suit it.
    request.splitArguments = SplitArguments(parser);
    return WriteBatchPlan(request);
  }
  // Only a plan takes free arguments, as its sources, and it has already returned above.
  if (!parser.positionalArguments().isEmpty())
    return Refuse(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
  if (parser.isSet(QStringLiteral("batch-report")))
    return PrintBatchReport(parser.value(QStringLiteral("batch-report")),
                            parser.isSet(QStringLiteral("json")));

  // Stays empty without --index, which keeps "no number given" apart from job 0.
  std::optional<int> index;
  if (parser.isSet(QStringLiteral("index"))) {
    bool ok = false;
    index = parser.value(QStringLiteral("index")).toInt(&ok);
    // toInt yields 0 for text such as "abc", so without the ok flag a typing error would run job
    // 0. A value of -1 converts well and is caught by the second test. The upper limit is not
    // checked here, as the job file has not been read.
    if (!ok || *index < 0) return Refuse(QStringLiteral("--index takes a job number from 0"));
  }
  return RunBatchJob(parser.value(QStringLiteral("batch-run")), index);
}
