/*
 * Measures, places and paints list markers. Measuring and painting both find the level with
 * LevelOf and then split by type: text goes through ApplyMarkerFont and the canvas text calls, and
 * images go through MarkerImage, which gives the image and its scaled size. PlaceMarker takes a
 * measured width and works out offsets without touching a canvas. Painting works the size out
 * again, so both calls need the same marker, style sheet and scale for the drawing to fill the
 * reserved space.
 */
#include "engine/WLMarkerDraw.h"

#include <algorithm>

#include "engine/WLItemImageList.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLStyle.h"
#include "platform/WLCanvas.h"
#include "platform/WLGraphic.h"

namespace {

bool IsTextMarker(TWLListType t) { return t == wllstBullet || t == wllstUnicodeBullet || (t >= wllstDecimal && t <= wllstUpperRoman); }

// Size is set as soon as the picture or image list is found, even when GetImage then gives null.
// It stays untouched when the picture or the list itself is missing. The caller does not own the
// returned image.
const TWLGraphic* MarkerImage(const TWLMarkerItemInfo& Marker, const TWLListLevel& Level, TSize& Size,
                              const TWLScaleRecord& Scale) {
  if (Level.ListType == wllstPicture) {
    if (!Level.Picture || Level.Picture->Empty()) return nullptr;
    Size = TSize{Scale.ScaleX(Level.Picture->Width()), Scale.ScaleY(Level.Picture->Height())};
    return Level.Picture.get();
  }
  std::shared_ptr<TWLImageList> list = Level.ImageList.lock();
  if (!list) return nullptr;
  Size = TSize{Scale.ScaleX(list->Width), Scale.ScaleY(list->Height)};
  // The counter is used as the index without a shift: counter 1 takes image 1, not image 0.
  const int index = Level.ListType == wllstImageListCounter ? Marker.Counter : Level.ImageIndex;
  return list->GetImage(index);
}

}  // namespace

void ApplyMarkerFont(const TWLListLevel& Level, TWLCanvas& Canvas) {
  TWLFont font;
  font.PixelsPerInch = Canvas.PixelsPerInchY();
  font.Name = Level.Font.Name;
  // Points become a negative height, meaning character height: 8 points at 96 pixels per inch give
  // -11. Widening before the negation keeps the smallest int from overflowing.
  font.Height = SaturateToInt32(-int64_t(MulDiv(Level.Font.Size, font.PixelsPerInch, 72)));
  font.Width = 0;
  font.Style = static_cast<TFontStyles>(Level.Font.Style & 0x0F);
  font.Charset = Level.Font.Charset;
  font.Color = Level.Font.Color;
  Canvas.SetFont(font);
  // Marker text has no character spacing of its own.
  if (Canvas.GetCharExtra() != 0) Canvas.SetCharExtra(0);
}

TWLMarkerSize MeasureMarker(const TWLMarkerItemInfo& Marker, const TWLStyle& StyleSheet, TWLCanvas& Canvas,
                            const TWLScaleRecord& Scale) {
  const TWLListLevel* level = LevelOf(Marker, StyleSheet);
  if (!level) return {};
  if (IsTextMarker(level->ListType)) {
    ApplyMarkerFont(*level, Canvas);
    TSize extent = level->ListType == wllstUnicodeBullet ? Canvas.TextExtentW(level->FormatStringW)
                                                         : Canvas.TextExtent(Marker.MarkerText);
    // The descent is read while the marker font is still selected.
    return TWLMarkerSize{extent.cx, extent.cy, Canvas.GetTextMetricsOrDefault().Descent};
  }
  TSize size;
  // A list without the image still reserves the image size, as the image list says.
  if (level->ListType == wllstPicture) {
    if (!MarkerImage(Marker, *level, size, Scale)) return {};
  } else {
    MarkerImage(Marker, *level, size, Scale);
  }
  return TWLMarkerSize{size.cx, size.cy, 0};
}

void GetMarkerParts(TWLMarkerAlignment Alignment, int W, int& LeftPart, int& RightPart) {
  switch (Alignment) {
    case wlmaRight:
      LeftPart = W;
      RightPart = 0;
      return;
    case wlmaCenter:
      // The odd pixel goes to the left part, so the two parts still add up to W: a width of 7
      // splits into 4 and 3.
      LeftPart = W - W / 2;
      RightPart = W / 2;
      return;
    case wlmaLeft: break;
  }
  LeftPart = 0;
  RightPart = W;
}

TWLMarkerPlacement PlaceMarker(const TWLListLevel& Level, int MarkerWidth, const TWLScaleRecord& Scale) {
  int leftPart = 0, rightPart = 0;
  GetMarkerParts(Level.MarkerAlignment, MarkerWidth, leftPart, rightPart);
  // Indents come from files: sums saturate rather than wrap.
  const int64_t markerIndent = Scale.ScaleX(Level.MarkerIndent);
  TWLMarkerPlacement p;
  p.MarkerLeft = SaturateToInt32(markerIndent - leftPart);
  p.LineLeft = Scale.ScaleX(Level.LeftIndent);
  // A wide marker pushes the text along. With scaled indents of 20 (left), 10 (first) and 20
  // (marker), a left-aligned marker 15 wide ends at 35, so the text starts there and not at 30.
  p.TextLeft = SaturateToInt32(std::max(int64_t(p.LineLeft) + Scale.ScaleX(Level.FirstIndent), markerIndent + rightPart));
  return p;
}

void PaintMarker(const TWLMarkerItemInfo& Marker, const TWLStyle& StyleSheet, TWLCanvas& Canvas, int X, int Y,
                 TWLColorMode ColorMode, const TWLScaleRecord& Scale) {
  const TWLListLevel* level = LevelOf(Marker, StyleSheet);
  if (!level) return;
  if (IsTextMarker(level->ListType)) {
    ApplyMarkerFont(*level, Canvas);
    // This must follow ApplyMarkerFont, which selects the level's unconverted colour.
    Canvas.SetFontColor(ColorModeTextColor(level->Font.Color, ColorMode));
    Canvas.SetBrushStyle(bsClear);
    if (level->ListType == wllstUnicodeBullet)
      Canvas.ExtTextOutW(X, Y, 0, nullptr, level->FormatStringW);
    else
      Canvas.ExtTextOut(X, Y, 0, nullptr, Marker.MarkerText);
    return;
  }
  TSize size;
  if (const TWLGraphic* image = MarkerImage(Marker, *level, size, Scale))
    Canvas.StretchDraw(Rect(X, Y, SaturateToInt32(int64_t(X) + size.cx), SaturateToInt32(int64_t(Y) + size.cy)), *image);
}
