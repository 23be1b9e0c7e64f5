/*
 * Presents the results of an import or an export, each as lines of text or as one JSON object. The
 * public functions write the totals themselves and pass lists to the helpers above them, which
 * have a text and a JSON form. The text form leaves out what is empty, while the JSON form writes
 * each key even for an empty list or a zero. Nothing is computed here beyond list sizes and one
 * sum, so the figures are those of the report passed in.
 */
#include "MailReport.h"

#include "JsonWriter.h"

namespace {

// Needs an object open in `json`, to which it adds one key. An empty list still gives the key with
// an empty array, so readers need not test for it.
void Problems(JsonWriter& json, const char* key, const std::vector<mail::MessageProblem>& problems) {
  json.Key(key).BeginArray();
  for (const mail::MessageProblem& problem : problems) {
    json.BeginObject();
    json.Key("position").String(problem.position);
    json.Key("reason").String(problem.reason);
    json.EndObject();
  }
  json.EndArray();
}

// Differs from Problems in naming the position "path", because these entries stand for whole files
// rather than messages within one.
void PassedOver(JsonWriter& json, const std::vector<mail::MessageProblem>& files) {
  json.Key("passedOver").BeginArray();
  for (const mail::MessageProblem& file : files) {
    json.BeginObject();
    json.Key("path").String(file.position);
    json.Key("reason").String(file.reason);
    json.EndObject();
  }
  json.EndArray();
}

void SourceFiles(JsonWriter& json, const std::vector<mail::SourceFileReport>& files) {
  json.Key("files").BeginArray();
  for (const mail::SourceFileReport& file : files) {
    json.BeginObject();
    json.Key("path").String(file.path);
    json.Key("messagesRead").Number(file.messagesRead);
    json.Key("documentsMade").Number(file.documentsMade);
    json.Key("duplicatesMerged").Number(file.duplicatesMerged);
    // Nested inside the file's own object, so each file carries the messages left out of it.
    Problems(json, "leftOut", file.leftOut);
    json.Key("flagsMapped").Number(file.flagsMapped);
    json.Key("datesFromHeader").Number(file.datesFromHeader);
    json.Key("datesFromSeparator").Number(file.datesFromSeparator);
    json.Key("datesFromFileTime").Number(file.datesFromFileTime);
    json.Key("suspectDates").Number(file.suspectDates);
    json.EndObject();
  }
  json.EndArray();
}

// Prints one line per problem and nothing for an empty list. The label may bring its own
// indentation: "    left out" with position "a.mbox" and reason "too large" gives "    left out:
// a.mbox: too large".
void ProblemLines(std::ostream& out, const char* label, const std::vector<mail::MessageProblem>& problems) {
  for (const mail::MessageProblem& problem : problems)
    out << label << ": " << problem.position << ": " << problem.reason << "\n";
}

void SourceFileLines(std::ostream& out, const std::vector<mail::SourceFileReport>& files) {
  for (const mail::SourceFileReport& file : files) {
    out << "  " << file.path << ": " << file.messagesRead << " messages, " << file.documentsMade
        << " documents, " << file.duplicatesMerged << " duplicates merged, " << file.leftOut.size()
        << " left out, " << file.flagsMapped << " with flags; dates: " << file.datesFromHeader
        << " from the Date header, " << file.datesFromSeparator << " from the separator, "
        << file.datesFromFileTime << " from the file's time, " << file.suspectDates
        << " before 1990 or in the future\n";
    // Four spaces set these lines under the file's line, which starts with two.
    ProblemLines(out, "    left out", file.leftOut);
  }
}

}  // namespace

// Goes from the general to the particular: totals, manifest path, a line for each source file,
// then the problems one by one. The totals line gives only the number refused, and the reasons
// follow further down.
void MailReport::ImportText(std::ostream& out, const std::string& database, const std::string& manifest,
                            const mail::ImportReport& report) {
  out << database << ": " << report.messagesRead << " messages read, " << report.documentsMade
      << " documents made, " << report.duplicatesMerged << " duplicates merged, " << report.foldersMade
      << " folders, " << report.refused.size() << " refused\n";
  out << "Manifest: " << manifest << "\n";
  SourceFileLines(out, report.files);
  ProblemLines(out, "refused", report.refused);
  // These messages are listed apart from the refused ones because they were imported.
  ProblemLines(out, "imported with faults, kept whole", report.damaged);
  for (const mail::MessageProblem& file : report.passedOver)
    out << "passed over: " << file.position << ": " << file.reason << "\n";
  // Printed only if at least one date came from somewhere other than the header. With 3 from
  // separators and 0 from file times the line appears and shows both numbers.
  if (report.datesFromSeparator + report.datesFromFileTime > 0) {
    out << "dates without a usable Date header: " << report.datesFromSeparator << " from the mbox separator, "
        << report.datesFromFileTime << " from the file's time\n";
  }
}

// Also gives the completeness flag and the bytes read, which the text form does not print.
void MailReport::ImportJson(std::ostream& out, const std::string& database, const std::string& manifest,
                            const mail::ImportReport& report) {
  JsonWriter json(out);
  json.BeginObject();
  json.Key("database").String(database);
  json.Key("manifest").String(manifest);
  // The same test decides the exit status in MailCommands::Import, so true here goes with status 0
  // and false with 3.
  json.Key("complete").Bool(report.Complete());
  json.Key("messagesRead").Number(report.messagesRead);
  json.Key("documentsMade").Number(report.documentsMade);
  json.Key("duplicatesMerged").Number(report.duplicatesMerged);
  json.Key("folders").Number(report.foldersMade);
  json.Key("bytesRead").Number(report.bytesRead);
  json.Key("datesFromSeparator").Number(report.datesFromSeparator);
  json.Key("datesFromFileTime").Number(report.datesFromFileTime);
  Problems(json, "refused", report.refused);
  Problems(json, "damaged", report.damaged);
  PassedOver(json, report.passedOver);
  SourceFiles(json, report.files);
  json.EndObject();
}

// One line of totals, then a line for each document that could not be read. The number of failures
// is the length of the list printed below it.
void MailReport::ExportText(std::ostream& out, const std::string& directory,
                            const mail::ExportReport& report) {
  out << directory << ": " << report.messagesWritten << " messages written (" << report.exactCopies
      << " byte for byte, " << report.builtMessages << " built from their items) into " << report.folders
      << " folders, from " << report.documents << " documents, " << report.failed.size() << " not readable\n";
  ProblemLines(out, "not exported", report.failed);
}

// The database, directory and format are passed in by the caller and repeated as given, so the
// output can be read without knowing the command line.
void MailReport::ExportJson(std::ostream& out, const std::string& database, const std::string& directory,
                            const std::string& format, const mail::ExportReport& report) {
  JsonWriter json(out);
  json.BeginObject();
  json.Key("database").String(database);
  json.Key("directory").String(directory);
  json.Key("format").String(format);
  json.Key("complete").Bool(report.Complete());
  json.Key("documents").Number(report.documents);
  json.Key("messagesWritten").Number(report.messagesWritten);
  json.Key("exactCopies").Number(report.exactCopies);
  json.Key("builtMessages").Number(report.builtMessages);
  json.Key("folders").Number(report.folders);
  json.Key("bytesWritten").Number(report.bytesWritten);
  // Uses the same position and reason pairs as the import lists, so one reader can handle both.
  Problems(json, "failed", report.failed);
  json.EndObject();
}
