// Inserting and deleting rows and columns.
#include <algorithm>

#include "editing/WLEWLData.h"
#include "tables/WLTable.h"
#include "tables/WLTableEditOps.h"
#include "tables/WLTableEditRaw.h"
#include "tables/WLTableUndo.h"

using Raw = TWLTableEditRaw;

namespace {
constexpr const char* kInvalidIndex = "Invalid row or column index";

// Callers pass the FModifyItemNo they read once BeginModify has succeeded.
template <class R>
std::unique_ptr<R> NewRecord(int ItemNo) {
  auto r = std::make_unique<R>();
  r->ItemNo = ItemNo;
  return r;
}

// Takes the span as it was before the change, since the record has no other source for it. Row and
// Col are the block's own slot, the one that holds the cell.
void RecordSpan(TWLTableItemInfo& T, int ItemNo, bool IsCol, int Row, int Col, int OldSpan) {
  auto r = NewRecord<TWLUndoSpan>(ItemNo);
  r->IsColSpan = IsCol;
  r->Row = Row;
  r->Col = Col;
  r->OldSpan = OldSpan;
  Raw::Record(T, std::move(r));
}
}  // namespace

// ---------------------------------------------------------------- inserting

void TWLTableItemInfo::AddColumnsAt(int Index, int Count, bool Select, int TemplateCol) {
  // Works in two passes: blocks that cross the insertion point are widened first, then each row
  // gets Count new slots, either empty ones under such a block or new cells. Index may equal the
  // column count, which appends. TemplateCol -1 means plain new cells.
  const int n = ColCount(), rc = RowCount();
  if (IsEmpty() || Count < 1) return;
  if (Index < 0 || Index > n || TemplateCol < -1 || TemplateCol >= n) throw EWordloomError(kInvalidIndex);
  // EndModify is called even when BeginModify refuses, so the two calls stay paired.
  if (!BeginModify()) return EndModify();
  const int item = FModifyItemNo;
  std::vector<char> marked(static_cast<size_t>(rc), 0);
  if (Index < n) {
    // Blocks that start left of the insertion point and reach it widen over the new columns.
    for (int r = rc - 1; r >= 0;) {
      // GetCoveringCell gives the block's own slot in cr and cc. Going on from cr - 1 visits a
      // block once, however many rows it has: one at row 1 with RowSpan 3 is met at row 3, and the
      // walk continues at row 0. Without this its ColSpan would grow once per row.
      int cr, cc;
      TWLTableCellData* cell = GetCoveringCell(r, Index, cr, cc);
      if (!cell) break;
      // A block that starts exactly at Index just moves right. With Index 2 and Count 2, a block
      // at column 1 with ColSpan 3 becomes 5 wide and its rows are marked.
      if (cc < Index) {
        RecordSpan(*this, item, true, cr, cc, cell->ColSpan);
        cell->ColSpan += Count;
        for (int k = cr; k < cr + cell->RowSpan; ++k) marked[static_cast<size_t>(k)] = 1;
      }
      r = cr - 1;
    }
  }
  for (int r = 0; r < rc;) {
    if (marked[static_cast<size_t>(r)]) {
      // The widened block covers these slots, so they stay null. Their order does not matter, and
      // one record describes the whole strip.
      for (int k = 0; k < Count; ++k) Raw::InsertSlot(*this, r, Index, nullptr);
      auto rec = NewRecord<TWLUndoInsertEmptyCell>(item);
      rec->Row = r;
      rec->Col = Index;
      rec->ColCount = Count;
      rec->RowCount = 1;
      Raw::Record(*this, std::move(rec));
      ++r;
      continue;
    }
    // Read before any slot is inserted in this row: from then on a TemplateCol at or right of
    // Index would name another slot. It is null where the template column is covered by a block,
    // and the row then keeps plain cells.
    TWLTableCellData* tmpl = TemplateCol >= 0 ? Rows[r][TemplateCol] : nullptr;
    for (int k = 0; k < Count; ++k) {
      Raw::InsertSlot(*this, r, Index + k, Raw::NewCell(&Rows[r]));
      auto rec = NewRecord<TWLUndoInsertTableCell>(item);
      rec->Row = r;
      rec->Col = Index + k;
      Raw::Record(*this, std::move(rec));
    }
    if (!tmpl) {
      ++r;
      continue;
    }
    // The new cells span the template's rows, but never into a row a widened block covers.
    int span = 1;
    while (span < tmpl->RowSpan && r + span < rc && !marked[static_cast<size_t>(r + span)]) ++span;
    // With a template of RowSpan 3 at row 0 and row 1 marked, span stays 1. Row 2 then finds a
    // covered template slot and gets plain cells.
    for (int k = 0; k < Count; ++k) {
      CopyCellProperties(r, Index + k, *tmpl, true, 1, tmpl->ColSpan);
      if (span > 1) {
        // A new cell has span 1, which is the value to go back to.
        RecordSpan(*this, item, false, r, Index + k, 1);
        Rows[r][Index + k]->RowSpan = span;
      }
    }
    if (span > 1) {
      // The rows below need their Count slots as well, or they would be shorter than the others.
      // They are null because the new cells above cover them.
      for (int rr = r + 1; rr < r + span; ++rr)
        for (int k = 0; k < Count; ++k) Raw::InsertSlot(*this, rr, Index, nullptr);
      auto rec = NewRecord<TWLUndoInsertEmptyCell>(item);
      rec->Row = r + 1;
      rec->Col = Index;
      rec->ColCount = Count;
      rec->RowCount = span - 1;
      Raw::Record(*this, std::move(rec));
    }
    // Rows under the new spans already have their slots; visiting them again would insert a second
    // set.
    r += span;
  }
  EndModify();
  // The last two arguments are distances from the first cell, not end indices.
  if (Select) SelectRange(0, Index, rc - 1, Count - 1);
}

