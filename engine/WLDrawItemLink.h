// The index of an item's first draw item, as the item carries it. The layout keeps draw items in
// blocks whose first index moves when lines are inserted or removed above them; an item links to
// its block's base and holds only its offset inside the block, so moving everything below an
// edit touches the blocks' bases, not the items. Reading gives the absolute index (-1: not
// formatted). Bases live in chunks (so that the layout walks them in memory order), and a chunk
// stays while any block or item still links into it.
#pragma once

#include <cstdint>

struct alignas(512) TWLDrawItemBaseChunk {
  static constexpr int kSlots = 127;
  int Refs = 0;
  int Slots[kSlots] = {};
  static TWLDrawItemBaseChunk* Of(const int* Slot) {
    return reinterpret_cast<TWLDrawItemBaseChunk*>(reinterpret_cast<uintptr_t>(Slot) & ~uintptr_t(511));
  }
  static void AddRef(const int* Slot) { ++Of(Slot)->Refs; }
  static void Release(const int* Slot) {
    TWLDrawItemBaseChunk* c = Of(Slot);
    if (--c->Refs == 0) delete c;
  }
};
static_assert(sizeof(TWLDrawItemBaseChunk) == 512, "a chunk's slots are found from their address");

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
  operator int() const { return FBase ? *FBase + FLocal : FLocal; }  // NOLINT
  int Get() const { return *this; }

  // Offset Local from the block base in slot Base.
  void Link(const int* Base, int Local) {
    if (Base != FBase) {
      Release();
      FBase = Base;
      if (FBase) TWLDrawItemBaseChunk::AddRef(FBase);
    }
    FLocal = Local;
  }

private:
  void Release() {
    if (FBase) TWLDrawItemBaseChunk::Release(FBase);
    FBase = nullptr;
  }
  const int* FBase = nullptr;
  int FLocal = -1;
};
