// Mouse input of the viewer: selection by dragging (characters, words, paragraphs, lines from
// the left margin), double clicks, right clicks, hyperlink hover and clicks, cursors.
#include <algorithm>

#include "engine/WLItem.h"
#include "engine/WLStyle.h"
#include "engine/WLStyleDraw.h"
#include "layout/WLSelection.h"
#include "layout/Wordloom.h"

namespace {

// The focus rectangle reaches one pixel outside a hot area, so invalidating the bare bounds would
// leave its edges on screen.
constexpr int kJumpRepaintMargin = 5;

// Returns a copy, so a line's position read before an item's handler runs stays usable even if
// that handler lays the document out again.
TWLDrawLineInfo DI(const TCustomWLFormattedData& d, int i) { return d.DrawItemList.Get(i); }

// Strict document order: draw item first, then offset, so (2, 9) comes before (3, 0). Equal
// positions are not before each other.
bool Before(int d1, int p1, int d2, int p2) { return d1 < d2 || (d1 == d2 && p1 < p2); }

}  // namespace

// ---------------------------------------------------------------- helpers

int TCustomWordloom::FindJumpAt(int DocX, int DocY, TCursor* CursorOut) const {
  if (!(FData->DocumentFlags & dfHypertext)) return -1;
  int cursor = crDefault;
  const int id = FindJumpAtPoint(*FData, DocX, DocY, &cursor);
  // The caller's cursor is written on a hit only; otherwise it keeps the value it had.
  if (id >= 0 && CursorOut) *CursorOut = TCursor(cursor);
  return id;
}

// True for points left of LeftMargin beside a line whose paragraph does not run right to left. A
// LineSelectCursor of crNone switches line selection off altogether.
bool TCustomWordloom::InLineSelectMargin(int DocX, int DocY) const {
  if (!FStyle || FStyle->LineSelectCursor == crNone) return false;
  if (DocX >= LeftMargin) return false;
  // A negative X is tested as column 0, so that the hit test still gets a point inside the
  // document.
  int d = ::GetDrawItemAtPoint(*FData, std::max(DocX, 0), DocY);
  if (d < 0) {
    // Left of the text: the line at that height.
    int n = FData->DrawItemList.Count();
    if (n == 0) return false;
    // The search by height may land outside the list for points above or below the text; the clamp
    // makes the result a valid index. The list is known not to be empty here.
    d = std::clamp(FData->FindDrawItemAtY(DocY, wlfdLastIfBeyond), 0, n - 1);
  }
  const TCustomWLItemInfo* item = FData->GetItem(DI(*FData, d).ItemNo);
  return FData->GetParaBiDiMode(item->ParaNo) != wlbdRightToLeft;
}

bool TCustomWordloom::DragAllowed() const { return !(FOptions & wloDisallowDrag); }

// One hot area may be split over several draw items, so every list entry with the id is
// invalidated, not just the first. A null Data matches entries of any holder. Entries are in
// document coordinates and are shifted by the scroll position to client ones.
void TCustomWordloom::InvalidateJump(TCustomWLFormattedData* Data, int Id) {
  IWLViewerHost* h = GetHost();
  if (!h || Id < 0) return;
  // Hot areas of nested documents (table cells) are not in the document's own list.
  if ((FStyle && FStyle->FullRedraw) || (Data && Data != FData.get())) {
    h->Invalidate();
    return;
  }
  int sx = GetScrollX(), sy = TWLScroller::GetScrollY();
  for (const TWLJumpInfo& j : FData->JumpList)
    if (j.Id == Id && (j.WLData == Data || !Data))
      h->InvalidateRect(Rect(j.Left - sx - kJumpRepaintMargin, j.Top - sy - kJumpRepaintMargin,
                             j.Left + j.Width - sx + kJumpRepaintMargin, j.Top + j.Height - sy + kJumpRepaintMargin));
}

// The state is copied and cleared before the repaint is requested, so painting no longer finds a
// hovered item. Only a hover that was shown needs repainting.
void TCustomWordloom::Unhover() {
  if (FData->HoveredJumpId < 0) return;
  int id = FData->HoveredJumpId;
  TCustomWLFormattedData* data = FData->HoveredJumpData;
  bool shown = FData->HoverShown;
  FData->HoveredJumpId = -1;
  FData->HoveredJumpData = nullptr;
  FData->HoverShown = false;
  if (shown) InvalidateJump(data, id);
}

