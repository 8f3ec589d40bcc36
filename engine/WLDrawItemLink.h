// The index of an item's first draw item, as the item carries it. The layout keeps draw items in
// blocks whose first index moves when lines are inserted or removed above them; an item links to
// its block's base and holds only its offset inside the block, so moving everything below an
// edit touches the blocks, not the items. Reading gives the absolute index (-1: not formatted).
#pragma once

// The first index of one block of draw items; shared by the block and the items linked to it,
// and kept (with its last value) while any item still links to it.
struct TWLDrawItemBase {
  int Base = 0;
  int Refs = 0;
};

class TWLDrawItemLink {
public:
  TWLDrawItemLink() = default;
  TWLDrawItemLink(int Index) : FLocal(Index) {}  // NOLINT: reads and writes as an int
  TWLDrawItemLink(const TWLDrawItemLink&) = delete;
  TWLDrawItemLink& operator=(const TWLDrawItemLink&) = delete;
  ~TWLDrawItemLink() { Release(); }

  // A plain index, linked to no block.
  TWLDrawItemLink& operator=(int Index) {
    Release();
    FLocal = Index;
    return *this;
  }
  operator int() const { return FBlock ? FBlock->Base + FLocal : FLocal; }  // NOLINT
  int Get() const { return *this; }

  // Offset Local inside the block of Block.
  void Link(TWLDrawItemBase* Block, int Local) {
    if (Block != FBlock) {
      Release();
      FBlock = Block;
      if (FBlock) ++FBlock->Refs;
    }
    FLocal = Local;
  }

private:
  void Release() {
    if (FBlock && --FBlock->Refs == 0) delete FBlock;
    FBlock = nullptr;
  }
  TWLDrawItemBase* FBlock = nullptr;
  int FLocal = -1;
};
