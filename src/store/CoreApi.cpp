/*
 * Turns handles into database objects and passes the copy on to the destination, which pulls the
 * note from the source. Status texts are copied into the caller's buffer, cut to fit.
 */
#include "store/CoreApi.h"

#include <algorithm>
#include <cstring>

#include "store/detail/Database.h"
#include "store/detail/HandleRegistry.h"

STATUS NSFDbCopyNote(DBHANDLE source, NOTEID noteId, DBHANDLE destination, NOTEID* newNoteId,
                     WORD* noteClass) {
  const auto& registry = store_detail::HandleRegistry::Instance();
  // The shared pointers keep both databases alive until the copy returns.
  const std::shared_ptr<store_detail::Database> from = registry.Find(source);
  const std::shared_ptr<store_detail::Database> to = registry.Find(destination);
  if (!from || !to) return LNERR_INVALID_HANDLE;
  if (!to->IsWritable()) return LNERR_READ_ONLY;
  return static_cast<STATUS>(to->CopyNoteFrom(*from, noteId, newNoteId, noteClass));
}

WORD OSLoadString(void*, STATUS status, char* buffer, WORD length) {
  if (buffer == nullptr || length == 0) return 0;
  const char* text = LNStatusText(status & 0x3FFF);
  // One byte is kept for the terminator: with length 8, a 20-character text yields 7 bytes, a
  // terminator at index 7 and the result 7. A length of 0 has returned already, so the subtraction
  // cannot wrap.
  const std::size_t size = std::min<std::size_t>(std::strlen(text), length - 1u);
  std::memcpy(buffer, text, size);
  buffer[size] = '\0';
  return static_cast<WORD>(size);
}
