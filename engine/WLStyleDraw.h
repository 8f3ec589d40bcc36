// Drawing with the style sheet: selecting a text style's font and colours into a surface,
// drawing a run of text, paragraph borders and backgrounds, checkpoint and page-break marks.
// Each operation of the sheet first raises the matching event of TWLStyle, which may take over
// by clearing DoDefault; the per-style operations below do the default work without events.
#pragma once

#include <string>

#include "engine/WLStyleDrawColor.h"
#include "engine/WLStyleTypes.h"
#include "platform/WLGeometry.h"

class TCustomWLData;
class TWLCanvas;
class TWLStyle;
class TFontInfo;
struct TWLBorder;
struct TWLBackgroundRect;

// ---------------------------------------------------------------- text styles

// Selects the style's font. Ppi, when above 0, sets the height for that resolution instead of
// the surface's. The effective reading order (the style's, or DefBiDiMode when unspecified) sets
// the character extra and the reading order of text output.
void ApplyFontInfo(const TFontInfo& Style, TWLCanvas& Canvas, TWLBiDiMode DefBiDiMode, int Ppi);
// Sets text and background colours for a draw state; UseColorMode converts for printing.
void ApplyFontInfoColor(const TFontInfo& Style, const TWLStyle& StyleSheet, TWLCanvas& Canvas,
                        TWLTextDrawState DrawState, TWLColorMode ColorMode, bool UseColorMode);

// The sheet-level operations (OnApplyStyle / OnApplyStyleColor first). UseStylePixelsPerInch
// asks for TextStyles.PixelsPerInch when it is not 0.
void ApplyStyle(TWLStyle& StyleSheet, TWLCanvas& Canvas, int StyleNo, TWLBiDiMode DefBiDiMode,
                bool UseStylePixelsPerInch);
void ApplyStyleColor(TWLStyle& StyleSheet, TWLCanvas& Canvas, int StyleNo, TWLTextDrawState DrawState,
                     TWLColorMode ColorMode, bool UseColorMode);

// How a run is drawn.
struct TWLStyleTextOptions {
  // Reading order of the item; the style's own one wins unless it is unspecified.
  TWLBiDiMode BiDiMode = wlbdUnspecified;
  bool Printing = false;
  // Spread the run over Width - SpaceBefore (printing: match the screen width).
  bool Justify = false;
};

// Draws a run of Text (8-bit in the style's charset, or UTF-16LE bytes for a Unicode style) with
// the font and colours already applied. The run's rectangle is (Left, Top, Width, Height); the
// text starts SpaceBefore to the right of Left.
void DrawFontInfoText(const TFontInfo& Style, const std::string& Text, TWLCanvas& Canvas, int SpaceBefore, int Left,
                      int Top, int Width, int Height, TWLTextDrawState DrawState, const TWLStyleTextOptions& Options);
// OnDrawStyleText first. Document (nullptr when there is none) and ItemOffset (the 1-based
// position of the run's first character in its item) are for the event.
void DrawStyleText(TWLStyle& StyleSheet, const std::string& Text, TWLCanvas& Canvas, int StyleNo, int SpaceBefore,
                   int Left, int Top, int Width, int Height, TWLTextDrawState DrawState, TCustomWLData* Document,
                   int ItemOffset, const TWLStyleTextOptions& Options = TWLStyleTextOptions());

// False only when the style shows no hover colour and its hover background equals its
// background; OnStyleHoverSensitive may change the answer.
bool StyleHoverSensitive(const TWLStyle& StyleSheet, int StyleNo);

// ---------------------------------------------------------------- paragraphs and marks

// A paragraph border around Rect (nothing for wlbNone). Lengths are scaled by Scale.
void DrawBorder(const TWLBorder& Border, const TRect& Rect, TWLCanvas& Canvas, TWLColorMode ColorMode,
                const TWLScaleRecord& Scale = TWLScaleRecord());
// The background fill of Rect grown by the background offsets (nothing for clNone and in the
// monochrome modes).
void DrawBackgroundRect(const TWLBackgroundRect& Background, const TRect& Rect, TWLCanvas& Canvas,
                        TWLColorMode ColorMode, const TWLScaleRecord& Scale = TWLScaleRecord());
// OnDrawParaBack first (told ItemNo, the paragraph's last item, and its Document), then the
// background of paragraph style ParaNo. The border is drawn by the caller afterwards
// (DrawBorder with the style's Border).
void DrawParaBack(TWLStyle& StyleSheet, TWLCanvas& Canvas, int ParaNo, const TRect& Rect, int ItemNo,
                  TCustomWLData* Document, TWLColorMode ColorMode, const TWLScaleRecord& Scale = TWLScaleRecord());

// A checkpoint mark at (X, Y): a circle when the checkpoint belongs to an item (ItemNo >= 0),
// then a dotted line across the visible part XShift .. XShift + VisibleWidth.
void DrawCheckpoint(TWLStyle& StyleSheet, TWLCanvas& Canvas, int X, int Y, int ItemNo, int XShift, bool RaiseEvent,
                    int VisibleWidth);
// A page-break mark at Y across the visible part XShift .. XShift + VisibleWidth; Soft for
// computed breaks.
void DrawPageBreak(TWLStyle& StyleSheet, TWLCanvas& Canvas, int Y, int XShift, bool Soft, int VisibleWidth);
