// The formatted document: its state, clearing, and the full format with its guards.
#include "layout/CWLFData.h"

#include <algorithm>

#include "engine/WLItem.h"
#include "layout/WLFormatPass.h"
#include "layout/WLTextFit.h"

// Builds and keeps the formatted form of a document: its draw items, its hot areas and the widths
// and height they take. A format call fills the scale record, computes the wrap width, runs
// TWLFormatPass over the whole document or just the appended items, then reports the resulting
// area to the host. If that changes the client size, the layout is repeated once. On a resize the
// outermost call saves the selection and scroll position in terms of items, since draw item
// numbers change with the wrapping, and converts them back at the end.
TCustomWLFormattedData::TCustomWLFormattedData() = default;

TCustomWLFormattedData::~TCustomWLFormattedData() {
  DrawItemList.Clear();
  JumpList.clear();
}

void TCustomWLFormattedData::ClearFormatted() {
  DrawItemList.Clear();
  JumpList.clear();
  NextJumpId = 0;
  AnchorDrawItem = -1;
  AnchorOffset = 0;
  FocusDrawItem = -1;
  FocusOffset = 0;
  ForgetSelectionState();
  LastFormattedItemNo = -1;
  DocumentHeight = GetTopMargin() + GetBottomMargin();
  // The links go together with the list: a stale DrawItemNo could pass the range check in
  // MoveControls once new draw items exist.
  for (auto& entry : Items())
    if (entry.Item) entry.Item->DrawItemNo = -1;
}

void TCustomWLFormattedData::Clear() {
  ClearFormatted();
  TCustomWLData::Clear();
}

void TCustomWLFormattedData::GetOrigin(int& X, int& Y) const {
  X = 0;
  Y = 0;
}

void TCustomWLFormattedData::MoveControls() {
  if ((GetDocumentFlags() & dfNoControls) || !HasChildControls()) return;
  const int sx = GetScrollX(), sy = GetScrollY();
  for (int i = 0; i < ItemCount(); ++i) {
    TCustomWLItemInfo* item = GetItem(i);
    if (item->StyleNo != wlkControl || item->DrawItemNo < 0 || item->DrawItemNo >= DrawItemList.Count()) continue;
    const TWLDrawLineInfo& d = *DrawItemList[item->DrawItemNo];
    static_cast<TWLNonTextItemInfo*>(item)->AdjustControlPlacement(d.Left - sx, d.Top - sy);
  }
}

void TCustomWLFormattedData::FillScaleRecord(TWLCanvas& Canvas) {
  TWLTextMeasurer m(Canvas);
  FScale.ScreenPPIX = 96;
  FScale.ScreenPPIY = 96;
  FScale.TargetPPIX = m.PixelsPerInchX() > 0 ? m.PixelsPerInchX() : 96;
  FScale.TargetPPIY = m.PixelsPerInchY() > 0 ? m.PixelsPerInchY() : 96;
  // Comes last because ScaleX works from the resolutions set above. ComputeWidths and the left
  // edge of every line build on this value.
  FScale.LeftMargin = FScale.ScaleX(GetLeftMargin());
}

void TCustomWLFormattedData::RefreshJumpPositions() {
  int ox = 0, oy = 0;
  GetOrigin(ox, oy);
  for (TWLJumpInfo& j : JumpList) {
    if (j.DrawItemIndex < 0 || j.DrawItemIndex >= DrawItemList.Count()) continue;
    const TWLDrawLineInfo& d = *DrawItemList[j.DrawItemIndex];
    j.Left = d.Left + ox;
    j.Top = d.Top + oy;
    j.Width = d.Width;
    j.Height = d.Height;
  }
}

