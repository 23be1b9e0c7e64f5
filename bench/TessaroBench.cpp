// Measures the splits against what the disk and SQLite itself manage on the
// same mailbox, in one run:
//   (a) a plain copy of the source file, flushed,
//   (b) SQLite's own copy of the same tables into an empty file
//       (ATTACH + INSERT ... SELECT, the source's page size and journal mode),
//   (c) tessaro-split --mode folders of every folder,
//   (d) tessaro-split --mode size with 100 MB parts,
//   (e) tessaro-split --mode per-folder of every folder,
//   (f) the sender scan of 100,000 documents (tessaro-split --list-senders),
//   (g) the open and folder scan of those documents in 2,000 folders
//       (tessaro-split --info),
//   (h) (c) again without its manifest, and (j) (d) likewise: the split
//       preloaded with libtessaro-bench-no-manifest.so, which refuses to
//       create the manifest file, so the split goes on without one (as it
//       does wherever a manifest cannot be made); (c) / (h) - 1 is what the
//       manifest and its hashing cost,
//   (i) tessaro-split --verify of (c)'s manifest.
// Every timing is repeated in rounds (a, b, c, ... then again), so that load
// from elsewhere falls on all of them alike; it prints min and median, and
// takes every ratio from medians. The table at the end sets each figure
// beside its target; the last line is "split/copy ratio: R" with R = c / b.
// A split's exit code other than 0 is shown beside its times (the bench
// mailbox holds damaged documents on purpose), and does not end the bench.
//
// Usage: tessaro-bench BIN_DIR BIG_MAILBOX FOLDER_MAILBOX WORK_DIR [--repeats N] [--large HUGE_MAILBOX]
//        tessaro-bench --make-folder-mailbox PATH
//        tessaro-bench --plain-copy SOURCE TARGET | --sqlite-copy SOURCE TARGET   (one copy, as (a) or (b))

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FolderMailbox.h"

namespace fs = std::filesystem;

namespace {

struct Run {
  double seconds = 0;
  double cpuSeconds = 0;  // user + system of a child process
  long peakKb = 0;
  int exitCode = 0;
  std::uint64_t outputBytes = 0;  // what a split wrote: the sizes of its databases
};

// The repeated runs of one measurement.
struct Series {
  std::vector<Run> runs;

  double Min() const {
    double best = runs.empty() ? 0 : runs[0].seconds;
    for (const Run& run : runs) best = std::min(best, run.seconds);
    return best;
  }
  static double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
  }
  double Median() const {
    std::vector<double> values;
    for (const Run& run : runs) values.push_back(run.seconds);
    return Median(values);
  }
  double MedianCpu() const {
    std::vector<double> values;
    for (const Run& run : runs) values.push_back(run.cpuSeconds);
    return Median(values);
  }
  long PeakKb() const {
    long peak = 0;
    for (const Run& run : runs) peak = std::max(peak, run.peakKb);
    return peak;
  }
  double OutputMegabytes() const {
    return runs.empty() ? 0 : static_cast<double>(runs[0].outputBytes) / (1024 * 1024);
  }
  int ExitCode() const {
    for (const Run& run : runs)
      if (run.exitCode != 0) return run.exitCode;
    return 0;
  }
};

// Runs a program and measures its wall time, CPU time and peak resident memory.
// `extraEnvironment`: NAME=VALUE entries added to this process's own.
Run RunProgram(const std::vector<std::string>& args, const std::string& stdoutPath,
               const std::vector<std::string>& extraEnvironment = {}) {
  const ChildRun child = RunChild(args, stdoutPath, extraEnvironment);
  Run run;
  run.seconds = child.seconds;
  run.cpuSeconds = child.cpuSeconds;
  run.peakKb = child.peakKb;
  run.exitCode = child.exitCode;
  return run;
}

void Check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
  }
}

std::string QueryText(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), db, sql.c_str());
  std::string value;
  if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
    value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  sqlite3_finalize(stmt);
  return value;
}

void SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// SQLite copying every table of `source` into a new file with the same page
// size and journal mode, in one transaction, then syncing it.
void CopyTablesWithSqlite(const std::string& source, const std::string& target) {
  fs::remove(target);
  sqlite3* db = nullptr;
  Check(sqlite3_open(target.c_str(), &db), db, "open target");
  sqlite3* src = nullptr;
  Check(sqlite3_open_v2(source.c_str(), &src, SQLITE_OPEN_READONLY, nullptr), src, "open source");
  const std::string pageSize = QueryText(src, "PRAGMA page_size");
  const std::string journal = QueryText(src, "PRAGMA journal_mode");
  sqlite3_close(src);
  Check(sqlite3_exec(db, ("PRAGMA page_size=" + pageSize).c_str(), nullptr, nullptr, nullptr), db,
        "page size");
  Check(sqlite3_exec(db, ("PRAGMA journal_mode=" + journal).c_str(), nullptr, nullptr, nullptr), db,
        "journal");
  Check(sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr), db, "sync");
  Check(sqlite3_exec(db, ("ATTACH DATABASE 'file:" + source + "?mode=ro' AS src").c_str(), nullptr, nullptr,
                     nullptr),
        db, "attach");
  Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
  sqlite3_stmt* tables = nullptr;
  Check(sqlite3_prepare_v2(
            db, "SELECT name, sql FROM src.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'", -1,
            &tables, nullptr),
        db, "tables");
  std::vector<std::pair<std::string, std::string>> list;
  while (sqlite3_step(tables) == SQLITE_ROW) {
    list.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)),
                      reinterpret_cast<const char*>(sqlite3_column_text(tables, 1)));
  }
  sqlite3_finalize(tables);
  for (const auto& [name, sql] : list) {
    Check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db, "create");
    const std::string copy = "INSERT INTO main.\"" + name + "\" SELECT * FROM src.\"" + name + "\"";
    Check(sqlite3_exec(db, copy.c_str(), nullptr, nullptr, nullptr), db, "copy");
  }
  Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
  sqlite3_close(db);
  SyncFile(target);
}

void CopyFileFlushed(const std::string& source, const std::string& target) {
  fs::remove(target);
  fs::copy_file(source, target);
  SyncFile(target);
}

// The copies run as child processes of this program, like the splits, so
// that every figure counts its process alike and this process stays small: a
// child reports at least the memory its parent held when it started.
Run TimedCopy(const char* how, const fs::path& source, const fs::path& target) {
  static const std::string self = fs::read_symlink("/proc/self/exe").string();
  const Run run = RunProgram({self, how, source.string(), target.string()}, "/dev/null");
  fs::remove(target);
  return run;
}

long DocumentCount(const std::string& mailbox) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(mailbox.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  const std::string count = QueryText(db, "SELECT count(*) FROM note WHERE class = 1");
  sqlite3_close(db);
  return count.empty() ? 0 : std::stol(count);
}

void FreshDir(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
}

void PrintSeries(const char* name, const Series& s, double megabytes, long documents) {
  const double median = s.Median();
  std::printf("%-36s %7.2f s %7.2f s %8.1f MB/s %9.0f docs/s", name, s.Min(), median, megabytes / median,
              documents / median);
  if (s.PeakKb()) std::printf("  cpu %6.2f s  peak %6.1f MB", s.MedianCpu(), s.PeakKb() / 1024.0);
  if (s.ExitCode()) std::printf("   EXIT %d", s.ExitCode());
  std::printf("\n");
}

void PrintFigure(const char* name, double value, const char* unit, const char* relation, double target) {
  const bool met = std::strcmp(relation, "<=") == 0   ? value <= target
                   : std::strcmp(relation, ">=") == 0 ? value >= target
                                                      : value < target;
  std::printf("%-58s %12.2f %-6s %s %-10g %s\n", name, value, unit, relation, target,
              met ? "met" : "NOT MET");
}

struct Options {
  fs::path bin, big, folders, work;
  int repeats = 3;
  fs::path huge;
};

// The splits of one mailbox into fresh directories, one round.
struct SplitSeries {
  Series folders, size, perFolder;
  Series foldersBare, sizeBare;  // (c) and (d) without their manifests
  Series verify;                 // of the folders split's manifest
};

// The manifest a split wrote into `out`.
std::string ManifestIn(const fs::path& out) {
  for (const fs::directory_entry& file : fs::directory_iterator(out)) {
    if (file.path().extension() == ".jsonl") return file.path().string();
  }
  return std::string();
}

// A split into a fresh directory; with `proof`, its manifest's --verify is
// timed too before the outputs go. `bare`: without its manifest.
Run TimedSplit(const Options& o, const fs::path& source, const char* name, std::vector<std::string> modeArgs,
               SplitSeries* proof = nullptr, bool bare = false) {
  const fs::path out = o.work / name;
  FreshDir(out);
  std::vector<std::string> args = {(o.bin / "tessaro-split").string()};
  args.insert(args.end(), modeArgs.begin(), modeArgs.end());
  args.push_back(source.string());
  args.push_back(out.string());
  std::vector<std::string> environment;
  if (bare) environment.push_back("LD_PRELOAD=" + (o.bin / "libtessaro-bench-no-manifest.so").string());
  Run run = RunProgram(args, (o.work / (std::string(name) + ".out")).string(), environment);
  for (const fs::directory_entry& file : fs::recursive_directory_iterator(out))
    if (file.is_regular_file()) run.outputBytes += file.file_size();
  if (proof) {
    const std::string manifest = ManifestIn(out);
    proof->verify.runs.push_back(RunProgram({(o.bin / "tessaro-split").string(), "--verify", manifest},
                                            (o.work / "verify.out").string()));
  }
  fs::remove_all(out);
  return run;
}

