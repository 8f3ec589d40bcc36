// The change steps: every change of the document passes through one of them, and each records
// the record that reverses it in the list of the current undo target.
#include <algorithm>

#include "editing/WLEWLData.h"
#include "engine/WLItem.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"

namespace {

// Carries out single changes on the item list and prepares their undo. A typical step measures the
// minimum width, alters the item, measures again, stores the old state in a record and reports to
// NoteStep whether the whole document needs formatting and by how much the item count changed. The
// same verdict is returned to the caller. Steps that take an object out of the document hand it to
// the undo list, or free it if there is no list. The steps neither open undo groups nor format, so
// callers have to do both around them.
constexpr const char* kCheckpointError = "Checkpoint error";
constexpr const char* kUndoError = "Undo error";

// Fills the fields shared by records about one item. Records that use FirstItemNo instead are
// built by hand in StepDeleteItems and StepSetParaNos.
template <class T>
std::unique_ptr<T> MakeRecord(TWLUndoAction Action, int ItemNo) {
  auto r = std::make_unique<T>();
  r->Action = Action;
  r->ItemNo = ItemNo;
  return r;
}

}  // namespace

// The tests differ on purpose: an item exactly as wide as the document may be the one that set its
// width, so shrinking it matters, while growing up to that width does not. With a DocumentWidth of
// 500, 500 to 450 gives true and 450 to 500 gives false.
bool TWLEditWLData::WidthTest(int Before, int After) const {
  return Before != After && (Before >= DocumentWidth || After > DocumentWidth);
}

// Counts characters as item offsets do, not bytes: a Unicode item with 6 stored bytes has length
// 3.
int TWLEditWLData::ItemTextLength(int ItemNo) const {
  const std::string& t = GetItemTextRaw(ItemNo);
  return GetItem(ItemNo)->GetUnicode() ? static_cast<int>(t.size() / 2) : static_cast<int>(t.size());
}

// Index is 1-based and counts units, so Index 3 in a Unicode item is byte offset 4. Nothing is
// checked or recorded here; StepInsertSubstring does both.
void TWLEditWLData::InsertTextRaw(int ItemNo, int Index, std::string_view Text) {
  TCustomWLItemInfo* item = GetItem(ItemNo);
  const int unit = item->GetUnicode() ? 2 : 1;
  std::string& s = Items()[static_cast<size_t>(ItemNo)].Text;
  // Announced while s still holds the text from before the change.
  ItemAction(wliaTextModifying, item, s, ItemNo);
  s.insert(static_cast<size_t>((Index - 1) * unit), Text);
  item->AdjustWordPaintersOnInsert(Index, static_cast<int>(Text.size()) / unit);
}

// Count is in units as well: Index 2 and Count 3 in a Unicode item erase 6 bytes from byte 2. The
// caller must have checked the range and saved the text.
void TWLEditWLData::DeleteTextRaw(int ItemNo, int Index, int Count) {
  TCustomWLItemInfo* item = GetItem(ItemNo);
  const int unit = item->GetUnicode() ? 2 : 1;
  std::string& s = Items()[static_cast<size_t>(ItemNo)].Text;
  ItemAction(wliaTextModifying, item, s, ItemNo);
  s.erase(static_cast<size_t>((Index - 1) * unit), static_cast<size_t>(Count * unit));
  item->AdjustWordPaintersOnDelete(Index, Count);
}

// ---------------------------------------------------------------- items

bool TWLEditWLData::StepInsertItem(int Index, std::string Text, std::unique_ptr<TCustomWLItemInfo> Item) {
  // Item is moved into the list below, so this pointer is what reaches the object afterwards; the
  // list owns it.
  TCustomWLItemInfo* raw = Item.get();
  ItemAction(wliaInserting, raw, Text, Index);
  raw->Inserting(this, Text);
  // A new item has no place in the layout yet, and a number left from an earlier one would point
  // at a foreign draw item.
  raw->DrawItemNo = -1;
  InsertItemAsIs(Index, std::move(Text), std::move(Item));
  raw->Inserted(this, Index);
  ItemAction(wliaInserted, raw, Items()[static_cast<size_t>(Index)].Text, Index);
  const bool full = MinSectionWidth(Index) > DocumentWidth;
  Record(MakeRecord<TWLUndoInsertItemInfo>(wluaInsertItem, Index));
  NoteStep(full, 1);
  return full;
}

