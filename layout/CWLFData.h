// TCustomWLFormattedData: the document container together with its formatted form, the draw
// items. One formatter lays out every kind of document (viewer, editor, table cell, printed
// page); what differs between them it asks of its host through the virtual operations below.
#pragma once

#include <memory>
#include <vector>

#include "engine/CWLData.h"
#include "engine/WLStyleTypes.h"
#include "layout/DLines.h"
#include "platform/WLGeometry.h"

class TWLCanvas;
class TWLBackground;
class TWLFormatPass;

// Modes of FindDrawItemAtY.
enum TWLFindDrawItemMode : uint8_t {
  wlfdFirstBelow,     // the first draw item whose Top is not above Y (Count when none)
  wlfdLastIfBeyond,   // the same, or the last draw item when even it is above Y
  wlfdPreviousLine,   // the draw item before the line above the found one (painting starts early)
};

class TCustomWLFormattedData : public TCustomWLData {
public:
  TCustomWLFormattedData();
  ~TCustomWLFormattedData() override;

  // ------------------------------------------------------------ formatted state
  TWLDrawLines DrawItemList;
  std::vector<TWLJumpInfo> JumpList;
  int NextJumpId = 0;
  int TextWidth = -1;       // width at which lines wrap (target pixels)
  int DocumentWidth = -1;   // width of the laid-out area
  int DocumentHeight = 0;   // including the top and bottom margins
  int LastFormattedItemNo = -1;

  // Selection in draw-item terms (kept by painting and selection; formatting keeps it across a
  // resize and forgets it when the formatted form is cleared). -1: no selection.
  int AnchorDrawItem = -1;
  int AnchorOffset = 0;
  int FocusDrawItem = -1;
  int FocusOffset = 0;

  bool IsFormatting() const { return FFormatting; }
  // The resolution record of the last format call.
  const TWLScaleRecord& GetScaleRecord() const { return FScale; }

  // ------------------------------------------------------------ host operations (slot order)
  // Frees draw items and hot areas, forgets the selection, NextJumpId 0, LastFormattedItemNo -1,
  // DocumentHeight TopMargin + BottomMargin.
  virtual void ClearFormatted();
  virtual void GetOrigin(int& X, int& Y) const;
  virtual int GetHScrollPos() const { return 0; }
  // Screen pixels.
  virtual int GetLeftMargin() const { return 0; }
  virtual int GetRightMargin() const { return 0; }
  virtual int GetTopMargin() const { return 0; }
  virtual int GetBottomMargin() const { return 0; }
  virtual int GetMinTextWidth() const { return 0; }
  virtual int GetMaxTextWidth() const { return 0; }
  virtual int GetClientWidth() const { return 0; }
  virtual int GetClientHeight() const { return 0; }
  virtual void SetScrollArea(int /*Width*/, int /*Height*/, bool /*Redraw*/) {}
  virtual void AdjustScrollStep() {}
  virtual int GetScrollX() const { return 0; }
  virtual int GetScrollY() const { return 0; }
  virtual void ScrollTo(int /*Y*/, bool /*Redraw*/) {}
  virtual void ScrollHorizontally(int /*X*/) {}
  virtual int GetScrollStep() const { return 10; }
  virtual TWLBackground* GetBackground() const { return nullptr; }
  // The canvas used for formatting when none is passed.
  virtual TWLCanvas* GetCanvas() const { return nullptr; }
  virtual TColor GetColor() const { return clNone; }

