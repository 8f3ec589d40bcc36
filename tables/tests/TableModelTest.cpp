// The table model: defaults, the grid and its invariants, covering cells, merged blocks and the
// helpers for colours and vertical alignment.
#include <gtest/gtest.h>

#include "engine/WLItemKinds.h"
#include "engine/WLItemRegistry.h"
#include "engine/WLListNumbering.h"
#include "engine/WLListStyle.h"
#include "tables/tests/TableTestSupport.h"

namespace {

// The cell's clNone colours and wlcVDefault are not final values: they pass the choice on to the
// table, the paragraph, the document or the row, as later tests check.
TEST(TableModel, DefaultTableIsOneByOneWithEveryDefault) {
  TWLTableItemInfo t;
  EXPECT_EQ(t.StyleNo, wlkTable);
  ASSERT_EQ(t.RowCount(), 1);
  ASSERT_EQ(t.ColCount(), 1);
  TWLTableCellData* c = t.GetCell(0, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->ColSpan, 1);
  EXPECT_EQ(c->RowSpan, 1);
  EXPECT_TRUE(c->IsEmptyCell());
  // The whole set is compared, so one more or one fewer default option fails here.
  EXPECT_EQ(t.Options, wltoEditing | wltoRowSizing | wltoColSizing | wltoRowSelect | wltoColSelect);
  EXPECT_EQ(t.PrintOptions, wltoHalftoneBorders | wltoRowsSplit);
  EXPECT_EQ(t.Color, clWindow);
  EXPECT_EQ(t.TextRowSeparator, "\r\n");
  EXPECT_EQ(t.TextColSeparator, "\r\n");
  EXPECT_EQ(t.BorderStyle, wltbRaised);
  EXPECT_EQ(t.CellBorderStyle, wltbLowered);
  EXPECT_EQ(t.BorderLightColor, clBtnHighlight);
  EXPECT_EQ(t.CellPadding, 1);
  EXPECT_EQ(t.BorderVSpacing, 2);
  EXPECT_EQ(t.BorderHSpacing, 2);
  EXPECT_EQ(t.CellVSpacing, 2);
  EXPECT_EQ(t.CellHSpacing, 2);
  EXPECT_EQ(c->Color, clNone);
  EXPECT_EQ(c->BorderColor, clNone);
  EXPECT_EQ(c->BorderLightColor, clNone);
  EXPECT_EQ(c->VAlign, wlcVDefault);
  EXPECT_EQ(c->GetBackgroundStyle(), wlbsColor);
  // No background object exists for a plain cell, yet GetBackgroundStyle above must still answer
  // without one.
  EXPECT_EQ(c->GetCellBackground(), nullptr);
  EXPECT_TRUE(t.QueryFlag(wliqFullLine));
  EXPECT_TRUE(t.CheckInvariants());
}

TEST(TableModel, RegisteredKindIsCreatedByTheFactory) {
  auto item = CreateItemOfType(wlkTable);
  // dynamic_cast of a null pointer gives null, so this also stops the test before item is
  // dereferenced if the factory returned nothing.
  ASSERT_NE(dynamic_cast<TWLTableItemInfo*>(item.get()), nullptr);
  EXPECT_EQ(item->StyleNo, wlkTable);
  // Registering again with the same class is harmless.
  EXPECT_NO_THROW(RegisterTableItemKind());
}

TEST(TableModel, MergedBlocksKeepTheInvariants) {
  TWLTableItemInfo t(3, 4);
  // The arguments are row, column, row span and column span. The block takes rows 0..1 and columns
  // 1..2; its top-left slot keeps the cell and the other three become null.
  ASSERT_TRUE(t.MergeBlock(0, 1, 2, 2));
  EXPECT_TRUE(t.CheckInvariants());
  EXPECT_EQ(t.GetCell(0, 2), nullptr);
  EXPECT_EQ(t.GetCell(1, 1), nullptr);
  EXPECT_EQ(t.GetCell(1, 2), nullptr);
  EXPECT_NE(t.GetCell(1, 3), nullptr);
  // Overlapping, leaving the grid, or empty spans are refused and change nothing.
  EXPECT_FALSE(t.MergeBlock(1, 0, 1, 2));
  // Row 2 plus a span of 2 needs 4 rows, and the grid has 3.
  EXPECT_FALSE(t.MergeBlock(2, 3, 2, 1));
  // Column 2 plus a span of 3 needs 5 columns, and the grid has 4.
  EXPECT_FALSE(t.MergeBlock(2, 2, 1, 3));
  EXPECT_FALSE(t.MergeBlock(2, 0, 0, 1));
  EXPECT_FALSE(t.MergeBlock(0, 2, 1, 1));  // a covered slot
  // Accepting this would leave the null slots (1, 1) and (1, 2) in no block, which breaks the
  // grid.
  EXPECT_FALSE(t.MergeBlock(0, 1, 1, 2));  // smaller than the block there
  EXPECT_TRUE(t.CheckInvariants());
  // The new span must contain the old block whole: 2 x 2 grows to 2 x 3 and takes in the plain
  // cells (0, 3) and (1, 3).
  ASSERT_TRUE(t.MergeBlock(0, 1, 2, 3));  // a block grows over plain cells
  EXPECT_EQ(t.GetCell(0, 1)->ColSpan, 3);
  EXPECT_EQ(t.GetCell(1, 3), nullptr);
  EXPECT_TRUE(t.CheckInvariants());
  // A column fully covered (no block starts in it) is legal.
  TWLTableItemInfo u(2, 3);
  ASSERT_TRUE(u.MergeBlock(0, 0, 2, 2));
  EXPECT_TRUE(u.CheckInvariants());
  // The block starting at (0, 0) covers columns 0 and 1, so no cell starts in column 1. The second
  // call looks at column 2 alone, which still has its cells.
  EXPECT_TRUE(u.Rows.HasColumnWithoutCells(0, 0, 2, 3));
  EXPECT_FALSE(u.Rows.HasColumnWithoutCells(0, 2, 2, 1));
}

// The fields are written directly because MergeBlock refuses to produce such grids. Each table is
// fresh, so a failure can come only from the one rule broken in it.
TEST(TableModel, BrokenGridsFailTheInvariants) {
  TWLTableItemInfo t(2, 2);
  t.Rows[1].Cells[1].reset();  // a nil slot in no block
  EXPECT_FALSE(t.CheckInvariants());
  TWLTableItemInfo u(2, 2);
  u.GetCell(0, 0)->ColSpan = 2;  // the block covers a cell
  EXPECT_FALSE(u.CheckInvariants());
  TWLTableItemInfo v(2, 2);
  v.GetCell(0, 1)->ColSpan = 2;  // leaves the grid
  EXPECT_FALSE(v.CheckInvariants());
  TWLTableItemInfo w(2, 2);
  w.Rows[1].Cells.pop_back();  // a short row
  EXPECT_FALSE(w.CheckInvariants());
  TWLTableItemInfo x(1, 1);
  // A span counts the cell's own slot, so the smallest legal value is 1.
  x.GetCell(0, 0)->RowSpan = 0;
  EXPECT_FALSE(x.CheckInvariants());
  TWLTableItemInfo y(1, 1);
  y.GetCell(0, 0)->RowSpan = 2;  // leaves the grid downwards by one row
  EXPECT_FALSE(y.CheckInvariants());
}

TEST(TableModel, CoveringCellScansLeftThenUp) {
  TWLTableItemInfo t(4, 4);
  ASSERT_TRUE(t.MergeBlock(0, 1, 3, 2));  // rows 0..2, columns 1..2
  ASSERT_TRUE(t.MergeBlock(3, 0, 1, 4));  // the whole last row
  struct Case {
    // The slot asked for, then the top-left slot of the block expected to hold it.
    int Row, Col, CellRow, CellCol;
  } cases[] = {{0, 0, 0, 0}, {0, 2, 0, 1}, {2, 2, 0, 1}, {2, 1, 0, 1}, {1, 3, 1, 3},
               {2, 0, 2, 0}, {3, 3, 3, 0}, {3, 1, 3, 0}};
  for (const Case& c : cases) {
    int r, k;
    // Slot (2, 2) is the hard case: the nearest cell to its left in row 2 is the plain one at (2,
    // 0), which ends before column 2. A search along the row alone would return the wrong cell;
    // the right one starts two rows up, at (0, 1).
    TWLTableCellData* cell = t.GetCoveringCell(c.Row, c.Col, r, k);
    EXPECT_EQ(cell, t.GetCell(c.CellRow, c.CellCol)) << c.Row << "," << c.Col;
    EXPECT_EQ(r, c.CellRow);
    EXPECT_EQ(k, c.CellCol);
  }
  int r, k;
  // Row 4 is one past the last row. Outside the grid only the null result counts; r and k are not
  // looked at.
  EXPECT_EQ(t.GetCoveringCell(4, 0, r, k), nullptr);
  EXPECT_EQ(t.GetCoveringCell(0, -1, r, k), nullptr);
}

// Each step clears one level to clNone, so the next level has to supply the colour.
TEST(TableModel, CellColourInheritsFromTableThenParagraphThenDocument) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(1, 1);
  TWLTableCellData& c = *t->GetCell(0, 0);
  c.Color = clRed;
  EXPECT_EQ(t->EffectiveCellColor(c), clRed);
  c.Color = clNone;
  t->Color = clBlue;
  EXPECT_EQ(t->EffectiveCellColor(c), clBlue);
  EXPECT_FALSE(t->IsTransparentCell(c));
  t->Color = clNone;
  d.Style->ParaStyles[0].Background.Color = clYellow;
  EXPECT_EQ(t->EffectiveCellColor(c), clYellow);
  EXPECT_FALSE(t->IsTransparentCell(c));
  d.Style->ParaStyles[0].Background.Color = clNone;
  // The document's colour is still reported, but a cell that gets its colour only from there
  // counts as transparent.
  EXPECT_EQ(t->EffectiveCellColor(c), d.Doc.GetColor());
  EXPECT_TRUE(t->IsTransparentCell(c));
}

