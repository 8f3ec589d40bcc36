// The RTF writer's body: paragraphs, text runs and their escaping, bookmarks, hyperlink fields,
// and the items that write themselves.
#include <cstdio>

#include "engine/CWLData.h"
#include "engine/WLExportMarkers.h"
#include "engine/WLItem.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "platform/CodePage.h"
#include "rtf/WLRTFWriterImpl.h"

namespace {
const char kHex[] = "0123456789abcdef";

// 0: written as is; 1: backslash first; 2: "\'hh"; 3: a named word.
struct TEscapeTable {
  uint8_t Kind[256];
  TEscapeTable() {
    for (int c = 0; c < 256; ++c) Kind[c] = (c < 32 || c > 127) ? 2 : 0;
    Kind[static_cast<unsigned char>('\\')] = Kind[static_cast<unsigned char>('{')] =
        Kind[static_cast<unsigned char>('}')] = 1;
    // Must come after the loop, which has already marked both bytes as 2. Byte 127 keeps kind 0
    // and is written as it is.
    Kind[149] = Kind[160] = 3;
  }
};
const TEscapeTable kEscape;

// Equivalent bytes after \u are always single hexadecimal escapes (never named words), so the
// reader's \uc count skips exactly them.
void AppendEscaped8(std::string& o, std::string_view t, bool Equivalent = false) {
  const char* p = t.data();
  const char* end = p + t.size();
  while (p < end) {
    // A stretch of plain bytes is copied with one append; the byte that stopped it is then handled
    // alone. The stretch may be empty.
    const char* run = p;
    while (p < end && kEscape.Kind[static_cast<unsigned char>(*p)] == 0) ++p;
    o.append(run, static_cast<size_t>(p - run));
    if (p == end) break;
    unsigned char c = static_cast<unsigned char>(*p++);
    switch (kEscape.Kind[c]) {
      case 1: o += '\\'; o += static_cast<char>(c); break;
      case 3:
        // As an equivalent, a kind 3 byte falls through to the hexadecimal form, so 149 gives
        // "\'95".
        if (!Equivalent) {
          o += c == 149 ? "\\bullet " : "\\~";
          break;
        }
        [[fallthrough]];
      default: {
        char h[4] = {'\\', '\'', kHex[c >> 4], kHex[c & 15]};
        o.append(h, 4);
      }
    }
  }
}

// U+0095 is a control character, not the bullet that byte 149 is in Windows-1252: the bullet
// word stands for U+2022, which it reads back as.
const char* NamedUnicode(char16_t u) {
  switch (u) {
    case 0x2022: return "\\bullet ";
    case 160: return "\\~";
    case 173: return "\\-";
    case 8211: return "\\endash ";
    case 8212: return "\\emdash ";
    case 8216: return "\\lquote ";
    case 8217: return "\\rquote ";
    case 8220: return "\\ldblquote ";
    case 8221: return "\\rdblquote ";
    default: return nullptr;
  }
}
}  // namespace

// RTF code is appended untouched. Other text is escaped byte by byte without conversion; CodePage
// decides just whether bytes 149 and 160 may become named words.
void TRTFWriterImpl::WriteText(std::string_view Text, int CodePage, bool RTFCode) {
  if (RTFCode) {
    O.append(Text);
    return;
  }
  // \bullet and \~ stand for the bullet and the no-break space; bytes 149 and 160 are those
  // only in some single-byte code pages (in Shift-JIS they are halves of characters).
  bool named = false;
  if (!NoNamedWords) {
    auto it = NamedBytes.find(CodePage);
    if (it == NamedBytes.end()) {
      // Decodes the two bytes and compares the result: Windows-1252 gives U+2022 and U+00A0, so
      // the words are allowed. A double-byte code page gets an empty string, which cannot match.
      // The answer is kept per code page, so later runs skip the decoding.
      std::u16string u = IsDoubleByteCodePage(CodePage) ? std::u16string() : CodePageToUnicode(CodePage, "\x95\xA0");
      it = NamedBytes.emplace(CodePage, u == u"\u2022\u00A0").first;
    }
    named = it->second;
  }
  AppendEscaped8(O, Text, !named);
}

