// Draw-item storage: pieces packed by value in blocks (see DLines.h). Top and ItemNo are stored
// relative to the block's offsets; absolute values are made on access. The walks over all blocks
// (bases after an insert, shifts below an edit) read only the contiguous heads.
#include "layout/DLines.h"

#include <algorithm>
#include <climits>
#include <typeinfo>
#include <utility>

#include "engine/CWLData.h"
#include "engine/WLDrawItemLink.h"
#include "engine/WLItem.h"

namespace {

// Bounds the cost of an insert: at most this many records shift. SplitBlock halves a full block to
// 256 and 256, and MergeIfSmall acts on blocks under a quarter of it, 128, so a fresh half is not
// merged back at once.
constexpr int kDrawBlockMax = 512;
// Leaves 31 bits for the length: a piece of 5 characters that starts a line is stored as
// 0x80000005.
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

// Turns a stored record into absolute values: a Top of 40 in a block whose TopShift is 1000 reads
// as 1040. Pack must stay its exact inverse, field by field.
TWLDrawLineInfo Unpack(const TWLDrawRec& r, int topShift, int itemShift) {
  TWLDrawLineInfo v;
  v.SpaceBefore = r.SpaceBefore;
  v.Left = r.Left;
  v.Top = r.Top + topShift;
  v.Width = r.Width;
  v.Height = r.Height;
  v.ItemNo = r.ItemNo + itemShift;
  v.FirstChar = r.FirstChar;
  v.Length = static_cast<int>(r.LengthAndStart & ~kLineStartBit);
  v.SpacingBelow = r.SpacingBelow;
  v.LineStart = (r.LengthAndStart & kLineStartBit) != 0;
  return v;
}

// Subtracts the block's offsets, so the record is right only inside a block with these same
// shifts; moving it to a block with others needs the correction made in MergeIfSmall.
TWLDrawRec Pack(const TWLDrawLineInfo& v, int topShift, int itemShift) {
  TWLDrawRec r;
  r.SpaceBefore = v.SpaceBefore;
  r.Left = v.Left;
  r.Top = v.Top - topShift;
  r.Width = v.Width;
  r.Height = v.Height;
  r.ItemNo = v.ItemNo - itemShift;
  r.FirstChar = v.FirstChar;
  r.LengthAndStart = (static_cast<uint32_t>(v.Length) & ~kLineStartBit) | (v.LineStart ? kLineStartBit : 0u);
  r.SpacingBelow = v.SpacingBelow;
  return r;
}

}  // namespace

// The size of Recs must equal the Size in the block's head, because lookups and bases are worked
// out from the head alone.
struct TWLDrawBlock {
  std::vector<TWLDrawRec> Recs;
  std::vector<std::unique_ptr<TWLDrawLineInfo>> Extras;  // empty, or one per piece
  // Recs grows as pieces come: most lists (table cells) hold a few, and a block reserved full
  // up front cost 18 KB each.
};

TWLDrawLines::TWLDrawLines() = default;

TWLDrawLines::~TWLDrawLines() { Clear(); }

// Takes the next slot for a block's base. A slot is not handed out twice: FChunkNext only
// advances, and a full chunk is replaced after the list drops its own reference. Base is left
// unset here, so the caller has to fill it before the block is inserted.
TWLDrawLines::THead TWLDrawLines::NewHead(int topShift, int itemShift) {
  if (!FChunk || FChunkNext >= TWLDrawItemBaseChunk::kSlots) {
    if (FChunk) TWLDrawItemBaseChunk::Release(&FChunk->Slots[0]);
    FChunk = new TWLDrawItemBaseChunk;
    FChunk->Refs = 1;  // the list's own, while it takes slots from it
    FChunkNext = 0;
  }
  int* slot = &FChunk->Slots[FChunkNext++];
  TWLDrawItemBaseChunk::AddRef(slot);
  return THead{slot, 0, topShift, itemShift, true, std::make_unique<TWLDrawBlock>()};
}

