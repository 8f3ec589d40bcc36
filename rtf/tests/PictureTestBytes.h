// Picture bytes for the RTF reading tests: hex as it stands in \pict groups, and PNG headers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline std::string Hex(std::string_view bytes) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

// The header of a PNG file (enough for its size to be read); the CRC is not checked.
inline std::string PngHeader(uint32_t w, uint32_t h) {
  std::string p("\x89PNG\r\n\x1a\n", 8);
  auto be32 = [&p](uint32_t v) {
    for (int i = 3; i >= 0; --i) p += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  be32(13);
  p += "IHDR";
  be32(w);
  be32(h);
  p += std::string("\x08\x02\x00\x00\x00", 5);
  be32(0);
  return p;
}
