// Tables in the RTF writer: the row and cell words, merges, nesting, colours, the host's extra
// code, and the round trip through the RTF import (text, merges and best widths come back).
#include <gtest/gtest.h>

#include <random>

#include "rtf/WLRTFProps.h"
#include "rtf/tests/WriterTestUtil.h"
#include "tables/tests/TableTestSupport.h"

namespace {

// The \cellx of a cell whose last column is Col, from the table's layout (15 twips a pixel).
int CellX(const TWLTableItemInfo& t, int Col) {
  const auto& f = t.FormattingInfo;
  return (f.ColumnLeftList[Col] + f.ColumnWidthList[Col] + 2 * t.CellPadding) * 15 + 15 * t.CellHSpacing / 2;
}

std::string Rows(const std::string& rtf) {
  size_t p = rtf.find("{\\trowd");
  return p == std::string::npos ? std::string() : rtf.substr(p);
}

// A 2 x 3 table: (0,0) spans two columns, (0,2) two rows; cells hold their position as text.
struct TMergedTable {
  TTableDoc D;
  TWLTableItemInfo* T = D.Add(2, 3);
  TMergedTable() {
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) {
        SetCellText(*T->Rows[r][c], std::string(1, char('a' + r * 3 + c)));
        T->Rows[r][c]->BestWidth = 60;
      }
    EXPECT_TRUE(T->MergeBlock(0, 0, 1, 2));
    EXPECT_TRUE(T->MergeBlock(0, 2, 2, 1));
    D.Layout(*T, 600);
  }
};

TEST(RTFTableWriter, RowWordsFollowTheTableProperties) {
  TMergedTable m;
  TWLTableItemInfo& t = *m.T;
  t.CellPadding = 3;
  t.CellBorderWidth = 1;
  t.CellHSpacing = 4;
  t.CellVSpacing = 6;
  t.BorderVSpacing = 2;
  t.HeadingRowCount = 1;
  t.BestWidth = -50;
  t.Rows[1][0]->BestHeight = 20;
  t.Rows[0][2]->BestHeight = 90;  // spans rows: not the row's height
  m.D.Style->ParaStyles.Add().Alignment = wlaCenter;
  t.ParaNo = m.D.Style->ParaStyles.Count() - 1;
  m.D.Layout(t, 600);
  std::string rtf = Rows(WriteRTF(m.D.Doc));
  // trgaph = (2 * (3 + 1) + 4) * 15 / 2 = 90; paddings 45; spacings 30 / 15 / 45 / 15.
  EXPECT_EQ(rtf.substr(0, rtf.find("\\clvmgf")),
            "{\\trowd\\trqc\\trgaph90\\trleft0\\itap1\\trhdr\\trpaddl45\\trpaddt45\\trpaddr45\\trpaddb45"
            "\\trpaddfl3\\trpaddft3\\trpaddfr3\\trpaddfb3\\trspdl30\\trspdr30\\trspdfl3\\trspdfr3\\trspdt15\\trspdft3"
            "\\trspdb45\\trspdfb3\\trwWidth2500\\trftsWidth2\\wordloomtbw-50\\clwWidth0\\wordloomcbw60\\wordloomcbh0"
            "\\clbrdrl\\brdrinset\\brdrw15\\clbrdrt\\brdrinset\\brdrw15\\clbrdrr\\brdrinset\\brdrw15"
            "\\clbrdrb\\brdrinset\\brdrw15\\clcbpat17\\cellx" + std::to_string(CellX(t, 1)));
  size_t row2 = rtf.find("{\\trowd", 1);
  ASSERT_NE(row2, std::string::npos);
  // The second row: not a heading, its only single-row cell's height, the last row's spacing below.
  EXPECT_EQ(rtf.substr(row2, 63), "{\\trowd\\trqc\\trgaph90\\trleft0\\itap1\\trrh300\\trpaddl45\\trpaddt45");
  EXPECT_NE(rtf.find("\\trspdt45\\trspdft3\\trspdb15\\trspdfb3", row2), std::string::npos);

  // Fixed width adds the outer borders; 0 is automatic; autofit only with its option.
  t.BestWidth = 200;
  t.BorderWidth = 2;
  t.Options |= wltoRTFAllowAutofit;
  rtf = WriteRTF(m.D.Doc);
  EXPECT_NE(rtf.find("\\trwWidth3060\\trftsWidth3\\trautofit1\\wordloomtbw200"), std::string::npos);
  t.BestWidth = 0;
  t.Options &= ~wltoRTFAllowAutofit;
  rtf = WriteRTF(m.D.Doc);
  EXPECT_NE(rtf.find("\\trftsWidth1\\wordloomtbw0\\"), std::string::npos);
  EXPECT_EQ(CountOf(rtf, "\\trautofit"), 0u);
  // Negative spacings have no RTF form: left out.
  t.CellHSpacing = -1;
  t.CellVSpacing = -1;
  rtf = WriteRTF(m.D.Doc);
  EXPECT_EQ(CountOf(rtf, "\\trspd"), 0u);
  t.CellVSpacing = 0;
  EXPECT_EQ(CountOf(WriteRTF(m.D.Doc), "\\trspdt0\\trspdft3\\trspdb15\\trspdfb3"), 1u);
}

