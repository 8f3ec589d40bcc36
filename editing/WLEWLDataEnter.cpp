// Enter (a new paragraph or a line break) and page breaks.
#include "editing/WLEWLData.h"
#include "editing/WLEWLDataTypingUtil.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "layout/WLSelection.h"

// An open cell editor handles the key itself. Otherwise the selection goes first and the caret is
// made valid, because NewParagraphAt starts from the caret's item. Its steps run with undo
// grouping on, and a refusal ends in AbandonEdit instead of FinishEdit.
bool TWLEditWLData::NewParagraph(bool Shift) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->NewParagraph(Shift);
  if (!PrepareChange()) return false;
  if (HasSelection(*this) && !DeleteSelection()) return false;
  EnsureCaret();
  StartUndoGroup(ukKeyboard);
  SetUndoGrouping(true);
  const bool ok = NewParagraphAt(Shift, false);
  SetUndoGrouping(false);
  if (!ok) {
    AbandonEdit();
    return false;
  }
  InvalidateAll();
  FinishEdit();
  return true;
}

// Shift asks for a line break instead of a paragraph. At the edge of a paragraph a new empty text
// item is inserted before or after the caret's item; elsewhere the paragraph is split at item X.
// InsertPageBreak calls this too, so undo grouping and the closing of the edit are left to the
// caller.
bool TWLEditWLData::NewParagraphAt(bool Shift, bool Nested) {
  TWLStyle& sheet = *GetStyleSheet();
  const int I = CaretItemIndex(), p = CaretItemOffset();
  if (I < 0) return false;
  // A full-line item has no line to break: Enter next to it always makes a paragraph.
  if (GetItem(I)->QueryFlag(wliqFullLine)) Shift = false;
  if (!ParaWantsReturns(I)) {
    Beep();
    return false;
  }
  const int n = ItemCount();
  // These two look at the caret's place in its screen line. With five caret positions, 0 is the
  // line start and 4 the line end; a line with one position is both.
  const bool lineStart = CaretCharPosNo == 0;
  const bool lineEnd = CaretCharPosNo + 1 >= static_cast<int>(CaretPositions.size());
  const bool atStart = lineStart && AtItemStart(I, p) && (GetItem(I)->StartsParagraph() || FollowsMarker(I));
  const bool atEnd = lineEnd && AtItemEnd(I, p) && (I + 1 >= n || GetItem(I + 1)->StartsParagraph());
  const int paraFirst = ParagraphFirstItem(I);
  const bool listPara = GetItem(paraFirst)->StyleNo == wlkListMarker;

  if (atStart || atEnd) {
    if (ItemHasProtection(I, wlprParaStartProtect)) {
      Beep();
      return false;
    }
    const bool empty = IsTextItem(I) && ItemTextLength(I) == 0;
    if (!Shift && !Nested && empty && FollowsMarker(I) && atEnd) {
      // Enter in an empty list paragraph ends the list there.
      if (!BackspaceAt(false, true)) return false;
      // The second pass reads the caret and the list state afresh after the backspace. Nested
      // keeps it from entering this branch again.
      return NewParagraphAt(Shift, true);
    }
    // Styles of the new paragraph.
    if (lineEnd && GetItem(I)->StyleNo == GetCurrentTextStyle()) {
      // A next style of -1, or one outside the sheet, leaves the current style alone.
      const int next = sheet.TextStyles[GetCurrentTextStyle()].NextStyleNo;
      if (next != -1 && sheet.TextStyles.IsValidIndex(next)) SetCurrentTextStyle(next);
    }
    int textStyle = GetCurrentTextStyle();
    // Enter must not produce an item the user cannot type into, so a modify-protected style gives
    // way to style 0.
    if (sheet.TextStyles[textStyle].Protection & wlprModifyProtect) textStyle = 0;
    const int caretPara = GetItem(I)->ParaNo;
    int paraNo;
    if (!Shift) {
      const TParaInfo& ps = sheet.ParaStyles[caretPara];
      // A read-only style is not carried on: with NextParaNo -1 the new paragraph gets style 0. A
      // writable style moves on to its successor only at the line end, so Enter at the start of a
      // heading does not change style.
      if (ps.Options & wlpaoReadOnly) SetCurrentParaStyle(ps.NextParaNo < 0 ? 0 : ps.NextParaNo);
      if (lineEnd && ps.NextParaNo != -1 && sheet.ParaStyles.IsValidIndex(ps.NextParaNo))
        SetCurrentParaStyle(ps.NextParaNo);
      paraNo = GetCurrentParaStyle();
    } else {
      paraNo = caretPara;
    }
    auto item = std::make_unique<TWLTextItemInfo>();
    item->StyleNo = textStyle;
    item->SetUnicode(IsUnicodeStyle(textStyle));
    item->ParaNo = paraNo;
    if (IsTextItem(I) && GetItem(I)->StyleNo == textStyle) {
      item->Tag = GetItem(I)->Tag;
      item->Hint = GetItem(I)->Hint;
    }
    StartReformat(I, I);
    int caretItem;
    bool markers = false;
    if (atEnd) {
      int at = I + 1;
      if (Shift) {
        item->SetLineBreak(true);
      } else if (listPara && paraNo == caretPara) {
        // The copy goes in ahead of the text. With the caret in item 5, the marker becomes item 6
        // and the new text item 7, which continues the marker's paragraph.
        auto copy = MakeMarkerCopy(paraFirst);
        copy->ParaNo = paraNo;
        StepInsertItem(at++, std::string(), std::move(copy));
        item->SetContinuesPara(true);
        markers = true;
      }
      StepInsertItem(at, std::string(), std::move(item));
      caretItem = at;
    } else {
      // At the start of a non-empty paragraph or line: the new one goes before it.
      const TWLItemFlags moved = GetItem(I)->ItemFlags & (wlifPageBreakBefore | wlifLineBreak | wlifContinuesPara);
      int at = I;
      if (Shift) {
        // The empty item takes over the flags that started the displaced item, so the place before
        // the caret begins as it did. The old item, now at + 1, then loses its page break and
        // continuation flags and starts with a line break.
        item->ItemFlags = static_cast<TWLItemFlags>((item->ItemFlags & wlifUnicode) | moved);
        item->ParaNo = caretPara;
        StepInsertItem(at, std::string(), std::move(item));
        if (GetItem(at + 1)->GetPageBreakBefore()) StepSetPageBreak(at + 1, false);
        if (GetItem(at + 1)->GetContinuesPara()) StepSetParagraphStart(at + 1, false, -1);
        StepSetLineBreak(at + 1, true);
        caretItem = at + 1;
      } else if (listPara) {
        // The old marker stays in front and now numbers the empty item. With the marker at 4 and
        // the caret's text at 5, the empty item becomes 5, the marker copy 6 and the old text 7.
        item->SetContinuesPara(true);
        item->ParaNo = caretPara;
        StepInsertItem(at, std::string(), std::move(item));
        auto copy = MakeMarkerCopy(paraFirst);
        copy->ParaNo = caretPara;
        StepInsertItem(at + 1, std::string(), std::move(copy));
        caretItem = at + 2;
        markers = true;
      } else {
        item->ItemFlags = static_cast<TWLItemFlags>((item->ItemFlags & wlifUnicode) | moved);
        StepInsertItem(at, std::string(), std::move(item));
        if (GetItem(at + 1)->GetPageBreakBefore()) StepSetPageBreak(at + 1, false);
        // The checkpoint stays at the paragraph's former place, now held by the empty item. It is
        // copied before the step that deletes the original.
        if (GetItem(at + 1)->Checkpoint && !GetItem(at)->Checkpoint) {
          auto cp = std::make_unique<TWLCPInfo>();
          cp->Assign(*GetItem(at + 1)->Checkpoint);
          StepDeleteCheckpoint(at + 1);
          StepAddCheckpoint(at, std::move(cp));
        }
        caretItem = at + 1;
      }
    }
    FinishReformat();
    // Text offsets count from 1, so 1 stands before the first character; 0 stands before an item
    // that is not text.
    SetCaretAtItem(caretItem, IsTextItem(caretItem) ? 1 : 0, !Shift);
    if (!Shift) SetCurrentParaStyle(GetItem(caretItem)->ParaNo);
    if (markers) RenumberLists();
    return true;
  }

  // A split alters the paragraph itself, so a read-only one refuses it, although Enter at its edge
  // was handled above.
  if (IsParaReadOnly(I)) {
    Beep();
    return false;
  }
  StartReformat(I, I);
  int X;
  bool markers = false;
  if (AtItemStart(I, p) || AtItemEnd(I, p)) {
    // Between two items no text needs cutting: X is the item that will start the new line or
    // paragraph, and changing its flags is enough. After the last item there is no such X.
    X = AtItemStart(I, p) ? I : I + 1;
    if (X >= n || ItemHasProtection(X, wlprParaStartProtect)) {
      CancelReformat();
      Beep();
      return false;
    }
    if (Shift) {
      if (GetItem(X)->GetContinuesPara()) StepSetParagraphStart(X, false, -1);
      StepSetLineBreak(X, true);
    } else if (listPara) {
      if (GetItem(X)->GetLineBreak()) StepSetLineBreak(X, false);
      if (!GetItem(X)->GetContinuesPara()) StepSetParagraphStart(X, true, -1);
      auto copy = MakeMarkerCopy(paraFirst);
      copy->ParaNo = GetItem(paraFirst)->ParaNo;
      StepInsertItem(X, std::string(), std::move(copy));
      // The marker copy took index X and pushed the item along by one; the caret must follow the
      // item.
      ++X;
      markers = true;
    } else {
      if (GetItem(X)->GetLineBreak()) StepSetLineBreak(X, false);
      if (GetItem(X)->GetContinuesPara()) StepSetParagraphStart(X, false, -1);
    }
  } else {
    if (ItemHasProtection(I, wlprParaStartProtect) || ItemHasProtection(I, wlprModifyProtect)) {
      CancelReformat();
      Beep();
      return false;
    }
    const int len = ItemTextLength(I);
    // The tail is read before it is deleted. With length 6 and offset 3 it is 6 - 3 + 1 = 4 units,
    // leaving 2 in the old item.
    std::string tail = ItemTextSlice(*this, I, p, len - p + 1);
    auto rest = GetItem(I)->CreateCopy(false, this);
    // Only the Unicode flag survives, so the tail starts a paragraph unless a line break or
    // continuation is set below.
    rest->ItemFlags = static_cast<TWLItemFlags>(rest->ItemFlags & wlifUnicode);
    StepDeleteSubstring(I, p, len - p + 1);
    X = I + 1;
    if (Shift) {
      rest->SetLineBreak(true);
    } else if (listPara) {
      auto copy = MakeMarkerCopy(paraFirst);
      copy->ParaNo = GetItem(paraFirst)->ParaNo;
      StepInsertItem(X++, std::string(), std::move(copy));
      rest->SetContinuesPara(true);
      markers = true;
    }
    StepInsertItem(X, std::move(tail), std::move(rest));
  }
  FinishReformat();
  SetCaretAtItem(X, IsTextItem(X) ? 1 : 0);
  if (markers) RenumberLists();
  return true;
}

