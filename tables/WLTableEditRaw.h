// The grid changes behind table edits and their undo records, without undo and without
// reformatting. Cells and rows that leave the grid are detached (no parent) until they return.
#pragma once

#include <memory>
#include <vector>

#include "editing/WLUndo.h"
#include "tables/WLTable.h"

struct TWLTableEditRaw {
  using CellPtr = std::unique_ptr<TWLTableCellData>;
  using RowPtr = std::unique_ptr<TWLTableRow>;
  static CellPtr NewCell(TWLTableRow* Row) { return std::make_unique<TWLTableCellData>(Row); }
  static void Touched(TWLTableItemInfo& T);
  static void InsertFreshRows(TWLTableItemInfo& T, int Row, int Count);
  static std::vector<RowPtr> TakeRows(TWLTableItemInfo& T, int Row, int Count, const void* Holder);
  static void PutRows(TWLTableItemInfo& T, int Row, std::vector<RowPtr>& Rows);
  static void InsertSlot(TWLTableItemInfo& T, int Row, int Col, CellPtr Cell);
  static CellPtr EraseSlot(TWLTableItemInfo& T, int Row, int Col, const void* Holder);
  static CellPtr TakeCell(TWLTableItemInfo& T, int Row, int Col, const void* Holder);
  static void PutCell(TWLTableItemInfo& T, int Row, int Col, CellPtr Cell);
  static void Detach(TWLTableCellData& Cell, const void* Holder);
  static void Attach(TWLTableItemInfo& T, TWLTableCellData& Cell, TWLTableRow* Row);
  // Records to the editor's open group, or frees the record (no undo).
  static void Record(TWLTableItemInfo& T, std::unique_ptr<TWLUndoInfo> Record);
};
