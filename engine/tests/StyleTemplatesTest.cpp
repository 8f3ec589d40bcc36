/*
 * Tests how style templates get their ids and default names, how parent links are kept free of
 * loops, and how a chain of templates turns into concrete text and paragraph styles. The fixture
 * replaces the random source with a scripted list, so the ids a test expects follow from the
 * numbers it puts in Values before calling Add. Collections and sheets are local to a test; the
 * random source is global, so it is set and cleared around each one.
 */
#include <gtest/gtest.h>

#include "engine/WLStyle.h"

namespace {

class StyleTemplates : public ::testing::Test {
protected:
  void SetUp() override {
    // Draws walk through Values and wrap round; with Values empty every draw is 1. Next is not
    // reset when a test replaces Values, and the modulo keeps the index in range.
    SetWLRandomSource([this] { return Values.empty() ? 1u : Values[Next++ % Values.size()]; });
  }
  // The lambda holds this, so it has to be removed before the fixture is destroyed.
  void TearDown() override { SetWLRandomSource(nullptr); }
  std::vector<uint32_t> Values;
  size_t Next = 0;
};

TEST_F(StyleTemplates, IdsAreUniqueAndNonZero) {
  // 0 is refused as an id, so a gets 5 on the second draw, and b uses up the other three.
  Values = {0, 5, 5, 0x80000005u, 9};
  TWLStyleTemplateCollection c;
  TWLStyleTemplate& a = c.Add();
  TWLStyleTemplate& b = c.Add();
  EXPECT_EQ(a.GetId(), 5);
  EXPECT_EQ(b.GetId(), 9);  // 5 again (twice, once through the 31-bit reduction) is redrawn
  EXPECT_EQ(c.FindById(9), &b);
  EXPECT_EQ(c.IndexOfId(5), 0);

  // A source stuck on a used value still ends with a unique id.
  Values = {5};
  TWLStyleTemplate& d = c.Add();
  EXPECT_NE(d.GetId(), 5);
  EXPECT_NE(d.GetId(), 9);
  EXPECT_GT(d.GetId(), 0);
}

TEST_F(StyleTemplates, NamesAndNormal) {
  TWLStyleTemplateCollection c;
  EXPECT_EQ(c.Add().GetName(), "Style 1");
  c.Items(0).SetName("Style 2");
  // The lowest free number is taken: renaming item 0 to Style 2 frees 1, and once 1 and 2 are in
  // use the next is 3.
  EXPECT_EQ(c.Add().GetName(), "Style 1");
  EXPECT_EQ(c.Add().GetName(), "Style 3");
  c.DefStyleName = "Vorlage %d%%";
  // Just %d is replaced; %% stays as it is, so the pattern is not treated as a printf format.
  EXPECT_EQ(c.Add().GetName(), "Vorlage 1%%");
  EXPECT_EQ(c.GetNormalStyleTemplate(), nullptr);
  c.Items(2).SetName("Normal");
  EXPECT_EQ(c.GetNormalStyleTemplate(), &c.Items(2));
  c.Items(2).SetName("Plain");
  EXPECT_EQ(c.GetNormalStyleTemplate(), nullptr);
}

TEST_F(StyleTemplates, CircularParentsAreRefused) {
  Values = {1, 2, 3};
  TWLStyleTemplateCollection c;
  TWLStyleTemplate& a = c.Add();
  TWLStyleTemplate& b = c.Add();
  TWLStyleTemplate& t = c.Add();
  b.SetParentId(a.GetId());
  t.SetParentId(b.GetId());
  EXPECT_EQ(t.GetParent(), &b);
  try {
    a.SetParentId(t.GetId());
    FAIL();
  } catch (const EWordloomError& e) {
    EXPECT_STREQ(e.what(), "Circular references are not allowed");
  }
  EXPECT_EQ(a.GetParentId(), -1);
  EXPECT_THROW(a.SetParentId(a.GetId()), EWordloomError);
  EXPECT_EQ(a.GetParentId(), -1);
  a.SetParentId(777);  // unknown parents are allowed until re-linking
  // Re-linking turns 777, an id no template has, back into -1 and leaves valid links alone.
  c.UpdateParentReferences();
  EXPECT_EQ(a.GetParentId(), -1);
  EXPECT_EQ(t.GetParentId(), b.GetId());
}

TEST_F(StyleTemplates, PartsRefuseBookkeeping) {
  TWLStyleTemplate t;
  auto expectRefused = [](auto&& f) {
    try {
      f();
      // FAIL returns from the lambda alone, so the remaining setters are still tried.
      FAIL();
    } catch (const EWordloomError& e) {
      EXPECT_STREQ(e.what(), "This property is not valid here");
    }
  };
  expectRefused([&] { t.TextStyle.SetStyleName("x"); });
  expectRefused([&] { t.TextStyle.SetBaseStyleNo(1); });
  expectRefused([&] { t.ParaStyle.SetStandard(false); });
  expectRefused([&] { t.ParaStyle.SetStyleTemplateId(3); });
  expectRefused([&] { t.ListStyle.SetStyleName("x"); });
  // The refusal belongs to a template's parts; a free-standing TFontInfo takes the same setter.
  TFontInfo ordinary;
  ordinary.SetStyleName("fine");
  EXPECT_EQ(ordinary.StyleName, "fine");
}

TEST_F(StyleTemplates, ApplyingCopiesTheChainAndFindsOrAdds) {
  Values = {100, 200, 300};
  TWLStyle sheet;
  TWLStyleTemplate& base = sheet.StyleTemplates.Add();
  base.TextStyle.Style = fsBold;
  base.TextStyle.Size = 20;
  base.ValidTextProperties = WLFontProp(wlfiBold) | WLFontProp(wlfiSize);
  TWLStyleTemplate& derived = sheet.StyleTemplates.Add();
  derived.SetParentId(base.GetId());
  derived.TextStyle.Size = 30;
  derived.TextStyle.Color = clRed;
  derived.ValidTextProperties = WLFontProp(wlfiSize) | WLFontProp(wlfiColor);

  sheet.TextStyles[3].ModifiedProperties = WLFontProp(wlfiItalic);
  int n = sheet.ApplyStyleTemplateToTextStyle(3, &derived, 0);
  // The sheet starts with text styles 0 to 5, so the added one is number 6.
  ASSERT_EQ(n, 6);
  const TFontInfo& s = sheet.TextStyles[n];
  EXPECT_EQ(s.Style, fsBold | fsItalic);  // italic was the style's own
  EXPECT_EQ(s.Size, 30);                  // the nearer template wins
  EXPECT_EQ(s.Color, clRed);
  EXPECT_EQ(s.StyleTemplateId, derived.GetId());
  EXPECT_EQ(s.ModifiedProperties, 0u);
  EXPECT_FALSE(s.Standard);
  EXPECT_EQ(sheet.ApplyStyleTemplateToTextStyle(3, &derived, 0), 6);  // found again
  EXPECT_EQ(sheet.TextStyles.Count(), 7);

  // No template at all: text style 0 without template bookkeeping.
  EXPECT_EQ(sheet.ApplyStyleTemplateToTextStyle(6, nullptr, 0), 0);

  // A paragraph template's text part applies under the text template.
  TWLStyleTemplate& para = sheet.StyleTemplates.Add();
  para.TextStyle.FontName = "Courier New";
  para.TextStyle.Size = 8;
  para.ValidTextProperties = WLFontProp(wlfiFontName) | WLFontProp(wlfiSize);
  para.ParaStyle.LeftIndent = 24;
  para.ValidParaProperties1 = static_cast<uint32_t>(WLParaProp(wlpiLeftIndent));
  int p = sheet.ApplyStyleTemplateToParaStyle(0, &para);
  ASSERT_EQ(p, 2);
  EXPECT_EQ(sheet.ParaStyles[p].LeftIndent, 24);
  EXPECT_EQ(sheet.ParaStyles[p].StyleTemplateId, para.GetId());
  // Both templates set the size, and derived wins with 30 over 8; neither derived nor base marks a
  // font name as valid, so the paragraph template's stays.
  int t = sheet.ApplyStyleTemplateToTextStyle(0, &derived, p);
  EXPECT_EQ(sheet.TextStyles[t].FontName, "Courier New");
  EXPECT_EQ(sheet.TextStyles[t].Size, 30);
}

}  // namespace
