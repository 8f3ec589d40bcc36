// The RTF import of tables: the grid of boundaries, merges, widths, paddings, spacings, borders,
// and the paragraphs that stand in for a table when no table item is made.
#include <gtest/gtest.h>

#include <vector>

#include "rtf/tests/ImportTestUtil.h"
#include "tables/WLTable.h"

namespace {

// Reads short RTF strings into a document and compares the tables that come out with a compact
// text form. TTables takes each finished table in its OnInsertTable callback, leaves "[table]" in
// the target document, and returns true to say the table was taken. Row builds the RTF of one row,
// Read wraps it and runs the import, and Grid prints the cells. The callback holds the address of
// its TTables, so the object must stay where it was built. Tests that use TImport directly either
// refuse the table, which yields paragraphs, or set no callback, which yields real table items.
struct TTables {
  TTables() {
    T.Props.OnInsertTable = [this](TCustomWLData& Target, TWLRTFTable& Table, int ParaNo, bool PageBreak) {
      // The table is moved out of the import's hands, so nothing after this line may read Table
      // again.
      Tables.push_back(std::move(Table));
      ParaNos.push_back(ParaNo);
      PageBreaks.push_back(PageBreak);
      // Passing ParaNo makes the marker start its own paragraph, so it shows up as "|[table]" in
      // Items and on its own line in PlainText.
      Target.AppendText("[table]", 0, ParaNo);
      return true;
    };
  }
  // The space ends the \rtf1 control word; without it, a body starting with a letter or digit
  // would run into the word.
  int Read(const std::string& body) { return T.Read("{\\rtf1 " + body + "}"); }
  // "row,col:spanxspan=text" per cell.
  std::string Grid(size_t i = 0) const {
    // The first span counts columns and the second rows: "0,0:1x2=a" is one column wide and two
    // rows high. Positions covered by a merged cell have no entry.
    std::string out;
    for (const TWLRTFTableCell& c : Tables.at(i).Cells) {
      if (!out.empty()) out += ' ';
      out += std::to_string(c.Row) + "," + std::to_string(c.Col) + ":" + std::to_string(c.ColSpan) + "x" +
             std::to_string(c.RowSpan) + "=" + PlainText(*c.Content);
    }
    return out;
  }
  TImport T;
  std::vector<TWLRTFTable> Tables;
  std::vector<int> ParaNos;
  std::vector<bool> PageBreaks;
};

// Definitions come before the content, and defs needs one \cellx for each text in cells. An empty
// text still writes its \cell, which merged cells need to keep the count right. With "\\cellx1440"
// and {"a"} the result is \trowd\cellx1440\pard\intbl a\cell \row.
std::string Row(const std::string& defs, const std::vector<std::string>& cells) {
  std::string s = "\\trowd" + defs + "\\pard\\intbl ";
  for (const std::string& c : cells) s += c + "\\cell ";
  return s + "\\row ";
}

TEST(RtfImportTables, BoundariesWithinOneTwipShareAColumn) {
  TTables t;
  ASSERT_EQ(t.Read(Row("\\cellx1440\\cellx2880", {"a", "b"}) + Row("\\cellx1441\\cellx2880", {"c", "d"}) + "after"), 0);
  ASSERT_EQ(t.Tables.size(), 1u);
  EXPECT_EQ(t.Tables[0].ColCount, 2);
  EXPECT_EQ(t.Tables[0].RowCount, 2);
  EXPECT_EQ(t.Grid(), "0,0:1x1=a 0,1:1x1=b 1,0:1x1=c 1,1:1x1=d");
  EXPECT_EQ(Items(t.T.Doc), "|[table]|after");
}

TEST(RtfImportTables, ANewBoundaryInsertsAColumn) {
  TTables t;
  // Columns are the union of the edges of all rows. Cell a runs from 0 to 1440 and so crosses the
  // edge at 500, giving it two columns; c runs to 2000 and crosses 500 and 1440, giving it three.
  ASSERT_EQ(t.Read(Row("\\cellx1440\\cellx2880", {"a", "b"}) + Row("\\cellx2000\\cellx2880", {"c", "d"}) +
                   Row("\\cellx500\\cellx2880\\cellx4000", {"e", "f", "g"})),
            0);
  ASSERT_EQ(t.Tables.size(), 1u);
  EXPECT_EQ(t.Tables[0].ColCount, 5);  // 0, 500, 1440, 2000, 2880, 4000
  // The rows above are widened over the new columns; the short rows get empty borderless cells.
  EXPECT_EQ(t.Grid(), "0,0:2x1=a 0,2:2x1=b 0,4:1x1= 1,0:3x1=c 1,3:1x1=d 1,4:1x1= 2,0:1x1=e 2,1:3x1=f 2,4:1x1=g");
  // Cells are listed row by row, so after a and b index 2 is the filler at row 0, column 4.
  const TWLRTFTableCell& filler = t.Tables[0].Cells[2];
  EXPECT_EQ(filler.VisibleBorders, (TWLBooleanRect{false, false, false, false}));
}

TEST(RtfImportTables, VerticalAndHorizontalMerges) {
  TTables t;
  // The \clvmrg cell lies under the \clvmgf cell with the same edges, so a grows to two rows and
  // nothing is listed at 1,0. Horizontally, d takes over the column of e, and the text of e
  // follows as a further paragraph.
  ASSERT_EQ(t.Read(Row("\\clvmgf\\cellx1440\\cellx2880\\cellx4320", {"a", "b", "c"}) +
                   Row("\\clvmrg\\cellx1440\\clmgf\\cellx2880\\clmrg\\cellx4320", {"", "d", "e"})),
            0);
  EXPECT_EQ(t.Grid(), "0,0:1x2=a 0,1:1x1=b 0,2:1x1=c 1,1:2x1=d\ne");
}

TEST(RtfImportTables, MergesWithNothingToJoinAreOrdinaryCells) {
  TTables t;
  // \clmrg on a first cell, \clvmrg in the first row, \clvmrg under a cell of another width.
  ASSERT_EQ(t.Read(Row("\\clmrg\\cellx1440\\clvmrg\\cellx2880", {"a", "b"}) +
                   Row("\\clvmrg\\cellx2880", {"c"})),
            0);
  EXPECT_EQ(t.Grid(), "0,0:1x1=a 0,1:1x1=b 1,0:2x1=c");
}

TEST(RtfImportTables, RowsWhereNoCellStartsAreDropped) {
  TTables t;
  // The middle row holds only continuations, so no cell starts in it. Removing it must also
  // shorten the row spans from 2 to 1 and the heading rows from 2 to 1; the row with c and d moves
  // up to row 1.
  ASSERT_EQ(t.Read(Row("\\trhdr\\clvmgf\\cellx1440\\clvmgf\\cellx2880", {"a", "b"}) +
                   Row("\\trhdr\\clvmrg\\cellx1440\\clvmrg\\cellx2880", {"", ""}) +
                   Row("\\cellx1440\\cellx2880", {"c", "d"})),
            0);
  ASSERT_EQ(t.Tables.size(), 1u);
  EXPECT_EQ(t.Tables[0].RowCount, 2);
  EXPECT_EQ(t.Tables[0].HeadingRowCount, 1);
  EXPECT_EQ(t.Grid(), "0,0:1x1=a 0,1:1x1=b 1,0:1x1=c 1,1:1x1=d");
}

TEST(RtfImportTables, TooManyColumnsKeepTheTextAsParagraphs) {
  TTables t;
  std::string rows;
  for (int r = 0; r < 6; ++r) {
    std::string defs;
    std::vector<std::string> cells;
    for (int c = 0; c < 200; ++c) {
      // Each row is shifted by 7 twips, more than the one twip that still shares a column. The
      // edges therefore never coincide, and six rows of 200 cells ask for 1200 columns.
      defs += "\\cellx" + std::to_string(10 + c * 1000 + r * 7);
      cells.push_back(c == 0 ? "r" + std::to_string(r) : "");
    }
    rows += Row(defs, cells);
  }
  ASSERT_EQ(t.Read(rows + "\\pard after"), 0);
  EXPECT_TRUE(t.Tables.empty());
  std::string text = PlainText(t.T.Doc);
  for (int r = 0; r < 6; ++r) EXPECT_NE(text.find("r" + std::to_string(r)), std::string::npos) << r;
  // Reading goes on normally after the refused table.
  EXPECT_EQ(text.substr(text.size() - 5), "after");
}

TEST(RtfImportTables, DescendingBoundariesAreForcedToAscend) {
  TTables t;
  // The second and third edges do not lie beyond the first, yet each cell must keep a column of
  // its own, so three cells give three columns.
  ASSERT_EQ(t.Read(Row("\\cellx2880\\cellx1440\\cellx1440", {"a", "b", "c"})), 0);
  ASSERT_EQ(t.Tables.size(), 1u);
  EXPECT_EQ(t.Tables[0].ColCount, 3);
  EXPECT_EQ(t.Grid(), "0,0:1x1=a 0,1:1x1=b 0,2:1x1=c");
}

TEST(RtfImportTables, WidthsPaddingsSpacingsAndBorders) {
  TTables t;
  // Each \clbrdr word selects a side, and the \brdr words after it apply to that side. 20 twips
  // are 1.33 pixels at 15 twips each, rounded to 1.
  const std::string cellBorders = "\\clbrdrt\\brdrs\\brdrw20\\brdrcf1\\clbrdrl\\brdrs\\brdrw20\\brdrcf1"
                                  "\\clbrdrb\\brdrs\\brdrw20\\brdrcf1\\clbrdrr\\brdrs\\brdrw20\\brdrcf1";
  // \cellx ends the definition of a cell, so the borders are written again for the second one. The
  // unit words with value 3 declare twips.
  const std::string defs = "\\trpaddl150\\trpaddr150\\trpaddfl3\\trpaddfr3\\trspdt30\\trspdb30\\trspdft3\\trspdfb3"
                           "\\trbrdrt\\brdrs\\brdrw40\\trbrdrb\\brdrs\\brdrw40" +
                           cellBorders + "\\clftsWidth2\\clwWidth2500\\cellx4000" + cellBorders +
                           "\\clcbpat2\\clvertalc\\clftsWidth3\\clwWidth1440\\cellx6000";
  ASSERT_EQ(t.Read("{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}" + Row(defs, {"a", "b"})), 0);
  ASSERT_EQ(t.Tables.size(), 1u);
  const TWLRTFTable& tb = t.Tables[0];
  EXPECT_EQ(tb.CellPadding, 10);  // 150 twips
  EXPECT_EQ(tb.Cells[0].BestWidth, -50);  // 2500 fiftieths of a percent
  EXPECT_EQ(tb.Cells[1].BestWidth, 96 - 20);  // 1440 twips, less twice the padding
  // \clcbpat2 is the second colour after the empty automatic entry, green; \brdrcf1 is the first,
  // red.
  EXPECT_EQ(tb.Cells[1].Color, clLime);
  EXPECT_EQ(tb.Cells[1].VAlign, wlrvaMiddle);
  EXPECT_EQ(tb.Cells[0].VAlign, wlrvaTop);
  EXPECT_EQ(tb.Cells[0].BorderColor, clRed);
  EXPECT_EQ(tb.CellBorderStyle, wlrtbColor);  // one colour everywhere
  EXPECT_EQ(tb.CellBorderColor, clRed);
  EXPECT_EQ(tb.CellBorderWidth, 1);
  EXPECT_EQ(tb.BorderWidth, 3);  // 40 twips
  EXPECT_EQ(tb.CellVSpacing, 4);  // one row: no division by zero
  EXPECT_EQ(tb.BorderVSpacing, 4);
  // Only top and bottom spacing is given, so the horizontal values stay at -1.
  EXPECT_EQ(tb.CellHSpacing, -1);
  EXPECT_EQ(tb.BorderHSpacing, -1);
}

TEST(RtfImportTables, BestWidthsFromBoundariesAndRowWidths) {
  TTables t;
  // Without \clwWidth a cell's width comes from its edges: 1440 / 15 = 96 and (2160 - 1440) / 15 =
  // 48. The table's own width is in fiftieths of a percent, and a negative result means percent.
  ASSERT_EQ(t.Read(Row("\\trftsWidth2\\trwWidth2500\\cellx1440\\cellx2160", {"a", "b"})), 0);
  ASSERT_EQ(t.Tables.size(), 1u);
  EXPECT_EQ(t.Tables[0].BestWidth, -50);
  EXPECT_EQ(t.Tables[0].Cells[0].BestWidth, 96);
  EXPECT_EQ(t.Tables[0].Cells[1].BestWidth, 48);
  EXPECT_EQ(t.Tables[0].CellPadding, 0);
  EXPECT_EQ(t.Tables[0].CellVSpacing, -1);
  EXPECT_EQ(t.Tables[0].BorderWidth, 0);
  EXPECT_EQ(t.Tables[0].BorderVSpacing, 0);  // no spacing and equal (no) borders

  // Half of each side border comes off the width: 7200 - (40 + 20) / 2 = 7170 twips, or 478
  // pixels. The value of \wordloomtbw takes precedence over \trwWidth and is used unchanged.
  struct TCase {
    const char* Defs;
    int BestWidth;
  } cases[] = {
      {"\\trftsWidth3\\trwWidth7200", 480},
      {"\\trftsWidth3\\trwWidth7200\\trbrdrl\\brdrs\\brdrw40\\trbrdrr\\brdrs\\brdrw20", 478},  // 7170 twips
      {"\\trftsWidth1\\trwWidth7200", 0},  // automatic
      {"\\trftsWidth3\\trwWidth7200\\wordloomtbw-30", -30},
  };
  for (const TCase& c : cases) {
    TTables u;
    ASSERT_EQ(u.Read(Row(std::string(c.Defs) + "\\cellx1440", {"a"})), 0) << c.Defs;
    ASSERT_EQ(u.Tables.size(), 1u);
    EXPECT_EQ(u.Tables[0].BestWidth, c.BestWidth) << c.Defs;
  }
}

TEST(RtfImportTables, TableParagraphStyleHeadingRowsAndPageBreak) {
  TTables t;
  // The sheet has a single paragraph style, so the centring from \trqc can only be kept if the
  // import may add a style.
  t.T.AddIfNeeded();
  t.T.Props.AutoHideTableGridLines = true;
  ASSERT_EQ(t.Read("a\\page " + Row("\\trqc\\trhdr\\cellx1440", {"h"}) + Row("\\trqc\\cellx1440", {"x"})), 0);
  ASSERT_EQ(t.Tables.size(), 1u);
  EXPECT_EQ(t.Tables[0].HeadingRowCount, 1);
  EXPECT_TRUE(t.Tables[0].HideGridLines);
  // The \page before the table arrives as the callback's flag, since the table itself has to carry
  // the break.
  EXPECT_TRUE(t.PageBreaks[0]);
  const TParaInfo& p = t.T.Sheet->ParaStyles[t.ParaNos[0]];
  EXPECT_EQ(p.Alignment, wlaCenter);
  EXPECT_EQ(p.LeftIndent, 0);
}

TEST(RtfImportTables, WithoutTableItemsTheCellsBecomeParagraphs) {
  TImport t;
  t.Props.OnInsertTable = [](TCustomWLData&, TWLRTFTable&, int, bool) { return false; };
  // Each cell ends a paragraph, and the empty one still gives an empty paragraph, seen as "||"
  // before d.
  ASSERT_EQ(t.Read("{\\rtf1 before\\page " + Row("\\cellx1440\\cellx2880", {"a", "b\\par c"}) +
                   Row("\\cellx1440\\cellx2880", {"", "d"}) + "\\pard after}"),
            0);
  EXPECT_EQ(Items(t.Doc), "|before|!a|b|c||d|after");  // the table's page break on its first paragraph
}

TEST(RtfImportTables, TableItemsWithSpansPropertiesAndContent) {
  TImport t;
  t.AddIfNeeded();
  t.Props.AutoHideTableGridLines = true;
  ASSERT_EQ(t.Read("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}before\\par " +
                   Row("\\trpaddl150\\trpaddfl3\\trhdr\\clvmgf\\clcbpat1\\cellx1440\\clvertalb\\cellx2880",
                       {"a", "{\\b b}\\par c"}) +
                   Row("\\clvmrg\\cellx1440\\cellx2880", {"", "d"}) + "\\pard after}"),
            0);
  ASSERT_EQ(t.Doc.ItemCount(), 3);
  ASSERT_EQ(t.Doc.GetItem(1)->StyleNo, wlkTable);
  EXPECT_TRUE(t.Doc.GetItem(1)->StartsParagraph());
  EXPECT_TRUE(t.Doc.GetItem(2)->StartsParagraph());
  // The cast relies on the StyleNo check above, which ends the test if the item is no table.
  auto* table = static_cast<TWLTableItemInfo*>(t.Doc.GetItem(1));
  ASSERT_EQ(table->RowCount(), 2);
  ASSERT_EQ(table->ColCount(), 2);
  EXPECT_TRUE(table->CheckInvariants());
  EXPECT_EQ(table->GetMainDocument(), &t.Doc);
  TWLTableCellData* a = table->GetCell(0, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->RowSpan, 2);
  EXPECT_EQ(a->Color, clRed);
  EXPECT_EQ(PlainText(*a), "a");
  // A position covered by a merged cell yields null, so callers must check before using the
  // pointer.
  EXPECT_EQ(table->GetCell(1, 0), nullptr);
  TWLTableCellData* b = table->GetCell(0, 1);
  EXPECT_EQ(PlainText(*b), "b\nc");
  EXPECT_EQ(b->VAlign, wlcBottom);
  EXPECT_TRUE(t.Sheet->TextStyles[b->GetItemStyle(0)].Style & fsBold);
  EXPECT_EQ(PlainText(*table->GetCell(1, 1)), "d");
  EXPECT_EQ(a->BestWidth, 96 - 20);
  EXPECT_EQ(table->CellPadding, 10);
  EXPECT_EQ(table->HeadingRowCount, 1);
  EXPECT_EQ(table->Color, clNone);
  EXPECT_EQ(table->BorderStyle, wltbColor);  // both outer colours unset, so equal
  EXPECT_EQ(table->CellBorderStyle, wltbLoweredColor);
  EXPECT_TRUE(table->Options & wltoHideGridLines);
  // Items has no form of its own for a table, so just the seven characters of "|before" are
  // compared.
  EXPECT_EQ(Items(t.Doc).substr(0, 7), "|before");
}

TEST(RtfImportTables, TextWithoutAnyRowStaysAsParagraphs) {
  TTables t;
  // The cells are closed but no \row follows, so no table is finished and the callback is not
  // called.
  ASSERT_EQ(t.Read("\\trowd\\cellx1440\\pard\\intbl a\\cell b\\cell\\pard after"), 0);
  EXPECT_TRUE(t.Tables.empty());
  EXPECT_EQ(Items(t.T.Doc), "|a|b|after");
}

TEST(RtfImportTables, NestedTablesAreBuiltInTheirCells) {
  TTables t;
  // A nested row gives its definition after its content: \nestcell closes the text, then
  // \nesttableprops describes the row and \nestrow ends it.
  const std::string inner = "\\pard\\intbl\\itap2 x\\nestcell{\\*\\nesttableprops\\trowd\\cellx700\\nestrow}";
  ASSERT_EQ(t.Read("\\trowd\\cellx1440\\cellx2880\\pard\\intbl " + inner + "\\pard\\intbl\\itap1 y\\cell z\\cell"
                   "\\trowd\\cellx1440\\cellx2880\\row\\pard after"),
            0);
  // The inner table is finished first, so it has index 0. Its marker goes into the outer cell's
  // content, where y follows as a new paragraph.
  ASSERT_EQ(t.Tables.size(), 2u);
  EXPECT_EQ(t.Grid(0), "0,0:1x1=x");
  EXPECT_EQ(t.Grid(1), "0,0:1x1=[table]\ny 0,1:1x1=z");
}

TEST(RtfImportTables, IgnoreTablesKeepsTheTextAsParagraphs) {
  TTables t;
  t.T.Props.IgnoreTables = true;
  ASSERT_EQ(t.Read(Row("\\cellx1440\\cellx2880", {"a", "b"})), 0);
  EXPECT_TRUE(t.Tables.empty());
  EXPECT_EQ(Items(t.T.Doc), "|a|b");
}

}  // namespace
