/*
 * Changes spans, contents and best sizes in the slot grid, mostly as pairs of a change and its way
 * back. A block is held by the slot at its top left corner, and the other slots it covers are
 * null. DoMerge and DoUnmerge write the old state to a record that UndoMerge and UndoUnmerge read,
 * while the joins get the old size as a parameter. Cells enter and leave slots through
 * TWLTableEditRaw, which keeps their links right. A way back expects the grid just as its
 * counterpart left it, because positions and spans are applied unchecked.
 */
#include "tables/WLTableEditOps.h"

#include <algorithm>

#include "engine/WLItem.h"
#include "platform/WLGraphic.h"
#include "tables/WLTableEditRaw.h"
#include "tables/WLTableUndo.h"

using Raw = TWLTableEditRaw;

namespace {
// For callers that need a real cell: a slot covered by a merged block throws instead of giving
// null.
TWLTableCellData& Need(TWLTableItemInfo& T, int Row, int Col) {
  TWLTableCellData* c = T.GetCell(Row, Col);
  if (!c) throw EWordloomError("Invalid row or column index");
  return *c;
}

// Tables inside moved items belong to their new cell.
void Rehome(TWLTableCellData& Cell, int First) {
  for (int i = First; i < Cell.ItemCount(); ++i)
    if (auto* inner = dynamic_cast<TWLTableItemInfo*>(Cell.GetItem(i))) inner->SetMainDocument(&Cell);
}
}  // namespace

// Old receives a copy before the picture is replaced, and Picture ends up empty. Calling again
// with Old as the new picture reverses the swap.
void TWLTableEditOps::SwapBackground(TWLTableItemInfo& T, int Row, int Col, std::unique_ptr<TWLGraphic>& Picture,
                                     std::unique_ptr<TWLGraphic>& Old) {
  if (Row < 0) {
    const TWLGraphic* g = T.GetBackgroundImage();
    Old = g ? g->Clone() : nullptr;
    T.SetBackgroundImage(std::move(Picture));
  } else {
    TWLTableCellData& c = Need(T, Row, Col);
    const TWLGraphic* g = c.GetBackgroundImage();
    Old = g ? g->Clone() : nullptr;
    c.SetBackgroundImage(std::move(Picture));
  }
  Picture.reset();
  Raw::Touched(T);
}

void TWLTableEditOps::SpreadOverEmptyCells(TWLTableItemInfo& T, int Row, int Col, int ColSpan) {
  TWLTableCellData& c = Need(T, Row, Col);
  // The returned cells are dropped at once and their content with them, so the caller must make
  // sure that they are empty.
  for (int k = 1; k < ColSpan; ++k) Raw::TakeCell(T, Row, Col + k, nullptr);
  c.ColSpan = ColSpan;
  Raw::Touched(T);
}

void TWLTableEditOps::UnspreadCells(TWLTableItemInfo& T, int Row, int Col) {
  TWLTableCellData& c = Need(T, Row, Col);
  for (int k = 1; k < c.ColSpan; ++k) Raw::PutCell(T, Row, Col + k, Raw::NewCell(&T.Rows[Row]));
  c.ColSpan = 1;
  Raw::Touched(T);
}

// SplitRow must lie inside the block, below its first row. A block at row 2 with RowSpan 4, cut at
// 3, keeps 1 row and gives 3 to the new cell; a BestHeight of 80 becomes 60 there and, with
// Decrease, 20 here. The items all stay in the upper cell.
void TWLTableEditOps::SplitHorz(TWLTableItemInfo& T, int Row, int Col, int SplitRow, bool Decrease) {
  TWLTableCellData& c = Need(T, Row, Col);
  const int span = c.RowSpan, rest = Row + span - SplitRow, keep = SplitRow - Row;
  CellPtr n = Raw::NewCell(&T.Rows[SplitRow]);
  n->AssignProperties(c);
  n->ColSpan = c.ColSpan;
  n->RowSpan = rest;
  n->BestWidth = c.BestWidth;
  n->BestHeight = c.BestHeight * rest / span;
  if (Decrease) c.BestHeight = c.BestHeight * keep / span;
  c.RowSpan = keep;
  Raw::PutCell(T, SplitRow, Col, std::move(n));
}

// The old height is passed in because it can't be computed back: the division in SplitHorz rounds,
// and the upper part was reduced just with Decrease. The lower cell is destroyed on return.
void TWLTableEditOps::JoinHorz(TWLTableItemInfo& T, int Row, int Col, int SplitRow, int OldBestHeight) {
  TWLTableCellData& c = Need(T, Row, Col);
  CellPtr lower = Raw::TakeCell(T, SplitRow, Col, nullptr);
  if (lower) c.RowSpan += lower->RowSpan;
  c.BestHeight = OldBestHeight;
  Raw::Touched(T);
}

