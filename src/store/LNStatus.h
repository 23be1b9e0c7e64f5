#pragma once
// Status values of the store library.
//
// Every operation that can fail returns an LNSTATUS; 0 (LNNOERROR) is success.
// Operations that the mail client's class library documents as throwing throw
// an LNStatusError instead. The numbers are part of the file-format contract:
// they are documented in docs/store-format.md and never renumbered. All fit in
// 14 bits, so `status & 0x3FFF` is the status itself.

#include <cstdint>
#include <stdexcept>

using LNSTATUS = std::uint32_t;
using STATUS = std::uint16_t;  // the core entry points' 16-bit status
using WORD = std::uint16_t;
using NOTEID = std::uint32_t;
using DBHANDLE = std::uint32_t;

constexpr LNSTATUS LNNOERROR = 0;

enum : LNSTATUS {
  LNERR_NOT_FOUND = 0x0101,          // no note, folder or item of that id or name
  LNERR_FILE_NOT_FOUND = 0x0102,     // no file under the path
  LNERR_FILE_EXISTS = 0x0103,        // a database would overwrite an existing file
  LNERR_NOT_A_DATABASE = 0x0104,     // the file is not one of our stores
  LNERR_NEWER_FORMAT = 0x0105,       // a store written by a newer version
  LNERR_IO = 0x0106,                 // the operating system refused a read or write
  LNERR_READ_ONLY = 0x0107,          // a write to a database opened for reading
  LNERR_NOT_OPEN = 0x0108,           // the object does not stand for an open database, folder or note
  LNERR_INVALID_HANDLE = 0x0109,     // a core handle that names no open database
  LNERR_NOTE_DAMAGED = 0x010A,       // a checksum does not match: header, summary, body or attachment
  LNERR_FOLDER_OPEN_REFUSED = 0x010B,// the folder refuses to open with these flags
  LNERR_EXISTS = 0x010C,             // a folder of that name exists already
  LNERR_INVALID_ARGUMENT = 0x010D,   // an empty name, an id of the wrong kind, a bad index
  LNERR_NOT_INITIALIZED = 0x010E,    // the session was not initialised
  LNERR_DISK_FULL = 0x0120,          // a write found the file system (or the file size limit) full
};

// The message text of a status, in English; "Unknown status" for others.
const char* LNStatusText(LNSTATUS status);

// What the class library throws.
class LNStatusError : public std::runtime_error {
 public:
  explicit LNStatusError(LNSTATUS status);
  LNSTATUS GetStatus() const { return status_; }

 private:
  LNSTATUS status_;
};
