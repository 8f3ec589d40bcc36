// Multi-line text appended to a document, and plain-text import and export.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

#include "engine/CWLData.h"
#include "engine/WLItem.h"
#include "engine/WLItemKinds.h"
#include "engine/WLFFiles.h"
#include "engine/WLStyle.h"
#include "platform/CodePage.h"

namespace {
constexpr uint32_t kCR = 13, kLF = 10, kFF = 12, kTab = 9, kVT = 11;
constexpr uint32_t kLineSep = 0x2028, kParaSep = 0x2029;
}  // namespace

void TCustomWLData::AppendTextLine(std::string_view Line, bool Unicode, int StyleNo, int ParaNo, TWLItemFlags Flags,
                                   const std::string& Tag) {
  auto item = std::make_unique<TWLTextItemInfo>();
  item->StyleNo = StyleNo < 0 ? wlkDefaultStyle : StyleNo;
  item->ParaNo = ParaNo;
  item->Tag = Tag;
  item->ItemFlags = Flags;
  if (Unicode) item->SetUnicode(true);
  AddItem(std::string(Line), std::move(item));
}

namespace {
// Splits text into lines and tab-separated runs and appends them. CharT is char for 8-bit text
// and char16_t for UTF-16 (which also knows the paragraph and line separators).
template <class CharT>
class TMultilineAppender {
public:
  using TView = std::basic_string_view<CharT>;
  static constexpr bool Wide = sizeof(CharT) == 2;

  TMultilineAppender(TCustomWLData& d, int styleNo, int firstPara, int otherPara, std::string tag, bool oneParagraph)
      : D(d), StyleNo(styleNo), OtherPara(otherPara), Tag(std::move(tag)), OneParagraph(oneParagraph) {
    TWLStyle* s = d.GetStyleSheet();
    ActualStyle = styleNo < 0 ? 0 : styleNo;
    int n = d.ItemCount();
    if (styleNo < 0 && s) {
      int para = firstPara >= 0 ? firstPara : (n ? d.GetItem(n - 1)->ParaNo : 0);
      int def = s->ParaStyles[para].DefStyleNo;
      ActualStyle = def < 0 ? 0 : def;
    }
    UnicodeStyle = d.IsUnicodeStyle(ActualStyle);
    CodePage = d.GetStyleCodePage(ActualStyle);
    SpacesInTab = s ? s->SpacesInTab : 0;
    // The first line continues the current paragraph only when there is one to continue.
    Continuing = firstPara < 0 && n > 0 && !d.GetItem(n - 1)->QueryFlag(wliqFullLine);
    LinePara = firstPara < 0 ? (n ? d.GetItem(n - 1)->ParaNo : 0) : firstPara;
  }

  void Run(TView u) {
    Feed(u);
    Finish();
  }

  // Text in pieces: each piece but the last ends right after a line's end.
  void Feed(TView u) {
    size_t segStart = 0;
    const size_t n = u.size();
    for (size_t i = 0; i < n; ++i) {
      if constexpr (Wide) i = SkipPlainWide(u, i);
      else i = SkipPlain(u, i);
      if (i >= n) break;
      const uint32_t c = static_cast<std::make_unsigned_t<CharT>>(u[i]);
      // Most units are ordinary text.
      if (c > 13 && !(Wide && (c == kLineSep || c == kParaSep))) continue;
      if (c == kCR || c == kLF || (Wide && c == kParaSep)) {
        Take(u.substr(segStart, i - segStart));
        if ((c == kCR || c == kLF) && i + 1 < n) {
          uint32_t d = static_cast<std::make_unsigned_t<CharT>>(u[i + 1]);
          if ((c == kCR && d == kLF) || (c == kLF && d == kCR)) ++i;
        }
        EndLine(false);
      } else if (Wide && (c == kLineSep || c == kVT)) {
        Take(u.substr(segStart, i - segStart));
        EndLine(true);
      } else if (c == kFF) {
        Take(u.substr(segStart, i - segStart));
        // A form feed at the start of a paragraph only marks it; elsewhere it also ends the line.
        if (!LineEmpty() || Continuing) EndLine(false);
        PageBreak = true;
      } else if (c == kTab) {
        Take(u.substr(segStart, i - segStart));
        if (SpacesInTab > 0) {
          Buf.append(Pending);
          Pending = TView();
          Buf.append(static_cast<size_t>(SpacesInTab), CharT(' '));
        } else {
          Flush();
          auto tab = std::make_unique<TWLTabItemInfo>(ActualStyle);
          tab->ParaNo = NextParaNo();
          tab->ItemFlags = NextFlags();
          Started = true;
          D.AddItem(std::string(), std::move(tab));
        }
      } else {
        continue;  // other control characters stay in the text
      }
      segStart = i + 1;
    }
    Take(u.substr(segStart));
  }