// Hover handling for the point; tells whether a hot area is under it and its cursor.
void TCustomWordloom::UpdateHover(int DocX, int DocY, bool& OverJump, TCursor& JumpCursor) {
  JumpCursor = crDefault;
  const TCustomWLFormattedData* holder = nullptr;
  int cursor = crDefault;
  // Besides the id, the search reports which formatted data holds the hot area.
  int id = (FData->DocumentFlags & dfHypertext) ? FindJumpAtPoint(*FData, DocX, DocY, &cursor, &holder) : -1;
  if (id >= 0) JumpCursor = TCursor(cursor);
  OverJump = id >= 0;
  IWLViewerHost* h = GetHost();
  if (id >= 0) {
    // The hot area may belong to a nested document (a table cell).
    auto* data = const_cast<TCustomWLFormattedData*>(holder);
    // Id and holder are compared together, because the same id in another document is another hot
    // area. Moving within one area therefore raises no event and repaints nothing.
    if (id == FData->HoveredJumpId && FData->HoveredJumpData == data) return;
    // Handlers receive numbers counted from FirstJumpNo, while the viewer stores plain ids.
    // Leaving a hot area is reported as -1.
    if (OnWLMouseMove) OnWLMouseMove(*this, id + FirstJumpNo);
    Unhover();
    // Hover state only for items that look different under the mouse.
    bool sensitive = false;
    for (const TWLJumpInfo& j : data->JumpList)
      if (j.Id == id) {
        const int itemNo = DI(*data, j.DrawItemIndex).ItemNo;
        const TCustomWLItemInfo* item = data->GetItem(itemNo);
        // A negative StyleNo marks an item that is not text, which answers for itself; for text
        // the actual style decides.
        sensitive = item->StyleNo >= 0 ? StyleHoverSensitive(*FStyle, data->GetActualTextStyle(itemNo))
                                       : item->QueryFlag(wliqChangesOnHover);
        break;
      }
    FData->HoveredJumpId = id;
    FData->HoveredJumpData = data;
    // The hovered id is kept even when nothing changes visibly, since the next move is compared
    // with it. PaintDocument highlights it only when HoverShown is set.
    FData->HoverShown = sensitive;
    if (sensitive) InvalidateJump(data, id);
    if (h) h->Update();
  } else if (FData->HoveredJumpId >= 0) {
    Unhover();
    if (OnWLMouseMove) OnWLMouseMove(*this, -1);
    if (h) h->Update();
  }
}

// Scroll speed grows with the distance outside the client area. With a step of 10 and a client
// height of 300, Y = 325 gives dy = 1 + 25 / 10 = 3. The same distance to the right gives dx = 10
// * 3 = 30: dx includes the step size, dy is a bare count.
void TCustomWordloom::SetAutoScrollFor(int ClientX, int ClientY) {
  // The step is a divisor below, so it must not be zero.
  int step = std::max(GetScrollStep(), 1);
  int cw = ClientWidth(), ch = ClientHeight();
  int dy = 0, dx = 0;
  if (ClientY < 0) dy = -(1 + (-ClientY) / step);
  else if (ClientY >= ch) dy = 1 + (ClientY - ch) / step;
  if (ClientX < 0) dx = -step * (1 + (-ClientX) / step);
  else if (ClientX >= cw) dx = step * (1 + (ClientX - cw) / step);
  SetAutoScrollDeltas(dy, dx);
  if (dx != 0 || dy != 0)
    StartAutoScroll();
  else
    StopAutoScroll();
}

// Both ends of the line are remembered, because ExtendSelectionTo anchors at the first when the
// drag goes down and at the last when it goes up.
void TCustomWordloom::SelectLine(int DrawItemNo) {
  int first, last;
  FData->GetLineBounds(DrawItemNo, first, last);
  FData->LineSelAnchorFirst = first;
  FData->LineSelAnchorLast = last;
  SetDrawSelection(*FData, first, FirstDrawPosition(*FData, first), last, LastDrawPosition(*FData, last));
}

