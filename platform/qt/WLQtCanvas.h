// The drawing surface over Qt: QPainter on a widget, a QImage or a paged device (PDF writer,
// printer), with fonts through fontconfig and measurements from QFontMetricsF.
//
// Canvas pixels map to the painter's coordinates by a fixed scale (1 on widgets and images, where
// Qt applies the device pixel ratio itself; device dpi / canvas ppi on paged devices), then by the
// canvas mapping. Layout at 96 ppi therefore prints at the printer's own resolution.
//
// Measurements are additive: kerning and Latin ligatures are off, each character's advance is the
// font's fractional advance (horizontal hinting off, so the advance does not depend on the device),
// and cumulative widths are rounded once. Complex scripts (Arabic, Indic, ...) are shaped as whole
// runs; grapheme clusters are measured and drawn as units.
#pragma once

#include <memory>

#include "platform/WLCanvas.h"

class QPainter;
class QImage;
class QPagedPaintDevice;
class TWLQtFontCache;
struct TQtFontEntry;

class TWLQtCanvas : public TWLCanvas {
public:
  // Measures only; drawing calls do nothing.
  explicit TWLQtCanvas(int ppiX = 96, int ppiY = 96);
  // Draws through an active painter (a widget's paint event; not owned). size is the painted area
  // in canvas pixels; scale maps canvas pixels to the painter's coordinates.
  TWLQtCanvas(QPainter* painter, TSize size, int ppiX = 96, int ppiY = 96, double scaleX = 1.0, double scaleY = 1.0,
              bool printer = false);
  ~TWLQtCanvas() override;

  QPainter* Painter() const { return Painter_; }
  // The Qt font the current canvas font is drawn with (tests, the widget layer).
  TQtFontEntry& CurrentFontEntry();

  int PixelsPerInchX() const override { return PpiX_; }
  int PixelsPerInchY() const override { return PpiY_; }
  bool IsPrinter() const override { return Printer_; }

  bool GetTextMetrics(TWLTextMetric& tm) override;
  bool GetOutlineMetrics(TWLOutlineMetric& om) override;
  TSize TextExtentW(std::u16string_view text) override;
  int FitTextExtentW(std::u16string_view text, int maxExtent, std::vector<int>* dx, TSize* size) override;
  int CharPrevW(std::u16string_view text, int pos) override;
  int CharNextW(std::u16string_view text, int pos) override;
  bool GetCharacterPlacementW(std::u16string_view text, bool rtlReading, TWLCharPlacement& out) override;

  void ExtTextOutW(int x, int y, unsigned options, const TRect* rect, std::u16string_view text,
                   std::span<const int> dx = {}) override;

  void LineTo(int x, int y) override;
  void Rectangle(const TRect& r) override;
  void FillRect(const TRect& r) override;
  void InvertRect(const TRect& r) override;
  void Ellipse(const TRect& r) override;
  void Polyline(std::span<const TPoint> points) override;
  void Polygon(std::span<const TPoint> points) override;
  void SetPixel(int x, int y, TColor color) override;

  std::unique_ptr<TWLCanvas> CreateBitmapCanvas(int width, int height, int ppiX = 0, int ppiY = 0) override;
  void DrawBitmap(const TRect& dest, TWLCanvas& bitmap, const TRect* source = nullptr) override;
  void StretchDrawImage(const TRect& dest, const TWLRasterImage& image, const TRect* source = nullptr) override;

protected:
  void FontChanged() override;
  void ClipChanged() override { ClipDirty_ = true; }
  void MappingChanged() override { TransformDirty_ = true; }
  // For surfaces that make their painter after this base is built.
  void AttachPainter(QPainter* painter, TSize size, double scaleX, double scaleY, bool ownsState, bool printer = false);
  double ScaleX() const { return ScaleX_; }
  double ScaleY() const { return ScaleY_; }

private:
  enum class TDraw { Shape, Fill, Text, Image, Invert };
  bool Prepare(TDraw kind);
  void ApplyTransform();
  void ApplyClip();
  bool RasterDevice() const;
  double PixelRatio() const;
  // Cumulative widths (fractional) of the display text, one per unit.
  void Measure(std::u16string_view text, std::vector<double>& cum);
  void DrawRun(double left, double baseline, const std::u16string& display, const std::vector<double>& advances,
               bool rtl);

  QPainter* Painter_ = nullptr;
  bool RestorePainter_ = false;
  int PpiX_;
  int PpiY_;
  bool Printer_ = false;
  double ScaleX_ = 1.0;
  double ScaleY_ = 1.0;
  bool TransformDirty_ = true;
  bool ClipDirty_ = true;
  std::shared_ptr<TWLQtFontCache> Fonts_;
  std::shared_ptr<TQtFontEntry> Current_;
  // The fonts selected last, found again without building the cache key (the formatter selects
  // a text style for every item).
  struct TRecentFont {
    TWLFont Font;
    std::shared_ptr<TQtFontEntry> Entry;
  };
  TRecentFont Recent_[8];
  int RecentNext_ = 0;
  std::vector<double> Cum_;  // reused by the measuring calls
};

// An off-screen bitmap (ARGB, initially white). The device pixel ratio renders it finer than its
// canvas pixels, for HiDPI screens and printers; GetBitmapImage gives it at its canvas size.
class TWLQtImageCanvas : public TWLQtCanvas {
public:
  TWLQtImageCanvas(int width, int height, int ppiX = 96, int ppiY = 96, double devicePixelRatio = 1.0);
  ~TWLQtImageCanvas() override;
  QImage& Image() { return *Image_; }
  bool IsBitmap() const override { return true; }
  bool GetBitmapImage(TWLRasterImage& out) override;

private:
  std::unique_ptr<QImage> Image_;
  std::unique_ptr<QPainter> OwnPainter_;
};

// Pages of a PDF writer or printer. ppi 0 lays out at the device's own resolution; 96 lays out in
// screen pixels and scales.
class TWLQtPagedCanvas : public TWLQtCanvas {
public:
  explicit TWLQtPagedCanvas(QPagedPaintDevice& device, int ppi = 0);
  ~TWLQtPagedCanvas() override;
  bool IsActive() const;
  TSize GetPhysicalPageSize() const override;
  TPoint GetPhysicalOffset() const override;
  bool NewPage();
  // Finishes the document (also done by the destructor).
  bool End();

private:
  QPagedPaintDevice& Device_;
  std::unique_ptr<QPainter> OwnPainter_;
};

// The font a canvas font is realised as: the mapped family ("Arial" -> "Liberation Sans", ...).
std::string QtFamilyForFace(const std::string& face);
