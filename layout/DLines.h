// Draw items: the positioned pieces a formatted document is made of, their list with its reuse
// window, hot areas of hyperlinks, the resolution record and the document flags.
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

// One piece of one item on a line. Document coordinates, target pixels.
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
  TWLDrawLineInfo(const TWLDrawLineInfo&) = delete;
  TWLDrawLineInfo& operator=(const TWLDrawLineInfo&) = delete;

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

// The ordered, owning list of draw items, with a reuse window: a partial reformat marks the
// old pieces of a range for reuse and refills their slots, so the tail moves at most once.
class TWLDrawLines {
public:
  TWLDrawLines() = default;
  TWLDrawLines(const TWLDrawLines&) = delete;
  TWLDrawLines& operator=(const TWLDrawLines&) = delete;

  int Count() const { return static_cast<int>(Items.size()); }
  bool Empty() const { return Items.empty(); }
  // The slot may be empty (null) inside an open reuse window.
  TWLDrawLineInfo* operator[](int index) const { return Items[index].get(); }
  TWLDrawLineInfo* Last() const { return Items.empty() ? nullptr : Items.back().get(); }

  void Add(std::unique_ptr<TWLDrawLineInfo> item);
  // Inserts at index; fills the window's first slot when index is the window start.
  void Insert(int index, std::unique_ptr<TWLDrawLineInfo> item);
  // Removes the record at index; the record just before an open window widens the window.
  void Delete(int index);
  void Clear();

  // Frees the records first..last and keeps their slots as the reuse window.
  void MarkForReuse(int first, int last);
  // Removes the slots still in the window and closes it.
  void PurgeReuse();
  int ReuseStart() const { return FReuseStart; }
  int ReuseCount() const { return FReuseCount; }

private:
  std::vector<std::unique_ptr<TWLDrawLineInfo>> Items;
  int FReuseStart = -1;
  int FReuseCount = 0;
};
