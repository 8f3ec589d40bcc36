/*
 * Pins the exact RTF that the writer produces for small hand-built documents, from the header
 * tables to body text, links, ranges and saving to disk. A typical test builds a document over a
 * MinimalSheet, changes a style or option, writes it and compares the body or searches for a
 * fragment; a few also feed the result to the reader. Document and test share one sheet, so a
 * style changed after the text was added shows up in the next write. Tests that replace the system
 * code page or colour table put it back, because other tests depend on it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/WLItemImageList.h"
#include "platform/CodePage.h"
#include "platform/WLGraphicClasses.h"
#include "rtf/tests/RtfTestUtil.h"
#include "rtf/tests/WriterTestUtil.h"

namespace {

// The whole file for one run, so a change in header order or spacing shows here first. The colour
// table opens with an empty entry, index 0 for automatic, followed by 16 fixed colours; collected
// colours therefore start at index 17.
TEST(RTFWriter, OneParagraphWholeFile) {
  TWLStandaloneData d(MinimalSheet());
  d.AppendText("abc", 0, 0);
  EXPECT_EQ(WriteRTF(d),
            "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1033\\deflangfe1033\r\n"
            "{\\fonttbl{\\f0\\fnil\\fcharset1 Arial;}}\r\n"
            "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red0\\green255\\blue0;"
            "\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
            "\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
            "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;}\r\n"
            "\\uc1\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain \\f0\\fs20 abc}");
}

// The sheet's own code page wins; 0 falls back to the system's, and a UTF-8 system page is written
// as 1252.
TEST(RTFWriter, CodePageIsResolvedNeverZero) {
  auto s = MinimalSheet();
  TWLStandaloneData d(s);
  d.AppendText("a", 0, 0);
  s->DefCodePage = 1251;
  EXPECT_NE(WriteRTF(d).find("\\ansicpg1251\\"), std::string::npos);
  s->DefCodePage = 0;
  SetSystemCodePage(1250);
  EXPECT_NE(WriteRTF(d).find("\\ansicpg1250\\"), std::string::npos);
  SetSystemCodePage(CP_UTF8);
  EXPECT_NE(WriteRTF(d).find("\\ansicpg1252\\"), std::string::npos);
  // The setting outlives this test, so the page that other tests expect is restored.
  SetSystemCodePage(1252);
}

// Bytes with a control word of their own use it, RTF's special characters get a backslash, and
// other high or control bytes become hex, while 0x7F goes out as it is. The space after \bullet
// ends the control word; without it the following y would be read as part of the name.
TEST(RTFWriter, EscapingOf8BitText) {
  struct TCase {
    std::string In, Out;
  } cases[] = {{"a\\b{c}", "a\\\\b\\{c\\}"},
               {std::string("x\x95y"), "x\\bullet y"},
               {std::string("\xA0"), "\\~"},
               {std::string("\xE9\x1F\x7F"), "\\'e9\\'1f\x7F"},
               {std::string("\x80\xFF"), "\\'80\\'ff"}};
  for (const TCase& c : cases) {
    TWLStandaloneData d(MinimalSheet());
    d.AppendText(c.In, 0, 0);
    std::string body = BodyOf(WriteRTF(d));
    EXPECT_EQ(body, "\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain \\f0\\fs20 " + c.Out + "}") << c.In;
  }
}

TEST(RTFWriter, NamedBytesOnlyWhereTheCodePageHasThem) {
  // In Shift-JIS 0x95 and 0xA0 are halves of characters, never the bullet or the no-break space.
  auto s = MinimalSheet();
  s->TextStyles[0].Charset = 128;
  TWLStandaloneData d(s);
  d.AppendText("\x95\x5c\xA0", 0, 0);
  EXPECT_NE(WriteRTF(d).find("\\fs20 \\'95\\\\\\'a0}"), std::string::npos) << WriteRTF(d);
}

TEST(RTFWriter, RTFCodeStyleIsWrittenUnescaped) {
  auto s = MinimalSheet();
  s->TextStyles[0].Options = wlteoRTFCode;
  TWLStandaloneData d(s);
  // Braces and control words reach the file unchanged. Of the two closing braces expected, the
  // first belongs to this text and the second ends the document.
  d.AppendText("{\\b bold}", 0, 0);
  EXPECT_NE(WriteRTF(d).find("\\fs20 {\\b bold}}"), std::string::npos);
}

// Writes "a" followed by one character and returns only what that character became. The "a" gives
// a fixed mark to search for; if the mark is missing the whole file is returned, so the failed
// comparison shows it.
std::string UnicodeBody(char16_t c, uint8_t charset, TWLRTFOptions options) {
  auto s = MinimalSheet();
  s->TextStyles[0].Unicode = true;
  s->TextStyles[0].Charset = charset;
  TWLStandaloneData d(s);
  d.RTFOptions = options;
  std::u16string t = u"a";
  t += c;
  d.AppendTextW(t, 0, 0);
  std::string rtf = WriteRTF(d);
  size_t p = rtf.find("\\fs20 a");
  // The mark "\fs20 a" is 7 characters long, and the 8 also takes off the document's closing
  // brace.
  return p == std::string::npos ? rtf : rtf.substr(p + 7, rtf.size() - p - 8);
}

TEST(RTFWriter, UnicodeText) {
  const TWLRTFOptions dup = wlDefaultRTFOptions, nodup = wlDefaultRTFOptions & ~wlrtfDuplicateUnicode;
  EXPECT_EQ(UnicodeBody(u'\u20AC', 0, dup), "\\u8364 \\'80");
  EXPECT_EQ(UnicodeBody(u'\u20AC', 0, nodup), "\\u8364 ");
  // Above 32767 the value is written as a signed 16-bit number.
  EXPECT_EQ(UnicodeBody(u'\uFF21', 0, nodup), "\\u-223 ");
  // No single byte in the style's code page: a '?' equivalent.
  EXPECT_EQ(UnicodeBody(u'\u4E00', 0, dup), "\\u19968 ?");
  // Two bytes in Shift-JIS: \uc2 before, \uc1 after.
  EXPECT_EQ(UnicodeBody(u'\u4E00', 128, dup), "\\uc2\\u19968 \\'88\\'ea\\uc1 ");
  struct TNamed {
    char16_t C;
    const char* Out;
  } named[] = {{0x2022, "\\bullet "}, {160, "\\~"},           {173, "\\-"},          {8211, "\\endash "},    {8212, "\\emdash "},
               {8216, "\\lquote "},    {8217, "\\rquote "},   {8220, "\\ldblquote "}, {8221, "\\rdblquote "},
               {u'{', "\\{"},          {u'\t', "\\'09"}};
  for (const TNamed& n : named) EXPECT_EQ(UnicodeBody(n.C, 0, dup), n.Out) << int(n.C);
  // The header's \uc follows the option.
  auto s = MinimalSheet();
  TWLStandaloneData d(s);
  d.AppendText("a", 0, 0);
  d.RTFOptions = nodup;
  EXPECT_NE(WriteRTF(d).find("}\r\n\\uc0\\pard"), std::string::npos);
}

TEST(RTFWriter, CharacterFormatting) {
  auto s = MinimalSheet();
  TFontInfo& f = s->TextStyles.Add();
  f.FontName = "Courier New";
  f.Size = 10;
  // The sign of the shift picks \sub or \super, and the amount isn't written. Shifted text gets
  // twice the usual half-point size: 10 becomes \fs40 here, and 7 becomes \fs28 below.
  f.VShift = -3;
  f.Style = fsBold | fsItalic | fsUnderline | fsStrikeOut;
  f.StyleEx = wlfsAllCaps;
  f.CharScale = 150;
  // Spacing is in pixels and written in twips, 15 to a pixel, hence \expndtw30.
  f.CharSpacing = 2;
  f.BiDiMode = wlbdRightToLeft;
  // The charset is written twice: as \fcharset204 in the font table and as the language \lang1049
  // on the text.
  f.Charset = 204;
  // The low byte of a colour is red: 0x56, 0x34, 0x12 give red 86, green 52, blue 18. Red itself
  // is already a fixed entry, so clRed adds nothing and becomes \cf6.
  f.BackColor = 0x123456;
  f.Color = clRed;
  TFontInfo& sup = s->TextStyles.Add();
  sup.VShift = 5;
  sup.Size = 7;
  TWLStandaloneData d(s);
  d.AppendText("x", 1, 0);
  d.AppendText("y", 2, -1);
  std::string rtf = WriteRTF(d);
  EXPECT_NE(rtf.find("\\plain \\f1\\b\\i\\ul\\strike\\sub\\charscalex150\\expndtw30\\caps\\rtlch\\lang1049\\fs40"
                     "\\chcbpat17\\cf6 x"),
            std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("\\plain \\f0\\super\\fs28 y"), std::string::npos);
  EXPECT_NE(rtf.find("{\\f1\\fnil\\fcharset204 Courier New;}"), std::string::npos);
  // The collected back colour follows the 17 fixed ones.
  EXPECT_NE(rtf.find("\\red192\\green192\\blue192;\\red86\\green52\\blue18;}"), std::string::npos);
}

// The colours 1 to 8 are numbered in the order they must be collected: text styles, paragraph
// styles, list levels, document items and last the writer's background. The value 9 marks colours
// that must not turn up at all.
TEST(RTFWriter, ColourTableOrderWithoutNone) {
  auto s = MinimalSheet();
  s->TextStyles[0].Color = 0x000001;
  s->TextStyles[0].BackColor = 0x000002;
  s->TextStyles[0].HoverColor = 0x000003;
  s->TextStyles[0].HoverBackColor = clNone;
  s->ParaStyles[0].Border.Style = wlbNone;
  s->ParaStyles[0].Border.Color = 0x000009;  // no border style: not collected
  s->ParaStyles[0].Background.Color = 0x000004;
  TParaInfo& p = s->ParaStyles.Add();
  p.Border.Style = wlbSingle;
  p.Border.Color = 0x000005;
  TWLListInfo& l = s->ListStyles.Add();
  l.Levels.Add().Font.Color = 0x000006;  // bullet: uses the font
  TWLListLevel& pic = l.Levels.Add();
  pic.ListType = wllstPicture;
  pic.Font.Color = 0x000009;  // picture: no font
  TWLStandaloneData d(s);
  d.AppendText("a", 0, 0);
  d.AddBreak(1, 0, 0x000007);
  TWLRTFWriter w;
  w.BackgroundColor = 0x000008;
  std::string rtf;
  ASSERT_TRUE(w.Save(d, rtf));
  // Starts at the last fixed colour and runs to the table's closing brace, so an extra or missing
  // entry fails the comparison.
  size_t a = rtf.find("\\red192\\green192\\blue192;");
  ASSERT_NE(a, std::string::npos);
  size_t e = rtf.find('}', a);
  std::string tail = rtf.substr(a, e - a);
  EXPECT_EQ(tail, "\\red192\\green192\\blue192;\\red1\\green0\\blue0;\\red2\\green0\\blue0;\\red3\\green0\\blue0;"
                  "\\red4\\green0\\blue0;\\red5\\green0\\blue0;\\red6\\green0\\blue0;\\red7\\green0\\blue0;"
                  "\\red8\\green0\\blue0;");
  EXPECT_NE(rtf.find("\\cf17 a"), std::string::npos);
  // The break's colour is the seventh collected, and 17 + 6 = 23.
  EXPECT_NE(rtf.find("\\brdrcf23\\par"), std::string::npos);
}

TEST(RTFWriter, SystemColoursAreConvertedAndAutomaticIsIndexZero) {
  auto s = MinimalSheet();
  s->TextStyles[0].BackColor = clBtnFace;
  TWLStandaloneData d(s);
  d.AppendText("a", 0, 0);
  TColor table[31] = {};
  table[15] = RGBColor(1, 2, 3);
  // This table is shared by the whole process, so it is reset straight after the write and before
  // the checks. Entry 15 is the one that clBtnFace refers to.
  SetSystemColorTable(table, 31);
  std::string rtf = WriteRTF(d);
  ResetSystemColorTable();
  EXPECT_NE(rtf.find("\\red192\\green192\\blue192;\\red1\\green2\\blue3;}"), std::string::npos);
  EXPECT_NE(rtf.find("\\chcbpat17 a"), std::string::npos);
  EXPECT_EQ(rtf.find("\\cf"), std::string::npos);  // clWindowText is automatic
}

TEST(RTFWriter, ParagraphFormatting) {
  auto s = MinimalSheet();
  TParaInfo& p = s->ParaStyles.Add();
  // RTF counts 240 as a single line with \slmult1, so 150 percent becomes \sl360. The pixel
  // measures below are written at 15 twips each, for example 10 as \fi150.
  p.LineSpacing = 150;
  p.Options = wlpaoKeepLinesTogether | wlpaoKeepWithNext;
  p.FirstIndent = 10;
  p.LeftIndent = 20;
  p.RightIndent = 3;
  p.SpaceBefore = 4;
  p.SpaceAfter = 5;
  p.Alignment = wlaJustify;
  p.BiDiMode = wlbdLeftToRight;
  p.Background.Color = clRed;
  // The leader character chooses the control word, from \tlhyph for "-" to \tldot for "."; an
  // empty leader writes only the position. Left is the default alignment and has no word.
  p.Tabs.Add(100, wltaRight, "-");
  p.Tabs.Add(200, wltaCenter, "=");
  p.Tabs.Add(300, wltaLeft, "_");
  p.Tabs.Add(400, wltaLeft, "\xB7");
  p.Tabs.Add(500, wltaLeft, ".");
  p.Tabs.Add(600, wltaLeft, "");
  // The uneven double line is mirrored: the left side uses \brdrthtnmg where right and bottom use
  // \brdrtnthmg, so the thick line stays on the same side of the text all round.
  p.Border.Style = wlbThickInside;
  p.Border.Color = clBlue;
  // A thick style doubles the width: 2 pixels give \brdrw60 here, but \brdrw30 for the single,
  // double and triple styles below.
  p.Border.Width = 2;
  // The offsets run left, top, right, bottom. As the top border is hidden, its 2 never appears and
  // \brsp goes 15, 45, 60.
  p.Border.BorderOffsets = {1, 2, 3, 4};
  p.Border.VisibleBorders.Top = false;
  TWLStandaloneData d(s);
  d.AppendText("a", 0, 1);
  std::string rtf = WriteRTF(d);
  EXPECT_NE(rtf.find("\\pard\\sl360\\slmult1\\keep\\keepn\\fi150\\li300"
                     "\\tqr\\tlhyph\\tx1500\\tqc\\tleq\\tx3000\\tlul\\tx4500\\tlmdot\\tx6000\\tldot\\tx7500\\tx9000"
                     "\\qj\\ri45\\sb60\\sa75\\ltrpar\\cbpat6\\brdrbtw"
                     "\\brdrl\\brsp15\\brdrthtnmg\\brdrcf2\\brdrw60"
                     "\\brdrr\\brsp45\\brdrtnthmg\\brdrcf2\\brdrw60"
                     "\\brdrb\\brsp60\\brdrtnthmg\\brdrcf2\\brdrw60\\itap0 "),
            std::string::npos)
      << rtf;
  // 100 percent and space-between spacing write no \sl.
  p.LineSpacing = 100;
  // p refers to the style in the sheet the document uses, so each change takes effect at the next
  // write.
  EXPECT_EQ(WriteRTF(d).find("\\sl"), std::string::npos);
  p.LineSpacing = 150;
  p.LineSpacingType = wllsSpaceBetween;
  EXPECT_EQ(WriteRTF(d).find("\\sl"), std::string::npos);
  // A border with no colour is not written; the other styles by name.
  p.Border.Color = clNone;
  EXPECT_EQ(WriteRTF(d).find("\\brdrbtw"), std::string::npos);
  p.Border.Color = clBlue;
  p.Border.VisibleBorders = {true, false, false, false};
  const std::pair<TWLBorderStyle, const char*> styles[] = {{wlbSingle, "\\brdrs\\brdrcf2\\brdrw30"},
                                                           {wlbDouble, "\\brdrdb\\brdrcf2\\brdrw30"},
                                                           {wlbTriple, "\\brdrtriple\\brdrcf2\\brdrw30"},
                                                           {wlbThickOutside, "\\brdrtnthmg\\brdrcf2\\brdrw60"}};
  for (auto [style, words] : styles) {
    p.Border.Style = style;
    // The expected text runs straight on to \itap0, which also shows that no hidden side is
    // written.
    EXPECT_NE(WriteRTF(d).find(std::string("\\brdrl\\brsp15") + words + "\\itap0"), std::string::npos) << words;
  }
}

// Five paragraphs in styles 0, 0, 1, 1, 0 need \pard at a, c and e only. They need four \par,
// because the end of the file closes the last one.
TEST(RTFWriter, PardOnlyWhenTheParagraphStyleChanges) {
  auto s = MinimalSheet();
  s->ParaStyles.Add();
  TWLStandaloneData d(s);
  d.AppendText("a", 0, 0);
  d.AppendText("b", 0, 0);
  d.AppendText("c", 0, 1);
  d.AppendText("d", 0, 1);
  d.AppendText("e", 0, 0);
  std::string body = BodyOf(WriteRTF(d));
  EXPECT_EQ(CountOf(body, "\\pard"), 3u);
  EXPECT_EQ(CountOf(body, "\\par "), 4u);
  // Character formatting once, as the style never changes.
  EXPECT_EQ(CountOf(body, "\\plain"), 1u);
}

TEST(RTFWriter, BreaksTabsPageAndLineBreaks) {
  TWLStandaloneData d(MinimalSheet());
  d.AppendText("a", 0, 0);
  d.AddTab(0, -1);
  d.AppendText("b", 0, -1);
  d.AppendText("c", 0, 0);
  // The text was added as a new paragraph, but this flag turns its start into \line, within the
  // paragraph of "a" and "b".
  d.GetItem(3)->SetLineBreak(true);
  // A break is written as an empty paragraph with a bottom border: width 2 becomes \brdrw30 and no
  // colour becomes \brdrcf0. Its own \pard and \plain wipe the current formatting, so the next
  // text must write all of its formatting again.
  d.AddBreak(2, 0, clNone);
  d.AppendText("e", 0, 0);
  // The items count from 0 as a, tab, b, c, break, e, so 5 is the "e".
  d.SetItemPageBreak(5, true);
  std::string body = BodyOf(WriteRTF(d));
  EXPECT_EQ(body,
            "\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain \\f0\\fs20 a\\tab \\plain \\f0\\fs20 b\\line c\r\n"
            "\\par \\pard\\plain\\fs6\\brdrb\\brdrs\\brdrw30\\brdrcf0\\par\\pard \r\n"
            "\\page \\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain \\f0\\fs20 e}");
}

// A last paragraph with text needs no \par, but an empty one has nothing else to show that it
// exists, so it gets its own. The 19 is the length of the expected ending.
TEST(RTFWriter, EmptyLastParagraphIsEnded) {
  TWLStandaloneData d(MinimalSheet());
  d.AppendText("a", 0, 0);
  d.AppendText("", 0, 0);
  std::string full = BodyOf(WriteRTF(d));
  EXPECT_EQ(full.substr(full.size() - 19), "\\fs20 a\r\n\\par \\par}");
  TWLStandaloneData e(MinimalSheet());
  e.AppendText("a", 0, 0);
  e.AppendText("", 0, -1);  // an empty run at the end of a paragraph with text: no extra \par
  std::string body = BodyOf(WriteRTF(e));
  EXPECT_EQ(body.substr(body.size() - 2), "a}");
}

TEST(RTFWriter, StyleSheetWithEscapedNames) {
  auto s = MinimalSheet();
  // A semicolon ends a style sheet entry, and braces and backslashes have meaning in RTF, so each
  // becomes an underscore.
  s->TextStyles[0].StyleName = "N{o}r\\m;al";
  s->ParaStyles[0].StyleName = "P{1}";
  TFontInfo& hidden = s->TextStyles.Add();
  // A style that isn't standard stays out of the sheet; its text carries the formatting alone,
  // without a \cs number that would point nowhere.
  hidden.Standard = false;
  hidden.StyleName = "Not in the sheet";
  TWLStandaloneData d(s);
  d.RTFOptions = wlDefaultRTFOptions | wlrtfSaveStyleSheet;
  d.AppendText("a", 0, 0);
  d.AppendText("b", 1, -1);
  std::string rtf = WriteRTF(d);
  EXPECT_NE(rtf.find("{\\stylesheet{\\s0\\fi0\\li0\\ql\\ri0\\sb0\\sa0 P_1_;}{\\*\\cs1\\f0\\fs20 N_o_r_m_al;}}"),
            std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("\\pard\\s0\\fi0"), std::string::npos);
  EXPECT_NE(rtf.find("\\plain \\cs1\\f0\\fs20 a\\plain \\f0\\fs20 b"), std::string::npos);
  // The reader takes the entries back with their names.
  TWLRTFReader r;
  r.ParseBytes(rtf);
  // The size is asserted first because the lines below index the list.
  ASSERT_EQ(r.StyleSheet().size(), 2u);
  EXPECT_EQ(r.StyleSheet()[0].Name, "P_1_");
  EXPECT_EQ(r.StyleSheet()[1].Name, "N_o_r_m_al");
  EXPECT_EQ(r.StyleSheet()[1].Kind, 0);
}

TEST(RTFWriter, FontNamesAreEscaped) {
  auto s = MinimalSheet();
  // The three special characters turn into underscores, while the high byte is kept as hex and
  // comes back from the reader unchanged.
  s->TextStyles[0].FontName = "Odd{;}\xE9";
  TWLStandaloneData d(s);
  d.AppendText("a", 0, 0);
  std::string rtf = WriteRTF(d);
  EXPECT_NE(rtf.find("{\\f0\\fnil\\fcharset1 Odd___\\'e9;}"), std::string::npos);
  TWLRTFReader r;
  EXPECT_EQ(r.ParseBytes(rtf), 0);
  ASSERT_EQ(r.FontList().size(), 1u);
  EXPECT_EQ(r.FontList()[0].Name, "Odd___\xE9");
}

TEST(RTFWriter, BookmarksFromCheckpoints) {
  TWLStandaloneData d(MinimalSheet());
  // Spaces and hyphens in a checkpoint name become underscores. The bookmark's start and end stand
  // side by side, so it marks a point and not a stretch of text.
  d.AppendCheckpoint("top of-page", false);
  d.AppendText("a", 0, 0);
  // A checkpoint without a name gets a generated one, so that the bookmark can still be told
  // apart.
  d.AppendCheckpoint("", false);
  d.AppendText("b", 0, -1);
  // No item follows this checkpoint, so it has to be written after the last text, just before the
  // closing brace.
  d.AppendCheckpoint("end", false);
  std::string body = BodyOf(WriteRTF(d));
  EXPECT_NE(body.find("{\\*\\bkmkstart top_of_page}{\\*\\bkmkend top_of_page}\\plain"), std::string::npos) << body;
  EXPECT_NE(body.find("{\\*\\bkmkstart WordloomCheckpoint1}{\\*\\bkmkend WordloomCheckpoint1}b"), std::string::npos);
  EXPECT_NE(body.find("b{\\*\\bkmkstart end}{\\*\\bkmkend end}}"), std::string::npos);
}

TEST(RTFWriter, HyperlinkTargetsCannotBreakTheFile) {
  auto s = MinimalSheet();
  TFontInfo& link = s->TextStyles.Add();
  link.Jump = true;
  TWLStandaloneData d(s);
  d.AppendText("see ", 0, 0);
  // A quote would end the field's argument, so it becomes %22. The backslash is escaped twice,
  // once for the field and once for RTF: one becomes four in the file, and the reader, undoing
  // only the RTF level, reports two.
  d.AppendText("here", 1, -1, "http://x/a\"b{c}\\d\xE9");
  d.GetItem(1)->Hint = "tip";
  d.AppendText(" after", 0, -1);
  std::string rtf = WriteRTF(d);
  EXPECT_NE(rtf.find("{\\field{\\*\\fldinst HYPERLINK \"http://x/a%22b\\{c\\}\\\\\\\\d\\'e9\" \\\\o \"tip\"}"
                     "{\\fldrslt \\plain \\f0\\fs20 here}} after}"),
            std::string::npos)
      << rtf;
  TWLRTFReader r;
  TRecorder rec(r);
  EXPECT_EQ(r.ParseBytes(rtf), 0);
  // The double spaces are the runs' own space plus the one that Joined puts between runs.
  EXPECT_EQ(rec.Joined(), "see  here  after");
  ASSERT_EQ(rec.Runs.size(), 3u);
  EXPECT_EQ(rec.Runs[1].Field, "HYPERLINK \"http://x/a%22b{c}\\\\d\xE9\" \\o \"tip\"");
  // The text after the link must be outside the field again.
  EXPECT_EQ(rec.Runs[2].Field, "");
  // A hypertext item without target or hint writes no field.
  d.GetItem(1)->Tag.clear();
  d.GetItem(1)->Hint.clear();
  EXPECT_EQ(WriteRTF(d).find("\\field"), std::string::npos);
}

TEST(RTFWriter, RangeCutsTextAndSkipsEmptyEdges) {
  TWLStandaloneData d(MinimalSheet());
  d.AppendText("hello", 0, 0);
  d.AppendText("world", 0, 0);
  d.AppendText("third", 0, 0);
  // The fields are first item, offset in it, last item, offset in it. Offsets count from 1 and the
  // end is exclusive: "hello" from 3 gives "llo" and "world" up to 4 gives "wor".
  TWLItemRange r{0, 3, 1, 4};
  EXPECT_EQ(BodyOf(WriteRTF(d, &r)), "\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain \\f0\\fs20 llo\r\n\\par wor}");
  // Offset 6 lies behind the five letters of "hello" and offset 1 before the first of "third", so
  // neither leaves text or an empty paragraph behind.
  TWLItemRange edge{0, 6, 2, 1};  // nothing of the first and of the last item
  EXPECT_EQ(BodyOf(WriteRTF(d, &edge)), "\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain \\f0\\fs20 world}");
  // The trailing checkpoint belongs to a range only when it reaches the document's end.
  d.AppendCheckpoint("end", false);
  EXPECT_EQ(WriteRTF(d, &edge).find("bkmkstart"), std::string::npos);
  TWLItemRange toEnd{2, 1, 2, 6};
  EXPECT_NE(WriteRTF(d, &toEnd).find("third{\\*\\bkmkstart end}"), std::string::npos);
}

TEST(RTFWriter, SaveToFileIsAtomic) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("wlrtf_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "out.rtf";
  { std::ofstream(file) << "old"; }
  TWLStandaloneData d(MinimalSheet());
  d.AppendText("new", 0, 0);
  TWLRTFWriter w;
  std::string error;
  // Saving into a directory that doesn't exist must fail with a message and not create it.
  EXPECT_FALSE(w.SaveToFile(d, dir / "missing" / "x.rtf", error));
  EXPECT_FALSE(error.empty());
  // The file already holds "old", so this also covers replacing an existing file.
  ASSERT_TRUE(w.SaveToFile(d, file, error)) << error;
  std::ifstream in(file);
  std::string got((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(got.substr(got.size() - 4), "new}");
  fs::remove_all(dir);
}

}  // namespace

namespace {

TEST(RTFWriter, ExtraCodeByAreaAndReadingOrder) {
  auto s = MinimalSheet();
  TWLStandaloneData d(s);
  d.RTFOptions = wlDefaultRTFOptions | wlrtfSaveStyleSheet;
  d.AppendText("a", 0, 0);
  TWLRTFWriter w;
  w.DocBiDiMode = wlbdRightToLeft;
  // The callback answers with a tag made of area, index and an "s" inside the style sheet, so the
  // searches below show where each call's code lands. kNames is indexed by the area value and must
  // keep the order of that enumeration.
  w.OnSaveRTFExtra = [](const TCustomWLData&, TWLRTFSaveArea area, const void* obj, int index, int, bool inSheet,
                        std::string& code) {
    EXPECT_NE(obj, nullptr);
    static const char* const kNames[] = {"\\xt", "\\xp", "\\xc", "\\xr", "\\xd"};
    code = std::string(kNames[area]) + std::to_string(index) + (inSheet ? "s" : "");
  };
  std::string rtf;
  ASSERT_TRUE(w.Save(d, rtf));
  EXPECT_NE(rtf.find("\\deflangfe1033\\rtldoc\r\n"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\stylesheet{\\s0\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\xp0s Para;}{\\*\\cs1\\f0\\fs20\\xt0s Normal;}}"),
            std::string::npos)
      << rtf;
  // The document's own code comes with index -1 and stands right before the body.
  EXPECT_NE(rtf.find("\\xd-1\r\n\\uc1\\pard\\s0"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\itap0\\xp0 \\plain \\cs1\\f0\\fs20\\xt0 a}"), std::string::npos) << rtf;
  w.DocBiDiMode = wlbdLeftToRight;
  // Emptied so that the search can only find what the second write put there.
  rtf.clear();
  ASSERT_TRUE(w.Save(d, rtf));
  EXPECT_NE(rtf.find("\\deflangfe1033\\ltrdoc\r\n"), std::string::npos);
}

}  // namespace

namespace {

// An inch has 1440 twips, so at 64 pixels per inch a pixel is 22.5. Both values end in a half:
// 22.5 goes down to 22 and 67.5 up to 68, which tells this rounding from plain rounding up, where
// the first would be 23.
TEST(RTFWriter, TwipsRoundHalfToEvenAtOtherResolutions) {
  auto s = MinimalSheet();
  s->ParaStyles[0].LeftIndent = 1;   // 22.5 twips at 64 pixels per inch
  s->ParaStyles[0].FirstIndent = 3;  // 67.5
  TWLStandaloneData d(s);
  d.AppendText("a", 0, 0);
  TWLRTFWriter w;
  w.PixelsPerInch = 64;
  std::string rtf;
  ASSERT_TRUE(w.Save(d, rtf));
  EXPECT_NE(rtf.find("\\pard\\fi68\\li22\\ql"), std::string::npos) << rtf;
}

TEST(RTFWriter, RangeOfUnicodeTextAndHotPicture) {
  auto s = MinimalSheet();
  s->TextStyles[0].Unicode = true;
  TWLStandaloneData d(s);
  d.AppendTextW(u"\u00e9t\u00e9 x", 0, 0);
  TWLRasterImage image;
  image.Width = image.Height = 1;
  image.Pixels = {0xFF000000u};
  auto png = std::make_unique<TPNGObject>();
  ASSERT_TRUE(png->AssignPixels(image));
  d.AddHotPicture("", std::move(png), -1, wlvaBaseline);
  d.GetItem(1)->Tag = "http://p/";
  d.AddBreak(1, 0, clNone);
  d.SetItemPageBreak(2, true);
  // Offset 2 drops the first letter of the Unicode text, which then starts at "t". The range ends
  // at offset 1 of the break, and the break is still written whole.
  TWLItemRange r{0, 2, 2, 1};
  std::string body = BodyOf(WriteRTF(d, &r));
  // 64 is the length of the expected start, up to and including the "x".
  EXPECT_EQ(body.substr(0, 64), "\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain \\f0\\fs20 t\\u233 \\'e9 x");
  // The picture was added with -1, so its field follows the "x" without a \par; its Tag supplies
  // the link target.
  EXPECT_NE(body.find("x{\\field{\\*\\fldinst HYPERLINK \"http://p/\"}{\\fldrslt {\\pict\\pngblip"), std::string::npos)
      << body;
  // The three braces close the picture, the field result and the field. The page break comes after
  // \par, so it falls before the break's own paragraph.
  EXPECT_NE(body.find("}}}\r\n\\par \\page \\pard\\plain\\fs6"), std::string::npos) << body;
}

}  // namespace
