/*
 * Turns the bytes of an RTF picture into the bytes of a picture file, plus the name of the graphic
 * class that goes with them. PrepareRTFPicture settles the pixel size, then branches on Kind: PNG
 * and JPEG data are checked and copied, bitmaps gain a BMP file header, and metafiles are copied
 * or, on request, reduced to their single bitmap. Each bitmap route ends in PackedDibToBmpFile, so
 * DibLayout has compared its header with the data before a BMP is built. The byte readers do no
 * bounds check; their callers must test the length first.
 */
#include "rtf/WLRTFPicture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/WLBase.h"
#include "platform/WLGraphic.h"

namespace {

// Reads low byte first. The cast to unsigned char keeps bytes above 0x7F from being sign-extended
// and spilling into the high bits. The caller guarantees that at + 1 is inside b.
uint32_t U16(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8);
}
uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }
int32_t I32(std::string_view b, size_t at) { return static_cast<int32_t>(U32(b, at)); }
// High byte first, the order PNG and JPEG use; DIB and metafile fields go through U16 and U32
// instead.
uint32_t BE16(std::string_view b, size_t at) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 8) | static_cast<unsigned char>(b[at + 1]);
}
uint32_t BE32(std::string_view b, size_t at) { return (BE16(b, at) << 16) | BE16(b, at + 2); }

// Bits above the low 16 are dropped silently, so a caller must bring its value into range first.
void Put16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// Dividing the limit instead of multiplying w by h means that huge sides cannot overflow. The test
// h > 0 comes first and also prevents a division by zero.
bool WithinPixelLimit(int64_t w, int64_t h) { return w > 0 && h > 0 && w <= kMaxDecodedPixels / h; }

// Header size, colour table and bits of a packed DIB; false when they do not fit the data.
bool DibLayout(std::string_view dib, size_t& bitsOffset) {
  if (dib.size() < 12) return false;
  uint32_t hs = U32(dib, 0);
  int64_t w, h;
  uint32_t bpp, compression = 0, used = 0;
  size_t entry = 4;
  // The 12-byte header has unsigned 16-bit sides, 3-byte palette entries and no compression or
  // colour count, so those two stay 0.
  if (hs == 12) {
    w = U16(dib, 4);
    h = U16(dib, 6);
    bpp = U16(dib, 10);
    entry = 3;
  } else if (hs == 40 || hs == 52 || hs == 56 || hs == 64 || hs == 108 || hs == 124) {
    // Must come before the field reads: the smallest size accepted here, 40, covers the last of
    // them, at offset 32.
    if (dib.size() < hs) return false;
    w = I32(dib, 4);
    h = I32(dib, 8);
    bpp = U16(dib, 14);
    compression = U32(dib, 16);
    used = U32(dib, 32);
  } else {
    return false;
  }
  // A negative height marks rows stored top to bottom; only its magnitude matters for the size. In
  // 64 bits even the lowest 32-bit value can be negated.
  if (h < 0) h = -h;
  if (!WithinPixelLimit(w, h)) return false;
  // Depth 0 passes only with a compression code of 4 or more; in the DIB format 4 and 5 mean an
  // embedded JPEG or PNG, which carries its own depth.
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32 && !(bpp == 0 && compression >= 4))
    return false;
  if (used > 65536) return false;
  // A count of 0 means a full palette up to 8 bits per pixel (8 bits gives 256 entries) and no
  // palette above that.
  uint64_t colors = used ? used : (bpp <= 8 && bpp > 0 ? (1u << bpp) : 0);
  // After a 40-byte header, compression 3 is followed by three 4-byte colour masks and 6 by four;
  // the other header sizes get no such addition. With 8 bits per pixel, no compression and a count
  // of 0, the offset is 40 + 256 * 4 = 1064.
  uint64_t offset = hs + (hs == 40 && (compression == 3 || compression == 6) ? (compression == 3 ? 12 : 16) : 0) +
                    colors * entry;
  // Has to precede the subtraction below, which is unsigned and would wrap to a huge remainder.
  if (offset > dib.size()) return false;
  uint64_t left = dib.size() - offset;
  if (compression == 0 || compression == 3 || compression == 6) {
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, and (240 + 31) / 32 * 4 gives
    // 32 bytes.
    uint64_t stride = (static_cast<uint64_t>(w) * bpp + 31) / 32 * 4;
    if (stride * static_cast<uint64_t>(h) > left) return false;
  } else if (left == 0) {
    // The length of compressed bits cannot be worked out from the header, so they only have to be
    // present.
    return false;
  }
  bitsOffset = static_cast<size_t>(offset);
  return true;
}