// The items must already be in the list; this step only measures them and makes the insertion
// undoable as one record.
bool TWLEditWLData::StepInsertItems(int First, int Count) {
  if (Count <= 0) return false;
  const bool full = MinItemsWidth(First, First + Count - 1) > DocumentWidth;
  auto r = MakeRecord<TWLUndoInsertItemsInfo>(wluaInsertItems, First);
  r->Count = Count;
  Record(std::move(r));
  NoteStep(full, Count);
  return full;
}

bool TWLEditWLData::StepDeleteItem(int ItemNo) {
  // Measured while the item is still in the list. Equality counts, because this item may be the
  // one that set the document width.
  const bool full = MinSectionWidth(ItemNo) >= DocumentWidth;
  TWLItemEntry e = ExtractItem(ItemNo);
  ItemAction(wliaMovingToUndoList, e.Item.get(), e.Text, ItemNo);
  e.Item->MovingToUndoList(this);
  // Ownership of the object and its text goes to the record; without a target list they are
  // released at once.
  if (TWLUndoList* l = GetUndoTargetList()) {
    auto r = MakeRecord<TWLUndoDeleteItemInfo>(wluaDeleteItem, ItemNo);
    r->Text = std::move(e.Text);
    r->Item = std::move(e.Item);
    l->AddRecord(std::move(r));
  } else {
    FreeUndoItem(this, std::move(e.Item), e.Text);
  }
  NoteStep(full, -1);
  return full;
}

bool TWLEditWLData::StepDeleteItems(int First, int Last) {
  if (Last < First) return false;
  const bool full = MinItemsWidth(First, Last) >= DocumentWidth;
  TWLItemList list = ExtractItems(First, Last - First + 1);
  // The items have left the list, so each is announced under its former number: with First 4, the
  // entry at i = 2 is item 6.
  for (size_t i = 0; i < list.size(); ++i) {
    ItemAction(wliaMovingToUndoList, list[i].Item.get(), list[i].Text, First + static_cast<int>(i));
    list[i].Item->MovingToUndoList(this);
  }
  if (TWLUndoList* l = GetUndoTargetList()) {
    auto r = std::make_unique<TWLUndoDeleteItemsInfo>();
    r->Action = wluaDeleteItems;
    r->FirstItemNo = First;
    r->LastItemNo = Last;
    r->Items = std::move(list);
    l->AddRecord(std::move(r));
  } else {
    for (TWLItemEntry& e : list) FreeUndoItem(this, std::move(e.Item), e.Text);
  }
  // The change in count is negative: First 3 and Last 5 report -3.
  NoteStep(full, -(Last - First + 1));
  return full;
}

// ---------------------------------------------------------------- text

bool TWLEditWLData::StepInsertSubstring(int ItemNo, int Index, std::string_view Text) {
  const int unit = GetItem(ItemNo)->GetUnicode() ? 2 : 1;
  // Index may be one past the end, which appends. For a Unicode item an odd number of bytes would
  // split a character, so it is refused before anything changes.
  if (Index < 1 || Index > ItemTextLength(ItemNo) + 1 || Text.size() % static_cast<size_t>(unit) != 0)
    throw EWordloomError(kUndoError);
  if (Text.empty()) return false;
  const int before = MinSectionWidth(ItemNo);
  InsertTextRaw(ItemNo, Index, Text);
  const bool full = WidthTest(before, MinSectionWidth(ItemNo));
  auto r = MakeRecord<TWLUndoInsertSubstringInfo>(wluaInsertSubstring, ItemNo);
  r->Position = Index;
  r->Length = static_cast<int>(Text.size()) / unit;
  Record(std::move(r));
  NoteStep(full, 0);
  return full;
}

