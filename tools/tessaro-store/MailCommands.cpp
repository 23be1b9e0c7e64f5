/*
 * Carries out the import and export commands from argument list to exit status. Both parse and
 * check their arguments first, tune the allocator, run the mail library with a progress callback,
 * and print a text or JSON report. Import also sets up a new store and a manifest, and feeds the
 * manifest through a second callback. Errors in the arguments are thrown as ToolError, while
 * messages that could not be handled are counted in the report and turn the status into kPartial.
 */
#include "MailCommands.h"

#include <malloc.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonObject>
#include <chrono>
#include <map>

#include "CommandLine.h"
#include "ImportManifest.h"
#include "MailDesign.h"
#include "MailReport.h"
#include "NewStore.h"
#include "ToolError.h"
#include "mail/MailError.h"
#include "mail/MailExporter.h"
#include "mail/MailImporter.h"
#include "mail/MailSource.h"

namespace {

const std::string kImportUsage =
    "tessaro-store import FILE SOURCE[=FOLDER]... [--format auto|mbox|maildir|eml] [--strip-prefix TEXT] "
    "[--json]";
const std::string kExportUsage = "tessaro-store export FILE --to DIR --format mbox|maildir|eml [--json]";

// A missing option counts as "auto", which is in the table. The error branch is therefore reached
// only with a name given, and can dereference it.
mail::MailFormat SourceFormat(const std::optional<std::string>& name) {
  static const std::map<std::string, mail::MailFormat> formats = {{"auto", mail::MailFormat::Auto},
                                                                  {"mbox", mail::MailFormat::Mbox},
                                                                  {"maildir", mail::MailFormat::Maildir},
                                                                  {"eml", mail::MailFormat::Eml}};
  const auto found = formats.find(name.value_or("auto"));
  if (found == formats.end())
    throw ToolError::Usage("--format is auto, mbox, maildir or eml, not \"" + *name + "\"");
  return found->second;
}

// Unlike SourceFormat there is no default: an export has no input format to detect, so the caller
// must choose.
mail::ExportFormat TargetFormat(const std::optional<std::string>& name) {
  if (!name) throw ToolError::Usage("export needs --format mbox|maildir|eml; usage: " + kExportUsage);
  if (*name == "mbox") return mail::ExportFormat::Mbox;
  if (*name == "maildir") return mail::ExportFormat::Maildir;
  if (*name == "eml") return mail::ExportFormat::Eml;
  throw ToolError::Usage("--format is mbox, maildir or eml, not \"" + *name + "\"");
}

// Progress on a terminal, at most once a second.
class Progress {
 public:
  // The terminal test looks at the process's standard error, not at the stream passed in. When
  // that is redirected, Show does nothing.
  explicit Progress(std::ostream& err) : err_(err), shown_(isatty(STDERR_FILENO) != 0) {}
  ~Progress() {
    // The progress line is rewritten in place with "\r" and has no newline of its own, so one is
    // added here if anything was printed.
    if (printed_) err_ << "\n";
  }
  void Show(std::uint64_t messages, std::uint64_t bytes, const char* verb) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    // `last_` starts at construction, so a run shorter than a second prints no progress at all.
    if (now - last_ < std::chrono::seconds(1)) return;
    last_ = now;
    printed_ = true;
    // Whole megabytes, rounded down: 1,572,864 bytes show as 1 MB. The flush is needed because no
    // newline ends the text.
    err_ << "\r" << messages << " messages " << verb << " (" << bytes / (1024 * 1024) << " MB)" << std::flush;
  }

 private:
  std::ostream& err_;
  bool shown_;
  bool printed_ = false;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Messages come and go in buffers of up to a few megabytes. Kept on the heap
// for the next message, rather than mapped and unmapped each time, they cost
// no page faults (which took a fifth of an import's time). Larger ones are
// mapped and given back at once: kept, a message of 100 MB left the buffers
// it grew through resident beside the next one.
void KeepLargeBuffers() {
  // Requests of 4 MiB and more are mapped on their own; smaller ones come from the heap, whose
  // free top is given back once it exceeds 16 MiB. Setting these also stops glibc from adjusting
  // the thresholds by itself.
  mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
}

}  // namespace

