#include "layout/WLLineBreak.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "layout/WLDisplayText.h"

namespace {

struct ClassCase {
  char16_t c;
  TWLLineBreakClass cls;
};

TEST(LineBreakClass, ListedAndDerivedMembers) {
  const ClassCase cases[] = {
      // listed members
      {u'"', lbQU}, {0x201D, lbQU}, {0x275E, lbQU}, {0x00A0, lbGL}, {0x2060, lbGL}, {0xFEFF, lbGL},
      {u'!', lbEX}, {0xFF1F, lbEX}, {u'/', lbSY}, {u',', lbIS}, {0x0589, lbIS}, {u'-', lbHY},
      {u'$', lbPR}, {0x20A7, lbPO}, {0x20A8, lbPR}, {0x20B1, lbPR}, {u'%', lbPO}, {0x2037, lbPO},
      {u'\t', lbBA}, {0x00AD, lbBA}, {0x2009, lbBA}, {0x2007, lbGL}, {0x00B4, lbBB}, {0x2014, lbB2},
      {0x200B, lbZW}, {0x2025, lbIN}, {u'0', lbNU}, {u'9', lbNU}, {0x0BE6, lbAL}, {0x0BE7, lbNU},
      {0x1371, lbNU}, {0x3063, lbNS}, {0x30FB, lbNS}, {0x31F5, lbNS}, {0xFF70, lbNS},
      // ideographs, Hangul and kana
      {0x4E00, lbID}, {0x9FA5, lbID}, {0x9FA6, lbAL}, {0x3400, lbID}, {0xAC00, lbID}, {0xD7A3, lbID},
      {0x1100, lbID}, {0x115F, lbID}, {0x3000, lbID}, {0x30FC, lbID}, {0x3042, lbID}, {0x2F00, lbID},
      {0xF900, lbID}, {0xA000, lbID}, {0xA4C6, lbID},
      // brackets from the data
      {u'(', lbOP}, {u')', lbCL}, {u'[', lbOP}, {u']', lbCL}, {u'{', lbOP}, {u'}', lbCL},
      {0x3008, lbOP}, {0x3009, lbCL}, {0x3011, lbCL}, {0xFF08, lbOP}, {0xFF09, lbCL},
      {0x3001, lbCL}, {0x3002, lbCL}, {0xFF0C, lbCL}, {0xFF0E, lbCL}, {0xFF61, lbCL},
      {0xFD3E, lbOP}, {0xFD3F, lbCL},
      // combining marks and controls
      {0x0301, lbCM}, {0x0E31, lbCM}, {0x1160, lbCM}, {0x11F9, lbCM}, {0x200D, lbCM}, {0x202E, lbCM},
      {0xFE0F, lbCM}, {0xFFFB, lbCM}, {0x0000, lbCM}, {0x000B, lbCM}, {0x001F, lbCM}, {0x0085, lbCM},
      // everything else
      {u'a', lbAL}, {u' ', lbAL}, {u'\n', lbAL}, {u'\r', lbAL}, {0x000C, lbAL}, {0x2028, lbAL},
      {0x2029, lbAL}, {0x0E01, lbAL}, {0x231A, lbAL}, {0x2600, lbAL}, {0x00A1, lbAL}, {0xD800, lbAL},
      {0xE000, lbAL}, {0xFFFC, lbAL}, {0xFFFD, lbAL}, {0xFFFF, lbAL}, {0x3040, lbAL},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetLineBreakClass(c.c), c.cls) << std::hex << static_cast<int>(c.c);
}

TEST(LineBreakClass, PairTableCorners) {
  EXPECT_EQ(GetLineBreakPair(lbOP, lbCM), lbpBreakIfSpace);
  EXPECT_EQ(GetLineBreakPair(lbOP, lbAL), lbpNoBreak);
  EXPECT_EQ(GetLineBreakPair(lbCL, lbOP), lbpBreak);
  EXPECT_EQ(GetLineBreakPair(lbAL, lbNU), lbpBreakIfSpace);
  EXPECT_EQ(GetLineBreakPair(lbID, lbID), lbpBreak);
  EXPECT_EQ(GetLineBreakPair(lbB2, lbB2), lbpNoBreak);
  EXPECT_EQ(GetLineBreakPair(lbZW, lbCL), lbpBreak);
  EXPECT_EQ(GetLineBreakPair(lbZW, lbZW), lbpNoBreak);
  EXPECT_EQ(GetLineBreakPair(lbCM, lbCM), lbpBreakIfSpace);
  EXPECT_EQ(GetLineBreakPair(lbBB, lbOP), lbpBreakIfSpace);
}

// The committed table is exactly what the generator produces.
TEST(LineBreakClass, GeneratedTableIsCurrent) {
  const std::string src = INKMERE_SOURCE_DIR;
  const std::string cmd = "perl " + src + "/scripts/gen-linebreak.pl 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) GTEST_SKIP() << "perl not available";
  std::string generated;
  char buf[4096];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) generated.append(buf, got);
  if (pclose(pipe) != 0 || generated.empty()) GTEST_SKIP() << "generator did not run";
  std::ifstream in(src + "/layout/WLLineBreakTable.cpp", std::ios::binary);
  std::stringstream committed;
  committed << in.rdbuf();
  EXPECT_EQ(generated, committed.str());
}

struct BreakCase {
  const char* text;
  int n;
  int expected;
};

