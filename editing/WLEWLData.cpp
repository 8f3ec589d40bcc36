// The editable document: current styles, the gate, reformatting after an edit, clearing.
#include "editing/WLEWLData.h"

#include <algorithm>

#include "editing/WLResize.h"
#include "engine/WLItem.h"
#include "engine/WLStyle.h"
#include "layout/WLSelection.h"

// Keeps an editable document consistent around each edit. PrepareChange decides whether an edit
// may begin and Change announces that it is done. Between them StartReformat notes which draw
// items are affected, the steps report to that bracket and send their reversals to the list
// UndoTarget selects, and FinishReformat lays the result out again. Undo and redo run one list
// while recording the opposite group in the other, so each can be reversed in turn. The current
// styles follow the caret, and an open cell editor takes over styles, undo and redo while it has
// something to answer.
TWLEditWLData::TWLEditWLData(TCustomWordloom& Control)
    : TWordloomWLData(Control), UndoStack(*this), RedoStack(*this) {
  DocumentFlags |= dfEditor;
}

// The lists are emptied in the body, while every member still exists. Left to member destruction,
// they would go after the members declared below them, such as FReformat, were already destroyed.
TWLEditWLData::~TWLEditWLData() {
  // Records may refer to this document while they free their items.
  UndoStack.Clear();
  RedoStack.Clear();
}

// ---------------------------------------------------------------- notification

TCustomWordloom& TWLEditWLData::RootControl() {
  TWLEditWLData* root = GetRootEditData();
  return root ? root->GetControl() : GetControl();
}

void TWLEditWLData::DoChanging(bool& CanEdit) {
  if (OnChanging) OnChanging(RootControl(), CanEdit);
}
void TWLEditWLData::DoChange() {
  if (OnChange) OnChange(RootControl());
}
void TWLEditWLData::DoCurTextStyleChanged() {
  if (OnCurTextStyleChanged) OnCurTextStyleChanged(RootControl());
}
void TWLEditWLData::DoCurParaStyleChanged() {
  if (OnCurParaStyleChanged) OnCurParaStyleChanged(RootControl());
}
void TWLEditWLData::DoCaretMove() {
  // A cell selection lasts while the caret stays on its table.
  if (CellSelectionItem && GetCaretTableItemNo() < 0) {
    // The held pointer is only compared with the live items, never followed, so an item that has
    // since left the document does no harm here. The field is cleared before the call, so code
    // reached from CellSelectionLeft no longer sees a cell selection.
    const TCustomWLItemInfo* held = CellSelectionItem;
    CellSelectionItem = nullptr;
    for (int i = 0; i < ItemCount(); ++i)
      if (GetItem(i) == held) {
        if (auto* t = dynamic_cast<IWLCellOperationTarget*>(GetItem(i))) t->CellSelectionLeft();
        break;
      }
  }
  if (OnCaretUpdated) OnCaretUpdated();
  if (OnCaretMove) OnCaretMove(RootControl());
}

// Without a style sheet UseSound counts as off, so only Always gets through; without a host there
// is no sound either way.
void TWLEditWLData::Beep(bool Always) const {
  TWLStyle* sheet = GetStyleSheet();
  if (!Always && !(sheet && sheet->UseSound)) return;
  if (IWLViewerHost* h = GetControl().GetHost()) h->Beep();
}

// ---------------------------------------------------------------- current styles

void TWLEditWLData::SetCurrentTextStyle(int Value) {
  if (TWLEditWLData* ed = GetInplaceEditor()) {
    ed->SetCurrentTextStyle(Value);
    return;
  }
  // The flag works once and is shared with SetCurrentParaStyle: whichever setter runs first uses
  // it up. It is reset before the event, so a handler that sets the same style again does not
  // raise the event endlessly.
  const bool force = ForceStyleNotification;
  ForceStyleNotification = false;
  if (Value == FCurrentTextStyle && !force) return;
  FCurrentTextStyle = Value;
  DoCurTextStyleChanged();
}

void TWLEditWLData::SetCurrentParaStyle(int Value) {
  if (TWLEditWLData* ed = GetInplaceEditor()) {
    ed->SetCurrentParaStyle(Value);
    return;
  }
  const bool force = ForceStyleNotification;
  ForceStyleNotification = false;
  if (Value == FCurrentParaStyle && !force) return;
  FCurrentParaStyle = Value;
  DoCurParaStyleChanged();
}