  // The text of the line still open, copied out of the caller's buffer.
  void Keep() {
    Buf.append(Pending);
    Pending = TView();
  }

  void Finish() {
    Flush();
    if (!Started && !Continuing) EmitText(TView());
  }

private:
  // The next byte at or after i that is a control character below 14 (eight bytes at a time).
  static size_t SkipPlain(TView u, size_t i) {
    constexpr uint64_t below14 = 0x0E0E0E0E0E0E0E0Eull, highs = 0x8080808080808080ull;
    while (i + 8 <= u.size()) {
      uint64_t w;
      std::memcpy(&w, u.data() + i, 8);
      if ((w - below14) & ~w & highs) break;
      i += 8;
    }
    while (i < u.size() && static_cast<unsigned char>(u[i]) >= 14) ++i;
    return i;
  }

  // The same for UTF-16, four units at a time, also stopping at the line and paragraph
  // separators; the caller looks at the units it stops at one by one.
  static size_t SkipPlainWide(TView u, size_t i) {
    constexpr uint64_t below14 = 0x000E000E000E000Eull, highs = 0x8000800080008000ull,
                       ones = 0x0001000100010001ull, seps = 0x2028202820282028ull, even = 0xFFFEFFFEFFFEFFFEull;
    while (i + 4 <= u.size()) {
      uint64_t w;
      std::memcpy(&w, u.data() + i, 8);
      const uint64_t s = (w ^ seps) & even;  // a zero lane: U+2028 or U+2029
      if (((w - below14) & ~w & highs) | ((s - ones) & ~s & highs)) break;
      i += 4;
    }
    return i;
  }

  bool LineEmpty() const { return !Started && Buf.empty() && Pending.empty(); }

  int NextParaNo() const { return Started || Continuing ? -1 : LinePara; }

  // Flags of the next item; the first item of a line takes the pending page break.
  TWLItemFlags NextFlags() {
    if (Started || Continuing) return 0;
    TWLItemFlags f = 0;
    if (LineBreakLine) f |= wlifLineBreak;
    else if (PageBreak) f |= wlifPageBreakBefore;
    PageBreak = false;
    return f;
  }

  // Collects text of the current run: a slice of the input, copied only when runs join.
  void Take(TView slice) {
    if (slice.empty()) return;
    if (Pending.empty() && Buf.empty()) {
      Pending = slice;
      return;
    }
    Buf.append(Pending);
    Pending = TView();
    Buf.append(slice);
  }

  void EmitText(TView units) {
    std::string stored;
    if constexpr (Wide) {
      stored = UnicodeStyle ? Utf16ToBytes(units) : UnicodeToCodePage(CodePage, units);
    } else {
      stored = UnicodeStyle ? Utf16ToBytes(CodePageToUnicode(CodePage, units)) : std::string(units);
    }
    int para = NextParaNo();
    TWLItemFlags flags = NextFlags();
    Started = true;
    D.AppendTextLine(stored, UnicodeStyle, StyleNo, para, flags, Tag);
  }

  void Flush() {
    if (!Buf.empty()) {
      Buf.append(Pending);
      EmitText(Buf);
      Buf.clear();
    } else if (!Pending.empty()) {
      EmitText(Pending);
    }
    Pending = TView();
  }

  void EndLine(bool lineBreak) {
    Flush();
    // An empty line that starts a paragraph still makes an (empty) item.
    if (!Started && !Continuing) EmitText(TView());
    Started = false;
    Continuing = false;
    LineBreakLine = lineBreak || OneParagraph;
    LinePara = OtherPara;
    // Between lines nothing refers back to the items made so far: they may be handed over.
    if (Part && static_cast<size_t>(D.ItemCount()) >= PartItems) (*Part)();
  }

public:
  const std::function<void()>* Part = nullptr;
  size_t PartItems = 0;

private:

