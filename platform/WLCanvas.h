// The drawing surface the engine measures and draws through: a window, an off-screen bitmap or a
// printer page. All lengths are device units of the surface ("canvas pixels"); the surface keeps the
// current font, pen, brush, text settings, mapping and clip, and each backend realises them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WLBase.h"
#include "platform/WLGeometry.h"

class TWLGraphic;
struct TWLRasterImage;

// Font style set, bits 0..3.
enum TFontStyle : uint8_t { fsBold = 0x01, fsItalic = 0x02, fsUnderline = 0x04, fsStrikeOut = 0x08 };
using TFontStyles = uint8_t;

constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t SYMBOL_CHARSET = 2;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

// The canvas font. Height is in canvas pixels at PixelsPerInch: negative = character height (the em,
// without internal leading), positive = cell height (ascent + descent), 0 = the default height.
// Width > 0 asks for horizontally scaled characters whose average width is Width.
struct TWLFont {
  std::string Name = "Arial";
  int Height = -13;
  int Width = 0;
  TFontStyles Style = 0;
  uint8_t Charset = DEFAULT_CHARSET;
  TColor Color = clWindowText;
  int PixelsPerInch = 96;
  // Points, as derived from Height: -MulDiv(Height, 72, PixelsPerInch).
  int Size() const;
  bool operator==(const TWLFont&) const = default;
};

// A logical font selected as a whole (weights of 600 and above count as bold).
struct TWLLogFont {
  int Height = 0;
  int Width = 0;
  int Weight = FW_NORMAL;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  uint8_t Charset = DEFAULT_CHARSET;
  std::string FaceName;
  bool operator==(const TWLLogFont&) const = default;
};

struct TWLTextMetric {
  int Height = 0;  // Ascent + Descent
  int Ascent = 0;
  int Descent = 0;
  int InternalLeading = 0;  // Height minus the em
  int ExternalLeading = 0;  // recommended space between lines
  int AveCharWidth = 0;
  int MaxCharWidth = 0;
  int Overhang = 0;  // extra width of synthesised bold or italic
  bool operator==(const TWLTextMetric&) const = default;
};

// Line decorations, as offsets of the line's top edge from the baseline, positive downwards
// (the underline lies below the baseline, the strike-out line above it).
struct TWLOutlineMetric {
  int UnderscoreSize = 1;
  int UnderscorePosition = 1;
  int StrikeoutSize = 1;
  int StrikeoutPosition = 0;
  bool operator==(const TWLOutlineMetric&) const = default;
};

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// Raster operations of the pen (shapes and lines); pmXor and pmNot draw feedback that a second
// identical drawing removes.
enum TPenMode : uint8_t {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
// Hatched styles draw their lines in the brush colour and leave the background showing.
enum TBrushStyle : uint8_t { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

struct TWLPen {
  TColor Color = clBlack;
  int Width = 1;  // 0 draws one device pixel, like 1
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
  bool operator==(const TWLPen&) const = default;
};

struct TWLBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  bool operator==(const TWLBrush&) const = default;
};

// Text alignment of text output (reference point of x and y) and the reading order.
enum : unsigned {
  taLeft = 0, taRight = 2, taCenter = 6,
  taTop = 0, taBottom = 8, taBaseline = 24,
  taRtlReading = 256
};
constexpr unsigned taHorizontalMask = 6;
constexpr unsigned taVerticalMask = 24;

// Options of ExtTextOut: etoOpaque fills the given rectangle with the brush colour first,
// etoClipped clips the text to it, etoRtlReading lays the run out right to left.
enum : unsigned { etoOpaque = 0x2, etoClipped = 0x4, etoRtlReading = 0x80 };

// DrawText formats (no prefix processing is ever done).
enum : unsigned {
  dtLeft = 0x0, dtCenter = 0x1, dtRight = 0x2, dtVCenter = 0x4, dtBottom = 0x8,
  dtWordBreak = 0x10, dtSingleLine = 0x20, dtNoClip = 0x100, dtCalcRect = 0x400, dtNoPrefix = 0x800
};

// Code page argument meaning "the code page of the font's charset".
constexpr int kFontCodePage = -1;

// Window-to-viewport mapping (anisotropic): device = (logical - WindowOrg) * ViewportExt / WindowExt
// + ViewportOrg, each axis on its own, rounded as MulDiv rounds.
struct TWLMapping {
  TPoint WindowOrg{0, 0};
  TSize WindowExt{1, 1};
  TPoint ViewportOrg{0, 0};
  TSize ViewportExt{1, 1};
  bool IsIdentity() const;
  bool operator==(const TWLMapping&) const = default;
};

// Visual placement of a run, per code unit: the left edge of its character relative to the left of
// the run and its advance; units inside a multi-unit character repeat its Left and have Advance 0.
struct TWLCharPlacement {
  std::vector<int> Left;
  std::vector<int> Advance;
  int Width = 0;
};

class TWLCanvas {
public:
  TWLCanvas() = default;
  TWLCanvas(const TWLCanvas&) = delete;
  TWLCanvas& operator=(const TWLCanvas&) = delete;
  virtual ~TWLCanvas();

