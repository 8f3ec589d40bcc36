// The table item (style -60): a grid of rows whose slots hold cells or nil (slots covered by a
// merged block), every cell a nested document laid out by the line formatter. The layout turns
// an available width into column widths, row heights and cell rectangles (WLTableLayout.cpp);
// the body travels in WLF as a property stream (WLTableStream.cpp); painting and plain-text
// export are in WLTablePaint.cpp and WLTableExport.cpp.
//
// Design note: tables/ sits above layout/ and engine/. The formatter, the painter, the WLF
// reader and the text export reach a table only through the item's virtual operations and the
// body interface TWLFRecordBody; the kind itself is made known by RegisterTableItemKind(),
// called from main() and from the test mains.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/WLFBlocks.h"
#include "engine/WLStyleDrawColor.h"
#include "editing/WLCellOperations.h"
#include "engine/WLItem.h"
#include "tables/WLTableCell.h"
#include "tables/WLTableTypes.h"

class TWLTableItemInfo;
class TWLTableRows;
class TWLEditWLData;

// Registers TWLTableItemInfo under wlkTable (-60). Safe to call more than once.
void RegisterTableItemKind();

class TWLTableRow {
public:
  explicit TWLTableRow(TWLTableRows* Rows) : Rows(Rows) {}
  TWLTableRow(const TWLTableRow&) = delete;
  TWLTableRow& operator=(const TWLTableRow&) = delete;

  // One slot per column; nil where a merged block covers the slot.
  std::vector<std::unique_ptr<TWLTableCellData>> Cells;
  TWLCellVAlign VAlign = wlcTop;
  TWLTableRows* Rows;

  int Count() const { return static_cast<int>(Cells.size()); }
  TWLTableCellData* operator[](int Col) const { return Cells[static_cast<size_t>(Col)].get(); }
};

class TWLTableRows {
public:
  explicit TWLTableRows(TWLTableItemInfo* Table) : Table(Table) {}
  TWLTableRows(const TWLTableRows&) = delete;
  TWLTableRows& operator=(const TWLTableRows&) = delete;

  std::vector<std::unique_ptr<TWLTableRow>> Items;
  // The document that holds the table item (nullptr while detached).
  TCustomWLData* MainDocument = nullptr;
  TWLTableItemInfo* Table;

  int Count() const { return static_cast<int>(Items.size()); }
  TWLTableRow& operator[](int Row) const { return *Items[static_cast<size_t>(Row)]; }
  // Replaces the rows by Rows x Cols fresh cells.
  void Reset(int RowCount, int ColCount);
  // A row of ColCount fresh cells at Index.
  void InsertRow(int Index, int ColCount);
  void DeleteRows(int Index, int Count);
  // Some column of the rectangle holds no cell of its own.
  bool HasColumnWithoutCells(int TopRow, int LeftCol, int RowCount, int ColCount) const;
  // Sum of the best widths of the cells in row Row from LeftCol over ColCount columns.
  int SumBestWidths(int Row, int LeftCol, int ColCount) const;
  // Every cell gets its row as parent again.
  void SetParents();
};

// The result of laying out a table. Lists are indexed by column or row.
struct TWLTableItemFormattingInfo {
  std::vector<int> ColumnWidthList;  // content width of each column, without padding
  std::vector<int> ColumnLeftList;   // left edge of each column's cells, from the table's left
  std::vector<int> RowHeightList;    // content height of each row, without padding
  std::vector<int> RowTopList;
  int TableWidth = 0;
  int TableHeight = 0;
  void Clear();
};

// (Sender, Canvas, Left, Top, Right, Bottom, Width, LightColor, Color, BackgroundColor, Style,
//  Printing, VisibleBorders, Row, Col, DoDefault)
using TWLTableDrawBorderEvent =
    std::function<void(TWLTableItemInfo& Sender, TWLCanvas& Canvas, int Left, int Top, int Right, int Bottom,
                       int Width, TColor LightColor, TColor Color, TColor BackgroundColor, TWLTableBorderStyle Style,
                       bool Printing, const TWLBooleanRect* VisibleBorders, int Row, int Col, bool& DoDefault)>;
