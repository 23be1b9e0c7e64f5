/*
 * Maps damage, item type and note class values to string literals, so callers need not free the
 * result.
 */
#pragma once
// The words both reports use for stored kinds of things.

#include "StoreReader.h"
#include "store/LNNote.h"
#include "store/StoreWriter.h"

inline const char* DamageName(DocumentDamage damage) {
  switch (damage) {
    case DocumentDamage::Header:
      return "header";
    case DocumentDamage::Body:
      return "body";
    case DocumentDamage::None:
      break;
  }
  // Reached by None and by a value outside the enum; with no default label, the compiler can warn
  // about an unhandled enumerator.
  return "none";
}

inline const char* ItemTypeName(store::ItemType type) {
  switch (type) {
    case store::ItemType::Text:
      return "text";
    case store::ItemType::TextList:
      return "textList";
    case store::ItemType::Number:
      return "number";
    case store::ItemType::Time:
      return "time";
    case store::ItemType::RichText:
      return "richText";
    case store::ItemType::Attachment:
      return "attachment";
  }
  return "unknown";
}

inline const char* NoteClassName(WORD noteClass) {
  switch (noteClass) {
    case NOTE_CLASS_DOCUMENT:
      return "document";
    case NOTE_CLASS_FORM:
      return "form";
    case NOTE_CLASS_VIEW:
      return "view";
    // A WORD can hold more than the classes named above.
    default:
      return "other";
  }
}