void TRTFWriterImpl::WriteUnicodeText(std::u16string_view Text, int CodePage, bool RTFCode) {
  bool duplicate = (Options & wlrtfDuplicateUnicode) != 0;
  size_t i = 0;
  while (i < Text.size()) {
    char16_t u = Text[i];
    if (u >= 1 && u <= 127) {
      // ASCII runs go through the 8-bit path at once.
      std::string run;
      while (i < Text.size() && Text[i] >= 1 && Text[i] <= 127) run += static_cast<char>(Text[i++]);
      if (RTFCode) O += run;
      else AppendEscaped8(O, run);  // ASCII: no byte a named word stands for
      continue;
    }
    ++i;
    if (!RTFCode && !NoNamedWords)
      if (const char* named = NamedUnicode(u)) {
        O += named;
        continue;
      }
    std::string equivalent;
    if (duplicate) equivalent = UnicodeToCodePage(CodePage, std::u16string_view(&u, 1));
    bool wide = duplicate && equivalent.size() != 1;
    if (wide) Word("\\uc", static_cast<int>(equivalent.size()));
    Word("\\u", static_cast<int16_t>(u));
    O += ' ';
    if (duplicate) {
      AppendEscaped8(O, equivalent, true);
      if (wide) O += "\\uc1 ";
    }
  }
}

// A bookmark name keeps ASCII letters and digits; any other byte becomes an underscore, so a
// multi-byte character yields several. Other names lose just the characters with a meaning in RTF
// tables, where a semicolon ends an entry.
void TRTFWriterImpl::WriteNameEscaped(std::string_view Name, bool Bookmark) {
  std::string n;
  n.reserve(Name.size());
  for (char ch : Name) {
    unsigned char c = static_cast<unsigned char>(ch);
    bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (Bookmark ? !alnum : (c == '\\' || c == '{' || c == '}' || c == ';')) n += '_';
    else n += ch;
  }
  AppendEscaped8(O, n);
}

void TRTFWriterImpl::WriteBookmark(const std::string& Name) {
  std::string name = Name;
  if (name.empty()) name = "WordloomCheckpoint" + std::to_string(BookmarkCounter);
  // Named bookmarks count too, so an unnamed one written after two named ones gets the number 2.
  ++BookmarkCounter;
  O += "{\\*\\bkmkstart ";
  WriteNameEscaped(name, true);
  O += "}{\\*\\bkmkend ";
  WriteNameEscaped(name, true);
  O += "}";
}

// True means that two groups, \field and \fldrslt, are left open and the caller must close them
// with "}}" after the item. False means nothing was written. An empty target with extra text still
// makes a field.
bool TRTFWriterImpl::HyperlinkStart(const TCustomWLData& Doc, int ItemNo) {
  std::string target, extra;
  if (Owner.OnHyperlink) {
    Owner.OnHyperlink(Doc, ItemNo, target, extra);
  } else {
    const TCustomWLItemInfo* item = Doc.GetItem(ItemNo);
    target = item->Tag;
    if (!item->Hint.empty()) extra = "\\o \"" + item->Hint + "\"";
  }
  if (target.empty() && extra.empty()) return false;
  O += "{\\field{\\*\\fldinst HYPERLINK \"";
  // Escaped like text, so a brace or quote in a link cannot break the file: a quote inside the
  // quoted target is percent-encoded (readers decode it), a backslash doubled twice.
  std::string t;
  // The field code has its own backslash escaping below that of RTF: "C:\a" becomes "C:\\a" here
  // and "C:\\\\a" in the file.
  for (char c : target) {
    if (c == '\\') t += "\\\\";
    else if (c == '"') t += "%22";
    else t += c;
  }
  AppendEscaped8(O, t);
  O += "\"";
  if (!extra.empty()) {
    O += " ";
    // Escaped for RTF alone, so the backslash of a switch such as \o reaches the field code as a
    // single one.
    AppendEscaped8(O, extra);
  }
  O += "}{\\fldrslt ";
  return true;
}

