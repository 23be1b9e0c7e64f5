/*
 * Turns the command line into a SplitOptions, or into one message for the user. ParseSplitOptions
 * walks the arguments once, storing values through the pointers that SingleValue and ListValue
 * hand out and gathering the rest as positionals. Only after the walk does it check the number of
 * positionals and then how the options fit the mode, so options and paths may come in any order.
 * Whether dates, sizes, folders and periods make sense is decided later, in SplitRunner.cpp.
 */
#include "SplitOptions.h"

#include <set>

// The modes repeat kModes and the exit codes repeat the ExitCode enum in SplitOptions.h; nothing
// ties them together, so change them in step. The extern declaration in that header is also what
// makes this constant visible to other sources, since a const at namespace scope is otherwise
// local to its own.
const char* const kSplitUsage =
    "Usage: tessaro-split --mode MODE SOURCE OUTDIR [options]\n"
    "  or:  tessaro-split --list-senders SOURCE [--folder NAME]... [--exclude NAME]... [--json]\n"
    "  or:  tessaro-split --info SOURCE [--json]\n"
    "  or:  tessaro-split --batch-plan|--batch-run|--batch-report ...  (many mailboxes: --batch-plan --help)\n"
    "\n"
    "Splits the mail database SOURCE into new databases in OUTDIR. The source is only read.\n"
    "\n"
    "Modes:\n"
    "  folders      all selected folders into one database\n"
    "  per-folder   one database per selected folder\n"
    "  date         the documents created within the ranges into one database\n"
    "  per-range    one database per date range\n"
    "  sender       the documents of the given sender addresses into one database\n"
    "  size         a chain of databases, each filled up to the split size\n"
    "\n"
    "Options:\n"
    "  --folder NAME      take only this folder (a tree path such as 'Projects\\Alpha'; repeatable;\n"
    "                     default: every folder, as the wizard starts)\n"
    "  --exclude NAME     clear this folder's check box as the wizard does: its subfolders are\n"
    "                     cleared too, and a parent whose subfolders are all cleared is cleared\n"
    "                     (repeatable; applied after --folder)\n"
    "  --range START..END\n"
    "                     date range, both ends included; ISO dates with optional time\n"
    "                     (2024-01-31 or 2024-01-31T13:45:00; an end without time means 23:59:59)\n"
    "  --period NAME      a predefined period instead of ranges: all-time, 1w, 2w, 3w, 3m, 6m, 9m,\n"
    "                     1y, 2y, 3y (or its full name, e.g. 'Last 3 month Items')\n"
    "  --sender ADDR      a sender address, matched exactly (repeatable)\n"
    "  --size N           split size (whole number) for mode size\n"
    "  --unit MB|GB       unit of --size (default MB)\n"
    "  --json             print the report as JSON\n"
    "  --force            run even when the output file system has less free space than the\n"
    "                     selected documents and the template need\n"
    "  --help             this text\n"
    "\n"
    "Exit codes:\n"
    "  0    done: every selected document saved, every database made\n"
    "  1    no database could be made\n"
    "  2    bad usage\n"
    "  3    source missing or unreadable\n"
    "  4    source is not a mail database, or of a newer format\n"
    "  5    output folder missing or not a folder\n"
    "  6    template sample.nsf missing\n"
    "  7    a value that does not fit (range, period, size, folder, sender)\n"
    "  8    not enough free space on the output file system (use --force to run anyway)\n"
    "  9    finished, but not everything was saved (documents not saved or damaged, databases not made,\n"
    "       ranges skipped)\n"
    "  10   source refused (locked by a writer, or a journal lies beside it: see tessaro-store recover)\n"
    "  11   writing an output failed (disk full or I/O error); the run ended early\n"
    "  130  stopped by Ctrl-C (SIGINT)\n"
    "  143  stopped by SIGTERM\n";

