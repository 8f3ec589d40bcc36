// Painting and measuring of items on a drawing surface.
#include "engine/CWLData.h"
#include "engine/WLItemImageList.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLMarkerDraw.h"
#include "engine/WLStyle.h"
#include "engine/WLStyleDraw.h"
#include "platform/WLCanvas.h"

namespace {
// Selection and current-item frames around an object (never on paper).
void PaintStateFrame(TWLCanvas& Canvas, const TRect& r, TWLItemDrawState State, const TWLStyle& StyleSheet) {
  if (State & wlidsPrinting) return;
  TColor c = clNone;
  // Selection wins over the current-item mark: an object that is both gets only the selection
  // colour, and control focus chooses between the active and inactive one.
  if (State & wlidsSelected)
    c = (State & wlidsControlFocused) ? StyleSheet.SelColor : StyleSheet.InactiveSelColor;
  else if (State & wlidsCurrent)
    c = StyleSheet.CurrentItemColor;
  // This also catches a style whose chosen colour is clNone, so a style can switch a frame off
  // through its colour.
  if (c == clNone) return;
  // FrameRect draws with the canvas brush, which later items share, so it is put back afterwards.
  TWLBrush saved = Canvas.GetBrush();
  Canvas.SetBrush(TWLBrush{c, bsSolid});
  Canvas.FrameRect(r);
  Canvas.SetBrush(saved);
}
}  // namespace

// By default only the top-left corner of Rect counts and its width is ignored. Items whose look
// depends on the width they were given, such as tabs, override this.
void TCustomWLItemInfo::PaintInRect(TWLCanvas& Canvas, const TRect& Rect, int Baseline, TWLItemDrawState State,
                                    TWLStyle& StyleSheet, TCustomWLData* Data) {
  Paint(Canvas, Rect.Left, Rect.Top, Baseline, State, StyleSheet, Data);
}

// ---------------------------------------------------------------- pictures and bullets

void TWLGraphicItemInfo::Paint(TWLCanvas& Canvas, int X, int Y, int, TWLItemDrawState State, TWLStyle& StyleSheet,
                               TCustomWLData*) {
  // (X, Y) is the outer corner of the item, and the picture starts one spacing further in on both
  // axes: X = 10 with a spacing of 2 draws from 12.
  const int s = GetSpacing();
  TRect r = Bounds(X + s, Y + s, GetImageWidth(&StyleSheet), GetImageHeight(&StyleSheet));
  const TWLGraphic* picture = Image.get();
  // The substitute picture is stretched into the item's own rectangle. An item with neither an
  // image nor an explicit size has a 0 by 0 rectangle, so nothing is drawn for it.
  if (!picture || picture->Empty()) picture = StyleSheet.GetInvalidPicture();
  if (picture && !r.IsEmpty()) Canvas.StretchDraw(r, *picture);
  PaintStateFrame(Canvas, r, State, StyleSheet);
}

void TWLBulletItemInfo::Paint(TWLCanvas& Canvas, int X, int Y, int, TWLItemDrawState State, TWLStyle& StyleSheet,
                              TCustomWLData*) {
  // The list is only weakly held. Locking keeps it alive during the paint, and if it is already
  // gone neither image nor frame appears.
  auto list = ImageList.lock();
  if (!list) return;
  const int s = GetSpacing();
  TRect r = Bounds(X + s, Y + s, list->Width, list->Height);
  // The hover flag selects the index through GetImageIndex. An index without an image skips the
  // drawing, but the state frame still follows.
  if (const TWLGraphic* image = list->GetImage(GetImageIndex((State & wlidsHover) != 0)))
    Canvas.StretchDraw(r, *image);
  PaintStateFrame(Canvas, r, State, StyleSheet);
}

// ---------------------------------------------------------------- breaks

