// Merging, unmerging and splitting cells.
#include <algorithm>

#include "editing/WLEWLData.h"
#include "tables/WLTable.h"
#include "tables/WLTableEditOps.h"
#include "tables/WLTableEditRaw.h"
#include "tables/WLTableUndo.h"

using Raw = TWLTableEditRaw;

namespace {
constexpr const char* kBadMerge = "Parameters for cell merging are not correct";

// Signals a refused command with a beep; silent when the table's main document is not an editor.
void Refuse(const TWLTableItemInfo& T) {
  if (auto* ed = dynamic_cast<TWLEditWLData*>(T.GetMainDocument())) ed->Beep();
}
}  // namespace

// Checks the range after clipping it to the table. A clipped range of at most one row and one
// column gives false before the size check, so an exception for a bad size needs the other side to
// be above 1: 0 rows by 3 columns throws, 0 by 1 does not.
bool TWLTableItemInfo::CanMergeRange(int Row, int Col, int RowCount_, int ColCount_, bool AllowEmptyLines) const {
  if (Row < 0 || Col < 0) throw EWordloomError("Invalid row or column index");
  const int rc = std::min(RowCount_, RowCount() - Row), cc = std::min(ColCount_, ColCount() - Col);
  if (rc <= 1 && cc <= 1) return false;
  if (rc <= 0 || cc <= 0) throw EWordloomError(kBadMerge);
  const TWLTableCellData* corner = Rows[Row][Col];
  // The corner cell already covers the whole range, so there is nothing to merge.
  if (corner && corner->RowSpan >= rc && corner->ColSpan >= cc) return false;
  int cells = 0;
  for (int r = Row; r < Row + rc; ++r)
    for (int c = Col; c < Col + cc; ++c) {
      int br, bc;
      const TWLTableCellData* b = GetCoveringCell(r, c, br, bc);
      // Every block touching the range must lie wholly inside it. For columns 0 and 1, a cell at
      // column 1 with ColSpan 2 ends at 3, past 2, and the merge is refused.
      if (!b || br < Row || bc < Col || br + b->RowSpan > Row + rc || bc + b->ColSpan > Col + cc) return false;
      // Counts a block once, at its corner, however many slots it covers.
      if (br == r && bc == c) ++cells;
    }
  if (AllowEmptyLines) return cells > 1;
  // Each column after the first must keep a cell of its own outside the merged rows. Merging
  // columns 0 and 1 over the full height of the table would leave column 1 without any, so it is
  // refused. The first column keeps the corner cell. Rows are checked the same way below.
  for (int c = Col + 1; c < Col + cc; ++c) {
    bool own = false;
    for (int r = 0; r < RowCount() && !own; ++r)
      if (r < Row || r >= Row + rc) own = Rows[r][c] != nullptr;
    if (!own) return false;
  }
  for (int r = Row + 1; r < Row + rc; ++r) {
    bool own = false;
    for (int c = 0; c < ColCount() && !own; ++c)
      if (c < Col || c >= Col + cc) own = Rows[r][c] != nullptr;
    if (!own) return false;
  }
  return true;
}

bool TWLTableItemInfo::SelectionMergeable(bool AllowEmptyLines) const {
  int top, left, rc, cc;
  if (!SelectionRectangle(false, top, left, rc, cc)) return false;
  return CanMergeRange(top, left, rc, cc, AllowEmptyLines);
}

// Clips the range again, as CanMergeRange does, because DoMerge indexes the grid with these counts
// directly. The record is filled in by DoMerge and handed over before EndModify, so that it
// belongs to this modification.
bool TWLTableItemInfo::MergeRange(int Row, int Col, int RowCount_, int ColCount_, bool AllowEmptyLines) {
  if (IsEmpty()) return false;
  if (!CanMergeRange(Row, Col, RowCount_, ColCount_, AllowEmptyLines)) {
    Refuse(*this);
    return false;
  }
  const int rc = std::min(RowCount_, RowCount() - Row), cc = std::min(ColCount_, ColCount() - Col);
  if (!BeginModify()) {
    EndModify();
    return false;
  }
  auto rec = std::make_unique<TWLUndoMerge>();
  rec->ItemNo = FModifyItemNo;
  TWLTableEditOps::DoMerge(*this, Row, Col, rc, cc, *rec);
  Raw::Record(*this, std::move(rec));
  EndModify();
  return true;
}

