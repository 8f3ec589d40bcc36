/*
 * Exercises the scroller against a fake host that records scroll bar settings, timers,
 * invalidations and scroll calls. The tests give it a window size and a document area, send it
 * messages, keys, wheel turns or timer ticks, then compare its position with what the host
 * recorded. Vertical positions count scroll steps, normally 10 pixels each, while horizontal
 * positions count pixels. Both are limited by the area last set, so a test sets the area before it
 * scrolls.
 */
#include "layout/WLScroll.h"

#include <gtest/gtest.h>

#include "layout/tests/ViewerTestHost.h"

namespace {

// Keeps the vertical bar on screen even when the document fits; the bar is then disabled instead
// of hidden.
class EditorLikeScroller : public TWLScroller {
protected:
  bool KeepVScrollBarShown() const override { return true; }
};

// The host is declared before the scroller, so it is destroyed after it and the pointer passed to
// SetHost stays valid for the scroller's whole life.
struct ScrollerFixture : ::testing::Test {
  TTestViewerHost host;
  TWLScroller s;
  void SetUp() override {
    s.SetHost(&host);
    s.SetWindowSize(300, 200);
  }
};

TEST(ScrollStep, KeepsTheRangeWithinBounds) {
  // The expected step is the height divided by 32000, rounded up, and at least 10. For 10000000
  // that is 312.5, so 313.
  struct Case {
    int height;
    int step;
  } cases[] = {
      {1000, 10},       {320000, 10},  // exactly 32000 steps
      {320001, 11},                    // 32001 steps at 10 would be one too many
      {640001, 21},     {10000000, 313},
  };
  for (const auto& c : cases) {
    TTestViewerHost host;
    TWLScroller s;
    s.SetHost(&host);
    // The step is chosen before the area is set, because the range is the height counted in steps.
    s.AdjustScrollStep(c.height);
    EXPECT_EQ(s.GetScrollStep(), c.step) << c.height;
    s.SetScrollArea(100, c.height, false);
    EXPECT_LE(s.VRange(), TWLScroller::kMaxVRange) << c.height;
  }
}

TEST_F(ScrollerFixture, StepReturnsToTenAndKeepsThePixelPosition) {
  s.AdjustScrollStep(10000000);
  s.SetScrollArea(100, 10000000, false);
  int step = s.GetScrollStep();
  s.ScrollTo(1000, false);
  EXPECT_EQ(s.GetScrollY(), 1000 * step);
  // Position 1000 at step 313 is pixel 313000, which becomes position 31300 at step 10. That lies
  // far beyond a height of 5000: changing the step converts the position but does not limit it to
  // the new height.
  s.AdjustScrollStep(5000);
  EXPECT_EQ(s.GetScrollStep(), 10);
  EXPECT_EQ(s.VPosition(), 1000 * step / 10);

  TTestViewerHost h2;
  TWLScroller noBar;
  noBar.SetHost(&h2);
  // With the vertical bar hidden, the step stays at 10 even for a huge document.
  noBar.SetVScrollVisible(false);
  noBar.AdjustScrollStep(10000000);
  EXPECT_EQ(noBar.GetScrollStep(), 10);
}

TEST_F(ScrollerFixture, ScrollBarsFollowTheDocumentSize) {
  s.SetScrollArea(100, 150, true);  // shorter than the window
  EXPECT_FALSE(host.VBar.Visible);
  EXPECT_FALSE(host.HBar.Visible);
  EXPECT_EQ(s.ClientWidth(), 300);

  int resized = 0;
  s.OnResize = [&](TWLScroller&) { ++resized; };
  s.SetScrollArea(100, 1005, true);
  EXPECT_EQ(resized, 1);
  EXPECT_TRUE(host.VBar.Visible);
  EXPECT_TRUE(host.VBar.Enabled);
  // 1005 pixels round up to 101 steps, so the last partial step can be reached; the page is 200 /
  // 10 = 20.
  EXPECT_EQ(host.VBar.Range, 101);
  EXPECT_EQ(host.VBar.Page, 20);
  EXPECT_EQ(s.ClientWidth(), 300 - host.Thickness);

  // A horizontal bar takes height, which can make the vertical bar necessary.
  s.SetScrollArea(400, 195, true);
  EXPECT_TRUE(host.HBar.Visible);
  EXPECT_TRUE(host.VBar.Visible);
  EXPECT_EQ(s.ClientHeight(), 200 - host.Thickness);

  s.SetVScrollVisible(false);
  s.SetScrollArea(100, 1005, true);
  EXPECT_FALSE(host.VBar.Visible);
  EXPECT_EQ(s.VScrollMax(), 81);  // still scrollable by keys and wheel

  TTestViewerHost eh;
  EditorLikeScroller e;
  e.SetHost(&eh);
  e.SetWindowSize(300, 200);
  e.SetScrollArea(100, 50, true);
  EXPECT_TRUE(eh.VBar.Visible);
  EXPECT_FALSE(eh.VBar.Enabled);
}

TEST_F(ScrollerFixture, PositionsAreLimitedToTheRange) {
  s.SetScrollArea(100, 2000, true);  // 200 steps, page 20
  s.ScrollTo(500);
  EXPECT_EQ(s.VPosition(), 180);
  s.ScrollTo(-3);
  EXPECT_EQ(s.VPosition(), 0);
  s.ScrollTo(150);
  // Reset after ScrollTo so that only the repaint caused by shrinking is counted. The new maximum
  // is 100 - 20 = 80.
  host.Invalidations = 0;
  s.SetScrollArea(100, 1000, true);  // shrinks: position follows, the window repaints
  EXPECT_EQ(s.VPosition(), 80);
  EXPECT_EQ(host.VBar.Position, 80);
  EXPECT_EQ(host.Invalidations, 1);
  s.SetScrollArea(1000, 1000, true);
  s.ScrollHorizontally(5000);
  EXPECT_EQ(s.HPosition(), 1000 - s.ClientWidth());
}

TEST_F(ScrollerFixture, ScrollingMovesContentsOrRepaints) {
  s.SetScrollArea(100, 2000, true);
  int vs = 0;
  s.OnVScrolled = [&](TWLScroller&) { ++vs; };
  host.Log.clear();
  s.ScrollTo(5);
  EXPECT_EQ(host.Log, (std::vector<std::string>{"scroll 0,-50", "update"}));
  EXPECT_EQ(vs, 1);
  s.ScrollTo(5);  // no change, no event
  EXPECT_EQ(vs, 1);

  s.SetRepaintScrolling(true);
  host.Log.clear();
  s.ScrollTo(2);
  EXPECT_EQ(host.Log, (std::vector<std::string>{"invalidate"}));
  EXPECT_EQ(vs, 2);

  host.Log.clear();
  // Passing false leaves the window untouched, yet the scrolled event still fires.
  s.ScrollTo(4, false);
  EXPECT_TRUE(host.Log.empty());
  EXPECT_EQ(vs, 3);
}

TEST_F(ScrollerFixture, ScrollBarCommands) {
  s.SetScrollArea(600, 2000, true);  // both bars: client height 184, page 18, max 182
  ASSERT_EQ(s.VPage(), 18);
  // The rows run in sequence, each starting where the one before ended: page down goes from 1 to 1
  // + 18 = 19. The thumb tracking row's zeros are placeholders; the loop uses 33 and then returns
  // to 0.
  struct Case {
    TWLScrollCode code;
    int thumb;
    int expected;
  } vcases[] = {
      {wlscLineDown, 0, 1}, {wlscPageDown, 0, 19}, {wlscLineUp, 0, 18}, {wlscPageUp, 0, 0},
      {wlscBottom, 0, 182}, {wlscTop, 0, 0},       {wlscThumbTrack, 0, 0},
      {wlscThumbPosition, 77, 77}, {wlscEndScroll, 0, 77},
  };
  s.Tracking = true;
  for (const auto& c : vcases) {
    s.VScrollMessage(c.code, c.code == wlscThumbTrack ? 33 : c.thumb);
    int expected = c.code == wlscThumbTrack ? 33 : c.expected;
    EXPECT_EQ(s.VPosition(), expected) << int(c.code);
    if (c.code == wlscThumbTrack) s.ScrollTo(0);
  }
  s.Tracking = false;
  s.ScrollTo(0);
  s.VScrollMessage(wlscThumbTrack, 50);
  EXPECT_EQ(s.VPosition(), 0);  // only the release scrolls
  s.VScrollMessage(wlscThumbPosition, 50);
  EXPECT_EQ(s.VPosition(), 50);

  int cw = s.ClientWidth();
  s.HScrollMessage(wlscLineDown);
  EXPECT_EQ(s.HPosition(), 10);
  s.HScrollMessage(wlscPageDown);
  EXPECT_EQ(s.HPosition(), 10 + cw);
  // A second full page would reach 10 + 2 * 284 = 578, so the position stops at the limit, 600 -
  // 284 = 316.
  s.HScrollMessage(wlscPageDown);
  EXPECT_EQ(s.HPosition(), 600 - cw);
  s.HScrollMessage(wlscTop);
  EXPECT_EQ(s.HPosition(), 0);
}

TEST_F(ScrollerFixture, WheelStepsPerNotch) {
  s.SetScrollArea(100, 100000, true);
  // Steps per notch are wheelStep * lines / 3, rounded, and at least one unless lines is 0: 2 * 1
  // / 3 gives 1. The page setting moves a whole page, 20 steps.
  struct Case {
    int wheelStep;
    int lines;
    int steps;
  } cases[] = {
      {2, 3, 2}, {3, 3, 3}, {2, 1, 1}, {1, 3, 1}, {3, 2, 2}, {6, 1, 2},
      {1, 1, 1},   // round(1/3) = 0: still one step
      {1, 0, 0},   // the desktop asks for no wheel scrolling
      {2, -1, 2},  // setting unreadable: 3 lines
      {2, kWLWheelPageScroll, 20},
  };
  for (const auto& c : cases) {
    s.WheelStep = c.wheelStep;
    host.WheelLines = c.lines;
    s.ScrollTo(100);
    EXPECT_TRUE(s.MouseWheel(-120, 0));
    EXPECT_EQ(s.VPosition(), 100 + c.steps) << c.wheelStep << " " << c.lines;
    // Two notches back from 100 + steps end at 100 - steps, which checks both directions and
    // multiple notches in one message.
    EXPECT_TRUE(s.MouseWheel(240, 0));
    EXPECT_EQ(s.VPosition(), 100 - c.steps) << c.wheelStep << " " << c.lines;
  }
  // A zero WheelStep leaves the message unhandled, unlike a desktop setting of 0 lines, which is
  // handled without moving.
  s.WheelStep = 0;
  EXPECT_FALSE(s.MouseWheel(-120, 0));
}

TEST_F(ScrollerFixture, FineWheelDeltasAccumulateToNotches) {
  s.SetScrollArea(100, 100000, true);
  // Half a notch moves nothing but is remembered; the second half completes 120 and scrolls.
  s.MouseWheel(-60, 0);
  EXPECT_EQ(s.VPosition(), 0);
  s.MouseWheel(-60, 0);
  EXPECT_EQ(s.VPosition(), 2);
}

TEST_F(ScrollerFixture, ScrollKeys) {
  s.SetScrollArea(1000, 2000, true);  // page 18, max 182
  // Positions carry over from row to row, so the order matters: page up from 182 gives 164.
  struct Case {
    int key;
    int v;
    int h;
  } cases[] = {
      {VK_NEXT, 18, 0}, {VK_DOWN, 19, 0}, {VK_UP, 18, 0},  {VK_END, 182, 0},
      {VK_PRIOR, 164, 0}, {VK_HOME, 0, 0}, {VK_RIGHT, 0, 10}, {VK_LEFT, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(s.ScrollKeyDown(c.key, 0));
    EXPECT_EQ(s.VPosition(), c.v) << c.key;
    EXPECT_EQ(s.HPosition(), c.h) << c.key;
  }
  EXPECT_FALSE(s.ScrollKeyDown('A', 0));
}

TEST_F(ScrollerFixture, AutoScrollTicks) {
  s.SetScrollArea(1000, 2000, true);
  s.SetAutoScrollDeltas(2, 5);
  s.StartAutoScroll();
  // The first tick comes after a longer delay of 300; that tick then sets the timer to 100 for the
  // following ones.
  EXPECT_EQ(host.Timers[kWLAutoScrollTimer], 300);
  s.TimerTick(kWLAutoScrollTimer);
  EXPECT_EQ(host.Timers[kWLAutoScrollTimer], 100);
  EXPECT_EQ(s.VPosition(), 2);
  EXPECT_EQ(s.HPosition(), 5);
  s.TimerTick(kWLAutoScrollTimer);
  EXPECT_EQ(s.VPosition(), 4);
  s.StopAutoScroll();
  EXPECT_EQ(host.Timers.count(kWLAutoScrollTimer), 0u);
  // A tick that arrives after stopping must not move the position.
  s.TimerTick(kWLAutoScrollTimer);
  EXPECT_EQ(s.VPosition(), 4);
}

}  // namespace
