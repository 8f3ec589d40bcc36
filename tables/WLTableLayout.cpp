// Table layout in exact integer arithmetic: the narrowest width, the distribution of a spanned
// cell's width over its columns, and LayoutTable (column widths, row heights, cell rectangles).
#include <algorithm>
#include <vector>

#include "engine/WLStyle.h"
#include "layout/CWLFData.h"
#include "tables/WLTable.h"

namespace {
constexpr int kMinCellWidth = 10;   // a cell with no measurable width
constexpr int kMinRowHeight = 10;   // a row with no measurable content
// Rounds of levelling in Distribute before it falls back on proportional shares.
constexpr int kMaxSpanDepth = 30;

// Halves go to the even number: 5 / 2 gives 2 and 7 / 2 gives 4.
int DivRoundEven(int a, int b) { return static_cast<int>(DivRoundHalfEven(a, b)); }
}  // namespace

// One layout pass over a table: the cell measurements it needs, taken once.
class TWLTableLayout {
public:
  TWLTableLayout(TWLTableItemInfo& t, const TWLScaleRecord* scale, TWLCanvas* canvas)
      : T(t), Scale(scale), Canvas(canvas), N(t.ColCount()), R(t.RowCount()) {
    // The values are copied unscaled. The sums below are scaled as a whole, so that rounding
    // happens once and not for each part.
    P = t.CellPadding;
    CB = t.CellBorderWidth;
    HS = t.CellHSpacing;
    VS = t.CellVSpacing;
    BW = t.BorderWidth;
    BHS = t.BorderHSpacing;
    BVS = t.BorderVSpacing;
    Pad2 = SX(2 * P);
    // The distance from the content of one column to that of the next: with spacing 2, padding 1
    // and border 1 it is 6.
    Gap = SX(HS + 2 * P + 2 * CB);
    // All that is neither content nor padding. With 3 columns, spacing 2, table border 1, border
    // spacing 2 and cell border 1 it is 4 + 6 + 6 = 16.
    FixedFrameWidth = SX((N - 1) * HS + 2 * (BW + BHS) + N * 2 * CB);
    PadTotal = SX(N * 2 * P);
    IgnoreWidth = (t.Options & wltoIgnoreContentWidth) != 0;
    // The narrowest widths of the last layout stay valid until something changes (Changed()
    // marks that; RelayoutCell keeps them true for the cell it formats).
    const bool identity = !scale || (scale->TargetPPIX == scale->ScreenPPIX && scale->TargetPPIY == scale->ScreenPPIY);
    // The cached widths belong to one resolution; a print layout must not reuse those measured for
    // the screen.
    TargetPPIX = identity ? 0 : scale->TargetPPIX;
    // The size test rejects widths taken from a grid with another number of slots.
    if (!t.WidthResetPending && t.FCellMinWidths.size() == static_cast<size_t>(R) * static_cast<size_t>(N) &&
        t.FCellMinWidthsPPI == TargetPPIX)
      MinCache = t.FCellMinWidths;
  }

  int SX(int v) const { return T.ScaleX(v); }
  int SY(int v) const { return T.ScaleY(v); }
  TWLTableCellData* Cell(int r, int c) const { return T.Rows[r][c]; }

  // Minimum content width of every cell, measured once.
  int CellMin(int r, int c) {
    // The cache is filled on demand, with -1 for a slot not yet measured. The slot must hold a
    // cell, because measuring uses it without a test.
    if (MinCache.empty()) {
      MinCache.assign(static_cast<size_t>(R) * N, -1);
    }
    int& v = MinCache[static_cast<size_t>(r) * N + c];
    if (v < 0) v = Cell(r, c)->MinContentWidth(Scale, Canvas);
    return v;
  }

