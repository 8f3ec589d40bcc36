// Painting a laid-out table: background, rules, the outer border, then the cells (background,
// content through the document painter, border), with the border painter's 3-D and colour
// styles and the dotted grid shown for invisible borders.
#include <algorithm>

#include "engine/WLParaInfo.h"
#include "engine/WLStyle.h"
#include "layout/CWLFData.h"
#include "layout/WLPaint.h"
#include "layout/WLWLData.h"
#include "platform/WLCanvas.h"
#include "tables/WLTable.h"

namespace {
// Right and Bottom are treated as exclusive, so rectangles that merely touch count as disjoint:
// with a.Right at 10 and b.Left at 10 the result is true.
bool Disjoint(const TRect& a, const TRect& b) {
  return a.Right <= b.Left || b.Right <= a.Left || a.Bottom <= b.Top || b.Bottom <= a.Top;
}

// Inputs that do not overlap give a rectangle whose Right is not above its Left, or whose Bottom
// is not above its Top. Nothing is normalised here, so Fill tests for emptiness and PaintCell
// calls Disjoint first.
TRect Intersect(const TRect& a, const TRect& b) {
  return Rect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
              std::min(a.Bottom, b.Bottom));
}

// Restores the canvas pen and brush when a painting step ends.
class TPenBrushKeeper {
public:
  // Pen and Brush are held by value, so later changes to the canvas cannot alter what the
  // destructor puts back.
  explicit TPenBrushKeeper(TWLCanvas& c) : C(c), Pen(c.GetPen()), Brush(c.GetBrush()) {}
  ~TPenBrushKeeper() {
    C.SetPen(Pen);
    C.SetBrush(Brush);
  }
  // A copy would put the old pen and brush back a second time, at the end of its own lifetime, so
  // copying is forbidden.
  TPenBrushKeeper(const TPenBrushKeeper&) = delete;
  TPenBrushKeeper& operator=(const TPenBrushKeeper&) = delete;

private:
  TWLCanvas& C;
  TWLPen Pen;
  TWLBrush Brush;
};

// Callers that want the last pixel painted pass an end coordinate one past it, as vLine does with
// y2 + 1.
void Line(TWLCanvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}
}  // namespace

// Holds the state of a single painting pass. The table, canvas and layout are held by reference,
// so the object must not outlive the call that creates it. Layout positions are relative to the
// table's corner and become canvas positions by adding L and Tp.
class TWLTablePainter {
public:
  TWLTablePainter(TWLTableItemInfo& t, TWLCanvas& c, int left, int top, const TRect& visible, bool printing,
                  TWLColorMode mode)
      : T(t), C(c), L(left), Tp(top), V(visible), Printing(printing), Mode(mode), I(t.FormattingInfo) {}

  void Run() {
    // The layout must hold one top position per row, because the later steps index RowTopList by
    // row number. When the counts differ, or the table is empty, just the outer border is drawn.
    if (T.IsEmpty() || I.RowTopList.size() != static_cast<size_t>(T.RowCount())) {
      OuterBorder();
      return;
    }
    // The top of the visible area is turned into a table-relative position, less the border width,
    // before the search. The clamp to 0 keeps a negative result from being used as a row index.
    // HRules and Cells both start from First, so it must be set before they run.
    int first = TWLTableItemInfo::FindInsertionIndex(I.RowTopList, V.Top - Tp - T.ScaleY(T.BorderWidth));
    First = std::max(first, 0);
    // Later steps paint over earlier ones: the background would hide the rules if it came after
    // them, and cell fills must be able to cover the rules.
    Background();
    VRules();
    HRules();
    OuterBorder();
    Cells();
  }

private:
  TColor Back(TColor c) const { return ColorModeBackColor(c, Mode); }
  TColor LineColor(TColor c) const { return ColorModeLineColor(c, Mode); }
  // When true, table and cell fills turn white and background images are left out.
  bool White() const { return Printing && (T.PrintOptions & wltoWhiteBackground); }
  TRect TableRect() const { return Rect(L, Tp, L + I.TableWidth, Tp + I.TableHeight); }