bool TWLEditWLData::StepDeleteSubstring(int ItemNo, int Index, int Count) {
  const int len = ItemTextLength(ItemNo);
  if (Count <= 0) return false;
  // With 5 characters, Index 4 and Count 2 end at 5 and pass, while Count 3 ends at 6 and throws.
  // A Count of zero or less has already returned, whatever the Index.
  if (Index < 1 || Index + Count - 1 > len) throw EWordloomError(kUndoError);
  const int unit = GetItem(ItemNo)->GetUnicode() ? 2 : 1;
  const int before = MinSectionWidth(ItemNo);
  // Copied in the item's own storage form before the erase, so that undo can put the same bytes
  // back.
  std::string removed =
      GetItemTextRaw(ItemNo).substr(static_cast<size_t>((Index - 1) * unit), static_cast<size_t>(Count * unit));
  DeleteTextRaw(ItemNo, Index, Count);
  const bool full = WidthTest(before, MinSectionWidth(ItemNo));
  auto r = MakeRecord<TWLUndoDeleteSubstringInfo>(wluaDeleteSubstring, ItemNo);
  r->Position = Index;
  r->Text = std::move(removed);
  Record(std::move(r));
  NoteStep(full, 0);
  return full;
}

// Text must already be in the storage form of the item, as ChangeItemText prepares it; no
// conversion happens here.
bool TWLEditWLData::StepChangeText(int ItemNo, std::string Text) {
  TCustomWLItemInfo* item = GetItem(ItemNo);
  const int before = MinSectionWidth(ItemNo);
  std::string& s = Items()[static_cast<size_t>(ItemNo)].Text;
  ItemAction(wliaTextModifying, item, s, ItemNo);
  std::string old = std::move(s);
  s = std::move(Text);
  // The word painters refer to positions in the old text, and a full replacement gives no offset
  // to shift them by.
  item->ClearWordPainters();
  const bool full = WidthTest(before, MinSectionWidth(ItemNo));
  auto r = MakeRecord<TWLUndoChangeTextInfo>(wluaChangeText, ItemNo);
  r->Text = std::move(old);
  Record(std::move(r));
  NoteStep(full, 0);
  return full;
}

// ---------------------------------------------------------------- flags and paragraphs

bool TWLEditWLData::SetFlagsStep(int ItemNo, TWLItemFlags Flags, int ParaNo, TWLUndoAction Action) {
  TCustomWLItemInfo* item = GetItem(ItemNo);
  const int before = MinSectionWidth(ItemNo);
  const TWLItemFlags oldFlags = item->ItemFlags;
  const int oldPara = item->ParaNo;
  item->ItemFlags = Flags;
  // A negative ParaNo keeps the paragraph number, as line and page break steps want.
  if (ParaNo >= 0) item->ParaNo = ParaNo;
  // Only a change in how the item starts its line can call for full formatting; a change of the
  // page break flag alone gives false.
  const bool full = (oldFlags & (wlifContinuesPara | wlifLineBreak)) != (Flags & (wlifContinuesPara | wlifLineBreak)) &&
                    WidthTest(before, MinSectionWidth(ItemNo));
  // Each record keeps all the old flags, because a step may clear others besides the one it is
  // named for. Only the new-line record needs the old paragraph number, since the other two steps
  // pass -1.
  switch (Action) {
    case wluaNewLine: {
      auto r = MakeRecord<TWLUndoNewLineInfo>(Action, ItemNo);
      r->OldContinuesPara = (oldFlags & wlifContinuesPara) != 0;
      r->OldFlags = oldFlags;
      r->OldParaNo = oldPara;
      Record(std::move(r));
      break;
    }
    case wluaLineBreak: {
      auto r = MakeRecord<TWLUndoBRInfo>(Action, ItemNo);
      r->OldLineBreak = (oldFlags & wlifLineBreak) != 0;
      r->OldFlags = oldFlags;
      Record(std::move(r));
      break;
    }
    default: {
      auto r = MakeRecord<TWLUndoPageBreakInfo>(wluaPageBreak, ItemNo);
      r->OldPageBreak = (oldFlags & wlifPageBreakBefore) != 0;
      r->OldFlags = oldFlags;
      Record(std::move(r));
      break;
    }
  }
  NoteStep(full, 0);
  return full;
}

// An item that continues a paragraph can hold neither a page break nor a line break, so both are
// cleared and ParaNo is ignored. An item that starts a paragraph keeps its page break.
bool TWLEditWLData::StepSetParagraphStart(int ItemNo, bool Continues, int ParaNo) {
  TWLItemFlags f = GetItem(ItemNo)->ItemFlags;
  if (Continues) f = static_cast<TWLItemFlags>((f | wlifContinuesPara) & ~(wlifPageBreakBefore | wlifLineBreak));
  else f = static_cast<TWLItemFlags>(f & ~(wlifContinuesPara | wlifLineBreak));
  return SetFlagsStep(ItemNo, f, Continues ? -1 : ParaNo, wluaNewLine);
}

