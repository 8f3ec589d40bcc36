// Hit testing of the laid-out grid: columns and rows under a coordinate, the cell under a
// point, and insertion indices in the sorted edge lists.
#include <algorithm>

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
