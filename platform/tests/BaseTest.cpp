#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "platform/WLBase.h"

TEST(IntegerHelpers, MulDivRoundsHalfAwayFromZero) {
  struct Case { int a, b, c, want; };
  const Case cases[] = {
      {10, 3, 4, 8},    // 7.5 -> 8
      {-10, 3, 4, -8},  // -7.5 -> -8
      {10, -3, 4, -8},
      {5, 1, 2, 3},     // 2.5 -> 3
      {7, 1, 3, 2},     // 2.33 -> 2
      {12, 96, 72, 16},
      {2000000000, 2000000000, 2000000000, 2000000000},  // product needs 64 bits
      {1, 1, 0, -1},
      // Results beyond int are -1 on both sides; the extremes themselves fit.
      {-2000000000, 2000000000, 1, -1},
      {2147483647, 2, 1, -1},
      {-2147483647 - 1, 1, 1, -2147483647 - 1},
      {2147483647, 1, 1, 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

TEST(IntegerHelpers, RoundHalfToEven) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
  EXPECT_EQ(DivRoundHalfEven(5, 2), 2);
  EXPECT_EQ(DivRoundHalfEven(7, 2), 4);
  EXPECT_EQ(DivRoundHalfEven(-5, 2), -2);
  EXPECT_EQ(DivRoundHalfEven(1440 * 3 + 720, 1440), 4);
  EXPECT_EQ(SaturateToInt32(int64_t(1) << 40), 2147483647);
}

TEST(Utf, RoundTripsAcrossPlanes) {
  std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  std::u16string u = Utf8ToUtf16(s);
  EXPECT_EQ(u.size(), 5u);
  EXPECT_EQ(Utf16ToUtf8(u), s);
  EXPECT_EQ(BytesToUtf16(Utf16ToBytes(u)), u);
}

// The byte path appends exactly what the UTF-16 path makes: pairs joined, lone surrogates
// (high at the end, high before a non-low, low alone) as U+FFFD, an odd last byte ignored.
TEST(Utf, BytesAppendAsTheUtf16Path) {
  const std::u16string texts[] = {u"", u"a\u00E9\u20AC\U0001F600z", std::u16string(u"x\xD83D"),
                                  std::u16string(u"\xD83Dy"), std::u16string(u"\xDE00\xD83D\xDE00")};
  for (const std::u16string& t : texts) {
    std::string out = "head";
    AppendUtf16BytesAsUtf8(out, Utf16ToBytes(t));
    EXPECT_EQ(out, "head" + Utf16ToUtf8(t));
  }
  std::string odd;
  AppendUtf16BytesAsUtf8(odd, std::string("A\0B", 3));
  EXPECT_EQ(odd, "A");
  std::string lone;
  AppendUtf16BytesAsUtf8(lone, Utf16ToBytes(std::u16string(u"\xDE00")));
  EXPECT_EQ(lone, "\xEF\xBF\xBD");
}

TEST(Utf, StrictValidity) {
  struct Case {
    const char* Bytes;
    bool Valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain", true},
      {"\xC2\x80", true},             // the first two-byte character
      {"\xC1\xBF", false},            // overlong
      {"\xDF\xBF", true},
      {"\xE0\xA0\x80", true},         // the first three-byte character
      {"\xE0\x9F\xBF", false},        // overlong
      {"\xED\x9F\xBF", true},         // U+D7FF
      {"\xED\xA0\x80", false},        // a surrogate
      {"\xEE\x80\x80", true},         // U+E000
      {"\xEF\xBF\xBF", true},
      {"\xF0\x90\x80\x80", true},     // the first four-byte character
      {"\xF0\x8F\xBF\xBF", false},    // overlong
      {"\xF4\x8F\xBF\xBF", true},     // U+10FFFF
      {"\xF4\x90\x80\x80", false},    // beyond U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\x80", false},                // a continuation byte alone
      {"a\xE2\x82", false},           // cut off
      {"\xE2\x28\xA1", false},        // a bad continuation byte
      {"\xF0\x9F\x98\x28", false},    // a bad last byte
      {"\xFF", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.Bytes), c.Valid) << testing::PrintToString(std::string(c.Bytes));
}
