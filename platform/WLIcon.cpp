/*
 * Reads an icon file and picks one picture out of it. LoadFromBytes walks the directory, keeps the
 * entries whose PNG or bitmap data passes a check and remembers the best, which Decode then passes
 * to DecodeEntry. Entries hold offsets into the stored bytes rather than pixels, so DecodeEntry
 * parses the image again on each call. Bitmap entries take their transparency from their own alpha
 * channel or else from the mask behind the colour rows.
 */
#include "platform/WLGraphicClasses.h"
#include "platform/WLGraphicDib.h"

using namespace wlgraphic;

namespace {

constexpr size_t kDirHeader = 6;
constexpr size_t kDirEntry = 16;

// A bitmap entry stores the colour rows and then a 1-bit mask, both under one header whose
// height counts the two together.
bool ParseIconDib(std::string_view image, TDibInfo& info) {
  if (!ParseDibHeader(image, image.size(), info)) return false;
  // Both forms have colour rows whose byte size follows from the header, which DecodeEntry needs
  // to find the mask.
  if (info.Compression != kBiRgb && info.Compression != kBiBitfields) return false;
  // A stored height of 64 means 32 rows of picture. A height of 1 is left alone, as halving would
  // give 0.
  if (info.Height >= 2) info.Height /= 2;
  // Callers slice the image at BitsOffset, and substr throws if that lies past the end.
  return info.BitsOffset <= image.size();
}

}  // namespace

bool TIcon::LoadFromBytes(std::string_view bytes) {
  bytes_.clear();
  entries_.clear();
  best_ = -1;
  NewContent();
  if (bytes.size() < kDirHeader || U16(bytes, 0) != 0 || U16(bytes, 2) != 1) return false;
  const size_t count = U16(bytes, 4);
  if (count == 0 || kDirHeader + count * kDirEntry > bytes.size()) return false;
  std::vector<TEntry> entries;
  for (size_t k = 0; k < count; ++k) {
    const size_t at = kDirHeader + k * kDirEntry;
    TEntry e;
    e.Size = U32(bytes, at + 8);
    e.Offset = U32(bytes, at + 12);
    // Damaged entries are skipped, so one bad picture does not lose the others. Subtracting avoids
    // overflow in Offset + Size, and 12 bytes is the smallest DIB header.
    if (e.Offset > bytes.size() || e.Size > bytes.size() - e.Offset || e.Size < 12) continue;
    const std::string_view image = bytes.substr(e.Offset, e.Size);
    if (IsPngSignature(image)) {
      TPNGObject png;
      if (!png.LoadFromBytes(image)) continue;
      e.Png = true;
      // Sizes come from the picture itself; the ones in the directory are not read.
      e.Width = png.Width();
      e.Height = png.Height();
      e.BitCount = 32;
    } else {
      TDibInfo info;
      if (!ParseIconDib(image, info) || !CheckDibBits(info, image.substr(info.BitsOffset))) continue;
      e.Width = info.Width;
      e.Height = info.Height;
      e.BitCount = info.BitCount;
    }
    entries.push_back(e);
  }
  if (entries.empty()) return false;
  int best = 0;
  for (size_t k = 1; k < entries.size(); ++k) {
    const TEntry& e = entries[k];
    const TEntry& b = entries[best];
    const int64_t area = static_cast<int64_t>(e.Width) * e.Height, bestArea = static_cast<int64_t>(b.Width) * b.Height;
    // Area counts first, then depth: 48x48 at 4 bits beats 32x32 at 32 bits. On a full tie the
    // earlier entry stays.
    if (area > bestArea || (area == bestArea && e.BitCount > b.BitCount)) best = static_cast<int>(k);
  }
  bytes_.assign(bytes);
  entries_ = std::move(entries);
  best_ = best;
  return true;
}

bool TIcon::Decode(TWLRasterImage& out, int64_t maxPixels) const {
  if (best_ < 0) {
    out = TWLRasterImage();
    return false;
  }
  return DecodeEntry(static_cast<size_t>(best_), out, maxPixels);
}

bool TIcon::DecodeEntry(size_t index, TWLRasterImage& out, int64_t maxPixels) const {
  out = TWLRasterImage();
  // The index counts kept entries, which differ from directory positions once an entry has been
  // skipped.
  if (index >= entries_.size()) return false;
  const TEntry& e = entries_[index];
  const std::string_view image = std::string_view(bytes_).substr(e.Offset, e.Size);
  if (static_cast<int64_t>(e.Width) * e.Height > maxPixels) return false;
  if (e.Png) {
    TPNGObject png;
    return png.LoadFromBytes(image) && png.Decode(out, maxPixels);
  }
  TDibInfo info;
  if (!ParseIconDib(image, info)) return false;
  const std::string_view bits = image.substr(info.BitsOffset);
  if (!DecodeDibBits(info, bits, out, maxPixels)) return false;

  // Colour rows with an alpha channel of their own ignore the mask.
  bool hasAlpha = false;
  // DecodeDibBits turns an all-zero alpha channel opaque, so a value below 0xFF here means real
  // alpha. A fully opaque picture still gets the mask.
  if (info.BitCount == 32)
    for (uint32_t p : out.Pixels)
      if ((p >> 24) != 0xFF) {
        hasAlpha = true;
        break;
      }
  // The colour rows fitted (they decoded), so these products stay small.
  const int64_t colorBytes = DibStride(info.Width, info.BitCount) * info.Height;
  const int64_t maskStride = DibStride(info.Width, 1);
  // Without room for a complete mask the colours are returned as they are, which counts as
  // success.
  if (hasAlpha || colorBytes + maskStride * info.Height > static_cast<int64_t>(bits.size())) return true;
  const unsigned char* mask = reinterpret_cast<const unsigned char*>(bits.data()) + colorBytes;
  for (int y = 0; y < out.Height; ++y) {
    const unsigned char* row = mask + (info.TopDown ? y : out.Height - 1 - y) * maskStride;
    uint32_t* dst = out.Pixels.data() + static_cast<size_t>(y) * out.Width;
    // A set mask bit makes the pixel transparent, leftmost pixel in the highest bit: x = 10 tests
    // 0x20 in byte 1. Only the alpha is cleared.
    for (int x = 0; x < out.Width; ++x)
      if (row[x >> 3] & (0x80 >> (x & 7))) dst[x] &= 0x00FFFFFFu;
  }
  return true;
}
