/*
 * Keeps a scroll position within its range and makes the host's scroll bars, contents and embedded
 * controls follow it. Scroll-bar commands, keys, the wheel and the auto-scroll timer all end in
 * ScrollTo or ScrollHorizontally, which limit the target, store it and then notify. Vertical
 * values count steps of FVStep pixels, horizontal ones count pixels. AdjustScrollStep changes the
 * step and position but not the range, so SetScrollArea has to run afterwards to count the range
 * in the new step.
 */
#include "layout/WLScroll.h"

#include <algorithm>
#include <cstdint>

#include "platform/WLBase.h"

namespace {

// Rounds up, so a partly filled last step can be reached: height 101 with step 10 gives 11. The
// 64-bit sum cannot overflow for an int height.
int StepsFor(int64_t height, int step) {
  if (step <= 0 || height <= 0) return 0;
  return SaturateToInt32((height + step - 1) / step);
}

}  // namespace

TWLScroller::TWLScroller() = default;
TWLScroller::~TWLScroller() = default;

void TWLScroller::SetHost(IWLViewerHost* Host) {
  // The timer belongs to the old host, so it is stopped before the pointer is replaced.
  if (FHost && FAutoScrolling) FHost->StopTimer(kWLAutoScrollTimer);
  FAutoScrolling = false;
  FHost = Host;
  if (!FHost) return;
  // Until the first attachment the step is 0, and page and range come out as 0.
  if (FVStep <= 0) FVStep = kDefaultStep;
  FHost->SetVScrollBarOnLeft(FBiDiMode == wlbdRightToLeft);
  UpdateScrollBars();
  PushScrollBars();
  HostAttached();
}

void TWLScroller::SetWindowSize(int Width, int Height) {
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  // An unchanged size ends here, so neither the resize hook nor the event runs.
  if (Width == FWindowWidth && Height == FWindowHeight) return;
  FWindowWidth = Width;
  FWindowHeight = Height;
  UpdateScrollBars();
  PushScrollBars();
  WindowResized();
  RaiseResize();
}

int TWLScroller::ClientWidth() const {
  int w = FWindowWidth;
  if (FVBarShown && FHost) w -= FHost->ScrollBarThickness(wlsbVertical);
  return std::max(w, 0);
}

int TWLScroller::ClientHeight() const {
  int h = FWindowHeight;
  if (FHBarShown && FHost) h -= FHost->ScrollBarThickness(wlsbHorizontal);
  return std::max(h, 0);
}

// Rounds down, the opposite of the range: 105 pixels at step 10 make a page of 10, so a
// half-visible step still counts as something to scroll to.
int TWLScroller::VPage() const { return FVStep > 0 ? ClientHeight() / FVStep : 0; }

int TWLScroller::VScrollMax() const { return std::max(FVRange - VPage(), 0); }

int TWLScroller::HScrollMax() const { return std::max(FHRange - ClientWidth(), 0); }

int TWLScroller::ClampV(int Pos) const { return std::clamp(Pos, 0, VScrollMax()); }

int TWLScroller::ClampH(int Pos) const { return std::clamp(Pos, 0, HScrollMax()); }

// Which bars show depends on the client size, which depends on which bars show: settle it in
// a few rounds (showing one bar can make the other one necessary, never more).
void TWLScroller::UpdateScrollBars() {
  // Example with 16-pixel bars, a 100 by 40 window, step 10, ranges 120 across and 4 down, no bar
  // shown yet: round one shows the horizontal bar, round two finds a page of only 2 and shows the
  // vertical one, round three changes nothing.
  for (int round = 0; round < 3; ++round) {
    bool h = FHScrollVisible && FHRange > ClientWidth();
    bool v = FVScrollVisible && (FVRange > VPage() || KeepVScrollBarShown());
    if (h == FHBarShown && v == FVBarShown) break;
    FHBarShown = h;
    FVBarShown = v;
  }
  // Limited only after the bars have settled, because the maximum positions depend on the client
  // size.
  FVPos = ClampV(FVPos);
  FHPos = ClampH(FHPos);
}

void TWLScroller::PushScrollBars() {
  if (!FHost) return;
  TWLScrollBarInfo v;
  v.Range = FVRange;
  v.Page = VPage();
  v.Position = FVPos;
  v.Visible = FVBarShown;
  // Separate from Visible: a bar kept shown with nothing to scroll is disabled.
  v.Enabled = FVRange > v.Page;
  FHost->SetScrollBar(wlsbVertical, v);
  TWLScrollBarInfo h;
  h.Range = FHRange;
  h.Page = ClientWidth();
  h.Position = FHPos;
  h.Visible = FHBarShown;
  h.Enabled = FHRange > h.Page;
  FHost->SetScrollBar(wlsbHorizontal, h);
}

void TWLScroller::RaiseResize() {
  if (OnResize) OnResize(*this);
}

