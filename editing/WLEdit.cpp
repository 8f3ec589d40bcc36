// The editor control: construction, properties, focus, the caret (place, display, blinking),
// the hyperlink mode and the input-method composition.
#include "editing/WLEdit.h"

#include "editing/WLEWLData.h"

#include <algorithm>

#include "platform/WLBase.h"
#include "engine/WLItem.h"
#include "engine/WLStyle.h"
#include "engine/WLStyleDraw.h"
#include "layout/WLPaintText.h"
#include "layout/WLSelection.h"
#include "platform/WLCanvas.h"

namespace {

// Caps the caret on very tall draw items: one 3000 high gets a caret of 1000 at its bottom edge.
constexpr int kMaxCaretHeight = 1000;

// Returns a copy, so a reference bound to the result stays valid but does not follow later changes
// to the draw-item list.
TWLDrawLineInfo DI(const TCustomWLFormattedData& d, int i) { return *d.DrawItemList[i]; }

}  // namespace

// The factory handed to the base class makes the document an edit document, which the unchecked
// casts in EditData rely on.
TCustomWordloomEdit::TCustomWordloomEdit()
    : TCustomWordloom([](TCustomWordloom& Control) { return MakeEditDocument(Control); }) {
  GetData().DocumentFlags = dfEditorDefault;
  Cursor = crIBeam;
  TabNavigation = wltnNone;
  LiveSpellingMode = wllspOnEdit;
  // Every change ends the hyperlink mode that Ctrl switched on.
  EditData().OnLeaveHyperlinkMode = [this] {
    // Does nothing unless Ctrl switched the mode on, and a read-only editor keeps the mode, since
    // SetReadOnly(true) turns it on for good.
    if (!FCtrlHyperlinks) return;
    FCtrlHyperlinks = false;
    if (!GetReadOnly()) SetHyperlinkMode(false);
  };
  EditData().OnCaretJumpChanged = [this](int OldItemNo, int NewItemNo) {
    if (EditorOptions & wloNoCaretHighlightJumps) return;
    // Both items are repainted, as one loses the hover colours and the other gains them.
    InvalidateItem(OldItemNo);
    InvalidateItem(NewItemNo);
  };
}

// The hyperlink at the caret is shown in its hover colours (unless the option says not to).
const TCustomWLItemInfo* TCustomWordloomEdit::GetCaretJumpItem() const {
  if (EditorOptions & wloNoCaretHighlightJumps) return nullptr;
  int i = EditData().CaretJumpItemNo;
  return i >= 0 && i < GetData().ItemCount() ? GetData().GetItem(i) : nullptr;
}

void TCustomWordloomEdit::InvalidateItem(int ItemNo) {
  IWLViewerHost* h = GetHost();
  const auto& d = GetData();
  if (!h || ItemNo < 0 || ItemNo >= d.ItemCount()) return;
  const int n = d.DrawItemList.Count();
  int sx = GetScrollX(), sy = GetScrollY();
  // An item can span several consecutive draw items. One wrapped over three lines gets three
  // rectangles, and the walk ends at the first draw item that belongs to another item.
  for (int i = d.GetItem(ItemNo)->DrawItemNo.Get(); i >= 0 && i < n && DI(d, i).ItemNo == ItemNo; ++i) {
    TWLDrawLineInfo di = DI(d, i);
    h->InvalidateRect(Rect(di.Left - sx, di.Top - sy, di.Left + di.Width - sx, di.Top + di.Height - sy));
  }
}

TWLEditWLData& TCustomWordloomEdit::EditData() { return static_cast<TWLEditWLData&>(GetData()); }
const TWLEditWLData& TCustomWordloomEdit::EditData() const { return static_cast<const TWLEditWLData&>(GetData()); }

int TCustomWordloomEdit::GetUndoLimit() const { return EditData().GetUndoLimit(); }
void TCustomWordloomEdit::SetUndoLimit(int Value) { EditData().SetUndoLimit(Value); }
bool TCustomWordloomEdit::GetReadOnly() const { return EditData().ReadOnly; }