  // ------------------------------------------------------------ column quantities
  int ContentMin(int c) {
    // Blocks over several columns are left out here; Distribute brings in their widths later.
    if (IgnoreWidth) return 0;
    int m = 0;
    for (int r = 0; r < R; ++r)
      if (TWLTableCellData* cell = Cell(r, c); cell && cell->ColSpan <= 1) m = std::max(m, CellMin(r, c));
    return m;
  }
  // In unscaled pixels. One percent cell makes the result 0, so that the column counts as a
  // percent column and not as a pixel one.
  int PixelBest(int c) const {
    int m = 0;
    for (int r = 0; r < R; ++r)
      if (TWLTableCellData* cell = Cell(r, c); cell && cell->ColSpan <= 1) {
        if (cell->BestWidth < 0) return 0;
        m = std::max(m, cell->BestWidth);
      }
    return m;
  }
  // The widest percent wish of the single-column cells: 25 percent of a base of 400 is 100.
  int PercentBest(int c, int base) const {
    int m = 0;
    for (int r = 0; r < R; ++r)
      if (TWLTableCellData* cell = Cell(r, c); cell && cell->ColSpan <= 1 && cell->BestWidth < 0)
        m = std::max(m, base * (-cell->BestWidth) / 100);
    return m;
  }
  // The block of the cell covering (r, c) ends at column c.
  bool BlockEndsAt(int r, int c) const {
    // A cell of its own in the next slot ends the block. A null slot there may belong to the same
    // block or to another one, so the covering cells are compared.
    if (c + 1 >= N || Cell(r, c + 1)) return true;
    int cr, cc, nr, nc;
    TWLTableCellData* a = T.GetCoveringCell(r, c, cr, cc);
    TWLTableCellData* b = T.GetCoveringCell(r, c + 1, nr, nc);
    return a != b;
  }
  // A percent block spanning columns counts for its last column alone: one over columns 1 to 3
  // makes column 3 a percent column but not 1 and 2.
  bool IsPercent(int c) const {
    for (int r = 0; r < R; ++r) {
      TWLTableCellData* cell = Cell(r, c);
      if (cell && cell->ColSpan <= 1) {
        if (cell->BestWidth < 0) return true;
        continue;
      }
      int cr, cc;
      TWLTableCellData* cov = T.GetCoveringCell(r, c, cr, cc);
      if (cov && cov->BestWidth < 0 && BlockEndsAt(r, c)) return true;
    }
    return false;
  }

  // True when the columns alone determine the table width. Each column must have a cell starting
  // in it and a positive best width of a cell ending in it, and no cell may have a percent width.
  bool AllFixed() const {
    for (int c = 0; c < N; ++c) {
      bool own = false, positive = false;
      for (int r = 0; r < R; ++r) {
        int cr, cc;
        TWLTableCellData* cov = T.GetCoveringCell(r, c, cr, cc);
        if (!cov) continue;
        if (cov->BestWidth < 0) return false;
        if (cr == r && cc == c) own = true;
        if (cov->BestWidth > 0 && BlockEndsAt(r, c)) positive = true;
      }
      if (!own || !positive) return false;
    }
    return true;
  }

