// Partial reformat: the paragraphs of an edited range are laid out again in place, and what
// follows moves by one offset, applied to the draw-item blocks (not to every draw item) and
// reaching the items through their links to the blocks' bases.
#include <algorithm>

#include "engine/WLItem.h"
#include "layout/CWLFData.h"
#include "layout/WLFormatPass.h"

namespace {

// The bottom of the line containing draw item d, line spacing included.
int LineBottom(const TWLDrawLines& list, int first, int last) {
  int bottom = 0;
  for (int i = first; i <= last; ++i) bottom = std::max(bottom, list[i]->Top + list[i]->Height + list[i]->SpacingBelow);
  return bottom;
}

}  // namespace

void TCustomWLFormattedData::ReformatParagraphs(int FirstDrawItemNo, int LastDrawItemNo, int ItemCountDelta) {
  if (DrawItemList.Empty()) {
    ReformatDrawItems(0, 0, false, ItemCountDelta);
    return;
  }
  const int count = DrawItemList.Count();
  int first = std::clamp(FirstDrawItemNo, 0, count - 1);
  int last = std::clamp(LastDrawItemNo, first, count - 1);
  // Back to the first draw item of the paragraph.
  while (first > 0) {
    const TWLDrawLineInfo d = *DrawItemList[first];
    const int itemNo = d.ItemNo;
    const bool itemStart = first == 0 || DrawItemList[first - 1]->ItemNo != itemNo;
    if (itemStart && itemNo < ItemCount() && GetItem(itemNo)->StartsParagraph()) break;
    --first;
  }
  // Forward over the following items that continue the same paragraph (new numbering).
  while (last + 1 < count) {
    const int nextItem = DrawItemList[last + 1]->ItemNo + ItemCountDelta;
    if (nextItem < 0 || nextItem >= ItemCount()) break;
    if (DrawItemList[last + 1]->ItemNo == DrawItemList[last]->ItemNo || !GetItem(nextItem)->StartsParagraph()) ++last;
    else break;
  }
  ReformatDrawItems(first, last, false, ItemCountDelta);
}

