// Hit testing and selection of the viewer, driven by synthetic mouse events on the T96 surface.
// One line of style 0 text starts at (5, 5); position p of it lies at x = 5 + 6 (p - 1).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/WLSelection.h"
#include "layout/tests/LayoutTestSupport.h"
#include "layout/tests/ViewerTestHost.h"

namespace {

int X(int pos) { return 5 + 6 * (pos - 1); }

struct SelectionTest : ::testing::Test, TViewerTestBase {
  int selects = 0;
  SelectionTest() { v.OnSelect = [this](TCustomWordloom&) { ++selects; }; }
  void Text(const std::string& t, int style = 0, int para = 0) { d().AppendText(t, style, para); }
};

TEST_F(SelectionTest, NearestPositionGoesToTheCloserBoundary) {
  Text("abcdef");
  v.Format();
  struct Case {
    int x, pos;
  } cases[] = {{0, 1}, {5, 1}, {7, 1}, {8, 2} /* exactly between: the later */, {10, 2}, {40, 7}, {250, 7}};
  for (const auto& c : cases) {
    int di, pos;
    ASSERT_TRUE(v.NearestDrawPosition(c.x, 10, false, di, pos));
    EXPECT_EQ(di, 0);
    EXPECT_EQ(pos, c.pos) << c.x;
  }
  int di, pos;
  EXPECT_FALSE(v.NearestDrawPosition(250, 10, true, di, pos));
  EXPECT_EQ(di, -1);
}

TEST_F(SelectionTest, PicturesAndListMarkers) {
  Text("ab");
  d().AddPicture("p", std::make_unique<TTestPicture>(20, 10), -1, wlvaBaseline);
  v.Format();
  const TWLDrawLineInfo& pic = *d().DrawItemList[1];
  int di, pos;
  v.NearestDrawPosition(pic.Left + pic.Width - 3, pic.Top + 2, false, di, pos);
  EXPECT_EQ(di, 1);
  EXPECT_EQ(pos, 1);  // right half: after it
  v.NearestDrawPosition(pic.Left + 2, pic.Top + 2, false, di, pos);
  EXPECT_EQ(pos, 0);
  // Exactly at its middle counts as the right half.
  ASSERT_EQ(pic.Width % 2, 0);
  v.NearestDrawPosition(pic.Left + pic.Width / 2, pic.Top + 2, false, di, pos);
  EXPECT_EQ(pos, 1);
  v.NearestDrawPosition(pic.Left + pic.Width / 2 - 1, pic.Top + 2, false, di, pos);
  EXPECT_EQ(pos, 0);

  v.Clear();
  AddBulletList(*style, 24, 0, 6);
  AddMarker(d(), 0, 0);
  d().AppendText("text", 0, -1);
  v.Format();
  const TWLDrawLineInfo& marker = *d().DrawItemList[0];
  ASSERT_EQ(d().GetItem(marker.ItemNo)->StyleNo, wlkListMarker);
  v.NearestDrawPosition(marker.Left + 1, marker.Top + 2, false, di, pos);
  EXPECT_EQ(di, 1);
  EXPECT_EQ(pos, 1);
}

TEST_F(SelectionTest, DrawItemAtPointExcludesRightAndBottomEdges) {
  Text("abc");
  v.Format();
  struct Case {
    int x, y, item;
  } cases[] = {{5, 5, 0}, {22, 17, 0}, {23, 10, -1}, {10, 18, -1}, {4, 10, -1}};
  for (const auto& c : cases) EXPECT_EQ(v.GetDrawItemAtPoint(c.x, c.y), c.item) << c.x << "," << c.y;
}

TEST_F(SelectionTest, SelectionCalls) {
  Text("hello world");
  Text("second", 0, 0);
  v.Format();
  EXPECT_FALSE(v.HasSelection());
  v.SetItemSelection(0, 5, 0, 2);  // backwards
  EXPECT_EQ(selects, 1);
  EXPECT_TRUE(v.HasSelection());
  EXPECT_EQ(Sel(), "0:2-0:5");
  int a, ao, b, bo;
  v.GetItemSelection(false, a, ao, b, bo);
  EXPECT_EQ(ao, 5);
  EXPECT_TRUE(v.PointInSelection(0, 2));
  EXPECT_TRUE(v.PointInSelection(0, 5));
  EXPECT_FALSE(v.PointInSelection(0, 6));
  v.SetItemSelection(0, 99, 0, 99);  // limited to the piece, collapsed
  EXPECT_EQ(d().AnchorOffset, 12);
  EXPECT_FALSE(v.HasSelection());
  v.SelectAll();
  EXPECT_EQ(Sel(), "0:1-1:7");
  v.ClearSelection();
  EXPECT_FALSE(v.HasSelection());
  EXPECT_FALSE(v.PointInSelection(0, 1));
  EXPECT_EQ(selects, 4);
}

TEST_F(SelectionTest, CharacterDrag) {
  style->SelectionMode = wlsmChar;
  Text("alpha beta gamma");
  v.Format();
  Drag(X(2), 10, X(5), 10);
  EXPECT_EQ(Sel(), "0:2-0:5");
  EXPECT_FALSE(d().Selecting);
  // Shift extends from the kept start.
  Click(X(9), 10, ssShift);
  EXPECT_EQ(Sel(), "0:2-0:9");
}

TEST_F(SelectionTest, WordDragSnapsAndTurnsToCharactersInTheFirstWord) {
  Text("alpha beta gamma");  // alpha 1-5, beta 7-10, gamma 12-16
  v.Format();
  v.MouseDown(M(X(3), 10, ssLeft));
  v.MouseMove(M(X(4), 10, ssLeft));
  EXPECT_EQ(Sel(), "0:3-0:4");  // still inside the first word: characters
  v.MouseMove(M(X(9), 10, ssLeft));
  EXPECT_EQ(Sel(), "0:1-0:11");  // whole first word and whole word at the end
  v.MouseMove(M(X(14), 10, ssLeft));
  EXPECT_EQ(Sel(), "0:1-0:17");
  v.MouseMove(M(X(2), 10, ssLeft));  // back into the first word
  EXPECT_EQ(Sel(), "0:2-0:3");
  v.MouseMove(M(X(9), 10, ssLeft));
  EXPECT_EQ(Sel(), "0:3-0:11");  // the start stays at the first anchor for the rest
  v.MouseUp(M(X(9), 10));
  EXPECT_EQ(Sel(), "0:3-0:11");

  // Pressing inside the selection would start dragging it instead.
  v.MouseDown(M(X(9), 10, ssLeft));
  EXPECT_FALSE(d().Selecting);
  EXPECT_EQ(host.Deferred.size(), 1u);
  v.MouseUp(M(X(9), 10));
  EXPECT_EQ(Sel(), "0:3-0:11");

  // Leftwards from the middle of a word: the anchor snaps to its end.
  v.ClearSelection();
  Drag(X(9), 10, X(3), 10);
  EXPECT_EQ(Sel(), "0:1-0:11");
}

TEST_F(SelectionTest, ParagraphModeSelectsWholeParagraphs) {
  style->SelectionMode = wlsmParagraph;
  Text("alpha beta");
  Text("gamma", 0, 0);
  Text("delta epsilon", 0, 0);
  v.Format();
  Drag(X(3), 10, X(2), 23);  // from the first paragraph into the second
  EXPECT_EQ(Sel(), "0:1-1:6");
  Drag(X(2), 36, X(4), 23);  // backwards from the third
  EXPECT_EQ(Sel(), "1:1-2:14");
  int a, ao, f, fo;
  v.GetItemSelection(false, a, ao, f, fo);
  EXPECT_EQ(a, 2);  // the anchor stays at the end the drag began in
  EXPECT_EQ(ao, 14);
  // Shift widens at once.
  v.SetItemSelection(0, 3, 0, 3);
  v.MouseDown(M(X(3), 23, ssLeft | ssShift));
  EXPECT_EQ(Sel(), "0:1-1:6");
  v.MouseUp(M(X(3), 23, ssShift));
  EXPECT_EQ(Sel(), "0:1-1:6");
}

TEST_F(SelectionTest, LineSelectionFromTheLeftMargin) {
  v.SetWindowSize(100, 200);  // lines of 90 pixels: 15 characters
  Text("aaaa bbbb cccc dddd eeee ffff");
  v.Format();
  ASSERT_GE(d().DrawItemList.Count(), 2);
  const TWLDrawLineInfo& l2 = *d().DrawItemList[1];
  v.MouseMove(M(2, 10, 0));
  EXPECT_EQ(host.Cursor, crWLFlipArrow);
  v.MouseDown(M(2, 10, ssLeft));
  EXPECT_EQ(Sel(), "0:1-0:15");
  v.MouseMove(M(2, l2.Top + 2, ssLeft));
  v.MouseUp(M(2, l2.Top + 2));
  EXPECT_EQ(Sel(), "0:1-0:" + std::to_string(l2.FirstChar + l2.Length));

  style->LineSelectCursor = crNone;
  style->SelectionMode = wlsmChar;
  Drag(2, 10, X(3), 10);
  EXPECT_EQ(Sel(), "0:1-0:3");
}

TEST_F(SelectionTest, DoubleClickSelectsAWord) {
  Text("alpha beta gamma");
  v.Format();
  std::string word;
  int wordStyle = -1;
  v.OnWLDblClick = [&](TCustomWordloom&, const std::string& w, int s) {
    word = w;
    wordStyle = s;
  };
  Click(X(8), 10);
  v.DblClick(M(X(8), 10, ssLeft));
  v.MouseUp(M(X(8), 10));
  EXPECT_EQ(word, "beta");
  EXPECT_EQ(wordStyle, 0);
  EXPECT_EQ(Sel(), "0:7-0:11");
  EXPECT_FALSE(d().DblClickDone);
}

TEST_F(SelectionTest, WordAtPointUsesTheDelimiters) {
  EXPECT_EQ(v.Delimiters.size(), 27u);
  EXPECT_EQ(v.Delimiters, std::string(kWLDefaultDelimiters));
  Text("foo,bar \x93quoted\x94 x");
  v.Format();
  struct Case {
    int pos;
    std::string word;
  } cases[] = {{1, "foo"}, {4, ""}, {6, "bar"}, {9, ""}, {12, "quoted"}, {18, "x"}};
  for (const auto& c : cases) {
    std::string w;
    int item, offs, st;
    ASSERT_TRUE(v.WordAtPoint(X(c.pos) + 2, 10, w, item, offs, st));
    EXPECT_EQ(w, c.word) << c.pos;
    EXPECT_EQ(offs, c.pos);
  }
}

struct JumpTest : SelectionTest {
  std::vector<int> jumps, moves;
  JumpTest() {
    v.OnJump = [this](TCustomWordloom&, int id) { jumps.push_back(id); };
    v.OnWLMouseMove = [this](TCustomWordloom&, int id) { moves.push_back(id); };
    Text("plain ");
    d().AppendText("link", 4, -1);  // "Jump 1": positions 7..10 of the line
    Text(" more", 0, -1);
    v.Format();
  }
};

TEST_F(JumpTest, FiresOnlyOverTheSameLinkWithNothingSelected) {
  v.FirstJumpNo = 10;
  Click(X(8), 10);
  EXPECT_EQ(jumps, (std::vector<int>{10}));
  v.MouseDown(M(X(8), 10, ssLeft));
  v.MouseUp(M(X(2), 10));  // released elsewhere
  EXPECT_EQ(jumps.size(), 1u);
  v.MouseDown(M(X(2), 10, ssLeft));
  v.MouseUp(M(X(8), 10));  // pressed elsewhere
  EXPECT_EQ(jumps.size(), 1u);
  v.SetItemSelection(0, 1, 0, 3);
  Click(X(8), 10, ssShift);  // extends the selection: no jump
  EXPECT_EQ(jumps.size(), 1u);
  EXPECT_EQ(d().ClickedJumpId, -1);
}

TEST_F(JumpTest, HoverEventsAndCursor) {
  v.MouseMove(M(X(2), 10));
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(host.Cursor, crDefault);
  v.MouseMove(M(X(8), 10));
  v.MouseMove(M(X(9), 10));
  EXPECT_EQ(moves, (std::vector<int>{0}));
  EXPECT_EQ(host.Cursor, crWLJump);
  v.MouseMove(M(X(13), 10));
  EXPECT_EQ(moves, (std::vector<int>{0, -1}));
  v.MouseMove(M(X(8), 10));
  v.MouseLeave();
  EXPECT_EQ(moves, (std::vector<int>{0, -1, 0, -1}));
}

TEST_F(SelectionTest, RightClickDeselectsOnlyOutsideTheSelection) {
  Text("alpha beta gamma");
  v.Format();
  std::string word;
  TPoint at;
  v.OnWLRightClick = [&](TCustomWordloom&, const std::string& w, int, int x, int y) {
    word = w;
    at = TPoint{x, y};
  };
  v.SetItemSelection(0, 2, 0, 5);
  Click(X(3), 10, 0, mbRight);
  EXPECT_EQ(Sel(), "0:2-0:5");
  EXPECT_EQ(word, "alpha");
  EXPECT_EQ(at, (TPoint{X(3) + 1000, 510}));
  Click(X(8), 10, 0, mbRight);
  EXPECT_FALSE(v.HasSelection());
  EXPECT_EQ(Sel(), "0:8-0:8");

  v.SetOptions(v.GetOptions() & ~wloRClickDeselects);
  v.SetItemSelection(0, 2, 0, 5);
  Click(X(8), 10, 0, mbRight);
  EXPECT_EQ(Sel(), "0:2-0:5");
}

TEST_F(SelectionTest, DragOutsideTheWindowAutoScrolls) {
  style->SelectionMode = wlsmChar;
  for (int i = 0; i < 40; ++i) Text("line " + std::to_string(i));
  v.Format();
  ASSERT_TRUE(host.VBar.Visible);
  v.MouseDown(M(X(2), 10, ssLeft));
  v.MouseMove(M(X(2), 230, ssLeft));  // below the client area
  EXPECT_EQ(host.Timers[kWLAutoScrollTimer], 300);
  int before = v.VPosition();
  v.TimerTick(kWLAutoScrollTimer);
  EXPECT_GT(v.VPosition(), before);
  int fd, fo, ld, lo;
  v.GetDrawSelection(true, fd, fo, ld, lo);
  EXPECT_GT(ld, 10);
  v.MouseUp(M(X(2), 230));
  EXPECT_EQ(host.Timers.count(kWLAutoScrollTimer), 0u);
}

}  // namespace

