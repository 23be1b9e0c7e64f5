/*
 * Tries the stored item first and builds a mail object from the document only when that gives no
 * text.
 */
#include "engine/SenderAddress.h"

#include "engine/StoreText.h"
#include "store/LNMailMessage.h"

std::optional<QString> SenderAddressOf(const LNDocument& doc) {
  if (!doc.HasItem("Subject")) return std::nullopt;
  QString address;
  if (doc.HasItem("INetFrom")) {
    LNText values;
    doc.GetItem("INetFrom", &values);
    LNString joined;
    values.GetText(&joined, ";");
    address = FromStoreText(joined, 2 * joined.GetLength() + 2);
  }
  // Taken for a missing item and also for one that is present but joins to nothing.
  if (address.isEmpty()) {
    LNMailMessage mail;
    mail = doc;
    mail.Open(0);
    LNString sender;
    mail.GetSender(&sender);
    address = FromStoreText(sender, 2 * sender.GetBufLength() + 2);
    mail.Close();
  }
  return address;
}
