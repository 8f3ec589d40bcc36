// The viewer control: properties, formatting, selection calls, keys, focus, checkpoints.
#include "layout/Wordloom.h"
#include "layout/WLClipboardCopy.h"

#include <algorithm>

#include "engine/WLItem.h"
#include "engine/WLStyle.h"
#include "layout/WLSelection.h"

// Implements the viewer control as a thin layer over the formatted document it owns: selection,
// hit-testing and scrolling calls go to the document or to free functions taking it, while this
// layer adds guards, repaint requests and events. Layout runs through Format, Reformat or
// WindowResized, which do nothing until the scroll step is positive and then re-check the
// checkpoints. Selection changes follow one order: change the document, invalidate the host, then
// raise OnSelect. The host may be absent, so its uses here are guarded. Keyboard focus among
// hyperlinks is shared state in the document, read by the key handlers and moved by FocusNextJump.
TCustomWordloom::TCustomWordloom()
    : Delimiters(kWLDefaultDelimiters),
      FData(std::make_unique<TWordloomWLData>(*this)),
      FBackground(std::make_unique<TWLBackground>(true)) {}

// MakeData runs during member initialisation: Delimiters is ready by then, but FBackground, FStyle
// and the other private members declared after FData are not yet constructed. The factory may keep
// the control reference but must not use those members through it.
TCustomWordloom::TCustomWordloom(const TDataFactory& MakeData)
    : Delimiters(kWLDefaultDelimiters), FData(MakeData(*this)), FBackground(std::make_unique<TWLBackground>(true)) {}

TCustomWordloom::~TCustomWordloom() {
  // Auto-scrolling ends before the document it would scroll is gone. The document is then released
  // by hand because FBackground and FStyle are declared after FData and would otherwise be
  // destroyed before it.
  StopAutoScroll();
  FData.reset();
}

// ---------------------------------------------------------------- properties

void TCustomWordloom::SetStyle(std::shared_ptr<TWLStyle> Style) {
  if (Style == FStyle) return;
  // The formatted form is dropped while FStyle still holds the old style sheet. Nothing is laid
  // out again here, so the caller has to call Format afterwards.
  FData->ClearFormatted();
  FStyle = std::move(Style);
  if (IWLViewerHost* h = GetHost()) h->Invalidate();
}

void TCustomWordloom::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  if (IWLViewerHost* h = GetHost()) h->Invalidate();
}

void TCustomWordloom::SetVAlign(TTextLayout Value) {
  if (Value == FVAlign) return;
  FVAlign = Value;
  FData->OriginChanged();
  if (IWLViewerHost* h = GetHost()) h->Invalidate();
}

TColor TCustomWordloom::GetEffectiveColor() const {
  if (FColor != clNone) return FColor;
  return FStyle ? FStyle->Color : clWindow;
}

void TCustomWordloom::SetBackgroundBitmap(const TWLGraphic* Picture) {
  FBackground->SetPicture(Picture, DoInPaletteMode, nullptr);
  if (IWLViewerHost* h = GetHost()) h->Invalidate();
}

void TCustomWordloom::SetBackgroundStyle(TBackgroundStyle Value) {
  FBackground->Style = Value;
  if (IWLViewerHost* h = GetHost()) h->Invalidate();
}

// Asked at every scroll, so that a background changed through GetBackground (a document's
// background record) counts too.
bool TCustomWordloom::RepaintsOnScroll() const { return TWLScroller::RepaintsOnScroll() || FBackground->IsFixed(); }

TWLCanvas* TCustomWordloom::GetCanvas() const { return GetHost() ? GetHost()->GetCanvas() : nullptr; }

int TCustomWordloom::GetVAlignOffset() const { return FData->GetVAlignOffset(); }

// With a vertical-alignment offset of 30 and no scrolling this returns -30, so client y 30 maps to
// document y 0. Callers get document coordinates by adding this value to a client y.
int TCustomWordloom::GetScrollY() const { return TWLScroller::GetScrollY() - FData->GetVAlignOffset(); }

bool TCustomWordloom::Focused() const { return GetHost() && GetHost()->Focused(); }

void TCustomWordloom::RepaintNow() {
  if (IWLViewerHost* h = GetHost()) {
    h->Invalidate();
    h->Update();
  }
}

// ---------------------------------------------------------------- formatting

void TCustomWordloom::Format() {
  if (GetScrollStep() <= 0) return;
  FData->FormatDocument(false, true, true, false, nullptr, false);
  Formatted();
  // Without wloFormatInvalidate this method requests no repaint itself.
  if ((FOptions & wloFormatInvalidate) && GetHost()) GetHost()->Invalidate();
}