using TWLCellEditingEvent =
    std::function<void(TWLTableItemInfo& Sender, int Row, int Col, bool Automatic, bool& AllowEdit)>;
using TWLCellEndEditEvent = std::function<void(TWLTableItemInfo& Sender, int Row, int Col, bool Clearing)>;

// Settings shared by all tables.
struct TWLTableGridSettings {
  TPenStyle GridPenStyleEditing = psDot;  // inside an editable editor
  TPenStyle GridPenStyleViewing = psClear;
  TColor GridLineColor = clBtnFace;
};
TWLTableGridSettings& WLTableGrid();

class TWLTableItemInfo : public TWLFullLineItemInfo, public TWLFRecordBody, public IWLCellOperationTarget {
public:
  explicit TWLTableItemInfo(TCustomWLData* Document = nullptr);
  TWLTableItemInfo(int RowCount, int ColCount, TCustomWLData* Document = nullptr);
  ~TWLTableItemInfo() override;

  // ------------------------------------------------------------ persistent properties
  TWLTableOptions Options = wlDefaultTableOptions;
  TWLTablePrintOptions PrintOptions = wlDefaultTablePrintOptions;
  TWLHTMLLength BestWidth = 0;
  TColor Color = clWindow;
  TWLItemBackgroundStyle BackgroundStyle = wlbsColor;
  int HeadingRowCount = 0;
  std::string TextRowSeparator = "\r\n";
  std::string TextColSeparator = "\r\n";
  int BorderWidth = 0;
  TColor BorderColor = clWindowText;
  TColor BorderLightColor = clBtnHighlight;
  TWLTableBorderStyle BorderStyle = wltbRaised;
  int BorderVSpacing = 2;
  int BorderHSpacing = 2;
  TWLBooleanRect VisibleBorders;
  int CellBorderWidth = 0;
  TColor CellBorderColor = clWindowText;
  TColor CellBorderLightColor = clBtnHighlight;
  int CellPadding = 1;
  TWLTableBorderStyle CellBorderStyle = wltbLowered;
  int VRuleWidth = 0;
  TColor VRuleColor = clWindowText;
  int HRuleWidth = 0;
  TColor HRuleColor = clWindowText;
  int CellVSpacing = 2;
  int CellHSpacing = 2;
  bool VOutermostRule = false;
  bool HOutermostRule = false;
  TWLCellEditingEvent OnCellEditing;
  TWLCellEndEditEvent OnCellEndEdit;
  TWLTableDrawBorderEvent OnDrawBorder;

  // The table background picture (nullptr: none).
  TWLGraphic* GetBackgroundImage() const { return FBackground ? FBackground->GetImage() : nullptr; }
  void SetBackgroundImage(std::unique_ptr<TWLGraphic> Image);

  // ------------------------------------------------------------ non-persistent state
  TWLTableRows Rows;
  TWLTableItemFormattingInfo FormattingInfo;
  // Set only while laying out or painting for a printer.
  const TWLScaleRecord* PrintScale = nullptr;
  // The rectangle of selected cells (-1: none), kept in step with the cell selection. Painting
  // shows it.
  int SelStartRow = -1, SelStartCol = -1, SelEndRow = -1, SelEndCol = -1;
  // Suppresses reformatting while a multi-step change runs.
  int UpdateLock = 0;
  bool InsertedInDocument = false;
  bool InsertedInEditor = false;
  // The next layout runs even at an unchanged width.
  bool WidthResetPending = false;
  // Items inside the cells still have their after-load notification due.
  bool AfterLoadPending = true;