void TWLScroller::SetScrollArea(int Width, int Height, bool Redraw) {
  // A nested call made while the bars are being updated is ignored. The flag is cleared before
  // RaiseResize, so an OnResize handler may set the area again.
  if (FInScrollArea) return;
  FInScrollArea = true;
  const int oldV = FVPos, oldH = FHPos;
  FDocHeight = std::max(Height, 0);
  FHRange = std::max(Width, 0);
  FVRange = StepsFor(FDocHeight, FVStep);
  UpdateScrollBars();
  PushScrollBars();
  // A shorter range pulled the position back: what the window shows moved.
  if (Redraw && FHost && (FVPos != oldV || FHPos != oldH)) FHost->Invalidate();
  FInScrollArea = false;
  RaiseResize();
}

void TWLScroller::AdjustScrollStep(int DocumentHeight) {
  FDocHeight = std::max(DocumentHeight, 0);
  if (FVStep <= 0) return;
  int step = FVStep;
  // The range is rounded up, so the test is on the rounded-up step count: a range of
  // kMaxVRange + 1 steps would pass a test on the truncated quotient.
  if (FVScrollVisible && StepsFor(FDocHeight, step) > kMaxVRange) {
    // Height 400005 gives 12, which still needs 33334 steps, so the step becomes 13 with 30770
    // steps.
    step = std::max(FDocHeight / kMaxVRange, 1);
    if (StepsFor(FDocHeight, step) > kMaxVRange) ++step;
  } else if (step > kDefaultStep && StepsFor(FDocHeight, kDefaultStep) <= kMaxVRange) {
    step = kDefaultStep;
  }
  if (step == FVStep) return;
  // Keep the pixel position: only the unit changes.
  int64_t pixels = int64_t(FVPos) * FVStep;
  // The pixel position above must be formed with the old step. The division rounds down: 7 steps
  // of 10 become 5 steps of 13, that is 70 pixels become 65.
  FVStep = step;
  FVPos = SaturateToInt32(pixels / step);
}

void TWLScroller::ScrollTo(int Steps, bool Redraw) {
  int np = ClampV(Steps);
  if (np == FVPos) return;
  // The distance the contents move, so its sign is opposite to the scrolling: from 5 to 8 at step
  // 10 gives -30.
  int dy = SaturateToInt32((int64_t(FVPos) - np) * FVStep);
  FVPos = np;
  PushScrollBars();
  if (Redraw && FHost) {
    if (RepaintsOnScroll()) {
      MoveControls(0, dy);
      FHost->Invalidate();
    } else {
      FHost->ScrollContents(0, dy);
      MoveControls(0, dy);
      FHost->Update();
    }
  } else {
    // Even without a redraw the controls must keep up with the stored position.
    MoveControls(0, dy);
  }
  if (OnVScrolled) OnVScrolled(*this);
  AfterScroll(true);
}

// Pixels is the target position, not a distance; a target that is limited to the current position
// raises no event.
void TWLScroller::ScrollHorizontally(int Pixels) {
  int np = ClampH(Pixels);
  if (np == FHPos) return;
  int dx = FHPos - np;
  FHPos = np;
  PushScrollBars();
  if (FHost) {
    if (RepaintsOnScroll()) {
      MoveControls(dx, 0);
      FHost->Invalidate();
    } else {
      FHost->ScrollContents(dx, 0);
      MoveControls(dx, 0);
      FHost->Update();
    }
  }
  if (OnHScrolled) OnHScrolled(*this);
  AfterScroll(false);
}

void TWLScroller::VScrollMessage(TWLScrollCode Code, int ThumbPos) {
  // At least one step, so paging still moves in a window lower than a step.
  int page = std::max(VPage(), 1);
  switch (Code) {
    case wlscLineUp: ScrollTo(FVPos - LineCount()); break;
    case wlscLineDown: ScrollTo(FVPos + LineCount()); break;
    case wlscPageUp: ScrollTo(FVPos - page); break;
    case wlscPageDown: ScrollTo(FVPos + page); break;
    case wlscThumbTrack:
      // With Tracking off the drag is ignored until wlscThumbPosition arrives.
      if (Tracking) ScrollTo(ThumbPos);
      break;
    case wlscThumbPosition: ScrollTo(ThumbPos); break;
    case wlscTop: ScrollTo(0); break;
    // Past the last valid position on purpose; ScrollTo limits it to VScrollMax.
    case wlscBottom: ScrollTo(FVRange); break;
    case wlscEndScroll: break;
  }
}

