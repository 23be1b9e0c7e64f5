#pragma once
// The run log: the UTF-16 file every split writes under its run stamp, and
// the texts of its lines. Writes go to TessaroApp().m_logFile; a log that
// cannot be opened or written is skipped silently and never harms the run.

#include <QDateTime>
#include <QString>
#include <cstdint>

#include "store/LNStatus.h"

class SplitPage;

// "%d-%d-%d-%d-%d-%d" of day, month, year, hour, minute, second, unpadded.
QString RunStamp(const QDateTime& localTime);
// The log file path for a stamp: AppPaths::LogFolder() + "/OrbelTessaro_log_" + stamp + ".txt".
QString RunLogPath(const QString& stamp);

// Closes the previous log if open, makes the log folder, and opens (or
// appends to) the file of this stamp; while another run holds that file,
// the first free of "<name>(2).txt", "<name>(3).txt", ...
void OpenRunLog(const QString& stamp);
// Appends the text's UTF-16 code units at once.
void WriteLog(const QString& text);

// The option lines of the runs.
namespace OptionLine {
inline constexpr const char* kSender = "Selected option:\tSplit by Sender Email Address \r\n";
inline constexpr const char* kSelectedFolders = "Selected option:\tSave selected folders \r\n";
inline constexpr const char* kDate = "Selected option:\tSplit by Date\r\n";
inline constexpr const char* kPerFolder = "Selected option:\tSplit by folder\r\n";
inline constexpr const char* kDateRange = "Selected option:\tSplit by Date Range\r\n";
inline constexpr const char* kSize = "Selected option:\tSplit by size\r\n";
}  // namespace OptionLine

// The star line then the option line.
void WriteRunHeader(const char* optionLine);
void WriteStartTimeLine(const QString& stamp);
void WriteDatabaseCreatedLine(const QString& path);
void WriteDatabaseFailedLine();
void WriteFolderHeader(const QString& folderName);
void WriteWarningLine();
// A size part made for one document larger than the split size.
void WriteOversizedDocumentLine(const QString& text);
// A damaged folder that the selection covers, passed over.
void WriteDamagedFolderLine(const QString& folderName);
void WriteErrorLine();
// An output could not be written (`reason`: the status text and the path);
// the run ends there.
void WriteWriteFailedLine(const QString& reason);
// A copy that was written but lost with its uncommitted transaction.
void WriteNotSavedLine(NOTEID sourceNoteId);
void WriteItemBlock(NOTEID noteId, const QString& formName, NOTEID newNoteId);
// "Total Items Found: ... , Items not save: N", without line breaks.
QString FolderSummaryText(std::uint64_t found, std::uint64_t saved, std::uint64_t duplicates,
                          std::uint64_t notSaved);
// The summary text, then "\r\n" twice.
void WriteFolderSummary(const QString& summaryText);

// "%d:%d:%d" of whole hours, minutes and seconds (hours are not wrapped at a day).
QString FormatElapsed(std::int64_t seconds);
// Summary lines 1 to 6: slash line, "Work Completed!!!!", elapsed time since
// `start`, warning and error totals, slash line.
void WriteRunSummaryLines(const QDateTime& start);
// The summary lines, then the row "Splitting process for selected file has been done successfully";
// for a stopped run a line and a row that say it was stopped instead.
void WriteRunSummary(SplitPage& page, const QDateTime& start, bool stopped = false);
// The log line and the row text of a run stopped before its end.
extern const char* const kRunStoppedRow;
void WriteRunStoppedLine();
