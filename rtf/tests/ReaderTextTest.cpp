#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "platform/CodePage.h"
#include "rtf/tests/RtfTestUtil.h"

namespace {

struct TParsed {
  int Code;
  std::string Joined;
};

TParsed Parse(const std::string& rtf, bool unicode = true) {
  TWLRTFReader r;
  TRecorder rec(r, unicode);
  int code = r.ParseBytes(rtf);
  return {code, rec.Joined()};
}

}  // namespace

// Text runs, their positions, and where runs are delivered.
TEST(RtfReaderText, RunsAndPositions) {
  struct Case {
    const char* Rtf;
    const char* Want;
  };
  const Case cases[] = {
      {R"({\rtf1 abc})", "abc"},
      {R"({\rtf1 a\par b})", "a |b"},
      {R"({\rtf1 a\line b})", "a /b"},
      // Empty paragraphs and lines are runs of their own, so they are not lost.
      {R"({\rtf1 a\par\par b\par})", "a | |b"},
      {R"({\rtf1 \par a})", " |a"},
      {R"({\rtf1 a\line\par b})", "a / |b"},
      // CR and LF in the file are not text; a backslash before a line end is a paragraph break.
      {"{\\rtf1 a\r\nb\\\nc}", "ab |c"},
      {R"({\rtf1 a\tab b\~c\{\}\\})", "a\tb \xc2\xa0 c{}\\"},
      // Text outside every group still counts (writers that close the document too early).
      {R"({\rtf1 a}b)", "ab"},
      // A section break ends an open paragraph but does not add an empty one.
      {R"({\rtf1 a\sect b\par\sect c})", "a |b |c"},
  };
  for (const Case& c : cases) {
    TParsed p = Parse(c.Rtf);
    EXPECT_EQ(p.Code, 0) << c.Rtf;
    EXPECT_EQ(p.Joined, c.Want) << c.Rtf;
  }
}

// Pending text is delivered whenever the character formatting that applies to it changes,
// including at the end of a group: {\b x}y gives a bold x and a plain y.
TEST(RtfReaderText, NoRunSpansAFormattingChange) {
  TWLRTFReader r;
  TRecorder rec(r);
  ASSERT_EQ(r.ParseBytes(R"({\rtf1 {\b x}y\i z{\fs40 w}v\v h\v0 t})"), 0);
  ASSERT_EQ(rec.Joined(), "x y z w v h t");
  EXPECT_TRUE(rec.Runs[0].Char.StyleBits & rtf_fs_Bold);
  EXPECT_EQ(rec.Runs[1].Char.StyleBits, 0);
  EXPECT_EQ(rec.Runs[2].Char.StyleBits, rtf_fs_Italic);
  EXPECT_EQ(rec.Runs[3].Char.Size, 20);
  EXPECT_EQ(rec.Runs[4].Char.Size, 12);
  EXPECT_TRUE(rec.Runs[5].Char.Hidden);
  EXPECT_FALSE(rec.Runs[6].Char.Hidden);
  // A group that changes nothing does not split the text.
  TParsed same = Parse(R"({\rtf1 a{b}c{\*\bkmkstart x}d})");
  EXPECT_EQ(same.Joined, "abcd");
}

