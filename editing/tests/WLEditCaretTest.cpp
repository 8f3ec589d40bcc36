// Caret movement of the editor on the T96 surface: start document and caret, keys, expected
// caret, selection and get-out reports.
#include <gtest/gtest.h>

#include "editing/tests/WLEditTestSupport.h"
#include "layout/WLSelection.h"
#include "layout/tests/LayoutTestSupport.h"

namespace {

// Sends keys to an editor and compares where the caret ends up. The table cases give a document, a
// start position and keys, then the expected caret, selection and get-out reports; the later
// fixtures cover wrapping, list markers, paging and pictures. Positions are written item:offset,
// with items counted from 0 and text offsets from 1, so 0:3 is the end of \"ab\". Paging tests
// work out the expected line from the scroll position and client height instead of fixed numbers.
struct TKey {
  int Vk;
  TShiftState Shift = 0;
};

struct TMoveCase {
  const char* Name;
  std::vector<std::string> Paras;
  int Item, Offset;
  std::vector<TKey> Keys;
  std::string Caret;
  // Written in document order whichever way it was made: Shift+Up from 0:2 gives 0:1-0:2 with the
  // caret at 0:1. Empty means no selection.
  std::string Sel;
  // The reports from the whole key sequence, in order. An empty list requires that none was made.
  std::vector<TWLGetOutDirection> GetOuts;
};

constexpr TShiftState S = ssShift, C = ssCtrl;

// Ctrl+Right passes the word and the run of spaces after it: in \"hello  world\" offset 1 goes
// past 5 letters and 2 spaces to 8. A plain arrow after a selection moves on from the caret, so
// 0:6 becomes 0:7. On the first or last line Shift+Up and Shift+Down both extend to the line's
// edge and report.
const std::vector<TMoveCase> kMoves = {
    {"RightOne", {"hello"}, 0, 1, {{VK_RIGHT}}, "0:2", "", {}},
    {"LeftOne", {"hello"}, 0, 3, {{VK_LEFT}}, "0:2", "", {}},
    {"RightAtDocumentEndReports", {"ab"}, 0, 3, {{VK_RIGHT}}, "0:3", "", {wldRight}},
    {"LeftAtDocumentStartReports", {"ab"}, 0, 1, {{VK_LEFT}}, "0:1", "", {wldLeft}},
    {"LeftAtLineStartToPreviousEnd", {"ab", "cd"}, 1, 1, {{VK_LEFT}}, "0:3", "", {}},
    {"RightAtLineEndToNextStart", {"ab", "cd"}, 0, 3, {{VK_RIGHT}}, "1:1", "", {}},
    {"CtrlLeftToWordStart", {"hello world"}, 0, 10, {{VK_LEFT, C}}, "0:7", "", {}},
    {"CtrlLeftTwice", {"hello world"}, 0, 10, {{VK_LEFT, C}, {VK_LEFT, C}}, "0:1", "", {}},
    {"CtrlLeftAtWordStartGoesToPreviousWord", {"hello world"}, 0, 7, {{VK_LEFT, C}}, "0:1", "", {}},
    {"CtrlLeftAtItemStartIsPlainLeft", {"ab", "cd"}, 1, 1, {{VK_LEFT, C}}, "0:3", "", {}},
    {"CtrlRightAfterRunOfSpaces", {"hello  world"}, 0, 1, {{VK_RIGHT, C}}, "0:8", "", {}},
    {"CtrlRightFromSpace", {"a b"}, 0, 2, {{VK_RIGHT, C}}, "0:3", "", {}},
    {"CtrlRightToItemEnd", {"hello"}, 0, 2, {{VK_RIGHT, C}}, "0:6", "", {}},
    {"CtrlRightAtDocumentEndReports", {"hello"}, 0, 6, {{VK_RIGHT, C}}, "0:6", "", {wldRight}},
    {"ShiftRightThreeSelects", {"hello world"}, 0, 3, {{VK_RIGHT, S}, {VK_RIGHT, S}, {VK_RIGHT, S}}, "0:6", "0:3-0:6", {}},
    {"PlainRightDropsSelectionAndMoves",
     {"hello world"}, 0, 3, {{VK_RIGHT, S}, {VK_RIGHT, S}, {VK_RIGHT, S}, {VK_RIGHT}}, "0:7", "", {}},
    {"ShiftLeftThenShiftRightBack", {"hello"}, 0, 3, {{VK_LEFT, S}, {VK_RIGHT, S}}, "0:3", "", {}},
    {"UpKeepsX", {"hello world", "ab cdefgh"}, 1, 5, {{VK_UP}}, "0:5", "", {}},
    {"DownToShorterLineEnd", {"hello world", "ab"}, 0, 8, {{VK_DOWN}}, "1:3", "", {}},
    {"UpOnFirstLineReports", {"ab", "cd"}, 0, 2, {{VK_UP}}, "0:2", "", {wldUp}},
    {"ShiftUpOnFirstLineToLineStart", {"ab", "cd"}, 0, 2, {{VK_UP, S}}, "0:1", "0:1-0:2", {wldUp}},
    {"DownOnLastLineReports", {"ab", "cd"}, 1, 1, {{VK_DOWN}}, "1:1", "", {wldDown}},
    {"ShiftDownOnLastLineToLineEnd", {"ab", "cd"}, 1, 1, {{VK_DOWN, S}}, "1:3", "1:1-1:3", {wldDown}},
    {"ShiftDownSelectsLines", {"hello", "world"}, 0, 2, {{VK_DOWN, S}}, "1:2", "0:2-1:2", {}},
    {"EndThenHome", {"hello"}, 0, 3, {{VK_END}, {VK_HOME}}, "0:1", "", {}},
    {"ShiftEndSelectsToLineEnd", {"hello"}, 0, 3, {{VK_END, S}}, "0:6", "0:3-0:6", {}},
    {"CtrlHomeReportsTop", {"ab", "cd"}, 1, 2, {{VK_HOME, C}}, "0:1", "", {wldTop}},
    {"CtrlHomeAtStartStillReports", {"ab", "cd"}, 0, 1, {{VK_HOME, C}}, "0:1", "", {wldTop}},
    {"CtrlEndReportsBottom", {"ab", "cd"}, 0, 1, {{VK_END, C}}, "1:3", "", {wldBottom}},
    {"ShiftCtrlEndSelectsToEnd", {"ab", "cd"}, 0, 2, {{VK_END, S | C}}, "1:3", "0:2-1:3", {wldBottom}},
    {"HomeDoesNotReport", {"ab"}, 0, 2, {{VK_HOME}}, "0:1", "", {}},
    {"PageDownShortDocumentToEnd", {"ab", "cd", "ef"}, 0, 1, {{VK_NEXT}}, "2:3", "", {}},
    {"PageUpShortDocumentToStart", {"ab", "cd", "ef"}, 2, 2, {{VK_PRIOR}}, "0:1", "", {}},
    {"ShiftPageDownSelects", {"ab", "cd"}, 0, 2, {{VK_NEXT, S}}, "1:3", "0:2-1:3", {}},
    {"KeysThatDoNothing", {"ab"}, 0, 2, {{VK_SHIFT}, {VK_ESCAPE}, {0x70}, {0x87}, {0x14}, {229}, {170}, {250}}, "0:2", "", {}},
};

struct EditorCaretMoves : ::testing::TestWithParam<TMoveCase> {};

TEST_P(EditorCaretMoves, Case) {
  const TMoveCase& c = GetParam();
  TEditTestBase t;
  t.Start(c.Paras);
  t.e.SetCaretItemPos(c.Item, c.Offset);
  // Checks the start position first, so that a failure to place the caret is not mistaken for a
  // wrong move.
  ASSERT_EQ(t.Caret(), std::to_string(c.Item) + ":" + std::to_string(c.Offset));
  for (const TKey& k : c.Keys) t.Key(k.Vk, k.Shift);
  EXPECT_EQ(t.Caret(), c.Caret);
  EXPECT_EQ(t.Sel(), c.Sel);
  EXPECT_EQ(t.getOuts, c.GetOuts);
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, EditorCaretMoves, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.Name); });

