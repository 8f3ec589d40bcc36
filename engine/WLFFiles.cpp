#include "engine/WLFFiles.h"

#include <algorithm>

#include "engine/CWLData.h"
#include "engine/WLFCodec.h"
#include "platform/CodePage.h"
#include "platform/WLBase.h"

TWLUnicodeDetection DetectUnicodeBytes(std::string_view b) {
  if (b.empty()) return TWLUnicodeDetection::Empty;
  if (b.size() >= 2) {
    unsigned char b0 = static_cast<unsigned char>(b[0]), b1 = static_cast<unsigned char>(b[1]);
    if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) return TWLUnicodeDetection::Unicode;
  }
  if (b.size() % 2 != 0) return TWLUnicodeDetection::OddSize;
  size_t end = std::min(b.size(), size_t(2) + 500);
  for (size_t i = 2; i < end; ++i)
    if (b[i] == '\0') return TWLUnicodeDetection::Unicode;
  return TWLUnicodeDetection::Ansi;
}

TWLTextEncoding DetectTextEncoding(std::string_view b) {
  if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFE && static_cast<unsigned char>(b[1]) == 0xFF)
    return TWLTextEncoding::Utf16BE;
  if (DetectUnicodeBytes(b) == TWLUnicodeDetection::Unicode) return TWLTextEncoding::Utf16LE;
  if (b.substr(0, 3) == "\xEF\xBB\xBF" || IsValidUtf8(b)) return TWLTextEncoding::Utf8;
  return TWLTextEncoding::Windows1252;
}

bool IsWLFBytes(std::string_view b) {
  size_t end = b.find_first_of(std::string_view("\r\n\0", 3));
  std::string_view first = b.substr(0, end == std::string_view::npos ? std::min(b.size(), size_t(64)) : end);
  TWLFHeader h;
  return WLFParseHeader(first, TWLFVersion{}, true, h) && !h.StyleByName && h.StyleNo == -8;
}

TWLLoadResult LoadWLFFromBytes(TCustomWLData& Doc, std::string_view Bytes, TWLLayoutInfo* Layout,
                               TWLBackgroundInfo* Background) {
  TWLLoadResult r;
  r.Format = TWLDocumentFormat::WLF;
  try {
    Doc.Clear();
    int index = 0;
    r.Ok = Doc.ReadWLF(Bytes, index, Layout, Background, true);
  } catch (const std::exception&) {
    r.Ok = false;
  }
  r.Warnings = Doc.GetWLFWarnings();
  return r;
}

namespace {
// Imports UTF-16 text; the leading U+FEFF keeps a first character U+FFFE from being taken for a
// byte-order mark.
bool ImportUtf16(TCustomWLData& Doc, std::u16string_view Text, int StyleNo, int ParaNo) {
  std::string bytes("\xFF\xFE", 2);
  bytes += Utf16ToBytes(Text);
  return Doc.ImportTextUnicode(bytes, StyleNo, ParaNo, false);
}
}  // namespace

TWLLoadResult LoadDocumentFromBytes(TCustomWLData& Doc, std::string_view Bytes, TWLLayoutInfo* Layout,
                                    TWLBackgroundInfo* Background, int StyleNo, int ParaNo) {
  if (IsWLFBytes(Bytes)) return LoadWLFFromBytes(Doc, Bytes, Layout, Background);
  TWLLoadResult r;
  try {
    Doc.Clear();
    r.Encoding = DetectTextEncoding(Bytes);
    switch (r.Encoding) {
      case TWLTextEncoding::Utf16LE:
      case TWLTextEncoding::Utf16BE: {
        r.Format = TWLDocumentFormat::UnicodeText;
        if (Bytes.size() % 2 == 0) {
          r.Ok = Doc.ImportTextUnicode(Bytes, StyleNo, ParaNo, false);
          break;
        }
        // Half a character at the end: it becomes U+FFFD, and the caller says so.
        std::string even(Bytes.substr(0, Bytes.size() - 1));
        even += r.Encoding == TWLTextEncoding::Utf16LE ? "\xFD\xFF" : "\xFF\xFD";
        r.OddByteReplaced = true;
        r.Ok = Doc.ImportTextUnicode(even, StyleNo, ParaNo, false);
        break;
      }
      case TWLTextEncoding::Utf8: {
        r.Format = TWLDocumentFormat::AnsiText;
        std::string_view body = Bytes.substr(0, 3) == "\xEF\xBB\xBF" ? Bytes.substr(3) : Bytes;
        r.Ok = ImportUtf16(Doc, Utf8ToUtf16(body), StyleNo, ParaNo);
        break;
      }
      case TWLTextEncoding::Windows1252:
        r.Format = TWLDocumentFormat::AnsiText;
        r.Ok = ImportUtf16(Doc, CodePageToUnicode(1252, Bytes), StyleNo, ParaNo);
        break;
    }
  } catch (const std::exception&) {
    r.Ok = false;
  }
  return r;
}

