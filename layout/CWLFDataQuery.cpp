// Queries over the draw items, minimal widths and paragraph lookups of the formatted document.
#include <algorithm>

#include "engine/WLItem.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLStyle.h"
#include "engine/WLStyleDraw.h"
#include "layout/CWLFData.h"
#include "layout/WLDisplayText.h"
#include "layout/WLTextFit.h"

// Scaled vertically by FScale on each call. The style sheet pointer is used unchecked, so one must
// be assigned and ParaNo must be a valid index into ParaStyles.
int TCustomWLFormattedData::ParaSpaceBefore(int ParaNo) const {
  return FScale.ScaleY(GetStyleSheet()->ParaStyles[ParaNo].SpaceBefore);
}

int TCustomWLFormattedData::ParaSpaceAfter(int ParaNo) const {
  return FScale.ScaleY(GetStyleSheet()->ParaStyles[ParaNo].SpaceAfter);
}

TWLBiDiMode TCustomWLFormattedData::GetParaBiDiMode(int ParaNo) const {
  const TWLStyle* style = GetStyleSheet();
  // Without a style sheet the document's mode answers, so this lookup also works before one is
  // assigned.
  if (!style) return GetDocBiDiMode();
  const TWLBiDiMode own = style->ParaStyles[ParaNo].BiDiMode;
  return own != wlbdUnspecified ? own : GetDocBiDiMode();
}

// ---------------------------------------------------------------- draw item queries

int TCustomWLFormattedData::FindDrawItemAtY(int Y, TWLFindDrawItemMode Mode) const {
  const int count = DrawItemList.Count();
  // Zero is also the answer for an empty list, so a caller must check the count before using the
  // result as an index.
  if (count == 0 || DrawItemList[0]->Top >= Y) return 0;
  // Tops never decrease: the first draw item whose Top is not above Y.
  int lo = 0, hi = count;
  // Binary search. With tops 0, 0, 20, 40 and Y = 15, mid 2 (top 20) sets hi to 2, then mid 1 (top
  // 0) sets lo to 2, and the search ends at 2. If each top is above Y, lo ends at the count, one
  // past the last index.
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (DrawItemList[mid]->Top < Y) lo = mid + 1;
    else hi = mid;
  }
  int found = lo;
  switch (Mode) {
    // May return the count itself when Y lies below the last top; wlfdLastIfBeyond is the mode
    // that caps this.
    case wlfdFirstBelow: return found;
    case wlfdLastIfBeyond: return std::min(found, count - 1);
    case wlfdPreviousLine: {
      // Back to the start of the line before the found one, then the draw item just before it.
      int lineStart = found;
      // When the search ran past the end there is no item to inspect, so lineStart stays at the
      // count and the last line serves as the previous one.
      if (lineStart < count)
        while (lineStart > 0 && !DrawItemList[lineStart]->LineStart) --lineStart;
      if (lineStart <= 0) return 0;
      int prevStart = lineStart - 1;
      while (prevStart > 0 && !DrawItemList[prevStart]->LineStart) --prevStart;
      // With lines starting at 0, 2 and 5 and found = 6, lineStart becomes 5, prevStart becomes 2,
      // and the result is 1, the last draw item of the line before that.
      return prevStart > 0 ? prevStart - 1 : 0;
    }
  }
  return found;
}

void TCustomWLFormattedData::GetLineBounds(int DrawItemIndex, int& First, int& Last) const {
  const int count = DrawItemList.Count();
  First = Last = DrawItemIndex;
  // With an empty list both bounds keep the index passed in, unclamped.
  if (count == 0) return;
  First = std::clamp(DrawItemIndex, 0, count - 1);
  while (First > 0 && !DrawItemList[First]->LineStart) --First;
  Last = std::clamp(DrawItemIndex, 0, count - 1);
  while (Last + 1 < count && !DrawItemList[Last + 1]->LineStart) ++Last;
}

void TCustomWLFormattedData::DrawPosToItemPos(int DrawItemIndex, int Position, int& ItemNo, int& ItemOffset) const {
  const TWLDrawLineInfo& d = *DrawItemList[DrawItemIndex];
  ItemNo = d.ItemNo;
  // Both offsets count from 1: position 1 in a piece whose FirstChar is 5 is item offset 5. Items
  // with a negative style are not split by characters, so their offset passes through unchanged.
  if (GetItem(d.ItemNo)->StyleNo >= 0) ItemOffset = Position + d.FirstChar - 1;
  else ItemOffset = Position;
}

