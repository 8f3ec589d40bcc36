// Standard identifier names of colours, cursors and charsets.
#include <cstring>

#include "engine/WLFStyleStreams.h"

namespace {
// Lookups walk an array of these rows from the top and stop at the first match, so row order
// decides which name a shared value gets.
struct TNamedValue {
  const char* Name;
  int32_t Value;
};

// Colours outside this list have no name, and WLColorToIdent returns false for them; WriteColor
// then stores the plain number.
const TNamedValue kColors[] = {
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
    {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
    {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", clScrollBar}, {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption}, {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu}, {"clWindow", clWindow}, {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText}, {"clWindowText", clWindowText}, {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder}, {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace}, {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText}, {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText}, {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText}, {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow}, {"cl3DLight", cl3DLight}, {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk}, {"clHotLight", clHotLight},
    {"clGradientActiveCaption", SystemColor(27)}, {"clGradientInactiveCaption", SystemColor(28)},
    {"clMenuHighlight", SystemColor(29)}, {"clMenuBar", SystemColor(30)},
    {"clNone", clNone}, {"clDefault", clDefault},
};

// crSize repeats the value of crSizeAll and has to stay below it. ToIdent then gives "crSizeAll"
// for that value, while FromIdent still accepts both names.
const TNamedValue kCursors[] = {
    {"crDefault", crDefault}, {"crNone", crNone}, {"crArrow", crArrow}, {"crCross", crCross},
    {"crIBeam", crIBeam}, {"crSizeNESW", crSizeNESW}, {"crSizeNS", crSizeNS},
    {"crSizeNWSE", crSizeNWSE}, {"crSizeWE", crSizeWE}, {"crUpArrow", crUpArrow},
    {"crHourGlass", crHourGlass}, {"crDrag", crDrag}, {"crNoDrop", crNoDrop},
    {"crHSplit", crHSplit}, {"crVSplit", crVSplit}, {"crMultiDrag", crMultiDrag},
    {"crSQLWait", crSQLWait}, {"crNo", crNo}, {"crAppStart", crAppStart}, {"crHelp", crHelp},
    {"crHandPoint", crHandPoint}, {"crSizeAll", crSizeAll},
    {"crSize", crSizeAll},  // older name of the same cursor; read only
};

// Keep the values within 0 to 255: AsCharset narrows a value found by name to uint8_t without a
// range check of its own.
const TNamedValue kCharsets[] = {
    {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SYMBOL_CHARSET", 2}, {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129}, {"JOHAB_CHARSET", 130},
    {"GB2312_CHARSET", 134}, {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161},
    {"TURKISH_CHARSET", 162}, {"VIETNAMESE_CHARSET", 163}, {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178}, {"BALTIC_CHARSET", 186}, {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222}, {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
};

// N is deduced from the array, so a new row needs no count to be updated. On a miss ident keeps
// its old content, and callers must look at the result first.
template <size_t N>
bool ToIdent(const TNamedValue (&table)[N], int32_t v, std::string& ident) {
  for (const TNamedValue& e : table)
    if (e.Value == v) {
      ident = e.Name;
      return true;
    }
  return false;
}

// Folds ASCII letters only, independent of the locale; other bytes must match exactly.
bool EqualNoCase(std::string_view a, const char* b) {
  size_t n = std::strlen(b);
  // Equal length is required first. It stops "clBtn" from matching "clBtnFace" and keeps a[i] in
  // bounds, since a string_view need not end in a zero.
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The reverse of ToIdent, with v left untouched when no row matches.
template <size_t N>
bool FromIdent(const TNamedValue (&table)[N], std::string_view ident, int32_t& v) {
  // Identifiers of the toolkit are case-insensitive.
  for (const TNamedValue& e : table)
    if (EqualNoCase(ident, e.Name)) {
      v = e.Value;
      return true;
    }
  return false;
}
}  // namespace

bool WLColorToIdent(TColor c, std::string& ident) { return ToIdent(kColors, c, ident); }
bool WLIdentToColor(std::string_view ident, TColor& c) { return FromIdent(kColors, ident, c); }
bool WLCursorToIdent(TCursor c, std::string& ident) { return ToIdent(kCursors, c, ident); }
bool WLIdentToCursor(std::string_view ident, TCursor& c) {
  // FromIdent needs an int32_t to refer to, so the value lands in a local and is cast to TCursor
  // after a match; on failure c keeps its value.
  int32_t v;
  if (!FromIdent(kCursors, ident, v)) return false;
  c = static_cast<TCursor>(v);
  return true;
}
bool WLCharsetToIdent(int charset, std::string& ident) { return ToIdent(kCharsets, charset, ident); }
bool WLIdentToCharset(std::string_view ident, int& charset) {
  // Read only after FromIdent succeeds, because a miss leaves it uninitialised.
  int32_t v;
  if (!FromIdent(kCharsets, ident, v)) return false;
  charset = v;
  return true;
}
