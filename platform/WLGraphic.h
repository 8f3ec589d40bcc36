// Pictures held by documents: the exact original bytes, a natural size read from the headers,
// and decoding into pixels for display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WLBase.h"

// Decoded pixels, row-major, top row first, each 0xAARRGGBB (not premultiplied).
struct TWLRasterImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;
};

// Images above this many pixels are refused before anything is allocated.
constexpr int64_t kMaxDecodedPixels = 64LL * 1000 * 1000;

class TWLGraphic {
public:
  virtual ~TWLGraphic() = default;
  // The registered class name ("TBitmap", "TJPEGImage", "TIcon", "TMetafile", "TPNGObject"...).
  virtual std::string ClassName() const = 0;
  virtual std::unique_ptr<TWLGraphic> Clone() const = 0;
  // Takes the bytes of a file of this class; false (and empty) when the header is not valid.
  virtual bool LoadFromBytes(std::string_view bytes) = 0;
  // The exact bytes that were loaded (or encoded), for round trips.
  virtual std::string SaveToBytes() const = 0;
  // Natural size in pixels at screen resolution.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const { return Width() <= 0 || Height() <= 0; }
  // Decodes for display; false when the data is bad or larger than maxPixels.
  virtual bool Decode(TWLRasterImage& out, int64_t maxPixels = kMaxDecodedPixels) const = 0;

  // Transparency as bitmaps have it: off, or one colour (clDefault = the bottom-left pixel).
  bool Transparent = false;
  TColor TransparentColor = clDefault;
};