void TWLScroller::HScrollMessage(TWLScrollCode Code, int ThumbPos) {
  // A horizontal line is as many pixels as one vertical step.
  int line = std::max(FVStep, 1);
  int page = std::max(ClientWidth(), 1);
  switch (Code) {
    case wlscLineUp: ScrollHorizontally(FHPos - line); break;
    case wlscLineDown: ScrollHorizontally(FHPos + line); break;
    case wlscPageUp: ScrollHorizontally(FHPos - page); break;
    case wlscPageDown: ScrollHorizontally(FHPos + page); break;
    case wlscThumbTrack:
      if (Tracking) ScrollHorizontally(ThumbPos);
      break;
    case wlscThumbPosition: ScrollHorizontally(ThumbPos); break;
    case wlscTop: ScrollHorizontally(0); break;
    case wlscBottom: ScrollHorizontally(FHRange); break;
    case wlscEndScroll: break;
  }
}

bool TWLScroller::MouseWheel(int Delta, TShiftState /*Shift*/) {
  if (WheelStep == 0) return false;
  constexpr int kNotch = 120;
  FWheelAccum += Delta;
  int notches = FWheelAccum / kNotch;
  // The remainder keeps its sign for the next call: three deltas of 50 add up to 150, giving one
  // notch and leaving 30.
  FWheelAccum -= notches * kNotch;
  // Counts as handled although nothing moves yet, so the parent does not take the partial notch
  // too.
  if (notches == 0) return true;
  int lines = FHost ? FHost->WheelScrollLines() : -1;
  if (lines < 0) lines = 3;
  int steps;
  if (lines == kWLWheelPageScroll) {
    steps = std::max(VPage(), 1);
  } else {
    // WheelStep 2 with 3 lines gives 2 steps per notch. A negative WheelStep reverses the
    // direction.
    steps = SaturateToInt32(DivRoundHalfEven(int64_t(WheelStep) * lines, 3));
    // A small WheelStep must still move: at least one step per notch.
    if (steps == 0 && lines > 0) steps = WheelStep > 0 ? 1 : -1;
  }
  // A positive delta turns the wheel away from the user: up.
  ScrollTo(SaturateToInt32(int64_t(FVPos) - int64_t(notches) * steps));
  return true;
}

// A listed key counts as handled even when the position is already at its limit.
bool TWLScroller::ScrollKeyDown(int Key, TShiftState /*Shift*/) {
  switch (Key) {
    case VK_PRIOR: VScrollMessage(wlscPageUp); return true;
    case VK_NEXT: VScrollMessage(wlscPageDown); return true;
    case VK_HOME: VScrollMessage(wlscTop); return true;
    case VK_END: VScrollMessage(wlscBottom); return true;
    case VK_UP: VScrollMessage(wlscLineUp); return true;
    case VK_DOWN: VScrollMessage(wlscLineDown); return true;
    case VK_LEFT: HScrollMessage(wlscLineUp); return true;
    case VK_RIGHT: HScrollMessage(wlscLineDown); return true;
    default: return false;
  }
}

void TWLScroller::SetAutoScrollDeltas(int VSteps, int HPixels) {
  FAutoDY = VSteps;
  FAutoDX = HPixels;
}

void TWLScroller::StartAutoScroll() {
  if (FAutoScrolling || !FHost) return;
  FAutoScrolling = true;
  FAutoFirstTick = true;
  FHost->StartTimer(kWLAutoScrollTimer, kAutoScrollFirstDelay);
}

void TWLScroller::StopAutoScroll() {
  if (!FAutoScrolling) return;
  FAutoScrolling = false;
  if (FHost) FHost->StopTimer(kWLAutoScrollTimer);
}

void TWLScroller::TimerTick(int Id) {
  if (Id != kWLAutoScrollTimer || !FAutoScrolling) return;
  // The first tick restarts the timer with the shorter interval, giving one longer wait and then a
  // steady repeat.
  if (FAutoFirstTick) {
    FAutoFirstTick = false;
    if (FHost) FHost->StartTimer(kWLAutoScrollTimer, kAutoScrollInterval);
  }
  if (FAutoDY != 0) ScrollTo(FVPos + FAutoDY);
  if (FAutoDX != 0) ScrollHorizontally(FHPos + FAutoDX);
  AutoScrollTicked();
}

void TWLScroller::SetVScrollVisible(bool Value) {
  if (Value == FVScrollVisible) return;
  int cw = ClientWidth(), ch = ClientHeight();
  FVScrollVisible = Value;
  UpdateScrollBars();
  PushScrollBars();
  // The window size is unchanged here, so the hook runs only if the bars altered the client area.
  if (cw != ClientWidth() || ch != ClientHeight()) WindowResized();
}

void TWLScroller::SetHScrollVisible(bool Value) {
  if (Value == FHScrollVisible) return;
  int cw = ClientWidth(), ch = ClientHeight();
  FHScrollVisible = Value;
  UpdateScrollBars();
  PushScrollBars();
  if (cw != ClientWidth() || ch != ClientHeight()) WindowResized();
}

void TWLScroller::SetBiDiMode(TWLBiDiMode Value) {
  FBiDiMode = Value;
  if (FHost) FHost->SetVScrollBarOnLeft(Value == wlbdRightToLeft);
}