  // ---- Device ----
  virtual int PixelsPerInchX() const = 0;
  virtual int PixelsPerInchY() const = 0;
  // Size in device pixels (0 x 0 for a measuring surface without a device).
  virtual TSize GetSize() const { return Size_; }
  virtual bool IsPrinter() const { return false; }
  virtual bool IsBitmap() const { return false; }
  // A printer's whole sheet and the offset of its printable area (where this surface's origin
  // lies) on the sheet, in device pixels. Other surfaces: their size and no offset.
  virtual TSize GetPhysicalPageSize() const { return GetSize(); }
  virtual TPoint GetPhysicalOffset() const { return TPoint{}; }

  // ---- Font (stays current until the next selection) ----
  const TWLFont& GetFont() const { return Font_; }
  virtual void SetFont(const TWLFont& font);
  virtual void SelectLogFont(const TWLLogFont& logFont);
  TWLLogFont GetLogFont() const;
  virtual void SetFontName(const std::string& name);
  // Points, converted with the font's PixelsPerInch.
  virtual void SetFontSize(int points);
  virtual void SetFontHeight(int height);
  virtual void SetFontWidth(int width);
  virtual void SetFontStyle(TFontStyles style);
  virtual void SetFontCharset(uint8_t charset);
  // The text colour.
  virtual void SetFontColor(TColor color);
  virtual void SetFontPixelsPerInch(int ppi);
  int GetFontSize() const { return Font_.Size(); }

  // ---- Text settings ----
  int GetCharExtra() const { return CharExtra_; }
  // Extra advance added after every character of measurement and output.
  virtual void SetCharExtra(int extra);
  unsigned GetTextAlign() const { return TextAlign_; }
  virtual void SetTextAlign(unsigned align);

  // ---- Measuring with the current font ----
  // False when the font gives no metrics; see the ...OrDefault helpers for the fallbacks.
  virtual bool GetTextMetrics(TWLTextMetric& tm) = 0;
  virtual bool GetOutlineMetrics(TWLOutlineMetric& om) = 0;
  // Width of the run and the font's Height (also for an empty run).
  virtual TSize TextExtentW(std::u16string_view text) = 0;
  // Cumulative widths: dx[i] is the width of text[0..i]. Every unit gets an entry; units inside a
  // multi-unit character carry the width after the whole character, so a fit never splits one.
  // Returns how many leading units fit in maxExtent (dx[fit-1] <= maxExtent < dx[fit]).
  virtual int FitTextExtentW(std::u16string_view text, int maxExtent, std::vector<int>* dx, TSize* size) = 0;
  // 8-bit text in a code page (kFontCodePage: the font charset's). Entries per byte; both bytes of
  // a double-byte character carry the width after it.
  TSize TextExtent(std::string_view text, int codePage = kFontCodePage);
  int FitTextExtent(std::string_view text, int codePage, int maxExtent, std::vector<int>* dx, TSize* size);
  int TextWidthW(std::u16string_view text) { return TextExtentW(text).cx; }
  int TextWidth(std::string_view text, int codePage = kFontCodePage) { return TextExtent(text, codePage).cx; }
  // The start of the character before / after position pos (0-based unit index): surrogate pairs and
  // combining sequences stay whole. CharPrevW(t, 0) is 0, CharNextW(t, size) is size.
  virtual int CharPrevW(std::u16string_view text, int pos);
  virtual int CharNextW(std::u16string_view text, int pos);
  // Visual placement with reordering (right-to-left runs reversed). False when unavailable.
  virtual bool GetCharacterPlacementW(std::u16string_view text, bool rtlReading, TWLCharPlacement& out) = 0;