  // ------------------------------------------------------------ span distribution
  // Columns c .. c + k - 1 of Widths; Filter (layout variant) admits the columns that take
  // part. Returns the total increase. Proportional: always (layout variant) or beyond the depth
  // limit (content variant).
  int Distribute(int c, int k, int need, std::vector<int>& w, const std::vector<char>* filter, int depth = 0) {
    // Widens columns until the block has room for need pixels of content. The caller adds the
    // result to its running sum, or takes it from the free space.
    if (need == 0) return 0;
    int increase = 0;
    for (;; ++depth) {
      // The room of the block with its padding: k columns have k - 1 inner gaps. With the gap of 6
      // above, two columns of 20 and 30 give 12 - 4 + 50 = 58.
      int have = Gap * k - SX(HS + 2 * CB);
      for (int i = c; i < c + k; ++i) have += w[static_cast<size_t>(i)];
      // A need of 70 with padding 2 gives a target of 72, so 14 are missing.
      const int target = need + Pad2;
      if (have >= target) return increase;
      std::vector<int> cols;
      for (int i = c; i < c + k; ++i)
        if (!filter || (*filter)[static_cast<size_t>(i)]) cols.push_back(i);
      if (cols.empty()) return increase;
      int n = static_cast<int>(cols.size());
      const bool proportional = filter != nullptr || depth > kMaxSpanDepth;
      int d = 0;
      for (int i : cols) {
        int v = w[static_cast<size_t>(i)] + Pad2;
        d += proportional && v == 0 ? 1 : v;
      }
      // The padded width the chosen columns must have together afterwards. In the example it is 14
      // + 22 + 32 = 68.
      int rem = target - have + d;
      if (proportional) {
        for (int i : cols) {
          int& width = w[static_cast<size_t>(i)];
          int number = width + Pad2;
          if (number == 0) number = 1;
          // Each column takes its part of what is left, and both rem and d shrink. For the last
          // column number equals d, so it gets the exact rest and no pixel is lost to rounding.
          int nw = MulDiv(number, rem, d);
          int old = width;
          width = nw - Pad2;
          increase += width - old;
          rem -= nw;
          d -= number;
        }
        return increase;
      }
      // Levelling: columns that already have an equal share keep their width, and the others
      // divide the rest. With padded widths 50 and 10 and rem 70 the share is 35. The first keeps
      // 50 and the second grows to 20.
      std::vector<char> out(cols.size(), 0);
      for (size_t j = 0; j < cols.size() && n > 0 && rem > 0; ++j) {
        int v = w[static_cast<size_t>(cols[j])] + Pad2;
        if (v >= DivRoundEven(rem, n)) {
          rem -= v;
          --n;
          out[j] = 1;
        }
      }
      // In the example of 68 both columns are below 34 and grow to 34, that is to widths of 32
      // each, 14 more in all. The share is worked out again for each column, so rounding carries
      // on to the next.
      for (size_t j = 0; j < cols.size() && n > 0 && rem > 0; ++j) {
        if (out[j]) continue;
        int& width = w[static_cast<size_t>(cols[j])];
        int share = DivRoundEven(rem, n);
        if (width + Pad2 < share) {
          increase += share - Pad2 - width;
          width = share - Pad2;
          rem -= share;
          --n;
        }
      }
    }
  }

  // ------------------------------------------------------------ minimum width
  int MinWidth() {
    // Without columns just the frame is left.
    if (N == 0) return SX(2 * (BW + BHS));
    std::vector<int> w(static_cast<size_t>(N));
    int s = 0;
    for (int c = 0; c < N; ++c) {
      w[static_cast<size_t>(c)] = ContentMin(c);
      // Best widths of cells count when the table has none of its own; otherwise the content alone
      // sets the lower limit.
      if (T.BestWidth == 0) w[static_cast<size_t>(c)] = std::max(w[static_cast<size_t>(c)], SX(PixelBest(c)));
      s += w[static_cast<size_t>(c)];
    }
    for (int r = 0; r < R; ++r)
      for (int c = 0; c < N; ++c) {
        TWLTableCellData* cell = Cell(r, c);
        if (!cell || cell->ColSpan <= 1) continue;
        int need = IgnoreWidth ? 0 : CellMin(r, c);
        // A percent width is negative and cannot win over a need of 0 or more.
        if (T.BestWidth == 0) need = std::max(need, SX(cell->BestWidth));
        s += Distribute(c, cell->ColSpan, need, w, nullptr);
      }
    // A pixel width of the table is a lower limit too; a percent one is negative and has no effect
    // here.
    return std::max(PadTotal + FixedFrameWidth + s, SX(T.BestWidth));
  }

