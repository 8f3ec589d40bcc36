// TWLBackground: the picture behind a viewer's document (or a table cell's), its placement, and
// painting it on the screen and, scaled, on a printer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/WLBase.h"
#include "platform/WLGeometry.h"
#include "platform/WLGraphic.h"

class TWLCanvas;
struct TWLScaleRecord;

enum TBackgroundStyle : uint8_t {
  bsNoBitmap,          // colour only
  bsStretched,         // the picture stretched over the window
  bsTiled,             // tiles fixed to the window
  bsTiledAndScrolled,  // tiles that move with the document
  bsCentered,          // one copy centred in the window
};

// Palette handling on palette-based displays (the viewer's DoInPaletteMode).
enum TWLPaletteAction : uint8_t { wlpaDoNothing, wlpaAssignPalette, wlpaCreateCopies, wlpaCreateCopiesEx };

// A display palette: the colours a palette-based display can show.
struct TWLPalette {
  std::vector<TColor> Colors;
};
// The 216-colour palette: six levels 0, 51, 102, 153, 204, 255 of red, green and blue.
TWLPalette MakeWebPalette();

// The four-value background style of tables and cells (colour, stretched, centred, tiled) as
// its own numbers 0 colour, 1 stretched, 2 centred, 3 tiled.
int BackgroundStyleToItemBackStyle(TBackgroundStyle Style);
TBackgroundStyle ItemBackStyleToBackgroundStyle(int ItemBackStyle);

class TWLBackground {
public:
  // CreateBitmap: start with an empty bitmap object, as the viewer's background does.
  explicit TWLBackground(bool CreateBitmap = false);
  ~TWLBackground();
  TWLBackground(const TWLBackground&) = delete;
  TWLBackground& operator=(const TWLBackground&) = delete;

  // The picture (may be null or empty).
  TWLGraphic* GetImage() const { return Image.get(); }
  TBackgroundStyle Style = bsNoBitmap;

  // The picture is not empty and stays in place while the document scrolls.
  bool IsFixed() const;
  // Style bsNoBitmap and no (or an empty) picture.
  bool IsEmpty() const;
  // A placement other than bsNoBitmap with a picture that is not empty.
  bool HasPicture() const;

  // Copies Picture (a new object of its class); nothing when it is the background's own picture.
  void SetPicture(const TWLGraphic* Picture, TWLPaletteAction Action = wlpaDoNothing,
                  const TWLPalette* Palette = nullptr);
  // Takes Picture itself.
  void SetPicture(std::unique_ptr<TWLGraphic> Picture, TWLPaletteAction Action = wlpaDoNothing,
                  const TWLPalette* Palette = nullptr);
  // Drops the palette copy and makes a new one when the action and a palette ask for it.
  void UpdatePaletteCopy(TWLPaletteAction Action, const TWLPalette* Palette);
  const TWLGraphic* GetPaletteCopy() const { return PaletteCopy.get(); }

  // Screen painting of the part Rect of the window (client coordinates). With Clip the drawing
  // is clipped to Rect and moved so that Rect's top-left corner is the canvas origin (painting
  // into a buffer of Rect's size); without it the canvas origin is the window's.
  void Paint(TWLCanvas& Canvas, const TRect& Rect, bool Clip, TColor Color, int ClientWidth,
             int ClientHeight, int ScrollY, int ScrollX) const;
  // Printing: Rect (target pixels) is the part to cover, FullRect the area the picture is placed
  // in (stretched over, tiled from its origin, centred in). Picture sizes are scaled to the
  // target resolution.
  void Print(TWLCanvas& Canvas, const TRect& Rect, const TRect& FullRect, TColor Color,
             const TWLScaleRecord& Scale) const;

private:
  const TWLGraphic* Shown() const;
  // Decoded pixels of the shown picture, cached by content; null when it does not decode.
  const TWLRasterImage* Pixels() const;
  bool ShowsTransparent() const;
  void DrawPicture(TWLCanvas& Canvas, const TRect& Dest) const;
  void Place(TWLCanvas& Canvas, const TRect& Rect, const TRect& Area, int TileW, int TileH, int TileOrgX,
             int TileOrgY) const;
  // Tile repeated KX times across and KY times down (cached); null when too large.
  const TWLRasterImage* TileBlock(const TWLRasterImage& Tile, int KX, int KY) const;

  // Tiles narrower or lower than kSmallTile are drawn in blocks of copies at least kMinTile
  // pixels across and down.
  static constexpr int kSmallTile = 8;
  static constexpr int kMinTile = 64;
  static constexpr int64_t kMaxBlockPixels = 1 << 20;

  std::unique_ptr<TWLGraphic> Image;
  std::unique_ptr<TWLGraphic> PaletteCopy;

  mutable const TWLGraphic* FCachedFor = nullptr;
  mutable uint64_t FCachedId = 0;
  mutable bool FCacheValid = false;
  mutable bool FCacheDecoded = false;
  mutable bool FCacheHasAlpha = false;
  mutable TWLRasterImage FCache;
  mutable const TWLRasterImage* FBlockFor = nullptr;
  mutable uint64_t FBlockId = 0;
  mutable int FBlockKX = 0;
  mutable int FBlockKY = 0;
  mutable TWLRasterImage FBlock;
};