TEST(RTFTableWriter, MergedCellsWriteOneCellAndAContinuation) {
  TMergedTable m;
  TWLTableItemInfo& t = *m.T;
  std::string rtf = Rows(WriteRTF(m.D.Doc));
  size_t row2 = rtf.find("{\\trowd", 1);
  std::string first = rtf.substr(0, row2), second = rtf.substr(row2);
  // Row 0: the two-column cell ends at the second column's edge, the tall cell starts a merge.
  EXPECT_EQ(CountOf(first, "\\cellx"), 2u);
  EXPECT_NE(first.find("\\cellx" + std::to_string(CellX(t, 1)) + "\\clvmgf\\clwWidth0\\wordloomcbw60"),
            std::string::npos);
  EXPECT_NE(first.find("\\cellx" + std::to_string(CellX(t, 2)) + "\\pard\\intbl\\itap1{"), std::string::npos);
  EXPECT_EQ(first.find("\\cellx" + std::to_string(CellX(t, 0))), std::string::npos);
  EXPECT_NE(first.find(" a\\cell}{"), std::string::npos);
  EXPECT_NE(first.find(" c\\cell}}\\pard\\intbl\\itap1\\row}"), std::string::npos);
  // Row 1: two cells and the continuation, which has no width words and no content.
  EXPECT_EQ(CountOf(second, "\\cellx"), 3u);
  EXPECT_NE(second.find("\\clvmrg\\clcbpat17\\cellx" + std::to_string(CellX(t, 2))), std::string::npos);
  EXPECT_NE(second.find("{\\cell}}\\pard\\intbl\\itap1\\row}"), std::string::npos);
  EXPECT_EQ(CountOf(second, "\\clvmgf"), 0u);
  EXPECT_EQ(CountOf(rtf, "\\cell}"), 5u);

  // A block over two rows and two columns: one \clvmrg for the covered row, nothing for the
  // slots covered sideways.
  TTableDoc d;
  TWLTableItemInfo* big = d.Add(3, 3);
  ASSERT_TRUE(big->MergeBlock(1, 0, 2, 2));
  d.Layout(*big, 600);
  rtf = Rows(WriteRTF(d.Doc));
  EXPECT_EQ(CountOf(rtf, "\\clvmgf"), 1u);
  EXPECT_EQ(CountOf(rtf, "\\clvmrg"), 1u);
  EXPECT_EQ(CountOf(rtf, "\\cellx"), 3u + 2u + 2u);
  EXPECT_NE(rtf.find("\\clvmrg\\clcbpat17\\cellx" + std::to_string(CellX(*big, 1))), std::string::npos);
}

