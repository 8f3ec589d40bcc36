// The Qt surface: construction, measuring and text output.
#include "platform/qt/WLQtCanvas.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

#include "platform/qt/WLQtConvert.h"
#include "platform/qt/WLQtFonts.h"

// ---- Construction ----

TWLQtCanvas::TWLQtCanvas(int ppiX, int ppiY)
    : PpiX_(ppiX > 0 ? ppiX : 96), PpiY_(ppiY > 0 ? ppiY : 96), Fonts_(TWLQtFontCache::Shared()) {
  InitFontResolution(PpiY_);
}

// The delegated constructor has already settled the resolution. Passing true for ownsState makes
// AttachPainter save the painter, so the destructor has a state to give back.
TWLQtCanvas::TWLQtCanvas(QPainter* painter, TSize size, int ppiX, int ppiY, double scaleX, double scaleY, bool printer)
    : TWLQtCanvas(ppiX, ppiY) {
  AttachPainter(painter, size, scaleX, scaleY, true, printer);
}

TWLQtCanvas::~TWLQtCanvas() {
  // The restore pairs with the save in AttachPainter. It is skipped when the painter has ended in
  // the meantime, since an inactive painter has no state to pop.
  if (Painter_ && RestorePainter_ && Painter_->isActive()) Painter_->restore();
}

void TWLQtCanvas::AttachPainter(QPainter* painter, TSize size, double scaleX, double scaleY, bool ownsState,
                                bool printer) {
  Painter_ = painter;
  Printer_ = printer;
  // A zero or negative scale becomes 1, which keeps the transform invertible and the divisions and
  // comparisons built on it meaningful.
  ScaleX_ = scaleX > 0 ? scaleX : 1.0;
  ScaleY_ = scaleY > 0 ? scaleY : 1.0;
  SetSizeInternal(size);
  // The painter arrives with its own transform and clip, so both are marked stale and the first
  // Prepare sets the canvas's own.
  TransformDirty_ = ClipDirty_ = true;
  // A painter lent by a widget gets its state back when the surface goes.
  RestorePainter_ = ownsState && Painter_ && Painter_->isActive();
  if (RestorePainter_) Painter_->save();
}

namespace {

// Everything the font cache's key holds (not the colour).
bool SameMeasuringFont(const TWLFont& a, const TWLFont& b) {
  return a.Height == b.Height && a.Width == b.Width && a.Style == b.Style && a.Charset == b.Charset &&
         a.PixelsPerInch == b.PixelsPerInch && a.Name == b.Name;
}

// Text in these fonts is measured unit for unit as given. For the other symbol kinds, Measure
// first maps the text to the units that are shown.
bool PlainDisplay(const TQtFontEntry& e) { return e.Symbol == wlsfNone || e.Symbol == wlsfUnmappedSymbol; }

}  // namespace

// Resolves the canvas font in three steps: the entry already held, then the eight recent fonts,
// then the shared cache. Current_ shares ownership of the entry, so the returned reference holds
// at least until the font changes.
TQtFontEntry& TWLQtCanvas::CurrentFontEntry() {
  if (!Current_) {
    const TWLFont& f = GetFont();
    for (const TRecentFont& r : Recent_)
      if (r.Entry && SameMeasuringFont(r.Font, f)) {
        Current_ = r.Entry;
        return *Current_;
      }
    Current_ = Fonts_->Get(f);
    TRecentFont& slot = Recent_[RecentNext_];
    // The slots are a ring: the ninth different font overwrites the first, whether or not that one
    // was used again since.
    RecentNext_ = (RecentNext_ + 1) % 8;
    slot.Font = f;
    slot.Entry = Current_;
  }
  return *Current_;
}

// Only drops the entry; the lookup waits for the next measuring or drawing call, so several font
// changes in a row cost one lookup.
void TWLQtCanvas::FontChanged() { Current_.reset(); }

// ---- Measuring ----

bool TWLQtCanvas::GetTextMetrics(TWLTextMetric& tm) {
  tm = CurrentFontEntry().TM;
  return true;
}

bool TWLQtCanvas::GetOutlineMetrics(TWLOutlineMetric& om) {
  om = CurrentFontEntry().OM;
  return true;
}