// The 33 bytes are the 8-byte signature and a whole IHDR chunk: length, type, 13 bytes of data and
// checksum. Width and height open that data, at 16 and 20. The checksum and later chunks are not
// examined.
bool ValidPng(std::string_view b) {
  static const char kSig[] = "\x89PNG\r\n\x1a\n";
  if (b.size() < 33 || std::memcmp(b.data(), kSig, 8) != 0 || b.substr(12, 4) != "IHDR") return false;
  return WithinPixelLimit(BE32(b, 16), BE32(b, 20));
}

// Walks the marker segments up to the first frame header and judges the picture by the size found
// there; nothing is decoded. Data that ends before a frame header is rejected.
bool ValidJpeg(std::string_view b) {
  if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8) return false;
  size_t i = 2;
  while (i + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[i]) != 0xFF) return false;
    unsigned m = static_cast<unsigned char>(b[i + 1]);
    // A marker may be preceded by extra 0xFF fill bytes, so move one byte and look again.
    if (m == 0xFF) {
      ++i;
      continue;
    }
    // These markers stand alone; reading a length after them would misplace every later segment.
    if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) {
      i += 2;
      continue;
    }
    if (m == 0xD9 || m == 0xDA) return false;  // image data before any frame header
    size_t len = BE16(b, i + 2);
    // The length counts its own two bytes but not the marker, hence i + 2 + len. The lower limit
    // of 2 rejects a segment too short to hold its own length.
    if (len < 2 || i + 2 + len > b.size()) return false;
    // Frame headers lie in 0xC0 to 0xCF, but C4 and CC hold coding tables and C8 is reserved.
    bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (sof) {
      // Seven bytes take in the length, the precision, the height at i + 5 and the width at i + 7.
      if (len < 7) return false;
      return WithinPixelLimit(BE16(b, i + 7), BE16(b, i + 5));
    }
    i += 2 + len;
  }
  return false;
}

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

// Offset of the standard header of a WMF (after a placeable header, if any); npos when invalid.
size_t WmfHeaderOffset(std::string_view b) {
  size_t at = 0;
  // The placeable header takes 22 bytes; without it the standard header starts at 0.
  if (b.size() >= 22 && U32(b, 0) == kPlaceableKey) at = 22;
  if (b.size() < at + 18) return std::string_view::npos;
  // The header length is counted in 16-bit words: 9 words are the 18 bytes required above.
  uint32_t type = U16(b, at), words = U16(b, at + 2), version = U16(b, at + 4);
  if ((type != 1 && type != 2) || words != 9 || (version != 0x0100 && version != 0x0300)) return std::string_view::npos;
  return at;
}

bool ValidEmf(std::string_view b) {
  return b.size() >= 88 && U32(b, 0) == 1 && U32(b, 40) == 0x464D4520 && U32(b, 4) >= 88 && U32(b, 4) <= b.size();
}

// A placeable header gives a WMF its size; picw/pich are in the units of its mapping mode.
std::string PlaceableWmf(std::string_view wmf, const TWLRTFPicture& p, int ppi) {
  // Reads four bytes unchecked, so WmfHeaderOffset must have accepted the data first. A WMF that
  // already has the header keeps its own size.
  if (U32(wmf, 0) == kPlaceableKey) return std::string(wmf);
  int64_t w = p.PixelWidth, h = p.PixelHeight, inch = ppi;
  // A known pixel size goes with ppi as units per inch. Failing that, picw and pich are used and
  // the mapping mode supplies the units.
  if (w <= 0 || h <= 0) {
    w = p.PicW;
    h = p.PicH;
    switch (p.MappingMode) {
      case 2: inch = 254; break;     // 0.1 mm
      case 3: case 7: case 8: inch = 2540; break;  // 0.01 mm
      case 4: inch = 100; break;
      case 5: inch = 1000; break;
      case 6: inch = 1440; break;
      default: inch = ppi; break;
    }
  }
  w = std::clamp<int64_t>(w, 1, 1 << 30);
  h = std::clamp<int64_t>(h, 1, 1 << 30);
  // The header has 16-bit fields, with signed box corners. Halving all three values together keeps
  // the size in inches: 40000 units at 2540 per inch become 20000 at 1270, still about 15.7
  // inches.
  while (w > 32767 || h > 32767 || inch > 65535) {
    w = std::max<int64_t>(1, w / 2);
    h = std::max<int64_t>(1, h / 2);
    inch = std::max<int64_t>(1, inch / 2);
  }
  std::string out;
  out.reserve(22 + wmf.size());
  Put32(out, kPlaceableKey);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(w));
  Put16(out, static_cast<uint32_t>(h));
  Put16(out, static_cast<uint32_t>(inch));
  Put32(out, 0);
  uint32_t sum = 0;
  // The checksum is the XOR of the ten words written so far; it fills bytes 20 and 21 and
  // completes the 22-byte header.
  for (size_t i = 0; i < 20; i += 2) sum ^= U16(out, i);
  Put16(out, sum);
  out.append(wmf);
  return out;
}

