/*
 * Converts clipboard contents between the program's own formats, held in a TWLDataObject, and
 * lists of MIME type and bytes, and gives access to the current clipboard. WLDataObjectToMime and
 * WLDataObjectFromMime are the two directions, and TWLMimeClipboard keeps its contents in MIME
 * form by calling them on every set and get. The small readers and writers below handle the
 * payload layouts: length-prefixed blocks, zero-terminated text, URI lists and HTML. WLClipboard
 * returns the clipboard installed through WLSetClipboard, or a built-in one in memory when none is
 * installed.
 */
#include "platform/WLClipboard.h"

#include <cctype>

#include "platform/CodePage.h"
#include "platform/WLBase.h"

namespace {

// Not owned: nothing here deletes it, so whoever installs a clipboard must keep it alive while it
// is set.
IWLClipboard* gClipboard = nullptr;

// S must hold at least four bytes. Going through unsigned char keeps bytes from 0x80 up from being
// sign-extended over the higher ones.
uint32_t ReadLE32(std::string_view S) {
  return static_cast<uint32_t>(static_cast<unsigned char>(S[0])) |
         static_cast<uint32_t>(static_cast<unsigned char>(S[1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(S[2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(S[3])) << 24;
}

// Drops parameters, so "text/html; charset=utf-8" compares equal to "text/html". The result is a
// view into Mime.
std::string_view MimeBase(std::string_view Mime) {
  size_t semi = Mime.find(';');
  std::string_view base = Mime.substr(0, semi);
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  return base;
}

// Percent-decoding of a file: URI path.
std::string DecodeFileUri(std::string_view Uri) {
  // The caller must have checked the prefix; substr throws on anything shorter than seven
  // characters.
  std::string_view p = Uri.substr(7);  // after "file://"
  if (!p.empty() && p[0] != '/') {       // host part
    size_t slash = p.find('/');
    p = slash == std::string_view::npos ? std::string_view() : p.substr(slash);
  }
  std::string out;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '%' && i + 2 < p.size()) {
      auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
      int h = hex(p[i + 1]), l = hex(p[i + 2]);
      if (h >= 0 && l >= 0) {
        out += static_cast<char>(h * 16 + l);
        i += 2;
        continue;
      }
    }
    // A percent sign without two hex digits after it is kept literally.
    out += p[i];
  }
  return out;
}

std::string EncodeFileUri(std::string_view Path) {
  static const char* digits = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : Path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

std::vector<std::string> SplitLines(std::string_view S) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < S.size()) {
    size_t e = S.find_first_of("\r\n", i);
    if (e == std::string_view::npos) e = S.size();
    // Empty lines are dropped, which also absorbs the gap between CR and LF. Callers rely on this
    // when they look at the first character of a line.
    if (e > i) lines.emplace_back(S.substr(i, e - i));
    i = e + 1;
  }
  return lines;
}

}  // namespace

// Conversion happens on storing, so formats that have no MIME counterpart in WLDataObjectToMime
// don't come back from GetDataObject.
void TWLMimeClipboard::SetDataObject(const TWLDataObject& Data) { Mime = WLDataObjectToMime(Data); }
TWLDataObject TWLMimeClipboard::GetDataObject() const { return WLDataObjectFromMime(Mime); }

const char* WLClipFormatName(TWLClipFormat Format) {
  switch (Format) {
    case wlcfWLF: return "Wordloom Format";
    case wlcfRTF: return "Rich Text Format";
    case wlcfText: return "Text";
    case wlcfUnicodeText: return "Unicode Text";
    case wlcfHTML: return "HTML Format";
    case wlcfBitmap: return "Bitmap";
    case wlcfURL: return "UniformResourceLocator";
    case wlcfFiles: return "Files";
    case wlcfFileGroupDescriptor: return "FileGroupDescriptor";
    default: return "";
  }
}

// Returns null when the format is absent. The pointer refers to the stored string and is valid
// only as long as that entry is.
const std::string* TWLDataObject::GetData(TWLClipFormat Format) const {
  auto it = FData.find(Format);
  return it == FData.end() ? nullptr : &it->second;
}

std::string WLMakeNativeBlock(std::string_view Wlf) {
  const uint32_t n = static_cast<uint32_t>(Wlf.size());
  std::string out;
  out.reserve(Wlf.size() + 4);
  // The length goes first, low byte first, whatever the byte order of the machine: 300 bytes give
  // 2C 01 00 00.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
  out.append(Wlf);
  return out;
}

// Wlf becomes a view into Block, so Block must outlive it. Fewer than four bytes count as an empty
// block and succeed; a length beyond the bytes present fails with Wlf empty. Bytes after the
// stated length are ignored.
bool WLReadNativeBlock(std::string_view Block, std::string_view& Wlf) {
  Wlf = {};
  if (Block.size() < 4) return true;
  const uint64_t n = ReadLE32(Block);
  if (n > Block.size() - 4) return false;
  Wlf = Block.substr(4, static_cast<size_t>(n));
  return true;
}

// Reads little-endian units up to the first zero unit or the end of the payload. An odd last byte
// is ignored.
std::u16string WLReadUnicodeText(std::string_view Payload) {
  std::u16string out;
  for (size_t i = 0; i + 1 < Payload.size(); i += 2) {
    char16_t c = static_cast<char16_t>(static_cast<unsigned char>(Payload[i]) |
                                       static_cast<unsigned char>(Payload[i + 1]) << 8);
    if (c == 0) break;
    out += c;
  }
  return out;
}

std::string_view WLReadText(std::string_view Payload) {
  size_t z = Payload.find('\0');
  return z == std::string_view::npos ? Payload : Payload.substr(0, z);
}

std::vector<std::pair<std::string, std::string>> WLDataObjectToMime(const TWLDataObject& Data) {
  std::vector<std::pair<std::string, std::string>> out;
  bool textDone = false;
  // The first text offered wins and goes out under both text types, so the 8-bit form met later in
  // the loop is ignored when Unicode text was present.
  auto addText = [&](std::string Utf8) {
    if (textDone) return;
    textDone = true;
    out.emplace_back(kWLMimeText, Utf8);
    out.emplace_back(kWLMimeTextPlain, std::move(Utf8));
  };
  // Unicode text is the better source for UTF-8 text: it comes first when both are present.
  if (const std::string* u = Data.GetData(wlcfUnicodeText)) addText(Utf16ToUtf8(WLReadUnicodeText(*u)));
  for (const auto& [format, bytes] : Data.Formats()) {
    switch (format) {
      case wlcfWLF: out.emplace_back(kWLMimeWLF, bytes); break;
      case wlcfRTF: out.emplace_back(kWLMimeRTF, bytes); out.emplace_back(kWLMimeRTFAlt, bytes); break;
      case wlcfText: {
        std::string_view t = WLReadText(bytes);
        // 8-bit text carries no code page here: bytes that form valid UTF-8 are passed on
        // unchanged, others are read as code page 1252.
        addText(IsValidUtf8(t) ? std::string(t) : Utf16ToUtf8(CodePageToUnicode(1252, t)));
        break;
      }
      case wlcfHTML: out.emplace_back(kWLMimeHTML, bytes); break;
      case wlcfBitmap: out.emplace_back(kWLMimePNG, bytes); break;
      case wlcfURL: out.emplace_back(kWLMimeURIList, std::string(WLReadText(bytes)) + "\r\n"); break;
      case wlcfFiles: {
        std::string list;
        for (const std::string& f : SplitLines(bytes)) list += EncodeFileUri(f) + "\r\n";
        out.emplace_back(kWLMimeURIList, list);
        break;
      }
      default: break;
    }
  }
  return out;
}

// When several entries map to one format, the first in the list is kept. Text is only remembered
// during the loop and converted afterwards, because whether HTML must stand in for it depends on
// all the entries.
TWLDataObject WLDataObjectFromMime(const std::vector<std::pair<std::string, std::string>>& Mime) {
  TWLDataObject d;
  const std::string* text = nullptr;
  for (const auto& [type, bytes] : Mime) {
    const std::string_view base = MimeBase(type);
    if (base == kWLMimeWLF) {
      if (!d.HasFormat(wlcfWLF)) d.SetData(wlcfWLF, bytes);
    } else if (base == kWLMimeRTF || base == kWLMimeRTFAlt || base == "text/richtext") {
      if (!d.HasFormat(wlcfRTF)) d.SetData(wlcfRTF, bytes);
    } else if (base == kWLMimeTextPlain || base == "text/plain;charset=utf-8" || base == "UTF8_STRING") {
      if (!text) text = &bytes;
    } else if (base == kWLMimeHTML) {
      if (!d.HasFormat(wlcfHTML)) d.SetData(wlcfHTML, bytes);
    } else if (base == kWLMimePNG) {
      if (!d.HasFormat(wlcfBitmap)) d.SetData(wlcfBitmap, bytes);
    } else if (base == kWLMimeURIList) {
      std::string files;
      std::string url;
      // One URI list can fill two formats: file URIs become paths, one per line, and the first
      // other line becomes the URL. Lines starting with # are comments.
      for (const std::string& line : SplitLines(bytes)) {
        if (line[0] == '#') continue;
        if (line.rfind("file://", 0) == 0)
          files += DecodeFileUri(line) + "\n";
        else if (url.empty())
          url = line;
      }
      if (!files.empty() && !d.HasFormat(wlcfFiles)) d.SetData(wlcfFiles, files);
      if (!url.empty() && !d.HasFormat(wlcfURL)) d.SetData(wlcfURL, url);
    }
  }
  // Declared outside the block because text may point to it until the conversion below is done.
  std::string fromHtml;
  if (!text && d.HasFormat(wlcfHTML) && !d.HasFormat(wlcfRTF) && !d.HasFormat(wlcfWLF)) {
    // HTML with nothing richer beside it is taken as its text.
    fromHtml = WLHtmlToText(*d.GetData(wlcfHTML));
    text = &fromHtml;
  }
  if (text) {
    std::string_view t = WLReadText(*text);
    std::u16string u = IsValidUtf8(t) ? Utf8ToUtf16(t) : CodePageToUnicode(1252, t);
    d.SetData(wlcfText, Utf16ToUtf8(u));
    // Both text formats come from the same UTF-16 string, so they agree. The wide one gets a
    // two-byte zero terminator, where WLReadUnicodeText stops.
    std::string wide = Utf16ToBytes(u);
    wide.append(2, '\0');
    d.SetData(wlcfUnicodeText, std::move(wide));
  }
  return d;
}

std::string WLHtmlToText(std::string_view Html) {
  std::string out;
  size_t i = 0;
  // Skips what comes before the body when there is one.
  if (size_t b = Html.find("<body"); b != std::string_view::npos) i = b;
  auto lower = [](std::string_view s) {
    std::string l(s);
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
  };
  while (i < Html.size()) {
    const char c = Html[i];
    if (c == '<') {
      size_t e = Html.find('>', i);
      if (e == std::string_view::npos) break;
      std::string tag = lower(Html.substr(i + 1, e - i - 1));
      // The search starts after a leading slash so that the slash stays part of the name: "/p"
      // remains "/p", while "br/" becomes "br".
      std::string name = tag.substr(0, tag.find_first_of(" \t\r\n/", tag[0] == '/' ? 1 : 0));
      if (name == "br" || name == "/p" || name == "/div" || name == "/li" || name == "/tr" || name == "/h1" ||
          name == "/h2" || name == "/h3" || name == "/h4" || name == "/h5" || name == "/h6")
        out += "\r\n";
      else if (name == "td" || name == "th")
        out += '\t';
      if (name == "script" || name == "style" || name == "head") {
        // The contents of these elements are not text, so reading resumes after the closing tag.
        // The position found is relative to e; without a closing tag the rest of the input is
        // skipped.
        size_t close = lower(Html.substr(e)).find("</" + name);
        e = close == std::string::npos ? Html.size() - 1 : Html.find('>', e + close);
        if (e == std::string_view::npos) break;
      }
      i = e + 1;
    } else if (c == '&') {
      size_t e = Html.find(';', i);
      // With no semicolon within ten characters the ampersand is ordinary text. Only that
      // character is consumed, so a tag right after it is still seen.
      if (e == std::string_view::npos || e - i > 10) {
        out += c;
        ++i;
        continue;
      }
      std::string ent(Html.substr(i + 1, e - i - 1));
      if (ent == "amp") out += '&';
      else if (ent == "lt") out += '<';
      else if (ent == "gt") out += '>';
      else if (ent == "quot") out += '"';
      else if (ent == "apos") out += '\'';
      else if (ent == "nbsp") out += "\xC2\xA0";
      else if (!ent.empty() && ent[0] == '#') {
        uint32_t cp = 0;
        bool hex = ent.size() > 1 && (ent[1] == 'x' || ent[1] == 'X');
        for (size_t k = hex ? 2 : 1; k < ent.size(); ++k) {
          const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(ent[k])));
          const int v = h >= '0' && h <= '9' ? h - '0' : hex && h >= 'a' && h <= 'f' ? h - 'a' + 10 : -1;
          // Testing cp before multiplying keeps it within 32 bits however many digits follow. For
          // "&#x41;" cp goes from 4 to 4 * 16 + 1 = 65, the letter A.
          if (v < 0 || cp > 0x10FFFF) { cp = 0xFFFD; break; }
          cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(v);
        }
        // The last digit can still push cp past the limit, so it is tested once more. Zero, which
        // "&#;" also gives, and surrogates become U+FFFD.
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        AppendUtf8(out, cp);
      } else {
        // Unknown entities stay in the text as written, with ampersand and semicolon.
        out.append(Html.substr(i, e - i + 1));
      }
      i = e + 1;
    } else if (c == '\r' || c == '\n') {
      // Line ends in HTML source are spaces.
      if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// The memory clipboard is created on the first call and lives until the program ends, so its
// contents survive while another one is installed.
IWLClipboard& WLClipboard() {
  static TWLMimeClipboard memory;
  return gClipboard ? *gClipboard : memory;
}

// Passing null returns to the memory clipboard. References obtained from WLClipboard earlier still
// refer to the previous one.
void WLSetClipboard(IWLClipboard* Clipboard) { gClipboard = Clipboard; }