TCustomWordloomEdit::~TCustomWordloomEdit() {
  if (IWLViewerHost* h = GetHost()) h->StopTimer(kWLCaretBlinkTimer);
}

// ---------------------------------------------------------------- properties

void TCustomWordloomEdit::SetReadOnly(bool Value) {
  // The flag is set before UpdateCaret, because CaretUpdated reads it to decide whether
  // wloHideReadOnlyCaret hides the caret.
  EditData().ReadOnly = Value;
  SetHyperlinkMode(Value);
  UpdateCaret(false);
  if (IWLViewerHost* h = GetHost()) h->Invalidate();
}

void TCustomWordloomEdit::SetTabNavigation(TWLTabNavigationType Value) {
  if (Value != wltnNone) throw EWordloomError("Not supported in editor");
  TabNavigation = Value;
}

bool TCustomWordloomEdit::WantsEditorKey(int Key, TShiftState Shift) const {
  if (Key == VK_RETURN) return !(EditorOptions & wloDoNotWantReturns);
  // Ctrl+Tab is claimed by the editor even without wloWantTabs.
  if (Key == VK_TAB) return (EditorOptions & wloWantTabs) || (Shift & ssCtrl);
  return true;
}

// ---------------------------------------------------------------- caret in draw-item terms

int TCustomWordloomEdit::CaretDrawItemNo() const {
  const TWLEditWLData& d = EditData();
  int c = d.CaretDrawIndex;
  // An index outside the current list becomes -1, which the caret methods here test as "no caret".
  return c >= 0 && c < d.DrawItemList.Count() ? c : -1;
}

int TCustomWordloomEdit::CaretPosition() const {
  const TWLEditWLData& d = EditData();
  if (CaretDrawItemNo() < 0) return 0;
  int k = d.CaretCharPosNo;
  // The document's computed caret stops come first; the selection's moving end serves when the
  // stop index does not fit the list.
  if (k >= 0 && k < int(d.CaretPositions.size())) return d.CaretPositions[size_t(k)].Position;
  return d.FocusOffset;
}

int TCustomWordloomEdit::CaretItemNo() const { return CaretDrawItemNo() < 0 ? -1 : EditData().CaretItemIndex(); }

int TCustomWordloomEdit::CaretItemOffset() const { return CaretDrawItemNo() < 0 ? 0 : EditData().CaretItemOffset(); }

int TCustomWordloomEdit::PositionX(int DrawItemNo, int Position) {
  auto& data = GetData();
  const TWLDrawLineInfo& d = DI(data, DrawItemNo);
  // A draw item that is not text has two caret places, its left edge for positions up to 0 and its
  // right edge for the rest.
  if (!IsTextDrawItem(data, DrawItemNo)) return Position <= 0 ? d.Left : d.Left + d.Width;
  // Text positions are 1-based, so position 1 stands before the first character and needs no
  // measuring or canvas.
  if (Position <= 1 || d.Length == 0) {
    bool rtl = data.GetParaBiDiMode(data.GetItem(d.ItemNo)->ParaNo) == wlbdRightToLeft;
    return rtl && d.Length > 0 ? d.Left + d.Width : d.Left;
  }
  TWLCanvas* c = GetCanvas();
  TWLStyle* sheet = GetStyle();
  if (!c || !sheet) return d.Left;
  ApplyStyle(*sheet, *c, data.GetActualTextStyle(d.ItemNo), data.GetParaBiDiMode(data.GetItem(d.ItemNo)->ParaNo),
             (data.GetDocumentFlags() & dfStyleResolution) != 0);
  TWLPieceText text =
      GetPieceDisplayText(data, DrawItemNo, 1, d.Length, (data.GetOptions() & wloShowSpecialCharacters) != 0);
  std::vector<int> w;
  MeasureCumulativeWidths(*c, text, 10 * std::max(d.Width, 1), w);
  // Position 3 has two characters before it, so k is 2 and the width comes from w[1]. A position
  // past the measured text is held at its last width.
  int k = std::min(Position - 1, int(w.size()));
  int width = k > 0 ? w[size_t(k) - 1] : 0;
  // Right-to-left text is measured from the right edge: with Left 100, Width 80 and a measured
  // width of 30 the caret stands at 150.
  if (data.GetParaBiDiMode(data.GetItem(d.ItemNo)->ParaNo) == wlbdRightToLeft) return d.Left + d.Width - width;
  return d.Left + d.SpaceBefore + width;
}

