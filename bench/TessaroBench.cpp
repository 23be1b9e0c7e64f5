// Measures the splits against what the disk and SQLite itself manage on the
// same mailbox, in one run:
//   (a) a plain copy of the source file,
//   (b) SQLite's own copy of the same tables into an empty file
//       (ATTACH + INSERT ... SELECT, same page size and journal mode),
//   (c) tessaro-split --mode folders of every folder,
//   (d) tessaro-split --mode size with 100 MB parts,
//   (e) the sender scan over every folder of a 20,000-mail mailbox.
// Prints wall times, MB/s, documents/s, peak memory and the ratios; the last
// line is "split/copy ratio: R" with R = c / b.
//
// Usage: tessaro-bench BIN_DIR BIG_MAILBOX SMALL_MAILBOX WORK_DIR

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;

namespace {

struct Measure {
  double seconds = 0;
  long peakKb = 0;
  int exitCode = 0;
};

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs a program and measures its wall time and peak resident memory.
Measure RunProgram(const std::vector<std::string>& args, const std::string& stdoutPath) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Measure m;
  const double start = Now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    m.exitCode = -1;
    return m;
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  m.seconds = Now() - start;
  m.peakKb = usage.ru_maxrss;
  m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  posix_spawn_file_actions_destroy(&actions);
  return m;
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

// SQLite copying every table of `source` into a new file with the same page
// size and journal mode, in one transaction, then syncing it.
Measure SqliteCopy(const std::string& source, const std::string& target) {
  fs::remove(target);
  const double start = Now();
  sqlite3* db = nullptr;
  Check(sqlite3_open(target.c_str(), &db), db, "open target");
  sqlite3* src = nullptr;
  Check(sqlite3_open_v2(source.c_str(), &src, SQLITE_OPEN_READONLY, nullptr), src, "open source");
  const std::string pageSize = QueryText(src, "PRAGMA page_size");
  const std::string journal = QueryText(src, "PRAGMA journal_mode");
  sqlite3_close(src);
  Check(sqlite3_exec(db, ("PRAGMA page_size=" + pageSize).c_str(), nullptr, nullptr, nullptr), db, "page size");
  Check(sqlite3_exec(db, ("PRAGMA journal_mode=" + journal).c_str(), nullptr, nullptr, nullptr), db, "journal");
  Check(sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr), db, "sync");
  Check(sqlite3_exec(db, ("ATTACH DATABASE 'file:" + source + "?mode=ro' AS src").c_str(), nullptr, nullptr, nullptr),
        db, "attach");
  Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
  sqlite3_stmt* tables = nullptr;
  Check(sqlite3_prepare_v2(db, "SELECT name, sql FROM src.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'",
                           -1, &tables, nullptr),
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
  FILE* file = std::fopen(target.c_str(), "rb");
  fsync(fileno(file));
  std::fclose(file);
  Measure m;
  m.seconds = Now() - start;
  return m;
}

Measure PlainCopy(const std::string& source, const std::string& target) {
  fs::remove(target);
  const double start = Now();
  fs::copy_file(source, target);
  FILE* file = std::fopen(target.c_str(), "rb");
  fsync(fileno(file));
  std::fclose(file);
  Measure m;
  m.seconds = Now() - start;
  return m;
}

long DocumentCount(const std::string& mailbox) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(mailbox.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  const std::string count = QueryText(db, "SELECT count(*) FROM note WHERE class = 1");
  sqlite3_close(db);
  return count.empty() ? 0 : std::stol(count);
}

void Print(const char* name, const Measure& m, double megabytes, long documents) {
  std::printf("%-34s %8.2f s %9.1f MB/s %10.0f docs/s", name, m.seconds, megabytes / m.seconds,
              documents / m.seconds);
  if (m.peakKb) std::printf("   peak %6.1f MB", m.peakKb / 1024.0);
  if (m.exitCode) std::printf("   EXIT %d", m.exitCode);
  std::printf("\n");
}

void FreshDir(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: tessaro-bench BIN_DIR BIG_MAILBOX SMALL_MAILBOX WORK_DIR\n");
    return 2;
  }
  const fs::path bin = argv[1], big = argv[2], small = argv[3], work = argv[4];
  const std::string split = (bin / "tessaro-split").string();
  FreshDir(work);
  const double megabytes = static_cast<double>(fs::file_size(big)) / (1024 * 1024);
  const long documents = DocumentCount(big.string());
  std::printf("mailbox: %s, %.1f MB, %ld documents\n\n", big.c_str(), megabytes, documents);

  const Measure plain = PlainCopy(big.string(), (work / "plain-copy.nsf").string());
  Print("(a) plain file copy", plain, megabytes, documents);
  const Measure sqlite = SqliteCopy(big.string(), (work / "sqlite-copy.nsf").string());
  Print("(b) SQLite copy of the tables", sqlite, megabytes, documents);
  fs::remove(work / "plain-copy.nsf");
  fs::remove(work / "sqlite-copy.nsf");

  FreshDir(work / "folders");
  const Measure folders = RunProgram({split, "--mode", "folders", big.string(), (work / "folders").string()},
                                     (work / "folders.out").string());
  Print("(c) split: all folders into one", folders, megabytes, documents);
  fs::remove_all(work / "folders");

  FreshDir(work / "size");
  const Measure size = RunProgram(
      {split, "--mode", "size", "--size", "100", "--unit", "MB", big.string(), (work / "size").string()},
      (work / "size.out").string());
  Print("(d) split: by size, 100 MB parts", size, megabytes, documents);
  fs::remove_all(work / "size");

  const long smallDocuments = DocumentCount(small.string());
  const Measure senders =
      RunProgram({split, "--list-senders", small.string()}, (work / "senders.out").string());
  std::printf("(e) sender scan, %ld documents       %8.2f s %10.0f docs/s   peak %6.1f MB\n", smallDocuments,
              senders.seconds, smallDocuments / senders.seconds, senders.peakKb / 1024.0);

  std::printf("\nfolders split / plain copy:  %.2f\n", folders.seconds / plain.seconds);
  std::printf("size split / SQLite copy:    %.2f   (target <= 2.2)\n", size.seconds / sqlite.seconds);
  std::printf("peak memory of (c):          %.1f MB (target <= 200)\n", folders.peakKb / 1024.0);
  std::printf("sender scan of (e):          %.2f s (target < 1 s)\n", senders.seconds);
  std::printf("split/copy ratio: %.2f\n", folders.seconds / sqlite.seconds);
  return 0;
}
