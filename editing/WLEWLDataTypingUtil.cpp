/*
 * Converts typed 8-bit or UTF-16 text into the bytes a given text style stores, going through the
 * style's code page where the two forms differ.
 */
#include "editing/WLEWLDataTypingUtil.h"

#include "platform/CodePage.h"
#include "platform/WLBase.h"

std::string TextToStyleStorage(const TCustomWLData& D, int StyleNo, std::string_view Text) {
  if (!D.IsUnicodeStyle(StyleNo)) return std::string(Text);
  return Utf16ToBytes(CodePageToUnicode(D.GetStyleCodePage(StyleNo), Text));
}

std::string UnicodeToStyleStorage(const TCustomWLData& D, int StyleNo, std::u16string_view Text) {
  if (D.IsUnicodeStyle(StyleNo)) return Utf16ToBytes(Text);
  return UnicodeToCodePage(D.GetStyleCodePage(StyleNo), Text);
}

// A character the code page lacks does not survive the round trip, so the comparison fails.
bool CodePageHolds(const TCustomWLData& D, int StyleNo, std::u16string_view Text) {
  const int cp = D.GetStyleCodePage(StyleNo);
  return CodePageToUnicode(cp, UnicodeToCodePage(cp, Text)) == Text;
}
