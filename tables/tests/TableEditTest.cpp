// Structural table edits: grid before, operation, grid after; every case is undone and redone
// and must give back the same bytes.
#include <gtest/gtest.h>

#include <functional>

#include "tables/tests/TableEditSupport.h"

using tabletest::Dump;
using tabletest::MakeTable;
using tabletest::TTableEditFixture;

namespace {

// Runs a list of cases, each with a grid in compact notation, an operation on the table and the
// grid it must give. RunCases applies the operation in an editor, checks grid, invariants and
// layout, then undoes and redoes it and compares the saved text both times. Unless a case is
// marked otherwise, the operation then runs again on a table without a document. An operation made
// of several edits must bracket them, because exactly one undo step is required.
struct TGridCase {
  const char* Name;
  const char* Before;
  // May run twice, on two different tables, so it must work on its argument alone and keep no
  // state between runs.
  std::function<void(TWLTableItemInfo&)> Op;
  const char* After;
  bool Detached = true;  // also run on a table in no document (selections need one)
};

// SCOPED_TRACE puts the case name into failure messages. A failed ASSERT returns from this
// function, so the cases after it are not run.
void RunCases(const std::vector<TGridCase>& cases) {
  for (const TGridCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TTableEditFixture f(k.Before);
    ASSERT_TRUE(f.T->InsertedInEditor);
    const std::string wlf = f.Wlf();
    k.Op(*f.T);
    EXPECT_EQ(f.Grid(), k.After);
    EXPECT_TRUE(f.T->CheckInvariants());
    EXPECT_TRUE(f.LayoutIsFull());
    const std::string done = f.Wlf();
    ASSERT_EQ(f.d().UndoStack.Count(), 1);  // one user step
    f.d().Undo();
    // Before is built and dumped again rather than compared as written, so its spelling need not
    // match what Dump produces.
    EXPECT_EQ(f.Grid(), Dump(*MakeTable(k.Before)));
    // The grid text shows just contents and spans; the saved text also catches other properties
    // that undo failed to restore.
    EXPECT_EQ(f.Wlf(), wlf);
    EXPECT_TRUE(f.T->CheckInvariants());
    f.d().Redo();
    EXPECT_EQ(f.Grid(), k.After);
    EXPECT_EQ(f.Wlf(), done);
    // The same operation without an editor gives the same grid.
    if (!k.Detached) continue;
    auto bare = MakeTable(k.Before);
    k.Op(*bare);
    EXPECT_EQ(Dump(*bare), k.After);
  }
}

// The last argument of AddColumnsAt is the template column, -1 for none. Inserting at 1 falls
// inside a:3 and widens it to a:4, while inserting at 0 lies before the block and leaves its span
// alone.
TEST(TableEditTest, InsertingColumns) {
  RunCases({
      {"a block reaching the insertion point widens", "a:3 . . / d e f",
       [](TWLTableItemInfo& t) { t.AddColumnsAt(1, 1, false, -1); }, "a:4 . . . / d _ e f"},
      {"at the end", "a b / c d", [](TWLTableItemInfo& t) { t.AddColumnsAt(2, 2, false, -1); },
       "a b _ _ / c d _ _"},
      {"a template spanning rows spans the new cells", "a:1x2 b / . d",
       [](TWLTableItemInfo& t) { t.AddColumnsAt(1, 1, false, 0); }, "a:1x2 _:1x2 b / . . d"},
      {"at 0 nothing widens", "a:2 . / c d", [](TWLTableItemInfo& t) { t.AddColumnsAt(0, 1, false, -1); },
       "_ a:2 . / _ c d"},
  });
}

// Template row 1 in the second case has a nil slot under a, so the new row gets a plain empty cell
// there instead of a copy.
TEST(TableEditTest, InsertingRows) {
  RunCases({
      {"a block reaching the insertion row grows", "a:1x2 b / . d",
       [](TWLTableItemInfo& t) { t.AddRowsAt(1, 1, false, -1); }, "a:1x3 b / . _ / . d"},
      {"below a spanning row: the template only where it holds a cell", "a:1x2 b / . d",
       [](TWLTableItemInfo& t) { t.AddRowsAt(2, 1, false, 1); }, "a:1x2 b / . d / _ _"},
      {"a template spanning columns spreads", "a:2 . / c d",
       [](TWLTableItemInfo& t) { t.AddRowsAt(1, 2, false, 0); }, "a:2 . / _:2 . / _:2 . / c d"},
      {"at the top", "a / b", [](TWLTableItemInfo& t) { t.AddRowsAt(0, 1, false, -1); }, "_ / a / b"},
  });
}

// When the row where a block starts is deleted, its text goes with it: removing rows 0 and 1 under
// a:1x3 leaves an empty cell beside d.
TEST(TableEditTest, DeletingRows) {
  RunCases({
      {"a block through the deleted row shrinks", "a:1x3 b / . c / . d",
       [](TWLTableItemInfo& t) { t.RemoveRowsAt(1, 1, false); }, "a:1x2 b / . d"},
      {"a block starting in the range keeps its lower part", "a:1x3 b / . c / . d",
       [](TWLTableItemInfo& t) { t.RemoveRowsAt(0, 2, false); }, "_ d"},
      {"the count is cut to the rows there", "a / b / c", [](TWLTableItemInfo& t) { t.RemoveRowsAt(1, 9, false); },
       "a"},
      {"a block ending in the range", "a:1x2 b / . c / d e",
       [](TWLTableItemInfo& t) { t.RemoveRowsAt(1, 2, false); }, "a b"},
      {"rows without cells", "a:1x3 b:1x3 / . . / . .", [](TWLTableItemInfo& t) { t.RemoveRowsWithoutCells(); },
       "a b"},
  });
}

TEST(TableEditTest, DeletingColumns) {
  RunCases({
      {"a block through the deleted column shrinks", "a:3 . . / b c d",
       [](TWLTableItemInfo& t) { t.RemoveColumnsAt(1, 1, false); }, "a:2 . / b d"},
      {"a block starting in the range keeps its right part", "a:3 . . / b c d",
       [](TWLTableItemInfo& t) { t.RemoveColumnsAt(0, 2, false); }, "_ / d"},
      {"columns without cells", "a:3 . . / b:3 . .", [](TWLTableItemInfo& t) { t.RemoveColumnsWithoutCells(); },
       "a / b"},
  });
}

TEST(TableEditTest, Merging) {
  RunCases({
      {"two cells with content keep both, in order", "a b / c d",
       [](TWLTableItemInfo& t) { EXPECT_TRUE(t.MergeRange(0, 0, 1, 2, false)); }, "a+b:2 . / c d"},
      {"a square", "a b / c d", [](TWLTableItemInfo& t) { EXPECT_TRUE(t.MergeRange(0, 0, 2, 2, true)); },
       "a+b+c+d:2x2 . / . ."},
      {"an empty corner takes the content", "_ b / c d",
       [](TWLTableItemInfo& t) { EXPECT_TRUE(t.MergeRange(0, 0, 2, 1, false)); }, "c:1x2 b / . d"},
      {"empty cells add nothing", "a _ / c d",
       [](TWLTableItemInfo& t) { EXPECT_TRUE(t.MergeRange(0, 0, 1, 2, false)); }, "a:2 . / c d"},
      {"an empty column goes afterwards", "a b / c d",
       [](TWLTableItemInfo& t) {
         // The bracket joins the merge and both removals into one undo step. After the merge,
         // column 1 and row 1 hold nothing but covered slots, so both go and a single cell is
         // left.
         t.BeginModify();
         EXPECT_TRUE(t.MergeRange(0, 0, 2, 2, true));
         t.RemoveColumnsWithoutCells();
         t.RemoveRowsWithoutCells();
         t.EndModify();
       },
       "a+b+c+d"},
  });
}

TEST(TableEditTest, UnmergingAndSplitting) {
  RunCases({
      {"columns and rows", "a:2x2 . / . .",
       [](TWLTableItemInfo& t) { t.UnmergeRange(0, 0, 2, 2, true, true); }, "a _ / _ _"},
      {"columns only", "a:2x2 . / . .", [](TWLTableItemInfo& t) { t.UnmergeRange(0, 0, 1, 1, false, true); },
       "a:1x2 _:1x2 / . ."},
      {"rows only", "a:2x2 . / . .", [](TWLTableItemInfo& t) { t.UnmergeRange(0, 0, 1, 1, true, false); },
       "a:2 . / _:2 ."},
      {"five columns into two: 3 and 2", "a:5 . . . . / b c d e f",
       [](TWLTableItemInfo& t) {
         // Splitting works on the selection, and a table outside a document keeps none, hence the
         // false at the end of these cases. Five columns go into two parts as 3 and 2, with no
         // column inserted.
         t.SelectRange(0, 0, 0, 0);
         t.SplitSelectedIntoColumns(2);
       },
       "a:3 . . _:2 . / b c d e f", false},
      {"one column into three", "a b / c d",
       [](TWLTableItemInfo& t) {
         // Two columns are inserted in front of the cell, so a ends up in column 2, and c below
         // widens over all three.
         t.SelectRange(0, 0, 0, 0);
         t.SplitSelectedIntoColumns(3);
       },
       "_ _ a b / c:3 . . d", false},
      {"one row into two", "a b / c d",
       [](TWLTableItemInfo& t) {
         t.SelectRange(0, 1, 0, 0);
         t.SplitSelectedIntoRows(2);
       },
       "a:1x2 _ / . b / c d", false},
  });
}

// The two lists pair up by index, so {0, 1} and {0, 1} clear (0,0) and (1,1) and leave c alone.
TEST(TableEditTest, ClearingCells) {
  RunCases({
      {"contents go, spans stay", "a:2 . / c d",
       [](TWLTableItemInfo& t) { t.ClearCells({0, 1}, {0, 1}); }, "_:2 . / c _"},
  });
}

}  // namespace