  // ------------------------------------------------------------ grid
  int RowCount() const { return Rows.Count(); }
  // From row 0; 0 for an empty table.
  int ColCount() const { return Rows.Count() == 0 ? 0 : Rows[0].Count(); }
  bool IsEmpty() const { return ColCount() == 0; }
  TWLTableCellData* GetCell(int Row, int Col) const;
  // The cell whose block contains the slot, with its own row and column; nullptr (and -1)
  // outside the grid or in a damaged grid.
  TWLTableCellData* GetCoveringCell(int Row, int Col, int& CellRow, int& CellCol) const;
  // Row and column of a cell of this table (false when it is not one).
  bool GetCellPosition(const TWLTableCellData* Cell, int& Row, int& Col) const;
  // Every row has ColCount slots, every nil slot lies in exactly one block, blocks stay in the
  // grid and never overlap, spans are at least 1.
  bool CheckInvariants() const;
  // Makes the cell at (Row, Col) cover RowSpan x ColSpan slots; the cells it covers are freed
  // (their content is dropped). False when the block leaves the grid or overlaps another block.
  bool MergeBlock(int Row, int Col, int RowSpan, int ColSpan);

  // ------------------------------------------------------------ editing (WLTableEdit*.cpp)
  // Every operation below closes the cell editor, runs inside BeginModify/EndModify and, while
  // the table is in an editor, records its undo steps; detached it runs without undo.
  // Bad indices raise EWordloomError "Invalid row or column index".
  // Beginning and ending the modification of the table: the gate (false: refused, nothing may
  // change), one undo group, reformatting suppressed; the outermost end reformats the table
  // once and notifies the editor. Brackets nest.
  bool BeginModify();
  void EndModify();
  // The editor that records this table's changes now (nullptr: none, no undo).
  TWLEditWLData* GetUndoEditor() const;
  // Cell selection: anchor plus offsets to the opposite corner.
  void SelectRange(int AnchorRow, int AnchorCol, int RowOffs, int ColOffs);
  void SelectWholeColumns(int FirstCol, int Count);
  void SelectWholeRows(int FirstRow, int Count);
  void ClearCellSelection();
  bool HasCellSelection() const { return FHasCellSelection; }
  bool SelectionRectangle(bool IncludeEditedCell, int& TopRow, int& LeftCol, int& RowCount, int& ColCount) const;
  int GetSelAnchorRow() const { return FSelAnchorRow; }
  int GetSelAnchorCol() const { return FSelAnchorCol; }
  // The cell editor (hooks; the editor itself opens and closes cells).
  std::function<void()> OnCloseInplaceEditor;
  std::function<void(int Row, int Col)> OnReopenInplaceEditor;
  int EditedRow = -1, EditedCol = -1;  // the cell being edited (-1: none)
  void AddColumnsAt(int Index, int Count, bool Select, int TemplateCol);
  void AddRowsAt(int Index, int Count, bool Select, int TemplateRow);
  void AddColumnsLeftOfSelection(int Count);
  void AddColumnsRightOfSelection(int Count);
  void AddRowsAboveSelection(int Count);
  void AddRowsBelowSelection(int Count);
  void RemoveRowsAt(int FirstRow, int Count, bool DecreaseHeights);
  void RemoveColumnsAt(int FirstCol, int Count, bool DecreaseWidths);
  void RemoveSelectedRows();
  void RemoveSelectedColumns();
  void RemoveRowsWithoutCells();
  void RemoveColumnsWithoutCells();
  bool SelectionMergeable(bool AllowEmptyLines) const;
  bool CanMergeRange(int Row, int Col, int RowCount, int ColCount, bool AllowEmptyLines) const;
  bool MergeRange(int Row, int Col, int RowCount, int ColCount, bool AllowEmptyLines);
  bool MergeSelection(bool AllowEmptyLines);
  void UnmergeRange(int Row, int Col, int RowCount, int ColCount, bool UnmergeRows, bool UnmergeCols);
  void UnmergeSelection(bool UnmergeRows, bool UnmergeCols);
  void SplitSelectedIntoColumns(int Count);
  void SplitSelectedIntoRows(int Count);
  void SetCellProperty(int Row, int Col, const std::string& Name, int Value);
  void SetTableProperty(const std::string& Name, int Value);
  void SetCellVisibleBorders(int Row, int Col, bool Left, bool Top, bool Right, bool Bottom);
  void SetTableVisibleBorders(bool Left, bool Top, bool Right, bool Bottom);
  void SetCellBackgroundImage(int Row, int Col, std::unique_ptr<TWLGraphic> Image);
  void CopyCellProperties(int Row, int Col, const TWLTableCellData& Template, bool WithSizes, int RowDivisor,
                          int ColDivisor);
  // Replaces the selected cells by empty ones with the same properties.
  void ClearSelectedCells();
  void ClearCells(const std::vector<int>& RowList, const std::vector<int>& ColList);
  // Runs an editor operation in every (selected) cell through a hidden editor, as one undo
  // record; false when nothing ran.
  bool ApplyToSelectedCells(TWLCellOperation Operation, int Param, bool OnlySelected) {
    return ApplyCellOperation(Operation, TWLCellOperationArgs{Param}, OnlySelected);
  }
  bool ApplyCellOperation(TWLCellOperation Operation, const TWLCellOperationArgs& Args, bool OnlySelected) override;
  void CellSelectionLeft() override;
  // Property wrappers (by name through SetCellProperty).
  void SetCellBestWidth(int Row, int Col, int Value) { SetCellProperty(Row, Col, "BestWidth", Value); }
  void SetCellBestHeight(int Row, int Col, int Value) { SetCellProperty(Row, Col, "BestHeight", Value); }
  void SetCellColor(int Row, int Col, TColor Value) { SetCellProperty(Row, Col, "Color", static_cast<int>(Value)); }
  void SetCellBorderColor(int Row, int Col, TColor Value) {
    SetCellProperty(Row, Col, "BorderColor", static_cast<int>(Value));
  }
  void SetCellBorderLightColor(int Row, int Col, TColor Value) {
    SetCellProperty(Row, Col, "BorderLightColor", static_cast<int>(Value));
  }
  void SetCellVAlign(int Row, int Col, TWLCellVAlign Value) { SetCellProperty(Row, Col, "VAlign", Value); }
  void SetCellBackgroundStyle(int Row, int Col, TWLItemBackgroundStyle Value) {
    SetCellProperty(Row, Col, "BackgroundStyle", Value);
  }
  // Published integer properties of the table by name (false: no such property).
  bool GetIntProperty(const std::string& Name, int& Value) const;
  bool SetIntPropertyRaw(const std::string& Name, int Value);

