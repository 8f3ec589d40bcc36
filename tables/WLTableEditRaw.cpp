/*
 * Moves cells and rows in and out of the table's slots and keeps their links in step. A cell taken
 * out loses its selection mark and is tagged with the holder it is given; on the way back the tag
 * is cleared and the links are set again. InsertSlot and EraseSlot change the length of a single
 * row, so callers must repeat them for every row to keep the grid rectangular. TakeCell and
 * PutCell leave the length alone.
 */
#include "tables/WLTableEditRaw.h"

#include "editing/WLEWLData.h"

void TWLTableEditRaw::Touched(TWLTableItemInfo& T) {
  // The remembered hit position may name another cell, or none, after the grid has changed.
  T.FLastHitRow = T.FLastHitCol = -1;
  T.Changed();
}

void TWLTableEditRaw::Detach(TWLTableCellData& Cell, const void* Holder) {
  Cell.Row = nullptr;
  Cell.UndoHolder = Holder;
  Cell.Selected = false;
}

void TWLTableEditRaw::Attach(TWLTableItemInfo& T, TWLTableCellData& Cell, TWLTableRow* Row) {
  Cell.Row = Row;
  Cell.UndoHolder = nullptr;
  Cell.Selected = false;
  // Tables inside the cell belong to the holding document again.
  for (int i = 0; i < Cell.ItemCount(); ++i)
    if (auto* inner = dynamic_cast<TWLTableItemInfo*>(Cell.GetItem(i))) inner->SetMainDocument(&Cell);
  (void)T;
}

void TWLTableEditRaw::InsertFreshRows(TWLTableItemInfo& T, int Row, int Count) {
  const int n = T.ColCount();
  for (int i = 0; i < Count; ++i) T.Rows.InsertRow(Row + i, n);
  Touched(T);
}

std::vector<TWLTableEditRaw::RowPtr> TWLTableEditRaw::TakeRows(TWLTableItemInfo& T, int Row, int Count,
                                                               const void* Holder) {
  std::vector<RowPtr> out;
  auto& items = T.Rows.Items;
  for (int i = 0; i < Count; ++i) {
    RowPtr r = std::move(items[static_cast<size_t>(Row + i)]);
    // The cells keep their link to the row, which travels with them; just the row's link to the
    // table is cut.
    r->Rows = nullptr;
    for (auto& c : r->Cells)
      if (c) {
        c->UndoHolder = Holder;
        c->Selected = false;
      }
    out.push_back(std::move(r));
  }
  // Erased in one go after the loop, so the indexes used above don't shift.
  items.erase(items.begin() + Row, items.begin() + Row + Count);
  Touched(T);
  return out;
}

void TWLTableEditRaw::PutRows(TWLTableItemInfo& T, int Row, std::vector<RowPtr>& Rows) {
  auto& items = T.Rows.Items;
  for (size_t i = 0; i < Rows.size(); ++i) {
    Rows[i]->Rows = &T.Rows;
    // Null slots stay null, so merged blocks return with their shape.
    for (auto& c : Rows[i]->Cells)
      if (c) Attach(T, *c, Rows[i].get());
  }
  items.insert(items.begin() + Row, std::make_move_iterator(Rows.begin()), std::make_move_iterator(Rows.end()));
  Rows.clear();
  Touched(T);
}

void TWLTableEditRaw::InsertSlot(TWLTableItemInfo& T, int Row, int Col, CellPtr Cell) {
  TWLTableRow& r = T.Rows[Row];
  if (Cell) Attach(T, *Cell, &r);
  r.Cells.insert(r.Cells.begin() + Col, std::move(Cell));
  Touched(T);
}

TWLTableEditRaw::CellPtr TWLTableEditRaw::EraseSlot(TWLTableItemInfo& T, int Row, int Col, const void* Holder) {
  TWLTableRow& r = T.Rows[Row];
  // Moved out first, because erasing the slot would destroy the cell.
  CellPtr c = std::move(r.Cells[static_cast<size_t>(Col)]);
  r.Cells.erase(r.Cells.begin() + Col);
  if (c) Detach(*c, Holder);
  Touched(T);
  return c;
}

TWLTableEditRaw::CellPtr TWLTableEditRaw::TakeCell(TWLTableItemInfo& T, int Row, int Col, const void* Holder) {
  CellPtr c = std::move(T.Rows[Row].Cells[static_cast<size_t>(Col)]);
  if (c) Detach(*c, Holder);
  Touched(T);
  return c;
}

void TWLTableEditRaw::PutCell(TWLTableItemInfo& T, int Row, int Col, CellPtr Cell) {
  TWLTableRow& r = T.Rows[Row];
  if (Cell) Attach(T, *Cell, &r);
  // Destroys a cell still in the slot; take it out first if it is needed.
  r.Cells[static_cast<size_t>(Col)] = std::move(Cell);
  Touched(T);
}

void TWLTableEditRaw::Record(TWLTableItemInfo& T, std::unique_ptr<TWLUndoInfo> Record) {
  TWLEditWLData* ed = T.GetUndoEditor();
  // Without an editor or an undo target the record is freed on return, together with the cells it
  // owns.
  if (ed && ed->GetUndoTargetList()) ed->AddUndoRecord(std::move(Record));
}
