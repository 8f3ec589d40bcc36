// Table cells: a nested document whose host is the table, with its padding as margins, its
// background and the properties a cell keeps.
#include "tables/WLTableCell.h"

#include <algorithm>

#include "engine/WLItem.h"
#include "engine/WLParaInfo.h"
#include "engine/WLStyle.h"
#include "platform/WLGraphic.h"
#include "tables/WLTable.h"

// Makes a table cell work as a document of its own inside a table item. Row leads through its row
// list to the table, and the host queries go on from there to the main document; a cell without a
// row or table answers with neutral values such as null, -1 or 0. The table's CellPadding serves
// as the margin on all four sides. Layout is cached by width, item count and canvas, so
// FormatAtWidth can be called repeatedly at little cost.
TWLTableCellData::TWLTableCellData(TWLTableRow* Row) : Row(Row) {
  // A fresh cell holds one empty paragraph in text style 0.
  AppendText("", 0, 0);
}

TWLTableCellData::~TWLTableCellData() = default;

TWLTableItemInfo* TWLTableCellData::GetTable() const { return Row && Row->Rows ? Row->Rows->Table : nullptr; }

void TWLTableCellData::SetBackgroundImage(std::unique_ptr<TWLGraphic> Image) {
  // With wlbsColor and no picture there is nothing to draw, so the object goes. Under another
  // style a null Image still keeps the object, now with an empty picture, because the placement
  // has to survive.
  if (!Image && FBackgroundStyle == wlbsColor) {
    FBackground.reset();
    return;
  }
  if (!FBackground) FBackground = std::make_unique<TWLBackground>();
  FBackground->SetPicture(std::move(Image));
  FBackground->Style = ItemBackStyleToBackgroundStyle(FBackgroundStyle);
}

void TWLTableCellData::SetBackgroundStyle(TWLItemBackgroundStyle Style) {
  FBackgroundStyle = Style;
  // A picture outlives a switch to wlbsColor: the object is freed only when no picture is set.
  if (Style == wlbsColor && !GetBackgroundImage()) {
    FBackground.reset();
    return;
  }
  if (!FBackground) FBackground = std::make_unique<TWLBackground>();
  FBackground->Style = ItemBackStyleToBackgroundStyle(Style);
}

bool TWLTableCellData::IsEmptyCell() const {
  if (ItemCount() != 1) return false;
  const TCustomWLItemInfo* item = GetItem(0);
  return item->StyleNo == 0 && item->ParaNo == 0 && GetItemTextRaw(0).empty();
}

void TWLTableCellData::AssignProperties(const TWLTableCellData& Source, int ColDivisor, int RowDivisor) {
  Color = Source.Color;
  BorderColor = Source.BorderColor;
  BorderLightColor = Source.BorderLightColor;
  VisibleBorders = Source.VisibleBorders;
  VAlign = Source.VAlign;
  // The old background is dropped first, so a source without a picture leaves none here. The
  // picture is cloned, so the two cells never share one.
  FBackgroundStyle = wlbsColor;
  FBackground.reset();
  SetBackgroundStyle(Source.FBackgroundStyle);
  if (const TWLGraphic* g = Source.GetBackgroundImage()) SetBackgroundImage(g->Clone());
  BackgroundImageFileName = Source.BackgroundImageFileName;
  // A divisor of 0 leaves this cell's own size alone, and 1 copies the size unchanged. A source
  // BestWidth of 90 with ColDivisor 3 gives 30.
  if (ColDivisor > 0) BestWidth = Source.BestWidth / ColDivisor;
  if (RowDivisor > 0) BestHeight = Source.BestHeight / RowDivisor;
}

// ---------------------------------------------------------------- formatting

void TWLTableCellData::FormatAtWidth(int Width, bool Force, TWLCanvas* Canvas) {
  // The item count catches items added or removed without the dirty flag being set. An empty
  // DrawItemList means there is no layout to reuse, whatever the other values say.
  if (!Force && !FLayoutDirty && Width == FFormatWidth && FFormattedItems == ItemCount() && Canvas == FFormatCanvas &&
      DrawItemList.Count() > 0)
    return;
  FFormatWidth = Width;
  FormatDocument(false, Force, Force, false, Canvas, false);
  FLayoutDirty = false;
  FFormattedItems = ItemCount();
  FFormatCanvas = Canvas;
}

void TWLTableCellData::Clear() {
  TCustomWLFormattedData::Clear();
  FLayoutDirty = true;
}

int TWLTableCellData::MinContentWidth(const TWLScaleRecord* Scale, TWLCanvas* Canvas) {
  TWLStyle* sheet = GetStyleSheet();
  int w = 0;
  // An empty text cell needs just its paragraph indents, so no text is measured. With all indents
  // at 0 the result falls to the minimum of 10 below.
  if (sheet && ItemCount() == 1 && GetItem(0)->StyleNo >= 0 && GetItemTextRaw(0).empty()) {
    const TParaInfo& p = sheet->ParaStyles[GetItem(0)->ParaNo];
    const int indents = p.FirstIndent + p.LeftIndent + p.RightIndent;
    w = Scale ? Scale->ScaleX(indents) : indents;
  } else {
    w = MinDocumentWidth(Scale, Canvas);
  }
  return w == 0 ? 10 : w;
}

int TWLTableCellData::ContentHeight() const {
  const TWLScaleRecord& sc = GetScaleRecord();
  // DocumentHeight includes the scaled padding. A height of 50 with 5 above and below gives 40;
  // the floor of 0 covers a document not yet laid out.
  return std::max(DocumentHeight - sc.ScaleY(GetTopMargin()) - sc.ScaleY(GetBottomMargin()), 0);
}

// ---------------------------------------------------------------- host

TCustomWLData* TWLTableCellData::GetParentData() const {
  TWLTableItemInfo* t = GetTable();
  return t ? t->GetMainDocument() : nullptr;
}

int TWLTableCellData::GetParentItemNo() const {
  TWLTableItemInfo* t = GetTable();
  return t ? t->GetItemNoInDocument() : -1;
}

int TWLTableCellData::GetLeftMargin() const {
  TWLTableItemInfo* t = GetTable();
  return t ? t->CellPadding : 0;
}
int TWLTableCellData::GetRightMargin() const { return GetLeftMargin(); }
int TWLTableCellData::GetTopMargin() const { return GetLeftMargin(); }
int TWLTableCellData::GetBottomMargin() const { return GetLeftMargin(); }

TWLCanvas* TWLTableCellData::GetCanvas() const {
  auto* main = dynamic_cast<TCustomWLFormattedData*>(GetParentData());
  return main ? main->GetCanvas() : nullptr;
}

TWLDocumentFlags TWLTableCellData::GetDocumentFlags() const {
  auto* main = dynamic_cast<TCustomWLFormattedData*>(GetParentData());
  // The cell takes over the main document's flags but must not pass for the root document itself.
  return main ? static_cast<TWLDocumentFlags>(main->GetDocumentFlags() & ~dfRootDocument) : 0;
}

TColor TWLTableCellData::GetColor() const {
  TWLTableItemInfo* t = GetTable();
  return t ? t->EffectiveCellColor(*this) : Color;
}

TWLBiDiMode TWLTableCellData::GetDocBiDiMode() const {
  auto* main = dynamic_cast<TCustomWLFormattedData*>(GetParentData());
  return main ? main->GetDocBiDiMode() : wlbdUnspecified;
}
