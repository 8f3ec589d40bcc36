// Tables of an import: rows read into scratch cells, cells placed on a grid of column boundaries
// shared by all rows, merges, widths, paddings, spacings and borders summed up at the table's end.
#include <algorithm>

#include "engine/CWLData.h"
#include "engine/CWLDataRoot.h"
#include "engine/WLItem.h"
#include "engine/WLStyle.h"
#include "rtf/WLRTFImport.h"

TWLRTFTableCell::TWLRTFTableCell() = default;
TWLRTFTableCell::~TWLRTFTableCell() = default;
TWLRTFTableCell::TWLRTFTableCell(TWLRTFTableCell&&) noexcept = default;
TWLRTFTableCell& TWLRTFTableCell::operator=(TWLRTFTableCell&&) noexcept = default;

namespace {

// The index of a boundary within 1 twip of Value after index After, else a new boundary inserted
// (which splits a column: cells over it are widened, cells right of it move one column on);
// -1 when the table already has as many columns as a table keeps.
int PlaceBoundary(std::vector<int>& b, std::vector<TWLRTFTableCell>& cells, int value, int after) {
  // The search begins past the given index, so the boundaries of one row get rising indexes and
  // none is used twice.
  for (int i = after + 1; i < static_cast<int>(b.size()); ++i)
    if (b[static_cast<size_t>(i)] >= value - 1 && b[static_cast<size_t>(i)] <= value + 1) return i;
  // A table of n columns has n + 1 boundaries, so the limit is reached when there is one boundary
  // more than the columns allowed.
  if (static_cast<int>(b.size()) > kWLRTFMaxTableColumns) return -1;
  int p = static_cast<int>(std::upper_bound(b.begin(), b.end(), value) - b.begin());
  p = std::max(p, after + 1);
  b.insert(b.begin() + p, value);
  // With boundaries 0, 1440 and 4320, a new one at 2880 gets p = 2, and a cell from 1440 to 4320
  // grows from one column to two. A boundary added at the right end changes no cell.
  if (p > 0 && p < static_cast<int>(b.size()) - 1) {
    for (TWLRTFTableCell& c : cells) {
      if (c.Col >= p) ++c.Col;
      else if (c.Col + c.ColSpan >= p) ++c.ColSpan;
    }
  } else if (p == 0) {
    for (TWLRTFTableCell& c : cells) ++c.Col;
  }
  return p;
}

bool HasStyle(const TWLRTFBorderSide& s) { return s.Style != 0; }

// Boundaries far beyond any page (2^24 twips is over 11,000 inches) are held there, so that sums
// and differences of them stay in range.
int ClampTwips(int v) { return std::clamp(v, -(1 << 24), 1 << 24); }

TColor Blend(TColor color, TColor pattern, int shading) {
  if (shading <= 0) return color;
  shading = std::min(shading, 10000);
  TColor base = color == clNone ? clWhite : ColorToRGB(color);
  TColor pat = ColorToRGB(pattern);
  // Shading runs from 0, all background, to 10000, all pattern: white under a black pattern at
  // 2500 gives 255 * 7500 / 10000 = 191 for each component.
  auto mix = [&](int a, int b) { return (a * (10000 - shading) + b * shading) / 10000; };
  return RGBColor(mix(GetRValue(base), GetRValue(pat)), mix(GetGValue(base), GetGValue(pat)),
                  mix(GetBValue(base), GetBValue(pat)));
}

// A cell document that holds nothing but one empty text item.
bool IsBlank(const TCustomWLData& d) {
  return d.ItemCount() == 0 || (d.ItemCount() == 1 && d.GetItemStyle(0) >= 0 && d.GetItemTextRaw(0).empty());
}

void EnsureParagraph(TCustomWLData& d) {
  if (d.ItemCount() == 0) d.AppendText(std::string(), 0, 0);
}

}  // namespace

// Cell documents come from a pool that RecycleCellDocument fills with cleared ones, so a long
// table need not build a new document for each cell.
std::unique_ptr<TWLStandaloneData> TWLRTFImport::NewCellDocument() {
  if (!FCellPool.empty()) {
    std::unique_ptr<TWLStandaloneData> d = std::move(FCellPool.back());
    FCellPool.pop_back();
    return d;
  }
  // The cell shares the target's style sheet without owning it.
  auto d = std::make_unique<TWLStandaloneData>(std::shared_ptr<TWLStyle>(std::shared_ptr<TWLStyle>(), Sheet));
  d->Options = Target.GetOptions();
  return d;
}