// Grows the current selection to whole paragraphs at both ends. It works on the selection as it
// stands, so callers set the raw range first.
void TCustomWordloom::WidenToParagraphs() {
  int fd, fo, ld, lo;
  ::GetDrawSelection(*FData, true, fd, fo, ld, lo);
  if (fd < 0) return;
  auto& d = *FData;
  int firstItem = d.ParagraphFirstItem(DI(d, fd).ItemNo);
  int lastItem = d.ParagraphLastItem(DI(d, ld).ItemNo);
  int a = d.GetItem(firstItem)->DrawItemNo;
  // A paragraph ends just before the draw item where the next item starts: if that is 12, the
  // paragraph's last one is 11. The last paragraph has no next item and ends with the list.
  int b = lastItem + 1 < d.ItemCount() ? d.GetItem(lastItem + 1)->DrawItemNo - 1 : d.DrawItemList.Count() - 1;
  // Without usable draw item numbers for these items the selection stays as it was.
  if (a < 0 || b < a) return;
  // Keep the direction of the drag.
  bool forward = !Before(d.FocusDrawItem, d.FocusOffset, d.AnchorDrawItem, d.AnchorOffset);
  if (forward)
    SetDrawSelection(d, a, FirstDrawPosition(d, a), b, LastDrawPosition(d, b));
  else
    SetDrawSelection(d, b, LastDrawPosition(d, b), a, FirstDrawPosition(d, a));
}

// The word rules of a drag in word mode: P = (D, P) is the pointed position.
void TCustomWordloom::ExtendByWords(int D, int P) {
  auto& d = *FData;
  TWLSelectingInfo& s = *d.SelectingInfo;
  auto insideAnchorWord = [&] {
    return D == s.AnchorDrawItem && P >= s.AnchorWordStart && P <= s.AnchorWordEnd;
  };
  auto beforeAnchorWord = [&] { return Before(D, P, s.AnchorDrawItem, s.AnchorWordStart); };
  // Take an anchor at 7 in a word spanning 5 to 10. Pointing at 8 selects 7 to 8. Pointing at 14,
  // in a word spanning 12 to 17, snaps both ends and selects 5 to 17. Going back to 13 frees the
  // moving end: 5 to 13. Back at 9, inside the anchor word, the selection is 7 to 9 and the anchor
  // no longer snaps for the rest of the drag.
  switch (s.AnchorState) {
    case wsParagraphs:
      // Each move starts again from the original anchor; widening the previous result instead
      // would never let the selection shrink when the mouse turns back.
      SetDrawSelection(d, s.AnchorDrawItem, s.AnchorOffset, D, P);
      WidenToParagraphs();
      return;
    case wsAnchorInWord:
      if (insideAnchorWord()) {
        SetDrawSelection(d, s.AnchorDrawItem, s.AnchorOffset, D, P);
        return;
      }
      // Leaving the anchor word for the first time snaps the anchor; the state lasts until the
      // mouse comes back into that word.
      s.AnchorState = wsAnchorSnapped;
      break;
    case wsAnchorSnapped:
      if (insideAnchorWord()) {
        s.AnchorState = wsCharacters;
        SetDrawSelection(d, s.AnchorDrawItem, s.AnchorOffset, D, P);
        return;
      }
      break;
    case wsCharacters: break;
  }
  int ad = s.AnchorDrawItem, ap = s.AnchorOffset;
  // The anchor goes to the far side of its word, seen from the mouse, so that the whole word stays
  // selected in either direction.
  if (s.AnchorState == wsAnchorSnapped) ap = beforeAnchorWord() ? s.AnchorWordEnd : s.AnchorWordStart;
  // The moving end snaps to the word it is in, unless it came back towards the anchor inside it.
  int fd = D, fp = P;
  int ws, we;
  if (WordBoundsInDrawItem(d, D, P, Delimiters, ws, we)) {
    // The word's bounds are compared as well as the draw item, since one draw item can hold many
    // words.
    bool sameWord = D == s.EndDrawItem && ws == s.EndWordStart && we == s.EndWordEnd;
    bool afterAnchor = !Before(D, P, ad, ap);
    // Back means towards the anchor: a smaller offset when the mouse is after the anchor, a larger
    // one when it is before.
    bool movedBack = sameWord && (afterAnchor ? P < s.EndOffset : P > s.EndOffset);
    if (sameWord && s.EndFreeInside) {
      // stays free inside the word
    } else if (movedBack) {
      // From here the end follows the mouse by characters until it leaves this word; the next word
      // entered snaps again.
      s.EndFreeInside = true;
    } else {
      s.EndFreeInside = false;
      fp = afterAnchor ? we : ws;
    }
    s.EndWordStart = ws;
    s.EndWordEnd = we;
  } else {
    // Between words there is nothing to snap to, and forgetting the last word makes a return to it
    // count as a new entry.
    s.EndWordStart = s.EndWordEnd = -1;
    s.EndFreeInside = false;
  }
  s.EndDrawItem = D;
  // The pointed offset is stored, not the snapped one. With 17 stored after snapping from 14, a
  // move on to 15 would look like a move back.
  s.EndOffset = P;
  SetDrawSelection(d, ad, ap, fd, fp);
}