  // Further questions and notifications of the host.
  virtual TWLDocumentFlags GetDocumentFlags() const { return 0; }
  // Default reading order of paragraphs whose style leaves it unspecified.
  virtual TWLBiDiMode GetDocBiDiMode() const { return wlbdUnspecified; }
  // Items First..Last were formatted (live spelling re-checks them).
  virtual void ItemsFormatted(int /*First*/, int /*Last*/) {}
  virtual bool HasChildControls() const { return false; }
  // Moves embedded controls to their draw items (client coordinates).
  virtual void MoveControls();
  // Client-coordinate strip to repaint after a partial reformat; the whole control.
  virtual void InvalidateRect(const TRect& /*Rect*/) {}
  virtual void InvalidateAll() {}
  virtual void UpdateScrollBars() {}
  // Painting and selection forget their hover and mouse state with the draw items.
  virtual void ForgetSelectionState() {}
  // The document is a fragment continued elsewhere: its last line is justified like any other.
  virtual bool IsContinuedFragment() const { return false; }
  // With dfPrinting: the draw item a full-line or inline non-text item creates for itself
  // (multi-part items that printing may cut); nullptr for a plain draw item.
  virtual std::unique_ptr<TWLDrawLineInfo> MakeDrawItemForPrinting(int /*ItemNo*/) { return nullptr; }

  // Clearing the document clears its formatted form too.
  void Clear() override;

  // ------------------------------------------------------------ formatting
  void FormatDocument(bool AfterResize, bool Force, bool DeepFormat, bool AppendOnly, TWLCanvas* Canvas,
                      bool KeepScroll);
  // Lays out again the items shown by draw items First..Last after an edit that changed the item
  // count by ItemCountDelta, and moves the rest of the document.
  void ReformatDrawItems(int FirstDrawItemNo, int LastDrawItemNo, bool DeepFormat, int ItemCountDelta);
  // The same, first widened to whole paragraphs.
  void ReformatParagraphs(int FirstDrawItemNo, int LastDrawItemNo, int ItemCountDelta);
  // The draw items of the paragraph before FirstItemNo's paragraph through the end of
  // LastItemNo's paragraph.
  void GetParagraphDrawRange(int FirstItemNo, int LastItemNo, int& FirstDrawItemNo, int& LastDrawItemNo) const;

  // Narrowest widths the content needs. Scale: the target's resolution record (nullptr: the
  // screen's); Canvas: the target (nullptr: the host's).
  int MinDocumentWidth(const TWLScaleRecord* Scale, TWLCanvas* Canvas);
  int MinItemsWidth(int FirstItemNo, int LastItemNo, const TWLScaleRecord* Scale = nullptr,
                    TWLCanvas* Canvas = nullptr);
  int MinSectionWidth(int ItemNo);

  // ------------------------------------------------------------ queries
  int FindDrawItemAtY(int Y, TWLFindDrawItemMode Mode) const;
  void GetLineBounds(int DrawItemIndex, int& First, int& Last) const;
  void DrawPosToItemPos(int DrawItemIndex, int Position, int& ItemNo, int& ItemOffset) const;
  void ItemPosToDrawPos(int ItemNo, int ItemOffset, int& DrawItemIndex, int& Position) const;

  // The effective reading order of a paragraph style (its own, or the document's).
  TWLBiDiMode GetParaBiDiMode(int ParaNo) const;

protected:
  // Fills the resolution record for Canvas (screen: 96 ppi).
  void FillScaleRecord(TWLCanvas& Canvas);
  // Absolute positions of the hot areas, from their draw items and GetOrigin.
  void RefreshJumpPositions();

private:
  friend class TWLFormatPass;
  void FormatDocumentAt(int Depth, bool AfterResize, bool Force, bool DeepFormat, bool AppendOnly, TWLCanvas* Canvas,
                        bool KeepScroll);
  void ComputeWidths(TWLCanvas& Canvas);
  int MinWidthOfRange(int FirstItemNo, int LastItemNo, const TWLScaleRecord* Scale, TWLCanvas& Canvas);

  // Scaled paragraph spacing of a paragraph style (FScale).
  int ParaSpaceBefore(int ParaNo) const;
  int ParaSpaceAfter(int ParaNo) const;
  bool HasStyleSheet() const { return GetStyleSheet() != nullptr; }

  TWLScaleRecord FScale;
  bool FFormatting = false;
  bool FAreaSizeGuard = false;
  int FFormatDepth = 0;
  int FAreaWidth = 0;  // the width last given to SetScrollArea
};