// Both numbers count from the start of the file, so the 14 bytes of this header are added: bits at
// 40 in the DIB are at 54 in the file.
std::string BmpFileHeader(size_t dibSize, size_t bitsOffset) {
  std::string h;
  Put16(h, 19778);  // "BM"
  Put32(h, static_cast<uint32_t>(14 + dibSize));
  Put16(h, 0);
  Put16(h, 0);
  Put32(h, static_cast<uint32_t>(14 + bitsOffset));
  return h;
}

}  // namespace

bool PackedDibToBmpFile(std::string_view dib, std::string& bmp) {
  size_t bits = 0;
  // The size cap keeps 14 + size within the 32-bit field. On failure bmp is left as it was. On
  // success it is overwritten before dib is appended, so dib must not view bmp's own storage.
  if (!DibLayout(dib, bits) || dib.size() > 0xFFFFFFF0u) return false;
  bmp = BmpFileHeader(dib.size(), bits);
  bmp.append(dib);
  return true;
}

bool DdbToBmpFile(const TWLRTFPicture& p, std::string& bmp) {
  int64_t w = p.PicW, h = p.PicH, bpp = p.WBMBitsPixel;
  if (!WithinPixelLimit(w, h) || p.WBMPlanes != 1) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  // Three row widths are in play: minRow holds the pixels, rowBytes is the step in the source, by
  // default rounded to 2 bytes, and stride is the DIB row, rounded to 4. For 9 pixels of 8 bits
  // they are 9, 10 and 12.
  int64_t minRow = (w * bpp + 7) / 8;
  int64_t rowBytes = p.WBMWidthBytes > 0 ? p.WBMWidthBytes : (w * bpp + 15) / 16 * 2;
  // Guarantees that each row copied below lies wholly inside p.Data.
  if (rowBytes < minRow || rowBytes * h > static_cast<int64_t>(p.Data.size())) return false;
  int64_t stride = (w * bpp + 31) / 32 * 4;
  int colors = bpp <= 8 ? 1 << bpp : 0;
  std::string dib;
  dib.reserve(static_cast<size_t>(40 + colors * 4 + stride * h));
  Put32(dib, 40);
  Put32(dib, static_cast<uint32_t>(w));
  Put32(dib, static_cast<uint32_t>(-h));  // device bitmaps run top to bottom
  Put16(dib, 1);
  Put16(dib, static_cast<uint32_t>(bpp));
  Put32(dib, 0);
  Put32(dib, static_cast<uint32_t>(stride * h));
  Put32(dib, 0);
  Put32(dib, 0);
  Put32(dib, static_cast<uint32_t>(colors));
  Put32(dib, 0);
  // A device bitmap has no colours of its own: black and white, the 16 VGA colours, or a grey ramp.
  static const uint32_t kVga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  for (int i = 0; i < colors; ++i) {
    // The grey ramp repeats the index in all three channels: 128 becomes 0x808080.
    uint32_t rgb = bpp == 1 ? (i ? 0xFFFFFF : 0) : bpp == 4 ? kVga[i] : static_cast<uint32_t>(i * 0x010101);
    Put32(dib, rgb);  // stored blue, green, red, 0
  }
  for (int64_t y = 0; y < h; ++y) {
    // Only the pixel bytes are taken; the source's own padding is dropped and zeros fill the row
    // up to stride.
    dib.append(p.Data, static_cast<size_t>(y * rowBytes), static_cast<size_t>(minRow));
    dib.append(static_cast<size_t>(stride - minRow), '\0');
  }
  return PackedDibToBmpFile(dib, bmp);
}

