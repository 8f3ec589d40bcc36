/*
 * Turns a device-independent bitmap into 32-bit pixels in two stages: ParseDibHeader checks the
 * header and fills a TDibInfo, then CheckDibBits and DecodeDibBits take that TDibInfo together
 * with the pixel data. The caller locates the pixel bytes itself, for a packed DIB through
 * BitsOffset. DecodeDibBits runs CheckDibBits before it allocates, and its row loops rely on that
 * check for their bounds. JPEG and PNG payloads are handed to the picture classes for those
 * formats. MakeBitmapFile works the other way and puts a file header in front of a packed DIB.
 */
#include "platform/WLGraphicDib.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <memory>

#include "platform/WLGraphicClasses.h"

namespace wlgraphic {

namespace {

// Any other size from 16 to 124 is taken by ParseDibHeader as an OS/2 2.x header, whose
// compression numbers above 2 mean something else.
bool IsInfoHeaderSize(uint32_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }

// One channel of a bit-field pixel, scaled to 8 bits.
struct TChannel {
  uint32_t Mask = 0;
  int Shift = 0;
  int Bits = 0;
  // A mask of 0x07E0 gives Shift 5 and Bits 6. A zero mask leaves Bits at 0, for which Get returns
  // 0.
  explicit TChannel(uint32_t mask) : Mask(mask) {
    if (mask == 0) return;
    Shift = std::countr_zero(mask);
    Bits = std::popcount(mask);
  }
  uint32_t Get(uint32_t px) const {
    if (Bits == 0) return 0;
    uint32_t v = (px & Mask) >> Shift;
    // Wide channels keep their top eight bits. Narrower ones are scaled with rounding so that the
    // largest value becomes 255: 16 in a 5-bit channel gives (16 * 255 + 15) / 31 = 132.
    if (Bits >= 8) return v >> (Bits - 8);
    uint32_t max = (1u << Bits) - 1;
    return (v * 255 + max / 2) / max;
  }
};

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// Walks an RLE4/RLE8 stream, calling put(x, rowFromBottom, index) for each pixel inside the
// image. Pixels to the right of a row are clipped (some encoders pad odd rows); a pixel above the
// last row fails the stream. A stream that ends without the end-of-bitmap code is accepted.
template <class Put>
bool WalkRle(const TDibInfo& info, std::string_view d, Put put) {
  const bool rle4 = info.Compression == kBiRle4;
  // 64-bit positions, because runs and deltas can push x and y far beyond the image before the
  // stream ends.
  const int64_t w = info.Width, h = info.Height;
  int64_t x = 0, y = 0;
  size_t i = 0;
  const size_t n = d.size();
  // The right edge is tested before the row, so a clipped pixel cannot fail the stream. x advances
  // even when clipped, which keeps later deltas relative to the true position.
  auto pixel = [&](uint32_t index) -> bool {
    if (x < w) {
      if (y >= h) return false;
      put(static_cast<int>(x), static_cast<int>(y), index);
    }
    ++x;
    return true;
  };
  while (i + 1 < n) {
    const uint32_t count = U8(d, i), value = U8(d, i + 1);
    i += 2;
    if (count > 0) {
      if (x >= w) {  // wholly clipped
        x += count;
        continue;
      }
      for (uint32_t k = 0; k < count; ++k) {
        // An RLE4 run alternates the two nibbles, high one first: count 3 with value 0x3A gives 3,
        // 10, 3.
        uint32_t index = rle4 ? ((k & 1) ? (value & 0x0F) : (value >> 4)) : value;
        if (!pixel(index)) return false;
      }
    } else if (value == 0) {
      // Stepping past the last row is not an error in itself; only a pixel put there fails.
      x = 0;
      ++y;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (i + 1 >= n) return true;
      // A delta moves right and up without calling put for the pixels it jumps over.
      x += U8(d, i);
      y += U8(d, i + 1);
      i += 2;
    } else {
      // Literal runs are padded to an even byte count: five RLE4 pixels take 3 data bytes and
      // occupy 4.
      const size_t dataBytes = rle4 ? (value + 1) / 2 : value;
      const size_t padded = (dataBytes + 1) & ~static_cast<size_t>(1);
      for (uint32_t k = 0; k < value; ++k) {
        size_t at = i + (rle4 ? k / 2 : k);
        // A literal run cut off by the end of the data keeps the pixels already put.
        if (at >= n) return true;
        uint32_t b = U8(d, at);
        uint32_t index = rle4 ? ((k & 1) ? (b & 0x0F) : (b >> 4)) : b;
        if (!pixel(index)) return false;
      }
      i += padded;
    }
  }
  return true;
}

// The width and height in the DIB header play no part here; the embedded picture brings its own,
// and maxPixels is passed on for it to apply.
bool DecodeEmbedded(const TDibInfo& info, std::string_view bits, TWLRasterImage& out, int64_t maxPixels) {
  std::unique_ptr<TWLGraphic> g;
  if (info.Compression == kBiJpeg) g = std::make_unique<TJPEGImage>();
  else g = std::make_unique<TPNGObject>();
  return g->LoadFromBytes(bits) && g->Decode(out, maxPixels);
}

}  // namespace

bool IsPngSignature(std::string_view b) { return b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8); }

