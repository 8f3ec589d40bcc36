/*
 * Checks conversion between bytes and UTF-16 for single-byte, double-byte, symbol and other code
 * pages, in both directions. Tables of literal bytes and characters fix the mappings, while the
 * round trip over 256 byte values shows that single-byte pages lose nothing. Input that has no
 * counterpart must come out as a question mark on the way to bytes and, where a sequence is
 * malformed, as U+FFFD on the way to text. The system code page is process-wide state, so tests
 * that change it hold a guard that puts it back.
 */
#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace {

// Reads the system code page when constructed and restores it when destroyed, so it must be
// declared before the first SetSystemCodePage of a test. Being a destructor, the restore also
// happens when a failed ASSERT leaves the test early.
struct TSystemCodePageGuard {
  int Saved = GetSystemCodePage();
  ~TSystemCodePageGuard() { SetSystemCodePage(Saved); }
};

}  // namespace

TEST(CodePage, CharsetMapping) {
  TSystemCodePageGuard guard;
  // A system page other than 1252 shows that charsets 0 and 1 map to 1252 by themselves, while the
  // unknown charset 99 takes the system page.
  SetSystemCodePage(1251);
  const std::pair<int, int> cases[] = {
      {0, 1252},   {1, 1252},   {2, CP_SYMBOL}, {77, 10000}, {128, 932},  {129, 949},  {130, 1361},
      {134, 936},  {136, 950},  {161, 1253},    {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
      {186, 1257}, {204, 1251}, {222, 874},     {238, 1250}, {255, 437},  {99, 1251},  // unknown: system
  };
  for (auto [charset, cp] : cases) EXPECT_EQ(CharsetToCodePage(charset), cp) << charset;
}

// Each row: bytes of the page and the characters they stand for, both ways.
TEST(CodePage, SingleBytePagesByTable) {
  struct Case { int cp; std::string bytes; std::u16string text; };
  const Case cases[] = {
      {1252, "A\x80\x9F\xE9\xFF", u"A\u20AC\u0178\u00E9\u00FF"},
      {1250, "\x8A\xB9\xE8\xF8", u"\u0160\u0105\u010D\u0159"},
      {1251, "\xC0\xE6\xFF\xA8", u"\u0410\u0436\u044F\u0401"},
      {1253, "\xC1\xE1\xA2", u"\u0391\u03B1\u0386"},
      {1254, "\xD0\xFD\xDE", u"\u011E\u0131\u015E"},
      {1255, "\xE0\xFA\xA4", u"\u05D0\u05EA\u20AA"},
      {1256, "\xC7\xED\x81", u"\u0627\u064A\u067E"},
      {1257, "\xC0\xE6\xFF", u"\u0104\u0119\u02D9"},
      {1258, "\xC3\xD2\xFE", u"\u0102\u0309\u20AB"},
      {874, "\xA1\xE0\x80", u"\u0E01\u0E40\u20AC"},
      {437, "\x80\xB0\xE1\xFE", u"\u00C7\u2591\u00DF\u25A0"},
      {10000, "\x80\xA5\xDB\xCA", u"\u00C4\u2022\u20AC\u00A0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePageToUnicode(c.cp, c.bytes), c.text) << c.cp;
    EXPECT_EQ(UnicodeToCodePage(c.cp, c.text), c.bytes) << c.cp;
    EXPECT_NE(SingleByteCodePageTable(c.cp), nullptr) << c.cp;
  }
}

TEST(CodePage, EveryByteOfEverySingleBytePageRoundTrips) {
  // Built byte by byte because the text contains a zero, which would end a literal passed as a C
  // string.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (int cp : {437, 874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 10000, CP_SYMBOL}) {
    std::u16string text = CodePageToUnicode(cp, all);
    ASSERT_EQ(text.size(), 256u) << cp;
    EXPECT_EQ(UnicodeToCodePage(cp, text), all) << cp;
  }
  // Undefined bytes: C1 controls in 0x80..0x9F, private use elsewhere.
  EXPECT_EQ(CodePageToUnicode(1252, "\x81\x8D"), u"\u0081\u008D");
  EXPECT_EQ(CodePageToUnicode(1253, "\xAA\xFF"), u"\uF7AA\uF7FF");
  EXPECT_EQ(CodePageToUnicode(874, "\xDB"), u"\uF7DB");
}

TEST(CodePage, UnmappableBecomesQuestionMark) {
  struct Case { int cp; std::u16string text; std::string want; };
  const Case cases[] = {
      {1252, u"a\u0410b", "a?b"},
      {1251, u"\u00E9", "?"},
      {1252, u"\U0001F600", "?"},       // a surrogate pair is one character
      {1252, u"x\xD800y", "x?y"},       // unpaired surrogate
      {1252, u"\u0081", "\x81"},        // the C1 stand-in of an undefined byte goes back to it
      {1251, u"\u0081", "?"},           // 1251 defines byte 0x81 (U+0403), so U+0081 has no byte
      {932, u"a\u0E01b", "a?b"},
      {936, u"\U0001F600!", "?!"},
  };
  // Rows share code pages, so the index is what identifies a failing row.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(UnicodeToCodePage(cases[i].cp, cases[i].text), cases[i].want) << i;
}

TEST(CodePage, SymbolCharsetPassesBytes) {
  EXPECT_EQ(CodePageToUnicode(CP_SYMBOL, "\x41\xB7"), u"\uF041\uF0B7");
  // Both the private-use form and the plain value below 256 go back to a byte; U+0410 is neither
  // and becomes a question mark.
  EXPECT_EQ(UnicodeToCodePage(CP_SYMBOL, u"\uF041\u00B7\u0410"), "\x41\xB7?");
}

TEST(CodePage, DoubleBytePagesConvertWholeRuns) {
  struct Case { int cp; std::string bytes; std::u16string text; };
  const Case cases[] = {
      {932, "a\x82\xA0\x93\xFA\x96\x7B\xB1", u"a\u3042\u65E5\u672C\uFF71"},
      {936, "\xD6\xD0\xCE\xC4x", u"\u4E2D\u6587x"},
      {949, "\xC7\xD1\xB1\xDB", u"\uD55C\uAE00"},
      {950, "\xA4\xA4\xA4\xE5", u"\u4E2D\u6587"},
      {1361, "\x88\x61\xD0\x65", u"\uAC00\uD55C"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePageToUnicode(c.cp, c.bytes), c.text) << c.cp;
    EXPECT_EQ(UnicodeToCodePage(c.cp, c.text), c.bytes) << c.cp;
    EXPECT_TRUE(IsDoubleByteCodePage(c.cp));
  }
  // Long runs go through in one piece (past any internal buffer size).
  std::string longRun;
  // Each round adds three bytes but two characters, so 15000 bytes must give 10000 units. A buffer
  // edge falling between the bytes of a pair would show up as a wrong character.
  for (int i = 0; i < 5000; ++i) longRun += "\x82\xA0z";
  std::u16string longText = CodePageToUnicode(932, longRun);
  ASSERT_EQ(longText.size(), 10000u);
  EXPECT_EQ(UnicodeToCodePage(932, longText), longRun);
}

TEST(CodePage, DoubleByteInvalidSequences) {
  struct Case { int cp; std::string bytes; std::u16string want; };
  // Some literals are split in two because a hex escape takes in every hex digit that follows:
  // without the split, the a after \x40 would become part of the escape.
  const Case cases[] = {
      {932, "ab\x82", u"ab\uFFFD"},               // truncated lead byte at the end
      {932, "\x85\x40" "a", u"\uFFFDa"},         // lead + possible trail, no character: one replacement
      {932, "\x82\x0A" "b", u"\uFFFD\nb"},        // trail byte out of range stands alone
      {936, "x\x81", u"x\uFFFD"},
      {950, "\xA4\x20" "c", u"\uFFFD c"},
      {949, "\xC7", u"\uFFFD"},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(CodePageToUnicode(cases[i].cp, cases[i].bytes), cases[i].want) << i;
  EXPECT_TRUE(IsLeadByte(932, 0x82));
  EXPECT_FALSE(IsLeadByte(932, 0xA0));
  EXPECT_FALSE(IsLeadByte(1252, 0x82));
  // The ends of each lead-byte range.
  struct Lead {
    int Cp;
    unsigned char Byte;
    bool Is;
  };
  // Page 932 has two lead ranges, 0x81 to 0x9F and 0xE0 to 0xFC. Bytes between them can be
  // characters of their own, such as 0xB1 in the table of whole runs. The other three pages here
  // have one range, 0x81 to 0xFE.
  const Lead leads[] = {
      {932, 0x80, false}, {932, 0x81, true}, {932, 0x9F, true}, {932, 0xDF, false}, {932, 0xE0, true},
      {932, 0xFC, true},  {932, 0xFD, false}, {936, 0x80, false}, {936, 0x81, true}, {936, 0xFE, true},
      {936, 0xFF, false}, {949, 0x80, false}, {949, 0x81, true},  {949, 0xFE, true}, {949, 0xFF, false},
      {950, 0x80, false}, {950, 0x81, true},  {950, 0xFE, true},  {950, 0xFF, false},
  };
  for (const Lead& l : leads) EXPECT_EQ(IsLeadByte(l.Cp, l.Byte), l.Is) << l.Cp << " " << int(l.Byte);
}

TEST(CodePage, SystemCodePageIsInjectable) {
  TSystemCodePageGuard guard;
  SetSystemCodePage(1251);
  EXPECT_EQ(GetSystemCodePage(), 1251);
  EXPECT_EQ(CodePageToUnicode(0, "\xC0"), u"\u0410");  // 0 means the system code page
  // Page 0 is resolved at the time of the call, so the same argument now means a double-byte page.
  SetSystemCodePage(932);
  EXPECT_TRUE(IsDoubleByteCodePage(0));
  EXPECT_EQ(CharsetToCodePage(250), 932);
}

TEST(CodePage, OtherPagesThroughIconvOrLatin1) {
  EXPECT_EQ(CodePageToUnicode(CP_UTF8, "a\xC3\xA9"), u"a\u00E9");
  EXPECT_EQ(CodePageToUnicode(CP_UTF8, "a\xC3"), u"a\uFFFD");
  EXPECT_EQ(UnicodeToCodePage(CP_UTF8, u"\u00E9"), "\xC3\xA9");
  EXPECT_EQ(CodePageToUnicode(28595, "\xB0"), u"\u0410");  // ISO-8859-5
  EXPECT_EQ(CodePageToUnicode(12345, "\xE9"), u"\u00E9");  // unknown everywhere: Latin-1
  // In the Latin-1 fallback, U+00E9 keeps its value as a byte, and characters beyond that range
  // become question marks.
  EXPECT_EQ(UnicodeToCodePage(12345, u"\u00E9\u0410"), "\xE9?");
}