// Succeeds only when the records hold exactly one bitmap and otherwise just the listed state
// records. Any other record gives false, and PrepareRTFPicture then keeps the whole metafile. dib
// is written only on success.
bool ExtractWmfBitmap(std::string_view b, std::string& dib) {
  size_t at = WmfHeaderOffset(b);
  if (at == std::string_view::npos) return false;
  at += 18;
  std::string_view found;
  while (at + 6 <= b.size()) {
    // Record sizes are in 16-bit words and include the 6-byte record header; the product is taken
    // in 64 bits so that it cannot wrap.
    uint64_t size = static_cast<uint64_t>(U32(b, at)) * 2;
    uint32_t fn = U16(b, at + 4);
    if (fn == 0) break;  // end of the metafile
    // A size under 6 would not get past the record header, and 0 would keep the loop in place
    // forever.
    if (size < 6 || at + size > b.size()) return false;
    // Bytes of fixed parameters between the record header and the DIB.
    size_t params = 0;
    switch (fn) {
      case 0x0F43: params = 22; break;  // StretchDIB
      case 0x0B41: params = 20; break;  // DIBStretchBlt
      case 0x0940: params = 16; break;  // DIBBitBlt
      case 0x0D33: params = 18; break;  // SetDIBitsToDevice
      // State records that draw nothing.
      case 0x001E: case 0x0127: case 0x0103: case 0x020B: case 0x020C: case 0x020D: case 0x020E:
      case 0x0102: case 0x0107: case 0x0104: case 0x0106: case 0x0209: case 0x0201: case 0x012E:
      case 0x0105: case 0x0231: case 0x0211: case 0x0416:
        at += static_cast<size_t>(size);
        continue;
      default: return false;
    }
    if (!found.empty() || size <= 6 + params + 12) return false;
    found = b.substr(at + 6 + params, static_cast<size_t>(size) - 6 - params);
    at += static_cast<size_t>(size);
  }
  if (found.empty()) return false;
  size_t bits = 0;
  if (!DibLayout(found, bits)) return false;
  dib.assign(found);
  return true;
}

// The same one-bitmap rule for EMF. Here a record stores the DIB header and the bits as separate
// pieces, which are joined into a packed DIB. dib may be filled before a later record causes a
// false result, so use it only after true.
bool ExtractEmfBitmap(std::string_view b, std::string& dib) {
  if (!ValidEmf(b)) return false;
  size_t at = 0;
  bool have = false;
  while (at + 8 <= b.size()) {
    uint32_t type = U32(b, at);
    uint64_t size = U32(b, at + 4);
    if (size < 8 || (size & 3) || at + size > b.size()) return false;
    std::string_view rec = b.substr(at, static_cast<size_t>(size));
    // Advanced before the switch, so that each continue moves on to the next record.
    at += static_cast<size_t>(size);
    size_t bmiAt = 0;
    switch (type) {
      case 1: continue;  // header
      case 14: at = b.size(); continue;  // end
      case 81: case 80: bmiAt = 48; break;  // StretchDIBits, SetDIBitsToDevice
      case 76: case 77: bmiAt = 84; break;  // BitBlt, StretchBlt
      case 9: case 10: case 11: case 12: case 13: case 17: case 18: case 19: case 20: case 21: case 22:
      case 24: case 25: case 30: case 33: case 34: case 35: case 36: case 70: case 98: case 115:
        continue;
      default: return false;
    }
    // The 16 bytes are two offset and size pairs, for the DIB header and for the bits, counted
    // from the start of the record.
    if (have || rec.size() < bmiAt + 16) return false;
    uint64_t offBmi = U32(rec, bmiAt), cbBmi = U32(rec, bmiAt + 4), offBits = U32(rec, bmiAt + 8),
             cbBits = U32(rec, bmiAt + 12);
    // The sums are 64-bit and cannot wrap past the test. A record without a source bitmap has zero
    // sizes and ends here.
    if (cbBmi == 0 || cbBits == 0 || offBmi + cbBmi > rec.size() || offBits + cbBits > rec.size()) return false;
    std::string out(rec.substr(static_cast<size_t>(offBmi), static_cast<size_t>(cbBmi)));
    out.append(rec.substr(static_cast<size_t>(offBits), static_cast<size_t>(cbBits)));
    size_t bits = 0;
    if (!DibLayout(out, bits)) return false;
    dib = std::move(out);
    have = true;
  }
  return have;
}

