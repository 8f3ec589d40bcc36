// Draw items: the positioned pieces a formatted document is made of, their list with its reuse
// window, hot areas of hyperlinks, the resolution record and the document flags.
// The list stores pieces by value in blocks with Top and ItemNo relative to the block, so that
// an edit moves what follows it by one pass over the blocks (see TWLDrawLines); readers get
// absolute values through DrawItemList[i]->Field.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/WLStyleTypes.h"

class TCustomWLFormattedData;

// Document flags (DocumentFlags), a 16-bit set answered by the host.
using TWLDocumentFlags = uint16_t;
constexpr TWLDocumentFlags dfHypertext = 0x001;
constexpr TWLDocumentFlags dfHideWrapSpaces = 0x002;
constexpr TWLDocumentFlags dfNoControls = 0x004;
constexpr TWLDocumentFlags dfExternalLeading = 0x008;
constexpr TWLDocumentFlags dfPrinting = 0x020;
constexpr TWLDocumentFlags dfExactMeasuring = 0x040;
constexpr TWLDocumentFlags dfEditor = 0x080;
constexpr TWLDocumentFlags dfRootDocument = 0x100;
constexpr TWLDocumentFlags dfStyleResolution = 0x400;
// The viewer's default: hypertext, hidden wrap spaces, root document, style resolution.
constexpr TWLDocumentFlags dfViewerDefault = 0x503;

// The resolution record TWLScaleRecord (screen and target pixels per inch, ScaleX/ScaleY)
// lives with the style types, since items scale their sizes with it too.

// One piece of one item on a line. Document coordinates, target pixels. The list stores pieces
// packed in blocks; this class is the value a reader gets (absolute positions), and the base of
// what an item kind may create for itself with per-draw-item data (printing).
class TWLDrawLineInfo {
public:
  int SpaceBefore = 0;   // justification space at the left, included in Width
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int ItemNo = 0;
  int FirstChar = 0;     // 1-based in the item's text; 0 for non-text items
  int Length = 0;        // characters shown; 0 for non-text items
  int SpacingBelow = 0;  // line spacing below this piece's line (may be negative)
  bool LineStart = false;

  TWLDrawLineInfo() = default;
  TWLDrawLineInfo(int left, int top, int width, int height, int itemNo, bool lineStart)
      : Left(left), Top(top), Width(width), Height(height), ItemNo(itemNo), LineStart(lineStart) {}
  virtual ~TWLDrawLineInfo() = default;
  TWLDrawLineInfo(const TWLDrawLineInfo&) = default;
  TWLDrawLineInfo& operator=(const TWLDrawLineInfo&) = default;

  virtual void SetData(int left, int top, int itemNo, bool lineStart) {
    Left = left;
    Top = top;
    ItemNo = itemNo;
    LineStart = lineStart;
  }
  virtual void SetSize(int width, int height) {
    Width = width;
    Height = height;
  }
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  // The common fields of Source (not the kind's own data).
  void AssignFields(const TWLDrawLineInfo& Source) { TWLDrawLineInfo::operator=(Source); }
};

// One part of an item cut across pages.
class TWLMultiDrawItemPart {
public:
  int Height = 0;
  virtual ~TWLMultiDrawItemPart() = default;
};

// A draw item that printing can cut into parts (tables, pictures, controls).
class TWLMultiDrawItemInfo : public TWLDrawLineInfo {
public:
  std::vector<std::unique_ptr<TWLMultiDrawItemPart>> PartsList;

  using TWLDrawLineInfo::TWLDrawLineInfo;
  // May the item be split at all? If so, the first part covers the whole item.
  virtual bool BeginPieces() { return false; }
  virtual bool CanCutFirstPiece(int /*y*/) { return false; }
  virtual bool CutLastPiece(int /*y*/) { return false; }
};

// Hot area of one draw item of a hyperlink.
struct TWLJumpInfo {
  TCustomWLFormattedData* WLData = nullptr;
  int Left = 0;   // absolute: draw item position plus the document's origin
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int Id = 0;
  int DrawItemIndex = 0;
  int Cursor = 0;
};

struct TWLDrawBlock;
struct TWLDrawItemBaseChunk;
class TCustomWLData;

// What DrawItemList[i] gives: a copy of the piece with absolute values (Top, ItemNo), read as
// DrawItemList[i]->Top or bound as const TWLDrawLineInfo& d = *DrawItemList[i]. False for an
// empty slot of an open reuse window. Never keep one across a reformat.
class TWLDrawItemRef {
public:
  TWLDrawItemRef() = default;
  explicit TWLDrawItemRef(const TWLDrawLineInfo& V) : FValue(V), FValid(true) {}
  const TWLDrawLineInfo* operator->() const { return &FValue; }
  TWLDrawLineInfo operator*() const { return FValue; }
  explicit operator bool() const { return FValid; }

private:
  TWLDrawLineInfo FValue;
  bool FValid = false;
};

