// Draw-item storage: pieces packed by value in blocks (see DLines.h). Top and ItemNo are stored
// relative to the block's offsets; absolute values are made on access.
#include "layout/DLines.h"

#include <algorithm>
#include <climits>
#include <typeinfo>
#include <utility>

#include "engine/CWLData.h"
#include "engine/WLItem.h"

namespace {

constexpr int kDrawBlockMax = 256;
constexpr uint32_t kLineStartBit = 0x80000000u;

// One piece as stored: 36 bytes, LineStart in the top bit of the length.
struct TWLDrawRec {
  int32_t SpaceBefore;
  int32_t Left;
  int32_t Top;  // relative to the block's TopShift
  int32_t Width;
  int32_t Height;
  int32_t ItemNo;  // relative to the block's ItemShift
  int32_t FirstChar;
  uint32_t LengthAndStart;
  int32_t SpacingBelow;
};
static_assert(sizeof(TWLDrawRec) == 36, "a piece stays small");

}  // namespace

struct TWLDrawBlock {
  std::vector<TWLDrawRec> Recs;
  std::vector<std::unique_ptr<TWLDrawLineInfo>> Extras;  // empty, or one per piece
  int TopShift = 0;
  int ItemShift = 0;
  TWLDrawItemBase* Link;  // its Base is the block's first index
  bool Dirty = true;      // its items' links need refreshing

  TWLDrawBlock() : Link(new TWLDrawItemBase) {
    Link->Refs = 1;
    Recs.reserve(kDrawBlockMax);
  }
  ~TWLDrawBlock() {
    if (--Link->Refs == 0) delete Link;
  }
  TWLDrawBlock(const TWLDrawBlock&) = delete;
  TWLDrawBlock& operator=(const TWLDrawBlock&) = delete;
  int Size() const { return static_cast<int>(Recs.size()); }
  int Base() const { return Link->Base; }

  TWLDrawLineInfo Value(int k) const {
    const TWLDrawRec& r = Recs[static_cast<size_t>(k)];
    TWLDrawLineInfo v;
    v.SpaceBefore = r.SpaceBefore;
    v.Left = r.Left;
    v.Top = r.Top + TopShift;
    v.Width = r.Width;
    v.Height = r.Height;
    v.ItemNo = r.ItemNo + ItemShift;
    v.FirstChar = r.FirstChar;
    v.Length = static_cast<int>(r.LengthAndStart & ~kLineStartBit);
    v.SpacingBelow = r.SpacingBelow;
    v.LineStart = (r.LengthAndStart & kLineStartBit) != 0;
    return v;
  }
  TWLDrawRec Pack(const TWLDrawLineInfo& v) const {
    TWLDrawRec r;
    r.SpaceBefore = v.SpaceBefore;
    r.Left = v.Left;
    r.Top = v.Top - TopShift;
    r.Width = v.Width;
    r.Height = v.Height;
    r.ItemNo = v.ItemNo - ItemShift;
    r.FirstChar = v.FirstChar;
    r.LengthAndStart = (static_cast<uint32_t>(v.Length) & ~kLineStartBit) | (v.LineStart ? kLineStartBit : 0u);
    r.SpacingBelow = v.SpacingBelow;
    return r;
  }
  int ItemAt(int k) const { return Recs[static_cast<size_t>(k)].ItemNo + ItemShift; }
};

TWLDrawLines::TWLDrawLines() = default;
TWLDrawLines::~TWLDrawLines() = default;

int TWLDrawLines::Stored(int index) const {
  if (FReuseCount <= 0 || index < FReuseStart) return index;
  if (index < FReuseStart + FReuseCount) return -1;
  return index - FReuseCount;
}

void TWLDrawLines::Settle() const {
  const int n = static_cast<int>(FBlocks.size());
  if (FValidBlocks >= n) return;
  int base = 0;
  if (FValidBlocks > 0) base = FBlocks[FValidBlocks - 1]->Base() + FBlocks[FValidBlocks - 1]->Size();
  for (int b = FValidBlocks; b < n; ++b) {
    FBlocks[b]->Link->Base = base;
    base += FBlocks[b]->Size();
  }
  FValidBlocks = n;
}

