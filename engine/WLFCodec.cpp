/*
 * Splits WLF data into text lines, binary blocks and raw UTF-16 lines, and parses and writes the
 * fields those lines carry. The line reader moves one position through the data and remembers how
 * the last line ended, because that decides whether a block or raw line may follow. A header line
 * goes to WLFParseHeader, which takes its fields strictly left to right through the field scanner.
 * The parsers report malformed input by returning false. Strings that would break a line travel as
 * hexadecimal, so the encoding and decoding functions must agree on that form.
 */
#include "engine/WLFCodec.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <stdexcept>

namespace {
const char kHexDigits[] = "0123456789ABCDEF";

// Digit values; 0xFF marks a character that is not a hexadecimal digit.
struct THexTable {
  uint8_t Value[256];
  constexpr THexTable() : Value() {
    for (int i = 0; i < 256; ++i) Value[i] = 0xFF;
    for (int i = 0; i < 10; ++i) Value['0' + i] = static_cast<uint8_t>(i);
    for (int i = 0; i < 6; ++i) {
      Value['A' + i] = static_cast<uint8_t>(10 + i);
      Value['a' + i] = static_cast<uint8_t>(10 + i);
    }
  }
};
constexpr THexTable kHex;

}  // namespace

const char* WLFFindLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
  while (end - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, nul));
    int mask = _mm_movemask_epi8(hit);
    // Bit k of the mask stands for p[k], so the lowest set bit is the first match. Fewer than 16
    // bytes are left to the byte loop below.
    if (mask) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#else
  // Eight bytes at a time: a word holds a NUL, CR or LF when one of its bytes matches.
  constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  constexpr uint64_t cr = 0x0D0D0D0D0D0D0D0Dull, lf = 0x0A0A0A0A0A0A0A0Aull;
  while (end - p >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    uint64_t a = w ^ cr, b = w ^ lf;
    // Each term sets the high bit of a byte that is zero in w, a or b. A borrow can also mark a
    // byte above a true match, so the hit only says that this word holds one; the byte loop below
    // finds where.
    uint64_t hit = ((w - ones) & ~w) | ((a - ones) & ~a) | ((b - ones) & ~b);
    if (hit & highs) break;
    p += 8;
  }
#endif
  while (p < end && *p != '\r' && *p != '\n' && *p != '\0') ++p;
  return p;
}

// Appends to out. bytes must not view out itself, since the resize can move its buffer.
void WLFHexEncodeTo(std::string_view bytes, std::string& out) {
  size_t at = out.size();
  out.resize(at + bytes.size() * 2);
  char* p = out.data() + at;
  for (unsigned char b : bytes) {
    *p++ = kHexDigits[b >> 4];
    *p++ = kHexDigits[b & 15];
  }
}

std::string WLFHexEncode(std::string_view bytes) {
  std::string out;
  WLFHexEncodeTo(bytes, out);
  return out;
}

bool WLFHexDecode(std::string_view hex, std::string& out) {
  out.clear();
  if (hex.size() % 2 != 0) return false;
  out.resize(hex.size() / 2);
  const unsigned char* h = reinterpret_cast<const unsigned char*>(hex.data());
  char* o = out.data();
  // Bad digits are collected and checked once per run of bytes, not per byte.
  constexpr size_t kRun = 64;
  for (size_t i = 0, n = out.size(); i < n;) {
    const size_t stop = std::min(n, i + kRun);
    uint8_t bad = 0;
    for (size_t k = i; k < stop; ++k) {
      const uint8_t hi = kHex.Value[h[2 * k]], lo = kHex.Value[h[2 * k + 1]];
      bad |= hi | lo;
      o[k] = static_cast<char>((hi << 4) | lo);
    }
    // Digit values OR to at most 15, while a single 0xFF sets the high bits for the whole run. The
    // search below needs no bound, because a bad pair is known to lie between i and stop.
    if (bad & 0xF0) {
      // Decoding stops at the first character that is not a digit.
      size_t k = i;
      while ((kHex.Value[h[2 * k]] | kHex.Value[h[2 * k + 1]]) < 16) ++k;
      out.resize(k);
      return false;
    }
    i = stop;
  }
  return true;
}

