/*
 * Implements the behaviour shared by picture classes and the table that maps class names to
 * factories and detectors. Loading unknown bytes runs the detectors in registration order, creates
 * the class of the first match through its factory, then lets the new object parse the bytes. The
 * table is one process-wide list behind a mutex, so classes must be registered before detection
 * can find them. For display, a picture is decoded first and its transparent colour applied to the
 * pixels afterwards.
 */
#include "platform/WLGraphic.h"

#include <atomic>
#include <mutex>

#include "platform/WLGraphicClasses.h"
#include "platform/WLGraphicDib.h"

namespace {

// Atomic, so pictures created on different threads still get distinct ids.
std::atomic<uint64_t> g_nextContentId{1};

// Gives 0x00RRGGBB, the pixel layout without alpha: red 255, green 128, blue 0 becomes 0xFF8000.
uint32_t ToArgbRgb(TColor rgb) {
  return (static_cast<uint32_t>(GetRValue(rgb)) << 16) | (static_cast<uint32_t>(GetGValue(rgb)) << 8) |
         static_cast<uint32_t>(GetBValue(rgb));
}

// Rows run top first, so the bottom-left pixel starts the last row: index 3 in a 3 by 2 image. Its
// alpha is dropped.
TColor BottomLeftColor(const TWLRasterImage& image) {
  if (image.Width <= 0 || image.Height <= 0) return clNone;
  uint32_t p = image.Pixels[static_cast<size_t>(image.Height - 1) * image.Width];
  return RGBColor((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

struct TClassEntry {
  std::string Name;
  TWLGraphicFactory Factory;
  TWLGraphicDetector Detector;
};

struct TRegistry {
  std::mutex Mutex;
  std::vector<TClassEntry> Classes;
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

bool IsBitmapFile(std::string_view b) { return b.size() >= 2 && b[0] == 'B' && b[1] == 'M'; }
bool IsJpegFile(std::string_view b) { return b.size() >= 3 && b.substr(0, 3) == "\xFF\xD8\xFF"; }
bool IsPngFile(std::string_view b) { return wlgraphic::IsPngSignature(b); }
// The explicit length 4 is needed because the signature starts with a zero byte, which would
// otherwise end the literal at once.
bool IsIconFile(std::string_view b) { return b.size() >= 6 && b.substr(0, 4) == std::string_view("\0\0\1\0", 4); }
bool IsMetafile(std::string_view b) {
  using namespace wlgraphic;
  if (b.size() >= 4 && U32(b, 0) == 0x9AC6CDD7u) return true;                             // placeable WMF
  if (b.size() >= 44 && U32(b, 0) == 1 && U32(b, 40) == 0x464D4520u) return true;         // EMF
  return b.size() >= 18 && (U16(b, 0) == 1 || U16(b, 0) == 2) && U16(b, 2) == 9 &&      // plain WMF
         (U16(b, 4) == 0x0100 || U16(b, 4) == 0x0300);
}

template <class T>
std::unique_ptr<TWLGraphic> Make() {
  return std::make_unique<T>();
}

}  // namespace

TWLGraphic::TWLGraphic() : contentId_(g_nextContentId.fetch_add(1)) {}

void TWLGraphic::NewContent() { contentId_ = g_nextContentId.fetch_add(1); }

void TWLGraphic::SetTransparentMode(TWLTransparentMode mode) {
  if (mode == GetTransparentMode()) return;
  if (mode == tmAuto) {
    TransparentColor = clDefault;
  } else {
    // TransparentColor is still clDefault here, so this decodes the picture to find the colour;
    // white stands in when that fails.
    TColor c = GetEffectiveTransparentColor();
    TransparentColor = c == clNone ? clWhite : c;
  }
}

TColor TWLGraphic::GetEffectiveTransparentColor() const {
  if (TransparentColor != clDefault) return ColorToRGB(TransparentColor);
  TWLRasterImage image;
  if (!Decode(image)) return clNone;
  return BottomLeftColor(image);
}

bool TWLGraphic::DecodeForDisplay(TWLRasterImage& out, int64_t maxPixels) const {
  if (!Decode(out, maxPixels)) return false;
  if (Transparent) {
    // Takes the colour from the pixels just decoded; GetEffectiveTransparentColor would decode a
    // second time and ignore maxPixels.
    TColor c = TransparentColor == clDefault ? BottomLeftColor(out) : ColorToRGB(TransparentColor);
    if (c != clNone) MakeColorTransparent(out, c);
  }
  return true;
}

void MakeColorTransparent(TWLRasterImage& image, TColor color) {
  const uint32_t key = ToArgbRgb(color);
  for (uint32_t& p : image.Pixels)
    if ((p & 0x00FFFFFFu) == key) p &= 0x00FFFFFFu;
}

void RegisterGraphicClass(const std::string& name, TWLGraphicFactory factory, TWLGraphicDetector detector) {
  if (name.empty() || factory == nullptr) throw EWordloomError("Invalid picture class registration");
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.Mutex);
  for (TClassEntry& e : r.Classes)
    if (e.Name == name) {
      // Replacing in place keeps the class's position, and so its priority in detection.
      e.Factory = factory;
      e.Detector = detector;
      return;
    }
  r.Classes.push_back({name, factory, detector});
}

bool UnregisterGraphicClass(std::string_view name) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.Mutex);
  for (auto it = r.Classes.begin(); it != r.Classes.end(); ++it)
    if (it->Name == name) {
      r.Classes.erase(it);
      return true;
    }
  return false;
}

bool IsGraphicClassRegistered(std::string_view name) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.Mutex);
  for (const TClassEntry& e : r.Classes)
    if (e.Name == name) return true;
  return false;
}

std::unique_ptr<TWLGraphic> CreateGraphic(std::string_view name) {
  TWLGraphicFactory factory = nullptr;
  {
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.Mutex);
    for (const TClassEntry& e : r.Classes)
      if (e.Name == name) factory = e.Factory;
  }
  // Called after the lock is released, because the mutex is not recursive and a factory that used
  // the registry would deadlock.
  return factory ? factory() : nullptr;
}

std::vector<std::string> GraphicClassNames() {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.Mutex);
  std::vector<std::string> names;
  for (const TClassEntry& e : r.Classes) names.push_back(e.Name);
  return names;
}

std::string DetectGraphicClass(std::string_view bytes) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.Mutex);
  for (const TClassEntry& e : r.Classes)
    if (e.Detector && e.Detector(bytes)) return e.Name;
  return std::string();
}

std::unique_ptr<TWLGraphic> LoadGraphicFromBytes(std::string_view bytes) {
  std::string name = DetectGraphicClass(bytes);
  if (name.empty()) return nullptr;
  std::unique_ptr<TWLGraphic> g = CreateGraphic(name);
  // The lock is not held between detection and creation, so the class may be gone by now and g
  // null. A failed load does not try the next class.
  if (!g || !g->LoadFromBytes(bytes)) return nullptr;
  return g;
}

void RegisterStandardGraphicClasses() {
  RegisterGraphicClass("TBitmap", &Make<TBitmap>, &IsBitmapFile);
  RegisterGraphicClass("TJPEGImage", &Make<TJPEGImage>, &IsJpegFile);
  RegisterGraphicClass("TIcon", &Make<TIcon>, &IsIconFile);
  RegisterGraphicClass("TMetafile", &Make<TMetafile>, &IsMetafile);
  RegisterGraphicClass("TPNGObject", &Make<TPNGObject>, &IsPngFile);
}