// A column where no cell ends would have no boundary: its spanning cells are written in pieces.
TEST(RTFTableWriter, AColumnWithoutOwnBoundaryKeepsItThroughHorizontalMerges) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(2, 3);
  SetCellText(*t->Rows[0][0], "wide");
  SetCellText(*t->Rows[1][0], "low");
  SetCellText(*t->Rows[1][2], "end");
  t->Rows[0][0]->BestWidth = 90;
  ASSERT_TRUE(t->MergeBlock(0, 0, 1, 2));
  ASSERT_TRUE(t->MergeBlock(1, 0, 1, 2));
  d.Layout(*t, 600);
  std::string rtf = WriteRTF(d.Doc);
  EXPECT_EQ(CountOf(rtf, "\\clmgf"), 2u);
  EXPECT_EQ(CountOf(rtf, "\\clmrg"), 2u);
  EXPECT_NE(rtf.find("\\clmgf\\clwWidth0\\wordloomcbw90\\wordloomcbh0"), std::string::npos);
  EXPECT_NE(rtf.find("\\cellx" + std::to_string(CellX(*t, 0)) + "\\clmrg"), std::string::npos);
  EXPECT_NE(rtf.find("\\cellx" + std::to_string(CellX(*t, 1)) + "\\clftsWidth1"), std::string::npos);
  EXPECT_NE(rtf.find(" wide\\cell}{\\cell}{"), std::string::npos);
  TWLStandaloneData b(MinimalSheet());
  TWLRTFReaderProperties props;
  ASSERT_EQ(props.ReadFromBytes(b, rtf), 0);
  auto* back = dynamic_cast<TWLTableItemInfo*>(b.GetItem(0));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->ColCount(), 3);
  ASSERT_EQ(back->RowCount(), 2);
  EXPECT_EQ(back->Rows[0][0]->ColSpan, 2);
  EXPECT_EQ(back->Rows[0][0]->BestWidth, 90);
  EXPECT_EQ(back->Rows[1][0]->ColSpan, 2);
  EXPECT_EQ(back->TableAsText(false), t->TableAsText(false));

  // With a boundary in another row the single spanning cell stays.
  ASSERT_TRUE(t->Rows[1][0] != nullptr);
  t->UnmergeRange(1, 0, 1, 2, false, true);
  d.Layout(*t, 600);
  rtf = WriteRTF(d.Doc);
  EXPECT_EQ(CountOf(rtf, "\\clmgf"), 0u);
  EXPECT_EQ(CountOf(rtf, "\\clmrg"), 0u);
}

TEST(RTFTableWriter, CellWordsWidthsBordersColoursAndAlignment) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(1, 4);
  t->CellBorderWidth = 2;
  t->CellBorderStyle = wltbRaisedColor;
  t->CellBorderColor = clRed;
  t->CellBorderLightColor = clBlue;
  t->BorderWidth = 1;
  t->BorderStyle = wltbLoweredColor;
  t->BorderColor = clGreen;
  t->BorderLightColor = clYellow;
  t->VisibleBorders.Right = false;
  t->Color = clNone;
  TWLTableRow& row = t->Rows[0];
  row[0]->BestWidth = -25;
  row[1]->BestWidth = 0;
  row[2]->BestWidth = 40;
  row[2]->BestHeight = 7;
  row[3]->BestWidth = 30;
  row[0]->Color = 0x123456;
  row[1]->VAlign = wlcMiddle;
  row[2]->VAlign = wlcBottom;
  row.VAlign = wlcBottom;  // the cells without their own alignment
  row[3]->VisibleBorders = {false, true, false, true};
  row[3]->BorderColor = clFuchsia;
  d.Layout(*t, 600);
  std::string rtf = WriteRTF(d.Doc);
  auto color = [&](TColor c) {
    std::string want = "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
                       std::to_string((c >> 16) & 0xFF) + ";";
    size_t at = rtf.find(want, rtf.find("{\\colortbl;"));
    EXPECT_NE(at, std::string::npos) << want;
    return static_cast<int>(CountOf(rtf.substr(0, at), ";") - CountOf(rtf.substr(0, rtf.find("{\\colortbl;")), ";"));
  };
  const int red = color(clRed), blue = color(clBlue), green = color(clGreen), yellow = color(clYellow);
  const int own = color(0x123456), fuchsia = color(clFuchsia);
  auto side = [](const std::string& pre, const char* s, int w, int cf) {
    return "\\" + pre + "brdr" + s + "\\brdrs\\brdrw" + std::to_string(w) + "\\brdrcf" + std::to_string(cf);
  };
  // Lowered colour outer border: left/top in the colour, right/bottom in the light colour; the
  // hidden right side is not written.
  EXPECT_NE(rtf.find("\\wordloomtbw0" + side("tr", "l", 15, green) + side("tr", "t", 15, green) +
                     side("tr", "b", 15, yellow) + "\\clwWidth"),
            std::string::npos);
  const std::string raised = side("cl", "l", 30, blue) + side("cl", "t", 30, blue) + side("cl", "r", 30, red) +
                             side("cl", "b", 30, red);
  EXPECT_NE(rtf.find("\\clwWidth1250\\clftsWidth2\\wordloomcbw-25\\wordloomcbh0" + raised + "\\clcbpat" +
                     std::to_string(own) + "\\clvertalb\\cellx"),
            std::string::npos);
  EXPECT_NE(rtf.find("\\clftsWidth1\\wordloomcbw0\\wordloomcbh0" + raised + "\\clvertalc\\cellx"), std::string::npos);
  EXPECT_NE(rtf.find("\\clwWidth0\\wordloomcbw40\\wordloomcbh7" + raised + "\\clvertalb\\cellx"), std::string::npos);
  EXPECT_NE(rtf.find("\\wordloomcbw30\\wordloomcbh0" + side("cl", "t", 30, blue) + side("cl", "b", 30, fuchsia) +
                     "\\clvertalb\\cellx"),
            std::string::npos);
  // Pixel widths in twips only with the table's option.
  t->Options |= wltoRTFSaveCellPixelBestWidth;
  rtf = WriteRTF(d.Doc);
  EXPECT_NE(rtf.find("\\clwWidth600\\clftsWidth3\\wordloomcbw40"), std::string::npos);
  // 3-D styles take the system colours into the table and write outset / inset.
  t->BorderStyle = wltbRaised;
  t->CellBorderStyle = wltbLowered;
  rtf = WriteRTF(d.Doc);
  EXPECT_NE(rtf.find("\\trbrdrl\\brdroutset\\brdrw15\\trbrdrt\\brdroutset\\brdrw15"), std::string::npos);
  EXPECT_NE(rtf.find("\\clbrdrl\\brdrinset\\brdrw30"), std::string::npos);
  EXPECT_NE(rtf.find("\\red240\\green240\\blue240;"), std::string::npos);  // clBtnFace on the fixed surface
  // No border width: no border words.
  t->BorderWidth = 0;
  t->CellBorderWidth = 0;
  EXPECT_EQ(CountOf(WriteRTF(d.Doc), "brdr"), 0u);
}