// ---------------------------------------------------------------- page breaks

namespace {

// Not while a cell's editor is open (beeps); otherwise the document made ready for a change and
// the caret valid. False: nothing to do.
bool StartPageBreakEdit(TWLEditWLData& d) {
  if (d.GetInplaceEditor()) {
    d.Beep(true);
    return false;
  }
  if (!d.PrepareChange()) return false;
  d.EnsureCaret();
  return true;
}

}  // namespace

// The break belongs to the start of a paragraph, so elsewhere NewParagraphAt makes one first and
// the caret's item is read again, since it has moved.
bool TWLEditWLData::InsertPageBreak() {
  if (!StartPageBreakEdit(*this)) return false;
  StartUndoGroup(ukInsertPageBreak);
  SetUndoGrouping(true);
  int I = CaretItemIndex();
  const int p = CaretItemOffset();
  const bool atParaStart = AtItemStart(I, p) && (GetItem(I)->StartsParagraph() || FollowsMarker(I));
  bool ok = true;
  if (!atParaStart) {
    ok = NewParagraphAt(false, false);
    I = CaretItemIndex();
  }
  if (ok) {
    StartReformat(I, I);
    if (GetItem(I)->GetLineBreak()) StepSetLineBreak(I, false);
    if (!GetItemPageBreak(I)) StepSetPageBreak(I, true);
    FinishReformat();
    SetCaretAtItem(I, IsTextItem(I) ? 1 : 0);
  }
  SetUndoGrouping(false);
  if (!ok) {
    AbandonEdit();
    return false;
  }
  InvalidateAll();
  FinishEdit();
  return true;
}

bool TWLEditWLData::RemovePageBreak() {
  if (!StartPageBreakEdit(*this)) return false;
  const int I = CaretItemIndex(), p = CaretItemOffset();
  const int first = ParagraphFirstItem(I);
  // Leaving before StartUndoGroup means that a call with nothing to remove opens no undo group.
  if (!GetItemPageBreak(first) && !GetItemPageBreak(I)) return false;
  StartUndoGroup(ukRemovePageBreak);
  StartReformat(I, I);
  StepSetPageBreak(first, false);
  FinishReformat();
  SetCaretAtItem(I, p);
  FinishEdit();
  InvalidateAll();
  return true;
}