// Fills cum with unrounded running widths. With advances of 6.4 it holds 6.4, 12.8, 19.2, which
// callers round to 6, 13, 19; rounding each advance first would give 18 and drift further with
// length.
void TWLQtCanvas::Measure(std::u16string_view text, std::vector<double>& cum) {
  TQtFontEntry& e = CurrentFontEntry();
  // The UTF-16 run is measured as it is; only symbol fonts show other units.
  std::u16string mapped;
  // The view may point into mapped, which is therefore declared outside the branch and lives as
  // long as the view.
  std::u16string_view shown = text;
  if (!PlainDisplay(e)) {
    mapped = MapSymbolTextForDisplay(e.Symbol, text);
    shown = mapped;
  }
  const int n = static_cast<int>(shown.size());
  const double extra = GetCharExtra();
  cum.assign(static_cast<size_t>(n), 0.0);
  double x = 0.0;
  // Without complex units each unit stands alone, so the entry's advances are summed and no layout
  // is built.
  if (!HasComplexUnits(shown)) {
    for (int i = 0; i < n; ++i) {
      x += e.Advance(shown[static_cast<size_t>(i)]) + extra;
      cum[static_cast<size_t>(i)] = x;
    }
    return;
  }
  // Shaped as a whole run; each cluster gets the advances of its glyphs.
  const QString display(reinterpret_cast<const QChar*>(shown.data()), static_cast<qsizetype>(n));
  QTextLayout layout(display, e.Font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  // Keeps the shaping result after endLayout, because the glyph runs are read from the layout
  // cluster by cluster below.
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // The huge width, together with NoWrap, keeps the whole run on one line.
  if (line.isValid()) line.setLineWidth(1e7);
  layout.endLayout();
  const std::vector<int> starts = ClusterStarts(display, true);
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    const int a = starts[k], b = starts[k + 1];
    double w = 0.0;
    // One cluster can yield several runs when glyphs come from different fonts. Glyph indexes mean
    // something only in their own run's font, so the advances are asked from that font.
    for (const QGlyphRun& run : layout.glyphRuns(a, b - a)) {
      const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
      for (const QPointF& adv : advances) w += adv.x();
    }
    // The character extra is added once per cluster, not per unit. All units of the cluster then
    // get the same running width, that of its end.
    x += w + extra;
    for (int i = a; i < b; ++i) cum[static_cast<size_t>(i)] = x;
  }
}

// The values in dx are running widths, not single advances. With widths 6, 13, 19 and a maxExtent
// of 15 the result is 2, while size still covers the whole text.
int TWLQtCanvas::FitTextExtentW(std::u16string_view text, int maxExtent, std::vector<int>* dx, TSize* size) {
  std::vector<double>& cum = Cum_;
  Measure(text, cum);
  const int n = static_cast<int>(cum.size());
  if (dx) dx->assign(static_cast<size_t>(n), 0);
  int fit = 0;
  bool fitting = true;
  for (int i = 0; i < n; ++i) {
    const int w = QtRound(cum[static_cast<size_t>(i)]);
    if (dx) (*dx)[static_cast<size_t>(i)] = w;
    // Counting stops for good at the first unit that goes over, even if a negative character extra
    // brings a later width back under the limit.
    if (fitting && w <= maxExtent) ++fit;
    else fitting = false;
  }
  // Empty text has width 0 but still reports the font's line height.
  if (size) *size = TSize{n ? QtRound(cum.back()) : 0, CurrentFontEntry().TM.Height};
  return fit;
}

TSize TWLQtCanvas::TextExtentW(std::u16string_view text) {
  TQtFontEntry& e = CurrentFontEntry();
  if (PlainDisplay(e)) {
    // The sum in the order Measure adds, without the cumulative list; a unit that needs
    // shaping sends the run the long way.
    const double extra = GetCharExtra();
    double x = 0.0;
    size_t i = 0;
    for (; i < text.size(); ++i) {
      const char16_t c = text[i];
      // The comparison spares low units, such as Latin letters, the call to IsComplexUnit.
      if (c >= 0x0300 && IsComplexUnit(c)) break;
      x += e.Advance(c) + extra;
    }
    // After a break i is short of the end, so the partial sum is dropped and the whole run is
    // measured again below.
    if (i == text.size()) return TSize{text.empty() ? 0 : QtRound(x), e.TM.Height};
  }
  TSize s;
  // The limit of -1 has no bearing on size, and the fitted count is not used.
  FitTextExtentW(text, -1, nullptr, &s);
  return s;
}