void RunLarge(const Options& o, double oneGbRatio, long oneGbPeakKb) {
  const double megabytes = static_cast<double>(fs::file_size(o.huge)) / (1024 * 1024);
  const long documents = DocumentCount(o.huge.string());
  std::printf("\nlarge mailbox: %s, %.1f MB, %ld documents\n", o.huge.c_str(), megabytes, documents);
  Series plain, folders;
  for (int round = 0; round < o.repeats; ++round) {
    plain.runs.push_back(TimedCopy("--plain-copy", o.huge, o.work / "plain-copy.nsf"));
    folders.runs.push_back(TimedSplit(o, o.huge, "large-folders", {"--mode", "folders"}));
  }
  PrintSeries("(a) plain file copy", plain, megabytes, documents);
  PrintSeries("(c) split: all folders into one", folders, megabytes, documents);
  const double ratio = folders.Median() / plain.Median();
  std::printf("\n");
  PrintFigure("large: all folders into one / plain copy", ratio, "", "<=", 1.5);
  PrintFigure("large ratio / 1 GB ratio", ratio / oneGbRatio, "", "<=", 1.10);
  PrintFigure("large: peak memory of the split", folders.PeakKb() / 1024.0, "MB", "<=", 64);
  PrintFigure("large peak / 1 GB peak", static_cast<double>(folders.PeakKb()) / oneGbPeakKb, "", "<=", 1.10);
}