void TCustomWordloom::Reformat() {
  if (GetScrollStep() <= 0) return;
  // Only the first argument differs from the call in Format.
  FData->FormatDocument(true, true, true, false, nullptr, false);
  Formatted();
  if ((FOptions & wloFormatInvalidate) && GetHost()) GetHost()->Invalidate();
}

void TCustomWordloom::Formatted() { CheckCheckpointVisibility(); }

void TCustomWordloom::Clear() {
  StopAutoScroll();
  FData->Clear();
  // A plain pointer to a checkpoint of the old contents. It is reset without raising
  // OnCheckpointVisible.
  FCurrentCheckpoint = nullptr;
  // The items are gone: nothing to release.
  FMouseCurrent = TMouseItemRef();
  FMouseCapture = TMouseItemRef();
  if (IWLViewerHost* h = GetHost()) {
    h->HideHint();
    h->Invalidate();
  }
}

void TCustomWordloom::WindowResized() {
  if (GetScrollStep() <= 0) return;
  FData->FormatDocument(true, false, true, false, nullptr, false);
  Formatted();
  // Unlike Format and Reformat, a resize repaints whatever wloFormatInvalidate says.
  if (IWLViewerHost* h = GetHost()) h->Invalidate();
}

void TCustomWordloom::HostAttached() {
  if (FStyle) Format();
}

// ---------------------------------------------------------------- selection

void TCustomWordloom::SelectionChanged() {
  if (OnSelect) OnSelect(*this);
}

void TCustomWordloom::GetDrawSelection(bool Ordered, int& FirstDrawItem, int& FirstOffset, int& LastDrawItem,
                                       int& LastOffset) const {
  ::GetDrawSelection(*FData, Ordered, FirstDrawItem, FirstOffset, LastDrawItem, LastOffset);
}

void TCustomWordloom::GetItemSelection(bool Ordered, int& FirstItem, int& FirstOffset, int& LastItem,
                                       int& LastOffset) const {
  ::GetItemSelection(*FData, Ordered, FirstItem, FirstOffset, LastItem, LastOffset);
}

void TCustomWordloom::SetItemSelection(int AnchorItem, int AnchorItemOffset, int FocusItem, int FocusItemOffset) {
  SetItemSelectionRaw(*FData, AnchorItem, AnchorItemOffset, FocusItem, FocusItemOffset);
  if (IWLViewerHost* h = GetHost()) h->Invalidate();
  SelectionChanged();
}

void TCustomWordloom::SelectAll() {
  // When the raw call reports false, there is neither a repaint nor a notification.
  if (!SelectAllRaw(*FData)) return;
  if (IWLViewerHost* h = GetHost()) h->Invalidate();
  SelectionChanged();
}

bool TCustomWordloom::Copy() {
  if (!(FOptions & kWLAutoCopyOptions)) return false;
  TWLItemRange range;
  // The range is computed before OnCopy runs and is not computed again after the handler returns.
  if (!WLSelectionRange(*FData, range)) return true;
  TWLDataObject data;
  if (OnCopy) OnCopy(*this);
  WLBuildCopyData(*FData, range, FOptions, data);
  WLClipboard().SetDataObject(data);
  return true;
}

void TCustomWordloom::ClearSelection() {
  // The repaint and OnSelect follow even if nothing was selected before.
  ClearSelectionRaw(*FData);
  if (IWLViewerHost* h = GetHost()) h->Invalidate();
  SelectionChanged();
}

bool TCustomWordloom::HasSelection(bool CountPartial) const { return ::HasSelection(*FData, CountPartial); }

bool TCustomWordloom::PointInSelection(int DrawItemIndex, int Position) const {
  return ::PointInSelection(*FData, DrawItemIndex, Position);
}

int TCustomWordloom::GetDrawItemAtPoint(int X, int Y) const { return ::GetDrawItemAtPoint(*FData, X, Y); }

bool TCustomWordloom::NearestDrawPosition(int X, int Y, bool Exact, int& DrawItemIndex, int& Position) {
  TWLCanvas* c = GetCanvas();
  // Hit-testing needs both a canvas and a style sheet. On failure the outputs are set to -1 and 0,
  // whereas WordAtPoint leaves its outputs untouched.
  if (!c || !FStyle) {
    DrawItemIndex = -1;
    Position = 0;
    return false;
  }
  return ::NearestDrawPosition(*FData, *c, X, Y, Exact, DrawItemIndex, Position);
}

bool TCustomWordloom::WordAtPoint(int X, int Y, std::string& Word, int& ItemNo, int& ItemOffset, int& StyleNo) {
  TWLCanvas* c = GetCanvas();
  if (!c || !FStyle) return false;
  return ::WordAtPoint(*FData, *c, X, Y, Delimiters, Word, ItemNo, ItemOffset, StyleNo);
}

