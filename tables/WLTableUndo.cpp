// Table undo records: each performs its action on the grid and describes the way back in the
// opposite record.
#include "tables/WLTableUndo.h"

#include <functional>

#include "editing/WLEWLData.h"
#include "platform/WLGraphic.h"
#include "tables/WLTableEditOps.h"
#include "tables/WLTableEditRaw.h"

using Raw = TWLTableEditRaw;

// The lookup is made anew for each run, so a record stores a number and no pointer to the table.
// An index outside the document and an item of another kind both give nullptr, which the callers
// here turn into an exception.
TWLTableItemInfo* TableOfRecord(TWLEditWLData& Document, int ItemNo) {
  if (ItemNo < 0 || ItemNo >= Document.ItemCount()) return nullptr;
  return dynamic_cast<TWLTableItemInfo*>(Document.GetItem(ItemNo));
}

// Common path of the records derived from TWLTableUndo: find the table, drop the cell selection,
// then let Perform change the grid. The selection goes first because Perform may take away or move
// the very cells it covers.
void TWLTableUndo::ApplyUndo(TWLEditWLData& Document, TWLUndoModifyItemProps& Opposite) {
  TWLTableItemInfo* t = TableOfRecord(Document, ItemNo);
  if (!t) throw EWordloomError("Undo error");
  t->ClearCellSelection();
  Perform(*t, Opposite);
}

// ---------------------------------------------------------------- integer properties

namespace {
// Adapter through which the base integer-property undo reads and writes a cell. Cell must be set
// before either method is called, as both dereference it unchecked.
class TCellHolder : public IWLIntPropertyHolder {
public:
  TWLTableCellData* Cell = nullptr;
  bool GetIntProperty(const std::string& Name, int& Value) const override { return Cell->GetIntProperty(Name, Value); }
  void SetIntProperty(const std::string& Name, int Value) override { Cell->SetIntProperty(Name, Value); }
};
class TTableHolder : public IWLIntPropertyHolder {
public:
  TWLTableItemInfo* Table = nullptr;
  bool GetIntProperty(const std::string& Name, int& Value) const override {
    return Table->GetIntProperty(Name, Value);
  }
  // Writes go through the Raw setter; the change is reported once, by Raw::Touched at the end of
  // ApplyUndo.
  void SetIntProperty(const std::string& Name, int Value) override { Table->SetIntPropertyRaw(Name, Value); }
};

// Returns the cell and hands the table back through T, since callers need it for Raw::Touched. The
// selection is cleared only once the cell is found, so a record that fails here leaves it as it
// was.
TWLTableCellData& CellOf(TWLEditWLData& Document, int ItemNo, int Row, int Col, TWLTableItemInfo*& T) {
  T = TableOfRecord(Document, ItemNo);
  TWLTableCellData* c = T ? T->GetCell(Row, Col) : nullptr;
  if (!c) throw EWordloomError("Undo error");
  T->ClearCellSelection();
  return *c;
}
}  // namespace

namespace {
// The opposite of a cell record names the same cell; it finds its own holder when it runs.
template <class Rec>
void CopyCellAddress(const Rec& R, TWLUndoModifyItemProps& Opposite) {
  // The cast relies on Opposite coming from NewOpposite of the same record class.
  auto& o = static_cast<Rec&>(Opposite);
  o.Row = R.Row;
  o.Col = R.Col;
  o.Holder = nullptr;
}

// Runs the base record's undo with the record's holder bound to H, a stack object: neither
// record keeps it afterwards, also when the undo throws.
template <class Rec>
void UndoThrough(Rec& R, IWLIntPropertyHolder& H, TWLUndoModifyItemProps& Opposite,
                 const std::function<void()>& BaseUndo) {
  // The holder lives in the stack frame of ApplyUndo, so a pointer left in either record would
  // dangle. Clearing the opposite matters most for the table property record, which has no
  // SetOppositeProps of its own to null it.
  struct TUnbind {
    Rec& R;
    TWLUndoModifyItemProps& Opposite;
    ~TUnbind() {
      R.Holder = nullptr;
      static_cast<Rec&>(Opposite).Holder = nullptr;
    }
  } unbind{R, Opposite};
  R.Holder = &H;
  BaseUndo();
}
}  // namespace

