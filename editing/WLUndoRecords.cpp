// The undo records: each reverses one change step through the steps of the document, which
// record the opposite into the other list.
#include <algorithm>

#include "editing/WLEWLData.h"
#include "editing/WLUndo.h"
#include "engine/WLItem.h"

namespace {

// The bounds are uneven on purpose. An old width equal to DocumentWidth may be the one that set
// it, so losing it counts, while a new width must exceed it. With DocumentWidth 500, 500 to 400
// and 400 to 501 give true, 400 to 500 and 600 to 600 give false.
bool WidthChangeNeedsFull(const TWLEditWLData& d, int Before, int After) {
  return Before != After && (Before >= d.DocumentWidth || After > d.DocumentWidth);
}

// An index outside the document measures as 0, so a record can still be asked after its step
// removed the last item.
int SectionWidthOf(TWLEditWLData& d, int ItemNo) {
  if (ItemNo < 0 || ItemNo >= d.ItemCount()) return 0;
  return d.MinSectionWidth(ItemNo);
}

}  // namespace

TWLUndoInfo::~TWLUndoInfo() = default;

// -1 in both means that the record names no items.
void TWLUndoInfo::GetAffectedRange(int& First, int& Last) const {
  First = -1;
  Last = -1;
}

// A negative LastAffectedItemNo means that the change reached no further than ItemNo.
void TWLUndoItemNoInfo::GetAffectedRange(int& First, int& Last) const {
  First = ItemNo;
  Last = LastAffectedItemNo < 0 ? ItemNo : LastAffectedItemNo;
}

void TWLUndoReformateRange::Undo(TWLEditWLData& Document) {
  Document.StepReformat(ItemNo, LastAffectedItemNo, RootFormat);
}

// ---------------------------------------------------------------- width-tested records

#define WL_WIDTH_TEST(Class, Field)                                               \
  bool Class::NeedsFullFormatBefore(TWLEditWLData& Document) {                    \
    Field = SectionWidthOf(Document, ItemNo);                                     \
    return false;                                                                 \
  }                                                                               \
  bool Class::NeedsFullFormatAfter(TWLEditWLData& Document) {                     \
    return WidthChangeNeedsFull(Document, Field, SectionWidthOf(Document, ItemNo)); \
  }

// In these classes the Before call only stores the old width and answers false; the After call
// compares it with the new one. Before must therefore run ahead of Undo and After behind it, or
// the comparison uses a stale width.
WL_WIDTH_TEST(TWLUndoResizeInfo, SectionWidth)
WL_WIDTH_TEST(TWLUndoChangeTextInfo, SectionWidth)
WL_WIDTH_TEST(TWLUndoDeleteSubstringInfo, SectionWidth)
WL_WIDTH_TEST(TWLUndoInsertSubstringInfo, SectionWidth)
WL_WIDTH_TEST(TWLRedoTypingInfo, SectionWidth)
WL_WIDTH_TEST(TWLUndoStyleNoInfo, SectionWidth)
WL_WIDTH_TEST(TWLUndoExtraIntProperty, SectionWidth)
#undef WL_WIDTH_TEST

void TWLUndoResizeInfo::Undo(TWLEditWLData& Document) { Document.StepResizeControl(ItemNo, OldWidth, OldHeight); }

// Text is handed over, not copied, so the record can be undone once.
void TWLUndoChangeTextInfo::Undo(TWLEditWLData& Document) { Document.StepChangeText(ItemNo, std::move(Text)); }

void TWLUndoDeleteSubstringInfo::Undo(TWLEditWLData& Document) {
  Document.StepInsertSubstring(ItemNo, Position, Text);
}

void TWLUndoInsertSubstringInfo::Undo(TWLEditWLData& Document) {
  Document.StepDeleteSubstring(ItemNo, Position, Length);
}

void TWLUndoStyleNoInfo::Undo(TWLEditWLData& Document) { Document.StepSetStyleNo(ItemNo, OldStyleNo); }

void TWLUndoAssociatedTextStyleNoInfo::Undo(TWLEditWLData& Document) {
  Document.StepSetLinkedTextStyle(ItemNo, OldStyleNo);
}

void TWLUndoExtraIntProperty::Undo(TWLEditWLData& Document) {
  Document.StepSetExtraIntProperty(ItemNo, Prop, OldValue);
}

void TWLUndoExtraStrProperty::Undo(TWLEditWLData& Document) {
  Document.StepSetExtraStrProperty(ItemNo, Prop, OldValue);
}

// ---------------------------------------------------------------- typing