TWLDrawLines::TPos TWLDrawLines::Locate(int stored) const {
  const int n = static_cast<int>(FBlocks.size());
  if (n == 0) return {-1, 0};
  if (FCacheBlock < FValidBlocks && FCacheBlock < n) {
    const TWLDrawBlock& c = *FBlocks[FCacheBlock];
    if (stored >= c.Base() && stored < c.Base() + c.Size()) return {FCacheBlock, stored - c.Base()};
  }
  if (FValidBlocks == 0 || stored >= FBlocks[FValidBlocks - 1]->Base() + FBlocks[FValidBlocks - 1]->Size()) Settle();
  if (stored >= FCount) return {n - 1, FBlocks[n - 1]->Size()};
  int lo = 0, hi = FValidBlocks - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (FBlocks[mid]->Base() <= stored) lo = mid;
    else hi = mid - 1;
  }
  FCacheBlock = lo;
  return {lo, stored - FBlocks[lo]->Base()};
}

TWLDrawLineInfo TWLDrawLines::Get(int index) const {
  const int s = Stored(index);
  if (s < 0 || s >= FCount) return TWLDrawLineInfo();
  const TPos p = Locate(s);
  return FBlocks[p.Block]->Value(p.Local);
}

TWLDrawItemRef TWLDrawLines::operator[](int index) const {
  const int s = Stored(index);
  if (s < 0 || s >= FCount) return TWLDrawItemRef();
  const TPos p = Locate(s);
  return TWLDrawItemRef(FBlocks[p.Block]->Value(p.Local));
}

void TWLDrawLines::Set(int index, const TWLDrawLineInfo& value) {
  const int s = Stored(index);
  if (s < 0 || s >= FCount) return;
  const TPos p = Locate(s);
  TWLDrawBlock& b = *FBlocks[p.Block];
  const int oldItem = b.ItemAt(p.Local);
  b.Recs[static_cast<size_t>(p.Local)] = b.Pack(value);
  if (oldItem != value.ItemNo) Touch(p.Block);
}

TWLDrawLineInfo* TWLDrawLines::Extra(int index) {
  const int s = Stored(index);
  if (s < 0 || s >= FCount) return nullptr;
  const TPos p = Locate(s);
  TWLDrawBlock& b = *FBlocks[p.Block];
  if (b.Extras.empty() || !b.Extras[static_cast<size_t>(p.Local)]) return nullptr;
  TWLDrawLineInfo* e = b.Extras[static_cast<size_t>(p.Local)].get();
  e->AssignFields(b.Value(p.Local));
  return e;
}

void TWLDrawLines::Touch(int b) {
  FBlocks[b]->Dirty = true;
  FAnyDirty = true;
}

void TWLDrawLines::SplitBlock(int b) {
  TWLDrawBlock& old = *FBlocks[b];
  auto nb = std::make_unique<TWLDrawBlock>();
  const int half = old.Size() / 2;
  nb->TopShift = old.TopShift;
  nb->ItemShift = old.ItemShift;
  nb->Recs.assign(old.Recs.begin() + half, old.Recs.end());
  old.Recs.erase(old.Recs.begin() + half, old.Recs.end());
  if (!old.Extras.empty()) {
    nb->Extras.reserve(old.Extras.size() - static_cast<size_t>(half));
    for (size_t k = static_cast<size_t>(half); k < old.Extras.size(); ++k) nb->Extras.push_back(std::move(old.Extras[k]));
    old.Extras.resize(static_cast<size_t>(half));
  }
  nb->Link->Base = old.Base() + half;
  FBlocks.insert(FBlocks.begin() + b + 1, std::move(nb));
  // No index moved: the bases known stay known.
  if (FValidBlocks > b) ++FValidBlocks;
  Touch(b);
  Touch(b + 1);
}

void TWLDrawLines::MergeIfSmall(int b) {
  if (b + 1 >= static_cast<int>(FBlocks.size())) return;
  TWLDrawBlock& a = *FBlocks[b];
  TWLDrawBlock& n = *FBlocks[b + 1];
  if (a.Size() >= kDrawBlockMax / 4 || a.Size() + n.Size() > kDrawBlockMax) return;
  const int dTop = n.TopShift - a.TopShift, dItem = n.ItemShift - a.ItemShift;
  const size_t aSize = a.Recs.size();
  for (TWLDrawRec r : n.Recs) {
    r.Top += dTop;
    r.ItemNo += dItem;
    a.Recs.push_back(r);
  }
  if (!a.Extras.empty() || !n.Extras.empty()) {
    a.Extras.resize(aSize);
    n.Extras.resize(n.Recs.size());
    for (auto& e : n.Extras) a.Extras.push_back(std::move(e));
  }
  FBlocks.erase(FBlocks.begin() + b + 1);
  FValidBlocks = std::min(FValidBlocks, b + 1);
  Touch(b);
}