TEST(TableModel, VerticalAlignmentFallsBackToTheRowAndCentres) {
  TWLTableItemInfo t(1, 1);
  TWLTableCellData& c = *t.GetCell(0, 0);
  t.Rows[0].VAlign = wlcVDefault;
  // With both the cell and the row at the default, the result is the middle.
  EXPECT_EQ(t.EffectiveVAlign(c), wlcMiddle);
  t.Rows[0].VAlign = wlcBottom;
  EXPECT_EQ(t.EffectiveVAlign(c), wlcBottom);
  c.VAlign = wlcTop;
  EXPECT_EQ(t.EffectiveVAlign(c), wlcTop);
}

TEST(TableModel, ContentOffsetFollowsTheAlignment) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(1, 1);
  SetCellText(*t->GetCell(0, 0), "ab");
  d.Layout(*t, 200);
  TWLTableCellData& c = *t->GetCell(0, 0);
  ASSERT_EQ(c.ContentHeight(), 13);  // the padding is not content
  ASSERT_EQ(c.DocumentHeight, 15);
  // Set by hand after the layout, so that the spare room can be chosen freely.
  c.CellHeight = 40;
  c.VAlign = wlcTop;
  // The offset is added to a place that already includes the top padding, so top alignment gives 0
  // and not 1.
  EXPECT_EQ(t->ContentOffsetY(c), 0);
  c.VAlign = wlcMiddle;
  // (40 - 13) / 2 = 13.5 goes down to 13 from the cell's top; the padding of 1 comes off, leaving
  // 12.
  EXPECT_EQ(t->ContentOffsetY(c), 13 - 1);  // text at 13: centred in 40
  c.VAlign = wlcBottom;
  // The offset is 25: padding 1 + 25 + text 13 = 39, which leaves the last pixel for the bottom
  // padding.
  EXPECT_EQ(t->ContentOffsetY(c), 40 - 13 - 2);  // text ends at the bottom padding
  c.CellHeight = 8;  // taller content: -2.5 rounds toward minus infinity
  c.VAlign = wlcMiddle;
  // Plain integer division would turn -2.5 into -2 and give -3 here instead of -4.
  EXPECT_EQ(t->ContentOffsetY(c), -3 - 1);
}

