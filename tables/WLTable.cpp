// The table model: construction, the grid and its invariants, merged blocks, the helpers that
// resolve inherited colours and alignment, attaching to a document, and the item operations.
#include "tables/WLTable.h"

#include <algorithm>

#include "engine/WLItemKinds.h"
#include "engine/WLItemRegistry.h"
#include "engine/WLListNumbering.h"
#include "engine/WLParaInfo.h"
#include "engine/WLStyle.h"
#include "layout/CWLFData.h"
#include "platform/WLGraphic.h"

void RegisterTableItemKind() { RegisterItemType<TWLTableItemInfo>(wlkTable); }

// The settings object is built on the first call and lives until the program ends. Callers get a
// reference to it, so a change made through it reaches every table that reads the settings
// afterwards.
TWLTableGridSettings& WLTableGrid() {
  static TWLTableGridSettings settings;
  return settings;
}

void TWLTableItemFormattingInfo::Clear() {
  ColumnWidthList.clear();
  ColumnLeftList.clear();
  RowHeightList.clear();
  RowTopList.clear();
}

// ---------------------------------------------------------------- rows

void TWLTableRows::Reset(int RowCount, int ColCount) {
  Items.clear();
  Items.reserve(static_cast<size_t>(std::max(RowCount, 0)));
  for (int r = 0; r < RowCount; ++r) InsertRow(r, ColCount);
}

// Index is clamped, so a value past the end appends and a negative one inserts at the top. All
// ColCount slots get a fresh 1 x 1 candidate cell, never nil; ColCount must match the other rows
// or CheckInvariants fails.
void TWLTableRows::InsertRow(int Index, int ColCount) {
  auto row = std::make_unique<TWLTableRow>(this);
  row->Cells.reserve(static_cast<size_t>(std::max(ColCount, 0)));
  for (int c = 0; c < ColCount; ++c) row->Cells.push_back(std::make_unique<TWLTableCellData>(row.get()));
  Index = std::clamp(Index, 0, Count());
  Items.insert(Items.begin() + Index, std::move(row));
}

// The Count parameter hides the method of that name, hence this->Count(). The number is cut to the
// rows that exist: with 5 rows, Index 3 and Count 10 remove 2. Spans of cells above that reach
// into the removed rows are not adjusted here.
void TWLTableRows::DeleteRows(int Index, int Count) {
  if (Index < 0 || Count <= 0 || Index >= this->Count()) return;
  Count = std::min(Count, this->Count() - Index);
  Items.erase(Items.begin() + Index, Items.begin() + Index + Count);
}

// Slots are read without a range check, so the rectangle must lie inside the grid. A column made
// up entirely of nil slots, covered by blocks that start further left or higher up, is enough for
// true.
bool TWLTableRows::HasColumnWithoutCells(int TopRow, int LeftCol, int RowCount, int ColCount) const {
  for (int c = LeftCol; c < LeftCol + ColCount; ++c) {
    bool found = false;
    for (int r = TopRow; r < TopRow + RowCount && !found; ++r) found = (*this)[r][c] != nullptr;
    if (!found) return true;
  }
  return false;
}

// A merged cell adds its whole BestWidth once, at the slot where it starts, even when its span
// runs past the counted columns. Covered slots add nothing.
int TWLTableRows::SumBestWidths(int Row, int LeftCol, int ColCount) const {
  int sum = 0;
  for (int c = LeftCol; c < LeftCol + ColCount; ++c)
    if (TWLTableCellData* cell = (*this)[Row][c]) sum += cell->BestWidth;
  return sum;
}

// Rows are held by pointer, so their addresses survive a move inside Items. GetCellPosition and
// EffectiveVAlign depend on the Row links restored here.
void TWLTableRows::SetParents() {
  for (auto& row : Items) {
    row->Rows = this;
    for (auto& cell : row->Cells)
      if (cell) cell->Row = row.get();
  }
}

// ---------------------------------------------------------------- construction

TWLTableItemInfo::TWLTableItemInfo(TCustomWLData* Document) : TWLTableItemInfo(1, 1, Document) {}

// The cells are created while Rows.MainDocument is still nullptr; the document is entered only
// afterwards. InsertedInDocument stays false until SetMainDocument runs.
TWLTableItemInfo::TWLTableItemInfo(int RowCount, int ColCount, TCustomWLData* Document) : Rows(this) {
  StyleNo = wlkTable;
  InitCells(RowCount, ColCount);
  Rows.MainDocument = Document;
}