int TWLQtCanvas::CharPrevW(std::u16string_view text, int pos) {
  const int n = static_cast<int>(text.size());
  pos = std::clamp(pos, 0, n);
  if (pos == 0) return 0;
  // Looks at the two units before the position and the one after it. If none is complex, the
  // previous character is exactly one unit back.
  if (!HasComplexUnits(text.substr(static_cast<size_t>(std::max(0, pos - 2)), 3))) return pos - 1;
  // Clusters are short: a window around the position is enough.
  const int from = std::max(0, pos - 128);
  const int to = std::min(n, pos + 8);
  const QString window = ToQString(text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
  finder.setPosition(pos - from);
  const qsizetype p = finder.toPreviousBoundary();
  // Boundaries are relative to the window. For position 200 in 300 units the window starts at 72
  // and the finder at 128; a boundary at 126 means 198 in the text.
  return p < 0 ? from : from + static_cast<int>(p);
}

// Mirrors CharPrevW with the longer side of the window ahead. A negative position gives 0 and one
// at or past the end gives the length, so a caller stepping forward has to stop at the length
// itself.
int TWLQtCanvas::CharNextW(std::u16string_view text, int pos) {
  const int n = static_cast<int>(text.size());
  if (pos < 0) return 0;
  pos = std::min(pos, n);
  if (pos == n) return n;
  if (!HasComplexUnits(text.substr(static_cast<size_t>(pos), 3))) return pos + 1;
  const int from = std::max(0, pos - 8);
  const int to = std::min(n, pos + 128);
  const QString window = ToQString(text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
  finder.setPosition(pos - from);
  const qsizetype p = finder.toNextBoundary();
  return p < 0 ? to : from + static_cast<int>(p);
}

// Left is filled for every unit, but Advance only for the first unit of a cluster; the others keep
// the 0 assigned here. A failed layout returns false with the arrays zeroed.
bool TWLQtCanvas::GetCharacterPlacementW(std::u16string_view text, bool rtlReading, TWLCharPlacement& out) {
  const TQtFontEntry& e = CurrentFontEntry();
  const int n = static_cast<int>(text.size());
  out.Left.assign(static_cast<size_t>(n), 0);
  out.Advance.assign(static_cast<size_t>(n), 0);
  out.Width = 0;
  if (n == 0) return true;
  if (!rtlReading && !HasRightToLeftUnits(text) && !HasComplexUnits(text)) {
    std::vector<double> cum;
    Measure(text, cum);
    int before = 0;
    for (int i = 0; i < n; ++i) {
      const int after = QtRound(cum[static_cast<size_t>(i)]);
      out.Left[static_cast<size_t>(i)] = before;
      // Advances are differences of rounded running widths: 6, 13, 19 give lefts 0, 6, 13 and
      // advances 6, 7, 6, so the boxes meet without gaps.
      out.Advance[static_cast<size_t>(i)] = after - before;
      before = after;
    }
    out.Width = before;
    return true;
  }
  // Laid out with the reading order; every cluster's box is where its glyphs ended up.
  const QString display = e.Display(text);
  QTextLayout layout(display, e.Font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(rtlReading ? Qt::RightToLeft : Qt::LeftToRight);
  // AlignAbsolute makes left mean left for right-to-left text too; otherwise that text would sit
  // at the far end of the very wide line.
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) {
    layout.endLayout();
    return false;
  }
  line.setLineWidth(1e7);
  layout.endLayout();
  const double origin = line.naturalTextRect().left();
  const std::vector<int> starts = ClusterStarts(display, true);
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    const int a = starts[k], b = starts[k + 1];
    // The bounds start inverted, so lo stays above hi when the cluster has no glyphs. Such a
    // cluster gets a box of zero width at its cursor position.
    double lo = 1e18, hi = -1e18;
    for (const QGlyphRun& run : layout.glyphRuns(a, b - a)) {
      const QList<QPointF> positions = run.positions();
      const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
      for (qsizetype g = 0; g < positions.size() && g < advances.size(); ++g) {
        lo = std::min(lo, positions[g].x());
        hi = std::max(hi, positions[g].x() + advances[g].x());
      }
    }
    if (lo > hi) lo = hi = line.cursorToX(a);
    const int left = QtRound(lo - origin);
    for (int i = a; i < b; ++i) out.Left[static_cast<size_t>(i)] = left;
    // Both edges are rounded and then subtracted, so left plus advance lands on the rounded right
    // edge.
    out.Advance[static_cast<size_t>(a)] = QtRound(hi - origin) - left;
  }
  out.Width = QtRound(line.naturalTextWidth());
  return true;
}

// ---- Text output ----

void TWLQtCanvas::DrawRun(double left, double baseline, const std::u16string& display,
                          const std::vector<double>& advances, bool rtl) {
  // Draws cluster by cluster at positions taken from the advances, so that the caller's spacing
  // wins over Qt's own.
  const QString s = ToQString(display);
  const std::vector<int> starts = ClusterStarts(s, HasComplexUnits(display));
  double total = 0.0;
  for (double a : advances) total += a;
  double before = 0.0;
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    const int a = starts[k], b = starts[k + 1];
    double w = 0.0;
    for (int i = a; i < b; ++i) w += advances[static_cast<size_t>(i)];
    // Right to left, the first cluster goes rightmost. With left 10 and advances 5, 7, 8 the
    // clusters start at 25, 18 and 10.
    const double x = rtl ? left + total - before - w : left + before;
    Painter_->drawText(QPointF(x, baseline), s.mid(a, b - a));
    before += w;
  }
}