std::unique_ptr<TWLUndoModifyItemProps> TWLUndoModifyCellIntProperty::NewOpposite() const {
  return std::make_unique<TWLUndoModifyCellIntProperty>();
}
void TWLUndoModifyCellIntProperty::SetOppositeProps(TWLUndoModifyItemProps& Opposite) const {
  // The base part goes first, so that the null Holder set by CopyCellAddress is what remains.
  TWLUndoModifyItemIntProperty::SetOppositeProps(Opposite);
  CopyCellAddress(*this, Opposite);
}
void TWLUndoModifyCellIntProperty::ApplyUndo(TWLEditWLData& Document, TWLUndoModifyItemProps& Opposite) {
  TWLTableItemInfo* t = nullptr;
  TCellHolder h;
  h.Cell = &CellOf(Document, ItemNo, Row, Col, t);
  // The base version is named explicitly; an unqualified call would be virtual and come straight
  // back here.
  UndoThrough(*this, h, Opposite, [&] { TWLUndoModifyItemIntProperty::ApplyUndo(Document, Opposite); });
  Raw::Touched(*t);
}

std::unique_ptr<TWLUndoModifyItemProps> TWLUndoModifyCellIntProperties::NewOpposite() const {
  return std::make_unique<TWLUndoModifyCellIntProperties>();
}
void TWLUndoModifyCellIntProperties::SetOppositeProps(TWLUndoModifyItemProps& Opposite) const {
  TWLUndoModifyItemIntProperties::SetOppositeProps(Opposite);
  CopyCellAddress(*this, Opposite);
}
void TWLUndoModifyCellIntProperties::ApplyUndo(TWLEditWLData& Document, TWLUndoModifyItemProps& Opposite) {
  TWLTableItemInfo* t = nullptr;
  TCellHolder h;
  h.Cell = &CellOf(Document, ItemNo, Row, Col, t);
  UndoThrough(*this, h, Opposite, [&] { TWLUndoModifyItemIntProperties::ApplyUndo(Document, Opposite); });
  Raw::Touched(*t);
}

std::unique_ptr<TWLUndoModifyItemProps> TWLUndoModifyTableIntProperty::NewOpposite() const {
  return std::make_unique<TWLUndoModifyTableIntProperty>();
}
void TWLUndoModifyTableIntProperty::ApplyUndo(TWLEditWLData& Document, TWLUndoModifyItemProps& Opposite) {
  TWLTableItemInfo* t = TableOfRecord(Document, ItemNo);
  if (!t) throw EWordloomError("Undo error");
  t->ClearCellSelection();
  // The same binding as for cells, with the table itself as the target and no row or column to
  // look up.
  TTableHolder h;
  h.Table = t;
  UndoThrough(*this, h, Opposite, [&] { TWLUndoModifyItemIntProperty::ApplyUndo(Document, Opposite); });
  Raw::Touched(*t);
}

// ---------------------------------------------------------------- borders and pictures

void TWLUndoModifyVisibleBorders::Perform(TWLTableItemInfo& T, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoModifyVisibleBorders&>(Opposite);
  // The target is the table's own border switches unless Row names a cell; Col is looked at only
  // when Row is not negative.
  TWLBooleanRect* b = &T.VisibleBorders;
  if (Row >= 0) {
    TWLTableCellData* c = T.GetCell(Row, Col);
    if (!c) throw EWordloomError("Undo error");
    b = &c->VisibleBorders;
  }
  o.Row = Row;
  o.Col = Col;
  // Old sides must be saved before the new ones are written. With a cell's Left at true and the
  // record's at false, the opposite gets true and the cell false; running the opposite brings true
  // back.
  o.Left = b->Left;
  o.Top = b->Top;
  o.Right = b->Right;
  o.Bottom = b->Bottom;
  b->Left = Left;
  b->Top = Top;
  b->Right = Right;
  b->Bottom = Bottom;
  Raw::Touched(T);
}

// Defined here because the header only forward-declares TWLGraphic, and deleting through
// unique_ptr needs the complete type. The other defaulted destructors in this file exist for the
// same reason.
TWLUndoModifyBackgroundImage::~TWLUndoModifyBackgroundImage() = default;

void TWLUndoModifyBackgroundImage::Perform(TWLTableItemInfo& T, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoModifyBackgroundImage&>(Opposite);
  o.Row = Row;
  o.Col = Col;
  TWLTableEditOps::SwapBackground(T, Row, Col, Picture, o.Picture);
}

// ---------------------------------------------------------------- rows and slots

