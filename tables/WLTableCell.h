// TWLTableCellData: a table cell, a complete formatted document that belongs to the table item.
// Questions about options, styles and the canvas go to the document holding the table.
#pragma once

#include <memory>
#include <string>

#include "layout/CWLFData.h"
#include "layout/WLBack.h"
#include "tables/WLTableTypes.h"

class TWLTableRow;
class TWLTableItemInfo;

class TWLTableCellData : public TCustomWLFormattedData {
public:
  explicit TWLTableCellData(TWLTableRow* Row);
  ~TWLTableCellData() override;

  // ------------------------------------------------------------ persistent properties
  TColor Color = clNone;             // clNone: inherit (EffectiveCellColor)
  TColor BorderColor = clNone;       // clNone: the table's CellBorderColor
  TColor BorderLightColor = clNone;  // clNone: the table's CellBorderLightColor
  TWLHTMLLength BestWidth = 0;
  int BestHeight = 0;
  TWLBooleanRect VisibleBorders;
  TWLCellVAlign VAlign = wlcVDefault;
  std::string BackgroundImageFileName;

  // The background object exists only while a picture or a placement other than wlbsColor is
  // set; an empty picture with wlbsColor frees it.
  TWLGraphic* GetBackgroundImage() const { return FBackground ? FBackground->GetImage() : nullptr; }
  TWLItemBackgroundStyle GetBackgroundStyle() const { return FBackgroundStyle; }
  void SetBackgroundImage(std::unique_ptr<TWLGraphic> Image);
  void SetBackgroundStyle(TWLItemBackgroundStyle Style);
  const TWLBackground* GetCellBackground() const { return FBackground.get(); }

  // ------------------------------------------------------------ layout state
  int ColSpan = 1;
  int RowSpan = 1;
  // Computed by layout, padding included.
  int CellLeft = 0, CellTop = 0, CellWidth = 0, CellHeight = 0;
  TWLTableRow* Row;
  // Painting shows the cell as part of the cell selection.
  bool Selected = false;
  // The undo record holding the cell while it is out of the table (not owned).
  const void* UndoHolder = nullptr;
  // Published integer properties by name ("Color", "BorderColor", "BorderLightColor",
  // "BestWidth", "BestHeight", "VAlign", "BackgroundStyle"); false: no such property.
  bool GetIntProperty(const std::string& Name, int& Value) const;
  bool SetIntProperty(const std::string& Name, int Value);

  TWLTableItemInfo* GetTable() const;
  // A single empty text item of text style 0 in paragraph style 0.
  bool IsEmptyCell() const;
  // Copies Color, BorderColor, BorderLightColor, VisibleBorders, VAlign, the background and
  // BackgroundImageFileName; BestWidth / ColDivisor and BestHeight / RowDivisor when given.
  void AssignProperties(const TWLTableCellData& Source, int ColDivisor = 0, int RowDivisor = 0);
  // Formats the content at Width (target pixels).
  void FormatAtWidth(int Width, bool Force, TWLCanvas* Canvas);
  // The narrowest content width (10 for content that needs none).
  int MinContentWidth(const TWLScaleRecord* Scale, TWLCanvas* Canvas);
  // The laid-out height without the padding.
  int ContentHeight() const;

  // ------------------------------------------------------------ host operations
  TCustomWLData* GetParentData() const override;
  int GetParentItemNo() const override;
  // The padding, as margins on every side: content height and width exclude it.
  int GetLeftMargin() const override;
  int GetRightMargin() const override;
  int GetTopMargin() const override;
  int GetBottomMargin() const override;
  int GetClientWidth() const override { return FFormatWidth; }
  TWLCanvas* GetCanvas() const override;
  TWLDocumentFlags GetDocumentFlags() const override;
  TColor GetColor() const override;
  TWLBiDiMode GetDocBiDiMode() const override;
  // A cell's reader keeps its warnings here; the table passes them on to the outer reader.
  TWLFWarnings GetWLFWarnings() const override { return FWarnings; }
  void SetWLFWarnings(TWLFWarnings Value) override { FWarnings = Value; }

private:
  std::unique_ptr<TWLBackground> FBackground;
  TWLItemBackgroundStyle FBackgroundStyle = wlbsColor;
  int FFormatWidth = 0;
  TWLFWarnings FWarnings = 0;
};