// Looks only at signatures and header fields; a returned kind does not mean the whole picture is
// valid. PrepareRTFPicture makes the fuller checks.
TWLRTFPictureKind DetectPictureKind(std::string_view b, bool& fileHeader) {
  fileHeader = false;
  if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG", 4) == 0) return rtf_pict_PNG;
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8) return rtf_pict_JPEG;
  // 26 bytes are the 14-byte file header plus the smallest DIB header.
  if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
    fileHeader = true;
    return rtf_pict_DIB;
  }
  if (ValidEmf(b)) return rtf_pict_EMF;
  if (WmfHeaderOffset(b) != std::string_view::npos) return rtf_pict_WMF;
  return rtf_pict_None;
}

void PrepareRTFPicture(TWLRTFPicture& p, int ppi, bool extract) {
  p.GraphicClass.clear();
  p.GraphicData.clear();
  p.Invalid = false;
  if (ppi <= 0) ppi = 96;
  // Clamps while still in 64 bits, so that narrowing to int cannot change the value.
  auto halfEven = [](double v) { return static_cast<int>(std::clamp<int64_t>(RoundHalfEven(v), -1000000, 1000000)); };
  if (p.Kind == rtf_pict_DDB) {
    p.PixelWidth = p.PicW;
    p.PixelHeight = p.PicH;
  } else if (p.Kind == rtf_pict_WMF && (p.MappingMode == 7 || p.MappingMode == 8) && p.PicW > 0 && p.PicH > 0) {
    // These modes measure in 0.01 mm, 2540 to the inch: a PicW of 2540 at 96 ppi gives 96 pixels.
    p.PixelWidth = halfEven(p.PicW / 2540.0 * ppi);
    p.PixelHeight = halfEven(p.PicH / 2540.0 * ppi);
  }
  // Only positive goal sizes apply; a display size is never negative nor beyond the limit.
  if (p.PicWGoal > 0 && p.PicHGoal > 0) {
    // Goal sizes are in twips, 1440 to the inch, and replace a size set above: 720 at 96 ppi gives
    // 48 pixels. The minimum of 1 keeps a tiny goal from rounding to nothing.
    p.PixelWidth = std::max(1, halfEven(static_cast<double>(p.PicWGoal) * ppi / 1440));
    p.PixelHeight = std::max(1, halfEven(static_cast<double>(p.PicHGoal) * ppi / 1440));
  }
  p.PixelWidth = std::clamp(p.PixelWidth, 0, kRTFMaxPictureSide);
  p.PixelHeight = std::clamp(p.PixelHeight, 0, kRTFMaxPictureSide);
  std::string_view data = p.Data;
  std::string dib;
  // In this switch, break means the data was refused and leads to the invalid exit at the end;
  // return means the picture is settled.
  switch (p.Kind) {
    case rtf_pict_EMF:
      if (!ValidEmf(data)) break;
      // A failed extraction is not an error: the metafile itself is delivered instead.
      if (extract && ExtractEmfBitmap(data, dib) && PackedDibToBmpFile(dib, p.GraphicData)) {
        p.GraphicClass = "TBitmap";
      } else {
        p.GraphicClass = "TMetafile";
        p.GraphicData.assign(data);
      }
      return;
    case rtf_pict_WMF:
      if (WmfHeaderOffset(data) == std::string_view::npos) break;
      if (extract && ExtractWmfBitmap(data, dib) && PackedDibToBmpFile(dib, p.GraphicData)) {
        p.GraphicClass = "TBitmap";
      } else {
        p.GraphicClass = "TMetafile";
        // Uses the pixel size settled above, so this step must stay after the size calculation.
        p.GraphicData = PlaceableWmf(data, p, ppi);
      }
      return;
    case rtf_pict_PNG:
      if (!ValidPng(data)) break;
      p.GraphicClass = "TPNGObject";
      p.GraphicData.assign(data);
      return;
    case rtf_pict_JPEG:
      if (!ValidJpeg(data)) break;
      p.GraphicClass = "TJPEGImage";
      p.GraphicData.assign(data);
      return;
    case rtf_pict_DIB:
      if (!PackedDibToBmpFile(data, p.GraphicData)) break;
      p.GraphicClass = "TBitmap";
      return;
    case rtf_pict_DDB:
      if (!DdbToBmpFile(p, p.GraphicData)) break;
      p.GraphicClass = "TBitmap";
      return;
    default:
      return;  // a kind nobody here can show: delivered without a graphic, not as invalid
  }
  p.GraphicData.clear();
  p.Invalid = true;
}
