// Deleting: the selection, Backspace, Delete, joining paragraphs.
#include <algorithm>

#include "editing/WLEWLData.h"
#include "editing/WLEWLDataTypingUtil.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "layout/WLSelection.h"

namespace {
bool IsFullLine(const TCustomWLData& D, int ItemNo) { return D.GetItem(ItemNo)->QueryFlag(wliqFullLine); }
}  // namespace

// ---------------------------------------------------------------- the selection

bool TWLEditWLData::RangeDeletable(int ItemNo, int From, int To) const {
  if (!IsTextItem(ItemNo)) return !(From < To && IsItemDeleteProtected(ItemNo));
  const int len = ItemTextLength(ItemNo);
  if (From >= To && len > 0) return true;
  const bool whole = From <= 1 && To > len;
  const TWLProtectOptions pr = GetItemProtection(ItemNo);
  if ((pr & wlprDeleteProtect) && whole) return false;
  return !((pr & wlprModifyProtect) && !whole);
}

bool TWLEditWLData::CanDelete() {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->CanDelete();
  TWLStyle* sheet = GetStyleSheet();
  if (!sheet || ItemCount() == 0) return true;
  if (sheet->ParaStyles[GetCurrentParaStyle()].Options & wlpaoReadOnly) return false;
  if (!HasSelection(*this)) return CaretItemIndex() < 0 || !IsParaReadOnly(CaretItemIndex());
  int S, SO, E, EO;
  GetItemSelection(*this, true, S, SO, E, EO);
  // Items between the ends go entirely, so delete protection alone decides for them. The two end
  // items are tested below with just their selected part.
  for (int i = S + 1; i < E; ++i)
    if (IsItemDeleteProtected(i)) return false;
  if (S == E) {
    if (!RangeDeletable(S, SO, EO)) return false;
  } else {
    if (!RangeDeletable(S, SO, IsTextItem(S) ? ItemTextLength(S) + 1 : 1)) return false;
    if (!RangeDeletable(E, IsTextItem(E) ? 1 : 0, EO)) return false;
  }
  // A read-only paragraph may only go as a whole: a selection that begins in one must begin at its
  // start, where the place right after the marker counts too, and one that ends in one must reach
  // its end.
  const int sFirst = ParagraphFirstItem(S);
  if (IsParaReadOnly(S)) {
    const bool atStart = AtItemStart(S, SO) && (S == sFirst || FollowsMarker(S));
    if (!atStart) return false;
  }
  if (IsParaReadOnly(E)) {
    const bool atEnd = AtItemEnd(E, EO) && (E + 1 >= ItemCount() || StartsParagraph(E + 1));
    if (!atEnd) return false;
  }
  // When paragraphs would be joined, a persistent checkpoint anywhere after the first paragraph
  // refuses the deletion, even on items behind the end of the selection in the last paragraph.
  if (ParagraphFirstItem(E) != sFirst) {
    const int last = ParagraphLastItem(E);
    for (int i = ParagraphLastItem(S) + 1; i <= last; ++i)
      if (HasPersistentCheckpoint(i)) return false;
  }
  return true;
}

