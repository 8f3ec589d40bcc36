// Colours, attribute values, link targets, page charsets and the Symbol font's entities.
#include <cstdio>

#include "engine/WLHTMLText.h"

std::string HTMLColor(TColor Color, bool RequiredBackground) {
  // clNone gives an empty string by default, so callers must test for it before building an
  // attribute or property around the result.
  if (Color == clNone) return RequiredBackground ? "transparent" : std::string();
  if (Color == clWindowText) return "#000000";
  TColor c = ColorToRGB(Color);
  // Exactly "#", six hex digits and the terminating zero.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

// Works byte by byte: bytes from 128 up pass unchanged, so the value must already be in the page's
// encoding. Escaping is not idempotent; a value passed twice turns "&" into "&amp;amp;".
std::string HTMLAttr(std::string_view Value) {
  std::string o;
  o.reserve(Value.size());
  for (char c : Value) {
    switch (c) {
      case '&': o += "&amp;"; break;
      case '<': o += "&lt;"; break;
      case '>': o += "&gt;"; break;
      case '"': o += "&quot;"; break;
      // The numeric form is used because HTML 4 does not define &apos;.
      case '\'': o += "&#39;"; break;
      default:
        // Line ends and other controls have no business in an attribute.
        if (static_cast<unsigned char>(c) < 32) o += ' ';
        else o += c;
    }
  }
  return o;
}

// Collects the lower-cased characters before the first colon and compares them with a fixed list.
// "Java Script:x" collects "javascript" and is refused; ":x" collects an empty scheme and is
// refused too.
bool IsSafeLinkTarget(std::string_view Target) {
  std::string scheme;
  for (char c : Target) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 32) continue;  // browsers drop blanks and controls, even inside "java\tscript:"
    if (c == ':') break;
    // One of these before a colon means that the colon belongs to a path, query or anchor, as in
    // "a/b:c".
    if (c == '/' || c == '?' || c == '#') return true;  // no scheme: a relative target
    scheme += static_cast<char>(u >= 'A' && u <= 'Z' ? u + 32 : u);
  }
  // The loop also ends when the text runs out. Without a colon the collected text is a plain
  // relative name such as "page.htm", not a scheme.
  if (Target.find(':') == std::string_view::npos) return true;
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "ftp";
}

// "%" is itself escaped, so the input must be a raw path: "my pic1.jpg" becomes "my%20pic1.jpg",
// while an already escaped "%20" would become "%2520".
std::string URLPath(std::string_view Path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string o;
  for (char ch : Path) {
    // The unsigned copy matters for bytes from 128 up: with a negative char the shift and the
    // index into kHex would go out of range. Byte 0xE9 gives "%E9".
    unsigned char c = static_cast<unsigned char>(ch);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                 c == '.' || c == '~' || c == '/';
    if (plain) {
      o += ch;
    } else {
      o += '%';
      o += kHex[c >> 4];
      o += kHex[c & 15];
    }
  }
  return o;
}

// The result decides more than the meta element: for nullptr the THTMLWriterImpl constructor sets
// PageCodePage to 0, and other text is then written as character references.
const char* HTMLCharsetName(int Charset) {
  switch (Charset) {
    case 128: return "shift_jis";
    case 129: return "EUC-KR";
    case 130: return "CP1361";
    case 134: return "gb2312";
    case 136: return "big5";
    case 161: return "Windows-1253";
    case 162: return "Windows-1254";
    case 163: return "Windows-1258";
    case 177: return "Windows-1255";
    case 178: return "Windows-1256";
    case 186: return "Windows-1257";
    case 204: return "Windows-1251";
    case 222: return "Windows-874";
    case 238: return "Windows-1250";
    // Tied to the constructor, which tests for 255 and sets no code page, so that a page named
    // "ascii" gets no bytes above 127 from text conversion.
    case 255: return "ascii";
    default: return nullptr;
  }
}