void TCustomWLFormattedData::ItemPosToDrawPos(int ItemNo, int ItemOffset, int& DrawItemIndex, int& Position) const {
  const TCustomWLItemInfo* item = GetItem(ItemNo);
  DrawItemIndex = item->DrawItemNo;
  Position = ItemOffset;
  // An item without a valid draw item reports index -1, with Position still holding the plain item
  // offset.
  if (DrawItemIndex < 0 || DrawItemIndex >= DrawItemList.Count()) {
    DrawItemIndex = -1;
    return;
  }
  if (item->StyleNo < 0) return;
  const int count = DrawItemList.Count();
  int d = DrawItemIndex;
  for (;;) {
    const TWLDrawLineInfo& piece = *DrawItemList[d];
    const bool hasNext = d + 1 < count && DrawItemList[d + 1]->ItemNo == ItemNo;
    const int end = piece.FirstChar + piece.Length;  // the offset just past the piece
    // An offset on the border of two pieces belongs to the next one if that piece starts there.
    // When FinishLine has dropped the wrap space, the next FirstChar is larger: after a piece of
    // characters 1 to 5 followed by one starting at 7, offset 6 stays on the first piece as
    // position 6, just after its text.
    if (!hasNext || ItemOffset < end ||
        (ItemOffset == end && DrawItemList[d + 1]->FirstChar != ItemOffset)) {
      DrawItemIndex = d;
      // The lower limit catches offsets that fall in a gap before the piece. There is no upper
      // limit, so a large offset on the item's last piece gives a position beyond its text.
      Position = std::max(1, ItemOffset - piece.FirstChar + 1);
      return;
    }
    ++d;
  }
}

void TCustomWLFormattedData::GetParagraphDrawRange(int FirstItemNo, int LastItemNo, int& FirstDrawItemNo,
                                                   int& LastDrawItemNo) const {
  FirstDrawItemNo = LastDrawItemNo = -1;
  if (ItemCount() == 0 || DrawItemList.Empty()) return;
  FirstItemNo = std::clamp(FirstItemNo, 0, ItemCount() - 1);
  LastItemNo = std::clamp(LastItemNo, FirstItemNo, ItemCount() - 1);
  int start = ParagraphFirstItem(FirstItemNo);
  // The range is widened by one paragraph upwards, so it starts at the paragraph before the one
  // holding FirstItemNo.
  if (start > 0) start = ParagraphFirstItem(start - 1);
  const int end = ParagraphLastItem(LastItemNo);
  FirstDrawItemNo = std::max(0, GetItem(start)->DrawItemNo.Get());
  int last = end + 1 < ItemCount() ? GetItem(end + 1)->DrawItemNo - 1 : DrawItemList.Count() - 1;
  // If the next paragraph's item has no draw item yet, its DrawItemNo of -1 would give -2 here;
  // the range then shrinks to its first draw item.
  if (last < FirstDrawItemNo) last = FirstDrawItemNo;
  LastDrawItemNo = std::min(last, DrawItemList.Count() - 1);
}

// ---------------------------------------------------------------- minimal widths

