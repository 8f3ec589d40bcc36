/*
 * Builds small documents on the white test sheet, exports them with the CSS or the plain HTML
 * writer and compares the page, or the part inside its body, with exact text. Style 0 of text and
 * paragraphs becomes the base rules of a CSS page, and the other styles are written as differences
 * from it, so many expected strings depend on the sheet's defaults. Further tests cover escaping
 * and encodings, links, checkpoints, host hooks, pages written in parts and export of a range.
 * Documents hold a shared sheet, so a test can change a style between two exports.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/tests/HTMLTestUtil.h"
#include "platform/CodePage.h"

namespace {

// Style 0 is carried by the rules for body and p, so text and paragraphs using it need neither a
// span nor a class. These base rules spell out their values in full, since the other styles are
// compared with them.
TEST(HTMLWriter, PlainStyleWritesNoClasses) {
  TWLStandaloneData d(HTMLSheet());
  d.AppendText("abc", 0, 0);
  d.AppendText("def", 0, 0);
  std::string page = CSSPage(d);
  EXPECT_EQ(BodyPart(page), "<p>abc</p>\n<p>def</p>\n");
  EXPECT_NE(page.find("body, table /* Normal */\n{\n font-size: 10pt;\n font-family: 'Arial';\n font-style: normal;\n"
                      " font-weight: normal;\n color: #000000;\n text-decoration: none;\n}\n"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("p,ul,ol /* Para */\n{\n text-indent: 0px;\n margin: 0px 0px 0px 0px;\n}\n"), std::string::npos);
  EXPECT_EQ(HTMLFaults(page), "");
}

// Browsers collapse a paragraph without content to no height, so an empty one gets a line break to
// keep its line.
TEST(HTMLWriter, EmptyParagraphKeepsItsLine) {
  TWLStandaloneData d(HTMLSheet());
  d.AppendText("a", 0, 0);
  d.AppendText("", 0, 0);
  d.AppendText("b", 0, 0);
  EXPECT_EQ(BodyPart(CSSPage(d)), "<p>a</p>\n<p><br></p>\n<p>b</p>\n");
  EXPECT_EQ(BodyPart(CSSPage(d, wlsoUTF8 | wlsoXHTML)), "<p>a</p>\n<p><br /></p>\n<p>b</p>\n");
}

// With this option style 0 is treated like any other: it gets its own class, used by each span and
// paragraph, and the rules for the bare body and p elements disappear.
TEST(HTMLWriter, NoDefCSSStyleMakesStyleZeroAClass) {
  TWLStandaloneData d(HTMLSheet());
  d.AppendText("abc", 0, 0);
  std::string page = CSSPage(d, wlsoUTF8 | wlsoNoDefCSSStyle);
  EXPECT_EQ(BodyPart(page), "<p class=\"wlps0\"><span class=\"wlts0\">abc</span></p>\n");
  EXPECT_NE(page.find("span.wlts0 /* Normal */"), std::string::npos);
  EXPECT_NE(page.find(".wlps0 /* Para */"), std::string::npos);
  EXPECT_EQ(page.find("body, table"), std::string::npos);
  EXPECT_EQ(page.find("p,ul,ol"), std::string::npos);
}