  // Fallbacks for surfaces whose metrics fail.
  // The text metrics, or ones built from the extent of "x" (ascent 3/4 of the height).
  TWLTextMetric GetTextMetricsOrDefault();
  // The average character width, or the width of "x".
  int GetAverageCharWidth();
  // The outline metrics, or a one-pixel underscore just under the baseline.
  TWLOutlineMetric GetOutlineMetricsOrDefault();
  // The code page 8-bit text is read in for code page cp (kFontCodePage resolved).
  int ResolveCodePage(int cp) const;

  // ---- Text output, current font and colour ----
  // (x, y) is the reference point of the text alignment. The background is opaque (brush colour)
  // unless the brush is clear. dx, when not empty, gives the advance of every unit (its count must
  // be the text's); the units of one character add up.
  virtual void ExtTextOutW(int x, int y, unsigned options, const TRect* rect, std::u16string_view text,
                           std::span<const int> dx = {}) = 0;
  void ExtTextOut(int x, int y, unsigned options, const TRect* rect, std::string_view text,
                  std::span<const int> dx = {}, int codePage = kFontCodePage);
  void TextOutW(int x, int y, std::u16string_view text) { ExtTextOutW(x, y, 0, nullptr, text); }
  void TextOut(int x, int y, std::string_view text, int codePage = kFontCodePage) {
    ExtTextOut(x, y, 0, nullptr, text, {}, codePage);
  }
  // Lines broken at CR/LF (and at spaces with dtWordBreak) laid out in rect, aligned by format.
  // With dtCalcRect nothing is drawn and rect's Right/Bottom are set to the text's extent.
  // Returns the height of the text.
  virtual int DrawTextW(std::u16string_view text, TRect& rect, unsigned format);

  // ---- Pens and brushes ----
  const TWLPen& GetPen() const { return Pen_; }
  virtual void SetPen(const TWLPen& pen);
  virtual void SetPenColor(TColor color);
  virtual void SetPenWidth(int width);
  virtual void SetPenStyle(TPenStyle style);
  virtual void SetPenMode(TPenMode mode);
  const TWLBrush& GetBrush() const { return Brush_; }
  virtual void SetBrush(const TWLBrush& brush);
  virtual void SetBrushColor(TColor color);
  virtual void SetBrushStyle(TBrushStyle style);
  TPoint GetBrushOrigin() const { return BrushOrigin_; }
  // Where hatch patterns are anchored (device pixels).
  virtual void SetBrushOrigin(TPoint origin);

  // ---- Shapes (right and bottom edges exclusive, as rectangles are) ----
  TPoint GetPenPos() const { return PenPos_; }
  virtual void MoveTo(int x, int y);
  // A line from the pen position to (x, y), the end point itself not drawn; the pen moves there.
  virtual void LineTo(int x, int y) = 0;
  // Outline with the pen, interior with the brush.
  virtual void Rectangle(const TRect& r) = 0;
  // The brush only.
  virtual void FillRect(const TRect& r) = 0;
  // A one-pixel frame in the brush colour.
  void FrameRect(const TRect& r);
  // Inverts the pixels of r (feedback).
  virtual void InvertRect(const TRect& r) = 0;
  virtual void Ellipse(const TRect& r) = 0;
  virtual void Polyline(std::span<const TPoint> points) = 0;
  // Closed, filled with the brush (alternate fill).
  virtual void Polygon(std::span<const TPoint> points) = 0;
  virtual void SetPixel(int x, int y, TColor color) = 0;
  // Raised or lowered frame: top and left sides in topColor, bottom and right in bottomColor, width
  // lines from the outside in; rect shrinks by width.
  void Frame3D(TRect& rect, TColor topColor, TColor bottomColor, int width);
  // Dotted inverted rectangle; drawing it twice removes it.
  void DrawFocusRect(const TRect& r);

