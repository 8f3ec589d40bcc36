// Typing a character and inserting items at the caret.
#include <algorithm>

#include "editing/WLEWLData.h"
#include "editing/WLEWLDataTypingUtil.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLStyle.h"
#include "layout/WLSelection.h"
#include "platform/CodePage.h"

// ---------------------------------------------------------------- small queries

bool TWLEditWLData::IsTextItem(int ItemNo) const { return GetItem(ItemNo)->StyleNo >= 0; }

bool TWLEditWLData::AtItemStart(int ItemNo, int Offset) const {
  return IsTextItem(ItemNo) ? Offset <= 1 : Offset <= 0;
}

bool TWLEditWLData::AtItemEnd(int ItemNo, int Offset) const {
  return IsTextItem(ItemNo) ? Offset > ItemTextLength(ItemNo) : Offset >= 1;
}

bool TWLEditWLData::FollowsMarker(int ItemNo) const {
  return ItemNo > 0 && GetItem(ItemNo)->GetContinuesPara() && GetItem(ItemNo - 1)->StyleNo == wlkListMarker;
}

// ---------------------------------------------------------------- typing

bool TWLEditWLData::TypeChar(std::u16string_view Ch) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->TypeChar(Ch);
  if (Ch.empty()) return false;
  const int cur = GetCurrentTextStyle();
  std::string bytes = IsUnicodeStyle(cur) ? Utf16ToBytes(Ch) : UnicodeToCodePage(GetStyleCodePage(cur), Ch);
  if (bytes.empty()) return false;
  const int units = IsUnicodeStyle(cur) ? static_cast<int>(Ch.size()) : static_cast<int>(bytes.size());
  return TypeUnits(std::move(bytes), units);
}

bool TWLEditWLData::TypeCharA(char Ch) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->TypeCharA(Ch);
  const int cur = GetCurrentTextStyle();
  if (!IsUnicodeStyle(cur)) return TypeUnits(std::string(1, Ch), 1);
  std::u16string w = CodePageToUnicode(GetStyleCodePage(cur), std::string_view(&Ch, 1));
  if (w.empty()) return false;
  return TypeUnits(Utf16ToBytes(w), static_cast<int>(w.size()));
}

bool TWLEditWLData::TypeUnits(std::string Bytes, int CharCount) {
  if (!PrepareChange()) return false;
  if (GetCaretTableItemNo() >= 0) {
    Beep();
    return false;
  }
  if (HasSelection(*this) && !DeleteSelection()) return false;
  EnsureCaret();
  const int I = CaretItemIndex(), p = CaretItemOffset();
  if (I < 0) return false;
  if (IsParaReadOnly(I)) {
    Beep();
    return false;
  }
  const int cur = GetCurrentTextStyle();
  int target = -1, pos = p;
  if (GetItem(I)->StyleNo == cur) {
    target = I;
  } else if (AtItemEnd(I, p) && CaretDrawIndex + 1 < DrawItemList.Count()) {
    const int J = DrawItemList[CaretDrawIndex + 1]->ItemNo;
    if (J != I && GetItem(J)->GetContinuesPara() && GetItem(J)->StyleNo == cur) {
      target = J;
      pos = 1;
    }
  }
  if (target >= 0) {
    const TWLProtectOptions pr = GetItemProtection(target);
    if (pr & wlprConcateProtect) {
      target = -1;
    } else if (pr & wlprModifyProtect) {
      if (!AtItemStart(target, pos) && !AtItemEnd(target, pos)) {
        Beep();
        return false;
      }
      target = -1;
    }
  }
  if (target < 0) return TypeAsNewItem(std::move(Bytes));

  const bool single = CharCount == 1;
  // An empty item takes the current paragraph style; the whole paragraph follows through a
  // recorded step so that undo restores it and the paragraph keeps one style.
  const bool restyle = ItemTextLength(target) == 0 && GetItem(target)->ParaNo != GetCurrentParaStyle();
  StartReformat(target, target);
  if (restyle || !single) StartUndoGroup(single ? ukParagraph : ukKeyboard);
  if (restyle) StepSetParaNo(ParagraphFirstItem(target), ParagraphLastItem(target), GetCurrentParaStyle());
  if (single) {
    RecordTypedChar(target, pos);
    InsertTextRaw(target, pos, Bytes);
  } else {
    StepInsertSubstring(target, pos, Bytes);
  }
  FinishReformat(single && !restyle);
  SetCaretAtItem(target, pos + CharCount);
  FinishEdit();
  return true;
}

