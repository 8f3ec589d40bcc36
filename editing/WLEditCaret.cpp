// Caret movement of the editor: Left/Right by positions and words, Up/Down keeping the caret's
// x, Page Up/Down, Home/End. Positions are draw-item positions; the end of one draw item and the
// start of the next on the same line are one caret stop, and a list marker is never one.
#include <algorithm>

#include "editing/WLEdit.h"
#include "editing/WLEWLData.h"
#include "engine/WLItem.h"
#include "engine/WLItemTypes.h"
#include "engine/WLStyle.h"
#include "layout/WLSelection.h"

namespace {

TWLDrawLineInfo DI(const TCustomWLFormattedData& d, int i) { return *d.DrawItemList[i]; }

bool ItemIsUnicode(const TCustomWLData& d, int ItemNo) { return (d.GetItem(ItemNo)->ItemFlags & wlifUnicode) != 0; }

// Character unit Index (0-based) of a text item's stored text.
char16_t Unit(const TCustomWLData& d, int ItemNo, int Index) {
  const std::string& raw = d.GetItemTextRaw(ItemNo);
  if (ItemIsUnicode(d, ItemNo)) {
    size_t i = size_t(Index) * 2;
    if (i + 1 >= raw.size() + 1 || i + 1 > raw.size()) return 0;
    return char16_t(uint8_t(raw[i]) | (uint8_t(raw[i + 1]) << 8));
  }
  return size_t(Index) < raw.size() ? char16_t(uint8_t(raw[size_t(Index)])) : 0;
}

int TextLength(const TCustomWLData& d, int ItemNo) {
  const std::string& raw = d.GetItemTextRaw(ItemNo);
  return ItemIsUnicode(d, ItemNo) ? int(raw.size() / 2) : int(raw.size());
}

}  // namespace

bool TCustomWordloomEdit::ParagraphMode() const {
  return GetStyle() && GetStyle()->SelectionMode == wlsmParagraph;
}

bool TCustomWordloomEdit::IsMarkerDrawItem(int DrawItemNo) const {
  const auto& d = GetData();
  return d.GetItem(DI(d, DrawItemNo).ItemNo)->StyleNo == wlkListMarker;
}

// Never between the two units of a surrogate pair.
bool TCustomWordloomEdit::ValidCaretStop(int DrawItemNo, int Position) const {
  const auto& d = GetData();
  const TWLDrawLineInfo& di = DI(d, DrawItemNo);
  if (!IsTextDrawItem(d, DrawItemNo) || !ItemIsUnicode(d, di.ItemNo)) return true;
  int offs = di.FirstChar + Position - 1;  // 1-based; the unit before it is offs - 2 (0-based)
  if (offs <= 1 || offs > TextLength(d, di.ItemNo)) return true;
  char16_t u = Unit(d, di.ItemNo, offs - 1);
  return !(u >= 0xDC00 && u <= 0xDFFF);
}

int TCustomWordloomEdit::LineOfDrawItemFirst(int DrawItemNo) const {
  int first, last;
  GetData().GetLineBounds(DrawItemNo, first, last);
  return first;
}

int TCustomWordloomEdit::SkipMarkers(int DrawItemNo) const {
  while (DrawItemNo + 1 < GetData().DrawItemList.Count() && IsMarkerDrawItem(DrawItemNo)) ++DrawItemNo;
  return DrawItemNo;
}

int TCustomWordloomEdit::LineAtY(int Y) const {
  const auto& d = GetData();
  int f = std::clamp(d.FindDrawItemAtY(Y, wlfdLastIfBeyond), 0, d.DrawItemList.Count() - 1);
  if (DI(d, f).Top > Y && f > 0) --f;
  return LineOfDrawItemFirst(f);
}

bool TCustomWordloomEdit::StepRight(int& D, int& P) const {
  const auto& d = GetData();
  const int n = d.DrawItemList.Count();
  if (P < LastDrawPosition(d, D)) {
    int p = P + 1;
    while (p < LastDrawPosition(d, D) && !ValidCaretStop(D, p)) ++p;
    P = p;
    return true;
  }
  int first, last;
  d.GetLineBounds(D, first, last);
  int next = D + 1;
  while (next < n && IsMarkerDrawItem(next)) ++next;
  if (next >= n) return false;
  if (D == last) {
    D = next;
    P = FirstDrawPosition(d, next);
    return true;
  }
  // Inside a line the end of D is the start of the next piece: go one stop further.
  D = next;
  P = FirstDrawPosition(d, next);
  return StepRight(D, P);
}

