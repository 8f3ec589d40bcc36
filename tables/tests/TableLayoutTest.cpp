// Table layout on the T96 surface: widths, heights and cell rectangles worked out by hand from
// the layout rules. Defaults: padding 1, spacings 2, no borders, so for N columns the frame
// takes (N - 1) * 2 + 4 pixels and the padding 2 * N.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/WLParaInfo.h"
#include "tables/tests/TableTestSupport.h"

namespace {

struct WidthCase {
  const char* Name;
  int Rows, Cols;
  std::function<void(TTableDoc&, TWLTableItemInfo&)> Build;
  int Available;
  std::vector<int> Widths;
  int TableWidth;
};

std::string Word(int n) { return std::string(static_cast<size_t>(n), 'a'); }

const WidthCase kWidthCases[] = {
    {"PercentTableWidthOf301", 1, 1, [](TTableDoc&, TWLTableItemInfo& t) { t.BestWidth = -50; }, 301, {144}, 150},
    {"AutomaticTableFillsTheWidth", 2, 2, [](TTableDoc&, TWLTableItemInfo&) {}, 400, {195, 195}, 400},
    {"PixelBestWidthsInEveryColumnShrinkTheTable", 2, 2,
     [](TTableDoc&, TWLTableItemInfo& t) {
       t.GetCell(0, 0)->BestWidth = 50;
       t.GetCell(1, 1)->BestWidth = 60;
     },
     400, {50, 60}, 6 + 4 + 110},
    {"ContentWiderThanAPixelTableOverflows", 1, 2,
     [](TTableDoc& d, TWLTableItemInfo& t) {
       t.BestWidth = 100;
       const int p = AddNoWrapPara(*d.Style);
       SetCellText(*t.GetCell(0, 0), Word(10), p);
       SetCellText(*t.GetCell(0, 1), Word(10), p);
     },
     500, {60, 60}, 130},
    {"PercentColumnTakesItsShare", 1, 2, [](TTableDoc&, TWLTableItemInfo& t) { t.GetCell(0, 0)->BestWidth = -25; },
     400, {96, 294}, 400},
    {"PixelColumnTakesItsWidth", 1, 2, [](TTableDoc&, TWLTableItemInfo& t) { t.GetCell(0, 0)->BestWidth = 100; },
     400, {100, 290}, 400},
    {"PercentColumnsShareWhatIsLeftInProportion", 1, 2,
     [](TTableDoc&, TWLTableItemInfo& t) {
       t.GetCell(0, 0)->BestWidth = -10;
       t.GetCell(0, 1)->BestWidth = -20;
     },
     400, {128, 262}, 400},
    {"SpannedContentWidensColumnsBelowTheFairShare", 2, 3,
     [](TTableDoc& d, TWLTableItemInfo& t) {
       const int odd = AddNoWrapPara(*d.Style, 1);  // makes the spanned minimum odd: 121
       const int p = AddNoWrapPara(*d.Style);
       ASSERT_TRUE(t.MergeBlock(0, 0, 1, 3));
       SetCellText(*t.GetCell(0, 0), Word(20), odd);
       SetCellText(*t.GetCell(1, 0), Word(10), p);
       SetCellText(*t.GetCell(1, 1), "a", p);
       SetCellText(*t.GetCell(1, 2), "a", p);
     },
     10, {60, 26, 27}, 8 + 6 + 113},
    {"PixelSpannedCellSharesProportionally", 1, 3,
     [](TTableDoc&, TWLTableItemInfo& t) {
       ASSERT_TRUE(t.MergeBlock(0, 0, 1, 2));
       t.GetCell(0, 0)->BestWidth = 100;
       t.GetCell(0, 2)->BestWidth = 50;
     },
     400, {53, 53, 280}, 400},
    {"PercentSpannedCellTakesItsShareFromFreeColumns", 1, 3,
     [](TTableDoc&, TWLTableItemInfo& t) {
       ASSERT_TRUE(t.MergeBlock(0, 0, 1, 2));
       t.GetCell(0, 0)->BestWidth = -50;
     },
     400, {95, 95, 196}, 400},
    {"FullyCoveredColumnIsNotFixed", 1, 2,
     [](TTableDoc&, TWLTableItemInfo& t) {
       ASSERT_TRUE(t.MergeBlock(0, 0, 1, 2));
       t.GetCell(0, 0)->BestWidth = 100;
     },
     400, {195, 195}, 400},
    {"EmptyTableHasTheBorderSize", 0, 0, [](TTableDoc&, TWLTableItemInfo& t) { t.BorderWidth = 3; }, 400, {}, 10},
    {"IgnoredContentWidthLetsColumnsShrink", 1, 2,
     [](TTableDoc& d, TWLTableItemInfo& t) {
       t.Options |= wltoIgnoreContentWidth;
       t.BestWidth = 40;
       SetCellText(*t.GetCell(0, 0), Word(10), AddNoWrapPara(*d.Style));
     },
     400, {15, 15}, 40},
};

class TableWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(TableWidths, ColumnWidthsAndTableWidth) {
  const WidthCase& c = GetParam();
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(c.Rows, c.Cols);
  c.Build(d, *t);
  d.Layout(*t, c.Available);
  EXPECT_EQ(t->FormattingInfo.ColumnWidthList, c.Widths);
  EXPECT_EQ(t->FormattingInfo.TableWidth, c.TableWidth);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableWidths, ::testing::ValuesIn(kWidthCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TableLayout, MinimumWidthCountsContentFrameAndSpans) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(2, 2);
  SetCellText(*t->GetCell(0, 0), Word(5), AddNoWrapPara(*d.Style));  // 30
  // Empty cells count 10; the frame is 6 and the padding 4.
  EXPECT_EQ(t->MinTableWidth(nullptr, &d.Canvas), 30 + 10 + 6 + 4);
  t->GetCell(1, 1)->BestWidth = 70;  // automatic tables take pixel best widths
  EXPECT_EQ(t->MinTableWidth(nullptr, &d.Canvas), 30 + 70 + 10);
  t->BestWidth = 300;  // but a fixed table only its own width
  EXPECT_EQ(t->MinTableWidth(nullptr, &d.Canvas), 300);
  t->BestWidth = 20;
  EXPECT_EQ(t->MinTableWidth(nullptr, &d.Canvas), 30 + 10 + 10);
  // A spanned cell's pixel best width is shared over its columns: 150 + padding needs 146 of
  // content with the gap between the two columns.
  TWLTableItemInfo* s = d.Add(1, 2);
  ASSERT_TRUE(s->MergeBlock(0, 0, 1, 2));
  s->GetCell(0, 0)->BestWidth = 150;
  EXPECT_EQ(s->MinTableWidth(nullptr, &d.Canvas), 4 + 6 + 146);
  s->BestWidth = 12;  // a fixed table ignores the cell's best width: the empty cell's 10 spread
  EXPECT_EQ(s->MinTableWidth(nullptr, &d.Canvas), 4 + 6 + 6);
  TWLTableItemInfo empty(0, 0);
  empty.BorderWidth = 2;
  EXPECT_EQ(empty.MinTableWidth(nullptr, &d.Canvas), 8);
}

TEST(TableLayout, RowHeightsTopsAndCellRectangles) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(2, 1);
  SetCellText(*t->GetCell(0, 0), "ab");
  t->GetCell(1, 0)->BestHeight = 20;
  t->BorderWidth = 1;
  t->CellBorderWidth = 1;
  d.Layout(*t, 100);
  const auto& i = t->FormattingInfo;
  EXPECT_EQ(i.RowHeightList, (std::vector<int>{13, 20}));
  // Tops start after border, border spacing and cell border; each row adds 2 * (P + CB) + VS.
  EXPECT_EQ(i.RowTopList, (std::vector<int>{1 + 2 + 1, 4 + 6 + 13}));
  // 2 * (P * R + BW + BVS) + VS + 2 * R * CB + rows
  EXPECT_EQ(i.TableHeight, 2 * (2 + 1 + 2) + 2 + 4 + 33);
  TWLTableCellData& c = *t->GetCell(1, 0);
  EXPECT_EQ(c.CellTop, 23);
  EXPECT_EQ(c.CellHeight, 22);
  EXPECT_EQ(c.CellLeft, 1 + 2 + 1);
  // 100 - frame (2 * (1 + 2) + 2) - padding 2 = 90 for the column.
  EXPECT_EQ(i.ColumnWidthList, (std::vector<int>{90}));
  EXPECT_EQ(c.CellWidth, 92);
  // The cell's text wraps at its content width.
  EXPECT_EQ(t->GetCell(0, 0)->TextWidth, 90);
}