bool TWLEditWLData::DeleteSelection() {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->DeleteSelection();
  // Having nothing to delete counts as success. Selected table cells at the caret are the
  // exception and give false.
  if (!HasSelection(*this)) {
    if (GetCaretTableItemNo() >= 0) {
      Beep();
      return false;
    }
    return true;
  }
  if (!CanDelete()) {
    Beep();
    return false;
  }
  if (!PrepareChange()) return false;
  int S, SO, E, EO;
  GetItemSelection(*this, true, S, SO, E, EO);
  StartUndoGroup(ukDelete);
  // Both end paragraphs are covered in full, because a join can change the paragraph style of
  // items outside the selection.
  StartReformat(ParagraphFirstItem(S), ParagraphLastItem(E));
  int focusItem, focusOffset;
  DrawPosToItemPos(FocusDrawItem, FocusOffset, focusItem, focusOffset);
  // Read before anything is removed. The tag is meant for the empty item that may be left behind,
  // which gets the current text style, so it is taken only from a focus item with that same style.
  const std::string tag =
      GetItem(focusItem)->StyleNo == GetCurrentTextStyle() ? GetItem(focusItem)->Tag : std::string();
  // From here on S, SO, E and EO alone describe the range.
  ClearSelectionRaw(*this);
  // Nothing of a full-line item at an end is selected: the ends move off it.
  if (S < E && IsFullLine(*this, S) && AtItemEnd(S, SO)) {
    ++S;
    SO = IsTextItem(S) ? 1 : 0;
  }
  if (S < E && IsFullLine(*this, E) && AtItemStart(E, EO)) {
    --E;
    EO = IsTextItem(E) ? ItemTextLength(E) + 1 : 1;
  }
  // A start at the front of a continuing item becomes the end of the item before: with 7
  // characters in item 3, item 4 offset 1 turns into item 3 offset 8. Item 3 then stays as the
  // place for the caret, and a selection within item 4 alone becomes a span of two items.
  if (S > 0 && AtItemStart(S, SO) && GetItem(S)->GetContinuesPara() && !FollowsMarker(S) &&
      !IsFullLine(*this, S - 1)) {
    --S;
    SO = IsTextItem(S) ? ItemTextLength(S) + 1 : 1;
  }
  // The facts about S and the range are gathered here because the steps below delete or replace
  // those items.
  bool markers = false;
  for (int i = S; i <= E; ++i) markers = markers || GetItem(i)->StyleNo == wlkListMarker;
  const bool joined = ParagraphFirstItem(E) != ParagraphFirstItem(S);
  const bool spans = S != E;
  const bool sWhole = spans ? AtItemStart(S, SO) : AtItemStart(S, SO) && AtItemEnd(S, EO);
  const bool sStartsPara = GetItem(S)->StartsParagraph() || FollowsMarker(S);
  const bool sStartsLine = GetItem(S)->StartsLine();
  const bool sFollowsMarker = FollowsMarker(S);
  const TWLItemFlags sFlags = GetItem(S)->ItemFlags & (wlifPageBreakBefore | wlifLineBreak);
  const int sParaNo = GetItem(S)->ParaNo;
  // A persistent checkpoint on the removed first item stays with the paragraph's new first item.
  std::unique_ptr<TWLCPInfo> keptCp;
  if (sWhole && HasPersistentCheckpoint(S)) {
    keptCp = std::make_unique<TWLCPInfo>();
    keptCp->Assign(*GetItem(S)->Checkpoint);
  }
  bool eWhole = false;
  // The work goes from the back to the front, so the indexes still needed stay valid. If a part of
  // E is kept, it ends up at S + 1 once the items between are gone.
  if (spans) {
    eWhole = AtItemEnd(E, EO);
    if (eWhole)
      StepDeleteItem(E);
    else if (IsTextItem(E) && EO > 1)
      StepDeleteSubstring(E, 1, EO - 1);
    if (E - 1 > S) StepDeleteItems(S + 1, E - 1);
  }
  // Tells whether an item exists at i that still belongs to the paragraph before it.
  auto restAt = [&](int i) { return i < ItemCount() && !GetItem(i)->StartsParagraph(); };
  int caretItem = S, caretOffset = SO;
  if (!sWhole) {
    const int to = spans ? ItemTextLength(S) + 1 : EO;
    if (IsTextItem(S) && to > SO) StepDeleteSubstring(S, SO, to - SO);
    // What is left of the last paragraph now runs on from S. If E went entirely and the next item
    // starts a paragraph, that paragraph was not part of the join and keeps its start.
    if (joined && (spans && !eWhole ? S + 1 < ItemCount() : restAt(S + 1)) && !GetItem(S + 1)->GetContinuesPara())
      UnsetLineStart(S + 1);
  } else {
    const bool rest = spans && !eWhole ? true : restAt(S + 1);
    // After this step, index S means whatever followed the removed range.
    StepDeleteItem(S);
    if (rest && sStartsLine && S < ItemCount()) {
      // What follows takes the removed item's place at the line start.
      if (sFollowsMarker) {
        UnsetLineStart(S);
      } else {
        // The new item gets the kind of line start S had: its own line break is undone, a
        // continuing item gets a start, and a break is set again if S had one.
        if (GetItem(S)->GetLineBreak() != ((sFlags & wlifLineBreak) != 0) || GetItem(S)->GetContinuesPara()) {
          if (GetItem(S)->GetLineBreak()) StepSetLineBreak(S, false);
          if (GetItem(S)->GetContinuesPara()) StepSetParagraphStart(S, false, sParaNo);
          if (sFlags & wlifLineBreak) StepSetLineBreak(S, true);
        }
        // The first paragraph's page break, not the joined one's.
        if (((sFlags & wlifPageBreakBefore) != 0) != GetItem(S)->GetPageBreakBefore())
          StepSetPageBreak(S, (sFlags & wlifPageBreakBefore) != 0);
      }
      caretOffset = IsTextItem(S) ? 1 : 0;
    } else if (sStartsPara && !(rest && sStartsLine)) {
      // The paragraph stays, as an empty item.
      auto empty = std::make_unique<TWLTextItemInfo>();
      empty->StyleNo = GetCurrentTextStyle();
      empty->SetUnicode(IsUnicodeStyle(empty->StyleNo));
      empty->ParaNo = sParaNo;
      empty->Tag = tag;
      if (sFollowsMarker)
        empty->SetContinuesPara(true);
      else
        empty->ItemFlags = static_cast<TWLItemFlags>(empty->ItemFlags | sFlags);
      StepInsertItem(S, std::string(), std::move(empty));
      caretOffset = 1;
      if (rest && S + 1 < ItemCount() && !GetItem(S + 1)->GetContinuesPara()) UnsetLineStart(S + 1);
    } else {
      // S neither began its paragraph nor has a successor to take over its line start, so the
      // caret rests at the end of the item before.
      caretItem = S - 1;
      caretOffset = IsTextItem(caretItem) ? ItemTextLength(caretItem) + 1 : 1;
      if (rest && joined && S < ItemCount() && !GetItem(S)->GetContinuesPara()) UnsetLineStart(S);
    }
  }
  if (keptCp && S < ItemCount() && !GetItem(S)->Checkpoint && GetItem(S)->StartsParagraph())
    StepAddCheckpoint(S, std::move(keptCp));
  // The joined paragraph keeps the first paragraph's style.
  const int pf = ParagraphFirstItem(caretItem), pl = ParagraphLastItem(caretItem);
  const int want = joined ? sParaNo : GetItem(pf)->ParaNo;
  // One differing item is enough to restyle the whole paragraph in a single step, hence the break.
  for (int i = pf; i <= pl; ++i)
    if (GetItem(i)->ParaNo != want) {
      StepSetParaNo(pf, pl, want);
      break;
    }
  // The following item is appended to caretItem, so the caret offset stays valid. Only an empty
  // caretItem needs it set to 1.
  if (CanMerge(caretItem, false)) {
    const bool aEmpty = ItemTextLength(caretItem) == 0;
    MergeItems(caretItem);
    if (aEmpty) caretOffset = 1;
  }
  // The caret can be placed only once the draw list matches the changed items.
  FinishReformat();
  SetCaretAtItem(caretItem, caretOffset);
  if (markers) RenumberLists();
  FinishEdit();
  return true;
}

