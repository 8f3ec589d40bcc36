// The viewer control on the scripted host: defaults, formatting on resize, scroll bars, scrolling
// with backgrounds, the wheel, keys, hyperlink focus, checkpoints and ShowRectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/WLSelection.h"
#include "layout/tests/LayoutTestSupport.h"
#include "layout/tests/ViewerTestHost.h"
#include "platform/WLGraphicClasses.h"

namespace {

struct ViewerTest : ::testing::Test, TViewerTestBase {
  void Lines(int n) {
    for (int i = 0; i < n; ++i) d().AppendText("line " + std::to_string(i), 0, 0);
  }
};

TEST(ViewerDefaults, PublishedProperties) {
  TWordloom v;
  EXPECT_EQ(v.GetOptions(), 64805u);
  EXPECT_EQ(v.LeftMargin, 5);
  EXPECT_EQ(v.RightMargin, 5);
  EXPECT_EQ(v.TopMargin, 5);
  EXPECT_EQ(v.BottomMargin, 5);
  EXPECT_EQ(v.MinTextWidth, 0);
  EXPECT_EQ(v.MaxTextWidth, 0);
  EXPECT_EQ(v.GetVAlign(), tlTop);
  EXPECT_EQ(v.GetColor(), clNone);
  EXPECT_EQ(v.GetEffectiveColor(), clWindow);
  EXPECT_EQ(v.GetBackgroundStyle(), bsNoBitmap);
  EXPECT_EQ(v.FirstJumpNo, 0);
  EXPECT_TRUE(v.Tracking);
  EXPECT_TRUE(v.GetVScrollVisible());
  EXPECT_TRUE(v.GetHScrollVisible());
  EXPECT_EQ(v.WheelStep, 2);
  EXPECT_EQ(v.BorderStyle, bsSingle);
  EXPECT_TRUE(v.UseXPThemes);
  EXPECT_EQ(v.GetBiDiMode(), wlbdUnspecified);
  EXPECT_EQ(v.TabNavigation, wltnTab);
  EXPECT_EQ(v.CPEventKind, cpeNone);
  EXPECT_EQ(v.DoInPaletteMode, wlpaCreateCopies);
  EXPECT_EQ(v.Cursor, crDefault);
  EXPECT_EQ(v.LiveSpellingMode, wllspManualStart);
  EXPECT_EQ(v.RTFOptions, 14u);
  EXPECT_EQ(v.WLFOptions, 49219);
  EXPECT_EQ(v.WLFParaStylesReadMode, wlf_sInsertMerge);
  EXPECT_EQ(v.GetData().DocumentFlags, 0x503);
  EXPECT_EQ(v.WindowWidth(), 100);
  EXPECT_EQ(v.WindowHeight(), 40);
  EXPECT_EQ(v.GetScrollStep(), 0);  // no window yet: formatting waits
  v.Format();
  EXPECT_EQ(v.GetData().LastFormattedItemNo, -1);
}

TEST_F(ViewerTest, ShortDocumentHasNoScrollBarLongOneFormatsAtTheNarrowerWidth) {
  Lines(3);
  v.Format();
  EXPECT_FALSE(host.VBar.Visible);
  EXPECT_EQ(d().DocumentWidth, 290);
  Lines(30);
  v.Format();
  EXPECT_TRUE(host.VBar.Visible);
  EXPECT_EQ(v.ClientWidth(), 300 - host.Thickness);
  EXPECT_EQ(d().DocumentWidth, 300 - host.Thickness - 10);
  EXPECT_EQ(host.VBar.Range, (d().DocumentHeight + 9) / 10);
}

TEST_F(ViewerTest, ResizeLaysOutOnlyWhenTheWidthChanges) {
  d().AppendText("some words that wrap at a narrow width", 0, 0);
  v.Format();
  // A marked draw item shows whether the layout was kept or made anew.
  TWLDrawLineInfo marked = d().DrawItemList.Get(0);
  marked.Left = -999;
  d().DrawItemList.Set(0, marked);
  v.SetWindowSize(300, 150);  // height only
  EXPECT_EQ(d().DrawItemList[0]->Left, -999);
  int lines = d().DrawItemList.Count();
  v.SetWindowSize(100, 150);
  EXPECT_GT(d().DrawItemList.Count(), lines);
  EXPECT_EQ(d().DocumentWidth, 90);
}

TEST_F(ViewerTest, FixedBackgroundsMakeScrollingRepaint) {
  Lines(60);
  v.Format();
  host.Log.clear();
  v.ScrollTo(3);
  EXPECT_TRUE(host.Logged("scroll 0,-30"));

  TWLRasterImage img;
  img.Width = img.Height = 8;
  img.Pixels.assign(64, 0xFF102030);
  TBitmap bmp;
  bmp.AssignPixels(img);
  v.SetBackgroundBitmap(&bmp);
  v.SetBackgroundStyle(bsTiled);
  EXPECT_TRUE(v.RepaintsOnScroll());
  host.Log.clear();
  v.ScrollTo(6);
  EXPECT_EQ(host.Log, (std::vector<std::string>{"invalidate"}));

  v.SetBackgroundStyle(bsTiledAndScrolled);  // moves with the text: contents can move
  EXPECT_FALSE(v.RepaintsOnScroll());

  // A background changed on the object itself (as a document's background record does) counts.
  v.GetBackground().Style = bsCentered;
  host.Log.clear();
  v.ScrollTo(9);
  EXPECT_EQ(host.Log, (std::vector<std::string>{"invalidate"}));
}

TEST_F(ViewerTest, WheelAndKeys) {
  Lines(60);
  v.Format();
  EXPECT_TRUE(v.MouseWheel(-120, 0));
  EXPECT_EQ(v.VPosition(), 2);
  EXPECT_TRUE(v.KeyDown(VK_NEXT, 0));
  EXPECT_EQ(v.VPosition(), 2 + v.VPage());
  EXPECT_TRUE(v.KeyDown(VK_HOME, 0));
  EXPECT_EQ(v.VPosition(), 0);
  v.WheelStep = 0;
  EXPECT_FALSE(v.MouseWheel(-120, 0));
  EXPECT_TRUE(v.WantsKey(VK_DOWN, 0));
  EXPECT_FALSE(v.WantsKey('A', 0));
}

TEST_F(ViewerTest, ScrollingSendsAMouseMoveSoHoverFollows) {
  for (int i = 0; i < 40; ++i) d().AppendText(i == 3 ? "link" : "text", i == 3 ? 4 : 0, 0);
  v.Format();
  std::vector<int> moves;
  v.OnWLMouseMove = [&](TCustomWordloom&, int id) { moves.push_back(id); };
  int y3 = d().DrawItemList[3]->Top + 2;
  v.MouseMove(M(10, y3 - 20));  // over item 1
  EXPECT_TRUE(moves.empty());
  v.ScrollTo(2);  // 20 pixels: the link comes under the mouse
  EXPECT_EQ(moves, (std::vector<int>{0}));
  v.ScrollTo(0);
  moves.clear();
  v.MouseMove(M(10, y3));
  EXPECT_EQ(moves, (std::vector<int>{0}));
  v.ScrollTo(2);  // the link moves away from under the mouse
  EXPECT_EQ(moves, (std::vector<int>{0, -1}));
}

TEST_F(ViewerTest, TabMovesTheFocusThroughHyperlinksAndEnterJumps) {
  d().AppendText("one", 4, 0);
  d().AppendText(" and ", 0, -1);
  d().AppendText("two", 5, -1);
  v.Format();
  std::vector<int> jumps;
  v.OnJump = [&](TCustomWordloom&, int id) { jumps.push_back(id); };
  host.HasFocus = true;
  v.DoEnter(false, false);  // by a click: no link takes the focus
  EXPECT_EQ(d().FocusedJumpId, -1);
  v.DoExit();
  v.DoEnter(true, false);
  EXPECT_EQ(d().FocusedJumpId, 0);
  EXPECT_TRUE(v.WantsKey('A', 0));
  EXPECT_TRUE(v.KeyDown(VK_TAB, 0));
  EXPECT_EQ(d().FocusedJumpId, 1);
  EXPECT_TRUE(v.KeyDown(VK_RETURN, 0));
  EXPECT_EQ(jumps, (std::vector<int>{1}));
  EXPECT_FALSE(v.KeyDown(VK_TAB, 0));  // past the last: the focus leaves the control
  EXPECT_EQ(d().FocusedJumpId, -1);
  v.DoEnter(true, true);  // Shift+Tab into the control: the last link
  EXPECT_EQ(d().FocusedJumpId, 1);
  EXPECT_FALSE(v.KeyDown(VK_TAB, ssAlt));
  v.TabNavigation = wltnCtrlTab;
  EXPECT_FALSE(v.KeyDown(VK_TAB, ssShift));
  EXPECT_TRUE(v.KeyDown(VK_TAB, ssCtrl | ssShift));
  EXPECT_EQ(d().FocusedJumpId, 0);

  // A click that selects nothing gives the focus to the link under it.
  const TWLDrawLineInfo& two = *d().DrawItemList[2];
  v.MouseDown(M(two.Left + 2, two.Top + 2, ssLeft));
  v.MouseUp(M(two.Left + 2, two.Top + 2));
  EXPECT_EQ(d().FocusedJumpId, 1);
  v.TabNavigation = wltnNone;
  const TWLDrawLineInfo& one = *d().DrawItemList[0];
  v.MouseDown(M(one.Left + 2, one.Top + 2, ssLeft));
  v.MouseUp(M(one.Left + 2, one.Top + 2));
  EXPECT_EQ(d().FocusedJumpId, 1);
}

TEST_F(ViewerTest, CheckpointEvents) {
  for (int i = 0; i < 60; ++i) {
    if (i == 2 || i == 40) d().AppendCheckpoint("cp" + std::to_string(i), true);
    d().AppendText("line", 0, 0);
  }
  std::vector<std::string> seen;
  v.OnCheckpointVisible = [&](TCustomWordloom&, TWLCPInfo* cp) { seen.push_back(cp ? cp->Name : "-"); };
  v.CPEventKind = cpeWhenVisible;
  v.Format();
  EXPECT_EQ(seen, (std::vector<std::string>{"cp2"}));
  v.ScrollTo(d().DrawItemList[40]->Top / 10 - 5);
  EXPECT_EQ(seen, (std::vector<std::string>{"cp2", "cp40"}));
  v.ScrollTo(d().DrawItemList[50]->Top / 10);
  EXPECT_EQ(seen.back(), "-");

  seen.clear();
  v.CPEventKind = cpeAsSectionStart;
  v.ScrollTo(d().DrawItemList[30]->Top / 10);
  EXPECT_EQ(seen, (std::vector<std::string>{"cp2"}));
}

TEST_F(ViewerTest, ShowRectangleScrollsOnlyWhenNeeded) {
  Lines(60);
  v.Format();
  v.ShowRectangle(5, 100, 10, 13);
  EXPECT_EQ(v.VPosition(), 0);
  v.ShowRectangle(5, 500, 10, 13);  // below: its bottom plus a step at the bottom of the view
  EXPECT_EQ(v.GetScrollY(), (513 + 10 - v.ClientHeight()) / 10 * 10);
  v.ShowRectangle(5, 50, 10, 13);
  EXPECT_EQ(v.GetScrollY(), 50);
  v.ShowRectangle(5, 40, 10, 400);  // taller than the view and covering it: left alone
  EXPECT_EQ(v.GetScrollY(), 50);
}

TEST_F(ViewerTest, VerticalAlignmentMovesAShortDocument) {
  d().AppendText("link", 4, 0);
  std::vector<int> moves;
  v.OnWLMouseMove = [&](TCustomWordloom&, int id) { moves.push_back(id); };
  v.SetVAlign(tlBottom);
  v.Format();
  EXPECT_EQ(v.GetScrollY(), -(200 - d().DocumentHeight));
  // Hit tests follow: the piece is at the bottom of the window.
  int di, pos;
  EXPECT_TRUE(v.NearestDrawPosition(6, 200 - 10 + v.GetScrollY(), true, di, pos));
  v.MouseMove(M(8, 200 - 10));
  EXPECT_EQ(moves, (std::vector<int>{0}));
  host.Invalidations = 0;
  v.SetVAlign(tlCenter);  // no new layout: the hot area moves with the text
  EXPECT_EQ(v.GetScrollY(), -((200 - d().DocumentHeight) / 2));
  EXPECT_GT(host.Invalidations, 0);
  v.MouseMove(M(8, d().DrawItemList[0]->Top + 2 - v.GetScrollY()));
  EXPECT_EQ(moves, (std::vector<int>{0}));  // still over the link
  v.MouseMove(M(8, 200 - 10));
  EXPECT_EQ(moves, (std::vector<int>{0, -1}));
}

TEST_F(ViewerTest, StyleSheetChangeAndClear) {
  Lines(2);
  v.Format();
  v.SelectAll();
  v.SetStyle(std::make_shared<TWLStyle>());
  EXPECT_TRUE(d().DrawItemList.Empty());
  EXPECT_FALSE(v.HasSelection());
  v.Format();
  v.TakeSoftPageBreaks(2, [](int page) { return TWLSoftPageBreakInfo{page - 1, 1, -1}; });
  ASSERT_NE(d().SoftPageBreaks, nullptr);
  EXPECT_EQ(*d().SoftPageBreaks, (TWLSoftPageBreakList{{0, 1, -1}, {1, 1, -1}}));
  v.Clear();
  EXPECT_EQ(d().SoftPageBreaks, nullptr);
  EXPECT_EQ(d().ItemCount(), 0);
}

}  // namespace
