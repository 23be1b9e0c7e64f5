#pragma once
// A document note.

#include "store/LNNote.h"

class LNDocument : public LNNote {
 public:
  using LNNote::LNNote;
  // The name of the form the document was made with (the "Form" item).
  // Throws LNStatusError(LNERR_NOT_OPEN) on a closed document.
  LNSTATUS GetFormNote(LNString* formName) const;
  LNString GetFormName() const;
};