TEST(RTFTableWriter, NestedTablesUseTheNestWords) {
  TTableDoc d;
  d.Doc.AppendText("before", 0, 0);
  TWLTableItemInfo* t = d.Add(1, 2);
  SetCellText(*t->Rows[0][0], "outer");
  TWLTableCellData& host = *t->Rows[0][1];
  host.Clear();
  auto inner = std::make_unique<TWLTableItemInfo>(1, 2, &host);
  SetCellText(*inner->Rows[0][0], "in1");
  SetCellText(*inner->Rows[0][1], "in2");
  inner->Rows[0][1]->Color = 0x00AA55;
  host.AddItem("", std::move(inner));
  d.Layout(*t, 600);
  std::string rtf = WriteRTF(d.Doc);
  EXPECT_NE(rtf.find("\\red85\\green170\\blue0;"), std::string::npos);  // colours of nested cells are collected
  // Word's order: the nested cells first, then the row's properties in the destination; the
  // whole row in a group of its own inside the holding cell.
  size_t cells = rtf.find("{{\\pard\\intbl\\itap2{{\\pard");
  ASSERT_NE(cells, std::string::npos) << rtf;
  size_t nest = rtf.find("}{\\*\\nesttableprops\\trowd\\trgaph", cells);
  ASSERT_NE(nest, std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\trleft0\\itap2", nest), std::string::npos);
  EXPECT_NE(rtf.find("\\intbl\\itap2 \\plain \\f0\\fs20 in1\\nestcell}"), std::string::npos);
  EXPECT_NE(rtf.find("in2\\nestcell}}{\\*\\nesttableprops\\trowd"), std::string::npos);
  EXPECT_NE(rtf.find("\\cellx" + std::to_string(CellX(*dynamic_cast<TWLTableItemInfo*>(host.GetItem(0)), 1)) +
                     "\\nestrow}}\\cell}}\\pard\\intbl\\itap1\\row}"),
            std::string::npos);
  EXPECT_EQ(CountOf(rtf, "\\nestcell"), 2u);
  EXPECT_EQ(CountOf(rtf, "\\cell}"), 2u);

  // Read back: the inner table is in the outer table's second cell.
  TWLStandaloneData b(MinimalSheet());
  TWLRTFReaderProperties props;
  props.TextStyleMode = wlrsAddIfNeeded;
  props.ParaStyleMode = wlrsAddIfNeeded;
  ASSERT_EQ(props.ReadFromBytes(b, rtf), 0);
  ASSERT_EQ(b.ItemCount(), 2);
  auto* outer = dynamic_cast<TWLTableItemInfo*>(b.GetItem(1));
  ASSERT_NE(outer, nullptr);
  ASSERT_EQ(outer->ColCount(), 2);
  TWLTableCellData& cell = *outer->Rows[0][1];
  ASSERT_EQ(cell.ItemCount(), 1);
  auto* in = dynamic_cast<TWLTableItemInfo*>(cell.GetItem(0));
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->TableAsText(false), "in1\r\nin2\r\n");
  EXPECT_EQ(in->Rows[0][1]->Color, 0x00AA55);
}