TEST(TableModel, AssigningCellPropertiesDividesBestSizes) {
  TWLTableItemInfo t(1, 2);
  TWLTableCellData& a = *t.GetCell(0, 0);
  TWLTableCellData& b = *t.GetCell(0, 1);
  a.Color = clRed;
  a.BorderColor = clBlue;
  a.BorderLightColor = clLime;
  a.VisibleBorders.Top = false;
  a.VAlign = wlcBottom;
  a.BestWidth = 101;
  a.BestHeight = 31;
  a.BackgroundImageFileName = "x.png";
  a.SetBackgroundStyle(wlbsTiled);
  // The second argument divides the best width and the third the best height, dropping the
  // remainder: 101 / 2 = 50 and 31 / 3 = 10.
  b.AssignProperties(a, 2, 3);
  EXPECT_EQ(b.Color, clRed);
  EXPECT_EQ(b.BorderColor, clBlue);
  EXPECT_EQ(b.BorderLightColor, clLime);
  EXPECT_FALSE(b.VisibleBorders.Top);
  EXPECT_EQ(b.VAlign, wlcBottom);
  EXPECT_EQ(b.BestWidth, 50);
  EXPECT_EQ(b.BestHeight, 10);
  EXPECT_EQ(b.BackgroundImageFileName, "x.png");
  EXPECT_EQ(b.GetBackgroundStyle(), wlbsTiled);
  // This cell belongs to no table, and copying properties has to work without one.
  TWLTableCellData c(nullptr);
  c.BestWidth = 7;
  c.AssignProperties(a);
  EXPECT_EQ(c.BestWidth, 7);  // no divisor: best sizes stay
  // An empty picture with the colour placement frees the background object.
  c.SetBackgroundStyle(wlbsColor);
  EXPECT_EQ(c.GetCellBackground(), nullptr);
}

