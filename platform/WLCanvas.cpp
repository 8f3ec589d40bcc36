/*
 * Implements the part of the canvas that needs no device: the current font, pen, brush, mapping
 * and clip, and shapes composed from the backend's primitives. Most setters store the new state
 * and then call a hook such as FontChanged, so a backend sees the finished state. Composite shapes
 * change the pen or brush through those same setters and put the saved copy back at the end. Clips
 * are held in device pixels and pass through the mapping on the way in and out. Pictures are
 * decoded to pixels before StretchDrawImage draws them.
 */
#include "platform/WLCanvas.h"

#include <algorithm>

#include "platform/WLGraphic.h"

// The sign flips because character heights are negative: -13 at 96 per inch gives MulDiv(-13, 72,
// 96) = -10, so 10 points. A positive cell height therefore gives a negative size.
int TWLFont::Size() const { return -MulDiv(Height, 72, PixelsPerInch > 0 ? PixelsPerInch : 96); }

bool TWLMapping::IsIdentity() const {
  // The extents need only be equal, since 5 to 5 scales like 1 to 1.
  return WindowOrg == TPoint{} && ViewportOrg == TPoint{} && WindowExt == ViewportExt;
}

TWLCanvas::~TWLCanvas() = default;

void TWLCanvas::InitFontResolution(int ppiY) {
  Font_.PixelsPerInch = ppiY > 0 ? ppiY : 96;
  // Ten points are -13 at 96 per inch and -83 at 600. FontChanged is not called here.
  Font_.Height = -MulDiv(10, Font_.PixelsPerInch, 72);
}

// ---- Font ----

void TWLCanvas::SetFont(const TWLFont& font) {
  Font_ = font;
  // Keeps the stored resolution positive, which SetFontSize relies on when it multiplies by it.
  if (Font_.PixelsPerInch <= 0) Font_.PixelsPerInch = 96;
  FontChanged();
}

void TWLCanvas::SelectLogFont(const TWLLogFont& lf) {
  Font_.Height = lf.Height;
  Font_.Width = std::max(0, lf.Width);
  // Weight is reduced to one bold bit, so a font selected with 600 comes back from GetLogFont as
  // 700. Colour and PixelsPerInch are not part of a logical font and keep their values.
  Font_.Style = static_cast<TFontStyles>((lf.Weight >= 600 ? fsBold : 0) | (lf.Italic ? fsItalic : 0) |
                                         (lf.Underline ? fsUnderline : 0) | (lf.StrikeOut ? fsStrikeOut : 0));
  Font_.Charset = lf.Charset;
  Font_.Name = lf.FaceName;
  FontChanged();
}

TWLLogFont TWLCanvas::GetLogFont() const {
  TWLLogFont lf;
  lf.Height = Font_.Height;
  lf.Width = Font_.Width;
  lf.Weight = (Font_.Style & fsBold) ? FW_BOLD : FW_NORMAL;
  lf.Italic = (Font_.Style & fsItalic) != 0;
  lf.Underline = (Font_.Style & fsUnderline) != 0;
  lf.StrikeOut = (Font_.Style & fsStrikeOut) != 0;
  lf.Charset = Font_.Charset;
  lf.FaceName = Font_.Name;
  return lf;
}

void TWLCanvas::SetFontName(const std::string& name) { Font_.Name = name; FontChanged(); }
// 12 points at 96 per inch give a height of -16; the minus sign asks for character height, not
// cell height.
void TWLCanvas::SetFontSize(int points) { Font_.Height = -MulDiv(points, Font_.PixelsPerInch, 72); FontChanged(); }
void TWLCanvas::SetFontHeight(int height) { Font_.Height = height; FontChanged(); }
void TWLCanvas::SetFontWidth(int width) { Font_.Width = std::max(0, width); FontChanged(); }
// The mask drops bits outside the four styles.
void TWLCanvas::SetFontStyle(TFontStyles style) { Font_.Style = static_cast<TFontStyles>(style & 0x0F); FontChanged(); }
void TWLCanvas::SetFontCharset(uint8_t charset) { Font_.Charset = charset; FontChanged(); }
void TWLCanvas::SetFontColor(TColor color) { Font_.Color = color; FontChanged(); }
// Height is left alone, so the point size shifts: -16 is 12 points at 96 per inch but 6 at 192. To
// keep the points, set the size again afterwards.
void TWLCanvas::SetFontPixelsPerInch(int ppi) { Font_.PixelsPerInch = ppi > 0 ? ppi : 96; FontChanged(); }