  void Fill(const TRect& r, TColor color) {
    // clNone means no fill at all, so whatever was painted underneath stays visible.
    if (color == clNone || r.IsEmpty()) return;
    TPenBrushKeeper keep(C);
    C.SetBrush(TWLBrush{Back(color), bsSolid});
    C.FillRect(r);
  }

  void Background() {
    const TRect tr = TableRect();
    const TRect r = Intersect(tr, V);
    const TColor color = White() ? clWhite : T.Color;
    if (T.FBackground && T.GetBackgroundImage() && !White()) {
      // The style is copied into the background object at each paint, so a changed BackgroundStyle
      // takes effect without any other update.
      T.FBackground->Style = ItemBackStyleToBackgroundStyle(T.BackgroundStyle);
      TWLScaleRecord scale = T.PrintScale ? *T.PrintScale : TWLScaleRecord{};
      // Both the visible part and the full table rectangle are passed, since the visible part
      // alone does not tell where the table begins or how large it is.
      T.FBackground->Print(C, r, tr, color == clNone ? clNone : Back(color), scale);
    } else {
      Fill(r, color);
    }
  }

  // ScaleX(rule width) one-pixel lines side by side, the first at x - width / 2.
  void VRule(int x, int y1, int y2, int width) {
    // With x = 100, a width of 3 gives lines at 99, 100 and 101, and a width of 2 gives 99 and
    // 100. A width that scales to 0 draws nothing.
    for (int k = 0; k < width; ++k) Line(C, x - width / 2 + k, y1, x - width / 2 + k, y2);
  }
  void HRule(int y, int x1, int x2, int width) {
    for (int k = 0; k < width; ++k) Line(C, x1, y - width / 2 + k, x2, y - width / 2 + k);
  }

  void VRules() {
    if (T.VRuleWidth == 0 || T.VRuleColor == clNone) return;
    TPenBrushKeeper keep(C);
    C.SetPen(TWLPen{LineColor(T.VRuleColor), 1, psSolid, pmCopy});
    const int w = T.ScaleX(T.VRuleWidth);
    int y1 = Tp, y2 = Tp + I.TableHeight;
    // When outermost horizontal rules are drawn too, the vertical ones stop at them instead of
    // running to the table's edge. The inset is the same expression HRules uses to place those
    // rules, so the two must change together. A border of 2 with spacing 6 gives 5 before scaling.
    if (T.HRuleWidth != 0 && T.HRuleColor != clNone && T.HOutermostRule) {
      const int in = T.ScaleY(T.BorderWidth + T.BorderVSpacing / 2);
      y1 += in;
      y2 -= in;
    }
    // Long rules are cut to the visible area with one pixel to spare at each end.
    y1 = std::max(y1, V.Top - 1);
    y2 = std::min(y2, V.Bottom + 1);
    if (y1 >= y2) return;
    // The gap between the contents of two neighbouring columns is the spacing plus a border from
    // each cell. The rule sits in its middle: for a gap of 6 it is centred 3 to the left of the
    // column, and an odd gap of 5 also rounds up to 3.
    const int g = T.ScaleX(T.CellHSpacing + 2 * T.CellBorderWidth);
    for (int c = 1; c < T.ColCount(); ++c) {
      const int x = L + I.ColumnLeftList[static_cast<size_t>(c)] - (g + 1) / 2;
      if (x + w < V.Left || x - w > V.Right) continue;
      VRule(x, y1, y2, w);
    }
    if (T.VOutermostRule) {
      const int in = T.ScaleX(T.BorderWidth + T.BorderHSpacing / 2);
      VRule(L + in, y1, y2, w);
      // Subtracting w % 2 makes the right rule the mirror image of the left one. For w = 3 the
      // left covers pixels in - 1 to in + 1, and the right covers in - 2 - 2 * in + TableWidth to
      // TableWidth - in, counted from L.
      VRule(L + I.TableWidth - in - (w % 2), y1, y2, w);
    }
  }

