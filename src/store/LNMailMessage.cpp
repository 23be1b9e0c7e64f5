/*
 * Assigning a document takes over its binding and, when it is open, its opened note, so the sender
 * reads without another Open.
 */
#include "store/LNMailMessage.h"

LNMailMessage& LNMailMessage::operator=(const LNDocument& doc) {
  LNDocument::operator=(doc);
  return *this;
}

LNSTATUS LNMailMessage::GetSender(LNString* sender) const {
  *sender = GetSender();
  return LNNOERROR;
}

LNString LNMailMessage::GetSender() const {
  static const LNString kFrom("From");
  if (!HasItem(kFrom)) return LNString();
  LNText text;
  GetItem(kFrom, &text);
  return text.GetText(";");
}
