/*
 * Loads, builds and decodes Windows bitmaps, keeping each as the bytes of a complete bitmap file
 * plus its width, height and bit count. Packed DIBs, device-dependent bits and raster images are
 * first turned into such a file and then go through LoadFromBytes, the one place that checks and
 * stores a picture. Every load starts with Clear, so a failed one leaves the bitmap empty. Decode
 * and DIBBytes parse the stored bytes again with the same ParseBitmapFile, so they find the pixels
 * where the load found them.
 */
#include <algorithm>
#include <climits>

#include "platform/WLGraphicClasses.h"
#include "platform/WLGraphicDib.h"

using namespace wlgraphic;

namespace {

constexpr size_t kFileHeader = 14;

// Where the pixel data of a bitmap file starts. bfOffBits is trusted when it points past the
// header and inside the file; otherwise the bits follow the header and tables directly.
bool ParseBitmapFile(std::string_view bytes, TDibInfo& info, size_t& bitsStart, bool& offsetMissing) {
  // The 12 extra bytes are the size of the smallest DIB header, and cover the reads of the offset
  // and the header size below.
  if (bytes.size() < kFileHeader + 12 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const std::string_view dib = bytes.substr(kFileHeader);
  const uint32_t off = U32(bytes, 10);
  const uint32_t hs = U32(dib, 0);
  // Bounding hs by the DIB's length comes before the addition, so a huge header size cannot wrap
  // the sum where size_t has 32 bits.
  const bool offValid = hs <= dib.size() && off >= kFileHeader + hs && off <= bytes.size();
  if (!ParseDibHeader(dib, offValid ? off - kFileHeader : dib.size(), info)) return false;
  // Only a zero offset counts as missing; another unusable offset is bypassed for bitsStart but
  // not reported to the caller.
  offsetMissing = off == 0;
  bitsStart = offValid ? off : kFileHeader + info.BitsOffset;
  return bitsStart <= bytes.size();
}

// The standard 16 VGA colours, for 4-bit device-dependent bitmaps.
constexpr uint32_t kVga16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

void PutInfoHeader(std::string& s, int width, int height, int bitCount, uint32_t compression, uint32_t imageSize,
                   uint32_t colors) {
  // The fields add up to the 40 bytes announced here: nine of 4 bytes and two of 2 bytes.
  Put32(s, 40);
  Put32(s, static_cast<uint32_t>(width));
  Put32(s, static_cast<uint32_t>(height));
  Put16(s, 1);
  Put16(s, static_cast<uint32_t>(bitCount));
  Put32(s, compression);
  Put32(s, imageSize);
  Put32(s, 3780);  // 96 dpi
  Put32(s, 3780);
  Put32(s, colors);
  Put32(s, 0);
}

// The sign tests run before the casts to size_t, and the pixel count must match exactly because
// AssignPixels indexes the rows without further checks.
bool ValidRaster(const TWLRasterImage& image) {
  return image.Width > 0 && image.Height > 0 &&
         static_cast<int64_t>(image.Width) * image.Height <= kMaxDecodedPixels &&
         image.Pixels.size() == static_cast<size_t>(image.Width) * image.Height;
}

}  // namespace

void TBitmap::Clear() {
  bytes_.clear();
  width_ = height_ = bitCount_ = 0;
  NewContent();
}

bool TBitmap::LoadFromBytes(std::string_view bytes) {
  // This empties bytes_ before the input is parsed, so the argument must not be a view of this
  // bitmap's own bytes.
  Clear();
  TDibInfo info;
  size_t bitsStart = 0;
  bool offsetMissing = false;
  if (!ParseBitmapFile(bytes, info, bitsStart, offsetMissing)) return false;
  // The pixel data is checked before anything is stored, so width_, height_ and bitCount_ never
  // describe a rejected picture.
  if (!CheckDibBits(info, bytes.substr(bitsStart))) return false;
  bytes_.assign(bytes);
  // A file header made up around a packed DIB (RTF \dibitmap) may leave the size and offset
  // zero; fill them in so that the saved file is a proper bitmap file.
  if (offsetMissing) {
    std::string fixed;
    Put32(fixed, static_cast<uint32_t>(std::min<uint64_t>(bytes_.size(), UINT32_MAX)));
    Put32(fixed, 0);
    Put32(fixed, static_cast<uint32_t>(bitsStart));
    // Replaces bytes 2 to 13: file size, reserved field and pixel offset. The leading "BM" stays.
    bytes_.replace(2, 12, fixed);
  }
  width_ = info.Width;
  height_ = info.Height;
  bitCount_ = info.BitCount;
  return true;
}

bool TBitmap::Decode(TWLRasterImage& out, int64_t maxPixels) const {
  out = TWLRasterImage();
  TDibInfo info;
  size_t bitsStart = 0;
  bool offsetMissing = false;
  // An empty bitmap fails here on its length, leaving out as the blank image set above.
  if (!ParseBitmapFile(bytes_, info, bitsStart, offsetMissing)) return false;
  return DecodeDibBits(info, std::string_view(bytes_).substr(bitsStart), out, maxPixels);
}

bool TBitmap::LoadFromDIB(std::string_view dib) {
  Clear();
  TDibInfo info;
  // A packed DIB carries no pixel offset, so BitsOffset comes from the header alone and must lie
  // within the data before MakeBitmapFile uses it.
  if (!ParseDibHeader(dib, dib.size(), info) || info.BitsOffset > dib.size()) return false;
  return LoadFromBytes(MakeBitmapFile(dib, info.BitsOffset));
}

std::string TBitmap::DIBBytes() const {
  TDibInfo info;
  size_t bitsStart = 0;
  bool offsetMissing = false;
  if (bytes_.empty() || !ParseBitmapFile(bytes_, info, bitsStart, offsetMissing)) return std::string();
  // In a packed DIB the bits follow the tables directly, whatever gap the file had.
  std::string dib = bytes_.substr(kFileHeader, std::min(info.BitsOffset, bitsStart - kFileHeader));
  // Pads with zeros when the file's pixels began before BitsOffset. With a gap instead, say
  // BitsOffset 1064 and bitsStart 1100, the copy took 1064 bytes after the file header and the 22
  // gap bytes are left out.
  dib.resize(info.BitsOffset, '\0');
  dib.append(bytes_, bitsStart, std::string::npos);
  return dib;
}

int TBitmap::WidthBytes() const {
  return bytes_.empty() ? 0 : static_cast<int>(std::min<int64_t>(DibStride(width_, bitCount_), INT_MAX));
}

bool TBitmap::LoadFromDDB(int width, int height, int planes, int bitsPerPixel, int widthBytes, std::string_view bits) {
  Clear();
  const int bpp = bitsPerPixel;
  if (width <= 0 || height <= 0 || planes != 1) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (static_cast<int64_t>(width) * height > kMaxDecodedPixels) return false;
  const int64_t minRow = (static_cast<int64_t>(width) * bpp + 7) / 8;
  // Device bitmap rows are padded to 16 bits, which is assumed when widthBytes is not positive: 10
  // pixels at 1 bit need minRow = 2 bytes and take ((10 + 15) / 16) * 2 = 2.
  int64_t srcStride = widthBytes > 0 ? widthBytes : ((static_cast<int64_t>(width) * bpp + 15) / 16) * 2;
  // Rows must hold all their pixels, and the last row must be complete too, because the copy below
  // takes minRow bytes from each.
  if (srcStride < minRow || srcStride * height > static_cast<int64_t>(bits.size())) return false;

  const int64_t dstStride = DibStride(width, bpp);
  const int colors = bpp <= 8 ? 1 << bpp : 0;
  std::string dib;
  dib.reserve(static_cast<size_t>(40 + 4 * colors + dstStride * height));
  PutInfoHeader(dib, width, height, bpp, kBiRgb, static_cast<uint32_t>(dstStride * height), colors);
  for (int k = 0; k < colors; ++k) {
    // 8-bit pixels get a palette of 3 red, 3 green and 2 blue bits scaled to 0..255: k = 0x49 has
    // the parts 2, 2 and 1, which give 72, 72 and 85.
    uint32_t rgb;  // 0xRRGGBB
    if (bpp == 1) rgb = k ? 0xFFFFFF : 0;
    else if (bpp == 4) rgb = kVga16[k];
    else rgb = ((k >> 5) * 255 / 7) << 16 | (((k >> 2) & 7) * 255 / 7) << 8 | ((k & 3) * 255 / 3);
    Put32(dib, rgb);
  }
  const size_t tables = dib.size();
  // Device bitmaps run top-down; the DIB is written bottom-up.
  for (int y = height - 1; y >= 0; --y) {
    // Copies the pixel bytes without the source padding; the next line pads with zeros to the
    // DIB's own stride.
    dib.append(bits.substr(static_cast<size_t>(y * srcStride), static_cast<size_t>(minRow)));
    dib.append(static_cast<size_t>(dstStride - minRow), '\0');
  }
  return LoadFromBytes(MakeBitmapFile(dib, tables));
}

bool TBitmap::AssignPixels(const TWLRasterImage& image, int bitsPerPixel) {
  Clear();
  if (!ValidRaster(image) || (bitsPerPixel != 24 && bitsPerPixel != 32)) return false;
  const int w = image.Width, h = image.Height;
  const int64_t stride = DibStride(w, bitsPerPixel);
  std::string dib;
  if (bitsPerPixel == 24) {
    // The 24-bit form has no room for alpha, so it is dropped.
    PutInfoHeader(dib, w, h, 24, kBiRgb, static_cast<uint32_t>(stride * h), 0);
  } else {
    // BITMAPV5HEADER with an explicit alpha mask, so that readers keep the alpha channel.
    Put32(dib, 124);
    Put32(dib, static_cast<uint32_t>(w));
    Put32(dib, static_cast<uint32_t>(h));
    Put16(dib, 1);
    Put16(dib, 32);
    Put32(dib, kBiBitfields);
    Put32(dib, static_cast<uint32_t>(stride * h));
    Put32(dib, 3780);
    Put32(dib, 3780);
    Put32(dib, 0);
    Put32(dib, 0);
    // Masks for red, green, blue and alpha; they must agree with the byte order the pixel loop
    // writes.
    Put32(dib, 0x00FF0000);
    Put32(dib, 0x0000FF00);
    Put32(dib, 0x000000FF);
    Put32(dib, 0xFF000000);
    Put32(dib, 0x73524742);  // LCS_sRGB
    dib.append(36 + 12, '\0');  // endpoints, gamma
    Put32(dib, 4);              // LCS_GM_IMAGES
    Put32(dib, 0);
    Put32(dib, 0);
    Put32(dib, 0);
  }
  const size_t tables = dib.size();
  dib.reserve(tables + static_cast<size_t>(stride * h));
  for (int y = h - 1; y >= 0; --y) {
    const uint32_t* row = image.Pixels.data() + static_cast<size_t>(y) * w;
    size_t start = dib.size();
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      // Pixels are 0xAARRGGBB and go out lowest byte first: 0x80FF0000 becomes 00 00 FF, then 80
      // at 32 bits.
      dib += static_cast<char>(p & 0xFF);
      dib += static_cast<char>((p >> 8) & 0xFF);
      dib += static_cast<char>((p >> 16) & 0xFF);
      if (bitsPerPixel == 32) dib += static_cast<char>(p >> 24);
    }
    // Three pixels at 24 bits fill 9 bytes of a 12-byte row, so 3 zeros follow; 32-bit rows need
    // none.
    dib.append(static_cast<size_t>(stride) - (dib.size() - start), '\0');
  }
  return LoadFromBytes(MakeBitmapFile(dib, tables));
}