bool TCustomWordloomEdit::StepLeft(int& D, int& P) const {
  const auto& d = GetData();
  if (P > FirstDrawPosition(d, D)) {
    int p = P - 1;
    while (p > FirstDrawPosition(d, D) && !ValidCaretStop(D, p)) --p;
    P = p;
    return true;
  }
  int first, last;
  d.GetLineBounds(D, first, last);
  bool lineStart = true;
  for (int i = first; i < D; ++i)
    if (!IsMarkerDrawItem(i)) lineStart = false;
  int prev = D - 1;
  while (prev >= 0 && IsMarkerDrawItem(prev)) --prev;
  if (prev < 0) return false;
  D = prev;
  P = LastDrawPosition(d, prev);
  if (lineStart) return true;
  return StepLeft(D, P);
}

// The Shift rule of the arrow keys: the anchor stays where it is, else both ends move.
bool TCustomWordloomEdit::MoveLeft(bool Shift, bool Ctrl) {
  auto& d = GetData();
  int D = CaretDrawItemNo(), P = CaretPosition();
  if (D < 0) return false;
  if (Shift && ParagraphMode() && HasSelection()) {
    ParagraphJump(false);
    return true;
  }
  int itemNo, offs;
  d.DrawPosToItemPos(D, P, itemNo, offs);
  if (Ctrl && d.GetItem(itemNo)->StyleNo >= 0 && offs > 1) {
    // To the nearest word start before the caret, at least one character.
    int j = offs - 1;
    while (j > 1 && !(Unit(d, itemNo, j - 1) != u' ' && Unit(d, itemNo, j - 2) == u' ')) --j;
    int nd, np;
    d.ItemPosToDrawPos(itemNo, j, nd, np);
    if (nd < 0) return false;
    PlaceCaret(nd, np, Shift);
    return true;
  }
  if (!StepLeft(D, P)) return false;
  PlaceCaret(D, P, Shift);
  return true;
}

bool TCustomWordloomEdit::MoveRight(bool Shift, bool Ctrl) {
  auto& d = GetData();
  int D = CaretDrawItemNo(), P = CaretPosition();
  if (D < 0) return false;
  if (Shift && ParagraphMode() && HasSelection()) {
    ParagraphJump(true);
    return true;
  }
  if (!StepRight(D, P)) return false;
  if (Ctrl) {
    int itemNo, offs;
    d.DrawPosToItemPos(D, P, itemNo, offs);
    if (d.GetItem(itemNo)->StyleNo >= 0) {
      int len = TextLength(d, itemNo);
      // Forward until just after a run of spaces followed by a non-space (or the item's end).
      while (offs <= len && !(offs > 1 && Unit(d, itemNo, offs - 2) == u' ' && Unit(d, itemNo, offs - 1) != u' '))
        ++offs;
      int nd, np;
      d.ItemPosToDrawPos(itemNo, std::min(offs, len + 1), nd, np);
      if (nd >= 0) {
        D = nd;
        P = np;
      }
    }
  }
  PlaceCaret(D, P, Shift);
  return true;
}

void TCustomWordloomEdit::NearestOnLine(int LineFirst, int X, int& D, int& P) {
  auto& d = GetData();
  int first, last;
  d.GetLineBounds(LineFirst, first, last);
  D = -1;
  P = 0;
  int bestDist = 0;
  for (int i = first; i <= last; ++i) {
    if (IsMarkerDrawItem(i)) continue;
    for (int p = FirstDrawPosition(d, i); p <= LastDrawPosition(d, i); ++p) {
      if (!ValidCaretStop(i, p)) continue;
      int dist = std::abs(PositionX(i, p) - X);
      if (D < 0 || dist < bestDist) {
        D = i;
        P = p;
        bestDist = dist;
      }
    }
  }
  if (D < 0) {
    // A line of markers only: the next draw item.
    D = std::min(last + 1, d.DrawItemList.Count() - 1);
    P = FirstDrawPosition(d, D);
  }
}

bool TCustomWordloomEdit::MoveUp(bool Shift, bool Ctrl) {
  auto& d = GetData();
  int D = CaretDrawItemNo();
  if (D < 0) return false;
  if (Shift && ParagraphMode() && HasSelection()) {
    ParagraphJump(false);
    return true;
  }
  (void)Ctrl;
  int first = LineOfDrawItemFirst(D);
  if (first == 0) {
    // The first line: to the top, or (Shift) to the line's first position.
    if (Shift) {
      const int fd = SkipMarkers(0);
      PlaceCaret(fd, FirstDrawPosition(d, fd), true);
    } else {
      ScrollTo(0);
    }
    return false;
  }
  int x = PositionX(D, CaretPosition());
  int nd, np;
  NearestOnLine(LineOfDrawItemFirst(first - 1), x, nd, np);
  PlaceCaret(nd, np, Shift);
  return true;
}