  // ------------------------------------------------------------ helpers
  TColor EffectiveCellColor(const TWLTableCellData& Cell) const;
  // Cell VAlign, else the row's; a row's wlcVDefault counts as wlcMiddle.
  TWLCellVAlign EffectiveVAlign(const TWLTableCellData& Cell) const;
  int ContentOffsetY(const TWLTableCellData& Cell) const;
  // All cell colour, table colour and paragraph background are clNone.
  bool IsTransparentCell(const TWLTableCellData& Cell) const;
  int ScaleX(int N) const { return PrintScale ? PrintScale->ScaleX(N) : N; }
  int ScaleY(int N) const { return PrintScale ? PrintScale->ScaleY(N) : N; }
  // The layout must run again on the next format, whatever the width.
  void Changed();

  // ------------------------------------------------------------ layout (WLTableLayout.cpp)
  int MinTableWidth(const TWLScaleRecord* Scale, TWLCanvas* Canvas);
  void LayoutTable(int AvailableWidth, TWLTableItemFormattingInfo& Info, bool Force, TWLCanvas* Canvas);
  // After the content of one cell changed: when the columns stay as they are (the cell's
  // narrowest width is unchanged), formats only that cell and computes the heights again;
  // false when the whole layout must run instead (then call Changed() and reformat).
  bool RelayoutCell(int Row, int Col, TWLCanvas* Canvas);
  // The column (row) under x (y), table coordinates; -1 between columns (rows).
  int ColumnAt(int X) const;
  int RowAt(int Y) const;
  // The cell whose rectangle, shrunk by one pixel on every side, contains the point (table
  // coordinates); the last hit cell is tried first.
  TWLTableCellData* CellAtPoint(int X, int Y, int& Row, int& Col) const;
  // Binary search: the last entry below the coordinate; the last index at or beyond the last.
  static int FindInsertionIndex(const std::vector<int>& Sorted, int Coordinate);