// These are the three bytes at which WLFFindLineEnd ends a line; a change there must be made here
// too.
bool WLFNeedsHex(std::string_view s) {
  for (char c : s)
    if (c == '\r' || c == '\n' || c == '\0') return true;
  return false;
}

void WLFAppendQuoted(std::string_view value, std::string& out) {
  if (WLFNeedsHex(value)) {
    out.append("x\"");
    WLFHexEncodeTo(value, out);
    out.push_back('"');
    return;
  }
  out.push_back('"');
  for (char c : value) {
    // The value a"b is written as "a""b", so a single quote can only be the closing one.
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

std::string WLFEncodeStringLine(std::string_view value) {
  // A plain string x"41" would be read back as the letter A, so it is written as x"7822343122".
  // Looking at the first two characters alone is enough, as the decoder needs both.
  if (!WLFNeedsHex(value) && !(value.size() >= 2 && value[0] == 'x' && value[1] == '"')) return std::string(value);
  std::string out = "x\"";
  WLFHexEncodeTo(value, out);
  out.push_back('"');
  return out;
}

std::string WLFDecodeStringLine(std::string_view line) {
  // A line that looks hexadecimal but holds an odd count or a bad digit is returned unchanged, not
  // refused.
  if (line.size() >= 3 && line[0] == 'x' && line[1] == '"' && line.back() == '"') {
    std::string bytes;
    if (WLFHexDecode(line.substr(2, line.size() - 3), bytes)) return bytes;
  }
  return std::string(line);
}

// ---------------------------------------------------------------- field scanner

bool TWLFFieldScanner::EndField() {
  // Pos stands just past a field's last character, so "a"b fails here: something other than a
  // space follows the closing quote.
  if (Pos == Line.size()) return true;
  if (Line[Pos] != ' ') return false;
  ++Pos;  // the separator; a field must follow unless the line ends here
  return true;
}

namespace {
// A number at p: an optional minus and decimal digits within int32, followed by a space (passed
// over) or the end. p is left unchanged on failure.
inline bool ScanNumber(const char*& p, const char* end, int32_t& value) {
  const char* q = p;
  const bool neg = q < end && *q == '-';
  if (neg) ++q;
  const char* const digits = q;
  uint64_t v = 0;
  while (q < end && static_cast<unsigned>(*q - '0') < 10) {
    v = v * 10 + static_cast<unsigned>(*q - '0');
    // Stopping here keeps v from overflowing on long digit runs. 2147483648 still passes, since it
    // is valid after a minus; the check after the loop refuses it without one.
    if (v > uint64_t(2147483648u)) return false;
    ++q;
  }
  if (q == digits || v > (neg ? uint64_t(2147483648u) : uint64_t(2147483647u))) return false;
  if (q < end) {
    if (*q != ' ') return false;
    ++q;
  }
  // Negated in 64 bits, because 2147483648 does not fit an int32 before its sign is applied.
  value = neg ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
  p = q;
  return true;
}
}  // namespace

bool TWLFFieldScanner::Number(int32_t& value) {
  const char* p = Line.data() + Pos;
  if (!ScanNumber(p, Line.data() + Line.size(), value)) return false;
  Pos = static_cast<size_t>(p - Line.data());
  return true;
}

bool TWLFFieldScanner::NextIsZero() const {
  return Pos < Line.size() && Line[Pos] == '0' && (Pos + 1 == Line.size() || Line[Pos + 1] == ' ');
}

bool TWLFFieldScanner::NextIsQuoted() const {
  if (Pos >= Line.size()) return false;
  if (Line[Pos] == '"') return true;
  return Line[Pos] == 'x' && Pos + 1 < Line.size() && Line[Pos + 1] == '"';
}

// On failure value may hold part of the field, and Pos may already be past the closing quote;
// Number leaves both as they were.
bool TWLFFieldScanner::Quoted(std::string& value) {
  value.clear();
  if (Pos >= Line.size()) return false;
  if (Line[Pos] == 'x') {
    // The search starts after the opening quote. If that is beyond the line's end, find gives npos
    // and the field is refused.
    size_t close = Line.find('"', Pos + 2);
    if (Pos + 1 >= Line.size() || Line[Pos + 1] != '"' || close == std::string_view::npos) return false;
    if (!WLFHexDecode(Line.substr(Pos + 2, close - Pos - 2), value)) return false;
    Pos = close + 1;
    return EndField();
  }
  if (Line[Pos] != '"') return false;
  size_t p = Pos + 1;
  for (;;) {
    if (p >= Line.size()) return false;
    if (Line[p] == '"') {
      if (p + 1 < Line.size() && Line[p + 1] == '"') {
        value.push_back('"');
        p += 2;
        continue;
      }
      break;
    }
    value.push_back(Line[p++]);
  }
  Pos = p + 1;
  return EndField();
}

bool TWLFFieldScanner::Word(std::string& value) {
  size_t end = Line.find(' ', Pos);
  if (end == std::string_view::npos) end = Line.size();
  // Two spaces in a row would make an empty word, which is an error.
  if (end == Pos) return false;
  value.assign(Line.substr(Pos, end - Pos));
  Pos = end;
  return EndField();
}

// ---------------------------------------------------------------- header

bool WLFParseHeader(std::string_view line, const TWLFVersion& version, bool stringTags, TWLFHeader& h) {
  // Reset field by field: the strings keep their buffers from one record to the next.
  h.StyleNo = 0;
  h.StyleByName = false;
  h.StyleName.clear();
  h.LineCount = 0;
  h.ParaNo = 0;
  h.ParaByName = false;
  h.ParaName.clear();
  h.ItemFlags = 0;
  h.ReadMode = 0;
  h.Tag.clear();
  h.Tail = std::string_view();
  h.VersionMajor = h.VersionMinor = 0;
  TWLFFieldScanner f(line);
  if (f.NextIsQuoted()) {
    if (!f.Quoted(h.StyleName)) return false;
    h.StyleByName = true;
  } else if (!f.Number(h.StyleNo)) {
    return false;
  }
  // The version record ends after its two numbers, so it must be told apart before LineCount is
  // read. A style given by name is not mistaken for it, though its StyleNo is still 0.
  if (!h.StyleByName && h.StyleNo == -8) {
    // Version record: -8 major minor.
    if (!f.Number(h.VersionMajor) || !f.Number(h.VersionMinor)) return false;
    h.Tail = f.Rest();
    return true;
  }
  if (!f.Number(h.LineCount) || h.LineCount < 0) return false;
  if (f.NextIsQuoted()) {
    if (!f.Quoted(h.ParaName)) return false;
    h.ParaByName = true;
  } else if (!f.Number(h.ParaNo)) {
    return false;
  }
  // Before version 1.2 the header has no flags field; reading one would shift every later field by
  // one place. Only the low four bits are kept.
  if (version.AtLeast(1, 2)) {
    if (!f.Number(h.ItemFlags)) return false;
    h.ItemFlags &= 0x0F;
  }
  if (!f.Number(h.ReadMode)) return false;
  if (stringTags) {
    // A bare 0 means no tag and must be tested first, as Word would accept it as text. From
    // version 1.3 on a quoted "0" is a real tag with that text.
    if (f.NextIsZero()) {
      // The usual "no tag".
      int32_t zero;
      f.Number(zero);
    } else if (version.AtLeast(1, 3) && f.NextIsQuoted()) {
      if (!f.Quoted(h.Tag)) return false;
    } else {
      if (!f.Word(h.Tag)) return false;
      if (h.Tag == "0") h.Tag.clear();
    }
  } else {
    int32_t tag;
    if (!f.Number(tag)) return false;
    // An integer tag is kept as its decimal text, so 007 becomes 7, and 0 leaves Tag empty.
    if (tag != 0) WLFAppendInt(tag, h.Tag);
  }
  // Tail views the caller's line and is valid only as long as that buffer.
  h.Tail = f.Rest();
  return true;
}

void WLFAppendInt(int64_t value, std::string& out) {
  char buf[24];
  char* e = buf + sizeof buf;
  char* p = e;
  // Negating as unsigned also works for the lowest int64, whose magnitude has no signed form. Its
  // 19 digits and the minus fit in buf.
  uint64_t u = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  if (value < 0) *--p = '-';
  out.append(p, e);
}

void WLFAppendTag(std::string_view tag, bool stringTags, std::string& out) {
  if (tag.empty()) {
    out.push_back('0');
    return;
  }
  if (stringTags) {
    WLFAppendQuoted(tag, out);
    return;
  }
  // Integer tags hold a decimal number; anything else has no integer form.
  TWLFFieldScanner f(tag);
  int32_t v;
  // The whole tag must be one number: 12 is written as 12, but 12 3 becomes 0.
  if (f.Number(v) && f.AtEnd()) WLFAppendInt(v, out);
  else out.push_back('0');
}

// ---------------------------------------------------------------- lines

bool TWLFLineReader::ReadLine(std::string_view& line) {
  if (Pos >= Data.size()) return false;
  size_t start = Pos;
  Pos = static_cast<size_t>(WLFFindLineEnd(Data.data() + Pos, Data.data() + Data.size()) - Data.data());
  line = Data.substr(start, Pos - start);
  if (Pos < Data.size() && Data[Pos] == '\0') {
    ++Pos;
    Last = TWLFLineEnd::Other;
    return true;
  }
  // Only CR followed by LF counts as one line end. In a, LF, CR, b the LF ends the first line and
  // the CR ends an empty second one.
  bool cr = false, lf = false;
  if (Pos < Data.size() && Data[Pos] == '\r') {
    cr = true;
    ++Pos;
  }
  if (Pos < Data.size() && Data[Pos] == '\n') {
    lf = true;
    ++Pos;
  }
  Last = cr && lf ? TWLFLineEnd::CRLF : TWLFLineEnd::Other;
  return true;
}

bool TWLFLineReader::ReadBlock(std::string_view& block) {
  // A block cannot open the data, nor follow a line ended by a NUL, a lone CR or LF, or the end of
  // the data.
  if (Last != TWLFLineEnd::CRLF && Last != TWLFLineEnd::Binary) return false;
  if (Remaining() < 4) return false;
  uint32_t n = 0;
  for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<uint8_t>(Data[Pos + i]);
  // Subtracting from what remains avoids an overflow that adding to Pos could cause. A refused
  // block leaves Pos and Last unchanged.
  if (n > Remaining() - 4) return false;
  block = Data.substr(Pos + 4, n);
  Pos += 4 + size_t(n);
  Last = TWLFLineEnd::Binary;
  return true;
}

bool TWLFLineReader::ReadUnicodeLine(std::string_view& bytes) {
  if (Last != TWLFLineEnd::CRLF && Last != TWLFLineEnd::Binary) return false;
  if (Pos >= Data.size()) return false;
  size_t start = Pos;
  // Steps by whole units from the start of the line. In the bytes 00 29 20 00 the pair 29 20
  // straddles two units and ends nothing; at a unit's start it is U+2029 in little-endian order.
  while (Pos + 1 < Data.size()) {
    uint8_t lo = static_cast<uint8_t>(Data[Pos]), hi = static_cast<uint8_t>(Data[Pos + 1]);
    if ((lo == 0x29 && hi == 0x20) || (lo == 0 && hi == 0)) {
      bytes = Data.substr(start, Pos - start);
      Pos += 2;
      Last = TWLFLineEnd::Binary;
      return true;
    }
    Pos += 2;
  }
  // The data ends inside the line; an odd last byte is dropped.
  bytes = Data.substr(start, Pos - start);
  Pos = Data.size();
  Last = TWLFLineEnd::Binary;
  return true;
}

void TWLFLineWriter::Block(std::string_view bytes) {
  // Checked before anything is appended, so Out is unchanged when this throws; the length field
  // has only 32 bits.
  if (bytes.size() > 0xFFFFFFFFu) throw std::length_error("WLF block too long");
  uint32_t n = static_cast<uint32_t>(bytes.size());
  for (int i = 0; i < 4; ++i) Out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  Out.append(bytes);
}
