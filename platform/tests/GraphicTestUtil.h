// Byte builders for the picture tests: fixtures are made in code, field by field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace picture_test {

inline std::string Le16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
inline std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
inline std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

// BITMAPINFOHEADER (or a longer header padded with zeros when size > 40).
inline std::string InfoHeader(int32_t w, int32_t h, int bpp, uint32_t compression = 0, uint32_t clrUsed = 0,
                              uint32_t size = 40) {
  std::string s = Le32(size) + Le32(static_cast<uint32_t>(w)) + Le32(static_cast<uint32_t>(h)) + Le16(1) + Le16(bpp) +
                  Le32(compression) + Le32(0) + Le32(3780) + Le32(3780) + Le32(clrUsed) + Le32(0);
  s.resize(size, '\0');
  return s;
}

// A palette entry in file order (B, G, R, 0) from 0xRRGGBB.
inline std::string Quad(uint32_t rgb) { return Bytes({int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int(rgb >> 16), 0}); }

// A bitmap file whose bits start right after `tables` (header, masks, palette).
inline std::string BitmapFile(const std::string& tables, const std::string& bits) {
  return "BM" + Le32(static_cast<uint32_t>(14 + tables.size() + bits.size())) + Le32(0) +
         Le32(static_cast<uint32_t>(14 + tables.size())) + tables + bits;
}

}  // namespace picture_test