bool TWLEditWLData::StepSetLineBreak(int ItemNo, bool BR) {
  TCustomWLItemInfo* item = GetItem(ItemNo);
  TWLItemFlags f = item->ItemFlags;
  // Full-line items never take a line break.
  if (BR && item->QueryFlag(wliqFullLine)) return false;
  // Removing the break does not set wlifContinuesPara again, so the item then starts a paragraph
  // instead of rejoining the one before.
  if (BR) f = static_cast<TWLItemFlags>((f | wlifLineBreak) & ~wlifContinuesPara);
  else f = static_cast<TWLItemFlags>(f & ~wlifLineBreak);
  return SetFlagsStep(ItemNo, f, -1, wluaLineBreak);
}

bool TWLEditWLData::StepSetPageBreak(int ItemNo, bool PageBreak) {
  // After a list marker, the marker is what begins the line, so it takes the flag: for item 7 with
  // its marker at 6, item 6 is changed and recorded.
  int target = ItemNo;
  if (ItemNo > 0 && GetItem(ItemNo - 1)->StyleNo == wlkListMarker && GetItem(ItemNo)->GetContinuesPara())
    target = ItemNo - 1;
  TCustomWLItemInfo* item = GetItem(target);
  // A page break can't fall inside a line, so such a request ends without a record.
  if (PageBreak && item->GetContinuesPara()) return false;
  TWLItemFlags f = item->ItemFlags;
  if (PageBreak) f = static_cast<TWLItemFlags>((f | wlifPageBreakBefore) & ~(wlifContinuesPara | wlifLineBreak));
  else f = static_cast<TWLItemFlags>(f & ~wlifPageBreakBefore);
  return SetFlagsStep(target, f, -1, wluaPageBreak);
}

// Gives each item its own number, one entry per item from First on: First 4 with three entries
// covers items 4 to 6. The old numbers are saved in the same order, so one record restores the
// range.
bool TWLEditWLData::StepSetParaNos(int First, const std::vector<int>& ParaNos) {
  if (ParaNos.empty()) return false;
  const int last = First + static_cast<int>(ParaNos.size()) - 1;
  const int before = MinItemsWidth(First, last);
  auto r = std::make_unique<TWLUndoParaListInfo>();
  r->Action = wluaParaNo;
  r->FirstItemNo = First;
  r->List.reserve(ParaNos.size());
  for (int i = First; i <= last; ++i) {
    TCustomWLItemInfo* item = GetItem(i);
    r->List.push_back(item->ParaNo);
    item->ParaNo = ParaNos[static_cast<size_t>(i - First)];
  }
  const bool full = WidthTest(before, MinItemsWidth(First, last));
  Record(std::move(r));
  NoteStep(full, 0);
  return full;
}

bool TWLEditWLData::StepSetParaNo(int First, int Last, int ParaNo) {
  if (Last < First) return false;
  return StepSetParaNos(First, std::vector<int>(static_cast<size_t>(Last - First + 1), ParaNo));
}

// ---------------------------------------------------------------- styles, tags, checkpoints

bool TWLEditWLData::StepSetStyleNo(int ItemNo, int StyleNo) {
  TCustomWLItemInfo* item = GetItem(ItemNo);
  const int before = MinSectionWidth(ItemNo);
  const int old = item->StyleNo;
  item->StyleNo = StyleNo;
  // Follows the new StyleNo, from which the text style is worked out. The stored text is not
  // converted here, so a caller that crosses between 8-bit and Unicode styles must change the text
  // with a step of its own.
  item->SetUnicode(IsUnicodeStyle(GetActualTextStyle(ItemNo)));
  const bool full = WidthTest(before, MinSectionWidth(ItemNo));
  auto r = MakeRecord<TWLUndoStyleNoInfo>(wluaStyleNo, ItemNo);
  r->OldStyleNo = old;
  Record(std::move(r));
  NoteStep(full, 0);
  return full;
}