  // ------------------------------------------------------------ painting (WLTablePaint.cpp)
  // Paints the table with its top-left corner at (Left, Top) (canvas coordinates); Visible is
  // the part of the canvas to cover.
  void Paint(TWLCanvas& Canvas, int Left, int Top, const TRect& Visible, bool Printing,
             TWLColorMode ColorMode = wlcmColor);
  // The border painter; Row and Col are -1 for the outer border.
  void PaintBorder(TWLCanvas& Canvas, const TRect& Visible, int Left, int Top, int Right, int Bottom, int Width,
                   TWLTableBorderStyle Style, TColor Color, TColor LightColor, TColor BackgroundColor,
                   const TWLBooleanRect* VisibleSides, bool Printing, bool Editable, bool ShowGrid, int Row, int Col);

  // Whether the neighbour on Side (0 top, 1 bottom, 2 left, 3 right) of the cell at (Row, Col)
  // paints its border over that side (a negative spacing and the facing side visible).
  bool NeighbourCovers(int Row, int Col, int Side) const;

  // ------------------------------------------------------------ export (WLTableExport.cpp)
  std::string TableAsText(bool Unicode) const;

  // ------------------------------------------------------------ item operations
  std::unique_ptr<TCustomWLItemInfo> NewInstance(TCustomWLData* Document) const override;
  void Assign(const TCustomWLItemInfo& Source) override;
  bool QueryFlag(TWLItemQuery Query) const override;
  int GetMinWidth(const TWLScaleRecord& Scale, TWLCanvas* Canvas, TCustomWLData* Data) const override;
  int GetWidth(const TWLStyle* StyleSheet) const override;
  int GetHeight(const TWLStyle* StyleSheet) const override;
  int GetImageWidth(const TWLStyle* StyleSheet) const override;
  int GetImageHeight(const TWLStyle* StyleSheet) const override;
  void DocumentWidthChanged(int DocWidth, TWLItemMeasure& Measure, bool DeepFormat, const TWLScaleRecord& Scale,
                            TCustomWLData* Data, TWLCanvas* Canvas, bool ExactMeasuring) override;
  void PaintWholeLine(TWLCanvas& Canvas, const TRect& Rect, TWLItemDrawState State, TWLStyle& StyleSheet,
                      TCustomWLData* Data) override;
  void Print(TWLCanvas& Canvas, int X, int Y, int Baseline, const TWLScaleRecord& Scale, TWLStyle& StyleSheet,
             TCustomWLData* Data) override;
  void Inserting(TCustomWLData* Document, std::string& Text) override;
  void Inserted(TCustomWLData* Document, int ItemNo) override;
  // A table in an undo list belongs to no document until it comes back.
  void MovingToUndoList(TCustomWLData* Document) override;
  void MovingFromUndoList(TCustomWLData* Document) override;
  int GetSubDocumentCount() const override;
  TCustomWLData* GetSubDocument(int Index) const override;
  TCustomWLData* GetSubDocumentAtPoint(int X, int Y, int& SubX, int& SubY) const override;
  std::string AsText(int LineWidth, TCustomWLData* Data, bool Unicode) const override;
  // A left press in a cell places the selection in that cell; dragging extends it there.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y, TCustomWLData* Document, int ItemNo) override;
  bool MouseMove(TShiftState Shift, int X, int Y, TCustomWLData* Document, int ItemNo) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y, TCustomWLData* Document, int ItemNo) override;
  void ReleaseCurrent(TCustomWLData* Document, int ItemNo) override;
  // Forgets the text selection inside every cell.
  void ClearCellSelections();
  // List markers in cells number on from the markers of the holding documents before the table
  // (each cell's list is linked to the list of the document that contains it).
  void RenumberCellMarkers();
  void CollectUsedStyles(TWLUsedStyles& Used) const override;
  void RenumberStyles(const TWLUsedStyles& Used) override;
  // RTF (WLTableRTF.cpp) and HTML (WLTableHTML.cpp) of the table, through the writers' contexts.
  void SaveRTF(TWLRTFSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo, const std::string& Text) const override;
  void CollectRTFColors(TWLRTFSaveContext& Ctx) const override;
  void WriteHTML(TWLHTMLSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo, const std::string& Text) const override;

  // ------------------------------------------------------------ WLF body (WLTableStream.cpp)
  // The property stream of the wrapper TWLTableSW; Document is the holder (its options apply).
  // A printed page writes only rows FirstRow..LastRow (-1: to the end) with the heading rows
  // above them; blocks are cut where rows are left out.
  bool WriteBody(TCustomWLData* Document, std::string& Stream, int FirstRow = 0, int LastRow = -1) const;
  // Replaces the table's content; false (an error in Error) on a malformed stream.
  bool ReadBody(TCustomWLData* Document, std::string_view Stream, std::string* Error = nullptr);
  bool WriteWLFBody(TCustomWLData* Document, bool Binary, TWLFBodyLines& Lines) const override;
  bool WLFNextLineIsData() const override;
  bool ReadWLFBodyLine(TCustomWLData* Document, std::string_view Line, bool IsData, bool& Handled) override;
  TWLFWarnings WLFBodyWarnings() const override { return FReadWarnings; }

  // Attaches the table to a document (nullptr: detaches); every cell gets its row as parent.
  void SetMainDocument(TCustomWLData* Document);
  TCustomWLData* GetMainDocument() const { return Rows.MainDocument; }
  // The table item's index in its document (-1 when detached or not found).
  int GetItemNoInDocument() const;

