/*
 * Turns stored item text into the text that is measured and painted, replacing characters in place
 * without changing the length. Wide text is upper-cased through a Unicode C locale, or through a
 * built-in table if the system has none; 8-bit text uses a byte map per code page built on the
 * same rules. Soft hyphens are replaced after the capitals, and the last one may become a visible
 * dash at the end of a wrapped line.
 */
#include "layout/WLDisplayText.h"

#include <array>
#include <locale.h>
#include <map>
#include <mutex>
#include <wctype.h>

#include "layout/WLLineBreak.h"
#include "platform/CodePage.h"

namespace {

// Our own table, for systems without a Unicode C locale.
char16_t OwnUpperUnit(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
  // 0xF7 is the division sign, not a letter; subtracting 0x20 would turn it into the
  // multiplication sign.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  if (c == 0xFF) return 0x178;
  if (c == 0xB5) return 0x39C;
  // Latin Extended-A: pairs of capital (even) and small (odd), with the shifted stretches.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? static_cast<char16_t>(c - 1) : c;
  // Here capitals are odd and small letters even: 0x13A becomes 0x139.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : static_cast<char16_t>(c - 1);
  if (c == 0x17F) return u'S';
  // Latin Extended-B: the pinyin vowels, then pairs of capital (even) and small (odd).
  if (c >= 0x1CD && c <= 0x1DC) return (c & 1) ? c : static_cast<char16_t>(c - 1);
  if ((c >= 0x1DE && c <= 0x1EF) || (c >= 0x1F8 && c <= 0x21F) || (c >= 0x222 && c <= 0x233))
    return (c & 1) ? static_cast<char16_t>(c - 1) : c;
  // Greek.
  if (c >= 0x3B1 && c <= 0x3CB) return c == 0x3C2 ? char16_t(0x3A3) : static_cast<char16_t>(c - 0x20);
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return static_cast<char16_t>(c - 0x25);
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return static_cast<char16_t>(c - 0x3F);
  // Cyrillic.
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF))
    return (c & 1) ? static_cast<char16_t>(c - 1) : c;
  if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c : static_cast<char16_t>(c - 1);
  // Armenian.
  if (c >= 0x561 && c <= 0x586) return static_cast<char16_t>(c - 0x30);
  // Latin Extended Additional and fullwidth letters.
  if (c >= 0x1E00 && c <= 0x1EFF && !(c >= 0x1E96 && c <= 0x1E9F)) return (c & 1) ? static_cast<char16_t>(c - 1) : c;
  if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 0x20);
  return c;
}

// The platform's wide upper-casing: the Unicode C locale, whatever locale the program runs in.
locale_t UnicodeLocale() {
  // Created once and kept for the life of the program. It stays null if neither locale name is
  // known, and callers then use the built-in table.
  static const locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
    return l;
  }();
  return loc;
}

// The capital of code point c when it takes as many UTF-16 units as c, else c.
char32_t UpperCodePoint(char32_t c) {
  if (const locale_t loc = UnicodeLocale()) {
    const wint_t up = towupper_l(static_cast<wint_t>(c), loc);
    // Accepts a capital only on the same side of 0x10000 as the letter, so that it fills the same
    // number of UTF-16 units, and never a surrogate value.
    if ((c < 0x10000) == (up < 0x10000) && up <= 0x10FFFF && !(up >= 0xD800 && up <= 0xDFFF)) return up;
    return c;
  }
  return c < 0x10000 ? OwnUpperUnit(static_cast<char16_t>(c)) : c;
}

char16_t UpperUnit(char16_t c) {
  // Half of a surrogate pair is not a character by itself, so it stays as it is.
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  return static_cast<char16_t>(UpperCodePoint(c));
}

using TByteMap = std::array<unsigned char, 256>;

