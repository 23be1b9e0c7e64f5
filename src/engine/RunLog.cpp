/*
 * Composes the text of the run log and sends it piece by piece to the one log file the app holds.
 * OpenRunLog picks the file for a run's stamp and has to come before that run's first line; after
 * it, the order of calls is the order in the file. The line writers keep no state of their own and
 * pass through WriteLog. WriteRunSummary also reaches the page, where it adds the closing row.
 */
#include "engine/RunLog.h"

#include <QFileInfo>
#include <algorithm>

#include "app/AppPaths.h"
#include "app/TessaroApp.h"
#include "engine/Clock.h"
#include "engine/SplitPage.h"

namespace {

// Ends a log line. WriteLog adds no break itself, so pieces written one after another stay on one
// line until this is written.
const QString kLineBreak = QStringLiteral("\r\n");

QString StarLine() { return QString(149, QLatin1Char('*')) + kLineBreak; }

QString SlashLine() { return kLineBreak + QString(90, QLatin1Char('/')) + kLineBreak + kLineBreak; }

// Begins with a break, so the rule starts on a fresh line whatever was written before it.
QString HyphenLine() { return kLineBreak + QLatin1Char(' ') + QString(76, QLatin1Char('-')) + kLineBreak; }

QString Decimal(std::uint64_t value) { return QString::number(value); }

}  // namespace

// 5 March 2024 at 09:07:02 gives "5-3-2024-9-7-2". There are no colons in it, so it can be part of
// a file name.
QString RunStamp(const QDateTime& localTime) {
  const QDate date = localTime.date();
  const QTime time = localTime.time();
  return QString::asprintf("%d-%d-%d-%d-%d-%d", date.day(), date.month(), date.year(), time.hour(),
                           time.minute(), time.second());
}

QString RunLogPath(const QString& stamp) {
  const QString folder = AppPaths::LogFolder();
  // An empty path tells OpenRunLog that this run has no log.
  if (folder.isEmpty()) return {};
  return folder + QStringLiteral("/OrbelTessaro_log_") + stamp + QStringLiteral(".txt");
}

void OpenRunLog(const QString& stamp) {
  RunLogFile& log = TessaroApp().m_logFile;
  // Closed first, so that if no new log can be opened, this run's lines do not land in the
  // previous run's file.
  log.Close();
  const QString path = RunLogPath(stamp);
  // Without a log folder, or without room for a log, the run goes on
  // unlogged: the file stays closed and every write is ignored.
  if (path.isEmpty() || log.Open(path)) return;
  // A log of this second held by another run: the next free name. The
  // number goes before the extension so that the logs still sort by stamp.
  constexpr int kNamesTried = 100;
  // Cuts off ".txt", four characters, so that a stamp of 5-3-2024-9-7-2 leads to
  // "..._5-3-2024-9-7-2(2).txt".
  const QString stem = path.chopped(4);
  // Further names are tried just while the plain one exists. If it does not, the open failed for
  // some other reason than a file in use, and another number would not help. The tries run from
  // (2) to (100).
  for (int n = 2; n <= kNamesTried && QFileInfo::exists(path); ++n) {
    if (log.Open(stem + QStringLiteral("(%1).txt").arg(n))) return;
  }
}

void WriteLog(const QString& text) { TessaroApp().m_logFile.Write(text); }

void WriteRunHeader(const char* optionLine) {
  WriteLog(StarLine());
  // No break is added here: the OptionLine texts bring their own.
  WriteLog(QString::fromLatin1(optionLine));
}

void WriteStartTimeLine(const QString& stamp) {
  WriteLog(QStringLiteral("Dumping in Database Start Time:\t"));
  WriteLog(stamp);
  WriteLog(kLineBreak);
}

void WriteDatabaseCreatedLine(const QString& path) {
  WriteLog(QStringLiteral("Created Database :\t\t"));
  WriteLog(path);
  WriteLog(kLineBreak);
}

void WriteDatabaseFailedLine() { WriteLog(QStringLiteral("Database not created. \r\n ")); }

void WriteFolderHeader(const QString& folderName) {
  WriteLog(HyphenLine());
  WriteLog(QStringLiteral("Dumping Folder :\t "));
  WriteLog(folderName);
  WriteLog(kLineBreak);
}

