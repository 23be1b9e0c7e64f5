#pragma once
// SHA-256 digests for run manifests: of a note's content as a copy keeps it,
// and of a whole file.

#include <QString>
#include <optional>

#include "store/LNStatus.h"

struct NoteDigest {
  QString unid;
  QString sha256;  // lower-case hex
};

// The SHA-256 of note `noteId` of the open database `db` (store::ReadNoteContent
// says which bytes) and its UNID; nullopt with `*status` set when the note
// cannot be read whole.
std::optional<NoteDigest> NoteContentSha256(DBHANDLE db, NOTEID noteId, LNSTATUS* status);
// True when note `copyId` of `copyDb` holds what note `noteId` of `db` holds.
bool SameNoteContent(DBHANDLE db, NOTEID noteId, DBHANDLE copyDb, NOTEID copyId);
// Lower-case hex SHA-256 of the file at `path`; nullopt when it cannot be read.
std::optional<QString> FileSha256(const QString& path);
