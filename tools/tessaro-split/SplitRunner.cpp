#include "SplitRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <cstdio>
#include <set>

#include "ConsoleScanPages.h"
#include "ConsoleSplitPage.h"
#include "app/AppPaths.h"
#include "app/TessaroApp.h"
#include "engine/Clock.h"
#include "engine/DatePeriods.h"
#include "engine/FolderSplit.h"
#include "engine/FolderTree.h"
#include "engine/FolderTreeBuilder.h"
#include "engine/FreeSpace.h"
#include "engine/SelectionRules.h"
#include "engine/SenderScan.h"
#include "engine/SizeSplit.h"
#include "engine/SizeSplitCheck.h"
#include "engine/SourceScan.h"

namespace {

void Fail(const QString& message) { std::fprintf(stderr, "tessaro-split: %s\n", qPrintable(message)); }

volatile std::sig_atomic_t g_stopRequested = 0;

// Ctrl-C asks the run to stop as the Stop button does: it finishes the
// document in hand and closes its database.
void RequestStop(int) {
  g_stopRequested = 1;
  TessaroApp().m_continue = 0;
}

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
  for (const auto& [names, checked] : {std::pair{&options.folders, true}, std::pair{&options.excludes, false}}) {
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
    if (name.compare(kShort.value(i), Qt::CaseInsensitive) == 0 || name.compare(texts[i], Qt::CaseInsensitive) == 0) {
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

QStringList NsfFilesIn(const QString& dir) {
  return QDir(dir).entryList({QStringLiteral("*.nsf")}, QDir::Files, QDir::Name);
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
  RunSenderScan(page);
  if (options.json) {
    PrintJson(QJsonObject{{QStringLiteral("senders"), QJsonArray::fromStringList(page.addresses)}});
  } else {
    for (const QString& address : page.addresses) std::printf("%s\n", qPrintable(address));
  }
  return kExitOk;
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

// Refuses a run that the output file system has no room for, unless forced.
bool EnoughSpace(const SplitOptions& options, const FolderTree& tree, const SelectionRule& rule) {
  if (options.force) return true;
  const FreeSpaceCheck check = CheckFreeSpace(tree, rule, options.outputDir);
  if (check.Enough()) return true;
  Fail(check.Refusal());
  return false;
}

struct RunOutcome {
  QStringList rows;
  QStringList messages;
  std::uint64_t documentsSaved = 0;  // committed to the outputs
  QString writeFailure;              // why an output could not be written, if it could not
};

RunOutcome RunSplit(const SplitOptions& options, const FolderTree& tree, int* exitCode) {
  CTessaroApp& app = TessaroApp();
  app.m_continue = 1;
  app.m_running = 1;
  if (options.mode == QLatin1String("size")) {
    ConsoleSizePage page;
    page.m_folderTree = &tree;
    page.m_outputDir = QDir(options.outputDir).absolutePath();
    if (!ChooseSplitSize(options, page)) {
      app.m_running = 0;
      *exitCode = kExitBadValue;
      return {};
    }
    if (!EnoughSpace(options, tree, SelectAll)) {
      app.m_running = 0;
      *exitCode = kExitNoSpace;
      return {};
    }
    page.m_startNewDatabase = true;
    RunSizeSplit(page);
    return {page.rows, page.messages, page.m_commitLedger.SavedInRun(), page.m_writeFailure};
  }
  ConsoleOutputPage page;
  page.m_folderTree = &tree;
  page.m_outputDir = QDir(options.outputDir).absolutePath();
  const bool dateMode = options.mode == QLatin1String("date") || options.mode == QLatin1String("per-range");
  app.m_savePageFrom = options.mode == QLatin1String("sender") ? 133 : dateMode ? 132 : 130;
  app.m_singleOutput = options.mode == QLatin1String("per-folder") || options.mode == QLatin1String("per-range") ? 0 : 1;
  app.m_selectedSenders.clear();
  for (const QString& sender : options.senders) app.m_selectedSenders.insert(sender);
  if (dateMode && !ChooseDateRanges(options)) {
    app.m_running = 0;
    *exitCode = kExitBadValue;
    return {};
  }
  if (!EnoughSpace(options, tree, OutputPageSpaceRule())) {
    app.m_running = 0;
    *exitCode = kExitNoSpace;
    return {};
  }
  RunChosenSplit(page);
  return {page.rows, page.messages, page.m_commitLedger.SavedInRun(), page.m_writeFailure};
}

void PrintReport(const SplitOptions& options, const RunOutcome& outcome, const QStringList& outputs, bool stopped) {
  const CTessaroApp& app = TessaroApp();
  const QString logPath = app.m_logFile.Path();
  QStringList outputPaths;
  for (const QString& name : outputs) outputPaths.append(QDir(options.outputDir).absoluteFilePath(name));
  if (options.json) {
    PrintJson(QJsonObject{{QStringLiteral("mode"), options.mode},
                          {QStringLiteral("source"), app.m_sourcePath},
                          {QStringLiteral("outputs"), QJsonArray::fromStringList(outputPaths)},
                          {QStringLiteral("log"), logPath},
                          {QStringLiteral("documentsCopied"), static_cast<qint64>(outcome.documentsSaved)},
                          {QStringLiteral("warnings"), static_cast<qint64>(app.m_warningCount)},
                          {QStringLiteral("errors"), static_cast<qint64>(app.m_errorCount)},
                          {QStringLiteral("stopped"), stopped},
                          {QStringLiteral("messages"), QJsonArray::fromStringList(outcome.messages)}});
    return;
  }
  for (const QString& message : outcome.messages) std::printf("%s\n", qPrintable(message));
  std::printf("Databases made (%lld):\n", static_cast<long long>(outputPaths.size()));
  for (const QString& path : outputPaths) std::printf("  %s\n", qPrintable(path));
  std::printf("Documents copied: %llu\n", static_cast<unsigned long long>(outcome.documentsSaved));
  std::printf("Warnings: %llu  Errors: %llu%s\n", static_cast<unsigned long long>(app.m_warningCount),
              static_cast<unsigned long long>(app.m_errorCount), stopped ? "  (stopped)" : "");
  std::printf("Run log: %s\n", logPath.isEmpty() ? "(none could be written)" : qPrintable(logPath));
}

int CheckPaths(const SplitOptions& options) {
  const QFileInfo source(options.source);
  if (!source.exists() || !source.isFile() || !source.isReadable()) {
    Fail(QStringLiteral("cannot read the source '%1'").arg(options.source));
    return kExitSourceMissing;
  }
  if (options.action != SplitOptions::Action::Split) return kExitOk;
  if (!QFileInfo(options.outputDir).isDir()) {
    Fail(QStringLiteral("the output directory '%1' does not exist").arg(options.outputDir));
    return kExitOutputDirMissing;
  }
  if (!QFileInfo::exists(AppPaths::TemplatePath())) {
    Fail(QStringLiteral("the template '%1' is missing; reinstall the program").arg(AppPaths::TemplatePath()));
    return kExitTemplateMissing;
  }
  return kExitOk;
}

}  // namespace

int RunSplitCommand(const SplitOptions& options) {
  if (const int pathCheck = CheckPaths(options); pathCheck != kExitOk) return pathCheck;
  CTessaroApp& app = TessaroApp();
  app.m_sourcePath = QFileInfo(options.source).absoluteFilePath();
  app.m_session.Initialize(800, 0, nullptr, true, nullptr);

  ConsoleFileInfoPage infoPage;
  RunOpenAndScan(infoPage);
  if (!infoPage.messages.isEmpty()) {
    Fail(QStringLiteral("'%1' is not a mail database that can be opened").arg(options.source));
    return kExitNotADatabase;
  }
  if (options.action == SplitOptions::Action::Info) return PrintInfo(options, infoPage);

  FolderTree tree;
  BuildFolderTree(app.m_sourcePath, app.m_folders, app.m_folderNames, tree);
  if (!SelectFolders(tree, options)) return kExitBadValue;
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  if (options.action == SplitOptions::Action::ListSenders) return ListSenders(options, tree);

  const QString outputDir = options.outputDir;
  const QStringList before = NsfFilesIn(outputDir);
  int exitCode = kExitOk;
  const RunOutcome outcome = RunSplit(options, tree, &exitCode);
  if (exitCode != kExitOk) return exitCode;
  const bool stopped = g_stopRequested != 0;
  QStringList outputs;
  const std::set<QString> existing(before.begin(), before.end());
  for (const QString& name : NsfFilesIn(outputDir)) {
    if (!existing.count(name)) outputs.append(name);
  }
  PrintReport(options, outcome, outputs, stopped);
  app.m_sourceDb.Close();
  app.m_session.Term(0);
  if (!outcome.writeFailure.isEmpty()) return kExitWriteFailed;
  return outputs.isEmpty() ? kExitNoOutput : kExitOk;
}