void WriteWarningLine() {
  // The text has its own break, so the one after it leaves an empty line.
  WriteLog(QStringLiteral("WARNING:Document cannot be opened\r\n"));
  WriteLog(kLineBreak);
}

void WriteOversizedDocumentLine(const QString& text) { WriteLog(QStringLiteral("WARNING:") + text + kLineBreak); }

void WriteDamagedFolderLine(const QString& folderName) {
  WriteLog(QStringLiteral("WARNING:Damaged folder passed over: ") + folderName + kLineBreak);
}

void WriteErrorLine() { WriteLog(QStringLiteral("ERROR:Item cannot be Moved\r\n")); }

void WriteWriteFailedLine(const QString& reason) {
  WriteLog(QStringLiteral("ERROR:Database cannot be written: ") + reason + kLineBreak);
}

// The ID is printed in the same decimal form as in WriteItemBlock, so the two lines can be matched
// by a text search.
void WriteNotSavedLine(NOTEID sourceNoteId) {
  WriteLog(QStringLiteral("ERROR:Item not saved:\t") + Decimal(sourceNoteId) + kLineBreak);
}

// One write per document: the log is unbuffered, so each piece would cost a system call.
void WriteItemBlock(NOTEID noteId, const QString& formName, NOTEID newNoteId) {
  // The leading break sets each block apart from the one before with an empty line.
  WriteLog(QStringLiteral("\r\nItem ID:\t") + Decimal(noteId) + kLineBreak + QStringLiteral("Item Type:\t") +
           formName + kLineBreak + QStringLiteral("Saving Item Id:\t") + Decimal(newNoteId) + kLineBreak);
}

// Counts are printed as given, with no check that they add up. For 10, 7, 2 and 1 the text is
// "Total Items Found: 10 , Items Save: 7 , Duplicate Items: 2 , Items not save: 1".
QString FolderSummaryText(std::uint64_t found, std::uint64_t saved, std::uint64_t duplicates,
                          std::uint64_t notSaved) {
  return QStringLiteral("Total Items Found: ") + Decimal(found) + QStringLiteral(" , Items Save: ") +
         Decimal(saved) + QStringLiteral(" , Duplicate Items: ") + Decimal(duplicates) +
         QStringLiteral(" , Items not save: ") + Decimal(notSaved);
}

void WriteFolderSummary(const QString& summaryText) { WriteLog(summaryText + kLineBreak + kLineBreak); }

QString FormatElapsed(std::int64_t seconds) {
  // A clock set back during the run must not print negative parts.
  const std::int64_t total = std::max<std::int64_t>(seconds, 0);
  // 93784 seconds are 26 hours (93600), then 184 seconds, which print as "26:3:4". A negative span
  // prints as "0:0:0".
  return QString::asprintf("%lld:%lld:%lld", static_cast<long long>(total / 3600),
                           static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
}

// The elapsed time and both totals are taken at the moment of the call, so warnings or errors
// counted later are not in them. Stopped and failed runs get the same heading, and other lines
// tell those ends apart.
void WriteRunSummaryLines(const QDateTime& start) {
  const CTessaroApp& app = TessaroApp();
  WriteLog(SlashLine());
  WriteLog(QStringLiteral("Work Completed!!!!\r\n\r\n"));
  WriteLog(QStringLiteral("Elapse Time: ") + FormatElapsed(start.secsTo(Clock::Now())) +
           QStringLiteral("\r\n\r\n"));
  WriteLog(QStringLiteral("Total Warnings:\t "));
  WriteLog(Decimal(app.m_warningCount));
  WriteLog(kLineBreak);
  WriteLog(QStringLiteral("Total Errors:\t"));
  WriteLog(Decimal(app.m_errorCount));
  WriteLog(kLineBreak);
  WriteLog(SlashLine());
}

const char* const kRunStoppedRow = "Splitting process for selected file was stopped before it was done";

void WriteRunStoppedLine() {
  WriteLog(QStringLiteral("Stopped before the end: not every document was handled\r\n"));
}

void WriteRunSummary(SplitPage& page, const QDateTime& start, bool stopped) {
  // Goes above the summary, so a reader meets the stop before the "Work Completed" heading.
  if (stopped) WriteRunStoppedLine();
  WriteRunSummaryLines(start);
  // EndRun closes the account before it calls this, so the row is made from a finished account.
  page.AddLogRow(
      page.m_runAccount.EndRow(QStringLiteral("Splitting process for selected file has been done successfully")));
}
