// Table painting through the recording surface: background, grid lines, rules, 3-D and colour
// borders, cell backgrounds, selected cells and cell content, on screen and on paper.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "layout/WLPaint.h"
#include "layout/WLSelection.h"
#include "platform/fixed/WLRecordingCanvas.h"
#include "tables/tests/TableTestSupport.h"

namespace {

const std::string kBtnFace = TWLRecordingCanvas::ColorText(clBtnFace);
const std::string kBtnShadow = TWLRecordingCanvas::ColorText(clBtnShadow);
const std::string kBtnHighlight = TWLRecordingCanvas::ColorText(clBtnHighlight);

struct TablePaint : ::testing::Test {
  TTableDoc D;
  TWLFixedCanvas Screen;
  TWLRecordingCanvas Rec{Screen};
  TWLTableItemInfo* T = nullptr;

  // 1 x 2 at 100: columns 45 wide at 2 and 51, cells 47 x 15 at top 2, table 100 x 19.
  void Build(int rows = 1, int cols = 2) {
    T = D.Add(rows, cols);
  }
  void Layout(int avail = 100) { D.Layout(*T, avail); }
  // Drawing operations only (pens, brushes, lines, rectangles, fills, text).
  std::vector<std::string> Ops(bool printing = false, TRect visible = Rect(0, 0, 200, 200)) {
    Rec.Clear();
    T->Paint(Rec, 0, 0, visible, printing);
    std::vector<std::string> out;
    for (const std::string& l : Rec.Lines())
      for (const char* k : {"pen ", "brush ", "move-to", "line-to", "rect ", "fill-rect", "text-out"})
        if (l.rfind(k, 0) == 0) out.push_back(l);
    return out;
  }
  static std::vector<std::string> Matching(const std::vector<std::string>& ops, const std::string& prefix) {
    std::vector<std::string> r;
    for (const auto& o : ops)
      if (o.rfind(prefix, 0) == 0) r.push_back(o);
    return r;
  }
};

TEST_F(TablePaint, InvisibleBordersShowDottedGridOnlyWhenEditing) {
  Build();
  Layout();
  T->InsertedInEditor = true;
  std::vector<std::string> ops = Ops();
  EXPECT_EQ(Matching(ops, "rect "), (std::vector<std::string>{"rect 0 0 100 19", "rect 2 2 49 17", "rect 51 2 98 17"}));
  EXPECT_EQ(Matching(ops, "pen " + kBtnFace + " 1 psDot pmCopy").size(), 3u);
  // The background under it all.
  EXPECT_EQ(Matching(ops, "fill-rect").front(), "fill-rect 0 0 100 19");
  // A read-only viewer and paper show none.
  T->InsertedInEditor = false;
  EXPECT_TRUE(Matching(Ops(), "rect ").empty());
  T->InsertedInEditor = true;
  EXPECT_TRUE(Matching(Ops(true), "rect ").empty());
  // Nor does wltoHideGridLines.
  T->Options |= wltoHideGridLines;
  EXPECT_TRUE(Matching(Ops(), "rect ").empty());
}

TEST_F(TablePaint, RaisedBorderOnHighlightBackgroundUsesButtonFace) {
  Build();
  Layout();
  auto border = [&](TColor back) {
    Rec.Clear();
    T->PaintBorder(Rec, Rect(0, 0, 50, 50), 0, 0, 10, 10, 1, wltbRaised, clBlack, clWhite, back, nullptr, false, false,
                   true, -1, -1);
    std::vector<std::string> out;
    for (const std::string& l : Rec.Lines())
      if (l.rfind("pen ", 0) == 0 || l.rfind("move-to", 0) == 0 || l.rfind("line-to", 0) == 0) out.push_back(l);
    out.pop_back();  // the caller's pen restored
    return out;
  };
  // Lines include their end pixel; right and bottom edges move in by one.
  const std::vector<std::string> expected = {
      "pen " + kBtnFace + " 1 psSolid pmCopy", "move-to 0 0", "line-to 10 0", "move-to 0 0", "line-to 0 10",
      "pen " + kBtnShadow + " 1 psSolid pmCopy", "move-to 0 9", "line-to 10 9", "move-to 9 0", "line-to 9 10"};
  EXPECT_EQ(border(clBtnHighlight), expected);
  std::vector<std::string> onRed = border(clRed);
  ASSERT_FALSE(onRed.empty());
  EXPECT_EQ(onRed.front(), "pen " + kBtnHighlight + " 1 psSolid pmCopy");
  // Lowered swaps the roles; the colour styles take the given colours.
  Rec.Clear();
  T->PaintBorder(Rec, Rect(0, 0, 50, 50), 0, 0, 10, 10, 2, wltbLoweredColor, clRed, clLime, clWhite, nullptr, false,
                 false, true, -1, -1);
  std::vector<std::string> pens;
  int lines = 0;
  for (const std::string& l : Rec.Lines()) {
    if (l.rfind("pen ", 0) == 0) pens.push_back(l);
    lines += l.rfind("line-to", 0) == 0;
  }
  EXPECT_EQ(pens, (std::vector<std::string>{"pen " + TWLRecordingCanvas::ColorText(clRed) + " 1 psSolid pmCopy",
                                            "pen " + TWLRecordingCanvas::ColorText(clLime) + " 1 psSolid pmCopy",
                                            "pen 0x00000000 1 psSolid pmCopy"}));
  EXPECT_EQ(lines, 8);  // two passes of four sides
}

TEST_F(TablePaint, PaperDrawsThreeDBordersWithHalfWidthPens) {
  Build();
  Layout();
  auto ops = [&](bool printing) {
    Rec.Clear();
    T->PaintBorder(Rec, Rect(0, 0, 50, 50), 0, 0, 20, 20, 4, wltbRaised, clBlack, clWhite, clRed, nullptr, printing,
                   false, true, -1, -1);
    std::vector<std::string> out;
    for (const std::string& l : Rec.Lines())
      if (l.rfind("pen ", 0) == 0 || l.rfind("line-to", 0) == 0) out.push_back(l);
    out.pop_back();  // the caller's pen restored
    return out;
  };
  const std::string light = TWLRecordingCanvas::ColorText(ColorModeLineColor(clBtnHighlight, wlcmPrinterColor));
  const std::string dark = TWLRecordingCanvas::ColorText(ColorModeLineColor(clBtnShadow, wlcmPrinterColor));
  EXPECT_EQ(ops(true), (std::vector<std::string>{"pen " + light + " 2 psInsideFrame pmCopy", "line-to 19 1",
                                                 "line-to 1 19", "pen " + dark + " 2 psInsideFrame pmCopy",
                                                 "line-to 19 18", "line-to 18 19"}));
  // Without wltoHalftoneBorders, four one-pixel passes per side.
  T->PrintOptions &= static_cast<TWLTablePrintOptions>(~wltoHalftoneBorders);
  EXPECT_EQ(ops(true).size(), 2u + 16u);
}

TEST_F(TablePaint, ColourBorderIsOneInsideFrameRectangleWhenAllSidesShow) {
  Build();
  Layout();
  Rec.Clear();
  T->PaintBorder(Rec, Rect(0, 0, 50, 50), 1, 1, 20, 20, 3, wltbColor, clRed, clNone, clWhite, nullptr, false, false,
                 true, 0, 0);
  EXPECT_EQ(Rec.Lines().size() > 0, true);
  std::vector<std::string> ops;
  for (const std::string& l : Rec.Lines())
    if (l.rfind("pen ", 0) == 0 || l.rfind("rect ", 0) == 0) ops.push_back(l);
  EXPECT_EQ(ops, (std::vector<std::string>{"pen " + TWLRecordingCanvas::ColorText(clRed) + " 3 psInsideFrame pmCopy",
                                           "rect 1 1 20 20", "pen 0x00000000 1 psSolid pmCopy"}));
  // Nothing at all for clNone; nothing outside the visible rectangle.
  Rec.Clear();
  T->PaintBorder(Rec, Rect(0, 0, 50, 50), 1, 1, 20, 20, 3, wltbColor, clNone, clNone, clWhite, nullptr, false, false,
                 true, 0, 0);
  Rec.Clear();
  T->PaintBorder(Rec, Rect(0, 0, 50, 50), 60, 60, 80, 80, 3, wltbColor, clRed, clNone, clWhite, nullptr, false, false,
                 true, 0, 0);
  EXPECT_TRUE(Rec.Lines().empty());
  T->PaintBorder(Rec, Rect(20, 0, 50, 50), 0, 10, 20, 20, 3, wltbColor, clRed, clNone, clWhite, nullptr, false, false,
                 true, 0, 0);  // only touching the visible rectangle's left edge
  EXPECT_TRUE(Rec.Lines().empty());
  // A hidden side: drawn line by line, each pass one pixel further in, that side left out.
  TWLBooleanRect sides;
  sides.Top = false;
  Rec.Clear();
  T->PaintBorder(Rec, Rect(0, 0, 50, 50), 0, 0, 10, 10, 2, wltbColor, clRed, clNone, clWhite, &sides, false, false,
                 false, 0, 0);
  std::vector<std::string> lines;
  for (const std::string& l : Rec.Lines())
    if (l.rfind("move-to", 0) == 0 || l.rfind("line-to", 0) == 0) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::string>{"move-to 0 0", "line-to 0 10", "move-to 9 0", "line-to 9 10",
                                             "move-to 0 9", "line-to 10 9", "move-to 1 1", "line-to 1 9",
                                             "move-to 8 1", "line-to 8 9", "move-to 1 8", "line-to 9 8"}));
  // Overlapping corners: every side runs the whole length, the right one still one pixel inside.
  T->Options |= wltoOverlappingCorners;
  Rec.Clear();
  T->PaintBorder(Rec, Rect(0, 0, 50, 50), 0, 0, 10, 10, 1, wltbColor, clRed, clNone, clWhite, &sides, false, false,
                 false, 0, 0);
  lines.clear();
  for (const std::string& l : Rec.Lines())
    if (l.rfind("move-to", 0) == 0 || l.rfind("line-to", 0) == 0) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::string>{"move-to 0 0", "line-to 0 10", "move-to 9 0", "line-to 9 10",
                                             "move-to 0 9", "line-to 10 9"}));
}

