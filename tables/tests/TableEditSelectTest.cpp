// Cell selection, the merge check, errors, properties, style operations in cells, and the cell
// editor hooks of table edits.
#include <gtest/gtest.h>

#include <stdexcept>

#include "layout/WLSelection.h"
#include "tables/WLTableUndo.h"
#include "tables/tests/TableEditSupport.h"

using tabletest::Dump;
using tabletest::MakeTable;
using tabletest::TTableEditFixture;

namespace {

// Runs table operations and compares short strings with the expected state: the selected
// rectangle, a mark per slot, the grid notation and the text from Wlf. Many tests use an editor
// fixture in which the table is item 1 between two text items, so caret moves and the undo stack
// can be checked along with the table. Others build bare tables with MakeTable and no document.
// The last groups cover cells and tables held by undo records, an exception in a cell handler, and
// how sizes are shared out.
std::string Rect(const TWLTableItemInfo& t, bool edited = false) {
  int a, b, c, d;
  if (!t.SelectionRectangle(edited, a, b, c, d)) return "none";
  return std::to_string(a) + "," + std::to_string(b) + " " + std::to_string(c) + "x" + std::to_string(d);
}

// Draws one character per slot, rows split by '/': '.' for a nil slot, 'x' for a selected cell,
// 'o' for an unselected one. The nil test comes first because a covered slot has no cell to read.
std::string Marks(const TWLTableItemInfo& t) {
  std::string s;
  for (int r = 0; r < t.RowCount(); ++r) {
    if (r) s += '/';
    for (int c = 0; c < t.ColCount(); ++c) s += !t.Rows[r][c] ? '.' : t.Rows[r][c]->Selected ? 'x' : 'o';
  }
  return s;
}

TEST(TableSelectTest, RectangleCoversTheBlocksOfBothCorners) {
  TTableEditFixture f("a b:2x2 . / c . . / d e f");
  // The last two arguments are signed offsets from the anchor: row 2 - 1 and column 0 + 1 give
  // (1,1). The block of b covers rows 0 to 1 and columns 1 to 2, so the rectangle grows to three
  // rows and three columns.
  f.T->SelectRange(2, 0, -1, 1);  // corner (1,1) lies in the block of b
  EXPECT_EQ(Rect(*f.T), "0,0 3x3");
  EXPECT_EQ(Marks(*f.T), "xx./x../xxx");
  // A new selection replaces the old one. Offset -1 runs from column 2 back to column 1, so the
  // rectangle starts at the smaller column, not at the anchor.
  f.T->SelectRange(2, 2, 0, -1);
  EXPECT_EQ(Rect(*f.T), "2,1 1x2");
  EXPECT_EQ(Marks(*f.T), "oo./o../oxx");
  // The caret stands on the table while it holds the selection.
  EXPECT_EQ(f.Caret(), "1:1");
  f.T->ClearCellSelection();
  EXPECT_EQ(Rect(*f.T), "none");
  EXPECT_EQ(Marks(*f.T), "oo./o../ooo");
  EXPECT_EQ(f.d().GetCaretTableItemNo(), -1);
  // The selection goes when the caret leaves the table.
  f.T->SelectRange(0, 0, 0, 1);
  EXPECT_EQ(f.d().GetCaretTableItemNo(), 1);
  f.d().SetCaretAtItem(2, 2);
  EXPECT_EQ(Rect(*f.T), "none");
  EXPECT_EQ(Marks(*f.T), "oo./o../ooo");
  EXPECT_EQ(f.Caret(), "2:2");
  // The document must drop its own pointer too, or it would still name a table with no selection
  // left.
  EXPECT_EQ(f.d().CellSelectionItem, nullptr);
}

TEST(TableSelectTest, WholeRowsAndColumnsAndTheEditedCell) {
  TTableEditFixture f("a b c / d e f");
  f.T->SelectWholeColumns(1, 2);
  EXPECT_EQ(Rect(*f.T), "0,1 2x2");
  EXPECT_EQ(f.T->GetSelAnchorRow(), 0);
  f.T->SelectWholeRows(1, 1);
  EXPECT_EQ(Rect(*f.T), "1,0 1x3");
  EXPECT_EQ(f.T->GetSelAnchorCol(), 0);
  f.T->ClearCellSelection();
  f.T->EditedRow = 1;
  f.T->EditedCol = 2;
  EXPECT_EQ(Rect(*f.T), "none");
  // With no selection, passing true lets the edited cell stand in as a 1x1 rectangle; with false
  // it is ignored.
  EXPECT_EQ(Rect(*f.T, true), "1,2 1x1");
  // Out of range.
  EXPECT_THROW(f.T->SelectRange(0, 0, 2, 0), EWordloomError);
  // A detached table keeps no selection.
  auto bare = MakeTable("a b");
  bare->SelectRange(0, 0, 0, 1);
  EXPECT_EQ(Rect(*bare), "none");
}

TEST(TableSelectTest, MergeCheck) {
  // R and C are the first row and column, RC and CC the size. With AllowEmpty false, a merge is
  // also refused when it would leave a row or column without a cell of its own: 2x2 merged in a
  // 2x3 grid fails on column 1, but in a 3x3 grid h keeps that column alive.
  struct TCase {
    const char* Grid;
    int R, C, RC, CC;
    bool AllowEmpty, Expected;
  } cases[] = {
      {"a b / c d", 0, 0, 1, 2, false, true},
      {"a b / c d", 0, 0, 2, 2, false, false},  // whole columns: column 1 has no cell of its own
      {"a b / c d", 0, 0, 2, 2, true, true},
      {"a b c / d e f", 0, 0, 2, 2, false, false},  // rows: row 1 keeps f, column 1 has nothing outside
      {"a b c / d e f / g h i", 0, 0, 2, 2, false, true},
      {"a:2 . c / d e f", 0, 1, 1, 2, true, false},  // cuts through a block
      {"a:2 . c / d e f", 0, 0, 1, 2, true, false},  // the corner covers it already
      {"a b", 0, 0, 1, 1, true, false},              // nothing to merge
      {"a b", 0, 1, 1, 5, true, false},              // cut to the table: one cell
      {"a b / c d", 0, 0, 1, 9, true, true},         // cut to two columns
  };
  for (const TCase& k : cases) {
    auto t = MakeTable(k.Grid);
    EXPECT_EQ(t->CanMergeRange(k.R, k.C, k.RC, k.CC, k.AllowEmpty), k.Expected)
        << k.Grid << " " << k.R << "," << k.C << " " << k.RC << "x" << k.CC;
  }
  auto t = MakeTable("a b / c d");
  try {
    // An empty range throws, while a range that merely cannot be merged returns false. ADD_FAILURE
    // reports the case where nothing was thrown.
    t->CanMergeRange(0, 0, 0, 2, true);
    ADD_FAILURE();
  } catch (const EWordloomError& e) {
    EXPECT_STREQ(e.what(), "Parameters for cell merging are not correct");
  }
  // A size too large is cut to the table, as in the cases above, but the first cell must lie
  // inside it.
  EXPECT_THROW(t->CanMergeRange(2, 0, 1, 2, true), EWordloomError);  // row beyond the table
}

TEST(TableSelectTest, RefusalsAndErrorsChangeNothing) {
  TTableEditFixture f("a:2 . c / d e f");
  const std::string wlf = f.Wlf();
  EXPECT_FALSE(f.T->MergeRange(0, 1, 1, 2, true));
  EXPECT_EQ(f.host.Beeps, 1);  // the refusal beeps
  try {
    // Row 2 equals the row count. An insertion may use that index to append, but a removal needs
    // an existing row.
    f.T->RemoveRowsAt(2, 1, false);
    ADD_FAILURE();
  } catch (const EWordloomError& e) {
    EXPECT_STREQ(e.what(), "Invalid row or column index");
  }
  EXPECT_THROW(f.T->AddColumnsAt(4, 1, false, -1), EWordloomError);
  EXPECT_THROW(f.T->AddRowsAt(0, 1, false, 2), EWordloomError);
  EXPECT_THROW(f.T->RemoveColumnsAt(-1, 1, false), EWordloomError);
  EXPECT_THROW(f.T->SetCellProperty(0, 3, "Color", 1), EWordloomError);
  EXPECT_EQ(f.Wlf(), wlf);
  EXPECT_EQ(f.d().UndoStack.Count(), 0);
  // An unchanged value records nothing.
  f.T->SetCellProperty(0, 0, "BestWidth", 0);
  EXPECT_EQ(f.d().UndoStack.Count(), 0);
  // A read-only editor refuses through the gate.
  f.d().ReadOnly = true;
  f.T->AddRowsAt(0, 1, false, -1);
  EXPECT_EQ(f.Grid(), "a:2 . c / d e f");
}

TEST(TableSelectTest, PropertiesAreUndoneOneByOne) {
  TTableEditFixture f("a b / c d");
  const std::string w0 = f.Wlf();
  f.T->SetCellProperty(0, 1, "Color", 255);
  f.T->SetCellProperty(0, 1, "BestWidth", -30);
  f.T->SetTableProperty("CellPadding", 4);
  // The first flag is the left side and the second the top: this call hides the left side of c,
  // the next one the top of the table.
  f.T->SetCellVisibleBorders(1, 0, false, true, true, false);
  f.T->SetTableVisibleBorders(true, false, true, true);
  f.T->SetCellProperty(0, 1, "VAlign", wlcBottom);
  EXPECT_EQ(f.T->Rows[0][1]->Color, 255);
  EXPECT_EQ(f.T->Rows[0][1]->BestWidth, -30);
  EXPECT_EQ(f.T->CellPadding, 4);
  EXPECT_FALSE(f.T->Rows[1][0]->VisibleBorders.Left);
  EXPECT_FALSE(f.T->VisibleBorders.Top);
  EXPECT_EQ(f.T->Rows[0][1]->VAlign, wlcBottom);
  EXPECT_EQ(f.d().UndoStack.Count(), 6);
  const std::string w6 = f.Wlf();
  f.d().Undo();
  EXPECT_EQ(f.T->Rows[0][1]->VAlign, wlcVDefault);
  EXPECT_EQ(f.T->Rows[0][1]->BestWidth, -30);
  f.d().Undo();
  EXPECT_TRUE(f.T->VisibleBorders.Top);
  EXPECT_FALSE(f.T->Rows[1][0]->VisibleBorders.Left);
  for (int i = 0; i < 4; ++i) f.d().Undo();
  EXPECT_EQ(f.Wlf(), w0);
  for (int i = 0; i < 6; ++i) f.d().Redo();
  EXPECT_EQ(f.Wlf(), w6);
  int v = 0;
  EXPECT_FALSE(f.T->GetIntProperty("NoSuchThing", v));
}

TEST(TableSelectTest, CopyCellPropertiesDividesSizes) {
  TTableEditFixture f("a b");
  TWLTableCellData& src = *f.T->Rows[0][0];
  src.Color = 12;
  src.BorderColor = 13;
  src.VAlign = wlcMiddle;
  src.BestWidth = 101;
  src.BestHeight = 31;
  src.VisibleBorders.Right = false;
  // The last two arguments divide height and width, in that order, with integer division: 31 / 3 =
  // 10 and 101 / 2 = 50. Colours, alignment and borders are copied unchanged.
  f.T->CopyCellProperties(0, 1, src, true, 3, 2);
  const TWLTableCellData& c = *f.T->Rows[0][1];
  EXPECT_EQ(c.Color, 12);
  EXPECT_EQ(c.BorderColor, 13);
  EXPECT_EQ(c.VAlign, wlcMiddle);
  EXPECT_EQ(c.BestWidth, 50);
  EXPECT_EQ(c.BestHeight, 10);
  EXPECT_FALSE(c.VisibleBorders.Right);
  f.d().Undo();
  EXPECT_EQ(f.T->Rows[0][1]->Color, clNone);
  EXPECT_EQ(f.T->Rows[0][1]->BestWidth, 0);
  EXPECT_TRUE(f.T->Rows[0][1]->VisibleBorders.Right);
}

TEST(TableSelectTest, UnmergeSharesAndTheMergedBestWidth) {
  auto t = MakeTable("a:2 . / c d");
  // Dividing 1 by two columns would give 0, the value of a cell with no width set, so both parts
  // keep 1.
  t->Rows[0][0]->BestWidth = 1;
  t->UnmergeRange(0, 0, 1, 1, false, true);
  EXPECT_EQ(t->Rows[0][0]->BestWidth, 1);
  EXPECT_EQ(t->Rows[0][1]->BestWidth, 1);
  t = MakeTable("a:3x2 . . / . . . ");
  // A negative width is a percentage. Division rounds toward zero: -10 over three columns gives
  // -3, and 21 over two rows gives 10.
  t->Rows[0][0]->BestWidth = -10;
  t->Rows[0][0]->BestHeight = 21;
  t->UnmergeRange(0, 0, 1, 1, true, true);
  EXPECT_EQ(Dump(*t), "a _ _ / _ _ _");
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(t->Rows[r][c]->BestWidth, -3);
      EXPECT_EQ(t->Rows[r][c]->BestHeight, 10);
    }
  // Merging: the widest positive row total; a percent total wins over pixels.
  t = MakeTable("a b / c d");
  // Row 0 adds up to 10 + 20 = 30 and row 1 to 40 + 0 = 40, so the merged cell gets 40.
  t->Rows[0][0]->BestWidth = 10;
  t->Rows[0][1]->BestWidth = 20;
  t->Rows[1][0]->BestWidth = 40;
  ASSERT_TRUE(t->MergeRange(0, 0, 2, 2, true));
  EXPECT_EQ(t->Rows[0][0]->BestWidth, 40);
  t = MakeTable("a b / c d");
  // Row 1 totals -20 - 30 = -50, which is 50 percent and beats the 100 pixels of row 0.
  t->Rows[0][0]->BestWidth = 100;
  t->Rows[1][0]->BestWidth = -20;
  t->Rows[1][1]->BestWidth = -30;
  ASSERT_TRUE(t->MergeRange(0, 0, 2, 2, true));
  EXPECT_EQ(t->Rows[0][0]->BestWidth, -50);
}

