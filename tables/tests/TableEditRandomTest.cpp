// Random sequences of table edits: the grid stays whole after every step, undoing everything
// gives back the bytes of the start and redoing everything the bytes of the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "tables/tests/TableEditSupport.h"

using tabletest::TTableEditFixture;

namespace {

// One random operation; false when it was refused by the table (nothing recorded).
void RandomOp(TWLTableItemInfo& t, std::mt19937& rng) {
  // Gives 0 to n - 1, and 0 without drawing a number when n is not positive.
  auto pick = [&](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const int rc = t.RowCount(), cc = t.ColCount();
  if (rc == 0 || cc == 0) return;
  const int r = pick(rc), c = pick(cc);
  switch (pick(14)) {
    // The position may equal rc, which appends. The last argument runs from -1 to rc - 1: with 4
    // rows, from -1 to 3.
    case 0: t.AddRowsAt(pick(rc + 1), 1 + pick(2), false, pick(rc + 1) - 1); break;
    case 1: t.AddColumnsAt(pick(cc + 1), 1 + pick(2), false, pick(cc + 1) - 1); break;
    case 2:
      if (rc > 1) t.RemoveRowsAt(r, 1 + pick(2), pick(2) == 0);
      // The count may reach past the last row, for example r = 3 and count 2 in a table of 4 rows.
      break;
    case 3:
      if (cc > 1) t.RemoveColumnsAt(c, 1 + pick(2), pick(2) == 0);
      break;
    case 4:
    case 5: {
      const int h = 1 + pick(3), w = 1 + pick(3);
      if (t.CanMergeRange(r, c, h, w, true)) t.MergeRange(r, c, h, w, true);
      break;
    }
    case 6: t.UnmergeRange(r, c, 1 + pick(3), 1 + pick(3), pick(2) == 0, pick(3) != 0); break;
    case 7:
      if (t.Rows[r][c]) t.SetCellProperty(r, c, pick(2) ? "BestWidth" : "Color", pick(90) - 20);
      // Slots covered by a merged cell can be null, hence the check. Values run from -20 to 69, so
      // negative ones and zero occur too.
      break;
    case 8: t.SetTableProperty("CellPadding", pick(5)); break;
    case 9:
      if (t.Rows[r][c]) t.ClearCells({r}, {c});
      break;
    case 10:
    case 11:
      // The last two arguments are offsets from r and c and may be negative: from row 3 to row 1
      // gives -2.
      t.SelectRange(r, c, pick(rc) - r, pick(cc) - c);
      if (pick(2)) t.SplitSelectedIntoColumns(2 + pick(2));
      else t.SplitSelectedIntoRows(2 + pick(2));
      break;
    case 12:
      t.SelectRange(r, c, pick(rc) - r, pick(cc) - c);
      t.ApplyToSelectedCells(wlcoTextStyle, pick(2), true);
      break;
    case 13: t.RemoveRowsWithoutCells(); t.RemoveColumnsWithoutCells(); break;
  }
  t.ClearCellSelection();
}

TEST(TableRandomTest, UndoAllAndRedoAllGiveBackTheBytes) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    TTableEditFixture f("a b c / d e:2x2 . / g . . / j k l");
    // Added before the start bytes are taken, as edits may apply style 1 as well as 0.
    f.style->TextStyles.Add();
    const std::string start = f.Wlf();
    int steps = 0;
    for (int i = 0; i < 25; ++i) {
      RandomOp(*f.T, rng);
      ASSERT_TRUE(f.T->CheckInvariants()) << tabletest::Dump(*f.T);
      // Read from the stack instead of counted, because an operation may record nothing or several
      // steps.
      steps = f.d().UndoStack.Count();
    }
    ASSERT_TRUE(f.LayoutIsFull());
    // Guards against a run where nearly all operations were refused and the comparison would prove
    // little.
    EXPECT_GE(steps, 10);
    if (getenv("TABLE_RANDOM_TRACE")) printf("seed %u: %d steps, %s\n", seed, steps, tabletest::Dump(*f.T).c_str());
    const std::string end = f.Wlf();
    for (int i = 0; i < steps; ++i) {
      f.d().Undo();
      ASSERT_TRUE(f.T->CheckInvariants()) << "undo " << i;
    }
    EXPECT_EQ(f.d().UndoStack.Count(), 0);
    // Stops here on a mismatch, since redoing from a wrong state would tell nothing.
    ASSERT_EQ(f.Wlf(), start);
    for (int i = 0; i < steps; ++i) f.d().Redo();
    ASSERT_EQ(f.Wlf(), end);
    EXPECT_TRUE(f.LayoutIsFull());
  }
}

}  // namespace