// Writes what separates the item from the one before it, then the paragraph formatting if it has
// to change. An item that continues its paragraph adds nothing, and one after a line break adds
// \line; neither touches S.
void TRTFWriterImpl::StartParagraph(const TCustomWLData& Doc, int ItemNo, TBodyState& S, bool First) {
  const TCustomWLItemInfo* item = Doc.GetItem(ItemNo);
  if (!First) {
    if (item->GetContinuesPara()) return;
    if (item->GetLineBreak()) {
      O += "\\line ";
      return;
    }
    O += "\r\n";
    // Reached when the marker was the last item of its paragraph. Resetting TextStyle makes the
    // next text write its formatting again after \plain.
    if (S.PrevWasMarker) {
      O += "\\plain";
      S.TextStyle = -1;
    }
    // A full-line item (line, table) does not leave a paragraph open behind it.
    if (S.ParaOpen) O += "\\par ";
    if (Doc.GetItemPageBreak(ItemNo)) O += "\\page ";
  }
  S.ParaOpen = false;
  // Forgetting the paragraph style forces a new \pard for the paragraph that follows.
  if (item->QueryFlag(wliqFullLine)) {
    S.ParaStyle = -1;
    return;
  }
  const TCustomWLItemInfo* marker = nullptr;
  // Looked up from the paragraph's start, because a range can begin behind the marker and the
  // paragraph still needs its list formatting.
  int first = Doc.ParagraphFirstItem(ItemNo);
  if (Doc.GetItem(first)->StyleNo == wlkListMarker) marker = Doc.GetItem(first);
  int para = item->ParaNo;
  if (para < 0 || para >= Sheet->ParaStyles.Count()) para = 0;
  // Paragraph properties carry over \par, so an unchanged style needs no words. A marker on this
  // paragraph or the previous one forces \pard, or list properties would leak into the next
  // paragraph.
  if (First || para != S.ParaStyle || marker || S.ParaHadMarker) {
    O += "\\pard";
    if ((Options & wlrtfSaveStyleSheet) && Sheet->ParaStyles[para].Standard) {
      O += "\\s";
      WriteInt(para);
    }
    WriteParaFormatting(para, marker, false);
    S.ParaStyle = para;
    S.ParaHadMarker = marker != nullptr;
  }
  S.ParaOpen = true;
}

void TRTFWriterImpl::WriteTextItem(const TCustomWLData& Doc, int ItemNo, std::string_view Piece, TBodyState& S) {
  const TCustomWLItemInfo* item = Doc.GetItem(ItemNo);
  int style = Doc.GetActualTextStyle(ItemNo);
  if (style < 0 || style >= Sheet->TextStyles.Count()) style = 0;
  if (style != S.TextStyle) {
    O += "\\plain ";
    if ((Options & wlrtfSaveStyleSheet) && Sheet->TextStyles[style].Standard) {
      O += "\\cs";
      // Character styles are numbered after the paragraph styles: with 3 paragraph styles, text
      // style 2 is \cs5.
      WriteInt(Sheet->ParaStyles.Count() + style);
    }
    WriteCharFormatting(style, false);
    S.TextStyle = style;
  }
  if (Owner.OnSaveItem) {
    bool doDefault = true;
    std::string piece(Piece);
    Owner.OnSaveItem(Doc, ItemNo, piece, O, doDefault);
    // The style's formatting is already in the output here, so the handler replaces the text and
    // not its formatting.
    if (!doDefault) return;
  }
  bool rtfCode = (Sheet->TextStyles[style].Options & wlteoRTFCode) != 0;
  if (item->GetUnicode()) WriteUnicodeText(BytesToUtf16(Piece), Doc.GetStyleCodePage(style), rtfCode);
  else WriteText(Piece, Doc.GetStyleCodePage(style), rtfCode);
}