// Moves the free end of the selection to the mouse, by lines, words or paragraphs, or characters,
// depending on what MouseDown set up. A point outside the client area is pulled to its edge, so
// the selection grows no further than what is visible, and auto-scrolling brings in the rest.
void TCustomWordloom::ExtendSelectionTo(int ClientX, int ClientY) {
  // The inner max keeps the upper bound from falling below zero in a viewer without width;
  // std::clamp requires ordered bounds.
  int cx = std::clamp(ClientX, 0, std::max(ClientWidth() - 1, 0));
  int cy = std::clamp(ClientY, 0, std::max(ClientHeight() - 1, 0));
  int docX = cx + GetScrollX(), docY = cy + GetScrollY();
  int D, P;
  if (!NearestDrawPosition(docX, docY, false, D, P)) return;
  auto& d = *FData;
  if (d.LineSelecting) {
    int pf, pl;
    d.GetLineBounds(D, pf, pl);
    int af = d.LineSelAnchorFirst, al = d.LineSelAnchorLast;
    if (af < 0) return;
    if (pf >= af)
      SetDrawSelection(d, af, FirstDrawPosition(d, af), pl, LastDrawPosition(d, pl));
    else
      SetDrawSelection(d, al, LastDrawPosition(d, al), pf, FirstDrawPosition(d, pf));
    return;
  }
  if (d.SelectingInfo) {
    ExtendByWords(D, P);
    return;
  }
  SetDrawSelection(d, d.AnchorDrawItem, d.AnchorOffset, D, P);
}

// After scrolling, the resting mouse lies over other text, so the selection is extended to the
// last known client point. Repaint and event follow only if an end really moved.
void TCustomWordloom::AutoScrollTicked() {
  if (!FData->Selecting) {
    StopAutoScroll();
    return;
  }
  int a = FData->AnchorDrawItem, ao = FData->AnchorOffset, f = FData->FocusDrawItem, fo = FData->FocusOffset;
  ExtendSelectionTo(FLastMouse.X, FLastMouse.Y);
  if (a != FData->AnchorDrawItem || ao != FData->AnchorOffset || f != FData->FocusDrawItem ||
      fo != FData->FocusOffset) {
    RepaintNow();
    SelectionChanged();
  }
}

// ---------------------------------------------------------------- items under the mouse

int TCustomWordloom::ResolveMouseItem(TMouseItemRef& Ref) const {
  // The item's pointer is its identity and the number only a hint: the hint is tried first, then
  // the whole list is searched and the hint corrected.
  if (!Ref.Item) return -1;
  const int n = FData->ItemCount();
  if (Ref.ItemNo >= 0 && Ref.ItemNo < n && FData->GetItem(Ref.ItemNo) == Ref.Item) return Ref.ItemNo;
  // Editing may have renumbered it.
  for (int i = 0; i < n; ++i)
    if (FData->GetItem(i) == Ref.Item) {
      Ref.ItemNo = i;
      return i;
    }
  // The item has left the document. Its pointer was only compared, not followed, and the reference
  // is emptied so that no caller uses it.
  Ref = TMouseItemRef();
  return -1;
}

// Gives the draw item that mouse coordinates are measured from: the remembered one while it still
// shows the item, else the item's first, which is then remembered.
int TCustomWordloom::MouseItemDrawItem(TMouseItemRef& Ref) const {
  int itemNo = ResolveMouseItem(Ref);
  if (itemNo < 0) return -1;
  const int n = FData->DrawItemList.Count();
  if (Ref.DrawItemNo >= 0 && Ref.DrawItemNo < n && DI(*FData, Ref.DrawItemNo).ItemNo == itemNo) return Ref.DrawItemNo;
  int first = Ref.Item->DrawItemNo;
  if (first >= 0 && first < n && DI(*FData, first).ItemNo == itemNo) return Ref.DrawItemNo = first;
  // Not laid out: the mouse cannot be placed relative to it.
  Ref = TMouseItemRef();
  return -1;
}