// Takes a document back into the pool, emptied. Null is accepted, so callers can pass pointers
// that may have been moved from. Once the pool holds 256, further documents are simply freed.
void TWLRTFImport::RecycleCellDocument(std::unique_ptr<TWLStandaloneData> Doc) {
  if (!Doc || FCellPool.size() >= 256) return;
  if (Doc->ItemCount() != 0 || Doc->CheckpointCount() != 0) Doc->Clear();
  FCellPool.push_back(std::move(Doc));
}

void TWLRTFImport::OnTable(TWLRTFTableEventKind Kind) {
  // Cell, row and end events without an open table are ignored, because their handlers use
  // Tables.back(), which needs one.
  switch (Kind) {
    case wlf_tbl_TableStart: TableStart(); break;
    case wlf_tbl_CellEnd: if (!Ctx().Tables.empty()) CellEnd(); break;
    case wlf_tbl_RowEnd: if (!Ctx().Tables.empty()) RowEnd(); break;
    case wlf_tbl_TableEnd: if (!Ctx().Tables.empty()) TableEnd(); break;
  }
}

void TWLRTFImport::TableStart() {
  SeeFirst(false);
  auto t = std::make_unique<TTableInfo>();
  t->Parent = &Doc();
  // A waiting page break moves to the table, so that the first paragraph inside a cell does not
  // take it. TableEnd hands it back if no row ended and no paragraph could carry it.
  t->PageBreak = Ctx().PendingPageBreak;
  Ctx().PendingPageBreak = false;
  t->Scratch.push_back(NewCellDocument());
  Ctx().Tables.push_back(std::move(t));
}

// Closes the current cell. An empty one gets an empty text item in the current text and paragraph
// styles, so its formatting is not lost. A document for the next cell is added when needed, since
// RowEnd reads Scratch[CurrentCell].
void TWLRTFImport::CellEnd() {
  TTableInfo& t = *Ctx().Tables.back();
  if (Doc().ItemCount() == 0) {
    int style = TextStyleFor(Props.UnicodeMode == wlruOnlyUnicode, false);
    AppendTextItem(std::string(), Doc().IsUnicodeStyle(style), style, ParaStyleFor(), false, TLink());
  }
  ++t.CurrentCell;
  if (t.CurrentCell >= t.Scratch.size()) t.Scratch.push_back(NewCellDocument());
}

