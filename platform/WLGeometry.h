// Points, sizes and rectangles in device units (pixels unless stated).
#pragma once

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const TSize&) const = default;
};

// Right and Bottom are exclusive, as in the Windows convention the engine follows.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  // Saturating, so that rectangles spanning the whole int range stay well defined.
  int Width() const { return Clamp(static_cast<long long>(Right) - Left); }
  int Height() const { return Clamp(static_cast<long long>(Bottom) - Top); }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  bool operator==(const TRect&) const = default;

  static int Clamp(long long v) { return v > 2147483647LL ? 2147483647 : v < -2147483647LL - 1 ? -2147483647 - 1 : static_cast<int>(v); }
};

inline TRect Rect(int l, int t, int r, int b) { return TRect{l, t, r, b}; }
inline TRect Bounds(int l, int t, int w, int h) {
  return TRect{l, t, TRect::Clamp(static_cast<long long>(l) + w), TRect::Clamp(static_cast<long long>(t) + h)};
}