void TWLEditWLData::UpdateCurrentStyles(bool KeepParaStyle) {
  TWLStyle* sheet = GetStyleSheet();
  // The caret index may be -1 or lie past the draw items, in which case there is no item to follow
  // and the styles stay.
  if (!sheet || CaretDrawIndex < 0 || CaretDrawIndex >= DrawItemList.Count()) return;
  int itemNo = DrawItemList[CaretDrawIndex]->ItemNo;
  if (!KeepParaStyle) SetCurrentParaStyle(GetItem(itemNo)->ParaNo);
  // Selecting backwards with the caret at the end of a piece whose line goes on with the next
  // item of the paragraph: the style of what follows is the one being extended.
  if (HasSelection(*this) && CaretDrawIndex + 1 < DrawItemList.Count() && !CaretPositions.empty()) {
    // Example: "ab" in style 1 and "cd" in style 2 share a line, and "cd" is selected from its end
    // back to its start. The caret then stands after "ab", yet itemNo moves on to "cd" and style 2
    // is offered.
    int fd, fo, ld, lo;
    GetDrawSelection(*this, true, fd, fo, ld, lo);
    const bool backward = fd == FocusDrawItem && fo == FocusOffset;
    const TWLCharPos& cp = CaretPositions[static_cast<size_t>(CaretCharPosNo)];
    if (backward && cp.Position == LastDrawPosition(*this, CaretDrawIndex)) {
      const TWLDrawLineInfo& next = *DrawItemList[CaretDrawIndex + 1];
      if (!next.LineStart && GetItem(next.ItemNo)->GetContinuesPara()) itemNo = next.ItemNo;
    }
  }
  const TCustomWLItemInfo* item = GetItem(itemNo);
  const int caretItem = DrawItemList[CaretDrawIndex]->ItemNo;
  // The hyperlink test uses the item under the caret, not itemNo, which the backward selection
  // case may have moved on to the next item.
  const int jump = GetItem(caretItem)->QueryFlagEx(wliqHypertext, *sheet) ? caretItem : -1;
  if (jump != CaretJumpItemNo) {
    const int old = CaretJumpItemNo;
    CaretJumpItemNo = jump;
    if (OnCaretJumpChanged) OnCaretJumpChanged(old, jump);
  }
  // A text item offers its own style, a non-text item its linked one if it takes part in text
  // styles. When nothing is offered, the current text style stays as it is.
  int offered = -1;
  if (item->StyleNo >= 0) offered = item->StyleNo;
  else if (item->GetLinkedTextStyle() >= 0 && item->QueryFlag(wliqTakesPartInTextStyle))
    offered = item->GetLinkedTextStyle();
  if (offered < 0) return;
  const int resolved = offered == wlkDefaultStyle ? item->ResolvedStyleNo(*sheet) : offered;
  // A style marked wlprDoNotAutoSwitch is not picked up from the caret; the last style that was
  // picked up comes back instead. Example: after text in style 0 the caret enters protected style
  // 3, and the current style is 0. If the remembered style is protected too, nothing changes.
  if (sheet->TextStyles[resolved].Protection & wlprDoNotAutoSwitch) {
    if (sheet->TextStyles[LastAutoTextStyle].Protection & wlprDoNotAutoSwitch) return;
    SetCurrentTextStyle(LastAutoTextStyle);
  } else {
    SetCurrentTextStyle(resolved);
    LastAutoTextStyle = resolved;
  }
}

void TWLEditWLData::StylesRenumbered(const TWLUsedStyles& Used) {
  const int text = Used.NewText(FCurrentTextStyle);
  const int para = Used.NewPara(FCurrentParaStyle);
  const int last = Used.NewText(LastAutoTextStyle);
  // LastAutoTextStyle is still an old number here, so it is range-checked against the old style
  // list. A dropped style falls back to 0, which keeps the later index into TextStyles valid.
  const bool lastKept = LastAutoTextStyle >= 0 && LastAutoTextStyle < static_cast<int>(Used.TextStyles.size()) &&
                        Used.TextStyles[static_cast<size_t>(LastAutoTextStyle)];
  LastAutoTextStyle = lastKept ? last : 0;
  ForceStyleNotification = true;
  SetCurrentTextStyle(std::max(text, 0));
  // The setter above used up the shared flag, so it is raised again for the paragraph style.
  ForceStyleNotification = true;
  SetCurrentParaStyle(std::max(para, 0));
  // Records hold style numbers.
  ClearUndo();
}

// ---------------------------------------------------------------- restrictions