void TWLBreakItemInfo::PaintWholeLine(TWLCanvas& Canvas, const TRect& Rect, TWLItemDrawState State,
                                      TWLStyle& StyleSheet, TCustomWLData*) {
  if (Rect.Right <= Rect.Left) return;
  TWLPen savedPen = Canvas.GetPen();
  TWLBrush savedBrush = Canvas.GetBrush();
  const bool printing = (State & wlidsPrinting) != 0;
  // The selection background goes down before the line so that the line stays visible on top of
  // it.
  if ((State & wlidsSelected) && !printing) {
    TColor sel = (State & wlidsControlFocused) ? StyleSheet.SelColor : StyleSheet.InactiveSelColor;
    if (sel != clNone) {
      Canvas.SetBrush(TWLBrush{sel, bsSolid});
      Canvas.FillRect(Rect);
    }
  }
  // clNone means the break follows the colour of text style 0.
  TColor color = Color == clNone ? StyleSheet.TextStyles[0].Color : Color;
  const int w = Width < 1 ? 1 : Width;
  const int y = (Rect.Top + Rect.Bottom) / 2;
  switch (Style) {
    case wlbrRectangle:
      // The outline is w + 2 high around the middle: with y = 50 and w = 4 it runs from 47 to 53.
      // The clear brush leaves the selection fill visible inside it.
      Canvas.SetPen(TWLPen{color, 1, psSolid, pmCopy});
      Canvas.SetBrush(TWLBrush{clWhite, bsClear});
      Canvas.Rectangle(TRect{Rect.Left, y - w / 2 - 1, Rect.Right, y - w / 2 + w + 1});
      break;
    case wlbr3D: {
      // A groove: the shadow line above the highlight line.
      TRect groove{Rect.Left, y - w, Rect.Right, y + w};
      // The groove spans w on either side of y (47 to 53 for y = 50, w = 3), while its edges stay
      // 1 thick whatever the width.
      Canvas.Frame3D(groove, clBtnShadow, clBtnHighlight, 1);
      break;
    }
    default:
      Canvas.SetPen(TWLPen{color, w, psSolid, pmCopy});
      Canvas.MoveTo(Rect.Left, y);
      Canvas.LineTo(Rect.Right, y);
      break;
  }
  Canvas.SetPen(savedPen);
  Canvas.SetBrush(savedBrush);
}

// ---------------------------------------------------------------- tabs

void TWLTabItemInfo::DocumentWidthChanged(int DocWidth, TWLItemMeasure& Measure, bool DeepFormat,
                                          const TWLScaleRecord& Scale, TCustomWLData* Data, TWLCanvas* Canvas,
                                          bool ExactMeasuring) {
  // The inherited measure stands only when there is no style sheet or canvas; otherwise the text
  // metrics below replace it.
  TWLRectItemInfo::DocumentWidthChanged(DocWidth, Measure, DeepFormat, Scale, Data, Canvas, ExactMeasuring);
  TWLStyle* sheet = Data ? Data->GetStyleSheet() : nullptr;
  if (!sheet || !Canvas) return;
  // The style must be applied first, because the metrics are those of the font currently on the
  // canvas.
  ApplyStyle(*sheet, *Canvas, TextStyleNo, wlbdUnspecified, false);
  TWLTextMetric tm = Canvas->GetTextMetricsOrDefault();
  Measure.SizeSet = true;
  // A tab has no width of its own here; the space it finally covers reaches PaintInRect as Rect.
  Measure.Width = 0;
  Measure.Height = tm.Height;
  Measure.Descent = tm.Descent;
}

// Fills the tab with whole repetitions of the leader, never a cut one. A 50 wide tab with an 8
// wide leader gets 50 / 8 = 6 copies, 48 in all, and 2 stay blank at the right.
void TWLTabItemInfo::PaintInRect(TWLCanvas& Canvas, const TRect& Rect, int Baseline, TWLItemDrawState State,
                                 TWLStyle& StyleSheet, TCustomWLData*) {
  if (Leader.empty() || Rect.Width() <= 0) return;
  ApplyStyle(StyleSheet, Canvas, TextStyleNo, wlbdUnspecified, false);
  TWLTextDrawState ts = 0;
  if (State & wlidsSelected) ts |= wltsSelected;
  if (State & wlidsControlFocused) ts |= wltsControlFocused;
  ApplyStyleColor(StyleSheet, Canvas, TextStyleNo, ts, wlcmColor, false);
  // Measured after ApplyStyle so that the width belongs to the leader's font. A zero width must
  // stop here, since the loop below divides by it.
  int unit = Canvas.TextWidth(Leader);
  if (unit <= 0) return;
  std::string fill;
  for (int n = Rect.Width() / unit; n > 0; --n) fill += Leader;
  if (fill.empty()) return;
  // Baseline alignment puts the leader on the same baseline as the text of its line; the previous
  // alignment is restored for the next drawing.
  unsigned savedAlign = Canvas.GetTextAlign();
  Canvas.SetTextAlign(taLeft | taBaseline);
  Canvas.TextOut(Rect.Left, Baseline, fill);
  Canvas.SetTextAlign(savedAlign);
}

// ---------------------------------------------------------------- list markers