TEST(FindTextBreak, EightBitBreaksAtSpaces) {
  const BreakCase cases[] = {
      {"hello world", 7, 5},   // last space among the fitting characters
      {"hello world", 5, 5},   // the space that does not fit ends the piece
      {"hello world", 4, -1},  // no space yet
      {"ab cd ef", 7, 5},      // one character beyond n: only the fitting ones count
      {"abc ", 3, -1},         // a trailing space that does not fit is not a break
      {"a  b", 2, 2},
      {" abc", 2, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindTextBreak(std::string_view(c.text), c.n), c.expected) << c.text << " " << c.n;
}

TEST(FindTextBreak, Utf16FollowsPairTable) {
  struct Case {
    std::u16string text;
    int n;
    int expected;
  };
  const Case cases[] = {
      {u"hello world", 7, 5},     // break after the space that follows "hello"
      {u"hello  world", 8, 6},    // over both spaces, limited to the fitting part
      {u"hello  world", 6, 5},    // not beyond n - 1
      {u"helloworld", 7, -1},     // AL AL never breaks without a space
      {u"well-known", 7, 4},      // after the hyphen
      {u"(abc)def", 6, 4},        // after a closing bracket
      {u"(abc", 3, -1},           // never after an opening one
      {u"\u4E00\u4E01\u4E02", 2, 1},  // between ideographs
      {u"abc\u200Bdef", 5, 3},    // after a zero-width space
      {u"abc\u00ADdef", 5, 3},    // after a soft hyphen
      {u"ab 12", 4, 2},           // AL before NU breaks only with a space
      {u"ab12", 3, -1},
      {u"hello ", 5, 4},          // trailing space that does not fit: the word ends the piece
      {u"a ", 1, -1},             // ... gives up with a single character
      {u"ab \u3002", 3, -1},      // never before a closing mark
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindTextBreak(std::u16string_view(c.text), c.n), c.expected) << c.n;
}

TEST(ChooseTextBreak, PieceSpaceAndMove) {
  struct Case {
    const char* text;
    int n;
    bool hide, nextContinues, canCut;
    int length;
    bool consumed, moveDown;
  };
  const Case cases[] = {
      {"hello world", 7, true, false, false, 5, true, false},
      {"hello world", 7, false, false, false, 6, false, false},
      {"hello  world", 8, true, false, false, 6, true, false},
      {" world", 3, true, false, false, 1, false, false},      // p = 0: the lone space
      {"helloworld", 6, true, false, false, 0, false, true},   // word moves down
      {"helloworld", 6, true, false, true, 6, false, false},   // cut at line start
      {"hello ", 5, true, false, true, 5, false, false},       // cut before the lone space
      {"hello ", 5, true, true, false, 5, true, false},        // next item continues: space breaks
      {"hello ", 5, false, true, false, 0, false, true},
  };
  for (const auto& c : cases) {
    TWLBreakContext ctx{c.hide, c.nextContinues, c.canCut};
    auto r = ChooseTextBreak(std::string_view(c.text), c.n, ctx);
    EXPECT_EQ(r.PieceLength, c.length) << c.text << " " << c.n;
    EXPECT_EQ(r.SpaceConsumed, c.consumed) << c.text << " " << c.n;
    EXPECT_EQ(r.MoveDown, c.moveDown) << c.text << " " << c.n;
  }
  // UTF-16: a break after a non-space keeps the breaking character.
  TWLBreakContext ctx{true, false, false};
  auto r = ChooseTextBreak(std::u16string_view(u"well-known"), 7, ctx);
  EXPECT_EQ(r.PieceLength, 5);
  EXPECT_FALSE(r.SpaceConsumed);
  // The space right after the fitting part lets the word before it break; the space is left for
  // the next line to skip.
  r = ChooseTextBreak(std::u16string_view(u"hello world"), 5, ctx);
  EXPECT_EQ(r.PieceLength, 5);
  EXPECT_FALSE(r.SpaceConsumed);
  // No break in the pair table, but the character after the fitting part is a space.
  r = ChooseTextBreak(std::u16string_view(u"((( def"), 3, ctx);
  EXPECT_EQ(r.PieceLength, 3);
  EXPECT_TRUE(r.SpaceConsumed);
}

TEST(DisplayText, SoftHyphens) {
  std::u16string t = u"a\u00ADb";
  MakeDisplayTextW(t, false);
  EXPECT_EQ(t, u"a\u200Bb");
  t = u"a\u00ADb";
  MakeDisplayTextW(t, true);
  EXPECT_EQ(t, u"a\u00ACb");
}

// The one rule set the formatter and the painter share: capitals, soft hyphens, and the "-" of
// a soft hyphen ending a wrapped line (only the last one, only with special characters hidden).
TEST(DisplayText, ItemDisplayText) {
  struct Case {
    std::u16string Stored;
    bool AllCaps, Show, Wrapped;
    std::u16string Shown;
  } cases[] = {
      {u"ab\u00AD", false, false, false, u"ab\u200B"},
      {u"ab\u00AD", false, false, true, u"ab-"},
      {u"ab\u00AD", true, false, true, u"AB-"},
      {u"ab\u00AD", true, true, true, u"AB\u00AC"},
      {u"a\u00ADb", false, false, true, u"a\u200Bb"},
      {u"\u00AD\u00AD", false, false, true, u"\u200B-"},
      {u"\u00e9b\u200B", true, false, true, u"\u00C9B\u200B"},
      {u"", true, false, true, u""},
  };
  for (const Case& c : cases) {
    std::u16string t = c.Stored;
    MakeItemDisplayTextW(t, c.AllCaps, c.Show, c.Wrapped);
    EXPECT_EQ(t, c.Shown) << c.AllCaps << c.Show << c.Wrapped;
  }
  std::string a = "ab\xE9";
  MakeItemDisplayText8(a, true, 1252);
  EXPECT_EQ(a, "AB\xC9");
  a = "ab";
  MakeItemDisplayText8(a, false, 1252);
  EXPECT_EQ(a, "ab");
}

}  // namespace
