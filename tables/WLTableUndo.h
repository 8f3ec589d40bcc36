// Undo records of table edits. Each remembers the table by its item index in the document;
// undoing one fills in the opposite record first and then performs its own action, so that the
// same classes serve undo and redo. Rows and cells that leave the table live in the record that
// describes putting them back and are freed with it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editing/WLUndo.h"

class TWLTableItemInfo;
class TWLTableCellData;
class TWLTableRow;
class TWLGraphic;

// The table behind a record (nullptr when the item is not a table).
TWLTableItemInfo* TableOfRecord(TWLEditWLData& Document, int ItemNo);

// Common base: a table record changes the table's size.
class TWLTableUndo : public TWLUndoModifyItemProps {
public:
  TWLTableUndo() {
    Action = wluaModifyItemProps;
    AffectsSize = true;
    AffectsWidth = true;
  }
  void ApplyUndo(TWLEditWLData& Document, TWLUndoModifyItemProps& Opposite) override;
  // Performs the stored action on the table; fills the opposite record.
  virtual void Perform(TWLTableItemInfo& Table, TWLUndoModifyItemProps& Opposite) = 0;
};

template <class T>
class TWLTableUndoOf : public TWLTableUndo {
public:
  std::unique_ptr<TWLUndoModifyItemProps> NewOpposite() const override { return std::make_unique<T>(); }
};

class TWLUndoModifyCellIntProperty : public TWLUndoModifyItemIntProperty {
public:
  int Row = 0, Col = 0;
  TWLUndoModifyCellIntProperty() { AffectsSize = AffectsWidth = true; Action = wluaModifyItemProps; }
  std::unique_ptr<TWLUndoModifyItemProps> NewOpposite() const override;
  void SetOppositeProps(TWLUndoModifyItemProps& Opposite) const override;
  void ApplyUndo(TWLEditWLData& Document, TWLUndoModifyItemProps& Opposite) override;
};

class TWLUndoModifyCellIntProperties : public TWLUndoModifyItemIntProperties {
public:
  int Row = 0, Col = 0;
  TWLUndoModifyCellIntProperties() { AffectsSize = AffectsWidth = true; Action = wluaModifyItemProps; }
  std::unique_ptr<TWLUndoModifyItemProps> NewOpposite() const override;
  void SetOppositeProps(TWLUndoModifyItemProps& Opposite) const override;
  void ApplyUndo(TWLEditWLData& Document, TWLUndoModifyItemProps& Opposite) override;
};

// The table's own integer properties (the holder is found again by item index).
class TWLUndoModifyTableIntProperty : public TWLUndoModifyItemIntProperty {
public:
  TWLUndoModifyTableIntProperty() { AffectsSize = AffectsWidth = true; Action = wluaModifyItemProps; }
  std::unique_ptr<TWLUndoModifyItemProps> NewOpposite() const override;
  void ApplyUndo(TWLEditWLData& Document, TWLUndoModifyItemProps& Opposite) override;
};

class TWLUndoModifyVisibleBorders : public TWLTableUndoOf<TWLUndoModifyVisibleBorders> {
public:
  int Row = -1, Col = -1;  // -1, -1: the table
  bool Left = true, Right = true, Top = true, Bottom = true;
  void Perform(TWLTableItemInfo& Table, TWLUndoModifyItemProps& Opposite) override;
};

class TWLUndoModifyBackgroundImage : public TWLTableUndoOf<TWLUndoModifyBackgroundImage> {
public:
  int Row = -1, Col = -1;
  std::unique_ptr<TWLGraphic> Picture;
  ~TWLUndoModifyBackgroundImage() override;
  void Perform(TWLTableItemInfo& Table, TWLUndoModifyItemProps& Opposite) override;
};

class TWLUndoInsertTableRows : public TWLTableUndoOf<TWLUndoInsertTableRows> {
public:
  bool Insert = false;
  int Row = 0, Count = 0;
  void Perform(TWLTableItemInfo& Table, TWLUndoModifyItemProps& Opposite) override;
};

class TWLUndoInsertTableCell : public TWLTableUndoOf<TWLUndoInsertTableCell> {
public:
  bool Insert = false;
  int Row = 0, Col = 0;
  void Perform(TWLTableItemInfo& Table, TWLUndoModifyItemProps& Opposite) override;
};

class TWLUndoSpreadOverEmptyCells : public TWLTableUndoOf<TWLUndoSpreadOverEmptyCells> {
public:
  bool Spread = false;
  int Row = 0, Col = 0, ColSpan = 1;
  void Perform(TWLTableItemInfo& Table, TWLUndoModifyItemProps& Opposite) override;
};

class TWLUndoSpan : public TWLTableUndoOf<TWLUndoSpan> {
public:
  bool IsColSpan = true;
  int Row = 0, Col = 0, OldSpan = 1;
  void Perform(TWLTableItemInfo& Table, TWLUndoModifyItemProps& Opposite) override;
};