// The per-field arrays must stay parallel, so a head goes into all of them at the same position.
// Markers that name block b or a later one move up with their blocks before the new block is
// itself marked resized and dirty.
void TWLDrawLines::InsertBlock(int b, THead head) {
  const auto at = static_cast<size_t>(b);
  FBase.insert(FBase.begin() + at, head.Base);
  FSize.insert(FSize.begin() + at, head.Size);
  FTopShift.insert(FTopShift.begin() + at, head.TopShift);
  FItemShift.insert(FItemShift.begin() + at, head.ItemShift);
  FDirty.insert(FDirty.begin() + at, head.Dirty);
  FData.insert(FData.begin() + at, std::move(head.Data));
  if (FLastResized >= b) ++FLastResized;
  if (FDirtyLo >= b && FDirtyHi >= FDirtyLo) ++FDirtyLo;
  if (FDirtyHi >= b) ++FDirtyHi;
  Resized(b);
  Touch(b);
}

// Gives up the block's reference to its base slot first, while the head can still be read. Later
// blocks move down one place, so their bases no longer count as valid and the cached block number
// is reset.
void TWLDrawLines::EraseBlock(int b) {
  TWLDrawItemBaseChunk::Release(H(b).Base);
  const auto at = static_cast<size_t>(b);
  FBase.erase(FBase.begin() + at);
  FSize.erase(FSize.begin() + at);
  FTopShift.erase(FTopShift.begin() + at);
  FItemShift.erase(FItemShift.begin() + at);
  FDirty.erase(FDirty.begin() + at);
  FData.erase(FData.begin() + at);
  if (FLastResized > b) --FLastResized;
  if (FDirtyLo > b) --FDirtyLo;
  if (FDirtyHi > b) --FDirtyHi;
  FValidBlocks = std::min(FValidBlocks, b);
  FCacheBlock = 0;
  // The piece now first after the gap may have become its item's first piece.
  if (b < Blocks()) {
    Resized(b);
    Touch(b);
  }
}

// Maps a caller's index to a position among the stored pieces. With a window of 3 slots at 10,
// index 9 stays 9, indices 10 to 12 give -1, and 13 becomes 10. An index past the end is passed
// on, so callers compare the result with FCount.
int TWLDrawLines::Stored(int index) const {
  if (FReuseCount <= 0 || index < FReuseStart) return index;
  if (index < FReuseStart + FReuseCount) return -1;
  return index - FReuseCount;
}

// Block b's own base survives a change of its size, since it depends on the blocks before it; only
// the bases after b become doubtful, hence b + 1.
void TWLDrawLines::Resized(int b) {
  FLastResized = std::max(FLastResized, b);
  FValidBlocks = std::min(FValidBlocks, b + 1);
}

// Widens the dirty range to include b. The range is empty while FDirtyHi is below FDirtyLo, and
// then it must start at b, or the old bounds would be taken in as well. The range may cover clean
// blocks, so the flag per block decides.
void TWLDrawLines::Touch(int b) {
  H(b).Dirty = true;
  if (FDirtyHi < FDirtyLo) FDirtyLo = FDirtyHi = b;
  FDirtyLo = std::min(FDirtyLo, b);
  FDirtyHi = std::max(FDirtyHi, b);
}

// Recomputes bases as running sums from the first doubtful block. Sizes 512, 300 and 200 give
// bases 0, 512 and 812. Values are written through the slot pointers, so links holding a slot see
// the new base without being touched.
void TWLDrawLines::Settle() const {
  const int n = Blocks();
  if (FValidBlocks < n) {
    const auto v = static_cast<size_t>(FValidBlocks);
    int base = v > 0 ? *FBase[v - 1] + FSize[v - 1] : 0;
    for (size_t b = v; b < static_cast<size_t>(n); ++b) {
      // Past the last block changed, a right base means the rest are right too.
      if (static_cast<int>(b) > FLastResized && *FBase[b] == base) break;
      *FBase[b] = base;
      base += FSize[b];
    }
  }
  FValidBlocks = n;
  FLastResized = -1;
}