TEST(TableLayout, RowWithoutMeasurableContentIsTenHigh) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(2, 1);
  t->GetCell(0, 0)->Clear();  // no items at all
  d.Layout(*t, 100);
  EXPECT_EQ(t->FormattingInfo.RowHeightList[0], 10);
  EXPECT_EQ(t->FormattingInfo.RowHeightList[1], 13);  // an empty paragraph is a line high
  // Under wltoIgnoreContentHeight a best height wins even over taller content.
  t->Options |= wltoIgnoreContentHeight;
  SetCellText(*t->GetCell(1, 0), "x");
  t->GetCell(1, 0)->BestHeight = 5;
  d.Layout(*t, 100);
  EXPECT_EQ(t->FormattingInfo.RowHeightList[1], 5);
}

TEST(TableLayout, TallRowSpannedCellGrowsOnlyRowsWithoutOwnBlocks) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(3, 2);
  ASSERT_TRUE(t->MergeBlock(0, 0, 3, 1));
  ASSERT_TRUE(t->MergeBlock(0, 1, 2, 1));
  TWLTableCellData& tall = *t->GetCell(0, 0);
  tall.Clear();
  for (int k = 0; k < 6; ++k) tall.AppendText("x", 0, 0);  // 6 paragraphs: 78 pixels
  d.Layout(*t, 200);
  const auto& i = t->FormattingInfo;
  // Rows 0 and 1 hold no single-row cell (10 each), row 2 one line (13). Available for the
  // tall cell: -2 + 3 * 4 + 33 = 43 of the 80 required; only row 1 holds no block ending in
  // the span.
  EXPECT_EQ(i.RowHeightList, (std::vector<int>{10, 10 + 37, 13}));
  EXPECT_EQ(i.TableHeight, 14 + 33 + 37);
  EXPECT_EQ(tall.CellHeight, 80);
  EXPECT_EQ(i.RowTopList, (std::vector<int>{2, 16, 67}));
}

