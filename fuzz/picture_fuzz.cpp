// libFuzzer harness for the picture readers: every class, detection, packed and device bitmaps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/WLGraphicClasses.h"

namespace {

// Small enough to keep each run fast; the limit check itself is what matters.
constexpr int64_t kFuzzPixels = 1 << 22;

void Exercise(TWLGraphic& g, std::string_view bytes) {
  // Refusing the input is a valid outcome; the checks below apply only to pictures that loaded.
  if (!g.LoadFromBytes(bytes)) return;
  (void)g.Width();
  (void)g.Height();
  std::unique_ptr<TWLGraphic> copy = g.Clone();
  if (copy->SaveToBytes().empty()) __builtin_trap();
  TWLRasterImage img;
  g.Transparent = true;
  // A refused decode is fine, but a successful one must fill exactly Width times Height pixels.
  // The product is taken in size_t so that it cannot overflow int.
  if (g.DecodeForDisplay(img, kFuzzPixels) &&
      img.Pixels.size() != static_cast<size_t>(img.Width) * static_cast<size_t>(img.Height))
    __builtin_trap();
  if (auto* bmp = dynamic_cast<TBitmap*>(&g)) {
    TBitmap again;
    if (!again.LoadFromDIB(bmp->DIBBytes())) __builtin_trap();  // a loaded bitmap's DIB loads
  } else if (auto* mf = dynamic_cast<TMetafile*>(&g)) {
    if (std::unique_ptr<TBitmap> b = mf->ExtractSingleBitmap()) (void)b->Decode(img, kFuzzPixels);
  } else if (auto* icon = dynamic_cast<TIcon*>(&g)) {
    for (size_t k = 0; k < icon->Entries().size(); ++k) (void)icon->DecodeEntry(k, img, kFuzzPixels);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The comma expression runs the registration once, on the first input.
  static bool registered = (RegisterStandardGraphicClasses(), true);
  (void)registered;
  if (size < 1) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The first byte picks the reader: 14 % 9 is 5, which goes to detection.
  switch (data[0] % 9) {
    case 0: { TBitmap g; Exercise(g, bytes); break; }
    case 1: { TJPEGImage g; Exercise(g, bytes); break; }
    case 2: { TPNGObject g; Exercise(g, bytes); break; }
    case 3: { TIcon g; Exercise(g, bytes); break; }
    case 4: { TMetafile g; Exercise(g, bytes); break; }
    case 5: {
      // The saved bytes are a temporary that lives until the call ends, long enough for the view
      // Exercise receives.
      if (std::unique_ptr<TWLGraphic> g = LoadGraphicFromBytes(bytes)) Exercise(*g, g->SaveToBytes());
      break;
    }
    case 6: {
      TBitmap g;
      if (g.LoadFromDIB(bytes)) Exercise(g, g.SaveToBytes());
      break;
    }
    case 7: {
      // Six bytes are used as parameters, so substr(6) stays in range and may be empty. Width and
      // height are low byte first: 2, 1 gives 258.
      if (bytes.size() < 6) break;
      const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
      TBitmap g;
      if (g.LoadFromDDB(p[0] | (p[1] << 8), p[2] | (p[3] << 8), 1, p[4] % 33, p[5], bytes.substr(6)))
        Exercise(g, g.SaveToBytes());
      break;
    }
    case 8: {
      TMetafile g;
      // A metafile that loads is saved and then read back into the same object by Exercise.
      if (g.LoadFromWMF(bytes, 2540, 2540)) Exercise(g, g.SaveToBytes());
      break;
    }
  }
  return 0;
}
