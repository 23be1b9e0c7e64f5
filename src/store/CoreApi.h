#pragma once
// The two entry points of the core library that the engine calls by handle.

#include "store/LNStatus.h"

// Copies note `noteId` of the open database `source` into the open, writable
// database `destination`: the note gets a new note ID there and keeps its
// UNID, created time, items and size. Every stored part's checksum is verified
// first; a damaged body or attachment gives LNERR_NOTE_DAMAGED and copies
// nothing. `*newNoteId` and `*noteClass` are set on success and left alone
// otherwise. The three zeros of the core library's signature are not needed.
STATUS NSFDbCopyNote(DBHANDLE source, NOTEID noteId, DBHANDLE destination, NOTEID* newNoteId, WORD* noteClass);

// The message text of a status into `buffer` (at most `length` bytes with the
// terminator). Returns the number of bytes written without the terminator.
WORD OSLoadString(void* module, STATUS status, char* buffer, WORD length);