int64_t DibStride(int width, int bitCount) {
  // Three pixels of 24 bits are 72 bits, rounded up to three 32-bit units, so 12 bytes. The
  // product is formed in 64 bits because width times depth can exceed an int.
  return ((static_cast<int64_t>(width) * bitCount + 31) / 32) * 4;
}

bool ParseDibHeader(std::string_view dib, size_t tableLimit, TDibInfo& info) {
  info = TDibInfo();
  // After this clamp, staying below tableLimit also means staying inside dib.
  if (tableLimit > dib.size()) tableLimit = dib.size();
  if (dib.size() < 12) return false;
  const uint32_t hs = U32(dib, 0);
  int64_t width, height;
  uint32_t clrUsed = 0;
  size_t entrySize = 4;
  bool os2 = false;
  // Sizes here are unsigned 16-bit values, so such a bitmap is always bottom-up, and its palette
  // entries have three bytes instead of four.
  if (hs == 12) {  // OS/2 1.x core header
    width = U16(dib, 4);
    height = U16(dib, 6);
    info.BitCount = U16(dib, 10);
    entrySize = 3;
  } else if (hs >= 16 && hs <= 124 && hs <= dib.size()) {
    os2 = !IsInfoHeaderSize(hs);
    width = I32(dib, 4);
    height = I32(dib, 8);
    info.BitCount = U16(dib, 14);
    // A header too short to hold a field leaves its default: uncompressed, and zero for the colour
    // count.
    if (hs >= 20) info.Compression = U32(dib, 16);
    if (hs >= 36) clrUsed = U32(dib, 32);
    // OS/2 2.x numbers 3 and 4 are Huffman and RLE24, which nobody writes any more.
    if (os2 && info.Compression > kBiRle4) return false;
  } else {
    return false;
  }
  // INT_MIN is refused because its magnitude does not fit the int Height.
  if (width <= 0 || height == 0 || height == INT_MIN) return false;
  info.TopDown = height < 0;
  info.Width = static_cast<int>(width);
  info.Height = static_cast<int>(height < 0 ? -height : height);
  info.HeaderSize = hs;

  const int bpp = info.BitCount;
  // Restricts the depths to those DecodeDibBits has a branch for. JPEG and PNG accept any depth,
  // since the embedded picture decides. Top-down RLE is refused, as WalkRle counts rows from the
  // bottom.
  switch (info.Compression) {
    case kBiRgb:
      if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
      break;
    case kBiRle8:
      if (bpp != 8 || info.TopDown) return false;
      break;
    case kBiRle4:
      if (bpp != 4 || info.TopDown) return false;
      break;
    case kBiBitfields:
    case kBiAlphaBitfields:
      if (bpp != 16 && bpp != 32) return false;
      break;
    case kBiJpeg:
    case kBiPng:
      break;
    default:
      return false;
  }

  size_t masksSize = 0;
  if (info.Compression == kBiBitfields || info.Compression == kBiAlphaBitfields) {
    const int count = info.Compression == kBiAlphaBitfields ? 4 : 3;
    // The masks sit at offset 40 either way: right behind a 40-byte header or inside a longer one.
    // Only the first case moves the palette, to 52 with three masks or 56 with four.
    size_t at = 40;
    if (hs == 40) {
      masksSize = 4 * count;
      if (hs + masksSize > tableLimit) return false;
    } else if (hs < 52) {
      return false;
    }
    for (int k = 0; k < count; ++k) info.Masks[k] = U32(dib, at + 4 * k);
    if (hs >= 56) info.Masks[3] = U32(dib, 52);
    if (info.Masks[0] == 0 && info.Masks[1] == 0 && info.Masks[2] == 0) return false;
  } else if (bpp == 16) {
    info.Masks[0] = 0x7C00;
    info.Masks[1] = 0x03E0;
    info.Masks[2] = 0x001F;
  } else if (bpp == 32) {
    info.Masks[0] = 0x00FF0000;
    info.Masks[1] = 0x0000FF00;
    info.Masks[2] = 0x000000FF;
    info.Masks[3] = 0xFF000000;  // used only when some pixel has a non-zero alpha
  }

  const size_t paletteStart = hs + masksSize;
  // An indexed bitmap has at most 2^bpp colours whatever the header claims; the optional
  // palette of a deeper one is capped at a sane size.
  const bool indexed = bpp <= 8 && info.Compression != kBiJpeg && info.Compression != kBiPng;
  // A colour count of 0 means a full palette: 4 bits give 16 entries. A claim of 300 at 8 bits is
  // cut to 256.
  uint64_t entries = clrUsed;
  if (indexed && (entries == 0 || entries > (1u << bpp))) entries = 1u << bpp;
  if (entries > 65536) return false;
  // Counts the declared entries even if fewer can be read below, so the offset may lie past the
  // end of dib. Callers must compare it with the size before slicing there.
  info.BitsOffset = paletteStart + static_cast<size_t>(entries) * entrySize;
  if (indexed) {
    size_t readable = static_cast<size_t>(entries);
    // Palette entries beyond the limit are left out instead of failing the header; pixels that use
    // them decode as opaque black.
    size_t fits = tableLimit > paletteStart ? (tableLimit - paletteStart) / entrySize : 0;
    if (readable > fits) readable = fits;
    info.Palette.resize(readable);
    for (size_t k = 0; k < readable; ++k) {
      size_t at = paletteStart + k * entrySize;
      // Entries are stored blue, green, red. The fourth byte, where there is one, is ignored and
      // the colour made opaque.
      info.Palette[k] = kOpaqueBlack | (U8(dib, at + 2) << 16) | (U8(dib, at + 1) << 8) | U8(dib, at);
    }
  }
  return true;
}

