// libFuzzer harness for pictures shown at a display size: whatever a picture class accepts is
// drawn stretched to a width and height taken from the input (zero, negative, tiny, huge) on
// the deterministic surface and on a bitmap of it, as pictures of a document are painted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/WLGraphicClasses.h"
#include "platform/fixed/WLFixedCanvas.h"

namespace {

int Side(uint8_t code) {
  static const int kSides[] = {0, 1, 2, 3, 7, 16, 33, 100, 640, 4097, 32767, 65536, -1, -640, 2147483647, -2147483647};
  return kSides[code % std::size(kSides)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = (RegisterStandardGraphicClasses(), true);
  (void)registered;
  if (size < 4) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);
  std::unique_ptr<TWLGraphic> g;
  switch (data[0] % 6) {
    case 0: g = std::make_unique<TBitmap>(); break;
    case 1: g = std::make_unique<TJPEGImage>(); break;
    case 2: g = std::make_unique<TPNGObject>(); break;
    case 3: g = std::make_unique<TIcon>(); break;
    case 4: g = std::make_unique<TMetafile>(); break;
    default: g = LoadGraphicFromBytes(bytes); break;
  }
  if (!g || (data[0] % 6 != 5 && !g->LoadFromBytes(bytes))) return 0;
  g->Transparent = (data[1] & 1) != 0;
  const int x = static_cast<int8_t>(data[1]), y = static_cast<int8_t>(data[2]);
  const int w = Side(data[2] >> 4), h = Side(data[3]);
  TWLFixedCanvas canvas;
  canvas.StretchDraw(Rect(x, y, x + w, y + h), *g);
  if (std::unique_ptr<TWLCanvas> bitmap = canvas.CreateBitmapCanvas(1 + (data[3] & 63), 1 + (data[1] & 63))) {
    bitmap->StretchDraw(Rect(x, y, x + w, y + h), *g);
    canvas.DrawBitmap(Rect(0, 0, 64, 64), *bitmap);
  }
  return 0;
}