TEST(TableSelectTest, ClearingTheSelectedCellsKeepsProperties) {
  TTableEditFixture f("a b / c d");
  f.T->Rows[0][1]->Color = 77;
  const std::string w0 = f.Wlf();
  f.T->SelectRange(0, 1, 1, 0);
  f.T->ClearSelectedCells();
  EXPECT_EQ(f.Grid(), "a _ / c _");
  EXPECT_EQ(f.T->Rows[0][1]->Color, 77);
  f.d().Undo();
  EXPECT_EQ(f.Wlf(), w0);
}

TEST(TableSelectTest, StyleOperationsReachEverySelectedCell) {
  TTableEditFixture f("a b / c d");
  f.style->TextStyles.Add();
  f.style->ParaStyles.Add();
  const std::string w0 = f.Wlf();
  f.T->SelectRange(0, 1, 1, 0);
  f.d().AssignTextStyle(1);
  EXPECT_EQ(f.T->Rows[0][1]->GetItem(0)->StyleNo, 1);
  EXPECT_EQ(f.T->Rows[1][1]->GetItem(0)->StyleNo, 1);
  EXPECT_EQ(f.T->Rows[0][0]->GetItem(0)->StyleNo, 0);
  EXPECT_EQ(f.d().GetItem(0)->StyleNo, 0);  // the text before the table stays
  ASSERT_EQ(f.d().UndoStack.Count(), 1);
  auto* rec = dynamic_cast<TWLUndoMultiCellsModify*>(f.d().UndoStack[0].Records[1].get());
  ASSERT_NE(rec, nullptr);
  // The two lists run in parallel: the same index in both names one cell, here (0,1) and (1,1).
  EXPECT_EQ(rec->RowList, (std::vector<int>{0, 1}));
  EXPECT_EQ(rec->ColList, (std::vector<int>{1, 1}));
  f.d().AssignParaStyle(1);
  EXPECT_EQ(f.T->Rows[1][1]->GetItem(0)->ParaNo, 1);
  const std::string w2 = f.Wlf();
  f.d().Undo();
  EXPECT_EQ(f.T->Rows[1][1]->GetItem(0)->ParaNo, 0);
  f.d().Undo();
  EXPECT_EQ(f.Wlf(), w0);
  f.d().Redo();
  f.d().Redo();
  EXPECT_EQ(f.Wlf(), w2);
  // A cell the handler refuses is left alone.
  f.T->OnCellEditing = [](TWLTableItemInfo&, int Row, int, bool Automatic, bool& Allow) {
    EXPECT_TRUE(Automatic);
    Allow = Row != 0;
  };
  f.T->ApplyToSelectedCells(wlcoTextStyle, 0, false);
  EXPECT_EQ(f.T->Rows[0][1]->GetItem(0)->StyleNo, 1);
  EXPECT_EQ(f.T->Rows[1][1]->GetItem(0)->StyleNo, 0);
}

