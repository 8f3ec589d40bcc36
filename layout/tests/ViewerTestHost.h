// A scripted viewer host for the tests: records every request as a line of text and keeps the
// state that the core sets (scroll bars, cursor, timers, hint).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "layout/WLViewerHost.h"
#include "platform/fixed/WLFixedCanvas.h"

// Each override either appends a line to Log in call order or overwrites a field with the latest
// value; nothing is painted or moved. Cursor changes, scroll bars, hints, beeps and focus leave no
// line in Log, so a test reads their fields instead.
class TTestViewerHost : public IWLViewerHost {
public:
  std::vector<std::string> Log;
  TWLScrollBarInfo VBar, HBar;
  TCursor Cursor = crDefault;
  std::map<int, int> Timers;  // id -> interval
  std::string Hint;
  bool HintShown = false;
  bool HasFocus = false;
  int Beeps = 0;
  int Thickness = 16;
  int WheelLines = 3;
  int Invalidations = 0;
  std::vector<TRect> InvalidRects;
  std::vector<std::function<void()>> Deferred;
  bool VBarLeft = false;
  TPoint ScreenOrigin{1000, 500};
  TWLFixedCanvas Canvas;

  TWLCanvas* GetCanvas() override { return &Canvas; }

  void Invalidate() override {
    ++Invalidations;
    Log.push_back("invalidate");
  }
  void InvalidateRect(const TRect& r) override {
    InvalidRects.push_back(r);
    Log.push_back("invalidate " + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
                  std::to_string(r.Right) + "," + std::to_string(r.Bottom));
  }
  void Update() override { Log.push_back("update"); }
  void ScrollContents(int dx, int dy) override {
    Log.push_back("scroll " + std::to_string(dx) + "," + std::to_string(dy));
  }
  // Keeps just the last state set for each bar, so a test sees the outcome after layout and not
  // the steps that led to it.
  void SetScrollBar(TWLScrollBarKind kind, const TWLScrollBarInfo& info) override {
    (kind == wlsbVertical ? VBar : HBar) = info;
  }
  int ScrollBarThickness(TWLScrollBarKind) const override { return Thickness; }
  void SetVScrollBarOnLeft(bool left) override { VBarLeft = left; }
  void SetCursor(TCursor c) override { Cursor = c; }
  // Starting a timer that already runs replaces its interval, since the map holds one entry per
  // id; Log still shows both starts.
  void StartTimer(int id, int ms) override {
    Timers[id] = ms;
    Log.push_back("timer " + std::to_string(id) + " " + std::to_string(ms));
  }
  void StopTimer(int id) override {
    Timers.erase(id);
    Log.push_back("stop timer " + std::to_string(id));
  }
  void Beep() override { ++Beeps; }
  void ShowHint(const std::string& text, TPoint) override {
    Hint = text;
    HintShown = true;
  }
  // The text stays in Hint after hiding, so HintShown is what tells whether a hint is up.
  void HideHint() override { HintShown = false; }
  // Nothing runs by itself: a queued call waits until the test calls RunDeferred.
  void Defer(std::function<void()> call) override { Deferred.push_back(std::move(call)); }
  void SetFocus() override { HasFocus = true; }
  bool Focused() const override { return HasFocus; }
  TPoint ClientToScreen(TPoint p) const override { return TPoint{p.X + ScreenOrigin.X, p.Y + ScreenOrigin.Y}; }
  int WheelScrollLines() const override { return WheelLines; }

  // The queue is moved out before the calls run. A call that defers another one then adds to the
  // emptied member, not to the vector being walked, and the new call waits for the next
  // RunDeferred.
  void RunDeferred() {
    auto calls = std::move(Deferred);
    Deferred.clear();
    for (auto& c : calls) c();
  }
  // Compares whole lines: "scroll 0,-3" does not match a logged "scroll 0,-30".
  bool Logged(const std::string& line) const {
    for (auto& l : Log)
      if (l == line) return true;
    return false;
  }
};

// A viewer on the scripted host with the default style sheet: a 10-point character on the
// T96 surface is 6 pixels wide and 13 high; the margins are 5.
#include <memory>

#include "engine/WLStyle.h"
#include "layout/Wordloom.h"

struct TViewerTestBase {
  // Declared before the viewer so that it is destroyed after it; the viewer holds a pointer to
  // this host.
  TTestViewerHost host;
  std::shared_ptr<TWLStyle> style = std::make_shared<TWLStyle>();
  TWordloom v;
  explicit TViewerTestBase(int w = 300, int h = 200) {
    v.SetStyle(style);
    v.SetHost(&host);
    v.SetWindowSize(w, h);
  }
  TWordloomWLData& d() { return v.GetData(); }
  static TWLMouseEvent M(int x, int y, TShiftState s = 0, TMouseButton b = mbLeft) {
    TWLMouseEvent e;
    e.X = x;
    e.Y = y;
    e.Shift = s;
    e.Button = b;
    return e;
  }
  // The press carries the flag of the held button in its shift state, and the release does not. A
  // button other than mbLeft is pressed with ssRight.
  void Click(int x, int y, TShiftState s = 0, TMouseButton b = mbLeft) {
    v.MouseDown(M(x, y, s | (b == mbLeft ? ssLeft : ssRight), b));
    v.MouseUp(M(x, y, s, b));
  }
  void Drag(int x0, int y0, int x1, int y1) {
    v.MouseDown(M(x0, y0, ssLeft));
    v.MouseMove(M(x1, y1, ssLeft));
    v.MouseUp(M(x1, y1, 0));
  }
  // Item selection as "a:offs-b:offs" in document order.
  std::string Sel() {
    // With the items "first" and "second" all selected, the result is "0:1-1:7": offsets count
    // from 1 and the end lies after the last character.
    int a, ao, b, bo;
    v.GetItemSelection(true, a, ao, b, bo);
    return std::to_string(a) + ":" + std::to_string(ao) + "-" + std::to_string(b) + ":" + std::to_string(bo);
  }
};
