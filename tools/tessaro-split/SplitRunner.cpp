#include "SplitRunner.h"

#include <pthread.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <cstdio>

#include "ConsoleScanPages.h"
#include "ConsoleSplitPage.h"
#include "PlanReport.h"
#include "Refusal.h"
#include "RunReport.h"
#include "app/AppPaths.h"
#include "app/TessaroApp.h"
#include "engine/Clock.h"
#include "engine/DamagedFolders.h"
#include "engine/DatePeriods.h"
#include "engine/FailureText.h"
#include "engine/FolderSplit.h"
#include "engine/FolderTree.h"
#include "engine/FolderTreeBuilder.h"
#include "engine/FreeSpace.h"
#include "engine/ManifestContents.h"
#include "engine/RunPlan.h"
#include "engine/SelectionRules.h"
#include "engine/SenderScan.h"
#include "engine/SizeSplit.h"
#include "engine/SizeSplitCheck.h"
#include "engine/SourceScan.h"
#include "engine/StoreText.h"
#include "store/LNNote.h"
#include "store/StoreWriter.h"

namespace {

void Fail(const QString& message) {
  std::fprintf(stderr, "tessaro-split: %s\n", qPrintable(message));
  NoteRefusal(message);
}

volatile std::sig_atomic_t g_stopSignal = 0;

// The stop flag a signal clears: the application object's while a run is in
// hand, none before or after. A signal may come at any moment until the
// process is gone, after the application object is; the handler must then
// neither touch it nor look it up (which is not safe in a handler at all).
std::atomic<std::atomic<std::uint8_t>*> g_stopFlag{nullptr};
static_assert(std::atomic<std::atomic<std::uint8_t>*>::is_always_lock_free);
static_assert(std::atomic<std::uint8_t>::is_always_lock_free);

// Ctrl-C and SIGTERM ask the run to stop as the Stop button does: it finishes
// the document in hand and closes its database.
void RequestStop(int signal) {
  g_stopSignal = signal;
  if (std::atomic<std::uint8_t>* flag = g_stopFlag.load()) flag->store(0);
}

// Stop signals reach the run while this lives; the caller's application
// object must outlive it.
class StopSignalsReachRun {
 public:
  explicit StopSignalsReachRun(CTessaroApp& app) {
    g_stopFlag.store(&app.m_continue);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    // A parent may have started us with these blocked: a stop must still reach the run.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
  }
  ~StopSignalsReachRun() { g_stopFlag.store(nullptr); }
  StopSignalsReachRun(const StopSignalsReachRun&) = delete;
  StopSignalsReachRun& operator=(const StopSignalsReachRun&) = delete;
};

// The item whose label path (levels joined by "\") is `path`, below the root.
TreeItem FindByLabelPath(const FolderTree& tree, const QString& path) {
  TreeItem parent = tree.GetRootItem();
  TreeItem found = FolderTree::kNoItem;
  for (const QString& label : path.split(QLatin1Char('\\'))) {
    found = FolderTree::kNoItem;
    for (TreeItem item = tree.GetChildItem(parent); item != FolderTree::kNoItem;
         item = tree.GetNextSiblingItem(item)) {
      if (tree.GetItemText(item) == label) {
        found = item;
        break;
      }
    }
    if (found == FolderTree::kNoItem) return FolderTree::kNoItem;
    parent = found;
  }
  return found;
}

// Every item starts checked, as on the option page; --folder takes only the
// named ones (with what lies below them), --exclude leaves items out.
bool SelectFolders(FolderTree& tree, const SplitOptions& options) {
  const TreeItem root = tree.GetRootItem();
  if (!options.folders.isEmpty()) tree.SetCheck(root, false);
  for (const auto& [names, checked] :
       {std::pair{&options.folders, true}, std::pair{&options.excludes, false}}) {
    for (const QString& name : *names) {
      const TreeItem item = FindByLabelPath(tree, name);
      if (item == FolderTree::kNoItem) {
        Fail(QStringLiteral("no folder '%1' in the source").arg(name));
        return false;
      }
      tree.SetCheck(item, checked);
    }
  }
  return true;
}

// A bare date covers its whole day: an end without a time means 23:59:59.
// (QDateTime would read a bare ISO date as a valid midnight.)
std::optional<OleDateTime> ParseDateTime(const QString& text, bool endOfDay) {
  const bool bareDate = !text.contains(QLatin1Char('T'));
  const QDateTime value = bareDate ? QDateTime(QDate::fromString(text, Qt::ISODate),
                                               endOfDay ? QTime(23, 59, 59) : QTime(0, 0, 0))
                                   : QDateTime::fromString(text, Qt::ISODate);
  if (!value.isValid()) return std::nullopt;
  const OleDateTime result(value.date().year(), value.date().month(), value.date().day(), value.time().hour(),
                           value.time().minute(), value.time().second());
  return result.IsValid() ? std::optional(result) : std::nullopt;
}

// The predefined period by its short name or its full entry text; -1 for none.
int PeriodIndex(const QString& name) {
  static const QStringList kShort = {QStringLiteral("all-time"), QStringLiteral("1w"), QStringLiteral("2w"),
                                     QStringLiteral("3w"),       QStringLiteral("3m"), QStringLiteral("6m"),
                                     QStringLiteral("9m"),       QStringLiteral("1y"), QStringLiteral("2y"),
                                     QStringLiteral("3y")};
  const QStringList texts = PredefinedPeriodTexts();
  for (qsizetype i = 0; i < texts.size(); ++i) {
    if (name.compare(kShort.value(i), Qt::CaseInsensitive) == 0 ||
        name.compare(texts[i], Qt::CaseInsensitive) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool ChooseDateRanges(const SplitOptions& options) {
  CTessaroApp& app = TessaroApp();
  app.m_dateRanges.clear();
  for (const QString& text : options.ranges) {
    const QStringList ends = text.split(QStringLiteral(".."));
    const auto start = ends.size() == 2 ? ParseDateTime(ends[0], false) : std::nullopt;
    const auto end = ends.size() == 2 ? ParseDateTime(ends[1], true) : std::nullopt;
    if (!start || !end) {
      Fail(QStringLiteral("--range '%1' is not START..END with ISO dates").arg(text));
      return false;
    }
    if (*end < *start) {
      Fail(QStringLiteral("--range '%1': End date should be greater than Start date").arg(text));
      return false;
    }
    app.m_dateRanges.push_back(DateRange{*start, *end});
  }
  if (options.period.isEmpty()) return true;
  const int index = PeriodIndex(options.period);
  if (index < 0) {
    Fail(QStringLiteral("unknown period '%1'").arg(options.period));
    return false;
  }
  const QDateTime now = Clock::Now();
  const OleDateTime nowValue(now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                             now.time().minute(), now.time().second());
  if (const auto range = PredefinedPeriod(index, nowValue)) app.m_dateRanges.push_back(*range);
  return true;
}

QJsonObject FolderListJson() {
  QJsonArray folders;
  for (const FolderRecord& record : TessaroApp().m_folders) {
    folders.append(QJsonObject{{QStringLiteral("name"), record.name},
                               {QStringLiteral("noteId"), static_cast<qint64>(record.noteId)},
                               {QStringLiteral("hasDocuments"), record.hasDocuments}});
  }
  return QJsonObject{{QStringLiteral("folders"), folders}};
}

void PrintJson(const QJsonObject& object) {
  std::fputs(QJsonDocument(object).toJson(QJsonDocument::Indented).constData(), stdout);
}

int PrintInfo(const SplitOptions& options, const ConsoleFileInfoPage& page) {
  const CTessaroApp& app = TessaroApp();
  const QStringList damaged = DamagedFolderNames();
  for (const QString& name : damaged) {
    std::fprintf(stderr, "tessaro-split: warning: the folder or view '%s' is damaged and was passed over\n",
                 qPrintable(name));
  }
  if (options.json) {
    QJsonObject report = FolderListJson();
    report.insert(QStringLiteral("damagedFolders"), QJsonArray::fromStringList(damaged));
    report.insert(QStringLiteral("source"), page.fileName);
    report.insert(QStringLiteral("size"), static_cast<qint64>(app.m_sourceSize));
    report.insert(QStringLiteral("totalMails"), page.total.toLongLong());
    PrintJson(report);
    return kExitOk;
  }
  std::printf("NSF File Name:        %s\n", qPrintable(page.fileName));
  std::printf("NSF File Size(Bytes): %s\n", qPrintable(page.fileSize));
  std::printf("Total Mails:          %s\n", qPrintable(page.total));
  std::printf("\nFolders and views (%zu):\n", app.m_folders.size());
  for (const FolderRecord& record : app.m_folders) {
    std::printf("  %-40s note %-8u %s\n", qPrintable(record.name), record.noteId,
                record.hasDocuments ? "has documents" : "empty");
  }
  return kExitOk;
}

int ListSenders(const SplitOptions& options, const FolderTree& tree) {
  ConsoleSenderPage page;
  page.m_folderTree = &tree;
  const bool completed = RunSenderScan(page);
  // A stop ends the scan early: what was found is still printed, but the
  // exit code and a line on stderr say the list is not the whole mailbox's.
  const int exitCode = completed ? kExitOk : g_stopSignal == SIGINT ? kExitInterrupted : kExitTerminated;
  if (options.json) {
    PrintJson(QJsonObject{{QStringLiteral("senders"), QJsonArray::fromStringList(page.addresses)},
                          {QStringLiteral("complete"), completed},
                          {QStringLiteral("exitCode"), exitCode}});
  } else {
    for (const QString& address : page.addresses) std::printf("%s\n", qPrintable(address));
  }
  if (!completed) {
    std::fprintf(stderr, "tessaro-split: stopped by %s before the end: the list holds only the senders found so far\n",
                 g_stopSignal == SIGINT ? "SIGINT" : "SIGTERM");
  }
  return exitCode;
}

// Checks the size and unit as the size page does; sets the page's split size.
bool ChooseSplitSize(const SplitOptions& options, ConsoleSizePage& page) {
  const SizeUnit unit = options.unit == QLatin1String("GB") ? SizeUnit::Gigabytes : SizeUnit::Megabytes;
  const SizeSplitCheck check =
      CheckSizeSplit(false, options.size, unit, options.outputDir, TessaroApp().m_sourceSize);
  if (!check.Passed()) {
    Fail(check.message.trimmed());
    return false;
  }
  page.m_splitSize = check.splitSize;
  return true;
}

// The documents an output database holds, read back through the store; -1
// when it cannot be read.
std::int64_t DocumentsIn(const QString& path) {
  try {
    LNDatabase db;
    TessaroApp().m_session.GetDatabase(ToStoreText(path), &db);
    db.Open();
    const std::size_t count = store::ListNotes(db, NOTE_CLASS_DOCUMENT).size();
    db.Close();
    return static_cast<std::int64_t>(count);
  } catch (const LNStatusError&) {
    return -1;
  }
}

// Refuses a run that the output file system has no room for, unless forced.
bool EnoughSpace(const SplitOptions& options, const FolderTree& tree, const SelectionRule& rule) {
  if (options.force || RoomForWholeSource(options.outputDir)) return true;
  const FreeSpaceCheck check = CheckFreeSpace(tree, rule, options.outputDir);
  if (check.Enough()) return true;
  Fail(check.Refusal());
  return false;
}

QString RangeEnd(const OleDateTime& value) { return value.Format("%Y-%m-%d %H:%M:%S"); }

// The stop signal that ended the run: none when the run had already ended
// unstopped (its manifest says so) when the signal came, nor for a run ended
// by a failed write, which stops by itself and is not to be resumed.
int SignalThatStopped(const SplitPage& page) {
  if (!page.m_writeFailure.isEmpty()) return 0;
  return page.m_manifest.EndedStopped().value_or(true) ? g_stopSignal : 0;
}

// What the page saw of the run: the rows, messages and databases.
template <class Page>
void TakeFromPage(const Page& page, RunReport& report) {
  report.stopSignal = SignalThatStopped(page);
  report.rows = page.rows;
  report.messages = page.messages;
  report.countedSaved = page.m_commitLedger.SavedInRun();
  report.notMade = page.notMade;
  report.writeFailure = page.m_writeFailure;
  report.manifest = page.m_manifest.Path();
  report.damagedFolders = SelectedDamagedFolders(*page.m_folderTree, DamagedFolderNames());
  for (const QString& path : page.made) report.outputs.push_back({path, DocumentsIn(path)});
}

// Per range: the ranges whose database was not made, and those a stop left.
void NoteSkippedRanges(const ConsoleOutputPage& page, bool stopped, RunReport& report) {
  const auto& ranges = TessaroApp().m_dateRanges;
  const auto skip = [&](int index, const QString& reason) {
    const DateRange& range = ranges[static_cast<std::size_t>(index)];
    report.rangesSkipped.push_back({index, RangeEnd(range.start), RangeEnd(range.end), reason});
  };
  for (std::size_t i = 0; i < page.rangesNotMade.size(); ++i) {
    skip(page.rangesNotMade[i], QStringLiteral("its database was not made: ") + page.notMade[i].reason);
  }
  if (!stopped) return;
  for (int index = page.m_currentRange + 1; index < static_cast<int>(ranges.size()); ++index) {
    skip(index, QStringLiteral("not reached: the run was stopped"));
  }
}

// The options the manifest keeps (with the ranges a period gave today) and,
// for a resumed run, what the interrupted run saved.
void PrepareManifest(const SplitOptions& options, SplitPage& page) {
  QJsonObject json = SplitOptionsJson(options);
  if (!options.period.isEmpty()) {
    QJsonArray chosen;
    for (const DateRange& range : TessaroApp().m_dateRanges) {
      chosen.append(range.start.Format("%Y-%m-%dT%H:%M:%S") + QStringLiteral("..") +
                    range.end.Format("%Y-%m-%dT%H:%M:%S"));
    }
    json.insert(QStringLiteral("rangesChosen"), chosen);
  }
  page.m_manifest.SetOptions(json);
  if (options.resumeManifest.isEmpty()) return;
  if (const std::optional<ManifestContents> contents =
          ReadManifest(options.resumeManifest, ManifestDetail::Placement))
    page.m_resume.Load(options.resumeManifest, *contents);
}

int PrintPlan(const SplitOptions& options, const RunPlan& plan) {
  TessaroApp().m_running = 0;
  const QString source = TessaroApp().m_sourcePath;
  if (options.json) {
    PrintJson(PlanJson(plan, options.mode, source));
  } else {
    std::fputs(PlanText(plan, options.mode, source).toLocal8Bit().constData(), stdout);
  }
  return kExitOk;
}

// With options.plan the plan goes to `planOut` when given, else it is printed.
bool RunSplit(const SplitOptions& options, const FolderTree& tree, RunReport& report, int* exitCode,
              RunPlan* planOut = nullptr) {
  CTessaroApp& app = TessaroApp();
  app.m_running = 1;
  if (options.mode == QLatin1String("size")) {
    ConsoleSizePage page;
    page.m_folderTree = &tree;
    page.m_outputDir = QDir(options.outputDir).absolutePath();
    if (!ChooseSplitSize(options, page)) {
      app.m_running = 0;
      *exitCode = kExitBadValue;
      return false;
    }
    if (options.plan) {
      *exitCode = planOut ? (*planOut = PlanSizeRun(page), kExitOk) : PrintPlan(options, PlanSizeRun(page));
      return false;
    }
    if (!EnoughSpace(options, tree, SelectAll)) {
      app.m_running = 0;
      *exitCode = kExitNoSpace;
      return false;
    }
    page.m_startNewDatabase = true;
    PrepareManifest(options, page);
    RunSizeSplit(page);
    TakeFromPage(page, report);
    return true;
  }
  ConsoleOutputPage page;
  page.m_folderTree = &tree;
  page.m_outputDir = QDir(options.outputDir).absolutePath();
  const bool dateMode = options.mode == QLatin1String("date") || options.mode == QLatin1String("per-range");
  app.m_savePageFrom = options.mode == QLatin1String("sender") ? 133 : dateMode ? 132 : 130;
  app.m_singleOutput =
      options.mode == QLatin1String("per-folder") || options.mode == QLatin1String("per-range") ? 0 : 1;
  app.m_selectedSenders.clear();
  for (const QString& sender : options.senders) app.m_selectedSenders.insert(sender);
  if (dateMode && !ChooseDateRanges(options)) {
    app.m_running = 0;
    *exitCode = kExitBadValue;
    return false;
  }
  if (options.plan) {
    *exitCode =
        planOut ? (*planOut = PlanOutputPageRun(page), kExitOk) : PrintPlan(options, PlanOutputPageRun(page));
    return false;
  }
  if (!EnoughSpace(options, tree, OutputPageSpaceRule())) {
    app.m_running = 0;
    *exitCode = kExitNoSpace;
    return false;
  }
  PrepareManifest(options, page);
  RunChosenSplit(page);
  TakeFromPage(page, report);
  if (page.m_perRange) NoteSkippedRanges(page, report.stopSignal != 0, report);
  return true;
}

void PrintReport(const SplitOptions& options, const RunReport& report) {
  if (options.json) {
    PrintJson(report.Json());
  } else {
    std::fputs(report.Text().toLocal8Bit().constData(), stdout);
  }
}

// A source that did not open: why, on standard error, and its exit code.
int RefuseSource(const SplitOptions& options, LNSTATUS status) {
  Fail(SourceOpenFailureText(status, options.source));
  switch (status) {
    case LNERR_LOCKED:
    case LNERR_HOT_JOURNAL:
      return kExitSourceRefused;
    case LNERR_FILE_NOT_FOUND:
    case LNERR_IO:
      return kExitSourceMissing;
    default:
      return kExitNotADatabase;
  }
}

int CheckPaths(const SplitOptions& options) {
  if (const auto cause = SourceUnreadableCause(options.source)) {
    Fail(QStringLiteral("cannot read the source '%1': %2").arg(options.source, *cause));
    return kExitSourceMissing;
  }
  if (options.action != SplitOptions::Action::Split) return kExitOk;
  const QFileInfo outputDir(options.outputDir);
  if (!outputDir.exists()) {
    Fail(QStringLiteral("the output folder '%1' does not exist").arg(options.outputDir));
    return kExitOutputDirMissing;
  }
  if (!outputDir.isDir()) {
    Fail(QStringLiteral("the output folder '%1' is not a folder").arg(options.outputDir));
    return kExitOutputDirMissing;
  }
  if (!QFileInfo::exists(AppPaths::TemplatePath())) {
    Fail(QStringLiteral("the template '%1' is missing; reinstall the program").arg(AppPaths::TemplatePath()));
    return kExitTemplateMissing;
  }
  return kExitOk;
}

// Checks the paths, starts the session, opens and scans the source: kExitOk,
// or the exit code of the refusal.
int OpenSource(const SplitOptions& options, ConsoleFileInfoPage& infoPage) {
  if (const int pathCheck = CheckPaths(options); pathCheck != kExitOk) return pathCheck;
  CTessaroApp& app = TessaroApp();
  app.m_sourcePath = QFileInfo(options.source).absoluteFilePath();
  app.m_session.Initialize(800, 0, nullptr, true, nullptr);
  RunOpenAndScan(infoPage);
  return infoPage.m_openStatus == LNNOERROR ? kExitOk : RefuseSource(options, infoPage.m_openStatus);
}

}  // namespace

std::optional<RunPlan> PlanOfSplit(const SplitOptions& options) {
  ConsoleFileInfoPage infoPage;
  if (OpenSource(options, infoPage) != kExitOk) return std::nullopt;
  CTessaroApp& app = TessaroApp();
  FolderTree tree;
  BuildFolderTree(app.m_sourcePath, app.m_folders, app.m_folderNames, tree);
  if (!SelectFolders(tree, options)) return std::nullopt;
  app.m_continue = 1;
  SplitOptions planning = options;
  planning.plan = true;
  RunReport report;
  RunPlan plan;
  int exitCode = kExitOk;
  RunSplit(planning, tree, report, &exitCode, &plan);
  if (exitCode != kExitOk) return std::nullopt;
  return plan;
}

int RunSplitCommand(const SplitOptions& options) {
  CTessaroApp& app = TessaroApp();
  ConsoleFileInfoPage infoPage;
  if (const int opened = OpenSource(options, infoPage); opened != kExitOk) return opened;
  if (options.action == SplitOptions::Action::Info) return PrintInfo(options, infoPage);

  FolderTree tree;
  BuildFolderTree(app.m_sourcePath, app.m_folders, app.m_folderNames, tree);
  if (!SelectFolders(tree, options)) return kExitBadValue;
  app.m_continue = 1;
  const StopSignalsReachRun stopSignals(app);
  if (options.action == SplitOptions::Action::ListSenders) return ListSenders(options, tree);

  RunReport report;
  report.mode = options.mode;
  report.source = app.m_sourcePath;
  const std::uint64_t warningsBefore = app.m_warningCount;
  const std::uint64_t errorsBefore = app.m_errorCount;
  int exitCode = kExitOk;
  if (!RunSplit(options, tree, report, &exitCode)) return exitCode;
  report.warnings = app.m_warningCount - warningsBefore;
  report.errors = app.m_errorCount - errorsBefore;
  report.log = app.m_logFile.Path();
  PrintReport(options, report);
  app.m_sourceDb.Close();
  app.m_session.Term(0);
  return report.ExitCode();
}