// ---------------------------------------------------------------- one item

bool TWLEditWLData::DeleteOneItem(int I) {
  if (IsParaReadOnly(I) || IsItemDeleteProtected(I)) return false;
  int cpTarget = -1;
  // A persistent checkpoint must survive the item: it goes to the next item that continues the
  // line, else to the item before in the same paragraph. If neither can take it, the item stays.
  if (HasPersistentCheckpoint(I)) {
    if (I + 1 < ItemCount() && GetItem(I + 1)->GetContinuesPara() && !GetItem(I + 1)->Checkpoint)
      cpTarget = I + 1;
    else if (!GetItem(I)->StartsParagraph() && I > 0 && !GetItem(I - 1)->Checkpoint)
      cpTarget = I - 1;
    else
      return false;
  }
  const bool afterMarker = FollowsMarker(I);
  const bool wasStart = GetItem(I)->StartsLine() || afterMarker;
  const bool marker = GetItem(I)->StyleNo == wlkListMarker;
  const TWLItemFlags flags = GetItem(I)->ItemFlags & (wlifPageBreakBefore | wlifLineBreak);
  const int paraNo = GetItem(I)->ParaNo;
  std::unique_ptr<TWLCPInfo> cp;
  if (cpTarget >= 0) {
    cp = std::make_unique<TWLCPInfo>();
    cp->Assign(*GetItem(I)->Checkpoint);
    StepDeleteCheckpoint(I);
  }
  StepDeleteItem(I);
  if (cp) StepAddCheckpoint(cpTarget > I ? cpTarget - 1 : cpTarget, std::move(cp));
  if (I < ItemCount() && !GetItem(I)->StartsParagraph()) {
    // The removed item stood between two items of one line, for example a picture between two
    // texts, which may now become one item.
    if (!wasStart) {
      if (GetItem(I)->GetContinuesPara() && CanMerge(I - 1, false)) MergeItems(I - 1);
    } else if (afterMarker) {
      // What follows continues the marker's line.
      if (!GetItem(I)->GetContinuesPara()) UnsetLineStart(I);
    } else if (GetItem(I)->GetContinuesPara()) {
      // The following item takes the removed item's place at the line start.
      StepSetParagraphStart(I, false, paraNo);
      if (flags & wlifLineBreak) StepSetLineBreak(I, true);
      if (flags & wlifPageBreakBefore) StepSetPageBreak(I, true);
    } else if (!(flags & wlifLineBreak)) {
      // A line break after a removed paragraph start begins the paragraph.
      StepSetLineBreak(I, false);
      if (flags & wlifPageBreakBefore) StepSetPageBreak(I, true);
    }
  }
  if (marker) RenumberLists();
  return true;
}