TWLTableItemInfo::~TWLTableItemInfo() {
  // Cells go before the rest of the table: their documents ask the table questions.
  Rows.Items.clear();
}

// Besides the rows, everything that refers to positions in the old grid is dropped: the layout
// lists, the last hit cell and the cell of a text drag.
void TWLTableItemInfo::InitCells(int RowCount, int ColCount) {
  Rows.Reset(std::max(RowCount, 0), std::max(ColCount, 0));
  FormattingInfo = {};
  FLastHitRow = FLastHitCol = -1;
  FSelectRow = FSelectCol = -1;
  Changed();
}

// Takes ownership of the picture. An existing FBackground is kept and only its picture replaced,
// while nullptr discards the whole object.
void TWLTableItemInfo::SetBackgroundImage(std::unique_ptr<TWLGraphic> Image) {
  if (!Image) {
    FBackground.reset();
  } else {
    if (!FBackground) FBackground = std::make_unique<TWLBackground>();
    FBackground->SetPicture(std::move(Image));
  }
  Changed();
}

void TWLTableItemInfo::Changed() {
  WidthResetPending = true;
  // The format pass clears the flag before laying out: the cached narrowest widths must go now.
  FCellMinWidths.clear();
}

// ---------------------------------------------------------------- grid

TWLTableCellData* TWLTableItemInfo::GetCell(int Row, int Col) const {
  // The column is checked against this row's own slot count, not ColCount(). A nullptr result
  // means either a slot outside the grid or one covered by a merged block.
  if (Row < 0 || Row >= RowCount() || Col < 0 || Col >= Rows[Row].Count()) return nullptr;
  return Rows[Row][Col];
}

// Goes up from Row and in each row takes the nearest cell at or left of Col, accepting it only if
// its spans reach the slot. For a 2 x 2 block at (0, 0) and slot (1, 1), row 1 has only nil slots;
// row 0 gives the cell at column 0, and both distances of 1 are below the span of 2.
TWLTableCellData* TWLTableItemInfo::GetCoveringCell(int Row, int Col, int& CellRow, int& CellCol) const {
  CellRow = CellCol = -1;
  if (Row < 0 || Row >= RowCount() || Col < 0 || Col >= ColCount()) return nullptr;
  for (int r = Row; r >= 0; --r) {
    const TWLTableRow& row = Rows[r];
    int c = std::min(Col, row.Count() - 1);
    while (c > 0 && !row[c]) --c;
    TWLTableCellData* cell = c >= 0 ? row[c] : nullptr;
    if (cell && Col - c < cell->ColSpan && Row - r < cell->RowSpan) {
      CellRow = r;
      CellCol = c;
      return cell;
    }
  }
  return nullptr;
}

// Only the row that the cell names as its parent is searched, so the Row links must be current
// (see SetParents). The cell is dereferenced and must still exist.
bool TWLTableItemInfo::GetCellPosition(const TWLTableCellData* Cell, int& Row, int& Col) const {
  Row = Col = -1;
  if (!Cell) return false;
  for (int r = 0; r < RowCount(); ++r) {
    if (Cell->Row != &Rows[r]) continue;
    for (int c = 0; c < Rows[r].Count(); ++c)
      if (Rows[r][c] == Cell) {
        Row = r;
        Col = c;
        return true;
      }
  }
  return false;
}

// Every cell marks its rectangle in covered, one flag per slot in row-major order: with 3 columns,
// slot (1, 2) is flag 5. A flag marked twice means overlapping blocks, and one left unmarked at
// the end is a nil slot that no block covers. A table without rows passes.
bool TWLTableItemInfo::CheckInvariants() const {
  const int n = ColCount(), rc = RowCount();
  if (rc == 0) return true;
  std::vector<char> covered(static_cast<size_t>(rc) * static_cast<size_t>(n), 0);
  for (int r = 0; r < rc; ++r) {
    if (Rows[r].Count() != n) return false;
    for (int c = 0; c < n; ++c) {
      const TWLTableCellData* cell = Rows[r][c];
      if (!cell) continue;
      if (cell->ColSpan < 1 || cell->RowSpan < 1) return false;
      // This must precede the marking, which would otherwise write past the end of covered. In a
      // grid of 6 rows, a RowSpan of 3 at row 4 would end at 7 and is refused.
      if (r + cell->RowSpan > rc || c + cell->ColSpan > n) return false;
      for (int rr = r; rr < r + cell->RowSpan; ++rr)
        for (int cc = c; cc < c + cell->ColSpan; ++cc) {
          char& k = covered[static_cast<size_t>(rr) * n + cc];
          if (k) return false;
          if ((rr != r || cc != c) && Rows[rr][cc]) return false;
          k = 1;
        }
    }
  }
  return std::all_of(covered.begin(), covered.end(), [](char k) { return k != 0; });
}