bool TWLTableItemInfo::MergeSelection(bool AllowEmptyLines) {
  int top, left, rc, cc;
  if (!SelectionRectangle(false, top, left, rc, cc)) {
    Refuse(*this);
    return false;
  }
  return MergeRange(top, left, rc, cc, AllowEmptyLines);
}

// Splits the blocks whose corner lies in the range, even if they reach beyond it; a block that
// starts outside is left alone. Each split block gets its own undo record.
void TWLTableItemInfo::UnmergeRange(int Row, int Col, int RowCount_, int ColCount_, bool UnmergeRows,
                                    bool UnmergeCols) {
  if (IsEmpty() || (!UnmergeRows && !UnmergeCols)) return;
  CheckIndex(Row, Col);
  const int rc = std::min(RowCount_, RowCount() - Row), cc = std::min(ColCount_, ColCount() - Col);
  if (rc < 1 || cc < 1) return;
  if (!BeginModify()) return EndModify();
  // Walking backwards means that cells created to the right of or below a block land in slots of
  // the range already visited.
  for (int r = Row + rc - 1; r >= Row; --r)
    for (int c = Col + cc - 1; c >= Col; --c) {
      TWLTableCellData* cell = Rows[r][c];
      if (!cell || !((UnmergeRows && cell->RowSpan > 1) || (UnmergeCols && cell->ColSpan > 1))) continue;
      auto rec = std::make_unique<TWLUndoUnmerge>();
      rec->ItemNo = FModifyItemNo;
      TWLTableEditOps::DoUnmerge(*this, r, c, UnmergeRows, UnmergeCols, *rec);
      Raw::Record(*this, std::move(rec));
    }
  EndModify();
}

void TWLTableItemInfo::UnmergeSelection(bool UnmergeRows, bool UnmergeCols) {
  int top, left, rc, cc;
  if (!SelectionRectangle(true, top, left, rc, cc)) return Refuse(*this);
  UnmergeRange(top, left, rc, cc, UnmergeRows, UnmergeCols);
}

// ---------------------------------------------------------------- splitting