void TCustomWordloom::SelectWordAtPoint(int X, int Y) {
  TWLCanvas* c = GetCanvas();
  if (!c || !FStyle) return;
  int docX = X + GetScrollX(), docY = Y + GetScrollY();
  std::string word;
  int itemNo, offs, style, ws = 0, we = 0;
  if (!::WordAtPoint(*FData, *c, docX, docY, Delimiters, word, itemNo, offs, style, &ws, &we)) return;
  // A negative style has no word bounds to use, so the item is selected whole, as offsets 0 to 1.
  // For text, an empty word leaves the selection as it was and raises no event.
  if (style < 0 || FData->GetItem(itemNo)->StyleNo < 0)
    SetItemSelectionRaw(*FData, itemNo, 0, itemNo, 1);
  else if (!word.empty())
    SetItemSelectionRaw(*FData, itemNo, ws, itemNo, we);
  else
    return;
  if (IWLViewerHost* h = GetHost()) h->Invalidate();
  SelectionChanged();
}

void TCustomWordloom::ShowRectangle(int Left, int Top, int Width, int Height) {
  int cw = ClientWidth(), ch = ClientHeight(), step = std::max(GetScrollStep(), 1);
  int sx = GetScrollX();
  // Puts the left edge a quarter of the window in. With a width of 400, no scrolling and a
  // rectangle from 500 to 550, it scrolls to 400.
  if (Left < sx || Left + Width - sx > cw) ScrollHorizontally(Left - cw / 4);
  int sy = GetScrollY();
  int bottom = Top + Height;
  // Stays put when the rectangle already covers nearly the whole height. With a height of 300 and
  // a step of 10, it must start above 10 and end below 280 in the view. Otherwise a rectangle
  // ending at 310 scrolls to 20, which leaves one step of room under it.
  if (bottom > sy + ch - 2 * step && Top < sy + step) return;  // taller than the view
  if (bottom > sy + ch)
    FData->ScrollTo(bottom + step - ch, true);
  else if (Top < sy)
    FData->ScrollTo(Top, true);
}

// ---------------------------------------------------------------- soft page breaks

void TCustomWordloom::TakeSoftPageBreaks(TWLSoftPageBreakList List) {
  FData->SoftPageBreaks = std::make_unique<TWLSoftPageBreakList>(std::move(List));
  if ((FOptions & wloShowPageBreaks) && GetHost()) GetHost()->Invalidate();
}

void TCustomWordloom::TakeSoftPageBreaks(int PageCount,
                                         const std::function<TWLSoftPageBreakInfo(int PageNo)>& PageStart) {
  TWLSoftPageBreakList list;
  // A missing PageStart or a zero count gives an empty list, which still replaces the previous
  // one.
  if (PageStart)
    for (int page = 1; page <= PageCount; ++page) list.push_back(PageStart(page));
  TakeSoftPageBreaks(std::move(list));
}

void TCustomWordloom::DropSoftPageBreaks() {
  if (!FData->SoftPageBreaks) return;
  FData->SoftPageBreaks.reset();
  if (IWLViewerHost* h = GetHost()) h->Invalidate();
}

// ---------------------------------------------------------------- scrolling hooks

void TCustomWordloom::AfterScroll(bool Vertical) {
  // Hover and cursor follow the contents under a mouse that did not move.
  if (FMouseInside) {
    TWLMouseEvent e;
    e.Shift = FLastShift;
    e.X = FLastMouse.X;
    e.Y = FLastMouse.Y;
    MouseMove(e);
  }
  // Checkpoints are compared by vertical position only, so horizontal scrolling cannot change the
  // result.
  if (Vertical) CheckCheckpointVisibility();
}

void TCustomWordloom::MoveControls(int /*DX*/, int /*DY*/) { FData->MoveControls(); }

// ---------------------------------------------------------------- keys and focus

bool TCustomWordloom::KeyDown(int Key, TShiftState Shift) {
  if (Key == VK_TAB && TabNavigation != wltnNone && !(Shift & ssAlt)) {
    bool ctrlOk = TabNavigation == wltnTab || (Shift & ssCtrl);
    // False at the last hyperlink tells the caller that Tab was not used, so the focus can move
    // on. With wltnCtrlTab, a Tab without Ctrl falls through to the tests below.
    if (ctrlOk) return FocusNextJump((Shift & ssShift) != 0);
  }
  if (Key == VK_RETURN && FData->FocusedJumpId >= 0) {
    // Handlers receive the document's id shifted by FirstJumpNo: id 2 with FirstJumpNo 100 arrives
    // as 102.
    if (OnJump) OnJump(*this, FData->FocusedJumpId + FirstJumpNo);
    return true;
  }
  if ((Shift & ssCtrl) && !(Shift & ssAlt) && (Key == 'C' || Key == VK_INSERT)) {
    CopyDef();
    return true;
  }
  if ((Shift & ssCtrl) && !(Shift & (ssAlt | ssShift)) && Key == 'A') {
    SelectAll();
    return true;
  }
  return ScrollKeyDown(Key, Shift);
}

