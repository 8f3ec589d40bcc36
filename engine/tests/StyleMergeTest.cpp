#include <gtest/gtest.h>

#include "engine/WLStyle.h"
#include "engine/WLStyleSimilarity.h"

namespace {

TEST(StyleSimilarity, ValueSimilarityRoundsHalfToEven) {
  struct { int64_t A, B, W, Expected; } cases[] = {
      {10, 10, 100, 100}, {10, 15, 100, 50}, {10, 30, 100, -100},
      {4, 5, 26, 20},     // 19.5 -> 20
      {4, 5, 22, 16},     // 16.5 -> 16
      {-4, -3, 22, 16},   // |A| is used
      {0, 0, 1000, 1000}, {0, 3, 10, -20}, {0, -3, 10, -20},
  };
  for (const auto& c : cases) EXPECT_EQ(ValueSimilarity(c.A, c.B, c.W), c.Expected) << c.A << " " << c.B;
}

TEST(StyleSimilarity, FileValuesDoNotOverflow) {
  EXPECT_EQ(ValueSimilarity(1, INT32_MAX, 10000), (1 - int64_t(INT32_MAX - 1)) * 10000);
  EXPECT_EQ(ValueSimilarity(0, INT32_MIN, 10000), (1 - (int64_t(1) << 31)) * 10000);
  // Out-of-range arguments are held inside the exact range rather than overflowing.
  EXPECT_LT(ValueSimilarity(INT64_MAX, INT64_MIN, INT64_MAX), 0);
  EXPECT_LT(ValueSimilarity(0, INT64_MIN, INT64_MAX), 0);
  EXPECT_GT(ValueSimilarity(INT64_MIN, INT64_MIN, INT64_MAX), 0);
  TFontInfo a, b;
  a.Size = INT32_MIN;
  b.Size = INT32_MAX;
  a.VShift = 1;
  b.VShift = INT32_MIN;
  a.CharSpacing = 0;
  b.CharSpacing = INT32_MAX;
  // Every term is hugely negative; the sum stays negative instead of wrapping.
  EXPECT_LT(a.SimilarityScore(b), 0);
  TParaInfo p, q;
  p.LeftIndent = 1;
  q.LeftIndent = INT32_MAX;
  p.Border.Style = q.Border.Style = wlbSingle;
  q.Border.Width = INT32_MIN;
  EXPECT_LT(p.SimilarityScore(q), 0);
}

TEST(StyleSimilarity, ColorSimilarity) {
  EXPECT_EQ(ColorSimilarity(clNone, clNone, 100, 7), 307);
  EXPECT_EQ(ColorSimilarity(clNone, clRed, 100, 7), 0);
  EXPECT_EQ(ColorSimilarity(clRed, clRed, 100, 7), 7);
  // 255 * 100 / 255 = 100 off for red, both have a bright byte.
  EXPECT_EQ(ColorSimilarity(clRed, clBlack, 100, 7), -100);
  EXPECT_EQ(ColorSimilarity(RGBColor(10, 20, 30), clBlack, 255, 7), -60 + 7);
  // A byte above 64 makes a colour bright; the bonus needs both alike.
  EXPECT_EQ(ColorSimilarity(RGBColor(64, 0, 0), clBlack, 255, 7), -64 + 7);
  EXPECT_EQ(ColorSimilarity(RGBColor(65, 0, 0), clBlack, 255, 7), -65);
  EXPECT_EQ(ColorSimilarity(RGBColor(0, 65, 0), clBlack, 255, 7), -65);
  EXPECT_EQ(ColorSimilarity(RGBColor(0, 0, 65), clBlack, 255, 7), -65);
  EXPECT_EQ(ColorSimilarity(RGBColor(0, 0, 65), RGBColor(65, 0, 0), 255, 7), -130 + 7);
  // System colours are resolved first.
  const TColor table[31] = {};
  SetSystemColorTable(table, 31);
  EXPECT_EQ(ColorSimilarity(clWindowText, clBlack, 100, 7), 7);
  ResetSystemColorTable();
}

TEST(StyleMerge, MapPicksTheClosestStyle) {
  TWLStyle sheet;
  sheet.TextStyles.Delete(5);
  sheet.TextStyles.Delete(4);
  sheet.TextStyles.Delete(3);
  sheet.TextStyles.Delete(2);  // "Normal text", "Heading"
  TFontInfos loaded;
  TFontInfo& red = loaded.Add();
  red.Style = fsBold;
  red.Color = clRed;
  red.Size = 12;
  TFontInfo& plain = loaded.Add();
  plain.Size = 11;
  std::vector<int> map;
  TWLStyle::MergeStyleTables(sheet.TextStyles, loaded, wlsmmMap, map);
  EXPECT_EQ(map, (std::vector<int>{1, 0}));
  EXPECT_EQ(sheet.TextStyles.Count(), 2);

  // Equal scores: the lower index wins.
  sheet.TextStyles[0].Assign(sheet.TextStyles[1]);
  TWLStyle::MergeStyleTables(sheet.TextStyles, loaded, wlsmmMap, map);
  EXPECT_EQ(map, (std::vector<int>{0, 0}));

  // Hypertext goes to hypertext when there is one.
  TFontInfo& jump = sheet.TextStyles.Add();
  jump.Jump = true;
  jump.Size = 40;
  jump.Style = fsItalic;
  loaded[1].Jump = true;
  TWLStyle::MergeStyleTables(sheet.TextStyles, loaded, wlsmmMap, map);
  EXPECT_EQ(map[1], 2);

  TFontInfos empty;
  TWLStyle::MergeStyleTables(empty, loaded, wlsmmMap, map);
  EXPECT_EQ(map, (std::vector<int>{-1, -1}));
}

TEST(StyleMerge, MergeReusesEqualEntriesAndAppendsTheRest) {
  TWLStyle sheet;
  TFontInfos loaded;
  loaded.Add().Assign(sheet.TextStyles[3]);  // same as 3, not at the same index
  loaded.Add().Assign(sheet.TextStyles[1]);  // same at the same index
  TFontInfo& fresh = loaded.Add();           // new, refers to loaded 0 and to a later one
  fresh.Size = 33;
  fresh.BaseStyleNo = 0;
  fresh.NextStyleNo = 3;
  TFontInfo& later = loaded.Add();
  later.Size = 34;
  later.NextStyleNo = 50;  // outside the loaded table
  std::vector<int> map;
  TWLStyle::MergeStyleTables(sheet.TextStyles, loaded, wlsmmMerge, map);
  EXPECT_EQ(map, (std::vector<int>{3, 1, 6, 7}));
  ASSERT_EQ(sheet.TextStyles.Count(), 8);
  EXPECT_EQ(sheet.TextStyles[6].Size, 33);
  EXPECT_EQ(sheet.TextStyles[6].BaseStyleNo, 3);
  EXPECT_EQ(sheet.TextStyles[6].NextStyleNo, 7);
  EXPECT_FALSE(sheet.TextStyles[6].Standard);
  EXPECT_EQ(sheet.TextStyles[7].NextStyleNo, -1);  // unresolved reference repaired
  EXPECT_TRUE(sheet.TextStyles[1].Standard);

  // The next-style reference decides between otherwise equal entries.
  TFontInfos again;
  again.Add().Assign(sheet.TextStyles[2]);  // placed at 2
  TFontInfo& withNext = again.Add();
  withNext.Assign(sheet.TextStyles[0]);
  withNext.NextStyleNo = 0;  // 2 in the sheet; "Normal text" has -1
  TWLStyle::MergeStyleTables(sheet.TextStyles, again, wlsmmMerge, map);
  EXPECT_EQ(map, (std::vector<int>{2, 8}));
  EXPECT_EQ(sheet.TextStyles[8].NextStyleNo, 2);
  // A reference to a loaded entry not yet placed does not prevent a match.
  withNext.NextStyleNo = 1;
  TWLStyle::MergeStyleTables(sheet.TextStyles, again, wlsmmMerge, map);
  EXPECT_EQ(map, (std::vector<int>{2, 0}));
}

TEST(StyleMerge, AppendAndParagraphDefStyle) {
  TWLStyle sheet;
  TParaInfos loaded;
  TParaInfo& a = loaded.Add();
  a.DefStyleNo = 1;
  a.NextParaNo = 1;
  TParaInfo& b = loaded.Add();
  b.DefStyleNo = 9;  // outside the text map
  std::vector<int> map, textMap = {4, 5};
  TWLStyle::MergeStyleTables(sheet.ParaStyles, loaded, wlsmmAppend, map, &textMap);
  EXPECT_EQ(map, (std::vector<int>{2, 3}));
  EXPECT_EQ(sheet.ParaStyles[2].DefStyleNo, 5);
  EXPECT_EQ(sheet.ParaStyles[2].NextParaNo, 3);
  EXPECT_EQ(sheet.ParaStyles[3].DefStyleNo, -1);
  EXPECT_FALSE(sheet.ParaStyles[3].Standard);

  // Without a text map DefStyleNo stays as loaded.
  TWLStyle::MergeStyleTables(sheet.ParaStyles, loaded, wlsmmAppend, map);
  EXPECT_EQ(sheet.ParaStyles[4].DefStyleNo, 1);
}

TEST(StyleMerge, ParagraphMapScoresPlacedStyleAgainstCandidates) {
  TWLStyle sheet;
  TParaInfos loaded;
  TParaInfo& centred = loaded.Add();
  centred.Alignment = wlaCenter;
  centred.LeftIndent = 5;
  std::vector<int> map;
  TWLStyle::MergeStyleTables(sheet.ParaStyles, loaded, wlsmmMap, map);
  EXPECT_EQ(map, (std::vector<int>{1}));
}

TWLListInfo& AddNumberedList(TWLListInfos& lists, int32_t id) {
  TWLListInfo& l = lists.Add();
  l.Levels.Add().ListType = wllstDecimal;
  l.SetListID(id);
  return l;
}

TEST(StyleMerge, CountingListsStayApart) {
  TWLStyle sheet;
  AddNumberedList(sheet.ListStyles, 11);
  TWLListInfos loaded;
  AddNumberedList(loaded, 21);
  AddNumberedList(loaded, 22);
  TWLListInfo& bullets = loaded.Add();
  bullets.Levels.Add();
  std::vector<int> map;
  TWLStyle::MergeStyleTables(sheet.ListStyles, loaded, wlsmmMerge, map);
  EXPECT_EQ(map, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(sheet.ListStyles.Count(), 3);
  EXPECT_EQ(sheet.ListStyles[0].GetListID(), 11);
  EXPECT_EQ(sheet.ListStyles[1].GetListID(), 22);  // appended lists keep their id
  EXPECT_FALSE(sheet.ListStyles[1].Standard);

  // Bullet lists may share one entry.
  TWLListInfos more;
  more.Add().Levels.Add();
  more.Add().Levels.Add();
  TWLStyle::MergeStyleTables(sheet.ListStyles, more, wlsmmMerge, map);
  EXPECT_EQ(map, (std::vector<int>{2, 2}));
}

TEST(StyleLists, EqualityAndSimilarity) {
  TWLListInfo a, b;
  a.SetListID(1);
  b.SetListID(2);
  a.Levels.Add();
  b.Levels.Add();
  EXPECT_FALSE(a.SameCoreProperties(b, false));
  EXPECT_TRUE(a.SameCoreProperties(b, true));
  b.Levels[0].Font.Name = "ARIAL";  // still the default font
  EXPECT_TRUE(a.SameCoreProperties(b, true));
  b.Levels[0].Font.Size = 9;
  EXPECT_FALSE(a.SameCoreProperties(b, true));
  b.Levels[0].Font.Size = 8;
  b.Levels.Add();
  EXPECT_FALSE(a.SameCoreProperties(b, true));
  // 100 (preview) + level 0: 5000 + 200 + 11 * 100 - 100 (level only b has).
  EXPECT_EQ(a.SimilarityScore(b), 100 + 5000 + 200 + 1100 - 100);
}

TEST(StyleLists, IdsAreDrawnOnFirstRequest) {
  std::vector<uint32_t> values = {0, 0x80000000u, 0x80000005u};
  size_t next = 0;
  SetWLRandomSource([&] { return values[next++ % values.size()]; });
  TWLListInfo list;
  EXPECT_EQ(list.GetListID(), 5);  // zero values are drawn again
  EXPECT_EQ(list.GetListID(), 5);
  TWLListInfo copy;
  copy.Assign(list);
  EXPECT_EQ(copy.GetListID(), 5);
  SetWLRandomSource(nullptr);
}

}  // namespace
