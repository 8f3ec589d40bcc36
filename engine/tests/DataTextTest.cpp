#include <gtest/gtest.h>

#include "DataTestUtil.h"
#include "platform/WLGraphicClasses.h"

TEST(DataText, MultilineTextSplitsLinesPagesAndTabs) {
  struct Case {
    std::string text;
    int first;
    std::string want;
  };
  const Case cases[] = {
      {"a\r\nb\n\nc", 0, "0/0//a\n0/1//b\n0/1/\n0/1//c\n"},
      {"a\rb\n\rc", 0, "0/0//a\n0/1//b\n0/1//c\n"},  // CR, and LF CR as one line end
      {"a\fb", 0, "0/0//a\n0/1/P/b\n"},
      {"a\r\n\fb", 0, "0/0//a\n0/1/P/b\n"},           // a form feed at a paragraph start marks it
      {"x\ty", 0, "0/0//x\n-12/0/C\n0/0/C/y\n"},
      {"\tz", 0, "-12/0/\n0/0/C/z\n"},
      {"", 0, "0/0/\n"},
      {"a\r\n", 0, "0/0//a\n0/1/\n"},
  };
  for (const Case& c : cases) {
    TWLStandaloneData d;
    d.AppendMultilineText(c.text, 0, c.first, 1);
    EXPECT_EQ(DumpItems(d), c.want) << c.text;
  }
  // The first line may continue the current paragraph.
  TWLStandaloneData d;
  d.AppendText("start", 0, 0);
  d.AppendMultilineText("more\r\nnext", 2, -1, 1);
  EXPECT_EQ(DumpItems(d), "0/0//start\n2/0/C/more\n2/1//next\n");
  // With SpacesInTab a tab becomes spaces.
  TWLStandaloneData s;
  s.Style->SpacesInTab = 3;
  s.AppendMultilineText("a\tb", 0, 0, 0);
  EXPECT_EQ(DumpItems(s), "0/0//a   b\n");
}

TEST(DataText, Utf16VariantKnowsParagraphAndLineSeparators) {
  TWLStandaloneData d;
  d.Style->TextStyles[0].Unicode = true;
  d.AppendMultilineTextW(u"a\u2029b\u2028c\vd", 0, 0, 0);
  EXPECT_EQ(DumpItems(d), "0/0/U/a\n0/0/U/b\n0/0/LU/c\n0/0/LU/d\n");
}

// UTF-16 text is scanned a few units at a time: a line end, separator or tab is found at every
// position of such a group, and units that only look like one in a byte (U+0D0D, U+800A, U+2128,
// U+FFFF) stay text.
TEST(DataText, Utf16LineEndsAreFoundAtEveryPosition) {
  const std::u16string filler = u"\u0D0D\u800A\u2128\uFFFFabcdefgh";
  const struct {
    char16_t unit;
    const char* flags;  // of the second line's item
  } ends[] = {{u'\r', "U"}, {u'\n', "U"}, {0x2029, "U"}, {0x2028, "LU"}, {u'\v', "LU"}};
  for (size_t k = 0; k < 10; ++k)
    for (const auto& e : ends) {
      TWLStandaloneData d;
      d.Style->TextStyles[0].Unicode = true;
      const std::u16string first = filler.substr(0, k);
      d.AppendMultilineTextW(first + e.unit + u"z" + filler, 0, 0, 0);
      ASSERT_EQ(d.ItemCount(), 2) << k << " " << int(e.unit);
      EXPECT_EQ(d.GetItemTextUnicode(0), first) << k << " " << int(e.unit);
      EXPECT_EQ(d.GetItemTextUnicode(1), u"z" + filler) << k << " " << int(e.unit);
      EXPECT_EQ(DumpItems(d).substr(DumpItems(d).find('\n') + 1, 4 + std::string(e.flags).size()),
                std::string("0/0/") + e.flags);
    }
}

TEST(DataText, ImportTextUnicode) {
  TWLStandaloneData d;
  std::string bytes = "\xFF\xFE" + U16(u"one\r\ntwo");
  ASSERT_TRUE(d.ImportTextUnicode(bytes, 0, 0, false));
  EXPECT_EQ(DumpItems(d), "0/0//one\n0/0//two\n");  // 8-bit style: converted
  // Odd length fails and adds nothing.
  TWLStandaloneData odd;
  EXPECT_FALSE(odd.ImportTextUnicode(std::string("a\0b", 3), 0, 0, false));
  EXPECT_EQ(odd.ItemCount(), 0);
  // Big-endian text with its mark.
  TWLStandaloneData be;
  ASSERT_TRUE(be.ImportTextUnicode(std::string("\xFE\xFF\0h\0i", 6), 0, 0, true));
  EXPECT_EQ(DumpItems(be), "0/0//hi\n");
  // One paragraph: further lines are line breaks.
  TWLStandaloneData one;
  ASSERT_TRUE(one.ImportText("a\nb\nc", 0, 1, true));
  EXPECT_EQ(DumpItems(one), "0/1//a\n0/1/L/b\n0/1/L/c\n");
}

TEST(DataText, ExportWritesLineEndsBetweenLines) {
  RegisterStandardGraphicClasses();
  TWLStandaloneData d;
  d.AppendText("one", 0, 0);
  d.AddPicture("pic", std::make_unique<TBitmap>(), -1, wlvaBaseline);  // writes nothing
  d.AppendText("two", 0, -1);
  d.AddTab(0, -1);
  d.AppendText("three", 0, 0);
  std::string out;
  ASSERT_TRUE(d.ExportText(out, nullptr, 80, false, false));
  EXPECT_EQ(out, "onetwo\t\r\nthree");
  out.clear();
  ASSERT_TRUE(d.ExportText(out, nullptr, 80, true, true));
  EXPECT_EQ(out, "\xFF\xFE" + U16(u"onetwo\t\r\nthree"));
  // A selection is cut to its characters.
  TWLItemRange r{0, 2, 4, 3};
  out.clear();
  ASSERT_TRUE(d.ExportText(out, &r, 80, false, false));
  EXPECT_EQ(out, "netwo\t\r\nth");
}

TEST(DataText, ExportConvertsBetweenEncodings) {
  TWLStandaloneData d;
  d.Style->TextStyles[1].Unicode = true;
  d.AppendTextW(u"\u00e9\u20ac", 1, 0);
  d.AppendText("\xE9", 0, 0);
  std::string ansi, wide;
  ASSERT_TRUE(d.ExportText(ansi, nullptr, 0, false, false));
  EXPECT_EQ(ansi, "\xE9\x80\r\n\xE9");
  ASSERT_TRUE(d.ExportText(wide, nullptr, 0, true, false));
  EXPECT_EQ(wide, U16(u"\u00e9\u20ac\r\n\u00e9"));
}
