// Items' own mouse handling in the viewer: presses, moves and releases reach the item under the
// mouse relative to its draw item, the current item is released when another place is pressed,
// a capturing item takes all mouse input, a focusable item takes the focus on a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/WLItem.h"
#include "layout/tests/ViewerTestHost.h"

namespace {

// Records every mouse call as "<call> <name> <args> #<item number>".
class TFakeMouseItem : public TWLRectItemInfo {
public:
  TFakeMouseItem(std::vector<std::string>& Log, std::string Name) : FLog(Log), FName(std::move(Name)) {
    StyleNo = -100;
    ParaNo = -1;
  }
  bool CaptureOnDown = false;
  bool ReleaseOnUp = false;
  bool Focusable = false;
  TCustomWLData* SeenDocument = nullptr;

  std::unique_ptr<TCustomWLItemInfo> NewInstance(TCustomWLData*) const override {
    return std::make_unique<TFakeMouseItem>(FLog, FName);
  }
  int GetImageWidth(const TWLStyle*) const override { return 20; }
  int GetImageHeight(const TWLStyle*) const override { return 10; }
  bool QueryFlag(TWLItemQuery Query) const override {
    return (Query == wliqFocusable && Focusable) || TWLRectItemInfo::QueryFlag(Query);
  }

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y, TCustomWLData* Document, int ItemNo) override {
    Record("down", Button, Shift, X, Y, Document, ItemNo);
    if (CaptureOnDown) Control(Document).SetMouseCapture(ItemNo);
  }
  bool MouseMove(TShiftState Shift, int X, int Y, TCustomWLData* Document, int ItemNo) override {
    Record("move", -1, Shift, X, Y, Document, ItemNo);
    return true;
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y, TCustomWLData* Document, int ItemNo) override {
    Record("up", Button, Shift, X, Y, Document, ItemNo);
    if (ReleaseOnUp) Control(Document).SetMouseCapture(-1);
  }
  void ReleaseCurrent(TCustomWLData* Document, int ItemNo) override {
    SeenDocument = Document;
    FLog.push_back("release " + FName + " #" + std::to_string(ItemNo));
  }
  void TakeFocus(TCustomWLData* Document, int ItemNo) override {
    SeenDocument = Document;
    FLog.push_back("focus " + FName + " #" + std::to_string(ItemNo));
  }

private:
  static TCustomWordloom& Control(TCustomWLData* Document) {
    return static_cast<TWordloomWLData*>(Document)->GetControl();
  }
  void Record(const char* Call, int Button, TShiftState Shift, int X, int Y, TCustomWLData* Document, int ItemNo) {
    SeenDocument = Document;
    std::string s = std::string(Call) + " " + FName;
    if (Button >= 0) s += " b" + std::to_string(Button);
    if (Shift & ssShift) s += " shift";
    s += " " + std::to_string(X) + "," + std::to_string(Y) + " #" + std::to_string(ItemNo);
    FLog.push_back(s);
  }
  std::vector<std::string>& FLog;
  std::string FName;
};

// "ab" then the fake items A and B on one line.
struct ItemMouseTest : ::testing::Test, TViewerTestBase {
  std::vector<std::string> log;
  TFakeMouseItem* a = nullptr;
  TFakeMouseItem* b = nullptr;
  ItemMouseTest() {
    v.OnWLMouseDown = [this](TCustomWordloom&, TMouseButton, TShiftState, int itemNo, int, int) {
      log.push_back("OnWLMouseDown #" + std::to_string(itemNo));
    };
    v.OnWLMouseUp = [this](TCustomWordloom&, TMouseButton, TShiftState, int itemNo, int, int) {
      log.push_back("OnWLMouseUp #" + std::to_string(itemNo));
    };
    d().AppendText("ab", 0, 0);
    a = Add("A");
    b = Add("B");
    v.Format();
  }
  TFakeMouseItem* Add(const std::string& name) {
    auto item = std::make_unique<TFakeMouseItem>(log, name);
    TFakeMouseItem* p = item.get();
    d().AddItem("", std::move(item));
    return p;
  }
  // A client point dx, dy inside the draw item of item ItemNo.
  TPoint In(int itemNo, int dx, int dy) {
    const TWLDrawLineInfo& di = *d().DrawItemList[d().GetItem(itemNo)->DrawItemNo];
    return TPoint{di.Left + dx, di.Top + dy};
  }
  std::vector<std::string> Take() {
    auto r = std::move(log);
    log.clear();
    return r;
  }
};