struct EditorCaretTest : ::testing::Test, TEditTestBase {};

TEST_F(EditorCaretTest, RightToLeftControlSwapsLeftAndRight) {
  Start({"hello"});
  e.SetBiDiMode(wlbdRightToLeft);
  e.SetCaretItemPos(0, 3);
  Key(VK_LEFT);
  EXPECT_EQ(Caret(), "0:4");
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  EXPECT_EQ(Caret(), "0:2");
}

TEST_F(EditorCaretTest, WrappedLineLeftGoesToPreviousDrawItemEnd) {
  // 40 characters in a 166-pixel text width: wrapped after a space.
  e.SetWindowSize(200, 200);
  Start({"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii"});
  // The rest needs a second draw item, so the test stops here if the text did not wrap.
  ASSERT_GT(d().DrawItemList.Count(), 1);
  int second = 1;
  int offs = d().DrawItemList[second]->FirstChar;
  // Set by draw item, because at a wrap one item offset stands for two caret places: the end of
  // one line and the start of the next.
  e.SetCaretDrawPos(second, 1);
  Key(VK_LEFT);
  // The same item offset at the end of the line above.
  EXPECT_EQ(e.CaretDrawItemNo(), 0);
  EXPECT_EQ(e.CaretPosition(), d().DrawItemList[0]->Length + 1);
  EXPECT_EQ(e.CaretItemOffset(), offs);
  // The first Right only crosses to the next line with the item offset unchanged; the second one
  // advances it.
  Key(VK_RIGHT);
  EXPECT_EQ(e.CaretDrawItemNo(), 1);
  EXPECT_EQ(e.CaretPosition(), 1);
  Key(VK_RIGHT);
  EXPECT_EQ(e.CaretItemOffset(), offs + 1);
}