void TCustomWordloom::SetMouseItemRef(TMouseItemRef& Ref, int ItemNo, int DrawItemNo) {
  Ref = TMouseItemRef();
  // A number out of range, such as -1, leaves the reference empty; SetMouseCapture(-1) thus lets
  // the capture go.
  if (ItemNo < 0 || ItemNo >= FData->ItemCount()) return;
  Ref.Item = FData->GetItem(ItemNo);
  Ref.ItemNo = ItemNo;
  Ref.DrawItemNo = DrawItemNo;
}

int TCustomWordloom::GetMouseCurrentItemNo() const { return ResolveMouseItem(FMouseCurrent); }

int TCustomWordloom::GetMouseCaptureItemNo() const { return ResolveMouseItem(FMouseCapture); }

void TCustomWordloom::SetMouseCapture(int ItemNo) {
  // Coordinates stay relative to the pressed draw item when it shows the capturing item.
  int pressed = FData->MouseDrawItemNo;
  SetMouseItemRef(FMouseCapture, ItemNo, pressed);
}

// The reference is cleared before the item is told, so a handler that asks for the current item no
// longer finds this one. The item is called only if it is still in the document.
void TCustomWordloom::ReleaseMouseCurrentItem() {
  int itemNo = ResolveMouseItem(FMouseCurrent);
  TCustomWLItemInfo* item = FMouseCurrent.Item;
  FMouseCurrent = TMouseItemRef();
  if (itemNo >= 0) item->ReleaseCurrent(FData.get(), itemNo);
}

// ---------------------------------------------------------------- events

