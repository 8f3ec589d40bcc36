#include "layout/WLTextFit.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/WLStyle.h"
#include "engine/WLStyleDraw.h"
#include "layout/WLLineBreak.h"
#include "platform/CodePage.h"
#include "platform/WLCanvas.h"

TWLFormatMetrics TWLTextMeasurer::GetMetrics() {
  const TWLTextMetric tm = Canvas.GetTextMetricsOrDefault();
  TWLFormatMetrics m;
  m.Height = tm.Height;
  m.Ascent = tm.Ascent;
  m.Descent = tm.Descent;
  m.ExternalLeading = tm.ExternalLeading;
  m.AveCharWidth = tm.AveCharWidth;
  return m;
}

int TWLTextMeasurer::GetCharExtra() const { return Canvas.GetCharExtra(); }
void TWLTextMeasurer::SetCharExtra(int Extra) {
  Canvas.SetCharExtra(Extra);
  FontChanged();
}
int TWLTextMeasurer::PixelsPerInchX() const { return Canvas.PixelsPerInchX(); }
int TWLTextMeasurer::PixelsPerInchY() const { return Canvas.PixelsPerInchY(); }
// Asked once per piece placed: kept until the font changes.
int TWLTextMeasurer::TextHeight() {
  if (!FHeightValid) {
    FHeight = Canvas.TextExtentW(u" ").cy;
    FHeightValid = true;
  }
  return FHeight;
}
int TWLTextMeasurer::CharNextW(std::u16string_view Text, int Pos) { return Canvas.CharNextW(Text, Pos); }

void TWLTextMeasurer::Fill() {
  if (FCacheValid) return;
  FDash = Canvas.TextWidthW(u"-");
  const char16_t zw[3] = {0x200B, 0x200D, 0x2060};
  for (int i = 0; i < 3; ++i) FZero[i] = Canvas.TextWidthW(std::u16string_view(&zw[i], 1));
  FCacheValid = true;
}

int TWLTextMeasurer::ZeroWidthCharWidth(char16_t c) {
  if (!IsZeroWidthChar(c)) return 0;
  Fill();
  return c == 0x200B ? FZero[0] : c == 0x200D ? FZero[1] : FZero[2];
}

int TWLTextMeasurer::WidthW(std::u16string_view Text) {
  int w = Canvas.TextWidthW(Text);
  for (char16_t c : Text)
    if (IsZeroWidthChar(c)) w -= ZeroWidthCharWidth(c);
  return w;
}

void SelectMeasuringTextStyle(TWLTextMeasurer& M, TWLStyle& Style, int StyleNo, TWLBiDiMode ParaBiDi,
                              const TWLScaleRecord& Scale, bool StyleResolution) {
  const TFontInfo& fs = Style.TextStyles[StyleNo];
  ApplyStyle(Style, M.Canvas, StyleNo, ParaBiDi, StyleResolution);
  M.FontChanged();
  const TWLBiDiMode bidi = fs.BiDiMode != wlbdUnspecified ? fs.BiDiMode : ParaBiDi;
  const bool screen = Scale.ScreenPPIX == Scale.TargetPPIX && Scale.ScreenPPIY == Scale.TargetPPIY;
  if (fs.CharSpacing != 0 && !screen && bidi != wlbdRightToLeft) M.SetCharExtra(Scale.ScaleX(fs.CharSpacing));
}

void TakeOutZeroWidthAdvances(std::u16string_view Text, std::vector<int>& Cumulative) {
  int removed = 0, prev = 0;
  const size_t n = std::min(Text.size(), Cumulative.size());
  for (size_t i = 0; i < n; ++i) {
    const int advance = Cumulative[i] - prev;
    prev = Cumulative[i];
    if (IsZeroWidthChar(Text[i])) removed += advance;
    Cumulative[i] -= removed;
  }
}

int TWLTextMeasurer::Width8(std::string_view Text) { return Canvas.TextWidth(Text); }

int TWLTextMeasurer::DashWidth() {
  Fill();
  return FDash;
}

