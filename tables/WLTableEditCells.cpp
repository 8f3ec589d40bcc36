// Editor operations in several cells: each cell's document visits a hidden editor, where the
// operation runs with undo; the steps of all cells become one record of the table.
#include <algorithm>

#include "editing/WLEWLData.h"
#include "layout/WLSelection.h"
#include "layout/WLViewerHost.h"
#include "layout/Wordloom.h"
#include "tables/WLTable.h"
#include "tables/WLTableEditRaw.h"
#include "tables/WLTableUndo.h"

namespace {

// Works as a guest room for one cell at a time: Take moves the items in, GiveBack moves them out,
// and the same editor then serves the next cell. The canvas and the style sheet are borrowed, so
// both must outlive this object.
class THiddenEditor {
public:
  THiddenEditor(TWLCanvas& Canvas, TWLStyle* Style, const TCustomWordloom* Main, const TWLEditWLData* MainData)
      : FHost(Canvas), FCtl([](TCustomWordloom& c) { return std::make_unique<TWLEditWLData>(c); }) {
    // The empty deleter makes this a borrowed pointer; with the default one, the style sheet would
    // be deleted along with the hidden editor.
    FCtl.SetStyle(std::shared_ptr<TWLStyle>(Style, [](TWLStyle*) {}));
    if (Main) FCtl.SetOptions(Main->GetOptions());
    if (MainData) {
      D().ClearTagOnStyleApp = MainData->ClearTagOnStyleApp;
      D().OnStyleConversion = MainData->OnStyleConversion;
      D().OnParaStyleConversion = MainData->OnParaStyleConversion;
    }
    FCtl.SetHost(&FHost);
  }
  ~THiddenEditor() { FCtl.SetHost(nullptr); }
  TWLEditWLData& D() { return static_cast<TWLEditWLData&>(FCtl.GetData()); }
  // The cell's items move in and are laid out at the cell's width.
  void Take(TWLTableCellData& Cell) {
    // Set before anything moves, so that GiveBack knows where to return the items if a later step
    // throws.
    FCell = &Cell;
    D().Clear();
    D().InsertItemsAsIs(0, Cell.ExtractItems(0, Cell.ItemCount()));
    // The margins are added so that the text area itself gets the cell's width. A cell 30 wide is
    // laid out at 50, the lower limit.
    FCtl.SetWindowSize(std::max(Cell.CellWidth, 50) + FCtl.LeftMargin + FCtl.RightMargin, 400);
    D().FormatDocument(false, true, false, false, nullptr, false);
  }
  // ... and go back.
  void GiveBack() {
    if (!FCell) return;
    // The selection and the formatted lines are dropped while the items they describe are still
    // here.
    ClearSelectionRaw(D());
    D().ClearFormatted();
    FCell->InsertItemsAsIs(0, D().ExtractItems(0, D().ItemCount()));
    // Tables nested in the cell must point back to the cell document after their stay in the
    // hidden one.
    for (int i = 0; i < FCell->ItemCount(); ++i)
      if (auto* inner = dynamic_cast<TWLTableItemInfo*>(FCell->GetItem(i))) inner->SetMainDocument(FCell);
    FCell = nullptr;
  }

private:
  TWLWindowlessHost FHost;
  TCustomWordloom FCtl;
  TWLTableCellData* FCell = nullptr;
};

// Returns a moved cell document even when the operation throws.
struct TGiveBack {
  THiddenEditor& E;
  ~TGiveBack() { E.GiveBack(); }
};

// Each operation works on the selection, so the whole cell content is selected first and the caret
// is set to match.
void RunOperation(TWLEditWLData& D, TWLCellOperation Op, const TWLCellOperationArgs& A) {
  const int Param = A.Param;
  SelectAllRaw(D);
  D.CaretFromSelection();
  switch (Op) {
    case wlcoTextStyle: D.AssignTextStyle(Param); break;
    case wlcoParaStyle: D.AssignParaStyle(Param); break;
    case wlcoConvertTextStyles: D.ConvertTextStyles(Param); break;
    case wlcoConvertParaStyles: D.ConvertParaStyles(Param); break;
    case wlcoApplyList: D.AssignList(Param, A.ListLevel, A.StartFrom, A.RestartNumbering); break;
    case wlcoRemoveLists: D.DropLists(); break;
  }
}

TWLCanvas* CanvasOf(const TWLTableItemInfo& T) {
  auto* main = dynamic_cast<TCustomWLFormattedData*>(T.GetMainDocument());
  return main ? main->GetCanvas() : nullptr;
}

}  // namespace

TWLUndoMultiCellsModify::~TWLUndoMultiCellsModify() = default;