TEST(RtfReaderText, UnicodeAndSkipCounts) {
  struct Case {
    const char* Rtf;
    bool Unicode;
    const char* Want;
  };
  const Case cases[] = {
      {R"({\rtf1 \uc1\u8364?})", true, "\xe2\x82\xac"},
      {R"({\rtf1 \uc1\u8364?})", false, "?"},
      // Negative values are UTF-16 code units above 0x7FFF.
      {R"({\rtf1 \u-4023?})", true, "\xef\x81\x89"},
      // A \'hh and a control word each count as one replacement unit.
      {R"({\rtf1 \uc2\u8364\'80\'80x})", true, "\xe2\x82\xac x"},
      {R"({\rtf1 \uc1\u8364\par x})", true, "\xe2\x82\xac x"},
      // A \bin block is one unit, however long.
      {R"({\rtf1 \uc1\u8364\bin3 abcx})", true, "\xe2\x82\xac x"},
      // A group boundary ends the skip.
      {R"({\rtf1 \uc3\u8364{x}y})", true, "\xe2\x82\xac xy"},
      {R"({\rtf1 {\uc3\u8364 a}bc})", true, "\xe2\x82\xac bc"},  // and so does its end
      // \uc belongs to its group.
      {R"({\rtf1 {\uc2 \u8364??}\u8364?y})", true, "\xe2\x82\xac \xe2\x82\xac y"},
      {R"({\rtf1 \uc0\u8364 x})", true, "\xe2\x82\xac x"},
      // Special characters use their Unicode form when Unicode text is wanted.
      {R"({\rtf1 \emdash\lquote})", true, "\xe2\x80\x94\xe2\x80\x98"},
      {R"({\rtf1 \emdash\lquote})", false, "\x97\x91"},
      // Surrogate pairs arrive as two units and decode together.
      {R"({\rtf1 \u-10179?\u-9047?})", true, "\xf0\x9f\x92\xa9"},
      // No NUL enters the text: values that are 0 modulo 65536 give U+FFFD.
      {R"({\rtf1 a\u-65536?b})", true, "a \xef\xbf\xbd b"},
      {R"({\rtf1 \u-2147483648?})", true, "\xef\xbf\xbd"},
      {R"({\rtf1 \u0?})", true, "\xef\xbf\xbd"},
      {R"({\rtf1 a\'00b})", true, "a \xef\xbf\xbd b"},
      {R"({\rtf1 a\'00b})", false, "a?b"},
      {R"({\rtf1 \u65536?})", true, "\xef\xbf\xbd"},
      // \upr holds an 8-bit and a Unicode variant of the same text: only \ud is read.
      {R"({\rtf1 a{\upr{b}{\*\ud{\u8364?}}}c})", true, "a \xe2\x82\xac c"},
      {R"({\rtf1 {\upr{\f0 old}{\*\ud{new}}}})", false, "new"},
      // \ud outside \upr is read as it stands.
      {R"({\rtf1 {\*\ud x}y})", false, "xy"},
  };
  for (const Case& c : cases) {
    TParsed p = Parse(c.Rtf, c.Unicode);
    EXPECT_EQ(p.Code, 0) << c.Rtf;
    EXPECT_EQ(p.Joined, c.Want) << c.Rtf;
  }
}

// Switching between the 8-bit and the Unicode buffer delivers the first.
TEST(RtfReaderText, EightBitRunsCarryTheirFontsCodePage) {
  TWLRTFReader r;
  TRecorder rec(r);
  const char* rtf = R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0 Arial;}{\f1\fcharset238 Arial CE;}{\f2\fcharset128 MS Mincho;}}