TWLProtectOptions TWLEditWLData::GetItemProtection(int ItemNo) const {
  TWLStyle* sheet = GetStyleSheet();
  if (!sheet) return 0;
  const TCustomWLItemInfo* item = GetItem(ItemNo);
  // Text items are judged by their resolved style, other items by their linked text style. With no
  // linked style, or no style sheet, an item has no protection.
  int style = -1;
  if (item->StyleNo >= 0) style = item->ResolvedStyleNo(*sheet);
  else style = item->GetLinkedTextStyle();
  if (style < 0) return 0;
  return sheet->TextStyles[style].Protection;
}

bool TWLEditWLData::IsItemDeleteProtected(int ItemNo) const {
  if (ItemHasProtection(ItemNo, wlprDeleteProtect)) return true;
  const TCustomWLItemInfo* item = GetItem(ItemNo);
  // For text the style alone decides; the item's own DeleteProtect flag counts for non-text items
  // only.
  if (item->StyleNo >= 0) return false;
  const auto* nt = dynamic_cast<const TWLNonTextItemInfo*>(item);
  return nt && nt->DeleteProtect;
}

TWLParaOptions TWLEditWLData::GetItemParaOptions(int ItemNo) const {
  TWLStyle* sheet = GetStyleSheet();
  if (!sheet) return 0;
  return sheet->ParaStyles[GetItem(ItemNo)->ParaNo].Options;
}

bool TWLEditWLData::CanInsertBetween(int Before) const {
  // Example with three items: Before -1 asks item 0 about sticking to the top, Before 2 asks item
  // 2 about sticking to the bottom, and Before 1 refuses only if items 1 and 2 both stick.
  const int n = ItemCount();
  if (n == 0) return true;
  if (Before < 0) return !ItemHasProtection(0, wlprStickToTop);
  if (Before >= n - 1) return !ItemHasProtection(n - 1, wlprStickToBottom);
  return !(ItemHasProtection(Before, wlprSticking) && ItemHasProtection(Before + 1, wlprSticking));
}

bool TWLEditWLData::HasPersistentCheckpoint(int ItemNo) const {
  const TWLCPInfo* cp = GetItem(ItemNo)->Checkpoint.get();
  return cp && cp->Persistent;
}

bool TWLEditWLData::CanJoinToPrevious(int ItemNo) const {
  // Item 0 has nothing before it to join. A read-only paragraph on either side refuses, since
  // joining alters both.
  if (ItemNo <= 0) return false;
  if (ItemHasProtection(ItemNo, wlprParaStartProtect) || HasPersistentCheckpoint(ItemNo)) return false;
  return !IsParaReadOnly(ItemNo) && !IsParaReadOnly(ItemNo - 1);
}

// ---------------------------------------------------------------- the gate

void TWLEditWLData::DropSoftPageBreaksRepaint() {
  // Runs at both ends of an edit; when the breaks are already gone it returns without a repaint.
  if (!SoftPageBreaks) return;
  SoftPageBreaks.reset();
  InvalidateAll();
}

bool TWLEditWLData::PrepareChange(bool External) {
  // The document's own conditions come first, so OnChanging is asked only about an edit that could
  // otherwise go ahead. A mouse capture by an item blocks the edit unless the caller passes
  // External.
  bool ok = !ReadOnly && GetStyleSheet() != nullptr;
  if (ok && !External && GetControl().GetMouseCaptureItemNo() >= 0) ok = false;
  if (ok) {
    bool canEdit = true;
    DoChanging(canEdit);
    ok = canEdit;
  }
  if (!ok) {
    Beep();
    return false;
  }
  // Live spelling is not built: nothing to pause.
  if (ItemCount() == 0) EnsureCaret();
  DropSoftPageBreaksRepaint();
  return true;
}

void TWLEditWLData::Change(bool ClearRedo) {
  if (OnRebuildResizer) OnRebuildResizer();
  Modified = true;
  DropSoftPageBreaksRepaint();
  if (OnLeaveHyperlinkMode) OnLeaveHyperlinkMode();
  // Undo and Redo pass false, because clearing here would throw away the redo group they have just
  // recorded or not yet run.
  if (ClearRedo) RedoStack.Clear();
  DoChange();
}

void TWLEditWLData::EnsureCaret() {
  if (ItemCount() == 0) {
    AppendText("", FCurrentTextStyle, FCurrentParaStyle);
    if (IsUnicodeStyle(FCurrentTextStyle)) GetItem(0)->SetUnicode(true);
    // Formatting must come before the caret is placed, since the caret position is given in draw
    // items.
    FormatDocument(false, true, false, false, nullptr, false);
    SetCaretAtDraw(0, FirstDrawPosition(*this, 0));
    return;
  }
  if (DrawItemList.Count() == 0) FormatDocument(false, true, false, false, nullptr, false);
  if (CaretDrawIndex < 0 && DrawItemList.Count() > 0) SetCaretAtDraw(0, FirstDrawPosition(*this, 0));
}