// ---------------------------------------------------------------- Backspace

bool TWLEditWLData::DeleteBackward(bool Ctrl) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->DeleteBackward(Ctrl);
  if (HasSelection(*this)) return DeleteSelection();
  if (!PrepareChange()) return false;
  EnsureCaret();
  return BackspaceAt(Ctrl, false);
}

// With Nested set, no undo group is opened here and neither FinishEdit nor AbandonEdit is called;
// these are then up to the caller. The reformat is handled here in both cases.
bool TWLEditWLData::BackspaceAt(bool Ctrl, bool Nested) {
  int I = CaretItemIndex(), p = CaretItemOffset();
  if (I < 0) return false;
  if (IsParaReadOnly(I)) {
    Beep();
    return false;
  }
  if (CaretCharPosNo == 0 && AtItemStart(I, p)) {
    if (I == 0) return false;
    // Full-line items are not joined with their neighbours: the caret just steps back and false is
    // returned. An empty text item below one is let through, so that it can be removed.
    if (IsFullLine(*this, I) || (IsFullLine(*this, I - 1) && (!IsTextItem(I) || ItemTextLength(I) > 0))) {
      SetCaretAtItem(I - 1, IsTextItem(I - 1) ? ItemTextLength(I - 1) + 1 : 1);
      return false;
    }
    // The line begins here only through wrapping. Moving to the end of the item before makes the
    // deletion take that item's last character.
    if (GetItem(I)->GetContinuesPara() && !FollowsMarker(I)) {
      SetCaretAtItem(I - 1, IsTextItem(I - 1) ? ItemTextLength(I - 1) + 1 : 1);
      I = CaretItemIndex();
      p = CaretItemOffset();
    }
  }
  if (!Nested) StartUndoGroup(ukDelete);
  // The neighbours on both sides are included because a join or merge can change them.
  StartReformat(std::max(I - 1, 0), std::min(I + 1, ItemCount() - 1));
  bool ok;
  const bool paraStart = AtItemStart(I, p) && (GetItem(I)->StartsParagraph() || FollowsMarker(I));
  if (paraStart) {
    ok = DeleteParaStart();
  } else if (AtItemStart(I, p) && GetItem(I)->GetLineBreak()) {
    // The line joins the previous line.
    UnsetLineStart(I);
    int caretItem = I, caretOffset = p;
    if (CanMerge(I - 1, false)) {
      // Taken before the merge, while the old length is known: after 7 characters the caret
      // belongs at offset 8, the seam.
      caretOffset = ItemTextLength(I - 1) + 1;
      caretItem = MergeItems(I - 1);
    }
    FinishReformat();
    SetCaretAtItem(caretItem, caretOffset);
    ok = true;
  } else {
    if (AtItemStart(I, p) && I > 0) {
      --I;
      p = IsTextItem(I) ? ItemTextLength(I) + 1 : 1;
    }
    int n = 1;
    if (IsTextItem(I)) {
      const std::string& raw = GetItemTextRaw(I);
      const bool wide = GetItem(I)->GetUnicode();
      // Unicode text is held as two bytes per unit, low byte first, so character 3 is at bytes 4
      // and 5.
      auto unit = [&](int k) -> unsigned {  // 1-based character k
        const size_t b = static_cast<size_t>(k - 1) * (wide ? 2 : 1);
        return wide ? static_cast<unsigned char>(raw[b]) | (static_cast<unsigned char>(raw[b + 1]) << 8)
                    : static_cast<unsigned char>(raw[b]);
      };
      if (Ctrl) {
        // Goes back to the start of a word within this item. In "one two" with the caret at 8, k
        // stops at 5 and three characters go; a trailing space would go along with the word. With
        // no space found, k ends at 1.
        int k = p - 1;
        while (k > 1 && !(unit(k) != ' ' && unit(k - 1) == ' ')) --k;
        n = std::max(p - k, 1);
      } else if (wide && p > 2 && unit(p - 1) >= 0xDC00 && unit(p - 1) <= 0xDFFF && unit(p - 2) >= 0xD800 &&
                 unit(p - 2) <= 0xDBFF) {
        n = 2;
      }
    }
    ok = DeleteInsidePara(I, p, n);
  }
  // The helpers call FinishReformat only when they succeed, so after a refusal the open reformat
  // still has to be cancelled.
  if (!ok) {
    CancelReformat();
    Beep();
    if (!Nested) AbandonEdit();
    return false;
  }
  if (!Nested) FinishEdit();
  return true;
}

