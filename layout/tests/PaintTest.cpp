// Painting through the recording surface: the buffered paint procedure, the exposed range, the
// selection drawn by items and by lines, the fallback texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/WLItem.h"
#include "layout/WLPaint.h"
#include "layout/tests/LayoutTestSupport.h"
#include "layout/tests/ViewerTestHost.h"
#include "platform/fixed/WLFixedCanvas.h"
#include "platform/fixed/WLRecordingCanvas.h"

namespace {

struct PaintTest : ::testing::Test, TViewerTestBase {
  TWLFixedCanvas screen;
  TWLRecordingCanvas rec{screen};
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> r;
    for (const auto& l : rec.Lines())
      if (l.rfind(prefix, 0) == 0) r.push_back(l);
    return r;
  }
  std::vector<std::string> Texts() const { return Lines("#1 text-out"); }
  void Paint(TRect r) {
    rec.Clear();
    rec.Log()->BitmapCount = 0;
    v.PaintBuffered(rec, r);
  }
};

TEST_F(PaintTest, EmptyDocumentPaintsOnlyTheBackground) {
  v.Format();
  Paint(Rect(0, 0, 300, 200));
  std::vector<std::string> drawn;
  for (const auto& l : rec.Lines())
    if (l.find("text-out") != std::string::npos || l.find("draw-text") != std::string::npos ||
        l.find("line-to") != std::string::npos)
      drawn.push_back(l);
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(Lines("bitmap #1"), (std::vector<std::string>{"bitmap #1 300 200 0 0"}));
  EXPECT_EQ(Lines("#1 fill-rect").size(), 1u);
  EXPECT_EQ(Lines("draw-bitmap"), (std::vector<std::string>{"draw-bitmap #1 0 0 300 200"}));
}

TEST_F(PaintTest, OnlyTheExposedLinesArePainted) {
  for (int i = 0; i < 40; ++i) d().AppendText("line " + std::to_string(i), 0, i % 5 == 0 ? 0 : -1);
  for (int i = 1; i < 40; ++i)
    if (i % 5) d().GetItem(i)->SetLineBreak(true);  // paragraphs of five lines
  style->ParaStyles[0].Background.Color = clYellow;
  v.Format();
  // Lines are 13 pixels from y = 5: client rows 70..95 show lines 5..7.
  TWLPaintContext ctx;
  ctx.ClientWidth = v.ClientWidth();
  TWLPaintRange range = PaintDocument(d(), rec, Rect(0, 70, 300, 95), ctx);
  // FindDrawItemAtY(70, previous line) finds line 5 at row 70 and gives the draw item before the
  // line above it: painting begins early enough for text that reaches above its line.
  EXPECT_EQ(range.First, 3);
  EXPECT_EQ(range.ParaFirst, 0);  // backgrounds from the start of line 4's paragraph
  EXPECT_EQ(range.Last, 6);       // line 7 starts at row 96, below the exposed rows

  v.TWLScroller::ScrollTo(10);  // 100 pixels down
  Paint(Rect(0, 0, 300, 20));   // document rows 100..120: lines 7 and 8
  std::vector<std::string> t = Texts();
  ASSERT_FALSE(t.empty());
  EXPECT_NE(t.front().find("\"line 6\""), std::string::npos);  // from one line above
  EXPECT_NE(t.back().find("\"line 8\""), std::string::npos);   // up to the first line below
  EXPECT_EQ(Lines("bitmap #"), (std::vector<std::string>{"bitmap #1 300 20 0 0"}));
  // The background of the paragraph of lines 5..9 begins above the exposed rows.
  auto fills = Lines("#1 fill-rect");
  EXPECT_NE(std::find_if(fills.begin(), fills.end(),
                         [](const std::string& l) { return l.find("#1 fill-rect 5 -30 ") == 0; }),
            fills.end())
      << rec.Text();
}

