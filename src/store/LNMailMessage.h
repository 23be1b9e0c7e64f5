#pragma once
// A document seen as a mail message.

#include "store/LNDocument.h"

class LNMailMessage : public LNDocument {
 public:
  LNMailMessage() = default;
  LNMailMessage& operator=(const LNDocument& doc);
  // The "From" item's text (values joined with ";"); empty when absent.
  // Throws LNStatusError(LNERR_NOT_OPEN) on a closed message.
  LNSTATUS GetSender(LNString* sender) const;
  LNString GetSender() const;
};