  void HRules() {
    if (T.HRuleWidth == 0 || T.HRuleColor == clNone) return;
    TPenBrushKeeper keep(C);
    C.SetPen(TWLPen{LineColor(T.HRuleColor), 1, psSolid, pmCopy});
    const int w = T.ScaleY(T.HRuleWidth);
    int x1 = L, x2 = L + I.TableWidth;
    if (T.VRuleWidth != 0 && T.VRuleColor != clNone && T.VOutermostRule) {
      const int in = T.ScaleX(T.BorderWidth + T.BorderHSpacing / 2);
      x1 += in;
      x2 -= in;
    }
    const int g = T.ScaleY(T.CellVSpacing + 2 * T.CellBorderWidth);
    // Row 0 has no rule above it in this loop; that place belongs to the outermost rule. The break
    // further down relies on row tops increasing from row to row.
    for (int r = std::max(First, 1); r < T.RowCount(); ++r) {
      const int y = Tp + I.RowTopList[static_cast<size_t>(r)] - (g + 1) / 2;
      if (y - w > V.Bottom) break;
      HRule(y, x1, x2, w);
    }
    if (T.HOutermostRule) {
      const int in = T.ScaleY(T.BorderWidth + T.BorderVSpacing / 2);
      // On screen the top rule is skipped once painting starts below row 1, while printing draws
      // it regardless.
      if (First <= 1 || Printing) HRule(Tp + in, x1, x2, w);
      HRule(Tp + I.TableHeight - in - (w % 2), x1, x2, w);
    }
  }

  TColor DocumentBackground() const {
    // A null main document and one of another type both make the cast yield null, and both fall
    // back to clWindow.
    auto* main = dynamic_cast<TCustomWLFormattedData*>(T.GetMainDocument());
    return main ? main->GetColor() : clWindow;
  }

  bool ShowGrid() const { return (T.Options & wltoHideGridLines) == 0; }

  void OuterBorder() {
    const TRect r = TableRect();
    // Row and Col of -1 mark the table's own border, for which NeighbourCovers returns false at
    // once.
    T.PaintBorder(C, V, r.Left, r.Top, r.Right, r.Bottom, T.BorderWidth, T.BorderStyle, T.BorderColor,
                  T.BorderLightColor, DocumentBackground(), &T.VisibleBorders, Printing, T.InsertedInEditor,
                  ShowGrid(), -1, -1);
  }

  bool Selected(int r, int c) const {
    if (Printing) return false;
    if (T.FPaintSelected) return true;  // the table lies inside the document's selection
    if (T.SelStartRow < 0) return false;
    // The selection may have been made in either direction, so the ends are sorted first: a start
    // row of 3 and an end row of 1 select rows 1 to 3. A negative start row means there is no cell
    // selection.
    const int r1 = std::min(T.SelStartRow, T.SelEndRow), r2 = std::max(T.SelStartRow, T.SelEndRow);
    const int c1 = std::min(T.SelStartCol, T.SelEndCol), c2 = std::max(T.SelStartCol, T.SelEndCol);
    return r >= r1 && r <= r2 && c >= c1 && c <= c2;
  }

  void Cells() {
    // In the first loop a cell at row 1 with RowSpan 3 is painted when First is 2, since 1 + 3 >
    // 2; with RowSpan 1 it is skipped, since 2 > 2 is false. Without this loop, merged cells would
    // vanish as soon as their first row scrolled away.
    const int cbx = T.ScaleX(T.CellBorderWidth), cby = T.ScaleY(T.CellBorderWidth);
    // Blocks that start above the first painted row but reach into it.
    for (int r = 0; r < First; ++r)
      for (int c = 0; c < T.ColCount(); ++c)
        if (TWLTableCellData* cell = T.Rows[r][c]; cell && r + cell->RowSpan > First) PaintCell(*cell, r, c);
    for (int r = First; r < T.RowCount(); ++r) {
      // The border lies outside the cell's own rectangle, so its thickness is subtracted before
      // deciding that a row is below the view.
      if (Tp + I.RowTopList[static_cast<size_t>(r)] - cby > V.Bottom) break;
      for (int c = 0; c < T.ColCount(); ++c) {
        if (L + I.ColumnLeftList[static_cast<size_t>(c)] - cbx > V.Right) break;
        // A null slot has no cell of its own and is passed over.
        if (TWLTableCellData* cell = T.Rows[r][c]) PaintCell(*cell, r, c);
      }
    }
  }