TEST(RTFTableWriter, ExtraCodeGoesToTheRowAndCellAreas) {
  TMergedTable m;
  TWLRTFWriter w;
  std::vector<std::string> calls;
  w.OnSaveRTFExtra = [&](const TCustomWLData&, TWLRTFSaveArea Area, const void* Obj, int I1, int I2, bool InSheet,
                         std::string& Code) {
    if (Area != wl_rtfs_RowProps && Area != wl_rtfs_CellProps) return;
    EXPECT_EQ(Obj, m.T);
    EXPECT_FALSE(InSheet);
    std::string tag = (Area == wl_rtfs_RowProps ? "\\zrow" : "\\zcell") + std::to_string(I1) + "x" + std::to_string(I2);
    calls.push_back(tag);
    Code = tag;
  };
  std::string rtf;
  ASSERT_TRUE(w.Save(m.D.Doc, rtf));
  EXPECT_EQ(calls, (std::vector<std::string>{"\\zrow0x-1", "\\zcell0x0", "\\zcell2x0", "\\zrow1x-1", "\\zcell0x1",
                                             "\\zcell1x1", "\\zcell2x1"}));
  EXPECT_NE(rtf.find("\\wordloomtbw0\\zrow0x-1"), std::string::npos);
  EXPECT_NE(rtf.find("\\zcell2x1\\cellx"), std::string::npos);
}

TEST(RTFTableWriter, ATableNeverLaidOutIsLaidOutFirst) {
  TWLStandaloneData d(MinimalSheet());
  auto t = std::make_unique<TWLTableItemInfo>(1, 2, &d);
  t->Rows[0][0]->BestWidth = 100;
  t->Rows[0][1]->BestWidth = 50;
  TWLTableItemInfo* p = t.get();
  d.AddItem("", std::move(t));
  ASSERT_TRUE(p->FormattingInfo.ColumnLeftList.empty());
  std::string rtf = WriteRTF(d);
  ASSERT_EQ(p->FormattingInfo.ColumnLeftList.size(), 2u);
  EXPECT_NE(rtf.find("\\cellx" + std::to_string(CellX(*p, 0))), std::string::npos);
  EXPECT_NE(rtf.find("\\cellx" + std::to_string(CellX(*p, 1))), std::string::npos);
  EXPECT_EQ(CellX(*p, 0), (2 + 100 + 2) * 15 + 15);
}