\f0 \'c0\f1 \'b9\f2 \'82\'a0\u12354?})";
  ASSERT_EQ(r.ParseBytes(rtf), 0);
  ASSERT_EQ(rec.Runs.size(), 4u);
  EXPECT_EQ(rec.Runs[0].CodePage, 1251);  // no charset: the document's code page
  EXPECT_EQ(rec.Runs[1].CodePage, 1250);
  EXPECT_EQ(rec.Runs[2].CodePage, 932);
  EXPECT_EQ(rec.Runs[2].Text, "\x82\xa0");  // a double-byte character stays in one run
  EXPECT_TRUE(rec.Runs[3].Unicode);
  EXPECT_EQ(r.FontList()[1].Name, "Arial");  // the charset ending is dropped
  EXPECT_EQ(r.CodePage(), 1251);

  // Text before any \f is in the default font. Mac double-byte pages read as their Windows twins.
  TWLRTFReader mac;
  TRecorder macRec(mac);
  ASSERT_EQ(mac.ParseBytes(R"({\rtf1\mac\ansicpg10001\deff1{\fonttbl\f0\fcharset77 Helvetica;\f1\fcharset78 Hira;}
a\f0 b\f1 \'82\'cd})"),
            0);
  ASSERT_EQ(macRec.Runs.size(), 3u);
  EXPECT_EQ(macRec.Runs[0].Char.FontIndex, 1);
  EXPECT_EQ(macRec.Runs[0].CodePage, 932);
  EXPECT_EQ(macRec.Runs[1].CodePage, 10000);
  EXPECT_EQ(macRec.Runs[2].CodePage, 932);
  EXPECT_EQ(mac.CodePage(), 932);
  EXPECT_EQ(mac.UnavailableCodePage(), 0);
  EXPECT_EQ(r.UnavailableCodePage(), 0);

  // A code page without a conversion is read as Latin-1, and reported.
  TWLRTFReader unknown;
  TRecorder unknownRec(unknown, false);
  ASSERT_EQ(unknown.ParseBytes(R"({\rtf1\ansi\ansicpg48879 \'e9})"), 0);
  EXPECT_EQ(unknown.UnavailableCodePage(), 48879);
  ASSERT_EQ(unknownRec.Runs.size(), 1u);
  EXPECT_EQ(CodePageToUnicode(unknownRec.Runs[0].CodePage, unknownRec.Runs[0].Text), u"\u00e9");
  ASSERT_EQ(unknown.ParseBytes(R"({\rtf1\ansi\ansicpg1252 x})"), 0);
  EXPECT_EQ(unknown.UnavailableCodePage(), 0);  // each parse starts afresh
}

TEST(RtfReaderText, CharacterPropertiesAndFallbacks) {
  TWLRTFReader r;
  r.ConvertHighlight = rtf_hl_FixedColors;
  TRecorder rec(r);
  const char* rtf = R"({\rtf1\deff1{\fonttbl{\f0 A;}{\f1 B;}}{\colortbl;\red255\green0\blue0;}
{\fs25 a}{\fs27 b}{\f7 c}{\cf1 d}{\cf9 e}{\highlight7 f}{\chcbpat0 g}{\sub\strike\ul h}{\caps\charscalex150\expndtw-20 i}
{\fs99999999999999 j}{\fs-5 k}{\plain l}{\cf1 m\cf9 n}})";
  ASSERT_EQ(r.ParseBytes(rtf), 0);
  ASSERT_EQ(rec.Runs.size(), 14u);
  EXPECT_EQ(rec.Runs[0].Char.Size, 12);  // 25 half-points, half to even
  EXPECT_EQ(rec.Runs[1].Char.Size, 14);
  EXPECT_EQ(rec.Runs[2].Char.FontIndex, 1);  // an unknown font number falls back to the default font
  EXPECT_EQ(rec.Runs[3].Char.Color, RGBColor(255, 0, 0));
  EXPECT_EQ(rec.Runs[4].Char.Color, clWindowText);  // no such colour: automatic
  EXPECT_EQ(rec.Runs[5].Char.BackColor, RGBColor(255, 255, 0));
  EXPECT_EQ(rec.Runs[6].Char.BackColor, clNone);  // the automatic entry is no background
  EXPECT_EQ(rec.Runs[7].Char.VShift, rtf_val_Sub);
  EXPECT_EQ(rec.Runs[7].Char.StyleBits, rtf_fs_StrikeOut | rtf_fs_Underline);
  EXPECT_TRUE(rec.Runs[8].Char.AllCaps);
  EXPECT_EQ(rec.Runs[8].Char.CharScaleX, 150);
  EXPECT_EQ(rec.Runs[8].Char.CharSpacingTw, -20);
  EXPECT_EQ(rec.Runs[9].Char.Size, 1638);  // huge parameters saturate instead of overflowing
  EXPECT_EQ(rec.Runs[10].Char.Size, 1);
  EXPECT_EQ(rec.Runs[11].Char.FontIndex, 1);
  EXPECT_EQ(rec.Runs[13].Char.Color, RGBColor(255, 0, 0));  // a colour index beyond the table is ignored
  // The ";" after the last colour adds no colour.
  EXPECT_EQ(r.ColorList().size(), 2u);
}

