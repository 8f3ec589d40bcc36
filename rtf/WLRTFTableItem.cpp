// Table items made from the tables the RTF import builds.
#include <algorithm>

#include "engine/CWLData.h"
#include "engine/CWLDataRoot.h"
#include "rtf/WLRTFTableModel.h"
#include "tables/WLTable.h"

namespace {

// An unlisted value falls to raised.
TWLTableBorderStyle BorderStyleOf(TWLRTFTableBorderStyle s) {
  switch (s) {
    case wlrtbColor: return wltbColor;
    case wlrtbLoweredColor: return wltbLoweredColor;
    default: return wltbRaisedColor;
  }
}

// Matched by name, so the numeric order of the two enums need not agree; anything else becomes
// top.
TWLCellVAlign VAlignOf(TWLRTFCellVAlign a) {
  return a == wlrvaBottom ? wlcBottom : a == wlrvaMiddle ? wlcMiddle : wlcTop;
}

}  // namespace

// The item is built apart from Target and joins it only at AddItem. Each false return comes before
// the loop that takes the cells' documents, so the caller can still insert them as paragraphs.
bool InsertRTFTableItem(TCustomWLData& Target, TWLRTFTable& T, int ParaNo, bool PageBreakBefore) {
  // The product is widened first: 65536 x 65536 would wrap to 0 in 32 bits and pass. A grid of
  // 1024 x 1024 is exactly the limit and is accepted.
  if (T.RowCount <= 0 || T.ColCount <= 0 || int64_t{T.RowCount} * T.ColCount > kWLRTFMaxTableSlots) return false;
  auto table = std::make_unique<TWLTableItemInfo>(0, 0, &Target);
  // Rows are built slot by slot: covered slots stay nil, so no cell is made only to be freed.
  std::vector<std::unique_ptr<TWLTableRow>> rows;
  rows.reserve(static_cast<size_t>(T.RowCount));
  for (int r = 0; r < T.RowCount; ++r) {
    rows.push_back(std::make_unique<TWLTableRow>(&table->Rows));
    rows.back()->Cells.resize(static_cast<size_t>(T.ColCount));
  }
  for (TWLRTFTableCell& c : T.Cells) {
    // Checked before the values are used as indexes below.
    if (c.Row < 0 || c.Row >= T.RowCount || c.Col < 0 || c.Col >= T.ColCount) return false;
    TWLTableRow& row = *rows[static_cast<size_t>(c.Row)];
    auto cell = std::make_unique<TWLTableCellData>(&row);
    cell->ColSpan = c.ColSpan;
    cell->RowSpan = c.RowSpan;
    cell->Color = c.Color;
    cell->BorderColor = c.BorderColor;
    cell->BorderLightColor = c.BorderLightColor;
    cell->BestWidth = c.BestWidth;
    cell->BestHeight = c.BestHeight;
    cell->VisibleBorders = c.VisibleBorders;
    cell->VAlign = VAlignOf(c.VAlign);
    // A second cell for the same slot would replace the first.
    row.Cells[static_cast<size_t>(c.Col)] = std::move(cell);
  }
  for (auto& row : rows) table->Rows.Items.push_back(std::move(row));
  // Spans were copied as given; a grid they do not fit is rejected here, while the contents are
  // still in T.
  if (!table->CheckInvariants()) return false;

  table->Color = T.Color;
  table->BorderStyle = BorderStyleOf(T.BorderStyle);
  table->CellBorderStyle = BorderStyleOf(T.CellBorderStyle);
  table->BorderColor = T.BorderColor;
  table->BorderLightColor = T.BorderLightColor;
  table->CellBorderColor = T.CellBorderColor;
  table->CellBorderLightColor = T.CellBorderLightColor;
  table->BorderWidth = T.BorderWidth;
  table->CellBorderWidth = T.CellBorderWidth;
  table->CellPadding = T.CellPadding;
  table->CellVSpacing = T.CellVSpacing;
  table->BorderVSpacing = T.BorderVSpacing;
  table->CellHSpacing = T.CellHSpacing;
  table->BorderHSpacing = T.BorderHSpacing;
  table->BestWidth = T.BestWidth;
  table->HeadingRowCount = T.HeadingRowCount;
  if (T.HideGridLines) table->Options |= wltoHideGridLines;

  // The cells' items move in after the grid stands: each cell asks its table for styles and options.
  for (TWLRTFTableCell& c : T.Cells) {
    TWLTableCellData* cell = table->GetCell(c.Row, c.Col);
    if (!cell || !c.Content) continue;
    if (c.Content->ItemCount() == 0) continue;  // a fresh cell holds its empty paragraph already
    // Removes the empty paragraph of the fresh cell, which would otherwise stand before the
    // imported items.
    cell->Clear();
    cell->AppendDocument(*c.Content);
  }
  table->Changed();
  table->ParaNo = ParaNo;
  // The move leaves the local pointer null, so the page break flag has to be set through the
  // returned index.
  int index = Target.AddItem(std::string(), std::move(table));
  if (PageBreakBefore) Target.GetItem(index)->ItemFlags |= wlifPageBreakBefore;
  return true;
}
