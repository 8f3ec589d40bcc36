// The table's RTF: one "\trowd" group per row with the row and cell properties, then the cells'
// documents at the table's nesting level. Nested tables use the "\nest..." words of Word 2000.
#include <algorithm>
#include <vector>

#include "engine/CWLData.h"
#include "engine/WLRTFSave.h"
#include "engine/WLStyle.h"
#include "tables/WLTable.h"

namespace {

// round-half-even(Value * t / 2): half of a gap or spacing in twips.
int HalfTwips(const TWLRTFSaveContext& Ctx, int Value) {
  return SaturateToInt32(RoundHalfEven(Value * Ctx.TwipsPerPixel / 2));
}

void AddBorderColors(TWLRTFSaveContext& Ctx, TWLTableBorderStyle Style, TColor Color, TColor Light) {
  auto add = [&](TColor c) {
    if (c != clNone) Ctx.AddColor(c);
  };
  switch (Style) {
    case wltbRaised:
    case wltbLowered:
      add(clBtnHighlight);
      add(clBtnShadow);
      add(clBtnFace);
      break;
    case wltbColor: add(Color); break;
    case wltbRaisedColor:
    case wltbLoweredColor:
      add(Color);
      add(Light);
      break;
  }
}

// "\<prefix>brdr<side>" and the side's style, for the visible sides (Sides nullptr: all).
void WriteBorders(TWLRTFSaveContext& Ctx, const char* Prefix, TWLTableBorderStyle Style, int Width, TColor Color,
                  TColor Light, const TWLBooleanRect* Sides) {
  if (Width <= 0) return;
  static const char* const kSide[4] = {"l", "t", "r", "b"};
  const bool visible[4] = {!Sides || Sides->Left, !Sides || Sides->Top, !Sides || Sides->Right,
                           !Sides || Sides->Bottom};
  for (int s = 0; s < 4; ++s) {
    if (!visible[s]) continue;
    Ctx.Write("\\");
    Ctx.Write(Prefix);
    Ctx.Write("brdr");
    Ctx.Write(kSide[s]);
    const bool upperLeft = s < 2;
    switch (Style) {
      case wltbRaised: Ctx.Word("\\brdroutset\\brdrw", Ctx.Twips(Width)); break;
      case wltbLowered: Ctx.Word("\\brdrinset\\brdrw", Ctx.Twips(Width)); break;
      default: {
        TColor c = Color;
        if (Style == wltbRaisedColor) c = upperLeft ? Light : Color;
        if (Style == wltbLoweredColor) c = upperLeft ? Color : Light;
        Ctx.Word("\\brdrs\\brdrw", Ctx.Twips(Width));
        Ctx.Word("\\brdrcf", Ctx.ColorIndex(c));
        break;
      }
    }
  }
}

}  // namespace

void TWLTableItemInfo::CollectRTFColors(TWLRTFSaveContext& Ctx) const {
  if (Color != clNone) Ctx.AddColor(Color);
  AddBorderColors(Ctx, BorderStyle, BorderColor, BorderLightColor);
  AddBorderColors(Ctx, CellBorderStyle, CellBorderColor, CellBorderLightColor);
  if (VRuleWidth > 0 && VRuleColor != clNone) Ctx.AddColor(VRuleColor);
  if (HRuleWidth > 0 && HRuleColor != clNone) Ctx.AddColor(HRuleColor);
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < Rows[r].Count(); ++c) {
      const TWLTableCellData* cell = Rows[r][c];
      if (!cell) continue;
      for (TColor k : {cell->Color, cell->BorderColor, cell->BorderLightColor})
        if (k != clNone) Ctx.AddColor(k);
      Ctx.CollectDocumentColors(*cell);
    }
}

