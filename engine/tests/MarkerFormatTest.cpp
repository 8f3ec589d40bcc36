/*
 * Checks the text of list markers: a level's number becomes letters or Roman numerals, and the
 * texts of the levels are put into a marker pattern. The tests run tables of inputs through
 * functions that return a string. Input that can't be formatted has a fixed result too, and a
 * placeholder without an argument stays in the output as written.
 */
#include <gtest/gtest.h>

#include "engine/WLMarkerFormat.h"

namespace {

// Fills 256 slots, so index 255 is the last valid one, and leaves the slots past the list empty.
// That is why %255:s gives nothing while %256:s stays literal. The list must not exceed 256
// entries.
std::vector<std::string> Levels(std::initializer_list<const char*> first) {
  std::vector<std::string> v(256);
  size_t i = 0;
  for (const char* s : first) v[i++] = s;
  return v;
}

TEST(MarkerNumberText, AlphaIsBijectiveBase26) {
  // The digits run from 1 to 26 with no zero: 28 = 1*26 + 2 gives "ab", and 702 = 26*26 + 26 gives
  // "zz".
  struct { int N; const char* Lower; } cases[] = {
      {1, "a"}, {26, "z"}, {27, "aa"}, {28, "ab"}, {52, "az"}, {53, "ba"}, {702, "zz"}, {703, "aaa"},
      {0, ""}, {-4, ""}, {2147483647, "fxshrxw"}};
  for (const auto& c : cases) {
    EXPECT_EQ(NumberToAlpha(c.N, false), c.Lower) << c.N;
    std::string upper = c.Lower;
    for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
    EXPECT_EQ(NumberToAlpha(c.N, true), upper) << c.N;
  }
}

TEST(MarkerNumberText, RomanGreedyWithFallbacks) {
  struct { int N; const char* Upper; } cases[] = {
      {1, "I"}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {40, "XL"}, {90, "XC"}, {400, "CD"},
      {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}, {0, "?"}, {-1, "?"},
      // No standard numerals above 3999: decimal instead of a run of thousands of Ms.
      {4000, "4000"}, {2147483647, "2147483647"}};
  for (const auto& c : cases) EXPECT_EQ(NumberToRoman(c.N, false), c.Upper) << c.N;
  EXPECT_EQ(NumberToRoman(1994, true), "mcmxciv");
  EXPECT_EQ(NumberToRoman(0, true), "?");
}

TEST(MarkerPattern, PlaceholdersAndLiterals) {
  auto args = Levels({"2", "3", "iv"});
  struct { const char* Pattern; const char* Expected; } cases[] = {
      {"%0:s.%1:s", "2.3"},
      {"%s.", "2."},
      {"%s.%s.%s", "2.3.iv"},
      {"%1:s-%s", "3-iv"},       // a plain placeholder continues after the indexed one
      {"100%% %s", "100% 2"},
      {"%d %x %5s %-s", "%d %x %5s %-s"},  // printf forms are plain text here
      {"%n %p %", "%n %p %"},
      {"%256:s|%255:s|", "%256:s||"},      // beyond the last level: literal
      {"%9999999999:s", "%9999999999:s"},
      {"%0:x", "%0:x"},
      {"\xB7", "\xB7"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatMarkerPattern(c.Pattern, args), c.Expected) << c.Pattern;
}

TEST(MarkerPattern, RunsOutOfArgumentsSafely) {
  // With two entries instead of 256, running out leaves a literal %s, where an unused level slot
  // would give an empty string. %1:s moves the position to 2, already past the end.
  std::vector<std::string> two = {"a", "b"};
  EXPECT_EQ(FormatMarkerPattern("%s%s%s", two), "ab%s");
  EXPECT_EQ(FormatMarkerPattern("%1:s%s", two), "b%s");
  EXPECT_EQ(FormatMarkerPattern("%s", {}), "%s");
}

}  // namespace