TEST_F(TablePaint, HiddenSideCoveredByTheNeighbourGetsNoGridLine) {
  Build(2, 1);
  T->CellBorderWidth = 1;
  T->CellBorderStyle = wltbColor;
  T->GetCell(1, 0)->VisibleBorders.Top = false;
  T->InsertedInEditor = true;
  auto gridLines = [&] {
    Layout();
    std::vector<std::string> ops = Ops();
    std::vector<std::string> out;
    bool grid = false;
    for (const auto& o : ops) {
      if (o.rfind("pen ", 0) == 0) grid = o.find("psDot") != std::string::npos;
      else if (grid && o.rfind("line-to", 0) == 0) out.push_back(o);
    }
    return out;
  };
  // The second row's cell is at 22 (3 + 2 * (P + CB) + VS + 13), its border one pixel above.
  std::vector<std::string> normal = gridLines();
  ASSERT_EQ(normal.size(), 1u);
  EXPECT_EQ(normal[0], "line-to 98 21");
  T->CellVSpacing = 0;  // touching borders: each cell keeps its own place
  EXPECT_EQ(gridLines().size(), 1u);
  T->CellVSpacing = -1;  // the cell above now paints its bottom border over that place
  EXPECT_TRUE(gridLines().empty());
  T->GetCell(0, 0)->VisibleBorders.Bottom = false;  // unless its bottom is hidden too
  EXPECT_EQ(gridLines().size(), 2u);
  // At the table's edge the table border covers a hidden side only with negative spacing.
  T->BorderWidth = 1;
  T->BorderVSpacing = 0;
  EXPECT_FALSE(T->NeighbourCovers(0, 0, 0));
}