bool TCustomWordloomEdit::MoveDown(bool Shift, bool Ctrl) {
  auto& d = GetData();
  int D = CaretDrawItemNo();
  if (D < 0) return false;
  if (Shift && ParagraphMode() && HasSelection()) {
    ParagraphJump(true);
    return true;
  }
  (void)Ctrl;
  int first, last;
  d.GetLineBounds(D, first, last);
  const int n = d.DrawItemList.Count();
  if (last + 1 >= n) {
    if (Shift)
      PlaceCaret(last, LastDrawPosition(d, last), true);
    else
      ScrollTo(VScrollMax());
    return false;
  }
  int x = PositionX(D, CaretPosition());
  int nd, np;
  NearestOnLine(last + 1, x, nd, np);
  PlaceCaret(nd, np, Shift);
  return true;
}

// The moving end jumps to the start of the previous or next paragraph.
void TCustomWordloomEdit::ParagraphJump(bool Forward) {
  auto& d = GetData();
  int item = CaretItemNo();
  int target;
  if (Forward) {
    int last = d.ParagraphLastItem(item);
    target = last + 1 < d.ItemCount() ? last + 1 : last;
    if (target == last) {
      int nd, np;
      d.ItemPosToDrawPos(last, d.GetItem(last)->StyleNo >= 0 ? TextLength(d, last) + 1 : 1, nd, np);
      if (nd >= 0) PlaceCaret(nd, np, true);
      return;
    }
  } else {
    int firstItem = d.ParagraphFirstItem(item);
    int offs = CaretItemOffset();
    bool atStart = item == firstItem && offs <= (d.GetItem(item)->StyleNo >= 0 ? 1 : 0);
    target = atStart && firstItem > 0 ? d.ParagraphFirstItem(firstItem - 1) : firstItem;
  }
  int nd, np;
  d.ItemPosToDrawPos(target, d.GetItem(target)->StyleNo >= 0 ? 1 : 0, nd, np);
  if (nd < 0) return;
  while (nd + 1 < d.DrawItemList.Count() && IsMarkerDrawItem(nd)) np = FirstDrawPosition(d, ++nd);
  PlaceCaret(nd, np, true);
}

void TCustomWordloomEdit::MoveHome(bool Ctrl) {
  auto& d = GetData();
  int D = CaretDrawItemNo();
  if (D < 0) return;
  const int first = SkipMarkers(Ctrl ? 0 : LineOfDrawItemFirst(D));
  PlaceCaret(first, FirstDrawPosition(d, first), FShiftMove);
}

void TCustomWordloomEdit::MoveEnd(bool Ctrl) {
  auto& d = GetData();
  int D = CaretDrawItemNo();
  if (D < 0) return;
  int first, last;
  d.GetLineBounds(D, first, last);
  if (Ctrl) last = d.DrawItemList.Count() - 1;
  PlaceCaret(last, LastDrawPosition(d, last), FShiftMove);
}

// Page steps: the first try is three quarters of the client height away, then half heights
// (at least one pixel, so that a tiny window cannot loop for ever).
void TCustomWordloomEdit::MovePageUp() {
  auto& d = GetData();
  int D = CaretDrawItemNo();
  if (D < 0) return;
  int x = PositionX(D, CaretPosition());
  int h = ClientHeight();
  int step = std::max(1, h / 2);
  int caretLine = LineOfDrawItemFirst(D);
  int y = GetScrollY() - 3 * h / 4;
  for (;;) {
    if (y >= 0 && y < d.DocumentHeight) {
      const int line = LineAtY(y);
      if (line < caretLine) {
        int nd, np;
        NearestOnLine(line, x, nd, np);
        PlaceCaret(nd, np, FShiftMove);
        return;
      }
    }
    if (y <= 0) break;
    y -= step;
  }
  const int fd = SkipMarkers(0);
  PlaceCaret(fd, FirstDrawPosition(d, fd), FShiftMove);
}

void TCustomWordloomEdit::MovePageDown() {
  auto& d = GetData();
  int D = CaretDrawItemNo();
  if (D < 0) return;
  int x = PositionX(D, CaretPosition());
  int h = ClientHeight();
  int step = std::max(1, h / 2);
  int first, caretLast;
  d.GetLineBounds(D, first, caretLast);
  const int n = d.DrawItemList.Count();
  int y = GetScrollY() + 3 * h / 4;
  while (y < d.DocumentHeight) {
    if (y >= 0) {
      const int line = LineAtY(y);
      if (line > caretLast) {
        int nd, np;
        NearestOnLine(line, x, nd, np);
        PlaceCaret(nd, np, FShiftMove);
        // This line goes to the top of the window.
        int top = DI(d, line).Top;
        int stepPx = std::max(GetScrollStep(), 1);
        ScrollTo((top + GetVAlignOffset()) / stepPx);
        return;
      }
    }
    y += step;
  }
  PlaceCaret(n - 1, LastDrawPosition(d, n - 1), FShiftMove);
}