TEST_F(ItemMouseTest, ThePressedItemGetsItsOwnCallsAndIsReleasedByAPressElsewhere) {
  TPoint p = In(1, 3, 4);
  Click(p.X, p.Y);
  EXPECT_EQ(Take(), (std::vector<std::string>{"down A b0 3,4 #1", "OnWLMouseDown #1", "up A b0 3,4 #1",
                                              "OnWLMouseUp #1"}));
  EXPECT_EQ(a->SeenDocument, &d());
  EXPECT_EQ(v.GetMouseCurrentItemNo(), 1);

  Click(p.X + 1, p.Y, ssShift, mbRight);  // the same item again: nothing to release
  EXPECT_EQ(Take(), (std::vector<std::string>{"down A b1 shift 4,4 #1", "OnWLMouseDown #1", "up A b1 shift 4,4 #1",
                                              "OnWLMouseUp #1"}));

  p = In(2, 0, 0);
  host.HasFocus = false;
  v.MouseDown(M(p.X, p.Y, ssLeft));
  EXPECT_TRUE(host.HasFocus);
  EXPECT_EQ(Take(), (std::vector<std::string>{"release A #1", "down B b0 0,0 #2", "OnWLMouseDown #2"}));
  v.MouseUp(M(p.X, p.Y));
  Take();

  // Moves reach the item under the mouse, without a button too.
  p = In(1, 5, 2);
  v.MouseMove(M(p.X, p.Y));
  p = In(0, 1, 1);
  v.MouseMove(M(p.X, p.Y));  // text: the default does nothing
  EXPECT_EQ(Take(), (std::vector<std::string>{"move A 5,2 #1"}));

  // Empty space below the line releases the current item and gives the control the focus.
  host.HasFocus = false;
  v.MouseDown(M(50, 150, ssLeft));
  EXPECT_TRUE(host.HasFocus);
  EXPECT_EQ(Take(), (std::vector<std::string>{"release B #2", "OnWLMouseDown #-1"}));
  EXPECT_EQ(v.GetMouseCurrentItemNo(), -1);
  v.MouseUp(M(50, 150));
  Take();

  // A cleared document has nothing left to release.
  Click(In(1, 1, 1).X, In(1, 1, 1).Y);
  v.Clear();
  log.clear();
  d().AppendText("new", 0, 0);
  v.Format();
  Click(50, 150);
  EXPECT_EQ(Take(), (std::vector<std::string>{"OnWLMouseDown #-1", "OnWLMouseUp #-1"}));
}

TEST_F(ItemMouseTest, ACapturingItemTakesTheMouseUntilTheLastButtonIsUp) {
  style->SelectionMode = wlsmChar;
  a->CaptureOnDown = true;
  int selects = 0;
  v.OnSelect = [&](TCustomWordloom&) { ++selects; };
  TPoint p = In(1, 2, 3);
  v.MouseDown(M(p.X, p.Y, ssLeft));
  EXPECT_EQ(v.GetMouseCaptureItemNo(), 1);
  // No OnWLMouseDown; the capturing item is selected whole.
  EXPECT_EQ(Take(), (std::vector<std::string>{"down A b0 2,3 #1"}));
  EXPECT_EQ(Sel(), "1:0-1:1");
  EXPECT_EQ(selects, 1);

  // Moves over B and over the text go to A, relative to A; the selection stays.
  TPoint overB = In(2, 4, 4), overText = In(0, 1, 1);
  auto relA = [&](TPoint q) { return std::to_string(q.X - p.X + 2) + "," + std::to_string(q.Y - p.Y + 3); };
  v.MouseMove(M(overB.X, overB.Y, ssLeft));
  v.MouseMove(M(overText.X, overText.Y, ssLeft));
  EXPECT_EQ(Take(), (std::vector<std::string>{"move A " + relA(overB) + " #1", "move A " + relA(overText) + " #1"}));
  EXPECT_EQ(Sel(), "1:0-1:1");

  // A second button pressed meanwhile goes to A too, and its release leaves the capture on.
  v.MouseDown(M(overB.X, overB.Y, ssLeft | ssRight, mbRight));
  v.MouseUp(M(overB.X, overB.Y, ssLeft, mbRight));
  EXPECT_EQ(v.GetMouseCaptureItemNo(), 1);
  Take();

  // The last release goes to A and ends the capture although A does not let go itself.
  v.MouseUp(M(overB.X, overB.Y));
  EXPECT_EQ(Take(), (std::vector<std::string>{"up A b0 " + relA(overB) + " #1", "OnWLMouseUp #2"}));
  EXPECT_EQ(v.GetMouseCaptureItemNo(), -1);
  v.MouseMove(M(overB.X, overB.Y));
  EXPECT_EQ(Take(), (std::vector<std::string>{"move B 4,4 #2"}));

  // An item may let go earlier, from its own handlers.
  a->ReleaseOnUp = true;
  v.MouseDown(M(p.X, p.Y, ssLeft | ssRight, mbRight));
  EXPECT_EQ(v.GetMouseCaptureItemNo(), 1);
  v.MouseUp(M(p.X, p.Y, ssLeft, mbRight));
  EXPECT_EQ(v.GetMouseCaptureItemNo(), -1);
}

TEST_F(ItemMouseTest, AClickFocusesAFocusableItemWithTabNavigationAndNothingSelected) {
  a->Focusable = true;
  struct Case {
    TWLTabNavigationType Navigation;
    TMouseButton Button;
    bool Focuses;
  } cases[] = {{wltnTab, mbLeft, true}, {wltnCtrlTab, mbRight, true}, {wltnTab, mbMiddle, false},
               {wltnNone, mbLeft, false}};
  TPoint p = In(1, 3, 3);
  for (const Case& c : cases) {
    v.TabNavigation = c.Navigation;
    Click(p.X, p.Y, 0, c.Button);
    std::vector<std::string> calls = Take();
    bool focused = std::find(calls.begin(), calls.end(), "focus A #1") != calls.end();
    EXPECT_EQ(focused, c.Focuses) << int(c.Navigation) << " " << int(c.Button);
  }
  v.TabNavigation = wltnTab;
  TPoint q = In(2, 3, 3);
  Click(q.X, q.Y);  // B does not accept the focus
  EXPECT_EQ(std::count(log.begin(), log.end(), "focus B #2"), 0);
  v.SelectAll();
  Click(p.X, p.Y, ssShift);  // extends the selection: no focus
  EXPECT_EQ(std::count(log.begin(), log.end(), "focus A #1"), 0);
}

}  // namespace
