/*
 * Keeps the selection of a formatted document and finds what lies at a point: draw item,
 * character, text position, word or jump. The selection is an anchor and a focus, each a draw item
 * index with an offset, stored in the document data; indexes of -1 mean none. Hit testing first
 * finds a line by binary search over the tops, then a piece in it, and then measures the piece's
 * display text with its style applied to the canvas. Items that hold documents are handled by
 * recursion, with the point translated into the inner document's coordinates.
 */
#include "layout/WLSelection.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/WLFontInfo.h"
#include "engine/WLItem.h"
#include "engine/WLStyle.h"
#include "engine/WLStyleDraw.h"
#include "layout/CWLFData.h"
#include "layout/WLPaintText.h"
#include "platform/CodePage.h"
#include "platform/WLCanvas.h"

// The explicit length must match the literal: 18, 4 and 5 bytes make 27. The bytes are read in the
// item's code page when the item is Unicode.
const std::string_view kWLDefaultDelimiters(
    " .;,:(){}\"/\\<>!?[]"
    "\x91\x92\x93\x94"
    "-+*=\xA0",
    27);

namespace {

// Returns a copy. Callers bind it to a const reference, which keeps the copy alive for their
// scope, but they do not see later changes to the list.
TWLDrawLineInfo DI(const TCustomWLFormattedData& d, int i) { return d.DrawItemList.Get(i); }

bool ValidDrawItem(const TCustomWLFormattedData& d, int i) { return i >= 0 && i < d.DrawItemList.Count(); }

// The last draw item whose Top is not below Y (draw items are in vertical order); -1 if none.
int LastWithTopAtMost(const TCustomWLFormattedData& d, int Y) {
  // The search goes on to the right after a match, so among equal tops the last one wins: tops 0,
  // 0, 20 with Y 5 give index 1.
  int lo = 0, hi = d.DrawItemList.Count() - 1, found = -1;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    if (DI(d, mid).Top <= Y) {
      found = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return found;
}

// The right and bottom edges are excluded, so two pieces that touch do not both claim the shared
// edge.
bool Contains(const TWLDrawLineInfo& d, int X, int Y) {
  return X >= d.Left && X < d.Left + d.Width && Y >= d.Top && Y < d.Top + d.Height;
}

// Calls ClearSelectionRaw on each inner document, which calls back here for its own anchor and
// focus, so nested selections are cleared to any depth.
void ClearSubDocumentSelections(TCustomWLFormattedData& d, int DrawItemNo) {
  if (!ValidDrawItem(d, DrawItemNo)) return;
  TCustomWLItemInfo* item = d.GetItem(DI(d, DrawItemNo).ItemNo);
  for (int i = 0; i < item->GetSubDocumentCount(); ++i)
    if (auto* sub = dynamic_cast<TCustomWLFormattedData*>(item->GetSubDocument(i))) ClearSelectionRaw(*sub);
}

bool ParaIsRightToLeft(const TCustomWLFormattedData& d, int ItemNo) {
  return d.GetParaBiDiMode(d.GetItem(ItemNo)->ParaNo) == wlbdRightToLeft;
}

// Reading order of a text item: its style's, else its paragraph's.
bool TextIsRightToLeft(const TCustomWLFormattedData& d, int ItemNo) {
  int style = d.GetActualTextStyle(ItemNo);
  if (TWLStyle* sheet = d.GetStyleSheet())
    if (style >= 0 && style < sheet->TextStyles.Count()) {
      TWLBiDiMode m = sheet->TextStyles[style].BiDiMode;
      if (m != wlbdUnspecified) return m == wlbdRightToLeft;
    }
  return ParaIsRightToLeft(d, ItemNo);
}

// Selects the piece's text style into the canvas, as painting does.
void ApplyPieceStyle(TCustomWLFormattedData& d, TWLCanvas& Canvas, int ItemNo) {
  TWLStyle* sheet = d.GetStyleSheet();
  // Without a style sheet the canvas keeps its current font, and measuring uses that.
  if (!sheet) return;
  int style = d.GetActualTextStyle(ItemNo);
  ApplyStyle(*sheet, Canvas, style, d.GetParaBiDiMode(d.GetItem(ItemNo)->ParaNo),
             (d.GetDocumentFlags() & dfStyleResolution) != 0);
}

bool ShowsSpecialCharacters(const TCustomWLFormattedData& d) {
  return (d.GetOptions() & wloShowSpecialCharacters) != 0;
}

std::u16string DelimitersFor(std::string_view Delimiters, int CodePage) {
  return CodePageToUnicode(CodePage, Delimiters);
}

}  // namespace

// ---------------------------------------------------------------- positions

bool IsTextDrawItem(const TCustomWLFormattedData& Data, int DrawItemNo) {
  return Data.GetItem(DI(Data, DrawItemNo).ItemNo)->StyleNo >= 0;
}

int FirstDrawPosition(const TCustomWLFormattedData& Data, int DrawItemNo) {
  return IsTextDrawItem(Data, DrawItemNo) ? 1 : 0;
}

// Text of length 5 has positions 1 to 6, the last one after the final character. Other items have
// only 0, before, and 1, after.
int LastDrawPosition(const TCustomWLFormattedData& Data, int DrawItemNo) {
  return IsTextDrawItem(Data, DrawItemNo) ? DI(Data, DrawItemNo).Length + 1 : 1;
}

int LimitDrawPosition(const TCustomWLFormattedData& Data, int DrawItemNo, int Position) {
  return std::clamp(Position, FirstDrawPosition(Data, DrawItemNo), LastDrawPosition(Data, DrawItemNo));
}

// ---------------------------------------------------------------- selection

void GetDrawSelection(const TCustomWLFormattedData& Data, bool Ordered, int& FirstDrawItem, int& FirstOffset,
                      int& LastDrawItem, int& LastOffset) {
  FirstDrawItem = Data.AnchorDrawItem;
  FirstOffset = Data.AnchorOffset;
  LastDrawItem = Data.FocusDrawItem;
  LastOffset = Data.FocusOffset;
  // One stale index makes the whole selection count as none, so callers need to test only the
  // first index for a negative value.
  if (!ValidDrawItem(Data, FirstDrawItem) || !ValidDrawItem(Data, LastDrawItem)) {
    FirstDrawItem = LastDrawItem = -1;
    FirstOffset = LastOffset = 0;
    return;
  }
  // The anchor comes after the focus when the user selected backwards; Ordered swaps both index
  // and offset so that the range runs forwards.
  if (Ordered && (FirstDrawItem > LastDrawItem || (FirstDrawItem == LastDrawItem && FirstOffset > LastOffset))) {
    std::swap(FirstDrawItem, LastDrawItem);
    std::swap(FirstOffset, LastOffset);
  }
}

void GetItemSelection(const TCustomWLFormattedData& Data, bool Ordered, int& FirstItem, int& FirstOffset,
                      int& LastItem, int& LastOffset) {
  int fd, fo, ld, lo;
  GetDrawSelection(Data, Ordered, fd, fo, ld, lo);
  if (fd < 0) {
    FirstItem = LastItem = -1;
    FirstOffset = LastOffset = 0;
    return;
  }
  Data.DrawPosToItemPos(fd, fo, FirstItem, FirstOffset);
  Data.DrawPosToItemPos(ld, lo, LastItem, LastOffset);
}

// A caret, where anchor and focus coincide, is no selection by itself. With CountPartial the
// documents inside the anchor's item are searched too, so a selection within a table cell is found
// through the outer document.
bool HasSelection(const TCustomWLFormattedData& Data, bool CountPartial) {
  int a = Data.AnchorDrawItem, f = Data.FocusDrawItem;
  if (!ValidDrawItem(Data, a)) return false;
  if (ValidDrawItem(Data, f) && !(a == f && Data.AnchorOffset == Data.FocusOffset)) return true;
  if (!CountPartial) return false;
  const TCustomWLItemInfo* item = Data.GetItem(DI(Data, a).ItemNo);
  for (int i = 0; i < item->GetSubDocumentCount(); ++i)
    if (auto* sub = dynamic_cast<const TCustomWLFormattedData*>(item->GetSubDocument(i)))
      if (HasSelection(*sub, true)) return true;
  return false;
}

// Both ends are inclusive: a position equal to the end offset still counts as inside.
bool PointInSelection(const TCustomWLFormattedData& Data, int DrawItemIndex, int Position) {
  if (!HasSelection(Data)) return false;
  int fd, fo, ld, lo;
  GetDrawSelection(Data, true, fd, fo, ld, lo);
  bool afterStart = DrawItemIndex > fd || (DrawItemIndex == fd && Position >= fo);
  bool beforeEnd = DrawItemIndex < ld || (DrawItemIndex == ld && Position <= lo);
  return afterStart && beforeEnd;
}

void SetDrawSelection(TCustomWLFormattedData& Data, int AnchorDrawItem, int AnchorOffset, int FocusDrawItem,
                      int FocusOffset) {
  // Both indexes are checked before anything is stored, so the anchor and focus are either both
  // valid or both -1.
  if (!ValidDrawItem(Data, AnchorDrawItem) || !ValidDrawItem(Data, FocusDrawItem)) {
    Data.AnchorDrawItem = Data.FocusDrawItem = -1;
    Data.AnchorOffset = Data.FocusOffset = 0;
    return;
  }
  Data.AnchorDrawItem = AnchorDrawItem;
  Data.AnchorOffset = LimitDrawPosition(Data, AnchorDrawItem, AnchorOffset);
  Data.FocusDrawItem = FocusDrawItem;
  Data.FocusOffset = LimitDrawPosition(Data, FocusDrawItem, FocusOffset);
}

void SetItemSelectionRaw(TCustomWLFormattedData& Data, int AnchorItem, int AnchorItemOffset, int FocusItem,
                         int FocusItemOffset) {
  // Inner selections are reached through the old anchor and focus, so they are cleared before
  // those are overwritten.
  ClearSubDocumentSelections(Data, Data.AnchorDrawItem);
  ClearSubDocumentSelections(Data, Data.FocusDrawItem);
  int n = Data.ItemCount();
  if (AnchorItem < 0 || AnchorItem >= n || FocusItem < 0 || FocusItem >= n || Data.DrawItemList.Empty()) {
    SetDrawSelection(Data, -1, 0, -1, 0);
    return;
  }
  int ad, ap, fd, fp;
  Data.ItemPosToDrawPos(AnchorItem, AnchorItemOffset, ad, ap);
  Data.ItemPosToDrawPos(FocusItem, FocusItemOffset, fd, fp);
  SetDrawSelection(Data, ad, ap, fd, fp);
}

bool SelectAllRaw(TCustomWLFormattedData& Data) {
  int n = Data.DrawItemList.Count();
  // An empty document returns false and leaves the stored selection as it was.
  if (n == 0) return false;
  SetDrawSelection(Data, 0, FirstDrawPosition(Data, 0), n - 1, LastDrawPosition(Data, n - 1));
  return true;
}

void ClearSelectionRaw(TCustomWLFormattedData& Data) {
  // Has to come before the reset below, which loses the way to the inner documents. The comparison
  // that follows avoids clearing the same item twice.
  ClearSubDocumentSelections(Data, Data.AnchorDrawItem);
  if (Data.FocusDrawItem != Data.AnchorDrawItem) ClearSubDocumentSelections(Data, Data.FocusDrawItem);
  Data.AnchorDrawItem = Data.FocusDrawItem = -1;
  Data.AnchorOffset = Data.FocusOffset = 0;
}

// ---------------------------------------------------------------- hit testing

int GetDrawItemAtPoint(const TCustomWLFormattedData& Data, int X, int Y) {
  int n = Data.DrawItemList.Count();
  if (n == 0) return -1;
  if (Contains(DI(Data, 0), X, Y)) return 0;
  int i = LastWithTopAtMost(Data, Y);
  if (i < 0) return -1;
  // Lines may overlap (negative line spacing, a tall piece): start where the overlap begins.
  int top = DI(Data, i).Top;
  while (i > 0 && DI(Data, i - 1).Top + DI(Data, i - 1).Height > top) --i;
  // The scan stops at the second line start after i, so it covers the rest of that line and the
  // next one. With lines starting at 0, 3, 6 and 9 and i at 4, it tests 4 to 8.
  int lines = 0;
  for (int j = i; j < n; ++j) {
    if (DI(Data, j).LineStart && j != i && ++lines >= 2) break;
    if (Contains(DI(Data, j), X, Y)) return j;
  }
  return -1;
}

// Returns a 0-based index within the piece, or -1 when the piece is empty or X lies outside it. Y
// is not looked at.
int CharacterAtX(TCustomWLFormattedData& Data, TWLCanvas& Canvas, int DrawItemNo, int X) {
  const TWLDrawLineInfo& d = DI(Data, DrawItemNo);
  if (d.Length <= 0 || X < d.Left || X >= d.Left + d.Width) return -1;
  ApplyPieceStyle(Data, Canvas, d.ItemNo);
  TWLPieceText text = GetPieceDisplayText(Data, DrawItemNo, 1, d.Length, ShowsSpecialCharacters(Data));
  std::vector<int> w;
  MeasureCumulativeWidths(Canvas, text, 10 * std::max(d.Width, 1), w);
  // In left-to-right text, an X within the space before the piece gives a negative value and so
  // selects the first character. With widths 8, 16 and 24, a value of 10 gives index 1, the first
  // whose cumulative width exceeds it.
  int rx = X - d.Left - d.SpaceBefore;
  if (TextIsRightToLeft(Data, d.ItemNo)) rx = d.Width - d.SpaceBefore - 1 - (X - d.Left - d.SpaceBefore);
  for (int i = 0; i < int(w.size()); ++i)
    if (rx < w[i]) return i;
  return int(w.size()) - 1;
}

namespace {

// The text position nearest to X in text draw item D.
int TextPositionAtX(TCustomWLFormattedData& Data, TWLCanvas& Canvas, int D, int X) {
  const TWLDrawLineInfo& d = DI(Data, D);
  if (d.Length <= 0) return 1;
  ApplyPieceStyle(Data, Canvas, d.ItemNo);
  TWLPieceText text = GetPieceDisplayText(Data, D, 1, d.Length, ShowsSpecialCharacters(Data));
  int len = text.Length();
  bool rtl = TextIsRightToLeft(Data, d.ItemNo);
  // Boundary x of every position 1 .. len + 1.
  std::vector<int> bx(size_t(len) + 1, d.Left);
  bool placed = false;
  if (rtl) {
    std::u16string u = text.Unicode ? BytesToUtf16(text.Bytes) : CodePageToUnicode(text.CodePage, text.Bytes);
    TWLCharPlacement pl;
    // The placement is usable only if it has one entry per unit of the display text. A double-byte
    // text can convert to fewer units than bytes, and its boundaries would then not line up.
    if (int(u.size()) == len && len > 0 && Canvas.GetCharacterPlacementW(u, true, pl) && int(pl.Left.size()) == len) {
      int base = d.Left + d.SpaceBefore;
      // In right-to-left text the boundary before a character is its right edge; the last
      // boundary, set after the loop, is the left edge of the last character.
      for (int p = 1; p <= len; ++p) bx[p - 1] = base + pl.Left[p - 1] + pl.Advance[p - 1];
      bx[len] = base + pl.Left[len - 1];
      placed = true;
    }
  }
  if (!placed) {
    std::vector<int> w;
    MeasureCumulativeWidths(Canvas, text, 10 * std::max(d.Width, 1), w);
    // The first boundary is the piece's own edge, without SpaceBefore, so a click in that space
    // can resolve to position 1.
    bx[0] = d.Left;
    for (int k = 1; k <= len; ++k) bx[k] = d.Left + d.SpaceBefore + w[k - 1];
    // These boundaries run left to right, so ties must follow that rule as well.
    rtl = false;
  }
  // Nearest boundary; on equal distance the later one (the earlier in right-to-left text).
  int best = 0, bestDist = std::abs(X - bx[0]);
  for (int k = 1; k <= len; ++k) {
    int dist = std::abs(X - bx[k]);
    // With boundaries 0, 8 and 16 and X at 12 the distances tie at 4: the later boundary wins, or
    // the earlier one when rtl is still set.
    if (dist < bestDist || (dist == bestDist && !rtl)) {
      best = k;
      bestDist = dist;
    }
  }
  // Never between the units of one character.
  if (best > 0 && best < len) {
    if (text.Unicode) {
      std::u16string u = BytesToUtf16(text.Bytes);
      // One step forward and one back finds the start of the character around best. If it differs
      // from best, the boundary splits a character, such as a surrogate pair, and moves behind it.
      int start = Canvas.CharPrevW(u, Canvas.CharNextW(u, best));
      if (start != best) best = Canvas.CharNextW(u, best);
    } else if (IsDoubleByteCodePage(text.CodePage)) {
      // A trail byte cannot be told from its value alone, so the characters are walked from the
      // start of the piece. With a two-byte character first, a boundary of 1 becomes 2.
      int i = 0;
      while (i < best) i += (IsLeadByte(text.CodePage, (unsigned char)text.Bytes[size_t(i)]) && i + 1 < len) ? 2 : 1;
      best = i;
    }
  }
  return std::clamp(best + 1, 1, d.Length + 1);
}

}  // namespace

bool NearestDrawPosition(TCustomWLFormattedData& Data, TWLCanvas& Canvas, int X, int Y, bool Exact,
                         int& DrawItemIndex, int& Position) {
  DrawItemIndex = -1;
  Position = 0;
  int n = Data.DrawItemList.Count();
  if (n == 0) return false;
  // A Y above the document falls to the first line and a Y below it to the last, so a point
  // outside still gets a position unless Exact is set.
  int i = (Y < DI(Data, 0).Top + DI(Data, 0).Height) ? 0 : std::max(LastWithTopAtMost(Data, Y), 0);
  int first, last;
  Data.GetLineBounds(i, first, last);
  // Where lines overlap, the following line is preferred as soon as one of its pieces begins at or
  // above Y.
  if (last + 1 < n) {
    int nf, nl;
    Data.GetLineBounds(last + 1, nf, nl);
    for (int j = nf; j <= nl; ++j)
      if (DI(Data, j).Top <= Y) {
        first = nf;
        last = nl;
        break;
      }
  }
  int cand = -1;
  if (Exact) {
    for (int j = first; j <= last && cand < 0; ++j)
      if (Contains(DI(Data, j), X, Y)) cand = j;
    // Leaves DrawItemIndex at -1 and Position at 0, as set on entry.
    if (cand < 0) return false;
  } else {
    // In visual order (by Left): the piece whose [Left, next Left) span holds X, the first one
    // when X is left of all of them.
    int leftmost = first;
    for (int j = first; j <= last; ++j) {
      const TWLDrawLineInfo& d = DI(Data, j);
      if (d.Left < DI(Data, leftmost).Left) leftmost = j;
      if (d.Left <= X && (cand < 0 || d.Left >= DI(Data, cand).Left)) cand = j;
    }
    if (cand < 0) cand = leftmost;
  }
  const TWLDrawLineInfo& d = DI(Data, cand);
  const TCustomWLItemInfo* item = Data.GetItem(d.ItemNo);
  if (item->StyleNo >= 0) {
    Position = TextPositionAtX(Data, Canvas, cand, X);
  } else {
    // Doubling avoids rounding the half: in a width of 15, offset 7 is the left half and offset 8
    // the right. Right-to-left paragraphs swap the sides.
    bool right = 2 * (X - d.Left) >= d.Width;
    if (ParaIsRightToLeft(Data, d.ItemNo)) right = !right;
    Position = right ? 1 : 0;
    // A point on a list marker is moved to the start of the following piece, unless an exact hit
    // was asked for.
    if (!Exact && item->StyleNo == wlkListMarker && cand + 1 < n) {
      ++cand;
      Position = FirstDrawPosition(Data, cand);
    }
  }
  DrawItemIndex = cand;
  return true;
}

// ---------------------------------------------------------------- words

bool IsDelimiterChar(char16_t C, std::string_view Delimiters) {
  // Without this test the cast below would cut a wide character down to its low byte, which might
  // match a delimiter.
  if (C > 0xFF) return false;
  return Delimiters.find(char(C)) != std::string_view::npos;
}

namespace {

// The item text as units (bytes or UTF-16 units) with a delimiter test per unit.
struct TUnitText {
  std::u16string Units;  // 8-bit bytes widened one to one, or the UTF-16 units
  std::u16string Delims;
  bool Unicode = false;
  // Has no range check; callers compare the index with the size of Units first.
  bool IsDelim(size_t i) const {
    char16_t c = Units[i];
    return Delims.find(c) != std::u16string::npos;
  }
};

TUnitText ItemUnits(const TCustomWLFormattedData& Data, int ItemNo, std::string_view Delimiters) {
  TUnitText t;
  const std::string& raw = Data.GetItemTextRaw(ItemNo);
  t.Unicode = Data.GetItem(ItemNo)->GetUnicode();
  if (t.Unicode) {
    t.Units = BytesToUtf16(raw);
    t.Delims = DelimitersFor(Delimiters, Data.GetStyleCodePage(Data.GetActualTextStyle(ItemNo)));
  } else {
    t.Units.reserve(raw.size());
    // Reading as unsigned char keeps high bytes positive: 0xA0 becomes 0x00A0 and not 0xFFA0. Text
    // and delimiters are widened alike, so they compare byte for byte.
    for (unsigned char c : raw) t.Units.push_back(c);
    for (unsigned char c : Delimiters) t.Delims.push_back(c);
  }
  return t;
}

}  // namespace

// False means that no draw item is under the point. True can come with an empty Word, for instance
// on a delimiter. WordStart and WordEnd may be null and are written only for text items.
bool WordAtPoint(TCustomWLFormattedData& Data, TWLCanvas& Canvas, int X, int Y, std::string_view Delimiters,
                 std::string& Word, int& ItemNo, int& ItemOffset, int& StyleNo, int* WordStart, int* WordEnd) {
  Word.clear();
  ItemNo = -1;
  ItemOffset = 0;
  StyleNo = 0;
  int di = GetDrawItemAtPoint(Data, X, Y);
  if (di < 0) return false;
  const TWLDrawLineInfo& d = DI(Data, di);
  ItemNo = d.ItemNo;
  const TCustomWLItemInfo* item = Data.GetItem(d.ItemNo);
  if (item->StyleNo < 0) {
    // An item holding documents (a table) passes the question on to the one under the point.
    int sx, sy;
    if (auto* sub = dynamic_cast<TCustomWLFormattedData*>(item->GetSubDocumentAtPoint(X - d.Left, Y - d.Top, sx, sy)))
      return WordAtPoint(*sub, Canvas, sx, sy, Delimiters, Word, ItemNo, ItemOffset, StyleNo, WordStart, WordEnd);
    Word = Data.GetItemText(d.ItemNo);
    StyleNo = item->StyleNo;
    return true;
  }
  StyleNo = Data.GetActualTextStyle(d.ItemNo);
  int ci = CharacterAtX(Data, Canvas, di, X);
  if (ci < 0) {
    // The piece has no character to report, so the offset is where the piece begins in the item.
    ItemOffset = d.FirstChar;
    if (WordStart) *WordStart = ItemOffset;
    if (WordEnd) *WordEnd = ItemOffset;
    return true;
  }
  TUnitText t = ItemUnits(Data, d.ItemNo, Delimiters);
  // FirstChar is 1-based and ci 0-based: FirstChar 11 with ci 2 gives index 12, reported as offset
  // 13.
  size_t at = size_t(d.FirstChar - 1 + ci);
  ItemOffset = int(at) + 1;
  if (WordStart) *WordStart = ItemOffset;
  if (WordEnd) *WordEnd = ItemOffset;
  if (at >= t.Units.size() || t.IsDelim(at)) return true;
  // The search runs over the whole item text, not just this piece, so a word broken across lines
  // is found whole. In "ab cd" with the point on c, the start is 4 and the end 6, one past the
  // last character.
  size_t s = at, e = at + 1;
  while (s > 0 && !t.IsDelim(s - 1)) --s;
  while (e < t.Units.size() && !t.IsDelim(e)) ++e;
  if (WordStart) *WordStart = int(s) + 1;
  if (WordEnd) *WordEnd = int(e) + 1;
  const std::string& raw = Data.GetItemTextRaw(d.ItemNo);
  if (t.Unicode)
    Word = UnicodeToCodePage(Data.GetStyleCodePage(StyleNo), std::u16string_view(t.Units).substr(s, e - s));
  else
    Word = raw.substr(s, e - s);
  return true;
}

// Finds the word around a position, staying within the piece. Both neighbours of the position must
// belong to the word: in "ab cd", position 5 gives 4 and 6, while position 4, right after the
// space, returns false. The outputs are left alone on false.
bool WordBoundsInDrawItem(const TCustomWLFormattedData& Data, int DrawItemNo, int Position,
                          std::string_view Delimiters, int& WordStart, int& WordEnd) {
  const TWLDrawLineInfo& d = DI(Data, DrawItemNo);
  if (Data.GetItem(d.ItemNo)->StyleNo < 0) return false;
  if (Position <= 1 || Position > d.Length) return false;
  TUnitText t = ItemUnits(Data, d.ItemNo, Delimiters);
  auto delimAt = [&](int pos) {  // the character at 1-based piece position pos
    size_t i = size_t(d.FirstChar - 1 + pos - 1);
    // Positions beyond the item text count as delimiters, which keeps the index in range and ends
    // the word there.
    return i >= t.Units.size() || t.IsDelim(i);
  };
  if (delimAt(Position - 1) || delimAt(Position)) return false;
  int s = Position - 1, e = Position;
  while (s > 1 && !delimAt(s - 1)) --s;
  while (e < d.Length && !delimAt(e + 1)) ++e;
  WordStart = s;
  WordEnd = e + 1;
  return true;
}

// The document's own jumps are tried before those of an inner document, and the first area
// containing the point wins. Holder receives the document whose list holds the returned id. When
// nothing is found the result is -1 and neither Cursor nor Holder is written.
int FindJumpAtPoint(const TCustomWLFormattedData& Data, int X, int Y, int* Cursor,
                    const TCustomWLFormattedData** Holder) {
  // Hot areas are absolute: draw item position plus the document's origin.
  int ox = 0, oy = 0;
  Data.GetOrigin(ox, oy);
  const int ax = X + ox, ay = Y + oy;
  for (const TWLJumpInfo& j : Data.JumpList)
    if (ax >= j.Left && ax < j.Left + j.Width && ay >= j.Top && ay < j.Top + j.Height) {
      if (Cursor) *Cursor = j.Cursor;
      if (Holder) *Holder = &Data;
      return j.Id;
    }
  // The draw items are placed relative to the document, so this lookup takes the original X and Y,
  // not the absolute ones.
  const int di = GetDrawItemAtPoint(Data, X, Y);
  if (di < 0) return -1;
  const TWLDrawLineInfo& d = DI(Data, di);
  int sx, sy;
  auto* sub = dynamic_cast<const TCustomWLFormattedData*>(
      Data.GetItem(d.ItemNo)->GetSubDocumentAtPoint(X - d.Left, Y - d.Top, sx, sy));
  return sub ? FindJumpAtPoint(*sub, sx, sy, Cursor, Holder) : -1;
}
