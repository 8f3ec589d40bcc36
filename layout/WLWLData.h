// TWordloomWLData: the formatted document of a viewer control. It answers the formatter's host
// questions from its control and keeps the viewer's mouse, hover and drag-selection state.
#pragma once

#include <memory>
#include <vector>

#include "layout/CWLFData.h"

class TCustomWordloom;

// Where a printed page begins: item, offset in it, and the part start (the first table row, or
// the first picture pixel row, of a part that begins the page; -1 for a whole line).
struct TWLSoftPageBreakInfo {
  int ItemNo = 0;
  int Offset = 0;
  int ExtraData = -1;
  bool operator==(const TWLSoftPageBreakInfo&) const = default;
};
using TWLSoftPageBreakList = std::vector<TWLSoftPageBreakInfo>;

// States of a word- or paragraph-mode drag.
enum TWLSelectingState : uint8_t {
  wsAnchorInWord,   // the drag has not yet left the word it started in
  wsAnchorSnapped,  // the anchor has been moved to a boundary of that word
  wsCharacters,     // character selection
  wsParagraphs,     // paragraph mode
};

// Exists only during a word- or paragraph-mode drag. Positions are in draw-item terms.
struct TWLSelectingInfo {
  int AnchorDrawItem = -1;
  int AnchorOffset = 0;
  int AnchorWordStart = 0;
  int AnchorWordEnd = 0;
  TWLSelectingState AnchorState = wsCharacters;
  int EndDrawItem = -1;
  int EndOffset = 0;
  int EndWordStart = -1;
  int EndWordEnd = -1;
  // The end moved back inside the word it is in: it follows the mouse there without snapping.
  bool EndFreeInside = false;
};

class TWordloomWLData : public TCustomWLFormattedData {
public:
  explicit TWordloomWLData(TCustomWordloom& Control);
  ~TWordloomWLData() override;

  TCustomWordloom& GetControl() const { return FControl; }

  // The viewer starts with hypertext, hidden wrap spaces, root document and style resolution.
  TWLDocumentFlags DocumentFlags = dfViewerDefault;

  // ---------------------------------------------------------------- mouse state
  bool Selecting = false;      // a left-button drag that selects is in progress
  bool LineSelecting = false;  // that drag began in the left margin
  bool DblClickDone = false;   // the next button release leaves the selection alone
  int HoveredJumpId = -1;
  TCustomWLFormattedData* HoveredJumpData = nullptr;
  // The hovered hyperlink is drawn in its hover colours (its style is hover sensitive).
  bool HoverShown = false;
  int ClickedJumpId = -1;
  int ClickedDrawItemNo = -1;
  int MouseDrawItemNo = -1;
  // The anchor line of a line-selecting drag.
  int LineSelAnchorFirst = -1;
  int LineSelAnchorLast = -1;
  std::unique_ptr<TWLSelectingInfo> SelectingInfo;
  // The hyperlink that has the keyboard focus (-1: none).
  int FocusedJumpId = -1;

  // Page starts of the last pagination (none: no list).
  std::unique_ptr<TWLSoftPageBreakList> SoftPageBreaks;

  // ---------------------------------------------------------------- host operations
  void GetOrigin(int& X, int& Y) const override;
  int GetHScrollPos() const override;
  int GetLeftMargin() const override;
  int GetRightMargin() const override;
  int GetTopMargin() const override;
  int GetBottomMargin() const override;
  int GetMinTextWidth() const override;
  int GetMaxTextWidth() const override;
  int GetClientWidth() const override;
  int GetClientHeight() const override;
  void SetScrollArea(int Width, int Height, bool Redraw) override;
  void AdjustScrollStep() override;
  int GetScrollX() const override;
  int GetScrollY() const override;
  void ScrollTo(int Y, bool Redraw) override;
  void ScrollHorizontally(int X) override;
  int GetScrollStep() const override;
  TWLBackground* GetBackground() const override;
  TWLCanvas* GetCanvas() const override;
  TColor GetColor() const override;
  TWLDocumentFlags GetDocumentFlags() const override { return DocumentFlags; }
  TWLBiDiMode GetDocBiDiMode() const override;
  void InvalidateRect(const TRect& Rect) override;
  void InvalidateAll() override;
  void UpdateScrollBars() override;
  void ForgetSelectionState() override;

  // Options and style sheet come from the control.
  TWLOptions GetOptions() const override;
  void SetOptions(TWLOptions Value) override;
  TWLFOptions GetWLFOptions() const override;
  void SetWLFOptions(TWLFOptions Value) override;
  TWLRTFOptions GetRTFOptions() const override;
  void SetRTFOptions(TWLRTFOptions Value) override;
  TWLFReaderStyleMode GetWLFTextStylesReadMode() const override;
  TWLFReaderStyleMode GetWLFParaStylesReadMode() const override;
  TWLStyle* GetStyleSheet() const override;

  // Clearing also drops the soft page breaks and the hover state.
  void Clear() override;

  // The vertical-alignment offset: how far a document shorter than the window moves down.
  int GetVAlignOffset() const;
  // The offset changed without a new layout: hot areas and controls follow.
  void OriginChanged();
  // Width of the laid-out area with its margins (as given to the scroll area).
  int GetAreaWidth() const { return GetLeftMargin() + DocumentWidth + GetRightMargin(); }

private:
  TCustomWordloom& FControl;
};