void TWLCanvas::SetCharExtra(int extra) { CharExtra_ = extra; }
void TWLCanvas::SetTextAlign(unsigned align) { TextAlign_ = align; }

// ---- Pens and brushes ----

void TWLCanvas::SetPen(const TWLPen& pen) { Pen_ = pen; PenChanged(); }
void TWLCanvas::SetPenColor(TColor color) { Pen_.Color = color; PenChanged(); }
void TWLCanvas::SetPenWidth(int width) { Pen_.Width = std::max(0, width); PenChanged(); }
void TWLCanvas::SetPenStyle(TPenStyle style) { Pen_.Style = style; PenChanged(); }
void TWLCanvas::SetPenMode(TPenMode mode) { Pen_.Mode = mode; PenChanged(); }
void TWLCanvas::SetBrush(const TWLBrush& brush) { Brush_ = brush; BrushChanged(); }
void TWLCanvas::SetBrushColor(TColor color) { Brush_.Color = color; BrushChanged(); }
void TWLCanvas::SetBrushStyle(TBrushStyle style) { Brush_.Style = style; BrushChanged(); }
void TWLCanvas::SetBrushOrigin(TPoint origin) { BrushOrigin_ = origin; BrushChanged(); }

void TWLCanvas::MoveTo(int x, int y) { PenPos_ = TPoint{x, y}; }

// ---- Shapes built from primitives ----

void TWLCanvas::FrameRect(const TRect& r) {
  if (r.IsEmpty() || Brush_.Style == bsClear) return;
  // A copy, not a reference: SetBrushStyle alters Brush_ itself.
  const TWLBrush saved = Brush_;
  // A hatched brush would leave holes in one-pixel edges.
  SetBrushStyle(bsSolid);
  FillRect(Rect(r.Left, r.Top, r.Right, r.Top + 1));
  FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
  // The sides leave out the rows already filled by the top and bottom: for (0, 0, 10, 5) they
  // cover rows 1 to 3.
  FillRect(Rect(r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1));
  FillRect(Rect(r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1));
  SetBrush(saved);
}

void TWLCanvas::Frame3D(TRect& rect, TColor topColor, TColor bottomColor, int width) {
  const TWLPen saved = Pen_;
  // Right and bottom become inclusive for the loop and are moved back after it: (0, 0, 10, 10)
  // with width 2 goes through (0, 0, 9, 9) and (2, 2, 7, 7) to (2, 2, 8, 8).
  --rect.Bottom;
  --rect.Right;
  for (; width > 0; --width) {
    if (rect.Left > rect.Right || rect.Top > rect.Bottom) {
      // Nothing left to draw into: a huge width shrinks the rest at once instead of looping.
      rect = TRect{SaturateToInt32(int64_t(rect.Left) + width), SaturateToInt32(int64_t(rect.Top) + width),
                   SaturateToInt32(int64_t(rect.Right) - width), SaturateToInt32(int64_t(rect.Bottom) - width)};
      break;
    }
    SetPen(TWLPen{topColor, 1, psSolid, pmCopy});
    const TPoint upper[] = {{rect.Left, rect.Bottom}, {rect.Left, rect.Top}, {rect.Right, rect.Top}};
    Polyline(upper);
    // Drawn second, the lower line takes the two corners it shares with the upper one, top right
    // and bottom left.
    SetPenColor(bottomColor);
    const TPoint lower[] = {{rect.Right, rect.Top}, {rect.Right, rect.Bottom}, {rect.Left - 1, rect.Bottom}};
    Polyline(lower);
    ++rect.Left;
    ++rect.Top;
    --rect.Right;
    --rect.Bottom;
  }
  ++rect.Bottom;
  ++rect.Right;
  SetPen(saved);
}