void TCustomWordloom::MouseDown(const TWLMouseEvent& E) {
  // A press goes to the capturing item or the item under the mouse first, then to OnWLMouseDown,
  // and only then to hot areas and selection. An item that holds the capture after its handler
  // ends the sequence by being selected whole.
  IWLViewerHost* h = GetHost();
  FLastMouse = TPoint{E.X, E.Y};
  FLastShift = E.Shift;
  FMouseInside = true;
  if (h) h->HideHint();
  if (!FStyle) return;
  auto& d = *FData;
  int docX = E.X + GetScrollX(), docY = E.Y + GetScrollY();
  bool dbl = (E.Shift & ssDouble) != 0;
  int under = -1;
  // Items may change the layout from their own handlers: the hit test is taken again after them.
  auto hit = [&] {
    under = ::GetDrawItemAtPoint(d, docX, docY);
    d.MouseDrawItemNo = under;
  };
  hit();
  if (int cap = MouseItemDrawItem(FMouseCapture); cap >= 0) {
    // The item holding the mouse takes every press.
    const TWLDrawLineInfo& c = DI(d, cap);
    // Items receive coordinates relative to the top left corner of their draw item.
    FMouseCapture.Item->MouseDown(E.Button, E.Shift, docX - c.Left, docY - c.Top, &d, FMouseCapture.ItemNo);
    hit();
  } else if (under < 0) {
    ReleaseMouseCurrentItem();
    hit();
    if (!dbl && h) h->SetFocus();
  } else {
    // A press on a different item releases the previous current one, which may change the layout,
    // so the hit is tested again and can come back empty.
    if (GetMouseCurrentItemNo() != DI(d, under).ItemNo) {
      ReleaseMouseCurrentItem();
      hit();
    }
    if (h && !h->Focused()) h->SetFocus();
    if (under >= 0) {
      const TWLDrawLineInfo& c = DI(d, under);
      // The item becomes current before its handler runs. MouseDrawItemNo is already set too,
      // which SetMouseCapture relies on when the handler takes the capture.
      SetMouseItemRef(FMouseCurrent, c.ItemNo, under);
      d.GetItem(c.ItemNo)->MouseDown(E.Button, E.Shift, docX - c.Left, docY - c.Top, &d, c.ItemNo);
      hit();
    }
  }
  // Looked up again, because the handler may have taken or dropped the capture.
  int captured = MouseItemDrawItem(FMouseCapture);
  if (OnWLMouseDown && captured < 0)
    OnWLMouseDown(*this, E.Button, E.Shift, under >= 0 ? DI(d, under).ItemNo : -1, E.X, E.Y);
  if (E.Button == mbLeft) {
    // Remembered for MouseUp, which raises OnJump only if the button is released over the same hot
    // area.
    d.ClickedJumpId = FindJumpAt(docX, docY);
    d.ClickedDrawItemNo = under;
  }
  if (captured >= 0) {
    // The capturing item becomes the selection, whole.
    int a = d.AnchorDrawItem, ao = d.AnchorOffset, f = d.FocusDrawItem, fo = d.FocusOffset;
    SetDrawSelection(d, captured, FirstDrawPosition(d, captured), captured, LastDrawPosition(d, captured));
    if (a != d.AnchorDrawItem || ao != d.AnchorOffset || f != d.FocusDrawItem || fo != d.FocusOffset) {
      if (h) h->Invalidate();
      SelectionChanged();
    }
    return;
  }
  // After a double click has selected a word, going on would collapse that selection to the
  // pressed position.
  if (E.Button != mbLeft || d.DblClickDone) return;

  if ((FOptions & wloSingleClick) && OnWLDblClick) {
    std::string word;
    int itemNo, offs, style;
    if (WordAtPoint(docX, docY, word, itemNo, offs, style)) OnWLDblClick(*this, word, style);
  }
  if (!(FOptions & wloAllowSelection)) return;

  bool shift = (E.Shift & ssShift) != 0;
  // The old anchor can be extended with Shift only if it still lies within the current list of
  // draw items.
  bool hadSelection = d.AnchorDrawItem >= 0 && d.AnchorDrawItem < d.DrawItemList.Count();
  int D, P;
  if (!NearestDrawPosition(docX, docY, false, D, P)) return;
  // A press inside the selection must not collapse it, since it is what will be dragged. Returning
  // here leaves Selecting unset, so later moves do not extend it.
  if (!shift && docX >= LeftMargin && ::PointInSelection(d, D, P) && DragAllowed()) {
    // Dragging the selection begins once this event is over.
    if (h) h->Defer([this] { StartDragging(); });
    return;
  }
  if (shift && hadSelection)
    SetDrawSelection(d, d.AnchorDrawItem, d.AnchorOffset, D, P);
  else
    SetDrawSelection(d, D, P, D, P);

  d.Selecting = true;
  // With neither line selection nor word details set below, the drag goes by single characters.
  d.SelectingInfo.reset();
  d.LineSelecting = false;
  if (!shift && InLineSelectMargin(docX, docY)) {
    d.LineSelecting = true;
    SelectLine(D);
  } else if (FStyle->SelectionMode == wlsmParagraph || FStyle->SelectionMode == wlsmWord) {
    auto info = std::make_unique<TWLSelectingInfo>();
    info->AnchorDrawItem = d.AnchorDrawItem;
    // Taken from the selection, not from the mouse: with Shift the anchor is the old one.
    info->AnchorOffset = d.AnchorOffset;
    info->EndDrawItem = D;
    info->EndOffset = P;
    int ws, we;
    if (FStyle->SelectionMode == wlsmParagraph) {
      info->AnchorState = wsParagraphs;
    } else if (!shift && WordBoundsInDrawItem(d, D, P, Delimiters, ws, we)) {
      info->AnchorState = wsAnchorInWord;
      info->AnchorWordStart = ws;
      info->AnchorWordEnd = we;
    } else {
      // Without an anchor word the anchor stays exactly where it is, while the moving end still
      // snaps to words.
      info->AnchorState = wsCharacters;
    }
    d.SelectingInfo = std::move(info);
    if (d.SelectingInfo->AnchorState == wsParagraphs && shift) WidenToParagraphs();
  }
  if (h) h->Invalidate();
  SelectionChanged();
}

