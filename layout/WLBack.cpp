/*
 * Holds a background picture and paints it behind a document on screen or on a printer. Paint and
 * Print share one path: set the clip, fill the colour where the picture may leave gaps, then let
 * Place turn the style into draw calls. What gets drawn is the palette copy if there is one, else
 * the picture itself. Its decoded pixels, and a block of repeated small tiles, sit in mutable
 * caches, so the const painting methods do change the object.
 */
#include "layout/WLBack.h"

#include <algorithm>

#include "engine/WLStyleTypes.h"
#include "platform/WLGraphicClasses.h"
#include "platform/WLCanvas.h"

namespace {

// Division rounded down, where C++ rounds toward zero. A pixel just left of the tile origin
// belongs to tile -1: FloorDiv(-1, 64) has q = 0, a remainder and differing signs, so it gives -1.
// b must not be 0.
int FloorDiv(int a, int b) {
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

TWLPalette MakeWebPalette() {
  static constexpr int kLevels[6] = {0, 51, 102, 153, 204, 255};
  TWLPalette p;
  p.Colors.reserve(216);
  // Blue varies fastest, so a colour's index is 36 * red level + 6 * green level + blue level:
  // (51, 0, 102) is entry 36 + 0 + 2 = 38.
  for (int r : kLevels)
    for (int g : kLevels)
      for (int b : kLevels) p.Colors.push_back(RGBColor(r, g, b));
  return p;
}

int BackgroundStyleToItemBackStyle(TBackgroundStyle Style) {
  switch (Style) {
    case bsNoBitmap: return 0;
    case bsStretched: return 1;
    case bsCentered: return 2;
    // Both tiled styles share number 3, and the way back gives bsTiled, so a round trip loses the
    // scrolling.
    case bsTiled:
    case bsTiledAndScrolled: return 3;
  }
  return 0;
}

TBackgroundStyle ItemBackStyleToBackgroundStyle(int ItemBackStyle) {
  switch (ItemBackStyle) {
    case 1: return bsStretched;
    case 2: return bsCentered;
    case 3: return bsTiled;
    default: return bsNoBitmap;
  }
}

TWLBackground::TWLBackground(bool CreateBitmap) {
  if (CreateBitmap) Image = CreateGraphic("TBitmap");
}

TWLBackground::~TWLBackground() = default;

bool TWLBackground::IsFixed() const {
  return Image && !Image->Empty() && Style != bsNoBitmap && Style != bsTiledAndScrolled;
}

// Not the opposite of HasPicture: with bsStretched and no picture both return false.
bool TWLBackground::IsEmpty() const { return Style == bsNoBitmap && (!Image || Image->Empty()); }

bool TWLBackground::HasPicture() const { return Style != bsNoBitmap && Image && !Image->Empty(); }

void TWLBackground::SetPicture(const TWLGraphic* Picture, TWLPaletteAction Action, const TWLPalette* Palette) {
  // Also true when both are null. The palette copy is then left as it was.
  if (Picture == Image.get()) return;
  PaletteCopy.reset();
  Image = Picture ? Picture->Clone() : nullptr;
  UpdatePaletteCopy(Action, Palette);
}

void TWLBackground::SetPicture(std::unique_ptr<TWLGraphic> Picture, TWLPaletteAction Action,
                               const TWLPalette* Palette) {
  if (Picture && Picture.get() == Image.get()) {
    // Already ours: the caller's second owner must not free it.
    (void)Picture.release();
    return;
  }
  PaletteCopy.reset();
  Image = std::move(Picture);
  UpdatePaletteCopy(Action, Palette);
}

// Our pictures carry no palette of their own, so a copy for the palette is a plain copy; it
// exists only so that drawing on a palette-based display never touches the original. The
// extended mode turns a JPEG picture into a bitmap copy.
void TWLBackground::UpdatePaletteCopy(TWLPaletteAction Action, const TWLPalette* Palette) {
  PaletteCopy.reset();
  // Without a palette or a usable picture no copy is kept, and Shown falls back to Image.
  if (!Palette || !Image || Image->Empty()) return;
  if (Action == wlpaCreateCopiesEx && Image->ClassName() == "TJPEGImage") {
    TWLRasterImage pixels;
    auto bitmap = std::make_unique<TBitmap>();
    if (Image->Decode(pixels) && bitmap->AssignPixels(pixels)) {
      PaletteCopy = std::move(bitmap);
      return;
    }
  }
  // The extended mode also gets here for pictures that are not JPEG and for a JPEG whose pixels
  // could not be decoded or assigned.
  if (Action == wlpaCreateCopies || Action == wlpaCreateCopiesEx) PaletteCopy = Image->Clone();
}

const TWLGraphic* TWLBackground::Shown() const { return PaletteCopy ? PaletteCopy.get() : Image.get(); }

const TWLRasterImage* TWLBackground::Pixels() const {
  const TWLGraphic* g = Shown();
  if (!g) return nullptr;
  // The address alone is not enough, because a new picture may be allocated where the old one was.
  // A failed decode is remembered too, so it is not tried again on every paint.
  if (!FCacheValid || FCachedFor != g || FCachedId != g->ContentId()) {
    FCachedFor = g;
    FCachedId = g->ContentId();
    FCacheValid = true;
    FCache = TWLRasterImage();
    FCacheDecoded = PrepareGraphicImage(*g, FCache);
    FCacheHasAlpha = false;
    if (FCacheDecoded)
      for (uint32_t px : FCache.Pixels)
        if ((px >> 24) != 0xFF) {
          FCacheHasAlpha = true;
          break;
        }
  }
  return FCacheDecoded ? &FCache : nullptr;
}

bool TWLBackground::ShowsTransparent() const {
  const TWLGraphic* g = Shown();
  if (!g) return false;
  if (g->Transparent) return true;
  // Called for its side effect: it brings FCacheHasAlpha up to date for the shown picture before
  // the flag is read.
  Pixels();
  return FCacheDecoded && FCacheHasAlpha;
}

const TWLRasterImage* TWLBackground::TileBlock(const TWLRasterImage& Tile, int KX, int KY) const {
  // Place passes the address of FCache, which is the same for every picture, so the content id is
  // what tells one tile from the next.
  if (FBlockFor == &Tile && FBlockId == FCachedId && FBlockKX == KX && FBlockKY == KY) return &FBlock;
  // 64-bit sizes keep the products from overflowing before the limit is checked. A 4 x 20000 tile
  // repeated 16 x 1 makes 1,280,000 pixels, above the limit of 1,048,576, so it gets no block.
  const int64_t w = int64_t(Tile.Width) * KX, h = int64_t(Tile.Height) * KY;
  if (Tile.Width <= 0 || Tile.Height <= 0 || w * h > kMaxBlockPixels ||
      Tile.Pixels.size() != size_t(Tile.Width) * size_t(Tile.Height))
    return nullptr;
  FBlock.Width = int(w);
  FBlock.Height = int(h);
  FBlock.Pixels.resize(size_t(w * h));
  for (int64_t y = 0; y < h; ++y)
    for (int64_t x = 0; x < w; ++x)
      FBlock.Pixels[size_t(y * w + x)] = Tile.Pixels[size_t((y % Tile.Height) * Tile.Width + x % Tile.Width)];
  FBlockFor = &Tile;
  FBlockId = FCachedId;
  FBlockKX = KX;
  FBlockKY = KY;
  return &FBlock;
}

// Prefers the cached pixels, which saves decoding for each tile; a picture that does not decode
// draws itself.
void TWLBackground::DrawPicture(TWLCanvas& Canvas, const TRect& Dest) const {
  if (const TWLRasterImage* px = Pixels())
    Canvas.StretchDrawImage(Dest, *px);
  else if (const TWLGraphic* g = Shown())
    Canvas.StretchDraw(Dest, *g);
}

// Rect: the part to cover; Area: the area the picture is placed in. Both in canvas coordinates.
void TWLBackground::Place(TWLCanvas& Canvas, const TRect& Rect, const TRect& Area, int TileW, int TileH,
                          int TileOrgX, int TileOrgY) const {
  // The sizes are divisors below, so zero must not get past here.
  if (TileW <= 0 || TileH <= 0) return;
  switch (Style) {
    case bsNoBitmap: break;
    case bsStretched: DrawPicture(Canvas, Area); break;
    case bsCentered: {
      // A picture larger than the area gets a negative offset: width 140 in an area of 100 starts
      // 20 to the left, and the caller's clip cuts both sides evenly.
      int x = Area.Left + (Area.Width() - TileW) / 2;
      int y = Area.Top + (Area.Height() - TileH) / 2;
      TRect dest = Bounds(x, y, TileW, TileH);
      if (!(dest.Right <= Rect.Left || dest.Left >= Rect.Right || dest.Bottom <= Rect.Top || dest.Top >= Rect.Bottom))
        DrawPicture(Canvas, dest);
      break;
    }
    case bsTiled:
    case bsTiledAndScrolled: {
      // A tiny picture is drawn as a block of copies, so that a 1 x 1 tile does not cost a draw
      // call per pixel of the window. The block keeps the grid: it starts on a tile boundary.
      const TWLRasterImage* block = nullptr;
      int kx = 1, ky = 1;
      if (const TWLRasterImage* px = Pixels(); px && (TileW < kSmallTile || TileH < kSmallTile)) {
        // Rounded up to reach kMinTile: a 3 x 100 tile gives kx = 66 / 3 = 22 and ky = 163 / 100 =
        // 1, a block of 66 x 100. TileW and TileH may be scaled for printing; the block holds
        // unscaled pixels and is stretched to fit.
        kx = (kMinTile + TileW - 1) / TileW;
        ky = (kMinTile + TileH - 1) / TileH;
        block = TileBlock(*px, kx, ky);
        // Back to single tiles, so that the grid step below matches what is drawn.
        if (!block) kx = ky = 1;
      }
      const int bw = TileW * kx, bh = TileH * ky;
      // Right and Bottom are exclusive, hence the -1. With Rect from 0 to 200, origin -10 and step
      // 64, i runs from 0 to 3 and the tiles start at -10, 54, 118 and 182.
      int i0 = FloorDiv(Rect.Left - TileOrgX, bw), i1 = FloorDiv(Rect.Right - 1 - TileOrgX, bw);
      int j0 = FloorDiv(Rect.Top - TileOrgY, bh), j1 = FloorDiv(Rect.Bottom - 1 - TileOrgY, bh);
      for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
          TRect dest = Bounds(TileOrgX + i * bw, TileOrgY + j * bh, bw, bh);
          if (block)
            Canvas.StretchDrawImage(dest, *block);
          else
            DrawPicture(Canvas, dest);
        }
      break;
    }
  }
}

void TWLBackground::Paint(TWLCanvas& Canvas, const TRect& Rect, bool Clip, TColor Color, int ClientWidth,
                          int ClientHeight, int ScrollY, int ScrollX) const {
  if (Rect.IsEmpty()) return;
  // dx, dy take client coordinates to canvas coordinates.
  int dx = Clip ? -Rect.Left : 0, dy = Clip ? -Rect.Top : 0;
  TRect target = Bounds(Rect.Left + dx, Rect.Top + dy, Rect.Width(), Rect.Height());
  const TWLGraphic* g = Shown();
  bool picture = g && !g->Empty();
  Canvas.SaveClip();
  Canvas.IntersectClipRect(target);
  // An opaque stretched or tiled picture hides the colour, so the fill is skipped. A centred one
  // may leave a border and a transparent one shows what lies under it.
  if (Color != clNone && (!picture || ShowsTransparent() || Style == bsNoBitmap || Style == bsCentered)) {
    TWLBrush brush = Canvas.GetBrush();
    Canvas.SetBrush(TWLBrush{Color, bsSolid});
    Canvas.FillRect(target);
    Canvas.SetBrush(brush);
  }
  if (picture && Style != bsNoBitmap) {
    TRect area = Bounds(dx, dy, ClientWidth, ClientHeight);
    int orgX = dx, orgY = dy;
    // Only the grid origin moves with the document: ScrollY = 30 puts the top of a tile row at
    // client y = -30.
    if (Style == bsTiledAndScrolled) {
      orgX -= ScrollX;
      orgY -= ScrollY;
    }
    Place(Canvas, target, area, g->Width(), g->Height(), orgX, orgY);
  }
  Canvas.RestoreClip();
}

void TWLBackground::Print(TWLCanvas& Canvas, const TRect& Rect, const TRect& FullRect, TColor Color,
                          const TWLScaleRecord& Scale) const {
  if (Rect.IsEmpty()) return;
  const TWLGraphic* g = Shown();
  bool picture = g && !g->Empty();
  Canvas.SaveClip();
  Canvas.IntersectClipRect(Rect);
  // A transparent picture over no colour is drawn straight over what the page already shows;
  // the surfaces blend alpha, so no work bitmap of the area behind is needed.
  if (Color != clNone && (!picture || ShowsTransparent() || Style == bsNoBitmap || Style == bsCentered)) {
    TWLBrush brush = Canvas.GetBrush();
    Canvas.SetBrush(TWLBrush{Color, bsSolid});
    Canvas.FillRect(Rect);
    Canvas.SetBrush(brush);
  }
  // Tiles count from the corner of FullRect, not of Rect, so parts printed separately line up.
  // There is no scroll position here, and both tiled styles print alike.
  if (picture && Style != bsNoBitmap)
    Place(Canvas, Rect, FullRect, Scale.ScaleX(g->Width()), Scale.ScaleY(g->Height()), FullRect.Left, FullRect.Top);
  Canvas.RestoreClip();
}
