// The HTML writer: entry points, the page around the body, and text in the page's encoding.
#include "engine/WLHTMLWriter.h"

#include <exception>

#include "engine/CWLData.h"
#include "engine/WLExportMarkers.h"
#include "engine/WLHTMLText.h"
#include "engine/WLHTMLWriterImpl.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLStyle.h"
#include "platform/CodePage.h"

// Appends to Out without clearing it, so several calls can build one page. Each call starts a new
// THTMLWriterImpl whose picture counter begins at 1 again, so with wlsoOverrideImages the
// documents of one page need different picture prefixes.
bool TWLHTMLWriter::WriteHTMLWithCSS(const TCustomWLData& Doc, std::string& Out, const std::filesystem::path& Path,
                                     const std::string& Title, const std::string& PicturePrefix,
                                     const std::string& AdditionalCSS, const std::string& LinkedCSSFile,
                                     const std::string& AnchorPrefix, TWLSaveOptions Options) {
  // Cleared before the first return, so a call that fails early does not leave the previous
  // export's files in the list.
  SavedFiles.clear();
  // The constructor dereferences the style sheet without a test and relies on this check.
  if (!Doc.GetStyleSheet()) return false;
  try {
    THTMLWriterImpl impl(*this, Doc, Out, true, Path, PicturePrefix, Options);
    // An empty argument keeps the default prefix of the class.
    if (!AnchorPrefix.empty()) impl.AnchorPrefix = AnchorPrefix;
    impl.WritePage(Title, AdditionalCSS, LinkedCSSFile);
    return true;
  } catch (const std::exception&) {
    // Failures inside, such as the exceptions of SavePicture, end here. Files already saved stay
    // on disk and in SavedFiles.
    return false;
  }
}

