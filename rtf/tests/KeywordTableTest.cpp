/*
 * Checks the table behind FindRTFKeyword from two sides. One test walks the table, comparing each
 * entry with the one before it and with what the lookup returns for its keyword; the other starts
 * from sample keywords and pins the kind, index, default or class they must give.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rtf/WLRTFKeywords.h"

// The table must be sorted byte-wise and unique for the binary search to find every keyword.
TEST(KeywordTable, SortedUniqueAndConsistent) {
  auto table = RTFKeywordTable();
  // An empty table would let the loop below pass without a single check, so anything under 344
  // entries stops the test.
  ASSERT_GT(table.size(), 343u);
  for (size_t i = 0; i < table.size(); ++i) {
    const TWLRTFsymbol& s = table[i];
    ASSERT_NE(s.Keyword, nullptr);
    ASSERT_GT(std::strlen(s.Keyword), 0u);
    EXPECT_LE(s.Kind, rtf_kwd_Special) << s.Keyword;
    EXPECT_LE(s.Class, rtf_kwc_Para) << s.Keyword;
    if (i > 0) {
      const unsigned char* a = reinterpret_cast<const unsigned char*>(table[i - 1].Keyword);
      const unsigned char* b = reinterpret_cast<const unsigned char*>(s.Keyword);
      // strcmp compares bytes as unsigned values, so "*" (42) must come before "b" (98) and "{"
      // (123).
      EXPECT_LT(std::strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b)), 0)
          << table[i - 1].Keyword << " before " << s.Keyword;
    }
    // Every entry is found by the lookup, at its own place.
    EXPECT_EQ(FindRTFKeyword(s.Keyword), &s) << s.Keyword;
  }
}

TEST(KeywordTable, LookupOfKindsAndUnknowns) {
  struct Case {
    const char* Keyword;
    int Kind;
    int Index;
  };
  const Case cases[] = {
      {"par", rtf_kwd_Char, 10},          {"line", rtf_kwd_Char, 13},
      {"tab", rtf_kwd_Char, 9},           {"{", rtf_kwd_Char, '{'},
      {"\\", rtf_kwd_Char, '\\'},         {"~", rtf_kwd_SpecialChar, 160},
      {"bullet", rtf_kwd_SpecialChar, 149}, {"fonttbl", rtf_kwd_Destination, rtfd_FontTable},
      {"pict", rtf_kwd_Destination, rtfd_Pict}, {"info", rtf_kwd_Destination, rtfd_Skip},
      {"b", rtf_kwd_Property, rtfp_Bold}, {"bin", rtf_kwd_Special, rtfx_Bin},
      {"'", rtf_kwd_Special, rtfx_Hex},   {"*", rtf_kwd_Special, rtfx_Mark},
  };
  for (const Case& c : cases) {
    const TWLRTFsymbol* s = FindRTFKeyword(c.Keyword);
    ASSERT_NE(s, nullptr) << c.Keyword;
    EXPECT_EQ(s->Kind, c.Kind) << c.Keyword;
    EXPECT_EQ(s->Index, c.Index) << c.Keyword;
  }
  EXPECT_EQ(FindRTFKeyword("bullet")->Default, 0x2022);
  EXPECT_EQ(FindRTFKeyword("b")->Class, rtf_kwc_Char);
  EXPECT_EQ(FindRTFKeyword("qc")->Class, rtf_kwc_Para);
  // Near misses must give null, not a neighbour: "pa" and "fonttb" are cut short, "parx" is too
  // long, "B" differs from "b" only in case.
  for (const char* unknown : {"", "pa", "parx", "zzzz", "B", "fonttb"}) EXPECT_EQ(FindRTFKeyword(unknown), nullptr) << unknown;
}