// Unlike the column case, whole rows of fresh cells go in first. Afterwards the cells that lie
// under a heightened block are taken out again, and the others take over the template's
// properties.
void TWLTableItemInfo::AddRowsAt(int Index, int Count, bool Select, int TemplateRow) {
  const int n = ColCount(), rc = RowCount();
  if (IsEmpty() || Count < 1) return;
  if (Index < 0 || Index > rc || TemplateRow < -1 || TemplateRow >= rc) throw EWordloomError(kInvalidIndex);
  if (!BeginModify()) return EndModify();
  const int item = FModifyItemNo;
  std::vector<char> marked(static_cast<size_t>(n), 0);
  if (Index < rc) {
    for (int c = n - 1; c >= 0;) {
      int cr, cc;
      TWLTableCellData* cell = GetCoveringCell(Index, c, cr, cc);
      if (!cell) break;
      if (cr < Index) {
        // These blocks start above Index, so the recorded row stays right after the new rows are
        // in.
        RecordSpan(*this, item, false, cr, cc, cell->RowSpan);
        cell->RowSpan += Count;
        for (int k = cc; k < cc + cell->ColSpan; ++k) marked[static_cast<size_t>(k)] = 1;
      }
      c = cc - 1;
    }
  }
  Raw::InsertFreshRows(*this, Index, Count);
  {
    auto rec = NewRecord<TWLUndoInsertTableRows>(item);
    rec->Row = Index;
    rec->Count = Count;
    Raw::Record(*this, std::move(rec));
  }
  // The template moves down with the rows at and below Index: with Index 2 and Count 3, template
  // row 2 is now row 5. A value of -1 is below any Index and stays.
  if (TemplateRow >= Index) TemplateRow += Count;
  for (int c = 0; c < n;) {
    if (marked[static_cast<size_t>(c)]) {
      // Neighbouring marked columns are handled as one run, so that one record covers the
      // rectangle. The cells TakeCell returns are not kept and are freed here.
      int w = 1;
      while (c + w < n && marked[static_cast<size_t>(c + w)]) ++w;
      for (int r = Index; r < Index + Count; ++r)
        for (int k = c; k < c + w; ++k) Raw::TakeCell(*this, r, k, nullptr);
      auto rec = NewRecord<TWLUndoFreeEmptyCell>(item);
      rec->Row = Index;
      rec->Col = c;
      rec->ColCount = w;
      rec->RowCount = Count;
      Raw::Record(*this, std::move(rec));
      c += w;
      continue;
    }
    TWLTableCellData* tmpl = TemplateRow >= 0 ? Rows[TemplateRow][c] : nullptr;
    // The slot is covered in the template row, or there is no template: the fresh cells stay as
    // they are.
    if (!tmpl) {
      ++c;
      continue;
    }
    int span = 1;
    while (span < tmpl->ColSpan && c + span < n && !marked[static_cast<size_t>(c + span)]) ++span;
    // Each new row gets its own block of span columns. The span stops before a marked column,
    // whose slots belong to a heightened block.
    for (int r = Index; r < Index + Count; ++r) {
      CopyCellProperties(r, c, *tmpl, true, tmpl->RowSpan, 1);
      if (span > 1) {
        TWLTableEditOps::SpreadOverEmptyCells(*this, r, c, span);
        auto rec = NewRecord<TWLUndoSpreadOverEmptyCells>(item);
        rec->Spread = false;
        rec->Row = r;
        rec->Col = c;
        Raw::Record(*this, std::move(rec));
      }
    }
    c += span;
  }
  EndModify();
  if (Select) SelectRange(Index, 0, Count - 1, n - 1);
}