// Removes the n characters before position p, that is p - n to p - 1. DeleteForward uses it too,
// by passing a position behind the characters. An item that would lose all its text, or that is
// not text, is removed as an item.
bool TWLEditWLData::DeleteInsidePara(int I, int p, int n) {
  const bool whole = !IsTextItem(I) || (p - n <= 1 && ItemTextLength(I) <= n);
  if (!whole) {
    if (ItemHasProtection(I, wlprModifyProtect)) return false;
    StepDeleteSubstring(I, p - n, n);
    FinishReformat();
    SetCaretAtItem(I, p - n);
    return true;
  }
  // True when the item is all its paragraph has, apart from a list marker.
  const bool alone = (GetItem(I)->StartsParagraph() || FollowsMarker(I)) &&
                     (I + 1 >= ItemCount() || GetItem(I + 1)->StartsParagraph());
  if (alone) {
    if (IsItemDeleteProtected(I) || IsParaReadOnly(I)) return false;
    // The paragraph remains, as an empty item with the removed item's flags and checkpoint.
    auto empty = std::make_unique<TWLTextItemInfo>();
    empty->StyleNo = GetCurrentTextStyle();
    empty->SetUnicode(IsUnicodeStyle(empty->StyleNo));
    empty->ParaNo = GetCurrentParaStyle();
    empty->ItemFlags = static_cast<TWLItemFlags>(
        empty->ItemFlags | (GetItem(I)->ItemFlags & (wlifPageBreakBefore | wlifLineBreak | wlifContinuesPara)));
    if (FollowsMarker(I)) empty->ParaNo = GetItem(I)->ParaNo;
    if (IsTextItem(I)) empty->Tag = GetItem(I)->Tag;
    std::unique_ptr<TWLCPInfo> cp;
    // The checkpoint is copied and taken off before the item goes, then put on the replacement at
    // the same index.
    if (GetItem(I)->Checkpoint) {
      cp = std::make_unique<TWLCPInfo>();
      cp->Assign(*GetItem(I)->Checkpoint);
      StepDeleteCheckpoint(I);
    }
    StepDeleteItem(I);
    StepInsertItem(I, std::string(), std::move(empty));
    if (cp) StepAddCheckpoint(I, std::move(cp));
    FinishReformat();
    SetCaretAtItem(I, 1);
    return true;
  }
  const bool continued = GetItem(I)->GetContinuesPara();
  // DeleteOneItem may merge the item before with the one after, so the old length is kept to find
  // the seam again.
  const int prevLen = I > 0 && IsTextItem(I - 1) ? ItemTextLength(I - 1) : 0;
  if (!DeleteOneItem(I)) return false;
  FinishReformat();
  if (I > 0 && (continued || I >= ItemCount() || GetItem(I)->StartsParagraph()))
    SetCaretAtItem(I - 1, IsTextItem(I - 1) ? prevLen + 1 : 1);
  else
    SetCaretAtItem(I, IsTextItem(I) ? 1 : 0);
  return true;
}