TEST_F(EditorCaretTest, SurrogatePairIsOneStep) {
  style->TextStyles[0].Unicode = true;
  // In UTF-16 the pair fills offsets 2 and 3, so a single step goes from 2 to 4, and 3 is never a
  // caret position.
  d().AppendTextW(u"a\U0001F600b", 0, 0);
  e.Format();
  e.DoEnter(false, false);
  e.SetCaretItemPos(0, 2);
  Key(VK_RIGHT);
  EXPECT_EQ(Caret(), "0:4");
  Key(VK_LEFT);
  EXPECT_EQ(Caret(), "0:2");
}

TEST_F(EditorCaretTest, CaretNeverStandsOnAListMarker) {
  AddBulletList(*style, 20, 0, 0);
  AddMarker(d(), 0, 0);
  // The marker is item 0, and -1 makes \"ab\" continue its paragraph, so the first text position
  // is 1:1.
  d().AppendText("ab", 0, -1);
  d().AppendText("cd", 0, 0);
  e.Format();
  e.DoEnter(false, false);
  e.SetCaretItemPos(1, 1);
  // Nothing before the marker can take the caret, so Left stays and reports as it would at the
  // document start.
  Key(VK_LEFT);
  EXPECT_EQ(Caret(), "1:1");
  EXPECT_EQ(getOuts, std::vector<TWLGetOutDirection>{wldLeft});
  e.SetCaretItemPos(2, 1);
  Key(VK_UP);
  EXPECT_EQ(Caret(), "1:1");
  Key(VK_END);
  Key(VK_HOME);
  EXPECT_EQ(Caret(), "1:1");
  Key(VK_HOME, ssCtrl);
  EXPECT_EQ(Caret(), "1:1");
  e.SetCaretItemPos(2, 1);
  ASSERT_EQ(Caret(), "2:1");

  Key(VK_LEFT);
  EXPECT_EQ(Caret(), "1:3");
}

struct EditorPageTest : ::testing::Test, TEditTestBase {
  EditorPageTest() : TEditTestBase(300, 200) {
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) lines.push_back("line " + std::to_string(i));
    Start(lines);
  }
  // The line (item) under a document y: lines are 13 high after a top margin of 5.
  static int LineAt(int y) { return (y - 5) / 13; }
};

TEST_F(EditorPageTest, PageDownGoesThreeQuartersDownAndPutsTheLineOnTop) {
  int h = e.ClientHeight();
  Key(VK_NEXT);
  int expected = LineAt(0 + 3 * h / 4);
  EXPECT_EQ(Caret(), std::to_string(expected) + ":1");
  // The caret's line is at the top of the window (to the scroll step).
  int top = d().DrawItemList[expected]->Top;
  // Scrolling moves in whole steps, so the line's top is only required to lie less than one step
  // below the scroll position.
  EXPECT_LE(e.GetScrollY(), top);
  EXPECT_GT(e.GetScrollY() + e.GetScrollStep(), top);
  int sy = e.GetScrollY();
  Key(VK_NEXT);
  int second = LineAt(sy + 3 * h / 4);
  EXPECT_EQ(Caret(), std::to_string(second) + ":1");
  sy = e.GetScrollY();
  Key(VK_PRIOR);
  // Page Up also measures from the scroll position and not from the caret's line.
  EXPECT_EQ(Caret(), std::to_string(LineAt(sy - 3 * h / 4)) + ":1");
}

