/*
 * Converts text between UTF-16 and the bytes of a code page. Both directions first turn page 0
 * into the system page, then take one of three routes: the symbol page by arithmetic, single-byte
 * pages by table, and the rest through iconv. Conversions report no errors; the iconv route puts
 * U+FFFD or '?' in place of what it cannot convert. The system page is shared by all threads,
 * reverse tables are built once under a lock, and iconv descriptors belong to one thread each.
 */
#include "platform/CodePage.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Relaxed access is enough because no other data is published along with this number.
std::atomic<int> g_systemCodePage{1252};

// Never returns 0: if the system page itself was set to 0, the result is 1252.
int Resolve(int codePage) {
  if (codePage != 0) return codePage;
  int sys = g_systemCodePage.load(std::memory_order_relaxed);
  return sys != 0 ? sys : 1252;
}

// ---- single-byte pages: table lookups -------------------------------------------------------

// Code point -> byte, two levels so that only the blocks a page uses are allocated.
struct TReverseTable {
  // Indexed by the high byte of the character, then by the low byte. A missing block or a -1 entry
  // means that the page has no byte for the character.
  std::array<std::unique_ptr<std::array<int16_t, 256>>, 256> Blocks;
  bool AsciiIdentity = true;

  // Reads exactly 256 entries. When two bytes stand for the same character, the higher byte wins,
  // because it is stored later.
  explicit TReverseTable(const char16_t* table) {
    for (int b = 0; b < 256; ++b) {
      char16_t c = table[b];
      auto& block = Blocks[c >> 8];
      if (!block) {
        block = std::make_unique<std::array<int16_t, 256>>();
        block->fill(-1);
      }
      (*block)[c & 0xFF] = static_cast<int16_t>(b);
      // One differing entry below 0x80 turns off the shortcut in TableFromUnicode, which copies
      // ASCII without a lookup.
      if (b < 0x80 && c != b) AsciiIdentity = false;
    }
  }
  int Find(char16_t c) const {
    const auto& block = Blocks[c >> 8];
    return block ? (*block)[c & 0xFF] : -1;
  }
};

// Tables are recognised by address, so a table must stay in place and unchanged. The returned
// reference outlives the lock: entries are never removed, and the unique_ptr keeps each one in
// place when the vector grows.
const TReverseTable& ReverseTableFor(const char16_t* table) {
  static std::mutex mutex;
  static std::vector<std::pair<const char16_t*, std::unique_ptr<TReverseTable>>> tables;
  std::lock_guard<std::mutex> lock(mutex);
  for (const auto& [t, r] : tables)
    if (t == table) return *r;
  tables.emplace_back(table, std::make_unique<TReverseTable>(table));
  return *tables.back().second;
}

std::u16string TableToUnicode(const char16_t* table, std::string_view bytes) {
  std::u16string out(bytes.size(), u'\0');
  const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = table[in[i]];
  return out;
}

// Each UTF-16 unit gives at most one byte, so the buffer is sized for the worst case and cut to n
// at the end.
std::string TableFromUnicode(const char16_t* table, std::u16string_view text) {
  const TReverseTable& rev = ReverseTableFor(table);
  std::string out(text.size(), '\0');
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c < 0x80 && rev.AsciiIdentity) {
      out[n++] = static_cast<char>(c);
      continue;
    }
    // A surrogate pair is one character, so it gives one '?'.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      out[n++] = '?';
      ++i;
      continue;
    }
    int b = rev.Find(c);
    out[n++] = b >= 0 ? static_cast<char>(b) : '?';
  }
  out.resize(n);
  return out;
}

// ---- other pages: iconv ---------------------------------------------------------------------

const char* const kUtf16Native = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// Builds names by rule where it can: 28592 gives "ISO-8859-2" and 1250 gives "CP1250". A name that
// iconv does not know shows up later, when iconv_open fails.
std::string IconvName(int codePage) {
  switch (codePage) {
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1361: return "JOHAB";
    case CP_UTF8: return "UTF-8";
    case 20127: return "ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 28603: return "ISO-8859-13";
    case 28605: return "ISO-8859-15";
    default:
      if (codePage >= 28591 && codePage <= 28599) return "ISO-8859-" + std::to_string(codePage - 28590);
      return "CP" + std::to_string(codePage);
  }
}