void TWLUndoTypingInfo::Undo(TWLEditWLData& Document) {
  // Each call takes back one character, the last one, so a typed run is undone in steps. With
  // Position 3 and Length 2, at is 4, the bytes start at 3 (6 in a Unicode item), Length drops to
  // 1 and the erased character is recorded with position 5, one past it.
  if (Length <= 0) return;
  const int at = Position + Length - 1;
  const int unit = Document.GetItem(ItemNo)->GetUnicode() ? 2 : 1;
  // The character has to be read before the raw delete, as the redo record needs it.
  std::string ch = Document.GetItemTextRaw(ItemNo).substr(static_cast<size_t>((at - 1) * unit), static_cast<size_t>(unit));
  Document.DeleteTextRaw(ItemNo, at, 1);
  --Length;
  Document.RedoStack.RecordErasedChar(std::move(ch), ItemNo, Position + Length + 1);
}

// The mirror of typing undo: characters come off the end of Text, so the one erased last returns
// first. With Position 5 and two characters left, at is 3; with one left it is 4. Position itself
// stays fixed because the shrinking count moves the insertion point.
void TWLRedoTypingInfo::Undo(TWLEditWLData& Document) {
  const int k = CharCount();
  if (k <= 0) return;
  // The unit size comes from the record, since Text is stored in the form that its Unicode flag
  // describes.
  const int unit = Unicode ? 2 : 1;
  const int at = Position - k;
  std::string ch = Text.substr(Text.size() - static_cast<size_t>(unit));
  Text.resize(Text.size() - static_cast<size_t>(unit));
  Document.InsertTextRaw(ItemNo, at, ch);
  Document.UndoStack.RecordTypedChar(ItemNo, at, Unicode);
}

// ---------------------------------------------------------------- items kept in records

TWLUndoItemInfo::~TWLUndoItemInfo() {
  // After Undo the item belongs to the document, so only an item still held here is freed. A
  // record outside a list has no owner to pass and gives null.
  if (Item) FreeUndoItem(List ? &List->GetOwner() : nullptr, std::move(Item), Text);
}

TWLUndoStringItemListInfo::~TWLUndoStringItemListInfo() {
  TCustomWLData* d = List ? &List->GetOwner() : nullptr;
  // Undo empties Items, so this loop frees only items that never went back to the document.
  for (TWLItemEntry& e : Items) FreeUndoItem(d, std::move(e.Item), e.Text);
}

// Without an explicit end the range includes the item after the restored ones: three items kept
// for index 5 give 5 to 8. The size of Items is part of this, so the answer changes once Undo has
// emptied it.
void TWLUndoItemRangeInfo::GetAffectedRange(int& First, int& Last) const {
  First = FirstItemNo;
  Last = LastAffectedItemNo < 0 ? FirstItemNo + static_cast<int>(Items.size()) : LastAffectedItemNo;
}

// FullFormat is what the insert step answered, so this has a meaning only after Undo. The width
// test catches a restored item that makes its section too wide.
bool TWLUndoDeleteItemInfo::NeedsFullFormatAfter(TWLEditWLData& Document) {
  return FullFormat || SectionWidthOf(Document, ItemNo) > Document.DocumentWidth;
}

void TWLUndoDeleteItemInfo::Undo(TWLEditWLData& Document) {
  // The item must be told before the next line, which gives it away.
  Item->MovingFromUndoList(&Document);
  FullFormat = Document.StepInsertItem(ItemNo, std::move(Text), std::move(Item));
}

// The decision is made before Undo, while both items can be measured: the one in the document and
// the one kept here. With DocumentWidth 500, a section of 450, now 100 and kept 180, the estimate
// is 450 - 100 + 180 = 530, so a full format is needed.
bool TWLUndoModifyItemInfo::NeedsFullFormatBefore(TWLEditWLData& Document) {
  if (!Item || ItemNo >= Document.ItemCount()) return false;
  TWLCanvas* canvas = Document.GetCanvas();
  const TWLScaleRecord& sc = Document.GetScaleRecord();
  const int now = Document.GetItem(ItemNo)->GetMinWidth(sc, canvas, &Document);
  const int kept = Item->GetMinWidth(sc, canvas, &Document);
  if (now == kept) return false;
  const int section = Document.MinSectionWidth(ItemNo);
  return section >= Document.DocumentWidth || section - now + kept > Document.DocumentWidth;
}

void TWLUndoModifyItemInfo::Undo(TWLEditWLData& Document) {
  Item->MovingFromUndoList(&Document);
  Document.StepModifyItem(ItemNo, std::move(Text), std::move(Item));
}

void TWLUndoReplaceItemInfo::Undo(TWLEditWLData& Document) {
  Item->MovingFromUndoList(&Document);
  Document.StepReplaceItem(ItemNo, std::move(Item));
}