// The ordered list of draw items. Pieces are stored by value, packed, in blocks of at most
// kDrawBlockMax; a piece holds Top and ItemNo relative to its block, and the block holds the
// offsets and its first index (Base). Moving everything below an edit is one pass over the
// blocks (ShiftFrom), and inserting a piece moves at most one block's pieces. Bases are kept
// valid up to a point and recomputed lazily after inserts and deletes (Settle). Items link to
// their first piece through their block's base (engine/WLDrawItemLink.h); RelinkItems brings
// the links of the blocks changed since the last call up to date.
// The reuse window of a partial reformat is kept as a count of empty slots at an index: inserts
// at its start fill it, so indices past it stay as they were until PurgeReuse.
// An item kind may own extra data per piece (printing's multi-part items): a piece inserted
// from an object of a class derived from TWLDrawLineInfo keeps that object beside it (Extra).
class TWLDrawLines {
public:
  TWLDrawLines();
  ~TWLDrawLines();
  TWLDrawLines(const TWLDrawLines&) = delete;
  TWLDrawLines& operator=(const TWLDrawLines&) = delete;

  int Count() const { return FCount + FReuseCount; }
  bool Empty() const { return Count() == 0; }
  TWLDrawItemRef operator[](int index) const;
  TWLDrawItemRef Last() const { return Empty() ? TWLDrawItemRef() : (*this)[Count() - 1]; }
  // The piece with absolute values (an empty slot reads as a default piece).
  TWLDrawLineInfo Get(int index) const;
  // Overwrites the common fields of a piece (not its extra data).
  void Set(int index, const TWLDrawLineInfo& value);
  // The object a piece was created from when it owns extra data, its common fields brought up
  // to date; nullptr for a plain piece.
  TWLDrawLineInfo* Extra(int index);

  // Adding an object of a derived class keeps it as the piece's extra data.
  void Add(std::unique_ptr<TWLDrawLineInfo> item);
  void Insert(int index, std::unique_ptr<TWLDrawLineInfo> item);
  // Inserts a plain piece, or Extra (holding the same fields) as a piece with extra data.
  void Insert(int index, const TWLDrawLineInfo& value, std::unique_ptr<TWLDrawLineInfo> Extra = nullptr);
  // Removes the record at index; the record just before an open window widens the window.
  void Delete(int index);
  void Clear();

  // Frees the records first..last and keeps their slots as the reuse window.
  void MarkForReuse(int first, int last);
  // Removes the slots still in the window and closes it.
  void PurgeReuse();
  int ReuseStart() const { return FReuseStart; }
  int ReuseCount() const { return FReuseCount; }

  // Pieces index.. (no window open) move down by DTop and show items DItemNo further on.
  void ShiftFrom(int index, int DTop, int DItemNo);
  // Recomputes the block bases, then links every item whose first piece lies in a block changed
  // since the last call to that piece.
  void RelinkItems(TCustomWLData& Data);
  // Links the item to piece index (while formatting: its block is relinked later anyway).
  void LinkItem(TCustomWLData& Data, int ItemNo, int index);
  // Heap bytes held by the pieces and blocks (benchmarks).
  size_t MemoryBytes() const;

private:
  struct TPos {
    int Block;
    int Local;
  };
  // A block head as made (NewHead) before it goes into the arrays below.
  struct THead {
    int* Base;  // the block's first index, in a chunk slot items link to
    int Size;
    int TopShift;
    int ItemShift;
    bool Dirty;  // its items' links need refreshing
    std::unique_ptr<TWLDrawBlock> Data;
  };
  // The fields of block b's head where they are kept.
  struct THeadRef {
    int*& Base;
    int& Size;
    int& TopShift;
    int& ItemShift;
    uint8_t& Dirty;
    std::unique_ptr<TWLDrawBlock>& Data;
  };
  THeadRef H(int b) const {
    const auto i = static_cast<size_t>(b);
    auto& self = const_cast<TWLDrawLines&>(*this);
    return THeadRef{self.FBase[i], self.FSize[i], self.FTopShift[i], self.FItemShift[i], self.FDirty[i], self.FData[i]};
  }
  int Blocks() const { return static_cast<int>(FSize.size()); }
  // Stored position (no window) of index; Local may equal the block size only at the very end.
  TPos Locate(int stored) const;
  int Stored(int index) const;  // -1 inside the window
  void Settle() const;
  void InsertStored(int stored, const TWLDrawLineInfo& value, std::unique_ptr<TWLDrawLineInfo> extra);
  void EraseStored(int stored, int count);
  THead NewHead(int topShift, int itemShift);
  void InsertBlock(int b, THead head);
  void EraseBlock(int b);
  void SplitBlock(int b);
  void MergeIfSmall(int b);
  void Touch(int b);
  void Resized(int b);

  // The block heads, one array per field: the walks over all blocks (Settle, ShiftFrom) read
  // only the few bytes per block they need.
  std::vector<int*> FBase;
  std::vector<int> FSize, FTopShift, FItemShift;
  std::vector<uint8_t> FDirty;
  std::vector<std::unique_ptr<TWLDrawBlock>> FData;
  int FCount = 0;                // stored pieces
  mutable int FValidBlocks = 0;  // blocks 0..FValidBlocks-1 have their Base right
  mutable int FLastResized = -1; // the last block resized, made or removed since bases were settled
  mutable int FCacheBlock = 0;   // last block located
  int FDirtyLo = 0, FDirtyHi = -1;
  TWLDrawItemBaseChunk* FChunk = nullptr;  // where new blocks take their base slot
  int FChunkNext = 0;
  int FReuseStart = -1;
  int FReuseCount = 0;
};