void TWLCanvas::DrawFocusRect(const TRect& r) {
  const TWLPen savedPen = Pen_;
  const TWLBrush savedBrush = Brush_;
  SetPen(TWLPen{clBlack, 1, psDot, pmNot});
  // With a clear brush the interior stays untouched and only the outline is inverted.
  SetBrushStyle(bsClear);
  Rectangle(r);
  SetPen(savedPen);
  SetBrush(savedBrush);
}

// ---- Mapping ----

void TWLCanvas::SetMapping(const TWLMapping& mapping) {
  Mapping_ = mapping;
  // Both extents serve as divisors, WindowExt in LPtoDP and ViewportExt in DPtoLP, and MulDiv
  // would answer -1 for a zero one.
  if (Mapping_.WindowExt.cx == 0) Mapping_.WindowExt.cx = 1;
  if (Mapping_.WindowExt.cy == 0) Mapping_.WindowExt.cy = 1;
  if (Mapping_.ViewportExt.cx == 0) Mapping_.ViewportExt.cx = 1;
  if (Mapping_.ViewportExt.cy == 0) Mapping_.ViewportExt.cy = 1;
  MappingChanged();
}

TPoint TWLCanvas::LPtoDP(TPoint p) const {
  const TWLMapping& m = Mapping_;
  // With WindowExt 1440, ViewportExt 96 and ViewportOrg 10, logical 720 maps to 48 + 10 = 58.
  // Rounding makes the way back inexact: 721 also maps to 58, which DPtoLP returns as 720.
  return TPoint{MulDiv(p.X - m.WindowOrg.X, m.ViewportExt.cx, m.WindowExt.cx) + m.ViewportOrg.X,
                MulDiv(p.Y - m.WindowOrg.Y, m.ViewportExt.cy, m.WindowExt.cy) + m.ViewportOrg.Y};
}

TPoint TWLCanvas::DPtoLP(TPoint p) const {
  const TWLMapping& m = Mapping_;
  return TPoint{MulDiv(p.X - m.ViewportOrg.X, m.WindowExt.cx, m.ViewportExt.cx) + m.WindowOrg.X,
                MulDiv(p.Y - m.ViewportOrg.Y, m.WindowExt.cy, m.ViewportExt.cy) + m.WindowOrg.Y};
}

namespace {
// Extents of opposite sign mirror an axis and swap the corners, so the edges are sorted again.
TRect Normalized(TPoint a, TPoint b) {
  return TRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}
}  // namespace

TRect TWLCanvas::LPtoDP(const TRect& r) const {
  return Normalized(LPtoDP(TPoint{r.Left, r.Top}), LPtoDP(TPoint{r.Right, r.Bottom}));
}

TRect TWLCanvas::DPtoLP(const TRect& r) const {
  return Normalized(DPtoLP(TPoint{r.Left, r.Top}), DPtoLP(TPoint{r.Right, r.Bottom}));
}

// ---- Clipping ----

void TWLCanvas::SaveClip() { ClipStack_.push_back(TClipState{HasClip_, DeviceClip_}); }

void TWLCanvas::RestoreClip() {
  if (ClipStack_.empty()) return;
  HasClip_ = ClipStack_.back().HasClip;
  DeviceClip_ = ClipStack_.back().Rect;
  ClipStack_.pop_back();
  ClipChanged();
}

void TWLCanvas::IntersectClipRect(const TRect& r) {
  // Converted with the mapping of this moment, then intersected in device pixels.
  TRect d = LPtoDP(r);
  if (HasClip_) {
    d = TRect{std::max(d.Left, DeviceClip_.Left), std::max(d.Top, DeviceClip_.Top),
              std::min(d.Right, DeviceClip_.Right), std::min(d.Bottom, DeviceClip_.Bottom)};
  }
  // Rectangles that do not meet give an empty clip instead of an inverted one; HasClip_ is still
  // set, so this differs from having no clip.
  if (d.Right < d.Left) d.Right = d.Left;
  if (d.Bottom < d.Top) d.Bottom = d.Top;
  DeviceClip_ = d;
  HasClip_ = true;
  ClipChanged();
}