namespace {
// Code is the byte in the Symbol font. Unicode is read only when Entity is nullptr. The table is
// searched from the start, so its order does not matter as long as a code appears once.
struct TSymbolEntry {
  unsigned char Code;
  const char* Entity;  // nullptr: no entity, the Unicode character is written as a number
  char16_t Unicode;
};
// The Symbol font's characters that are not the ASCII ones they sit on.
const TSymbolEntry kSymbol[] = {
    {0x22, "forall", 0x2200}, {0x24, "exist", 0x2203},   {0x27, "ni", 0x220B},     {0x2A, "lowast", 0x2217},
    {0x2D, "minus", 0x2212},  {0x40, "cong", 0x2245},    {0x41, "Alpha", 0x391},   {0x42, "Beta", 0x392},
    {0x43, "Chi", 0x3A7},     {0x44, "Delta", 0x394},    {0x45, "Epsilon", 0x395}, {0x46, "Phi", 0x3A6},
    {0x47, "Gamma", 0x393},   {0x48, "Eta", 0x397},      {0x49, "Iota", 0x399},    {0x4A, "thetasym", 0x3D1},
    {0x4B, "Kappa", 0x39A},   {0x4C, "Lambda", 0x39B},   {0x4D, "Mu", 0x39C},      {0x4E, "Nu", 0x39D},
    {0x4F, "Omicron", 0x39F}, {0x50, "Pi", 0x3A0},       {0x51, "Theta", 0x398},   {0x52, "Rho", 0x3A1},
    {0x53, "Sigma", 0x3A3},   {0x54, "Tau", 0x3A4},      {0x55, "Upsilon", 0x3A5}, {0x56, "sigmaf", 0x3C2},
    {0x57, "Omega", 0x3A9},   {0x58, "Xi", 0x39E},       {0x59, "Psi", 0x3A8},     {0x5A, "Zeta", 0x396},
    {0x5C, "there4", 0x2234}, {0x5E, "perp", 0x22A5},    {0x61, "alpha", 0x3B1},   {0x62, "beta", 0x3B2},
    {0x63, "chi", 0x3C7},     {0x64, "delta", 0x3B4},    {0x65, "epsilon", 0x3B5}, {0x66, "phi", 0x3C6},
    {0x67, "gamma", 0x3B3},   {0x68, "eta", 0x3B7},      {0x69, "iota", 0x3B9},    {0x6A, nullptr, 0x3D5},
    {0x6B, "kappa", 0x3BA},   {0x6C, "lambda", 0x3BB},   {0x6D, "mu", 0x3BC},      {0x6E, "nu", 0x3BD},
    {0x6F, "omicron", 0x3BF}, {0x70, "pi", 0x3C0},       {0x71, "theta", 0x3B8},   {0x72, "rho", 0x3C1},
    {0x73, "sigma", 0x3C3},   {0x74, "tau", 0x3C4},      {0x75, "upsilon", 0x3C5}, {0x76, "piv", 0x3D6},
    {0x77, "omega", 0x3C9},   {0x78, "xi", 0x3BE},       {0x79, "psi", 0x3C8},     {0x7A, "zeta", 0x3B6},
    {0x7E, "sim", 0x223C},    {0xA1, "upsih", 0x3D2},    {0xA2, "prime", 0x2032},  {0xA3, "le", 0x2264},
    {0xA4, "frasl", 0x2044},  {0xA5, "infin", 0x221E},   {0xA6, "fnof", 0x192},    {0xA7, "clubs", 0x2663},
    {0xA8, "diams", 0x2666},  {0xA9, "hearts", 0x2665},  {0xAA, "spades", 0x2660}, {0xAB, "harr", 0x2194},
    {0xAC, "larr", 0x2190},   {0xAD, "uarr", 0x2191},    {0xAE, "rarr", 0x2192},   {0xAF, "darr", 0x2193},
    {0xB0, "deg", 0xB0},      {0xB1, "plusmn", 0xB1},    {0xB2, "Prime", 0x2033},  {0xB3, "ge", 0x2265},
    {0xB4, "times", 0xD7},    {0xB5, "prop", 0x221D},    {0xB6, "part", 0x2202},   {0xB7, "bull", 0x2022},
    {0xB8, "divide", 0xF7},   {0xB9, "ne", 0x2260},      {0xBA, "equiv", 0x2261},  {0xBB, "asymp", 0x2248},
    {0xBC, "hellip", 0x2026}, {0xBF, "crarr", 0x21B5},   {0xC0, "alefsym", 0x2135}, {0xC1, "image", 0x2111},
    {0xC2, "real", 0x211C},   {0xC3, "weierp", 0x2118},  {0xC4, "otimes", 0x2297}, {0xC5, "oplus", 0x2295},
    {0xC6, "empty", 0x2205},  {0xC7, "cap", 0x2229},     {0xC8, "cup", 0x222A},    {0xC9, "sup", 0x2283},
    {0xCA, "supe", 0x2287},   {0xCB, "nsub", 0x2284},    {0xCC, "sub", 0x2282},    {0xCD, "sube", 0x2286},
    {0xCE, "isin", 0x2208},   {0xCF, "notin", 0x2209},   {0xD0, "ang", 0x2220},    {0xD1, "nabla", 0x2207},
    {0xD2, "reg", 0xAE},      {0xD3, "copy", 0xA9},      {0xD4, "trade", 0x2122},  {0xD5, "prod", 0x220F},
    {0xD6, "radic", 0x221A},  {0xD7, "sdot", 0x22C5},    {0xD8, "not", 0xAC},      {0xD9, "and", 0x2227},
    {0xDA, "or", 0x2228},     {0xDB, "hArr", 0x21D4},    {0xDC, "lArr", 0x21D0},   {0xDD, "uArr", 0x21D1},
    {0xDE, "rArr", 0x21D2},   {0xDF, "dArr", 0x21D3},    {0xE0, "loz", 0x25CA},    {0xE1, "lang", 0x2329},
    {0xE2, "reg", 0xAE},      {0xE3, "copy", 0xA9},      {0xE4, "trade", 0x2122},  {0xE5, "sum", 0x2211},
    {0xF1, "rang", 0x232A},   {0xF2, "int", 0x222B},
};
}  // namespace

// Looks in the table first, then falls back to ASCII, then to a number. U+F061 becomes 0x61 and
// gives "&alpha;"; the digit 0x31 is not in the table and stays "1".
void AppendSymbolCharacter(std::string& Out, unsigned Code) {
  // Symbol text may come as font bytes or as the private-use characters U+F020..U+F0FF.
  if (Code >= 0xF020 && Code <= 0xF0FF) Code -= 0xF000;
  if (Code < 256) {
    for (const TSymbolEntry& e : kSymbol)
      if (e.Code == Code) {
        if (e.Entity) {
          Out += '&';
          Out += e.Entity;
          Out += ';';
        } else {
          // The number is decimal: code 0x6A has no entity name and gives "&#981;" from 0x3D5.
          Out += "&#" + std::to_string(e.Unicode) + ";";
        }
        return;
      }
    // Quotes need no case here: 0x22 and 0x27 are in the table and have already returned as
    // "&forall;" and "&ni;".
    if (Code >= 32 && Code < 127) {
      char c = static_cast<char>(Code);
      if (c == '&') Out += "&amp;";
      else if (c == '<') Out += "&lt;";
      else if (c == '>') Out += "&gt;";
      else Out += c;
      return;
    }
  }
  // Reached by control codes and by characters outside the font's range: 0x20AC gives "&#8364;".
  Out += "&#" + std::to_string(Code) + ";";
}
