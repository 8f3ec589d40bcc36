/*
 * Builds the text that a draw item shows and measures it with the canvas font. A range is cut to
 * the piece, its raw units are taken from the item text, and these are converted to display form
 * under the style's capitals flag. The resulting bytes carry their encoding along, and the
 * measuring functions choose the wide or the 8-bit canvas call by it.
 */
#include "layout/WLPaintText.h"

#include <algorithm>

#include "engine/WLFontInfo.h"
#include "engine/WLItem.h"
#include "engine/WLStyle.h"
#include "layout/CWLFData.h"
#include "layout/WLDisplayText.h"
#include "layout/WLTextFit.h"
#include "platform/CodePage.h"
#include "platform/WLCanvas.h"

TWLPieceText GetPieceDisplayText(const TCustomWLFormattedData& Data, int DrawItemNo, int From, int Count,
                                 bool ShowSpecialCharacters) {
  TWLPieceText out;
  const TWLDrawItemRef d = Data.DrawItemList[DrawItemNo];
  const TCustomWLItemInfo* item = Data.GetItem(d->ItemNo);
  const std::string& raw = Data.GetItemTextRaw(d->ItemNo);
  out.Unicode = item->GetUnicode();
  int styleNo = Data.GetActualTextStyle(d->ItemNo);
  out.CodePage = Data.GetStyleCodePage(styleNo);
  From = std::max(From, 1);
  // With Length 10, From 8 and Count 5, three characters remain: 8, 9 and 10.
  Count = std::min(Count, d->Length - From + 1);
  if (Count <= 0) return out;
  // FirstChar 5 and From 3 give 6, the seventh unit of the item.
  int start = d->FirstChar - 1 + From - 1;  // 0-based unit in the item text
  // A range that stops short of the piece's end must not get the wrap treatment.
  bool endsPiece = From + Count - 1 == d->Length;
  // The piece ends a wrapped line when the next line goes on with the same item or with an item
  // that continues the paragraph (the formatter counted the "-" of a soft hyphen there).
  bool wrapsAfter = false;
  if (endsPiece && DrawItemNo + 1 < Data.DrawItemList.Count()) {
    const TWLDrawItemRef n = Data.DrawItemList[DrawItemNo + 1];
    wrapsAfter = n->LineStart && (n->ItemNo == d->ItemNo || Data.GetItem(n->ItemNo)->GetContinuesPara());
  }
  bool allCaps = false;
  if (TWLStyle* sheet = Data.GetStyleSheet())
    if (styleNo >= 0 && styleNo < sheet->TextStyles.Count())
      allCaps = (sheet->TextStyles[styleNo].StyleEx & wlfsAllCaps) != 0;
  if (out.Unicode) {
    size_t b = size_t(start) * 2, len = size_t(Count) * 2;
    // An offset past the text would make substr throw; the result stays empty but keeps its
    // encoding.
    if (b > raw.size()) return out;
    std::u16string text = BytesToUtf16(std::string_view(raw).substr(b, len));
    MakeItemDisplayTextW(text, allCaps, ShowSpecialCharacters, wrapsAfter);
    out.Bytes = Utf16ToBytes(text);
  } else {
    if (size_t(start) > raw.size()) return out;
    out.Bytes = raw.substr(size_t(start), size_t(Count));
    MakeItemDisplayText8(out.Bytes, allCaps, out.CodePage);
  }
  return out;
}

void MeasureCumulativeWidths(TWLCanvas& Canvas, const TWLPieceText& Text, int MaxExtent, std::vector<int>& Widths) {
  Widths.clear();
  MaxExtent = std::max(MaxExtent, 0);
  if (Text.Unicode) {
    std::u16string u = BytesToUtf16(Text.Bytes);
    std::vector<int> dx;
    Canvas.FitTextExtentW(u, MaxExtent, &dx, nullptr);
    // Callers index one width per unit, so missing entries repeat the last one.
    dx.resize(u.size(), dx.empty() ? 0 : dx.back());
    TakeOutZeroWidthAdvances(u, dx);
    Widths = std::move(dx);
  } else {
    Canvas.FitTextExtent(Text.Bytes, Text.CodePage, MaxExtent, &Widths, nullptr);
    Widths.resize(Text.Bytes.size(), Widths.empty() ? 0 : Widths.back());
  }
}

int MeasurePieceWidth(TWLCanvas& Canvas, const TWLPieceText& Text) {
  if (Text.Bytes.empty()) return 0;
  if (!Text.Unicode) return Canvas.TextWidth(Text.Bytes, Text.CodePage);
  std::vector<int> w;
  // Going through the cumulative widths applies the same zero-width correction as hit testing.
  MeasureCumulativeWidths(Canvas, Text, 0x3FFFFFFF, w);
  return w.empty() ? 0 : w.back();
}