void TWLTableItemInfo::AddColumnsLeftOfSelection(int Count) {
  int top, left, rc, cc;
  // Without a selection nothing is inserted; the beep needs a main document that is an editor.
  if (!SelectionRectangle(true, top, left, rc, cc)) {
    if (auto* ed = dynamic_cast<TWLEditWLData*>(Rows.MainDocument)) ed->Beep();
    return;
  }
  // The first selected column is both the insertion point and the template.
  AddColumnsAt(left, Count, true, left);
}

void TWLTableItemInfo::AddColumnsRightOfSelection(int Count) {
  int top, left, rc, cc;
  if (!SelectionRectangle(true, top, left, rc, cc)) {
    if (auto* ed = dynamic_cast<TWLEditWLData*>(Rows.MainDocument)) ed->Beep();
    return;
  }
  // The index is one past the selection and may equal the column count. The template is the last
  // selected column, left of the insertion point.
  AddColumnsAt(left + cc, Count, true, left + cc - 1);
}

void TWLTableItemInfo::AddRowsAboveSelection(int Count) {
  int top, left, rc, cc;
  if (!SelectionRectangle(true, top, left, rc, cc)) {
    if (auto* ed = dynamic_cast<TWLEditWLData*>(Rows.MainDocument)) ed->Beep();
    return;
  }
  // The first selected row serves as template, and AddRowsAt follows it when it moves down.
  AddRowsAt(top, Count, true, top);
}

void TWLTableItemInfo::AddRowsBelowSelection(int Count) {
  int top, left, rc, cc;
  if (!SelectionRectangle(true, top, left, rc, cc)) {
    if (auto* ed = dynamic_cast<TWLEditWLData*>(Rows.MainDocument)) ed->Beep();
    return;
  }
  // Inserts after the last selected row and copies from it.
  AddRowsAt(top + rc, Count, true, top + rc - 1);
}

// ---------------------------------------------------------------- deleting

namespace {
// Where the cell editor opens after rows or columns went: the edited cell moved by the
// deletion, or the first slot of the deleted range, clamped to what is left.
void Reopen(TWLTableItemInfo& T, int EditRow, int EditCol, bool WasEditing, int First, int Count, bool Rows) {
  if (!T.OnReopenInplaceEditor || !(T.Options & wltoEditing) || T.IsEmpty()) return;
  int r = Rows ? First : 0, c = Rows ? 0 : First;
  if (WasEditing) {
    r = EditRow;
    c = EditCol;
    // p refers to the coordinate the deletion affects; the other one is kept. With rows 3 and 4
    // deleted, an edited row 6 becomes 4, row 4 becomes 3 and row 1 stays.
    int& p = Rows ? r : c;
    if (p >= First + Count) p -= Count;
    else if (p >= First) p = First;
  }
  // The upper bounds need at least one row and one column, which the IsEmpty test above ensures.
  r = std::clamp(r, 0, T.RowCount() - 1);
  c = std::clamp(c, 0, T.ColCount() - 1);
  int cr, cc;
  // The slot may be covered by a block, so the editor is opened on the cell that owns it.
  if (T.GetCoveringCell(r, c, cr, cc)) T.OnReopenInplaceEditor(cr, cc);
}
}  // namespace

