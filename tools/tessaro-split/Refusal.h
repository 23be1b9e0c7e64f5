#pragma once
// A refused run: the reason, said on standard error as it happens, and with
// --json also as a JSON object on standard output, so that a script reads
// every outcome the same way.

#include <QString>
#include <optional>

// Remembers the reason of the latest refusal (Fail's message).
void NoteRefusal(const QString& reason);

// True for the exit codes of a run refused before it split anything (2 to 8, 10).
bool IsRefusalExit(int exitCode);

// {"exitCode": N, "result": "...", "reason": "..."} on standard output.
void PrintRefusalJson(int exitCode);

// Why the source cannot be read, from the file system's own answer (missing,
// a folder, unreadable, a loop of links, a pipe, too long a path, ...);
// nullopt when it can be read.
std::optional<QString> SourceUnreadableCause(const QString& path);