TEST(TableLayout, RowSpanGrowthIsProportionalWhenEveryRowHoldsABlock) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(2, 2);
  ASSERT_TRUE(t->MergeBlock(0, 0, 2, 1));
  TWLTableCellData& tall = *t->GetCell(0, 0);
  tall.Clear();
  for (int k = 0; k < 8; ++k) tall.AppendText("x", 0, 0);  // 104
  t->GetCell(1, 1)->BestHeight = 39;
  d.Layout(*t, 200);
  // Rows 13 and 39; available -2 + 52 + 8 = 58 of 106: 48 shared 13 : 39.
  EXPECT_EQ(t->FormattingInfo.RowHeightList, (std::vector<int>{13 + 12, 39 + 36}));
}

TEST(TableLayout, UnchangedWidthSkipsLayoutUnlessForcedOrReset) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(1, 1);
  d.Layout(*t, 200);
  t->FormattingInfo.ColumnWidthList[0] = 1;  // a mark: kept when the layout is skipped
  t->LayoutTable(200, t->FormattingInfo, false, &d.Canvas);
  EXPECT_EQ(t->FormattingInfo.ColumnWidthList[0], 1);
  t->LayoutTable(200, t->FormattingInfo, true, &d.Canvas);
  EXPECT_EQ(t->FormattingInfo.ColumnWidthList[0], 194);
  // Through the formatter: a property change resets the width, so layout runs.
  d.Doc.ClientWidth = 210;
  auto format = [&] { d.Doc.FormatDocument(false, false, false, false, nullptr, false); };
  format();
  EXPECT_EQ(t->FormattingInfo.ColumnWidthList[0], 194);
  t->FormattingInfo.ColumnWidthList[0] = 1;
  format();
  EXPECT_EQ(t->FormattingInfo.ColumnWidthList[0], 1);
  t->CellPadding = 3;
  t->Changed();
  format();
  EXPECT_EQ(t->FormattingInfo.ColumnWidthList[0], 200 - 4 - 6);
}

