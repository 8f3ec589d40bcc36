// Table editing: the modification bracket, the cell selection, cell and table properties, and
// clearing cells.
#include <algorithm>

#include "editing/WLEWLData.h"
#include "layout/WLSelection.h"
#include "platform/WLGraphic.h"
#include "tables/WLTable.h"
#include "tables/WLTableEditOps.h"
#include "tables/WLTableEditRaw.h"
#include "tables/WLTableUndo.h"

using Raw = TWLTableEditRaw;

namespace {
// Changes a table through a bracket, BeginModify and EndModify, that groups the undo records of
// one operation, holds back updates and reformats the table's paragraph once at the end. A public
// setter checks its arguments, opens the bracket, changes the grid or a property, records the way
// back through Raw::Record and closes the bracket. The cell selection is kept as an anchor cell
// plus offsets, from which the rectangle and the Selected marks are derived. Opening a bracket
// clears that selection, so whatever depends on it must be read beforehand.
constexpr const char* kInvalidIndex = "Invalid row or column index";

template <class R>
std::unique_ptr<R> NewRecord(int ItemNo) {
  auto r = std::make_unique<R>();
  r->ItemNo = ItemNo;
  return r;
}
// Marks one end of a run of records. EndModify also uses the opening mark to find out whether
// anything was recorded after it.
std::unique_ptr<TWLUndoInfo> Terminator(int ItemNo, bool Opening) {
  auto t = std::make_unique<TWLUndoModifyItemTerminator>();
  t->Action = wluaModifyItemProps;
  t->ItemNo = ItemNo;
  t->Opening = Opening;
  return t;
}
}  // namespace

void TWLTableItemInfo::CheckIndex(int Row, int Col) const {
  if (Row < 0 || Row >= RowCount() || Col < 0 || Col >= ColCount()) throw EWordloomError(kInvalidIndex);
}

// ---------------------------------------------------------------- the modification bracket

TWLEditWLData* TWLTableItemInfo::GetUndoEditor() const { return FModifyDepth > 0 ? FModifyEditor : nullptr; }

// The depth goes up even when the result is false, so a caller must call EndModify in both cases.
// Without an editor holding the table the bracket still succeeds, but FModifyEditor stays null and
// FModifyItemNo stays -1.
bool TWLTableItemInfo::BeginModify() {
  // A nested call reports the outcome of the outermost one, so inner operations stop too when the
  // change was refused.
  if (FModifyDepth++ > 0) return FModifyOk;
  FModifyOk = true;
  FModifyEditor = nullptr;
  FModifyItemNo = -1;
  FModifyCaretItem = -1;
  // The inplace editor is closed here because ClearCellSelection leaves that out once FModifyDepth
  // is above 0.
  if (OnCloseInplaceEditor) OnCloseInplaceEditor();
  ClearCellSelection();
  auto* ed = dynamic_cast<TWLEditWLData*>(Rows.MainDocument);
  if (ed && InsertedInEditor) {
    FModifyItemNo = GetItemNoInDocument();
    // Refusal comes before the undo group is started and before UpdateLock is raised, so EndModify
    // has neither to undo in that case.
    if (FModifyItemNo < 0 || !ed->PrepareChange()) {
      FModifyOk = false;
      return false;
    }
    FModifyEditor = ed;
    // The caret is kept as item and offset, which can still be applied after the paragraph has
    // been laid out anew.
    if (ed->DrawItemList.Count() > 0 && ed->HasCaret()) {
      FModifyCaretItem = ed->CaretItemIndex();
      FModifyCaretOffset = ed->CaretItemOffset();
    }
    ed->StartUndoGroup(ukModifyItem);
    // The grid is not whole between the records of one operation: the undo run must not
    // measure the table until all of them ran.
    Raw::Record(*this, Terminator(FModifyItemNo, true));
  }
  ++UpdateLock;
  return true;
}