  // The cell's rectangle excludes its border, which is drawn cbx and cby outside it. Fill, content
  // and border are painted in that order, so the border ends up on top.
  void PaintCell(TWLTableCellData& cell, int r, int c) {
    const TRect cr = Rect(L + cell.CellLeft, Tp + cell.CellTop, L + cell.CellLeft + cell.CellWidth,
                          Tp + cell.CellTop + cell.CellHeight);
    const int cbx = T.ScaleX(T.CellBorderWidth), cby = T.ScaleY(T.CellBorderWidth);
    const bool selected = Selected(r, c);
    // Background.
    TRect fill = cr;
    if (T.Options & wltoCellBelowBorders) fill = Rect(cr.Left - cbx, cr.Top - cby, cr.Right + cbx, cr.Bottom + cby);
    TColor color = cell.Color;
    // A selected cell takes the style sheet's selection colour, or keeps its own when there is no
    // sheet. Selected is false while printing, so this never competes with the white background.
    if (selected) {
      if (TWLStyle* sheet = T.GetMainDocument() ? T.GetMainDocument()->GetStyleSheet() : nullptr)
        color = sheet->SelColor;
    } else if (White()) {
      color = clWhite;
    }
    if (!Disjoint(fill, V)) {
      const TWLBackground* back = cell.GetCellBackground();
      // Selection suppresses the cell's image, leaving a plain fill in the selection colour.
      if (!selected && !White() && back && cell.GetBackgroundImage()) {
        TWLScaleRecord scale = T.PrintScale ? *T.PrintScale : TWLScaleRecord{};
        const_cast<TWLBackground*>(back)->Style = ItemBackStyleToBackgroundStyle(cell.GetBackgroundStyle());
        back->Print(C, Intersect(fill, V), fill, color == clNone ? clNone : Back(color), scale);
      } else {
        Fill(Intersect(fill, V), color);
      }
    }
    // Content.
    if (!Disjoint(cr, V) && cell.GetStyleSheet() && cell.DrawItemList.Count() > 0) {
      // The same flag guards SaveClip and RestoreClip, so they stay paired; an early return
      // between them would leave the clip region changed for the cells that follow.
      const bool clip = (T.Options & (wltoIgnoreContentWidth | wltoIgnoreContentHeight)) != 0;
      if (clip) {
        C.SaveClip();
        C.IntersectClipRect(cr);
      }
      TWLPaintContext ctx;
      // The cell is painted as a document scrolled by a negative amount: a cell at x = 120 gets
      // ScrollX = -120, which moves its content right by 120. ContentOffsetY adds the vertical
      // shift within the cell.
      ctx.ScrollX = -cr.Left;
      ctx.ScrollY = -(cr.Top + T.ContentOffsetY(cell));
      ctx.ClientWidth = cell.CellWidth;
      ctx.WhollySelected = selected;
      // A hovered hyperlink may lie in this cell: the viewer's document knows which.
      if (auto* root = dynamic_cast<TWordloomWLData*>(T.GetMainDocument() ? T.GetMainDocument()->GetRootData() : nullptr)) {
        ctx.HoveredJumpId = root->HoverShown ? root->HoveredJumpId : -1;
        ctx.HoveredData = root->HoveredJumpData;
      }
      TPenBrushKeeper keep(C);
      PaintDocument(cell, C, Rect(0, 0, V.Right, V.Bottom), ctx);
      if (clip) C.RestoreClip();
    }
    // Border.
    const TColor bc = cell.BorderColor != clNone ? cell.BorderColor : T.CellBorderColor;
    const TColor lc = cell.BorderLightColor != clNone ? cell.BorderLightColor : T.CellBorderLightColor;
    T.PaintBorder(C, V, cr.Left - cbx, cr.Top - cby, cr.Right + cbx, cr.Bottom + cby, T.CellBorderWidth,
                  T.CellBorderStyle, bc, lc, T.Color, &cell.VisibleBorders, Printing, T.InsertedInEditor, ShowGrid(),
                  r, c);
  }

  TWLTableItemInfo& T;
  TWLCanvas& C;
  int L, Tp;
  TRect V;
  bool Printing;
  TWLColorMode Mode;
  const TWLTableItemFormattingInfo& I;
  int First = 0;
};

void TWLTableItemInfo::Paint(TWLCanvas& Canvas, int Left, int Top, const TRect& Visible, bool Printing,
                             TWLColorMode ColorMode) {
  TWLTablePainter(*this, Canvas, Left, Top, Visible, Printing, ColorMode).Run();
}