  TCustomWLData& D;
  int StyleNo;
  int OtherPara;
  std::string Tag;
  bool OneParagraph;
  int ActualStyle = 0;
  bool UnicodeStyle = false;
  int CodePage = 0;
  int SpacesInTab = 0;
  bool Continuing = false;
  int LinePara = 0;
  bool Started = false;
  bool PageBreak = false;
  bool LineBreakLine = false;
  TView Pending;
  std::basic_string<CharT> Buf;
};
}  // namespace

void TCustomWLData::AppendMultilineText(std::string_view Text, int StyleNo, int FirstPara, int OtherPara,
                                        const std::string& Tag) {
  int style = StyleNo < 0 ? 0 : StyleNo;
  if (StyleNo < 0)
    if (TWLStyle* s = GetStyleSheet()) {
      int d = s->ParaStyles[ParaNoForAppend(FirstPara)].DefStyleNo;
      style = d < 0 ? 0 : d;
    }
  if (IsUnicodeStyle(style)) {
    TMultilineAppender<char16_t> a(*this, StyleNo, FirstPara, OtherPara, Tag, false);
    a.Run(BytesToUtf16(Text));
  } else {
    TMultilineAppender<char> a(*this, StyleNo, FirstPara, OtherPara, Tag, false);
    a.Run(Text);
  }
}

void TCustomWLData::AppendMultilineTextA(std::string_view Text, int StyleNo, int FirstPara, int OtherPara,
                                         const std::string& Tag) {
  TMultilineAppender<char> a(*this, StyleNo, FirstPara, OtherPara, Tag, false);
  a.Run(Text);
}

void TCustomWLData::AppendMultilineTextW(std::u16string_view Text, int StyleNo, int FirstPara, int OtherPara,
                                         const std::string& Tag) {
  TMultilineAppender<char16_t> a(*this, StyleNo, FirstPara, OtherPara, Tag, false);
  a.Run(Text);
}