TEST(TableSelectTest, TheEditorReopensInsideTheTableAfterDeletingRows) {
  TTableEditFixture f("a b / c d / e f");
  std::vector<std::pair<int, int>> opened;
  f.T->OnReopenInplaceEditor = [&](int r, int c) { opened.emplace_back(r, c); };
  int closed = 0;
  f.T->OnCloseInplaceEditor = [&] { ++closed; };
  f.T->RemoveRowsAt(2, 1, false);  // no cell edited: row 2 no longer exists, the last row opens
  EXPECT_EQ(opened.back(), std::make_pair(1, 0));
  EXPECT_GE(closed, 1);
  f.T->EditedRow = 1;
  f.T->EditedCol = 1;
  // Row 1 becomes row 0 once the row above is gone, so the editor must reopen at (0,1), not at its
  // old index.
  f.T->RemoveRowsAt(0, 1, false);  // the edited cell moves up
  EXPECT_EQ(opened.back(), std::make_pair(0, 1));
  f.T->RemoveColumnsAt(1, 1, false);
  EXPECT_EQ(opened.back(), std::make_pair(0, 0));
  // Without wltoEditing the edits still run but must not ask for an editor, so the number of
  // requests stays at n.
  f.T->Options &= static_cast<TWLTableOptions>(~wltoEditing);
  const size_t n = opened.size();
  f.T->AddRowsAt(0, 1, false, -1);
  f.T->RemoveRowsAt(0, 1, false);
  EXPECT_EQ(opened.size(), n);
}