// FillScaleRecord must have run. With a client of 800, content needing 1000 and no minimum,
// DocumentWidth is 1000. Under wloClientTextWidth the text still wraps at 800. Without it, a
// maximum text width of 600 wraps at 600, and a maximum of 0 means no limit, so lines wrap at
// 1000.
void TCustomWLFormattedData::ComputeWidths(TWLCanvas& Canvas) {
  const int lm = FScale.LeftMargin;
  const int rm = FScale.ScaleX(GetRightMargin());
  const int minContent = MinDocumentWidth(&FScale, &Canvas);
  const int minText = FScale.ScaleX(GetMinTextWidth());
  const int client = GetClientWidth() - lm - rm;
  DocumentWidth = std::max(std::max(client, minContent), minText);
  if (GetOptions() & wloClientTextWidth) {
    TextWidth = std::max(client, minText);
  } else {
    const int maxText = FScale.ScaleX(GetMaxTextWidth());
    if (maxText < DocumentWidth) TextWidth = GetMaxTextWidth() >= 1 ? maxText : DocumentWidth;
    else TextWidth = DocumentWidth;
  }
}

void TCustomWLFormattedData::FormatDocument(bool AfterResize, bool Force, bool DeepFormat, bool AppendOnly,
                                            TWLCanvas* Canvas, bool KeepScroll) {
  FormatDocumentAt(0, AfterResize, Force, DeepFormat, AppendOnly, Canvas, KeepScroll);
}