// The caret far below the window: the tries go on in half-height steps until a line below the
// caret's is found (and back up the same way for Page Up).
TEST_F(EditorPageTest, LaterTriesStepByHalfTheClientHeight) {
  int h = e.ClientHeight();
  e.SetCaretItemPos(30, 1);
  e.ScrollTo(0);
  ASSERT_EQ(e.GetScrollY(), 0);
  int y = 3 * h / 4;
  while (LineAt(y) <= 30) y += h / 2;
  Key(VK_NEXT);
  EXPECT_EQ(Caret(), std::to_string(LineAt(y)) + ":1");

  e.SetCaretItemPos(10, 1);
  e.ScrollTo(e.VScrollMax());
  int sy = e.GetScrollY();
  ASSERT_GT(sy, 1000);
  y = sy - 3 * h / 4;
  while (LineAt(y) >= 10) y -= h / 2;
  Key(VK_PRIOR);
  EXPECT_EQ(Caret(), std::to_string(LineAt(y)) + ":1");
}

TEST_F(EditorPageTest, PageDownKeepsX) {
  e.SetCaretItemPos(0, 4);
  Key(VK_NEXT);
  // Every line starts with \"line \", so the same x falls at the same offset on the new line.
  EXPECT_EQ(e.CaretItemOffset(), 4);
}

TEST_F(EditorPageTest, TinyClientHeightStillEnds) {
  // At a height of 1 both 3 * h / 4 and h / 2 are 0 in integer division. The search must still
  // end, and move by one line.
  e.SetWindowSize(300, 1);
  Key(VK_NEXT);
  EXPECT_EQ(Caret(), "1:1");
  Key(VK_NEXT);
  EXPECT_EQ(Caret(), "2:1");
  Key(VK_PRIOR);
  EXPECT_EQ(Caret(), "1:1");
}

TEST_F(EditorCaretTest, PageKeysOnLastPageGoToTheEnds) {
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) lines.push_back("x");
  Start(lines);
  e.SetCaretItemPos(19, 1);
  Key(VK_NEXT);
  // The caret is already on the last line, so Page Down goes to its end, offset 2 after the single
  // \"x\".
  EXPECT_EQ(Caret(), "19:2");
  e.SetCaretItemPos(1, 1);
  Key(VK_PRIOR);
  EXPECT_EQ(Caret(), "0:1");
}

}  // namespace

namespace {

struct EditorCaretItemsTest : ::testing::Test, TEditTestBase {};

TEST_F(EditorCaretItemsTest, APictureIsOneStopBetweenText) {
  // The picture is item 1, with offset 0 before it and 1 after it. Since 1:1 and 2:1 are the same
  // place, the next Right goes to 2:2.
  Load("'ab' [pic 20 10] 'cd'", 0, 3);
  std::vector<std::string> right, left;
  for (int i = 0; i < 3; ++i) {
    Key(VK_RIGHT);
    right.push_back(Caret());
  }
  for (int i = 0; i < 3; ++i) {
    Key(VK_LEFT);
    left.push_back(Caret());
  }
  // After the picture, then through "cd"; back the same way, "before the picture" being the
  // end of "ab".
  EXPECT_EQ(right, (std::vector<std::string>{"1:1", "2:2", "2:3"}));
  EXPECT_EQ(left, (std::vector<std::string>{"2:2", "1:1", "0:3"}));
  // The caret after the picture stands at its right edge, as tall as the picture + 2.
  e.SetCaretItemPos(1, 1);
  TRect r = e.CaretRect();
  // The caret rectangle is compared with the picture's draw item, so the expected values follow
  // the layout.
  TWLDrawLineInfo pic = *d().DrawItemList[1];
  EXPECT_EQ(r.Left, pic.Left + pic.Width);
  EXPECT_EQ(r.Bottom - r.Top, std::max(pic.Height, 0) + 2);
}

TEST_F(EditorCaretItemsTest, CtrlWordMovesStayInsideTheTextItem) {
  Load("'one two' 'three'", 0, 5);
  Key(VK_RIGHT, ssCtrl);
  EXPECT_EQ(Caret(), "0:8");  // the end of the item: the next item's words are its own
  Key(VK_RIGHT, ssCtrl);
  // The caret at 0:8 already stands at the start of \"three\", so the second move passes its 5
  // letters to offset 6.
  EXPECT_EQ(Caret(), "1:6");
  // Back to the start of "three", which is the same place as the end of "one two".
  Key(VK_LEFT, ssCtrl);
  EXPECT_EQ(Caret(), "0:8");
}

}  // namespace