void TCustomWordloom::MouseMove(const TWLMouseEvent& E) {
  IWLViewerHost* h = GetHost();
  FLastMouse = TPoint{E.X, E.Y};
  FLastShift = E.Shift;
  FMouseInside = true;
  if (!FStyle) return;
  auto& d = *FData;
  // The left button is up although no release arrived here. The drag ends, but what was selected
  // stays.
  if (d.Selecting && !(E.Shift & ssLeft)) {
    d.Selecting = false;
    d.LineSelecting = false;
    d.SelectingInfo.reset();
    StopAutoScroll();
  }
  if (d.Selecting) {
    SetAutoScrollFor(E.X, E.Y);
    int a = d.AnchorDrawItem, ao = d.AnchorOffset, f = d.FocusDrawItem, fo = d.FocusOffset;
    ExtendSelectionTo(E.X, E.Y);
    if (a != d.AnchorDrawItem || ao != d.AnchorOffset || f != d.FocusDrawItem || fo != d.FocusOffset) {
      RepaintNow();
      SelectionChanged();
    }
  }
  int docX = E.X + GetScrollX(), docY = E.Y + GetScrollY();
  bool overJump = false;
  TCursor jumpCursor = crDefault;
  UpdateHover(docX, docY, overJump, jumpCursor);
  // The line margin takes precedence over a hot area, and a hot area over the arrow shown above a
  // selection that can be dragged.
  TCursor cursor = Cursor;
  if (InLineSelectMargin(docX, docY)) {
    cursor = FStyle->LineSelectCursor;
  } else if (overJump) {
    cursor = jumpCursor;
  } else if (DragAllowed() && HasSelection()) {
    int D, P;
    if (NearestDrawPosition(docX, docY, true, D, P) && ::PointInSelection(d, D, P)) cursor = crArrow;
  }
  int under = ::GetDrawItemAtPoint(d, docX, docY);
  d.MouseDrawItemNo = under;
  if (h) h->SetCursor(cursor);
  // The item's own move comes after the viewer's cursor, so that it may set its own.
  if (int cap = MouseItemDrawItem(FMouseCapture); cap >= 0) {
    const TWLDrawLineInfo& c = DI(d, cap);
    FMouseCapture.Item->MouseMove(E.Shift, docX - c.Left, docY - c.Top, &d, FMouseCapture.ItemNo);
    under = ::GetDrawItemAtPoint(d, docX, docY);
  } else if (under >= 0) {
    const TWLDrawLineInfo& c = DI(d, under);
    d.GetItem(c.ItemNo)->MouseMove(E.Shift, docX - c.Left, docY - c.Top, &d, c.ItemNo);
    under = ::GetDrawItemAtPoint(d, docX, docY);
  }
  if (h) {
    if (FOptions & wloShowItemHints) {
      std::string hint = under >= 0 ? d.GetItem(DI(d, under).ItemNo)->Hint : std::string();
      if (hint.empty()) {
        // Hints are shown or hidden only when the text differs from the last one, not on every
        // move.
        if (!FHintShown.empty()) h->HideHint();
      } else if (hint != FHintShown) {
        h->ShowHint(hint, TPoint{E.X, E.Y});
      }
      FHintShown = hint;
    }
  }
  d.MouseDrawItemNo = under;
}

void TCustomWordloom::MouseUp(const TWLMouseEvent& E) {
  IWLViewerHost* h = GetHost();
  FLastMouse = TPoint{E.X, E.Y};
  FLastShift = E.Shift;
  if (!FStyle) return;
  auto& d = *FData;
  // The double click is over; the next press may select again.
  d.DblClickDone = false;
  int docX = E.X + GetScrollX(), docY = E.Y + GetScrollY();
  if (d.Selecting && E.Button == mbLeft) {
    ExtendSelectionTo(E.X, E.Y);
    d.Selecting = false;
    d.LineSelecting = false;
    d.SelectingInfo.reset();
    StopAutoScroll();
    if (h) h->Invalidate();
    SelectionChanged();
  }
  // A right click inside the selection keeps it; elsewhere the selection collapses to the clicked
  // position.
  if ((FOptions & wloRClickDeselects) && E.Button == mbRight) {
    int D, P;
    if (NearestDrawPosition(docX, docY, false, D, P) && !::PointInSelection(d, D, P)) {
      SetDrawSelection(d, D, P, D, P);
      if (h) h->Invalidate();
      SelectionChanged();
    }
  }
  int under = ::GetDrawItemAtPoint(d, docX, docY);
  d.MouseDrawItemNo = under;
  if (int cap = MouseItemDrawItem(FMouseCapture); cap >= 0) {
    const TWLDrawLineInfo& c = DI(d, cap);
    TCustomWLItemInfo* item = FMouseCapture.Item;
    item->MouseUp(E.Button, E.Shift, docX - c.Left, docY - c.Top, &d, FMouseCapture.ItemNo);
    // A capture never outlives the last button, even when the item forgets to let go.
    TShiftState released = E.Button == mbLeft ? ssLeft : E.Button == mbRight ? ssRight : ssMiddle;
    // If left is released while right is still down, the mask leaves ssRight and the capture
    // stays. A capture the handler passed to another item is not touched either.
    if (FMouseCapture.Item == item && !(E.Shift & (ssLeft | ssRight | ssMiddle) & ~released))
      FMouseCapture = TMouseItemRef();
    under = ::GetDrawItemAtPoint(d, docX, docY);
  } else if (under >= 0) {
    const TWLDrawLineInfo& c = DI(d, under);
    d.GetItem(c.ItemNo)->MouseUp(E.Button, E.Shift, docX - c.Left, docY - c.Top, &d, c.ItemNo);
    under = ::GetDrawItemAtPoint(d, docX, docY);
  }
  // A click that selected nothing gives the keyboard focus to the item, or hot item, under it.
  if (under >= 0 && (E.Button == mbLeft || E.Button == mbRight) && TabNavigation != wltnNone && !HasSelection()) {
    int itemNo = DI(d, under).ItemNo;
    TCustomWLItemInfo* item = d.GetItem(itemNo);
    if (item->QueryFlag(wliqFocusable)) {
      item->TakeFocus(&d, itemNo);
      under = ::GetDrawItemAtPoint(d, docX, docY);
    }
    int id = FindJumpAt(docX, docY);
    // Both the old and the new hot area are repainted, as the focus rectangle moves from one to
    // the other.
    if (id >= 0 && id != d.FocusedJumpId) {
      if (d.FocusedJumpId >= 0) InvalidateJump(FData.get(), d.FocusedJumpId);
      d.FocusedJumpId = id;
      InvalidateJump(FData.get(), id);
    }
  }
  if (OnWLMouseUp) OnWLMouseUp(*this, E.Button, E.Shift, under >= 0 ? DI(d, under).ItemNo : -1, E.X, E.Y);
  if (E.Button == mbRight && OnWLRightClick) {
    std::string word;
    int itemNo, offs, style;
    if (WordAtPoint(docX, docY, word, itemNo, offs, style)) {
      TPoint screen = h ? h->ClientToScreen(TPoint{E.X, E.Y}) : TPoint{E.X, E.Y};
      OnWLRightClick(*this, word, style, screen.X, screen.Y);
    }
  }
  if (E.Button == mbLeft) {
    int clicked = d.ClickedJumpId;
    // Cleared before OnJump runs, so one press cannot raise the event twice.
    d.ClickedJumpId = -1;
    // A drag that selected text is not a click, even if it starts and ends on the same hot area.
    if (clicked >= 0 && OnJump && !HasSelection() && FindJumpAt(docX, docY) == clicked)
      OnJump(*this, clicked + FirstJumpNo);
  } else {
    d.ClickedJumpId = -1;
  }
}