// Each call undoes one thing: the page break, then the list marker, then the boundary to the
// paragraph above. Past the page break there must be an item before I. Each successful path
// finishes the reformat and places the caret itself.
bool TWLEditWLData::DeleteParaStart() {
  const int I = CaretItemIndex();
  const int first = ParagraphFirstItem(I);
  if (GetItemPageBreak(I) || GetItem(first)->GetPageBreakBefore()) {
    StepSetPageBreak(I, false);
    FinishReformat();
    SetCaretAtItem(I, CaretItemOffset());
    return true;
  }
  if (FollowsMarker(I)) {
    // Without the marker the caret's item moves down to I - 1. DeleteOneItem also passes on the
    // line start and renumbers the lists.
    if (!DeleteOneItem(I - 1)) return false;
    FinishReformat();
    SetCaretAtItem(I - 1, IsTextItem(I - 1) ? 1 : 0);
    return true;
  }
  if (IsTextItem(I) && ItemTextLength(I) == 0) {
    if (IsItemDeleteProtected(I) || HasPersistentCheckpoint(I)) return false;
    // Read beforehand, because DeleteOneItem can turn the continuing item into the start of the
    // paragraph.
    const bool nextContinues = I + 1 < ItemCount() && GetItem(I + 1)->GetContinuesPara();
    const int prevLen = IsTextItem(I - 1) ? ItemTextLength(I - 1) : 0;
    if (!DeleteOneItem(I)) return false;
    FinishReformat();
    if (nextContinues)
      SetCaretAtItem(I, IsTextItem(I) ? 1 : 0);
    else
      SetCaretAtItem(I - 1, IsTextItem(I - 1) ? prevLen + 1 : 1);
    return true;
  }
  const int P = I - 1;
  if (!IsTextItem(P) || ItemTextLength(P) > 0) {
    if (!CanJoinToPrevious(I)) return false;
    for (int i = I; i <= ParagraphLastItem(I); ++i)
      if (HasPersistentCheckpoint(i)) return false;
    const int paraNo = GetItem(P)->ParaNo;
    int caretItem = I, caretOffset = IsTextItem(I) ? 1 : 0;
    // The true argument is for items with a paragraph boundary still between them. Where
    // UnsetLineStart has already run, CanMerge gets false.
    if (CanMerge(P, true)) {
      caretOffset = ItemTextLength(P) + 1;
      caretItem = MergeItems(P);
    } else {
      UnsetLineStart(I);
    }
    const int pf = ParagraphFirstItem(caretItem), pl = ParagraphLastItem(caretItem);
    for (int i = pf; i <= pl; ++i)
      if (GetItem(i)->ParaNo != paraNo) {
        StepSetParaNo(pf, pl, paraNo);
        break;
      }
    FinishReformat();
    SetCaretAtItem(caretItem, caretOffset);
    SetCurrentParaStyle(paraNo);
    return true;
  }
  // An empty paragraph above goes.
  if (IsItemDeleteProtected(P) || IsParaReadOnly(P) || HasPersistentCheckpoint(P)) return false;
  const bool afterMarker = FollowsMarker(P);
  StepDeleteItem(P);
  int caretItem = P;
  // The emptied list entry leaves its marker in front of the caret's paragraph. The paragraph
  // moves into the marker's line and takes its style, unless it holds a persistent checkpoint.
  if (afterMarker) {
    bool persistent = false;
    for (int i = P; i <= ParagraphLastItem(P); ++i) persistent = persistent || HasPersistentCheckpoint(i);
    if (!persistent) {
      UnsetLineStart(P);
      const int pf = ParagraphFirstItem(P), pl = ParagraphLastItem(P);
      StepSetParaNo(pf, pl, GetItem(pf)->ParaNo);
    } else {
      // The marker may not stay alone at the end of its paragraph.
      StepDeleteItem(P - 1);
      caretItem = P - 1;
      RenumberLists();
    }
  }
  FinishReformat();
  SetCaretAtItem(caretItem, IsTextItem(caretItem) ? 1 : 0);
  return true;
}