void TWLTableItemInfo::EndModify() {
  // Just the outermost call goes on. A surplus call at depth 0 is ignored and does not drive the
  // depth negative.
  if (FModifyDepth <= 0 || --FModifyDepth > 0) return;
  if (!FModifyOk) return;
  // The lock is released before Changed, so that the table is no longer locked when the change is
  // announced.
  --UpdateLock;
  Changed();
  TWLEditWLData* ed = FModifyEditor;
  FModifyEditor = nullptr;
  const int item = FModifyItemNo;
  if (!ed) return;
  if (TWLUndoList* list = ed->GetUndoTargetList(); list && list->Last()) {
    auto& recs = list->Last()->Records;
    bool opening = false;
    // If the opening mark is still the last record, nothing followed it. It is removed, since a
    // closing mark would only complete an empty run.
    if (!recs.empty() && recs.back()->IsTerminator(opening) && opening) recs.pop_back();  // nothing changed
    else ed->AddUndoRecord(Terminator(item, false));
  }
  ed->UndoStack.EndGroup();
  ed->UndoTarget = 0;
  // A document that has never been laid out has no draw items to refresh and no caret to put back.
  if (ed->DrawItemList.Count() > 0) {
    int f, l;
    ed->GetParagraphDrawRange(item, item, f, l);
    ed->ReformatDrawItems(f, l, false, 0);
    // Reformatting one paragraph is not enough when the table has changed the width of the whole
    // document, for instance by growing wider than the rest.
    if (ed->ComputeDocumentWidth() != ed->DocumentWidth) {
      ed->FormatDocument(false, true, false, false, nullptr, true);
      ed->InvalidateAll();
    }
    // The item may now be shorter, so the offset is fitted to it. Text offsets run from 1 to
    // length + 1: an old offset of 9 in a text of 5 characters becomes 6. Other items have just
    // the offsets 0 and 1.
    if (FModifyCaretItem >= 0 && FModifyCaretItem < ed->ItemCount()) {
      int off = FModifyCaretOffset;
      if (ed->GetItem(FModifyCaretItem)->StyleNo >= 0)
        off = std::clamp(off, 1, ed->ItemTextLength(FModifyCaretItem) + 1);
      else
        off = std::clamp(off, 0, 1);
      ed->SetCaretAtItem(FModifyCaretItem, off);
    }
  }
  ed->Change(true);
}

// ---------------------------------------------------------------- selection

void TWLTableItemInfo::UpdateSelectionMarks() {
  // Rebuilds the Selected marks and the Sel fields from the anchor and offsets. Call it after any
  // change to those; with no selection it unmarks the cells and sets the fields to -1.
  int top = -1, left = -1, rc = 0, cc = 0;
  const bool any = FHasCellSelection && SelectionRectangle(false, top, left, rc, cc);
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < ColCount(); ++c) {
      TWLTableCellData* cell = Rows[r][c];
      if (!cell) continue;
      // This tests for overlap, so a spanning cell counts even if it starts outside the rectangle.
      // A cell at row 0 with RowSpan 2 reaches into a rectangle with top 1, because 0 + 2 > 1.
      const bool sel = any && r < top + rc && c < left + cc && r + cell->RowSpan > top && c + cell->ColSpan > left;
      // A cell that leaves the selection loses the text selection inside it. The anchor cell is
      // spared as long as FSelAnchorRow and FSelAnchorCol still point to it.
      if (cell->Selected && !sel && !(r == FSelAnchorRow && c == FSelAnchorCol)) ClearSelectionRaw(*cell);
      cell->Selected = sel;
    }
  // Painting reads the rectangle too.
  if (any) {
    SelStartRow = top;
    SelStartCol = left;
    // The end fields are inclusive: top 1 with 2 rows ends at row 2.
    SelEndRow = top + rc - 1;
    SelEndCol = left + cc - 1;
  } else {
    SelStartRow = SelStartCol = SelEndRow = SelEndCol = -1;
  }
}

// Offsets count from the anchor to the opposite corner and may be negative; 0, 0 selects the
// anchor cell alone. Both corners must lie in the grid or CheckIndex throws, and that happens
// before any state changes.
void TWLTableItemInfo::SelectRange(int AnchorRow, int AnchorCol, int RowOffs, int ColOffs) {
  auto* main = dynamic_cast<TCustomWLFormattedData*>(Rows.MainDocument);
  if (!main || IsEmpty()) return;
  CheckIndex(AnchorRow, AnchorCol);
  CheckIndex(AnchorRow + RowOffs, AnchorCol + ColOffs);
  if (Options & wltoNoCellSelect) RowOffs = ColOffs = 0;
  int r, c;
  if (!GetCoveringCell(AnchorRow, AnchorCol, r, c)) return;
  FSelAnchorRow = r;
  FSelAnchorCol = c;
  // The anchor may have moved to the start of a spanning cell, so the offsets are measured again
  // to keep the far corner in place. Anchor row 2 with offset 1, covered by a cell starting at row
  // 1, gives offset 2: the corner stays at row 3.
  FSelRowOffs = AnchorRow + RowOffs - r;
  FSelColOffs = AnchorCol + ColOffs - c;
  FHasCellSelection = true;
  UpdateSelectionMarks();
  if (auto* ed = dynamic_cast<TWLEditWLData*>(main); ed && InsertedInEditor) {
    ed->CellSelectionItem = this;
    const int item = GetItemNoInDocument();
    if (item >= 0 && ed->DrawItemList.Count() > 0) ed->SetCaretAtItem(item, 1);
  }
  if (auto* v = dynamic_cast<TCustomWLFormattedData*>(main)) v->InvalidateAll();
}