  // ------------------------------------------------------------ layout
  void Run(int avail, TWLTableItemFormattingInfo& info, bool force) {
    if (N == 0) {
      info.Clear();
      info.TableWidth = SX(2 * (BW + BHS));
      info.TableHeight = SY(2 * (BW + BVS));
      return;
    }
    const bool allFixed = AllFixed();
    int W;
    // A positive width is in pixels and a negative one is a percentage: -50 of 600 available gives
    // 300. W 0 stands for a table whose width follows from its columns.
    if (T.BestWidth > 0) W = SX(T.BestWidth);
    else if (T.BestWidth < 0) W = avail * (-T.BestWidth) / 100;
    else W = allFixed ? 0 : std::max(MinWidth(), avail);
    // Nothing to do when the width is the same as before. W 0 does not pass this test, so such a
    // table is laid out again on each call.
    if (W != 0 && W == info.TableWidth && !force && info.ColumnWidthList.size() == static_cast<size_t>(N)) return;
    info.TableWidth = W;
    T.RenumberCellMarkers();
    // room includes the cell padding and contentRoom does not: a width of 300 with a frame of 16
    // and padding of 6 in all leaves 284 and 278.
    const int room = allFixed ? 0 : W - FixedFrameWidth;
    const int contentRoom = allFixed ? 0 : room - PadTotal;
    info.Clear();
    std::vector<int>& w = info.ColumnWidthList;
    w.assign(static_cast<size_t>(N), 0);
    int minSum = 0;
    // Columns start at their narrowest content width; blocks over several columns then widen them
    // where needed.
    for (int c = 0; c < N; ++c) minSum += (w[static_cast<size_t>(c)] = ContentMin(c));
    if (!IgnoreWidth)
      for (int r = 0; r < R; ++r)
        for (int c = 0; c < N; ++c)
          if (TWLTableCellData* cell = Cell(r, c); cell && cell->ColSpan > 1)
            minSum += Distribute(c, cell->ColSpan, CellMin(r, c), w, nullptr);
    // When the content needs more than there is, the table grows by the shortfall and the columns
    // stay at their minimum. A need of 290 in a room of 278 adds 12.
    if (!allFixed && minSum >= contentRoom) info.TableWidth += minSum - contentRoom;
    else Distribute(info, allFixed, room, allFixed ? 0 : contentRoom - minSum);
    // The order is fixed: placing sets CellWidth, formatting the cells wraps them to it, and the
    // heights are read from the formatted content.
    PlaceColumns(info);
    T.LayoutCells(Canvas, force);
    Heights(info);
    // What a later change of one cell compares with (RelayoutCell).
    if (!IgnoreWidth) {
      // Measures the cells the steps above had no reason to measure, so that -1 remains just in
      // slots without a cell.
      for (int r = 0; r < R; ++r)
        for (int c = 0; c < N; ++c)
          if (Cell(r, c)) CellMin(r, c);
      T.FCellMinWidths = MinCache;
      T.FCellMinWidthsPPI = TargetPPIX;
    } else {
      T.FCellMinWidths.clear();
    }
  }

