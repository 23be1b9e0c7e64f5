#pragma once
// The content of a note as a copy keeps it, fed in pieces to a consumer (a
// hash): what makes a note and its copy in another database the same.

#include <cstddef>
#include <functional>
#include <string>

#include "store/LNStatus.h"

namespace store {

using ContentSink = std::function<void(const void* data, std::size_t size)>;

// Feeds note `noteId` of the open database `db` to `sink`, in this order:
// the note class (2 bytes, little-endian), the UNID (32 ASCII hex digits),
// the created time in ticks (8 bytes), the size (4 bytes), the item directory
// as stored (the `summary` column's bytes), then each body's bytes in body
// position order. The note ID is left out: a copy gets a new one.
// Returns LNERR_INVALID_HANDLE, LNERR_NOT_FOUND, LNERR_IO, or
// LNERR_NOTE_DAMAGED when a checksum fails (the sink has then had a part of
// the note and its result is of no use). `unid`, when given, gets the UNID.
LNSTATUS ReadNoteContent(DBHANDLE db, NOTEID noteId, const ContentSink& sink, std::string* unid = nullptr);

// NSFDbCopyNote that hands on what it copies: `sink` gets the note's content
// as ReadNoteContent feeds it, from the bytes the copy reads anyway, and
// `unid` (when given) its UNID. The bytes fed make the note's content only
// when the copy returns LNNOERROR; a copy that fails may have fed a part.
// Besides the checks of a copy, the directory must decode and the bodies sit
// at positions 0, 1, 2..., as ReadNoteContent requires (LNERR_NOTE_DAMAGED).
LNSTATUS CopyNoteWithContent(DBHANDLE source, NOTEID noteId, DBHANDLE destination, NOTEID* newNoteId,
                             WORD* noteClass, const ContentSink& sink, std::string* unid = nullptr);

}  // namespace store
