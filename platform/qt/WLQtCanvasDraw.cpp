// The Qt surface: painter state, shapes, bitmaps and pictures.
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "platform/WLGraphic.h"
#include "platform/qt/WLQtCanvas.h"
#include "platform/qt/WLQtConvert.h"

namespace {

// Maps a pen mode to the raster operation combining pen and destination bits. Modes not listed
// fall back to plain painting; pmNop does not get here from Prepare, which returns before the
// call.
QPainter::CompositionMode CompositionFor(TPenMode mode) {
  switch (mode) {
    case pmBlack: return QPainter::RasterOp_ClearDestination;
    case pmWhite: return QPainter::RasterOp_SetDestination;
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// Styles without a hatch come out solid, bsClear included, so the caller has to rule out bsClear
// first, as Prepare does.
Qt::BrushStyle HatchFor(TBrushStyle s) {
  switch (s) {
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

}  // namespace

// ---- Painter state ----

bool TWLQtCanvas::RasterDevice() const {
  // Decides whether the bitwise operations are used: Prepare applies pen modes and inversion only
  // on the raster engine.
  return Painter_ && Painter_->paintEngine() && Painter_->paintEngine()->type() == QPaintEngine::Raster;
}

double TWLQtCanvas::PixelRatio() const {
  return Painter_ && Painter_->device() ? Painter_->device()->devicePixelRatioF() : 1.0;
}

// Qt applies the step added last to a point first: window origin off, extent ratio, viewport
// origin on, then the surface scale. With window origin 100, extents 50 over 200, viewport origin
// 10 and scale 2, x = 140 becomes 40, 10, 20 and finally 40.
void TWLQtCanvas::ApplyTransform() {
  QTransform t;
  t.scale(ScaleX_, ScaleY_);
  const TWLMapping& m = GetMapping();
  if (!m.IsIdentity()) {
    t.translate(m.ViewportOrg.X, m.ViewportOrg.Y);
    t.scale(static_cast<double>(m.ViewportExt.cx) / m.WindowExt.cx, static_cast<double>(m.ViewportExt.cy) / m.WindowExt.cy);
    t.translate(-m.WindowOrg.X, -m.WindowOrg.Y);
  }
  // Replaces the painter's world transform instead of adding to it, so repeated calls do not pile
  // up.
  Painter_->setWorldTransform(t);
}

void TWLQtCanvas::ApplyClip() {
  if (!HasClip()) {
    Painter_->setClipping(false);
    return;
  }
  // The clip is kept in canvas pixels: set it without the mapping.
  Painter_->setWorldTransform(QTransform::fromScale(ScaleX_, ScaleY_));
  Painter_->setClipRect(ToQRectF(GetDeviceClip()), Qt::ReplaceClip);
  // The mapping was just taken off the painter, so it has to be set again before anything is
  // drawn.
  TransformDirty_ = true;
}

// Brings the painter in line with the canvas state before a drawing call. A false result means
// there is nothing to draw or no way to draw it, and the caller must stop.
bool TWLQtCanvas::Prepare(TDraw kind) {
  if (!Painter_ || !Painter_->isActive()) return false;
  // The clip goes first because ApplyClip overwrites the transform and marks it stale; in the
  // other order the shape would be drawn without the mapping.
  if (ClipDirty_) {
    ApplyClip();
    ClipDirty_ = false;
  }
  if (TransformDirty_) {
    ApplyTransform();
    TransformDirty_ = false;
  }
  QPainter& p = *Painter_;
  // The gaps in dashed lines and hatches leave what is beneath them visible.
  p.setBackgroundMode(Qt::TransparentMode);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, kind == TDraw::Image);
  p.setLayoutDirection(Qt::LeftToRight);
  const bool raster = RasterDevice();
  const TWLPen& pen = GetPen();
  const TWLBrush& brush = GetBrush();
  switch (kind) {
    case TDraw::Shape: {
      if (pen.Mode == pmNop) return false;
      // Off the raster engine every mode other than pmNop paints normally.
      p.setCompositionMode(raster ? CompositionFor(pen.Mode) : QPainter::CompositionMode_SourceOver);
      if (pen.Style == psClear || pen.Color == clNone) {
        p.setPen(Qt::NoPen);
      } else {
        QPen q(ToQColor(pen.Color));
        const double width = std::max(1, pen.Width);
        // Thinner than a device pixel: a one-pixel line, as thin pens are on any device.
        const double deviceWidth = width * std::abs(p.worldTransform().m11());
        // A pen of width 1 at scale 0.5 would be half a device pixel, so it becomes a cosmetic
        // one-pixel pen; width 2 at that scale is exactly 1 and stays a scaled pen. The transform
        // must already be set for this test.
        if (deviceWidth < 1.0) {
          q.setWidth(1);
          q.setCosmetic(true);
        } else {
          q.setWidthF(width);
        }
        // Flat caps end the stroke exactly at the endpoints, which the end-pixel arithmetic of
        // LineTo and Polyline counts on.
        q.setCapStyle(Qt::FlatCap);
        q.setJoinStyle(Qt::MiterJoin);
        switch (pen.Style) {
          case psDash: q.setStyle(Qt::DashLine); break;
          // Dash patterns are in units of the pen width, so dots and gaps are each as long as the
          // pen is wide.
          case psDot: q.setDashPattern({1.0, 1.0}); break;
          case psDashDot: q.setStyle(Qt::DashDotLine); break;
          case psDashDotDot: q.setStyle(Qt::DashDotDotLine); break;
          default: break;
        }
        p.setPen(q);
      }
      if (brush.Style == bsClear || brush.Color == clNone) p.setBrush(Qt::NoBrush);
      else p.setBrush(QBrush(ToQColor(brush.Color), HatchFor(brush.Style)));
      p.setBrushOrigin(QPointF(GetBrushOrigin().X, GetBrushOrigin().Y));
      return true;
    }
    case TDraw::Fill:
      if (brush.Style == bsClear || brush.Color == clNone) return false;
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      p.setPen(Qt::NoPen);
      p.setBrush(QBrush(ToQColor(brush.Color), HatchFor(brush.Style)));
      p.setBrushOrigin(QPointF(GetBrushOrigin().X, GetBrushOrigin().Y));
      return true;
    case TDraw::Invert:
      // Inversion needs to read the destination, so elsewhere the call draws nothing.
      if (!raster) return false;
      p.setCompositionMode(QPainter::RasterOp_NotDestination);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      return true;
    case TDraw::Text:
    case TDraw::Image:
      // Pen and brush are left as they were; callers of these kinds set their own or pass a colour
      // directly.
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      return true;
  }
  return false;
}

// ---- Shapes ----

namespace {

// Pens of odd width are centred on pixel centres, as device pens cover the pixel right of and
// below a coordinate.
double PenOffset(const TWLPen& pen, const QPainter& p) {
  // Call only after Prepare, since the cosmetic test reads the pen it set. Widths 1 and 3 give 0.5
  // and width 2 gives 0, unless that pen has become cosmetic and is one pixel wide after all.
  const int w = std::max(1, pen.Width);
  return (w % 2 == 1 || p.pen().isCosmetic()) ? 0.5 : 0.0;
}

// The segment a -> b without its end pixel: both ends move back half a pixel along the line.
QPointF Shift(QPointF p, QPointF dir, double off) { return QPointF(p.x() + off - off * dir.x(), p.y() + off - off * dir.y()); }

QPointF Direction(QPointF a, QPointF b) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double len = std::hypot(dx, dy);
  // Coinciding points give a zero direction instead of a division by zero; Shift then applies just
  // the plain offset.
  return len > 0 ? QPointF(dx / len, dy / len) : QPointF(0, 0);
}

}  // namespace

void TWLQtCanvas::LineTo(int x, int y) {
  const TPoint from = GetPenPos();
  // The pen position moves before any early return, so it is right for the next LineTo even when
  // nothing is drawn.
  MoveTo(x, y);
  if (from == (TPoint{x, y}) || !Prepare(TDraw::Shape)) return;
  const double off = PenOffset(GetPen(), *Painter_);
  const QPointF a(from.X, from.Y), b(x, y);
  const QPointF d = Direction(a, b);
  // From (10, 5) to (20, 5) with a one-pixel pen the line runs from (10, 5.5) to (20, 5.5). It
  // covers pixels 10 to 19 and leaves 20 to a segment that starts there.
  Painter_->drawLine(Shift(a, d, off), Shift(b, d, off));
}

void TWLQtCanvas::Polyline(std::span<const TPoint> points) {
  if (points.size() < 2 || !Prepare(TDraw::Shape)) return;
  const double off = PenOffset(GetPen(), *Painter_);
  QPainterPath path;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const QPointF p(points[i].X, points[i].Y);
    QPointF q(p.x() + off, p.y() + off);
    // Only the two ends are pulled back, each along its own segment; inner points take the plain
    // offset so that the joins stay on pixel centres.
    if (i == 0) q = Shift(p, Direction(p, QPointF(points[1].X, points[1].Y)), off);
    else if (i == n - 1) q = Shift(p, Direction(QPointF(points[i - 1].X, points[i - 1].Y), p), off);
    if (i == 0) path.moveTo(q);
    else path.lineTo(q);
  }
  // Prepare has set the canvas brush, and drawPath would fill the open path with it.
  Painter_->setBrush(Qt::NoBrush);
  Painter_->drawPath(path);
}

void TWLQtCanvas::Polygon(std::span<const TPoint> points) {
  if (points.size() < 2 || !Prepare(TDraw::Shape)) return;
  const double off = PenOffset(GetPen(), *Painter_);
  QPolygonF poly;
  // The outline is closed and has no loose end, so every corner takes the same offset and no end
  // pixel is dropped.
  for (const TPoint& p : points) poly << QPointF(p.X + off, p.Y + off);
  Painter_->drawPolygon(poly, Qt::OddEvenFill);
}

void TWLQtCanvas::Rectangle(const TRect& r) {
  if (r.Right <= r.Left || r.Bottom <= r.Top || !Prepare(TDraw::Shape)) return;
  QPainter& p = *Painter_;
  const TWLPen& pen = GetPen();
  // With no outline the brush covers the full rectangle; the geometry below is one pixel smaller
  // to leave room for the pen.
  if (p.pen().style() == Qt::NoPen) {
    p.fillRect(ToQRectF(r), p.brush());
    return;
  }
  const double w = std::max(1, pen.Width);
  if (pen.Style == psInsideFrame && w > 1) {
    // The path moves in by half the pen so that the stroke stays inside r. For 0 to 10 and width 4
    // it runs from 2 to 8, and the stroke covers 0 to 4 and 6 to 10. The max stops a pen wider
    // than r from making the size negative.
    const double half = w / 2.0;
    p.drawRect(QRectF(r.Left + half, r.Top + half, std::max(0.0, RectWidthF(r) - w), std::max(0.0, RectHeightF(r) - w)));
    return;
  }
  const double off = PenOffset(pen, p);
  // With a one-pixel pen and 0 to 10 the path runs from 0.5 to 9.5, so the stroke's outer edge
  // falls exactly on r.
  p.drawRect(QRectF(r.Left + off, r.Top + off, RectWidthF(r) - 1, RectHeightF(r) - 1));
}

void TWLQtCanvas::Ellipse(const TRect& r) {
  if (r.Right <= r.Left || r.Bottom <= r.Top || !Prepare(TDraw::Shape)) return;
  const TWLPen& pen = GetPen();
  const double w = std::max(1, pen.Width);
  if (pen.Style == psInsideFrame && w > 1 && Painter_->pen().style() != Qt::NoPen) {
    const double half = w / 2.0;
    Painter_->drawEllipse(
        QRectF(r.Left + half, r.Top + half, std::max(0.0, RectWidthF(r) - w), std::max(0.0, RectHeightF(r) - w)));
    return;
  }
  const double off = PenOffset(pen, *Painter_);
  Painter_->drawEllipse(QRectF(r.Left + off, r.Top + off, RectWidthF(r) - 1, RectHeightF(r) - 1));
}

void TWLQtCanvas::FillRect(const TRect& r) {
  if (r.IsEmpty() || !Prepare(TDraw::Fill)) return;
  // The brush is the one Prepare just set, hatch and origin included.
  Painter_->fillRect(ToQRectF(r), Painter_->brush());
}

void TWLQtCanvas::InvertRect(const TRect& r) {
  if (r.IsEmpty() || !Prepare(TDraw::Invert)) return;
  Painter_->fillRect(ToQRectF(r), Qt::black);
  // Takes the inverting mode off the painter so that it does not linger after this call. Inverting
  // the same area twice brings the pixels back.
  Painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TWLQtCanvas::SetPixel(int x, int y, TColor color) {
  // The Text kind serves here because it sets plain painting and does not depend on the canvas pen
  // or brush.
  if (color == clNone || !Prepare(TDraw::Text)) return;
  Painter_->fillRect(QRectF(x, y, 1, 1), ToQColor(color));
}

// ---- Bitmaps and pictures ----

std::unique_ptr<TWLCanvas> TWLQtCanvas::CreateBitmapCanvas(int width, int height, int ppiX, int ppiY) {
  const int bx = ppiX > 0 ? ppiX : PpiX_;
  const int by = ppiY > 0 ? ppiY : PpiY_;
  // Negative sizes become 0, and the upper bound keeps the products below well within range.
  width = std::clamp(width, 0, 32767);
  height = std::clamp(height, 0, 32767);
  // Rendered as finely as this surface shows it (HiDPI, printer), within a pixel budget.
  double ratio = PixelRatio() * std::max(ScaleX_ * PpiX_ / bx, ScaleY_ * PpiY_ / by);
  // A 96 ppi bitmap made on a 96 ppi canvas scaled by 6.25 gets ratio 6.25. The ratio does not go
  // below 1, so a bitmap has at least its canvas pixels.
  ratio = std::clamp(ratio, 1.0, 8.0);
  const double pixels = static_cast<double>(width) * height;
  // The budget counts device pixels. 4000 by 2000 at ratio 4 would need 128 million, so the ratio
  // drops to the square root of 2. A bitmap already over the budget stays at 1.
  if (pixels * ratio * ratio > 16e6) ratio = std::max(1.0, std::sqrt(16e6 / std::max(1.0, pixels)));
  // Past this limit the caller still gets a canvas, but an empty one, not a null pointer.
  if (pixels > static_cast<double>(kMaxDecodedPixels)) width = height = 0;
  return std::make_unique<TWLQtImageCanvas>(width, height, bx, by, ratio);
}

void TWLQtCanvas::DrawBitmap(const TRect& dest, TWLCanvas& bitmap, const TRect* source) {
  auto* image = dynamic_cast<TWLQtImageCanvas*>(&bitmap);
  // Other kinds of canvas go to the base class; drawing a bitmap onto itself does nothing.
  if (!image || image == this) {
    if (image != this) TWLCanvas::DrawBitmap(dest, bitmap, source);
    return;
  }
  if (dest.IsEmpty() || image->Image().isNull() || !Prepare(TDraw::Image)) return;
  const double ratio = image->Image().devicePixelRatio();
  const TRect src = source ? *source : Rect(0, 0, image->GetSize().cx, image->GetSize().cy);
  Painter_->drawImage(ToQRectF(dest), image->Image(),
                      QRectF(src.Left * ratio, src.Top * ratio, RectWidthF(src) * ratio, RectHeightF(src) * ratio));
}

void TWLQtCanvas::StretchDrawImage(const TRect& dest, const TWLRasterImage& image, const TRect* source) {
  // The pixel count must match the dimensions exactly, because the QImage below reads the caller's
  // memory by width and height.
  if (dest.IsEmpty() || image.Width <= 0 || image.Height <= 0 ||
      image.Pixels.size() != static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height) ||
      !Prepare(TDraw::Image))
    return;
  // The view neither copies nor owns the pixels, so it must not outlive this call. Rows are
  // tightly packed at four bytes a pixel.
  const QImage view(reinterpret_cast<const uchar*>(image.Pixels.data()), image.Width, image.Height, image.Width * 4,
                    QImage::Format_ARGB32);
  const TRect src = source ? *source : Rect(0, 0, image.Width, image.Height);
  Painter_->drawImage(ToQRectF(dest), view, ToQRectF(src));
}