void TWLQtCanvas::ExtTextOutW(int x, int y, unsigned options, const TRect* rect, std::u16string_view text,
                              std::span<const int> dx) {
  if (!Painter_ || !Painter_->isActive()) return;
  const TQtFontEntry& e = CurrentFontEntry();
  const TWLTextMetric& tm = e.TM;
  const QString display = e.Display(text);
  const std::u16string shown(reinterpret_cast<const char16_t*>(display.utf16()), static_cast<size_t>(display.size()));
  const int n = static_cast<int>(shown.size());
  // Given advances count only if there is one for each displayed unit; otherwise they are ignored
  // and the text is measured.
  const bool explicitAdvances = !dx.empty() && static_cast<int>(dx.size()) == n;
  std::vector<double> advances;
  int width = 0;
  if (explicitAdvances) {
    advances.assign(dx.begin(), dx.end());
    // Summed in 64 bits and then saturated, so large advances cannot overflow the int width.
    int64_t sum = 0;
    for (int a : dx) sum += a;
    width = SaturateToInt32(sum);
  } else if (n > 0) {
    std::vector<double> cum;
    Measure(text, cum);
    width = QtRound(cum.back());
    // Without character extra, advances stays empty, which later selects a single drawText for the
    // whole string. With it, each unit's share is recovered from the running widths.
    if (GetCharExtra() != 0) {
      advances.resize(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i)
        advances[static_cast<size_t>(i)] = cum[static_cast<size_t>(i)] - (i ? cum[static_cast<size_t>(i) - 1] : 0.0);
    }
  }
  const TPoint origin = AlignTextOrigin(x, y, width, tm);
  if (!Prepare(TDraw::Text)) return;
  QPainter& p = *Painter_;
  const TWLBrush& brush = GetBrush();
  // This fill depends on etoOpaque and the colour alone; the one behind the text depends on the
  // brush style. Both come before the clip to rect is set.
  if ((options & etoOpaque) && rect && brush.Color != clNone) p.fillRect(ToQRectF(*rect), ToQColor(brush.Color));
  if (brush.Style != bsClear && brush.Color != clNone && n > 0)
    p.fillRect(QRectF(origin.X, origin.Y, width, tm.Height), ToQColor(brush.Color));
  const bool clipped = (options & etoClipped) && rect;
  if (clipped) {
    p.save();
    // Intersecting keeps the canvas clip in force; replacing it would let text out of that clip
    // wherever rect is larger.
    p.setClipRect(ToQRectF(*rect), Qt::IntersectClip);
  }
  if (n > 0 && GetFont().Color != clNone) {
    const bool rtl = (options & etoRtlReading) || (GetTextAlign() & taRtlReading);
    p.setFont(e.Font);
    p.setPen(ToQColor(GetFont().Color));
    // Qt places text by its baseline, while the aligned origin is the top of the line, hence the
    // ascent.
    const double baseline = origin.Y + tm.Ascent;
    if (advances.empty()) {
      p.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
      p.drawText(QPointF(origin.X, baseline), display);
      p.setLayoutDirection(Qt::LeftToRight);
    } else {
      DrawRun(origin.X, baseline, shown, advances, rtl);
    }
    // One continuous line over the run, exactly where the outline metrics put it, so that a caller
    // drawing the decoration again from those metrics covers the same pixels.
    const QColor color = ToQColor(GetFont().Color);
    if (e.Underline)
      p.fillRect(QRectF(origin.X, baseline + e.OM.UnderscorePosition, width, e.OM.UnderscoreSize), color);
    if (e.StrikeOut)
      p.fillRect(QRectF(origin.X, baseline + e.OM.StrikeoutPosition, width, e.OM.StrikeoutSize), color);
  }
  if (clipped) {
    p.restore();
    // Makes the next Prepare set clip and transform afresh instead of relying on what the restore
    // brought back.
    TransformDirty_ = ClipDirty_ = true;
  }
}