TEST(TableSelectTest, OneUndoStepPerOperationWithinAGroupAndNoneWithoutUndo) {
  TTableEditFixture f("a b / c d");
  f.d().SetUndoLimit(0);
  f.T->AddRowsAt(1, 2, false, 0);
  f.T->RemoveColumnsAt(0, 1, true);
  EXPECT_EQ(f.Grid(), "b / _ / _ / d");
  EXPECT_EQ(f.d().UndoStack.Count(), 0);
  EXPECT_TRUE(f.LayoutIsFull());
}

}  // namespace

namespace {

// Rows and cells held by records outlive their table, and tables held by records outlive the
// document's undo list order, without leaks or double frees (the sanitizers check).
TEST(TableOwnershipTest, RecordsHoldWhatLeftTheTable) {
  {
    TTableEditFixture f("a b / c d / e f");
    // This and the next removal leave just f, while the rows and cells taken out live on in the
    // undo records.
    f.T->RemoveRowsAt(0, 2, false);
    f.T->RemoveColumnsAt(0, 1, false);
    EXPECT_FALSE(f.T->MergeRange(0, 0, 1, 1, true));  // one cell: nothing to merge
    f.T->ClearCells({0}, {0});
    f.d().Undo();  // the cleared cell comes back, the fresh one goes into the redo list
    EXPECT_EQ(f.Grid(), "f");
    f.d().Clear();  // table and records go together
  }
  {
    TTableEditFixture f("a b / c d");
    ASSERT_TRUE(f.T->MergeRange(0, 0, 2, 2, true));
    // The whole table leaves the document while its absorbed cells sit in the undo list.
    f.d().SetCaretAtItem(0, 1);
    // Positions in the text count from 1, so this runs from the start of "before" to the end of
    // "after" (five letters, position 6) and takes in the table.
    SetItemSelectionRaw(f.d(), 0, 1, 2, 6);
    ASSERT_TRUE(f.d().DeleteSelection());
    EXPECT_EQ(f.d().ItemCount(), 1);
    f.d().Undo();
    auto* t = dynamic_cast<TWLTableItemInfo*>(f.d().GetItem(1));
    ASSERT_NE(t, nullptr);
    f.T = t;
    EXPECT_EQ(f.Grid(), "a+b+c+d:2x2 . / . .");
    // The second Undo reverses the merge and needs the absorbed cells b, c and d, which had left
    // the grid before the table was deleted.
    f.d().Undo();
    EXPECT_EQ(f.Grid(), "a b / c d");
  }
}

}  // namespace