bool SaveDocumentToBytes(TCustomWLData& Doc, TWLSaveFormat Format, std::string& Out, const TWLLayoutInfo* Layout,
                         const TWLBackgroundInfo* Background) {
  size_t start = Out.size();
  try {
    switch (Format) {
      case TWLSaveFormat::BinaryWLF:
      case TWLSaveFormat::TextWLF: {
        TWLFOptions old = Doc.GetWLFOptions();
        TWLFOptions opt = Format == TWLSaveFormat::BinaryWLF ? TWLFOptions(old | wlfoSaveBinary)
                                                              : TWLFOptions(old & ~wlfoSaveBinary);
        Doc.SetWLFOptions(opt);
        bool ok = Doc.WriteWLF(Out, 0, nullptr, Layout, Background);
        Doc.SetWLFOptions(old);
        return ok;
      }
      // Text files are written 80 characters wide, 8-bit text in the code pages of its styles.
      case TWLSaveFormat::AnsiText:
        if (Doc.ExportText(Out, nullptr, 80, false, false)) return true;
        break;
      case TWLSaveFormat::UnicodeText:
        if (Doc.ExportText(Out, nullptr, 80, true, true)) return true;
        break;
      case TWLSaveFormat::SystemText: {
        // Through UTF-16, so that 8-bit text of every code page arrives; a lone surrogate
        // becomes U+FFFD.
        std::string utf16;
        if (!Doc.ExportText(utf16, nullptr, 80, true, false)) break;
        Out += Utf16ToUtf8(BytesToUtf16(utf16));
        return true;
      }
    }
  } catch (const std::exception&) {
  }
  Out.resize(start);
  return false;
}

namespace {

// The end of the slice of 8-bit text starting at From that reaches at least Want bytes: right
// after a line feed that ends its line (no carriage return follows it, which would pair with
// it), or the end of the text.
size_t SliceEnd(std::string_view Bytes, size_t From, size_t Want) {
  for (size_t p = From + Want; p < Bytes.size(); ++p)
    if (Bytes[p - 1] == '\n' && Bytes[p] != '\r') return p;
  return Bytes.size();
}

}  // namespace

bool ConvertTextToWLF(TCustomWLData& Doc, std::string_view Bytes, TWLSaveFormat Format, std::string& Out, int StyleNo,
                      int ParaNo, size_t PartItems, TWLLoadResult* Result, size_t SliceBytes) {
  if (Format != TWLSaveFormat::BinaryWLF && Format != TWLSaveFormat::TextWLF) return false;
  if (IsWLFBytes(Bytes)) return false;
  const size_t start = Out.size();
  TWLLoadResult r;
  bool ok = true;
  const TWLFOptions old = Doc.GetWLFOptions();
  try {
    Doc.Clear();
    // What comes before the items, written from the empty document; then the items part by part.
    ok = SaveDocumentToBytes(Doc, Format, Out);
    if (ok) Out.reserve(Out.size() + Bytes.size() + Bytes.size() / 8 + 4096);
    Doc.SetWLFOptions(Format == TWLSaveFormat::BinaryWLF ? TWLFOptions(old | wlfoSaveBinary)
                                                        : TWLFOptions(old & ~wlfoSaveBinary));
    // The last item stays: what follows it is added as after it in the whole document.
    auto part = [&] {
      const int n = Doc.ItemCount();
      if (ok && !WriteWLFItemRecords(Doc, Out, 0, n - 2)) ok = false;
      Doc.DeleteItems(0, n - 1);
    };
    TWLTextPartsImport import(Doc, StyleNo, ParaNo, std::max<size_t>(PartItems, 2), part);
    // The text's units as LoadDocumentFromBytes reads them.
    r.Encoding = DetectTextEncoding(Bytes);
    switch (r.Encoding) {
      case TWLTextEncoding::Utf16LE:
      case TWLTextEncoding::Utf16BE: {
        r.Format = TWLDocumentFormat::UnicodeText;
        std::u16string u;
        if (Bytes.size() % 2 == 0) {
          u = BytesToUtf16(Bytes);
        } else {
          std::string even(Bytes.substr(0, Bytes.size() - 1));
          even += r.Encoding == TWLTextEncoding::Utf16LE ? "\xFD\xFF" : "\xFF\xFD";
          r.OddByteReplaced = true;
          u = BytesToUtf16(even);
        }
        size_t from = 0;
        if (!u.empty() && u[0] == 0xFEFF) {
          from = 1;
        } else if (!u.empty() && u[0] == 0xFFFE) {
          for (char16_t& c : u) c = static_cast<char16_t>((c >> 8) | (c << 8));
          from = 1;
        }
        import.Feed(std::u16string_view(u).substr(from));
        break;
      }
      case TWLTextEncoding::Utf8:
      case TWLTextEncoding::Windows1252: {
        r.Format = TWLDocumentFormat::AnsiText;
        const bool utf8 = r.Encoding == TWLTextEncoding::Utf8;
        const std::string_view body = utf8 && Bytes.substr(0, 3) == "\xEF\xBB\xBF" ? Bytes.substr(3) : Bytes;
        // A slice of text at a time, cut where a line ends (a line feed is one byte in both).
        for (size_t from = 0; from < body.size();) {
          const size_t end = SliceEnd(body, from, std::max<size_t>(SliceBytes, 1));
          const std::string_view slice = body.substr(from, end - from);
          import.Feed(utf8 ? Utf8ToUtf16(slice) : CodePageToUnicode(1252, slice));
          from = end;
        }
        break;
      }
    }
    import.Finish();
    if (ok && !WriteWLFItemRecords(Doc, Out, 0, Doc.ItemCount() - 1)) ok = false;
  } catch (const std::exception&) {
    ok = false;
  }
  Doc.SetWLFOptions(old);
  Doc.Clear();
  if (!ok) Out.resize(start);
  r.Ok = ok;
  if (Result) *Result = r;
  return ok;
}