TEST(RtfReaderText, HighlightModes) {
  const char* rtf = R"({\rtf1{\colortbl;\red1\green2\blue3;}{\highlight1 x}})";
  struct Case {
    TWLRTFHighlightConvert Mode;
    TColor Want;
  };
  for (Case c : {Case{rtf_hl_Ignore, clNone}, Case{rtf_hl_FixedColors, RGBColor(0, 0, 0)},
                 Case{rtf_hl_ColorTable, RGBColor(1, 2, 3)}}) {
    TWLRTFReader r;
    r.ConvertHighlight = c.Mode;
    TRecorder rec(r);
    ASSERT_EQ(r.ParseBytes(rtf), 0);
    ASSERT_EQ(rec.Runs.size(), 1u);
    EXPECT_EQ(rec.Runs[0].Char.BackColor, c.Want) << c.Mode;
  }
}

TEST(RtfReaderText, ParagraphPropertiesShadingAndTabs) {
  TWLRTFReader r;
  TRecorder rec(r);
  const char* rtf = R"({\rtf1{\colortbl;\red0\green0\blue0;\red255\green255\blue255;}
\pard\qc\li720\ri360\fi-360\sb120\sa240\sl-300\slmult0\keep\keepn\cbpat2\cfpat1\shading5000
\tqr\tldot\tx1440\jclisttab\tx2000\tqc a\par
\pard\brdrb\brdrs\brdrw15\brdrcf1\brsp40 b\par})";
  ASSERT_EQ(r.ParseBytes(rtf), 0);
  ASSERT_EQ(rec.Runs.size(), 2u);
  const TWLRTFParaProperties& p = rec.Runs[0].Para;
  EXPECT_EQ(p.Alignment, rtf_al_Center);
  EXPECT_EQ(p.LeftIndentTw, 720);
  EXPECT_EQ(p.RightIndentTw, 360);
  EXPECT_EQ(p.FirstIndentTw, -360);
  EXPECT_EQ(p.SpaceBeforeTw, 120);
  EXPECT_EQ(p.SpaceAfterTw, 240);
  EXPECT_EQ(p.LineSpacing, -300);
  EXPECT_FALSE(p.LineSpacingMultiple);
  EXPECT_TRUE(p.KeepTogether && p.KeepWithNext);
  EXPECT_EQ(p.BackColor, RGBColor(127, 127, 127));  // white shaded 50% with black
  ASSERT_EQ(p.Tabs.size(), 1u);  // the \jclisttab tab and the unfinished \tqc are dropped
  EXPECT_EQ(p.Tabs[0].Position, 1440);
  EXPECT_EQ(p.Tabs[0].Align, rtf_tab_Right);
  EXPECT_EQ(p.Tabs[0].Leader, rtf_tl_Dot);
  const TWLRTFBorderSide& bottom = rec.Runs[1].Para.Border.Sides[rtf_side_Bottom];
  EXPECT_EQ(bottom.Style, 1);
  EXPECT_EQ(bottom.Width, 15);
  EXPECT_EQ(bottom.Color, RGBColor(0, 0, 0));
  EXPECT_EQ(bottom.Spacing, 40);
  EXPECT_EQ(rec.Runs[1].Para.Border.Sides[rtf_side_Left].Style, 0);
  EXPECT_EQ(rec.Runs[1].Para.Alignment, rtf_al_Left);
}