// iconv descriptors are stateful and not thread-safe, so each thread keeps its own, opened once
// per code page and direction and reset before every run.
class TIconvCache {
public:
  TIconvCache() = default;
  TIconvCache(const TIconvCache&) = delete;
  TIconvCache& operator=(const TIconvCache&) = delete;
  ~TIconvCache() {
    for (const Entry& e : entries_)
      if (e.Cd != kInvalid) iconv_close(e.Cd);
  }
  // Returns kInvalid when iconv does not know the code page.
  iconv_t Get(int codePage, bool toUnicode) {
    for (const Entry& e : entries_)
      if (e.CodePage == codePage && e.ToUnicode == toUnicode) {
        // A null input resets the descriptor to its initial state, so nothing left by an earlier
        // run affects the next.
        if (e.Cd != kInvalid) iconv(e.Cd, nullptr, nullptr, nullptr, nullptr);
        return e.Cd;
      }
    std::string name = IconvName(codePage);
    // iconv_open takes the target first. The UTF-16 name states its byte order, so no byte order
    // mark is written to the output.
    iconv_t cd = toUnicode ? iconv_open(kUtf16Native, name.c_str()) : iconv_open(name.c_str(), kUtf16Native);
    // Failed opens are stored too, so an unknown page is tried once per thread and direction.
    entries_.push_back({codePage, toUnicode, cd});
    return cd;
  }
  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

private:
  struct Entry {
    int CodePage;
    bool ToUnicode;
    iconv_t Cd;
  };
  std::vector<Entry> entries_;
};

thread_local TIconvCache t_iconv;