bool TCustomWordloom::KeyPress(const std::u16string& /*Text*/) { return false; }

bool TCustomWordloom::WantsKey(int Key, TShiftState Shift) const {
  // A focused hyperlink claims every key, so that Enter reaches KeyDown. The Tab test below has to
  // agree with the one in KeyDown.
  if (FData->FocusedJumpId >= 0) return true;
  if (Key >= VK_LEFT && Key <= VK_DOWN) return true;
  if (Key == VK_TAB && TabNavigation != wltnNone && !(Shift & ssAlt))
    return TabNavigation == wltnTab || (Shift & ssCtrl);
  return false;
}

bool TCustomWordloom::FocusNextJump(bool Backward) {
  const auto& jumps = FData->JumpList;
  int cur = FData->FocusedJumpId, next = -1;
  for (const TWLJumpInfo& j : jumps) {
    if (j.WLData != FData.get()) continue;
    if (Backward) {
      // Finds the nearest id in the given direction, without relying on list order. With ids 0, 1
      // and 2 and no focus, forward picks 0 and backward picks 2; forward from 2 finds none, so
      // next stays -1.
      if ((cur < 0 || j.Id < cur) && j.Id > next) next = j.Id;
    } else {
      if (j.Id > cur && (next < 0 || j.Id < next)) next = j.Id;
    }
  }
  if (cur >= 0) InvalidateJump(FData.get(), cur);
  FData->FocusedJumpId = next;
  if (next < 0) return false;  // the focus leaves the control
  InvalidateJump(FData.get(), next);
  for (const TWLJumpInfo& j : jumps)
    if (j.Id == next) {
      int oy = GetVAlignOffset();
      // Hyperlink areas include the vertical-alignment offset, while ShowRectangle expects
      // document coordinates, so the offset is taken off.
      ShowRectangle(j.Left, j.Top - oy, j.Width, j.Height);
      break;
    }
  if (IWLViewerHost* h = GetHost()) h->Update();
  return true;
}

void TCustomWordloom::DoEnter(bool ByTab, bool Backward) {
  // Only a focus that arrives by Tab goes on to a hyperlink: a click must not scroll away.
  if (ByTab && TabNavigation != wltnNone && FData->FocusedJumpId < 0) FocusNextJump(Backward);
  // The whole control is repainted only if selected text looks different with and without focus.
  if (FStyle && FStyle->SelColor != FStyle->InactiveSelColor && GetHost()) GetHost()->Invalidate();
}

void TCustomWordloom::DoExit() {
  if (FData->FocusedJumpId >= 0) {
    InvalidateJump(FData.get(), FData->FocusedJumpId);
    // Forgetting the hyperlink makes the next arrival by Tab start again from the first or last
    // one.
    FData->FocusedJumpId = -1;
  }
  if (FStyle && FStyle->SelColor != FStyle->InactiveSelColor && GetHost()) GetHost()->Invalidate();
}

// ---------------------------------------------------------------- checkpoints

void TCustomWordloom::CheckCheckpointVisibility() {
  if (CPEventKind == cpeNone) return;
  int top = GetScrollY(), bottom = top + ClientHeight();
  TWLCPInfo* found = nullptr;
  for (TWLCPInfo* cp = FData->GetFirstCheckpoint(); cp; cp = FData->GetNextCheckpoint(cp)) {
    if (!cp->RaiseEvent) continue;
    int y;
    if (cp->ItemInfo) {
      int d = cp->ItemInfo->DrawItemNo;
      // An item without a valid draw item has no position, so its checkpoint is skipped.
      if (d < 0 || d >= FData->DrawItemList.Count()) continue;
      y = FData->DrawItemList[d]->Top;
    } else {
      // A checkpoint without an item counts as standing at the end of the document.
      y = FData->DocumentHeight;
    }
    // cpeWhenVisible takes the first checkpoint inside the view; the other mode takes the last one
    // at or above its top, and its early break relies on checkpoints running from top to bottom.
    // With checkpoints at 0, 500 and 900 and a view from 600 to 950, the first mode finds 900 and
    // the second 500.
    if (CPEventKind == cpeWhenVisible) {
      if (y >= top && y <= bottom) {
        found = cp;
        break;
      }
    } else if (y <= top) {
      found = cp;
    } else {
      break;
    }
  }
  // The event is raised only on a change, including a change to nullptr when none qualifies. The
  // field is updated first, so a handler that scrolls does not get the same checkpoint reported
  // again.
  if (found == FCurrentCheckpoint) return;
  FCurrentCheckpoint = found;
  if (OnCheckpointVisible) OnCheckpointVisible(*this, found);
}
