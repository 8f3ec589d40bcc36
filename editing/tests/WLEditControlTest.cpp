// The editor control on the scripted host: defaults, the caret's shape, blinking and hiding,
// painting of the caret, the hyperlink mode, the mouse, focus and the keys it wants.
#include <gtest/gtest.h>

#include "editing/tests/WLEditTestSupport.h"
#include "layout/tests/LayoutTestSupport.h"
#include "platform/WLBase.h"
#include "platform/fixed/WLRecordingCanvas.h"

namespace {

struct EditorControlTest : ::testing::Test, TEditTestBase {
  bool Painted(const TRect& r) {
    TWLFixedCanvas target(96, 96, TSize{300, 200});
    TWLRecordingCanvas rec(target);
    e.PaintBuffered(rec, Bounds(0, 0, 300, 200));
    std::string want = "fill-rect " + std::to_string(r.Left) + " " + std::to_string(r.Top) + " " +
                       std::to_string(r.Right) + " " + std::to_string(r.Bottom);
    for (const std::string& l : rec.Lines())
      if (l == want) return true;
    return false;
  }
};

TEST(EditorDefaults, PublishedProperties) {
  TWordloomEdit e;
  EXPECT_EQ(e.EditorOptions, wloCtrlJumps | wloWantTabs);
  // Pins the numeric value too: renumbering the flags would pass the symbolic check above but fail
  // here.
  EXPECT_EQ(e.EditorOptions, 0x12);
  EXPECT_FALSE(e.GetReadOnly());
  EXPECT_EQ(e.GetUndoLimit(), -1);
  EXPECT_EQ(e.AcceptDragDropFormats, 191);
  EXPECT_EQ(e.GetTabNavigation(), wltnNone);
  EXPECT_EQ(e.Cursor, crIBeam);
  EXPECT_EQ(e.LiveSpellingMode, wllspOnEdit);
  EXPECT_EQ(e.GetData().DocumentFlags, dfEditor | dfRootDocument | dfStyleResolution);
  EXPECT_FALSE(e.HyperlinkMode());
}

TEST(EditorDefaults, TabNavigationOtherThanNoneIsRefused) {
  TWordloomEdit e;
  for (TWLTabNavigationType t : {wltnTab, wltnCtrlTab}) {
    try {
      e.SetTabNavigation(t);
      // Reached when the setter returns normally, so a missing exception fails the test instead of
      // passing unnoticed.
      ADD_FAILURE() << "no exception";
    } catch (const EWordloomError& x) {
      EXPECT_STREQ(x.what(), "Not supported in editor");
    }
    EXPECT_EQ(e.GetTabNavigation(), wltnNone);
  }
  // Setting the accepted value must not throw; an exception escaping here would fail the test.
  e.SetTabNavigation(wltnNone);
}

TEST_F(EditorControlTest, CaretIsOnePixelDrawItemHeightPlusTwoBottomAligned) {
  Start({"hello", "world"});
  e.SetCaretItemPos(1, 3);
  // Line 2: top 18, 13 high; x = 5 + 2 characters of 6 pixels.
  TRect r = e.CaretRect();
  EXPECT_EQ(r.Left, 17);
  EXPECT_EQ(r.Right, 18);
  EXPECT_EQ(r.Bottom, 31);
  // The line is 13 high and the caret 15, so with its bottom at 18 + 13 = 31 it starts at 16, two
  // pixels above the line's top.
  EXPECT_EQ(r.Top, 31 - 15);
  EXPECT_TRUE(e.CaretVisible());
  EXPECT_TRUE(Painted(r));
}

TEST_F(EditorControlTest, CaretHeightIsCappedAtAThousand) {
  // Set before Start, because Start formats the text and the caret takes its height from the
  // formatted line.
  style->TextStyles[0].Size = 1000;  // 1333 pixels high on T96
  Start({"x"});
  EXPECT_EQ(e.CaretRect().Bottom - e.CaretRect().Top, 1000);
}

TEST_F(EditorControlTest, CaretBlinksOnItsTimerAndIsSolidAfterAMove) {
  Start({"hello"});
  ASSERT_EQ(host.Timers.count(kWLCaretBlinkTimer), 1u);
  EXPECT_EQ(host.Timers[kWLCaretBlinkTimer], kWLCaretBlinkInterval);
  TRect r = e.CaretRect();
  // Emptied so that the last rectangle found below comes from the tick, not from Start.
  host.InvalidRects.clear();
  e.TimerTick(kWLCaretBlinkTimer);
  // The two queries differ: CaretVisible follows the blink phase, while CaretShown stays true as
  // long as the editor has a caret to blink.
  EXPECT_FALSE(e.CaretVisible());
  EXPECT_TRUE(e.CaretShown());
  ASSERT_FALSE(host.InvalidRects.empty());
  EXPECT_EQ(host.InvalidRects.back(), r);  // only the caret is repainted
  EXPECT_FALSE(Painted(r));
  e.TimerTick(kWLCaretBlinkTimer);
  EXPECT_TRUE(e.CaretVisible());
  // This third tick puts the caret in its off phase again, so the key press has to bring it back.
  e.TimerTick(kWLCaretBlinkTimer);
  Key(VK_RIGHT);
  EXPECT_TRUE(e.CaretVisible());
  EXPECT_EQ(e.CaretRect().Left, r.Left + 6);
}

TEST_F(EditorControlTest, CaretHiddenWithoutFocusAndWhenReadOnlyHidesIt) {
  Start({"hello"});
  host.HasFocus = false;
  e.DoExit();
  EXPECT_FALSE(e.CaretShown());
  EXPECT_EQ(host.Timers.count(kWLCaretBlinkTimer), 0u);
  // The caret's place at offset 1 of the first line: x 5, bottom 5 + 13 = 18, top 18 - 15 = 3.
  EXPECT_FALSE(Painted(Rect(5, 3, 6, 18)));
  host.HasFocus = true;
  e.DoEnter(false, false);
  EXPECT_TRUE(e.CaretShown());
  e.SetReadOnly(true);
  EXPECT_TRUE(e.CaretShown());  // read-only alone keeps the caret
  e.EditorOptions |= wloHideReadOnlyCaret;
  // The editor is read-only already; the call is repeated after the option change, and the hiding
  // is expected after it.
  e.SetReadOnly(true);
  EXPECT_FALSE(e.CaretShown());
  e.SetReadOnly(false);
  EXPECT_TRUE(e.CaretShown());
}

TEST_F(EditorControlTest, CaretMoveIsRaisedAfterEveryCaretUpdate) {
  Start({"ab"});
  // Counted from here, since Start has already placed the caret.
  int before = caretMoves;
  Key(VK_RIGHT);
  EXPECT_EQ(caretMoves, before + 1);
  Key(VK_RIGHT);  // at the end: no move, still an update
  EXPECT_EQ(caretMoves, before + 2);
  e.SetCaretItemPos(0, 1);
  EXPECT_EQ(caretMoves, before + 3);
}

TEST_F(EditorControlTest, ClickPlacesCaretDragSelectsWithCaretAtMovingEnd) {
  style->SelectionMode = wlsmChar;
  Start({"hello world", "second"});
  // x is 5 + 12 + 1 = 18, one pixel past the boundary after two characters, which is offset 3.
  // Below, 30 gives offset 5, and x 12 with y 22 gives offset 2 on the second line (18 to 31).
  e.MouseDown(M(5 + 6 * 2 + 1, 8, ssLeft));
  e.MouseUp(M(5 + 6 * 2 + 1, 8));
  EXPECT_EQ(Caret(), "0:3");
  EXPECT_EQ(Sel(), "");
  EXPECT_TRUE(e.CaretShown());
  e.MouseDown(M(5 + 6 * 4 + 1, 8, ssLeft));
  e.MouseMove(M(5 + 6 * 1 + 1, 22, ssLeft));
  e.MouseUp(M(5 + 6 * 1 + 1, 22));
  EXPECT_EQ(Caret(), "1:2");
  EXPECT_EQ(Sel(), "0:5-1:2");
  // Shift+Left moves the moving end.
  Key(VK_LEFT, ssShift);
  EXPECT_EQ(Sel(), "0:5-1:1");
}

TEST_F(EditorControlTest, ClearSelectionKeepsTheCaret) {
  Start({"hello"});
  Key(VK_RIGHT, ssShift);
  Key(VK_RIGHT, ssShift);
  ASSERT_EQ(Sel(), "0:1-0:3");
  e.ClearSelection();
  EXPECT_EQ(Sel(), "");
  EXPECT_EQ(Caret(), "0:3");
}

struct EditorHyperlinkTest : EditorControlTest {
  int jumps = 0;
  EditorHyperlinkTest() {
    // The count before the addition is the index the new style gets.
    int linkNo = style->TextStyles.Count();
    TFontInfo& link = AddTextStyle(*style);
    link.Jump = true;
    link.HoverColor = clRed;
    d().AppendText("text ", 0, 0);
    // Paragraph -1 continues the paragraph, so the link is item 1 on the same line as item 0.
    d().AppendText("link", linkNo, -1);
    e.Format();
    e.DoEnter(false, false);
    e.OnJump = [this](TCustomWordloom&, int) { ++jumps; };
  }
  // Over the link: characters 6 .. 9 of the line.
  void ClickLink() {
    // x is 41 and the link starts at 5 + 5 * 6 = 35, so the click falls after its first letter:
    // item 1, offset 2.
    e.MouseDown(M(5 + 6 * 6, 8, ssLeft));
    e.MouseUp(M(5 + 6 * 6, 8));
  }
};

TEST_F(EditorHyperlinkTest, CtrlSwitchesTheModeOnAndReleasingEndsIt) {
  ClickLink();
  EXPECT_EQ(jumps, 0);
  EXPECT_EQ(Caret(), "1:2");
  e.MouseMove(M(5 + 6 * 6, 8));
  EXPECT_NE(host.Cursor, crWLJump);
  Key(VK_CONTROL, ssCtrl);
  EXPECT_TRUE(e.HyperlinkMode());
  // The synthetic move shows the jump cursor at once.
  EXPECT_EQ(host.Cursor, crWLJump);
  EXPECT_EQ(d().HoveredJumpId, 0);
  ClickLink();
  EXPECT_EQ(jumps, 1);
  e.KeyUp(VK_CONTROL, 0);
  EXPECT_FALSE(e.HyperlinkMode());
  EXPECT_EQ(d().HoveredJumpId, -1);
  ClickLink();
  EXPECT_EQ(jumps, 1);
}

TEST_F(EditorHyperlinkTest, SwitchingAnnouncesTheSelectionAndACapturedMouseKeepsTheModeOff) {
  int selects = 0;
  e.OnSelect = [&](TCustomWordloom&) { ++selects; };
  Key(VK_CONTROL, ssCtrl);
  // Entering the mode raises OnSelect once, and leaving it below raises it again.
  EXPECT_EQ(selects, 1);
  e.KeyUp(VK_CONTROL, 0);
  EXPECT_EQ(selects, 2);
  // An item holding the mouse (a table dragging inside itself): Ctrl does not switch.
  e.SetMouseCapture(0);
  Key(VK_CONTROL, ssCtrl);
  EXPECT_FALSE(e.HyperlinkMode());
  EXPECT_EQ(selects, 2);
}

TEST_F(EditorHyperlinkTest, FocusLossEndsTheModeAndWithoutCtrlJumpsCtrlDoesNothing) {
  Key(VK_CONTROL, ssCtrl);
  ASSERT_TRUE(e.HyperlinkMode());
  host.HasFocus = false;
  e.DoExit();
  EXPECT_FALSE(e.HyperlinkMode());
  host.HasFocus = true;
  e.DoEnter(false, false);
  e.EditorOptions &= TWLEditorOptions(~wloCtrlJumps);
  Key(VK_CONTROL, ssCtrl);
  EXPECT_FALSE(e.HyperlinkMode());
}

TEST_F(EditorHyperlinkTest, ReadOnlyTurnsTheModeOnUntilCleared) {
  e.SetReadOnly(true);
  EXPECT_TRUE(e.HyperlinkMode());
  ClickLink();
  EXPECT_EQ(jumps, 1);
  // Releasing Ctrl does not end the read-only mode.
  Key(VK_CONTROL, ssCtrl);
  e.KeyUp(VK_CONTROL, 0);
  EXPECT_TRUE(e.HyperlinkMode());
  e.SetReadOnly(false);
  EXPECT_FALSE(e.HyperlinkMode());
}

TEST_F(EditorHyperlinkTest, HyperlinkAtTheCaretShowsItsHoverColoursUnlessTheOptionSaysNot) {
  // Red is the link's hover colour in this fixture, so a red font in the recorded lines means the
  // link was drawn highlighted.
  auto paintsRed = [&] {
    TWLFixedCanvas target(96, 96, TSize{300, 200});
    TWLRecordingCanvas rec(target);
    e.PaintBuffered(rec, Bounds(0, 0, 300, 200));
    for (const std::string& l : rec.Lines())
      if (l.find("font.color 0x000000FF") != std::string::npos) return true;
    return false;
  };
  e.SetCaretItemPos(0, 2);
  EXPECT_FALSE(paintsRed());
  host.InvalidRects.clear();
  e.SetCaretItemPos(1, 2);
  EXPECT_TRUE(paintsRed());
  // The link's piece is repainted: x 35 .. 59 on the first line.
  bool linkRepainted = false;
  for (const TRect& r : host.InvalidRects) linkRepainted |= r.Left == 35 && r.Right == 59 && r.Top == 5;
  EXPECT_TRUE(linkRepainted);
  e.SetCaretItemPos(0, 1);
  EXPECT_FALSE(paintsRed());
  e.EditorOptions |= wloNoCaretHighlightJumps;
  e.SetCaretItemPos(1, 2);
  EXPECT_FALSE(paintsRed());
}

TEST(EditorKeysWanted, ReturnAndTabFollowTheOptions) {
  TWordloomEdit e;
  EXPECT_TRUE(e.WantsEditorKey(VK_RETURN, 0));
  EXPECT_TRUE(e.WantsEditorKey(VK_TAB, 0));
  EXPECT_TRUE(e.WantsEditorKey(VK_LEFT, 0));
  EXPECT_TRUE(e.WantsEditorKey('A', 0));
  // The assignment replaces the whole set, so wloWantTabs goes as well; that is why plain Tab is
  // refused below while Ctrl+Tab is still wanted.
  e.EditorOptions = wloDoNotWantReturns;
  EXPECT_FALSE(e.WantsEditorKey(VK_RETURN, 0));
  EXPECT_FALSE(e.WantsEditorKey(VK_TAB, 0));
  EXPECT_TRUE(e.WantsEditorKey(VK_TAB, ssCtrl));
  EXPECT_FALSE(e.KeyDown(VK_RETURN, 0));  // dropped: the dialog may take it
}

}  // namespace
