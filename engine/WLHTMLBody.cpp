// The HTML writer's body: paragraphs and lists, text runs, hyperlinks and checkpoints.
#include "engine/CWLData.h"
#include "engine/WLHTMLText.h"
#include "engine/WLHTMLWriterImpl.h"
#include "engine/WLItem.h"
#include "engine/WLItemImageList.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLStyle.h"
#include "platform/CodePage.h"

namespace {
const char* OrderedType(TWLListType t) {
  switch (t) {
    case wllstLowerAlpha: return "a";
    case wllstUpperAlpha: return "A";
    case wllstLowerRoman: return "i";
    case wllstUpperRoman: return "I";
    default: return nullptr;
  }
}

// Relies on the order of TWLListType: the numbered kinds must stay in one run from wllstDecimal to
// wllstUpperRoman, or OpenListItem picks the wrong list element.
bool IsNumbered(TWLListType t) { return t >= wllstDecimal && t <= wllstUpperRoman; }
}  // namespace

void THTMLWriterImpl::WriteAnchor(const std::string& Name) {
  std::string name = (Options & wlsoUseCheckpointsNames) && !Name.empty()
                         ? Name
                         : AnchorPrefix + std::to_string(CheckpointNo);
  ++CheckpointNo;
  if (XHTML()) {
    // XHTML 1.1 names anchors by id only, and an id is a name token.
    for (char& c : name) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                c == '.';
      if (!ok) c = '_';
    }
    // A digit, hyphen or dot may stand inside an id but not at its start: "2nd part" has become
    // "2nd_part" by now and ends as "_2nd_part".
    if (name.empty() || !((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z') || name[0] == '_'))
      name.insert(0, "_");
    Write("<a id=\"" + name + "\"></a>");
    return;
  }
  Write("<a name=\"" + HTMLAttr(name) + "\"></a>");
}

bool THTMLWriterImpl::InHyperlink(const TCustomWLData& Doc, int ItemNo) const {
  return Doc.GetItem(ItemNo)->QueryFlagEx(wliqHypertext, *Sheet);
}

std::string THTMLWriterImpl::LinkStart(const TCustomWLData& Doc, int ItemNo, const std::string& ClassAttr) {
  std::string target;
  // A handler replaces Tag entirely: when it leaves target empty, the anchor gets no href and Tag
  // is not tried.
  if (Owner.OnHyperlink) Owner.OnHyperlink(Doc, ItemNo, target);
  else target = Doc.GetItem(ItemNo)->Tag;
  std::string a = "<a" + ClassAttr;
  // Links with other schemes (javascript:, data:, file: ...) are kept as inert anchors.
  if (!target.empty() && IsSafeLinkTarget(target)) a += " href=\"" + HTMLAttr(target) + "\"";
  const std::string& hint = Doc.GetItem(ItemNo)->Hint;
  if (!hint.empty()) a += " title=\"" + HTMLAttr(hint) + "\"";
  return a + ">";
}

// Has three forms: without CSS just an align attribute, with PageBreak ignored; with inline CSS
// the declarations themselves; otherwise a class that refers to the rules made by
// WriteStyleSheetCSS.
std::string THTMLWriterImpl::ParagraphAttributes(int ParaNo, bool PageBreak, bool InListItem) const {
  std::string a;
  if (!CSS) {
    static const char* const kAlign[] = {nullptr, "right", "center", "justify"};
    // The alignment's value indexes kAlign, so the table must follow the order of TWLAlignment;
    // the mask keeps the index within its four entries.
    const char* align = kAlign[Sheet->ParaStyles[ParaNo].Alignment & 3];
    if (align) a = std::string(" align=\"") + align + "\"";
    return a;
  }
  std::string style;
  if (Options & wlsoInlineCSS) {
    style = ParaStyleCSS(*Sheet, ParaNo, -1, false, InListItem);
    if (!style.empty() && style[0] == ' ') style.erase(0, 1);
  } else if (ParaNo != 0 || (Options & wlsoNoDefCSSStyle)) {
    a = " class=\"wlps" + std::to_string(ParaNo) + "\"";
  }
  // A page break belongs to the item and not to its style, so it goes inline even when a class is
  // used.
  if (PageBreak) style += style.empty() ? "page-break-before: always;" : " page-break-before: always;";
  if (!style.empty()) a += " style=\"" + HTMLAttr(style) + "\"";
  return a;
}

// ParaTag is null when no paragraph is open and inside a list item, so extra calls write nothing.
// A paragraph counts as empty if Out has not grown since OpenParagraph stored its size; a lone
// anchor is therefore content.
void THTMLWriterImpl::CloseParagraph(TBodyState& S) {
  if (!S.ParaTag) return;
  // An empty paragraph keeps its line, as an empty <p> has no height.
  if (Out->size() == S.ParaContentStart) Write(XHTML() ? "<br />" : "<br>");
  Write("</");
  Write(S.ParaTag);
  Write(">\n");
  S.ParaTag = nullptr;
}

// Closes from the innermost list outwards. Each entry stands for a list whose last item is still
// open, so both end tags are written together.
void THTMLWriterImpl::CloseLists(TBodyState& S, size_t Keep) {
  while (S.Lists.size() > Keep) {
    Write(S.Lists.back().Ordered ? "</li></ol>\n" : "</li></ul>\n");
    S.Lists.pop_back();
  }
}

void THTMLWriterImpl::OpenListItem(const TCustomWLData& Doc, const TWLMarkerItemInfo& Marker, int ParaNo,
                                   bool PageBreak, TBodyState& S) {
  const TWLListLevel* level = LevelOf(Marker, *Sheet);
  size_t keep = 0;
  // Counts the open lists that stay. With levels 0, 1 and 2 open, a level 1 marker of the same
  // list gives keep = 2: level 2 is closed and the item joins the level 1 list. A marker with
  // another ListIndex gives 0.
  while (keep < S.Lists.size() && S.Lists[keep].ListIndex == Marker.ListIndex && S.Lists[keep].Level <= Marker.Level)
    ++keep;
  CloseLists(S, keep);
  if (!S.Lists.empty() && S.Lists.back().Level == Marker.Level) {
    Write("</li>\n");
  } else {
    // A deeper level opens inside the open item of its parent list.
    bool ordered = level && IsNumbered(level->ListType);
    std::string tag = ordered ? "<ol" : "<ul";
    if (ordered && OrderedType(level->ListType)) tag += std::string(" type=\"") + OrderedType(level->ListType) + "\"";
    if (CSS && level) {
      // A nested list's margin starts at its parent's content, so the parent's indent is
      // subtracted: LeftIndent 48 inside 24 gives margin-left 24px.
      int parentLeft = 0;
      if (!S.Lists.empty()) {
        TWLMarkerItemInfo parent(Marker.ListIndex, S.Lists.back().Level, 1, false);
        if (const TWLListLevel* p = LevelOf(parent, *Sheet)) parentLeft = p->LeftIndent;
      }
      // A marker left of the text hangs outside with no text indent. Otherwise it runs inside the
      // text: MarkerIndent 60 and LeftIndent 48 give text-indent 12px.
      bool outside = level->MarkerIndent < level->LeftIndent;
      std::string style = "text-indent: " + std::to_string(outside ? 0 : level->MarkerIndent - level->LeftIndent) +
                          "px; margin-left: " + std::to_string(level->LeftIndent - parentLeft) +
                          (outside ? "px; list-style-position: outside;" : "px; list-style-position: inside;");
      if ((level->ListType == wllstPicture && level->Picture) ||
          ((level->ListType == wllstImageList) && level->ImageList.lock())) {
        const TWLGraphic* image = level->Picture.get();
        // Holding the shared pointer keeps the image list alive while image may point into it.
        std::shared_ptr<TWLImageList> list = level->ImageList.lock();
        if (!image && list) image = list->GetImage(level->ImageIndex);
        if (image) style += " list-style-image: url('" + SavePicture(*image, Doc, -1) + "'); margin-left: 0;";
      }
      tag += " style=\"" + HTMLAttr(style) + "\"";
    }
    Write(tag + ">\n");
    S.Lists.push_back({Marker.ListIndex, Marker.Level, ordered});
  }
  std::string li = "<li";
  // An ordinary paragraph closes the open lists, so a list resumed after it is a new element to
  // the browser. The explicit value lets it go on at, say, 4 instead of 1.
  if (level && IsNumbered(level->ListType)) li += " value=\"" + std::to_string(Marker.Counter) + "\"";
  Write(li + ParagraphAttributes(ParaNo, PageBreak, true) + ">");
}

// For a list item ParaTag stays null: OpenListItem leaves the item open, and CloseLists or the
// next marker ends it.
void THTMLWriterImpl::OpenParagraph(const TCustomWLData& Doc, int ItemNo, TBodyState& S) {
  CloseParagraph(S);
  const TCustomWLItemInfo* item = Doc.GetItem(ItemNo);
  int para = item->ParaNo < 0 || item->ParaNo >= Sheet->ParaStyles.Count() ? 0 : item->ParaNo;
  bool pageBreak = Doc.GetItemPageBreak(ItemNo);
  if (auto* marker = dynamic_cast<const TWLMarkerItemInfo*>(item); marker && !(Options & wlsoMarkersAsText)) {
    OpenListItem(Doc, *marker, para, pageBreak, S);
    return;
  }
  CloseLists(S, 0);
  // Lines and tables may not stand inside <p>.
  S.ParaTag = item->QueryFlag(wliqFullLine) ? "div" : "p";
  Write("<");
  Write(S.ParaTag);
  Write(ParagraphAttributes(para, pageBreak, false));
  Write(">");
  S.ParaContentStart = Out->size();
}

// StyleNo must not be negative, which WriteTextRun ensures: the cast would turn it into a huge
// index. Cached tags stay right only while the text styles and Options do not change.
void THTMLWriterImpl::OpenPlainFont(int StyleNo, std::string& Closing) {
  // The tags of a style are the same for every run: made once per export.
  if (static_cast<size_t>(StyleNo) >= PlainTags.size()) PlainTags.resize(static_cast<size_t>(StyleNo) + 1);
  TPlainTags& cached = PlainTags[static_cast<size_t>(StyleNo)];
  if (!cached.Made) {
    MakePlainTags(StyleNo, cached.Open, cached.Close);
    cached.Made = true;
  }
  Write(cached.Open);
  Closing = cached.Close;
}

// With wlsoDefault0Style, size, colour and face are written just where they differ from style 0.
// Both strings are expected empty on entry, as they may be appended to or left untouched.
void THTMLWriterImpl::MakePlainTags(int StyleNo, std::string& Opening, std::string& Closing) const {
  const TFontInfo& f = Sheet->TextStyles[StyleNo];
  const TFontInfo* base = (Options & wlsoDefault0Style) ? &Sheet->TextStyles[0] : nullptr;
  if (base && StyleNo == 0) return;  // style 0 is the page's own font
  std::string font;
  if (!base || base->Size != f.Size) {
    // Maps points to the seven HTML font sizes by upper bounds: 10 gives 2, 11 gives 3, and
    // anything above 24 gives 7.
    int s = f.Size <= 8 ? 1 : f.Size <= 10 ? 2 : f.Size <= 12 ? 3 : f.Size <= 14 ? 4 : f.Size <= 18 ? 5 : f.Size <= 24 ? 6 : 7;
    font += " size=\"" + std::to_string(s) + "\"";
  }
  if ((!base || base->Color != f.Color) && f.Color != clWindowText && f.Color != clNone)
    font += " color=\"" + HTMLColor(f.Color) + "\"";
  if (!base || base->FontName != f.FontName) font += " face=\"" + HTMLAttr(f.FontName) + "\"";
  if (!font.empty()) {
    Opening = "<font" + font + ">";
    Closing = "</font>";
  }
  struct TTag {
    bool On;
    const char* Open;
    const char* Close;
  };
  const TTag tags[] = {{(f.Style & fsBold) != 0, "<b>", "</b>"},          {(f.Style & fsItalic) != 0, "<i>", "</i>"},
                       {(f.Style & fsUnderline) != 0, "<u>", "</u>"},     {(f.Style & fsStrikeOut) != 0, "<s>", "</s>"},
                       {f.VShift < 0, "<sub>", "</sub>"},                 {f.VShift > 0, "<sup>", "</sup>"}};
  for (const TTag& t : tags)
    if (t.On) {
      // Opening grows at its end and Closing at its start, so the tags nest: a bold italic run
      // opens font, b, i and closes i, b, font.
      Opening += t.Open;
      Closing.insert(0, t.Close);
    }
}

void THTMLWriterImpl::WriteRunText(const TCustomWLData& Doc, int ItemNo, int StyleNo, std::string_view raw) {
  const TFontInfo& f = Sheet->TextStyles[StyleNo];
  const TCustomWLItemInfo* item = Doc.GetItem(ItemNo);
  if (f.Options & wlteoHTMLCode) {
    // Text of an HTML-code style is markup by intent.
    if (item->GetUnicode()) {
      std::u16string t = BytesToUtf16(raw);
      Write(PageCodePage == CP_UTF8 ? Utf16ToUtf8(t) : UnicodeToCodePage(PageCodePage ? PageCodePage : 1252, t));
    } else {
      Write(raw);
    }
    return;
  }
  // Symbol text holds glyph codes of that font, so each code is converted separately. The cast to
  // unsigned char keeps byte codes above 127 from becoming negative.
  if (f.FontName == "Symbol") {
    if (item->GetUnicode())
      for (char16_t c : BytesToUtf16(raw)) AppendSymbolCharacter(*Out, c);
    else
      for (char c : raw) AppendSymbolCharacter(*Out, static_cast<unsigned char>(c));
    return;
  }
  if (item->GetUnicode()) WriteUnicodeText(BytesToUtf16(raw));
  else WriteText(raw, Doc.GetStyleCodePage(StyleNo));
}

void THTMLWriterImpl::WriteTextRun(const TCustomWLData& Doc, int ItemNo, std::string_view Piece) {
  int style = Doc.GetActualTextStyle(ItemNo);
  if (style < 0 || style >= Sheet->TextStyles.Count()) style = 0;
  bool link = InHyperlink(Doc, ItemNo);
  if (!CSS) {
    if (link) Write(LinkStart(Doc, ItemNo, {}));
    std::string closing;
    OpenPlainFont(style, closing);
    WriteRunText(Doc, ItemNo, style, Piece);
    Write(closing);
    if (link) Write("</a>");
    return;
  }
  std::string attr;
  if (Options & wlsoInlineCSS) {
    std::string css = TextStyleCSS(*Sheet, style, -1, false);
    if (!css.empty() && css[0] == ' ') css.erase(0, 1);
    attr = " style=\"" + HTMLAttr(css) + "\"";
  } else if (style != 0 || !BodyStyle0) {
    attr = " class=\"wlts" + std::to_string(style) + "\"";
  }
  // The style goes on the link element itself, so a linked run needs no span. An unlinked run with
  // an empty attr is written bare and takes its look from the body rule.
  if (link) Write(LinkStart(Doc, ItemNo, attr));
  else if (!attr.empty()) Write("<span" + attr + ">");
  WriteRunText(Doc, ItemNo, style, Piece);
  if (link) Write("</a>");
  else if (!attr.empty()) Write("</span>");
}

void THTMLWriterImpl::WriteBody(const TCustomWLData& Doc, const TWLItemRange* Range) {
  TBodyState S;
  int first = 0, last = Doc.ItemCount() - 1;
  if (Range) {
    first = Range->StartItemNo < 0 ? 0 : Range->StartItemNo;
    last = Range->EndItemNo > last ? last : Range->EndItemNo;
  }
  bool opened = false;
  for (int i = first; i <= last; ++i) {
    const TCustomWLItemInfo* item = Doc.GetItem(i);
    const std::string& raw = Doc.GetItemTextRaw(i);
    std::string_view piece = raw;
    if (Range && (i == first || i == last)) {
      // Text is cut at the range's offsets; empty pieces and items outside it are left out.
      if (item->IsText()) {
        // Offsets count characters from 1, and EndOffs lies just after the last one taken. In
        // "Hello", StartOffs 2 and EndOffs 4 give from = 1 and to = 3, hence "el"; for Unicode
        // text that is 4 bytes from byte 2.
        size_t unit = item->GetUnicode() ? 2 : 1, len = raw.size() / unit;
        size_t from = i == first && Range->StartOffs > 1 ? static_cast<size_t>(Range->StartOffs - 1) : 0;
        size_t to = i == last && Range->EndOffs >= 1 ? static_cast<size_t>(Range->EndOffs - 1) : len;
        to = to > len ? len : to;
        from = from > to ? to : from;
        piece = piece.substr(from * unit, (to - from) * unit);
        if (piece.empty()) continue;
      } else if ((i == first && Range->StartOffs >= 1) || (i == last && Range->EndOffs <= 0)) {
        // For a non-text item, a start offset of 1 or more lies behind it and an end offset of 0
        // or less lies before it, so the range does not contain it.
        continue;
      }
    }
    // The first item written needs a paragraph even if the range starts in the middle of one. The
    // flag is used rather than i == first, since the first item may have been skipped.
    if (!opened || item->StartsParagraph()) OpenParagraph(Doc, i, S);
    else if (item->GetLineBreak()) Write(XHTML() ? "<br />" : "<br>");
    opened = true;
    if (item->Checkpoint) WriteAnchor(item->Checkpoint->Name);
    if (Owner.OnSaveItem) {
      bool doDefault = true;
      std::string code;
      // The handler's code is used only when it clears doDefault; it then replaces the item
      // together with its link tags, after the paragraph start and anchor are already written.
      Owner.OnSaveItem(Doc, i, CSS, code, doDefault);
      if (!doDefault) {
        Write(code);
        continue;
      }
    }
    if (item->IsText()) {
      WriteTextRun(Doc, i, piece);
      continue;
    }
    bool link = InHyperlink(Doc, i);
    // Text runs write their own links in WriteTextRun, where the style attribute goes on the link;
    // other items are wrapped here.
    if (link) Write(LinkStart(Doc, i, {}));
    item->WriteHTML(*this, Doc, i, raw);
    if (link) Write("</a>");
  }
  CloseParagraph(S);
  CloseLists(S, 0);
}

void THTMLWriterImpl::WriteDocumentBody(const TCustomWLData& Doc) { WriteBody(Doc); }
