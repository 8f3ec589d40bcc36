// The checkpoint chain of a document: checkpoints in item order, doubly linked, plus the pending
// checkpoint that waits for the next item (or trails the document).
#include "engine/CWLData.h"
#include "engine/WLItem.h"

// The item must already own the checkpoint, and the checkpoint must not be in the chain yet. With
// checkpoints on items 0 and 4 of six, linking item 2 scans back to item 0, takes that node's Next
// (item 4's) as its own and lands between the two.
void TCustomWLData::LinkCheckpoint(int ItemNo) {
  TCustomWLItemInfo* item = (*FItems)[static_cast<size_t>(ItemNo)].Item.get();
  TWLCPInfo* cp = item->Checkpoint.get();
  cp->ItemInfo = item;
  TWLCPInfo* prev = nullptr;
  if (ItemNo == ItemCount() - 1) {
    // For the last item the tail is already the nearest checkpoint before it, so adding items
    // front to back needs no scan.
    prev = FLastCheckpoint;
  } else {
    for (int i = ItemNo - 1; i >= 0 && !prev; --i) prev = (*FItems)[static_cast<size_t>(i)].Item->Checkpoint.get();
  }
  cp->Prev = prev;
  cp->Next = prev ? prev->Next : FFirstCheckpoint;
  if (cp->Next) cp->Next->Prev = cp;
  else FLastCheckpoint = cp;
  if (prev) prev->Next = cp;
  else FFirstCheckpoint = cp;
}

// Each end pointer moves only if it really points to CP, so a node outside the chain leaves both
// alone. The node is not freed here; its owner does that afterwards.
void TCustomWLData::UnlinkCheckpoint(TWLCPInfo* CP) {
  if (CP->Prev) CP->Prev->Next = CP->Next;
  else if (FFirstCheckpoint == CP) FFirstCheckpoint = CP->Next;
  if (CP->Next) CP->Next->Prev = CP->Prev;
  else if (FLastCheckpoint == CP) FLastCheckpoint = CP->Prev;
  CP->Prev = CP->Next = nullptr;
  CP->ItemInfo = nullptr;
}

int TCustomWLData::AppendCheckpoint(const std::string& Name, bool RaiseEvent, const std::string& Tag) {
  if (!FPendingCheckpoint) {
    auto cp = std::make_unique<TWLCPInfo>();
    cp->Name = Name;
    cp->RaiseEvent = RaiseEvent;
    cp->Tag = Tag;
    FPendingCheckpoint = std::move(cp);
    ++FCheckpointCount;
  }
  // The pending checkpoint counts as the last one. With two linked checkpoints the first call
  // returns 2; another call while it is still pending also returns 2 and drops its arguments.
  return FCheckpointCount - 1;
}

void TCustomWLData::SetPendingCheckpoint(std::unique_ptr<TWLCPInfo> CP) {
  RemovePendingCheckpoint();
  if (!CP) return;
  CP->Prev = CP->Next = nullptr;
  CP->ItemInfo = nullptr;
  FPendingCheckpoint = std::move(CP);
  ++FCheckpointCount;
}

void TCustomWLData::RemovePendingCheckpoint() {
  if (!FPendingCheckpoint) return;
  FPendingCheckpoint.reset();
  --FCheckpointCount;
}

void TCustomWLData::SetItemCheckpoint(int ItemNo, std::unique_ptr<TWLCPInfo> CP) {
  // The old node has to leave the chain first: the assignment below would free it while its
  // neighbours still pointed to it.
  RemoveCheckpoint(ItemNo);
  if (!CP) return;
  CP->Prev = CP->Next = nullptr;
  (*FItems)[static_cast<size_t>(ItemNo)].Item->Checkpoint = std::move(CP);
  ++FCheckpointCount;
  // Comes after the move because LinkCheckpoint reads the node from the item.
  LinkCheckpoint(ItemNo);
}

void TCustomWLData::RemoveCheckpoint(int ItemNo) {
  TCustomWLItemInfo* item = GetItem(ItemNo);
  if (!item->Checkpoint) return;
  UnlinkCheckpoint(item->Checkpoint.get());
  item->Checkpoint.reset();
  --FCheckpointCount;
}

TWLCPInfo* TCustomWLData::GetFirstCheckpoint() const {
  return FFirstCheckpoint ? FFirstCheckpoint : FPendingCheckpoint.get();
}

TWLCPInfo* TCustomWLData::GetNextCheckpoint(const TWLCPInfo* CP) const {
  if (!CP || CP == FPendingCheckpoint.get()) return nullptr;
  // No Next pointer leads to the pending checkpoint, so the walk steps to it here once the linked
  // ones run out.
  return CP->Next ? CP->Next : FPendingCheckpoint.get();
}

TWLCPInfo* TCustomWLData::GetLastCheckpoint() const {
  return FPendingCheckpoint ? FPendingCheckpoint.get() : FLastCheckpoint;
}

TWLCPInfo* TCustomWLData::CheckpointByIndex(int Index) const {
  if (Index < 0) return nullptr;
  TWLCPInfo* cp = GetFirstCheckpoint();
  // An index at or past the count runs off the end and gives null.
  for (; cp && Index > 0; --Index) cp = GetNextCheckpoint(cp);
  return cp;
}

TWLCPInfo* TCustomWLData::FindCheckpointByName(std::string_view Name) const {
  for (TWLCPInfo* cp = GetFirstCheckpoint(); cp; cp = GetNextCheckpoint(cp))
    if (cp->Name == Name) return cp;
  return nullptr;
}

void TCustomWLData::GetCheckpointInfo(const TWLCPInfo* CP, std::string& Name, std::string& Tag,
                                      bool& RaiseEvent) const {
  Name.clear();
  Tag.clear();
  RaiseEvent = false;
  if (!CP) return;
  Name = CP->Name;
  Tag = CP->Tag;
  RaiseEvent = CP->RaiseEvent;
}

TWLCPInfo* TCustomWLData::GetItemCheckpoint(int ItemNo) const { return GetItem(ItemNo)->Checkpoint.get(); }

int TCustomWLData::GetCheckpointItemNo(const TWLCPInfo* CP) const {
  // The pending checkpoint has no item and so gives -1.
  if (!CP || !CP->ItemInfo) return -1;
  for (int i = 0; i < ItemCount(); ++i)
    if ((*FItems)[static_cast<size_t>(i)].Item.get() == CP->ItemInfo) return i;
  return -1;
}