TEST_F(PaintTest, PartlySelectedPieceRepaintsTheSelectedCharacters) {
  d().AppendText("abcdef", 0, 0);
  v.Format();
  v.SetItemSelection(0, 2, 0, 7);  // from the second to the last character
  Paint(Rect(0, 0, 300, 200));
  std::vector<std::string> t = Texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NE(t[0].find("5 5 "), std::string::npos);
  EXPECT_NE(t[0].find("\"abcdef\""), std::string::npos);
  EXPECT_NE(t[1].find("11 5 "), std::string::npos);  // from the width of the first character
  EXPECT_NE(t[1].find("\"bcdef\""), std::string::npos);

  v.SelectAll();
  Paint(Rect(0, 0, 300, 200));
  EXPECT_EQ(Texts().size(), 1u);  // wholly selected: drawn once
}

TEST_F(PaintTest, LineSelectionFillsTheWholeLineBand) {
  TParaInfo& p = style->ParaStyles.Add();
  p.SpaceBefore = 4;
  p.SpaceAfter = 6;
  p.LineSpacing = 200;
  style->SelectionStyle = wlssLines;
  style->SelColor = clRed;
  d().AppendText("abc", 0, 2);
  v.Format();
  const TWLDrawLineInfo& di = *d().DrawItemList[0];
  v.SetItemSelection(0, 1, 0, 4);
  host.HasFocus = true;
  Paint(Rect(0, 0, 300, 200));
  // The band: from SpaceBefore above the line to its spacing and SpaceAfter below it, one pixel
  // wider than the text on both sides.
  std::string band = "#1 fill-rect " + std::to_string(di.Left - 1) + " " + std::to_string(di.Top - 4) + " " +
                     std::to_string(di.Left + di.Width + 1) + " " +
                     std::to_string(di.Top + di.Height + di.SpacingBelow + 6);
  EXPECT_GT(di.SpacingBelow, 0);
  auto fills = Lines("#1 fill-rect");
  EXPECT_NE(std::find(fills.begin(), fills.end(), band), fills.end()) << rec.Text();
  auto brushes = Lines("#1 brush 0x000000FF");
  EXPECT_FALSE(brushes.empty());

  // Without the focus the inactive colour is used.
  style->InactiveSelColor = clLime;
  host.HasFocus = false;
  Paint(Rect(0, 0, 300, 200));
  EXPECT_TRUE(Lines("#1 brush 0x000000FF").empty());
  EXPECT_FALSE(Lines("#1 brush 0x0000FF00").empty());
}

TEST_F(PaintTest, MissingStyleSheetShowsTheExplanation) {
  v.SetStyle(nullptr);
  v.Name = "Viewer7";
  Paint(Rect(0, 0, 300, 200));
  auto t = Lines("draw-text");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NE(t[0].find("Style is not defined\\rCreate a TWLStyle object and assign it to Viewer7.Style"),
            std::string::npos)
      << t[0];
  EXPECT_TRUE(Lines("bitmap").empty());
}

TEST_F(PaintTest, PaintErrorsAreShownNotThrown) {
  d().AppendText("abc", 0, 0);
  v.Format();
  style->OnDrawStyleText = [](TWLStyle&, const std::string&, TWLCanvas&, int, int, int, int, int, int,
                              TWLTextDrawState, TWLBiDiMode, TCustomWLData*, int,
                              bool&) { throw std::runtime_error("broken"); };
  int painted = 0;
  v.OnPaint = [&](TCustomWordloom&, TWLCanvas&, bool prepaint) {
    EXPECT_FALSE(prepaint);
    ++painted;
  };
  EXPECT_NO_THROW(Paint(Rect(0, 0, 300, 200)));
  EXPECT_EQ(Lines("draw-bitmap").size(), 1u);  // the partly painted buffer is still shown
  auto t = Lines("text-out 0 0");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NE(t[0].find("\"Error:broken\""), std::string::npos);
  EXPECT_EQ(painted, 1);
}