namespace {
// Splits the block at (Row, Col) into Pieces column groups (Vert) or row groups.
void SplitCell(TWLTableItemInfo& T, int Row, int Col, int Pieces, bool Vert, int& Added) {
  TWLTableCellData* cell = T.Rows[Row][Col];
  if (!cell) return;
  // Both spans are read before unmerging, which resets the one along the split direction to 1.
  const int span = Vert ? cell->ColSpan : cell->RowSpan;
  const int other = Vert ? cell->RowSpan : cell->ColSpan;
  if (span > 1) {
    if (Vert) T.UnmergeRange(Row, Col, 1, 1, false, true);
    else T.UnmergeRange(Row, Col, 1, 1, true, false);
  }
  if (span >= Pieces) {
    // Regroup from the far end: each group takes its fair share of what is left.
    int end = span, groups = Pieces;
    while (groups > 0) {
      // With span 5 and 3 pieces the widths from the far end are 5/3 = 1, 4/2 = 2 and 2/1 = 2, so
      // the groups read 2, 2, 1 from the start.
      const int w = end / groups;
      const int start = end - w;
      if (w > 1) {
        if (Vert) T.MergeRange(Row, Col + start, other, w, true);
        else T.MergeRange(Row + start, Col, w, other, true);
      }
      end = start;
      --groups;
    }
    return;
  }
  // Too few lines: new ones are added next to the block's own lines, from the far end.
  int piecesLeft = Pieces;
  // Shares the pieces among the existing lines. With span 2 and 5 pieces, the last line becomes
  // 5/2 = 2 and the first takes the remaining 3. Going from the far end keeps the indexes of the
  // lines still to come valid.
  for (int i = span - 1; i >= 0; --i) {
    const int p = piecesLeft / (i + 1);
    piecesLeft -= p;
    const int at = (Vert ? Col : Row) + i;
    if (p <= 1) continue;
    const int tmpl = at;
    if (Vert) {
      TWLTableCellData* t = T.Rows[Row][at];
      // Read before the columns are added, then divided over all p columns: 100 over 3 gives 33
      // each.
      const int bw = t ? t->BestWidth : 0;
      T.AddColumnsAt(at, p - 1, false, tmpl);
      if (t && bw != 0)
        for (int k = 0; k < p; ++k) T.SetCellProperty(Row, at + k, "BestWidth", bw / p);
      // In every other row the block over that line widens over the new ones.
      for (int r = 0; r < T.RowCount(); ++r) {
        // The rows of the split block keep their new separate cells; those are the pieces.
        if (r >= Row && r < Row + other) continue;
        int cr, cc;
        TWLTableCellData* b = T.GetCoveringCell(r, at + p - 1, cr, cc);
        // Just blocks whose corner is in this very slot are widened, so a block spanning several
        // rows is merged once, at its top row.
        if (!b || cr != r || cc != at + p - 1) continue;
        // New cells sit left of the block's own cell: the leftmost one becomes the corner.
        T.MergeRange(r, at, b->RowSpan, p + b->ColSpan - 1, true);
      }
    } else {
      TWLTableCellData* t = T.Rows[at][Col];
      const int bh = t ? t->BestHeight : 0;
      T.AddRowsAt(at, p - 1, false, tmpl);
      if (t && bh != 0)
        for (int k = 0; k < p; ++k) T.SetCellProperty(at + k, Col, "BestHeight", bh / p);
      // The same for rows: blocks in the other columns grow upwards over the added rows.
      for (int c = 0; c < T.ColCount(); ++c) {
        if (c >= Col && c < Col + other) continue;
        int cr, cc;
        TWLTableCellData* b = T.GetCoveringCell(at + p - 1, c, cr, cc);
        if (!b || cr != at + p - 1 || cc != c) continue;
        T.MergeRange(at, c, p + b->RowSpan - 1, b->ColSpan, true);
      }
    }
    Added += p - 1;
  }
}

// Splits each selected cell inside one outer BeginModify/EndModify pair; the merges and unmerges
// made on the way open their own pairs within it. A Count below 1 is refused, and 1 changes
// nothing.
void SplitSelected(TWLTableItemInfo& T, int Count, bool Vert) {
  int top, left, rc, cc;
  if (Count < 1 || !T.SelectionRectangle(true, top, left, rc, cc)) return Refuse(T);
  if (Count == 1) return;
  if (!T.BeginModify()) return T.EndModify();
  // Lines from the far end, cells along each line in order; a later cell in a line where
  // lines were added first absorbs the added ones in its own span.
  int added = 0;
  const int outer = Vert ? cc : rc, inner = Vert ? rc : cc;
  for (int o = outer - 1; o >= 0; --o) {
    int addedHere = 0;
    (void)addedHere;
    for (int i = 0; i < inner; ++i) {
      const int r = Vert ? top + i : top + o, c = Vert ? left + o : left + i;
      TWLTableCellData* cell = T.Rows[r][c];
      if (!cell) continue;
      // A later cell of the line was widened over lines added for an earlier one; splitting
      // it regroups them.
      int a = 0;
      // Two single cells above each other split into 3: the first adds 2 columns and widens the
      // second to span 3, which then just unmerges and adds none.
      SplitCell(T, r, c, Count, Vert, a);
      addedHere += a;
    }
    added += addedHere;
  }
  T.EndModify();
  // SelectRange takes offsets from the anchor, hence the - 1. The added lines are included so that
  // all pieces end up selected.
  if (Vert) T.SelectRange(top, left, rc - 1, cc + added - 1);
  else T.SelectRange(top, left, rc + added - 1, cc - 1);
}
}  // namespace

void TWLTableItemInfo::SplitSelectedIntoColumns(int Count) { SplitSelected(*this, Count, true); }
void TWLTableItemInfo::SplitSelectedIntoRows(int Count) { SplitSelected(*this, Count, false); }