bool TCustomWLData::ImportText(std::string_view Text, int StyleNo, int ParaNo, bool OneParagraph) {
  try {
    int other = ParaNoForAppend(ParaNo);
    // About one item per line: the list is grown once instead of copied at every doubling.
    size_t lines = static_cast<size_t>(std::count(Text.begin(), Text.end(), '\n'));
    if (lines == 0) lines = static_cast<size_t>(std::count(Text.begin(), Text.end(), '\r'));
    Items().reserve(Items().size() + lines + 1);
    TMultilineAppender<char> a(*this, StyleNo, ParaNo, other, {}, OneParagraph);
    a.Run(Text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TCustomWLData::ImportTextUnicode(std::string_view Bytes, int StyleNo, int ParaNo, bool OneParagraph) {
  try {
    if (Bytes.size() % 2 != 0) throw EWordloomError("Can't perform Unicode operation");
    std::u16string u = BytesToUtf16(Bytes);
    size_t start = 0;
    if (!u.empty() && u[0] == 0xFEFF) {
      start = 1;
    } else if (!u.empty() && u[0] == 0xFFFE) {
      // Big-endian text: its byte-order mark reads reversed.
      for (char16_t& c : u) c = static_cast<char16_t>((c >> 8) | (c << 8));
      start = 1;
    }
    int other = ParaNoForAppend(ParaNo);
    TMultilineAppender<char16_t> a(*this, StyleNo, ParaNo, other, {}, OneParagraph);
    a.Run(std::u16string_view(u).substr(start));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TCustomWLData::ExportText(std::string& Out, const TWLItemRange* Range, int LineWidth, bool Unicode,
                               bool WriteBOM) const {
  try {
    const std::string crlf = Unicode ? std::string("\r\0\n\0", 4) : std::string("\r\n");
    if (Unicode && WriteBOM) Out.append("\xFF\xFE", 2);
    int n = ItemCount();
    int first = 0, last = n - 1;
    if (Range) {
      first = std::max(0, Range->StartItemNo);
      last = std::min(n - 1, Range->EndItemNo);
    }
    // Reserved once from the items' texts: a long text is not copied at every doubling (and
    // the output does not peak at twice its size).
    size_t estimate = 0;
    for (int i = first; i <= last; ++i) {
      const auto& entry = (*FItems)[static_cast<size_t>(i)];
      const size_t len = entry.Text.size();
      const bool unicode = entry.Item->GetUnicode();
      estimate += (unicode == Unicode ? len : Unicode ? len * 2 : len / 2) + crlf.size();
    }
    Out.reserve(Out.size() + estimate + estimate / 32 + 64);
    auto convert = [&](int itemNo, std::string_view raw) -> std::string {
      TCustomWLItemInfo* item = GetItem(itemNo);
      int style = GetActualTextStyle(itemNo);
      int cp = GetStyleCodePage(style < 0 ? 0 : style);
      if (item->GetUnicode()) return Unicode ? std::string(raw) : UnicodeToCodePage(cp, BytesToUtf16(raw));
      return Unicode ? Utf16ToBytes(CodePageToUnicode(cp, raw)) : std::string(raw);
    };
    auto nonText = [&](int itemNo) -> std::string {
      std::string t;
      if (GetCustomTextExport(itemNo, Unicode, t)) return t;
      TCustomWLItemInfo* item = GetItem(itemNo);
      return item->AsText(LineWidth, const_cast<TCustomWLData*>(this), Unicode);
    };
    bool written = false;
    if (Range && first <= last && first < n) {
      int p = ParagraphFirstItem(first);
      if (p < first && GetItem(p)->StyleNo == wlkListMarker) {
        Out += nonText(p);
        written = true;
      }
    }
    for (int i = first; i <= last; ++i) {
      TCustomWLItemInfo* item = GetItem(i);
      const std::string& raw = (*FItems)[static_cast<size_t>(i)].Text;
      bool isText = item->StyleNo >= 0;
      if (Range && !isText) {
        if (i == Range->StartItemNo && Range->StartOffs >= 1 && i != Range->EndItemNo) continue;
        if (i == Range->EndItemNo && Range->EndOffs <= 0 && i != Range->StartItemNo) continue;
        if (i == Range->StartItemNo && i == Range->EndItemNo && Range->StartOffs >= Range->EndOffs) continue;
      }
      if (written && !item->GetContinuesPara()) Out += crlf;
      written = true;
      if (isText) {
        std::string_view t(raw);
        if (Range) {
          size_t unit = item->GetUnicode() ? 2 : 1;
          size_t len = t.size() / unit;
          size_t from = 0, to = len;
          if (i == Range->StartItemNo) from = static_cast<size_t>(std::clamp(Range->StartOffs - 1, 0, int(len)));
          if (i == Range->EndItemNo) to = static_cast<size_t>(std::clamp(Range->EndOffs - 1, 0, int(len)));
          if (to < from) to = from;
          t = t.substr(from * unit, (to - from) * unit);
        }
        Out += convert(i, t);
      } else {
        Out += nonText(i);
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

struct TWLTextPartsImport::TImpl {
  TImpl(TCustomWLData& Doc, int StyleNo, int ParaNo, size_t PartItems, std::function<void()> Part)
      : PartFn(std::move(Part)),
        // ParaNoForAppend on an empty document.
        Appender(Doc, StyleNo, ParaNo, ParaNo >= 0 ? ParaNo : 0, {}, false) {
    Appender.Part = &PartFn;
    Appender.PartItems = PartItems;
  }
  std::function<void()> PartFn;
  TMultilineAppender<char16_t> Appender;
};

TWLTextPartsImport::TWLTextPartsImport(TCustomWLData& Doc, int StyleNo, int ParaNo, size_t PartItems,
                                       std::function<void()> Part) {
  Doc.Clear();
  F = std::make_unique<TImpl>(Doc, StyleNo, ParaNo, PartItems, std::move(Part));
}

TWLTextPartsImport::~TWLTextPartsImport() = default;

void TWLTextPartsImport::Feed(std::u16string_view Units) {
  F->Appender.Feed(Units);
  F->Appender.Keep();
}

void TWLTextPartsImport::Finish() { F->Appender.Finish(); }
