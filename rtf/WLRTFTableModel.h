// A table as the RTF import builds it: the grid of cells with their spans, the cells' documents
// and the table's properties in the table item's terms (pixels, negative percent), turned into a
// table item by InsertRTFTableItem (or by the importer's hook); when no item can be made, the
// cells are inserted as paragraphs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/WLParaInfo.h"
#include "platform/WLBase.h"

class TCustomWLData;
class TWLStandaloneData;

// Limits of an imported table; beyond them (only hostile boundary lists get there) its cells are
// inserted as paragraphs.
constexpr int kWLRTFMaxTableColumns = 1024;
constexpr int64_t kWLRTFMaxTableSlots = int64_t{1} << 20;

enum TWLRTFCellVAlign : uint8_t { wlrvaTop, wlrvaBottom, wlrvaMiddle };
// Border styles of table and cells, as the table item names them.
enum TWLRTFTableBorderStyle : uint8_t { wlrtbRaisedColor, wlrtbLoweredColor, wlrtbColor };

struct TWLRTFTableCell {
  TWLRTFTableCell();
  ~TWLRTFTableCell();
  TWLRTFTableCell(TWLRTFTableCell&&) noexcept;
  TWLRTFTableCell& operator=(TWLRTFTableCell&&) noexcept;

  int Row = 0, Col = 0;         // the cell's own slot (top-left of its block)
  int ColSpan = 1, RowSpan = 1;
  // The cell's items, in a document that shares the target's style sheet; never empty.
  std::unique_ptr<TWLStandaloneData> Content;
  TColor Color = clNone;
  TColor BorderColor = clNone;
  TColor BorderLightColor = clNone;
  int BestWidth = 0;            // pixels, negative percent, 0 automatic
  int BestHeight = 0;           // pixels
  TWLBooleanRect VisibleBorders;
  TWLRTFCellVAlign VAlign = wlrvaTop;
};

struct TWLRTFTable {
  int RowCount = 0, ColCount = 0;
  // Row-major by (Row, Col); every slot of the grid lies in exactly one cell's block.
  std::vector<TWLRTFTableCell> Cells;
  TColor Color = clNone;
  TWLRTFTableBorderStyle BorderStyle = wlrtbRaisedColor;
  TWLRTFTableBorderStyle CellBorderStyle = wlrtbLoweredColor;
  TColor BorderColor = clWindowText, BorderLightColor = clWindowText;
  TColor CellBorderColor = clWindowText, CellBorderLightColor = clWindowText;
  int BorderWidth = 0, CellBorderWidth = 0;
  int CellPadding = 0;
  int CellVSpacing = -1, BorderVSpacing = -1;  // -1: none given
  int CellHSpacing = -1, BorderHSpacing = -1;
  int BestWidth = 0;            // pixels, negative percent, 0 automatic
  int HeadingRowCount = 0;
  bool HideGridLines = false;
};

// Appends a table item made from Table to Target, in paragraph style ParaNo, with a page break
// before it when asked. False when it made none (the import then inserts the cells' items).
using TWLRTFTableInserter =
    std::function<bool(TCustomWLData& Target, TWLRTFTable& Table, int ParaNo, bool PageBreakBefore)>;

// Appends a table item (tables/) made from Table, moving the cells' items into it. False, with
// nothing changed, when the grid cannot be one (no rows or columns, more slots than a table keeps,
// broken spans).
bool InsertRTFTableItem(TCustomWLData& Target, TWLRTFTable& Table, int ParaNo, bool PageBreakBefore);
