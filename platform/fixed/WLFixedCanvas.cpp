/*
 * Measures text by plain arithmetic on the current font instead of asking a real device.
 * PixelHeight gives the base figure, CharAdvance derives a character's width from it, and
 * FitTextExtentW adds the widths up. TextExtentW and GetCharacterPlacementW both go through
 * FitTextExtentW, so their totals agree. The Fail switches make a query return false before its
 * output is touched.
 */
#include "platform/fixed/WLFixedCanvas.h"

#include <algorithm>
#include <cstdint>

TWLFixedCanvas::TWLFixedCanvas(int ppiX, int ppiY, TSize size, bool printer)
    : PpiX_(ppiX > 0 ? ppiX : 96), PpiY_(ppiY > 0 ? ppiY : 96), Printer_(printer) {
  InitFontResolution(PpiY_);
  SetSizeInternal(size);
}

int TWLFixedCanvas::PixelHeight() const {
  const TWLFont& f = GetFont();
  // Ten points at 96 pixels per inch give 10 * 96 / 72, rounded to 13.
  if (f.Height == 0) return MulDiv(10, f.PixelsPerInch, 72);
  // Widened before the sign is changed, since the lowest int has no positive counterpart in 32
  // bits.
  return SaturateToInt32(f.Height < 0 ? -int64_t(f.Height) : int64_t(f.Height));
}

int TWLFixedCanvas::CharAdvance(char16_t c) const {
  if (c == 0x200B || c == 0x200D || c == 0x2060) return 0;
  const int w = GetFont().Width;
  return w > 0 ? w : PixelHeight() / 2;
}

bool TWLFixedCanvas::GetTextMetrics(TWLTextMetric& tm) {
  if (FailTextMetrics) return false;
  const int h = PixelHeight();
  tm = TWLTextMetric{};
  tm.Height = h;
  // Ascent takes what the division leaves over, so the two always add up to the height: 13 gives
  // descent 3 and ascent 10.
  tm.Descent = h / 4;
  tm.Ascent = h - tm.Descent;
  tm.AveCharWidth = CharAdvance(u'x');
  tm.MaxCharWidth = tm.AveCharWidth;
  return true;
}

bool TWLFixedCanvas::GetOutlineMetrics(TWLOutlineMetric& om) {
  if (FailOutlineMetrics) return false;
  const int h = PixelHeight();
  const int descent = h / 4;
  const int ascent = h - descent;
  om.UnderscoreSize = 1 + h / 32;
  om.UnderscorePosition = descent / 2;
  om.StrikeoutSize = om.UnderscoreSize;
  // Offsets count downwards from the baseline, so the strike-out is negative: height 16 has ascent
  // 12 and gives -4.
  om.StrikeoutPosition = -(ascent / 3);
  return true;
}

namespace {
bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
}  // namespace

// Fills dx with running totals per UTF-16 unit and returns how many units fit. At height 16, "ab"
// with a limit of 10 gives dx 8,16 and returns 1.
int TWLFixedCanvas::FitTextExtentW(std::u16string_view text, int maxExtent, std::vector<int>* dx, TSize* size) {
  const int n = static_cast<int>(text.size());
  const int extra = GetCharExtra();
  if (dx) dx->assign(n, 0);
  // Summed wide: huge fonts or extras saturate instead of wrapping.
  int64_t cum = 0;
  int fit = 0;
  bool fitting = true;
  for (int i = 0; i < n;) {
    const int len = (IsHigh(text[i]) && i + 1 < n && IsLow(text[i + 1])) ? 2 : 1;
    cum = std::clamp<int64_t>(cum + CharAdvance(text[i]) + extra, INT32_MIN, INT32_MAX);
    for (int k = 0; k < len; ++k) {
      if (dx) (*dx)[i + k] = static_cast<int>(cum);
      // Once a unit is too wide, counting stops for good, even if a negative character extra
      // brings the total back under the limit. Both halves of a pair share one total, so a pair is
      // never split.
      if (fitting && cum <= maxExtent) ++fit;
      else fitting = false;
    }
    i += len;
  }
  if (size) *size = TSize{static_cast<int>(cum), PixelHeight()};
  return fit;
}

TSize TWLFixedCanvas::TextExtentW(std::u16string_view text) {
  TSize s;
  FitTextExtentW(text, -1, nullptr, &s);
  return s;
}

bool TWLFixedCanvas::GetCharacterPlacementW(std::u16string_view text, bool rtlReading, TWLCharPlacement& out) {
  if (FailCharacterPlacement) return false;
  std::vector<int> dx;
  TSize size;
  FitTextExtentW(text, -1, &dx, &size);
  const int n = static_cast<int>(text.size());
  out.Left.assign(n, 0);
  out.Advance.assign(n, 0);
  out.Width = size.cx;
  // Right-to-left reading reverses the whole run; there is no bidirectional analysis here.
  for (int i = 0; i < n;) {
    // Gathers the low surrogate that shares its lead's total, so both units get the same position.
    int end = i + 1;
    while (end < n && dx[end] == dx[i] && IsLow(text[end])) ++end;
    const int before = i > 0 ? dx[i - 1] : 0;
    const int after = dx[i];
    // Mirrors the position within the run: for "ab" at 8 each, the first character lands at 8 and
    // the second at 0.
    const int left = rtlReading ? SaturateToInt32(int64_t(size.cx) - after) : before;
    for (int k = i; k < end; ++k) out.Left[k] = left;
    out.Advance[i] = SaturateToInt32(int64_t(after) - before);
    i = end;
  }
  return true;
}

std::unique_ptr<TWLCanvas> TWLFixedCanvas::CreateBitmapCanvas(int width, int height, int ppiX, int ppiY) {
  auto bitmap = std::make_unique<TWLFixedCanvas>(ppiX > 0 ? ppiX : PpiX_, ppiY > 0 ? ppiY : PpiY_,
                                                 TSize{std::max(0, width), std::max(0, height)}, false);
  bitmap->Bitmap_ = true;
  return bitmap;
}
