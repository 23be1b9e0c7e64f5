// The mail benchmark: imports a generated mbox of about 1 GB with
// `tessaro-store import` and exports it again with `export --format mbox`,
// against a plain copy of the same file in the same run. Each timing is
// repeated; it prints min and median, the ratios of the medians and each
// command's peak memory.
//
// Usage: tessaro-mail-bench BIN_DIR WORK_DIR [MB] [ROUNDS]

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace fs = std::filesystem;

namespace {

struct Run {
  double seconds = 0;
  double peakMb = 0;
  double cpuSeconds = 0;  // user + system
};

// Deterministic numbers for the generated mail.
class Numbers {
 public:
  // SplitMix64: a step of the state followed by shifts and multiplications that mix its bits. The
  // unsigned overflow is intended.
  std::uint64_t Next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Both ends are included: for 1 and 5 the remainder is 0 to 4 and the result 1 to 5. high must
  // not be below low; high = low - 1 would divide by zero.
  int Between(int low, int high) {
    return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }

 private:
  // The fixed start gives the same sequence on each run. Another value, or an added or removed
  // draw, changes the generated mail from there on.
  std::uint64_t state_ = 42;
};

const char* const kWords[] = {"invoice",  "meeting", "project",  "budget",   "report", "schedule", "Friday",
                              "customer", "review",  "the",      "we",       "will",   "send",     "update",
                              "Müller",   "Grüße",   "delivery", "contract", "server", "question", "and"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

std::string Words(Numbers& numbers, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    // Words 12, 24 and so on, counted from 0, start a new line, so a line holds at most 12 words.
    if (i > 0) text += (i % 12 == 0) ? "\n" : " ";
    text += kWords[numbers.Next() % (sizeof kWords / sizeof kWords[0])];
  }
  return text + "\n";
}

std::string Base64Lines(Numbers& numbers, int bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // 57 raw bytes make 76 base64 characters (57 / 3 * 4), so no line needs padding. `bytes` counts
  // raw bytes and is rounded up to whole lines: 100 gives two lines, standing for 114.
  for (int written = 0; written < bytes; written += 57) {
    for (int i = 0; i < 76; ++i) text += kAlphabet[numbers.Next() % 64];
    text += "\n";
  }
  return text;
}

// Builds one message from the shared number sequence, so its content depends on all messages made
// before it. Each variant ends in a newline, which Generate needs to find the last line.
std::string MakeMessage(Numbers& numbers, int index) {
  const int sender = numbers.Between(1, 60);
  const int year = numbers.Between(2015, 2024), month = numbers.Between(1, 12), day = numbers.Between(1, 28);
  char date[128];
  std::snprintf(date, sizeof date, "%s, %d %s %d %02d:%02d:%02d +0100", kDays[numbers.Next() % 7], day,
                kMonths[month - 1], year, numbers.Between(0, 23), numbers.Between(0, 59),
                numbers.Between(0, 59));
  std::string header =
      "From: Sender " + std::to_string(sender) + " <sender" + std::to_string(sender) +
      "@example.com>\nTo: Jana Novak <jana@example.com>\nSubject: =?utf-8?q?Gr=C3=BC=C3=9Fe?= " +
      std::to_string(index) + "\nDate: " + date + "\nMessage-ID: <" + std::to_string(index) +
      "@bench.example>\nMIME-Version: 1.0\n";
  // The closing line starts with "From ", so every message has at least one line that must be
  // quoted in the mbox and restored by the export.
  const std::string text = Words(numbers, numbers.Between(300, 4000)) + "From the desk of the sender\n";
  // One draw in five, on average, goes on to the variant with an attachment.
  if (numbers.Between(1, 5) != 1) return header + "Content-Type: text/plain; charset=utf-8\n\n" + text;
  return header + "Content-Type: multipart/mixed; boundary=\"b" + std::to_string(index) + "\"\n\n--b" +
         std::to_string(index) + "\nContent-Type: text/plain; charset=utf-8\n\n" + text + "--b" +
         std::to_string(index) +
         "\nContent-Type: application/pdf\nContent-Disposition: attachment; filename=\"doc" +
         std::to_string(index) + ".pdf\"\nContent-Transfer-Encoding: base64\n\n" +
         Base64Lines(numbers, numbers.Between(20'000, 150'000)) + "--b" + std::to_string(index) + "--\n";
}

// Writes the mbox as mboxrd: "From " lines in bodies quoted.
void Generate(const fs::path& path, std::uint64_t megabytes) {
  std::ofstream out(path, std::ios::binary);
  Numbers numbers;
  std::uint64_t written = 0;
  // The size is checked between messages, so the file ends with a whole message and may exceed the
  // target by part of one.
  for (int index = 0; written < megabytes * 1024 * 1024; ++index) {
    std::string message = MakeMessage(numbers, index);
    std::string quoted = "From sender@example.com Mon Jan  5 10:00:00 2015\n";
    std::size_t start = 0;
    while (start < message.size()) {
      // Relies on the message ending in a newline. Otherwise find would return npos, adding 1
      // would wrap to 0, and the loop would lose its place.
      const std::size_t end = message.find('\n', start) + 1;
      const std::string_view line(message.data() + start, end - start);
      const std::size_t marks = line.find_first_not_of('>');
      // Lines that already have marks get one more: "From x" becomes ">From x", and ">From x"
      // becomes ">>From x". A reader can then remove exactly one mark and recover the original.
      if (marks != std::string_view::npos && line.compare(marks, 5, "From ") == 0) quoted += '>';
      quoted += line;
      start = end;
    }
    // The blank line that separates this message from the next "From " line.
    quoted += "\n";
    out << quoted;
    written += quoted.size();
  }
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ends the whole benchmark when the command fails, since the time of a failed run would distort
// the medians. args[1] is the subcommand, so at least two arguments are needed.
Run RunProgram(const std::vector<std::string>& args) {
  const ChildRun child = RunChild(args, "/dev/null");
  if (child.exitCode != 0) {
    std::fprintf(stderr, "%s failed (exit %d)\n", args[1].c_str(), child.exitCode);
    std::exit(1);
  }
  return {child.seconds, child.peakKb / 1024.0, child.cpuSeconds};
}

// Reads and writes in 1 MiB blocks and flushes to disk, as import and export do.
Run PlainCopy(const fs::path& from, const fs::path& to) {
  const auto start = std::chrono::steady_clock::now();
  const double cpuBefore = OwnCpuSeconds();
  const int in = open(from.c_str(), O_RDONLY);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char> buffer(1 << 20);
  for (ssize_t got; (got = read(in, buffer.data(), buffer.size())) > 0;) {
    if (write(out, buffer.data(), static_cast<std::size_t>(got)) != got) std::exit(1);
  }
  // Inside the timed span, so the copy is charged for reaching the disk and not just the page
  // cache.
  fsync(out);
  close(out);
  close(in);
  // The copy runs in this process, so its CPU time is a difference of two readings. Its peak stays
  // 0, which makes Print leave that column out.
  return {Seconds(start), 0, OwnCpuSeconds() - cpuBefore};
}

// Sorts its own copy, so the caller's values keep their round order. The list must not be empty;
// with an even count the upper middle value is taken, 3 out of 1, 2, 3, 4.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Needs at least one run. The rate divides `bytes` by the median time: 1000 MB in 4 s prints 250
// MB/s. Every row is given the mbox size, the export included.
void Print(const char* name, const std::vector<Run>& runs, double bytes) {
  std::vector<double> seconds, peaks, cpu;
  for (const Run& run : runs) {
    seconds.push_back(run.seconds);
    peaks.push_back(run.peakMb);
    cpu.push_back(run.cpuSeconds);
  }
  std::printf("%-24s min %7.2f s  median %7.2f s  %7.1f MB/s  cpu %6.2f s", name,
              *std::min_element(seconds.begin(), seconds.end()), Median(seconds),
              bytes / (1024 * 1024) / Median(seconds), Median(cpu));
  if (*std::max_element(peaks.begin(), peaks.end()) > 0)
    std::printf("  peak %6.1f MB", *std::max_element(peaks.begin(), peaks.end()));
  std::printf("\n");
}

bool SameFiles(const fs::path& a, const fs::path& b) {
  std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
  std::vector<char> x(1 << 20), y(1 << 20);
  while (first && second) {
    first.read(x.data(), static_cast<std::streamsize>(x.size()));
    second.read(y.data(), static_cast<std::streamsize>(y.size()));
    // gcount is compared first, so a shorter file is noticed at its last block and only bytes
    // actually read are compared.
    if (first.gcount() != second.gcount() || !std::equal(x.begin(), x.begin() + first.gcount(), y.begin()))
      return false;
  }
  // A file that could not be opened never reaches end of file, so it counts as different.
  return first.eof() && second.eof();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tessaro-mail-bench BIN_DIR WORK_DIR [MB] [ROUNDS]\n");
    return 2;
  }
  const std::string store = std::string(argv[1]) + "/tessaro-store";
  const fs::path work = argv[2];
  const std::uint64_t megabytes = argc > 3 ? std::stoull(argv[3]) : 1000;
  const int rounds = argc > 4 ? std::stoi(argv[4]) : 3;
  fs::create_directories(work);
  const fs::path mbox = work / "mail.mbox";
  // An existing mbox is reused whatever its size; the MB argument matters only when the file has
  // to be made. Rates and ratios therefore use the size found on disk.
  if (!fs::exists(mbox)) Generate(mbox, megabytes);
  const double bytes = static_cast<double>(fs::file_size(mbox));

  std::vector<Run> copies, imports, exports;
  std::vector<double> storeBytes;
  bool identical = true;
  for (int round = 0; round < rounds; ++round) {
    // Leftovers go before every round, since the import refuses to overwrite its database or the
    // manifest beside it.
    fs::remove(work / "copy.mbox");
    fs::remove(work / "mail.nsf");
    fs::remove(work / "mail.nsf.manifest.jsonl");
    fs::remove_all(work / "out");
    copies.push_back(PlainCopy(mbox, work / "copy.mbox"));
    fs::remove(work / "copy.mbox");
    imports.push_back(RunProgram({store, "import", (work / "mail.nsf").string(), mbox.string()}));
    storeBytes.push_back(static_cast<double>(fs::file_size(work / "mail.nsf")));
    exports.push_back(RunProgram({store, "export", (work / "mail.nsf").string(), "--to",
                                  (work / "out").string(), "--format", "mbox"}));
    // Once a round differs the result stays false, and later rounds skip the comparison.
    identical = identical && SameFiles(mbox, work / "out" / "mail");
  }
  std::printf("mbox %.1f MB; %d rounds (copy, import, export in turn)\n", bytes / (1024 * 1024), rounds);
  Print("(a) plain copy", copies, bytes);
  Print("(b) import", imports, bytes);
  Print("(c) export --format mbox", exports, bytes);
  std::vector<double> copy, import, exported, copyCpu, importCpu, exportCpu;
  double importPeak = 0, exportPeak = 0;
  for (int i = 0; i < rounds; ++i) {
    copy.push_back(copies[i].seconds);
    import.push_back(imports[i].seconds);
    exported.push_back(exports[i].seconds);
    copyCpu.push_back(copies[i].cpuSeconds);
    importCpu.push_back(imports[i].cpuSeconds);
    exportCpu.push_back(exports[i].cpuSeconds);
    // Memory is judged by the worst round, while times are judged by their median.
    importPeak = std::max(importPeak, imports[i].peakMb);
    exportPeak = std::max(exportPeak, exports[i].peakMb);
  }
  const auto verdict = [](bool met) { return met ? "met" : "NOT MET"; };
  // A ratio of medians, not a median of per-round ratios: 6 s against 2 s gives 3.00, which meets
  // the import target of 4.
  const double importRatio = Median(import) / Median(copy), exportRatio = Median(exported) / Median(copy);
  const double sizeRatio = Median(storeBytes) / bytes;
  std::printf("import / plain copy: %5.2f (target <= 4)  %s   (CPU time: import %.2f s, copy %.2f s)\n",
              importRatio, verdict(importRatio <= 4), Median(importCpu), Median(copyCpu));
  std::printf("export / plain copy: %5.2f (target <= 2)  %s   (CPU time: export %.2f s)\n", exportRatio,
              verdict(exportRatio <= 2), Median(exportCpu));
  std::printf("imported store / mbox: %5.2f (target <= 1.2)  %s   (%.1f MB for %.1f MB)\n", sizeRatio,
              verdict(sizeRatio <= 1.2), Median(storeBytes) / (1024 * 1024), bytes / (1024 * 1024));
  // The generated messages are at most about 0.3 MB, so the target is 64 MB and a little.
  constexpr double kPeakTarget = 64 + 2 * 0.3;
  std::printf("peak memory of import: %5.1f MB (target <= %.1f MB: 64 MB + twice the largest message)  %s\n",
              importPeak, kPeakTarget, verdict(importPeak <= kPeakTarget));
  std::printf("peak memory of export: %5.1f MB (target <= %.1f MB)  %s\n", exportPeak, kPeakTarget,
              verdict(exportPeak <= kPeakTarget));
  std::printf("by CPU time (load does not stretch it): import / copy %.2f, export / copy %.2f\n",
              Median(importCpu) / Median(copyCpu), Median(exportCpu) / Median(copyCpu));
  std::printf("export equals the source byte for byte: %s\n", identical ? "yes" : "NO");
  // Only the byte comparison decides the exit code; a missed target is printed but does not fail
  // the run.
  return identical ? 0 : 1;
}
