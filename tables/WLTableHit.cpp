// Hit testing of the laid-out grid: columns and rows under a coordinate, the cell under a
// point, and insertion indices in the sorted edge lists.
#include <algorithm>

#include "layout/WLSelection.h"
#include "tables/WLTable.h"

namespace {
int SpanAt(const std::vector<int>& starts, const std::vector<int>& sizes, int v) {
  for (size_t i = 0; i < starts.size() && i < sizes.size(); ++i)
    if (starts[i] <= v && v <= starts[i] + sizes[i]) return static_cast<int>(i);
  return -1;
}

bool Inside(const TWLTableCellData& c, int x, int y) {
  return x > c.CellLeft && x < c.CellLeft + c.CellWidth - 1 && y > c.CellTop && y < c.CellTop + c.CellHeight - 1;
}
}  // namespace

int TWLTableItemInfo::ColumnAt(int X) const {
  return SpanAt(FormattingInfo.ColumnLeftList, FormattingInfo.ColumnWidthList, X);
}

int TWLTableItemInfo::RowAt(int Y) const { return SpanAt(FormattingInfo.RowTopList, FormattingInfo.RowHeightList, Y); }

TWLTableCellData* TWLTableItemInfo::CellAtPoint(int X, int Y, int& Row, int& Col) const {
  Row = Col = -1;
  if (TWLTableCellData* last = GetCell(FLastHitRow, FLastHitCol); last && Inside(*last, X, Y)) {
    Row = FLastHitRow;
    Col = FLastHitCol;
    return last;
  }
  // Rows whose top lies above the point, from the lowest up: a spanned cell may start higher.
  const int rows = RowCount();
  int r0 = FindInsertionIndex(FormattingInfo.RowTopList, Y);
  for (int r = std::min(r0, rows - 1); r >= 0; --r)
    for (int c = 0; c < ColCount(); ++c) {
      TWLTableCellData* cell = Rows[r][c];
      if (cell && Inside(*cell, X, Y)) {
        FLastHitRow = Row = r;
        FLastHitCol = Col = c;
        return cell;
      }
    }
  return nullptr;
}

int TWLTableItemInfo::FindInsertionIndex(const std::vector<int>& Sorted, int Coordinate) {
  if (Sorted.empty()) return -1;
  if (Coordinate >= Sorted.back()) return static_cast<int>(Sorted.size()) - 1;
  // The last entry whose value is below the coordinate.
  auto it = std::lower_bound(Sorted.begin(), Sorted.end(), Coordinate);
  return static_cast<int>(it - Sorted.begin()) - 1;
}

// ---------------------------------------------------------------- text selection in cells

void TWLTableItemInfo::ClearCellSelections() {
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < ColCount(); ++c)
      if (TWLTableCellData* cell = Rows[r][c]) ClearSelectionRaw(*cell);
}

// Places (Anchor) or moves the end of the selection in the cell being selected to the point
// (table coordinates). False when nothing changed.
bool TWLTableItemInfo::ExtendCellSelection(int X, int Y, bool Anchor, TCustomWLData* Document) {
  TWLTableCellData* cell = GetCell(FSelectRow, FSelectCol);
  if (!cell) return false;
  TWLCanvas* canvas = cell->GetCanvas();
  if (!canvas || cell->DrawItemList.Count() == 0) return false;
  int d, p;
  if (!NearestDrawPosition(*cell, *canvas, X - cell->CellLeft, Y - cell->CellTop - ContentOffsetY(*cell), false, d, p))
    return false;
  const int a = cell->AnchorDrawItem, ao = cell->AnchorOffset, f = cell->FocusDrawItem, fo = cell->FocusOffset;
  if (Anchor || cell->AnchorDrawItem < 0) SetDrawSelection(*cell, d, p, d, p);
  else SetDrawSelection(*cell, cell->AnchorDrawItem, cell->AnchorOffset, d, p);
  const bool changed =
      a != cell->AnchorDrawItem || ao != cell->AnchorOffset || f != cell->FocusDrawItem || fo != cell->FocusOffset;
  if (changed)
    if (auto* main = dynamic_cast<TCustomWLFormattedData*>(Document)) main->InvalidateAll();
  return changed;
}

void TWLTableItemInfo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y, TCustomWLData* Document,
                                 int /*ItemNo*/) {
  if (Button != mbLeft) return;
  int r, c;
  TWLTableCellData* cell = CellAtPoint(X, Y, r, c);
  const bool extend = (Shift & ssShift) && cell && r == FSelectRow && c == FSelectCol;
  if (!extend) ClearCellSelections();
  FSelectRow = cell ? r : -1;
  FSelectCol = cell ? c : -1;
  if (cell) ExtendCellSelection(X, Y, !extend, Document);
}

bool TWLTableItemInfo::MouseMove(TShiftState Shift, int X, int Y, TCustomWLData* Document, int /*ItemNo*/) {
  if (FSelectRow < 0 || !(Shift & ssLeft)) return false;
  ExtendCellSelection(X, Y, false, Document);
  return true;
}

void TWLTableItemInfo::MouseUp(TMouseButton Button, TShiftState /*Shift*/, int X, int Y, TCustomWLData* Document,
                               int /*ItemNo*/) {
  if (Button != mbLeft || FSelectRow < 0) return;
  ExtendCellSelection(X, Y, false, Document);
}

void TWLTableItemInfo::ReleaseCurrent(TCustomWLData* /*Document*/, int /*ItemNo*/) {
  ClearCellSelections();
  FSelectRow = FSelectCol = -1;
}