// Tries the last block used, then a binary search over the valid bases, settling first if the
// position lies beyond them. With bases 0, 512 and 812, position 600 gives block 1, local 88. A
// position at or past FCount gives the end of the last block, which is no readable record.
TWLDrawLines::TPos TWLDrawLines::Locate(int stored) const {
  const int n = Blocks();
  if (n == 0) return {-1, 0};
  if (FCacheBlock < FValidBlocks && FCacheBlock < n) {
    const THeadRef c = H(FCacheBlock);
    if (stored >= *c.Base && stored < *c.Base + c.Size) return {FCacheBlock, stored - *c.Base};
  }
  if (FValidBlocks == 0 || stored >= *H(FValidBlocks - 1).Base + H(FValidBlocks - 1).Size) Settle();
  if (stored >= FCount) return {n - 1, H(n - 1).Size};
  int lo = 0, hi = FValidBlocks - 1;
  while (lo < hi) {
    // Rounds up so that lo = mid makes progress when only two blocks are left; rounding down would
    // loop forever there.
    const int mid = (lo + hi + 1) / 2;
    if (*FBase[static_cast<size_t>(mid)] <= stored) lo = mid;
    else hi = mid - 1;
  }
  FCacheBlock = lo;
  return {lo, stored - *FBase[static_cast<size_t>(lo)]};
}

TWLDrawLineInfo TWLDrawLines::Get(int index) const {
  const int s = Stored(index);
  if (s < 0 || s >= FCount) return TWLDrawLineInfo();
  const TPos p = Locate(s);
  const THeadRef h = H(p.Block);
  return Unpack(h.Data->Recs[static_cast<size_t>(p.Local)], h.TopShift, h.ItemShift);
}

TWLDrawItemRef TWLDrawLines::operator[](int index) const {
  const int s = Stored(index);
  if (s < 0 || s >= FCount) return TWLDrawItemRef();
  return TWLDrawItemRef(Get(index));
}

void TWLDrawLines::Set(int index, const TWLDrawLineInfo& value) {
  const int s = Stored(index);
  if (s < 0 || s >= FCount) return;
  const TPos p = Locate(s);
  THeadRef h = H(p.Block);
  TWLDrawRec& r = h.Data->Recs[static_cast<size_t>(p.Local)];
  // Read before the record is overwritten, since r refers to the stored piece. Links depend on
  // which item a piece belongs to, so a change of position or size alone needs no relinking.
  const int oldItem = r.ItemNo + h.ItemShift;
  r = Pack(value, h.TopShift, h.ItemShift);
  if (oldItem != value.ItemNo) Touch(p.Block);
}

TWLDrawLineInfo* TWLDrawLines::Extra(int index) {
  const int s = Stored(index);
  if (s < 0 || s >= FCount) return nullptr;
  const TPos p = Locate(s);
  const THeadRef h = H(p.Block);
  if (h.Data->Extras.empty() || !h.Data->Extras[static_cast<size_t>(p.Local)]) return nullptr;
  TWLDrawLineInfo* e = h.Data->Extras[static_cast<size_t>(p.Local)].get();
  e->AssignFields(Unpack(h.Data->Recs[static_cast<size_t>(p.Local)], h.TopShift, h.ItemShift));
  return e;
}

// Moves the upper half into a new block with the same shifts, so the records can be copied as they
// are. Bases are settled first because the new base is derived from this block's.
void TWLDrawLines::SplitBlock(int b) {
  Settle();
  THead nh = NewHead(H(b).TopShift, H(b).ItemShift);
  // Refers to the block's heap object, not to the array entry, which InsertBlock may move.
  TWLDrawBlock& old = *H(b).Data;
  const int half = H(b).Size / 2;
  nh.Data->Recs.assign(old.Recs.begin() + half, old.Recs.end());
  old.Recs.erase(old.Recs.begin() + half, old.Recs.end());
  if (!old.Extras.empty()) {
    nh.Data->Extras.reserve(old.Extras.size() - static_cast<size_t>(half));
    for (size_t k = static_cast<size_t>(half); k < old.Extras.size(); ++k) nh.Data->Extras.push_back(std::move(old.Extras[k]));
    old.Extras.resize(static_cast<size_t>(half));
  }
  nh.Size = H(b).Size - half;
  H(b).Size = half;
  *nh.Base = *H(b).Base + half;
  InsertBlock(b + 1, std::move(nh));
  Touch(b);
}

