// Pictures held by documents: the exact original bytes, a natural size read from the headers,
// and decoding into pixels for display. The concrete classes are in WLGraphicClasses.h.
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

// How the transparent colour of a bitmap is chosen: the bottom-left pixel, or a fixed colour.
enum TWLTransparentMode { tmAuto, tmFixed };

class TWLGraphic {
public:
  TWLGraphic();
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
  // File extension without the dot for files of this kind ("bmp", "jpg", ...); empty if none.
  virtual std::string DefaultExtension() const { return std::string(); }

  // Transparency as bitmaps have it: off, or one colour (clDefault = the bottom-left pixel).
  bool Transparent = false;
  TColor TransparentColor = clDefault;

  TWLTransparentMode GetTransparentMode() const { return TransparentColor == clDefault ? tmAuto : tmFixed; }
  // Auto sets TransparentColor to clDefault; fixed keeps a fixed colour, or fixes the colour
  // the automatic mode would pick.
  void SetTransparentMode(TWLTransparentMode mode);
  // The colour that is transparent: TransparentColor resolved (system colours too), or for the
  // automatic mode the bottom-left pixel; clNone when there is no picture to look at.
  TColor GetEffectiveTransparentColor() const;
  // Decode, then, when Transparent is set, every pixel of the transparent colour gets alpha 0.
  bool DecodeForDisplay(TWLRasterImage& out, int64_t maxPixels = kMaxDecodedPixels) const;

  // Changes whenever the picture takes new content; copies share it. Lets drawing code cache
  // decoded pixels safely.
  uint64_t ContentId() const { return contentId_; }

protected:
  TWLGraphic(const TWLGraphic&) = default;
  TWLGraphic& operator=(const TWLGraphic&) = default;
  void NewContent();

private:
  uint64_t contentId_;
};

// Sets alpha 0 on every pixel whose colour is `color` (an RGB TColor).
void MakeColorTransparent(TWLRasterImage& image, TColor color);

// ---- class-name registry -----------------------------------------------------------------
// Picture classes are registered by an explicit call at start-up (RegisterStandardGraphicClasses
// from main and the test mains); readers create pictures by the class name stored in the file.

using TWLGraphicFactory = std::unique_ptr<TWLGraphic> (*)();
// True when the bytes look like a file of the class (magic numbers only).
using TWLGraphicDetector = bool (*)(std::string_view bytes);

// Registers or replaces a class. A class without a detector is never chosen by detection.
void RegisterGraphicClass(const std::string& name, TWLGraphicFactory factory, TWLGraphicDetector detector = nullptr);
bool UnregisterGraphicClass(std::string_view name);
bool IsGraphicClassRegistered(std::string_view name);
// nullptr for an unknown name.
std::unique_ptr<TWLGraphic> CreateGraphic(std::string_view name);
// In the order of registration.
std::vector<std::string> GraphicClassNames();
// The registered class whose magic number the bytes carry; empty when none does.
std::string DetectGraphicClass(std::string_view bytes);
// Detects, creates and loads; nullptr when no registered class takes the bytes.
std::unique_ptr<TWLGraphic> LoadGraphicFromBytes(std::string_view bytes);
// TBitmap, TJPEGImage, TIcon, TMetafile, TPNGObject. Calling it again changes nothing.
void RegisterStandardGraphicClasses();