// ---------------------------------------------------------------- Delete

bool TWLEditWLData::DeleteForward(bool Ctrl) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->DeleteForward(Ctrl);
  if (HasSelection(*this)) return DeleteSelection();
  if (!PrepareChange()) return false;
  EnsureCaret();
  int I = CaretItemIndex(), p = CaretItemOffset();
  if (I < 0) return false;
  if (IsParaReadOnly(I)) {
    Beep();
    return false;
  }
  const int n = ItemCount();
  const bool lastPos = CaretCharPosNo + 1 >= static_cast<int>(CaretPositions.size());
  if (lastPos && AtItemEnd(I, p)) {
    if (IsFullLine(*this, I) ||
        (I + 1 < n && IsFullLine(*this, I + 1) && (!IsTextItem(I) || ItemTextLength(I) > 0))) {
      if (I + 1 < n) SetCaretAtItem(I + 1, IsTextItem(I + 1) ? 1 : 0);
      return false;
    }
    if (I + 1 >= n) {
      // At the end of the document there is nothing ahead to delete, so an empty last paragraph is
      // removed the way Backspace does it.
      if (I > 0 && IsTextItem(I) && ItemTextLength(I) == 0 && GetItem(I)->StartsParagraph()) return BackspaceAt(false, false);
      return false;
    }
  }
  StartUndoGroup(ukDelete);
  StartReformat(I, std::min(I + 1, n - 1));
  bool ok = true;
  const bool paraEnd = AtItemEnd(I, p) && (I + 1 >= n || GetItem(I + 1)->StartsParagraph());
  if (paraEnd) {
    ok = JoinWithNext();
  } else {
    int J = I, q = p;
    // The character after the caret belongs to the next item, so the deletion works on J and q
    // from here.
    if (AtItemEnd(I, p)) {
      J = I + 1;
      q = IsTextItem(J) ? 1 : 0;
      if (GetItem(J)->GetLineBreak()) {
        UnsetLineStart(J);
        if (CanMerge(I, false)) MergeItems(I);
        FinishReformat();
        SetCaretAtItem(I, p);
        FinishEdit();
        return true;
      }
    }
    if (!IsTextItem(J)) {
      ok = DeleteInsidePara(J, 1, 1);
    } else {
      int k = 1;
      const std::string& raw = GetItemTextRaw(J);
      // Looks for a pair only if a complete second unit follows: for q = 3 the units are at bytes
      // 4 to 5 and 6 to 7, so more than 7 bytes are needed.
      if (GetItem(J)->GetUnicode() && static_cast<size_t>(q) * 2 + 1 < raw.size()) {
        const unsigned u = static_cast<unsigned char>(raw[(q - 1) * 2]) | (static_cast<unsigned char>(raw[(q - 1) * 2 + 1]) << 8);
        if (u >= 0xD800 && u <= 0xDBFF) k = 2;
      }
      // Passing q + k makes the backward deletion remove the k units that start at q.
      ok = DeleteInsidePara(J, q + k, k);
    }
  }
  if (!ok) {
    CancelReformat();
    Beep();
    AbandonEdit();
    return false;
  }
  FinishEdit();
  return true;
}

