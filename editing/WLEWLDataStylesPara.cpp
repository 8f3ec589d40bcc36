// Applying paragraph styles and lists to the paragraphs of the selection.
#include <algorithm>

#include "editing/WLEWLData.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLStyle.h"
#include "layout/WLSelection.h"

// Applies paragraph styles and list markers to whole paragraphs, even when the selection touches
// just part of them. SelectionParagraphs widens the selection, or the caret's item, to paragraph
// bounds. ApplyToParagraphs then works out one style per item, while ApplyLists inserts, replaces
// or deletes marker items at paragraph starts. Both ask PrepareChange before opening an undo
// group, change items between StartReformat and FinishReformat, and put the selection back
// afterwards. List work can alter the item count, so it must also move the saved selection.
void TWLEditWLData::SelectionParagraphs(int& First, int& Last) const {
  int S, SO, E, EO;
  if (HasSelection(*this)) {
    GetItemSelection(*this, true, S, SO, E, EO);
  } else {
    S = E = std::max(CaretItemIndex(), 0);
  }
  First = ParagraphFirstItem(S);
  Last = ParagraphLastItem(E);
}

void TWLEditWLData::AssignParaStyle(int ParaNo) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->AssignParaStyle(ParaNo);
  if (ApplyToCellSelection(wlcoParaStyle, {ParaNo})) return;
  // The true argument keeps protected paragraphs as they are; ConvertParaStyles passes false, so
  // its handler is asked about those too.
  ApplyToParagraphs([ParaNo](int) { return ParaNo; }, true);
}

void TWLEditWLData::ConvertParaStyles(int UserData) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->ConvertParaStyles(UserData);
  if (ApplyToCellSelection(wlcoConvertParaStyles, {UserData})) return;
  if (!OnParaStyleConversion) return;
  ApplyToParagraphs(
      [this, UserData](int Para) {
        // A handler that leaves n alone keeps the paragraph's style.
        int n = Para;
        OnParaStyleConversion(*this, Para, UserData, false, n);
        return n;
      },
      false);
}

void TWLEditWLData::AssignParaTemplate(int TemplateNo) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->AssignParaTemplate(TemplateNo);
  TWLStyle* sheet = GetStyleSheet();
  if (!sheet) {
    PrepareChange();
    return;
  }
  const TWLStyleTemplate* t =
      TemplateNo >= 0 && TemplateNo < sheet->StyleTemplates.Count() ? &sheet->StyleTemplates.Items(TemplateNo) : nullptr;
  ApplyToParagraphs([sheet, t](int Para) { return sheet->ApplyStyleTemplateToParaStyle(Para, t); }, true);
}

void TWLEditWLData::ApplyToParagraphs(const TParaConverter& C, bool SkipProtected) {
  TWLStyle* sheet = GetStyleSheet();
  if (GetCaretTableItemNo() >= 0) return;
  if (!PrepareChange()) return;
  EnsureCaret();
  StartUndoGroup(ukParagraph);
  int first, last;
  SelectionParagraphs(first, last);
  // One entry per item from first to last, the shape StepSetParaNos is given. If C turns 2 into 5,
  // a paragraph of three items yields 5, 5, 5.
  std::vector<int> values;
  values.reserve(static_cast<size_t>(last - first + 1));
  bool changed = false;
  int result = -1;
  for (int i = first; i <= last; ++i) {
    const int old = GetItem(i)->ParaNo;
    // A paragraph changes as a whole: its continuing items take its first item's result.
    if (GetItem(i)->StartsParagraph() || i == first) {
      const bool keep = SkipProtected && (sheet->ParaStyles[old].Options & wlpaoStyleProtect);
      result = keep ? old : C(old);
      // An invalid answer falls back to the old style, so no bad index is recorded.
      if (!sheet->ParaStyles.IsValidIndex(result)) result = old;
    }
    values.push_back(result);
    changed = changed || result != old;
  }
  int aItem = -1, aOffs = 0, fItem = -1, fOffs = 0;
  const bool selection = HasSelection(*this);
  // Saved in anchor and caret order so the direction survives. The item numbers can be reused
  // unchanged because this method adds and removes no items.
  if (selection) GetItemSelection(*this, false, aItem, aOffs, fItem, fOffs);
  const int caretItem = CaretItemIndex(), caretOffs = CaretItemOffset();
  if (changed) {
    StartReformat(first, last);
    StepSetParaNos(first, values);
    FinishReformat();
    if (selection) {
      SetItemSelectionRaw(*this, aItem, aOffs, fItem, fOffs);
      CaretFromSelection();
    } else {
      SetCaretAtItem(caretItem, caretOffs);
    }
    InvalidateAll();
  }
  // Runs even when nothing changed, and FinishEdit must still close the undo group opened above.
  UpdateCurrentStyles();
  FinishEdit();
}