  // ---- Mapping ----
  const TWLMapping& GetMapping() const { return Mapping_; }
  virtual void SetMapping(const TWLMapping& mapping);
  void ResetMapping() { SetMapping(TWLMapping{}); }
  TPoint LPtoDP(TPoint p) const;
  TRect LPtoDP(const TRect& r) const;
  TPoint DPtoLP(TPoint p) const;
  TRect DPtoLP(const TRect& r) const;

  // ---- Clipping (kept in device pixels, so a later mapping does not move it) ----
  virtual void SaveClip();
  // Restores the clip of the matching SaveClip (nothing when none is saved).
  virtual void RestoreClip();
  virtual void IntersectClipRect(const TRect& r);
  bool HasClip() const { return HasClip_; }
  // The clip in logical units; unclipped, the device area (a surface without one, size 0 x 0, is
  // unbounded: +-2^28 pixels).
  TRect GetClipBox() const;
  // The clip in device pixels (valid when HasClip()).
  const TRect& GetDeviceClip() const { return DeviceClip_; }

  // ---- Bitmaps and pictures ----
  // A surface over a new off-screen bitmap of width x height pixels (initially white) with this
  // surface's backend; ppi 0 takes this surface's resolution.
  virtual std::unique_ptr<TWLCanvas> CreateBitmapCanvas(int width, int height, int ppiX = 0, int ppiY = 0) = 0;
  // The pixels of a bitmap surface; false for other surfaces.
  virtual bool GetBitmapImage(TWLRasterImage& out);
  // Copies a bitmap surface (or its source part) into dest, stretched when the sizes differ.
  virtual void DrawBitmap(const TRect& dest, TWLCanvas& bitmap, const TRect* source = nullptr);
  // Draws pixels (alpha honoured) stretched into dest.
  virtual void StretchDrawImage(const TRect& dest, const TWLRasterImage& image, const TRect* source = nullptr) = 0;
  // Decodes the picture and draws it stretched into dest; a picture that does not decode (a
  // metafile) draws a framed placeholder. The picture's transparent colour is honoured.
  virtual void StretchDraw(const TRect& dest, const TWLGraphic& graphic);
  void Draw(int x, int y, const TWLGraphic& graphic);

protected:
  // Backend hooks, called after the state changed.
  virtual void FontChanged() {}
  virtual void PenChanged() {}
  virtual void BrushChanged() {}
  virtual void ClipChanged() {}
  virtual void MappingChanged() {}
  void SetSizeInternal(TSize size) { Size_ = size; }
  // Gives the initial font (10 points) the surface's vertical resolution.
  void InitFontResolution(int ppiY);
  // Left-top of a run of width w drawn at the reference point (x, y) with the current alignment.
  TPoint AlignTextOrigin(int x, int y, int width, const TWLTextMetric& tm) const;

private:
  struct TClipState {
    bool HasClip;
    TRect Rect;
  };
  TWLFont Font_;
  TWLPen Pen_;
  TWLBrush Brush_;
  TPoint BrushOrigin_;
  TPoint PenPos_;
  int CharExtra_ = 0;
  unsigned TextAlign_ = taLeft | taTop;
  TWLMapping Mapping_;
  bool HasClip_ = false;
  TRect DeviceClip_;
  std::vector<TClipState> ClipStack_;
  TSize Size_;
};

// Decodes a picture for drawing: pixels with its transparent colour (clDefault: the bottom-left
// pixel) turned fully transparent. False when the picture does not decode. Callers that draw one
// picture many times (tiles) decode it once here and use StretchDrawImage.
bool PrepareGraphicImage(const TWLGraphic& graphic, TWLRasterImage& out);
