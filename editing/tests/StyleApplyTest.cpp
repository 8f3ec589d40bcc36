// Applying text styles, paragraph styles and lists to the selection.
#include <gtest/gtest.h>

#include "editing/tests/TypingTestSupport.h"
#include "engine/WLStyleFormat.h"
#include "layout/WLSelection.h"

namespace {

// Applies text styles, paragraph styles, lists, formats and templates, then compares the
// document's text form, the selection, the undo kind and the style sheet with what is expected.
// Short cases are table rows run by RunEditCase; longer ones drive a TEditFixture directly. Select
// sets the raw selection first and then takes the caret from it, so the operation sees both in
// agreement. Positions are an item index and an offset; offsets in text start at 1 and end at
// length + 1, so 0:3 to 0:6 in 'abcdefg' covers 'cde'.
void Select(TEditFixture& f, int a, int ao, int b, int bo) {
  SetItemSelectionRaw(f.d(), a, ao, b, bo);
  f.d().CaretFromSelection();
}

// The values are captured by copy because the returned function is stored in a TEditCase and
// called by RunEditCase after StyleSel has returned.
auto StyleSel(int a, int ao, int b, int bo, int style) {
  return [=](TEditFixture& f) {
    Select(f, a, ao, b, bo);
    f.d().AssignTextStyle(style);
  };
}

// With false the two ends come back in the order they were selected, not sorted, so a backward
// selection prints its larger position first.
std::string Sel(TEditFixture& f) {
  int a, ao, b, bo;
  GetItemSelection(f.d(), false, a, ao, b, bo);
  return std::to_string(a) + ":" + std::to_string(ao) + "-" + std::to_string(b) + ":" + std::to_string(bo);
}

TEST(TextStyleTest, RestylingParts) {
  // Neighbours that end up with the same style are joined, so item numbers can fall as well as
  // rise. In the row across items, 0:2 to 2:2 covers 'b', 'cd' and 'e'; all three take style 1 and
  // become one item 'bcde', and the selection end moves from 2:2 to 1:5, after its four
  // characters. When nothing changes, as with style 0 on text of style 0, no undo group is left.
  const TEditCase cases[] = {
      {"middle of an item", "'abcdefg'", 0, 1, StyleSel(0, 3, 0, 6, 1), "'ab' <1,0>'cde' 'fg'", "1:4", ukTextStyle},
      {"start of an item", "'abcd'", 0, 1, StyleSel(0, 1, 0, 3, 1), "<1,0>'ab' 'cd'", "0:3", ukTextStyle},
      {"end of an item", "'abcd'", 0, 1, StyleSel(0, 3, 0, 5, 1), "'ab' <1,0>'cd'", "1:3", ukTextStyle},
      {"whole item", "'ab' |'cd'", 0, 1, StyleSel(1, 1, 1, 3, 1), "'ab' |<1,0>'cd'", "1:3", ukTextStyle},
      {"across items", "'ab' <2,0>'cd' 'ef'", 0, 1, StyleSel(0, 2, 2, 2, 1), "'a' <1,0>'bcde' 'f'", "1:5",
       ukTextStyle},
      {"merging back", "'ab' <1,0>'cd' 'ef'", 0, 1, StyleSel(1, 1, 1, 3, 0), "'abcdef'", "0:5", ukTextStyle},
      {"the same style makes no split", "'abcd'", 0, 1, StyleSel(0, 2, 0, 4, 0), "'abcd'", "0:4", ukNone},
      {"a tab follows its linked style", "'a' [tab] 'b'", 0, 1, StyleSel(0, 1, 2, 2, 3), "<3,0>'a' <3,0>[tab] <3,0>'b'",
       "2:2", ukTextStyle},
  };
  for (const TEditCase& c : cases) RunEditCase(c);
}

TEST(TextStyleTest, SelectionComesBackInItsDirection) {
  TEditFixture f;
  f.Load("'abcdefg'");
  // Selected backwards, from 0:6 to 0:3. The split makes 'cde' item 1, so the ends become 1:4 and
  // 1:1 in the same order.
  Select(f, 0, 6, 0, 3);
  f.d().AssignTextStyle(1);
  EXPECT_EQ(Sel(f), "1:4-1:1");
  EXPECT_EQ(f.d().GetCurrentTextStyle(), 1);
}

TEST(TextStyleTest, WithoutSelectionOnlyTheCurrentStyle) {
  TEditFixture f;
  f.Load("'abc'", 0, 2);
  int events = 0;
  f.d().OnCurTextStyleChanged = [&](TCustomWordloom&) { ++events; };
  // With just a caret inside text, the style is only remembered for the next character: one event,
  // no undo group, no Modified flag. The typed z then splits 'abc' at offset 2 and goes in between
  // with style 3.
  f.d().AssignTextStyle(3);
  EXPECT_EQ(f.Doc(), "'abc'");
  EXPECT_EQ(f.d().GetCurrentTextStyle(), 3);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(f.d().CanUndo(), ukNone);
  EXPECT_FALSE(f.d().Modified);
  f.d().TypeCharA('z');
  EXPECT_EQ(f.Doc(), "'a' <3,0>'z' 'bc'");
}

TEST(TextStyleTest, EmptyItemAtTheCaretTakesTheStyleAtOnce) {
  RunEditCase({"empty paragraph", "'x' |''", 1, 1, [](TEditFixture& f) { f.d().AssignTextStyle(2); },
               "'x' |<2,0>''", "1:1", ukTextStyle});
  // The gate is asked first: a read-only editor keeps the item as it is.
  TEditFixture f;
  f.Load("'x' |''", 1, 1);
  f.d().ReadOnly = true;
  // The converter would give style 2, so the unchanged item and the single beep show that the
  // read-only check refuses before the conversion takes effect.
  f.d().OnStyleConversion = [](TWLEditWLData&, int, int, bool, int& n) { n = 2; };
  f.d().ConvertTextStyles(0);
  EXPECT_EQ(f.Doc(), "'x' |''");
  EXPECT_EQ(f.host.Beeps, 1);
}

TEST(TextStyleTest, ProtectionAndTags) {
  TEditFixture f;
  const int prot = f.AddProtectedStyle(wlprStyleProtect);
  f.Load("'ab' <6,0>'cd' 'ef'");
  ASSERT_EQ(prot, 6);
  Select(f, 0, 1, 2, 3);
  f.d().AssignTextStyle(1);
  EXPECT_EQ(f.Doc(), "<1,0>'ab' <6,0>'cd' <1,0>'ef'");
  // The converter decides for itself in ConvertTextStyles.
  f.d().OnStyleConversion = [](TWLEditWLData&, int, int UserData, bool, int& n) { n = UserData; };
  // The converter copies UserData, here 2, into the new style. The protected item is asked about
  // too, so all three parts get style 2 and join into one item.
  Select(f, 0, 1, 2, 3);
  f.d().ConvertTextStyles(2);
  EXPECT_EQ(f.Doc(), "<2,0>'abcdef'");
  // Tags: kept, or dropped with the option.
  for (bool clear : {false, true}) {
    f.Load("'link'");
    // Splitting copies the tag to each part; with the option set, only the restyled middle part
    // loses it.
    f.d().GetItem(0)->Tag = "t";
    f.d().ClearTagOnStyleApp = clear;
    Select(f, 0, 2, 0, 4);
    f.d().AssignTextStyle(1);
    ASSERT_EQ(f.Doc(), "'l' <1,0>'in' 'k'");
    EXPECT_EQ(f.d().GetItem(0)->Tag, "t");
    EXPECT_EQ(f.d().GetItem(1)->Tag, clear ? "" : "t");
    EXPECT_EQ(f.d().GetItem(2)->Tag, "t");
  }
}

TEST(TextStyleTest, UnicodeConversions) {
  TEditFixture f;
  const int uni = f.AddUnicodeStyle();
  // 8-bit to Unicode: the characters stay.
  f.Load("'a\xE9z'");
  // The selection covers the one byte E9. The Unicode item holds the same character, which the
  // text form prints as the two UTF-8 bytes C3 A9.
  Select(f, 0, 2, 0, 3);
  f.d().AssignTextStyle(uni);
  ASSERT_EQ(f.Doc(), "'a' <6,0>u'\xC3\xA9' 'z'");
  UndoAll(f);
  // Unicode to 8-bit: what the code page holds is converted; other text takes the Unicode twin.
  f.Load("<6,0>u'\xC3\xA9' <6,0>u'\xD0\x96'");
  f.d().GetItem(1)->Tag = "keep-apart";
  // Taken before the assignment, because an added style goes to the end and gets this index. The
  // 8-bit code page has e acute but not the Cyrillic U+0416, so the first item takes style 1
  // itself and the second a new style that equals style 1 apart from the Unicode flag.
  const int count = f.style->TextStyles.Count();
  Select(f, 0, 1, 1, 2);
  f.d().AssignTextStyle(1);
  const std::string doc = f.Doc();
  EXPECT_EQ(f.d().GetItemTextRaw(0), "\xE9");
  EXPECT_EQ(f.d().GetItem(0)->StyleNo, 1);
  EXPECT_EQ(f.d().GetItem(1)->StyleNo, count);
  EXPECT_TRUE(f.style->TextStyles[count].Unicode);
  EXPECT_TRUE(f.style->TextStyles[count].IsEqual(f.style->TextStyles[1], WLFontProp(wlfiUnicode)));
  EXPECT_EQ(f.d().GetItemTextUnicode(1), u"\u0416");
}

TEST(TextStyleTest, FormattingFindsOrAddsTheStyle) {
  TEditFixture f;
  f.Load("'abc def'");
  const int count = f.style->TextStyles.Count();
  // WLConvertTextStyle looks for a style equal to s made bold and adds one only if there is none.
  // The first run adds index count; the second, on 'abc', finds it, so the sheet stays at count +
  // 1.
  f.d().OnStyleConversion = [&](TWLEditWLData&, int s, int, bool, int& n) {
    n = WLConvertTextStyle(*f.style, s, TWLTextFormat::Bold(true));
  };
  Select(f, 0, 5, 0, 8);
  f.d().ConvertTextStyles(0);
  EXPECT_EQ(f.Doc(), "'abc ' <" + std::to_string(count) + ",0>'def'");
  EXPECT_EQ(f.style->TextStyles.Count(), count + 1);
  Select(f, 0, 1, 0, 4);
  f.d().ConvertTextStyles(0);
  EXPECT_EQ(f.style->TextStyles.Count(), count + 1);
  EXPECT_EQ(f.d().GetCurrentTextStyle(), count);
}

TEST(ParaStyleTest, WholeParagraphsAndProtection) {
  auto setup = [](TEditFixture& f) { AddPara(*f.style).Options = wlpaoStyleProtect; };  // 2
  RunEditCase({"three paragraphs, one protected", "'ab' |<0,2>'cd' |'ef' |'gh'", 0, 1,
               [](TEditFixture& f) {
                 // Both ends lie inside their paragraphs, yet whole paragraphs are restyled. 'cd'
                 // keeps style 2 because setup protects that style, and 'gh' is outside the
                 // selection.
                 Select(f, 0, 2, 2, 2);
                 f.d().AssignParaStyle(1);
               },
               "<0,1>'ab' |<0,2>'cd' |<0,1>'ef' |'gh'", "2:2", ukParagraph},
              setup);
  RunEditCase({"caret paragraph only", "'ab' [pic 5 5] |'cd'", 0, 2, [](TEditFixture& f) { f.d().AssignParaStyle(1); },
               "<0,1>'ab' <0,1>[pic 5 5] |'cd'", "0:2", ukParagraph},
              setup);
  RunEditCase({"converter", "'ab' |<0,1>'cd'", 0, 1,
               [](TEditFixture& f) {
                 f.d().OnParaStyleConversion = [](TWLEditWLData&, int p, int, bool applied, int& n) {
                   EXPECT_FALSE(applied);
                   n = 1 - p;
                 };
                 Select(f, 0, 1, 1, 2);
                 f.d().ConvertParaStyles(0);
               },
               "<0,1>'ab' |'cd'", "1:2", ukParagraph},
              setup);
}

TEST(ListTest, AssignShiftDrop) {
  auto setup = [](TEditFixture& f) {
    TWLListInfo& list = f.style->ListStyles.Add();
    for (int i = 0; i < 3; ++i) {
      TWLListLevel& level = list.Levels.Add();
      level.ListType = wllstDecimal;
      level.FormatString = "%" + std::to_string(i) + ":s";
    }
  };
  RunEditCase({"assign", "'ab' |'cd'", 0, 1,
               [](TEditFixture& f) {
                 // Each assigned paragraph gets a marker as its first item. Two markers now stand
                 // before the selection's end, so it moves from 1:2 to 3:2.
                 Select(f, 0, 1, 1, 2);
                 f.d().AssignList(0, -1, 1, false);
               },
               "[marker] 'ab' |[marker] 'cd'", "3:2", ukList},
              setup);
  RunEditCase({"drop", "[marker] 'ab' |[marker] 'cd' |'x'", 1, 2, [](TEditFixture& f) { f.d().DropLists(); },
               "'ab' |[marker] 'cd' |'x'", "0:2", ukList},
              setup);
  // Levels are kept with -1 and limited when shifted.
  TEditFixture f;
  setup(f);
  f.Load("[marker] 'ab' |[marker] 'cd'");
  // Loading gives marker, text, marker, text as items 0 to 3, so the casts on items 0 and 2 are
  // valid. Starting from levels 0 and 2 lets the shift by 1 show both outcomes: 0 becomes 1, while
  // 2 stays, being the last of three levels.
  static_cast<TWLMarkerItemInfo*>(f.d().GetItem(2))->Level = 2;
  Select(f, 1, 1, 3, 2);
  f.d().AssignList(0, -1, 1, false);
  EXPECT_EQ(static_cast<TWLMarkerItemInfo*>(f.d().GetItem(0))->Level, 0);
  EXPECT_EQ(static_cast<TWLMarkerItemInfo*>(f.d().GetItem(2))->Level, 2);
  f.d().ShiftListLevels(1);
  EXPECT_EQ(static_cast<TWLMarkerItemInfo*>(f.d().GetItem(0))->Level, 1);
  EXPECT_EQ(static_cast<TWLMarkerItemInfo*>(f.d().GetItem(2))->Level, 2);
  // Numbering is recomputed: restarting at 5 on the first paragraph.
  Select(f, 1, 1, 3, 2);
  // Here the numbering is told to start at 5, so the first marker counts 5 and the next goes on
  // with 6.
  f.d().AssignList(0, 0, 5, true);
  EXPECT_EQ(static_cast<TWLMarkerItemInfo*>(f.d().GetItem(0))->Counter, 5);
  EXPECT_EQ(static_cast<TWLMarkerItemInfo*>(f.d().GetItem(2))->Counter, 6);
  EXPECT_EQ(static_cast<TWLMarkerItemInfo*>(f.d().GetItem(2))->MarkerText, "6");
}

}  // namespace