// ---------------------------------------------------------------- lists

void TWLEditWLData::AssignList(int ListIndex, int ListLevel, int StartFrom, bool RestartNumbering) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->AssignList(ListIndex, ListLevel, StartFrom, RestartNumbering);
  if (ApplyToCellSelection(wlcoApplyList, {ListIndex, ListLevel, StartFrom, RestartNumbering})) return;
  ApplyLists(0, ListIndex, ListLevel, StartFrom, RestartNumbering, 0);
}

void TWLEditWLData::DropLists() {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->DropLists();
  if (ApplyToCellSelection(wlcoRemoveLists, {})) return;
  // Mode 1 removes markers; the index of -1 is harmless because ApplyLists checks it in mode 0
  // alone.
  ApplyLists(1, -1, 0, 1, false, 0);
}

void TWLEditWLData::ShiftListLevels(int Delta) {
  if (TWLEditWLData* ed = GetInplaceEditor()) return ed->ShiftListLevels(Delta);
  ApplyLists(2, -1, 0, 1, false, Delta);
}

// Mode 0 sets a list, 1 removes markers and 2 moves existing markers by Delta levels. Paragraphs
// without a marker are touched in mode 0 only.
void TWLEditWLData::ApplyLists(int Mode, int ListIndex, int ListLevel, int StartFrom, bool RestartNumbering,
                               int Delta) {
  TWLStyle* sheet = GetStyleSheet();
  if (GetCaretTableItemNo() >= 0) return;
  if (!PrepareChange()) return;
  EnsureCaret();
  if (Mode == 0 && !sheet->ListStyles.IsValidIndex(ListIndex)) return;
  StartUndoGroup(ukList);
  SetUndoGrouping(true);
  int first, last;
  SelectionParagraphs(first, last);
  int aItem = -1, aOffs = 0, fItem = -1, fOffs = 0;
  const bool selection = HasSelection(*this);
  if (selection)
    GetItemSelection(*this, false, aItem, aOffs, fItem, fOffs);
  else {
    aItem = fItem = CaretItemIndex();
    aOffs = fOffs = CaretItemOffset();
  }
  // Gathered before any change, so these are original item numbers.
  std::vector<int> starts;
  for (int i = first; i <= last; ++i)
    if (GetItem(i)->StartsParagraph()) starts.push_back(i);
  StartReformat(first, last);
  // Item count changes at paragraph starts, for moving the selection afterwards.
  std::vector<std::pair<int, int>> shifts;
  // Goes from the last paragraph to the first, so inserting or deleting a marker does not shift
  // the starts still to be handled.
  for (size_t k = starts.size(); k-- > 0;) {
    const int ps = starts[k];
    TCustomWLItemInfo* head = GetItem(ps);
    if (head->QueryFlag(wliqFullLine)) continue;
    bool had = false;
    // The marker's values are copied out because head is gone once StepDeleteItem has run.
    TWLMarkerItemInfo old;
    std::unique_ptr<TWLCPInfo> cp;
    std::string tag;
    if (head->StyleNo == wlkListMarker) {
      had = true;
      auto* m = static_cast<TWLMarkerItemInfo*>(head);
      old.ListIndex = m->ListIndex;
      old.Level = m->Level;
      old.StartFrom = m->StartFrom;
      old.Reset = m->Reset;
      old.DeleteProtect = m->DeleteProtect;
      old.ItemFlags = m->ItemFlags;
      tag = m->Tag;
      if (m->Checkpoint) {
        cp = std::make_unique<TWLCPInfo>();
        cp->Assign(*m->Checkpoint);
      }
      // A marker whose level cannot be found is left in place, before it is deleted and before its
      // list is looked up below.
      if (Mode == 2 && !LevelOf(*m, *sheet)) continue;
      if (Mode == 1) {
        const TWLItemFlags flags = m->ItemFlags & wlifPageBreakBefore;
        const int paraNo = m->ParaNo;
        StepDeleteItem(ps);
        // Without its marker, the next item has to start the paragraph itself: a continuing item
        // is made a start with the marker's paragraph style, and one that began a new line loses
        // its line break. The marker's page break passes to it.
        if (ps < ItemCount() && !GetItem(ps)->StartsParagraph()) {
          if (GetItem(ps)->GetContinuesPara())
            StepSetParagraphStart(ps, false, paraNo);
          else
            StepSetLineBreak(ps, false);
          if (flags) StepSetPageBreak(ps, true);
        }
        shifts.emplace_back(ps, -1);
        continue;
      }
      StepDeleteItem(ps);
    } else if (Mode != 0) {
      continue;
    }
    auto marker = std::make_unique<TWLMarkerItemInfo>();
    if (Mode == 0) {
      marker->ListIndex = ListIndex;
      // A negative ListLevel keeps the level of the marker being replaced, or 0 for a new one.
      marker->Level = ListLevel >= 0 ? ListLevel : had ? old.Level : 0;
      // The restart request goes on the first paragraph's marker, so it is not repeated on each of
      // the others.
      if (k == 0) {
        marker->Reset = RestartNumbering;
        marker->StartFrom = StartFrom;
      }
    } else {
      marker->ListIndex = old.ListIndex;
      const int levels = sheet->ListStyles[old.ListIndex].Levels.Count();
      // Keeps the level inside the list: with 3 levels, level 2 plus Delta 1 gives 3, which is
      // held at 2.
      marker->Level = std::clamp(old.Level + Delta, 0, std::max(levels - 1, 0));
      marker->Reset = old.Reset;
      marker->StartFrom = old.StartFrom;
    }
    marker->DeleteProtect = old.DeleteProtect;
    marker->Tag = tag;
    const int paraNo = GetItem(std::min(ps, ItemCount() - 1))->ParaNo;
    marker->ParaNo = paraNo;
    if (had) {
      marker->ItemFlags = static_cast<TWLItemFlags>(old.ItemFlags & wlifPageBreakBefore);
    } else {
      // Must be read before UnsetLineStart, which clears the page break and turns the old first
      // item into a continuing one.
      marker->ItemFlags = static_cast<TWLItemFlags>(GetItem(ps)->ItemFlags & wlifPageBreakBefore);
      UnsetLineStart(ps);
    }
    StepInsertItem(ps, std::string(), std::move(marker));
    if (cp) StepAddCheckpoint(ps, std::move(cp));
    // Replacing a marker deletes one item and inserts one, so just a new marker counts as a shift.
    if (!had) shifts.emplace_back(ps, 1);
  }
  FinishReformat();
  auto follow = [&](int& item, int& offs) {
    int delta = 0;
    // Both item and ps are original numbers, so the shifts are summed first and added once. With
    // markers added at 0 and 3, item 3 gets 2 and becomes 5. An item equal to ps moves for an
    // insertion but not for a deletion.
    for (auto& [ps, d] : shifts)
      if (item > ps || (item == ps && d > 0)) delta += d;
    item += delta;
    // A position that lands on a marker moves on to the start of the item after it.
    if (item >= 0 && item < ItemCount() && GetItem(item)->StyleNo == wlkListMarker) {
      ++item;
      offs = IsTextItem(item) ? 1 : 0;
    }
    item = std::clamp(item, 0, ItemCount() - 1);
  };
  follow(aItem, aOffs);
  follow(fItem, fOffs);
  if (selection) {
    SetItemSelectionRaw(*this, aItem, aOffs, fItem, fOffs);
    CaretFromSelection();
  } else {
    SetCaretAtItem(fItem, fOffs);
  }
  InvalidateAll();
  SetUndoGrouping(false);
  FinishEdit();
  // Takes in the markers of the whole document, since a change here can affect numbers beyond the
  // selection.
  RenumberLists();
}