// ---------------------------------------------------------------- placing the caret

// The document places its caret (collapsing the selection, or following the moving end) and
// tells the control back through CaretUpdated.
void TCustomWordloomEdit::PlaceCaret(int D, int P, bool KeepAnchor) {
  TWLEditWLData& d = EditData();
  if (D < 0 || D >= d.DrawItemList.Count()) return;
  P = LimitDrawPosition(d, D, P);
  // Without an anchor there is nothing to extend from, so the request to keep it falls back to a
  // plain caret placement.
  if (KeepAnchor && d.AnchorDrawItem >= 0) {
    d.FocusDrawItem = D;
    d.FocusOffset = P;
    d.CaretFromSelection();
  } else {
    d.SetCaretAtDraw(D, P);
  }
}

void TCustomWordloomEdit::SetCaretDrawPos(int DrawItemNo, int Position) {
  // Read before PlaceCaret collapses the selection; afterwards it could no longer tell that an old
  // highlight has to be repainted.
  bool had = HasSelection();
  PlaceCaret(DrawItemNo, Position, false);
  if (had)
    if (IWLViewerHost* h = GetHost()) h->Invalidate();
  ScrollCaretIntoView();
}

void TCustomWordloomEdit::SetCaretItemPos(int ItemNo, int ItemOffset) {
  int D, P;
  GetData().ItemPosToDrawPos(ItemNo, ItemOffset, D, P);
  // An item position with no draw item leaves the caret where it was.
  if (D >= 0) SetCaretDrawPos(D, P);
}

// ---------------------------------------------------------------- caret display

TRect TCustomWordloomEdit::CaretRect() {
  int D = CaretDrawItemNo();
  if (D < 0) return TRect{};
  const TWLDrawLineInfo& d = DI(GetData(), D);
  // The caret is aligned to the bottom of the draw item and rises 2 pixels above its top: a height
  // of 16 gives a caret of 18.
  int h = std::min(d.Height + 2, kMaxCaretHeight);
  int x = CaretDocX() - GetScrollX();
  if (!FPreedit.empty() && GetCanvas() && GetStyle()) {
    // The caret stands inside the pre-edit text drawn at the caret.
    ApplyStyle(*GetStyle(), *GetCanvas(), GetData().GetActualTextStyle(d.ItemNo), wlbdUnspecified, true);
    // The cursor is clamped to the pre-edit text, so a negative or too large value measures none
    // or all of it.
    x += GetCanvas()->TextExtentW(FPreedit.substr(0, size_t(std::clamp(FPreeditCursor, 0, int(FPreedit.size())))))
             .cx;
  }
  int bottom = d.Top + d.Height - GetScrollY();
  return Rect(x, bottom - h, x + 1, bottom);
}

void TCustomWordloomEdit::InvalidateCaret() {
  IWLViewerHost* h = GetHost();
  if (!h || FCaretRect.IsEmpty()) return;
  // This is the rectangle recorded last, not the current place, so callers invalidate once before
  // changing it and once after to cover both spots.
  TRect r = FCaretRect;
  // Pre-edit text reaches beyond the caret, so the strip is widened to the full client width.
  if (!FPreedit.empty()) {
    r.Left = 0;
    r.Right = ClientWidth();
  }
  h->InvalidateRect(r);
}