void TWLUndoInsertTableRows::Perform(TWLTableItemInfo& T, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoInsertTableRows&>(Opposite);
  // Insert tells what this record does when it runs, so the opposite carries the reverse. Insert
  // with Row 2 and Count 2 adds rows 2 and 3, and its opposite takes those two out.
  o.Insert = !Insert;
  o.Row = Row;
  o.Count = Count;
  // The record keeps only position and count: inserted rows are new, and rows taken out are not
  // handed to the opposite. Content that must survive needs TWLUndoDeleteRows.
  if (Insert) Raw::InsertFreshRows(T, Row, Count);
  else Raw::TakeRows(T, Row, Count, this);
}

void TWLUndoInsertTableCell::Perform(TWLTableItemInfo& T, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoInsertTableCell&>(Opposite);
  o.Insert = !Insert;
  o.Row = Row;
  o.Col = Col;
  if (Insert) Raw::InsertSlot(T, Row, Col, Raw::NewCell(&T.Rows[Row]));
  else Raw::EraseSlot(T, Row, Col, this);
}

void TWLUndoSpreadOverEmptyCells::Perform(TWLTableItemInfo& T, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoSpreadOverEmptyCells&>(Opposite);
  TWLTableCellData* c = T.GetCell(Row, Col);
  if (!c) throw EWordloomError("Undo error");
  o.Spread = !Spread;
  o.Row = Row;
  o.Col = Col;
  // The current span is read before the action changes it. Unspreading a cell with ColSpan 3
  // leaves an opposite that spreads it to 3 again.
  o.ColSpan = c->ColSpan;
  if (Spread) TWLTableEditOps::SpreadOverEmptyCells(T, Row, Col, ColSpan);
  else TWLTableEditOps::UnspreadCells(T, Row, Col);
}

void TWLUndoSpan::Perform(TWLTableItemInfo& T, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoSpan&>(Opposite);
  TWLTableCellData* c = T.GetCell(Row, Col);
  if (!c) throw EWordloomError("Undo error");
  o.IsColSpan = IsColSpan;
  o.Row = Row;
  o.Col = Col;
  // The reference lets one exchange serve both directions of span. With ColSpan 3 and OldSpan 1,
  // the opposite remembers 3 and the cell becomes 1; no slot is added or removed.
  int& span = IsColSpan ? c->ColSpan : c->RowSpan;
  o.OldSpan = span;
  span = OldSpan;
  Raw::Touched(T);
}

void TWLUndoFreeEmptyCell::Perform(TWLTableItemInfo& T, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoFreeEmptyCell&>(Opposite);
  o.Free = !Free;
  o.Row = Row;
  o.Col = Col;
  o.ColCount = ColCount;
  o.RowCount = RowCount;
  // Cells are taken from or put into slots that stay in place, so the column index advances. Row
  // 1, Col 2 and counts of 2 visit (1,2), (1,3), (2,2), (2,3).
  for (int r = Row; r < Row + RowCount; ++r)
    for (int c = Col; c < Col + ColCount; ++c) {
      if (Free) Raw::TakeCell(T, r, c, this);
      else Raw::PutCell(T, r, c, Raw::NewCell(&T.Rows[r]));
    }
}

void TWLUndoInsertEmptyCell::Perform(TWLTableItemInfo& T, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoInsertEmptyCell&>(Opposite);
  o.Insert = !Insert;
  o.Row = Row;
  o.Col = Col;
  o.ColCount = ColCount;
  o.RowCount = RowCount;
  // Slots themselves come and go here, so the column stays at Col. Erasing two at Col 1 from A B C
  // D removes B, then C, which has moved to index 1; advancing the index would remove D instead.
  // Inserted slots are null, meaning no cell.
  for (int r = Row; r < Row + RowCount; ++r)
    for (int k = 0; k < ColCount; ++k) {
      if (Insert) Raw::InsertSlot(T, r, Col, nullptr);
      else Raw::EraseSlot(T, r, Col, this);
    }
}

void TWLUndoCellSpitHorz::Perform(TWLTableItemInfo& T, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoCellSpitHorz&>(Opposite);
  TWLTableCellData* c = T.GetCell(Row, Col);
  if (!c) throw EWordloomError("Undo error");
  o.Split = !Split;
  o.Row = Row;
  o.Col = Col;
  o.SplitRow = SplitRow;
  o.Decrease = Decrease;
  // Saved before the split can alter it, because JoinHorz needs the earlier height to restore it.
  o.OldBestHeight = c->BestHeight;
  if (Split) TWLTableEditOps::SplitHorz(T, Row, Col, SplitRow, Decrease);
  else TWLTableEditOps::JoinHorz(T, Row, Col, SplitRow, OldBestHeight);
}