#include "editing/WLEWLDataFormat.h"

namespace {

TEST(FormatTest, BoldWordAndAlignmentThroughTheHelpers) {
  TEditFixture f;
  // The program's sheet: one Unicode "Normal" style and one "Left" paragraph style.
  f.style->TextStyles.Clear();
  TFontInfo& normal = f.style->TextStyles.Add();
  normal.StyleName = "Normal";
  normal.Unicode = true;
  f.style->ParaStyles.Clear();
  f.style->ParaStyles.Add().StyleName = "Left";
  f.Load("u'one two' |u'three'");
  const std::string before = f.Wlf();
  std::vector<int> added;
  // A handler set beforehand that maps each style to 0. ApplyTextFormat must work without it, as
  // the bold style 1 shows, and must leave it in place afterwards, which the direct call with n
  // preset to -1 checks.
  f.d().OnStyleConversion = [](TWLEditWLData&, int, int, bool, int& n) { n = 0; };
  Select(f, 0, 5, 0, 8);
  EXPECT_FALSE(TextFormatIsCurrent(f.d(), TWLTextFormat::Bold(true)));
  ApplyTextFormat(f.d(), TWLTextFormat::Bold(true), [&](int i) { added.push_back(i); });
  EXPECT_EQ(f.Doc(), "u'one ' <1,0>u'two' |u'three'");
  EXPECT_EQ(added, std::vector<int>{1});
  EXPECT_TRUE(f.style->TextStyles[1].Unicode);
  EXPECT_EQ(f.style->TextStyles[1].Style, fsBold);
  EXPECT_TRUE(TextFormatIsCurrent(f.d(), TWLTextFormat::Bold(true)));
  // The handler that was there is back.
  int n = -1;
  f.d().OnStyleConversion(f.d(), 5, 0, true, n);
  EXPECT_EQ(n, 0);
  // Bold again on the other paragraph reuses the style; centring finds or adds a paragraph style.
  Select(f, 2, 1, 2, 6);
  ApplyTextFormat(f.d(), TWLTextFormat::Bold(true), [&](int i) { added.push_back(i); });
  EXPECT_EQ(Sel(f), "2:1-2:6");
  EXPECT_EQ(added.size(), 1u);
  ApplyParaFormat(f.d(), TWLParaFormat::Align(wlaCenter));
  EXPECT_EQ(f.Doc(), "u'one ' <1,0>u'two' |<1,1>u'three'");
  EXPECT_EQ(f.style->ParaStyles[1].Alignment, wlaCenter);
  EXPECT_TRUE(ParaFormatIsCurrent(f.d(), TWLParaFormat::Align(wlaCenter)));
  EXPECT_EQ(f.d().CanUndo(), ukParagraph);
  UndoAll(f);
  EXPECT_EQ(f.Wlf(), before);
}

}  // namespace