// Returns false when nothing could be started: empty table, no canvas or style sheet, no
// selection, or a refused BeginModify. True does not mean that a cell changed, since OnCellEditing
// may have turned down every one.
bool TWLTableItemInfo::ApplyCellOperation(TWLCellOperation Operation, const TWLCellOperationArgs& Args,
                                          bool OnlySelected) {
  if (IsEmpty()) return false;
  TWLCanvas* canvas = CanvasOf(*this);
  TWLStyle* style = Rows.MainDocument ? Rows.MainDocument->GetStyleSheet() : nullptr;
  if (!canvas || !style) return false;
  int top = 0, left = 0, rc = RowCount(), cc = ColCount();
  if (OnlySelected && !SelectionRectangle(true, top, left, rc, cc)) return false;
  // The selection survives the bracket: the style commands keep working on it.
  const bool had = FHasCellSelection;
  const int ar = FSelAnchorRow, ac = FSelAnchorCol, ro = FSelRowOffs, co = FSelColOffs;
  // EndModify is called even after a refusal, because the two calls must stay paired.
  if (!BeginModify()) {
    EndModify();
    return false;
  }
  TWLEditWLData* ed = GetUndoEditor();
  const bool undo = ed && ed->GetUndoTargetList();
  auto rec = std::make_unique<TWLUndoMultiCellsModify>();
  rec->ItemNo = FModifyItemNo;
  rec->OldDocWidth = ed ? ed->DocumentWidth : 0;
  THiddenEditor hidden(*canvas, style, ed ? &ed->GetControl() : nullptr, ed);
  hidden.D().SetUndoLimit(undo ? -1 : 0);
  for (int r = top; r < top + rc; ++r)
    for (int c = left; c < left + cc; ++c) {
      // A null slot is covered by a merged cell, whose content is handled at its own corner slot.
      TWLTableCellData* cell = Rows[r][c];
      if (!cell) continue;
      bool allow = true;
      if (OnCellEditing) OnCellEditing(*this, r, c, true, allow);
      if (!allow) continue;
      {
        // This scope ends before the undo groups are collected, so the cell has its items back by
        // then. The groups stay behind in the hidden editor's stack.
        TGiveBack back{hidden};
        hidden.Take(*cell);
        RunOperation(hidden.D(), Operation, Args);
      }
      if (!undo) continue;
      // Both stacks are emptied here, otherwise the next cell's entry would also contain this
      // cell's steps.
      auto groups = hidden.D().UndoStack.TakeGroups();
      hidden.D().RedoStack.Clear();
      if (groups.empty()) continue;
      // The four lists run in parallel: entry k of each one describes the same cell.
      rec->RowList.push_back(r);
      rec->ColList.push_back(c);
      rec->CountList.push_back(static_cast<int>(groups.size()));
      rec->CellGroups.push_back(std::move(groups));
    }
  if (!rec->RowList.empty()) TWLTableEditRaw::Record(*this, std::move(rec));
  TWLTableEditRaw::Touched(*this);
  EndModify();
  if (had) SelectRange(ar, ac, ro, co);
  return true;
}

// Replays the stored groups cell by cell and builds the opposite record from the groups this
// produces. Redo tells which stack the groups are loaded into; the other stack collects the
// results.
void TWLUndoMultiCellsModify::Undo(TWLEditWLData& Document) {
  TWLTableItemInfo* t = TableOfRecord(Document, ItemNo);
  TWLCanvas* canvas = t ? CanvasOf(*t) : nullptr;
  if (!t || !canvas) throw EWordloomError("Undo error");
  t->ClearCellSelection();
  auto opposite = std::make_unique<TWLUndoMultiCellsModify>();
  opposite->ItemNo = ItemNo;
  opposite->Redo = !Redo;
  opposite->OldDocWidth = Document.DocumentWidth;
  THiddenEditor hidden(*canvas, Document.GetStyleSheet(), &Document.GetControl(), &Document);
  // Cells in reverse order, each replaying its own groups.
  for (size_t k = RowList.size(); k-- > 0;) {
    TWLTableCellData* cell = t->GetCell(RowList[k], ColList[k]);
    if (!cell) throw EWordloomError("Undo error");
    TWLUndoList& from = Redo ? hidden.D().RedoStack : hidden.D().UndoStack;
    TWLUndoList& to = Redo ? hidden.D().UndoStack : hidden.D().RedoStack;
    {
      TGiveBack back{hidden};
      hidden.Take(*cell);
      // Cleared after Take, so that just this cell's stored groups are replayed and collected.
      from.Clear();
      to.Clear();
      from.PutGroups(std::move(CellGroups[k]));
      for (int i = 0; i < CountList[k]; ++i) {
        if (Redo) hidden.D().Redo();
        else hidden.D().Undo();
      }
      // Groups of a redo run land in the undo list in the order they ran.
      auto groups = to.TakeGroups();
      from.Clear();
      // Inserting at the front cancels the reverse walk: cells A, B, C are handled as C, B, A and
      // end up listed as A, B, C again.
      opposite->RowList.insert(opposite->RowList.begin(), RowList[k]);
      opposite->ColList.insert(opposite->ColList.begin(), ColList[k]);
      opposite->CountList.insert(opposite->CountList.begin(), static_cast<int>(groups.size()));
      opposite->CellGroups.insert(opposite->CellGroups.begin(), std::move(groups));
    }
  }
  // The groups have been moved out, so this record is spent and its lists must not be replayed.
  RowList.clear();
  ColList.clear();
  CountList.clear();
  CellGroups.clear();
  TWLTableEditRaw::Touched(*t);
  Document.AddUndoRecord(std::move(opposite));
}