// All checks come before the first change, so a false result leaves the grid as it was. It works
// on the grid alone and records no undo step.
bool TWLTableItemInfo::MergeBlock(int Row, int Col, int RowSpan, int ColSpan) {
  TWLTableCellData* cell = GetCell(Row, Col);
  if (!cell || RowSpan < 1 || ColSpan < 1) return false;
  // Comparing with the remaining rows and columns avoids adding a large span to the index, which
  // could overflow.
  if (RowSpan > RowCount() - Row || ColSpan > ColCount() - Col) return false;
  // The new block holds the cell's own block; every other slot in it is a cell of its own.
  if (RowSpan < cell->RowSpan || ColSpan < cell->ColSpan) return false;
  // Slots already covered by the cell are nil and would fail the test below, so they are skipped.
  // Growing a 1 x 2 cell to 2 x 2 examines only the two slots of the second row.
  auto inOwn = [&](int r, int c) { return r < Row + cell->RowSpan && c < Col + cell->ColSpan; };
  for (int r = Row; r < Row + RowSpan; ++r)
    for (int c = Col; c < Col + ColSpan; ++c) {
      if (inOwn(r, c)) continue;
      const TWLTableCellData* other = Rows[r][c];
      if (!other || other->ColSpan != 1 || other->RowSpan != 1) return false;
    }
  for (int r = Row; r < Row + RowSpan; ++r)
    for (int c = Col; c < Col + ColSpan; ++c)
      if (r != Row || c != Col) Rows[r].Cells[static_cast<size_t>(c)].reset();
  cell->RowSpan = RowSpan;
  cell->ColSpan = ColSpan;
  // The remembered hit may name a slot that has just been emptied.
  FLastHitRow = FLastHitCol = -1;
  Changed();
  return true;
}

// ---------------------------------------------------------------- helpers

TColor TWLTableItemInfo::EffectiveCellColor(const TWLTableCellData& Cell) const {
  // The first colour that is set wins: cell, table, paragraph style background, document. The
  // table's Color starts as clWindow, so the last two count only once it has been set to clNone.
  if (Cell.Color != clNone) return Cell.Color;
  if (Color != clNone) return Color;
  auto* main = dynamic_cast<TCustomWLFormattedData*>(Rows.MainDocument);
  if (!main) return clNone;
  if (TWLStyle* sheet = main->GetStyleSheet()) {
    TColor back = sheet->ParaStyles[ParaNo].Background.Color;
    if (back != clNone) return back;
  }
  return main->GetColor();
}

// The document's own colour is not considered, so a cell can be transparent here while
// EffectiveCellColor still returns a colour for it. Without a style sheet, the cell and table
// colours alone decide.
bool TWLTableItemInfo::IsTransparentCell(const TWLTableCellData& Cell) const {
  if (Cell.Color != clNone || Color != clNone) return false;
  const TCustomWLData* main = Rows.MainDocument;
  TWLStyle* sheet = main ? main->GetStyleSheet() : nullptr;
  return !sheet || sheet->ParaStyles[ParaNo].Background.Color == clNone;
}

TWLCellVAlign TWLTableItemInfo::EffectiveVAlign(const TWLTableCellData& Cell) const {
  if (Cell.VAlign != wlcVDefault) return Cell.VAlign;
  TWLCellVAlign v = Cell.Row ? Cell.Row->VAlign : wlcTop;
  return v == wlcVDefault ? wlcMiddle : v;
}