// A group that starts with \* and an unknown control word is skipped, a known one is read.
TEST(RtfReaderText, DestinationsThatAreSkipped) {
  struct Case {
    const char* Rtf;
    const char* Want;
  };
  const Case cases[] = {
      {R"({\rtf1 a{\*\unknownword hidden}b})", "ab"},
      {R"({\rtf1 a{\unknownword shown}b})", "ashownb"},
      {R"({\rtf1 a{\info{\title T}}{\footnote F}{\pntext 1.}{\listtext 2.}b})", "ab"},
      {R"({\rtf1 a{\*\fldinst x}b})", "ab"},           // an instruction outside a field
      {R"({\rtf1 a{\listlevel\leveltext x;}b})", "ab"},  // a list level outside a list
      // Only \bin acts in a skipped group: its bytes are never read as RTF.
      {"{\\rtf1 a{\\*\\foo \\bin4 }}{\\}b}", "ab"},
  };
  for (const Case& c : cases) {
    TParsed p = Parse(c.Rtf);
    EXPECT_EQ(p.Code, 0) << c.Rtf;
    EXPECT_EQ(p.Joined, c.Want) << c.Rtf;
  }
}

TEST(RtfReaderText, BinaryData) {
  struct Case {
    const char* Rtf;
    const char* Want;
  };
  const Case cases[] = {
      {"{\\rtf1 a\\bin0 b}", "ab"},
      {"{\\rtf1 a\\bin-5 b}", "ab"},
      {"{\\rtf1 a\\bin2 {}b}", "a{}b"},
  };
  for (const Case& c : cases) {
    TParsed p = Parse(c.Rtf);
    EXPECT_EQ(p.Code, 0) << c.Rtf;
    EXPECT_EQ(p.Joined, c.Want) << c.Rtf;
  }
  // A length beyond the input is clamped to what is left: nothing is read past the end.
  TParsed p = Parse("{\\rtf1 a\\bin2147483647 xyz");
  EXPECT_EQ(p.Code, rtf_ec_UnmatchedBrace);
  EXPECT_EQ(p.Joined, "axyz");
}

// Damage is reported with its code; what was read stays delivered.
TEST(RtfReaderText, ErrorCodes) {
  struct Case {
    const char* Rtf;
    int Code;
    const char* Want;
  };
  const Case cases[] = {
      {R"({\rtf1 abc)", rtf_ec_UnmatchedBrace, "abc"},
      {R"({\rtf1 {\b abc)", rtf_ec_UnmatchedBrace, "abc"},
      {R"({\rtf1 a}}b)", rtf_ec_StackUnderflow, "ab"},
      {R"({\rtf1 a\'zz})", rtf_ec_InvalidHex, "azz"},
      {R"({\rtf1 a\'4)", rtf_ec_UnmatchedBrace, "a"},
      {"{\\rtf1 a\\", rtf_ec_EndOfFile, "a"},
      {"", rtf_ec_OK, ""},
      {"plain text", rtf_ec_OK, "plain text"},
  };
  for (const Case& c : cases) {
    TParsed p = Parse(c.Rtf);
    EXPECT_EQ(p.Code, c.Code) << c.Rtf;
    EXPECT_EQ(p.Joined, c.Want) << c.Rtf;
  }
  TWLRTFReader r;
  EXPECT_EQ(r.ParseFile("/nonexistent/file.rtf"), rtf_ec_FileOpenError);
  EXPECT_EQ(r.ParseFile(INKMERE_TEST_DATA), rtf_ec_FileOpenError);  // a folder
}

TEST(RtfReaderText, HandlerExceptionsEndTheParse) {
  TWLRTFReader r;
  int calls = 0;
  r.OnNewText = [&](TWLRTFReader&, const std::string&, TWLRTFPosition) {
    ++calls;
    throw std::runtime_error("stop");
  };
  EXPECT_EQ(r.ParseBytes(R"({\rtf1 a\par b\par c})"), rtf_ec_Aborted);
  EXPECT_EQ(calls, 1);
  // The reader is usable again afterwards.
  r.OnNewText = nullptr;
  EXPECT_EQ(r.ParseBytes(R"({\rtf1 a})"), 0);
}

