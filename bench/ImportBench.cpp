// The import benchmark for sources as real archives hold them: a tree of
// mbox files with the separators real files write (without a date, without
// the blank line before them, CRLF, blank lines at the start), a stray
// message file, an mbox in a plain subfolder and a Maildir with flags; an
// mbox holding one message of about 100 MB; and, when the mail benchmark has
// made it, its generated mbox of about 1 GB. Each import is repeated; it
// prints min and median, the ratio to a plain copy of the same bytes in the
// same run, and the peak memory against its bound: 64 MB plus twice the
// largest message. It also checks that every message was imported.
//
// Usage: tessaro-import-bench BIN_DIR WORK_DIR [ROUNDS] [GENERATED_MBOX]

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
  double cpuSeconds = 0;  // user + system: a busy machine stretches wall time, not this
  std::string report;
};

struct Fixture {
  std::string name;
  fs::path source;
  std::uint64_t messages = 0;      // how many the import must read
  std::uint64_t largestBytes = 0;  // the largest message
};

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs a program; its standard output is kept in `report`.
Run RunProgram(const std::vector<std::string>& args, const fs::path& output) {
  const ChildRun child = RunChild(args, output.string());
  Run run{child.seconds, child.peakKb / 1024.0, child.cpuSeconds, std::string()};
  std::ifstream in(output);
  run.report.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (child.exitCode != 0) {
    std::fprintf(stderr, "%s %s failed (exit %d)\n%s", args[0].c_str(), args[1].c_str(), child.exitCode,
                 run.report.c_str());
    std::exit(1);
  }
  return run;
}

