// Conversions between the surface's types and Qt's (internal to platform/qt).
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <cmath>
#include <string_view>

#include "platform/WLBase.h"
#include "platform/WLGeometry.h"

inline int QtRound(double v) { return static_cast<int>(std::lround(v)); }

inline QColor ToQColor(TColor c) {
  c = ColorToRGB(c);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

inline QRectF ToQRectF(const TRect& r) { return QRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

inline QString ToQString(std::u16string_view t) {
  return QString(reinterpret_cast<const QChar*>(t.data()), static_cast<qsizetype>(t.size()));
}
