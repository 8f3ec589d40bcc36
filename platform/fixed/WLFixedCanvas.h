// The T96 surface: exact, additive metrics, so layout numbers can be worked out by hand.
//   H (pixel height) = |font Height| (0: the 10-point height), which for a size in points is
//     MulDiv(size, ppi, 72); ascent H - H div 4; descent H div 4; no leading.
//   Every character advances H div 2, or the font's Width when that is set (scaled fonts);
//   U+200B, U+200D and U+2060 advance 0; a surrogate pair is one character.
//   Character extra is added after every character, zero-width ones included (as on the platform
//   the formatter was written for, which subtracts the measured widths of those itself).
//   Bold, italic, underline and strike-out change no advance; overhang is 0.
//   Underscore: 1 + H div 32 thick, its top descent div 2 below the baseline; strike-out as thick,
//   its top ascent div 3 above the baseline.
// It draws nothing; it keeps the state (font, pen, brush, clip, mapping) so that queries work.
// Wrap it in TWLRecordingCanvas to see what was drawn.
#pragma once

#include "platform/WLCanvas.h"

class TWLFixedCanvas : public TWLCanvas {
public:
  explicit TWLFixedCanvas(int ppiX = 96, int ppiY = 96, TSize size = {}, bool printer = false);

  // Test switches: make the metric calls fail so that the callers' fallbacks run.
  bool FailTextMetrics = false;
  bool FailOutlineMetrics = false;
  bool FailCharacterPlacement = false;
  // A fake printer's sheet (0 x 0: the surface's size) and printable-area offset.
  TSize PhysicalPageSize;
  TPoint PhysicalOffset;

  int PixelsPerInchX() const override { return PpiX_; }
  int PixelsPerInchY() const override { return PpiY_; }
  bool IsPrinter() const override { return Printer_; }
  bool IsBitmap() const override { return Bitmap_; }
  TSize GetPhysicalPageSize() const override {
    return PhysicalPageSize.cx > 0 || PhysicalPageSize.cy > 0 ? PhysicalPageSize : GetSize();
  }
  TPoint GetPhysicalOffset() const override { return PhysicalOffset; }

  // The rules above, for the current font.
  int PixelHeight() const;
  int CharAdvance(char16_t c) const;

  bool GetTextMetrics(TWLTextMetric& tm) override;
  bool GetOutlineMetrics(TWLOutlineMetric& om) override;
  TSize TextExtentW(std::u16string_view text) override;
  int FitTextExtentW(std::u16string_view text, int maxExtent, std::vector<int>* dx, TSize* size) override;
  bool GetCharacterPlacementW(std::u16string_view text, bool rtlReading, TWLCharPlacement& out) override;

  void ExtTextOutW(int, int, unsigned, const TRect*, std::u16string_view, std::span<const int> = {}) override {}
  void LineTo(int x, int y) override { MoveTo(x, y); }
  void Rectangle(const TRect&) override {}
  void FillRect(const TRect&) override {}
  void InvertRect(const TRect&) override {}
  void Ellipse(const TRect&) override {}
  void Polyline(std::span<const TPoint>) override {}
  void Polygon(std::span<const TPoint>) override {}
  void SetPixel(int, int, TColor) override {}

  std::unique_ptr<TWLCanvas> CreateBitmapCanvas(int width, int height, int ppiX = 0, int ppiY = 0) override;
  void StretchDrawImage(const TRect&, const TWLRasterImage&, const TRect* = nullptr) override {}

private:
  int PpiX_;
  int PpiY_;
  bool Printer_;
  bool Bitmap_ = false;
};