namespace {
// Draws the marker at the start edge of its piece. The piece runs from the marker to the first
// line's text, so in a right-to-left paragraph the marker sits at the piece's right end.
void DrawMarker(const TWLMarkerItemInfo& Marker, const TWLStyle& StyleSheet, TWLCanvas& Canvas, int X, int Y,
                bool RightToLeft, TWLColorMode ColorMode, const TWLScaleRecord& Scale) {
  const TWLListLevel* level = LevelOf(Marker, StyleSheet);
  if (!level) return;
  // Moves the marker to the right end of its piece. With MarkerLeft 10, TextLeft 40 and a marker
  // 12 wide, the piece is 30 wide and X grows by 40 - 10 - 12 = 18, so the marker ends exactly at
  // the piece's edge.
  if (RightToLeft) {
    const int w = MeasureMarker(Marker, StyleSheet, Canvas, Scale).Width;
    const TWLMarkerPlacement place = PlaceMarker(*level, w, Scale);
    X += place.TextLeft - place.MarkerLeft - w;
  }
  // (X, Y) is the marker's top-left corner, whatever alignment text drawn before left behind.
  const unsigned align = Canvas.GetTextAlign();
  if (align != (taLeft | taTop)) Canvas.SetTextAlign(taLeft | taTop);
  PaintMarker(Marker, StyleSheet, Canvas, X, Y, ColorMode, Scale);
  if (align != (taLeft | taTop)) Canvas.SetTextAlign(align);
}
}  // namespace

// The width of the marker alone, without the gap to the text that DocumentWidthChanged includes.
// It is 0 when there is nothing to measure with.
int TWLMarkerItemInfo::GetMinWidth(const TWLScaleRecord& Scale, TWLCanvas* Canvas, TCustomWLData* Data) const {
  const TWLStyle* sheet = Data ? Data->GetStyleSheet() : nullptr;
  if (!sheet || !Canvas) return 0;
  return MeasureMarker(*this, *sheet, *Canvas, Scale).Width;
}

void TWLMarkerItemInfo::DocumentWidthChanged(int DocWidth, TWLItemMeasure& Measure, bool DeepFormat,
                                             const TWLScaleRecord& Scale, TCustomWLData* Data, TWLCanvas* Canvas,
                                             bool ExactMeasuring) {
  TWLRectItemInfo::DocumentWidthChanged(DocWidth, Measure, DeepFormat, Scale, Data, Canvas, ExactMeasuring);
  const TWLStyle* sheet = Data ? Data->GetStyleSheet() : nullptr;
  if (!sheet || !Canvas) return;
  // The inherited measure is discarded, and SizeSet is set before the level is looked up, so a
  // marker without a level counts as measured with size zero.
  Measure = TWLItemMeasure();
  Measure.SizeSet = true;
  const TWLListLevel* level = LevelOf(*this, *sheet);
  if (!level) return;
  const TWLMarkerSize size = MeasureMarker(*this, *sheet, *Canvas, Scale);
  const TWLMarkerPlacement place = PlaceMarker(*level, size.Width, Scale);
  // The piece reaches up to the text: MarkerLeft 10 and TextLeft 40 give 30, even if the marker
  // itself is narrower. DrawMarker relies on the same difference.
  Measure.Width = place.TextLeft - place.MarkerLeft;
  Measure.Height = size.Height;
  Measure.Descent = size.Descent;
  // How far the marker starts from its level's scaled indent; negative when it starts to the left
  // of it.
  Measure.HShift = place.MarkerLeft - Scale.ScaleX(level->MarkerIndent);
}

void TWLMarkerItemInfo::Paint(TWLCanvas& Canvas, int X, int Y, int, TWLItemDrawState State, TWLStyle& StyleSheet,
                              TCustomWLData*) {
  // On screen the direction comes from the state flags and the scale record is the default one.
  DrawMarker(*this, StyleSheet, Canvas, X, Y, (State & wlidsRightToLeft) != 0, wlcmColor, TWLScaleRecord());
}

void TWLMarkerItemInfo::Print(TWLCanvas& Canvas, int X, int Y, int, const TWLScaleRecord& Scale,
                              TWLStyle& StyleSheet, TCustomWLData*) {
  // Printing receives no state flags, so the direction is read from the paragraph style. ParaNo
  // must therefore be a valid index into ParaStyles.
  const bool rtl = StyleSheet.ParaStyles[ParaNo].BiDiMode == wlbdRightToLeft;
  DrawMarker(*this, StyleSheet, Canvas, X, Y, rtl, wlcmColor, Scale);
}
