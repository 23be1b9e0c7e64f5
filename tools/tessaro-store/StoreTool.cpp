/*
 * Runs one command of the tool from its argument list and returns the exit status. Run() answers
 * requests for help, looks the command up by name and calls its method with the remaining
 * arguments. Each method parses its own options, does its work through a reader, a writer or a
 * library call, and prints to out_. Failures travel as exceptions back to Run(), which alone
 * writes them to err_ and picks the exit status; a command that ends normally but has something to
 * signal leaves its status in status_.
 */
#include "StoreTool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>

#include "CommandLine.h"
#include "DemoMailbox.h"
#include "DemoPlan.h"
#include "ImportVerify.h"
#include "JsonReport.h"
#include "MailCommands.h"
#include "MailDesign.h"
#include "NewStore.h"
#include "StatusText.h"
#include "StoreReader.h"
#include "store/StoreRecovery.h"
#include "TextReport.h"
#include "ToolError.h"

namespace {

// A raw string, so backslashes such as the one in Clients\Client 0001 are printed as typed. The
// text repeats values that the code keeps elsewhere, such as the exit status in kDifferences and
// the smallest number of mails in DemoPlan::kMinimumMails, so a change to one of them needs a
// change here.
constexpr const char* kUsage =
    R"(Usage: tessaro-store COMMAND ARGUMENTS...
Makes, inspects and damages Tessaro mail stores (.nsf files).

Commands:
  template FILE
      Writes the template database: the forms, views and folders of a mail
      file, no documents.
  demo FILE [--mails N] [--seed N] [--target-mb M] [--folders F] [--senders S]
      Writes a demo mailbox of N mails (default 20000, at least 50) with
      contacts, appointments and tasks, the same for the same seed (default 1).
      --target-mb grows or shrinks bodies and attachments so that the file
      comes out near M MB. --folders adds folders (Clients\Client 0001, ...)
      until there are F in all; --senders adds senders of received mail until
      there are S (while there are mails enough), each with an address of
      its own.
  info FILE [--json]
      File size, document count, and every view and folder in listing order.
  docs FILE [--folder NAME] [--json]
      Every document, or the documents of one view or folder in entry order.
  show FILE NOTEID [--json]
      Everything stored for one note. NOTEID is decimal, or hex with 0x.
  damage FILE NOTEID header|body
      Damages a note as a disk fault would: a damaged header keeps it from
      opening, a damaged body keeps it from being copied.
  recover FILE
      Rolls back the write that was interrupted when FILE's writer died: applies
      the journal FILE-journal beside it, after checking that the journal was
      written for FILE, and removes it. A journal that does not match is
      refused and nothing changes. Readers refuse a file with a journal beside it.

