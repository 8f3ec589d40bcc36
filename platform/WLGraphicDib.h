// Internal to the picture classes: little-endian byte access and device-independent bitmap
// decoding shared by bitmap files, icon entries and metafile bitmap records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WLGraphic.h"

namespace wlgraphic {

inline uint8_t U8(std::string_view d, size_t at) { return static_cast<uint8_t>(d[at]); }
inline uint16_t U16(std::string_view d, size_t at) { return static_cast<uint16_t>(U8(d, at) | (U8(d, at + 1) << 8)); }
inline uint32_t U32(std::string_view d, size_t at) {
  return static_cast<uint32_t>(U16(d, at)) | (static_cast<uint32_t>(U16(d, at + 2)) << 16);
}
inline int32_t I32(std::string_view d, size_t at) { return static_cast<int32_t>(U32(d, at)); }
inline int16_t I16(std::string_view d, size_t at) { return static_cast<int16_t>(U16(d, at)); }
inline uint16_t U16BE(std::string_view d, size_t at) { return static_cast<uint16_t>((U8(d, at) << 8) | U8(d, at + 1)); }
inline uint32_t U32BE(std::string_view d, size_t at) {
  return (static_cast<uint32_t>(U16BE(d, at)) << 16) | U16BE(d, at + 2);
}

inline void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

enum : uint32_t { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4, kBiPng = 5, kBiAlphaBitfields = 6 };

// A parsed DIB header. Offsets are from the start of the header.
struct TDibInfo {
  int Width = 0;
  int Height = 0;  // always positive; TopDown tells the row order
  bool TopDown = false;
  int BitCount = 0;
  uint32_t Compression = kBiRgb;
  uint32_t Masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha (bit fields only)
  std::vector<uint32_t> Palette;     // 0xFFRRGGBB
  size_t HeaderSize = 0;
  size_t BitsOffset = 0;  // where the bits start in a packed DIB (after header, masks, palette)
};

// Parses the header at the start of `dib`. The masks and palette are read only from the first
// `tableLimit` bytes (the bytes before the pixel data; dib.size() for a packed DIB).
bool ParseDibHeader(std::string_view dib, size_t tableLimit, TDibInfo& info);
// Bytes per row of an uncompressed DIB (rows padded to 4 bytes).
int64_t DibStride(int width, int bitCount);
// Cheap check that the pixel data can be decoded: enough bytes for uncompressed rows, an RLE
// stream that stays inside the image, an embedded JPEG or PNG with a valid header.
bool CheckDibBits(const TDibInfo& info, std::string_view bits);
// Decodes the pixel data (from the first pixel byte to the end of the input).
bool DecodeDibBits(const TDibInfo& info, std::string_view bits, TWLRasterImage& out, int64_t maxPixels);

// A bitmap file: a 14-byte file header in front of the packed DIB; bits start at headerAndTables.
std::string MakeBitmapFile(std::string_view dib, size_t headerAndTables);

bool IsPngSignature(std::string_view bytes);

}  // namespace wlgraphic