TEST_F(TablePaint, VerticalRuleOfWidthThreeIsThreeLinesFromOneLeft) {
  Build();
  T->VRuleWidth = 3;
  T->VRuleColor = clRed;
  Layout();
  std::vector<std::string> ops = Ops();
  std::vector<std::string> lines;
  for (size_t i = 0; i < ops.size(); ++i)
    if (ops[i].rfind("move-to", 0) == 0 && i + 1 < ops.size()) lines.push_back(ops[i] + " " + ops[i + 1]);
  // Column 1 starts at 51; g = CellHSpacing = 2, so the rule is at 51 - 1 = 50.
  EXPECT_EQ(lines, (std::vector<std::string>{"move-to 49 0 line-to 49 19", "move-to 50 0 line-to 50 19",
                                             "move-to 51 0 line-to 51 19"}));
  // Outermost rules at the edges: ScaleX(BorderWidth + BorderHSpacing / 2) = 1 from the left, and
  // one pixel further left on the right for an odd width.
  T->VOutermostRule = true;
  ops = Ops();
  int moves = 0;
  bool left = false, right = false;
  for (const auto& o : ops) {
    moves += o.rfind("move-to", 0) == 0;
    left = left || o == "move-to 0 0";
    right = right || o == "move-to 97 0";
  }
  EXPECT_EQ(moves, 9);
  EXPECT_TRUE(left);
  EXPECT_TRUE(right);
  // An odd gap rounds the rule's place to the left: column 1 still at 51, the rule at 51 - (3 + 1) / 2.
  T->VOutermostRule = false;
  T->VRuleWidth = 1;
  T->CellHSpacing = 3;
  Layout();
  EXPECT_EQ(Matching(Ops(), "move-to"), (std::vector<std::string>{"move-to 49 0"}));
}