// Joins block b with the one after it when b holds fewer than 128 pieces and both fit in one
// block. This keeps repeated deletes from leaving a long row of tiny blocks for the walks to
// visit.
void TWLDrawLines::MergeIfSmall(int b) {
  if (b < 0 || b + 1 >= Blocks()) return;
  THeadRef a = H(b);
  THeadRef n = H(b + 1);
  if (a.Size >= kDrawBlockMax / 4 || a.Size + n.Size > kDrawBlockMax) return;
  // Rebases the moved records so their absolute values hold: with shifts of 300 in the next block
  // and 100 here, a stored Top of 20 becomes 220, and both read as 320.
  const int dTop = n.TopShift - a.TopShift, dItem = n.ItemShift - a.ItemShift;
  TWLDrawBlock& ad = *a.Data;
  TWLDrawBlock& nd = *n.Data;
  const size_t aSize = ad.Recs.size();
  for (TWLDrawRec r : nd.Recs) {
    r.Top += dTop;
    r.ItemNo += dItem;
    ad.Recs.push_back(r);
  }
  if (!ad.Extras.empty() || !nd.Extras.empty()) {
    // Fills both sides with null entries up to their piece counts before joining, or the objects
    // of the second block would end up beside the wrong pieces.
    ad.Extras.resize(aSize);
    nd.Extras.resize(nd.Recs.size());
    for (auto& e : nd.Extras) ad.Extras.push_back(std::move(e));
  }
  a.Size += n.Size;
  // Comes after the last use of n, whose references point into the array places that this call
  // removes or shifts. Those of a lie before them and stay good.
  EraseBlock(b + 1);
  Resized(b);
  Touch(b);
}

// Expects stored within 0..FCount, which Insert ensures by clamping.
void TWLDrawLines::InsertStored(int stored, const TWLDrawLineInfo& value, std::unique_ptr<TWLDrawLineInfo> extra) {
  if (Blocks() == 0) {
    THead h = NewHead(0, 0);
    *h.Base = 0;
    InsertBlock(0, std::move(h));
    FValidBlocks = 1;
  }
  int b = 0, k = 0;
  // Looks up the piece before the place, so an insert on a block boundary appends to the earlier
  // block instead of pushing along all of the next one.
  if (stored > 0) {
    const TPos p = Locate(stored - 1);
    b = p.Block;
    k = p.Local + 1;
  }
  if (H(b).Size >= kDrawBlockMax) {
    const int n = Blocks();
    if (b + 1 == n && k == H(b).Size) {
      // Building from the end: a new block, the full one stays full.
      Settle();
      THead h = NewHead(H(b).TopShift, H(b).ItemShift);
      *h.Base = *H(b).Base + H(b).Size;
      InsertBlock(n, std::move(h));
      FValidBlocks = n + 1;
      ++b;
      k = 0;
    } else {
      SplitBlock(b);
      // After a split at 256, place 300 becomes place 44 of the new block, while 256 itself still
      // goes at the end of the first half.
      if (k > H(b).Size) {
        k -= H(b).Size;
        ++b;
      }
    }
  }
  THeadRef h = H(b);
  TWLDrawBlock& blk = *h.Data;
  blk.Recs.insert(blk.Recs.begin() + k, Pack(value, h.TopShift, h.ItemShift));
  if (extra || !blk.Extras.empty()) {
    // Recs already has the new piece, so size minus one is the count before it. Extras that were
    // empty get a null per old piece here, and the insert then lines both vectors up again.
    blk.Extras.resize(blk.Recs.size() - 1);
    blk.Extras.insert(blk.Extras.begin() + k, std::move(extra));
  }
  ++h.Size;
  ++FCount;
  Resized(b);
  Touch(b);
  FCacheBlock = b;
}