namespace {

// Names are matched with their exact case, so "Folders" is an unknown mode.
const std::set<QString> kModes = {QStringLiteral("folders"), QStringLiteral("per-folder"),
                                  QStringLiteral("date"),    QStringLiteral("per-range"),
                                  QStringLiteral("sender"),  QStringLiteral("size")};

// Options that take a value, and where each value goes.
QString* SingleValue(SplitOptions& options, const QString& name) {
  // The pointer leads into the caller's options, so the parser uses the same call to recognise an
  // option and to find where its value goes. A second --mode or --size overwrites the first.
  if (name == QLatin1String("--mode")) return &options.mode;
  if (name == QLatin1String("--period")) return &options.period;
  if (name == QLatin1String("--size")) return &options.size;
  if (name == QLatin1String("--unit")) return &options.unit;
  return nullptr;
}

// These options are repeatable: each occurrence appends, and the order on the command line is
// kept.
QStringList* ListValue(SplitOptions& options, const QString& name) {
  if (name == QLatin1String("--folder")) return &options.folders;
  if (name == QLatin1String("--exclude")) return &options.excludes;
  if (name == QLatin1String("--range")) return &options.ranges;
  if (name == QLatin1String("--sender")) return &options.senders;
  return nullptr;
}

bool CheckPositionals(SplitOptions& options, const QStringList& positionals, QString* error) {
  // A split needs a source and an output folder, the other actions only a source. An extra path is
  // an error too, not ignored.
  const qsizetype wanted = options.action == SplitOptions::Action::Split ? 2 : 1;
  if (positionals.size() != wanted) {
    *error = wanted == 2 ? QStringLiteral("expected SOURCE and OUTDIR") : QStringLiteral("expected SOURCE");
    return false;
  }
  options.source = positionals[0];
  if (wanted == 2) options.outputDir = positionals[1];
  return true;
}

bool CheckModeOptions(const SplitOptions& options, QString* error) {
  // For the other actions the split options are accepted and left unchecked: --info with a stray
  // --size passes.
  if (options.action != SplitOptions::Action::Split) return true;
  if (!kModes.count(options.mode)) {
    *error = QStringLiteral("unknown mode '%1'").arg(options.mode);
    return false;
  }
  // A date mode with neither a range nor a period passes these checks; ChooseDateRanges then
  // leaves the list of ranges empty.
  const bool dateMode = options.mode == QLatin1String("date") || options.mode == QLatin1String("per-range");
  if (!dateMode && (!options.ranges.isEmpty() || !options.period.isEmpty())) {
    *error = QStringLiteral("--range and --period go with the modes date and per-range");
    return false;
  }
  if (!options.ranges.isEmpty() && !options.period.isEmpty()) {
    *error = QStringLiteral("give either --range or --period, not both");
    return false;
  }
  if (options.mode == QLatin1String("sender") && options.senders.isEmpty()) {
    *error = QStringLiteral("mode sender needs at least one --sender");
    return false;
  }
  // Only the presence of a size is tested here. ChooseSplitSize judges the number once the source
  // has been opened, because that check also takes the size of the source.
  if (options.mode == QLatin1String("size") && options.size.isEmpty()) {
    *error = QStringLiteral("mode size needs --size");
    return false;
  }
  // Tested for every mode, which the default "MB" passes. ChooseSplitSize treats whatever is not
  // "GB" as megabytes, so without this test "gb" would quietly run with a far smaller size.
  if (options.unit != QLatin1String("MB") && options.unit != QLatin1String("GB")) {
    *error = QStringLiteral("--unit takes MB or GB");
    return false;
  }
  return true;
}

}  // namespace

// `error` must not be null: it is written without a check on each failure, and left untouched on
// success.
std::optional<SplitOptions> ParseSplitOptions(const QStringList& args, QString* error) {
  SplitOptions options;
  QStringList positionals;
  // Needed because the action starts as Help, which alone would not show whether the user chose
  // anything.
  bool actionGiven = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    // Returns before the final checks, so --help works beside an incomplete command line. A
    // mistake further left is still reported first, and "--folder --help" takes "--help" as a
    // folder name.
    if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      options.action = SplitOptions::Action::Help;
      return options;
    }
    if (arg == QLatin1String("--json")) {
      options.json = true;
    } else if (arg == QLatin1String("--force")) {
      options.force = true;
    } else if (arg == QLatin1String("--list-senders") || arg == QLatin1String("--info")) {
      // The last action on the line wins: "--mode date --info" runs Info, and the mode stays
      // stored but unused.
      options.action =
          arg == QLatin1String("--info") ? SplitOptions::Action::Info : SplitOptions::Action::ListSenders;
      actionGiven = true;
    } else if (SingleValue(options, arg) || ListValue(options, arg)) {
      if (i + 1 >= args.size()) {
        *error = QStringLiteral("%1 needs a value").arg(arg);
        return std::nullopt;
      }
      // Advancing the index keeps the value from being read as an argument of its own. It is taken
      // as it stands, even when it begins with "--".
      const QString& value = args[++i];
      if (QString* single = SingleValue(options, arg))
        *single = value;
      else
        ListValue(options, arg)->append(value);
      if (arg == QLatin1String("--mode")) {
        // Naming a mode is what selects a split; there is no separate option for it.
        options.action = SplitOptions::Action::Split;
        actionGiven = true;
      }
    } else if (arg.startsWith(QLatin1String("--"))) {
      *error = QStringLiteral("unknown option %1").arg(arg);
      return std::nullopt;
    } else {
      // Only a leading "--" marks an unknown option, so "-x" lands here and counts as a path.
      positionals.append(arg);
    }
  }
  if (!actionGiven) {
    *error = QStringLiteral("say what to do: --mode MODE, --list-senders or --info");
    return std::nullopt;
  }
  // The first failed check ends the test, so `error` keeps its message: a missing OUTDIR is
  // reported before an unknown mode.
  if (!CheckPositionals(options, positionals, error) || !CheckModeOptions(options, error))
    return std::nullopt;
  return options;
}