TEST_F(TablePaint, HorizontalRulesBetweenRows) {
  Build(3, 1);
  T->HRuleWidth = 1;
  T->HRuleColor = clBlue;
  Layout();
  std::vector<std::string> moves = Matching(Ops(), "move-to");
  // Rows at 2, 19 and 36; the rules one pixel above the gap's middle.
  EXPECT_EQ(moves, (std::vector<std::string>{"move-to 0 18", "move-to 0 35"}));
  // The outermost top rule is painted while the visible part starts no lower than the second row.
  T->HOutermostRule = true;
  EXPECT_EQ(Matching(Ops(false, Rect(0, 25, 200, 200)), "move-to"), 
            (std::vector<std::string>{"move-to 0 18", "move-to 0 35", "move-to 0 1", "move-to 0 51"}));
}

TEST_F(TablePaint, CellBackgroundsSelectionAndWhitePaper) {
  Build();
  T->GetCell(0, 0)->Color = clRed;
  T->Color = clNone;
  Layout();
  std::vector<std::string> ops = Ops();
  std::vector<std::string> fills;
  std::string brush;
  for (const auto& o : ops) {
    if (o.rfind("brush ", 0) == 0) brush = o;
    if (o.rfind("fill-rect", 0) == 0) fills.push_back(brush + " | " + o);
  }
  const std::string red = "brush " + TWLRecordingCanvas::ColorText(clRed) + " bsSolid";
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0], red + " | fill-rect 2 2 49 17");
  // Under the borders with wltoCellBelowBorders.
  T->CellBorderWidth = 2;
  T->Options |= wltoCellBelowBorders;
  Layout();
  // Cells now at 4, 43 x 15: grown by 2 on every side.
  EXPECT_EQ(Matching(Ops(), "fill-rect").front(), "fill-rect 2 2 49 21");
  T->Options &= static_cast<TWLTableOptions>(~wltoCellBelowBorders);
  T->CellBorderWidth = 0;
  Layout();
  // A selected cell takes the selection colour, the other one nothing.
  T->SelStartRow = T->SelEndRow = 0;
  T->SelStartCol = T->SelEndCol = 1;
  ops = Ops();
  fills.clear();
  for (const auto& o : ops) {
    if (o.rfind("brush ", 0) == 0) brush = o;
    if (o.rfind("fill-rect", 0) == 0) fills.push_back(brush + " | " + o);
  }
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[1], "brush " + TWLRecordingCanvas::ColorText(D.Style->SelColor) + " bsSolid | fill-rect 51 2 98 17");
  // Printing with a white background: every cell and the table white, no selection.
  T->PrintOptions |= wltoWhiteBackground;
  ops = Ops(true);
  fills.clear();
  for (const auto& o : ops) {
    if (o.rfind("brush ", 0) == 0) brush = o;
    if (o.rfind("fill-rect", 0) == 0) fills.push_back(brush);
  }
  const std::string white = "brush " + TWLRecordingCanvas::ColorText(clWhite) + " bsSolid";
  EXPECT_EQ(fills, (std::vector<std::string>{white, white, white}));
}

