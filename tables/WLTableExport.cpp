// Plain-text export of a table: the cells of every row separated by TextColSeparator, every
// row ended by TextRowSeparator; covered slots give empty fields.
#include "engine/WLStyle.h"
#include "platform/CodePage.h"
#include "tables/WLTable.h"

std::string TWLTableItemInfo::TableAsText(bool Unicode) const {
  std::string colSep = TextColSeparator, rowSep = TextRowSeparator;
  if (Unicode) {
    // Separators are 8-bit text in the code page of the style sheet.
    const TCustomWLData* main = Rows.MainDocument;
    const TWLStyle* sheet = main ? main->GetStyleSheet() : nullptr;
    const int cp = sheet && sheet->DefCodePage ? sheet->DefCodePage : GetSystemCodePage();
    colSep = Utf16ToBytes(CodePageToUnicode(cp, colSep));
    rowSep = Utf16ToBytes(CodePageToUnicode(cp, rowSep));
  }
  std::string out;
  const int n = ColCount();
  for (int r = 0; r < RowCount(); ++r) {
    for (int c = 0; c < n; ++c) {
      if (const TWLTableCellData* cell = Rows[r][c]) cell->ExportText(out, nullptr, 0, Unicode, false);
      if (c + 1 < n) out += colSep;
    }
    out += rowSep;
  }
  return out;
}

std::string TWLTableItemInfo::AsText(int /*LineWidth*/, TCustomWLData* /*Data*/, bool Unicode) const {
  return TableAsText(Unicode);
}