namespace {

TEST(TableOwnershipTest, AFailingCellOperationClosesTheBracket) {
  TTableEditFixture f("a b / c d");
  f.style->TextStyles.Add();
  f.T->OnCellEditing = [](TWLTableItemInfo&, int Row, int, bool, bool&) {
    if (Row == 1) throw std::runtime_error("refused");
  };
  EXPECT_THROW(f.T->ApplyToSelectedCells(wlcoTextStyle, 1, false), std::runtime_error);
  EXPECT_EQ(f.T->Rows[0][1]->GetItem(0)->StyleNo, 1);
  EXPECT_EQ(f.T->Rows[1][0]->GetItem(0)->StyleNo, 0);
  // The change already made to row 0 is kept and recorded, so it can still be undone.
  EXPECT_EQ(f.d().UndoStack.Count(), 1);
  f.T->OnCellEditing = nullptr;
  // If the bracket had stayed open after the exception, this insertion would join the earlier step
  // and the count would stay at 1.
  f.T->AddRowsAt(0, 1, false, -1);
  EXPECT_EQ(f.d().UndoStack.Count(), 2);  // a bracket of its own
  f.d().Undo();
  f.d().Undo();
  EXPECT_EQ(f.T->Rows[0][1]->GetItem(0)->StyleNo, 0);
  EXPECT_EQ(f.Grid(), "a b / c d");
}

}  // namespace