  import FILE SOURCE[=FOLDER]... [--format auto|mbox|maildir|eml]
         [--strip-prefix TEXT] [--json]
      Makes the new mail database FILE from mail: an mbox file (mboxo, mboxrd,
      mboxcl, mboxcl2), a message file, a Maildir with Maildir++ subfolders
      (".Archive.2019" is Archive\2019), or a folder tree. In a tree every
      file is judged by its content: an mbox file is a folder (the subfolders
      of "Name" in "Name.sbd/", other directories are a level of their own),
      message files are the folder of their directory (at the top: named
      after the tree), a Maildir its folders. Symbolic links inside a tree
      are not followed; FIFOs, devices and sockets are never read; files
      whose first 64 KiB hold no mail are not read on. Each is listed as
      passed over, and the import ends with status 3. Each message becomes a
      "Memo" document that keeps the message byte for byte, and its state
      (read, replied, flagged, draft, trashed, forwarded: from Maildir file
      names, Status, X-Status, X-Mozilla-Status, X-Keywords) in $MailFlags
      and $Keywords; identical messages in several folders become one
      document filed in each.
      SOURCE=FOLDER names the folder: an mbox or message file goes into
      FOLDER, a Maildir's inbox or a tree's top level becomes FOLDER and the
      rest goes under it. --strip-prefix TEXT takes TEXT off the start of
      every level of a folder name (with --strip-prefix archive.jsmith. the
      mbox file archive.jsmith.inbox is the inbox).
      Top-level folders named Inbox, Posteingang, Boîte de réception or
      Bandeja de entrada go into ($Inbox); Sent, Sent Items, Sent Mail, Sent
      Messages, Gesendet, Gesendete Objekte, Gesendete Elemente, Envoyés,
      Éléments envoyés, Enviados or Elementos enviados are folders listed in
      ($Sent) too. Any letter case, "_" for a space ("_sent_mail").
      A document's date is the message's Date header in local time (TZ is
      honoured); without a usable Date, the date of the mbox separator line
      as written; without that, the modification time of the message's file.
      A message that cannot be read at all is left out and listed with its
      position; the import goes on and ends with status 3.
      Beside FILE the import writes its manifest, FILE.manifest.jsonl
      (docs/manifest.md): the sources, the options and, per message, its
      file, byte offset, length, SHA-256, the MD5 of its Message-ID and the
      document it became or why it was left out. The report names it. An
      import refuses to start where that file exists.
  verify MANIFEST [--json]
      Checks an import manifest against its store and the source files:
      every message's document exists and holds exactly the message's bytes
      in the folders given, every message of the sources is accounted for,
      the store holds no other document. A source file changed since the
      import is reported as changed. Status 0 when all holds, 9 otherwise,
      with every difference listed.
  export FILE --to DIR --format mbox|maildir|eml [--json]
      Writes every folder of FILE into DIR (new or empty): an mbox file per
      folder (subfolders in "Name.sbd/"), Maildir++ folders (the inbox is
      the Maildir itself), or a directory of .eml files per folder; documents
      in no folder go to "Unfiled". Imported messages come out byte for byte,
      other documents as MIME messages built from their items. Maildir file
      names carry the state kept in $MailFlags (without it: read).

New stores never overwrite a file; inspection only reads.
Exit status: 0 done, 1 failed (nothing is left behind), 2 bad usage,
3 import or export finished but left messages out (each is listed),
9 verify found differences (each is listed).
)";

const std::string kProgram = "tessaro-store";
// Differs from 1, so that a script can tell a check that ran and found differences from one that
// could not be carried out.
constexpr int kDifferences = 9;

// Accepts 1 up to the largest NOTEID. The range is checked on the 64-bit value before the cast,
// which would otherwise cut a larger number down to the ID of some other note. Zero is refused,
// being the value that the summaries use for an ID not yet set.
NOTEID ParseNoteId(const std::string& text) {
  const std::optional<std::uint64_t> value = ParseUnsigned(text);
  if (!value || *value == 0 || *value > std::numeric_limits<NOTEID>::max()) {
    throw ToolError::Usage("NOTEID must be a note ID (decimal, or hex with 0x), not \"" + text + "\"");
  }
  return static_cast<NOTEID>(*value);
}