// The column counterpart of SplitHorz. The shares work for negative (percent) widths too: -60 cut
// 1 to 2 gives -40 to the new cell.
void TWLTableEditOps::SplitVert(TWLTableItemInfo& T, int Row, int Col, int SplitCol, bool Decrease) {
  TWLTableCellData& c = Need(T, Row, Col);
  const int span = c.ColSpan, rest = Col + span - SplitCol, keep = SplitCol - Col;
  CellPtr n = Raw::NewCell(&T.Rows[Row]);
  n->AssignProperties(c);
  n->RowSpan = c.RowSpan;
  n->ColSpan = rest;
  n->BestHeight = c.BestHeight;
  n->BestWidth = c.BestWidth * rest / span;
  if (Decrease) c.BestWidth = c.BestWidth * keep / span;
  c.ColSpan = keep;
  Raw::PutCell(T, Row, SplitCol, std::move(n));
}

void TWLTableEditOps::JoinVert(TWLTableItemInfo& T, int Row, int Col, int SplitCol, int OldBestWidth) {
  TWLTableCellData& c = Need(T, Row, Col);
  CellPtr right = Raw::TakeCell(T, Row, SplitCol, nullptr);
  if (right) c.ColSpan += right->ColSpan;
  c.BestWidth = OldBestWidth;
  Raw::Touched(T);
}

std::vector<TWLTableEditOps::CellPtr> TWLTableEditOps::TakeColumns(TWLTableItemInfo& T, int Col, int Count,
                                                                   const void* Holder) {
  std::vector<CellPtr> out;
  for (int r = 0; r < T.RowCount(); ++r)
    for (int c = Col + Count - 1; c >= Col; --c) out.push_back(Raw::EraseSlot(T, r, c, Holder));
  return out;
}

void TWLTableEditOps::PutColumns(TWLTableItemInfo& T, int Col, int Count, std::vector<CellPtr>& Cells) {
  for (int r = 0; r < T.RowCount(); ++r)
    for (int k = 0; k < Count; ++k)
      Raw::InsertSlot(T, r, Col + k,
                      std::move(Cells[static_cast<size_t>(r) * Count + static_cast<size_t>(Count - 1 - k)]));
  Cells.clear();
}

// Adds up each row and takes the largest sum: 50 + 70 against 100 gives 120. Negative widths are
// percents; one such row makes the result a percent, and the positive widths are then ignored.
int TWLTableEditOps::CombinedBestWidth(const TWLTableItemInfo& T, int Row, int Col, int RowCount, int ColCount) {
  int best = 0, percent = 0;
  bool hasPercent = false;
  for (int r = Row; r < Row + RowCount; ++r) {
    int pos = 0, neg = 0;
    bool rowPercent = false;
    for (int c = Col; c < Col + ColCount; ++c)
      if (const TWLTableCellData* cell = T.Rows[r][c]) {
        if (cell->BestWidth > 0) pos += cell->BestWidth;
        else if (cell->BestWidth < 0) neg += cell->BestWidth, rowPercent = true;
      }
    if (rowPercent) {
      if (!hasPercent || neg < percent) percent = neg;
      hasPercent = true;
    } else {
      best = std::max(best, pos);
    }
  }
  return hasPercent ? percent : best;
}

void TWLTableEditOps::DoMerge(TWLTableItemInfo& T, int Row, int Col, int RowCount, int ColCount,
                              TWLUndoMerge& Record) {
  TWLTableCellData& corner = Need(T, Row, Col);
  Record.Unmerge = true;
  Record.Row = Row;
  Record.Col = Col;
  Record.OldColSpan = corner.ColSpan;
  Record.OldRowSpan = corner.RowSpan;
  Record.NewColSpan = ColCount;
  Record.NewRowSpan = RowCount;
  Record.OldBestWidth = corner.BestWidth;
  Record.OldItemCount = corner.ItemCount();
  Record.Items.clear();
  Record.DroppedEmpty = false;
  // Must come before the loop, which removes the cells whose widths are added up here.
  corner.BestWidth = CombinedBestWidth(T, Row, Col, RowCount, ColCount);
  for (int r = Row; r < Row + RowCount; ++r)
    for (int c = Col; c < Col + ColCount; ++c) {
      if (r == Row && c == Col) continue;
      TWLTableCellData* cell = T.Rows[r][c];
      if (!cell) continue;
      // The removed cell goes into the record with its own spans, so a block merged earlier comes
      // back as it was.
      TWLUndoMergeItem item;
      item.Row = r;
      item.Col = c;
      // The paragraph of an empty cell is not moved; it stays with the cell in the record.
      if (!cell->IsEmptyCell()) {
        item.ItemCount = cell->ItemCount();
        // An empty merged cell takes the content in place of its empty paragraph.
        if (corner.IsEmptyCell() && Record.OldItemCount == 1 && !Record.DroppedEmpty) {
          corner.DeleteItems(0, 1);
          Record.DroppedEmpty = true;
        }
        const int at = corner.ItemCount();
        corner.InsertItemsAsIs(at, cell->ExtractItems(0, item.ItemCount));
        Rehome(corner, at);
      }
      item.Cell = Raw::TakeCell(T, r, c, &Record);
      Record.Items.push_back(std::move(item));
    }
  corner.RowSpan = RowCount;
  corner.ColSpan = ColCount;
  Raw::Touched(T);
}