// With CellHeight 30, content height 20 and padding 1, the middle offset is 10 / 2 - 1 = 4 and the
// bottom offset is 30 - 20 - 2 = 8.
int TWLTableItemInfo::ContentOffsetY(const TWLTableCellData& Cell) const {
  const int h = Cell.ContentHeight();
  const int pad = ScaleY(CellPadding);
  switch (EffectiveVAlign(Cell)) {
    case wlcMiddle: {
      // The free space is negative when the content is taller than the cell: -3 gives -2 here,
      // where plain integer division would give -1.
      const int free = Cell.CellHeight - h;
      // Rounded toward minus infinity.
      return (free >= 0 ? free / 2 : -((-free + 1) / 2)) - pad;
    }
    case wlcBottom: return Cell.CellHeight - h - 2 * pad;
    default: return 0;
  }
}

// ---------------------------------------------------------------- attaching

void TWLTableItemInfo::SetMainDocument(TCustomWLData* Document) {
  // With nullptr both Inserted flags become false, but tables inside the cells stay attached,
  // since their holder is the cell and not Document.
  Rows.MainDocument = Document;
  Rows.SetParents();
  InsertedInDocument = Document != nullptr;
  auto* f = dynamic_cast<TCustomWLFormattedData*>(Document);
  InsertedInEditor = f && (f->GetDocumentFlags() & dfEditor) != 0;
  // Tables inside the cells learn whether they are in an editor now.
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < Rows[r].Count(); ++c)
      if (TWLTableCellData* cell = Rows[r][c])
        for (int i = 0; i < cell->ItemCount(); ++i)
          if (auto* inner = dynamic_cast<TWLTableItemInfo*>(cell->GetItem(i))) inner->SetMainDocument(cell);
}

int TWLTableItemInfo::GetItemNoInDocument() const {
  const TCustomWLData* d = Rows.MainDocument;
  if (!d) return -1;
  for (int i = 0; i < d->ItemCount(); ++i)
    if (d->GetItem(i) == this) return i;
  return -1;
}

void TWLTableItemInfo::Inserting(TCustomWLData* Document, std::string& Text) {
  TWLFullLineItemInfo::Inserting(Document, Text);
  SetMainDocument(Document);
}

void TWLTableItemInfo::Inserted(TCustomWLData* Document, int ItemNo) {
  SetMainDocument(Document);
  TWLFullLineItemInfo::Inserted(Document, ItemNo);
  // The items inside the cells were told when their cell read them (and controls got their
  // after-load action through the holding document); nothing more is due.
  AfterLoadPending = false;
  Changed();
}

// The selections are dropped while the table is still attached; detaching comes last. The cells
// and their content stay with the table for its return.
void TWLTableItemInfo::MovingToUndoList(TCustomWLData* /*Document*/) {
  ClearCellSelection();
  ClearCellSelections();
  FSelectRow = FSelectCol = -1;
  SetMainDocument(nullptr);
}

void TWLTableItemInfo::MovingFromUndoList(TCustomWLData* Document) {
  SetMainDocument(Document);
  Changed();
}

// ---------------------------------------------------------------- item operations

std::unique_ptr<TCustomWLItemInfo> TWLTableItemInfo::NewInstance(TCustomWLData* Document) const {
  return std::make_unique<TWLTableItemInfo>(Document);
}

// From a source that is not a table, only what the base class copies is taken. The body is read
// for this table's own document, or for the source's while this one is detached, and the table
// ends up attached to that document.
void TWLTableItemInfo::Assign(const TCustomWLItemInfo& Source) {
  TWLFullLineItemInfo::Assign(Source);
  auto* src = dynamic_cast<const TWLTableItemInfo*>(&Source);
  if (!src || src == this) return;
  // The body stream carries every property, span and cell; copying through it keeps one
  // definition of what a table holds.
  TCustomWLData* target = Rows.MainDocument ? Rows.MainDocument : src->Rows.MainDocument;
  std::string body;
  if (src->WriteBody(src->Rows.MainDocument, body)) ReadBody(target, body);
  SetMainDocument(target);
}

bool TWLTableItemInfo::QueryFlag(TWLItemQuery Query) const {
  // Cells are measured and painted on the document's canvas, in their own styles.
  if (Query == wliqHasSubDocuments || Query == wliqChangesCanvasFont) return true;
  return TWLFullLineItemInfo::QueryFlag(Query);
}

// Counts slots, not cells, so GetSubDocument can return nullptr for an index within the count.
int TWLTableItemInfo::GetSubDocumentCount() const { return RowCount() * ColCount(); }