TEST_F(PaintTest, MarksForCheckpointsAndPageBreaks) {
  d().AppendText("one", 0, 0);
  d().AppendCheckpoint("cp", false);
  d().AppendText("two", 0, 0);
  d().GetItem(1)->SetPageBreakBefore(true);
  v.SetOptions(v.GetOptions() | wloShowCheckpoints);
  v.Format();
  v.TakeSoftPageBreaks({{0, 2, 0}});
  Paint(Rect(0, 0, 300, 200));
  const TWLDrawLineInfo& two = *d().DrawItemList[1];
  EXPECT_EQ(Lines("#1 ellipse").size(), 1u);  // the checkpoint's circle
  std::string explicitBreak = "#1 move-to 0 " + std::to_string(two.Top - 1);
  std::string softBreak = "#1 move-to 0 4";  // top of the line holding item 0, offset 2
  auto moves = Lines("#1 move-to");
  EXPECT_NE(std::find(moves.begin(), moves.end(), explicitBreak), moves.end()) << rec.Text();
  EXPECT_NE(std::find(moves.begin(), moves.end(), softBreak), moves.end()) << rec.Text();

  v.SetOptions(v.GetOptions() & ~(wloShowCheckpoints | wloShowPageBreaks));
  Paint(Rect(0, 0, 300, 200));
  EXPECT_TRUE(Lines("#1 ellipse").empty());
  EXPECT_TRUE(Lines("#1 polygon").empty());
}

TEST_F(PaintTest, SpecialCharactersAfterParagraphsAndLineBreaks) {
  d().AppendText("ab", 0, 0);
  d().AppendText("cd", 0, -1);
  d().GetItem(1)->SetLineBreak(true);
  v.SetOptions(v.GetOptions() | wloShowSpecialCharacters);
  v.Format();
  Paint(Rect(0, 0, 300, 200));
  auto t = Texts();
  ASSERT_EQ(t.size(), 4u) << rec.Text();
  EXPECT_NE(t[1].find("17 5 0 \"\xEF\x82\xBF\""), std::string::npos) << t[1];  // line break mark after "ab"
  EXPECT_NE(t[3].find("17 18 0 \"\xC2\xB6\""), std::string::npos) << t[3];  // pilcrow at the end
}

TEST_F(PaintTest, TabLeadersAreDrawnOnTheBaselineOfTheTabsTextStyle) {
  style->ParaStyles[0].Tabs.Add(100, wltaLeft, ".");
  d().AppendText("a", 0, 0);
  d().AddTab(0, -1);
  d().AppendText("b", 0, -1);
  v.Format();
  const TWLDrawLineInfo& tab = *d().DrawItemList[1];
  ASSERT_EQ(d().GetItem(tab.ItemNo)->StyleNo, wlkTab);
  ASSERT_GT(tab.Width, 60);
  Paint(Rect(0, 0, 300, 200));
  // 10-point text on the T96 surface: 13 pixels high with a descent of 3, so the baseline of
  // the line at y = 5 is 15; the leader repeats "." (6 pixels) across the tab's width.
  std::string dots(size_t(tab.Width / 6), '.');
  std::string leader = "#1 text-out " + std::to_string(tab.Left) + " 15 0 \"" + dots + "\"";
  auto t = Texts();
  EXPECT_NE(std::find(t.begin(), t.end(), leader), t.end()) << rec.Text();
  // The text after the tab is drawn in its style again (the leader changed the font).
  EXPECT_NE(t.back().find("\"b\""), std::string::npos);
}

TEST_F(PaintTest, ExceptionsOfThePaintEventDoNotEscape) {
  d().AppendText("abc", 0, 0);
  v.Format();
  v.OnPaint = [](TCustomWordloom&, TWLCanvas&, bool) { throw std::runtime_error("late"); };
  EXPECT_NO_THROW(Paint(Rect(0, 0, 300, 200)));
  EXPECT_EQ(Lines("draw-bitmap").size(), 1u);
  auto t = Lines("text-out 0 0");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NE(t[0].find("\"Error:late\""), std::string::npos);
}

