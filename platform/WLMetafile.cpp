/*
 * Reads Windows metafiles, WMF and EMF, far enough to know their size and to show a bitmap wrapped
 * in one. LoadFromBytes tells the kinds apart and sets the size fields and recordsStart_, from
 * where ExtractSingleBitmap later walks the records. LoadFromWMF puts a placeable header before a
 * plain WMF and loads the result. Millimetre sizes set explicitly take precedence over those from
 * the header. Decode returns the bitmap if the walk finds exactly one and no other drawing, and
 * otherwise draws a frame of Width by Height.
 */
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/WLGraphicClasses.h"
#include "platform/WLGraphicDib.h"

using namespace wlgraphic;

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr size_t kPlaceableSize = 22;
constexpr uint32_t kEmfSignature = 0x464D4520u;  // " EMF"
constexpr int kHundredthMMPerInch = 2540;

// WMF records that only set drawing state.
bool IsHarmlessWmfRecord(uint16_t function) {
  // A record not listed here may draw something, so ExtractSingleBitmap gives up on it; the bitmap
  // alone would no longer be the whole picture.
  switch (function) {
    case 0x001E:  // SAVEDC
    case 0x0102:  // SETBKMODE
    case 0x0103:  // SETMAPMODE
    case 0x0104:  // SETROP2
    case 0x0105:  // SETRELABS
    case 0x0106:  // SETPOLYFILLMODE
    case 0x0107:  // SETSTRETCHBLTMODE
    case 0x0127:  // RESTOREDC
    case 0x012E:  // SETTEXTALIGN
    case 0x0149:  // SETLAYOUT
    case 0x0201:  // SETBKCOLOR
    case 0x0209:  // SETTEXTCOLOR
    case 0x020B:  // SETWINDOWORG
    case 0x020C:  // SETWINDOWEXT
    case 0x020D:  // SETVIEWPORTORG
    case 0x020E:  // SETVIEWPORTEXT
    case 0x0626:  // ESCAPE (comments)
      return true;
    default:
      return false;
  }
}

// EMF records that only set drawing state.
bool IsHarmlessEmfRecord(uint32_t type) {
  switch (type) {
    case 9: case 10: case 11: case 12: case 13:  // window/viewport extent and origin, brush origin
    case 17: case 18: case 19: case 20: case 21:  // map mode, bk mode, fill mode, ROP2, stretch mode
    case 22: case 24: case 25:                    // text align, text colour, bk colour
    case 30: case 33: case 34: case 35: case 36:  // clip rect, save/restore, world transform
    case 58: case 70: case 75: case 98: case 115:  // miter limit, comment, clip region, ICM, layout
      return true;
    default:
      return false;
  }
}

// Offsets of the DIB inside a WMF bitmap record (from the record start), 0 for none.
size_t WmfDibOffset(uint16_t function, uint32_t recordWords) {
  switch (function) {
    case 0x0F43: return 28;  // STRETCHDIB
    // The high byte of the function is its parameter count. Here it is 11, and a record of 11 + 3
    // = 14 words has no bitmap.
    case 0x0B41: return recordWords > (0x0B41u >> 8) + 3 ? 26 : 0;  // DIBSTRETCHBLT, not the no-bitmap form
    case 0x0940: return recordWords > (0x0940u >> 8) + 3 ? 22 : 0;  // DIBBITBLT
    case 0x0D33: return 24;  // SETDIBTODEV
    default: return 0;
  }
}

// The window extent a plain WMF sets first: its logical size.
void FindWindowExtent(std::string_view d, size_t at, int& ex, int& ey) {
  while (at + 6 <= d.size()) {
    const uint64_t size = static_cast<uint64_t>(U32(d, at)) * 2;
    const uint16_t function = U16(d, at + 4);
    // A record of at least 6 bytes also guarantees that the walk moves forward. On a bad record or
    // the end record the extents stay as they were.
    if (size < 6 || at + size > d.size() || function == 0) return;
    if (function == 0x020C && size >= 10) {
      // The y extent is stored before x. Negative extents only flip an axis, so the magnitude is
      // the size.
      ey = std::abs(I16(d, at + 6));
      ex = std::abs(I16(d, at + 8));
      return;
    }
    at += static_cast<size_t>(size);
  }
}

int Clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, INT_MAX)); }

}  // namespace

