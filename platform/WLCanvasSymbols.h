// Symbol fonts for display: text in the Symbol and Wingdings encodings (bytes, or U+F0xx as the
// symbol code page gives them) shown as the Unicode characters they stand for. Stored text is never
// changed; only what a surface measures and draws.
#pragma once

#include <string>
#include <string_view>

enum TWLSymbolFontKind {
  wlsfNone,           // an ordinary font
  wlsfSymbol,         // "Symbol": Greek letters and mathematical signs
  wlsfWingdings,      // "Wingdings": dingbats
  wlsfOtherSymbol,    // another font of the symbol charset: U+F0xx shows as the byte itself
  wlsfUnmappedSymbol  // a symbol font we have no table for: text stays as it is
};

TWLSymbolFontKind GetSymbolFontKind(std::string_view faceName, int charset);
char16_t MapSymbolCharForDisplay(TWLSymbolFontKind kind, char16_t c);
// Unit for unit, so widths measured on the result belong to the same positions.
std::u16string MapSymbolTextForDisplay(TWLSymbolFontKind kind, std::u16string_view text);