bool TWLEditWLData::TypeAsNewItem(std::string Bytes) {
  if (!GetRootEditData()->PrepareChange()) return false;
  StartUndoGroup(ukInsert);
  auto item = std::make_unique<TWLTextItemInfo>();
  item->StyleNo = GetCurrentTextStyle();
  item->ParaNo = GetCurrentParaStyle();
  item->SetUnicode(IsUnicodeStyle(item->StyleNo));
  if (InsertItemAtCaret(std::move(Bytes), std::move(item), false) < 0) {
    AbandonEdit();
    return false;
  }
  FinishEdit();
  return true;
}

// ---------------------------------------------------------------- item insertion

int TWLEditWLData::InsertItemAtCaret(std::string Text, std::unique_ptr<TCustomWLItemInfo> Item, bool CaretBefore,
                                     bool Standalone) {
  EnsureCaret();
  TWLStyle* sheet = GetStyleSheet();
  TCustomWLItemInfo& it = *Item;
  const bool persistent = it.Checkpoint && it.Checkpoint->Persistent;
  if (it.StyleNo != wlkBreak && !persistent) it.ParaNo = GetCurrentParaStyle();
  const int R = !it.GetContinuesPara() && sheet->ParaStyles.IsValidIndex(it.ParaNo) ? it.ParaNo : -1;
  const bool fullLine = it.QueryFlag(wliqFullLine);
  const bool marker = it.StyleNo == wlkListMarker;
  const bool text = it.StyleNo >= 0;
  int I = CaretItemIndex(), p = CaretItemOffset();
  const bool startsPara = fullLine || persistent || marker;
  const int paraNo = startsPara ? GetCurrentParaStyle() : GetItem(I)->ParaNo;

  auto refuse = [&]() {
    Beep();
    return -1;
  };
  if ((sheet->ParaStyles[paraNo].Options & wlpaoReadOnly) || GetCaretTableItemNo() >= 0) return refuse();

  // Where the item goes.
  enum { kBefore, kAfter, kInside, kReplace } where;
  const int len = IsTextItem(I) ? ItemTextLength(I) : 0;
  if (!IsTextItem(I))
    where = p <= 0 ? kBefore : kAfter;
  else if (len == 0 && marker && FollowsMarker(I))
    where = kBefore;  // replaces the marker there, below
  else if (len == 0 && startsPara)
    where = kReplace;
  else if (len == 0)
    where = kAfter;
  else if (p <= 1)
    where = kBefore;
  else if (p > len)
    where = kAfter;
  else
    where = kInside;
  // A paragraph start never comes between a marker and its text: it goes before the marker.
  if (startsPara && !marker && FollowsMarker(I) && (where == kBefore || where == kReplace)) {
    where = kBefore;
    --I;
  }
  if (where == kInside && ItemHasProtection(I, wlprModifyProtect)) return refuse();
  if (where == kBefore && !CanInsertBetween(I - 1)) return refuse();
  if (where == kAfter && !CanInsertBetween(I)) return refuse();
  // An item before a paragraph's first item takes its place only when that one may give it up.
  if (where == kBefore && !startsPara && GetItem(I)->StartsLine() && !FollowsMarker(I) &&
      ItemHasProtection(I, wlprParaStartProtect))
    return refuse();

  if (Standalone) StartReformat(I, I);
  int index = where == kBefore ? I : I + 1;
  if (where == kInside) {
    std::string tail = ItemTextSlice(*this, I, p, len - p + 1);
    auto rest = GetItem(I)->CreateCopy(false, this);
    rest->SetContinuesPara(true);
    rest->ParaNo = GetItem(I)->ParaNo;
    StepDeleteSubstring(I, p, len - p + 1);
    StepInsertItem(I + 1, std::move(tail), std::move(rest));
  } else if (where == kReplace) {
    // The replaced empty item's page break stays with the paragraph; an empty line inside a
    // paragraph becomes a paragraph of its own (the new item starts one).
    it.ItemFlags = static_cast<TWLItemFlags>((it.ItemFlags & wlifUnicode) |
                                             (GetItem(I)->ItemFlags & wlifPageBreakBefore));
    StepDeleteItem(I);
    index = I;
  }
  if (marker) {
    // A marker where one already begins the paragraph replaces it.
    const int first = ItemCount() > 0 ? ParagraphFirstItem(std::min(index, ItemCount() - 1)) : 0;
    if (index > 0 && first < ItemCount() && GetItem(first)->StyleNo == wlkListMarker && first < index &&
        index == first + 1) {
      it.ItemFlags = static_cast<TWLItemFlags>(it.ItemFlags | (GetItem(first)->ItemFlags & wlifPageBreakBefore));
      StepDeleteItem(first);
      index = first;
    }
  }
  const bool beforeParaStart = where == kBefore && index < ItemCount() && GetItem(index)->StartsParagraph();
  // Next to a full-line item there is no line to continue: the item makes its own paragraph.
  const bool ownPara = !startsPara && (where == kBefore || where == kAfter) && GetItem(I)->QueryFlag(wliqFullLine);
  if (where != kReplace) {
    if (ownPara) {
      it.ItemFlags = static_cast<TWLItemFlags>(it.ItemFlags & ~(wlifContinuesPara | wlifLineBreak));
      it.ParaNo = GetCurrentParaStyle();
    } else if (startsPara) {
      it.ItemFlags = static_cast<TWLItemFlags>(it.ItemFlags & ~(wlifContinuesPara | wlifLineBreak));
      it.ParaNo = GetCurrentParaStyle();
    } else if (where == kBefore && GetItem(index)->StartsLine() && !FollowsMarker(index)) {
      // Before the first item of a line: the new item starts the line instead.
      const TWLItemFlags moved = GetItem(index)->ItemFlags & (wlifPageBreakBefore | wlifLineBreak);
      it.ItemFlags = static_cast<TWLItemFlags>((it.ItemFlags & wlifUnicode) | moved);
      it.ParaNo = paraNo;
      UnsetLineStart(index);
    } else {
      it.SetContinuesPara(true);
      it.ParaNo = paraNo;
    }
  } else {
    it.ParaNo = startsPara ? GetCurrentParaStyle() : paraNo;
  }
  if (fullLine && it.StyleNo == wlkBreak) it.ParaNo = 0;
  if (text) it.SetUnicode(IsUnicodeStyle(it.StyleNo));
  StepInsertItem(index, std::move(Text), std::move(Item));
  TCustomWLItemInfo* placed = GetItem(index);
  const bool hasNext = index + 1 < ItemCount();
  // A full-line item ends its line; so does a paragraph start put inside one.
  if (hasNext && (fullLine || persistent) && !GetItem(index + 1)->StartsParagraph())
    StepSetParagraphStart(index + 1, false, GetItem(index + 1)->ParaNo);
  if (fullLine && hasNext && GetItem(index + 1)->GetLineBreak()) StepSetLineBreak(index + 1, false);
  if (marker) {
    // The text after the marker continues its first line: the marker takes the start of a paragraph
    // it was put before, and a line that it was put in front of loses its line break.
    const bool attach = hasNext && !GetItem(index + 1)->QueryFlag(wliqFullLine) &&
                        !HasPersistentCheckpoint(index + 1) && GetItem(index + 1)->StyleNo != wlkListMarker &&
                        (beforeParaStart || !GetItem(index + 1)->StartsParagraph());
    if (attach) {
      const bool pb = beforeParaStart && GetItem(index + 1)->GetPageBreakBefore();
      if (!GetItem(index + 1)->GetContinuesPara()) UnsetLineStart(index + 1);
      if (pb) StepSetPageBreak(index, true);
    } else if (!hasNext || GetItem(index + 1)->StartsParagraph()) {
      // A marker never ends its paragraph.
      auto empty = std::make_unique<TWLTextItemInfo>();
      empty->StyleNo = GetCurrentTextStyle();
      empty->SetUnicode(IsUnicodeStyle(empty->StyleNo));
      empty->SetContinuesPara(true);
      empty->ParaNo = placed->ParaNo;
      StepInsertItem(index + 1, std::string(), std::move(empty));
    }
  }
  // A persistent checkpoint on a following item that continues the paragraph moves onto the new
  // item (else that item starts a paragraph).
  if (index + 1 < ItemCount() && HasPersistentCheckpoint(index + 1) && GetItem(index + 1)->GetContinuesPara()) {
    if (!placed->Checkpoint) {
      auto cp = std::make_unique<TWLCPInfo>();
      cp->Assign(*GetItem(index + 1)->Checkpoint);
      StepDeleteCheckpoint(index + 1);
      StepAddCheckpoint(index, std::move(cp));
    } else {
      StepSetParagraphStart(index + 1, false, GetItem(index + 1)->ParaNo);
    }
  }
  // One paragraph, one style: the requested style, or the style of the paragraph joined.
  const int first = ParagraphFirstItem(index), last = ParagraphLastItem(index);
  const int want = R >= 0 && R != GetItem(first)->ParaNo ? R : GetItem(first)->ParaNo;
  for (int i = first; i <= last; ++i)
    if (GetItem(i)->ParaNo != want) {
      StepSetParaNo(first, last, want);
      break;
    }
  // Typed text next to an empty item of another style does not leave the empty item behind.
  int k = index;
  if (!Standalone) return k;
  if (text) {
    if (k + 1 < ItemCount() && CanMerge(k, false) && ItemTextLength(k + 1) == 0) k = MergeItems(k);
    if (k > 0 && CanMerge(k - 1, false) && ItemTextLength(k - 1) == 0) k = MergeItems(k - 1);
  }
  FinishReformat();
  if (IsTextItem(k))
    SetCaretAtItem(k, CaretBefore ? 1 : ItemTextLength(k) + 1);
  else
    SetCaretAtItem(k, CaretBefore ? 0 : 1);
  return k;
}