void TWLDrawLines::InsertStored(int stored, const TWLDrawLineInfo& value, std::unique_ptr<TWLDrawLineInfo> extra) {
  if (FBlocks.empty()) {
    FBlocks.push_back(std::make_unique<TWLDrawBlock>());
    FValidBlocks = 1;
  }
  int b = 0, k = 0;
  if (stored > 0) {
    const TPos p = Locate(stored - 1);
    b = p.Block;
    k = p.Local + 1;
  }
  if (FBlocks[b]->Size() >= kDrawBlockMax) {
    const bool append = b + 1 == static_cast<int>(FBlocks.size()) && k == FBlocks[b]->Size();
    if (append) {
      // Building from the end: a new block, the full one stays full.
      auto nb = std::make_unique<TWLDrawBlock>();
      nb->TopShift = FBlocks[b]->TopShift;
      nb->ItemShift = FBlocks[b]->ItemShift;
      Settle();
      nb->Link->Base = FBlocks[b]->Base() + FBlocks[b]->Size();
      FBlocks.push_back(std::move(nb));
      FValidBlocks = static_cast<int>(FBlocks.size());
      ++b;
      k = 0;
    } else {
      SplitBlock(b);
      if (k > FBlocks[b]->Size()) {
        k -= FBlocks[b]->Size();
        ++b;
      }
    }
  }
  TWLDrawBlock& blk = *FBlocks[b];
  blk.Recs.insert(blk.Recs.begin() + k, blk.Pack(value));
  if (extra || !blk.Extras.empty()) {
    blk.Extras.resize(blk.Recs.size() - 1);
    blk.Extras.insert(blk.Extras.begin() + k, std::move(extra));
  }
  ++FCount;
  FValidBlocks = std::min(FValidBlocks, b + 1);
  FCacheBlock = b;
  Touch(b);
}

void TWLDrawLines::EraseStored(int stored) {
  if (stored < 0 || stored >= FCount) return;
  const TPos p = Locate(stored);
  TWLDrawBlock& blk = *FBlocks[p.Block];
  blk.Recs.erase(blk.Recs.begin() + p.Local);
  if (!blk.Extras.empty()) blk.Extras.erase(blk.Extras.begin() + p.Local);
  --FCount;
  if (blk.Recs.empty()) {
    FBlocks.erase(FBlocks.begin() + p.Block);
    FValidBlocks = std::min(FValidBlocks, p.Block);
    // The piece now first after the gap may have become its item's first piece.
    if (p.Block < static_cast<int>(FBlocks.size())) Touch(p.Block);
    FCacheBlock = 0;
    return;
  }
  FValidBlocks = std::min(FValidBlocks, p.Block + 1);
  Touch(p.Block);
  if (p.Block + 1 < static_cast<int>(FBlocks.size())) Touch(p.Block + 1);
  MergeIfSmall(p.Block);
}

void TWLDrawLines::Add(std::unique_ptr<TWLDrawLineInfo> item) { Insert(Count(), std::move(item)); }

void TWLDrawLines::Insert(int index, std::unique_ptr<TWLDrawLineInfo> item) {
  const TWLDrawLineInfo value(*item);
  Insert(index, value, std::move(item));
}

void TWLDrawLines::Insert(int index, const TWLDrawLineInfo& value, std::unique_ptr<TWLDrawLineInfo> extra) {
  // A plain piece needs no object of its own.
  if (extra && typeid(*extra) == typeid(TWLDrawLineInfo)) extra.reset();
  if (FReuseCount > 0 && index == FReuseStart) {
    InsertStored(FReuseStart, value, std::move(extra));
    ++FReuseStart;
    --FReuseCount;
    return;
  }
  int stored = index;
  if (FReuseCount > 0 && index > FReuseStart) stored = std::max(FReuseStart, index - FReuseCount);
  InsertStored(std::clamp(stored, 0, FCount), value, std::move(extra));
  if (FReuseCount > 0 && index < FReuseStart) ++FReuseStart;
}