  // Hands out the free content width in order of priority. mark is 0 for a column not yet served,
  // 1 for pixel and 2 for percent, and later steps leave marked columns alone where they can. With
  // allFixed there is no free width to respect, and columns get what they ask for.
  void Distribute(TWLTableItemFormattingInfo& info, bool allFixed, int room, int free) {
    std::vector<int>& w = info.ColumnWidthList;
    std::vector<char> mark(static_cast<size_t>(N), 0);
    auto W = [&](int c) -> int& { return w[static_cast<size_t>(c)]; };
    auto M = [&](int c) -> char& { return mark[static_cast<size_t>(c)]; };

    // 1. Percent columns.
    if (!allFixed) {
      std::vector<int> pc(static_cast<size_t>(N));
      std::vector<int> taking;
      int pool = 0, d = 0;
      for (int c = 0; c < N; ++c) {
        pc[static_cast<size_t>(c)] = std::max(PercentBest(c, room) - Pad2, 0);
        int p = pc[static_cast<size_t>(c)];
        // A column that wants more puts its present width into the pool and is given a new share.
        // One that is wide enough is just marked.
        if (p > W(c)) {
          free += W(c);
          pool += W(c);
          d += p;
          taking.push_back(c);
        } else if (p > 0) {
          M(c) = 2;
        }
      }
      if (d != 0) {
        // Wishes below the free width are met but not stretched: 200 wanted of 300 free gives 200.
        // With 400 wanted each gets three quarters.
        d = std::max(d, free);
        for (int c : taking) {
          const int p = pc[static_cast<size_t>(c)];
          int nw = MulDiv(p, free, d);
          if (nw > 0) M(c) = 2;
          // A column may use its own old width and the really free part, but not what the columns
          // after it put into the pool. With 160 free, 60 of it pooled and 20 its own, it gets at
          // most 120.
          nw = std::min(nw, W(c) + free - pool);
          const int old = W(c);
          W(c) = std::max(W(c), nw);
          free -= W(c);
          pool -= old;
          d -= p;
          if (free == 0 && pool == 0) break;
        }
      }
    }
    // 2. Percent spanned cells.
    if (!allFixed)
      for (int r = 0; r < R && free > 0; ++r)
        for (int c = 0; c < N && free > 0; ++c) {
          TWLTableCellData* cell = Cell(r, c);
          if (!cell || cell->ColSpan <= 1 || cell->BestWidth >= 0) continue;
          // The percentage covers the padding, which is taken off to get the content width.
          const int need = MulDiv(-cell->BestWidth, room, 100) - Pad2;
          free -= SpanFromFree(c, cell->ColSpan, need, w, mark, free, true);
          for (int i = c; i < c + cell->ColSpan; ++i)
            if (M(i) == 0) M(i) = 2;
        }
    // 3. / 4. Pixel columns.
    if (allFixed) {
      for (int c = 0; c < N; ++c)
        if (M(c) == 0)
          if (int px = SX(PixelBest(c)); px > 0) {
            M(c) = 1;
            // The best width may not push the column below its content.
            W(c) = std::max(W(c), px);
          }
    } else if (free > 0) {
      std::vector<int> taking;
      int d = 0;
      for (int c = 0; c < N; ++c) {
        if (M(c) != 0) continue;
        const int px = SX(PixelBest(c));
        if (px <= 0) continue;
        // Marked even when already wide enough, so that step 6 does not treat it as a column
        // without a wish.
        M(c) = 1;
        if (px > W(c)) {
          free += W(c);
          d += px;
          taking.push_back(c);
        }
      }
      // With enough room each column gets its full wish. With 100 and 200 wanted and 150 free they
      // get 50 and 100.
      int take = std::min(free, d);
      for (int c : taking) {
        const int px = SX(PixelBest(c));
        const int x = std::min(MulDiv(px, take, d), free);
        free -= x;
        W(c) = x;
        d -= px;
        take -= x;
      }
    }
    // 5. Pixel spanned cells.
    if (allFixed || free > 0)
      for (int r = 0; r < R; ++r)
        for (int c = 0; c < N; ++c) {
          TWLTableCellData* cell = Cell(r, c);
          if (!cell || cell->ColSpan <= 1 || cell->BestWidth <= 0) continue;
          // -1 lifts the cap for a fixed table. Unlike the percent case no padding is taken off,
          // as a pixel width is that of the content.
          int inc = SpanFromFree(c, cell->ColSpan, SX(cell->BestWidth), w, mark, allFixed ? -1 : free, false);
          if (!allFixed) free -= inc;
          for (int i = c; i < c + cell->ColSpan; ++i)
            if (M(i) == 0) M(i) = 1;
        }
    // 6. What is left.
    if (allFixed) {
      int s = 0;
      for (int c = 0; c < N; ++c) s += W(c);
      // This replaces the width set in Run: a fixed table is as wide as its columns make it.
      info.TableWidth = FixedFrameWidth + PadTotal + s;
      return;
    }
    if (free <= 0) return;
    int unmarked = 0, pixelMarked = 0;
    for (int c = 0; c < N; ++c) {
      unmarked += M(c) == 0;
      pixelMarked += M(c) == 1;
    }
    if (unmarked > 0) {
      for (int c = 0; c < N && free > 0; ++c) {
        if (M(c) != 0) continue;
        // The remainder moves on to the later columns: 10 over three columns gives 3, 3 and 4.
        const int share = free / unmarked--;
        W(c) += share;
        free -= share;
      }
      return;
    }
    std::vector<int> weight(static_cast<size_t>(N), 0);
    int d = 0;
    for (int c = 0; c < N; ++c) {
      int wt = 0;
      // All columns are marked. If there are pixel columns, the ones that are not percent take the
      // rest, so that percentages keep their size; otherwise the percent columns share it.
      if (pixelMarked == 0) {
        if (IsPercent(c)) wt = std::max(1, PercentBest(c, room) - Pad2);
      } else if (!IsPercent(c)) {
        // Unscaled, since only the proportions matter; at least 1, so that no chosen column is
        // left out.
        wt = std::max(1, PixelBest(c));
      }
      weight[static_cast<size_t>(c)] = wt;
      d += wt;
    }
    if (d == 0)  // no column of the chosen kind: all share alike
      for (int c = 0; c < N; ++c) d += (weight[static_cast<size_t>(c)] = 1);
    for (int c = 0; c < N && free > 0 && d > 0; ++c) {
      const int wt = weight[static_cast<size_t>(c)];
      if (wt == 0) continue;
      const int x = std::min(MulDiv(wt, free, d), free);
      W(c) += x;
      free -= x;
      d -= wt;
    }
  }