// The parser never recurses. Groups beyond the depth cap share the state of the deepest group:
// their text is kept, what they change ends with them, and the destinations in them are skipped
// (reported only when the destination would have been read).
TEST(RtfReaderText, GroupsBeyondTheDepthCap) {
  auto nest = [](const std::string& inner, size_t depth = 5000) {
    return "{\\rtf1 a" + std::string(depth, '{') + inner + std::string(depth, '}') + "b}";
  };
  struct Case {
    std::string Rtf;
    int Code;
    const char* Want;
  };
  const Case cases[] = {
      {nest("x"), 0, "axb"},
      {nest("x", 998), 0, "axb"},
      {nest("{\\b x}y"), 0, "a x yb"},  // the bold group's end restores the state
      {nest("{\\*\\htmltag <p>}x{\\*\\bkmkstart m}{\\info{\\title t}}y"), 0, "axyb"},
      {nest("{\\uc0 \\u8364 }\\u8364?x"), 0, "a \xe2\x82\xac \xe2\x82\xac xb"},
      // Destinations that would have been read are lost, and reported; the text after them is kept.
      {nest("x{\\fonttbl{\\f0 A;}}{\\pict\\pngblip 00}y"), rtf_ec_StackOverflow, "axyb"},
      {nest("{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}"), rtf_ec_StackOverflow, "alinkb"},
      // A hostile input of opened groups only costs no state beyond the cap.
      {std::string(200000, '{'), rtf_ec_UnmatchedBrace, ""},
  };
  for (const Case& c : cases) {
    TParsed p = Parse(c.Rtf);
    EXPECT_EQ(p.Code, c.Code) << c.Rtf.substr(c.Rtf.size() / 2 - 20, 60);
    EXPECT_EQ(p.Joined, c.Want) << c.Rtf.substr(c.Rtf.size() / 2 - 20, 60);
  }
  // More changing groups than states are kept for: reported, and the formatting still ends with
  // the groups that could keep theirs.
  TWLRTFReader r;
  TRecorder rec(r);
  std::string changing;
  for (int i = 0; i < kRTFMaxGroupDepth + kRTFMaxOverflowSaves + 10; ++i) changing += "{\\b ";
  EXPECT_EQ(r.ParseBytes("{\\rtf1 " + changing + "x" + std::string(changing.size() / 4, '}') + "y}"), rtf_ec_StackOverflow);
  ASSERT_EQ(rec.Runs.size(), 2u);
  EXPECT_EQ(rec.Runs[0].Char.StyleBits, rtf_fs_Bold);
  EXPECT_EQ(rec.Runs[1].Char.StyleBits, 0);
}

TEST(RtfReaderText, TableNestingCap) {
  TWLRTFReader r;
  TRecorder rec(r);
  EXPECT_EQ(r.ParseBytes(R"({\rtf1 \pard\intbl\itap40 x\nestcell})"), rtf_ec_StackOverflow);
  EXPECT_EQ(rec.Runs.size(), 1u);
  EXPECT_EQ(rec.Runs[0].TableLevel, kRTFMaxTableDepth);
}

TEST(RtfReaderText, PageBreaksHeadersAndFooters) {
  const char* rtf = R"({\rtf1 a\page b{\header H}{\footer F}c\par})";
  {
    TWLRTFReader r;
    TRecorder rec(r);
    ASSERT_EQ(r.ParseBytes(rtf), 0);
    EXPECT_EQ(rec.Joined(), "a <page> bc");  // without a handler, headers are skipped
  }
  TWLRTFReader r;
  TRecorder rec(r);
  std::vector<std::string> calls;
  r.OnHeaderFooter = [&](TWLRTFReader&, TWLRTFHeaderFooterType t, bool starting, bool& supported) {
    calls.push_back(std::string(t == rtf_hf_Header ? "H" : "F") + (starting ? "+" : "-"));
    supported = t == rtf_hf_Header;
  };
  ASSERT_EQ(r.ParseBytes(rtf), 0);
  EXPECT_EQ(rec.Joined(), "a <page> b H c");
  EXPECT_EQ(calls, (std::vector<std::string>{"H+", "H-", "F+"}));
}