TEST_F(TablePaint, CellContentIsPaintedAtTheCellWithItsAlignment) {
  Build(1, 1);
  SetCellText(*T->GetCell(0, 0), "hi");
  T->GetCell(0, 0)->BestHeight = 40;
  Layout();
  auto text = [&] {
    std::vector<std::string> t = Matching(Ops(), "text-out");
    return t.empty() ? std::string() : t[0].substr(0, t[0].find(" \""));
  };
  // Cell at (2, 2), padding 1: the text's top-left at (3, 3) for the top.
  T->GetCell(0, 0)->VAlign = wlcTop;
  EXPECT_EQ(text(), "text-out 3 3 0");
  T->GetCell(0, 0)->VAlign = wlcBottom;  // cell 42 high: text at 2 + 42 - 1 - 13
  EXPECT_EQ(text(), "text-out 3 30 0");
  T->GetCell(0, 0)->VAlign = wlcVDefault;  // the row's wlcTop
  EXPECT_EQ(text(), "text-out 3 3 0");
  // Rows above the visible rectangle are skipped.
  Rec.Clear();
  EXPECT_TRUE(Matching(Ops(false, Rect(0, 100, 200, 200)), "text-out").empty());
}

TEST_F(TablePaint, TableInADocumentIsPaintedByTheDocumentPainter) {
  D.Doc.AppendText("top", 0, 0);
  T = D.Add(1, 1);
  SetCellText(*T->GetCell(0, 0), "cell");
  D.Doc.Format(200);
  Rec.Clear();
  TWLPaintContext ctx;
  ctx.ClientWidth = 200;
  PaintDocument(D.Doc, Rec, Rect(0, 0, 200, 200), ctx);
  std::vector<std::string> texts;
  for (const auto& l : Rec.Lines())
    if (l.rfind("text-out", 0) == 0) texts.push_back(l.substr(0, l.find(" 0 ")));
  // The table's draw item is at (5, 18); its cell content one padding and two spacings in.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "text-out 5 5");
  EXPECT_EQ(texts[1], "text-out 8 21");
  // A selection of the document across the table shows every cell selected.
  D.Doc.AppendText("tail", 0, 0);
  D.Doc.Format(200);
  SetDrawSelection(D.Doc, 0, 1, 2, 3);
  Rec.Clear();
  PaintDocument(D.Doc, Rec, Rect(0, 0, 200, 200), ctx);
  const std::string sel = "brush " + TWLRecordingCanvas::ColorText(D.Style->SelColor) + " bsSolid";
  std::string brush;
  std::vector<std::string> fills;
  for (const auto& l : Rec.Lines()) {
    if (l.rfind("brush ", 0) == 0) brush = l;
    if (l.rfind("fill-rect", 0) == 0 && brush == sel) fills.push_back(l);
  }
  EXPECT_EQ(fills, (std::vector<std::string>{"fill-rect 7 20 193 35"}));
  SetDrawSelection(D.Doc, -1, 0, -1, 0);
  // Text after a table is drawn in its own style again: the cells changed the canvas font.
  TWLTableCellData& cell = *T->GetCell(0, 0);
  cell.Clear();
  cell.AppendText("link", 4, 0);  // underlined
  D.Doc.AppendText("after", 0, 0);
  D.Doc.Format(200);
  Rec.Clear();
  PaintDocument(D.Doc, Rec, Rect(0, 0, 200, 200), ctx);
  // The font style in force when "after" is drawn ("font NAME HEIGHT WIDTH STYLE ..." or
  // "font.style STYLE").
  int fontStyle = -1;
  for (const auto& l : Rec.Lines()) {
    if (l.rfind("font ", 0) == 0) {
      std::istringstream in(l.substr(l.rfind('"') + 1));
      int height, width;
      in >> height >> width >> fontStyle;
    } else if (l.rfind("font.style ", 0) == 0) {
      fontStyle = std::stoi(l.substr(11));
    }
    if (l.find("\"after\"") != std::string::npos) break;
  }
  EXPECT_EQ(fontStyle & fsUnderline, 0) << fontStyle;
  EXPECT_GE(fontStyle, 0);
}

}  // namespace