void TWLEditWLData::UnsetLineStart(int ItemNo) {
  if (GetItem(ItemNo)->GetPageBreakBefore()) StepSetPageBreak(ItemNo, false);
  if (GetItem(ItemNo)->GetLineBreak()) StepSetLineBreak(ItemNo, false);
  if (!GetItem(ItemNo)->GetContinuesPara()) StepSetParagraphStart(ItemNo, true, -1);
}

std::unique_ptr<TCustomWLItemInfo> TWLEditWLData::MakeMarkerCopy(int MarkerItemNo) const {
  auto copy = GetItem(MarkerItemNo)->CreateCopy(false, const_cast<TWLEditWLData*>(this));
  auto* m = static_cast<TWLMarkerItemInfo*>(copy.get());
  m->Reset = false;
  m->DeleteProtect = false;
  m->Tag.clear();
  m->ItemFlags = 0;
  return copy;
}

void TWLEditWLData::RenumberLists() {
  TWLStyle* sheet = GetStyleSheet();
  if (!sheet) return;
  std::vector<TWLMarkerItemInfo*> markers;
  for (int i = 0; i < ItemCount(); ++i)
    if (GetItem(i)->StyleNo == wlkListMarker) markers.push_back(static_cast<TWLMarkerItemInfo*>(GetItem(i)));
  RenumberAllMarkers(*sheet, markers);
}

