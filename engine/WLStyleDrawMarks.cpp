#include <algorithm>

#include "engine/WLStyle.h"
#include "engine/WLStyleDraw.h"
#include "platform/WLCanvas.h"

namespace {

// How far a pen of width w reaches from the line it draws, towards smaller and towards larger
// coordinates (a width-2 pen covers the line and the pixel before it).
int PenReachBefore(int w) { return w / 2; }
int PenReachAfter(int w) { return w - 1 - w / 2; }

// Lengths come from files: keep them where the sums below cannot overflow.
constexpr int kMaxLineLength = 1 << 24;
int ClampLength(int v, int lo) { return std::clamp(v, lo, kMaxLineLength); }

// R grown by the given amounts (negative shrinks), saturating at the integer limits.
TRect Grown(const TRect& R, int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) {
  return TRect{SaturateToInt32(int64_t(R.Left) - Left), SaturateToInt32(int64_t(R.Top) - Top),
               SaturateToInt32(int64_t(R.Right) + Right), SaturateToInt32(int64_t(R.Bottom) + Bottom)};
}

// The visible sides of R, clockwise from the top-left corner, continuing the pen from one side
// to the next where they meet.
void DrawSides(TWLCanvas& Canvas, const TRect& R, const TWLBooleanRect& Visible) {
  bool atPen = false;
  auto side = [&](bool visible, int x0, int y0, int x1, int y1) {
    if (!visible) {
      atPen = false;
      return;
    }
    if (!atPen) Canvas.MoveTo(x0, y0);
    Canvas.LineTo(x1, y1);
    atPen = true;
  };
  side(Visible.Top, R.Left, R.Top, R.Right, R.Top);
  side(Visible.Right, R.Right, R.Top, R.Right, R.Bottom);
  side(Visible.Bottom, R.Right, R.Bottom, R.Left, R.Bottom);
  side(Visible.Left, R.Left, R.Bottom, R.Left, R.Top);
}

}  // namespace

void DrawBorder(const TWLBorder& Border, const TRect& Rect, TWLCanvas& Canvas, TWLColorMode ColorMode,
                const TWLScaleRecord& Scale) {
  int lines = 0;
  switch (Border.Style) {
    case wlbNone: return;
    case wlbSingle: lines = 1; break;
    case wlbDouble:
    case wlbThickInside:
    case wlbThickOutside: lines = 2; break;
    case wlbTriple: lines = 3; break;
  }
  TRect r = Grown(Rect, Scale.ScaleX(Border.BorderOffsets.Left), Scale.ScaleY(Border.BorderOffsets.Top),
                   Scale.ScaleX(Border.BorderOffsets.Right), Scale.ScaleY(Border.BorderOffsets.Bottom));
  const int width = ClampLength(Scale.ScaleX(Border.Width), 1);
  const int gap = ClampLength(Scale.ScaleX(Border.InternalWidth), 0);
  const TColor color = ColorModeLineColor(Border.Color, ColorMode);

  auto lineWidth = [&](int i) {
    if (Border.Style == wlbThickInside && i == 0) return 2 * width;
    if (Border.Style == wlbThickOutside && i == lines - 1) return 2 * width;
    return width;
  };
  for (int i = 0; i < lines; ++i) {
    const int w = lineWidth(i);
    Canvas.SetPen(TWLPen{color, w, psSolid, pmCopy});
    DrawSides(Canvas, r, Border.VisibleBorders);
    if (i + 1 == lines) break;
    // The next line keeps InternalWidth free pixels from this one on every side, as
    // TotalBorderWidth counts them. For width-1 borders this is the familiar 1 + InternalWidth
    // (one more beside a doubled line's wider half); wider pens grow by their reach as well, so
    // that their lines never run into each other.
    const int next = lineWidth(i + 1);
    const int before = 1 + gap + PenReachBefore(w) + PenReachAfter(next);
    const int after = 1 + gap + PenReachAfter(w) + PenReachBefore(next);
    r = Grown(r, before, before, after, after);
  }
}

void DrawBackgroundRect(const TWLBackgroundRect& Background, const TRect& Rect, TWLCanvas& Canvas,
                        TWLColorMode ColorMode, const TWLScaleRecord& Scale) {
  if (Background.Color == clNone || ColorMode == wlcmBlackAndWhite || ColorMode == wlcmBlackOnWhite) return;
  const TRect r = Grown(Rect, Scale.ScaleX(Background.BorderOffsets.Left), Scale.ScaleY(Background.BorderOffsets.Top),
                        int64_t(Scale.ScaleX(Background.BorderOffsets.Right)) + 1,
                        int64_t(Scale.ScaleY(Background.BorderOffsets.Bottom)) + 1);
  Canvas.SetBrush(TWLBrush{ColorModeBackColor(Background.Color, ColorMode), bsSolid});
  Canvas.FillRect(r);
}

void DrawParaBack(TWLStyle& StyleSheet, TWLCanvas& Canvas, int ParaNo, const TRect& Rect, int ItemNo,
                  TCustomWLData* Document, TWLColorMode ColorMode, const TWLScaleRecord& Scale) {
  bool doDefault = true;
  if (StyleSheet.OnDrawParaBack)
    StyleSheet.OnDrawParaBack(StyleSheet, Canvas, ParaNo, Rect, ItemNo, Document, doDefault);
  if (!doDefault) return;
  DrawBackgroundRect(StyleSheet.ParaStyles.Items(ParaNo).Background, Rect, Canvas, ColorMode, Scale);
}

void DrawCheckpoint(TWLStyle& StyleSheet, TWLCanvas& Canvas, int X, int Y, int ItemNo, int XShift, bool RaiseEvent,
                    int VisibleWidth) {
  bool doDefault = true;
  if (StyleSheet.OnDrawCheckpoint)
    StyleSheet.OnDrawCheckpoint(StyleSheet, Canvas, X, Y, ItemNo, XShift, RaiseEvent, doDefault);
  if (!doDefault) return;
  const TColor color = RaiseEvent ? StyleSheet.CheckpointEvColor : StyleSheet.CheckpointColor;
  Canvas.SetPen(TWLPen{color, 1, psSolid, pmCopy});
  if (ItemNo >= 0) {
    Canvas.SetBrush(TWLBrush{color, bsSolid});
    Canvas.Ellipse(Rect(X - 2, Y - 2, X + 2, Y + 2));
  }
  Canvas.SetPen(TWLPen{color, 1, psDot, pmCopy});
  Canvas.MoveTo(XShift, Y);
  Canvas.LineTo(XShift + VisibleWidth, Y);
}

void DrawPageBreak(TWLStyle& StyleSheet, TWLCanvas& Canvas, int Y, int XShift, bool Soft, int VisibleWidth) {
  bool doDefault = true;
  if (StyleSheet.OnDrawPageBreak) StyleSheet.OnDrawPageBreak(StyleSheet, Canvas, Y, XShift, Soft, doDefault);
  if (!doDefault) return;
  const TColor color = Soft ? StyleSheet.SoftPageBreakColor : StyleSheet.PageBreakColor;
  const int right = XShift + VisibleWidth;
  Canvas.SetPen(TWLPen{color, 1, psSolid, pmCopy});
  Canvas.MoveTo(XShift, Y);
  Canvas.LineTo(right - 8, Y);
  Canvas.SetBrush(TWLBrush{clWindow, bsSolid});
  const TPoint triangle[3] = {{right - 8, Y}, {right, Y - 4}, {right, Y + 4}};
  Canvas.Polygon(triangle);
}