namespace {

TEST(TemplateTest, TextAndParagraphTemplates) {
  TEditFixture f;
  TWLStyleTemplate& t = f.style->StyleTemplates.Add();
  t.SetName("Heading");
  t.TextStyle.Style = fsBold;
  t.ValidTextProperties = WLFontProp(wlfiBold);
  t.ParaStyle.Alignment = wlaRight;
  t.ValidParaProperties1 = static_cast<TWLParaInfoProperties1>(WLParaProp(wlpiAlignment));
  // 'cd' uses style 3, so protecting it makes the template pass over that item, while 'ab' and
  // 'ef' around it share one new style at index count.
  f.style->TextStyles[3].Protection = wlprStyleProtect;
  f.Load("'ab' <3,0>'cd' 'ef' |'gh'", 0, 2);
  const std::string before = f.Wlf();
  const int count = f.style->TextStyles.Count();
  // Whole paragraphs: the caret's paragraph, the protected item kept.
  f.d().AssignTextTemplate(0, true);
  EXPECT_EQ(f.Doc(), "<" + std::to_string(count) + ",0>'ab' <3,0>'cd' <" + std::to_string(count) + ",0>'ef' |'gh'");
  const TFontInfo& made = f.style->TextStyles[count];
  EXPECT_EQ(made.Style, fsBold);
  EXPECT_EQ(made.StyleTemplateId, t.GetId());
  EXPECT_FALSE(made.Standard);
  EXPECT_EQ(f.d().CanUndo(), ukTextStyle);
  f.d().AssignParaTemplate(0);
  EXPECT_EQ(f.style->ParaStyles[f.d().GetItem(0)->ParaNo].Alignment, wlaRight);
  EXPECT_EQ(f.d().GetItem(3)->ParaNo, 0);
  EXPECT_EQ(f.d().CanUndo(), ukParagraph);
  UndoAll(f);
  EXPECT_EQ(f.Wlf(), before);
}

}  // namespace