class TWLUndoFreeEmptyCell : public TWLTableUndoOf<TWLUndoFreeEmptyCell> {
public:
  bool Free = false;
  int Row = 0, Col = 0, ColCount = 0, RowCount = 0;
  void Perform(TWLTableItemInfo& Table, TWLUndoModifyItemProps& Opposite) override;
};

class TWLUndoInsertEmptyCell : public TWLTableUndoOf<TWLUndoInsertEmptyCell> {
public:
  bool Insert = false;
  int Row = 0, Col = 0, ColCount = 0, RowCount = 0;
  void Perform(TWLTableItemInfo& Table, TWLUndoModifyItemProps& Opposite) override;
};

class TWLUndoCellSpitHorz : public TWLTableUndoOf<TWLUndoCellSpitHorz> {
public:
  bool Split = false;
  int Row = 0, Col = 0, SplitRow = 0, OldBestHeight = 0;
  bool Decrease = false;
  void Perform(TWLTableItemInfo& Table, TWLUndoModifyItemProps& Opposite) override;
};

class TWLUndoCellSpitVert : public TWLTableUndoOf<TWLUndoCellSpitVert> {
public:
  bool Split = false;
  int Row = 0, Col = 0, SplitCol = 0, OldBestWidth = 0;
  bool Decrease = false;
  void Perform(TWLTableItemInfo& Table, TWLUndoModifyItemProps& Opposite) override;
};

class TWLUndoDeleteRows : public TWLTableUndoOf<TWLUndoDeleteRows> {
public:
  bool Restore = false;  // true: the record holds the rows and puts them back
  int Row = 0, Count = 0;
  std::vector<std::unique_ptr<TWLTableRow>> Rows;
  ~TWLUndoDeleteRows() override;
  void Perform(TWLTableItemInfo& Table, TWLUndoModifyItemProps& Opposite) override;
};

class TCustomWLUndoWithCells : public TWLTableUndo {
public:
  std::vector<std::unique_ptr<TWLTableCellData>> Cells;
  ~TCustomWLUndoWithCells() override;
};

class TWLUndoDeleteCols : public TCustomWLUndoWithCells {
public:
  bool Restore = false;
  int Col = 0, Count = 0;
  std::unique_ptr<TWLUndoModifyItemProps> NewOpposite() const override { return std::make_unique<TWLUndoDeleteCols>(); }
  void Perform(TWLTableItemInfo& Table, TWLUndoModifyItemProps& Opposite) override;
};

class TWLUndoCellsClear : public TCustomWLUndoWithCells {
public:
  bool Restore = true;
  std::vector<int> RowList, ColList;
  std::unique_ptr<TWLUndoModifyItemProps> NewOpposite() const override { return std::make_unique<TWLUndoCellsClear>(); }
  void Perform(TWLTableItemInfo& Table, TWLUndoModifyItemProps& Opposite) override;
};

// One cell absorbed by a merge.
class TWLUndoMergeItem {
public:
  int Row = 0, Col = 0;
  std::unique_ptr<TWLTableCellData> Cell;
  int ItemCount = 0;  // items appended to the merged cell
  TWLUndoMergeItem();
  TWLUndoMergeItem(TWLUndoMergeItem&&) noexcept;
  TWLUndoMergeItem& operator=(TWLUndoMergeItem&&) noexcept;
  ~TWLUndoMergeItem();
};

class TWLUndoMerge : public TWLTableUndoOf<TWLUndoMerge> {
public:
  bool Unmerge = true;  // true: split the absorbed cells back out
  int Row = 0, Col = 0, OldColSpan = 1, OldRowSpan = 1, NewColSpan = 1, NewRowSpan = 1, OldBestWidth = 0;
  int OldItemCount = 0;  // the merged cell's items before the merge
  // The merged cell was empty and took the first absorbed content in place of its empty
  // paragraph; undoing gives it an empty paragraph again.
  bool DroppedEmpty = false;
  std::vector<TWLUndoMergeItem> Items;
  void Perform(TWLTableItemInfo& Table, TWLUndoModifyItemProps& Opposite) override;
};

class TWLUndoUnmerge : public TWLTableUndoOf<TWLUndoUnmerge> {
public:
  bool Merge = true;  // true: merge the block back
  int Row = 0, Col = 0, OldColSpan = 1, OldRowSpan = 1;
  bool UnmergeCols = false, UnmergeRows = false;
  int OldBestWidth = 0, OldBestHeight = 0;
  void Perform(TWLTableItemInfo& Table, TWLUndoModifyItemProps& Opposite) override;
};


// Edits made in several cells, each through a hidden editor; undoing replays the steps of each
// cell the same way (Redo: the steps are redo groups).
class TWLUndoMultiCellsModify : public TWLCompositeUndo {
public:
  std::vector<int> RowList, ColList, CountList;
  int OldDocWidth = 0;
  std::vector<std::vector<std::unique_ptr<TWLUndoInfos>>> CellGroups;
  bool Redo = false;
  TWLUndoMultiCellsModify() { Action = wluaComposite; }
  ~TWLUndoMultiCellsModify() override;
  bool NeedsFormat() const override { return true; }
  bool IsUsedUp() const override { return RowList.empty(); }
  void Undo(TWLEditWLData& Document) override;
};