TEST(TableLayout, FormatterPlacesTheTableAsAFullLineItem) {
  TTableDoc d;
  d.Doc.AppendText("above", 0, 0);
  TWLTableItemInfo* t = d.Add(1, 2);
  t->GetCell(0, 0)->BestWidth = 40;
  t->GetCell(0, 1)->BestWidth = 40;
  TParaInfo& centred = d.Style->ParaStyles.Add();
  centred.Alignment = wlaCenter;
  t->ParaNo = 1;
  d.Doc.AppendText("below", 0, 0);
  d.Doc.Format(300);
  ASSERT_EQ(d.Doc.DrawItemList.Count(), 3);
  const TWLDrawLineInfo& di = *d.Doc.DrawItemList[1];
  EXPECT_EQ(di.ItemNo, 1);
  EXPECT_EQ(di.Width, 6 + 4 + 80);
  EXPECT_EQ(di.Height, t->FormattingInfo.TableHeight);
  EXPECT_EQ(di.Left, 5 + (290 - 90) / 2);
  EXPECT_EQ(di.Top, 18);
  EXPECT_EQ(d.Doc.DrawItemList[2]->Top, 18 + di.Height);
  // The narrowest document is as wide as the table needs.
  EXPECT_EQ(d.Doc.MinDocumentWidth(nullptr, &d.Canvas), 90);
}

TEST(TableLayout, PrinterResolutionScalesLengths) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(1, 1);
  t->BorderWidth = 3;
  TWLScaleRecord printer;
  printer.TargetPPIX = printer.TargetPPIY = 192;
  t->PrintScale = &printer;
  EXPECT_EQ(t->ScaleX(3), 6);
  EXPECT_EQ(t->MinTableWidth(&printer, &d.Canvas), 2 * (3 + 2) * 2 + 2 * 2 + 10);
  t->PrintScale = nullptr;
  EXPECT_EQ(t->ScaleY(3), 3);
}

TEST(TableLayout, GridHitTestingFindsColumnsRowsAndCells) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(2, 2);
  ASSERT_TRUE(t->MergeBlock(0, 1, 2, 1));
  d.Layout(*t, 100);
  const auto& i = t->FormattingInfo;
  ASSERT_EQ(i.ColumnLeftList, (std::vector<int>{2, 2 + 4 + 45}));
  EXPECT_EQ(t->ColumnAt(2), 0);
  EXPECT_EQ(t->ColumnAt(47), 0);
  EXPECT_EQ(t->ColumnAt(48), -1);  // between the columns
  EXPECT_EQ(t->ColumnAt(51), 1);
  EXPECT_EQ(t->RowAt(1), -1);
  EXPECT_EQ(t->RowAt(2), 0);
  int r, c;
  EXPECT_EQ(t->CellAtPoint(60, 30, r, c), t->GetCell(0, 1));  // the spanned block, low down
  EXPECT_EQ(r, 0);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(t->CellAtPoint(3, 30, r, c), t->GetCell(1, 0));
  EXPECT_EQ(t->CellAtPoint(2, 30, r, c), nullptr);  // the cell edge does not count
  EXPECT_EQ(TWLTableItemInfo::FindInsertionIndex({2, 20, 40}, 1), -1);
  EXPECT_EQ(TWLTableItemInfo::FindInsertionIndex({2, 20, 40}, 20), 0);
  EXPECT_EQ(TWLTableItemInfo::FindInsertionIndex({2, 20, 40}, 21), 1);
  EXPECT_EQ(TWLTableItemInfo::FindInsertionIndex({2, 20, 40}, 40), 2);
}

}  // namespace