// Joins the caret's paragraph with the one below. An empty side is simply removed, so the other
// keeps its style; otherwise the upper paragraph's style wins. Refusals come before the first
// step, which lets DeleteForward cancel without anything to undo here.
bool TWLEditWLData::JoinWithNext() {
  const int A = CaretItemIndex(), p = CaretItemOffset();
  const int B = A + 1;
  if (B >= ItemCount()) return false;
  if (IsParaReadOnly(A) || IsParaReadOnly(B) || ItemHasProtection(B, wlprParaStartProtect)) return false;
  const int bLast = ParagraphLastItem(B);
  for (int i = B; i <= bLast; ++i)
    if (HasPersistentCheckpoint(i)) return false;
  const int aFirst = ParagraphFirstItem(A);
  const bool aAlone = aFirst == A || (aFirst == A - 1 && FollowsMarker(A));
  if (IsTextItem(A) && ItemTextLength(A) == 0 && aAlone) {
    if (IsItemDeleteProtected(A) || HasPersistentCheckpoint(A)) return false;
    const bool br = GetItem(A)->GetLineBreak();
    StepDeleteItem(A);
    int at = A;
    // The marker of the emptied entry goes as well, so the next paragraph moves up to its index.
    if (aFirst == A - 1) {
      StepDeleteItem(A - 1);
      at = A - 1;
      RenumberLists();
    }
    if (!br && GetItem(at)->GetLineBreak()) StepSetLineBreak(at, false);
    FinishReformat();
    // If the paragraph that moved up begins with a marker, the caret goes to the item behind it.
    const int c = at + (GetItem(at)->StyleNo == wlkListMarker ? 1 : 0);
    SetCaretAtItem(c, IsTextItem(c) ? 1 : 0);
    return true;
  }
  const bool bAlone = bLast == B;
  if (IsTextItem(B) && ItemTextLength(B) == 0 && bAlone) {
    if (IsItemDeleteProtected(B)) return false;
    StepDeleteItem(B);
    FinishReformat();
    SetCaretAtItem(A, p);
    return true;
  }
  const int paraNo = GetItem(A)->ParaNo;
  if (CanMerge(A, true)) {
    // The lower text is added behind A's own, so A and p stay valid for the caret at the end.
    MergeItems(A);
  } else if (GetItem(B)->StyleNo == wlkListMarker && !IsItemDeleteProtected(B)) {
    // A marker in the middle of a line makes no sense, so the lower paragraph loses it and its
    // text continues A's line.
    StepDeleteItem(B);
    RenumberLists();
    if (B < ItemCount() && !GetItem(B)->GetContinuesPara()) UnsetLineStart(B);
    if (CanMerge(A, false)) MergeItems(A);
  } else {
    UnsetLineStart(B);
  }
  const int pf = ParagraphFirstItem(A), pl = ParagraphLastItem(A);
  for (int i = pf; i <= pl; ++i)
    if (GetItem(i)->ParaNo != paraNo) {
      StepSetParaNo(pf, pl, paraNo);
      break;
    }
  FinishReformat();
  SetCaretAtItem(A, p);
  return true;
}