bool TWLHTMLWriter::WritePlainHTML(const TCustomWLData& Doc, std::string& Out, const std::filesystem::path& Path,
                                   const std::string& Title, const std::string& PicturePrefix, TWLSaveOptions Options) {
  SavedFiles.clear();
  if (!Doc.GetStyleSheet()) return false;
  try {
    THTMLWriterImpl impl(*this, Doc, Out, false, Path, PicturePrefix, Options);
    impl.WritePage(Title, {}, {});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Settles the page encoding once, for the whole export. CharsetName and PageCodePage must agree,
// since the first is what the browser is told and the second is how WriteUnicodeText encodes.
THTMLWriterImpl::THTMLWriterImpl(TWLHTMLWriter& Owner, const TCustomWLData& Doc, std::string& Output, bool CSSVersion,
                                 const std::filesystem::path& Path, const std::string& PicturePrefix,
                                 TWLSaveOptions Options)
    : Owner(Owner), Root(Doc), Path(Path), PicturePrefix(PicturePrefix) {
  Out = &Output;
  this->Options = Options;
  CSS = CSSVersion;
  Sheet = Doc.GetStyleSheet();
  const TFontInfos& ts = Sheet->TextStyles;
  // A sheet without text styles counts as charset 1, for which HTMLCharsetName has no name.
  int charset = ts.Count() ? ts[0].Charset : 1;
  if (Options & wlsoUTF8) {
    CharsetName = "UTF-8";
    PageCodePage = CP_UTF8;
  } else if ((CharsetName = HTMLCharsetName(charset)) != nullptr) {
    // "ascii" pages carry only ASCII bytes.
    PageCodePage = charset == 255 ? 0 : CharsetToCodePage(charset);
  } else {
    // No charset is named: only ASCII bytes are unambiguous, everything else becomes a
    // character reference.
    PageCodePage = 0;
  }
  // Style 0 can stand for the body only when it exists, is not a hypertext style and has no
  // background colour of its own.
  BodyStyle0 = !(Options & wlsoNoDefCSSStyle) && ts.Count() > 0 && !ts[0].Jump && ts[0].BackColor == clNone;
}

// The host's text goes into the page as it stands, without escaping; with no handler set it is
// empty.
std::string THTMLWriterImpl::Extra(TWLHTMLSaveArea Area) {
  std::string code;
  if (Owner.OnSaveHTMLExtra) Owner.OnSaveHTMLExtra(Root, Area, CSS, code);
  return code;
}

void THTMLWriterImpl::WriteCharsetMeta() {
  if (!CharsetName) return;
  Write("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=");
  Write(CharsetName);
  Write("\"");
  Write(EmptyTagEnd());
  Write("\n");
}

// Runs in a fixed order: markers are renumbered before the body is written, then come the head,
// the body, a trailing checkpoint and the end.
void THTMLWriterImpl::WritePage(const std::string& Title, const std::string& AdditionalCSS,
                                const std::string& LinkedCSSFile) {
  // Several documents can make one page: the first writes the head, the last the end.
  RenumberMarkersForExport(Root, *Sheet);
  // With none of the three options both parts are written. wlsoFirstOnly leaves the head alone,
  // wlsoLastOnly the end alone, and wlsoMiddleOnly neither.
  bool head = !(Options & (wlsoMiddleOnly | wlsoLastOnly));
  bool end = !(Options & (wlsoFirstOnly | wlsoMiddleOnly));
  if (head) {
    if (CSS) WriteCSSHead(Title, AdditionalCSS, LinkedCSSFile);
    else WritePlainHead(Title);
  }
  WriteBody(Root, Owner.Range);
  // A pending checkpoint stands after the last item, so it is written only when the exported range
  // extends to the end of the document.
  if (RangeReachesEnd(Root, Owner.Range))
    if (const TWLCPInfo* trailing = Root.GetPendingCheckpoint()) WriteAnchor(trailing->Name);
  if (end) {
    Write(Extra(wl_thms_End));
    Write("\n</body></html>\n");
  }
}

namespace {
std::string MarginCSS(const TWLLayoutInfo* L) {
  // Zeros are written out because browsers give body a margin of their own.
  if (!L) return "  margin: 0px 0px 0px 0px;\n";
  // CSS takes the order top, right, bottom, left: margins of 10, 20, 30 and 40 in that order give
  // "10px 20px 30px 40px".
  return "  margin: " + std::to_string(L->TopMargin) + "px " + std::to_string(L->RightMargin) + "px " +
         std::to_string(L->BottomMargin) + "px " + std::to_string(L->LeftMargin) + "px;\n";
}
}  // namespace

void THTMLWriterImpl::WriteCSSHead(const std::string& Title, const std::string& AdditionalCSS,
                                   const std::string& LinkedCSSFile) {
  if (XHTML()) {
    // Without a declaration XML is read as UTF-8. That still fits a page with no named charset,
    // whose text is written as ASCII and references.
    if (CharsetName) Write(std::string("<?xml version=\"1.0\" encoding=\"") + CharsetName + "\"?>\n");
    Write("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n");
    Write("<html xmlns=\"http://www.w3.org/1999/xhtml\">\n");
  } else {
    Write("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\n");
    Write("<html>\n");
  }
  Write("<head><title>");
  WriteText(Title, CP_UTF8);  // titles come as UTF-8
  Write("</title>\n");
  WriteCharsetMeta();
  Write("<style type=\"text/css\">\n");
  // The comment hides the rules from browsers that do not know style. In XHTML it would be a real
  // comment and remove them, so it is left out there and at the closing end.
  if (!XHTML()) Write("<!--\n");
  Write("body {\n");
  Write(MarginCSS(Owner.Layout));
  const TWLBackgroundInfo* bg = Owner.Background;
  // The background's colour goes before the sheet's, in the same order as SavePicture uses for
  // flattening; clNone from both writes no colour.
  TColor color = bg && bg->Color != clNone ? bg->Color : Sheet->Color;
  if (color != clNone) Write("  background-color: " + HTMLColor(color, true) + ";\n");
  if (bg && bg->Image && bg->Style != 0) {
    Write("  background-image: url(\"" + SavePicture(*bg->Image, Root, -1) + "\");\n");
    // Style 3 repeats and scrolls with the page, style 2 repeats but stays fixed, and other
    // non-zero styles show one fixed, centred picture.
    bool tiled = bg->Style == 2 || bg->Style == 3;
    Write(std::string("  background-repeat: ") + (tiled ? "repeat" : "no-repeat") + ";\n");
    Write(std::string("  background-attachment: ") + (bg->Style == 3 ? "scroll" : "fixed") + ";\n");
    if (!tiled) Write("  background-position: center center;\n");
  }
  Write("}\n");
  if (!(Options & wlsoInlineCSS) && LinkedCSSFile.empty()) WriteStyleSheetCSS(*Sheet, *Out, Options);
  // Author CSS stays inside the style element.
  std::string extra = AdditionalCSS;
  // The loop ends because the replacement no longer contains "</": "a</b" becomes "a<\/b", which
  // CSS reads as the same characters.
  for (size_t p; (p = extra.find("</")) != std::string::npos;) extra.replace(p, 2, "<\\/");
  Write(extra);
  if (!XHTML()) Write("-->\n");
  Write("</style>\n");
  // The link follows the style block, so between rules of equal weight the linked file wins over
  // AdditionalCSS.
  if (!LinkedCSSFile.empty()) {
    Write("<link type=\"text/css\" href=\"" + HTMLAttr(LinkedCSSFile) + "\" rel=\"stylesheet\"");
    Write(EmptyTagEnd());
    Write("\n");
  }
  Write(Extra(wl_thms_Head));
  Write("</head>\n<body");
  // Lands directly behind "<body", so the host's text must begin with a space.
  Write(Extra(wl_thms_BodyAttribute));
  Write(">\n");
  Write(Extra(wl_thms_Body));
}

void THTMLWriterImpl::WritePlainHead(const std::string& Title) {
  Write("<html><head><title>");
  WriteText(Title, CP_UTF8);  // titles come as UTF-8
  Write("</title>\n");
  WriteCharsetMeta();
  Write(Extra(wl_thms_Head));
  Write("</head>\n<body");
  const TWLBackgroundInfo* bg = Owner.Background;
  TColor color = bg && bg->Color != clNone ? bg->Color : Sheet->Color;
  if (color != clNone) Write(" bgcolor=\"" + HTMLColor(color, true) + "\"");
  if (bg && bg->Image && bg->Style != 0) {
    Write(" background=\"" + SavePicture(*bg->Image, Root, -1) + "\"");
    // Style 3 is the scrolling one, as in the CSS head; the others stay fixed.
    if (bg->Style != 3) Write(" bgproperties=\"fixed\"");
  }
  const TWLLayoutInfo* L = Owner.Layout;
  Write(" leftmargin=\"" + std::to_string(L ? L->LeftMargin : 0) + "\" topmargin=\"" +
        std::to_string(L ? L->TopMargin : 0) + "\" rightmargin=\"" + std::to_string(L ? L->RightMargin : 0) +
        "\" bottommargin=\"" + std::to_string(L ? L->BottomMargin : 0) + "\"");
  Write(Extra(wl_thms_BodyAttribute));
  Write(">\n");
  Write(Extra(wl_thms_Body));
}

// ---------------------------------------------------------------- text

namespace {
// A character below 128 as page text: markup characters escaped, a space before another space
// as &nbsp; (so that runs of spaces survive), a tab as a space; other control characters are not
// allowed in HTML text and are dropped.
void AppendASCIIText(std::string& o, char c, bool spaceFollows) {
  switch (c) {
    case '&': o += "&amp;"; break;
    case '<': o += "&lt;"; break;
    case '>': o += "&gt;"; break;
    // "a", two spaces and "b" become "a&nbsp; b": the last space of a run stays an ordinary one,
    // where the line can still break.
    case ' ': o += spaceFollows ? "&nbsp;" : " "; break;
    default:
      if (static_cast<unsigned char>(c) >= 32) o += c;
      else if (c == '\t') o += ' ';
  }
}
}  // namespace

void THTMLWriterImpl::WriteText(std::string_view Text, int CodePage) {
  bool ascii = true;
  for (char c : Text)
    if (static_cast<unsigned char>(c) >= 128) {
      ascii = false;
      break;
    }
  if (ascii) {
    // The common case without conversion: escape as it stands.
    std::string& o = *Out;
    size_t n = Text.size();
    for (size_t i = 0; i < n; ++i) {
      AppendASCIIText(o, Text[i], i + 1 < n && Text[i + 1] == ' ');
    }
    return;
  }
  // Only text with a byte from 128 up needs CodePage, so for pure ASCII a wrong code page does no
  // harm.
  WriteUnicodeText(CodePage == CP_UTF8 ? Utf8ToUtf16(Text) : CodePageToUnicode(CodePage, Text));
}

void THTMLWriterImpl::WriteUnicodeText(std::u16string_view Text) {
  std::string& o = *Out;
  size_t n = Text.size();
  for (size_t i = 0; i < n; ++i) {
    char16_t c = Text[i];
    if (c < 128) {
      AppendASCIIText(o, static_cast<char>(c), i + 1 < n && Text[i + 1] == ' ');
      continue;
    }
    if (c == 160) {
      o += "&nbsp;";
      continue;
    }
    uint32_t cp = c;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF) {
      // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of i
      // skips the second half.
      cp = 0x10000 + ((c - 0xD800u) << 10) + (Text[i + 1] - 0xDC00u);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // Half a pair has no character of its own and becomes the replacement character.
      cp = 0xFFFD;
    }
    if (PageCodePage == CP_UTF8) {
      AppendUtf8(o, cp);
      continue;
    }
    if (PageCodePage != 0 && cp < 0x10000) {
      std::string bytes = UnicodeToCodePage(PageCodePage, std::u16string_view(&c, 1));
      // "?" is taken as the sign that the code page lacks the character. A real question mark is
      // ASCII and was written above, so the two cannot be confused.
      if (!bytes.empty() && bytes != "?") {
        o += bytes;
        continue;
      }
    }
    // Takes what the page encoding cannot hold, including characters beyond U+FFFF on pages that
    // are not UTF-8: 0x1F600 gives "&#128512;".
    o += "&#" + std::to_string(cp) + ";";
  }
}
