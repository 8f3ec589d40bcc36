// The undo list: groups, typing records that extend, and running a group on the document.
#include "editing/WLUndo.h"

#include <algorithm>
#include <climits>

#include "editing/WLEWLData.h"
#include "engine/WLItem.h"
#include "layout/WLSelection.h"

namespace {
constexpr const char* kEmptyList = "Can't modify empty undo list";
constexpr const char* kIncorrectAdding = "Incorrect adding into undo list";
constexpr const char* kBufferEmpty = "Undo buffer is empty";
}  // namespace

void FreeUndoItem(TCustomWLData* Document, std::unique_ptr<TCustomWLItemInfo> Item, std::string& Text) {
  if (!Item) return;
  if (Document) Document->ItemAction(wliaDestroying, Item.get(), Text, -1);
  Item->ClearWordPainters();
  Item->Tag.clear();
  Item->Checkpoint.reset();
  Item.reset();
}

TWLUndoList::TWLUndoList(TWLEditWLData& Owner) : FOwner(Owner) {}

TWLUndoList::~TWLUndoList() { Clear(); }

bool TWLUndoList::IsRedoList() const { return this == &FOwner.RedoStack; }

void TWLUndoList::SetUndoLimit(int Value) {
  FUndoLimit = Value;
  if (Value == 0) {
    Clear();
    return;
  }
  if (Value > 0)
    while (Count() > Value) FGroups.erase(FGroups.begin());
}

void TWLUndoList::Clear() {
  // Newest first: a record may refer to what older ones kept.
  while (!FGroups.empty()) FGroups.pop_back();
}

void TWLUndoList::DropLast() {
  if (!FGroups.empty()) FGroups.pop_back();
}

bool TWLUndoList::BeginGroup(TWLUndoKind Kind, int CaretItemIndex, int CaretItemOffset) {
  if (FUndoLimit == 0) {
    FOwner.UndoTarget = 0;
    return false;
  }
  const int target = IsRedoList() ? 2 : 1;
  if (GroupModeCount > 0 && !FGroups.empty() && !FGroups.back()->IsTypingGroup()) {
    FOwner.UndoTarget = target;
    return true;
  }
  // An empty last group gives way to the new one and passes on its caret (removed before
  // trimming, so that it does not cost a real group its place).
  if (!FGroups.empty() && FGroups.back()->Records.empty()) {
    CaretItemIndex = FGroups.back()->CaretItemNo;
    CaretItemOffset = FGroups.back()->CaretOffset;
    FGroups.pop_back();
  }
  if (FUndoLimit > 0)
    while (Count() >= FUndoLimit) FGroups.erase(FGroups.begin());
  auto g = std::make_unique<TWLUndoInfos>();
  g->UndoKind = Kind;
  g->CaretItemNo = CaretItemIndex;
  g->CaretOffset = CaretItemOffset;
  FGroups.push_back(std::move(g));
  FOwner.UndoTarget = target;
  return true;
}

void TWLUndoList::AddRecord(std::unique_ptr<TWLUndoInfo> Record) {
  if (FGroups.empty()) throw EWordloomError(kEmptyList);
  TWLUndoInfos& g = *FGroups.back();
  if (g.IsTypingGroup()) throw EWordloomError(kIncorrectAdding);
  Record->List = this;
  g.Records.push_back(std::move(Record));
}

void TWLUndoList::EndGroup() {
  if (GroupModeCount == 0 && !FGroups.empty() && FGroups.back()->Records.empty()) FGroups.pop_back();
}

TWLUndoInfo* TWLUndoList::LastGroupFirstRecord() {
  if (!FGroups.empty() && FGroups.back()->Records.empty()) FGroups.pop_back();
  if (FGroups.empty() || FGroups.back()->Records.empty()) return nullptr;
  return FGroups.back()->Records.front().get();
}

bool TWLUndoList::BeginTypingGroup(int ItemNo, int Position) {
  const int keepMode = GroupModeCount;
  GroupModeCount = 0;
  BeginGroup(ukTyping, ItemNo, Position);
  GroupModeCount = keepMode;
  return !FGroups.empty();
}

void TWLUndoList::RecordTypedChar(int ItemNo, int Position, bool Unicode) {
  if (FUndoLimit == 0) return;
  auto* t = dynamic_cast<TWLUndoTypingInfo*>(LastGroupFirstRecord());
  if (t && t->ItemNo == ItemNo && Position == t->Position + t->Length) {
    ++t->Length;
    ++FGroups.back()->CaretOffset;
    return;
  }
  if (!BeginTypingGroup(ItemNo, Position)) return;
  auto r = std::make_unique<TWLUndoTypingInfo>();
  r->Action = wluaTyping;
  r->List = this;
  r->ItemNo = ItemNo;
  r->Position = Position;
  r->Length = 1;
  r->Unicode = Unicode;
  FGroups.back()->Records.push_back(std::move(r));
}

void TWLUndoList::RecordErasedChar(std::string Text, int ItemNo, int Position) {
  if (FUndoLimit == 0) return;
  auto* t = dynamic_cast<TWLRedoTypingInfo*>(LastGroupFirstRecord());
  if (t && t->ItemNo == ItemNo && t->Position - t->CharCount() == Position) {
    t->Text += Text;
    --FGroups.back()->CaretOffset;
    return;
  }
  if (!BeginTypingGroup(ItemNo, Position)) return;
  auto r = std::make_unique<TWLRedoTypingInfo>();
  r->Action = wluaRedoTyping;
  r->List = this;
  r->ItemNo = ItemNo;
  r->Position = Position;
  r->Unicode = Text.size() == 2;
  r->Text = std::move(Text);
  FGroups.back()->Records.push_back(std::move(r));
}