void TWLUndoCellSpitVert::Perform(TWLTableItemInfo& T, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoCellSpitVert&>(Opposite);
  TWLTableCellData* c = T.GetCell(Row, Col);
  if (!c) throw EWordloomError("Undo error");
  o.Split = !Split;
  o.Row = Row;
  o.Col = Col;
  o.SplitCol = SplitCol;
  o.Decrease = Decrease;
  // As with the height above, the width must be read before SplitVert runs.
  o.OldBestWidth = c->BestWidth;
  if (Split) TWLTableEditOps::SplitVert(T, Row, Col, SplitCol, Decrease);
  else TWLTableEditOps::JoinVert(T, Row, Col, SplitCol, OldBestWidth);
}

TWLUndoDeleteRows::~TWLUndoDeleteRows() = default;

void TWLUndoDeleteRows::Perform(TWLTableItemInfo& T, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoDeleteRows&>(Opposite);
  o.Restore = !Restore;
  o.Row = Row;
  o.Count = Count;
  // The rows move with their content into the opposite record, which owns them until it puts them
  // back.
  if (Restore) Raw::PutRows(T, Row, Rows);
  else o.Rows = Raw::TakeRows(T, Row, Count, &o);
}

TCustomWLUndoWithCells::~TCustomWLUndoWithCells() = default;

void TWLUndoDeleteCols::Perform(TWLTableItemInfo& T, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoDeleteCols&>(Opposite);
  o.Restore = !Restore;
  o.Col = Col;
  o.Count = Count;
  // Columns travel as one flat list of cells, so PutColumns needs Col and Count to place them.
  if (Restore) TWLTableEditOps::PutColumns(T, Col, Count, Cells);
  else o.Cells = TWLTableEditOps::TakeColumns(T, Col, Count, &o);
}

void TWLUndoCellsClear::Perform(TWLTableItemInfo& T, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoCellsClear&>(Opposite);
  o.RowList = RowList;
  o.ColList = ColList;
  o.Restore = !Restore;
  o.Cells.clear();
  // RowList, ColList and Cells are parallel: entry i names one slot and its cell. The present cell
  // must be taken out before the stored one goes in. The same exchange serves both directions.
  for (size_t i = 0; i < Cells.size(); ++i) {
    o.Cells.push_back(Raw::TakeCell(T, RowList[i], ColList[i], &o));
    Raw::PutCell(T, RowList[i], ColList[i], std::move(Cells[i]));
  }
  // Only moved-from null pointers are left, so the record gives up its entries.
  Cells.clear();
}

// ---------------------------------------------------------------- merging

TWLUndoMergeItem::TWLUndoMergeItem() = default;
// Moving is required because Cell is a unique_ptr.
TWLUndoMergeItem::TWLUndoMergeItem(TWLUndoMergeItem&&) noexcept = default;
TWLUndoMergeItem& TWLUndoMergeItem::operator=(TWLUndoMergeItem&&) noexcept = default;
TWLUndoMergeItem::~TWLUndoMergeItem() = default;

void TWLUndoMerge::Perform(TWLTableItemInfo& T, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoMerge&>(Opposite);
  if (Unmerge) {
    // The absorbed cells come from this record. The opposite needs only position and new spans,
    // since DoMerge works out the rest when it runs.
    TWLTableEditOps::UndoMerge(T, *this);
    o.Unmerge = false;
    o.Row = Row;
    o.Col = Col;
    o.NewRowSpan = NewRowSpan;
    o.NewColSpan = NewColSpan;
  } else {
    // DoMerge receives the opposite to fill in; a new record already has Unmerge set to true.
    TWLTableEditOps::DoMerge(T, Row, Col, NewRowSpan, NewColSpan, o);
  }
}

void TWLUndoUnmerge::Perform(TWLTableItemInfo& T, TWLUndoModifyItemProps& Opposite) {
  auto& o = static_cast<TWLUndoUnmerge&>(Opposite);
  if (Merge) {
    // Built like TWLUndoMerge: merging back uses what this record stored, while the opposite gets
    // just the arguments DoUnmerge needs.
    TWLTableEditOps::UndoUnmerge(T, *this);
    o.Merge = false;
    o.Row = Row;
    o.Col = Col;
    o.UnmergeRows = UnmergeRows;
    o.UnmergeCols = UnmergeCols;
  } else {
    TWLTableEditOps::DoUnmerge(T, Row, Col, UnmergeRows, UnmergeCols, o);
  }
}
