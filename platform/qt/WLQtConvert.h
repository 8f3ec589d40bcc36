// Conversions between the surface's types and Qt's (internal to platform/qt).
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <cmath>
#include <string_view>

#include "platform/WLBase.h"
#include "platform/WLGeometry.h"

// Rounded to the nearest integer, saturating at the int limits (NaN gives 0).
inline int QtRound(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(std::lround(v));
}

inline QColor ToQColor(TColor c) {
  c = ColorToRGB(c);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Any rectangle converts, the full integer range included (the sides are subtracted as doubles).
inline QRectF ToQRectF(const TRect& r) {
  return QRectF(r.Left, r.Top, double(r.Right) - r.Left, double(r.Bottom) - r.Top);
}
inline double RectWidthF(const TRect& r) { return double(r.Right) - r.Left; }
inline double RectHeightF(const TRect& r) { return double(r.Bottom) - r.Top; }

inline QString ToQString(std::u16string_view t) {
  return QString(reinterpret_cast<const QChar*>(t.data()), static_cast<qsizetype>(t.size()));
}
