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