// Turns the row's scratch documents into cells on the shared grid and adds its paddings, spacings
// and borders to the sums that InsertTable averages. Placing a boundary can change the columns of
// cells in earlier rows too.
void TWLRTFImport::RowEnd() {
  TTableInfo& t = *Ctx().Tables.back();
  const TWLRTFRowProperties& row = Reader->RowProps();
  const int r = t.Rows;
  // Text after the last cell mark is kept in a cell of its own.
  size_t used = t.CurrentCell + (t.Scratch[t.CurrentCell]->ItemCount() > 0 ? 1 : 0);
  // Three cells defined but four read give four, so no text is lost; three defined and two read
  // give three, the last of them empty.
  size_t count = std::max(row.Cells.size(), used);
  int prevRaw = ClampTwips(row.LeftTw);
  int leftIdx = t.TooWide ? -1 : PlaceBoundary(t.Boundaries, t.Cells, prevRaw, -1);
  if (leftIdx < 0) t.TooWide = true;
  int lastInRow = -1;  // index in t.Cells of this row's last cell
  std::vector<int> endingHere;  // cells whose block now ends with this row
  for (size_t i = 0; i < count; ++i) {
    TWLRTFCellProperties cp = i < row.Cells.size() ? row.Cells[i] : TWLRTFCellProperties();
    if (i >= row.Cells.size()) cp.RightBoundaryTw = prevRaw + 1440;
    // Boundaries are forced to ascend.
    int right = std::max(ClampTwips(cp.RightBoundaryTw), prevRaw + 1);
    int rightIdx = t.TooWide ? -1 : PlaceBoundary(t.Boundaries, t.Cells, right, leftIdx);
    if (rightIdx < 0) t.TooWide = true;  // from here on the cells only keep their text
    std::unique_ptr<TWLStandaloneData> content = i < t.Scratch.size() ? std::move(t.Scratch[i]) : NewCellDocument();
    TTableInfo::TCellWidth width{right - prevRaw, cp.BestWidth, row.CustomWidths ? cp.CustomBestWidth : 0,
                                 row.CustomWidths && cp.CustomWidthGiven};
    if (cp.BestWidth != 0) t.AnyCellWidth = true;
    prevRaw = right;

    if (!t.TooWide) {
      // Merges join a neighbour only where one exists; otherwise the cell is an ordinary one.
      if (cp.HMerge == rtf_mg_Continued && lastInRow >= 0 && t.Cells[static_cast<size_t>(lastInRow)].RowSpan == 1) {
        TWLRTFTableCell& left = t.Cells[static_cast<size_t>(lastInRow)];
        left.ColSpan = rightIdx - left.Col;
        if (!IsBlank(*content)) left.Content->AppendDocument(*content);
        RecycleCellDocument(std::move(content));
        // The joined part counts towards the first cell's width: two cells of 1440 twips make one
        // of 2880.
        t.Widths[static_cast<size_t>(lastInRow)].BoundaryTw += width.BoundaryTw;
        leftIdx = rightIdx;
        continue;
      }
      // Looks for a block that ends with the row above and covers exactly the same columns; it
      // then grows by a row and takes over the text of this cell. EndingAbove holds just the
      // blocks that reached the previous row, so the whole table need not be searched.
      if (cp.VMerge == rtf_mg_Continued && r > 0) {
        auto above = std::find_if(t.EndingAbove.begin(), t.EndingAbove.end(), [&](int k) {
          const TWLRTFTableCell& c = t.Cells[static_cast<size_t>(k)];
          return c.Row + c.RowSpan == r && c.Col == leftIdx && c.Col + c.ColSpan == rightIdx;
        });
        if (above != t.EndingAbove.end()) {
          TWLRTFTableCell& c = t.Cells[static_cast<size_t>(*above)];
          ++c.RowSpan;
          if (!IsBlank(*content)) c.Content->AppendDocument(*content);
          RecycleCellDocument(std::move(content));
          // Listed again, so that the next row can continue the same block.
          endingHere.push_back(*above);
          leftIdx = rightIdx;
          continue;
        }
      }
    }
    TWLRTFTableCell cell;
    cell.Row = r;
    // In a table that is too wide leftIdx may be -1. The columns no longer matter there, as
    // InsertTable writes out only the text.
    cell.Col = std::max(leftIdx, 0);
    cell.ColSpan = t.TooWide ? 1 : rightIdx - leftIdx;
    cell.Content = std::move(content);
    EnsureParagraph(*cell.Content);
    cell.Color = Blend(cp.Color, cp.PatternColor, cp.Shading);
    // This program's own cell height wins over the row's (the row takes its tallest cell's).
    cell.BestHeight = cp.CustomHeightGiven || row.HeightTw <= 0 ? cp.BestHeight : Px(row.HeightTw);
    const auto& s = cp.Border.Sides;
    cell.VisibleBorders = {HasStyle(s[0]), HasStyle(s[1]), HasStyle(s[2]), HasStyle(s[3])};
    cell.BorderColor = s[0].Color != clNone ? s[0].Color : s[1].Color;
    cell.BorderLightColor = s[2].Color != clNone ? s[2].Color : s[3].Color;
    cell.VAlign = cp.VAlign == 1 ? wlrvaBottom : cp.VAlign == 2 ? wlrvaMiddle : wlrvaTop;
    for (const TWLRTFBorderSide& side : s) {
      if (!HasStyle(side)) continue;
      t.CellBorderSum += ClampTwips(side.Width);
      ++t.CellBorderCount;
      // While the cell borders share one colour, InsertTable can draw them in it; a single side
      // that differs turns this off.
      if (!t.CellColorSeen) {
        t.CellColor = side.Color;
        t.CellColorSeen = true;
      } else if (side.Color != t.CellColor) {
        t.SingleColoured = false;
      }
    }
    t.Cells.push_back(std::move(cell));
    // Cells and Widths grow together, because InsertTable pairs them by index.
    t.Widths.push_back(width);
    lastInRow = static_cast<int>(t.Cells.size()) - 1;
    endingHere.push_back(lastInRow);
    leftIdx = rightIdx;
  }
  t.EndingAbove = std::move(endingHere);
  // A grid beyond what a table keeps is not worth building on.
  if (int64_t{t.Rows + 1} * static_cast<int64_t>(t.Boundaries.size()) > kWLRTFMaxTableSlots) t.TooWide = true;

  for (int k = 0; k < 4; ++k)
    if (row.PaddingTwips[static_cast<size_t>(k)]) {
      t.PaddingSum += ClampTwips(row.PaddingTw[static_cast<size_t>(k)]);
      ++t.PaddingCount;
    }
  if (row.SpacingTwips[1] || row.SpacingTwips[3]) {
    int64_t v = int64_t{row.SpacingTwips[1] ? ClampTwips(row.SpacingTw[1]) : 0} +
                (row.SpacingTwips[3] ? ClampTwips(row.SpacingTw[3]) : 0);
    t.VSpacing = true;
    t.VSpacingSum += v;
    t.BorderVSpacingSum += v;
  }
  if (row.SpacingTwips[0] || row.SpacingTwips[2]) {
    t.HSpacing = true;
    t.HSpacingSum += int64_t{row.SpacingTwips[0] ? ClampTwips(row.SpacingTw[0]) : 0} +
                     (row.SpacingTwips[2] ? ClampTwips(row.SpacingTw[2]) : 0);
  }
  const auto& rs = row.Border.Sides;
  bool rowBorder = false;
  for (const TWLRTFBorderSide& side : rs)
    if (HasStyle(side)) {
      t.RowBorderSum += ClampTwips(side.Width);
      ++t.RowBorderCount;
      rowBorder = true;
    }
  if (rowBorder && t.OuterColor == clNone && t.OuterLightColor == clNone) {
    t.OuterColor = rs[0].Color != clNone ? rs[0].Color : rs[1].Color;
    t.OuterLightColor = rs[2].Color != clNone ? rs[2].Color : rs[3].Color;
  }
  // A negative width, meaning a percentage, is kept only until a row gives a positive one; among
  // positive widths the largest wins.
  if (row.BestWidth != 0 && (t.RowWidth == 0 || (row.BestWidth > 0 && row.BestWidth > t.RowWidth)))
    t.RowWidth = row.BestWidth;
  if (row.CustomWidths && row.CustomBestWidth != 0) {
    t.CustomWidth = row.CustomBestWidth;
    t.CustomWidthGiven = true;
  }
  // The last heading row decides, so the rows above it count as heading rows too.
  if (row.HeadingRow) t.HeadingRows = r + 1;
  ++t.Rows;
  t.RowEnded = true;
  // Documents that became cell contents were moved out and are null here, which
  // RecycleCellDocument accepts; the unused ones return to the pool.
  for (auto& d : t.Scratch) RecycleCellDocument(std::move(d));
  t.Scratch.clear();
  t.Scratch.push_back(NewCellDocument());
  t.CurrentCell = 0;
}