TEST(TableModel, CellsAskTheirDocumentForStylesAndOptions) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(1, 1);
  TWLTableCellData& c = *t->GetCell(0, 0);
  EXPECT_EQ(c.GetStyleSheet(), d.Style.get());
  EXPECT_EQ(c.GetParentData(), &d.Doc);
  // The table is the document's first item, hence 0.
  EXPECT_EQ(c.GetParentItemNo(), 0);
  // A cell is a document nested in another, so it must not carry the root flag.
  EXPECT_EQ(c.GetDocumentFlags() & dfRootDocument, 0);
  EXPECT_TRUE(t->InsertedInDocument);
  EXPECT_EQ(t->GetSubDocument(0), &c);
  EXPECT_EQ(c.GetTopMargin(), 1);  // the padding
}

}  // namespace

namespace {

TEST(TableModel, AttachingTellsNestedTablesWhetherTheyAreInAnEditor) {
  TTableDoc d;
  // Set before the outer table is added, so that attaching it can pass the editor state down.
  d.Doc.DocumentFlags |= dfEditor;
  auto outer = std::make_unique<TWLTableItemInfo>(1, 1);
  TWLTableCellData& cell = *outer->GetCell(0, 0);
  auto inner = std::make_unique<TWLTableItemInfo>(1, 1);
  // Taken before the std::move, which empties the unique_ptr; from then on the cell owns the inner
  // table.
  TWLTableItemInfo* in = inner.get();
  cell.AddItem("", std::move(inner));
  EXPECT_FALSE(in->InsertedInEditor);  // the outer table is not in a document yet
  EXPECT_EQ(in->GetMainDocument(), &cell);
  TWLTableItemInfo* out = outer.get();
  d.Doc.AddItem("", std::move(outer));
  EXPECT_TRUE(out->InsertedInDocument);
  EXPECT_TRUE(out->InsertedInEditor);
  // The inner table was attached first, so it can learn this only through the outer one.
  EXPECT_TRUE(in->InsertedInEditor);
  // The climb passes two levels: the inner cell, then the outer cell, then the document.
  EXPECT_EQ(in->GetCell(0, 0)->GetRootData(), &d.Doc);
  // The item is not taken out of the document here, so out and in stay valid while the links are
  // cut and restored.
  out->MovingToUndoList(&d.Doc);
  EXPECT_FALSE(out->InsertedInDocument);
  EXPECT_FALSE(in->InsertedInEditor);
  EXPECT_EQ(out->GetCell(0, 0)->GetParentData(), nullptr);
  out->MovingFromUndoList(&d.Doc);
  EXPECT_TRUE(in->InsertedInEditor);
  EXPECT_EQ(out->GetCell(0, 0)->GetParentData(), &d.Doc);
}

}  // namespace

namespace {

TEST(TableModel, ListsInCellsNumberOnFromTheDocument) {
  TTableDoc d;
  TWLListInfo& list = d.Style->ListStyles.Add();
  TWLListLevel& level = list.Levels.Add();
  level.ListType = wllstDecimal;
  level.FormatString = "%0:s.";
  // Each call adds two items, a marker and its text, so the markers sit at the even indices read
  // below.
  auto marker = [](TCustomWLData& doc, const char* text) {
    doc.AddItem("", std::make_unique<TWLMarkerItemInfo>(0, 0, 1, false));
    doc.AppendText(text, 0, -1);
  };
  marker(d.Doc, "one");
  marker(d.Doc, "two");
  TWLTableItemInfo* t = d.Add(1, 2);
  TWLTableCellData& a = *t->GetCell(0, 0);
  // Removes the content a new cell starts with, so that the first marker becomes item 0.
  a.Clear();
  marker(a, "three");
  marker(a, "four");
  TWLTableCellData& b = *t->GetCell(0, 1);
  b.Clear();
  marker(b, "again three");
  // The document's own markers are numbered (as reading and editing keep them).
  std::vector<TWLMarkerItemInfo*> own = {dynamic_cast<TWLMarkerItemInfo*>(d.Doc.GetItem(0)),
                                         dynamic_cast<TWLMarkerItemInfo*>(d.Doc.GetItem(2))};
  // Only the document's own markers are passed in; the counters in the cells are checked after
  // Format.
  RenumberAllMarkers(*d.Style, own);
  ASSERT_EQ(own[1]->Counter, 2);
  d.Doc.Format(400);
  auto* m = dynamic_cast<TWLMarkerItemInfo*>(a.GetItem(2));
  ASSERT_NE(m, nullptr);
  // The document ends at 2, so this cell's markers are 3 and 4.
  EXPECT_EQ(m->Counter, 4);
  EXPECT_EQ(m->MarkerText, "4.");
  // Each cell's list links to the document, not to the cell before it.
  auto* n = dynamic_cast<TWLMarkerItemInfo*>(b.GetItem(0));
  ASSERT_NE(n, nullptr);
  // Had the list run on from the first cell, this would be 5.
  EXPECT_EQ(n->Counter, 3);
}

}  // namespace
