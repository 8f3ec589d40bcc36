// Find-or-add formatting: the copy of a style with one change, reused when the sheet has it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/WLStyle.h"
#include "engine/WLStyleFormat.h"

namespace {

// GoogleTest builds a new fixture for each test, so every test starts from the default sheet with
// an empty added list. That is why the literal indices below hold: text styles 0 to 5 exist, and
// the first appended one is 6.
struct StyleFormatTest : ::testing::Test {
  TWLStyle sheet;  // six default text styles, two paragraph styles
  std::vector<int> added;
  // The callback captures this and records the index of an appended style, which lets a test tell
  // an append from a reuse. Calls made without it leave added untouched even when the table grows.
  TWLStyleAddedEvent OnAdded() {
    return [this](int i) { added.push_back(i); };
  }
};

// Default style 1 is bold too, but its colour differs from style 0, so it cannot serve as the bold
// copy and a new entry is needed.
TEST_F(StyleFormatTest, BoldAppendsOnceThenReusesAndUnboldFindsTheOriginal) {
  const int count = sheet.TextStyles.Count();
  sheet.TextStyles[0].StyleName = "Normal";
  int bold = WLConvertTextStyle(sheet, 0, TWLTextFormat::Bold(true), OnAdded());
  ASSERT_EQ(bold, count);
  EXPECT_EQ(added, std::vector<int>{count});
  const TFontInfo& b = sheet.TextStyles[bold];
  EXPECT_EQ(b.Style, fsBold);
  EXPECT_FALSE(b.Standard);
  EXPECT_EQ(b.StyleName, "Normal");
  // The only compared difference from style 0 is bold. Standard differs as well, but equality does
  // not look at it.
  EXPECT_TRUE(b.IsEqual(sheet.TextStyles[0], WLFontProp(wlfiBold)));
  // The same request again reuses the appended style; no second append.
  EXPECT_EQ(WLConvertTextStyle(sheet, 0, TWLTextFormat::Bold(true), OnAdded()), bold);
  EXPECT_EQ(sheet.TextStyles.Count(), count + 1);
  EXPECT_EQ(added.size(), 1u);
  // Removing bold again lands on style 0, not on a new copy.
  EXPECT_EQ(WLConvertTextStyle(sheet, bold, TWLTextFormat::Bold(false)), 0);
  // Italic on the bold style keeps bold.
  int bi = WLConvertTextStyle(sheet, bold, TWLTextFormat::Italic(true));
  // A format changes its own style bit and keeps the others, so the result holds both bits.
  EXPECT_EQ(sheet.TextStyles[bi].Style, fsBold | fsItalic);
}

TEST_F(StyleFormatTest, TheStyleItselfWinsOverAnEarlierEqualOne) {
  // Style 6 equals style 0; a change that changes nothing answers 6, not 0.
  TFontInfo& dup = sheet.TextStyles.Add();
  dup.Assign(sheet.TextStyles[0]);
  EXPECT_EQ(WLConvertTextStyle(sheet, 6, TWLTextFormat::Bold(false)), 6);
  // No entry equals style 6 with bold added, so a copy is appended behind it, at 7.
  EXPECT_EQ(WLConvertTextStyle(sheet, 6, TWLTextFormat::Bold(true)), 6 + 1);
}

// Each case starts from style 0 again. Copies from earlier cases stay in the sheet, but each
// differs from style 0 in another property, so no case can pick up the copy of another.
TEST_F(StyleFormatTest, EachFormatChangesOnlyItsProperty) {
  struct Case {
    TWLTextFormat F;
    TWLFontInfoProperty Prop;
  };
  const Case cases[] = {
      {TWLTextFormat::Bold(true), wlfiBold},           {TWLTextFormat::Italic(true), wlfiItalic},
      {TWLTextFormat::Underline(true), wlfiUnderline}, {TWLTextFormat::StrikeOut(true), wlfiStrikeout},
      {TWLTextFormat::Font("Courier New"), wlfiFontName}, {TWLTextFormat::FontSize(14), wlfiSize},
      {TWLTextFormat::TextColor(0x0000FF), wlfiColor}, {TWLTextFormat::TextBackColor(0x00FFFF), wlfiBackColor},
  };
  for (const Case& c : cases) {
    int n = WLConvertTextStyle(sheet, 0, c.F);
    // Stops the test here, because with n at 0 the checks below would compare style 0 with itself.
    ASSERT_NE(n, 0) << int(c.Prop);
    EXPECT_TRUE(c.F.Matches(sheet.TextStyles[n])) << int(c.Prop);
    // Style 0 must not match beforehand, otherwise the conversion would have nothing to change and
    // the case would prove nothing.
    EXPECT_FALSE(c.F.Matches(sheet.TextStyles[0])) << int(c.Prop);
    // Equal when the property is ignored and unequal when nothing is: together the two checks show
    // that this property changed and no other compared one did.
    EXPECT_TRUE(sheet.TextStyles[n].IsEqual(sheet.TextStyles[0], WLFontProp(c.Prop))) << int(c.Prop);
    EXPECT_FALSE(sheet.TextStyles[n].IsEqual(sheet.TextStyles[0], 0)) << int(c.Prop);
  }
  EXPECT_EQ(sheet.TextStyles[WLConvertTextStyle(sheet, 0, TWLTextFormat::FontSize(14))].Size, 14);
}

TEST_F(StyleFormatTest, HyperlinkHoverBackgroundFollowsOnlyWhenItWasTheSame) {
  TFontInfo& link = sheet.TextStyles[4];
  link.Jump = true;
  link.BackColor = clNone;
  link.HoverBackColor = clNone;
  int n = WLConvertTextStyle(sheet, 4, TWLTextFormat::TextBackColor(0x00FF00));
  EXPECT_EQ(sheet.TextStyles[n].BackColor, 0x00FF00);
  EXPECT_EQ(sheet.TextStyles[n].HoverBackColor, 0x00FF00);
  // The hover background now differs from BackColor, which is still clNone because converting
  // leaves the source style alone. The next conversion must therefore keep 0x0000FF.
  link.HoverBackColor = 0x0000FF;
  n = WLConvertTextStyle(sheet, 4, TWLTextFormat::TextBackColor(0x00FF00));
  EXPECT_EQ(sheet.TextStyles[n].HoverBackColor, 0x0000FF);
}

// A refused conversion answers the index it was given, even one outside the table, and neither
// appends nor calls back.
TEST_F(StyleFormatTest, ProtectedAndInvalidStylesStay) {
  sheet.TextStyles[2].Protection = wlprStyleProtect;
  const int count = sheet.TextStyles.Count();
  EXPECT_EQ(WLConvertTextStyle(sheet, 2, TWLTextFormat::Bold(true), OnAdded()), 2);
  EXPECT_EQ(WLConvertTextStyle(sheet, 99, TWLTextFormat::Bold(true), OnAdded()), 99);
  EXPECT_EQ(WLConvertTextStyle(sheet, -1, TWLTextFormat::Bold(true), OnAdded()), -1);
  sheet.ParaStyles[1].Options = wlpaoStyleProtect;
  EXPECT_EQ(WLConvertParaStyle(sheet, 1, TWLParaFormat::Align(wlaCenter), OnAdded()), 1);
  EXPECT_EQ(sheet.TextStyles.Count(), count);
  EXPECT_TRUE(added.empty());
  // Other protection flags do not stop formatting.
  sheet.TextStyles[3].Protection = wlprModifyProtect;
  EXPECT_NE(WLConvertTextStyle(sheet, 3, TWLTextFormat::Bold(true)), 3);
}

TEST_F(StyleFormatTest, ParagraphFormats) {
  const int count = sheet.ParaStyles.Count();
  // The default sheet's paragraph style 1 is centred: found, not added.
  EXPECT_EQ(WLConvertParaStyle(sheet, 0, TWLParaFormat::Align(wlaCenter)), 1);
  int c = WLConvertParaStyle(sheet, 0, TWLParaFormat::Align(wlaJustify), OnAdded());
  ASSERT_EQ(c, count);
  EXPECT_EQ(sheet.ParaStyles[c].Alignment, wlaJustify);
  EXPECT_FALSE(sheet.ParaStyles[c].Standard);
  EXPECT_EQ(WLConvertParaStyle(sheet, 0, TWLParaFormat::Align(wlaJustify)), c);
  // Going back to left alignment lands on style 0, although c has Standard cleared.
  EXPECT_EQ(WLConvertParaStyle(sheet, c, TWLParaFormat::Align(wlaLeft)), 0);
  // One Indents format carries the first, left and right indent together; the justified alignment
  // comes along from c.
  int ind = WLConvertParaStyle(sheet, c, TWLParaFormat::Indents(-10, 30, 5));
  const TParaInfo& p = sheet.ParaStyles[ind];
  EXPECT_EQ(p.FirstIndent, -10);
  EXPECT_EQ(p.LeftIndent, 30);
  EXPECT_EQ(p.RightIndent, 5);
  EXPECT_EQ(p.Alignment, wlaJustify);
  int sp = WLConvertParaStyle(sheet, 0, TWLParaFormat::Spacing(150));
  EXPECT_EQ(sheet.ParaStyles[sp].LineSpacing, 150);
  EXPECT_EQ(sheet.ParaStyles[sp].LineSpacingType, wllsPercent);
  EXPECT_TRUE(sheet.ParaStyles[sp].IsEqual(sheet.ParaStyles[0], WLParaProp(wlpiLineSpacing)));
  EXPECT_TRUE(TWLParaFormat::Spacing(150).Matches(sheet.ParaStyles[sp]));
  EXPECT_FALSE(TWLParaFormat::Spacing(150).Matches(sheet.ParaStyles[0]));
  // A format can also be filled in by hand: Mask names the properties it covers, and the matching
  // field holds the wanted value.
  TWLParaFormat shaded;
  shaded.Mask = WLParaProp(wlpiBackground_Color);
  shaded.BackgroundColor = clYellow;
  EXPECT_FALSE(shaded.Matches(sheet.ParaStyles[0]));
  // Only the first justify call both received the callback and appended, so one index is recorded
  // although later calls add styles too.
  EXPECT_EQ(added, std::vector<int>{count});
}

TEST_F(StyleFormatTest, UnicodeTwinIsFoundOrAddedOnce) {
  sheet.TextStyles[1].Style = fsBold;
  int twin = WLFindOrAddUnicodeTwin(sheet, 1);
  ASSERT_NE(twin, 1);
  EXPECT_TRUE(sheet.TextStyles[twin].Unicode);
  EXPECT_TRUE(sheet.TextStyles[twin].IsEqual(sheet.TextStyles[1], WLFontProp(wlfiUnicode)));
  EXPECT_EQ(WLFindOrAddUnicodeTwin(sheet, 1), twin);
  // A style that is already Unicode is its own twin.
  EXPECT_EQ(WLFindOrAddUnicodeTwin(sheet, twin), twin);
}

}  // namespace
