#pragma once
// The attachments of a stored mail document, as files. Imported mail keeps
// them only inside its original message ($MIMEOriginal), where they already
// are, encoded: they are decoded from it here, when asked, instead of a
// decoded copy taking as much room again beside it. A document without an
// original (written by other means) holds its attachments as items, read as
// they are.

#include <vector>

#include "mail/ParsedMessage.h"
#include "store/LNDatabase.h"

namespace mail {

// Throws LNStatusError when the document or a body it needs cannot be read.
std::vector<ParsedAttachment> MessageAttachments(const LNDatabase& db, NOTEID noteId);

}  // namespace mail
