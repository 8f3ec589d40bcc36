// TWLScroller: the scrollable control under the viewer. It keeps the scroll positions, ranges
// and the vertical step, shows the scroll bars through its host, and turns scroll-bar commands,
// the wheel and scroll keys into scrolling.
#pragma once

#include <functional>

#include "layout/WLViewerHost.h"

// Scroll-bar commands, numbered as the window system numbers them.
enum TWLScrollCode : uint8_t {
  wlscLineUp,
  wlscLineDown,
  wlscPageUp,
  wlscPageDown,
  wlscThumbPosition,
  wlscThumbTrack,
  wlscTop,
  wlscBottom,
  wlscEndScroll,
};

// Window border.
enum TBorderStyle : uint8_t { bsNone, bsSingle };

// Vertical placement of a document shorter than the window.
enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };

class TWLScroller {
public:
  // The vertical range is kept at most this many steps.
  static constexpr int kMaxVRange = 32000;
  static constexpr int kDefaultStep = 10;
  static constexpr int kAutoScrollFirstDelay = 300;
  static constexpr int kAutoScrollInterval = 100;

  TWLScroller();
  virtual ~TWLScroller();
  TWLScroller(const TWLScroller&) = delete;
  TWLScroller& operator=(const TWLScroller&) = delete;

  // Attaching a host is what makes the control live: the vertical step becomes known then.
  void SetHost(IWLViewerHost* Host);
  IWLViewerHost* GetHost() const { return FHost; }

  // The area inside the border, scroll bars included; the client area is what the visible
  // bars leave of it. Raises the resize handling when the size changed.
  void SetWindowSize(int Width, int Height);
  int WindowWidth() const { return FWindowWidth; }
  int WindowHeight() const { return FWindowHeight; }
  int ClientWidth() const;
  int ClientHeight() const;

  // ---- positions (vertical in steps, horizontal in pixels)
  int GetScrollStep() const { return FVStep; }
  int VPosition() const { return FVPos; }
  int VRange() const { return FVRange; }
  int VPage() const;
  int HPosition() const { return FHPos; }
  int HRange() const { return FHRange; }
  int LineCount() const { return 1; }
  int VScrollMax() const;
  int HScrollMax() const;
  bool VScrollBarShown() const { return FVBarShown; }
  bool HScrollBarShown() const { return FHBarShown; }
  // Pixels: the vertical position times the step (the viewer subtracts its alignment offset).
  virtual int GetScrollY() const { return FVPos * FVStep; }
  virtual int GetScrollX() const { return FHPos; }

  // The scroll range: Width pixels across, Height pixels down (rounded up to steps). Positions
  // are limited to the new ranges. Raises OnResize at the end.
  void SetScrollArea(int Width, int Height, bool Redraw);
  // Keeps the vertical range within kMaxVRange steps for a document of this height; keeps
  // the pixel position when the step changes.
  void AdjustScrollStep(int DocumentHeight);

  virtual void ScrollTo(int Steps, bool Redraw = true);
  virtual void ScrollHorizontally(int Pixels);
  void VScrollMessage(TWLScrollCode Code, int ThumbPos = 0);
  void HScrollMessage(TWLScrollCode Code, int ThumbPos = 0);
  // Wheel delta in the toolkit's units (120 per notch; finer deltas accumulate). False when
  // the wheel is not handled here (WheelStep 0), so that the parent may take it.
  bool MouseWheel(int Delta, TShiftState Shift);
  // Page Up/Down, Home, End, Up, Down, Left, Right; true when the key scrolled.
  bool ScrollKeyDown(int Key, TShiftState Shift);

  // Scrolling repaints the whole client area instead of moving its contents. The viewer also
  // does so whenever its background picture stays in place.
  void SetRepaintScrolling(bool Value) { FRepaintScrolling = Value; }
  bool GetRepaintScrolling() const { return FRepaintScrolling; }
  virtual bool RepaintsOnScroll() const { return FRepaintScrolling; }

  // ---- auto-scroll while selecting outside the window
  void SetAutoScrollDeltas(int VSteps, int HPixels);
  int AutoScrollVSteps() const { return FAutoDY; }
  int AutoScrollHPixels() const { return FAutoDX; }
  void StartAutoScroll();
  void StopAutoScroll();
  bool AutoScrolling() const { return FAutoScrolling; }

  // The host calls this for every timer tick.
  virtual void TimerTick(int Id);

  // ---- published settings
  bool Tracking = true;
  // Mouse-wheel factor; 0 leaves the wheel to the parent.
  int WheelStep = 2;
  bool UseXPThemes = true;
  TBorderStyle BorderStyle = bsSingle;
  bool GetVScrollVisible() const { return FVScrollVisible; }
  void SetVScrollVisible(bool Value);
  bool GetHScrollVisible() const { return FHScrollVisible; }
  void SetHScrollVisible(bool Value);
  TWLBiDiMode GetBiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TWLBiDiMode Value);

  std::function<void(TWLScroller& Sender)> OnVScrolled;
  std::function<void(TWLScroller& Sender)> OnHScrolled;
  std::function<void(TWLScroller& Sender)> OnResize;

protected:
  // The editor keeps its vertical bar shown (disabled) when there is nothing to scroll.
  virtual bool KeepVScrollBarShown() const { return false; }
  // Size change of the window (the viewer formats there).
  virtual void WindowResized() {}
  // After a position change: hover follow-up, checkpoints.
  virtual void AfterScroll(bool /*Vertical*/) {}
  // Embedded controls follow the contents.
  virtual void MoveControls(int /*DX*/, int /*DY*/) {}
  // One auto-scroll tick after the scrolling (the viewer extends its selection there).
  virtual void AutoScrollTicked() {}
  // Called when the host is attached.
  virtual void HostAttached() {}
  void RaiseResize();

private:
  void UpdateScrollBars();
  void PushScrollBars();
  int ClampV(int Pos) const;
  int ClampH(int Pos) const;

  IWLViewerHost* FHost = nullptr;
  int FWindowWidth = 100;
  int FWindowHeight = 40;
  int FVStep = 0;
  int FVPos = 0;
  int FVRange = 0;
  int FHPos = 0;
  int FHRange = 0;
  int FDocHeight = 0;
  int FWheelAccum = 0;
  int FAutoDY = 0;
  int FAutoDX = 0;
  bool FAutoScrolling = false;
  bool FAutoFirstTick = false;
  bool FVBarShown = false;
  bool FHBarShown = false;
  bool FVScrollVisible = true;
  bool FHScrollVisible = true;
  bool FRepaintScrolling = false;
  bool FInScrollArea = false;
  TWLBiDiMode FBiDiMode = wlbdUnspecified;
};
