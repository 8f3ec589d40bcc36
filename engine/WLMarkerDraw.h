// Size, placement and painting of list markers, for the formatter and the painter.
#pragma once

#include "engine/WLListStyle.h"
#include "engine/WLStyleDrawColor.h"
#include "engine/WLStyleTypes.h"

class TWLCanvas;
class TWLMarkerItemInfo;
class TWLStyle;

struct TWLMarkerSize {
  int Width = 0;
  int Height = 0;
  int Descent = 0;  // below the baseline
  bool operator==(const TWLMarkerSize&) const = default;
};

// Selects the level's marker font at the surface's resolution.
void ApplyMarkerFont(const TWLListLevel& Level, TWLCanvas& Canvas);

// The marker's size in device pixels: a picture's size, an image list's image size (both scaled
// by Scale), or the extent of the marker text (FormatStringW for Unicode bullets) in the marker
// font with the font's descent. A marker without a level, or missing its picture or image list,
// has size 0 and draws nothing. Text markers leave the marker font selected.
TWLMarkerSize MeasureMarker(const TWLMarkerItemInfo& Marker, const TWLStyle& StyleSheet, TWLCanvas& Canvas,
                            const TWLScaleRecord& Scale = TWLScaleRecord());

// How a marker of width W sits at MarkerIndent: the part left of it and the part right of it.
void GetMarkerParts(TWLMarkerAlignment Alignment, int W, int& LeftPart, int& RightPart);

// Positions in a list paragraph, from the paragraph's start edge (the left edge, or the right
// edge mirrored for right-to-left text), device pixels.
struct TWLMarkerPlacement {
  int MarkerLeft = 0;  // start of the marker
  int TextLeft = 0;    // start of the first line's text: never before the end of the marker
  int LineLeft = 0;    // start of the following lines (the level's LeftIndent)
  bool operator==(const TWLMarkerPlacement&) const = default;
};
TWLMarkerPlacement PlaceMarker(const TWLListLevel& Level, int MarkerWidth,
                               const TWLScaleRecord& Scale = TWLScaleRecord());

// Paints a marker of the given size with its top-left corner at (X, Y). Colours go through the
// colour mode when printing.
void PaintMarker(const TWLMarkerItemInfo& Marker, const TWLStyle& StyleSheet, TWLCanvas& Canvas, int X, int Y,
                 TWLColorMode ColorMode = wlcmColor, const TWLScaleRecord& Scale = TWLScaleRecord());