bool TWLUndoDeleteItemsInfo::NeedsFullFormatAfter(TWLEditWLData& /*Document*/) { return FullFormat; }

void TWLUndoDeleteItemsInfo::Undo(TWLEditWLData& Document) {
  // The count is taken first because the vector is moved away below.
  const int n = static_cast<int>(Items.size());
  for (TWLItemEntry& e : Items) e.Item->MovingFromUndoList(&Document);
  // The items go in as they are first; the step then works on n items that are already in place.
  // Clearing the moved-from vector leaves nothing for the destructor to free.
  Document.InsertItemsAsIs(FirstItemNo, std::move(Items));
  Items.clear();
  FullFormat = Document.StepInsertItems(FirstItemNo, n);
}

// Undo deletes this item, so its width has to be tested while it is still there. Equality counts,
// as the item may be what holds the document at its width.
bool TWLUndoInsertItemInfo::NeedsFullFormatBefore(TWLEditWLData& Document) {
  return SectionWidthOf(Document, ItemNo) >= Document.DocumentWidth;
}

bool TWLUndoInsertItemInfo::NeedsFullFormatAfter(TWLEditWLData& /*Document*/) { return FullFormat; }

void TWLUndoInsertItemInfo::Undo(TWLEditWLData& Document) { FullFormat = Document.StepDeleteItem(ItemNo); }

// The inserted items alone form the default range: Count 3 at index 5 gives 5 to 7. Count 0 gives
// 5 to 5 instead of a reversed range.
void TWLUndoInsertItemsInfo::GetAffectedRange(int& First, int& Last) const {
  First = ItemNo;
  Last = LastAffectedItemNo < 0 ? ItemNo + std::max(Count - 1, 0) : LastAffectedItemNo;
}

bool TWLUndoInsertItemsInfo::NeedsFullFormatBefore(TWLEditWLData& Document) {
  // An empty range would have its end before its start.
  if (Count <= 0) return false;
  return Document.MinItemsWidth(ItemNo, ItemNo + Count - 1) >= Document.DocumentWidth;
}

bool TWLUndoInsertItemsInfo::NeedsFullFormatAfter(TWLEditWLData& /*Document*/) { return FullFormat; }

void TWLUndoInsertItemsInfo::Undo(TWLEditWLData& Document) {
  FullFormat = Document.StepDeleteItems(ItemNo, ItemNo + Count - 1);
}

// ---------------------------------------------------------------- flags and paragraphs

void TWLUndoNewLineInfo::Undo(TWLEditWLData& Document) {
  // Only the paragraph record passes an old paragraph number and keeps the answer for the
  // formatting; the line and page break records pass -1 and ignore it.
  FullFormat = Document.SetFlagsStep(ItemNo, OldFlags, OldParaNo, wluaNewLine);
}

void TWLUndoBRInfo::Undo(TWLEditWLData& Document) { Document.SetFlagsStep(ItemNo, OldFlags, -1, wluaLineBreak); }

void TWLUndoPageBreakInfo::Undo(TWLEditWLData& Document) {
  Document.SetFlagsStep(ItemNo, OldFlags, -1, wluaPageBreak);
}

void TWLUndoParaListInfo::Undo(TWLEditWLData& Document) { FullFormat = Document.StepSetParaNos(FirstItemNo, List); }

// List holds one entry per item from FirstItemNo on: four entries from 2 give 2 to 5, and an empty
// list gives FirstItemNo alone.
void TWLUndoParaListInfo::GetAffectedRange(int& First, int& Last) const {
  First = FirstItemNo;
  Last = FirstItemNo + std::max(static_cast<int>(List.size()) - 1, 0);
}

// ---------------------------------------------------------------- tags and checkpoints

void TWLUndoTagInfo::Undo(TWLEditWLData& Document) { Document.StepSetTag(ItemNo, std::move(OldTag)); }

void TWLUndoAddCPInfo::Undo(TWLEditWLData& Document) { Document.StepDeleteCheckpoint(ItemNo); }

void TWLUndoDeleteCPInfo::Undo(TWLEditWLData& Document) {
  Document.StepAddCheckpoint(ItemNo, std::move(Checkpoint));
}

// ---------------------------------------------------------------- item properties

bool TWLUndoModifyItemProps::NeedsFullFormatBefore(TWLEditWLData& Document) {
  // The same condition guards the After call, so RememberedWidth is never read there without
  // having been set here.
  if (!(AffectsSize && AffectsWidth)) return false;
  RememberedWidth = SectionWidthOf(Document, ItemNo);
  return RememberedWidth >= Document.DocumentWidth;
}