// ---------------------------------------------------------------- reformatting

int TWLEditWLData::ComputeDocumentWidth() {
  const TWLScaleRecord& sc = GetScaleRecord();
  // Example: a client width of 500 less a left margin of 10 and a scaled right margin of 10 leaves
  // 480. With a minimum document width of 620 and a scaled minimum text width of 300 the result is
  // 620.
  const int client = GetClientWidth() - sc.LeftMargin - sc.ScaleX(GetRightMargin());
  return std::max(std::max(client, MinDocumentWidth(&sc, nullptr)), sc.ScaleX(GetMinTextWidth()));
}

void TWLEditWLData::StartReformat(int FirstItemNo, int LastItemNo) {
  // A new bracket replaces any pending one, along with its delta and full-format request. Call
  // this before the items change, because the draw range is looked up from their present numbers.
  FReformat = TReformatState();
  FReformat.Active = true;
  FReformat.FirstItem = FirstItemNo;
  if (DrawItemList.Count() == 0 || ItemCount() == 0) {
    FReformat.Full = true;
    return;
  }
  // Example: with five items, a request for 3 to 9 becomes 3 to 4.
  FirstItemNo = std::clamp(FirstItemNo, 0, ItemCount() - 1);
  LastItemNo = std::clamp(LastItemNo, FirstItemNo, ItemCount() - 1);
  GetParagraphDrawRange(FirstItemNo, LastItemNo, FReformat.FirstDraw, FReformat.LastDraw);
}

void TWLEditWLData::NoteStep(bool Full, int Delta) {
  if (!FReformat.Active) return;
  // A full-format request from one step holds for the whole bracket, while deltas add up: two
  // items inserted and one deleted give +1. Outside a bracket both are dropped.
  FReformat.Full = FReformat.Full || Full;
  FReformat.Delta += Delta;
}

void TWLEditWLData::FinishReformat(bool Typing) {
  if (!FReformat.Active) return;
  // The state is copied and reset before any layout, so the bracket counts as closed while
  // formatting runs.
  TReformatState st = FReformat;
  FReformat = TReformatState();
  bool full = st.Full;
  // Typing changes one item, the first of the bracket.
  if (!full && Typing && ItemCount() > 0)
    full = MinSectionWidth(std::clamp(st.FirstItem, 0, ItemCount() - 1)) > DocumentWidth;
  else if (full && DrawItemList.Count() > 0)
    full = ComputeDocumentWidth() != DocumentWidth;
  // The default range 0 to -1 remains when StartReformat found nothing laid out, and it leads to a
  // full format here.
  if (full || DrawItemList.Count() == 0 || st.LastDraw < st.FirstDraw) {
    FormatDocument(false, true, false, false, nullptr, true);
    InvalidateAll();
    GetControl().NotifySelectionChanged();
  } else {
    ReformatDrawItems(st.FirstDraw, st.LastDraw, false, st.Delta);
  }
}

// ---------------------------------------------------------------- undo interface

TWLUndoList* TWLEditWLData::GetUndoTargetList() {
  if (UndoTarget == 1) return &UndoStack;
  if (UndoTarget == 2) return &RedoStack;
  return nullptr;
}

void TWLEditWLData::Record(std::unique_ptr<TWLUndoInfo> R) {
  // With target 0 the record is simply freed on return, so the step still happens but cannot be
  // undone.
  if (TWLUndoList* l = GetUndoTargetList()) l->AddRecord(std::move(R));
}

void TWLEditWLData::AddUndoRecord(std::unique_ptr<TWLUndoInfo> R) { Record(std::move(R)); }

TWLUndoKind TWLEditWLData::CanUndo() const {
  if (TWLEditWLData* ed = GetInplaceEditor())
    if (TWLUndoKind k = ed->CanUndo(); k != ukNone) return k;
  return UndoStack.CurrentKind();
}

TWLUndoKind TWLEditWLData::CanRedo() const {
  if (TWLEditWLData* ed = GetInplaceEditor())
    if (TWLUndoKind k = ed->CanRedo(); k != ukNone) return k;
  return RedoStack.CurrentKind();
}