void TWLDrawLines::Delete(int index) {
  if (FReuseCount > 0 && index == FReuseStart - 1) {
    EraseStored(index);
    --FReuseStart;
    ++FReuseCount;
    return;
  }
  if (FReuseCount > 0 && index >= FReuseStart && index < FReuseStart + FReuseCount) {
    // An empty slot of the window: removing it only shrinks the window.
    --FReuseCount;
    if (FReuseCount == 0) FReuseStart = -1;
    return;
  }
  EraseStored(Stored(index));
  if (FReuseCount > 0 && index < FReuseStart) --FReuseStart;
}

void TWLDrawLines::Clear() {
  FBlocks.clear();
  FCount = 0;
  FValidBlocks = 0;
  FCacheBlock = 0;
  FAnyDirty = false;
  FReuseStart = -1;
  FReuseCount = 0;
}

void TWLDrawLines::MarkForReuse(int first, int last) {
  PurgeReuse();
  if (first < 0) first = 0;
  if (last >= Count()) last = Count() - 1;
  if (last < first) return;
  const int n = last - first + 1;
  for (int i = 0; i < n; ++i) EraseStored(first);
  FReuseStart = first;
  FReuseCount = n;
}

void TWLDrawLines::PurgeReuse() {
  FReuseStart = -1;
  FReuseCount = 0;
}

void TWLDrawLines::ShiftFrom(int index, int DTop, int DItemNo) {
  const int s = Stored(index);
  if (s < 0 || s >= FCount || (DTop == 0 && DItemNo == 0)) return;
  Settle();
  const TPos p = Locate(s);
  TWLDrawBlock& blk = *FBlocks[p.Block];
  for (size_t k = static_cast<size_t>(p.Local); k < blk.Recs.size(); ++k) {
    blk.Recs[k].Top += DTop;
    blk.Recs[k].ItemNo += DItemNo;
  }
  for (size_t b = static_cast<size_t>(p.Block) + 1; b < FBlocks.size(); ++b) {
    FBlocks[b]->TopShift += DTop;
    FBlocks[b]->ItemShift += DItemNo;
  }
}

void TWLDrawLines::LinkItem(TCustomWLData& Data, int ItemNo, int index) {
  const int s = Stored(index);
  if (s < 0 || s >= FCount || ItemNo < 0 || ItemNo >= Data.ItemCount()) return;
  const TPos p = Locate(s);
  Data.GetItem(ItemNo)->DrawItemNo.Link(FBlocks[p.Block]->Link, p.Local);
}

void TWLDrawLines::RelinkItems(TCustomWLData& Data) {
  Settle();
  if (!FAnyDirty) return;
  const int items = Data.ItemCount();
  const int n = static_cast<int>(FBlocks.size());
  auto link = [&](int b, int k, int prevItem) {
    const int item = FBlocks[b]->ItemAt(k);
    if (item != prevItem && item >= 0 && item < items) Data.GetItem(item)->DrawItemNo.Link(FBlocks[b]->Link, k);
    return item;
  };
  for (int b = 0; b < n; ++b) {
    TWLDrawBlock& blk = *FBlocks[b];
    if (!blk.Dirty) continue;
    int prev = b > 0 ? FBlocks[b - 1]->ItemAt(FBlocks[b - 1]->Size() - 1) : INT_MIN;
    for (int k = 0; k < blk.Size(); ++k) prev = link(b, k, prev);
    blk.Dirty = false;
    // Only the first piece of the next block can have changed its standing.
    if (b + 1 < n && !FBlocks[b + 1]->Dirty) link(b + 1, 0, prev);
  }
  FAnyDirty = false;
}

size_t TWLDrawLines::MemoryBytes() const {
  size_t n = FBlocks.capacity() * sizeof(void*);
  for (const auto& b : FBlocks)
    n += sizeof(TWLDrawBlock) + sizeof(TWLDrawItemBase) + b->Recs.capacity() * sizeof(TWLDrawRec) +
         b->Extras.capacity() * sizeof(void*);
  return n;
}
