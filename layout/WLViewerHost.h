// The toolkit-neutral viewer core talks to its window only through IWLViewerHost, and is driven
// by the abstract events below. The Qt widget implements the host; tests use a scripted one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/WLStyleTypes.h"
#include "platform/WLGeometry.h"
#include "platform/WLInput.h"

class TWLCanvas;
class TWLDataObject;

// ---------------------------------------------------------------- input events


// Windows virtual-key numbers; the host translates its own key codes into these.
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_APPS = 0x5D;
constexpr int VK_F10 = 0x79;
// Letters and digits are their upper-case ASCII codes ('A' = 0x41, '0' = 0x30).

// A mouse event in client coordinates. Time is a millisecond timestamp of the event.
struct TWLMouseEvent {
  TMouseButton Button = mbLeft;
  TShiftState Shift = 0;
  int X = 0;
  int Y = 0;
  uint32_t Time = 0;
};

// ---------------------------------------------------------------- host interface

enum TWLScrollBarKind : uint8_t { wlsbHorizontal, wlsbVertical };

// What one scroll bar shows: positions Position in 0 .. Range - Page, a thumb of Page units.
struct TWLScrollBarInfo {
  int Range = 0;
  int Page = 0;
  int Position = 0;
  bool Visible = false;
  bool Enabled = false;
  bool operator==(const TWLScrollBarInfo&) const = default;
};

// Wheel setting answered by WheelScrollLines when the wheel scrolls by whole pages.
constexpr int kWLWheelPageScroll = 0x7FFFFFFF;

// Timers the viewer core starts on its host; the host calls TimerTick(id) back.
constexpr int kWLAutoScrollTimer = 1;

class IWLViewerHost {
public:
  virtual ~IWLViewerHost() = default;

  // The control's canvas: formatting and hit testing measure text on it.
  virtual TWLCanvas* GetCanvas() = 0;

  // Painting. Rectangles are client coordinates.
  virtual void Invalidate() = 0;
  virtual void InvalidateRect(const TRect& Rect) = 0;
  // Paints what is invalid now (synchronously where the toolkit allows).
  virtual void Update() = 0;
  // Moves the client contents by (dx, dy) pixels and invalidates the uncovered strip.
  virtual void ScrollContents(int dx, int dy) = 0;
  // The same for the pixels inside client rectangle Rect only. A host that cannot move pixels
  // repaints Rect.
  virtual void ScrollRect(const TRect& Rect, int /*dx*/, int /*dy*/) { InvalidateRect(Rect); }

  // Scroll bars. The thickness of a bar is what it takes off the client area when shown.
  virtual void SetScrollBar(TWLScrollBarKind Kind, const TWLScrollBarInfo& Info) = 0;
  virtual int ScrollBarThickness(TWLScrollBarKind Kind) const = 0;
  // Right-to-left windows put the vertical bar on the left.
  virtual void SetVScrollBarOnLeft(bool /*OnLeft*/) {}

  // The mouse cursor over the client area (crWLJump: hand over hypertext, crWLFlipArrow: the
  // line-select arrow of the left margin, crDefault, crArrow, ...).
  virtual void SetCursor(TCursor Cursor) = 0;

  // One-shot or repeating timer: calls the core's TimerTick(Id) every IntervalMs until stopped;
  // starting a running timer again restarts it with the new interval.
  virtual void StartTimer(int Id, int IntervalMs) = 0;
  virtual void StopTimer(int Id) = 0;

  virtual void Beep() = 0;

  // Tooltip at a client position; HideHint removes it.
  virtual void ShowHint(const std::string& Text, TPoint ClientPos) = 0;
  virtual void HideHint() = 0;

  // Runs Call later, from the event loop, after the current event has been handled.
  virtual void Defer(std::function<void()> Call) = 0;

  // Keyboard focus.
  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;

  virtual TPoint ClientToScreen(TPoint P) const = 0;

  // The desktop's wheel-scroll-lines setting: lines per notch, kWLWheelPageScroll for pages,
  // a negative number when it cannot be read.
  virtual int WheelScrollLines() const { return -1; }

  // Runs the desktop's drag loop with Data; AllowedEffects is a set of drop-effect bits
  // (1 << copy 1, move 2, link 3). Answers the effect of the drop (0: none, 1 copy, 2 move,
  // 3 link); hosts without dragging answer 0 at once.
  virtual int DoDragDrop(const TWLDataObject& /*Data*/, int /*AllowedEffects*/) { return 0; }
};

// A host without a window (rendering to pictures, benchmarks): measures on a given canvas and
// ignores everything interactive.
class TWLWindowlessHost : public IWLViewerHost {
public:
  explicit TWLWindowlessHost(TWLCanvas& Canvas, int ScrollBarSize = 0) : FCanvas(Canvas), FScrollBarSize(ScrollBarSize) {}
  TWLCanvas* GetCanvas() override { return &FCanvas; }
  void Invalidate() override {}
  void InvalidateRect(const TRect&) override {}
  void Update() override {}
  void ScrollContents(int, int) override {}
  void SetScrollBar(TWLScrollBarKind, const TWLScrollBarInfo&) override {}
  int ScrollBarThickness(TWLScrollBarKind) const override { return FScrollBarSize; }
  void SetCursor(TCursor) override {}
  void StartTimer(int, int) override {}
  void StopTimer(int) override {}
  void Beep() override {}
  void ShowHint(const std::string&, TPoint) override {}
  void HideHint() override {}
  void Defer(std::function<void()> Call) override { Call(); }
  void SetFocus() override {}
  bool Focused() const override { return false; }
  TPoint ClientToScreen(TPoint P) const override { return P; }

private:
  TWLCanvas& FCanvas;
  int FScrollBarSize;
};