namespace {

void ExpectSameLayout(const TWLTableItemInfo& a, const TWLTableItemInfo& b) {
  EXPECT_EQ(a.FormattingInfo.ColumnWidthList, b.FormattingInfo.ColumnWidthList);
  EXPECT_EQ(a.FormattingInfo.ColumnLeftList, b.FormattingInfo.ColumnLeftList);
  EXPECT_EQ(a.FormattingInfo.RowHeightList, b.FormattingInfo.RowHeightList);
  EXPECT_EQ(a.FormattingInfo.RowTopList, b.FormattingInfo.RowTopList);
  EXPECT_EQ(a.FormattingInfo.TableWidth, b.FormattingInfo.TableWidth);
  EXPECT_EQ(a.FormattingInfo.TableHeight, b.FormattingInfo.TableHeight);
  for (int r = 0; r < a.RowCount(); ++r)
    for (int c = 0; c < a.ColCount(); ++c)
      if (const TWLTableCellData* x = a.GetCell(r, c)) {
        const TWLTableCellData* y = b.GetCell(r, c);
        EXPECT_EQ(x->CellTop, y->CellTop);
        EXPECT_EQ(x->CellHeight, y->CellHeight);
        EXPECT_EQ(x->DocumentHeight, y->DocumentHeight);
      }
}

TEST(TableLayout, RelayoutOfOneCellEqualsTheFullLayout) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(3, 2);
  ASSERT_TRUE(t->MergeBlock(0, 1, 2, 1));
  for (int r = 0; r < 3; ++r) SetCellText(*t->GetCell(r, 0), "row text that wraps in a narrow column");
  SetCellText(*t->GetCell(0, 1), "x");
  d.Doc.Format(130);
  // The merged cell grows by two paragraphs: only heights and tops move.
  TWLTableCellData& cell = *t->GetCell(0, 1);
  for (int k = 0; k < 5; ++k) cell.AppendText("more", 0, 0);
  ASSERT_TRUE(t->RelayoutCell(0, 1, &d.Canvas));
  TTableDoc e;
  TWLTableItemInfo* u = e.Add(3, 2);
  ASSERT_TRUE(u->MergeBlock(0, 1, 2, 1));
  for (int r = 0; r < 3; ++r) SetCellText(*u->GetCell(r, 0), "row text that wraps in a narrow column");
  SetCellText(*u->GetCell(0, 1), "x");
  for (int k = 0; k < 5; ++k) u->GetCell(0, 1)->AppendText("more", 0, 0);
  e.Doc.Format(130);
  ExpectSameLayout(*t, *u);
  // A cell whose narrowest width changes needs the whole layout.
  SetCellText(*t->GetCell(2, 0), std::string(30, 'w'), AddNoWrapPara(*d.Style));
  EXPECT_FALSE(t->RelayoutCell(2, 0, &d.Canvas));
  EXPECT_FALSE(t->RelayoutCell(1, 1, &d.Canvas));  // a covered slot
  t->Changed();  // a property change since the layout: the whole layout is due anyway
  EXPECT_FALSE(t->RelayoutCell(0, 1, &d.Canvas));
}

}  // namespace

namespace {

TEST(TableLayout, ForcedLayoutMeasuresChangedCellsAgain) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(1, 2);
  t->BestWidth = 50;  // 40 of content room
  const int p = AddNoWrapPara(*d.Style);
  SetCellText(*t->GetCell(0, 0), "aaaa", p);
  d.Doc.Format(300);
  EXPECT_EQ(t->FormattingInfo.ColumnWidthList, (std::vector<int>{27, 13}));  // 6 left over, shared
  SetCellText(*t->GetCell(0, 0), "aaaaaaaa", p);  // no Changed(): a deep format still sees it
  d.Doc.Format(300);
  EXPECT_EQ(t->FormattingInfo.ColumnWidthList, (std::vector<int>{48, 10}));
}

}  // namespace
