/*
 * Lists a document's attachments from its original message if it has one, and from its attachment
 * items otherwise; the two are never mixed. An original whose header cannot be parsed gives an
 * empty list.
 */
#include "mail/MessageAttachments.h"

#include <algorithm>

#include "mail/MailItemNames.h"
#include "mail/MessageParser.h"
#include "store/StoreWriter.h"

namespace mail {

std::vector<ParsedAttachment> MessageAttachments(const LNDatabase& db, NOTEID noteId) {
  const store::NoteInfo info = store::InspectNote(db, noteId);
  const bool hasOriginal = std::any_of(info.items.begin(), info.items.end(), [](const store::ItemInfo& item) {
    return item.name == kOriginalItem;
  });
  if (hasOriginal) return MessageParser::Parse(store::ReadBodyItem(db, noteId, kOriginalItem)).attachments;
  std::vector<ParsedAttachment> attachments;
  for (const store::ItemInfo& item : info.items) {
    if (item.type != store::ItemType::Attachment) continue;
    // The first text of the item serves as file name, and the item's own name where it has none.
    attachments.push_back(
        {item.texts.empty() ? item.name : item.texts.front(), store::ReadBodyItem(db, noteId, item.name)});
  }
  return attachments;
}

}  // namespace mail