void TCustomWLFormattedData::ReformatDrawItems(int FirstDrawItemNo, int LastDrawItemNo, bool DeepFormat,
                                               int ItemCountDelta) {
  if (FFormatting || !HasStyleSheet()) return;
  if (FAreaSizeGuard) {
    FAreaSizeGuard = false;
    return;
  }
  TWLCanvas* canvas = GetCanvas();
  if (!canvas) return;
  if (ItemCount() == 0 || DrawItemList.Empty()) {
    // Nothing formatted to keep: lay out the whole document.
    FormatDocument(false, true, DeepFormat, false, nullptr, true);
    return;
  }

  FFormatting = true;
  int startItem = 0, endItem = -1;
  auto finalStep = [&] {
    DrawItemList.RelinkItems(*this);
    FFormatting = false;
    LastFormattedItemNo = ItemCount() - 1;
    if (endItem >= startItem) ItemsFormatted(startItem, endItem);
  };
  try {
    const int oldCount = DrawItemList.Count();
    int first = std::clamp(FirstDrawItemNo, 0, oldCount - 1);
    int last = std::clamp(LastDrawItemNo, first, oldCount - 1);

    // 1. Whole paragraphs of the new item numbering.
    startItem = std::clamp(DrawItemList[first]->ItemNo, 0, ItemCount() - 1);
    startItem = ParagraphFirstItem(startItem);
    endItem = std::clamp(DrawItemList[last]->ItemNo + ItemCountDelta, startItem, ItemCount() - 1);
    endItem = ParagraphLastItem(endItem);
    // The draw items of those items (old numbering after the edit: shifted by the delta).
    while (first > 0 && DrawItemList[first - 1]->ItemNo >= startItem) --first;
    while (last + 1 < oldCount && DrawItemList[last + 1]->ItemNo <= endItem - ItemCountDelta) ++last;

    // 2. Old top and old next top.
    int t0 = GetTopMargin();
    if (first > 0) {
      int lf, ll;
      GetLineBounds(first - 1, lf, ll);
      t0 = std::max(t0, LineBottom(DrawItemList, lf, std::min(ll, first - 1)));
    }
    int n0 = -1;
    if (last + 1 < oldCount) {
      int lf, ll;
      GetLineBounds(last + 1, lf, ll);
      n0 = DrawItemList[last + 1]->Top;
      for (int i = last + 1; i <= ll; ++i) n0 = std::min(n0, DrawItemList[i]->Top);
    }
    const int oldDocumentHeight = DocumentHeight;

    // Hot areas of the replaced draw items go.
    int jumpAt = 0;
    while (jumpAt < static_cast<int>(JumpList.size()) && JumpList[jumpAt].DrawItemIndex < first) ++jumpAt;
    int jumpEnd = jumpAt;
    while (jumpEnd < static_cast<int>(JumpList.size()) && JumpList[jumpEnd].DrawItemIndex <= last) ++jumpEnd;
    JumpList.erase(JumpList.begin() + jumpAt, JumpList.begin() + jumpEnd);

    // 3. Lay the range out again into the freed slots.
    DrawItemList.MarkForReuse(first, last);
    FillScaleRecord(*canvas);
    TWLFormatPass pass(*this, *canvas, DeepFormat);
    pass.Y = t0;
    pass.InsertIndex = first;
    pass.JumpInsertIndex = jumpAt;
    pass.LayOut(startItem, endItem);
    pass.FinishAll(false);
    DrawItemList.PurgeReuse();
    const int newLast = pass.InsertIndex - 1;
    const int countDelta = DrawItemList.Count() - oldCount;

    // 4. New bottom: where the next line starts.
    const bool endsDocument = endItem >= ItemCount() - 1;
    int pending = pass.PendingDescent;
    if (endsDocument) {
      pending += ParaSpaceAfter(GetItem(endItem)->ParaNo);
    } else {
      const TCustomWLItemInfo* next = GetItem(endItem + 1);
      pending += ParaSpaceAfter(GetItem(endItem)->ParaNo) + ParaSpaceBefore(next->ParaNo);
      if (next->StyleNo == wlkBreak) pending += ParaSpaceBefore(0);
    }
    const int b = pass.Y + pending;

    // 5. What follows moves.
    const int count = DrawItemList.Count();
    const bool moved = ItemCountDelta != 0 || countDelta != 0 || b != n0;
    if (moved && n0 >= 0) {
      const int shift = b - n0;
      // One pass over the blocks; the items' links follow their blocks' bases.
      DrawItemList.ShiftFrom(newLast + 1, shift, ItemCountDelta);
      for (size_t j = static_cast<size_t>(pass.JumpInsertIndex); j < JumpList.size(); ++j)
        JumpList[j].DrawItemIndex += countDelta;
    }
    DrawItemList.RelinkItems(*this);
    int bottom;
    if (endsDocument || newLast + 1 >= count) {
      bottom = b;
    } else {
      int lf, ll;
      GetLineBounds(count - 1, lf, ll);
      bottom = LineBottom(DrawItemList, lf, ll) + ParaSpaceAfter(GetItem(ItemCount() - 1)->ParaNo);
    }
    const int newHeight = GetBottomMargin() + bottom;
    if (newHeight != DocumentHeight) {
      DocumentHeight = newHeight;
      AdjustScrollStep();
      const int scrollY = GetScrollY();
      FAreaSizeGuard = true;
      SetScrollArea(FAreaWidth, DocumentHeight, false);
      FAreaSizeGuard = false;
      if (GetScrollY() != scrollY) InvalidateAll();
    }
    RefreshJumpPositions();

    // 6. Controls, the repaint strip and the host.
    MoveControls();
    const int scrollY = GetScrollY();
    TRect strip;
    strip.Left = 0;
    strip.Right = std::max(GetClientWidth(), GetLeftMargin() + DocumentWidth + GetRightMargin());
    strip.Top = t0 - scrollY - 10;
    int stripBottom = b - scrollY + 10;
    if (moved) stripBottom = std::max(stripBottom, std::max(oldDocumentHeight, DocumentHeight) - scrollY);
    strip.Bottom = std::min(stripBottom, GetClientHeight());
    if (strip.Top < 0) strip.Top = 0;
    if (strip.Bottom > strip.Top) InvalidateRect(strip);
    UpdateScrollBars();
  } catch (...) {
    FAreaSizeGuard = false;
    DrawItemList.PurgeReuse();
    finalStep();
    throw;
  }
  finalStep();
}