  // Layout-variant span distribution over a preferred set of columns: free ones, then free and
  // pixel ones, then (Percent only) all. Limit >= 0 caps the increase.
  int SpanFromFree(int c, int k, int need, std::vector<int>& w, const std::vector<char>& mark, int limit,
                   bool percent) {
    if (limit >= 0) {
      int have = Gap * k - SX(HS + 2 * CB);
      for (int i = c; i < c + k; ++i) have += w[static_cast<size_t>(i)];
      // Distribute aims at need plus padding, so this keeps the growth within the limit: with 58
      // present, padding 2 and a limit of 10, need is at most 66.
      need = std::min(need, have + limit - Pad2);
    }
    for (int pass = 0; pass < (percent ? 3 : 2); ++pass) {
      std::vector<char> filter(static_cast<size_t>(N), 0);
      bool any = false;
      for (int i = c; i < c + k; ++i) {
        const char m = mark[static_cast<size_t>(i)];
        const bool ok = pass == 0 ? m == 0 : pass == 1 ? (m == 0 || m == 1) : true;
        filter[static_cast<size_t>(i)] = ok;
        any = any || ok;
      }
      // The first pass that admits a column does all the work. A pixel block lying wholly over
      // percent columns finds none and changes nothing.
      if (any) return Distribute(c, k, need, w, &filter);
    }
    return 0;
  }

  void PlaceColumns(TWLTableItemFormattingInfo& info) {
    int gap = SX(N * (2 * (P + CB) + HS));
    int left = SX(BW + BHS + CB);
    info.ColumnLeftList.assign(static_cast<size_t>(N), 0);
    for (int c = 0, remaining = N; c < N; ++c, --remaining) {
      info.ColumnLeftList[static_cast<size_t>(c)] = left;
      // The scaled gap is divided so that no pixel is lost: 20 over 3 columns gives 6, 7 and 7.
      const int share = gap / remaining;
      gap -= share;
      left += share + info.ColumnWidthList[static_cast<size_t>(c)];
    }
    const int totalGap = SX(N * (2 * (P + CB) + HS));
    for (int r = 0; r < R; ++r)
      for (int c = 0; c < N; ++c)
        if (TWLTableCellData* cell = Cell(r, c)) {
          int s = 0;
          for (int i = c; i < c + cell->ColSpan; ++i) s += info.ColumnWidthList[static_cast<size_t>(i)];
          cell->CellLeft = info.ColumnLeftList[static_cast<size_t>(c)];
          // A block also covers the gaps between its columns: with a total of 18 over 3 columns, a
          // ColSpan of 2 adds 6. The block must end within the grid, or the sum would read past
          // the column widths.
          cell->CellWidth = s + Pad2 + MulDiv(totalGap, cell->ColSpan - 1, N);
        }
  }