// Lines pulled together by line spacing overlap: a point in the overlap finds the upper line's
// piece when it lies beyond the lower line's text.
TEST_F(SelectionTest, HitTestingThroughOverlappingLines) {
  TParaInfo& tight = style->ParaStyles.Add();
  tight.LineSpacing = 50;
  const int para = style->ParaStyles.Count() - 1;
  Text("abcdefgh ij", 0, para);
  v.SetWindowSize(60, 200);
  v.Format();
  ASSERT_GE(d().DrawItemList.Count(), 2);
  const TWLDrawLineInfo& upper = *d().DrawItemList[0];
  const TWLDrawLineInfo& lower = *d().DrawItemList[1];
  ASSERT_TRUE(lower.LineStart);
  ASSERT_LT(lower.Top, upper.Top + upper.Height);  // they overlap
  ASSERT_GT(upper.Width, lower.Width);
  const int y = lower.Top + 1, x = lower.Left + lower.Width + 2;
  EXPECT_EQ(v.GetDrawItemAtPoint(x, y), 0);
  EXPECT_EQ(v.GetDrawItemAtPoint(lower.Left + 1, upper.Top + upper.Height), 1);
}

// The draw range of a paragraph starts one paragraph earlier (whose last line a change may
// pull up) and ends with the paragraph.
TEST_F(SelectionTest, ParagraphDrawRangeStartsAtThePreviousParagraph) {
  Text("aa");
  Text("bb");
  Text("cc", 0, -1);
  Text("dd");
  v.Format();
  ASSERT_EQ(d().DrawItemList.Count(), 4);
  struct Case {
    int First, Last, WantFirst, WantLast;
  } cases[] = {{0, 0, 0, 0}, {1, 1, 0, 2}, {2, 2, 0, 2}, {3, 3, 1, 3}, {1, 3, 0, 3}};
  for (const Case& c : cases) {
    int first = -2, last = -2;
    d().GetParagraphDrawRange(c.First, c.Last, first, last);
    EXPECT_EQ(first, c.WantFirst) << c.First << ".." << c.Last;
    EXPECT_EQ(last, c.WantLast) << c.First << ".." << c.Last;
  }
}