namespace {

// Runs longer than this are bracketed by a prefix first (see below).
constexpr int kLongRun = 512;

// The interpolation search: few probes per line instead of one per character. Probe widths
// of 0 count as not fitting; equal bracket widths are separated by one pixel.
// Raw(k) is the plain width of the first k characters (it never decreases as k grows); Width(k)
// the width the search compares, Raw plus what a candidate shows at its end (a soft hyphen's
// "-"). The search starts from the whole run, which fits or brackets the answer. A long run (the
// rest of a long paragraph) would be measured whole for every line it wraps into; a prefix whose
// plain width already exceeds the width brackets the answer just as well.
template <typename RawWidth, typename Width>
int InterpolationSearch(int count, int width, RawWidth raw, Width widthOf) {
  int hi = count;
  int64_t wh = 0;
  if (count > kLongRun) {
    for (int p = kLongRun / 2; p <= count / 2; p *= 2) {
      const int w = raw(p);
      if (w > width) {
        hi = p;
        wh = widthOf(p, w);
        break;
      }
    }
  }
  if (hi == count) {
    wh = widthOf(count, raw(count));
    if (wh >= 0 && wh <= width) return count;
  }
  int lo = 0;
  int64_t wl = 0;
  while (lo + 1 < hi) {
    if (wh == wl) wh += 1;
    int64_t k = lo + (static_cast<int64_t>(width) - wl) * (hi - lo) / (wh - wl);
    if (k < lo + 1) k = lo + 1;
    if (k > hi - 1) k = hi - 1;
    const int w = widthOf(static_cast<int>(k), raw(static_cast<int>(k)));
    if (w == width) {
      lo = hi = static_cast<int>(k);
    } else if (w > 0 && w < width) {
      lo = static_cast<int>(k);
      wl = w;
    } else {
      hi = static_cast<int>(k);
      wh = w;
    }
  }
  return lo;
}

bool IsBoundary(TWLCanvas& canvas, std::u16string_view text, int k) {
  const int n = static_cast<int>(text.size());
  if (k <= 0 || k >= n) return true;
  return canvas.CharNextW(text, canvas.CharPrevW(text, k)) == k;
}

}  // namespace

int FitTextCountW(TWLTextMeasurer& m, std::u16string_view display, std::u16string_view stored, int width, bool exact) {
  const int count = static_cast<int>(display.size());
  if (count == 0) return 0;
  if (width < 0) width = 0;
  const int dash = m.DashWidth();
  auto raw = [&](int k) { return m.WidthW(display.substr(0, static_cast<size_t>(k))); };
  // A soft hyphen that is not shown as a special character shows "-" where the line wraps.
  auto withDash = [&](int k, int w) {
    if (k > 0 && stored[static_cast<size_t>(k - 1)] == WLSoftHyphen &&
        display[static_cast<size_t>(k - 1)] == WLZeroWidthSpace)
      w += dash;
    return w;
  };
  auto widthOf = [&](int k) { return withDash(k, raw(k)); };
  int fit;
  if (exact) {
    // The fit extent of a prefix gives the same count as that of the whole run once a character
    // beyond the count (and its neighbour, which shapes it) is inside the prefix.
    std::vector<int> dx;
    int limit = count > kLongRun ? kLongRun : count;
    for (;;) {
      const std::u16string_view part = display.substr(0, static_cast<size_t>(limit));
      bool hasZero = false;
      for (char16_t c : part)
        if (IsZeroWidthChar(c)) hasZero = true;
      if (!hasZero) {
        fit = m.Canvas.FitTextExtentW(part, width, &dx, nullptr);
      } else {
        m.Canvas.FitTextExtentW(part, INT_MAX / 2, &dx, nullptr);
        TakeOutZeroWidthAdvances(part, dx);
        fit = 0;
        for (int i = 0; i < limit && i < static_cast<int>(dx.size()); ++i) {
          if (dx[static_cast<size_t>(i)] <= width) fit = i + 1;
          else break;
        }
      }
      if (limit == count || fit + 2 < limit) break;
      limit = limit > count / 2 ? count : limit * 2;
    }
    // A candidate ending in a soft hyphen shows "-" as well.
    while (fit > 0 && stored[static_cast<size_t>(fit - 1)] == WLSoftHyphen && widthOf(fit) > width) --fit;
  } else {
    fit = InterpolationSearch(count, width, raw, withDash);
  }
  if (fit < count && stored[static_cast<size_t>(fit)] == WLSoftHyphen && fit > 0) --fit;
  if (!IsBoundary(m.Canvas, display, fit)) {
    const int next = m.Canvas.CharNextW(display, m.Canvas.CharPrevW(display, fit));
    if (widthOf(next) <= width) fit = next;
    else fit = m.Canvas.CharPrevW(display, fit);
  }
  return fit;
}

int FitTextCount8(TWLTextMeasurer& m, std::string_view display, int width, int codePage) {
  const int count = static_cast<int>(display.size());
  if (count == 0) return 0;
  if (width < 0) width = 0;
  int fit = InterpolationSearch(
      count, width, [&](int k) { return m.Width8(display.substr(0, static_cast<size_t>(k))); },
      [](int, int w) { return w; });
  if (fit > 0 && fit < count && IsDoubleByteCodePage(codePage)) {
    int i = 0;
    while (i < fit) {
      const int step = IsLeadByte(codePage, static_cast<unsigned char>(display[static_cast<size_t>(i)])) ? 2 : 1;
      if (i + step > fit) {
        fit = i;
        break;
      }
      i += step;
    }
  }
  return fit;
}