bool CheckDibBits(const TDibInfo& info, std::string_view bits) {
  switch (info.Compression) {
    case kBiRle4:
    case kBiRle8:
      // The empty callback makes this a dry run over the whole stream.
      return WalkRle(info, bits, [](int, int, uint32_t) {});
    case kBiJpeg: {
      TJPEGImage j;
      // Passes on the frame header alone, so decoding can still fail later.
      return j.LoadFromBytes(bits);
    }
    case kBiPng: {
      TPNGObject p;
      return p.LoadFromBytes(bits);
    }
    default: {
      // The last row may lack its padding.
      const int64_t stride = DibStride(info.Width, info.BitCount);
      // Two rows of three 24-bit pixels need 12 + 9 = 21 bytes, not 24.
      const int64_t lastRow = (static_cast<int64_t>(info.Width) * info.BitCount + 7) / 8;
      const int64_t size = static_cast<int64_t>(bits.size());
      if (lastRow > size) return false;
      return (info.Height - 1) <= (size - lastRow) / stride;  // no overflow on absurd sizes
    }
  }
}

bool DecodeDibBits(const TDibInfo& info, std::string_view bits, TWLRasterImage& out, int64_t maxPixels) {
  out = TWLRasterImage();
  if (info.Compression == kBiJpeg || info.Compression == kBiPng) return DecodeEmbedded(info, bits, out, maxPixels);
  const int w = info.Width, h = info.Height;
  // The limit is applied before the data is examined and before any pixel memory is allocated.
  if (static_cast<int64_t>(w) * h > maxPixels) return false;
  if (!CheckDibBits(info, bits)) return false;
  auto color = [&info](uint32_t index) { return index < info.Palette.size() ? info.Palette[index] : kOpaqueBlack; };

  if (info.Compression == kBiRle4 || info.Compression == kBiRle8) {
    // Pixels the stream skips stay transparent.
    out.Pixels.assign(static_cast<size_t>(w) * h, 0);
    uint32_t* px = out.Pixels.data();
    // The result can be ignored, since the same stream has just passed CheckDibBits. Rows are
    // flipped because y counts from the bottom while the output starts at the top.
    WalkRle(info, bits, [&](int x, int y, uint32_t index) { px[static_cast<size_t>(h - 1 - y) * w + x] = color(index); });
    out.Width = w;
    out.Height = h;
    return true;
  }

  out.Pixels.resize(static_cast<size_t>(w) * h);
  const int64_t stride = DibStride(w, info.BitCount);
  const unsigned char* base = reinterpret_cast<const unsigned char*>(bits.data());
  const TChannel r(info.Masks[0]), g(info.Masks[1]), b(info.Masks[2]), a(info.Masks[3]);
  const bool hasAlpha = info.Masks[3] != 0 && info.BitCount >= 16;
  uint32_t alphaSeen = 0;
  for (int y = 0; y < h; ++y) {
    // In a bottom-up bitmap of height 3, output row 0 comes from stored row 2.
    const int srcRow = info.TopDown ? y : h - 1 - y;
    const unsigned char* row = base + srcRow * stride;
    uint32_t* dst = out.Pixels.data() + static_cast<size_t>(y) * w;
    switch (info.BitCount) {
      case 1: case 2: case 4: case 8: {
        const int bpp = info.BitCount;
        const int perByte = 8 / bpp;
        const uint32_t mask = (1u << bpp) - 1;
        for (int x = 0; x < w; ++x) {
          // The leftmost pixel is in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
          // 0.
          int shift = 8 - bpp * (x % perByte + 1);
          dst[x] = color((row[x / perByte] >> shift) & mask);
        }
        break;
      }
      case 16:
        for (int x = 0; x < w; ++x) {
          uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
          uint32_t al = hasAlpha ? a.Get(v) : 255;
          alphaSeen |= al;
          dst[x] = (al << 24) | (r.Get(v) << 16) | (g.Get(v) << 8) | b.Get(v);
        }
        break;
      case 24:
        for (int x = 0; x < w; ++x)
          dst[x] = kOpaqueBlack | (row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x];
        break;
      case 32:
        for (int x = 0; x < w; ++x) {
          const unsigned char* p = row + 4 * x;
          // The cast keeps a fourth byte of 0x80 or more from being shifted into the sign bit of
          // an int.
          uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
          uint32_t al = hasAlpha ? a.Get(v) : 255;
          alphaSeen |= al;
          dst[x] = (al << 24) | (r.Get(v) << 16) | (g.Get(v) << 8) | b.Get(v);
        }
        break;
    }
  }
  // Most 32-bit bitmaps leave the fourth byte zero: an alpha channel that is all zero means none.
  if (hasAlpha && alphaSeen == 0)
    for (uint32_t& p : out.Pixels) p |= kOpaqueBlack;
  out.Width = w;
  out.Height = h;
  return true;
}

std::string MakeBitmapFile(std::string_view dib, size_t headerAndTables) {
  std::string s;
  s.reserve(14 + dib.size());
  s += "BM";
  // The size field saturates at UINT32_MAX instead of wrapping.
  Put32(s, static_cast<uint32_t>(std::min<uint64_t>(14 + dib.size(), UINT32_MAX)));
  Put32(s, 0);
  // This offset counts from the start of the file, hence the 14 added to the DIB-relative
  // position.
  Put32(s, static_cast<uint32_t>(14 + headerAndTables));
  s.append(dib);
  return s;
}

}  // namespace wlgraphic
