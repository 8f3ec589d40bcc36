#include "platform/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/WLBase.h"

namespace {

int g_systemCodePage = 1252;

std::string IconvName(int codePage) {
  switch (codePage) {
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1361: return "JOHAB";
    case 10000: return "MACINTOSH";
    case 437: return "CP437";
    case 874: return "CP874";
    case 65001: return "UTF-8";
    default: return "CP" + std::to_string(codePage);
  }
}

std::u16string ViaIconvToUnicode(int codePage, std::string_view bytes) {
  std::u16string out;
  iconv_t cd = iconv_open("UTF-16LE", IconvName(codePage).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (unsigned char c : bytes) out += static_cast<char16_t>(c);
    return out;
  }
  std::string buf(bytes.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* o = buf.data();
    size_t oLeft = buf.size();
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out += BytesToUtf16(std::string_view(buf.data(), buf.size() - oLeft));
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // Invalid or incomplete sequence: one replacement per bad byte, then carry on.
      out += u'\uFFFD';
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

std::string ViaIconvFromUnicode(int codePage, std::u16string_view text) {
  std::string out;
  iconv_t cd = iconv_open(IconvName(codePage).c_str(), "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (char16_t c : text) out += c < 256 ? static_cast<char>(c) : '?';
    return out;
  }
  std::string src = Utf16ToBytes(text);
  std::string buf(src.size() * 2 + 16, '\0');
  char* in = src.data();
  size_t inLeft = src.size();
  while (inLeft > 0) {
    char* o = buf.data();
    size_t oLeft = buf.size();
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buf.data(), buf.size() - oLeft);
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      out += '?';
      // Skip one UTF-16 character (a surrogate pair counts as one).
      size_t skip = 2;
      if (inLeft >= 4) {
        unsigned hi = static_cast<unsigned char>(in[1]);
        if (hi >= 0xD8 && hi < 0xDC) skip = 4;
      }
      if (skip > inLeft) skip = inLeft;
      in += skip;
      inLeft -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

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
    default: return g_systemCodePage;
  }
}

int GetSystemCodePage() { return g_systemCodePage; }
void SetSystemCodePage(int codePage) { g_systemCodePage = codePage; }

bool IsDoubleByteCodePage(int codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361;
}

bool IsLeadByte(int codePage, unsigned char b) {
  switch (codePage) {
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936: case 949: case 950: return b >= 0x81 && b <= 0xFE;
    case 1361: return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
    default: return false;
  }
}

std::u16string CodePageToUnicode(int codePage, std::string_view bytes) {
  if (codePage == CP_SYMBOL) {
    std::u16string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) out += static_cast<char16_t>(0xF000 | c);
    return out;
  }
  return ViaIconvToUnicode(codePage, bytes);
}

std::string UnicodeToCodePage(int codePage, std::u16string_view text) {
  if (codePage == CP_SYMBOL) {
    std::string out;
    for (char16_t c : text) {
      if (c >= 0xF000 && c <= 0xF0FF) out += static_cast<char>(c & 0xFF);
      else if (c < 256) out += static_cast<char>(c);
      else out += '?';
    }
    return out;
  }
  return ViaIconvFromUnicode(codePage, text);
}
