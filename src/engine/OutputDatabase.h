#pragma once
// Naming, creating and preparing the output databases of a split.

#include <QString>
#include <optional>

class SplitPage;

// Output directory + separator + mode part + ".nsf". The separator is added
// even when the directory ends in one, as the output names always were.
QString OutputDatabasePath(const QString& outputDir, const QString& modePart);
// OutputDatabasePath of `prefix` + `stamp`, or of `prefix` + "(2)" + `stamp`,
// "(3)", ...: the first under which nothing lies (a run started in the same
// second as another one into the same folder).
QString FreeOutputDatabasePath(const QString& outputDir, const QString& prefix, const QString& stamp);
// A folder name made safe as part of a file name: every character that a
// file name cannot hold, every path separator and every ".." become "_", so
// the database lands in the output directory itself; so do control
// characters (DEL too) and the bidirectional controls that would show the
// name in another order than it has ("gpj.exe" as "exe.jpg").
QString FileNameSafe(const QString& name);

// The longest name, in bytes, that a store file in `directory` may have: the
// file system's limit (255 where it does not say) less room for the journal
// that is kept beside the file under its name + "-journal".
int StoreFileNameLimit(const QString& directory);
// The longest start of `text` whose UTF-8 form fits in `bytes`, never
// splitting a character.
QString ShortenToUtf8Bytes(const QString& text, int bytes);

enum class OutputMode { OneDatabase, PerRange, PerFolder, PerSize };

// Creates the database at `path` as a design-only copy of the template into
// page.m_outputDb, writes the database-created line, opens it, keeps its
// handle and makes sure its "Contact Folder" exists in page.m_contactFolder.
// In the per-folder mode it first closes the previous database and empties
// m_copiedNoteIds. Tells the page of the new database. The manifest names the
// database before it is made, and says so when it could not be. Returns false
// when the database could not be created, keeping why in
// page.m_creationFailure; the caller reports that, then calls ReportDatabaseNotMade.
// `range`: the date range the database is for (one database per range), named
// in the manifest with it.
bool CreateOutputDatabase(SplitPage& page, const QString& path, OutputMode mode,
                          std::optional<int> range = std::nullopt);
// After the caller's own rows for a database that was not made: a row with
// the reason, and the page told of the database and its reason.
void ReportDatabaseNotMade(SplitPage& page, const QString& path);
// Saves and closes the "Contact Folder", then closes the database
// (CloseOutputDatabase). False when the close failed.
bool FinishOutputDatabase(SplitPage& page);
// Closes page.m_outputDb and settles its copies: saved when committed; on a
// failed commit or close as OutputWritesHold says, and an output left holding
// no document is removed. False when the close failed.
bool CloseOutputDatabase(SplitPage& page);
// Checks the output after writes and counts what it committed. When a write
// has failed: the copies not yet committed count as not saved and as errors,
// each named in the log; page.m_writeFailure says why, and the run is asked
// to stop (it ends like a Stop). Returns false once the output has failed.
bool OutputWritesHold(SplitPage& page);
