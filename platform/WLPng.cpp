/*
 * Keeps a PNG in its compressed form and turns it into pixels only on request. LoadFromBytes
 * checks the header and stores the bytes with the size read from it, and Decode later hands those
 * bytes to libpng. AssignPixels goes the other way: it encodes a raster and feeds the result to
 * LoadFromBytes, so both ways in fill the same fields. Both drop the old content first, so a
 * refused input leaves the object empty.
 */
#include <png.h>

#include "platform/WLGraphicClasses.h"
#include "platform/WLGraphicDib.h"

using namespace wlgraphic;

namespace {

// Signature, then IHDR as the first chunk: width, height, depth and colour type.
bool ReadPngHeader(std::string_view d, int& width, int& height) {
  // 33 bytes are the 8-byte signature plus the whole IHDR chunk: 4 length, 4 type, 13 data and 4
  // checksum. With that many present, the fixed offsets below stay inside the data.
  if (!IsPngSignature(d) || d.size() < 33) return false;
  if (U32BE(d, 8) != 13 || d.substr(12, 4) != "IHDR") return false;
  const uint32_t w = U32BE(d, 16), h = U32BE(d, 20);
  const int depth = U8(d, 24), type = U8(d, 25);
  // PNG limits a side to 2^31 - 1, which also keeps the casts to int below positive.
  if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
  bool depthOk;
  switch (type) {
    case 0: depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 3: depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 2: case 4: case 6: depthOk = depth == 8 || depth == 16; break;
    default: depthOk = false;
  }
  if (!depthOk) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

bool TPNGObject::LoadFromBytes(std::string_view bytes) {
  bytes_.clear();
  width_ = height_ = 0;
  NewContent();
  int w = 0, h = 0;
  if (!ReadPngHeader(bytes, w, h)) return false;
  bytes_.assign(bytes);
  width_ = w;
  height_ = h;
  return true;
}

bool TPNGObject::Decode(TWLRasterImage& out, int64_t maxPixels) const {
  out = TWLRasterImage();
  // Uses the stored header size, so an oversized picture is refused before libpng is started. The
  // product is taken in 64 bits, as two large int sides would overflow.
  if (bytes_.empty() || static_cast<int64_t>(width_) * height_ > maxPixels) return false;
  // The simplified API keeps libpng's error jumps inside the library.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes_.data(), bytes_.size())) return false;
  // The buffer below is sized from libpng's own figures, so these are held to the limit as well.
  if (static_cast<int64_t>(image.width) * image.height > maxPixels) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;  // BGRA bytes are 0xAARRGGBB words, alpha not premultiplied
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out.Width = static_cast<int>(image.width);
  out.Height = static_cast<int>(image.height);
  out.Pixels = std::move(pixels);
  return true;
}

bool TPNGObject::AssignPixels(const TWLRasterImage& image) {
  bytes_.clear();
  width_ = height_ = 0;
  NewContent();
  // The pixel count must match exactly, because libpng is given only a pointer and reads Width *
  // Height words from it.
  if (image.Width <= 0 || image.Height <= 0 || static_cast<int64_t>(image.Width) * image.Height > kMaxDecodedPixels ||
      image.Pixels.size() != static_cast<size_t>(image.Width) * image.Height)
    return false;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.Width);
  png.height = static_cast<png_uint_32>(image.Height);
  png.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // With a null buffer this call only works out the size; the second one writes the file into a
  // string of that length.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.Pixels.data(), 0, nullptr)) return false;
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.Pixels.data(), 0, nullptr)) return false;
  bytes.resize(size);
  return LoadFromBytes(bytes);
}