bool TWLUndoModifyItemProps::NeedsFullFormatAfter(TWLEditWLData& Document) {
  if (!(AffectsSize && AffectsWidth)) return false;
  const int now = SectionWidthOf(Document, ItemNo);
  // A section that shrank from the full width was already reported by the Before call, so only a
  // new excess is left to find.
  return now != RememberedWidth && now > Document.DocumentWidth;
}

std::unique_ptr<TWLUndoModifyItemProps> TWLUndoModifyItemProps::NewOpposite() const {
  return std::make_unique<TWLUndoModifyItemProps>();
}

// An override must call this first and then add its own fields. It casts Opposite to its own
// class, which holds only if NewOpposite is overridden to create that class.
void TWLUndoModifyItemProps::SetOppositeProps(TWLUndoModifyItemProps& Opposite) const {
  Opposite.Action = Action;
  Opposite.ItemNo = ItemNo;
  Opposite.LastAffectedItemNo = LastAffectedItemNo;
  Opposite.AffectsWidth = AffectsWidth;
  Opposite.AffectsSize = AffectsSize;
  Opposite.SubObject = SubObject;
}

// The opposite is made before the change so that ApplyUndo can store the current values in it
// while they still exist. It is filed only after the change is done.
void TWLUndoModifyItemProps::Undo(TWLEditWLData& Document) {
  std::unique_ptr<TWLUndoModifyItemProps> opposite = NewOpposite();
  SetOppositeProps(*opposite);
  ApplyUndo(Document, *opposite);
  Document.AddUndoRecord(std::move(opposite));
}

std::unique_ptr<TWLUndoModifyItemProps> TWLUndoModifyItemTerminator::NewOpposite() const {
  return std::make_unique<TWLUndoModifyItemTerminator>();
}

void TWLUndoModifyItemTerminator::SetOppositeProps(TWLUndoModifyItemProps& Opposite) const {
  TWLUndoModifyItemProps::SetOppositeProps(Opposite);
  // The opposite records are met in reverse order, so the end of a group becomes its start.
  static_cast<TWLUndoModifyItemTerminator&>(Opposite).Opening = !Opening;
}

std::unique_ptr<TWLUndoModifyItemProps> TWLUndoModifyItemIntProperty::NewOpposite() const {
  return std::make_unique<TWLUndoModifyItemIntProperty>();
}

void TWLUndoModifyItemIntProperty::SetOppositeProps(TWLUndoModifyItemProps& Opposite) const {
  TWLUndoModifyItemProps::SetOppositeProps(Opposite);
  auto& o = static_cast<TWLUndoModifyItemIntProperty&>(Opposite);
  o.PropertyName = PropertyName;
  o.Holder = Holder;
}

void TWLUndoModifyItemIntProperty::ApplyUndo(TWLEditWLData& /*Document*/, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoModifyItemIntProperty&>(Opposite);
  if (!Holder) return;
  int current = 0;
  Holder->GetIntProperty(PropertyName, current);
  // The value about to be overwritten is what the opposite has to restore.
  o.OldValue = current;
  Holder->BeginPropertyChange();
  Holder->SetIntProperty(PropertyName, OldValue);
  Holder->EndPropertyChange();
}

std::unique_ptr<TWLUndoModifyItemProps> TWLUndoModifyItemIntProperties::NewOpposite() const {
  return std::make_unique<TWLUndoModifyItemIntProperties>();
}

void TWLUndoModifyItemIntProperties::SetOppositeProps(TWLUndoModifyItemProps& Opposite) const {
  TWLUndoModifyItemProps::SetOppositeProps(Opposite);
  static_cast<TWLUndoModifyItemIntProperties&>(Opposite).Holder = Holder;
}

void TWLUndoModifyItemIntProperties::ApplyUndo(TWLEditWLData& /*Document*/, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoModifyItemIntProperties&>(Opposite);
  if (!Holder) return;
  o.OldValues.clear();
  // One bracket surrounds the whole set, so the holder sees a single property change. Inside it,
  // each old value is read before its new one is written.
  Holder->BeginPropertyChange();
  for (const auto& [name, value] : OldValues) {
    int current = 0;
    Holder->GetIntProperty(name, current);
    o.OldValues.emplace_back(name, current);
    Holder->SetIntProperty(name, value);
  }
  Holder->EndPropertyChange();
}

// ---------------------------------------------------------------- composite

TWLCompositeUndo::~TWLCompositeUndo() = default;

// The composite outlives one Undo call: InnerList does the undoing, and the record is spent when
// that list is missing or empty.
bool TWLCompositeUndo::IsUsedUp() const { return !InnerList || InnerList->Count() == 0; }

void TWLCompositeUndo::Undo(TWLEditWLData& /*Document*/) {
  if (InnerList && InnerList->Count() > 0) InnerList->Undo();
}