void TWLEditWLData::StartUndoGroup(TWLUndoKind Kind) {
  CloseInplaceUndoGroup();
  // Without a caret the group stores position 0, 0. If BeginGroup refuses, the target becomes 0
  // and the steps that follow record nothing.
  if (ItemCount() == 0 || CaretDrawIndex < 0) {
    UndoTarget = UndoStack.BeginGroup(Kind, 0, 0) ? 1 : 0;
    return;
  }
  UndoTarget = UndoStack.BeginGroup(Kind, CaretItemIndex(), CaretItemOffset()) ? 1 : 0;
}

void TWLEditWLData::SetUndoGrouping(bool On) {
  // Brackets nest by counting: On, On, Off leaves one open. An Off without an On is ignored, so
  // the count never drops below zero.
  if (On) ++UndoStack.GroupModeCount;
  else if (UndoStack.GroupModeCount > 0) --UndoStack.GroupModeCount;
}

bool TWLEditWLData::InUndoGroupMode() const {
  if (UndoStack.GroupModeCount > 0) return true;
  const TWLEditWLData* root = const_cast<TWLEditWLData*>(this)->GetRootEditData();
  return root && root != this && root->UndoStack.GroupModeCount > 0;
}

void TWLEditWLData::ClearUndo() {
  if (TWLEditWLData* ed = GetInplaceEditor()) ed->ClearUndo();
  UndoStack.Clear();
  RedoStack.Clear();
}

void TWLEditWLData::BeginOppositeGroup(TWLUndoList& Running, TWLUndoKind Kind) {
  // Running the undo list records into the redo list (target 2), and running the redo list records
  // into the undo list (target 1). The present caret goes with the group.
  TWLUndoList& other = &Running == &UndoStack ? RedoStack : UndoStack;
  if (&other == &UndoStack) CloseInplaceUndoGroup();
  const int ci = CaretDrawIndex >= 0 ? CaretItemIndex() : 0;
  const int co = CaretDrawIndex >= 0 ? CaretItemOffset() : 0;
  const bool ok = other.BeginGroup(Kind, ci, co);
  UndoTarget = ok ? (&other == &UndoStack ? 1 : 2) : 0;
}

namespace {

// Undo and redo alike: a read-only document beeps always; an open cell editor that can go back
// (forth) does; otherwise the document's own list, beeping (with UseSound) when it is empty.
void UndoOrRedo(TWLEditWLData& d, bool Redo) {
  if (d.ReadOnly) {
    d.Beep(true);
    return;
  }
  if (TWLEditWLData* ed = d.GetInplaceEditor()) {
    // An open cell editor with nothing left passes the request on to the document's list. When it
    // does act, its own Undo or Redo calls Change, so this document returns without doing so.
    if ((Redo ? ed->CanRedo() : ed->CanUndo()) != ukNone) {
      if (Redo) ed->Redo();
      else ed->Undo();
      return;
    }
  }
  TWLUndoList& list = Redo ? d.RedoStack : d.UndoStack;
  if (list.Count() == 0) {
    d.Beep();
    return;
  }
  // The call is the same for both lists: a redo group holds reversals of undone steps, so running
  // it backwards applies the edit again.
  list.Undo();
  d.Change(false);
}

}  // namespace

void TWLEditWLData::Undo() { UndoOrRedo(*this, false); }

void TWLEditWLData::Redo() { UndoOrRedo(*this, true); }

void TWLEditWLData::RecordTypedChar(int ItemNo, int Position) {
  // Goes straight to the undo list whatever UndoTarget says. The target then becomes 0, so later
  // steps record nothing until a group begins.
  UndoStack.RecordTypedChar(ItemNo, Position, GetItem(ItemNo)->GetUnicode());
  UndoTarget = 0;
}

// ---------------------------------------------------------------- clearing

void TWLEditWLData::ClearFormatted() {
  TWordloomWLData::ClearFormatted();
  // The caret and a pending reformat bracket are expressed in draw item indexes, which mean
  // nothing once the layout is gone.
  CaretDrawIndex = -1;
  CaretCharPosNo = 0;
  CaretPositions.clear();
  FReformat = TReformatState();
}

void TWLEditWLData::Clear() {
  // Forgotten before the base class clears the items, since the pointer does not own the item it
  // names. The undo lists are emptied before that too, as their records may refer to this
  // document.
  CellSelectionItem = nullptr;
  UndoStack.Clear();
  RedoStack.Clear();
  TWordloomWLData::Clear();
  Modified = false;
  CaretDrawIndex = -1;
  CaretCharPosNo = 0;
  CaretPositions.clear();
  UndoTarget = 0;
  CaretJumpItemNo = -1;
  LastAutoTextStyle = 0;
  // Set last, so a style event handler sees the document already cleared and unmodified.
  SetCurrentParaStyle(0);
  SetCurrentTextStyle(0);
}