private:
  void InitCells(int RowCount, int ColCount);
  void LayoutCells(TWLCanvas* Canvas, bool Force);
  std::unique_ptr<TWLBackground> FBackground;
  // WLF reading: lines seen after the name ("1" then the body).
  int FBodyLinesRead = 0;
  bool FBodyMarkerSeen = false;
  bool FCellsFormatted = false;
  TWLFWarnings FReadWarnings = 0;  // of the cells read by the last ReadBody
  // Narrowest content width of every slot at the last layout (row-major; -1 for nil slots).
  std::vector<int> FCellMinWidths;
  int FCellMinWidthsPPI = 0;  // the target resolution they were measured for (0: the screen)
  // Painting a table that lies inside the holding document's selection: every cell selected.
  bool FPaintSelected = false;
  // The cell whose text a drag selects (-1: none).
  int FSelectRow = -1, FSelectCol = -1;
  bool ExtendCellSelection(int X, int Y, bool Anchor, TCustomWLData* Document);
  mutable int FLastHitRow = -1, FLastHitCol = -1;
  int FSelAnchorRow = -1, FSelAnchorCol = -1, FSelRowOffs = 0, FSelColOffs = 0;
  bool FHasCellSelection = false;
  int FModifyDepth = 0;
  bool FModifyOk = false;
  int FModifyItemNo = -1, FModifyCaretItem = -1, FModifyCaretOffset = 0;
  TWLEditWLData* FModifyEditor = nullptr;
  void UpdateSelectionMarks();
  void CheckIndex(int Row, int Col) const;
  friend struct TWLTableEditRaw;
  friend class TWLTableLayout;
  friend class TWLTablePainter;
};