// Columns that lay out to nothing still get boundaries of their own, two twips apart (the reader
// takes boundaries within one twip for one).
TEST(RTFTableWriter, CollapsedColumnsKeepDistinctBoundaries) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(1, 3);
  t->CellPadding = 0;
  t->CellHSpacing = 0;
  d.Layout(*t, 600);
  t->FormattingInfo.ColumnLeftList = {0, 0, 0};
  t->FormattingInfo.ColumnWidthList = {0, 0, 10};
  std::string rtf = WriteRTF(d.Doc);
  EXPECT_NE(rtf.find("\\cellx2\\"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\cellx4\\"), std::string::npos);
  EXPECT_NE(rtf.find("\\cellx150\\pard"), std::string::npos);
}

// ------------------------------------------------------------ round trip through the import

struct TCellKey {
  int Row, Col, RowSpan, ColSpan, BestWidth, BestHeight;
  std::string Text;
  bool operator==(const TCellKey&) const = default;
};
void PrintTo(const TCellKey& k, std::ostream* os) {
  *os << k.Row << "," << k.Col << " " << k.RowSpan << "x" << k.ColSpan << " w" << k.BestWidth << " h" << k.BestHeight
      << " '" << k.Text << "'";
}

std::string CellText(const TCustomWLData& d) {
  std::string s;
  d.ExportText(s, nullptr, 0, false, false);
  return s;
}

std::vector<TCellKey> Cells(const TWLTableItemInfo& t) {
  std::vector<TCellKey> out;
  for (int r = 0; r < t.RowCount(); ++r)
    for (int c = 0; c < t.ColCount(); ++c)
      if (const TWLTableCellData* cell = t.Rows[r][c])
        out.push_back({r, c, cell->RowSpan, cell->ColSpan, cell->BestWidth, cell->BestHeight, CellText(*cell)});
  return out;
}

TEST(RTFTableWriter, RandomTablesComeBackWithTextMergesAndBestWidths) {
  std::mt19937 rng(777);
  static const char* const kWords[] = {"x", "cell", "a b", "{}", "\xE9t\xE9", "1;2"};
  int tested = 0;
  for (int round = 0; round < 60; ++round) {
    TTableDoc d;
    d.Doc.AppendText("top", 0, 0);
    int rows = 1 + static_cast<int>(rng() % 4), cols = 1 + static_cast<int>(rng() % 4);
    TWLTableItemInfo* t = d.Add(rows, cols);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        TWLTableCellData& cell = *t->Rows[r][c];
        if (rng() % 4) SetCellText(cell, kWords[rng() % 6]);
        if (rng() % 3 == 0) cell.AppendText(kWords[rng() % 6], 0, 0);  // a second paragraph
        static const int kWidths[] = {0, 0, 40, 75, -20, -50};
        cell.BestWidth = kWidths[rng() % 6];
        cell.BestHeight = rng() % 3 == 0 ? static_cast<int>(rng() % 40) : 0;
      }
    // Merges; row 0 stays one cell a column so that every column keeps its own boundary.
    for (int k = 0; k < 3; ++k) {
      int r = static_cast<int>(rng() % rows), c = static_cast<int>(rng() % cols);
      int rs = 1 + static_cast<int>(rng() % (rows - r)), cs = r == 0 ? 1 : 1 + static_cast<int>(rng() % (cols - c));
      if (t->Rows[r][c] && t->Rows[r][c]->RowSpan == 1 && t->Rows[r][c]->ColSpan == 1) t->MergeBlock(r, c, rs, cs);
    }
    // A row that holds no cell of its own is dropped by the import (it has no RTF cell to
    // carry it); such grids are not this test's.
    bool ownCells = true;
    for (int r = 0; r < rows; ++r) {
      bool any = false;
      for (int c = 0; c < cols; ++c) any = any || t->Rows[r][c];
      ownCells = ownCells && any;
    }
    if (!ownCells) continue;
    ++tested;
    static const int kTableWidths[] = {0, 300, -80};
    t->BestWidth = kTableWidths[rng() % 3];
    d.Doc.AppendText("after", 0, 0);
    d.Layout(*t, 600);
    std::string rtf = WriteRTF(d.Doc);

    TWLStandaloneData b(MinimalSheet());
    TWLRTFReaderProperties props;
    props.TextStyleMode = wlrsAddIfNeeded;
    props.ParaStyleMode = wlrsAddIfNeeded;
    props.UnicodeMode = wlruMixed;
    ASSERT_EQ(props.ReadFromBytes(b, rtf), 0) << rtf;
    ASSERT_EQ(b.ItemCount(), 3) << "round " << round << "\n" << rtf;
    auto* back = dynamic_cast<TWLTableItemInfo*>(b.GetItem(1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->BestWidth, t->BestWidth) << "round " << round;
    std::vector<TCellKey> want = Cells(*t), got = Cells(*back);
    ASSERT_EQ(got.size(), want.size()) << "round " << round << "\n" << rtf;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "round " << round << " cell " << i;
    EXPECT_EQ(CellText(b), CellText(d.Doc)) << "round " << round;
  }
  EXPECT_GT(tested, 35);
}

}  // namespace