bool ParseOptions(int argc, char** argv, Options* o) {
  if (argc < 5) return false;
  o->bin = argv[1];
  o->big = argv[2];
  o->folders = argv[3];
  o->work = argv[4];
  for (int i = 5; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--repeats") == 0) {
      o->repeats = std::max(1, std::atoi(argv[i + 1]));
    } else if (std::strcmp(argv[i], "--large") == 0) {
      o->huge = argv[i + 1];
    } else {
      return false;
    }
  }
  return (argc - 5) % 2 == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--plain-copy") == 0) {
    CopyFileFlushed(argv[2], argv[3]);
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "--sqlite-copy") == 0) {
    CopyTablesWithSqlite(argv[2], argv[3]);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--make-folder-mailbox") == 0)
    return WriteFolderMailbox(argv[2]) ? 0 : 1;
  Options o;
  if (!ParseOptions(argc, argv, &o)) {
    std::fprintf(
        stderr,
        "usage: tessaro-bench BIN_DIR BIG_MAILBOX FOLDER_MAILBOX WORK_DIR [--repeats N] [--large HUGE]\n"
        "       tessaro-bench --make-folder-mailbox PATH\n");
    return 2;
  }
  FreshDir(o.work);
  const double megabytes = static_cast<double>(fs::file_size(o.big)) / (1024 * 1024);
  const long documents = DocumentCount(o.big.string());
  const long folderDocuments = DocumentCount(o.folders.string());
  std::printf("mailbox: %s, %.1f MB, %ld documents; %d rounds; times min / median, ratios of medians\n\n",
              o.big.c_str(), megabytes, documents, o.repeats);

  Series plain, sqlite, scan, info;
  SplitSeries splits;
  const std::string split = (o.bin / "tessaro-split").string();
  for (int round = 0; round < o.repeats; ++round) {
    plain.runs.push_back(TimedCopy("--plain-copy", o.big, o.work / "plain-copy.nsf"));
    sqlite.runs.push_back(TimedCopy("--sqlite-copy", o.big, o.work / "sqlite-copy.nsf"));
    splits.folders.runs.push_back(TimedSplit(o, o.big, "folders", {"--mode", "folders"}, &splits));
    splits.size.runs.push_back(
        TimedSplit(o, o.big, "size", {"--mode", "size", "--size", "100", "--unit", "MB"}));
    splits.perFolder.runs.push_back(TimedSplit(o, o.big, "per-folder", {"--mode", "per-folder"}));
    splits.foldersBare.runs.push_back(
        TimedSplit(o, o.big, "folders-bare", {"--mode", "folders"}, nullptr, true));
    splits.sizeBare.runs.push_back(TimedSplit(
        o, o.big, "size-bare", {"--mode", "size", "--size", "100", "--unit", "MB"}, nullptr, true));
    scan.runs.push_back(
        RunProgram({split, "--list-senders", o.folders.string()}, (o.work / "senders.out").string()));
    info.runs.push_back(RunProgram({split, "--info", o.folders.string()}, (o.work / "info.out").string()));
  }
  std::printf("%-36s %9s %9s\n", "", "min", "median");
  PrintSeries("(a) plain file copy", plain, megabytes, documents);
  PrintSeries("(b) SQLite copy of the tables", sqlite, megabytes, documents);
  PrintSeries("(c) split: all folders into one", splits.folders, megabytes, documents);
  PrintSeries("(d) split: by size, 100 MB parts", splits.size, megabytes, documents);
  PrintSeries("(e) split: one database per folder", splits.perFolder, megabytes, documents);
  std::printf("%-36s %7.2f s %7.2f s %9.0f docs/s  cpu %6.2f s  peak %6.1f MB\n",
              "(f) sender scan, 100,000 documents", scan.Min(), scan.Median(),
              folderDocuments / scan.Median(), scan.MedianCpu(), scan.PeakKb() / 1024.0);
  std::printf("%-36s %7.2f s %7.2f s %9ld docs, 2,000 folders  cpu %6.2f s  peak %6.1f MB\n",
              "(g) open + folder scan", info.Min(), info.Median(), folderDocuments, info.MedianCpu(),
              info.PeakKb() / 1024.0);
  PrintSeries("(h) (c) without its manifest", splits.foldersBare, megabytes, documents);
  PrintSeries("(j) (d) without its manifest", splits.sizeBare, megabytes, documents);
  PrintSeries("(i) --verify of (c)'s manifest", splits.verify, megabytes, documents);

  const long splitPeakKb =
      std::max({splits.folders.PeakKb(), splits.size.PeakKb(), splits.perFolder.PeakKb()});
  const double folderRatio = splits.folders.Median() / plain.Median();
  std::printf("\n%-58s %12s %-6s %s\n", "figure", "measured", "", "target");
  PrintFigure("all folders into one / plain copy (flushed)", folderRatio, "", "<=", 2.0);
  PrintFigure("all folders into one / SQLite's own copy", splits.folders.Median() / sqlite.Median(), "",
              "<=", 1.0);
  PrintFigure("size split (100 MB parts) / all folders into one",
              splits.size.Median() / splits.folders.Median(), "", "<=", 1.05);
  PrintFigure("per-folder split / all folders into one", splits.perFolder.Median() / splits.folders.Median(),
              "", "<=", 1.3);
  // A document filed in several folders goes into each of their databases,
  // so the per-folder split writes more than the others; this is its speed.
  std::printf("  written: all folders into one %.0f MB, per-folder %.0f MB\n",
              splits.folders.OutputMegabytes(), splits.perFolder.OutputMegabytes());
  PrintFigure("  the same per MB written",
              (splits.perFolder.Median() / splits.perFolder.OutputMegabytes()) /
                  (splits.folders.Median() / splits.folders.OutputMegabytes()),
              "", "<=", 1.3);
  PrintFigure("peak memory of any split", splitPeakKb / 1024.0, "MB", "<=", 64);
  // What the manifest adds: the split with it against the same split without.
  PrintFigure("manifest: (c) / (h) - 1 (wall)", splits.folders.Median() / splits.foldersBare.Median() - 1, "",
              "<=", 0.10);
  PrintFigure("manifest: (c) / (h) - 1 (cpu)",
              splits.folders.MedianCpu() / splits.foldersBare.MedianCpu() - 1, "", "<=", 0.10);
  PrintFigure("manifest: (d) / (j) - 1 (wall)", splits.size.Median() / splits.sizeBare.Median() - 1, "",
              "<=", 0.10);
  PrintFigure("manifest: (d) / (j) - 1 (cpu)", splits.size.MedianCpu() / splits.sizeBare.MedianCpu() - 1, "",
              "<=", 0.10);
  PrintFigure("--verify / all folders into one", splits.verify.Median() / splits.folders.Median(), "",
              "<=", 1.5);
  PrintFigure("sender scan, 100,000 documents, process start included", folderDocuments / scan.Median(),
              "docs/s", ">=", 300000);
  PrintFigure("open + folder scan, 100,000 documents in 2,000 folders", info.Median(), "s", "<", 0.2);
  // On a machine busy with other work the wall times wait for a core; the
  // CPU times do not, and show what an idle core would give.
  std::printf(
      "  by CPU time: sender scan %.0f docs/s, open + folder scan %.2f s, split (c) %.2f s "
      "against SQLite's copy %.2f s (%.2f)\n",
      folderDocuments / scan.MedianCpu(), info.MedianCpu(), splits.folders.MedianCpu(), sqlite.MedianCpu(),
      splits.folders.MedianCpu() / sqlite.MedianCpu());
  if (!o.huge.empty()) RunLarge(o, folderRatio, splits.folders.PeakKb());
  std::printf("split/copy ratio: %.2f\n", splits.folders.Median() / sqlite.Median());
  return 0;
}