TEST(HTMLWriter, StylesAgainstStyleZero) {
  auto s = HTMLSheet();
  TFontInfo& big = s->TextStyles.Add();
  big.Size = 14;
  big.Style = fsBold | fsUnderline | fsStrikeOut;
  big.StyleEx = wlfsOverline | wlfsAllCaps;
  big.VShift = 3;
  big.CharSpacing = 2;
  big.BackColor = RGBColor(1, 2, 3);
  // The Symbol face is not named in the rule. Its characters are written as entities, so a list of
  // fonts that hold the Unicode characters takes its place.
  big.FontName = "Symbol";
  // A style that is not standard gets no name comment after its selector, as the expected
  // "span.wlts1" followed directly by a line end shows.
  big.Standard = false;
  // Styles 2 and 3 are left as they are, so that there is a style without Jump to compare with the
  // link: no selector for the a element may appear for style 3.
  for (int i = 0; i < 2; ++i) s->TextStyles.Add();
  TFontInfo& link = s->TextStyles.Add();  // 4
  link.Jump = true;
  s->HoverColor = clRed;
  TParaInfo& p = s->ParaStyles.Add();
  p.LineSpacing = 150;
  p.Alignment = wlaRight;
  p.FirstIndent = 5;
  p.Options = wlpaoNoWrap | wlpaoKeepLinesTogether | wlpaoKeepWithNext;
  TParaInfo& q = s->ParaStyles.Add();
  q.LineSpacing = 105;
  q.Border.Style = wlbDouble;
  q.Border.Color = clBlue;
  q.Border.Width = 2;
  q.Border.InternalWidth = 3;
  // Padding takes the larger offset of border and background on each side. With left, top, right,
  // bottom of 1, 2, 3, 4 against 5, 1, 1, 1 that is 5, 2, 3, 4, written in CSS order as 2px 3px
  // 4px 5px. The margins shrink by the same amounts so that the text stays in place: top 10 - 2 =
  // 8, right 0 - 3 = -3, bottom 0 - 4 = -4, left 20 - 5 = 15.
  q.Border.BorderOffsets = {1, 2, 3, 4};
  q.Border.VisibleBorders.Right = false;
  q.Background.Color = clYellow;
  q.Background.BorderOffsets = {5, 1, 1, 1};
  q.SpaceBefore = 10;
  q.LeftIndent = 20;
  TParaInfo& r = s->ParaStyles.Add();
  r.LineSpacingType = wllsSpaceBetween;
  // Moves style 0 off single spacing, so the others have something to differ from: 105 has to be
  // written as 1.05, and style 3 must return to normal explicitly.
  s->ParaStyles[0].LineSpacing = 120;
  TWLStandaloneData d(s);
  d.AppendText("a", 0, 0);
  std::string page = CSSPage(d);
  EXPECT_NE(page.find("span.wlts1\n{\n font-size: 14pt;\n font-family: 'Arial Unicode MS', 'Lucida Sans Unicode', "
                      "'Arial';\n font-weight: bold;\n letter-spacing: 2px;\n text-transform: uppercase;\n"
                      " background-color: #010203;\n vertical-align: super;\n"
                      " text-decoration: underline line-through overline;\n}\n"),
            std::string::npos)
      << page;
  // A link writes its colour and "none" even when they equal the body's.
  EXPECT_NE(page.find("a.wlts4, span.wlts4 /* Font Style */\n{\n color: #000000;\n text-decoration: none;\n}\n"
                      "a.wlts4:hover { color: #ff0000; }\n"),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find("a.wlts3"), std::string::npos);
  // Alignment, indent and spacing come from the fields, the last three lines from the three option
  // flags. Colours, borders and margins equal those of style 0 and are left out.
  EXPECT_NE(page.find(".wlps1 /* Paragraph Style */\n{\n text-align: right;\n text-indent: 5px;\n line-height: 1.50;\n"
                      " white-space: nowrap;\n page-break-inside: avoid;\n page-break-after: avoid;\n}\n"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find(".wlps2 /* Paragraph Style */\n{\n line-height: 1.05;\n border-color: #0000ff;\n"
                      " border-style: double;\n border-width: 5px;\n border-right: none;\n background: #ffff00;\n"
                      " padding: 2px 3px 4px 5px;\n margin: 8px -3px -4px 15px;\n}\n"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find(".wlps3 /* Paragraph Style */\n{\n line-height: normal;\n}\n"), std::string::npos) << page;
}

// Values on the far side of style 0 and of single spacing.
TEST(HTMLWriter, BaselineNegativeSpacingAndTightLines) {
  auto s = HTMLSheet();
  // A raised and tightened style 0 ends up in the body rule, which all text inherits. Style 1
  // therefore has to write its own zero values, letter-spacing: 0px and vertical-align: baseline;
  // leaving them out as defaults would let the shift and spacing of style 0 through.
  s->TextStyles[0].VShift = 3;
  s->TextStyles[0].CharSpacing = -1;
  s->TextStyles.Add();  // 1: no shift against a raised style 0
  s->TextStyles[1].VShift = 0;
  s->ParaStyles[0].LineSpacing = 90;
  s->ParaStyles.Add().LineSpacingType = wllsSpaceBetween;  // 1: back to normal against tight lines
  TWLStandaloneData d(s);
  d.AppendText("a", 1, 0);
  std::string page = CSSPage(d);
  EXPECT_NE(page.find(" color: #000000;\n letter-spacing: -1px;\n vertical-align: super;\n"), std::string::npos) << page;
  EXPECT_NE(page.find("span.wlts1 /* Font Style */\n{\n letter-spacing: 0px;\n vertical-align: baseline;\n}\n"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("p,ul,ol /* Para */\n{\n text-indent: 0px;\n line-height: 0.90;\n"), std::string::npos) << page;
  // The same holds for paragraphs: without this line, style 1 would inherit the 0.90 of style 0.
  EXPECT_NE(page.find(".wlps1 /* Paragraph Style */\n{\n line-height: normal;\n}\n"), std::string::npos) << page;
}

// CSS has one width for the whole border, gap included, so it grows with the number of lines. With
// Width 2 and InternalWidth 3 a double border takes 2 + 3 = 5 and a triple one 2 + 3 + 3 = 8.
// Triple and both thick styles have no CSS counterpart and fall back to double.
TEST(HTMLWriter, BorderWidthsByStyle) {
  const std::pair<TWLBorderStyle, const char*> cases[] = {{wlbSingle, "solid;\n border-width: 2px;"},
                                                          {wlbDouble, "double;\n border-width: 5px;"},
                                                          {wlbTriple, "double;\n border-width: 8px;"},
                                                          {wlbThickInside, "double;\n border-width: 6px;"},
                                                          {wlbThickOutside, "double;\n border-width: 6px;"}};
  for (auto [style, css] : cases) {
    auto s = HTMLSheet();
    s->ParaStyles[0].Border.Style = style;
    s->ParaStyles[0].Border.Width = 2;
    s->ParaStyles[0].Border.InternalWidth = 3;
    TWLStandaloneData d(s);
    d.AppendText("a", 0, 0);
    EXPECT_NE(CSSPage(d).find(std::string(" border-style: ") + css), std::string::npos) << css;
  }
}

TEST(HTMLWriter, TextEscaping) {
  // In a run of spaces all but the last become &nbsp;, since browsers merge plain spaces, and the
  // last one still lets the line wrap. A tab inside the text counts as one space, other control
  // characters are dropped, and a surrogate pair becomes a single four-byte UTF-8 sequence.
  struct TCase {
    std::u16string In;
    const char* Out;
  } cases[] = {{u"a  b", "a&nbsp; b"},
               {u"a   b", "a&nbsp;&nbsp; b"},
               {u"x <y> & z", "x &lt;y&gt; &amp; z"},
               {u"\u00a0\u00e9\u20ac", "&nbsp;\xC3\xA9\xE2\x82\xAC"},
               {u"\U0001F600", "\xF0\x9F\x98\x80"},
               {u"a\tb\x01", "a b"},
               {u"a\x1F" u"b", "ab"}};
  for (const TCase& c : cases) {
    auto s = HTMLSheet();
    s->TextStyles[0].Unicode = true;
    TWLStandaloneData d(s);
    d.AppendTextW(c.In, 0, 0);
    EXPECT_EQ(BodyPart(CSSPage(d)), std::string("<p>") + c.Out + "</p>\n");
  }
  TWLStandaloneData eight(HTMLSheet());  // 8-bit ASCII text takes its own path
  // The literal is split because a hex escape takes as many hex digits as follow, and "b" is one.
  eight.AppendText("a\x1F" "b", 0, 0);
  EXPECT_EQ(BodyPart(CSSPage(eight)), "<p>ab</p>\n");
}

TEST(HTMLWriter, CharsetsAndReferences) {
  struct TCase {
    uint8_t Charset;
    TWLSaveOptions Options;
    const char* Meta;  // nullptr: none
    const char* Body;
  } cases[] = {
      {204, 0, "charset=Windows-1251", "\xC6&#233;"},          // Cyrillic bytes, the rest by number
      {0, 0, nullptr, "&#1046;&#233;"},                        // no charset named: only ASCII bytes
      {255, 0, "charset=ascii", "&#1046;&#233;"},
      {0, wlsoUTF8, "charset=UTF-8", "\xD0\x96\xC3\xA9"},
  };
  // The charset of text style 0 names the page's encoding unless UTF-8 is asked for. Characters
  // outside that encoding become decimal references: U+0416 is byte C6 in Windows-1251, while
  // U+00E9 has no place there and turns into &#233;.
  for (const TCase& c : cases) {
    auto s = HTMLSheet();
    s->TextStyles[0].Charset = c.Charset;
    s->TextStyles[0].Unicode = true;
    TWLStandaloneData d(s);
    d.AppendTextW(u"\u0416\u00e9", 0, 0);
    std::string page = CSSPage(d, c.Options);
    if (c.Meta) EXPECT_NE(page.find(c.Meta), std::string::npos) << c.Meta;
    else EXPECT_EQ(page.find("charset="), std::string::npos);
    EXPECT_EQ(BodyPart(page), std::string("<p>") + c.Body + "</p>\n") << int(c.Charset);
  }
  // 8-bit text in its style's code page comes out in the page's encoding.
  auto s = HTMLSheet();
  // Here the style's charset says how to read the bytes, not how to write them: C6 is read as
  // U+0416 and leaves as the UTF-8 bytes D0 96.
  s->TextStyles.Add().Charset = 204;
  TWLStandaloneData d(s);
  d.AppendText("\xC6", 1, 0);
  EXPECT_EQ(BodyPart(CSSPage(d)), "<p><span class=\"wlts1\">\xD0\x96</span></p>\n");
}

TEST(HTMLWriter, SymbolFontAsEntities) {
  auto s = HTMLSheet();
  s->TextStyles[0].FontName = "Symbol";
  TWLStandaloneData d(s);
  // Each byte is looked up in the Symbol font's own layout, so "a" means alpha and "p" means pi. A
  // character without an entity name, such as 6A, is written by number, and "<" is still escaped.
  d.AppendText("abp\xE5\xF2 1\x6A<", 0, 0);
  EXPECT_EQ(BodyPart(CSSPage(d)), "<p>&alpha;&beta;&pi;&sum;&int; 1&#981;&lt;</p>\n");
  TWLStandaloneData e(s);
  // A byte that stands for no symbol keeps its own code as the reference.
  e.AppendText("\x7F", 0, 0);
  EXPECT_EQ(BodyPart(CSSPage(e)), "<p>&#127;</p>\n");
  // The private-use form reaches up to U+F0FF.
  s->TextStyles[0].Unicode = true;
  TWLStandaloneData u(s);
  // Private-use characters from U+F000 on hold the Symbol byte in their low half: U+F061 is byte
  // 61, alpha again, and U+F0FF is byte FF, which has no name and becomes &#255;.
  u.AppendTextW(u"\uF061\uF0FF", 0, 0);
  EXPECT_EQ(BodyPart(CSSPage(u)), "<p>&alpha;&#255;</p>\n");
}

TEST(HTMLWriter, HTMLCodeStyleIsWrittenAsIs) {
  auto s = HTMLSheet();
  // Text in such a style is markup already, so the writer leaves out the escaping and the tags
  // reach the page intact.
  s->TextStyles[0].Options = wlteoHTMLCode;
  TWLStandaloneData d(s);
  d.AppendText("<b>x</b>", 0, 0);
  EXPECT_EQ(BodyPart(CSSPage(d)), "<p><b>x</b></p>\n");
}

TEST(HTMLWriter, XHTMLEndsEmptyElementsAndIsWellFormed) {
  auto s = HTMLSheet();
  TWLStandaloneData d(s);
  d.AppendText("a  b", 0, 0);
  d.AppendText("c", 0, 0);
  // Makes "c" a new line of the first paragraph, so a br joins the two texts instead of a second
  // p.
  d.GetItem(1)->SetLineBreak(true);
  d.AddBreak(1, 0, clNone);
  // The checkpoint belongs to the item that follows, so its anchor is expected inside the
  // paragraph of "d". XHTML 1.1 has no name attribute on a, hence the id.
  d.AppendCheckpoint("x", false);
  d.AppendText("d", 0, 0);
  std::string page = CSSPage(d, wlsoUTF8 | wlsoXHTML);
  EXPECT_EQ(page.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\"", 0),
            0u);
  EXPECT_NE(page.find("<html xmlns=\"http://www.w3.org/1999/xhtml\">"), std::string::npos);
  EXPECT_NE(page.find("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />"), std::string::npos);
  // An XML parser may discard comments, and with them style rules wrapped in one, so the comment
  // marks that HTML pages put around the rules have to be absent here.
  EXPECT_EQ(page.find("<!--"), std::string::npos);
  EXPECT_NE(page.find("a&nbsp; b<br />c</p>"), std::string::npos) << page;
  EXPECT_NE(page.find("<div><hr style=\"height: 1px; color: #000000; background-color: #000000; border: none\" /></div>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<p><a id=\"WordloomCheckpoint0\"></a>d</p>"), std::string::npos);
  EXPECT_EQ(HTMLFaults(page, true), "");
  // Without XHTML: <br> and the HTML 4.01 doctype.
  std::string html = CSSPage(d);
  EXPECT_NE(html.find("a&nbsp; b<br>c</p>"), std::string::npos);
  EXPECT_EQ(html.rfind("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"", 0), 0u);
  EXPECT_EQ(HTMLFaults(html), "");
}

TEST(HTMLWriter, LinksAndAttributesAreSafe) {
  auto s = HTMLSheet();
  s->TextStyles.Add().Jump = true;
  // A target becomes an href when it is relative or its scheme is http, https, mailto or ftp. The
  // scheme is compared without regard to case, leading spaces or an embedded tab, which browsers
  // skip as well. A colon after a slash, as in "dir/x:y", starts no scheme, while the drive letter
  // of a Windows path counts as an unknown one.
  struct TCase {
    const char* Target;
    bool Live;
  } cases[] = {{"http://a.example/?q=1&r=\"2\"", true},
               {"HTTPS://a.example", true},
               {"mailto:x@y", true},
               {"ftp://f", true},
               {"page.html#top", true},
               {"#anchor", true},
               {"dir/x:y", true},
               {"javascript:alert(1)", false},
               {" JavaScript:alert(1)", false},
               {" http://a.example", true},
               {"java\tscript:alert(1)", false},
               {"vbscript:x", false},
               {"data:text/html,<b>", false},
               {"file:///etc/passwd", false},
               {"C:\\x.exe", false}};
  for (const TCase& c : cases) {
    TWLStandaloneData d(s);
    d.AppendText("go", 1, 0, c.Target);
    d.GetItem(0)->Hint = "say \"hi\" <b>";
    std::string body = BodyPart(CSSPage(d));
    bool live = body.find(" href=") != std::string::npos;
    EXPECT_EQ(live, c.Live) << c.Target << "\n" << body;
    // The hint is written for refused targets too: they lose the href but keep their text and
    // title.
    EXPECT_NE(body.find(" title=\"say &quot;hi&quot; &lt;b&gt;\""), std::string::npos) << body;
    EXPECT_EQ(HTMLFaults(CSSPage(d)), "") << c.Target;
  }
  TWLStandaloneData d(s);
  // The quote and angle brackets must come out as entities, or the target would end the attribute
  // early and start a new element.
  d.AppendText("go", 1, 0, "http://a/?q=\"><script>");
  EXPECT_EQ(BodyPart(CSSPage(d)),
            "<p><a class=\"wlts1\" href=\"http://a/?q=&quot;&gt;&lt;script&gt;\">go</a></p>\n");
}

TEST(HTMLWriter, PageBreakAndClassInStyle) {
  auto s = HTMLSheet();
  s->ParaStyles.Add();
  TWLStandaloneData d(s);
  d.AppendText("a", 0, 0);
  d.AppendText("b", 0, 1);
  // The break is a property of the single paragraph, not of its style, so it is written as a style
  // attribute: beside the class for "b", alone for "c" in style 0.
  d.SetItemPageBreak(1, true);
  d.AppendText("c", 0, 0);
  d.SetItemPageBreak(2, true);
  EXPECT_EQ(BodyPart(CSSPage(d)), "<p>a</p>\n<p class=\"wlps1\" style=\"page-break-before: always;\">b</p>\n"
                                  "<p style=\"page-break-before: always;\">c</p>\n");
}

TEST(HTMLWriter, InlineCSS) {
  auto s = HTMLSheet();
  s->TextStyles.Add().Style = fsBold;
  s->ParaStyles[0].Alignment = wlaCenter;
  TWLStandaloneData d(s);
  d.AppendText("a", 1, 0);
  // Without a style block there is nothing to inherit from, so each element spells out its values
  // in full, even those equal to style 0. The font name's quotes become &#39; because they stand
  // inside an attribute.
  std::string page = CSSPage(d, wlsoUTF8 | wlsoInlineCSS);
  EXPECT_EQ(page.find("Text Styles"), std::string::npos);
  EXPECT_EQ(BodyPart(page), "<p style=\"text-align: center; text-indent: 0px; margin: 0px 0px 0px 0px;\">"
                            "<span style=\"font-size: 10pt; font-family: &#39;Arial&#39;; font-style: normal; "
                            "font-weight: bold; color: #000000; background-color: transparent; "
                            "text-decoration: none;\">a</span></p>\n");
  EXPECT_EQ(HTMLFaults(page), "");
}

// A page can be put together from several documents: the first part writes the head and opens the
// body, the middle part holds bare content, and the last part closes the page. Each part alone is
// incomplete, so the checker sees them joined.
TEST(HTMLWriter, HeadBodyAndEndParts) {
  TWLStandaloneData d(HTMLSheet());
  d.AppendText("a", 0, 0);
  std::string first = CSSPage(d, wlsoUTF8 | wlsoFirstOnly);
  std::string middle = CSSPage(d, wlsoUTF8 | wlsoMiddleOnly);
  std::string last = CSSPage(d, wlsoUTF8 | wlsoLastOnly);
  EXPECT_EQ(middle, "<p>a</p>\n");
  EXPECT_EQ(last, "<p>a</p>\n\n</body></html>\n");
  EXPECT_EQ(first.substr(first.size() - 16), "<body>\n<p>a</p>\n");
  EXPECT_EQ(first + middle + last, CSSPage(d, wlsoUTF8 | wlsoFirstOnly) + "<p>a</p>\n" + "<p>a</p>\n\n</body></html>\n");
  EXPECT_EQ(HTMLFaults(first + middle + last), "");
}

TEST(HTMLWriter, HooksAtEveryArea) {
  TWLStandaloneData d(HTMLSheet());
  d.AppendText("a", 0, 0);
  d.AppendText("b", 0, 0);
  TWLHTMLWriter w;
  w.OnSaveHTMLExtra = [](const TCustomWLData&, TWLHTMLSaveArea area, bool css, std::string& code) {
    static const char* const kNames[] = {"<!--head-->", " id=\"b\"", "<!--body-->", "<!--end-->"};
    // The area serves as an index, so the texts must keep its order: inside head, in the body tag,
    // at the start of the body and at its end.
    code = kNames[area];
    EXPECT_TRUE(css);
  };
  w.OnSaveItem = [](const TCustomWLData&, int item, bool, std::string& out, bool& doDefault) {
    // For item 0 doDefault is left alone, so that item is written as usual. The replacement for
    // item 1 goes into the paragraph as it is, without escaping.
    if (item == 1) {
      out = "<em>B</em>";
      doDefault = false;
    }
  };
  std::string page;
  // The extra style text contains an end tag that would close the style block early; it has to
  // come out with a backslash before its slash.
  ASSERT_TRUE(w.WriteHTMLWithCSS(d, page, "/tmp", "t", "p", "p.x { color: red }\n</style>", "", "", wlsoUTF8));
  EXPECT_NE(page.find("p.x { color: red }\n<\\/style>-->\n</style>\n<!--head--></head>\n<body id=\"b\">\n<!--body-->"
                      "<p>a</p>\n<p><em>B</em></p>\n<!--end-->\n</body></html>\n"),
            std::string::npos)
      << page;
  // A linked style sheet replaces the style block.
  std::string linked;
  // With a style sheet name given, the page links to it and writes no rules of its own. The name
  // is escaped like other attribute values.
  ASSERT_TRUE(w.WriteHTMLWithCSS(d, linked, "/tmp", "t", "p", "", "my \"css\".css", "", wlsoUTF8));
  EXPECT_EQ(linked.find("Text Styles"), std::string::npos);
  EXPECT_NE(linked.find("<link type=\"text/css\" href=\"my &quot;css&quot;.css\" rel=\"stylesheet\">"),
            std::string::npos);
}

TEST(HTMLWriter, CheckpointAnchors) {
  TWLStandaloneData d(HTMLSheet());
  d.AppendCheckpoint("intro \"1\"", false);
  d.AppendText("a", 0, 0);
  d.AppendCheckpoint("", false);
  d.AppendText("b", 0, -1);
  d.AppendCheckpoint("end", false);
  TWLHTMLWriter w;
  std::string page;
  // Anchor names are the given prefix and the checkpoint's number, counted from 0. The last
  // checkpoint has no item after it, so its anchor follows the closed paragraph.
  ASSERT_TRUE(w.WriteHTMLWithCSS(d, page, "/tmp", "t", "p", "", "", "cp", wlsoUTF8));
  EXPECT_EQ(BodyPart(page), "<p><a name=\"cp0\"></a>a<a name=\"cp1\"></a>b</p>\n<a name=\"cp2\"></a>");
  // Named checkpoints use their names but still count, so the unnamed second one gets number 1. As
  // no prefix is given here, the default one is used.
  std::string named = CSSPage(d, wlsoUTF8 | wlsoUseCheckpointsNames);
  EXPECT_EQ(BodyPart(named), "<p><a name=\"intro &quot;1&quot;\"></a>a<a name=\"WordloomCheckpoint1\"></a>b</p>\n"
                             "<a name=\"end\"></a>");
  // In XHTML the anchors are ids, which are name tokens.
  std::string x = CSSPage(d, wlsoUTF8 | wlsoUseCheckpointsNames | wlsoXHTML);
  // Characters not allowed in an id become underscores, one for each: the space and both quotes of
  // the first name give intro__1_.
  EXPECT_EQ(BodyPart(x), "<p><a id=\"intro__1_\"></a>a<a id=\"WordloomCheckpoint1\"></a>b</p>\n<a id=\"end\"></a>");
}

TEST(HTMLWriter, TabsAndBreaks) {
  auto s = HTMLSheet();
  TWLStandaloneData d(s);
  d.AppendText("a", 0, 0);
  d.AddTab(0, -1);
  d.AppendText("b", 0, -1);
  d.AddTab(0, -1);
  // A tab is filled with whole copies of its leader until the tab's width is reached. With
  // SpacesInTab not set the width is 8, so ".." is repeated four times. With 3 set below, two
  // copies are needed and give four dots. A tab without a leader is filled in the same way with
  // pairs of a space and &nbsp;.
  static_cast<TWLTabItemInfo*>(d.GetItem(3))->Leader = "..";
  d.AddBreak(3, 0, clRed);
  EXPECT_EQ(BodyPart(CSSPage(d)), "<p>a &nbsp; &nbsp; &nbsp; &nbsp;b........</p>\n"
                                  "<div><hr style=\"height: 3px; color: #ff0000; background-color: #ff0000; "
                                  "border: none\"></div>\n");
  s->SpacesInTab = 3;
  EXPECT_EQ(BodyPart(PlainPage(d)), "<p><font size=\"2\" face=\"Arial\">a</font> &nbsp; &nbsp;"
                                    "<font size=\"2\" face=\"Arial\">b</font>....</p>\n"
                                    "<div><hr noshade size=\"3\" color=\"#ff0000\"></div>\n");
}

TEST(HTMLWriter, PlainHTML) {
  auto s = HTMLSheet();
  TFontInfo& f = s->TextStyles.Add();
  f.Style = fsBold | fsItalic | fsUnderline | fsStrikeOut;
  // The sign picks the element: below the baseline gives sub. Font sizes are mapped to the HTML
  // steps, here 20 points to 6, as 10 points give 2 in the tab test.
  f.VShift = -1;
  f.Color = clRed;
  f.Size = 20;
  f.FontName = "Courier New";
  TFontInfo& link = s->TextStyles.Add();
  link.Jump = true;
  s->ParaStyles.Add().Alignment = wlaJustify;
  TWLLayoutInfo layout;
  layout.LeftMargin = 1;
  layout.TopMargin = 2;
  layout.RightMargin = 3;
  layout.BottomMargin = 4;
  TWLStandaloneData d(s);
  d.AppendText("a", 0, 0);
  d.AppendText("b", 1, -1);
  d.AppendText("c", 2, 1, "x.html");
  TWLHTMLWriter w;
  w.Layout = &layout;
  std::string page;
  // With wlsoDefault0Style text that looks like style 0 is written without a font element, so "a"
  // and the link "c" stand bare; the tab test shows the font elements written without it. Nested
  // elements must close in reverse order of opening.
  ASSERT_TRUE(w.WritePlainHTML(d, page, "/tmp", "T", "p", wlsoUTF8 | wlsoDefault0Style));
  EXPECT_EQ(page, "<html><head><title>T</title>\n"
                  "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n</head>\n"
                  "<body bgcolor=\"#ffffff\" leftmargin=\"1\" topmargin=\"2\" rightmargin=\"3\" bottommargin=\"4\">\n"
                  "<p>a<font size=\"6\" color=\"#ff0000\" face=\"Courier New\"><b><i><u><s><sub>b"
                  "</sub></s></u></i></b></font></p>\n"
                  "<p align=\"justify\"><a href=\"x.html\">c</a></p>\n\n</body></html>\n");
  EXPECT_EQ(HTMLFaults(page), "");
}

}  // namespace

namespace {

TEST(HTMLWriter, RangeOfTheDocument) {
  auto s = HTMLSheet();
  s->TextStyles.Add().Unicode = true;
  TWLStandaloneData d(s);
  d.AppendText("hello", 0, 0);
  d.AppendTextW(u"w\u00f6rld", 1, 0);
  d.AppendText("third", 0, 0);
  d.AppendCheckpoint("end", false);
  // A range holds first item, offset, last item, offset. Offsets count characters from 1, and the
  // end offset is the first one left out: from 3 in "hello" leaves "llo", up to 4 in the second
  // item leaves three characters, although the second of them takes two bytes in UTF-8.
  TWLItemRange r{0, 3, 1, 4};
  TWLHTMLWriter w;
  w.Range = &r;
  std::string page;
  ASSERT_TRUE(w.WriteHTMLWithCSS(d, page, "/tmp", "t", "p", "", "", "", wlsoUTF8 | wlsoMiddleOnly));
  EXPECT_EQ(page, "<p>llo</p>\n<p><span class=\"wlts1\">w\xC3\xB6r</span></p>\n");
  // Offset 6 lies behind the five characters of "hello", so that item adds nothing, not even an
  // empty paragraph.
  TWLItemRange edge{0, 6, 2, 3};  // nothing of the first item; the trailing checkpoint is not reached
  w.Range = &edge;
  page.clear();
  ASSERT_TRUE(w.WriteHTMLWithCSS(d, page, "/tmp", "t", "p", "", "", "", wlsoUTF8 | wlsoMiddleOnly));
  EXPECT_EQ(page, "<p><span class=\"wlts1\">w\xC3\xB6rld</span></p>\n<p>th</p>\n");
  // Offset 6 is the very end of "third", so the range covers the rest of the document and the
  // trailing checkpoint is written as well.
  TWLItemRange toEnd{2, 5, 2, 6};
  w.Range = &toEnd;
  page.clear();
  ASSERT_TRUE(w.WriteHTMLWithCSS(d, page, "/tmp", "t", "p", "", "", "", wlsoUTF8 | wlsoMiddleOnly));
  EXPECT_EQ(page, "<p>d</p>\n<a name=\"WordloomCheckpoint0\"></a>");
  TWLItemRange beforeThird{1, 1, 2, 1};  // ends before the first character of the third item
  w.Range = &beforeThird;
  page.clear();
  ASSERT_TRUE(w.WriteHTMLWithCSS(d, page, "/tmp", "t", "p", "", "", "", wlsoUTF8 | wlsoMiddleOnly));
  EXPECT_EQ(page, "<p><span class=\"wlts1\">w\xC3\xB6rld</span></p>\n");
}

}  // namespace