void TWLRTFImport::TableEnd() {
  std::unique_ptr<TTableInfo> t = std::move(Ctx().Tables.back());
  Ctx().Tables.pop_back();
  TCustomWLData& into = *t->Parent;
  if (t->RowEnded) InsertTable(*t, into);
  // Text read after the last row (or in a table that never ended a row) goes on as paragraphs.
  bool pageBreak = !t->RowEnded && t->PageBreak;
  for (auto& cell : t->Scratch) {
    if (cell->ItemCount() == 0) continue;
    int first = into.ItemCount();
    into.AppendDocument(*cell);
    // The break goes to the first piece of text whose first item starts a paragraph. If there is
    // none, it stays pending for what follows the table.
    if (pageBreak && first < into.ItemCount() && into.GetItem(first)->StartsParagraph()) {
      into.GetItem(first)->ItemFlags |= wlifPageBreakBefore;
      pageBreak = false;
    }
  }
  if (pageBreak) Ctx().PendingPageBreak = true;
}

// Works in a fixed order: drops empty rows, sets widths, fills gaps, sorts the cells, averages
// spacings and borders, then hands the table over. When no table can be made, the text still goes
// in as paragraphs.
void TWLRTFImport::InsertTable(TTableInfo& T, TCustomWLData& Into) {
  // Without a table item: the cells' paragraphs in reading order.
  auto asParagraphs = [&](std::vector<TWLRTFTableCell>& list) {
    bool pageBreak = T.PageBreak;
    for (TWLRTFTableCell& c : list) {
      if (!c.Content) continue;
      int first = Into.ItemCount();
      Into.AppendDocument(*c.Content);
      if (pageBreak && first < Into.ItemCount() && Into.GetItem(first)->StartsParagraph()) {
        Into.GetItem(first)->ItemFlags |= wlifPageBreakBefore;
        pageBreak = false;
      }
      RecycleCellDocument(std::move(c.Content));
    }
  };
  TWLRTFTable table;
  std::vector<TWLRTFTableCell>& cells = T.Cells;
  int rows = T.Rows;
  if (T.TooWide) {
    asParagraphs(cells);
    return;
  }
  // Rows in which no cell starts are dropped: kept[r] counts the kept rows before row r.
  std::vector<int> kept(static_cast<size_t>(rows) + 1, 0);
  {
    std::vector<char> starts(static_cast<size_t>(rows), 0);
    for (const TWLRTFTableCell& c : cells) starts[static_cast<size_t>(c.Row)] = 1;
    // For three rows where no cell starts in row 1, kept is 0, 1, 1, 2: a cell spanning rows 0 and
    // 1 shrinks to one row, and a cell in row 2 moves to row 1.
    for (int r = 0; r < rows; ++r) kept[static_cast<size_t>(r) + 1] = kept[static_cast<size_t>(r)] + starts[static_cast<size_t>(r)];
  }
  for (TWLRTFTableCell& c : cells) {
    int end = std::min(c.Row + c.RowSpan, rows);
    c.RowSpan = kept[static_cast<size_t>(end)] - kept[static_cast<size_t>(c.Row)];
    c.Row = kept[static_cast<size_t>(c.Row)];
  }
  T.HeadingRows = kept[static_cast<size_t>(std::clamp(T.HeadingRows, 0, rows))];
  rows = kept[static_cast<size_t>(rows)];
  int cols = static_cast<int>(T.Boundaries.size()) - 1;
  // Tested before the covered grid is allocated, which takes one byte for each slot.
  if (rows <= 0 || cols <= 0 || cells.empty() || int64_t{rows} * cols > kWLRTFMaxTableSlots) {
    asParagraphs(cells);
    return;
  }
  // Pixels of an average of twips, round(f * Sum / Count); the sums of hostile files are reduced
  // first so that the product stays in range.
  auto pxAverage = [this](int64_t sum, int64_t count) {
    if (sum > (int64_t{1} << 40) || sum < -(int64_t{1} << 40)) return Px(ClampTwips(SaturateToInt32(sum / count)));
    // At 96 pixels per inch, a sum of 216 twips over 2 values is 216 * 96 / 2880 = 7.2, so 7
    // pixels. Dividing once at the end avoids rounding twice.
    return SaturateToInt32(DivRoundHalfEven(sum * PPI, 1440 * count));
  };
  const int pad = T.PaddingCount ? pxAverage(T.PaddingSum, T.PaddingCount) : 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    TWLRTFTableCell& c = cells[i];
    // Widths matches the cells by index only until the fillers are added and the cells sorted, so
    // the widths must be assigned before both.
    const TTableInfo::TCellWidth& w = T.Widths[i];
    if (w.Custom || w.CustomPx != 0) {
      c.BestWidth = w.CustomPx;
      continue;
    }
    // Once one cell of the table names a width, the boundaries no longer count. Negative widths
    // are in fiftieths of a percent: -2500 becomes -50, which is half.
    if (T.AnyCellWidth) c.BestWidth = w.WidthTw > 0 ? Px(w.WidthTw) : w.WidthTw < 0 ? w.WidthTw / 50 : 0;
    else c.BestWidth = Px(w.BoundaryTw);
    // The width read includes the padding on both sides and the cell's best width does not: 96
    // pixels with a padding of 7 leave 82.
    if (c.BestWidth > 2 * pad) c.BestWidth -= 2 * pad;
  }
  // Slots no cell reaches (rows shorter than the table) get empty cells without borders.
  std::vector<char> covered(static_cast<size_t>(rows) * static_cast<size_t>(cols), 0);
  for (const TWLRTFTableCell& c : cells)
    for (int r = c.Row; r < c.Row + c.RowSpan && r < rows; ++r)
      for (int k = c.Col; k < c.Col + c.ColSpan && k < cols; ++k) covered[static_cast<size_t>(r * cols + k)] = 1;
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < cols; ++k)
      if (!covered[static_cast<size_t>(r * cols + k)]) {
        TWLRTFTableCell c;
        c.Row = r;
        c.Col = k;
        c.Content = NewCellDocument();
        EnsureParagraph(*c.Content);
        c.VisibleBorders = {false, false, false, false};
        cells.push_back(std::move(c));
      }
  std::sort(cells.begin(), cells.end(),
            [](const TWLRTFTableCell& a, const TWLRTFTableCell& b) { return a.Row != b.Row ? a.Row < b.Row : a.Col < b.Col; });

  table.RowCount = rows;
  table.ColCount = cols;
  table.CellPadding = pad;
  if (T.VSpacing) {
    // The sums include rows dropped above, so they are divided by T.Rows and not by rows. The
    // spacing between cells is averaged over the gaps between rows, one fewer than the rows, but
    // at least 1 so that a single row does not divide by zero.
    table.CellVSpacing = pxAverage(T.VSpacingSum, std::max(T.Rows - 1, 1));
    table.BorderVSpacing = pxAverage(T.BorderVSpacingSum, T.Rows);
  }
  if (T.HSpacing) {
    table.CellHSpacing = pxAverage(T.HSpacingSum, T.Rows);
    table.BorderHSpacing = table.CellHSpacing;
  }
  auto widthOf = [&](int64_t sum, int count) {
    if (count == 0) return 0;
    int w = pxAverage(sum, count);
    // A thin line that rounds to nothing is kept at one pixel if its average is above 4 twips: 5
    // twips at 96 pixels per inch is only 0.33.
    return w < 1 && sum > 4LL * count ? 1 : w;
  };
  table.CellBorderWidth = widthOf(T.CellBorderSum, T.CellBorderCount);
  table.BorderWidth = widthOf(T.RowBorderSum, T.RowBorderCount);
  if (T.CustomWidthGiven) {
    table.BestWidth = T.CustomWidth;
  } else if (T.RowWidth > 0) {
    int64_t outer = T.RowBorderCount ? T.RowBorderSum / T.RowBorderCount : 0;
    table.BestWidth = Px(SaturateToInt32(T.RowWidth - outer));
  } else if (T.RowWidth < 0) {
    table.BestWidth = T.RowWidth / 50;
  }
  // Without spacing, an outer border as wide as the cells' borders would lie right beside them, so
  // it is left out and the cells' borders form the edge.
  if (!T.VSpacing && !T.HSpacing && table.BorderWidth == table.CellBorderWidth) {
    table.BorderWidth = 0;
    table.BorderVSpacing = table.BorderHSpacing = 0;
  }
  if (T.SingleColoured && T.CellColorSeen) {
    table.CellBorderStyle = wlrtbColor;
    table.CellBorderColor = table.CellBorderLightColor = T.CellColor == clNone ? clWindowText : T.CellColor;
  }
  if (T.OuterColor == T.OuterLightColor) table.BorderStyle = wlrtbColor;
  table.BorderColor = T.OuterColor == clNone ? clWindowText : T.OuterColor;
  table.BorderLightColor = T.OuterLightColor == clNone ? clWindowText : T.OuterLightColor;
  table.HeadingRowCount = std::clamp(T.HeadingRows, 0, rows);
  table.HideGridLines = Props.AutoHideTableGridLines;
  table.Cells = std::move(cells);

  TWLAlignment align = wlaLeft;
  if (Reader->RowAlignmentGiven()) {
    TWLRTFAlignment a = Reader->LastRowAlignment();
    align = a == rtf_al_Right ? wlaRight : a == rtf_al_Center ? wlaCenter : wlaLeft;
  }
  int para = PlainParaStyle(align);
  // A handler takes the place of the default insertion. True means that the table went in, and
  // contents still left in its cells return to the pool; on false the text is added as paragraphs.
  bool made = Props.OnInsertTable ? Props.OnInsertTable(Into, table, para, T.PageBreak)
                                  : InsertRTFTableItem(Into, table, para, T.PageBreak);
  if (made) {
    for (TWLRTFTableCell& c : table.Cells) RecycleCellDocument(std::move(c.Content));
    return;
  }
  asParagraphs(table.Cells);
}