void TWLTableEditOps::UndoMerge(TWLTableItemInfo& T, TWLUndoMerge& Record) {
  TWLTableCellData& corner = Need(T, Record.Row, Record.Col);
  // Last merged, first restored, because each cell's items were appended at the end. With 1 own
  // item, then 2 and 3 merged in, the last cell takes back the final 3 and the one before it the 2
  // ahead of them.
  for (auto it = Record.Items.rbegin(); it != Record.Items.rend(); ++it) {
    if (it->ItemCount > 0) {
      const int n = std::min(it->ItemCount, corner.ItemCount());
      it->Cell->InsertItemsAsIs(0, corner.ExtractItems(corner.ItemCount() - n, n));
      Rehome(*it->Cell, 0);
    }
    Raw::PutCell(T, it->Row, it->Col, std::move(it->Cell));
  }
  Record.Items.clear();
  // The paragraph deleted by DoMerge was not kept, so a new empty one is made.
  if (Record.DroppedEmpty) {
    if (corner.ItemCount() > 0) corner.DeleteItems(0, corner.ItemCount());
    corner.AppendText("", 0, 0);
    Record.DroppedEmpty = false;
  }
  if (corner.ItemCount() > Record.OldItemCount)
    corner.DeleteItems(Record.OldItemCount, corner.ItemCount() - Record.OldItemCount);
  corner.ColSpan = Record.OldColSpan;
  corner.RowSpan = Record.OldRowSpan;
  corner.BestWidth = Record.OldBestWidth;
  Raw::Touched(T);
}

// Unmerges rows first, then columns. The new cells below keep the full ColSpan, so that the second
// step can split each of them in turn. The items stay in the corner cell.
void TWLTableEditOps::DoUnmerge(TWLTableItemInfo& T, int Row, int Col, bool Rows, bool Cols, TWLUndoUnmerge& Record) {
  TWLTableCellData& c = Need(T, Row, Col);
  Record.Merge = true;
  Record.Row = Row;
  Record.Col = Col;
  Record.OldColSpan = c.ColSpan;
  Record.OldRowSpan = c.RowSpan;
  Record.UnmergeRows = Rows && c.RowSpan > 1;
  Record.UnmergeCols = Cols && c.ColSpan > 1;
  Record.OldBestWidth = c.BestWidth;
  Record.OldBestHeight = c.BestHeight;
  if (Record.UnmergeRows) {
    const int h = c.BestHeight / c.RowSpan;
    for (int r = Row + 1; r < Row + c.RowSpan; ++r) {
      CellPtr n = Raw::NewCell(&T.Rows[r]);
      n->AssignProperties(c);
      n->BestWidth = c.BestWidth;
      n->BestHeight = h;
      n->ColSpan = c.ColSpan;
      Raw::PutCell(T, r, Col, std::move(n));
    }
    c.RowSpan = 1;
    c.BestHeight = h;
  }
  if (Record.UnmergeCols) {
    int w = c.BestWidth / c.ColSpan;
    // Keeps a small width from vanishing in the division: 2 over 3 columns gives 1, and -2 gives
    // -1, still a percent.
    if (w == 0 && c.BestWidth != 0) w = c.BestWidth > 0 ? 1 : -1;
    // Every row part of the block (one per row when rows were unmerged too).
    for (int r = Row; r < Row + c.RowSpan || (Record.UnmergeRows && r < Row + Record.OldRowSpan); ++r) {
      TWLTableCellData* part = T.Rows[r][Col];
      if (!part) continue;
      const int span = part->ColSpan, rows = part->RowSpan;
      for (int k = 1; k < span; ++k) {
        CellPtr n = Raw::NewCell(&T.Rows[r]);
        n->AssignProperties(*part);
        n->BestHeight = part->BestHeight;
        n->BestWidth = w;
        n->RowSpan = rows;
        Raw::PutCell(T, r, Col + k, std::move(n));
      }
      part->ColSpan = 1;
      part->BestWidth = w;
      // Rows are still merged, so this single part covers them all and there is no other to split.
      if (!Record.UnmergeRows) break;
    }
  }
  Raw::Touched(T);
}

// Empties every slot of the old block but the corner, then restores the spans. Slots that are null
// already do no harm, and the cells taken out are freed with their content.
void TWLTableEditOps::UndoUnmerge(TWLTableItemInfo& T, const TWLUndoUnmerge& Record) {
  TWLTableCellData& c = Need(T, Record.Row, Record.Col);
  for (int r = Record.Row; r < Record.Row + Record.OldRowSpan; ++r)
    for (int k = Record.Col; k < Record.Col + Record.OldColSpan; ++k)
      if (r != Record.Row || k != Record.Col) Raw::TakeCell(T, r, k, nullptr);
  c.ColSpan = Record.OldColSpan;
  c.RowSpan = Record.OldRowSpan;
  c.BestWidth = Record.OldBestWidth;
  c.BestHeight = Record.OldBestHeight;
  Raw::Touched(T);
}
