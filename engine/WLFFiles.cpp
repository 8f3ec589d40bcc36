#include "engine/WLFFiles.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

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

// The end of the slice of 8-bit text starting at From that reaches at least Want bytes: right
// after a line feed that ends its line (no carriage return follows it, which would pair with
// it), or the end of the text.
size_t SliceEnd(std::string_view Bytes, size_t From, size_t Want) {
  for (size_t p = From + Want; p < Bytes.size(); ++p)
    if (Bytes[p - 1] == '\n' && Bytes[p] != '\r') return p;
  return Bytes.size();
}

// The encoding DetectTextEncoding gives, except that 8-bit text without a mark is taken for
// UTF-8 before it is checked (Check): a pass over the whole text first would read it from
// memory twice once it no longer fits the caches.
TWLTextEncoding FirstGuess(std::string_view Bytes, bool& Check) {
  Check = false;
  if (Bytes.size() >= 2 && static_cast<unsigned char>(Bytes[0]) == 0xFE && static_cast<unsigned char>(Bytes[1]) == 0xFF)
    return TWLTextEncoding::Utf16BE;
  if (DetectUnicodeBytes(Bytes) == TWLUnicodeDetection::Unicode) return TWLTextEncoding::Utf16LE;
  Check = Bytes.substr(0, 3) != "\xEF\xBB\xBF";
  return TWLTextEncoding::Utf8;
}

// Feeds the text's units to Import as a whole decoding in R.Encoding gives them (UTF-16 by its
// mark, a half character at the end as U+FFFD; UTF-8 without its mark; Windows-1252), decoded a
// slice of at least SliceBytes at a time, slices ending where lines end. Fills the format and
// half-character report of R. With Check, false as soon as a slice is no valid UTF-8 (R.Encoding
// then Windows-1252): the caller feeds the text again to a fresh import. UTF-8 is checked slice
// by slice: a slice ends after a line feed, never inside a sequence.
bool FeedTextInSlices(TWLTextPartsImport& Import, std::string_view Bytes, TWLLoadResult& R, size_t SliceBytes,
                      bool Check) {
  SliceBytes = std::max<size_t>(SliceBytes, 1);
  switch (R.Encoding) {
    case TWLTextEncoding::Utf16LE:
    case TWLTextEncoding::Utf16BE: {
      R.Format = TWLDocumentFormat::UnicodeText;
      const size_t n = (Bytes.size() + 1) / 2;
      const bool odd = Bytes.size() % 2 != 0;
      R.OddByteReplaced = odd;
      // Units read little-endian; big-endian text (its mark reads reversed) is swapped.
      auto raw = [&](size_t i) -> char16_t {
        if (odd && i + 1 == n) return R.Encoding == TWLTextEncoding::Utf16LE ? char16_t(0xFFFD) : char16_t(0xFDFF);
        return static_cast<char16_t>(static_cast<unsigned char>(Bytes[2 * i]) |
                                     (static_cast<unsigned char>(Bytes[2 * i + 1]) << 8));
      };
      const char16_t first = n ? raw(0) : char16_t(0);
      const bool swap = first == 0xFFFE;
      auto unit = [&](size_t i) -> char16_t {
        const char16_t c = raw(i);
        return swap ? static_cast<char16_t>((c >> 8) | (c << 8)) : c;
      };
      const size_t want = std::max<size_t>(SliceBytes / 2, 1);
      std::u16string buf;
      for (size_t i = (first == 0xFEFF || swap) ? 1 : 0; i < n;) {
        buf.clear();
        const size_t end = i + want;
        while (i < n) {
          const char16_t c = unit(i++);
          buf.push_back(c);
          if (i >= end && c == u'\n' && (i >= n || unit(i) != u'\r')) break;
        }
        Import.Feed(buf);
      }
      break;
    }
    case TWLTextEncoding::Utf8:
    case TWLTextEncoding::Windows1252: {
      R.Format = TWLDocumentFormat::AnsiText;
      const bool utf8 = R.Encoding == TWLTextEncoding::Utf8;
      const std::string_view body = utf8 && Bytes.substr(0, 3) == "\xEF\xBB\xBF" ? Bytes.substr(3) : Bytes;
      // A line feed is one byte in both, and never inside a UTF-8 sequence.
      for (size_t from = 0; from < body.size();) {
        const size_t end = SliceEnd(body, from, SliceBytes);
        const std::string_view slice = body.substr(from, end - from);
        if (utf8 && Check && !IsValidUtf8(slice)) {
          R.Encoding = TWLTextEncoding::Windows1252;
          return false;
        }
        Import.Feed(utf8 ? Utf8ToUtf16(slice) : CodePageToUnicode(1252, slice));
        from = end;
      }
      break;
    }
  }
  return true;
}

// Imports the text into Doc (emptied) as FeedTextInSlices decodes it, Part as TWLTextPartsImport
// takes it; Restart is called before the text is fed again as Windows-1252.
void ImportTextInSlices(TCustomWLData& Doc, std::string_view Bytes, TWLLoadResult& R, int StyleNo, int ParaNo,
                        size_t PartItems, const std::function<void()>& Part, size_t SliceBytes,
                        const std::function<void()>& Restart) {
  bool check = false;
  R.Encoding = FirstGuess(Bytes, check);
  for (;;) {
    TWLTextPartsImport import(Doc, StyleNo, ParaNo, PartItems, Part);
    if (FeedTextInSlices(import, Bytes, R, SliceBytes, check)) {
      import.Finish();
      return;
    }
    check = false;
    if (Restart) Restart();
  }
}

constexpr size_t kTextSliceBytes = size_t(1) << 20;

}  // namespace

TWLLoadResult LoadDocumentFromBytes(TCustomWLData& Doc, std::string_view Bytes, TWLLayoutInfo* Layout,
                                    TWLBackgroundInfo* Background, int StyleNo, int ParaNo) {
  if (IsWLFBytes(Bytes)) return LoadWLFFromBytes(Doc, Bytes, Layout, Background);
  TWLLoadResult r;
  try {
    // A slice of the text's units at a time: the whole text is never held as UTF-16.
    ImportTextInSlices(Doc, Bytes, r, StyleNo, ParaNo, SIZE_MAX, {}, kTextSliceBytes, {});
    r.Ok = true;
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
        AppendUtf16BytesAsUtf8(Out, utf16);
        return true;
      }
    }
  } catch (const std::exception&) {
  }
  Out.resize(start);
  return false;
}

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
    // 8-bit text that turns out not to be UTF-8 is converted again from the start.
    const size_t prelude = Out.size();
    ImportTextInSlices(Doc, Bytes, r, StyleNo, ParaNo, std::max<size_t>(PartItems, 2), part, SliceBytes,
                       [&] { Out.resize(prelude); });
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