// ---------------------------------------------------------------- merging neighbours

bool TWLEditWLData::CanMerge(int ItemNo, bool IgnorePara) const {
  if (ItemNo < 0 || ItemNo + 1 >= ItemCount()) return false;
  const TCustomWLItemInfo* a = GetItem(ItemNo);
  const TCustomWLItemInfo* b = GetItem(ItemNo + 1);
  if (a->StyleNo < 0 || b->StyleNo < 0) return false;
  const bool continues = IgnorePara || b->GetContinuesPara();
  if (!continues) return false;
  // Two checkpoints cannot become one.
  if (a->Checkpoint && b->Checkpoint) return false;
  if (ItemTextLength(ItemNo) == 0 || ItemTextLength(ItemNo + 1) == 0) return true;
  if (a->StyleNo != b->StyleNo || a->GetUnicode() != b->GetUnicode() || a->Hint != b->Hint || a->Tag != b->Tag ||
      b->Checkpoint)
    return false;
  return (GetItemProtection(ItemNo) & (wlprModifyProtect | wlprConcateProtect)) == 0;
}

int TWLEditWLData::MergeItems(int A) {
  const int B = A + 1;
  TCustomWLItemInfo* a = GetItem(A);
  TCustomWLItemInfo* b = GetItem(B);
  const bool aEmpty = ItemTextLength(A) == 0, bEmpty = ItemTextLength(B) == 0;
  std::unique_ptr<TWLCPInfo> cp;
  if (a->GetUnicode() != b->GetUnicode() && !bEmpty) {
    // A is empty: it goes, and B takes its place at the paragraph start.
    const bool continues = a->GetContinuesPara(), br = a->GetLineBreak(), pb = a->GetPageBreakBefore();
    const int paraNo = a->ParaNo;
    if (a->Checkpoint) {
      cp = std::make_unique<TWLCPInfo>();
      cp->Assign(*a->Checkpoint);
      StepDeleteCheckpoint(A);
    }
    StepDeleteItem(A);
    if (!continues) {
      StepSetParagraphStart(A, false, paraNo);
      if (br) StepSetLineBreak(A, true);
      if (pb) StepSetPageBreak(A, true);
    }
    if (cp && !GetItem(A)->Checkpoint) StepAddCheckpoint(A, std::move(cp));
    return A;
  }
  if (b->Checkpoint) {
    cp = std::make_unique<TWLCPInfo>();
    cp->Assign(*b->Checkpoint);
    StepDeleteCheckpoint(B);
  }
  const int bStyle = b->StyleNo;
  if (aEmpty && !bEmpty) {
    if (a->Tag != b->Tag) StepSetTag(A, b->Tag);
    StepInsertSubstring(A, 1, GetItemTextRaw(B));
  } else if (!bEmpty) {
    StepInsertSubstring(A, ItemTextLength(A) + 1, GetItemTextRaw(B));
  }
  StepDeleteItem(B);
  if (aEmpty && !bEmpty && GetItem(A)->StyleNo != bStyle) StepSetStyleNo(A, bStyle);
  if (cp && !GetItem(A)->Checkpoint) StepAddCheckpoint(A, std::move(cp));
  return A;
}

void TWLEditWLData::FinishEdit() {
  UndoStack.EndGroup();
  if (UndoStack.GroupModeCount == 0) UndoTarget = 0;
  Change(true);
}

void TWLEditWLData::AbandonEdit() {
  UndoStack.EndGroup();
  if (UndoStack.GroupModeCount == 0) UndoTarget = 0;
}