void TCustomWLFormattedData::FormatDocumentAt(int Depth, bool AfterResize, bool Force, bool DeepFormat,
                                              bool AppendOnly, TWLCanvas* Canvas, bool KeepScroll) {
  // A host that answers SetScrollArea with a resize may call back into here. That call returns at
  // once, and the new size is noticed by comparing the client size afterwards.
  if (Depth >= 2 || FFormatting) return;
  if (FAreaSizeGuard) {
    FAreaSizeGuard = false;
    return;
  }
  TWLCanvas* canvas = Canvas ? Canvas : GetCanvas();
  if (!canvas || !HasStyleSheet()) return;

  FFormatting = true;
  auto finalStep = [&] {
    DrawItemList.RelinkItems(*this);
    FFormatting = false;
    LastFormattedItemNo = ItemCount() - 1;
    if (ItemCount() > 0) ItemsFormatted(0, ItemCount() - 1);
  };
  try {
    FillScaleRecord(*canvas);

    // What a resize keeps: the selection as item positions and the first visible item.
    int selAnchorItem = -1, selAnchorOffs = 0, selFocusItem = -1, selFocusOffs = 0;
    int topItem = -1, topDistance = 0, savedScrollY = 0;
    if (AfterResize) {
      if (AnchorDrawItem >= 0 && AnchorDrawItem < DrawItemList.Count())
        DrawPosToItemPos(AnchorDrawItem, AnchorOffset, selAnchorItem, selAnchorOffs);
      if (FocusDrawItem >= 0 && FocusDrawItem < DrawItemList.Count())
        DrawPosToItemPos(FocusDrawItem, FocusOffset, selFocusItem, selFocusOffs);
      if (!KeepScroll && !DrawItemList.Empty()) {
        // The distance keeps the view steady when lines rewrap: with the chosen draw item at Top
        // 100 and a scroll position of 130, 30 is added to wherever that item's first draw item
        // ends up.
        const int scrollY = GetScrollY();
        int d = std::min(FindDrawItemAtY(scrollY, wlfdPreviousLine), DrawItemList.Count() - 1);
        topItem = DrawItemList[d]->ItemNo;
        topDistance = scrollY - DrawItemList[d]->Top;
      }
    }
    if (AppendOnly) savedScrollY = GetScrollY();

    const int oldDocumentWidth = DocumentWidth, oldTextWidth = TextWidth;
    ComputeWidths(*canvas);
    // A resize that leaves both widths as they were would give the same lines, so the existing
    // draw items stay. A change of height alone ends here.
    const bool skip = AfterResize && !Force && oldDocumentWidth == DocumentWidth && oldTextWidth == TextWidth;

    if (!skip) {
      TWLFormatPass pass(*this, *canvas, DeepFormat);
      int first = 0;
      const bool append = AppendOnly && LastFormattedItemNo >= 0 && !DrawItemList.Empty() &&
                          LastFormattedItemNo < ItemCount();
      if (append) {
        first = LastFormattedItemNo + 1;
        // Undoes the sum that made DocumentHeight. With height 500, bottom margin 10 and space
        // after 6, Y becomes 484; the pass adds the 6 again when the next item opens a paragraph,
        // so leaving it in would count it twice.
        pass.Y = DocumentHeight - GetBottomMargin() - ParaSpaceAfter(GetItem(LastFormattedItemNo)->ParaNo);
        pass.InsertIndex = DrawItemList.Count();
        pass.JumpInsertIndex = static_cast<int>(JumpList.size());
      } else {
        ClearFormatted();
        pass.Y = GetTopMargin();
      }
      const int last = ItemCount() - 1;
      if (first <= last) {
        pass.LayOut(first, last);
        // Must precede the height, because closing the last line can still move Y.
        pass.FinishAll(IsContinuedFragment());
        DocumentHeight = GetBottomMargin() + pass.Y + pass.PendingDescent + ParaSpaceAfter(GetItem(last)->ParaNo);
      } else if (!append) {
        DocumentHeight = GetTopMargin() + GetBottomMargin();
      }
      DrawItemList.RelinkItems(*this);
      AdjustScrollStep();
      RefreshJumpPositions();
    } else {
      // The origin may move with the client height (vertical alignment).
      RefreshJumpPositions();
    }

    // The scroll area; a scroll bar that appears or vanishes changes the client size.
    const int clientWidth = GetClientWidth(), clientHeight = GetClientHeight();
    FAreaSizeGuard = true;
    FAreaWidth = GetLeftMargin() + DocumentWidth + GetRightMargin();
    SetScrollArea(FAreaWidth, DocumentHeight, true);
    FAreaSizeGuard = false;
    if (GetClientWidth() != clientWidth || GetClientHeight() != clientHeight) {
      // Once more at the new width. Items appended above are laid out already, so the rerun
      // formats the whole document.
      FFormatting = false;
      // The depth limit stops a scroll bar that appears at one width and vanishes at the other
      // from repeating the layout forever.
      FormatDocumentAt(Depth + 1, AfterResize, Force, DeepFormat, false, Canvas, KeepScroll);
      FFormatting = true;
    }

    // A rerun starts after the first run may have cleared the selection, so the values saved at
    // depth 0 are the ones to restore.
    if (Depth == 0) {
      if (AfterResize && !KeepScroll && topItem >= 0) {
        if (topItem < ItemCount() && GetItem(topItem)->DrawItemNo >= 0 &&
            GetItem(topItem)->DrawItemNo < DrawItemList.Count())
          ScrollTo(DrawItemList[GetItem(topItem)->DrawItemNo]->Top + topDistance, false);
        else
          ScrollTo(0, false);
      } else if (AppendOnly) {
        if (GetOptions() & wloScrollToEnd) ScrollTo(DocumentHeight, false);
        else ScrollTo(savedScrollY, false);
      }
      // Follows the scrolling, since control positions are computed from the current scroll
      // offsets.
      MoveControls();
      if (AfterResize) {
        if (selAnchorItem >= 0 && selAnchorItem < ItemCount())
          ItemPosToDrawPos(selAnchorItem, selAnchorOffs, AnchorDrawItem, AnchorOffset);
        else
          AnchorDrawItem = -1;
        if (selFocusItem >= 0 && selFocusItem < ItemCount())
          ItemPosToDrawPos(selFocusItem, selFocusOffs, FocusDrawItem, FocusOffset);
        else
          FocusDrawItem = -1;
      }
    }
  } catch (...) {
    // Without this cleanup FFormatting would stay set after an exception and every later format
    // call would return without doing anything.
    FAreaSizeGuard = false;
    finalStep();
    throw;
  }
  finalStep();
}