TEST(RtfReaderText, TabsAsSeparateRuns) {
  TWLRTFReader r;
  r.TabsAsSeparateRuns = true;
  TRecorder rec(r);
  ASSERT_EQ(r.ParseBytes("{\\rtf1 a\\tab b\tc}"), 0);
  EXPECT_EQ(rec.Joined(), "a \t b \t c");
}

TEST(RtfReaderText, ProgressOnLargeInput) {
  std::string rtf = "{\\rtf1 " + std::string(50000, 'x') + "}";
  TWLRTFReader r;
  std::vector<std::pair<int, int>> seen;
  r.OnProgress = [&](TWLRTFReader&, TWLRTFProgressStage s, uint8_t pct) { seen.emplace_back(s, pct); };
  bool ended = false;
  r.OnEndParsing = [&](TWLRTFReader&) { ended = true; };
  ASSERT_EQ(r.ParseBytes(rtf), 0);
  EXPECT_TRUE(ended);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), std::make_pair(int{wlprtfprStarting}, 0));
  EXPECT_EQ(seen.back(), std::make_pair(int{wlprtfprEnding}, 0));
  EXPECT_EQ(seen[seen.size() - 2], std::make_pair(int{wlprtfprRunning}, 100));
  seen.clear();
  EXPECT_EQ(r.ParseBytes("{\\rtf1 small}"), 0);
  EXPECT_TRUE(seen.empty());
  // Streams read the same way as bytes.
  std::istringstream in(rtf);
  EXPECT_EQ(r.ParseStream(in), 0);
  EXPECT_EQ(seen.back().first, wlprtfprEnding);
}

TEST(RtfReaderText, ColorTableEdgeCases) {
  struct Case {
    const char* Rtf;
    size_t Count;
  };
  const Case cases[] = {
      {R"({\rtf1{\colortbl}})", 1},  // just the automatic entry: nothing to remove
      {R"({\rtf1{\colortbl;}})", 1},
      {R"({\rtf1{\colortbl;\red1\green2\blue3}})", 2},  // no trailing ";": the last colour stays
      {R"({\rtf1 x})", 0},
  };
  for (const Case& c : cases) {
    TWLRTFReader r;
    EXPECT_EQ(r.ParseBytes(c.Rtf), 0) << c.Rtf;
    EXPECT_EQ(r.ColorList().size(), c.Count) << c.Rtf;
  }
}

// What a header or footer changed is put back at its end: the position of the next run and the
// table level; text still pending at the end of a field is delivered inside the field.
TEST(RtfReaderText, StateAfterHeadersAndFields) {
  struct Case {
    const char* Rtf;
    const char* Events;
  };
  const Case cases[] = {
      {R"({\rtf1 a\par{\header H}b\par})", "a H |b"},
      {R"({\rtf1 a{\header H\par}b\par})", "a H b"},
      // The header inherits \intbl (a table of its own); the main table goes on after it.
      {R"({\rtf1 \trowd\cellx1000\pard\intbl a{\header H\par}b\cell\row\pard c\par})",
       "<table>1 a <table>1 H </table>1 b <cell>1 <row>1 </table>1 |c"},
  };
  for (const Case& c : cases) {
    TWLRTFReader r;
    TRecorder rec(r);
    r.OnHeaderFooter = [](TWLRTFReader&, TWLRTFHeaderFooterType, bool, bool& supported) { supported = true; };
    EXPECT_EQ(r.ParseBytes(c.Rtf), 0) << c.Rtf;
    EXPECT_EQ(rec.Joined(), c.Events) << c.Rtf;
  }
  TWLRTFReader r;
  TRecorder rec(r);
  ASSERT_EQ(r.ParseBytes(R"({\rtf1 {\field{\*\fldinst HYPERLINK "u"}{\fldrslt a}b}c})"), 0);
  std::string fields;
  for (const TRun& run : rec.Runs) fields += run.Text + "=" + run.Field + ";";
  EXPECT_EQ(fields, "ab=HYPERLINK \"u\";c=;");
}