void TWLTableItemInfo::SaveRTF(TWLRTFSaveContext& Ctx, const TCustomWLData& Doc, int, const std::string&) const {
  const int rows = RowCount(), cols = ColCount();
  if (rows == 0 || cols == 0) return;
  // The cell boundaries come from the layout; a table never formatted is laid out at 600 pixels.
  if (FormattingInfo.ColumnLeftList.size() != static_cast<size_t>(cols) ||
      FormattingInfo.ColumnWidthList.size() != static_cast<size_t>(cols)) {
    auto& self = const_cast<TWLTableItemInfo&>(*this);
    self.LayoutTable(600, self.FormattingInfo, true, nullptr);
  }
  const bool laidOut = FormattingInfo.ColumnLeftList.size() == static_cast<size_t>(cols) &&
                       FormattingInfo.ColumnWidthList.size() == static_cast<size_t>(cols);
  const int level = Ctx.Level + 1;
  const bool nested = level > 1;
  const double t = Ctx.TwipsPerPixel;
  const TWLStyle* sheet = Doc.GetStyleSheet();
  const char* rowAlign = "";
  if (sheet && ParaNo >= 0 && ParaNo < sheet->ParaStyles.Count()) {
    TWLAlignment a = sheet->ParaStyles[ParaNo].Alignment;
    if (a == wlaRight) rowAlign = "\\trqr";
    if (a == wlaCenter) rowAlign = "\\trqc";
  }
  // Boundaries of the columns in twips. The reader takes boundaries within one twip of each other
  // for one, so a column that rounds to (almost) nothing keeps two twips of its own.
  std::vector<int> bounds(static_cast<size_t>(cols));
  for (int c = 0, prev = 0; c < cols; ++c) {
    int right = laidOut ? FormattingInfo.ColumnLeftList[static_cast<size_t>(c)] +
                              FormattingInfo.ColumnWidthList[static_cast<size_t>(c)] + 2 * CellPadding
                        : (c + 1) * 100;
    int x = SaturateToInt32(RoundHalfEven(right * t + t * CellHSpacing / 2));
    if (x < prev + 2) x = prev + 2;
    bounds[static_cast<size_t>(c)] = prev = x;
  }
  auto cellRight = [&](int LastCol) { return bounds[static_cast<size_t>(LastCol)]; };
  const char* prefix = nested ? "nest" : "";

  // A column where no cell ends has no boundary of its own in the plain form of a spanning cell
  // (one cell to its last column), and the reader would lose the column. Cells of one row that
  // span such a column are written as a first piece (\\clmgf) and continuations (\\clmrg).
  std::vector<char> hasBoundary(static_cast<size_t>(cols), 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (const TWLTableCellData* cell = Rows[r][c]) {
        int last = c + cell->ColSpan - 1;
        if (last >= 0 && last < cols) hasBoundary[static_cast<size_t>(last)] = 1;
      }
  auto splits = [&](const TWLTableCellData& Cell, int Col) {
    if (Cell.RowSpan != 1 || Cell.ColSpan <= 1) return false;
    for (int k = Col; k < Col + Cell.ColSpan - 1 && k < cols; ++k)
      if (!hasBoundary[static_cast<size_t>(k)]) return true;
    return false;
  };
  // Borders, background and vertical alignment of a cell (also of its continuations).
  auto look = [&](const TWLTableCellData& Cell) {
    WriteBorders(Ctx, "cl", CellBorderStyle, CellBorderWidth,
                 Cell.BorderColor != clNone ? Cell.BorderColor : CellBorderColor,
                 Cell.BorderLightColor != clNone ? Cell.BorderLightColor : CellBorderLightColor, &Cell.VisibleBorders);
    TColor back = EffectiveCellColor(Cell);
    if (back != clNone) Ctx.Word("\\clcbpat", Ctx.ColorIndex(back));
    TWLCellVAlign va = EffectiveVAlign(Cell);
    if (va == wlcMiddle) Ctx.Write("\\clvertalc");
    if (va == wlcBottom) Ctx.Write("\\clvertalb");
  };

  // The row's properties, from \\trowd to its last \\cellx.
  auto rowProps = [&](int r) {
    const TWLTableRow& row = Rows[r];
    Ctx.Write("\\trowd");
    Ctx.Write(rowAlign);
    Ctx.Word("\\trgaph", SaturateToInt32(RoundHalfEven((2 * (CellPadding + CellBorderWidth) + CellHSpacing) * t / 2)));
    Ctx.Word("\\trleft0\\itap", level);
    if (r < HeadingRowCount) Ctx.Write("\\trhdr");
    int height = 0;
    for (int c = 0; c < cols; ++c)
      if (const TWLTableCellData* cell = row[c]; cell && cell->RowSpan == 1) height = std::max(height, cell->BestHeight);
    if (height > 0) Ctx.Word("\\trrh", Ctx.Twips(height));
    const int pad = Ctx.Twips(CellPadding);
    Ctx.Word("\\trpaddl", pad);
    Ctx.Word("\\trpaddt", pad);
    Ctx.Word("\\trpaddr", pad);
    Ctx.Word("\\trpaddb", pad);
    Ctx.Write("\\trpaddfl3\\trpaddft3\\trpaddfr3\\trpaddfb3");
    // RTF has no negative spacing (borders drawn over each other): such a spacing is left out,
    // which the reader takes for "none given" again.
    if (CellHSpacing >= 0) {
      Ctx.Word("\\trspdl", HalfTwips(Ctx, CellHSpacing));
      Ctx.Word("\\trspdr", HalfTwips(Ctx, CellHSpacing));
      Ctx.Write("\\trspdfl3\\trspdfr3");
    }
    const int above = r == 0 ? BorderVSpacing : CellVSpacing, below = r == rows - 1 ? BorderVSpacing : CellVSpacing;
    if (above >= 0 && below >= 0) {
      Ctx.Word("\\trspdt", HalfTwips(Ctx, above));
      Ctx.Write("\\trspdft3");
      Ctx.Word("\\trspdb", HalfTwips(Ctx, below));
      Ctx.Write("\\trspdfb3");
    }
    if (BestWidth > 0) {
      Ctx.Word("\\trwWidth", Ctx.Twips(BestWidth + 2 * BorderWidth));
      Ctx.Write("\\trftsWidth3");
    } else if (BestWidth < 0) {
      Ctx.Word("\\trwWidth", -BestWidth * 50);
      Ctx.Write("\\trftsWidth2");
    } else {
      Ctx.Write("\\trftsWidth1");
    }
    if (Options & wltoRTFAllowAutofit) Ctx.Write("\\trautofit1");
    Ctx.Word("\\wordloomtbw", BestWidth);
    Ctx.Write(Ctx.ExtraCode(wl_rtfs_RowProps, this, r, -1, false));
    WriteBorders(Ctx, "tr", BorderStyle, BorderWidth, BorderColor, BorderLightColor, &VisibleBorders);

    for (int c = 0; c < cols; ++c) {
      int cr = r, cc = c;
      const TWLTableCellData* cell = row[c] ? row[c] : GetCoveringCell(r, c, cr, cc);
      if (!cell || cc != c) continue;  // covered horizontally (or a damaged grid)
      const bool fromAbove = cr != r;
      const bool split = !fromAbove && splits(*cell, c);
      if (!fromAbove && cell->RowSpan > 1) Ctx.Write("\\clvmgf");
      if (split) Ctx.Write("\\clmgf");
      if (fromAbove) {
        Ctx.Write("\\clvmrg");
      } else {
        if (cell->BestWidth < 0) {
          Ctx.Word("\\clwWidth", -cell->BestWidth * 50);
          Ctx.Write("\\clftsWidth2");
        } else if (cell->BestWidth == 0) {
          Ctx.Write("\\clftsWidth1");
        } else if (Options & wltoRTFSaveCellPixelBestWidth) {
          Ctx.Word("\\clwWidth", Ctx.Twips(cell->BestWidth));
          Ctx.Write("\\clftsWidth3");
        } else {
          Ctx.Write("\\clwWidth0");
        }
        Ctx.Word("\\wordloomcbw", cell->BestWidth);
        Ctx.Word("\\wordloomcbh", cell->BestHeight);
      }
      look(*cell);
      Ctx.Write(Ctx.ExtraCode(wl_rtfs_CellProps, this, c, r, false));
      if (!split) {
        Ctx.Word("\\cellx", cellRight(c + cell->ColSpan - 1));
        continue;
      }
      Ctx.Word("\\cellx", cellRight(c));
      for (int k = c + 1; k < c + cell->ColSpan; ++k) {
        Ctx.Write("\\clmrg");
        look(*cell);
        Ctx.Word("\\cellx", cellRight(k));
      }
    }
  };
  auto endCell = [&] {
    Ctx.Write("\\");
    Ctx.Write(prefix);
    Ctx.Write("cell}");
  };
  // "\\pard\\intbl\\itapL{" and the cells, each in its own group.
  auto rowCells = [&](int r) {
    const TWLTableRow& row = Rows[r];
    Ctx.Word("\\pard\\intbl\\itap", level);
    Ctx.Write("{");
    for (int c = 0; c < cols; ++c) {
      int cr = r, cc = c;
      const TWLTableCellData* cell = row[c] ? row[c] : GetCoveringCell(r, c, cr, cc);
      if (!cell || cc != c) continue;
      Ctx.Write("{");
      if (cr == r) Ctx.WriteDocumentBody(*cell, level);
      endCell();
      if (cr == r && splits(*cell, c))
        for (int k = 1; k < cell->ColSpan; ++k) {
          Ctx.Write("{");
          endCell();
        }
    }
    Ctx.Write("}");
  };

  for (int r = 0; r < rows; ++r) {
    if (!nested) {
      Ctx.Write("{");
      rowProps(r);
      rowCells(r);
      Ctx.Word("\\pard\\intbl\\itap", level);
      Ctx.Write("\\row}");
      continue;
    }
    // A nested row as Word writes it: the cells first, then the row's properties in a
    // destination that ends with \\nestrow. Readers that skip the destination keep the text.
    // The group keeps the nested paragraph state from the holding cell.
    Ctx.Write("{");
    rowCells(r);
    Ctx.Write("{\\*\\nesttableprops");
    rowProps(r);
    Ctx.Write("\\nestrow}}");
  }
}