void TWLTableItemInfo::PaintWholeLine(TWLCanvas& Canvas, const TRect& Rect, TWLItemDrawState State,
                                      TWLStyle& /*StyleSheet*/, TCustomWLData* /*Data*/) {
  // While this is set, Selected reports true for each cell. It is cleared after painting so that
  // the next Paint goes back to the table's own cell selection.
  FPaintSelected = (State & wlidsSelected) != 0;
  Paint(Canvas, Rect.Left, Rect.Top, Canvas.GetClipBox(), (State & wlidsPrinting) != 0);
  FPaintSelected = false;
}

void TWLTableItemInfo::Print(TWLCanvas& Canvas, int X, int Y, int /*Baseline*/, const TWLScaleRecord& Scale,
                             TWLStyle& /*StyleSheet*/, TCustomWLData* /*Data*/) {
  // PrintScale points at the caller's Scale, so it must not stay set after this call; the earlier
  // pointer is put back at the end.
  const TWLScaleRecord* saved = PrintScale;
  PrintScale = &Scale;
  Paint(Canvas, X, Y, Canvas.GetClipBox(), true, wlcmPrinterColor);
  PrintScale = saved;
}

// ---------------------------------------------------------------- the border painter

void TWLTableItemInfo::PaintBorder(TWLCanvas& Canvas, const TRect& Visible, int Left, int Top, int Right,
                                   int Bottom, int Width, TWLTableBorderStyle Style, TColor Color, TColor LightColor,
                                   TColor BackgroundColor, const TWLBooleanRect* VisibleSides, bool Printing,
                                   bool Editable, bool ShowGrid, int Row, int Col) {
  // The visibility test applies to rectangles with a positive width and height; others carry on to
  // the code below.
  if (Disjoint(Rect(Left, Top, Right, Bottom), Visible) && Right > Left && Bottom > Top) return;
  // The handler runs before any default drawing and replaces all of it, grid lines included, by
  // clearing doDefault.
  if (OnDrawBorder) {
    bool doDefault = true;
    OnDrawBorder(*this, Canvas, Left, Top, Right, Bottom, Width, LightColor, Color, BackgroundColor, Style, Printing,
                 VisibleSides, Row, Col, doDefault);
    if (!doDefault) return;
  }
  TPenBrushKeeper keep(Canvas);
  const TWLBooleanRect all;
  const TWLBooleanRect& sides = VisibleSides ? *VisibleSides : all;
  const TWLTableGridSettings& grid = WLTableGrid();
  const TPenStyle gridStyle = Editable ? grid.GridPenStyleEditing : grid.GridPenStyleViewing;
  // Grid lines are a screen aid, so printing, a printer canvas, the hidden-grid option or a clear
  // pen style each turn them off.
  const bool gridShown = ShowGrid && !Printing && !Canvas.IsPrinter() && gridStyle != psClear;
  auto gridPen = [&] {
    Canvas.SetPen(TWLPen{grid.GridLineColor, 1, gridStyle, pmCopy});
    Canvas.SetBrush(TWLBrush{clWhite, bsClear});
  };
  // With no border width the grid outlines the whole rectangle, whatever the side flags say.
  if (Width == 0) {
    if (gridShown) {
      gridPen();
      Canvas.Rectangle(Rect(Left, Top, Right, Bottom));
    }
    return;
  }
  // Hidden sides get their grid lines before the real border is drawn, so visible sides paint over
  // them at shared corners. A hidden side is skipped where a neighbour's border covers the same
  // place.
  if (gridShown && !AllSidesVisible(sides)) {
    gridPen();
    const int vTop = std::max(Top, Visible.Top - 1), vBottom = std::min(Bottom, Visible.Bottom + 1);
    if (!sides.Top && !NeighbourCovers(Row, Col, 0)) Line(Canvas, Left, Top, Right, Top);
    if (!sides.Bottom && !NeighbourCovers(Row, Col, 1)) Line(Canvas, Left, Bottom - 1, Right, Bottom - 1);
    if (!sides.Left && !NeighbourCovers(Row, Col, 2) && vTop < vBottom) Line(Canvas, Left, vTop, Left, vBottom);
    if (!sides.Right && !NeighbourCovers(Row, Col, 3) && vTop < vBottom)
      Line(Canvas, Right - 1, vTop, Right - 1, vBottom);
  }
  const bool higherRes = Canvas.IsPrinter() && PrintScale && PrintScale->TargetPPIY > PrintScale->ScreenPPIY;
  const bool halftone = Printing && (PrintOptions & wltoHalftoneBorders);
  if (Style == wltbColor) {
    if (Color == clNone) return;
    const TColor pc = Printing ? ColorModeLineColor(Color, wlcmPrinterColor) : Color;
    const int w = ScaleY(Width);
    // With all four sides present one rectangle with a thick inside-frame pen does the job. On a
    // finer printer the pen is a pixel wider and the rectangle starts a pixel further up and left,
    // while Right and Bottom stay put.
    if (AllSidesVisible(sides)) {
      Canvas.SetPen(TWLPen{pc, w + (higherRes ? 1 : 0), psInsideFrame, pmCopy});
      Canvas.SetBrush(TWLBrush{clWhite, bsClear});
      const int d = higherRes ? 1 : 0;
      Canvas.Rectangle(Rect(Left - d, Top - d, Right, Bottom));
      return;
    }
    // For w = 6 the halftone case draws one pass with a pen of 3, and the normal case draws six
    // one-pixel passes. The lower bound keeps the pen at 1 when w is 1.
    Canvas.SetPen(TWLPen{pc, halftone ? std::max(1, w / 2) : 1, halftone ? psInsideFrame : psSolid, pmCopy});
    const int passes = halftone ? 1 : w;
    for (int k = 0; k < passes; ++k) {
      // With this option each line runs the full length of its side, so corners overlap. Otherwise
      // pass k is shortened by k at both ends, which cuts the corners diagonally: at k = 2 the
      // left line runs from Top + 2 to Bottom - 2.
      if (Options & wltoOverlappingCorners) {
        if (sides.Left) Line(Canvas, Left + k, Top, Left + k, Bottom);
        if (sides.Right) Line(Canvas, Right - 1 - k, Top, Right - 1 - k, Bottom);
        if (sides.Top) Line(Canvas, Left, Top + k, Right, Top + k);
        if (sides.Bottom) Line(Canvas, Left, Bottom - 1 - k, Right, Bottom - 1 - k);
      } else {
        if (sides.Left) Line(Canvas, Left + k, Top + k, Left + k, Bottom - k);
        if (sides.Right) Line(Canvas, Right - 1 - k, Top + k, Right - 1 - k, Bottom - k);
        if (sides.Top) Line(Canvas, Left + k, Top + k, Right - k, Top + k);
        if (sides.Bottom) Line(Canvas, Left + k, Bottom - 1 - k, Right - k, Bottom - 1 - k);
      }
    }
    return;
  }
  // 3-D styles.
  const bool backIsHighlight = ColorToRGB(BackgroundColor) == ColorToRGB(clBtnHighlight);
  TColor ul, lr;
  switch (Style) {
    case wltbRaised:
      ul = backIsHighlight ? clBtnFace : clBtnHighlight;
      lr = clBtnShadow;
      break;
    case wltbLowered:
      ul = clBtnShadow;
      lr = backIsHighlight ? clBtnFace : clBtnHighlight;
      break;
    case wltbRaisedColor:
      ul = LightColor;
      lr = Color;
      break;
    // The remaining style swaps the colours of wltbRaisedColor; wltbColor has already returned
    // above.
    default:
      ul = Color;
      lr = LightColor;
      break;
  }
  if (Printing) {
    ul = ColorModeLineColor(ul, wlcmPrinterColor);
    lr = ColorModeLineColor(lr, wlcmPrinterColor);
  }
  // From here right and bottom name the last pixel inside the border, which is why line ends below
  // add 1.
  const int right = Right - 1, bottom = Bottom - 1;
  const int w = ScaleY(Width);
  const int vTop = Visible.Top - 1, vBottom = Visible.Bottom + 1;
  auto vLine = [&](int x, int y1, int y2) {
    y1 = std::max(y1, vTop);
    y2 = std::min(y2, vBottom);
    // Both ends are inclusive, so equal values still leave one pixel to draw.
    if (y1 <= y2) Line(Canvas, x, y1, x, y2 + 1);
  };
  if (halftone) {
    // On paper: each side once, with an inside-frame pen of half the width, the rectangle inset
    // by that half (a pixel wider and a pixel further out on a finer printer).
    const int half = std::max(1, w / 2);
    const int pen = half + (higherRes ? 1 : 0);
    // For w = 6, half is 3 and the inset is 1; on a finer printer the pen becomes 4 and the inset
    // 0. For w = 1 the finer printer gives an inset of -1, just outside the rectangle.
    const int in = half / 2 - (higherRes ? 1 : 0);
    const int l = Left + in, t = Top + in, r = right - in, b = bottom - in;
    for (int pass = 0; pass < 2; ++pass) {
      const TColor color = pass == 0 ? ul : lr;
      if (color == clNone) continue;
      Canvas.SetPen(TWLPen{color, pen, psInsideFrame, pmCopy});
      if (pass == 0) {
        if (sides.Top) Line(Canvas, l, t, r + 1, t);
        if (sides.Left) Line(Canvas, l, t, l, b + 1);
      } else {
        if (sides.Bottom) Line(Canvas, l, b, r + 1, b);
        if (sides.Right) Line(Canvas, r, t, r, b + 1);
      }
    }
    return;
  }
  // The upper and left sides are drawn first, then the lower and right ones, which take the corner
  // pixels the two colours share. A colour of clNone leaves out its pair of sides.
  for (int pass = 0; pass < 2; ++pass) {
    const TColor color = pass == 0 ? ul : lr;
    if (color == clNone) continue;
    Canvas.SetPen(TWLPen{color, 1, psSolid, pmCopy});
    for (int k = 0; k < w; ++k) {
      if (pass == 0) {
        if (sides.Top) Line(Canvas, Left + k, Top + k, right - k + 1, Top + k);
        if (sides.Left) vLine(Left + k, Top + k, bottom - k);
      } else {
        if (sides.Bottom) Line(Canvas, Left + k, bottom - k, right - k + 1, bottom - k);
        if (sides.Right) vLine(right - k, Top + k, bottom - k);
      }
    }
  }
}