// Needs a valid caret draw item, because the fallback passes its number straight to PositionX.
int TCustomWordloomEdit::CaretDocX() {
  const TWLEditWLData& d = EditData();
  int k = d.CaretCharPosNo;
  if (k >= 0 && k < int(d.CaretPositions.size())) return d.CaretPositions[size_t(k)].X;
  return PositionX(CaretDrawItemNo(), CaretPosition());
}

void TCustomWordloomEdit::ScrollCaretIntoView() {
  int D = CaretDrawItemNo();
  if (D < 0) return;
  const TWLDrawLineInfo& d = DI(GetData(), D);
  int hgt = std::min(d.Height + 2, kMaxCaretHeight);
  ShowRectangle(CaretDocX(), d.Top + d.Height - hgt, 1, hgt);
}

void TCustomWordloomEdit::CaretUpdated() {
  ++FCaretUpdates;
  IWLViewerHost* h = GetHost();
  // No caret while resize handles are shown, without the focus, or read-only when asked.
  bool show = h && Focused() && CaretDrawItemNo() >= 0 && !EditData().Resizer &&
              !(GetReadOnly() && (EditorOptions & wloHideReadOnlyCaret));
  // Erases the caret at its old rectangle, so it must come before FCaretRect is replaced.
  InvalidateCaret();
  FCaretShown = show;
  // Each update restarts in the visible phase, which keeps the caret in sight while it is being
  // moved.
  FCaretOn = show;
  FCaretRect = show ? CaretRect() : TRect{};
  if (show) {
    InvalidateCaret();
    StartBlink();
  } else {
    StopBlink();
  }
  // Raised even when the caret is hidden, for instance without the focus.
  if (OnCaretMove) OnCaretMove(*this);
}

void TCustomWordloomEdit::UpdateCaret(bool ScrollIntoView) {
  // Scrolling comes first, since the caret rectangle depends on the scroll position.
  if (ScrollIntoView) ScrollCaretIntoView();
  CaretUpdated();
}

void TCustomWordloomEdit::StartBlink() {
  if (IWLViewerHost* h = GetHost()) h->StartTimer(kWLCaretBlinkTimer, kWLCaretBlinkInterval);
}

void TCustomWordloomEdit::StopBlink() {
  if (IWLViewerHost* h = GetHost()) h->StopTimer(kWLCaretBlinkTimer);
}

void TCustomWordloomEdit::TimerTick(int Id) {
  if (Id != kWLCaretBlinkTimer) {
    TCustomWordloom::TimerTick(Id);
    return;
  }
  // A tick that arrives after the caret was hidden stops the timer instead of toggling the phase.
  if (!FCaretShown) {
    StopBlink();
    return;
  }
  FCaretOn = !FCaretOn;
  InvalidateCaret();
}

// Drawn over the painted document: the pre-edit text, then the caret.
void TCustomWordloomEdit::ShowFeedback(TWLCanvas& Canvas) {
  if (!FPreedit.empty() && FCaretShown && GetStyle()) {
    int D = CaretDrawItemNo();
    const TWLDrawLineInfo& d = DI(GetData(), D);
    int x = CaretDocX() - GetScrollX();
    ApplyStyle(*GetStyle(), Canvas, GetData().GetActualTextStyle(d.ItemNo), wlbdUnspecified, true);
    TWLFont f = Canvas.GetFont();
    f.Style |= fsUnderline;
    Canvas.SetFont(f);
    // The control's background colour is filled behind the pre-edit text, so document text after
    // the caret does not show through it.
    Canvas.SetBrush(TWLBrush{GetEffectiveColor(), bsSolid});
    Canvas.SetTextAlign(taLeft | taTop);
    TSize ext = Canvas.TextExtentW(FPreedit);
    // Aligned to the bottom of the draw item: with Top 100, Height 20, a text height of 16 and no
    // scrolling, the text starts at 104.
    int top = d.Top + d.Height - ext.cy - GetScrollY();
    Canvas.FillRect(Rect(x, top, x + ext.cx, top + ext.cy));
    Canvas.TextOutW(x, top, FPreedit);
  }
  if (CaretVisible()) {
    // Where the caret is now: a paint inside a scroll comes before the scroll's bookkeeping.
    Canvas.SetBrush(TWLBrush{clWindowText, bsSolid});
    Canvas.FillRect(CaretRect());
  }
  PaintDropCaret(Canvas);
}

