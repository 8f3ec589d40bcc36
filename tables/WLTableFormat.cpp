// The table in the formatter of its document: its narrowest width, its size, and the layout
// run when the document width reaches it, with the hyperlink ids of the cells made unique.
#include <algorithm>

#include "layout/CWLFData.h"
#include "tables/WLTable.h"

int TWLTableItemInfo::GetMinWidth(const TWLScaleRecord& Scale, TWLCanvas* Canvas, TCustomWLData* /*Data*/) const {
  return const_cast<TWLTableItemInfo*>(this)->MinTableWidth(&Scale, Canvas);
}

int TWLTableItemInfo::GetWidth(const TWLStyle*) const { return FormattingInfo.TableWidth; }
int TWLTableItemInfo::GetHeight(const TWLStyle*) const { return FormattingInfo.TableHeight; }
int TWLTableItemInfo::GetImageWidth(const TWLStyle*) const { return FormattingInfo.TableWidth; }
int TWLTableItemInfo::GetImageHeight(const TWLStyle*) const { return FormattingInfo.TableHeight; }

void TWLTableItemInfo::DocumentWidthChanged(int DocWidth, TWLItemMeasure& Measure, bool DeepFormat,
                                            const TWLScaleRecord& Scale, TCustomWLData* Data, TWLCanvas* Canvas,
                                            bool /*ExactMeasuring*/) {
  // A table not yet attached belongs to the document laying it out; a printable copy that only
  // shares the items does not take it over.
  if (Data && !Rows.MainDocument) SetMainDocument(Data);
  const bool scaled = Scale.ScreenPPIX != Scale.TargetPPIX || Scale.ScreenPPIY != Scale.TargetPPIY;
  const TWLScaleRecord* saved = PrintScale;
  if (scaled) PrintScale = &Scale;
  if (WidthResetPending) {
    FormattingInfo.TableWidth = 0;
    WidthResetPending = false;
  }
  LayoutTable(DocWidth, FormattingInfo, DeepFormat, Canvas);
  PrintScale = saved;
  // Hyperlink ids run on through the cells, so that every id of the document is unique.
  const bool renumber = FCellsFormatted;
  FCellsFormatted = false;
  if (auto* main = dynamic_cast<TCustomWLFormattedData*>(Data))
    for (int r = 0; r < RowCount(); ++r)
      for (int c = 0; c < ColCount(); ++c)
        if (TWLTableCellData* cell = Rows[r][c]) {
          if (renumber && !cell->JumpList.empty()) {
            const int base = main->NextJumpId;
            for (TWLJumpInfo& j : cell->JumpList) {
              if (j.Id < 0) continue;
              j.Id += base;
              if (j.DrawItemIndex >= 0 && j.DrawItemIndex < cell->DrawItemList.Count())
                cell->GetItem(cell->DrawItemList[j.DrawItemIndex]->ItemNo)->JumpID = j.Id;
            }
            cell->NextJumpId += base;
          }
          main->NextJumpId = std::max(main->NextJumpId, cell->NextJumpId);
        }
  Measure.SizeSet = true;
  Measure.Width = FormattingInfo.TableWidth;
  Measure.Height = FormattingInfo.TableHeight;
}