void TCustomWordloom::DblClick(const TWLMouseEvent& E) {
  auto& d = *FData;
  bool handles = (!(FOptions & wloSingleClick) && OnWLDblClick) || (FOptions & wloDblClickSelectsWord);
  if (handles && FStyle) {
    int docX = E.X + GetScrollX(), docY = E.Y + GetScrollY();
    TWLCanvas* c = GetCanvas();
    std::string word;
    int itemNo = -1, offs = 0, style = 0, ws = 0, we = 0;
    bool found = c && ::WordAtPoint(d, *c, docX, docY, Delimiters, word, itemNo, offs, style, &ws, &we);
    if ((FOptions & wloDblClickSelectsWord) && (FOptions & wloAllowSelection)) {
      if (found) {
        // An item that is not text counts as one position and is selected whole by offsets 0 to 1.
        if (d.GetItem(itemNo)->StyleNo < 0)
          SetItemSelectionRaw(d, itemNo, 0, itemNo, 1);
        else if (we > ws)
          SetItemSelectionRaw(d, itemNo, ws, itemNo, we);
      }
      // Set even if no word was found. It stops the MouseDown call below before its selection
      // part; MouseUp clears it.
      d.DblClickDone = true;
      d.Selecting = false;
      d.LineSelecting = false;
      d.SelectingInfo.reset();
      StopAutoScroll();
      RepaintNow();
      SelectionChanged();
      if (found && OnWLDblClick) OnWLDblClick(*this, word, style);
    } else if (found && OnWLDblClick) {
      OnWLDblClick(*this, word, style);
    }
  }
  TWLMouseEvent press = E;
  // The press is still passed on, marked as double, so that items and OnWLMouseDown see it.
  press.Shift |= ssDouble;
  MouseDown(press);
}

void TCustomWordloom::MouseLeave() {
  // Only hover and hint end here; a selection drag in progress and a mouse capture carry on
  // outside the viewer.
  FMouseInside = false;
  if (FData->HoveredJumpId >= 0) {
    Unhover();
    if (OnWLMouseMove) OnWLMouseMove(*this, -1);
    if (IWLViewerHost* h = GetHost()) h->Update();
  }
  if (!FHintShown.empty()) {
    if (IWLViewerHost* h = GetHost()) h->HideHint();
    FHintShown.clear();
  }
}