// The order matters: blocks reaching below the range are split, blocks from above are shortened,
// and then the rows are taken out. By that time no block crosses the edges of the range.
void TWLTableItemInfo::RemoveRowsAt(int FirstRow, int Count, bool DecreaseHeights) {
  const int n = ColCount(), rc = RowCount();
  if (IsEmpty()) return;
  if (FirstRow < 0 || FirstRow >= rc || Count < 1) throw EWordloomError(kInvalidIndex);
  // A Count beyond the last row is cut, whereas a FirstRow outside the table throws.
  Count = std::min(Count, rc - FirstRow);
  // Kept for Reopen, because both fields are set to -1 before it runs.
  const int editRow = EditedRow, editCol = EditedCol;
  const bool editing = EditedRow >= 0;
  if (!BeginModify()) return EndModify();
  const int item = FModifyItemNo, e = FirstRow + Count - 1;
  // Blocks that start inside the range and reach below it keep their lower part.
  if (e + 1 < rc)
    for (int c = n - 1; c >= 0;) {
      int cr, cc;
      TWLTableCellData* cell = GetCoveringCell(e, c, cr, cc);
      if (!cell) break;
      // With rows 1 and 2 deleted, e is 2. A block at row 2 with RowSpan 3 covers rows 2 to 4 and
      // is split at row 3, so a cell remains for rows 3 and 4.
      if (cr >= FirstRow && cr + cell->RowSpan - 1 > e) {
        auto rec = NewRecord<TWLUndoCellSpitHorz>(item);
        rec->Split = false;
        rec->Row = cr;
        rec->Col = cc;
        rec->SplitRow = e + 1;
        // Read before SplitHorz, which may lower it when DecreaseHeights is set.
        rec->OldBestHeight = cell->BestHeight;
        rec->Decrease = DecreaseHeights;
        TWLTableEditOps::SplitHorz(*this, cr, cc, e + 1, DecreaseHeights);
        Raw::Record(*this, std::move(rec));
      }
      c = cc - 1;
    }
  // Blocks that start above lose the deleted rows.
  for (int c = n - 1; c >= 0;) {
    int cr, cc;
    TWLTableCellData* cell = GetCoveringCell(FirstRow, c, cr, cc);
    if (!cell) break;
    if (cr < FirstRow) {
      const int old = cell->RowSpan;
      // With rows 2 and 3 deleted, a block at row 0 with RowSpan 6 ends below the range and keeps
      // 6 - 2 = 4 rows. With RowSpan 3 it ends inside and keeps 2 - 0 = 2.
      const int span = cr + old - 1 > e ? old - Count : FirstRow - cr;
      // The height shrinks with the span in whole numbers: 90 over 6 rows becomes 4 * 90 / 6 = 60
      // over 4.
      if (DecreaseHeights) SetCellProperty(cr, cc, "BestHeight", span * cell->BestHeight / old);
      RecordSpan(*this, item, false, cr, cc, old);
      cell->RowSpan = span;
    }
    c = cc - 1;
  }
  auto rec = NewRecord<TWLUndoDeleteRows>(item);
  rec->Restore = true;
  rec->Row = FirstRow;
  rec->Count = Count;
  // The rows move into the record, which owns them from here on and is passed as their holder.
  rec->Rows = Raw::TakeRows(*this, FirstRow, Count, rec.get());
  Raw::Record(*this, std::move(rec));
  EditedRow = EditedCol = -1;
  EndModify();
  if (RowCount() > 0) Reopen(*this, editRow, editCol, editing, FirstRow, Count, true);
}