// ---------------------------------------------------------------- selection and caret

// A selection made by the mouse or the selection operations: the caret goes to its moving end
// (past a list marker there).
void TCustomWordloomEdit::SelectionChanged() {
  TWLEditWLData& d = EditData();
  const int n = d.DrawItemList.Count();
  // A moving end outside the list, as when nothing was selected yet, puts the caret at the start
  // of the document.
  if (n > 0 && (d.FocusDrawItem < 0 || d.FocusDrawItem >= n)) {
    d.SetCaretAtDraw(0, FirstDrawPosition(d, 0));
  } else if (n > 0) {
    if (IsMarkerDrawItem(d.FocusDrawItem) && d.FocusDrawItem + 1 < n) {
      // Taken before the moving end steps past the marker. A collapsed selection has to take its
      // anchor along, or the step would select something.
      bool collapsed = !HasSelection();
      d.FocusOffset = FirstDrawPosition(d, ++d.FocusDrawItem);
      if (collapsed) {
        d.AnchorDrawItem = d.FocusDrawItem;
        d.AnchorOffset = d.FocusOffset;
      }
    }
    d.CaretFromSelection();
  }
  TCustomWordloom::SelectionChanged();
}

void TCustomWordloomEdit::ClearSelection() {
  TWLEditWLData& d = EditData();
  int D = CaretDrawItemNo();
  if (D < 0) {
    TCustomWordloom::ClearSelection();
    return;
  }
  bool had = HasSelection();
  // The selection collapses to the caret's place, so clearing it does not move the caret.
  d.SetCaretAtDraw(D, CaretPosition());
  if (had)
    if (IWLViewerHost* h = GetHost()) h->Invalidate();
  // Calls the base version directly, as the caret is already placed and this class's override
  // would place it again.
  TCustomWordloom::SelectionChanged();
}

void TCustomWordloomEdit::Clear() {
  // The composition belongs to a caret place in the old content, so it is dropped before the
  // document is emptied.
  SetPreedit({}, 0);
  TCustomWordloom::Clear();
  CaretUpdated();
}

void TCustomWordloomEdit::AfterScroll(bool Vertical) {
  TCustomWordloom::AfterScroll(Vertical);
  if (FCaretShown) {
    // The stored rectangle is in client coordinates and goes stale with every scroll.
    FCaretRect = CaretRect();
    InvalidateCaret();
  }
}

// The caret's x changed with the layout: its positions are found again (the selection is kept).
void TCustomWordloomEdit::RefreshCaret() {
  TWLEditWLData& d = EditData();
  const int n = d.DrawItemList.Count();
  // Without draw items the update still runs, and hides the caret.
  if (n == 0) {
    CaretUpdated();
    return;
  }
  // A moving end that no longer fits the new draw items sends the caret to the document's start.
  if (d.FocusDrawItem >= 0 && d.FocusDrawItem < n)
    d.CaretFromSelection(true);
  else
    d.SetCaretAtDraw(0, FirstDrawPosition(d, 0), true);
}

void TCustomWordloomEdit::WindowResized() {
  TCustomWordloom::WindowResized();
  RefreshCaret();
}

void TCustomWordloomEdit::HostAttached() {
  TCustomWordloom::HostAttached();
  RefreshCaret();
}

// ---------------------------------------------------------------- focus

void TCustomWordloomEdit::DoEnter(bool ByTab, bool Backward) {
  // An empty document first gets its text item, so that the caret has somewhere to stand.
  EnsureNotEmpty();
  TCustomWordloom::DoEnter(ByTab, Backward);
  UpdateCaret(false);
  if (IWLViewerHost* h = GetHost()) h->Invalidate();
}