TEST_F(PaintTest, SoftHyphenEndingAWrappedLineShowsAHyphen) {
  style->TextStyles[0].Unicode = true;
  AddTextStyle(*style);
  v.SetWindowSize(100, 200);  // 90 pixels: 15 characters a line
  d().AppendTextW(u"aaaa\u00AD", 0, 0);
  d().AppendTextW(u"bbbbbbbbbbbbbbbb", 1, -1);  // too long to follow on the first line
  v.Format();
  ASSERT_TRUE(d().DrawItemList[1]->LineStart);
  EXPECT_EQ(d().DrawItemList[0]->Width, 5 * 6);  // four letters and the hyphen
  Paint(Rect(0, 0, 100, 200));
  auto t = Texts();
  ASSERT_FALSE(t.empty());
  EXPECT_NE(t[0].find("\"aaaa-\""), std::string::npos) << t[0];
}

// A run as OnDrawStyleText sees it.
struct TRun {
  std::string Text;
  int Offset;
  TWLTextDrawState State;
  bool operator==(const TRun&) const = default;
  friend void PrintTo(const TRun& r, std::ostream* os) { *os << r.Text << "@" << r.Offset << "/" << r.State; }
};

TEST_F(PaintTest, DrawEventsAreToldTheDocumentAndWhereInItTheyDraw) {
  d().AppendText("abcdef", 0, 0);
  d().AppendText("gh", 0, -1);                                        // item 1 ends paragraph 1
  d().AppendText(std::string(30, 'a') + " " + std::string(30, 'b'), 0, 0);  // item 2 wraps after its space
  v.Format();
  ASSERT_EQ(d().DrawItemList.Count(), 4);
  std::vector<TRun> runs;
  std::vector<int> paragraphs;
  style->OnDrawStyleText = [&](TWLStyle&, const std::string& text, TWLCanvas&, int, int, int, int, int, int,
                               TWLTextDrawState state, TWLBiDiMode, TCustomWLData* doc, int offset, bool&) {
    EXPECT_EQ(doc, &d());
    runs.push_back({text, offset, state & ~wltsControlFocused});
  };
  style->OnDrawParaBack = [&](TWLStyle&, TWLCanvas&, int, const TRect&, int itemNo, TCustomWLData* doc, bool&) {
    EXPECT_EQ(doc, &d());
    paragraphs.push_back(itemNo);
  };
  v.SetItemSelection(0, 3, 0, 5);  // "cd"
  Paint(Rect(0, 0, 300, 200));
  constexpr TWLTextDrawState whole = wltsDrawItemStart | wltsItemStart | wltsDrawItemEnd | wltsItemEnd;
  const std::vector<TRun> expected = {
      {"abcdef", 1, whole},
      {"cd", 3, wltsSelected},
      {"gh", 1, whole},
      {std::string(30, 'a'), 1, wltsDrawItemStart | wltsItemStart | wltsDrawItemEnd},  // wrap space hidden
      {std::string(30, 'b'), 32, wltsDrawItemStart | wltsDrawItemEnd | wltsItemEnd},
  };
  EXPECT_EQ(runs, expected);
  EXPECT_EQ(paragraphs, (std::vector<int>{1, 2}));  // each paragraph's last item
}

// Only the hovered hyperlink takes the hover state: ordinary items have JumpID 0 too, the id of
// the document's first hyperlink.
TEST_F(PaintTest, HoverPaintsOnlyTheHoveredHyperlink) {
  ASSERT_TRUE(style->TextStyles[4].Jump);
  style->HoverColor = clRed;  // hyperlinks are hover sensitive
  d().AppendText("plain ", 0, 0);
  d().AppendText("link", 4, -1);
  d().AppendText(" more", 0, -1);
  d().AppendText("next", 0, 0);
  v.Format();
  std::vector<std::pair<std::string, bool>> runs;
  style->OnDrawStyleText = [&](TWLStyle&, const std::string& text, TWLCanvas&, int, int, int, int, int, int,
                               TWLTextDrawState state, TWLBiDiMode, TCustomWLData*, int, bool&) {
    runs.push_back({text, (state & wltsHover) != 0});
  };
  v.MouseMove(M(5 + 6 * 8, 10));  // over "link"
  ASSERT_EQ(d().HoveredJumpId, 0);
  Paint(Rect(0, 0, 300, 200));
  const std::vector<std::pair<std::string, bool>> expected = {
      {"plain ", false}, {"link", true}, {" more", false}, {"next", false}};
  EXPECT_EQ(runs, expected);
}

}  // namespace