// Follows the same steps as RemoveRowsAt, with columns for rows.
void TWLTableItemInfo::RemoveColumnsAt(int FirstCol, int Count, bool DecreaseWidths) {
  const int n = ColCount(), rc = RowCount();
  if (IsEmpty()) return;
  if (FirstCol < 0 || FirstCol >= n || Count < 1) throw EWordloomError(kInvalidIndex);
  Count = std::min(Count, n - FirstCol);
  const int editRow = EditedRow, editCol = EditedCol;
  const bool editing = EditedRow >= 0;
  if (!BeginModify()) return EndModify();
  const int item = FModifyItemNo, e = FirstCol + Count - 1;
  if (e + 1 < n)
    for (int r = rc - 1; r >= 0;) {
      int cr, cc;
      TWLTableCellData* cell = GetCoveringCell(r, e, cr, cc);
      if (!cell) break;
      // A block that starts inside the range and reaches past e is split there, so that its right
      // part survives the deletion.
      if (cc >= FirstCol && cc + cell->ColSpan - 1 > e) {
        auto rec = NewRecord<TWLUndoCellSpitVert>(item);
        rec->Split = false;
        rec->Row = cr;
        rec->Col = cc;
        rec->SplitCol = e + 1;
        rec->OldBestWidth = cell->BestWidth;
        rec->Decrease = DecreaseWidths;
        TWLTableEditOps::SplitVert(*this, cr, cc, e + 1, DecreaseWidths);
        Raw::Record(*this, std::move(rec));
      }
      r = cr - 1;
    }
  for (int r = rc - 1; r >= 0;) {
    int cr, cc;
    TWLTableCellData* cell = GetCoveringCell(r, FirstCol, cr, cc);
    if (!cell) break;
    if (cc < FirstCol) {
      const int old = cell->ColSpan;
      const int span = cc + old - 1 > e ? old - Count : FirstCol - cc;
      // Percent widths are negative and scale the same way: -50 over 4 columns becomes -25 over 2.
      if (DecreaseWidths) SetCellProperty(cr, cc, "BestWidth", span * cell->BestWidth / old);
      RecordSpan(*this, item, true, cr, cc, old);
      cell->ColSpan = span;
    }
    r = cr - 1;
  }
  auto rec = NewRecord<TWLUndoDeleteCols>(item);
  rec->Restore = true;
  rec->Col = FirstCol;
  rec->Count = Count;
  rec->Cells = TWLTableEditOps::TakeColumns(*this, FirstCol, Count, rec.get());
  Raw::Record(*this, std::move(rec));
  EditedRow = EditedCol = -1;
  EndModify();
  if (ColCount() > 0) Reopen(*this, editRow, editCol, editing, FirstCol, Count, false);
}

void TWLTableItemInfo::RemoveSelectedRows() {
  int top, left, rc, cc;
  if (!SelectionRectangle(true, top, left, rc, cc)) return;
  RemoveRowsAt(top, rc, true);
}

void TWLTableItemInfo::RemoveSelectedColumns() {
  int top, left, rc, cc;
  if (!SelectionRectangle(true, top, left, rc, cc)) return;
  RemoveColumnsAt(left, cc, true);
}

void TWLTableItemInfo::RemoveRowsWithoutCells() {
  if (IsEmpty()) return;
  if (!BeginModify()) return EndModify();
  // Going upwards, a removal does not shift the rows still to be looked at. The outer BeginModify
  // keeps all removals in one change.
  for (int r = RowCount() - 1; r >= 0; --r) {
    bool any = false;
    for (int c = 0; c < ColCount() && !any; ++c) any = Rows[r][c] != nullptr;
    // A row without cells lies wholly under blocks from above. RemoveRowsAt shortens them, and
    // false leaves their BestHeight alone.
    if (!any) RemoveRowsAt(r, 1, false);
  }
  EndModify();
}

void TWLTableItemInfo::RemoveColumnsWithoutCells() {
  if (IsEmpty()) return;
  if (!BeginModify()) return EndModify();
  // From right to left for the same reason; the row and column counts are read anew after each
  // removal.
  for (int c = ColCount() - 1; c >= 0; --c) {
    bool any = false;
    for (int r = 0; r < RowCount() && !any; ++r) any = Rows[r][c] != nullptr;
    if (!any) RemoveColumnsAt(c, 1, false);
  }
  EndModify();
}
