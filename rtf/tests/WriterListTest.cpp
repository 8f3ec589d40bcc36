/*
 * Checks the RTF that WriteRTF produces for list styles and markers: the list table, the override
 * table and the paragraphs that refer to them. A fixture builds a style sheet with a bullet list
 * and a two-level numbered list and replaces the random source, so that list ids can be compared
 * literally. Its tests adjust the sheet where needed, create the document from it, add items and
 * search the output for exact fragments. A separate test goes through the list types with levels
 * left mostly at their defaults. Lengths come out in twips, 15 for each unit set in the style.
 */
#include <gtest/gtest.h>

#include "engine/WLListNumbering.h"
#include "rtf/tests/RtfTestUtil.h"
#include "rtf/tests/WriterTestUtil.h"

namespace {

// SetUp makes Sheet, and each test then creates D from it. AddMarker dereferences D, so it can't
// be called before that.
class RTFWriterLists : public ::testing::Test {
protected:
  void SetUp() override {
    Values = {7, 7, 8, 8, 9, 9, 10, 11};
    // The lambda reads Values and Next at each draw, so a test can still replace Values after
    // SetUp. Values must not be empty, because its size is the divisor.
    SetWLRandomSource([this] { return Values[Next++ % Values.size()]; });
    Sheet = MinimalSheet();
    TWLListInfo& bullets = Sheet->ListStyles.Add();
    TWLListLevel& b = bullets.Levels.Add();
    b.FormatString = "\xB7";
    b.Font.Name = "Symbol";
    b.Font.Charset = 2;
    b.LeftIndent = 24;
    b.FirstIndent = 0;
    // Expected as \fi-270: the marker starts at 6 and the text at 24, and (6 - 24) * 15 = -270.
    b.MarkerIndent = 6;
    TWLListInfo& numbers = Sheet->ListStyles.Add();
    TWLListLevel& n0 = numbers.Levels.Add();
    n0.ListType = wllstDecimal;
    n0.FormatString = "%0:s.";
    n0.LeftIndent = 24;
    // The tab after the marker falls at LeftIndent + FirstIndent: (24 + 12) * 15 gives the \tx540
    // expected below.
    n0.FirstIndent = 12;
    n0.StartFrom = 3;
    n0.Options = wlloLegalStyleNumbering;  // no level reset
    n0.MarkerAlignment = wlmaRight;
    TWLListLevel& n1 = numbers.Levels.Add();
    n1.ListType = wllstLowerAlpha;
    // Level 0's number, a dot, this level's number, a parenthesis and one percent sign, since %%
    // stands for a single one. The first sub-item shows 3.a)%.
    n1.FormatString = "%0:s.%1:s)%%";
    n1.LeftIndent = 48;
    n1.Font.Style = fsBold;
    n1.Font.Color = clRed;
  }
  // The installed lambda points to this fixture, which is destroyed after its test. Left in place,
  // it would make a later draw read freed memory.
  void TearDown() override { SetWLRandomSource(nullptr); }
  // The marker opens the paragraph, and the text joins it through paragraph number -1. The item's
  // constructor takes start before reset, the reverse of the order here.
  void AddMarker(int list, int level, const char* text, bool reset = false, int start = 1) {
    D->AddItem("", std::make_unique<TWLMarkerItemInfo>(list, level, start, reset));
    D->AppendText(text, 0, -1);
  }
  std::vector<uint32_t> Values;
  size_t Next = 0;
  std::shared_ptr<TWLStyle> Sheet;
  std::unique_ptr<TWLStandaloneData> D;
};

TEST_F(RTFWriterLists, ListTableLevelsAndIds) {
  D = std::make_unique<TWLStandaloneData>(Sheet);
  AddMarker(1, 0, "one");
  AddMarker(1, 1, "sub");
  AddMarker(1, 0, "restart", true, 5);
  AddMarker(0, 0, "bullet");
  // The list defines two levels, so level 12 takes the format of the last one and is written as
  // \ilvl8.
  AddMarker(1, 12, "deep");
  std::string rtf = WriteRTF(*D);
  size_t lt = rtf.find("{\\*\\listtable");
  size_t ot = rtf.find("{\\*\\listoverridetable");
  ASSERT_NE(lt, std::string::npos);
  ASSERT_NE(ot, std::string::npos);
  // Cut out so that the counts below see nothing of the overrides or the body. This relies on the
  // list table coming first.
  std::string lists = rtf.substr(lt, ot - lt);
  // One level for the single-level style, nine for the other (the last repeated).
  EXPECT_EQ(CountOf(lists, "{\\listlevel"), 10u);
  EXPECT_EQ(CountOf(lists, "\\listsimple1"), 1u);
  // The source starts with 7, 7, 8, 8, yet the four ids come out as 6, 7, 8 and 9, all different.
  EXPECT_NE(lists.find("{\\list\\listtemplateid6\\listsimple1\r\n"
                       "{\\listlevel\\levelnfc23\\leveljc0\\li360\\fi-270\\jclisttab\\tx360"
                       "{\\leveltext\\'01\\'b7;}{\\levelnumbers;}\\f1\\fs16}\\listid7}"),
            std::string::npos)
      << lists;
  // \'02 is the length of the level text: the placeholder \'00 and the dot. \levelnumbers gives
  // the placeholder's position, counted from 1.
  EXPECT_NE(lists.find("{\\list\\listtemplateid8\r\n"
                       "{\\listlevel\\levelnfc0\\leveljc2\\li360\\fi-360\\jclisttab\\tx540\\levelstartat3\\levellegal1"
                       "\\levelnorestart1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\f0\\fs16}"),
            std::string::npos)
      << lists;
  // Five characters, with the placeholders at positions 1 and 3. The tab is (48 + 10) * 15 = 870,
  // where 10 is the default FirstIndent, as this level sets none.
  const std::string second =
      "{\\listlevel\\levelnfc4\\leveljc0\\li720\\fi-720\\jclisttab\\tx870\\levelstartat1"
      "{\\leveltext\\'05\\'00.\\'01)%;}{\\levelnumbers\\'01\\'03;}\\f0\\b\\fs16\\cf6}";
  // The second level of the style fills levels 1 to 8: itself and seven copies.
  EXPECT_EQ(CountOf(lists, second), 8u) << lists;
  EXPECT_NE(lists.find("\\listid9}"), std::string::npos);
  // Overrides: one per list, then one per restarting marker.
  EXPECT_NE(rtf.find("{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}"
                     "{\\listoverride\\listid9\\listoverridecount0\\ls2}"
                     "{\\listoverride\\listid9\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat5}\\ls3}}"),
            std::string::npos)
      << rtf;
  // Body: markers with their texts and override numbers; \ilvl at most 8.
  std::string body = BodyOf(rtf);
  EXPECT_NE(body.find("\\pard\\li360\\fi-360\\jclisttab\\tx540\\ql"), std::string::npos) << body;
  // The number is 3 from the level's StartFrom. The start value 1 passed by AddMarker has no
  // effect without reset.
  EXPECT_NE(body.find("{\\listtext\\pard\\plain\\f0\\fs16 3.\\tab}\\ls2\\ilvl0 \\plain \\f0\\fs20 one"), std::string::npos)
      << body;
  EXPECT_NE(body.find("{\\listtext\\pard\\plain\\f0\\b\\fs16\\cf6 3.a)%\\tab}\\ls2\\ilvl1 \\plain \\f0\\fs20 sub"), std::string::npos) << body;
  EXPECT_NE(body.find("5.\\tab}\\ls3\\ilvl0 \\plain \\f0\\fs20 restart"), std::string::npos);
  EXPECT_NE(body.find("{\\listtext\\pard\\plain\\f1\\fs16 \\'b7\\tab}\\ls1\\ilvl0 \\plain \\f0\\fs20 bullet"), std::string::npos);
  // The 5 carries over from the restarted level 0, but the marker refers to \ls2 again: \ls3
  // belongs to the restarting marker alone.
  EXPECT_NE(body.find("5.a)%\\tab}\\ls2\\ilvl8 \\plain \\f0\\fs20 deep"), std::string::npos);
  // The reader finds the same tables.
  TWLRTFReader r;
  EXPECT_EQ(r.ParseBytes(rtf), 0);
  ASSERT_EQ(r.ListTable().size(), 2u);
  EXPECT_EQ(r.ListTable()[0].Levels.size(), 1u);
  EXPECT_EQ(r.ListTable()[1].Levels.size(), 9u);
  ASSERT_EQ(r.ListOverrideTable().size(), 3u);
  EXPECT_EQ(r.ListOverrideTable()[2].Number, 3);
  // ListIndex counts from 0, so \ls3 leads to the numbered list, the second in the table.
  EXPECT_EQ(r.ListOverrideTable()[2].ListIndex, 1);
}

TEST_F(RTFWriterLists, IdsStayUniqueWhateverTheSource) {
  // Each draw now gives 42, so the writer itself has to keep the ids apart: they become 41, 42, 43
  // and 44.
  Values = {42};  // a source that never changes
  D = std::make_unique<TWLStandaloneData>(Sheet);
  AddMarker(0, 0, "a");
  std::string rtf = WriteRTF(*D);
  EXPECT_NE(rtf.find("\\listtemplateid41"), std::string::npos);
  EXPECT_NE(rtf.find("\\listid42}"), std::string::npos);
  EXPECT_NE(rtf.find("\\listtemplateid43"), std::string::npos);
  EXPECT_NE(rtf.find("\\listid44}"), std::string::npos);
}

TEST_F(RTFWriterLists, NoListTablesWithoutListStyles) {
  Sheet->ListStyles.Clear();
  D = std::make_unique<TWLStandaloneData>(Sheet);
  D->AppendText("a", 0, 0);
  EXPECT_EQ(WriteRTF(*D).find("listtable"), std::string::npos);
}

TEST_F(RTFWriterLists, ListParagraphEdges) {
  // Tab stops up to the list's own tab are not written a second time.
  Sheet->ParaStyles[0].Tabs.Add(30);
  // The list's own tab is at 540 twips. The stops at 30 and 36 become 450 and 540 and are dropped,
  // while 48 becomes 720 and stays.
  Sheet->ParaStyles[0].Tabs.Add(36);
  Sheet->ParaStyles[0].Tabs.Add(48);
  Sheet->ListStyles[1].Levels[0].ListType = wllstUpperRoman;
  D = std::make_unique<TWLStandaloneData>(Sheet);
  AddMarker(1, 0, "one", true, 5);
  AddMarker(1, 0, "");
  std::string rtf = WriteRTF(*D);
  std::string body = BodyOf(rtf);
  EXPECT_NE(body.find("\\jclisttab\\tx540\\tx720\\ql"), std::string::npos) << body;
  // Upper Roman numbering restarts like the other numbered kinds.
  EXPECT_NE(rtf.find("{\\lfolevel\\listoverridestartat\\levelstartat5}"), std::string::npos) << rtf;
  // An empty list paragraph at the end is still ended.
  EXPECT_EQ(body.substr(body.size() - 11), "\\fs20 \\par}") << body;
}

TEST_F(RTFWriterLists, UnicodeBulletAndParagraphAfterList) {
  TWLListLevel& u = Sheet->ListStyles[0].Levels[0];
  u.ListType = wllstUnicodeBullet;
  // This kind takes its text from FormatStringW. FormatString still holds the \xB7 from SetUp and
  // is not used.
  u.FormatStringW = u"\u25CF";
  u.Font.Name = "Arial";
  u.Font.Charset = 0;
  D = std::make_unique<TWLStandaloneData>(Sheet);
  AddMarker(0, 0, "a");
  D->AppendText("plain", 0, 0);
  std::string rtf = WriteRTF(*D);
  // U+25CF is 9679 in decimal. The ? is the substitute for readers without Unicode, and the length
  // \'01 doesn't count it.
  EXPECT_NE(rtf.find("{\\leveltext\\'01\\u9679 ?;}"), std::string::npos) << rtf;
  std::string body = BodyOf(rtf);
  EXPECT_NE(body.find("\\f1\\fs16 \\u9679 ?\\tab}\\ls1\\ilvl0 "), std::string::npos) << body;
  // The paragraph after the list gets \pard again (its \ls must end), after \plain.
  EXPECT_NE(body.find("a\r\n\\par \\pard\\fi0\\li0"), std::string::npos) << body;
}

}  // namespace