  // max(content height, BestHeight); the content counts 0 under wltoIgnoreContentHeight when a
  // best height is set. Both in target pixels.
  int CellHeightOf(const TWLTableCellData& cell) const {
    int content = cell.ContentHeight();
    if ((T.Options & wltoIgnoreContentHeight) && cell.BestHeight != 0) content = 0;
    return std::max(content, SY(cell.BestHeight));
  }

  // Row r holds (in its own slots) a cell other than `except` whose block ends in [from, to].
  bool RowHoldsBlockEndingIn(int r, int from, int to, const TWLTableCellData* except) const {
    for (int c = 0; c < N; ++c) {
      const TWLTableCellData* cell = Cell(r, c);
      if (!cell || cell == except) continue;
      const int end = r + cell->RowSpan - 1;
      if (end >= from && end <= to) return true;
    }
    return false;
  }

  // Builds all heights anew from the content heights of the cells, so it can run alone after one
  // cell has been formatted again. The column widths are not touched.
  void Heights(TWLTableItemFormattingInfo& info) {
    std::vector<int>& h = info.RowHeightList;
    h.assign(static_cast<size_t>(R), 0);
    info.TableHeight = SY(2 * (P * R + BW + BVS) + VS * (R - 1) + 2 * R * CB);
    for (int r = 0; r < R; ++r) {
      int m = 0;
      for (int c = 0; c < N; ++c)
        if (TWLTableCellData* cell = Cell(r, c); cell && cell->RowSpan <= 1) m = std::max(m, CellHeightOf(*cell));
      // A row that holds nothing but taller blocks or empty slots still gets a minimum height.
      h[static_cast<size_t>(r)] = m == 0 ? SY(kMinRowHeight) : m;
      info.TableHeight += h[static_cast<size_t>(r)];
    }
    for (int r = 0; r < R; ++r)
      for (int c = 0; c < N; ++c) {
        TWLTableCellData* cell = Cell(r, c);
        if (!cell || cell->RowSpan <= 1) continue;
        const int last = r + cell->RowSpan - 1;
        const int required = CellHeightOf(*cell) + SY(2 * P);
        // Starts one gap below zero because n rows have n - 1 gaps. With spacing 2, padding 1 and
        // border 1, two rows of 20 give -4 + 26 + 26 = 48.
        int available = SY(-VS - 2 * CB);
        for (int i = r; i <= last; ++i) available += h[static_cast<size_t>(i)] + SY(VS + 2 * P + 2 * CB);
        if (available >= required) continue;
        int diff = required - available;
        info.TableHeight += diff;
        std::vector<int> rows;
        // The missing height goes to rows in which no other cell ends within the block, as those
        // have room to grow without stretching a neighbour. If there are none, all rows of the
        // block share it.
        for (int i = r; i <= last; ++i)
          if (!RowHoldsBlockEndingIn(i, r, last, cell)) rows.push_back(i);
        if (rows.empty())
          for (int i = r; i <= last; ++i) rows.push_back(i);
        int total = 0;
        for (int i : rows) total += h[static_cast<size_t>(i)];
        for (size_t j = 0; j < rows.size(); ++j) {
          int& rh = h[static_cast<size_t>(rows[j])];
          const int old = rh;
          // Shares follow the present heights. The last row takes the whole rest, so the rows grow
          // by exactly the amount added to TableHeight.
          const int x = j + 1 == rows.size() || total <= 0 ? diff : MulDiv(old, diff, total);
          rh += x;
          diff -= x;
          total -= old;
        }
      }
    int gap = SY(R * (2 * (P + CB) + VS));
    const int totalGap = gap;
    int top = SY(BW + BVS + CB);
    info.RowTopList.assign(static_cast<size_t>(R), 0);
    for (int r = 0, remaining = R; r < R; ++r, --remaining) {
      info.RowTopList[static_cast<size_t>(r)] = top;
      // Rows are placed like columns, with the remainder of the division passed down.
      const int share = gap / remaining;
      gap -= share;
      top += share + h[static_cast<size_t>(r)];
    }
    for (int r = 0; r < R; ++r)
      for (int c = 0; c < N; ++c)
        if (TWLTableCellData* cell = Cell(r, c)) {
          int s = 0;
          for (int i = r; i < r + cell->RowSpan; ++i) s += h[static_cast<size_t>(i)];
          cell->CellTop = info.RowTopList[static_cast<size_t>(r)];
          // Gaps inside the block count by its share of the rows, as with the widths.
          cell->CellHeight = s + SY(2 * P) + MulDiv(totalGap, cell->RowSpan - 1, R);
        }
  }