TRect TWLCanvas::GetClipBox() const {
  if (HasClip_) return DPtoLP(DeviceClip_);
  if (Size_.cx <= 0 && Size_.cy <= 0) {
    // The limits are far enough out for any drawing, yet the width 2^29 still fits an int. They
    // are returned as they are, without the mapping.
    constexpr int kFar = 1 << 28;
    return Rect(-kFar, -kFar, kFar, kFar);
  }
  return DPtoLP(Rect(0, 0, Size_.cx, Size_.cy));
}

// ---- Bitmaps and pictures ----

bool TWLCanvas::GetBitmapImage(TWLRasterImage&) { return false; }

void TWLCanvas::DrawBitmap(const TRect& dest, TWLCanvas& bitmap, const TRect* source) {
  TWLRasterImage image;
  // A surface that is not a bitmap reports false here, and nothing is drawn.
  if (bitmap.GetBitmapImage(image)) StretchDrawImage(dest, image, source);
}

bool PrepareGraphicImage(const TWLGraphic& graphic, TWLRasterImage& out) {
  out = TWLRasterImage{};
  if (!graphic.Decode(out)) return false;
  // The count must match the size because the key pixel below is found by index.
  if (out.Width <= 0 || out.Height <= 0 ||
      out.Pixels.size() != static_cast<size_t>(out.Width) * static_cast<size_t>(out.Height))
    return false;
  if (graphic.Transparent) {
    uint32_t key;
    if (graphic.TransparentColor == clDefault) {
      // Rows run top-down, so the bottom-left pixel is the first of the last row: index 3 in a 3 x
      // 2 image.
      key = out.Pixels[static_cast<size_t>(out.Height - 1) * static_cast<size_t>(out.Width)] & 0xFFFFFFu;
    } else {
      const TColor c = ColorToRGB(graphic.TransparentColor);
      // TColor keeps red in the low byte while pixels keep it in bits 16 to 23, so clMaroon,
      // 0x000080, becomes the key 0x800000.
      key = (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
            static_cast<uint32_t>(GetBValue(c));
    }
    // Alpha is ignored in the comparison, and a match clears the whole pixel, alpha included. The
    // key was read beforehand because this loop may erase the pixel it came from.
    for (uint32_t& p : out.Pixels)
      if ((p & 0xFFFFFFu) == key) p = 0;
  }
  return true;
}

void TWLCanvas::StretchDraw(const TRect& dest, const TWLGraphic& graphic) {
  if (dest.IsEmpty()) return;
  TWLRasterImage image;
  if (PrepareGraphicImage(graphic, image)) {
    StretchDrawImage(dest, image);
    return;
  }
  // Pictures we cannot render (metafiles) still show where they are.
  const TWLPen savedPen = Pen_;
  const TWLBrush savedBrush = Brush_;
  SetPen(TWLPen{clGray, 1, psSolid, pmCopy});
  SetBrushStyle(bsClear);
  Rectangle(dest);
  // The subtraction is done in 64 bits because far-apart edges could overflow an int. Boxes of 4
  // pixels or less either way get the frame without the cross.
  if (int64_t(dest.Right) - dest.Left > 4 && int64_t(dest.Bottom) - dest.Top > 4) {
    MoveTo(dest.Left, dest.Top);
    LineTo(dest.Right, dest.Bottom);
    // Right is exclusive, so the second diagonal starts one pixel inside it; it aims one past the
    // left edge because LineTo leaves its end point undrawn.
    MoveTo(dest.Right - 1, dest.Top);
    LineTo(dest.Left - 1, dest.Bottom);
  }
  SetPen(savedPen);
  SetBrush(savedBrush);
}

void TWLCanvas::Draw(int x, int y, const TWLGraphic& graphic) {
  StretchDraw(Bounds(x, y, graphic.Width(), graphic.Height()), graphic);
}