namespace {

TEST(TableSizeShareTest, DeletingAndInsertingShareTheSizes) {
  auto t = MakeTable("a:1x3 b / . c / . d");
  t->Rows[0][0]->BestHeight = 30;
  t->RemoveRowsAt(1, 1, true);
  EXPECT_EQ(t->Rows[0][0]->BestHeight, 20);
  t = MakeTable("a:1x3 b / . c / . d");
  t->Rows[0][0]->BestHeight = 30;
  t->Rows[0][0]->Color = 5;
  // The row where a starts is deleted, so its text goes, but the part below becomes an empty cell
  // that keeps the colour.
  t->RemoveRowsAt(0, 2, true);
  EXPECT_EQ(Dump(*t), "_ d");
  EXPECT_EQ(t->Rows[0][0]->BestHeight, 10);  // the part that stays: one row of three
  EXPECT_EQ(t->Rows[0][0]->Color, 5);
  t = MakeTable("a:1x3 b / . c / . d");
  t->Rows[0][0]->BestHeight = 30;
  t->RemoveRowsAt(0, 2, false);
  EXPECT_EQ(t->Rows[0][0]->BestHeight, 10);
  t = MakeTable("a:3 . . / b c d");
  t->Rows[0][0]->BestWidth = 90;
  t->RemoveColumnsAt(1, 1, true);
  EXPECT_EQ(t->Rows[0][0]->BestWidth, 60);
  t = MakeTable("a:3 . . / b c d");
  t->Rows[0][0]->BestWidth = 90;
  // Deleting the first column of the block empties it, yet the two columns left still get 90 * 2 /
  // 3 = 60.
  t->RemoveColumnsAt(0, 1, false);
  EXPECT_EQ(Dump(*t), "_:2 . / c d");
  EXPECT_EQ(t->Rows[0][0]->BestWidth, 60);
  t = MakeTable("a:2 . / c d");
  t->Rows[0][0]->BestWidth = 100;
  t->Rows[0][0]->BestHeight = 7;
  // Column 0 is the template. Its block covers two columns, so a new cell gets 100 / 2 = 50, while
  // the height 7 of its single row is copied undivided.
  t->AddColumnsAt(2, 2, false, 0);
  EXPECT_EQ(t->Rows[0][2]->BestWidth, 50);
  EXPECT_EQ(t->Rows[0][3]->BestHeight, 7);
  t = MakeTable("a:1x2 b / . d");
  t->Rows[0][0]->BestHeight = 41;
  // The template cell spans two rows, so the one new row takes half its height: 41 / 2 = 20,
  // rounded down.
  t->AddRowsAt(2, 1, false, 0);
  EXPECT_EQ(t->Rows[2][0]->BestHeight, 20);
}

}  // namespace