  TWLTableItemInfo& T;
  const TWLScaleRecord* Scale;
  TWLCanvas* Canvas;
  int N, R;
  int P = 0, CB = 0, HS = 0, VS = 0, BW = 0, BHS = 0, BVS = 0;
  int Pad2 = 0, Gap = 0, FixedFrameWidth = 0, PadTotal = 0;
  bool IgnoreWidth = false;
  int TargetPPIX = 0;  // 0: the screen
  // Row by row, N entries each; empty until the first measurement.
  std::vector<int> MinCache;
};

int TWLTableItemInfo::MinTableWidth(const TWLScaleRecord* Scale, TWLCanvas* Canvas) {
  const TWLScaleRecord* saved = PrintScale;
  // PrintScale is set before the layout object is made, because its constructor already scales the
  // borders and spacings. It is put back afterwards, so the table's own state does not change.
  if (Scale && (Scale->ScreenPPIX != Scale->TargetPPIX || Scale->ScreenPPIY != Scale->TargetPPIY)) PrintScale = Scale;
  TWLTableLayout l(*this, Scale, Canvas);
  int w = l.MinWidth();
  PrintScale = saved;
  return w;
}

void TWLTableItemInfo::LayoutTable(int AvailableWidth, TWLTableItemFormattingInfo& Info, bool Force,
                                   TWLCanvas* Canvas) {
  // A forced (deep) layout measures the cells again: their content may have changed.
  if (Force) FCellMinWidths.clear();
  // Callers that lay out for another resolution set PrintScale beforehand, as DocumentWidthChanged
  // does.
  TWLTableLayout l(*this, PrintScale, Canvas);
  l.Run(AvailableWidth, Info, Force);
}

void TWLTableItemInfo::LayoutCells(TWLCanvas* Canvas, bool Force) {
  // Tells DocumentWidthChanged that the cells were formatted and their hyperlink ids must be made
  // unique again. It stays unset when Run returns early.
  FCellsFormatted = true;
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < ColCount(); ++c)
      if (TWLTableCellData* cell = Rows[r][c]) cell->FormatAtWidth(cell->CellWidth, Force, Canvas);
}

// The short way after a change in one cell. False means nothing was formatted and the caller needs
// a whole layout.
bool TWLTableItemInfo::RelayoutCell(int Row, int Col, TWLCanvas* Canvas) {
  TWLTableCellData* cell = GetCell(Row, Col);
  auto& info = FormattingInfo;
  const int n = ColCount();
  const size_t at = static_cast<size_t>(Row) * static_cast<size_t>(n) + static_cast<size_t>(Col);
  // A row count that differs from the last layout, or a pending width reset, makes the stored
  // positions unusable.
  if (!cell || info.RowHeightList.size() != static_cast<size_t>(RowCount()) || WidthResetPending) return false;
  // A new narrowest width may move the columns: that needs the whole layout.
  if ((Options & wltoIgnoreContentWidth) == 0) {
    // A narrower minimum counts as a change as well, since the columns may then shrink.
    if (at >= FCellMinWidths.size() || cell->MinContentWidth(PrintScale, Canvas) != FCellMinWidths[at]) return false;
  }
  cell->FormatAtWidth(cell->CellWidth, true, Canvas);
  // The other cells keep their formatting; only row heights and vertical positions are worked out
  // again.
  TWLTableLayout(*this, PrintScale, Canvas).Heights(info);
  return true;
}