void TWLTableItemInfo::SelectWholeColumns(int FirstCol, int Count) {
  if (IsEmpty() || Count < 1) return;
  // Offsets exclude the anchor, hence the - 1: two columns from column 3 are anchor 3 with offset
  // 1. A range past the last column makes SelectRange throw.
  SelectRange(0, FirstCol, RowCount() - 1, Count - 1);
}

void TWLTableItemInfo::SelectWholeRows(int FirstRow, int Count) {
  if (IsEmpty() || Count < 1) return;
  SelectRange(FirstRow, 0, Count - 1, ColCount() - 1);
}

void TWLTableItemInfo::ClearCellSelection() {
  // Within a bracket BeginModify has already closed the inplace editor.
  if (OnCloseInplaceEditor && FModifyDepth == 0) OnCloseInplaceEditor();
  const bool had = FHasCellSelection;
  FHasCellSelection = false;
  // The anchor is reset before the marks are updated, so that no cell is spared and the former
  // anchor cell loses its text selection as well.
  FSelAnchorRow = FSelAnchorCol = -1;
  FSelRowOffs = FSelColOffs = 0;
  if (had || SelStartRow >= 0) UpdateSelectionMarks();
  // The editor may meanwhile point to another table's selection, which must stay.
  if (auto* ed = dynamic_cast<TWLEditWLData*>(Rows.MainDocument); ed && ed->CellSelectionItem == this)
    ed->CellSelectionItem = nullptr;
}

// Adds the repaint that ClearCellSelection leaves to its callers.
void TWLTableItemInfo::CellSelectionLeft() {
  if (!FHasCellSelection) return;
  ClearCellSelection();
  if (auto* v = dynamic_cast<TCustomWLFormattedData*>(Rows.MainDocument)) v->InvalidateAll();
}