// Removes the run block by block. The position stays the same each time round, because what
// follows closes up to it: 100 pieces from local 450 of a full block take 62 there and 38 from the
// start of the next.
void TWLDrawLines::EraseStored(int stored, int count) {
  if (stored < 0) return;
  count = std::min(count, FCount - stored);
  int b = -1;
  while (count > 0) {
    const TPos p = Locate(stored);
    b = p.Block;
    THeadRef h = H(b);
    const int m = std::min(count, h.Size - p.Local);
    TWLDrawBlock& blk = *h.Data;
    blk.Recs.erase(blk.Recs.begin() + p.Local, blk.Recs.begin() + p.Local + m);
    if (!blk.Extras.empty()) blk.Extras.erase(blk.Extras.begin() + p.Local, blk.Extras.begin() + p.Local + m);
    h.Size -= m;
    FCount -= m;
    count -= m;
    if (h.Size == 0) {
      EraseBlock(b);
      // Steps back to the block before the gap, which becomes the candidate for merging; -1 means
      // there is none.
      --b;
      continue;
    }
    Resized(b);
    Touch(b);
    // An item whose earlier pieces were just erased may now begin in the next block.
    if (b + 1 < Blocks()) Touch(b + 1);
  }
  if (b >= 0) {
    // The second call lets a block that is still small take in one more neighbour: sizes 10, 50
    // and 100 become 60 and then 160.
    MergeIfSmall(b);
    if (b + 1 < Blocks()) MergeIfSmall(b);
  }
}

void TWLDrawLines::Add(std::unique_ptr<TWLDrawLineInfo> item) { Insert(Count(), std::move(item)); }

void TWLDrawLines::Insert(int index, std::unique_ptr<TWLDrawLineInfo> item) {
  // Copied before the pointer is handed on, so item must not be null.
  const TWLDrawLineInfo value(*item);
  Insert(index, value, std::move(item));
}

void TWLDrawLines::Insert(int index, const TWLDrawLineInfo& value, std::unique_ptr<TWLDrawLineInfo> extra) {
  // A plain piece needs no object of its own.
  if (extra && typeid(*extra) == typeid(TWLDrawLineInfo)) extra.reset();
  // Filling the first empty slot adds a piece and removes a slot, so Count and the indices behind
  // the window stay put. With a window of 3 at 10, inserts at 10, 11 and 12 use it up and the
  // piece at 13 is still 13.
  if (FReuseCount > 0 && index == FReuseStart) {
    InsertStored(FReuseStart, value, std::move(extra));
    ++FReuseStart;
    --FReuseCount;
    return;
  }
  int stored = index;
  // An index inside the window, past its start, lands directly behind it: with 3 slots at 10,
  // index 11 gives max(10, 8) = 10, the first stored piece after the window.
  if (FReuseCount > 0 && index > FReuseStart) stored = std::max(FReuseStart, index - FReuseCount);
  InsertStored(std::clamp(stored, 0, FCount), value, std::move(extra));
  if (FReuseCount > 0 && index < FReuseStart) ++FReuseStart;
}

