#pragma once
// Naming, creating and preparing the output databases of a split.

#include <QString>

class SplitPage;

// Output directory + separator + mode part + ".nsf". The separator is added
// even when the directory ends in one, as the output names always were.
QString OutputDatabasePath(const QString& outputDir, const QString& modePart);
// A folder name made safe as part of a file name: every character that a
// file name cannot hold, every path separator and every ".." become "_", so
// the database lands in the output directory itself.
QString FileNameSafe(const QString& name);

enum class OutputMode { OneDatabase, PerRange, PerFolder, PerSize };

// Creates the database at `path` as a design-only copy of the template into
// page.m_outputDb, writes the database-created line, opens it, keeps its
// handle and makes sure its "Contact Folder" exists in page.m_contactFolder.
// In the per-folder mode it first closes the previous database and empties
// m_copiedNoteIds. Tells the page of the new database. Returns false when the
// database could not be created, keeping why in page.m_creationFailure; the
// caller reports that, then calls ReportDatabaseNotMade.
bool CreateOutputDatabase(SplitPage& page, const QString& path, OutputMode mode);
// After the caller's own rows for a database that was not made: a row with
// the reason, and the page told of the database and its reason.
void ReportDatabaseNotMade(SplitPage& page, const QString& path);
// Saves and closes the "Contact Folder", then closes the database.
void FinishOutputDatabase(SplitPage& page);