bool TWLEditWLData::StepSetLinkedTextStyle(int ItemNo, int StyleNo) {
  TCustomWLItemInfo* item = GetItem(ItemNo);
  // The linked style can alter the item's width, so it is measured on both sides like a style
  // change.
  const int before = MinSectionWidth(ItemNo);
  const int old = item->GetLinkedTextStyle();
  item->SetLinkedTextStyle(StyleNo);
  const bool full = WidthTest(before, MinSectionWidth(ItemNo));
  auto r = MakeRecord<TWLUndoAssociatedTextStyleNoInfo>(wluaLinkedTextStyle, ItemNo);
  r->OldStyleNo = old;
  Record(std::move(r));
  NoteStep(full, 0);
  return full;
}

bool TWLEditWLData::StepSetTag(int ItemNo, std::string Tag) {
  auto r = MakeRecord<TWLUndoTagInfo>(wluaTag, ItemNo);
  // The old tag has to be read before SetItemTag replaces it. Tags don't affect layout, so the
  // step returns false.
  r->OldTag = GetItemTag(ItemNo);
  SetItemTag(ItemNo, std::move(Tag));
  Record(std::move(r));
  NoteStep(false, 0);
  return false;
}

bool TWLEditWLData::StepAddCheckpoint(int ItemNo, std::unique_ptr<TWLCPInfo> Checkpoint) {
  // An item holds at most one checkpoint. Both errors are raised before the document or the undo
  // list is touched.
  if (!Checkpoint || GetItem(ItemNo)->Checkpoint) throw EWordloomError(kCheckpointError);
  SetItemCheckpoint(ItemNo, std::move(Checkpoint));
  Record(MakeRecord<TWLUndoAddCPInfo>(wluaAddCheckpoint, ItemNo));
  NoteStep(false, 0);
  return false;
}

bool TWLEditWLData::StepDeleteCheckpoint(int ItemNo) {
  const TWLCPInfo* cp = GetItem(ItemNo)->Checkpoint.get();
  if (!cp) throw EWordloomError(kCheckpointError);
  // The record gets a copy made before RemoveCheckpoint; cp must not be used after that call.
  auto kept = std::make_unique<TWLCPInfo>();
  kept->Assign(*cp);
  RemoveCheckpoint(ItemNo);
  auto r = MakeRecord<TWLUndoDeleteCPInfo>(wluaDeleteCheckpoint, ItemNo);
  r->Checkpoint = std::move(kept);
  Record(std::move(r));
  NoteStep(false, 0);
  return false;
}

// ---------------------------------------------------------------- item objects

namespace {

// Moves the checkpoint of the item at ItemNo onto Next (both in the same slot in turn).
std::unique_ptr<TWLCPInfo> TakeCheckpointCopy(TCustomWLData& d, int ItemNo) {
  const TWLCPInfo* cp = d.GetItem(ItemNo)->Checkpoint.get();
  if (!cp) return nullptr;
  auto copy = std::make_unique<TWLCPInfo>();
  copy->Assign(*cp);
  d.RemoveCheckpoint(ItemNo);
  return copy;
}

}  // namespace

// Swaps the object and the name in the same slot, so item numbers stay as they are. The checkpoint
// belongs to the position and not to the object: it is taken off first and set again once the new
// object is in place.
bool TWLEditWLData::StepModifyItem(int ItemNo, std::string Name, std::unique_ptr<TCustomWLItemInfo> Item) {
  const int before = MinSectionWidth(ItemNo);
  std::unique_ptr<TWLCPInfo> cp = TakeCheckpointCopy(*this, ItemNo);
  TWLItemEntry& e = Items()[static_cast<size_t>(ItemNo)];
  // The new object takes over the link to its draw item, which keeps the layout usable when the
  // caller cancels the reformat, as ChangePictureInfo does for a picture of equal size.
  Item->DrawItemNo = e.Item->DrawItemNo.Get();
  std::unique_ptr<TCustomWLItemInfo> old = std::move(e.Item);
  std::string oldName = std::move(e.Text);
  e.Item = std::move(Item);
  e.Text = std::move(Name);
  if (cp) SetItemCheckpoint(ItemNo, std::move(cp));
  ItemAction(wliaMovingToUndoList, old.get(), oldName, ItemNo);
  old->MovingToUndoList(this);
  const bool full = WidthTest(before, MinSectionWidth(ItemNo));
  // From here the record owns the old object; without a target list it is freed, so callers must
  // not keep references to it.
  if (TWLUndoList* l = GetUndoTargetList()) {
    auto r = MakeRecord<TWLUndoModifyItemInfo>(wluaModifyItem, ItemNo);
    r->Item = std::move(old);
    r->Text = std::move(oldName);
    l->AddRecord(std::move(r));
  } else {
    FreeUndoItem(this, std::move(old), oldName);
  }
  NoteStep(full, 0);
  return full;
}