bool TMetafile::LoadFromBytes(std::string_view bytes) {
  bytes_.clear();
  enhanced_ = false;
  recordsStart_ = 0;
  inch_ = extentX_ = extentY_ = frameMMX_ = frameMMY_ = 0;
  // -1 means not set, which differs from an explicit size of 0.
  mmWidth_ = mmHeight_ = -1;
  NewContent();
  const std::string_view d = bytes;
  // The first record must be a header of type 1 with the signature at offset 40. The 88 bytes also
  // cover the frame fields read below.
  if (d.size() >= 88 && U32(d, 0) == 1 && U32(d, 40) == kEmfSignature) {
    const uint32_t headerSize = U32(d, 4);
    if (headerSize < 88 || headerSize > d.size()) return false;
    // rclFrame, inclusive, in hundredths of a millimetre.
    const int64_t l = I32(d, 24), t = I32(d, 28), r = I32(d, 32), b = I32(d, 36);
    enhanced_ = true;
    frameMMX_ = Clamp(r - l);
    frameMMY_ = Clamp(b - t);
    recordsStart_ = headerSize;
  } else {
    size_t at = 0;
    if (d.size() >= 4 && U32(d, 0) == kPlaceableKey) {
      if (d.size() < kPlaceableSize) return false;
      // The box may be mirrored, hence the absolute value. With 1440 units per inch, a box from 0
      // to 2880 is two inches, which Width reports as 192 pixels.
      extentX_ = Clamp(std::abs(static_cast<int64_t>(I16(d, 10)) - I16(d, 6)));
      extentY_ = Clamp(std::abs(static_cast<int64_t>(I16(d, 12)) - I16(d, 8)));
      inch_ = U16(d, 14);
      at = kPlaceableSize;
    }
    if (d.size() < at + 18) return false;
    const uint16_t type = U16(d, at), headerWords = U16(d, at + 2), version = U16(d, at + 4);
    // The header must be 9 words long, the 18 bytes skipped to reach the first record.
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300)) return false;
    recordsStart_ = at + 18;
    // Without a placeable header inch_ stays 0, so this extent gives no physical size until
    // SetInch supplies a scale.
    if (at == 0) FindWindowExtent(d, recordsStart_, extentX_, extentY_);
  }
  bytes_.assign(bytes);
  return true;
}

bool TMetafile::LoadFromWMF(std::string_view wmf, int mmWidth, int mmHeight) {
  if (wmf.size() >= 4 && U32(wmf, 0) == kPlaceableKey) {
    if (!LoadFromBytes(wmf)) return false;
  } else {
    std::string s;
    Put32(s, kPlaceableKey);
    Put16(s, 0);
    // Converts hundredths of a millimetre to 1440ths of an inch: 2540 becomes 1440. The upper
    // clamp still allows about 113386, so the next step limits the box to what a signed 16-bit
    // field holds.
    const int w = MulDiv(std::clamp(mmWidth, 0, 200000), 1440, kHundredthMMPerInch);
    const int h = MulDiv(std::clamp(mmHeight, 0, 200000), 1440, kHundredthMMPerInch);
    const int cw = std::min(w, 32767), ch = std::min(h, 32767);
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, static_cast<uint32_t>(cw));
    Put16(s, static_cast<uint32_t>(ch));
    Put16(s, 1440);
    Put32(s, 0);
    uint16_t sum = 0;
    // The checksum is the XOR of the ten words before it, so every other field must already be
    // written.
    for (size_t k = 0; k < 20; k += 2) sum ^= U16(s, k);
    Put16(s, sum);
    s.append(wmf);
    if (!LoadFromBytes(s)) return false;
  }
  // Done after loading, which resets both to -1. It also keeps the full size where the box was cut
  // to 32767; zero or negative arguments leave the header's size in force.
  if (mmWidth > 0) mmWidth_ = mmWidth;
  if (mmHeight > 0) mmHeight_ = mmHeight;
  return true;
}

std::string TMetafile::MetafileBits() const {
  // Returns the plain WMF without its placeable header, whether that came with the file or from
  // LoadFromWMF.
  if (!enhanced_ && bytes_.size() >= kPlaceableSize && U32(bytes_, 0) == kPlaceableKey) return bytes_.substr(kPlaceableSize);
  return bytes_;
}

void TMetafile::SetInch(int inch) { inch_ = std::max(inch, 0); }
// A negative value becomes an explicit 0, not the -1 that would fall back to the header.
void TMetafile::SetMMWidth(int mm) { mmWidth_ = std::max(mm, 0); }
void TMetafile::SetMMHeight(int mm) { mmHeight_ = std::max(mm, 0); }

int TMetafile::GetMMWidth() const {
  // An explicit size wins, then the EMF frame, then the WMF extent scaled by inch_. With no scale
  // the result is 0.
  if (mmWidth_ >= 0) return mmWidth_;
  if (enhanced_) return frameMMX_;
  return inch_ > 0 ? Clamp(static_cast<int64_t>(MulDiv(extentX_, kHundredthMMPerInch, inch_))) : 0;
}

int TMetafile::GetMMHeight() const {
  if (mmHeight_ >= 0) return mmHeight_;
  if (enhanced_) return frameMMY_;
  return inch_ > 0 ? Clamp(static_cast<int64_t>(MulDiv(extentY_, kHundredthMMPerInch, inch_))) : 0;
}

int TMetafile::Width() const {
  if (bytes_.empty()) return 0;
  // Goes straight from extent to pixels at 96 per inch, so the value is rounded once rather than
  // twice.
  if (mmWidth_ < 0 && !enhanced_) return inch_ > 0 ? std::max(MulDiv(extentX_, 96, inch_), 0) : 0;
  return std::max(MulDiv(GetMMWidth(), 96, kHundredthMMPerInch), 0);
}

