/*
 * Joins a formatted document to the scrolling control that shows it. Layout inputs such as
 * margins, client size, styles and options are read from FControl on demand, while scroll and
 * repaint requests travel the other way, to the control or its host. What is worked out here is
 * mainly the vertical alignment offset, which shifts the document's origin and has to be added
 * back when a document position becomes a scroll position.
 */
#include "layout/WLWLData.h"

#include <algorithm>

#include "engine/WLStyle.h"
#include "layout/Wordloom.h"

// The control is held by reference and its margins are read here, so they must be set before this
// object is built. Until something is formatted, the height is the two margins alone.
TWordloomWLData::TWordloomWLData(TCustomWordloom& Control) : FControl(Control) {
  DocumentHeight = GetTopMargin() + GetBottomMargin();
}

TWordloomWLData::~TWordloomWLData() = default;

int TWordloomWLData::GetVAlignOffset() const {
  int ch = GetClientHeight();
  int off = 0;
  switch (FControl.GetVAlign()) {
    case tlTop: off = 0; break;
    case tlCenter: off = (ch - DocumentHeight) / 2; break;
    case tlBottom: off = ch - DocumentHeight; break;
  }
  // With a client height of 600, a document of 400 is shifted by 100 when centred and 200 at the
  // bottom. One of 900 would give -150 or -300; the limit of 0 keeps its top reachable.
  return std::max(off, 0);
}

void TWordloomWLData::OriginChanged() {
  RefreshJumpPositions();
  MoveControls();
}

void TWordloomWLData::GetOrigin(int& X, int& Y) const {
  X = 0;
  Y = GetVAlignOffset();
}

int TWordloomWLData::GetHScrollPos() const { return FControl.HPosition(); }
int TWordloomWLData::GetLeftMargin() const { return FControl.LeftMargin; }
int TWordloomWLData::GetRightMargin() const { return FControl.RightMargin; }
int TWordloomWLData::GetTopMargin() const { return FControl.TopMargin; }
int TWordloomWLData::GetBottomMargin() const { return FControl.BottomMargin; }
int TWordloomWLData::GetMinTextWidth() const { return FControl.MinTextWidth; }
int TWordloomWLData::GetMaxTextWidth() const { return FControl.MaxTextWidth; }
int TWordloomWLData::GetClientWidth() const { return FControl.ClientWidth(); }
int TWordloomWLData::GetClientHeight() const { return FControl.ClientHeight(); }

void TWordloomWLData::SetScrollArea(int Width, int Height, bool Redraw) {
  // The qualified name calls the scroller's own version, even where the control overrides it.
  FControl.TWLScroller::SetScrollArea(Width, Height, Redraw);
}

void TWordloomWLData::AdjustScrollStep() { FControl.TWLScroller::AdjustScrollStep(DocumentHeight); }

int TWordloomWLData::GetScrollX() const { return FControl.GetScrollX(); }
int TWordloomWLData::GetScrollY() const { return FControl.GetScrollY(); }

// Converts pixels to whole scroll steps, dropping the remainder: Y 95 with offset 0 and step 10
// scrolls to step 9.
void TWordloomWLData::ScrollTo(int Y, bool Redraw) {
  int step = FControl.GetScrollStep();
  if (step <= 0) return;
  // Y is in GetScrollY terms, which subtract the alignment offset.
  FControl.ScrollTo((Y + GetVAlignOffset()) / step, Redraw);
}

void TWordloomWLData::ScrollHorizontally(int X) { FControl.ScrollHorizontally(X); }

// Never returns zero or less, so callers can divide by it; ScrollTo reads the raw step instead and
// does nothing without one.
int TWordloomWLData::GetScrollStep() const {
  int s = FControl.GetScrollStep();
  return s > 0 ? s : TWLScroller::kDefaultStep;
}

TWLBackground* TWordloomWLData::GetBackground() const { return &FControl.GetBackground(); }
TWLCanvas* TWordloomWLData::GetCanvas() const { return FControl.GetCanvas(); }
TColor TWordloomWLData::GetColor() const { return FControl.GetEffectiveColor(); }
TWLBiDiMode TWordloomWLData::GetDocBiDiMode() const { return FControl.GetBiDiMode(); }

void TWordloomWLData::InvalidateRect(const TRect& Rect) {
  // Without a host the request is dropped.
  if (IWLViewerHost* h = FControl.GetHost()) h->InvalidateRect(Rect);
}

void TWordloomWLData::InvalidateAll() {
  if (IWLViewerHost* h = FControl.GetHost()) h->Invalidate();
}

void TWordloomWLData::UpdateScrollBars() {}

// Resets drag, hover and click state without repainting. Numbers go to -1 because 0 is a valid
// draw item.
void TWordloomWLData::ForgetSelectionState() {
  Selecting = false;
  LineSelecting = false;
  DblClickDone = false;
  HoveredJumpId = -1;
  HoveredJumpData = nullptr;
  HoverShown = false;
  ClickedJumpId = -1;
  ClickedDrawItemNo = -1;
  MouseDrawItemNo = -1;
  LineSelAnchorFirst = LineSelAnchorLast = -1;
  SelectingInfo.reset();
  FocusedJumpId = -1;
}

TWLOptions TWordloomWLData::GetOptions() const { return FControl.GetOptions(); }
void TWordloomWLData::SetOptions(TWLOptions Value) { FControl.SetOptions(Value); }
TWLFOptions TWordloomWLData::GetWLFOptions() const { return FControl.WLFOptions; }
void TWordloomWLData::SetWLFOptions(TWLFOptions Value) { FControl.WLFOptions = Value; }
TWLRTFOptions TWordloomWLData::GetRTFOptions() const { return FControl.RTFOptions; }
void TWordloomWLData::SetRTFOptions(TWLRTFOptions Value) { FControl.RTFOptions = Value; }
TWLFReaderStyleMode TWordloomWLData::GetWLFTextStylesReadMode() const { return FControl.WLFTextStylesReadMode; }
TWLFReaderStyleMode TWordloomWLData::GetWLFParaStylesReadMode() const { return FControl.WLFParaStylesReadMode; }
TWLStyle* TWordloomWLData::GetStyleSheet() const { return FControl.GetStyle(); }

// The page breaks go first, so nothing run by the inherited Clear can see breaks of the old
// content.
void TWordloomWLData::Clear() {
  SoftPageBreaks.reset();
  TCustomWLFormattedData::Clear();
}
