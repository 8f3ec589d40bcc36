/*
 * Resolves colours through a replaceable table of 31 system colours, does rounded integer
 * division, and converts text between UTF-16, UTF-16 held as bytes, and UTF-8. The colour table
 * and its flag are the only state: the table takes its defaults on first use, and a reset merely
 * marks it as unfilled. Both routes from UTF-16 to UTF-8 share one template, which joins surrogate
 * pairs and passes code points to AppendUtf8.
 */
#include "platform/WLBase.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A neutral light theme: deterministic, close to common desktop defaults.
const TColor kDefaultSystemColors[31] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800, 0xF0F0F0};

TColor g_systemColors[31];
bool g_systemColorsInit = false;

void EnsureSystemColors() {
  if (!g_systemColorsInit) {
    std::memcpy(g_systemColors, kDefaultSystemColors, sizeof(g_systemColors));
    g_systemColorsInit = true;
  }
}

}  // namespace

TColor ColorToRGB(TColor c) {
  if (!IsSystemColor(c)) return c;
  EnsureSystemColors();
  // The low byte alone selects the entry; indexes 31 to 255 have none and give 0, black.
  int index = c & 0xFF;
  if (index < 31) return g_systemColors[index];
  return 0;
}

void SetSystemColorTable(const TColor* colors, int count) {
  // Filling the table first keeps the entries from count upwards at their earlier values, and sets
  // the flag so that a later ColorToRGB does not copy the defaults over the new colours.
  EnsureSystemColors();
  for (int i = 0; i < count && i < 31; ++i) g_systemColors[i] = colors[i];
}

void ResetSystemColorTable() { g_systemColorsInit = false; }

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t p = static_cast<int64_t>(a) * b;
  int64_t q = p / c;
  // Division truncates towards zero, so r has the sign of p: -13 * 72 / 96 gives p = -936, q = -9,
  // r = -72, and 144 >= 96 then moves q to -10.
  int64_t r = p % c;
  // Round half away from zero: compare twice the remainder with the divisor.
  int64_t r2 = r < 0 ? -r : r;
  int64_t c2 = c < 0 ? -static_cast<int64_t>(c) : c;
  if (2 * r2 >= c2) {
    // The direction comes from the signs of p and c because q may already be 0: -1 * 1 / 2 must
    // become -1, not 1.
    if ((p < 0) != (c < 0)) --q; else ++q;
  }
  // A quotient that does not fit an int also returns -1, so -1 alone does not tell an error from a
  // result.
  if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(q);
}

// nearbyint follows the current rounding mode; the default one gives 2.5 -> 2 and 3.5 -> 4.
int64_t RoundHalfEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

int64_t DivRoundHalfEven(int64_t a, int64_t b) {
  if (b < 0) { a = -a; b = -b; }
  int64_t q = a / b;
  int64_t r = a % b;
  // For -5 / 2, q = -2 and r = -1 become q = -3 and r = 1; the tie then finds q odd and raises it
  // to -2.
  if (r < 0) { r += b; --q; }
  // q is floor(a/b), 0 <= r < b.
  if (2 * r > b || (2 * r == b && (q & 1) != 0)) ++q;
  return q;
}

int32_t SaturateToInt32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

std::u16string BytesToUtf16(std::string_view bytes) {
  // An odd last byte is dropped.
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return out;
}

std::string Utf16ToBytes(std::u16string_view text) {
  std::string out(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    out[2 * i] = static_cast<char>(text[i] & 0xFF);
    out[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return out;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

// Unit(i) gives the i-th UTF-16 code unit of N; a lone surrogate becomes U+FFFD.
template <typename TUnit>
void AppendUtf16AsUtf8(std::string& out, size_t n, TUnit unit) {
  out.reserve(out.size() + n);
  for (size_t i = 0; i < n; ++i) {
    uint32_t cp = unit(i);
    // Testing i + 1 < n first keeps unit(i + 1) inside the text when a high surrogate comes last.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;  // lone surrogate
    }
    AppendUtf8(out, cp);
  }
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  AppendUtf16AsUtf8(out, text.size(), [&](size_t i) -> uint32_t { return text[i]; });
  return out;
}

void AppendUtf16BytesAsUtf8(std::string& out, std::string_view bytes) {
  AppendUtf16AsUtf8(out, bytes.size() / 2, [&](size_t i) -> uint32_t {
    return static_cast<unsigned char>(bytes[2 * i]) | (static_cast<uint32_t>(static_cast<unsigned char>(bytes[2 * i + 1])) << 8);
  });
}

bool IsValidUtf8(std::string_view s) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
  const unsigned char* end = p + s.size();
  while (p < end) {
    unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    // 80 to BF cannot lead a sequence, and C0 and C1 could only start overlong forms, so they all
    // end in the final else.
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;       // no overlong forms
      else if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      else if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
      return false;
    }
    // The length test must come first: it guards the reads of p[1] here and p[k] below.
    if (static_cast<size_t>(end - p) < len || p[1] < lo || p[1] > hi) return false;
    for (size_t k = 2; k < len; ++k)
      if ((p[k] & 0xC0) != 0x80) return false;
    p += len;
  }
  return true;
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  // Enough for any input, since no byte yields more than one UTF-16 unit.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    size_t len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
    else { out += u'\uFFFD'; ++i; continue; }
    // A sequence cut off by the end of the text gives one U+FFFD for all the bytes that are left.
    if (i + len > s.size()) { out += u'\uFFFD'; break; }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the lead byte is skipped, so the bytes after it are read afresh: E2 41 42 gives U+FFFD,
    // 'A', 'B'.
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) { out += u'\uFFFD'; ++i; continue; }
    i += len;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}