int TMetafile::Height() const {
  if (bytes_.empty()) return 0;
  if (mmHeight_ < 0 && !enhanced_) return inch_ > 0 ? std::max(MulDiv(extentY_, 96, inch_), 0) : 0;
  return std::max(MulDiv(GetMMHeight(), 96, kHundredthMMPerInch), 0);
}

std::unique_ptr<TBitmap> TMetafile::ExtractSingleBitmap() const {
  const std::string_view d = bytes_;
  if (d.empty()) return nullptr;
  std::unique_ptr<TBitmap> bmp;
  size_t at = recordsStart_;
  // The only way out with a bitmap is the end record. Running off the data returns null, even if a
  // bitmap was already found.
  for (;;) {
    if (enhanced_) {
      if (at + 8 > d.size()) return nullptr;
      const uint32_t type = U32(d, at), size = U32(d, at + 4);
      // EMF sizes are in bytes, and the minimum of 8 keeps the walk moving. WMF sizes below are in
      // words.
      if (size < 8 || size % 4 != 0 || size > d.size() - at) return nullptr;
      if (type == 14) return bmp;  // EOF
      const std::string_view rec = d.substr(at, size);
      at += size;
      if (type == 81 || type == 76 || type == 77) {  // STRETCHDIBITS, BITBLT, STRETCHBLT
        // Position of the four offset and size fields, which these record types keep in different
        // places.
        const size_t base = type == 81 ? 48 : 84;
        // A second bitmap ends the search, since one alone would not show the whole picture.
        if (bmp || rec.size() < base + 16) return nullptr;
        const uint32_t offBmi = U32(rec, base), cbBmi = U32(rec, base + 4);
        const uint32_t offBits = U32(rec, base + 8), cbBits = U32(rec, base + 12);
        // A blit without a source has no header bytes and cannot be shown as a bitmap. Offsets
        // count from the record start, and subtracting avoids overflow in the sums.
        if (cbBmi == 0 || offBmi > rec.size() || cbBmi > rec.size() - offBmi || offBits > rec.size() ||
            cbBits > rec.size() - offBits)
          return nullptr;
        // Header and colour table, then the bits, as one packed DIB.
        std::string packed(rec.substr(offBmi, cbBmi));
        TDibInfo info;
        if (!ParseDibHeader(packed, packed.size(), info) || info.BitsOffset > packed.size()) return nullptr;
        // Drops whatever follows the colour table, so the bits appended next begin exactly at
        // BitsOffset.
        packed.resize(info.BitsOffset);
        packed.append(rec.substr(offBits, cbBits));
        bmp = std::make_unique<TBitmap>();
        if (!bmp->LoadFromDIB(packed)) return nullptr;
      } else if (!IsHarmlessEmfRecord(type)) {
        return nullptr;
      }
    } else {
      if (at + 6 > d.size()) return nullptr;
      const uint32_t words = U32(d, at);
      const uint16_t function = U16(d, at + 4);
      // Tested before the size, so the end record is accepted whatever length it states.
      if (function == 0) return bmp;  // EOF
      const uint64_t size = static_cast<uint64_t>(words) * 2;
      if (size < 6 || size > d.size() - at) return nullptr;
      const std::string_view rec = d.substr(at, static_cast<size_t>(size));
      at += static_cast<size_t>(size);
      // For a blit without a bitmap the offset is 0. It then falls through to the harmless list,
      // which lacks it, and the search ends.
      if (const size_t off = WmfDibOffset(function, words)) {
        if (bmp || off >= rec.size()) return nullptr;
        bmp = std::make_unique<TBitmap>();
        if (!bmp->LoadFromDIB(rec.substr(off))) return nullptr;
      } else if (!IsHarmlessWmfRecord(function)) {
        return nullptr;
      }
    }
  }
}

bool TMetafile::Decode(TWLRasterImage& out, int64_t maxPixels) const {
  out = TWLRasterImage();
  if (bytes_.empty()) return false;
  // Once a bitmap is found its own result is final: it is not scaled to Width and Height, and a
  // failed decode does not fall back to the frame.
  if (std::unique_ptr<TBitmap> bmp = ExtractSingleBitmap()) return bmp->Decode(out, maxPixels);
  // No renderer: a grey frame around a transparent inside, at the natural size.
  const int w = Width(), h = Height();
  // A metafile without a known size, such as a plain WMF with no scale, fails here.
  if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > maxPixels) return false;
  out.Width = w;
  out.Height = h;
  out.Pixels.assign(static_cast<size_t>(w) * h, 0);
  const uint32_t grey = 0xFF808080u;
  for (int x = 0; x < w; ++x) {
    out.Pixels[x] = grey;
    out.Pixels[static_cast<size_t>(h - 1) * w + x] = grey;
  }
  for (int y = 0; y < h; ++y) {
    out.Pixels[static_cast<size_t>(y) * w] = grey;
    out.Pixels[static_cast<size_t>(y) * w + w - 1] = grey;
  }
  return true;
}