TCustomWLData* TWLTableItemInfo::GetSubDocument(int Index) const {
  const int n = ColCount();
  if (n == 0 || Index < 0) return nullptr;
  // Slots are numbered row by row: with 3 columns, index 5 is row 1, column 2. The test for n == 0
  // above also prevents a division by zero here.
  return GetCell(Index / n, Index % n);
}

TCustomWLData* TWLTableItemInfo::GetSubDocumentAtPoint(int X, int Y, int& SubX, int& SubY) const {
  int r, c;
  TWLTableCellData* cell = CellAtPoint(X, Y, r, c);
  if (!cell) return nullptr;
  SubX = X - cell->CellLeft;
  // The vertical alignment shift is taken off too, so that SubY counts from the top of the
  // content. On a miss SubX and SubY are left unchanged.
  SubY = Y - cell->CellTop - ContentOffsetY(*cell);
  return cell;
}

void TWLTableItemInfo::CollectUsedStyles(TWLUsedStyles& Used) const {
  TWLFullLineItemInfo::CollectUsedStyles(Used);
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < Rows[r].Count(); ++c)
      if (const TWLTableCellData* cell = Rows[r][c]) cell->CollectUsedStyles(Used);
}

// Must visit the same cells as CollectUsedStyles; a cell missed by either would keep style numbers
// that no longer fit the sheet.
void TWLTableItemInfo::RenumberStyles(const TWLUsedStyles& Used) {
  TWLFullLineItemInfo::RenumberStyles(Used);
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < Rows[r].Count(); ++c)
      if (TWLTableCellData* cell = Rows[r][c]) cell->RenumberStyles(Used);
  Changed();
}

// ---------------------------------------------------------------- list numbering in cells

namespace {
// Takes the markers in items 0 to endItem - 1, in document order, without looking inside nested
// tables. An endItem of -1 yields none. The pointers stay owned by the document.
void CollectMarkers(const TCustomWLData& d, int endItem, std::vector<TWLMarkerItemInfo*>& out) {
  for (int i = 0; i < endItem && i < d.ItemCount(); ++i)
    if (d.GetItem(i)->StyleNo == wlkListMarker)
      if (auto* m = dynamic_cast<TWLMarkerItemInfo*>(d.GetItem(i))) out.push_back(m);
}
}  // namespace

// Each cell is numbered on its own against the same chain of earlier markers. The chain holds no
// markers from other cells of this table, so a list does not run on from one cell to the next.
void TWLTableItemInfo::RenumberCellMarkers() {
  TCustomWLData* main = Rows.MainDocument;
  TWLStyle* sheet = main ? main->GetStyleSheet() : nullptr;
  if (!sheet) return;
  std::vector<std::vector<TWLMarkerItemInfo*>> cellMarkers;
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < Rows[r].Count(); ++c)
      if (TWLTableCellData* cell = Rows[r][c]) {
        std::vector<TWLMarkerItemInfo*> list;
        CollectMarkers(*cell, cell->ItemCount(), list);
        if (!list.empty()) cellMarkers.push_back(std::move(list));
      }
  if (cellMarkers.empty()) return;
  // The markers before the table, document by document outwards; innermost first in the chain.
  std::vector<std::vector<TWLMarkerItemInfo*>> levels;
  const TCustomWLData* d = main;
  int itemNo = GetItemNoInDocument();
  // On each pass itemNo is the place in d of the item that holds the level below, so it must be
  // read before d moves outwards. For a table in a cell of an outer table at item 7, level 0 takes
  // the markers before it in that cell and level 1 those in items 0 to 6 of the outer document.
  while (d) {
    levels.emplace_back();
    CollectMarkers(*d, itemNo, levels.back());
    itemNo = d->GetParentItemNo();
    d = d->GetParentData();
  }
  // Sized once and never grown, because Before stores addresses of its elements.
  std::vector<TWLEarlierMarkers> chain(levels.size());
  // Runs from the outermost level inwards. The decrement inside the test lets the unsigned k stop
  // after 0 without wrapping into the loop body.
  for (size_t k = levels.size(); k-- > 0;) {
    chain[k].Markers = levels[k];
    chain[k].Before = k + 1 < levels.size() ? &chain[k + 1] : nullptr;
  }
  for (auto& list : cellMarkers) RenumberAllMarkers(*sheet, list, chain.empty() ? nullptr : &chain[0]);
}