// Yields the first row and column plus counts. On false the outputs are -1 and 0.
// IncludeEditedCell offers the cell being edited as a fallback when no cell selection exists.
bool TWLTableItemInfo::SelectionRectangle(bool IncludeEditedCell, int& TopRow, int& LeftCol, int& RowCount_,
                                          int& ColCount_) const {
  TopRow = LeftCol = -1;
  RowCount_ = ColCount_ = 0;
  if (FHasCellSelection && FSelAnchorRow >= 0) {
    const TWLTableCellData* a = GetCell(FSelAnchorRow, FSelAnchorCol);
    int r2, c2;
    const TWLTableCellData* b =
        GetCoveringCell(FSelAnchorRow + FSelRowOffs, FSelAnchorCol + FSelColOffs, r2, c2);
    if (!a || !b) return false;
    TopRow = std::min(FSelAnchorRow, r2);
    LeftCol = std::min(FSelAnchorCol, c2);
    // The far edges include the spans of both corner cells, and min and max allow for a selection
    // made upwards or to the left. Anchor row 2 with RowSpan 1 and a corner cell at row 0 with
    // RowSpan 2 give top 0, bottom 3 and 3 rows.
    const int bottom = std::max(FSelAnchorRow + a->RowSpan, r2 + b->RowSpan);
    const int right = std::max(FSelAnchorCol + a->ColSpan, c2 + b->ColSpan);
    RowCount_ = bottom - TopRow;
    ColCount_ = right - LeftCol;
    return true;
  }
  if (IncludeEditedCell && EditedRow >= 0) {
    const TWLTableCellData* e = GetCell(EditedRow, EditedCol);
    if (!e) return false;
    TopRow = EditedRow;
    LeftCol = EditedCol;
    RowCount_ = e->RowSpan;
    ColCount_ = e->ColSpan;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- properties

bool TWLTableCellData::GetIntProperty(const std::string& Name, int& Value) const {
  // An unknown name returns false and leaves Value untouched.
  if (Name == "Color") Value = static_cast<int>(Color);
  else if (Name == "BorderColor") Value = static_cast<int>(BorderColor);
  else if (Name == "BorderLightColor") Value = static_cast<int>(BorderLightColor);
  else if (Name == "BestWidth") Value = BestWidth;
  else if (Name == "BestHeight") Value = BestHeight;
  else if (Name == "VAlign") Value = VAlign;
  else if (Name == "BackgroundStyle") Value = FBackgroundStyle;
  else return false;
  return true;
}

// Takes the same names as GetIntProperty, so a value read there can be put back here. The two
// enumerations are clamped to their range, and BackgroundStyle goes through its setter, which
// creates or frees the background object.
bool TWLTableCellData::SetIntProperty(const std::string& Name, int Value) {
  if (Name == "Color") Color = static_cast<TColor>(Value);
  else if (Name == "BorderColor") BorderColor = static_cast<TColor>(Value);
  else if (Name == "BorderLightColor") BorderLightColor = static_cast<TColor>(Value);
  else if (Name == "BestWidth") BestWidth = Value;
  else if (Name == "BestHeight") BestHeight = Value;
  else if (Name == "VAlign") VAlign = static_cast<TWLCellVAlign>(std::clamp(Value, 0, kWLCellVAlignCount - 1));
  else if (Name == "BackgroundStyle")
    SetBackgroundStyle(static_cast<TWLItemBackgroundStyle>(std::clamp(Value, 0, kWLItemBackgroundStyleCount - 1)));
  else return false;
  return true;
}

namespace {
// Finds the field by name and hands f an int copy of it. The field is written back only if f
// changed the copy, so one list of names serves both reading and writing. A new integer property
// needs an entry in this list.
template <class F>
bool VisitTableProperty(const std::string& n, F&& f, TWLTableItemInfo& t) {
  // Fields of other integer types go through a small adapter.
#define WL_INT(NAME)     \
  if (n == #NAME) {      \
    int v = t.NAME;      \
    const int old = v;   \
    f(v);                \
    if (v != old) t.NAME = static_cast<decltype(t.NAME)>(v); \
    return true;         \
  }
  WL_INT(Options) WL_INT(PrintOptions) WL_INT(BestWidth) WL_INT(Color) WL_INT(HeadingRowCount)
  WL_INT(BorderWidth) WL_INT(BorderColor) WL_INT(BorderLightColor) WL_INT(BorderStyle) WL_INT(BorderVSpacing)
  WL_INT(BorderHSpacing) WL_INT(CellBorderWidth) WL_INT(CellBorderColor) WL_INT(CellBorderLightColor)
  WL_INT(CellPadding) WL_INT(CellBorderStyle) WL_INT(VRuleWidth) WL_INT(VRuleColor) WL_INT(HRuleWidth)
  WL_INT(HRuleColor) WL_INT(CellVSpacing) WL_INT(CellHSpacing) WL_INT(VOutermostRule) WL_INT(HOutermostRule)
  WL_INT(BackgroundStyle)
#undef WL_INT
  return false;
}
}  // namespace

bool TWLTableItemInfo::GetIntProperty(const std::string& Name, int& Value) const {
  // The const_cast is needed because the visitor takes a mutable table. The lambda just reads v,
  // so no field is written.
  auto& self = const_cast<TWLTableItemInfo&>(*this);
  return VisitTableProperty(Name, [&](int& v) { Value = v; }, self);
}

// Sets the value without a bracket or an undo record; SetTableProperty supplies both.
bool TWLTableItemInfo::SetIntPropertyRaw(const std::string& Name, int Value) {
  const bool ok = VisitTableProperty(Name, [&](int& v) { v = Value; }, *this);
  if (!ok) return false;
  // Padding and options reach into every cell's layout.
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < ColCount(); ++c)
      if (TWLTableCellData* cell = Rows[r][c]) cell->InvalidateLayout();
  Raw::Touched(*this);
  return ok;
}

void TWLTableItemInfo::SetCellProperty(int Row, int Col, const std::string& Name, int Value) {
  CheckIndex(Row, Col);
  TWLTableCellData* cell = Rows[Row][Col];
  int old = 0;
  // Returning before the bracket keeps a missing cell, an unknown name or an unchanged value from
  // closing the inplace editor, clearing the selection or touching the undo list.
  if (!cell || !cell->GetIntProperty(Name, old) || old == Value) return;
  // EndModify is due here as well, to take back the depth that the refused BeginModify added.
  if (!BeginModify()) return EndModify();
  auto rec = NewRecord<TWLUndoModifyCellIntProperty>(FModifyItemNo);
  rec->Row = Row;
  rec->Col = Col;
  rec->PropertyName = Name;
  rec->OldValue = old;
  cell->SetIntProperty(Name, Value);
  Raw::Record(*this, std::move(rec));
  EndModify();
}

void TWLTableItemInfo::SetTableProperty(const std::string& Name, int Value) {
  int old = 0;
  if (!GetIntProperty(Name, old) || old == Value) return;
  if (!BeginModify()) return EndModify();
  auto rec = NewRecord<TWLUndoModifyTableIntProperty>(FModifyItemNo);
  rec->PropertyName = Name;
  rec->OldValue = old;
  SetIntPropertyRaw(Name, Value);
  Raw::Record(*this, std::move(rec));
  EndModify();
}

namespace {
// Sets the four sides and records the former ones. Row and Col of -1 stand for the table's own
// borders, as SetTableVisibleBorders passes them. The caller must have the bracket open.
void SetBorders(TWLTableItemInfo& T, int ItemNo, int Row, int Col, bool L, bool Tp, bool R, bool B) {
  auto rec = std::make_unique<TWLUndoModifyVisibleBorders>();
  rec->ItemNo = ItemNo;
  rec->Row = Row;
  rec->Col = Col;
  rec->Left = L;
  rec->Top = Tp;
  rec->Right = R;
  rec->Bottom = B;
  // Performing the record sets the sides; what it leaves in the opposite is the way back.
  TWLUndoModifyVisibleBorders back;
  rec->Perform(T, back);
  auto undo = std::make_unique<TWLUndoModifyVisibleBorders>();
  undo->ItemNo = ItemNo;
  undo->Row = Row;
  undo->Col = Col;
  undo->Left = back.Left;
  undo->Top = back.Top;
  undo->Right = back.Right;
  undo->Bottom = back.Bottom;
  Raw::Record(T, std::move(undo));
}
}  // namespace

void TWLTableItemInfo::SetCellVisibleBorders(int Row, int Col, bool Left, bool Top, bool Right, bool Bottom) {
  CheckIndex(Row, Col);
  const TWLTableCellData* cell = Rows[Row][Col];
  if (!cell) return;
  const TWLBooleanRect& b = cell->VisibleBorders;
  if (b.Left == Left && b.Top == Top && b.Right == Right && b.Bottom == Bottom) return;
  if (!BeginModify()) return EndModify();
  SetBorders(*this, FModifyItemNo, Row, Col, Left, Top, Right, Bottom);
  EndModify();
}

void TWLTableItemInfo::SetTableVisibleBorders(bool Left, bool Top, bool Right, bool Bottom) {
  const TWLBooleanRect& b = VisibleBorders;
  if (b.Left == Left && b.Top == Top && b.Right == Right && b.Bottom == Bottom) return;
  if (!BeginModify()) return EndModify();
  SetBorders(*this, FModifyItemNo, -1, -1, Left, Top, Right, Bottom);
  EndModify();
}

void TWLTableItemInfo::SetCellBackgroundImage(int Row, int Col, std::unique_ptr<TWLGraphic> Image) {
  // A negative Row skips the index and cell checks and is passed on to SwapBackground as it is.
  if (Row >= 0) CheckIndex(Row, Col);
  if (Row >= 0 && !Rows[Row][Col]) return;
  if (!BeginModify()) return EndModify();
  auto rec = NewRecord<TWLUndoModifyBackgroundImage>(FModifyItemNo);
  rec->Row = Row;
  rec->Col = Col;
  TWLTableEditOps::SwapBackground(*this, Row, Col, Image, rec->Picture);
  Raw::Record(*this, std::move(rec));
  EndModify();
}

// Note that RowDivisor comes before ColDivisor here, the reverse of AssignProperties. The copy is
// recorded in up to three records: integer properties, borders and picture, all in one bracket.
void TWLTableItemInfo::CopyCellProperties(int Row, int Col, const TWLTableCellData& Template, bool WithSizes,
                                          int RowDivisor, int ColDivisor) {
  CheckIndex(Row, Col);
  TWLTableCellData* cell = Rows[Row][Col];
  if (!cell) return;
  if (!BeginModify()) return EndModify();
  std::vector<std::pair<std::string, int>> values = {
      {"Color", static_cast<int>(Template.Color)},
      {"BorderColor", static_cast<int>(Template.BorderColor)},
      {"BorderLightColor", static_cast<int>(Template.BorderLightColor)},
      {"VAlign", Template.VAlign},
      {"BackgroundStyle", Template.GetBackgroundStyle()}};
  if (WithSizes) {
    // Divisors below 1 count as 1, which also rules out a division by zero. A BestHeight of 90
    // with RowDivisor 3 gives 30.
    values.emplace_back("BestWidth", Template.BestWidth / std::max(ColDivisor, 1));
    values.emplace_back("BestHeight", Template.BestHeight / std::max(RowDivisor, 1));
  }
  auto rec = NewRecord<TWLUndoModifyCellIntProperties>(FModifyItemNo);
  rec->Row = Row;
  rec->Col = Col;
  for (const auto& [name, value] : values) {
    // The old value is read before the new one is set, and all of them go into a single record.
    int old = 0;
    cell->GetIntProperty(name, old);
    rec->OldValues.emplace_back(name, old);
    cell->SetIntProperty(name, value);
  }
  Raw::Record(*this, std::move(rec));
  const TWLBooleanRect& b = Template.VisibleBorders;
  SetBorders(*this, FModifyItemNo, Row, Col, b.Left, b.Top, b.Right, b.Bottom);
  const TWLGraphic* g = Template.GetBackgroundImage();
  // The swap is needed if either side has a picture: a null copy takes away the one the cell has.
  // With none on both sides no record is made.
  if (g || cell->GetBackgroundImage()) {
    auto pic = NewRecord<TWLUndoModifyBackgroundImage>(FModifyItemNo);
    pic->Row = Row;
    pic->Col = Col;
    std::unique_ptr<TWLGraphic> copy = g ? g->Clone() : nullptr;
    TWLTableEditOps::SwapBackground(*this, Row, Col, copy, pic->Picture);
    Raw::Record(*this, std::move(pic));
  }
  Raw::Touched(*this);
  EndModify();
}

// ---------------------------------------------------------------- clearing cells

void TWLTableItemInfo::ClearCells(const std::vector<int>& RowList, const std::vector<int>& ColList) {
  if (RowList.size() != ColList.size()) throw EWordloomError(kInvalidIndex);
  // Every pair is checked before the bracket opens, so a bad index throws while the table is still
  // unchanged.
  for (size_t i = 0; i < RowList.size(); ++i) CheckIndex(RowList[i], ColList[i]);
  if (RowList.empty()) return;
  if (!BeginModify()) return EndModify();
  auto rec = NewRecord<TWLUndoCellsClear>(FModifyItemNo);
  rec->Restore = true;
  for (size_t i = 0; i < RowList.size(); ++i) {
    const int r = RowList[i], c = ColList[i];
    TWLTableCellData* old = Rows[r][c];
    if (!old) continue;
    auto fresh = Raw::NewCell(&Rows[r]);
    // Divisors of 1 carry BestWidth and BestHeight over unchanged; the default of 0 would leave
    // them out. Spans and the computed position are not among the assigned properties and follow
    // by hand, so the new cell fills the same place in the grid.
    fresh->AssignProperties(*old, 1, 1);
    fresh->ColSpan = old->ColSpan;
    fresh->RowSpan = old->RowSpan;
    fresh->CellLeft = old->CellLeft;
    fresh->CellTop = old->CellTop;
    fresh->CellWidth = old->CellWidth;
    fresh->CellHeight = old->CellHeight;
    rec->RowList.push_back(r);
    rec->ColList.push_back(c);
    // The old cell moves into the record with its content, not as a copy. The record's address is
    // passed along and stays valid when the unique_ptr is moved into Raw::Record.
    rec->Cells.push_back(Raw::TakeCell(*this, r, c, rec.get()));
    Raw::PutCell(*this, r, c, std::move(fresh));
  }
  Raw::Record(*this, std::move(rec));
  EndModify();
}

void TWLTableItemInfo::ClearSelectedCells() {
  int top, left, rc, cc;
  // The rectangle is read and turned into lists first, because ClearCells opens a bracket and that
  // clears the selection. Grid positions without a cell are left out, so a spanning cell is listed
  // once.
  if (!SelectionRectangle(true, top, left, rc, cc)) return;
  std::vector<int> rows, cols;
  for (int r = top; r < top + rc; ++r)
    for (int c = left; c < left + cc; ++c)
      if (Rows[r][c]) rows.push_back(r), cols.push_back(c);
  ClearCells(rows, cols);
}
