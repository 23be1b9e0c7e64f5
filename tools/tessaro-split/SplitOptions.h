#pragma once
// The command line of tessaro-split.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

struct SplitOptions {
  enum class Action { Split, ListSenders, Info, Verify, Resume, Help };
  Action action = Action::Help;
  QString mode;  // folders, per-folder, date, per-range, sender, size
  QString source;
  QString outputDir;
  QStringList folders;   // tree label paths to take ("Projects\Alpha")
  QStringList excludes;  // tree label paths to leave out
  QStringList ranges;    // START..END
  QString period;
  QStringList senders;
  QString size;
  QString unit = QStringLiteral("MB");
  QString manifest;        // --verify, --resume
  QString resumeManifest;  // a split that goes on from the interrupted run of this manifest
  bool json = false;
  bool force = false;
  bool plan = false;  // print what the split would do, write nothing  // run even when the output file system
                      // looks too small
};

// Parses the arguments after the program name; on error returns nullopt and
// sets `error` to a message for the user.
std::optional<SplitOptions> ParseSplitOptions(const QStringList& args, QString* error);

// The options of a split as its manifest keeps them (paths made absolute),
// and back.
QJsonObject SplitOptionsJson(const SplitOptions& options);
SplitOptions SplitOptionsFromJson(const QJsonObject& json);

extern const char* const kSplitUsage;

// Process exit codes.
enum ExitCode : int {
  kExitOk = 0,
  kExitNoOutput = 1,  // the run made no database
  kExitUsage = 2,
  kExitSourceMissing = 3,  // missing or unreadable source
  kExitNotADatabase = 4,
  kExitOutputDirMissing = 5,
  kExitTemplateMissing = 6,
  kExitBadValue = 7,        // a range, period, size, folder or sender that does not fit
  kExitNoSpace = 8,         // not enough free space on the output file system (use --force to run anyway)
  kExitLosses = 9,          // finished, but documents, databases or ranges were lost
  kExitSourceRefused = 10,  // locked by a writer, or a journal lies beside it
  kExitWriteFailed = 11,    // writing an output failed (disk full or I/O error); the run ended early
  kExitInterrupted = 130,   // stopped by SIGINT (Ctrl-C)
  kExitTerminated = 143,    // stopped by SIGTERM
};
