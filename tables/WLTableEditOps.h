// Compound grid changes shared by the table operations and their undo records (no undo, no
// reformatting here).
#pragma once

#include <memory>
#include <vector>

#include "tables/WLTable.h"

class TWLUndoMerge;
class TWLUndoUnmerge;

struct TWLTableEditOps {
  using CellPtr = std::unique_ptr<TWLTableCellData>;
  // Swaps the background picture of the cell (Row -1: of the table) with Picture; the old one
  // goes to Old.
  static void SwapBackground(TWLTableItemInfo& T, int Row, int Col, std::unique_ptr<TWLGraphic>& Picture,
                             std::unique_ptr<TWLGraphic>& Old);
  // The cell widens over the ColSpan - 1 cells to its right (they are freed).
  static void SpreadOverEmptyCells(TWLTableItemInfo& T, int Row, int Col, int ColSpan);
  // Fresh single cells fill the cell's columns to the right again.
  static void UnspreadCells(TWLTableItemInfo& T, int Row, int Col);
  // The block at (Row, Col) is cut at SplitRow; the lower part becomes a new cell.
  static void SplitHorz(TWLTableItemInfo& T, int Row, int Col, int SplitRow, bool Decrease);
  static void JoinHorz(TWLTableItemInfo& T, int Row, int Col, int SplitRow, int OldBestHeight);
  static void SplitVert(TWLTableItemInfo& T, int Row, int Col, int SplitCol, bool Decrease);
  static void JoinVert(TWLTableItemInfo& T, int Row, int Col, int SplitCol, int OldBestWidth);
  // Columns out of the grid: row by row, right to left.
  static std::vector<CellPtr> TakeColumns(TWLTableItemInfo& T, int Col, int Count, const void* Holder);
  static void PutColumns(TWLTableItemInfo& T, int Col, int Count, std::vector<CellPtr>& Cells);
  // Merges the rectangle into its corner cell, describing the way back in Record.
  static void DoMerge(TWLTableItemInfo& T, int Row, int Col, int RowCount, int ColCount, TWLUndoMerge& Record);
  static void UndoMerge(TWLTableItemInfo& T, TWLUndoMerge& Record);
  static void DoUnmerge(TWLTableItemInfo& T, int Row, int Col, bool Rows, bool Cols, TWLUndoUnmerge& Record);
  static void UndoUnmerge(TWLTableItemInfo& T, const TWLUndoUnmerge& Record);
  // The combined best width of a rectangle (a percent row total wins).
  static int CombinedBestWidth(const TWLTableItemInfo& T, int Row, int Col, int RowCount, int ColCount);
};
