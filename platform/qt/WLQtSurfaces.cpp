// Surfaces that own their device: an off-screen image and the pages of a paged device.
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/WLGraphic.h"
#include "platform/qt/WLQtCanvas.h"
#include "platform/qt/WLQtConvert.h"

// ---- Image surface ----

TWLQtImageCanvas::TWLQtImageCanvas(int width, int height, int ppiX, int ppiY, double devicePixelRatio)
    : TWLQtCanvas(ppiX, ppiY) {
  width = std::clamp(width, 0, 32767);
  height = std::clamp(height, 0, 32767);
  double ratio = std::clamp(devicePixelRatio, 1.0, 8.0);
  // Refused before anything is allocated, like oversized pictures.
  const double pixels = static_cast<double>(width) * height;
  const double limit = static_cast<double>(kMaxDecodedPixels);
  // A size over the limit at ratio 1 becomes 0 by 0. One that fits only at a lower ratio keeps its
  // size and loses sharpness: if the limit is 4 times the pixels, ratio 3 drops to 2.
  if (pixels > limit) width = height = 0;
  else if (pixels * ratio * ratio > limit) ratio = std::max(1.0, std::sqrt(limit / pixels));
  // Rounded up so that the last canvas pixel is fully backed: 33 pixels at ratio 1.5 need 50.
  Image_ = std::make_unique<QImage>(static_cast<int>(std::ceil(width * ratio)), static_cast<int>(std::ceil(height * ratio)),
                                    QImage::Format_ARGB32_Premultiplied);
  // An empty or failed image gets no painter, and the base is then attached to a null one.
  if (!Image_->isNull()) {
    Image_->setDevicePixelRatio(ratio);
    Image_->fill(Qt::white);
    OwnPainter_ = std::make_unique<QPainter>(Image_.get());
  }
  // The scales stay 1 because Qt's painter already applies the image's device pixel ratio.
  AttachPainter(OwnPainter_.get(), TSize{width, height}, 1.0, 1.0, false);
}

TWLQtImageCanvas::~TWLQtImageCanvas() {
  // Painting has to end while the image still exists.
  if (OwnPainter_) OwnPainter_->end();
}

bool TWLQtImageCanvas::GetBitmapImage(TWLRasterImage& out) {
  // Cleared first, so a false return leaves an empty image.
  out = TWLRasterImage{};
  const TSize size = GetSize();
  if (Image_->isNull() || size.cx <= 0 || size.cy <= 0) return false;
  QImage plain = Image_->convertToFormat(QImage::Format_ARGB32);
  // An image finer than the canvas is averaged down, so the caller gets one pixel per canvas
  // pixel.
  if (plain.width() != size.cx || plain.height() != size.cy)
    plain = plain.scaled(size.cx, size.cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  out.Width = size.cx;
  out.Height = size.cy;
  out.Pixels.resize(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
  for (int row = 0; row < size.cy; ++row) {
    const auto* line = reinterpret_cast<const uint32_t*>(plain.constScanLine(row));
    // Copied by row because QImage finds its lines through their own stride, while the output is
    // packed.
    std::copy(line, line + size.cx, out.Pixels.begin() + static_cast<std::ptrdiff_t>(row) * size.cx);
  }
  return true;
}

// ---- Paged surface ----

namespace {
int DeviceDpi(QPagedPaintDevice& d, bool x) {
  const int v = x ? d.logicalDpiX() : d.logicalDpiY();
  // The fallback keeps the scales computed from this above zero.
  return v > 0 ? v : 72;
}
}  // namespace

// A ppi of 0 takes the device's resolution and a scale of 1. With 96 on a 600 dpi device the scale
// is 6.25, and the page size is divided by it. The device is held by reference and must outlive
// the canvas.
TWLQtPagedCanvas::TWLQtPagedCanvas(QPagedPaintDevice& device, int ppi)
    : TWLQtCanvas(ppi > 0 ? ppi : DeviceDpi(device, true), ppi > 0 ? ppi : DeviceDpi(device, false)), Device_(device) {
  OwnPainter_ = std::make_unique<QPainter>();
  OwnPainter_->begin(&device);
  const double sx = static_cast<double>(DeviceDpi(device, true)) / PixelsPerInchX();
  const double sy = static_cast<double>(DeviceDpi(device, false)) / PixelsPerInchY();
  AttachPainter(OwnPainter_.get(), TSize{static_cast<int>(device.width() / sx), static_cast<int>(device.height() / sy)}, sx,
                sy, false, true);
}

TWLQtPagedCanvas::~TWLQtPagedCanvas() { End(); }

TSize TWLQtPagedCanvas::GetPhysicalPageSize() const {
  const QRect full = Device_.pageLayout().fullRectPixels(DeviceDpi(Device_, false));
  return TSize{QtRound(full.width() / ScaleX()), QtRound(full.height() / ScaleY())};
}

TPoint TWLQtPagedCanvas::GetPhysicalOffset() const {
  const QPageLayout layout = Device_.pageLayout();
  const int dpi = DeviceDpi(Device_, false);
  // The painter starts at the printable area unless the layout is full-page.
  if (layout.mode() == QPageLayout::FullPageMode) return TPoint{};
  const QPoint at = layout.paintRectPixels(dpi).topLeft() - layout.fullRectPixels(dpi).topLeft();
  // An offset of 236 device pixels at scale 6.25 comes out as 38.
  return TPoint{QtRound(at.x() / ScaleX()), QtRound(at.y() / ScaleY())};
}

bool TWLQtPagedCanvas::IsActive() const { return OwnPainter_ && OwnPainter_->isActive(); }

bool TWLQtPagedCanvas::NewPage() {
  if (!IsActive()) return false;
  const bool ok = Device_.newPage();
  // The mapping and clip are announced again after the page change, even if it failed.
  MappingChanged();
  ClipChanged();
  return ok;
}

// A second call returns false without touching the painter, so the destructor may follow an
// explicit End.
bool TWLQtPagedCanvas::End() { return IsActive() && OwnPainter_->end(); }
