/*
 * Converts between QString and LNString through LNStringTranslate, with UTF-16 on the QString
 * side.
 */
#include "engine/StoreText.h"

#include <vector>

LNString ToStoreText(const QString& text) {
  LNString out;
  LNStringTranslate(text.toStdU16String(), LNCHARSET_UTF16, &out);
  return out;
}

QString FromStoreText(const LNString& text) { return FromStoreText(text, 2 * text.GetLength() + 2); }

QString FromStoreText(const LNString& text, std::size_t bufferBytes) {
  // The extra unit lies past bufferBytes and stays zero, so fromUtf16 finds an end.
  std::vector<char16_t> buffer(bufferBytes / 2 + 1, u'\0');
  LNStringTranslate(text, LNCHARSET_UTF16, bufferBytes, buffer.data());
  return QString::fromUtf16(buffer.data());
}
