/*
 * Maps status numbers to fixed English texts and builds the exception that carries both. The texts
 * are string literals, so a returned pointer stays valid for the whole run and must not be freed.
 */
#include "store/LNStatus.h"

const char* LNStatusText(LNSTATUS status) {
  switch (status) {
    case LNNOERROR:
      return "No error";
    case LNERR_NOT_FOUND:
      return "Note, folder or item not found";
    case LNERR_FILE_NOT_FOUND:
      return "File does not exist";
    case LNERR_FILE_EXISTS:
      return "File already exists";
    case LNERR_NOT_A_DATABASE:
      return "File is not a database";
    case LNERR_NEWER_FORMAT:
      return "Database was written by a newer version";
    case LNERR_IO:
      return "File could not be read or written";
    case LNERR_READ_ONLY:
      return "Database is open for reading only";
    case LNERR_NOT_OPEN:
      return "Database, folder or note is not open";
    case LNERR_INVALID_HANDLE:
      return "Invalid database handle";
    case LNERR_NOTE_DAMAGED:
      return "Note is damaged";
    case LNERR_FOLDER_OPEN_REFUSED:
      return "Folder cannot be opened to read its documents";
    case LNERR_EXISTS:
      return "A folder of that name already exists";
    case LNERR_INVALID_ARGUMENT:
      return "Invalid argument";
    case LNERR_NOT_INITIALIZED:
      return "Session is not initialized";
    case LNERR_DISK_FULL:
      return "Disk is full";
    // Numbers outside the enumeration end here, so the result is never null; the runtime_error
    // constructor below depends on that.
    default:
      return "Unknown status";
  }
}

// The number is kept beside the message so that a catcher can branch on GetStatus instead of
// comparing texts.
LNStatusError::LNStatusError(LNSTATUS status) : std::runtime_error(LNStatusText(status)), status_(status) {}