void TWLUndoList::Undo() {
  if (FGroups.empty()) throw EWordloomError(kBufferEmpty);
  TWLUndoInfos* g = FGroups.back().get();
  const bool typing = g->IsTypingGroup();
  const bool redoTyping = typing && dynamic_cast<TWLRedoTypingInfo*>(g->Records.front().get()) != nullptr;
  try {
    RunGroup(*g);
  } catch (const std::exception&) {
    // A record failed half way: the document is what the records before it made of it. Keep
    // it usable rather than half undone in the lists' eyes.
    TWLEditWLData& d = FOwner;
    d.UndoTarget = 0;
    d.UndoStack.Clear();
    d.RedoStack.Clear();
    if (d.ItemCount() > 0 && !d.GetItem(0)->StartsParagraph())
      d.GetItem(0)->ItemFlags &= static_cast<TWLItemFlags>(~(wlifContinuesPara | wlifLineBreak));
    d.FormatDocument(false, true, false, false, nullptr, true);
    d.InvalidateAll();
    if (d.DrawItemList.Count() > 0) {
      try {
        d.SetCaretAtDraw(0, 0);
      } catch (const EWordloomError&) {
      }
    }
    d.Beep(true);
    return;
  }
  // The group may have gone while running (a failure cleared the lists).
  if (FGroups.empty() || FGroups.back().get() != g) return;
  if (typing && !g->IsUsedUp()) {
    g->CaretOffset += redoTyping ? 1 : -1;
    return;
  }
  FGroups.pop_back();
}

void TWLUndoList::RunGroup(TWLUndoInfos& Group) {
  TWLEditWLData& d = FOwner;
  const bool typing = Group.IsTypingGroup();
  d.BeginOppositeGroup(*this, Group.UndoKind);
  ClearSelectionRaw(d);
  // The item range all records touch.
  int first = INT_MAX, last = -1, acc = 0;
  bool format = false, root = false;
  for (int i = Group.Count() - 1; i >= 0; --i) {
    TWLUndoInfo& r = *Group.Records[static_cast<size_t>(i)];
    int f, l;
    r.GetAffectedRange(f, l);
    const int delta = r.ItemCountDelta();
    if (f >= 0) {
      // Later records (undone first) moved this one's items by up to |acc| in either direction:
      // items they inserted before it (acc < 0) put its items further down now.
      l += std::max(acc, 0) + std::max(-acc, 0) + std::max(delta, 0);
      first = std::min(first, std::min(f, l));
      last = std::max(last, std::max(f, l));
    }
    acc += delta;
    format = format || r.NeedsFormat();
    root = root || r.NeedsRootFormat();
  }
  const int count = d.ItemCount();
  int firstDraw = 0, lastDraw = -1;
  const bool canPartial = count > 0 && d.DrawItemList.Count() > 0 && last >= 0;
  if (canPartial) {
    first = std::clamp(first, 0, count - 1);
    last = std::clamp(last, first, count - 1);
    if (last + acc < first) last = std::min(count - 1, first - acc);
    d.GetParagraphDrawRange(first, last, firstDraw, lastDraw);
  }
  // Undo last to first; records inside a pair of terminators act inside an item and are not
  // asked about the layout.
  bool full = false, bracketed = false;
  int inside = 0;
  const int n = Group.Count();
  for (int i = n - 1; i >= 0; --i) {
    TWLUndoInfo& r = *Group.Records[static_cast<size_t>(i)];
    bool opening = false;
    const bool term = r.IsTerminator(opening);
    if (term && !opening) ++inside;
    bracketed = bracketed || term;
    const bool ask = format && !full && inside == 0 && !term;
    if (ask) full = r.NeedsFullFormatBefore(d);
    r.Undo(d);
    if (ask && !full) full = r.NeedsFullFormatAfter(d);
    if (term && opening && inside > 0) --inside;
  }
  // Records that are done with go; a typing record stays until it is empty.
  if (!typing) Group.Records.clear();
  d.UndoTarget = 0;
  // Items came back or went: the numbers of the list items after them change, and with them the
  // markers' widths further down than the records reach.
  bool relist = false;
  if (d.ItemCount() != count) {
    for (int i = 0; i < d.ItemCount() && !relist; ++i) relist = d.GetItem(i)->StyleNo == wlkListMarker;
    if (relist) d.RenumberLists();
  }
  if (format || relist) {
    if (relist || !canPartial || d.DrawItemList.Count() == 0 || d.ItemCount() == 0 ||
        (full && d.ComputeDocumentWidth() != d.DocumentWidth)) {
      d.FormatDocument(false, true, false, false, nullptr, true);
      d.InvalidateAll();
    } else {
      d.ReformatDrawItems(firstDraw, lastDraw, false, acc);
      // Records inside an item bracket are not asked about widths: the item's new width (a
      // table) may move the document width, which only a full format gives.
      if (bracketed && d.ComputeDocumentWidth() != d.DocumentWidth) {
        d.FormatDocument(false, true, false, false, nullptr, true);
        d.InvalidateAll();
      }
    }
  }
  if (!d.GetInplaceEditor() && d.ItemCount() > 0 && d.DrawItemList.Count() > 0) {
    const int item = std::clamp(Group.CaretItemNo, 0, d.ItemCount() - 1);
    int offset = Group.CaretOffset;
    if (d.GetItem(item)->StyleNo >= 0) offset = std::clamp(offset, 1, d.ItemTextLength(item) + 1);
    else offset = std::clamp(offset, 0, 1);
    d.SetCaretAtItem(item, offset);
  }
  d.GetControl().NotifySelectionChanged();
  if (root) {
    if (TWLEditWLData* r = d.GetRootEditData(); r && r != &d) {
      r->FormatDocument(false, true, false, false, nullptr, true);
      r->InvalidateAll();
    }
  }
}
