#pragma once
// What became of one message of an import, as an import manifest records it.

#include <cstdint>
#include <string>
#include <vector>

#include "store/LNStatus.h"

namespace mail {

// RestUnread: not a message; the file or folder could not be read on from here.
enum class MessageOutcome { Document, Duplicate, LeftOut, RestUnread };

struct ImportedMessage {
  std::string file;          // the mbox file or the message file
  std::uint64_t offset = 0;  // mbox: where its separator line starts; 0 for a message file
  std::uint64_t length = 0;  // bytes of the message (after the separator)
  std::string sha256;        // of those bytes; empty when none could be read
  std::string messageIdMd5;  // empty when it has no Message-ID
  MessageOutcome outcome = MessageOutcome::Document;
  NOTEID noteId = 0;            // Document and Duplicate: the document that holds it
  std::vector<NOTEID> folders;  // the folders and views it was filed into
  std::string reason;           // LeftOut and RestUnread: why
};

}  // namespace mail