namespace {

TEST(RTFWriterListKinds, NumberFormatAndLevelTextByKind) {
  struct TCase {
    TWLListType Type;
    // Compared directly after {\listlevel. The final backslash of the short entries ends the
    // number, so that \levelnfc2 can't match \levelnfc23.
    const char* Words;
  } cases[] = {{wllstDecimal, "\\levelnfc0\\leveljc0\\li0\\fi0\\jclisttab\\tx150\\levelstartat2{\\leveltext\\'01\\'00;}"
                              "{\\levelnumbers\\'01;}\\f0\\fs16}"},
               {wllstLowerAlpha, "\\levelnfc4\\"},
               {wllstUpperAlpha, "\\levelnfc3\\"},
               {wllstLowerRoman, "\\levelnfc2\\"},
               {wllstUpperRoman, "\\levelnfc1\\"},
               {wllstImageListCounter, "\\levelnfc0\\leveljc0\\li0\\fi0\\jclisttab\\tx150\\levelstartat2"
                                       "{\\leveltext\\'01\\'00;}{\\levelnumbers\\'01;}}"},
               {wllstPicture, "\\levelnfc23\\leveljc0\\li0\\fi0\\jclisttab\\tx150{\\leveltext\\'00;}{\\levelnumbers;}}"},
               {wllstImageList, "\\levelnfc23\\leveljc0\\li0\\fi0\\jclisttab\\tx150{\\leveltext\\'00;}{\\levelnumbers;}}"}};
  for (const TCase& c : cases) {
    auto s = MinimalSheet();
    TWLListLevel& l = s->ListStyles.Add().Levels.Add();
    l.ListType = c.Type;
    // Numbered kinds turn %s into a placeholder for the level's own number. The two picture kinds
    // write an empty level text and no start value.
    l.FormatString = "%s";
    l.StartFrom = 2;
    TWLStandaloneData d(s);
    // No marker uses the list: its table is written from the style sheet alone.
    d.AppendText("a", 0, 0);
    std::string rtf = WriteRTF(d);
    EXPECT_NE(rtf.find(std::string("{\\listlevel") + c.Words), std::string::npos) << int(c.Type) << "\n" << rtf;
  }
  // The level text holds at most 255 characters; level 8 is the last a placeholder can name.
  auto t = MinimalSheet();
  TWLListLevel& longText = t->ListStyles.Add().Levels.Add();
  longText.ListType = wllstDecimal;
  longText.FormatString = std::string(300, 'x');
  TWLListLevel& ninth = t->ListStyles.Add().Levels.Add();
  ninth.ListType = wllstDecimal;
  // Placeholders count from 0, so %8:s names the ninth level and becomes \'08, even though this
  // style defines one level.
  ninth.FormatString = "%8:s";
  TWLStandaloneData e(t);
  e.AppendText("a", 0, 0);
  std::string lists = WriteRTF(e);
  EXPECT_NE(lists.find("{\\leveltext\\'ff" + std::string(255, 'x') + ";}"), std::string::npos) << lists;
  EXPECT_NE(lists.find("{\\leveltext\\'01\\'08;}{\\levelnumbers\\'01;}"), std::string::npos) << lists;
  // Centred markers.
  auto s = MinimalSheet();
  s->ListStyles.Add().Levels.Add().MarkerAlignment = wlmaCenter;
  TWLStandaloneData d(s);
  d.AppendText("a", 0, 0);
  EXPECT_NE(WriteRTF(d).find("\\levelnfc23\\leveljc1\\"), std::string::npos);
}

}  // namespace