int TCustomWLFormattedData::MinWidthOfRange(int FirstItemNo, int LastItemNo, const TWLScaleRecord* Scale,
                                            TWLCanvas& Canvas) {
  TWLStyle* style = GetStyleSheet();
  if (!style || ItemCount() == 0) return 0;
  FirstItemNo = std::clamp(FirstItemNo, 0, ItemCount() - 1);
  LastItemNo = std::clamp(LastItemNo, FirstItemNo, ItemCount() - 1);
  const TWLScaleRecord screen;
  const TWLScaleRecord& sc = Scale ? *Scale : screen;
  TWLTextMeasurer m(Canvas);
  // Style currently selected in the measurer, to avoid selecting it again for neighbouring items.
  // It is reset to -1 after a non-text item, which receives the same canvas and may change its
  // font.
  int selected = -1;
  int result = 0;
  // Whole paragraphs are measured: the start moves back to the paragraph's first item, and the
  // last paragraph runs to its end even past LastItemNo.
  int i = ParagraphFirstItem(FirstItemNo);
  while (i <= LastItemNo) {
    // One paragraph: items up to the next one that starts a paragraph.
    int end = i;
    while (end + 1 < ItemCount() && !GetItem(end + 1)->StartsParagraph()) ++end;
    const TCustomWLItemInfo* first = GetItem(i);
    const TParaInfo& pi = style->ParaStyles[first->ParaNo];
    const bool rtl = GetParaBiDiMode(first->ParaNo) == wlbdRightToLeft;
    int indent;
    const TWLListLevel* level = nullptr;
    if (first->StyleNo == wlkListMarker) level = LevelOf(static_cast<const TWLMarkerItemInfo&>(*first), *style);
    // A list level replaces the paragraph's indent on the marker side, while the opposite side
    // keeps the paragraph's own. A negative FirstIndent does not narrow the result: level indents
    // 24 and -12 with an opposite indent of 10 give 34.
    if (level)
      indent = level->LeftIndent + std::max(level->FirstIndent, 0) + (rtl ? pi.LeftIndent : pi.RightIndent);
    else
      indent = pi.LeftIndent + pi.RightIndent;
    const bool fullLine = first->QueryFlag(wliqFullLine);
    if (!level && pi.FirstIndent > 0 && !fullLine) indent += pi.FirstIndent;
    indent = sc.ScaleX(indent);
    // Without wrapping the paragraph is a single line, so its minimum is the indents plus the sum
    // of all item widths.
    if (pi.Options & wlpaoNoWrap) {
      int sum = indent;
      for (int k = i; k <= end; ++k) {
        TCustomWLItemInfo* item = GetItem(k);
        if (item->StyleNo >= 0) {
          const int styleNo = GetActualTextStyle(k);
          const TFontInfo& fs = style->TextStyles[styleNo];
          if (styleNo != selected) {
            // Selected as the formatter selects it, so that the line measures the same.
            SelectMeasuringTextStyle(m, *style, styleNo, GetParaBiDiMode(item->ParaNo), sc,
                                     (GetDocumentFlags() & dfStyleResolution) != 0);
            selected = styleNo;
          }
          const std::string& raw = GetItemTextRaw(k);
          const bool caps = (fs.StyleEx & wlfsAllCaps) != 0;
          if (item->GetUnicode()) {
            std::u16string w = BytesToUtf16(raw);
            MakeItemDisplayTextW(w, caps, (GetOptions() & wloShowSpecialCharacters) != 0);
            sum += m.WidthW(w);
          } else if (caps) {
            // The conversion works in place, so it gets a copy and the stored text stays
            // unchanged.
            std::string s = raw;
            MakeItemDisplayText8(s, caps, GetStyleCodePage(styleNo));
            sum += m.Width8(s);
          } else {
            sum += m.Width8(raw);
          }
        } else {
          sum += item->GetMinWidth(sc, &Canvas, this);
          selected = -1;
        }
      }
      result = std::max(result, sum);
    } else {
      // With wrapping, the widest single item decides, each one being placed after the full
      // indent.
      for (int k = i; k <= end; ++k) {
        TCustomWLItemInfo* item = GetItem(k);
        int w = indent + item->GetMinWidth(sc, &Canvas, this);
        // The item after a marker shares the marker's line, so both must fit: indent 20, marker 15
        // and text 60 need 95.
        if (k > i && GetItem(k - 1)->StyleNo == wlkListMarker) w += GetItem(k - 1)->GetMinWidth(sc, &Canvas, this);
        if (item->StyleNo < 0) selected = -1;
        result = std::max(result, w);
      }
    }
    i = end + 1;
  }
  return result;
}

int TCustomWLFormattedData::MinDocumentWidth(const TWLScaleRecord* Scale, TWLCanvas* Canvas) {
  TWLCanvas* canvas = Canvas ? Canvas : GetCanvas();
  if (!canvas || ItemCount() == 0) return 0;
  // A scale with equal screen and target resolutions on both axes is passed as null, which makes
  // MinWidthOfRange use a default scale record.
  const bool identity = !Scale || (Scale->ScreenPPIX == Scale->TargetPPIX && Scale->ScreenPPIY == Scale->TargetPPIY);
  return MinWidthOfRange(0, ItemCount() - 1, identity ? nullptr : Scale, *canvas);
}

int TCustomWLFormattedData::MinItemsWidth(int FirstItemNo, int LastItemNo, const TWLScaleRecord* Scale,
                                          TWLCanvas* Canvas) {
  TWLCanvas* canvas = Canvas ? Canvas : GetCanvas();
  if (!canvas || ItemCount() == 0) return 0;
  return MinWidthOfRange(FirstItemNo, LastItemNo, Scale, *canvas);
}

int TCustomWLFormattedData::MinSectionWidth(int ItemNo) {
  TWLCanvas* canvas = GetCanvas();
  if (!canvas || ItemCount() == 0) return 0;
  // Any item of the paragraph will do, as the range is extended to both of its ends.
  const int first = ParagraphFirstItem(ItemNo);
  return MinWidthOfRange(first, ParagraphLastItem(ItemNo), nullptr, *canvas);
}
