// The RTF import: paragraph styles by mode, list markers from the list table and from \pn.
#include <gtest/gtest.h>

#include "rtf/tests/ImportTestUtil.h"

namespace {

// Lengths are in twips, 15 to a pixel at 96 per inch: \li720 gives 48, \fi-360 gives -24 and
// \brdrw30 gives 2. The same properties are read twice to show that the second paragraph reuses
// the style added for the first.
TEST(RtfImportParagraphs, AddIfNeededConvertsEveryProperty) {
  TImport t;
  t.AddIfNeeded();
  const std::string para =
      "\\pard\\qc\\li720\\ri360\\fi-360\\sb120\\sa240\\sl360\\slmult1\\keep\\keepn"
      "\\brdrb\\brdrs\\brdrw30\\brsp40\\tqr\\tldot\\tx1440\\tx2160 ";
  ASSERT_EQ(t.Read("{\\rtf1 " + para + "a\\par " + para + "b\\par\\pard c}"), 0);
  ASSERT_EQ(Items(t.Doc), "|a|b|c");
  int s = t.Doc.GetItem(0)->ParaNo;
  EXPECT_EQ(s, 1);
  EXPECT_EQ(t.Doc.GetItem(1)->ParaNo, 1);  // the same paragraph again: the same style
  EXPECT_EQ(t.Doc.GetItem(2)->ParaNo, 0);  // plain: style 0 is equal
  ASSERT_EQ(t.Sheet->ParaStyles.Count(), 2);
  const TParaInfo& p = t.Sheet->ParaStyles[s];
  EXPECT_EQ(p.Alignment, wlaCenter);
  EXPECT_EQ(p.LeftIndent, 48);
  EXPECT_EQ(p.RightIndent, 24);
  EXPECT_EQ(p.FirstIndent, -24);
  EXPECT_EQ(p.SpaceBefore, 8);
  EXPECT_EQ(p.SpaceAfter, 16);
  EXPECT_EQ(p.LineSpacingType, wllsPercent);
  // With \slmult1 the value counts 240ths of a line: 360 / 240 is 150 percent.
  EXPECT_EQ(p.LineSpacing, 150);
  EXPECT_EQ(p.Options, wlpaoKeepLinesTogether | wlpaoKeepWithNext);
  EXPECT_EQ(p.Border.Style, wlbSingle);
  EXPECT_EQ(p.Border.Width, 2);
  // \brdrb asks for the bottom side alone, which is the last of the four flags.
  EXPECT_EQ(p.Border.VisibleBorders, (TWLBooleanRect{false, false, false, true}));
  EXPECT_EQ(p.Border.BorderOffsets.Bottom, 3);  // 40 twips, rounded
  ASSERT_EQ(p.Tabs.Count(), 2);
  // \tqr and \tldot apply to the next \tx and are then used up, so the stop at 96 is right-aligned
  // with dots and the one at 144 is back to left.
  EXPECT_EQ(p.Tabs[0].Position, 96);
  EXPECT_EQ(p.Tabs[0].Align, wltaRight);
  EXPECT_EQ(p.Tabs[0].Leader, ".");
  EXPECT_EQ(p.Tabs[1].Position, 144);
  EXPECT_EQ(p.Tabs[1].Align, wltaLeft);
  EXPECT_FALSE(p.Standard);
}

TEST(RtfImportParagraphs, LengthsFollowTheProgramsResolution) {
  TImport t;
  t.AddIfNeeded();
  // At 120 pixels per inch a pixel is 12 twips, so \li1440 becomes 120 and not the 96 of the
  // default resolution.
  t.Props.PixelsPerInch = 120;
  ASSERT_EQ(t.Read("{\\rtf1\\pard\\li1440\\fi-12\\sb6 a}"), 0);
  const TParaInfo& p = t.Sheet->ParaStyles[t.Doc.GetItem(0)->ParaNo];
  EXPECT_EQ(p.LeftIndent, 120);
  EXPECT_EQ(p.FirstIndent, -1);  // -1 exactly
  EXPECT_EQ(p.SpaceBefore, 0);   // 0.5: half to even
  TImport u;
  u.AddIfNeeded();
  ASSERT_EQ(u.Read("{\\rtf1\\pard\\li36\\sb12 a}"), 0);  // 2.4 and 0.8 pixels at 96
  EXPECT_EQ(u.Sheet->ParaStyles[u.Doc.GetItem(0)->ParaNo].LeftIndent, 2);
  EXPECT_EQ(u.Sheet->ParaStyles[u.Doc.GetItem(0)->ParaNo].SpaceBefore, 1);
}

// With \slmult1 the sign is ignored and the value is divided by 240: 480 gives 200, and 250 gives
// 104.17, rounded to 104. With \slmult0 the value is a height and not a multiple, so the
// percentage stays at 100.
TEST(RtfImportParagraphs, LineSpacing) {
  struct TCase {
    const char* Rtf;
    int Percent;
  } cases[] = {{"\\sl480\\slmult1", 200}, {"\\sl-480\\slmult1", 200}, {"\\sl250\\slmult1", 104},
               {"\\sl0", 100},            {"\\sl-480\\slmult0", 100}, {"\\sl480\\slmult0", 100}};
  for (const TCase& c : cases) {
    TImport t;
    t.AddIfNeeded();
    ASSERT_EQ(t.Read(std::string("{\\rtf1\\pard") + c.Rtf + " a}"), 0);
    EXPECT_EQ(t.Sheet->ParaStyles[t.Doc.GetItem(0)->ParaNo].LineSpacing, c.Percent) << c.Rtf;
  }
}

// \li700 is about 47 pixels, which no style has exactly. It takes the style indented by 48 rather
// than the plain one, and the sheet must still hold its three styles afterwards.
TEST(RtfImportParagraphs, UseClosestPicksTheNearestExistingStyle) {
  auto sheet = SmallSheet();
  sheet->ParaStyles.Add().Alignment = wlaCenter;
  TParaInfo& indented = sheet->ParaStyles.Add();
  indented.LeftIndent = 48;
  TImport t(sheet);
  ASSERT_EQ(t.Read("{\\rtf1\\pard\\qc a\\par\\pard\\li700 b\\par\\pard c}"), 0);
  EXPECT_EQ(t.Doc.GetItem(0)->ParaNo, 1);
  EXPECT_EQ(t.Doc.GetItem(1)->ParaNo, 2);
  EXPECT_EQ(t.Doc.GetItem(2)->ParaNo, 0);
  EXPECT_EQ(sheet->ParaStyles.Count(), 3);
}

// ---- lists -------------------------------------------------------------------------------------

const char* kListTable =
    "{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
    "{\\*\\listtable"
    "{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1\\fi-360\\li720\\tx720\\f1"
    "{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}}\\listid10}"
    "{\\list\\listtemplateid2{\\listlevel\\levelnfc0\\leveljc0\\levelstartat3\\fi-360\\li720\\fs20"
    "{\\leveltext\\'03\\'00.%;}{\\levelnumbers\\'01;}}"
    "{\\listlevel\\levelnfc4\\leveljc2\\levelstartat1\\levelnorestart\\levellegal\\levelfollow2\\fi-360\\li1440"
    "{\\leveltext\\'03\\'00.\\'01;}{\\levelnumbers\\'01\\'03;}}\\listid20}}"
    "{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount0\\ls1}"
    "{\\listoverride\\listid20\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat7}\\ls2}}";

// In kListTable \ls1 leads to a bullet list of one level and \ls2 to a numbered list of two
// levels, whose override starts the first level at 7. The styles are added in the order in which
// the text uses them.
TEST(RtfImportLists, ListTableLevelsBecomeListStyles) {
  TImport t;
  t.AddIfNeeded();
  ASSERT_EQ(t.Read(std::string("{\\rtf1") + kListTable +
                   "\\pard\\ls1\\fi-360\\li720\\fs28 one\\par\\pard\\ls2 two\\par\\pard\\ls2\\ilvl1 three\\par"
                   "\\pard\\ls2\\ilvl12 deep\\par\\pard plain}"),
            0);
  // <m:list.level> stands for a marker, which is an item of its own before its text. \ilvl12 is
  // cut to 8, the last of RTF's nine levels, though the list defines only two.
  ASSERT_EQ(Items(t.Doc), "|<m:0.0>one|<m:1.0>two|<m:1.1>three|<m:1.8>deep|plain");
  ASSERT_EQ(t.Sheet->ListStyles.Count(), 2);
  const TWLListInfo& bullets = t.Sheet->ListStyles[0];
  ASSERT_EQ(bullets.Levels.Count(), 1);
  const TWLListLevel& b = bullets.Levels[0];
  EXPECT_EQ(b.ListType, wllstBullet);  // U+F0B7 in Symbol is its byte B7
  EXPECT_EQ(b.FormatString, "\xB7");
  EXPECT_EQ(b.Font.Name, "Symbol");
  EXPECT_EQ(b.Font.Charset, kWLSymbolCharset);
  EXPECT_EQ(b.Font.Size, 14);  // no size given: the size of the first marked text
  // The text stands at \li720, 48 pixels, and the marker at 720 - 360 = 360 twips, 24 pixels.
  EXPECT_EQ(b.LeftIndent, 48);
  EXPECT_EQ(b.MarkerIndent, 24);
  EXPECT_EQ(b.FirstIndent, 0);
  EXPECT_FALSE(bullets.Standard);

  const TWLListInfo& numbers = t.Sheet->ListStyles[1];
  ASSERT_EQ(numbers.Levels.Count(), 2);
  EXPECT_EQ(numbers.Levels[0].ListType, wllstDecimal);
  EXPECT_EQ(numbers.Levels[0].FormatString, "%s.%%");  // a literal "%" stays literal
  EXPECT_EQ(numbers.Levels[0].StartFrom, 3);
  EXPECT_EQ(numbers.Levels[0].Font.Size, 10);
  EXPECT_EQ(numbers.Levels[0].Options, wlloContinuous | wlloLevelReset);
  // Followed by a tab with no stop named: the text starts at the left indent. Followed by
  // nothing: right after the marker.
  EXPECT_EQ(numbers.Levels[0].FirstIndent, 0);
  EXPECT_EQ(numbers.Levels[1].FirstIndent, -96);
  EXPECT_EQ(numbers.Levels[1].ListType, wllstLowerAlpha);
  // In \leveltext the bytes 00 and 01 are places for the numbers of the first and second level;
  // they become %s and %1:s here.
  EXPECT_EQ(numbers.Levels[1].FormatString, "%s.%1:s");
  EXPECT_EQ(numbers.Levels[1].MarkerAlignment, wlmaRight);
  // \levelnorestart takes wlloLevelReset away and \levellegal adds wlloLegalStyleNumbering;
  // compare the options of level 0 above.
  EXPECT_EQ(numbers.Levels[1].Options, wlloContinuous | wlloLegalStyleNumbering);

  // The cast is unchecked, so i must be the index of a marker. Markers and texts alternate here: 2
  // belongs to "two" and 4 to "three".
  auto marker = [&](int i) { return static_cast<const TWLMarkerItemInfo*>(t.Doc.GetItem(i)); };
  // The style keeps the list's own start of 3; the override's 7 is held by the marker, so other
  // paragraphs can share the style.
  EXPECT_EQ(marker(2)->StartFrom, 7);  // the override's start
  EXPECT_TRUE(marker(2)->Reset);
  EXPECT_FALSE(marker(4)->Reset);  // no override level 1
  EXPECT_EQ(marker(2)->MarkerText, "7.%");
  // The first level still stands at 7, and the second starts at 1, which is "a" in lower-case
  // letters.
  EXPECT_EQ(marker(4)->MarkerText, "7.a");
}

TEST(RtfImportLists, UnicodeAndSymbolBullets) {
  struct TCase {
    const char* Font;
    const char* LevelText;
    TWLListType Type;
    const char* Format;
    std::u16string FormatW;
  } cases[] = {
      {"Arial", "\\'01\\u9679 ?", wllstUnicodeBullet, "?", u"\u25CF"},
      {"Wingdings", "\\'01\\u-3929 ?", wllstBullet, "\xA7", u""},         // U+F0A7
      {"Wingdings", "\\'01\\u-4064 ?", wllstUnicodeBullet, "?", u"\uF020"},  // below F021
      {"Symbol", "\\'01\\u-3935 ?", wllstBullet, "\xA1", u""},              // U+F0A1
      {"Symbol", "\\'01\\u-3936 ?", wllstUnicodeBullet, "?", u"\uF0A0"},   // below F0A1
      {"Symbol", "\\'01\\'b7", wllstBullet, "\xB7", u""},                   // 8-bit text only
  };
  for (const TCase& c : cases) {
    TImport t;
    t.AddIfNeeded();
    ASSERT_EQ(t.Read(std::string("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 ") + c.Font +
                     ";}}{\\*\\listtable{\\list{\\listlevel\\levelnfc23\\f1{\\leveltext" + c.LevelText +
                     ";}}\\listid5}}{\\*\\listoverridetable{\\listoverride\\listid5\\ls1}}\\pard\\ls1 a}"),
              0)
        << c.LevelText;
    ASSERT_EQ(t.Sheet->ListStyles.Count(), 1) << c.LevelText;
    const TWLListLevel& lv = t.Sheet->ListStyles[0].Levels[0];
    EXPECT_EQ(lv.ListType, c.Type) << c.LevelText;
    // For Unicode bullets the character is checked through FormatStringW below.
    if (c.Type == wllstBullet) {
      EXPECT_EQ(lv.FormatString, c.Format) << c.LevelText;
    }
    EXPECT_EQ(lv.FormatStringW, c.FormatW) << c.LevelText;
    EXPECT_EQ(lv.Font.Name, c.Font);
  }
}

TEST(RtfImportLists, MarkersInTableCellsGetTheirTexts) {
  TImport t;
  t.AddIfNeeded();
  ASSERT_EQ(t.Read(std::string("{\\rtf1") + kListTable +
                   "\\pard\\ls1 bullet\\par"
                   "\\trowd\\cellx2000\\pard\\intbl\\ls2 one\\par\\pard\\intbl\\ls2 two\\cell\\row"
                   "\\pard\\ls2 after\\par}"),
            0);
  // Marker and text, the table, then marker and text again: that makes the table item 2. The cell
  // is a document of its own, with items counted from 0.
  ASSERT_EQ(t.Doc.ItemCount(), 5);
  EXPECT_EQ(static_cast<const TWLMarkerItemInfo*>(t.Doc.GetItem(0))->MarkerText, "\xB7");
  const TCustomWLItemInfo* table = t.Doc.GetItem(2);
  ASSERT_EQ(table->GetSubDocumentCount(), 1);
  const TCustomWLData& cell = *table->GetSubDocument(0);
  ASSERT_EQ(Items(cell), "|<m:1.0>one|<m:1.0>two");
  // The override starts the list at 7 once; the next paragraph counts on.
  EXPECT_EQ(static_cast<const TWLMarkerItemInfo*>(cell.GetItem(0))->MarkerText, "7.%");
  EXPECT_EQ(static_cast<const TWLMarkerItemInfo*>(cell.GetItem(2))->MarkerText, "8.%");
}

TEST(RtfImportLists, ASecondImportTakesTheSameListStyles) {
  TImport t;
  t.AddIfNeeded();
  const std::string rtf = std::string("{\\rtf1") + kListTable + "\\pard\\ls1 a\\par\\pard\\ls2 b\\par}";
  ASSERT_EQ(t.Read(rtf), 0);
  ASSERT_EQ(t.Read(rtf), 0);
  // The lists of the second import equal those already in the sheet and are matched to them;
  // otherwise there would be four.
  EXPECT_EQ(t.Sheet->ListStyles.Count(), 2);
  // The second import continues the last paragraph, so its first paragraph has no marker.
  EXPECT_EQ(Items(t.Doc), "|<m:0.0>a|<m:1.0>ba|<m:1.0>b");
}

// The paragraph style mode decides this, as text styles are set to wlrsAddIfNeeded in both rounds.
// Neither the list table nor \pn may then leave a marker or a list style.
TEST(RtfImportLists, OnlyAddIfNeededMakesMarkers) {
  for (TWLReaderStyleMode mode : {wlrsUseClosest, wlrsUseSpecified}) {
    TImport t;
    t.Props.TextStyleMode = wlrsAddIfNeeded;
    t.Props.ParaStyleMode = mode;
    ASSERT_EQ(t.Read(std::string("{\\rtf1") + kListTable + "\\pard\\ls1 a\\par{\\pntext x}\\pard{\\*\\pn\\pnlvlblt"
                                                           "{\\pntxtb x}}b}"),
              0);
    // The "x" of \pntext is the number written out for readers without list support, so it must
    // not turn up as text.
    EXPECT_EQ(Items(t.Doc), "|a|b");
    EXPECT_EQ(t.Sheet->ListStyles.Count(), 0);
  }
}

// \pn carries no list id, so paragraphs belong together by having equal properties and following
// each other. The three numbered ones share a list style, and the bullet gets a second one.
TEST(RtfImportLists, OldStyleParagraphNumbers) {
  TImport t;
  t.AddIfNeeded();
  const std::string num = "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360\\pnhang{\\pntxta .}}";
  ASSERT_EQ(t.Read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\fs20"
                   "\\pard" + num + "\\fi-360\\li720 one\\par\\pard" + num + "\\fi-360\\li720 two\\par"
                   "\\pard plain\\par\\pard" + num + "\\fi-360\\li720 three\\par"
                   "\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}\\li720 bullet\\par}"),
            0);
  ASSERT_EQ(Items(t.Doc), "|<m:0.0>one|<m:0.0>two|plain|<m:0.0>three|<m:1.0>bullet");
  auto marker = [&](int i) { return static_cast<const TWLMarkerItemInfo*>(t.Doc.GetItem(i)); };
  EXPECT_TRUE(marker(0)->Reset);
  EXPECT_FALSE(marker(2)->Reset);
  // "three" uses the same style as "one" and "two", so it is Reset that makes it count from 1
  // again.
  EXPECT_TRUE(marker(5)->Reset);  // the plain paragraph between ended the first group
  EXPECT_EQ(marker(0)->MarkerText, "1.");
  EXPECT_EQ(marker(2)->MarkerText, "2.");
  EXPECT_EQ(marker(5)->MarkerText, "1.");
  ASSERT_EQ(t.Sheet->ListStyles.Count(), 2);
  const TWLListLevel& n = t.Sheet->ListStyles[0].Levels[0];
  EXPECT_EQ(n.ListType, wllstDecimal);
  EXPECT_EQ(n.FormatString, "%s.");
  // As with the list table, \li720 gives the 48 and \fi-360 puts the marker 24 pixels before it.
  EXPECT_EQ(n.LeftIndent, 48);
  EXPECT_EQ(n.FirstIndent, 0);   // hanging: max(spacing 0, -24 + 24)
  EXPECT_EQ(n.MarkerIndent, 24);
  // \pn names no size, so the marker takes the paragraph's \fs20, which is 10 points.
  EXPECT_EQ(n.Font.Size, 10);
  const TWLListLevel& b = t.Sheet->ListStyles[1].Levels[0];
  EXPECT_EQ(b.ListType, wllstBullet);
  EXPECT_EQ(b.FormatString, "\xB7");
  EXPECT_EQ(b.Font.Name, "Symbol");
  EXPECT_EQ(b.FirstIndent, 0);
  // This paragraph has no \fi, so the marker stands at the left indent itself, 720 twips or 48
  // pixels.
  EXPECT_EQ(b.MarkerIndent, 48);
}

}  // namespace