void TRTFWriterImpl::WriteBody(const TCustomWLData& Doc, const TWLItemRange* Range) {
  int count = Doc.ItemCount();
  int first = 0, last = count - 1;
  if (Range) {
    first = Range->StartItemNo < 0 ? 0 : Range->StartItemNo;
    last = Range->EndItemNo >= count ? count - 1 : Range->EndItemNo;
  }
  TBodyState S;
  bool firstWritten = true;
  int lastWritten = -1;
  bool lastEmptyText = false;
  for (int i = first; i <= last; ++i) {
    const TCustomWLItemInfo* item = Doc.GetItem(i);
    const std::string& text = Doc.GetItemTextRaw(i);
    std::string_view piece = text;
    if (item->IsText()) {
      if (Range && (i == first || i == last)) {
        size_t unit = item->GetUnicode() ? 2 : 1;
        size_t len = text.size() / unit;
        // Offsets count characters from 1 and the end is exclusive: StartOffs 3 and EndOffs 6 give
        // from 2 and to 5, the third to fifth characters. Multiplying by unit turns them into
        // bytes for UTF-16 text.
        size_t from = i == first && Range->StartOffs > 1 ? static_cast<size_t>(Range->StartOffs - 1) : 0;
        size_t to = i == last && Range->EndOffs >= 1 ? static_cast<size_t>(Range->EndOffs - 1) : len;
        if (to > len) to = len;
        if (from > to) from = to;
        piece = std::string_view(text).substr(from * unit, (to - from) * unit);
        // Skipped before StartParagraph, so an edge item with nothing selected leaves no paragraph
        // break behind.
        if (piece.empty()) continue;
      }
    } else if (Range) {
      // An item that is not text is taken whole or not at all: a range starting after it or ending
      // before it leaves it out.
      if ((i == first && Range->StartOffs >= 1) || (i == last && Range->EndOffs <= 0)) continue;
    }
    StartParagraph(Doc, i, S, firstWritten);
    firstWritten = false;
    if (item->Checkpoint) WriteBookmark(item->Checkpoint->Name);
    bool link = item->QueryFlagEx(wliqHypertext, *Sheet) && HyperlinkStart(Doc, i);
    // Formatting written inside the field result ends with its group, so the style in force before
    // the text is restored once the link is closed.
    int savedTextStyle = S.TextStyle;
    if (item->IsText()) {
      WriteTextItem(Doc, i, piece, S);
    } else {
      item->SaveRTF(*this, Doc, i, text);
      // Items may reset the character formatting (\plain) or end paragraphs themselves.
      S.TextStyle = -1;
      savedTextStyle = -1;
    }
    if (link) {
      O += "}}";
      S.TextStyle = savedTextStyle;
    }
    if (item->QueryFlag(wliqFullLine)) {
      S.ParaOpen = false;
      S.ParaStyle = -1;
    }
    S.PrevWasMarker = item->StyleNo == wlkListMarker;
    lastWritten = i;
    lastEmptyText = item->IsText() && piece.empty();
  }
  if (RangeReachesEnd(Doc, Range))
    if (const TWLCPInfo* trailing = Doc.GetPendingCheckpoint()) WriteBookmark(trailing->Name);
  // An empty last paragraph (or last line of a paragraph) exists only when it is ended.
  if (lastEmptyText && S.ParaOpen) {
    int p = Doc.ParagraphFirstItem(lastWritten);
    // True when the empty text stands alone in its paragraph, follows just the marker, or forms a
    // line of its own. An empty item behind other text on the same line adds no \par.
    bool empty = p == lastWritten || (p == lastWritten - 1 && Doc.GetItem(p)->StyleNo == wlkListMarker) ||
                 Doc.GetItem(lastWritten)->GetLineBreak();
    if (empty) O += "\\par";
  }
}

void TRTFWriterImpl::WriteDocumentBody(const TCustomWLData& Doc, int NestLevel) {
  int saved = Level;
  // The level is put back afterwards because this call can be nested in the saving of an outer
  // document. WriteBody starts with a fresh TBodyState, so the inner document assumes no
  // formatting from the outer one.
  Level = NestLevel;
  WriteBody(Doc, nullptr);
  Level = saved;
}

void TRTFWriterImpl::WriteHex(std::string_view Bytes) {
  size_t n = Bytes.size();
  size_t start = O.size();
  // Room for two digits a byte, a line break after each full 64 bytes and two spare characters;
  // the final resize cuts the rest. For 100 bytes that is 204 characters, of which 202 stay.
  O.resize(start + n * 2 + n / 64 * 2 + 2);
  char* p = O.data() + start;
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(Bytes[i]);
    *p++ = kHex[c >> 4];
    *p++ = kHex[c & 15];
    if ((i & 63) == 63) {
      *p++ = '\r';
      *p++ = '\n';
    }
  }
  O.resize(static_cast<size_t>(p - O.data()));
}