// Counts 1024 * 1024 bytes to the megabyte, with one decimal: 1,572,864 bytes give "1.5 MB".
std::string Megabytes(std::uint64_t bytes) {
  // Enough for any 64-bit size: the largest one prints as "17592186044416.0 MB", 19 characters and
  // the terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

// Looks through the whole list, so "info FILE -h" shows the help instead of opening FILE. The
// search ends at "--", which lets an argument that follows it be spelled like a help option.
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace

// Turns the exceptions derived from std::exception, as well as the store's status errors, into a
// message and an exit status.
int StoreTool::Run(const std::vector<std::string>& args) {
  using Command = void (StoreTool::*)(const std::vector<std::string>&);
  // Pointers to member functions, so a new command needs its method and one row here, besides its
  // part in the usage text.
  static const std::map<std::string, Command> commands = {
      {"template", &StoreTool::Template}, {"demo", &StoreTool::Demo},     {"info", &StoreTool::Info},
      {"docs", &StoreTool::Docs},         {"show", &StoreTool::Show},     {"damage", &StoreTool::Damage},
      {"recover", &StoreTool::Recover},   {"import", &StoreTool::Import}, {"export", &StoreTool::Export},
      {"verify", &StoreTool::Verify},
  };
  // Must come before args[0] is read below. A call without a command is an error, so the usage
  // goes to err_ with status 2; asked for, the same text goes to out_ with status 0.
  if (args.empty()) {
    err_ << kUsage;
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help" || AsksForHelp(args)) {
    out_ << kUsage;
    return 0;
  }
  const auto command = commands.find(args[0]);
  try {
    // Thrown inside the try block, so an unknown command is reported like other wrong usage, with
    // the hint at --help. It also keeps the end iterator from being dereferenced in the call that
    // follows.
    if (command == commands.end()) throw ToolError::Usage("unknown command \"" + args[0] + "\"");
    (this->*command->second)(std::vector<std::string>(args.begin() + 1, args.end()));
    // Import, Export and Verify may set this; the other commands do not touch it.
    return status_;
  } catch (const ToolError& error) {
    err_ << kProgram << ": " << error.what() << "\n";
    // The hint is for wrong usage only; when a file cannot be read or written, the usage text
    // would not help.
    if (error.IsUsage()) err_ << "Try \"" << kProgram << " --help\".\n";
    return error.ExitCode();
  } catch (const LNStatusError& error) {
    // Catches a store error that the command did not turn into a ToolError itself. Such an error
    // carries no file name, so the command's name is given to say what failed.
    err_ << kProgram << ": " << args[0] << " failed: " << StatusText(error.GetStatus()) << "\n";
    return 1;
  } catch (const std::exception& error) {
    // Covers standard exceptions such as std::bad_alloc, which would otherwise leave Run() and end
    // the program without a message.
    err_ << kProgram << ": " << args[0] << " failed: " << error.what() << "\n";
    return 1;
  }
}

void StoreTool::Template(const std::vector<std::string>& args) {
  const CommandLine line(args, {}, {});
  line.ExpectPositionals(1, "tessaro-store template FILE");
  const std::string& path = line.Positionals()[0];
  NewStore output(path);
  const std::map<std::string, NOTEID> views = MailDesign::Write(output.Writer());
  // Nothing is announced before the store is committed. If the design or this call throws, output
  // is destroyed on the way out and takes the unfinished file with it.
  output.Finish();
  out_ << path << ": template with " << MailDesign::Forms().size() << " forms and " << views.size()
       << " views and folders\n";
}

void StoreTool::Demo(const std::vector<std::string>& args) {
  const CommandLine line(args, {"mails", "seed", "target-mb", "folders", "senders"}, {});
  line.ExpectPositionals(
      1, "tessaro-store demo FILE [--mails N] [--seed N] [--target-mb M] [--folders F] [--senders S]");
  DemoOptions options;
  // The preset in DemoOptions serves as the default for mails and seed, so those defaults are
  // changed there and in the usage text, not here.
  options.mails = line.Number("mails", options.mails, DemoPlan::kMinimumMails, 10'000'000);
  options.seed = line.Number("seed", options.seed, 0, std::numeric_limits<std::uint64_t>::max());
  // The default 0 lies below the accepted range, which starts at 1, so it can stand for an option
  // that was not given. The same holds for folders and senders below.
  options.targetMb = line.Number("target-mb", 0, 1, 1'000'000);
  // Folders are numbered in 16 bits inside a plan.
  options.folders = line.Number("folders", 0, 1, 60'000);
  options.senders = line.Number("senders", 0, 1, 10'000'000);
  const std::string& path = line.Positionals()[0];
  const DemoSummary summary = DemoMailbox(options).Write(path);
  out_ << path << ": " << summary.documents << " documents (" << summary.damagedDocuments << " damaged), "
       << Megabytes(summary.fileBytes) << " (" << summary.fileBytes << " bytes)\n";
}

void StoreTool::Info(const std::vector<std::string>& args) {
  const CommandLine line(args, {}, {"json"});
  line.ExpectPositionals(1, "tessaro-store info FILE [--json]");
  const std::string& path = line.Positionals()[0];
  const StoreReader reader(path);
  // All reading is done before the report starts to write, so a view that cannot be opened ends
  // the command with an error and no partial output.
  const std::vector<ViewSummary> views = reader.Views();
  if (line.Flag("json")) {
    JsonReport::Info(out_, path, reader.FileSize(), reader.DocumentCount(), views, reader.DamagedViews());
  } else {
    TextReport::Info(out_, path, reader.FileSize(), reader.DocumentCount(), views, reader.DamagedViews());
  }
}

void StoreTool::Docs(const std::vector<std::string>& args) {
  const CommandLine line(args, {"folder"}, {"json"});
  line.ExpectPositionals(1, "tessaro-store docs FILE [--folder NAME] [--json]");
  const StoreReader reader(line.Positionals()[0]);
  // Empty without --folder, which makes Documents() list the whole store. Only the JSON report is
  // told the folder; the text report gets just the documents.
  const std::optional<std::string> folder = line.Value("folder");
  const std::vector<DocumentSummary> documents = reader.Documents(folder);
  if (line.Flag("json")) {
    JsonReport::Docs(out_, folder, documents);
  } else {
    TextReport::Docs(out_, documents);
  }
}

void StoreTool::Show(const std::vector<std::string>& args) {
  const CommandLine line(args, {}, {"json"});
  line.ExpectPositionals(2, "tessaro-store show FILE NOTEID [--json]");
  // Parsed before the store is opened, so a malformed ID is reported as wrong usage even when the
  // file does not exist either.
  const NOTEID noteId = ParseNoteId(line.Positionals()[1]);
  const StoreReader reader(line.Positionals()[0]);
  const store::NoteInfo note = reader.Note(noteId);
  if (line.Flag("json")) {
    JsonReport::Show(out_, note);
  } else {
    TextReport::Show(out_, note);
  }
}

void StoreTool::Damage(const std::vector<std::string>& args) {
  const std::string usage = "tessaro-store damage FILE NOTEID header|body";
  const CommandLine line(args, {}, {});
  line.ExpectPositionals(3, usage);
  const std::string& path = line.Positionals()[0];
  const NOTEID noteId = ParseNoteId(line.Positionals()[1]);
  const std::string& part = line.Positionals()[2];
  // This check has to come first, because the choice further down takes everything other than
  // "header" to mean the body.
  if (part != "header" && part != "body") {
    throw ToolError::Usage("the part to damage is \"header\" or \"body\", not \"" + part +
                           "\"; usage: " + usage);
  }
  // Works on the file at path itself, not on a copy.
  const LNSTATUS status =
      store::DamageNote(path, noteId, part == "header" ? store::Damage::Header : store::Damage::Body);
  // Told apart from the general failure below, so the message can name the note and not just a
  // status.
  if (status == LNERR_NOT_FOUND) {
    throw ToolError::Failure("no note with ID " + std::to_string(noteId) + " in " + path);
  }
  if (status != LNNOERROR) throw ToolError::Failure("cannot damage " + path + ": " + StatusText(status));
  out_ << path << ": damaged the " << part << " of note " << noteId << "\n";
}

void StoreTool::Recover(const std::vector<std::string>& args) {
  const CommandLine line(args, {}, {});
  line.ExpectPositionals(1, "tessaro-store recover FILE");
  const std::string& path = line.Positionals()[0];
  // Serves the messages only; RecoverJournal() is given the path of the store and not this name.
  const std::string journal = path + "-journal";
  store::JournalRecovery recovery;
  const LNSTATUS status = store::RecoverJournal(path, &recovery);
  if (status == LNERR_NOT_FOUND) throw ToolError::Failure("no journal beside " + path + " (" + journal + ")");
  // The reason comes from recovery.refusal, so recovery is read here although the call did not
  // succeed.
  if (status == LNERR_JOURNAL_MISMATCH) {
    throw ToolError::Failure("refused to apply " + journal + " to " + path + ": " + recovery.refusal +
                             "; nothing was changed");
  }
  if (status != LNNOERROR) throw ToolError::Failure("cannot recover " + path + ": " + StatusText(status));
  // Also a success, but with no pages to count, so it returns before the line with the restored
  // pages and sizes.
  if (recovery.journalWasEmpty) {
    out_ << path << ": " << journal << " held no page to roll back; removed it, the file is unchanged\n";
    return;
  }
  // The size after the rollback comes first and the earlier one second: a file cut back from 8192
  // to 4096 bytes reads "(4096 bytes, was 8192)".
  out_ << path << ": rolled back the interrupted write in " << journal << ": " << recovery.pagesRestored
       << " pages restored, the file is back at its last commit (" << recovery.bytesAfter << " bytes, was "
       << recovery.bytesBefore << ")\n";
}

// Passes the arguments on unparsed, and the streams with them, so options and reports are handled
// in MailCommands. The returned number becomes the exit status through status_, which is how an
// import that left messages out can end with 3 without an exception.
void StoreTool::Import(const std::vector<std::string>& args) {
  status_ = MailCommands::Import(args, out_, err_);
}

// Hands over in the same way as Import().
void StoreTool::Export(const std::vector<std::string>& args) {
  status_ = MailCommands::Export(args, out_, err_);
}

void StoreTool::Verify(const std::vector<std::string>& args) {
  const CommandLine line(args, {}, {"json"});
  line.ExpectPositionals(1, "tessaro-store verify MANIFEST [--json]");
  // Differences come back as data and not as an exception, so all of them can be listed before the
  // status is set.
  const ImportVerification result = VerifyImport(line.Positionals()[0]);
  if (line.Flag("json")) {
    QJsonArray differences;
    for (const ImportDifference& difference : result.differences) {
      // The three keys are present for every difference, "detail" even when it is empty, so a
      // consumer need not test for them. The text form leaves an empty detail out.
      differences.append(QJsonObject{{"what", QString::fromStdString(difference.what)},
                                     {"where", QString::fromStdString(difference.where)},
                                     {"detail", QString::fromStdString(difference.detail)}});
    }
    // "holds" is derived from the list, so it cannot contradict "differences". The counts are cast
    // because QJsonValue takes signed 64-bit integers and no unsigned ones.
    const QJsonObject report{{"manifest", QString::fromStdString(result.manifest)},
                             {"store", QString::fromStdString(result.store)},
                             {"holds", result.differences.empty()},
                             {"messages", static_cast<qint64>(result.messages)},
                             {"documents", static_cast<qint64>(result.documents)},
                             {"differences", differences}};
    out_ << QJsonDocument(report).toJson(QJsonDocument::Indented).toStdString();
  } else {
    // One line for each difference, such as "what: where: detail", and the summary line last, so
    // that it stays in sight after a long list.
    for (const ImportDifference& difference : result.differences) {
      out_ << difference.what << ": " << difference.where;
      if (!difference.detail.empty()) out_ << ": " << difference.detail;
      out_ << "\n";
    }
    out_ << result.manifest << ": " << result.messages << " messages, " << result.documents
         << " documents in " << result.store << ": "
         << (result.differences.empty() ? std::string("everything holds")
                                        : std::to_string(result.differences.size()) + " differences")
         << "\n";
  }
  // Set after either form of output, so --json changes the format and not the exit status. Without
  // differences status_ is left alone.
  if (!result.differences.empty()) status_ = kDifferences;
}