std::u16string ViaIconvToUnicode(int codePage, std::string_view bytes) {
  iconv_t cd = t_iconv.Get(codePage, true);
  if (cd == TIconvCache::kInvalid) {
    std::u16string out(bytes.size(), u'\0');
    // Without a converter each byte becomes the character of the same number, so the length is
    // kept.
    for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<unsigned char>(bytes[i]);
    return out;
  }
  // Every byte gives at most one UTF-16 unit in the double-byte pages; UTF-8 may need more.
  std::u16string out(bytes.size() + 8, u'\0');
  size_t used = 0;
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  while (inLeft > 0) {
    if (out.size() - used < 4) out.resize(out.size() * 2);
    char* o = reinterpret_cast<char*>(out.data() + used);
    size_t oLeft = (out.size() - used) * sizeof(char16_t);
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    // Computed on failure as well: iconv keeps what it converted before stopping and leaves in at
    // the first sequence it could not take.
    used = out.size() - oLeft / sizeof(char16_t);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // Invalid or truncated: a lead byte with a possible trail byte is one bad character, any
    // other byte stands alone and the run carries on after it.
    size_t skip = 1;
    const unsigned char lead = static_cast<unsigned char>(in[0]);
    // In page 932, 0x81 followed by a space skips one byte, as 0x20 is no trail byte, and the
    // space survives. UTF-8 has no lead bytes by this test, so a cut-off E2 82 gives two U+FFFD.
    if (inLeft >= 2 && IsLeadByte(codePage, lead) && IsTrailByte(codePage, static_cast<unsigned char>(in[1]))) skip = 2;
    if (out.size() - used < 1) out.resize(out.size() * 2);
    out[used++] = u'\uFFFD';
    in += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(used);
  return out;
}

std::string ViaIconvFromUnicode(int codePage, std::u16string_view text) {
  iconv_t cd = t_iconv.Get(codePage, false);
  if (cd == TIconvCache::kInvalid) {
    std::string out;
    out.reserve(text.size());
    // Without a converter, characters below 256 keep their number as a byte, and each other UTF-16
    // unit gives '?'.
    for (char16_t c : text) out += c < 256 ? static_cast<char>(c) : '?';
    return out;
  }
  std::string out(text.size() * 2 + 8, '\0');
  size_t used = 0;
  char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  size_t inLeft = text.size() * sizeof(char16_t);
  while (inLeft > 0) {
    if (out.size() - used < 8) out.resize(out.size() * 2);
    char* o = out.data() + used;
    size_t oLeft = out.size() - used;
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    used = out.size() - oLeft;
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // Unmappable or unpaired: one '?' per character (a surrogate pair is one character).
    size_t skip = sizeof(char16_t);
    char16_t c;
    // Copied through memcpy because in is a byte pointer that iconv moves.
    std::memcpy(&c, in, sizeof c);
    // The pair D83D DE00 is skipped as four bytes and gives one '?'. A high surrogate at the end
    // of the text, or without a low one after it, is skipped alone.
    if (c >= 0xD800 && c < 0xDC00 && inLeft >= 2 * sizeof(char16_t)) {
      char16_t d;
      std::memcpy(&d, in + sizeof c, sizeof d);
      if (d >= 0xDC00 && d < 0xE000) skip = 2 * sizeof(char16_t);
    }
    if (out.size() - used < 1) out.resize(out.size() * 2);
    out[used++] = '?';
    in += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  // Flush a stateful encoder's shift sequence, if any.
  for (;;) {
    if (out.size() - used < 8) out.resize(out.size() + 16);
    char* o = out.data() + used;
    size_t oLeft = out.size() - used;
    // A null input with an output buffer makes iconv write the closing sequence; the loop repeats
    // just when the buffer was too small for it.
    size_t r = iconv(cd, nullptr, nullptr, &o, &oLeft);
    used = out.size() - oLeft;
    if (r != static_cast<size_t>(-1) || errno != E2BIG) break;
  }
  out.resize(used);
  return out;
}

}  // namespace

// Charsets 0 and 1 give 1252 whatever the system page is; a number not listed gives the system
// page.
int CharsetToCodePage(int charset) {
  switch (charset) {
    case 0: case 1: return 1252;
    case 2: return CP_SYMBOL;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return Resolve(0);
  }
}

int GetSystemCodePage() { return Resolve(0); }
void SetSystemCodePage(int codePage) { g_systemCodePage.store(codePage, std::memory_order_relaxed); }

bool IsDoubleByteCodePage(int codePage) {
  codePage = Resolve(codePage);
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361;
}

// The gap from 0xA0 to 0xDF in page 932 holds single-byte characters, mainly half-width katakana.
bool IsLeadByte(int codePage, unsigned char b) {
  switch (Resolve(codePage)) {
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936: case 949: case 950: return b >= 0x81 && b <= 0xFE;
    case 1361: return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
    default: return false;
  }
}

// Trail ranges overlap both ASCII letters and lead bytes, so this is meaningful just for a byte
// that follows a lead byte. In page 932, 0x5C after 0x83 is half a character, not a backslash.
bool IsTrailByte(int codePage, unsigned char b) {
  switch (Resolve(codePage)) {
    case 932: return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    case 936: return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
    case 949: return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
    case 950: return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
    case 1361: return (b >= 0x31 && b <= 0x7E) || (b >= 0x81 && b <= 0xFE);
    default: return false;
  }
}

// Tests the route to Unicode by opening its descriptor, which stays cached for later conversions.
// On a false result the conversions still return text, made by their byte-by-byte fallback.
bool IsCodePageAvailable(int codePage) {
  codePage = Resolve(codePage);
  if (codePage == CP_SYMBOL || SingleByteCodePageTable(codePage)) return true;
  return t_iconv.Get(codePage, true) != TIconvCache::kInvalid;
}

std::u16string CodePageToUnicode(int codePage, std::string_view bytes) {
  codePage = Resolve(codePage);
  if (codePage == CP_SYMBOL) {
    std::u16string out(bytes.size(), u'\0');
    // Symbol bytes go to the private use range: 0x41 becomes U+F041.
    for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<char16_t>(0xF000 | static_cast<unsigned char>(bytes[i]));
    return out;
  }
  if (const char16_t* table = SingleByteCodePageTable(codePage)) return TableToUnicode(table, bytes);
  return ViaIconvToUnicode(codePage, bytes);
}

std::string UnicodeToCodePage(int codePage, std::u16string_view text) {
  codePage = Resolve(codePage);
  if (codePage == CP_SYMBOL) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
      // Both U+F041 and plain U+0041 give the byte 0x41, so text that was never moved to the
      // private range converts too. This loop works by unit, so a surrogate pair gives two '?'.
      if (c >= 0xF000 && c <= 0xF0FF) out += static_cast<char>(c & 0xFF);
      else if (c < 256) out += static_cast<char>(c);
      else out += '?';
    }
    return out;
  }
  if (const char16_t* table = SingleByteCodePageTable(codePage)) return TableFromUnicode(table, text);
  return ViaIconvFromUnicode(codePage, text);
}