// Whether the neighbour on one side (0 top, 1 bottom, 2 left, 3 right) of the cell at (Row,
// Col) draws its border over the place of this cell's hidden side: the spacing between them is
// negative and the neighbour's facing side is visible.
bool TWLTableItemInfo::NeighbourCovers(int Row, int Col, int Side) const {
  if (Row < 0 || Col < 0) return false;
  const TWLTableCellData* cell = GetCell(Row, Col);
  if (!cell) return false;
  const bool vertical = Side < 2;
  // The span is added to step past a merged cell: a cell at row 1 with RowSpan 2 has its lower
  // neighbour at row 3.
  const int r = Side == 0 ? Row - 1 : Side == 1 ? Row + cell->RowSpan : Row;
  const int c = Side == 2 ? Col - 1 : Side == 3 ? Col + cell->ColSpan : Col;
  const bool outside = r < 0 || r >= RowCount() || c < 0 || c >= ColCount();
  // Beyond the table's edge the neighbour is the outer border, so its width, spacing and
  // same-named side decide: a top-row cell asks for VisibleBorders.Top, not Bottom.
  if (outside) {
    const int spacing = vertical ? BorderVSpacing : BorderHSpacing;
    if (BorderWidth <= 0 || spacing >= 0) return false;
    return Side == 0 ? VisibleBorders.Top : Side == 1 ? VisibleBorders.Bottom : Side == 2 ? VisibleBorders.Left
                                                                                          : VisibleBorders.Right;
  }
  if ((vertical ? CellVSpacing : CellHSpacing) >= 0) return false;
  int nr, nc;
  // The slot may belong to a merged cell that starts elsewhere, so the covering cell is looked up;
  // its position in nr and nc is not needed.
  const TWLTableCellData* n = GetCoveringCell(r, c, nr, nc);
  if (!n) return false;
  return Side == 0 ? n->VisibleBorders.Bottom : Side == 1 ? n->VisibleBorders.Top : Side == 2 ? n->VisibleBorders.Right
                                                                                              : n->VisibleBorders.Left;
}
