/*
 * Pins the basic behaviour of the style tables: default contents, reads outside the range,
 * equality, lookup, masked copying, and the borders and tab stops of paragraph styles. The tests
 * work on a new sheet or on bare style objects and share no state, so literal indices refer to the
 * default entries and added text styles start at 6. Property sets change meaning between calls:
 * IsEqual skips the properties in its set, while FindEqualStyle compares them and
 * CopyMaskedProperties copies them. Passing wlAllFontInfoProperties thus gives the loosest IsEqual
 * but the strictest search.
 */
#include <gtest/gtest.h>

#include "engine/WLStyle.h"

namespace {

TEST(StyleSheet, DefaultTables) {
  TWLStyle sheet;
  ASSERT_EQ(sheet.TextStyles.Count(), 6);
  ASSERT_EQ(sheet.ParaStyles.Count(), 2);
  EXPECT_EQ(sheet.ListStyles.Count(), 0);
  const char* names[] = {"Normal text", "Heading", "Subheading", "Keywords", "Jump 1", "Jump 2"};
  // The order matters as much as the names, because other code in these tests picks the default
  // styles by index.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sheet.TextStyles[i].StyleName, names[i]);
  const TFontInfo& normal = sheet.TextStyles[0];
  EXPECT_EQ(normal.FontName, "Arial");
  EXPECT_EQ(normal.Size, 10);
  EXPECT_EQ(normal.Color, clWindowText);
  EXPECT_EQ(normal.BackColor, clNone);
  EXPECT_EQ(normal.Style, 0);
  EXPECT_EQ(normal.Charset, 1);
  EXPECT_EQ(normal.JumpCursor, 101);
  EXPECT_EQ(normal.CharScale, 100);
  EXPECT_EQ(normal.NextStyleNo, -1);
  EXPECT_TRUE(normal.Standard);
  EXPECT_EQ(sheet.TextStyles[1].Style, fsBold);
  EXPECT_EQ(sheet.TextStyles[1].Color, 0xFF0000);
  EXPECT_EQ(sheet.TextStyles[2].Color, 0x800000);
  EXPECT_EQ(sheet.TextStyles[3].Style, fsItalic);
  EXPECT_EQ(sheet.TextStyles[3].Color, 0x000080);
  for (int i : {4, 5}) {
    EXPECT_TRUE(sheet.TextStyles[i].Jump);
    EXPECT_EQ(sheet.TextStyles[i].Style, fsUnderline);
    EXPECT_EQ(sheet.TextStyles[i].Color, 0x008000);
    EXPECT_EQ(sheet.TextStyles[i].JumpCursor, sheet.JumpCursor);
  }
  EXPECT_EQ(sheet.ParaStyles[0].StyleName, "Paragraph Style");
  EXPECT_EQ(sheet.ParaStyles[1].StyleName, "Centered");
  EXPECT_EQ(sheet.ParaStyles[1].Alignment, wlaCenter);
  EXPECT_EQ(sheet.ParaStyles[0].LineSpacing, 100);
  EXPECT_EQ(sheet.ParaStyles[0].Border.Width, 1);
  EXPECT_EQ(sheet.ParaStyles[0].Border.Color, clWindowText);
  EXPECT_TRUE(sheet.ParaStyles[0].Border.VisibleBorders.Bottom);
  EXPECT_EQ(sheet.DefTabWidth, 48);
  EXPECT_EQ(sheet.LineSelectCursor, 106);
  EXPECT_TRUE(sheet.UseSound);
  EXPECT_EQ(sheet.SelectionMode, wlsmWord);
  EXPECT_EQ(sheet.DefUnicodeStyle, -1);
  // Added entries get a default name that depends on the kind of table. These calls grow the
  // tables, so they come after the count checks.
  EXPECT_EQ(sheet.TextStyles.Add().StyleName, "Font Style");
  EXPECT_EQ(sheet.ListStyles.Add().StyleName, "List Style");
  EXPECT_NE(sheet.GetInvalidPicture(), nullptr);
}

TEST(StyleSheet, OutOfRangeReadsGiveTheVisibleInvalidEntry) {
  TWLStyle sheet;
  // Changed before the first bad read, so that the size check below can tell a copy of entry 0
  // from a plain default style, whose size is 10.
  sheet.TextStyles[0].Size = 14;
  const TFontInfo& bad = sheet.TextStyles[1000];
  EXPECT_EQ(bad.Color, 0xFFFFFF);
  EXPECT_EQ(bad.BackColor, 0x0000FF);
  EXPECT_EQ(bad.Size, 14);  // a copy of entry 0
  // A table has one invalid entry: a negative and a too large index give the same object, not two
  // equal ones.
  EXPECT_EQ(&sheet.TextStyles[-1], &bad);
  EXPECT_EQ(sheet.TextStyles.Count(), 6);

  const TParaInfo& badPara = static_cast<const TWLStyle&>(sheet).ParaStyles[7];
  EXPECT_EQ(badPara.SpaceBefore, 1);
  EXPECT_EQ(badPara.SpaceAfter, 1);
  EXPECT_EQ(badPara.LeftIndent, 1);
  EXPECT_EQ(badPara.RightIndent, 1);
  EXPECT_EQ(badPara.Border.Style, wlbSingle);
  EXPECT_EQ(badPara.Border.Width, 2);
  EXPECT_EQ(badPara.Border.Color, 0x0000FF);
  EXPECT_EQ(badPara.Border.BorderOffsets, (TWLRect{1, 1, 1, 1}));
  EXPECT_EQ(sheet.ParaStyles.Count(), 2);

  // With no entry 0 to copy, the invalid entry starts from the default font and still gets its
  // white text colour.
  TFontInfos empty;
  EXPECT_EQ(empty[0].FontName, "Arial");
  EXPECT_EQ(empty[0].Color, 0xFFFFFF);
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(sheet.ListStyles[3].StyleName, "List Style");
}

// Sets four properties to values that differ from the defaults, so a copy or comparison that skips
// one of them shows up.
void FillFont(TFontInfo& f) {
  f.FontName = "Times New Roman";
  f.Size = 12;
  f.Style = fsBold;
  f.Color = clRed;
}

TEST(StyleEquality, NameStandardAndBaseAreNotCore) {
  TFontInfo a, b;
  FillFont(a);
  b.Assign(a);
  b.StyleName = "Other";
  b.Standard = false;
  b.FontName = "TIMES new roman";  // case-insensitive
  EXPECT_TRUE(a.SameCoreProperties(b, false));
  EXPECT_TRUE(a.IsEqual(b, 0));
  EXPECT_TRUE(b.SameCorePropertiesMapped(a, {}));
  b.BaseStyleNo = 3;  // compared by IsEqual only
  EXPECT_TRUE(a.SameCoreProperties(b, false));
  EXPECT_FALSE(a.IsEqual(b, 0));
  EXPECT_TRUE(a.IsEqual(b, WLFontProp(wlfiBaseStyleNo)));
}

TEST(StyleEquality, HoverColoursCountOnlyForHypertext) {
  TFontInfo a, b;
  b.HoverColor = clRed;
  EXPECT_TRUE(a.SameCoreProperties(b, false));
  EXPECT_TRUE(a.IsEqual(b, 0));
  // Jump is set on both sides so that it is no difference itself; the hover colour alone now makes
  // the styles unequal.
  a.Jump = b.Jump = true;
  EXPECT_FALSE(a.SameCoreProperties(b, false));
  EXPECT_FALSE(a.IsEqual(b, 0));
  EXPECT_TRUE(a.IsEqual(b, WLFontProp(wlfiHoverColor)));
}

TEST(StyleEquality, ReferencesTemplatesAndIgnoreSets) {
  TFontInfo a, b;
  b.NextStyleNo = 2;
  EXPECT_FALSE(a.SameCoreProperties(b, false));
  // The second argument leaves style references such as NextStyleNo out of the comparison.
  EXPECT_TRUE(a.SameCoreProperties(b, true));
  EXPECT_TRUE(a.IsEqual(b, WLFontProp(wlfiNextStyleNo)));
  b.NextStyleNo = -1;
  // Template id and modified properties are compared whatever the ignore set says.
  b.StyleTemplateId = 5;
  EXPECT_FALSE(a.IsEqual(b, wlAllFontInfoProperties));
  EXPECT_FALSE(a.SameCoreProperties(b, true));
  b.StyleTemplateId = -1;
  b.ModifiedProperties = WLFontProp(wlfiSize);
  EXPECT_FALSE(a.IsEqual(b, wlAllFontInfoProperties));
  b.ModifiedProperties = 0;
  b.Style = fsItalic;
  b.Options = wlteoRTFCode;
  // Single bits of Style and Options have properties of their own. Ignoring italic still leaves
  // the RTF code bit as a difference, so both must be in the set.
  EXPECT_FALSE(a.IsEqual(b, WLFontProp(wlfiItalic)));
  EXPECT_TRUE(a.IsEqual(b, WLFontProp(wlfiItalic) | WLFontProp(wlfiRTFCode)));
  b.Unicode = true;
  EXPECT_FALSE(a.SameCoreProperties(b, true));
}

// The map is indexed by loaded style number and holds sheet numbers. The loaded reference 1 is
// looked up as map[1]: 4 matches the existing reference and 3 does not, while a missing or
// negative entry cannot be judged yet and does not prevent a match.
TEST(StyleEquality, MappedComparesOwnNextStyleThroughTheMap) {
  TFontInfo loaded, existing;
  loaded.NextStyleNo = 1;
  existing.NextStyleNo = 4;
  EXPECT_TRUE(loaded.SameCorePropertiesMapped(existing, {0}));       // 1 not yet placed
  EXPECT_TRUE(loaded.SameCorePropertiesMapped(existing, {0, -1}));   // placed nowhere yet
  EXPECT_TRUE(loaded.SameCorePropertiesMapped(existing, {0, 4}));
  EXPECT_FALSE(loaded.SameCorePropertiesMapped(existing, {0, 3}));
  // The mapped number is used for comparing only; neither style may be left changed.
  EXPECT_EQ(loaded.NextStyleNo, 1);
  EXPECT_EQ(existing.NextStyleNo, 4);
}

TEST(StyleFind, BaseStyleFirstThenAscending) {
  TWLStyle sheet;
  TFontInfo probe;
  probe.Assign(sheet.TextStyles[0]);
  sheet.TextStyles.Add().Assign(probe);  // 6, equal to 0
  EXPECT_EQ(sheet.TextStyles.FindEqualStyle(6, probe, wlAllFontInfoProperties), 6);
  // Base style 2 does not match, so the search runs from the start of the table and meets 0 before
  // 6.
  EXPECT_EQ(sheet.TextStyles.FindEqualStyle(2, probe, wlAllFontInfoProperties), 0);
  // Only bold asked for: the first bold style after the base.
  probe.Style = fsBold;
  EXPECT_EQ(sheet.TextStyles.FindEqualStyle(0, probe, WLFontProp(wlfiBold)), 1);
  // Style 2 is bold itself and wins over style 1, although 1 has the lower index.
  EXPECT_EQ(sheet.TextStyles.FindEqualStyle(2, probe, WLFontProp(wlfiBold)), 2);
  probe.Size = 99;
  EXPECT_EQ(sheet.TextStyles.FindEqualStyle(0, probe, wlAllFontInfoProperties), -1);
  // A base outside the table is passed over and the ascending search still runs. The size of 99
  // does not matter, since only bold is asked for.
  EXPECT_EQ(sheet.TextStyles.FindEqualStyle(100, probe, WLFontProp(wlfiBold)), 1);
}

TEST(StyleFind, StyleForCharset) {
  TWLStyle sheet;
  EXPECT_EQ(sheet.TextStyles.FindStyleForCharset(1, 1), 1);
  EXPECT_EQ(sheet.TextStyles.FindStyleForCharset(1, 204), -1);
  TFontInfo& unicodeCyr = sheet.TextStyles.Add();  // 6: Unicode, not usable
  unicodeCyr.Assign(sheet.TextStyles[1]);
  unicodeCyr.Charset = 204;
  unicodeCyr.Unicode = true;
  TFontInfo& cyr = sheet.TextStyles.Add();  // 7
  cyr.Assign(sheet.TextStyles[1]);
  cyr.Charset = 204;
  // Style 6 has the right charset too, but it is Unicode and therefore skipped.
  EXPECT_EQ(sheet.TextStyles.FindStyleForCharset(1, 204), 7);
  EXPECT_EQ(sheet.TextStyles.FindStyleForCharset(0, 204), -1);  // differs in more than charset
  EXPECT_EQ(sheet.TextStyles.FindStyleForCharset(7, 204), 7);
}

TEST(StyleCopy, MaskedPropertiesCopyOnlyTheirBits) {
  TFontInfo target, source;
  FillFont(source);
  source.Style = fsBold | fsItalic;
  source.Options = wlteoHTMLCode | wlteoRTFCode;
  source.NextStyleNo = 3;
  // The source also has italic, the RTF code option, another font and another size. None of these
  // is in the mask, so the target keeps its own values for them.
  target.CopyMaskedProperties(source, WLFontProp(wlfiBold) | WLFontProp(wlfiHTMLCode) | WLFontProp(wlfiNextStyleNo));
  EXPECT_EQ(target.Style, fsBold);
  EXPECT_EQ(target.Options, wlteoHTMLCode);
  EXPECT_EQ(target.NextStyleNo, 3);
  EXPECT_EQ(target.Size, 10);
  EXPECT_EQ(target.FontName, "Arial");

  TParaInfo p, q;
  q.Border.VisibleBorders.Left = false;
  q.Border.VisibleBorders.Top = false;
  q.Options = wlpaoNoWrap | wlpaoKeepWithNext;
  q.Tabs.Add(40);
  // Each border side is masked separately: Left is hidden in the source too, but stays visible in
  // the target. Tabs are copied as a whole list.
  p.CopyMaskedProperties(q, WLParaProp(wlpiBorder_Vis_Top) | WLParaProp(wlpiKeepWithNext) | WLParaProp(wlpiTabs));
  EXPECT_TRUE(p.Border.VisibleBorders.Left);
  EXPECT_FALSE(p.Border.VisibleBorders.Top);
  EXPECT_EQ(p.Options, wlpaoKeepWithNext);
  EXPECT_EQ(p.Tabs.Count(), 1);
}

TEST(StyleCopy, SurfaceFonts) {
  TFontInfo style;
  FillFont(style);
  TWLFont font;
  font.PixelsPerInch = 144;
  style.AssignToFont(font);
  EXPECT_EQ(font.Name, "Times New Roman");
  // 12 points at 144 pixels per inch are 12 * 144 / 72 = 24 pixels, stored as a negative height.
  // Reading the font back must give 12 points again.
  EXPECT_EQ(font.Height, -24);
  EXPECT_EQ(font.Style, fsBold);
  EXPECT_EQ(font.Color, clRed);
  TFontInfo back;
  back.AssignFont(font);
  EXPECT_TRUE(back.SameCoreProperties(style, false));
}

TEST(StyleEquality, ParagraphStyles) {
  TParaInfo a, b;
  EXPECT_TRUE(a.SameCoreProperties(b, false));
  b.Tabs.Add(50, wltaRight, ".");
  EXPECT_FALSE(a.SameCoreProperties(b, false));
  EXPECT_FALSE(a.IsEqual(b, 0));
  EXPECT_TRUE(a.IsEqual(b, WLParaProp(wlpiTabs)));
  // Tab stops are compared by content, so an equal stop added separately makes the styles equal
  // again.
  a.Tabs.Add(50, wltaRight, ".");
  EXPECT_TRUE(a.SameCoreProperties(b, false));
  b.Border.BorderOffsets.Bottom = 3;
  b.Options = wlpaoReadOnly;
  EXPECT_FALSE(a.SameCoreProperties(b, false));
  EXPECT_FALSE(a.IsEqual(b, WLParaProp(wlpiBorder_BO_Bottom)));
  EXPECT_TRUE(a.IsEqual(b, WLParaProp(wlpiBorder_BO_Bottom) | WLParaProp(wlpiReadOnly)));
  // Undoes the border and option changes, leaving DefStyleNo as the only difference. For paragraph
  // styles it counts as a reference, which the second argument can leave out.
  b.Border = a.Border;
  b.Options = 0;
  b.DefStyleNo = 2;
  EXPECT_TRUE(a.SameCoreProperties(b, true));
  EXPECT_FALSE(a.SameCoreProperties(b, false));
  EXPECT_TRUE(a.IsEqual(b, WLParaProp(wlpiDefStyleNo)));
  b.DefStyleNo = -1;
  b.ModifiedProperties2 = 1;  // compared whatever the ignore set says
  EXPECT_FALSE(a.IsEqual(b, wlAllParaInfoProperties));

  TWLStyle sheet;
  TParaInfo centered;
  centered.Alignment = wlaCenter;
  EXPECT_EQ(sheet.ParaStyles.FindEqualStyle(0, centered, wlAllParaInfoProperties), 1);
  // Only the left indent is asked for, so base style 0 matches despite its different alignment.
  EXPECT_EQ(sheet.ParaStyles.FindEqualStyle(0, centered, WLParaProp(wlpiLeftIndent)), 0);
}

// With a line width of 3 and a gap of 2, double gives 3 + 2 + 3 = 8 and triple 3 * 3 + 2 * 2 = 13.
// The thick styles give 11, which is one line of 3, a gap of 2 and a line of 6.
TEST(StyleBorders, TotalBorderWidth) {
  struct { TWLBorderStyle Style; int Expected; } cases[] = {
      {wlbNone, 0}, {wlbSingle, 3}, {wlbDouble, 8}, {wlbTriple, 13}, {wlbThickInside, 11}, {wlbThickOutside, 11}};
  for (const auto& c : cases) {
    TWLBorder b;
    b.Width = 3;
    b.InternalWidth = 2;
    b.Style = c.Style;
    EXPECT_EQ(b.TotalBorderWidth(), c.Expected) << int(c.Style);
  }
}

TEST(StyleTabs, SortedListOperations) {
  TWLTabInfos tabs;
  tabs.Add(100);
  tabs.Add(20, wltaRight);
  tabs.Add(60, wltaCenter, "-");
  ASSERT_EQ(tabs.Count(), 3);
  EXPECT_EQ(tabs[0].Position, 20);
  EXPECT_EQ(tabs[2].Position, 100);
  EXPECT_EQ(tabs.Find(60), 1);
  EXPECT_EQ(tabs.Find(61), -1);
  // Moving the stop from 20 to 200 puts it behind 60 and 100. The call returns its new index, and
  // indices held from before the move may now name other stops.
  EXPECT_EQ(tabs.SetPosition(0, 200), 2);  // re-sorted at once
  EXPECT_EQ(tabs[0].Position, 60);
  EXPECT_EQ(tabs[2].Align, wltaRight);

  TWLTabInfos other;
  other.Add(60, wltaCenter, "-");
  other.Add(100, wltaRight);  // differs in alignment
  TWLTabInfos kept;
  kept.AddFrom(tabs);
  // A stop survives only if the other list has the same one: 100 differs in alignment and 200 is
  // missing there, which leaves 60.
  kept.IntersectWith(other);
  ASSERT_EQ(kept.Count(), 1);
  EXPECT_EQ(kept[0].Position, 60);

  tabs.AddFrom(other);  // overwrites 60 and 100
  ASSERT_EQ(tabs.Count(), 3);
  EXPECT_EQ(tabs[1].Align, wltaRight);
  // The list holds positions, not indices.
  tabs.DeleteList({60, 200});
  ASSERT_EQ(tabs.Count(), 1);
  EXPECT_EQ(tabs[0].Position, 100);
}

}  // namespace