void TWLDrawLines::Delete(int index) {
  // The erased piece turns into an empty slot, so later indices hold: deleting 9 before a window
  // at 10..12 gives a window at 9..12, and 13 stays 13.
  if (FReuseCount > 0 && index == FReuseStart - 1) {
    EraseStored(index, 1);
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
  EraseStored(Stored(index), 1);
  if (FReuseCount > 0 && index < FReuseStart) --FReuseStart;
}

// Drops one reference per block and then the list's own on the current chunk, before the pointers
// are forgotten. The counters return to their initial values, and an open window is closed.
void TWLDrawLines::Clear() {
  for (const int* base : FBase) TWLDrawItemBaseChunk::Release(base);
  FBase.clear();
  FSize.clear();
  FTopShift.clear();
  FItemShift.clear();
  FDirty.clear();
  FData.clear();
  if (FChunk) TWLDrawItemBaseChunk::Release(&FChunk->Slots[0]);
  FChunk = nullptr;
  FChunkNext = 0;
  FCount = 0;
  FValidBlocks = 0;
  FLastResized = -1;
  FCacheBlock = 0;
  FDirtyLo = 0;
  FDirtyHi = -1;
  FReuseStart = -1;
  FReuseCount = 0;
}

void TWLDrawLines::MarkForReuse(int first, int last) {
  PurgeReuse();
  if (first < 0) first = 0;
  if (last >= Count()) last = Count() - 1;
  if (last < first) return;
  const int n = last - first + 1;
  EraseStored(first, n);
  FReuseStart = first;
  FReuseCount = n;
}

void TWLDrawLines::PurgeReuse() {
  FReuseStart = -1;
  FReuseCount = 0;
}

// Rewrites records only in the block holding index, where earlier pieces must not move; later
// blocks just get new offsets. No block is marked dirty, because each piece keeps its block and
// local place, which is what a link records.
void TWLDrawLines::ShiftFrom(int index, int DTop, int DItemNo) {
  const int s = Stored(index);
  if (s < 0 || s >= FCount || (DTop == 0 && DItemNo == 0)) return;
  const TPos p = Locate(s);
  THeadRef h = H(p.Block);
  for (size_t k = static_cast<size_t>(p.Local); k < h.Data->Recs.size(); ++k) {
    h.Data->Recs[k].Top += DTop;
    h.Data->Recs[k].ItemNo += DItemNo;
  }
  for (size_t b = static_cast<size_t>(p.Block) + 1; b < FSize.size(); ++b) {
    FTopShift[b] += DTop;
    FItemShift[b] += DItemNo;
  }
}

// Links to the base slot, not its present value, so a base that is still out of date does no harm:
// Settle corrects it in place.
void TWLDrawLines::LinkItem(TCustomWLData& Data, int ItemNo, int index) {
  const int s = Stored(index);
  if (s < 0 || s >= FCount || ItemNo < 0 || ItemNo >= Data.ItemCount()) return;
  const TPos p = Locate(s);
  Data.GetItem(ItemNo)->DrawItemNo.Link(H(p.Block).Base, p.Local);
}

// Settles even when no block is dirty, since clean links also read their index through the bases.
// A piece gets the link when the piece before it belongs to another item; for items 4, 4, 5 that
// is the first and the third. Item numbers outside the document are passed over.
void TWLDrawLines::RelinkItems(TCustomWLData& Data) {
  Settle();
  if (FDirtyHi < FDirtyLo) return;
  const int items = Data.ItemCount();
  const int n = Blocks();
  auto itemAt = [&](int b, int k) { return H(b).Data->Recs[static_cast<size_t>(k)].ItemNo + H(b).ItemShift; };
  auto link = [&](int b, int k, int prevItem) {
    const int item = itemAt(b, k);
    if (item != prevItem && item >= 0 && item < items) Data.GetItem(item)->DrawItemNo.Link(H(b).Base, k);
    return item;
  };
  // Clamped because erasing the last block can leave FDirtyHi one past the end.
  const int hi = std::min(FDirtyHi, n - 1);
  for (int b = std::max(0, FDirtyLo); b <= hi; ++b) {
    THeadRef h = H(b);
    if (!h.Dirty) continue;
    // INT_MIN matches no real item, so the very first piece counts as the start of its item.
    // Reading the last piece of block b - 1 relies on emptied blocks being removed.
    int prev = b > 0 ? itemAt(b - 1, H(b - 1).Size - 1) : INT_MIN;
    for (int k = 0; k < h.Size; ++k) prev = link(b, k, prev);
    h.Dirty = false;
    // Only the first piece of the next block can have changed its standing.
    if (b + 1 < n && !H(b + 1).Dirty) link(b + 1, 0, prev);
  }
  FDirtyLo = 0;
  FDirtyHi = -1;
}

// Counts capacity, not size, so room that is reserved but unused is included. The number of chunks
// is estimated by rounding the block count up to whole chunks.
size_t TWLDrawLines::MemoryBytes() const {
  size_t n = FBase.capacity() * sizeof(int*) + FData.capacity() * sizeof(void*) + FDirty.capacity() +
             (FSize.capacity() + FTopShift.capacity() + FItemShift.capacity()) * sizeof(int);
  for (const auto& d : FData)
    n += sizeof(TWLDrawBlock) + d->Recs.capacity() * sizeof(TWLDrawRec) + d->Extras.capacity() * sizeof(void*);
  // The chunks of bases, shared with the items.
  n += (static_cast<size_t>(Blocks()) + TWLDrawItemBaseChunk::kSlots - 1) / TWLDrawItemBaseChunk::kSlots * sizeof(TWLDrawItemBaseChunk);
  return n;
}