void TCustomWordloomEdit::DoExit() {
  TCustomWordloom::DoExit();
  // The mode that a held Ctrl switched on ends with the focus, while a read-only editor stays in
  // it.
  FCtrlHyperlinks = false;
  if (!GetReadOnly()) SetHyperlinkMode(false);
  if (IWLViewerHost* h = GetHost()) h->SetCursor(Cursor);
  // Must run before FCaretRect is emptied, because an empty rectangle makes it return without
  // erasing the caret.
  InvalidateCaret();
  FCaretShown = FCaretOn = false;
  FCaretRect = TRect{};
  StopBlink();
}

// ---------------------------------------------------------------- hyperlink mode

bool TCustomWordloomEdit::HyperlinkMode() const { return (GetData().DocumentFlags & dfHypertext) != 0; }

void TCustomWordloomEdit::SetHyperlinkMode(bool On) {
  if (On && GetMouseCaptureItemNo() >= 0) return;  // a table dragging inside itself
  // An unchanged mode returns early, so the hover state and the cursor are left alone.
  if (On == HyperlinkMode()) return;
  Unhover();
  auto& d = GetData();
  if (On)
    d.DocumentFlags |= dfHypertext;
  else
    d.DocumentFlags &= TWLDocumentFlags(~dfHypertext);
  if (!On)
    if (IWLViewerHost* h = GetHost()) h->SetCursor(Cursor);
  // The base version passes the change on without placing the caret anew.
  TCustomWordloom::SelectionChanged();
}

// ---------------------------------------------------------------- mouse

void TCustomWordloomEdit::MouseDown(const TWLMouseEvent& Event) {
  // Runs before the base class handles the click, so that the click meets a document with at least
  // one item.
  EnsureNotEmpty();
  TCustomWordloom::MouseDown(Event);
}


// ---------------------------------------------------------------- input-method composition

void TCustomWordloomEdit::SetPreedit(const std::u16string& Text, int Cursor) {
  if (Text == FPreedit && Cursor == FPreeditCursor) return;
  // The style is switched once, when a composition begins, and not on each change of its text.
  if (!Text.empty() && FPreedit.empty()) SwitchToUnicodeStyle();
  // The old area is invalidated while FPreedit still holds the old text. After clearing it, just
  // the narrow caret rectangle would be repainted and the text would stay on screen.
  InvalidateCaret();
  FPreedit = Text;
  FPreeditCursor = Cursor;
  if (FCaretShown) {
    FCaretRect = CaretRect();
    FCaretOn = true;
    InvalidateCaret();
  }
}

void TCustomWordloomEdit::CommitComposition(const std::u16string& Text) {
  // The pre-edit text goes away even when nothing is committed or the change is refused.
  SetPreedit({}, 0);
  if (Text.empty()) return;
  if (!PrepareChange()) return;
  // Repeated here because an input method can commit text without having shown any pre-edit text.
  SwitchToUnicodeStyle();
  // Composed text is typed text: one group even when it is one character.
  EditData().InsertTextUnicode(Text);
  AfterEdit();
}

TRect TCustomWordloomEdit::CompositionRect() {
  TRect caret = CaretRect();
  int D = CaretDrawItemNo();
  if (D < 0) return caret;
  // Stays null without a style sheet or with a paragraph number outside it; the indents then count
  // as 0.
  const TParaInfo* para = nullptr;
  if (TWLStyle* s = GetStyle()) {
    int p = GetData().GetItem(DI(GetData(), D).ItemNo)->ParaNo;
    if (p >= 0 && p < s->ParaStyles.Count()) para = &s->ParaStyles[p];
  }
  int left = LeftMargin + (para ? para->LeftIndent : 0) - GetScrollX();
  // With a client width of 400, a right margin of 10 and an indent of 15 the area ends at 375.
  // Unlike the left edge, it does not move with scrolling.
  int right = ClientWidth() - RightMargin - (para ? para->RightIndent : 0);
  // Keeps the area at least one pixel wide when margins and indents leave no room.
  return Rect(left, caret.Top, std::max(right, left + 1), caret.Bottom);
}