// Differs from StepModifyItem in that the name stays in the slot, and the record gets a copy of
// it. It serves changes of the item's class, such as picture to hot picture.
bool TWLEditWLData::StepReplaceItem(int ItemNo, std::unique_ptr<TCustomWLItemInfo> Item) {
  std::string name = GetItemTextRaw(ItemNo);
  const int before = MinSectionWidth(ItemNo);
  std::unique_ptr<TWLCPInfo> cp = TakeCheckpointCopy(*this, ItemNo);
  TWLItemEntry& e = Items()[static_cast<size_t>(ItemNo)];
  Item->DrawItemNo = e.Item->DrawItemNo.Get();
  std::unique_ptr<TCustomWLItemInfo> old = std::move(e.Item);
  e.Item = std::move(Item);
  if (cp) SetItemCheckpoint(ItemNo, std::move(cp));
  ItemAction(wliaMovingToUndoList, old.get(), name, ItemNo);
  old->MovingToUndoList(this);
  const bool full = WidthTest(before, MinSectionWidth(ItemNo));
  if (TWLUndoList* l = GetUndoTargetList()) {
    auto r = MakeRecord<TWLUndoReplaceItemInfo>(wluaReplaceItem, ItemNo);
    r->Item = std::move(old);
    r->Text = name;
    l->AddRecord(std::move(r));
  } else {
    FreeUndoItem(this, std::move(old), name);
  }
  NoteStep(full, 0);
  return full;
}

bool TWLEditWLData::StepResizeControl(int ItemNo, int Width, int Height) {
  auto* item = dynamic_cast<TWLControlItemInfo*>(GetItem(ItemNo));
  if (!item || !item->Control) throw EWordloomError("Can't get or set this kind of information for this item");
  const int before = MinSectionWidth(ItemNo);
  auto r = MakeRecord<TWLUndoResizeInfo>(wluaResizeControl, ItemNo);
  // The old size must be read before SetBounds, as the control is resized in place and no copy of
  // it exists.
  r->OldWidth = item->Control->Width();
  r->OldHeight = item->Control->Height();
  item->Control->SetBounds(0, 0, Width, Height);
  const bool full = WidthTest(before, MinSectionWidth(ItemNo));
  Record(std::move(r));
  NoteStep(full, 0);
  return full;
}

bool TWLEditWLData::StepSetExtraIntProperty(int ItemNo, TWLExtraItemProperty Prop, int Value) {
  int old = 0;
  // An item without this property is left unchanged, with no record and no NoteStep.
  if (!GetItemExtraIntProperty(ItemNo, Prop, old)) return false;
  // Integer properties may change the size of the item, so the width is compared, unlike in
  // StepSetExtraStrProperty.
  const int before = MinSectionWidth(ItemNo);
  SetItemExtraIntProperty(ItemNo, Prop, Value);
  const bool full = WidthTest(before, MinSectionWidth(ItemNo));
  auto r = MakeRecord<TWLUndoExtraIntProperty>(wluaExtraIntProperty, ItemNo);
  r->Prop = Prop;
  r->OldValue = old;
  Record(std::move(r));
  NoteStep(full, 0);
  return full;
}

bool TWLEditWLData::StepSetExtraStrProperty(int ItemNo, TWLExtraItemStrProperty Prop, const std::string& Value) {
  std::string old;
  if (!GetItemExtraStrProperty(ItemNo, Prop, old)) return false;
  SetItemExtraStrProperty(ItemNo, Prop, Value);
  auto r = MakeRecord<TWLUndoExtraStrProperty>(wluaExtraStrProperty, ItemNo);
  r->Prop = Prop;
  r->OldValue = std::move(old);
  Record(std::move(r));
  NoteStep(false, 0);
  return false;
}

// Changes nothing in the document and skips NoteStep; it only leaves the range in the undo list,
// so that undoing knows which items to format.
void TWLEditWLData::StepReformat(int First, int Last, bool RootFormat) {
  auto r = MakeRecord<TWLUndoReformateRange>(wluaReformat, First);
  r->LastAffectedItemNo = Last;
  r->RootFormat = RootFormat;
  Record(std::move(r));
}