int MailCommands::Import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const CommandLine line(args, {"format", "strip-prefix"}, {"json"});
  // At least two are needed: the database to make, then one or more sources.
  if (line.Positionals().size() < 2) throw ToolError::Usage("missing arguments; usage: " + kImportUsage);
  const mail::MailFormat format = SourceFormat(line.Value("format"));
  const std::string& path = line.Positionals()[0];
  std::vector<mail::MailSource> sources;
  try {
    // Every source is checked before the database is made.
    for (std::size_t i = 1; i < line.Positionals().size(); ++i) {
      // Splits SOURCE=FOLDER into its parts. The format and prefix options apply to all sources
      // alike.
      const auto [source, folder] = mail::MailSource::SplitFolderArgument(line.Positionals()[i]);
      sources.push_back(mail::MailSource::Open(source, format,
                                               {folder, line.Value("strip-prefix").value_or(std::string())}));
    }
  } catch (const mail::MailError& error) {
    throw ToolError::Failure(error.what());
  }
  KeepLargeBuffers();
  NewStore output(path);
  QJsonArray sourceArguments;
  // The arguments are recorded as typed, with any =FOLDER part, not as split above.
  for (std::size_t i = 1; i < line.Positionals().size(); ++i)
    sourceArguments.append(QString::fromStdString(line.Positionals()[i]));
  ImportManifest manifest(path, sources,
                          {{"sources", sourceArguments},
                           {"format", QString::fromStdString(line.Value("format").value_or("auto"))},
                           {"stripPrefix", QString::fromStdString(line.Value("strip-prefix").value_or(""))}});
  // The design has to be written first, because the importer is given the note IDs of its views
  // and folders by name.
  mail::MailImporter importer(output.Writer(), MailDesign::Write(output.Writer()));
  // The callbacks hold references to `manifest` and `progress`, so both must stay alive while the
  // importer runs.
  importer.OnImported([&](const mail::ImportedMessage& message) { manifest.Add(message); });
  Progress progress(err);
  importer.OnMessage([&](const mail::ImportReport& report) {
    progress.Show(report.messagesRead, report.bytesRead, "read");
  });
  for (const mail::MailSource& source : sources) importer.Import(source);
  // The store is finished before the manifest. If finishing the store throws, the manifest's
  // Finish is not reached.
  output.Finish();
  manifest.Finish();
  const mail::ImportReport& report = importer.Report();
  if (line.Flag("json")) {
    MailReport::ImportJson(out, path, manifest.Path(), report);
  } else {
    MailReport::ImportText(out, path, manifest.Path(), report);
  }
  // The report is already out at this point, so a partial import still prints it in full. The
  // notices below go to the error stream and leave JSON output undisturbed.
  if (report.Complete()) return 0;
  if (!report.refused.empty()) {
    err << "tessaro-store: " << report.refused.size() << " of " << report.messagesRead
        << " messages could not be read and were left out (listed in the report)\n";
  }
  if (!report.passedOver.empty()) {
    err << "tessaro-store: " << report.passedOver.size()
        << " files of the sources were not imported (listed in the report)\n";
  }
  return kPartial;
}

int MailCommands::Export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const CommandLine line(args, {"to", "format"}, {"json"});
  line.ExpectPositionals(1, kExportUsage);
  const std::optional<std::string> directory = line.Value("to");
  if (!directory) throw ToolError::Usage("export needs --to DIR; usage: " + kExportUsage);
  const mail::ExportFormat format = TargetFormat(line.Value("format"));
  const std::string& path = line.Positionals()[0];
  KeepLargeBuffers();
  Progress progress(err);
  mail::ExportReport report;
  try {
    // The callback gets the running totals, while the final report is the return value.
    report = mail::MailExporter::Export(path, *directory, format, [&](const mail::ExportReport& sofar) {
      progress.Show(sofar.messagesWritten, sofar.bytesWritten, "written");
    });
  } catch (const mail::MailError& error) {
    throw ToolError::Failure(error.what());
  }
  if (line.Flag("json")) {
    // The format can be dereferenced because TargetFormat has already thrown if it was absent.
    MailReport::ExportJson(out, path, *directory, *line.Value("format"), report);
  } else {
    MailReport::ExportText(out, *directory, report);
  }
  if (report.Complete()) return 0;
  err << "tessaro-store: " << report.failed.size() << " documents could not be read and were not exported\n";
  return kPartial;
}