// Reads every file of `from` in 1 MiB blocks and writes it, flushed to disk.
double PlainCopy(const fs::path& from, const fs::path& to) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<fs::path> files;
  if (fs::is_regular_file(from)) {
    files.push_back(from);
  } else {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::vector<char> buffer(1 << 20);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (const fs::path& file : files) {
    const int in = open(file.c_str(), O_RDONLY);
    for (ssize_t got; (got = read(in, buffer.data(), buffer.size())) > 0;)
      if (write(out, buffer.data(), static_cast<std::size_t>(got)) != got) std::exit(1);
    close(in);
  }
  fsync(out);
  close(out);
  fs::remove(to);
  return Seconds(start);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string Message(int index, const std::string& extraHeaders, std::size_t bodyBytes) {
  std::string body;
  const std::string line = "Text of message " + std::to_string(index) + ", a line of an ordinary body.\n";
  while (body.size() < bodyBytes) body += line;
  return "From: Sender " + std::to_string(index % 40) + " <s" + std::to_string(index % 40) +
         "@example.com>\nTo: jana@example.com\nSubject: message " + std::to_string(index) +
         "\nDate: Mon, 5 Jan 2015 10:00:00 +0000\nMessage-ID: <" + std::to_string(index) +
         "@bench.example>\n" + extraHeaders + "\n" + body;
}

std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// About `megabytes` of mail in the layouts and separators real archives have.
Fixture RealWorldTree(const fs::path& root, std::uint64_t megabytes) {
  Fixture fixture{"real-world tree", root, 0, 0};
  const std::string dated = "From s@example.com Mon Jan  5 10:00:00 2015\n";
  std::string plain, dateless, noBlank, crlf;
  int index = 0;
  const auto next = [&](const std::string& extra) {
    const std::string message = Message(index, extra, 2000 + static_cast<std::size_t>(index % 17) * 900);
    ++index;
    ++fixture.messages;
    fixture.largestBytes = std::max<std::uint64_t>(fixture.largestBytes, message.size());
    return message;
  };
  const std::uint64_t quarter = megabytes * 1024 * 1024 / 4;
  while (plain.size() < quarter) plain += dated + next("Status: RO\nX-Status: A\n") + "\n";
  while (dateless.size() < quarter / 2) dateless += "From s@example.com\n" + next("") + "\n";
  while (noBlank.size() < quarter / 2) noBlank += dated + next("X-Mozilla-Status: 0001\n");
  while (crlf.size() < quarter / 2) crlf += Crlf(dated + next("") + "\n");
  Write(root / "Inbox", "\n" + plain);
  Write(root / "Archive", dateless);
  Write(root / "Archive.sbd" / "2019", noBlank);
  Write(root / "old" / "Sent Items", crlf);
  Write(root / "stray.eml", next(""));
  for (int i = 0; i < 2000; ++i) {
    static const char* const kFlags[] = {"S", "RS", "FS", "", "PS"};
    Write(root / "maildir" / "cur" / (std::to_string(i) + ".bench:2," + kFlags[i % 5]), next(""));
  }
  return fixture;
}

// Small messages around one of about 100 MB (a base64 attachment).
Fixture LargeMessage(const fs::path& path) {
  Fixture fixture{"one 100 MB message", path, 0, 0};
  std::ofstream out(path, std::ios::binary);
  const std::string separator = "From s@example.com Mon Jan  5 10:00:00 2015\n";
  for (int i = 0; i < 20; ++i) {
    out << separator << Message(i, "", 3000) << "\n";
    ++fixture.messages;
  }
  std::string large =
      Message(100, "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n", 0) +
      "--b\nContent-Type: text/plain\n\nSee the file.\n--b\nContent-Type: application/octet-stream\n"
      "Content-Disposition: attachment; filename=large.bin\nContent-Transfer-Encoding: base64\n\n";
  std::string line(76, 'A');
  for (std::size_t i = 0; i < line.size(); ++i) line[i] = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo"[i % 35];
  line += "\n";
  while (large.size() < 100u * 1024 * 1024) large += line;
  large += "--b--\n";
  out << separator << large << "\n";
  ++fixture.messages;
  fixture.largestBytes = large.size();
  for (int i = 20; i < 40; ++i) {
    out << separator << Message(i, "", 3000) << "\n";
    ++fixture.messages;
  }
  return fixture;
}

// The generated mbox of the mail benchmark: its separators are all alike.
Fixture GeneratedMbox(const fs::path& path) {
  Fixture fixture{"generated mbox", path, 0, 0};
  std::ifstream in(path, std::ios::binary);
  std::uint64_t start = 0, offset = 0;
  for (std::string line; std::getline(in, line); offset += line.size() + 1) {
    if (line.compare(0, 5, "From ") != 0) continue;
    if (fixture.messages > 0) fixture.largestBytes = std::max(fixture.largestBytes, offset - start);
    start = offset;
    ++fixture.messages;
  }
  fixture.largestBytes = std::max(fixture.largestBytes, offset - start);
  return fixture;
}

std::uint64_t Number(const std::string& report, const std::string& key) {
  const std::size_t at = report.find("\"" + key + "\": ");
  return at == std::string::npos ? 0 : std::stoull(report.substr(at + key.size() + 4));
}

// The import refuses to overwrite its database or the manifest beside it.
void RemoveImport(const fs::path& work) {
  fs::remove(work / "import.nsf");
  fs::remove(work / "import.nsf.manifest.jsonl");
}

bool Measure(const std::string& store, const fs::path& work, const Fixture& fixture, int rounds) {
  std::vector<double> copies, imports, peaks, copyCpu, importCpu;
  Run last;
  for (int round = 0; round < rounds; ++round) {
    RemoveImport(work);
    const double cpuBefore = OwnCpuSeconds();
    copies.push_back(PlainCopy(fixture.source, work / "copy"));
    copyCpu.push_back(OwnCpuSeconds() - cpuBefore);
    last = RunProgram({store, "import", (work / "import.nsf").string(), fixture.source.string(), "--json"},
                      work / "report.json");
    imports.push_back(last.seconds);
    importCpu.push_back(last.cpuSeconds);
    peaks.push_back(last.peakMb);
  }
  RemoveImport(work);
  const double largestMb = static_cast<double>(fixture.largestBytes) / (1024 * 1024);
  const double bound = 64 + 2 * largestMb;
  const double peak = *std::max_element(peaks.begin(), peaks.end());
  const std::uint64_t read = Number(last.report, "messagesRead");
  const bool complete = last.report.find("\"complete\": true") != std::string::npos;
  const double ratio = Median(imports) / Median(copies);
  std::printf(
      "%-20s import min %6.2f s  median %6.2f s  plain copy median %5.2f s  ratio %5.2f (target <= 4)  %s\n",
      fixture.name.c_str(), *std::min_element(imports.begin(), imports.end()), Median(imports),
      Median(copies), ratio, ratio <= 4 ? "met" : "NOT MET");
  std::printf("%-20s cpu median: import %5.2f s, plain copy %5.2f s, ratio %5.2f\n", "", Median(importCpu),
              Median(copyCpu), Median(importCpu) / std::max(Median(copyCpu), 1e-3));
  std::printf("%-20s peak %7.1f MB (target <= %.1f MB: 64 MB + 2 x %.1f MB largest message)  %s\n", "", peak,
              bound, largestMb, peak <= bound ? "met" : "NOT MET");
  std::printf("%-20s messages read %llu of %llu, complete: %s\n", "", static_cast<unsigned long long>(read),
              static_cast<unsigned long long>(fixture.messages), complete ? "yes" : "NO");
  return read == fixture.messages && complete;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tessaro-import-bench BIN_DIR WORK_DIR [ROUNDS] [GENERATED_MBOX]\n");
    return 2;
  }
  const std::string store = std::string(argv[1]) + "/tessaro-store";
  const fs::path work = argv[2];
  const int rounds = argc > 3 ? std::stoi(argv[3]) : 3;
  fs::create_directories(work);
  // Made anew each run (a few seconds): the counts below come from making them.
  std::vector<Fixture> fixtures;
  fs::remove_all(work / "tree");
  fixtures.push_back(RealWorldTree(work / "tree", 100));
  fixtures.push_back(LargeMessage(work / "large.mbox"));
  if (argc > 4 && fs::exists(argv[4])) fixtures.push_back(GeneratedMbox(argv[4]));
  std::printf("import benchmark, %d rounds each (the machine may be busy: compare ratios within one run)\n",
              rounds);
  bool all = true;
  for (const Fixture& fixture : fixtures) all = Measure(store, work, fixture, rounds) && all;
  return all ? 0 : 1;
}