const TByteMap& SingleByteUpperMap(int codePage) {
  static std::mutex lock;
  static std::map<int, TByteMap> maps;
  // The lock covers both lookup and building. The returned reference stays valid without it,
  // because std::map does not move its entries on insertion and a finished map is not changed.
  std::lock_guard<std::mutex> guard(lock);
  auto it = maps.find(codePage);
  if (it != maps.end()) return it->second;
  TByteMap map{};
  for (int b = 0; b < 256; ++b) {
    map[b] = static_cast<unsigned char>(b);
    const std::string one(1, static_cast<char>(b));
    std::u16string w = CodePageToUnicode(codePage, one);
    // Bytes that do not decode to exactly one unit keep their identity mapping.
    if (w.size() != 1) continue;
    const char16_t up = UpperUnit(w[0]);
    if (up == w[0]) continue;
    const std::string back = UnicodeToCodePage(codePage, std::u16string(1, up));
    // A '?' is taken to mean that the page lacks the capital. In code page 1252, 0xE9 maps to
    // 0xC9, while the micro sign 0xB5 stays because its Greek capital is not in the page.
    if (back.size() == 1 && back[0] != '?') map[b] = static_cast<unsigned char>(back[0]);
  }
  return maps.emplace(codePage, map).first->second;
}

}  // namespace

void UpperCaseW(std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // The pair D801 DC28 gives 0x10000 + 0x400 + 0x28 = U+10428. Its capital U+10400 is written
      // back as D801 DC00.
      const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
      const char32_t up = UpperCodePoint(cp);
      // UpperCodePoint returns a value of at least 0x10000 for such input, so the subtraction
      // cannot wrap around.
      text[i] = static_cast<char16_t>(0xD800 + ((up - 0x10000) >> 10));
      text[i + 1] = static_cast<char16_t>(0xDC00 + ((up - 0x10000) & 0x3FF));
      ++i;
      continue;
    }
    text[i] = UpperUnit(c);
  }
}

void UpperCase8(std::string& text, int codePage) {
  if (IsDoubleByteCodePage(codePage)) {
    for (size_t i = 0; i < text.size(); ++i) {
      const unsigned char b = static_cast<unsigned char>(text[i]);
      if (IsLeadByte(codePage, b)) {
        // Skips the trail byte, which can have the same value as an ASCII small letter; changing
        // it would produce a different character.
        ++i;
        continue;
      }
      if (b >= 'a' && b <= 'z') text[i] = static_cast<char>(b - 0x20);
    }
    return;
  }
  const TByteMap& map = SingleByteUpperMap(codePage);
  for (char& c : text) c = static_cast<char>(map[static_cast<unsigned char>(c)]);
}

void MakeDisplayTextW(std::u16string& text, bool showSpecialCharacters) {
  const char16_t shown = showSpecialCharacters ? WLSoftHyphenShown : WLZeroWidthSpace;
  for (char16_t& c : text)
    if (c == WLSoftHyphen) c = shown;
}

bool ShowsWrapHyphen(std::u16string_view stored, bool showSpecialCharacters) {
  // Looks at stored text, since MakeDisplayTextW replaces the soft hyphen this test needs.
  return !showSpecialCharacters && !stored.empty() && stored.back() == WLSoftHyphen;
}

void MakeItemDisplayTextW(std::u16string& text, bool allCaps, bool showSpecialCharacters, bool endsWrappedLine) {
  // Upper-casing leaves soft hyphens alone, so the stored text decides before it.
  const bool dash = endsWrappedLine && ShowsWrapHyphen(text, showSpecialCharacters);
  if (allCaps) UpperCaseW(text);
  MakeDisplayTextW(text, showSpecialCharacters);
  // ShowsWrapHyphen has ruled out empty text, so back() is valid. With capitals on, "co" plus a
  // soft hyphen becomes "CO-", still three units.
  if (dash) text.back() = u'-';
}

// Soft hyphens get no special treatment in 8-bit text; only the capitals are applied.
void MakeItemDisplayText8(std::string& text, bool allCaps, int codePage) {
  if (allCaps) UpperCase8(text, codePage);
}
