#include "store/LNDocument.h"

LNSTATUS LNDocument::GetFormNote(LNString* formName) const {
  *formName = GetFormName();
  return LNNOERROR;
}

// Empty when the document has no "Form" item.
LNString LNDocument::GetFormName() const {
  static const LNString kForm("Form");
  if (!HasItem(kForm)) return LNString();
  LNText text;
  GetItem(kForm, &text);
  return text.GetText();
}
