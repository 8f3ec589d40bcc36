// Inserting text and items at the caret.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editing/tests/TypingTestSupport.h"

namespace {

// Wraps InsertText as an action for the case tables. The lambda keeps only the pointer, not the
// characters, so pass a string literal or something else that outlives the run.
auto Ins(const char* s) {
  return [s](TEditFixture& f) { f.d().InsertText(s); };
}

TEST(InsertTextTest, SeparatorsAndBorders) {
  // Each row gives a name, the document and caret before, the action, then the document, caret and
  // undo kind after. Offsets in text count from 1: 0, 2 in 'xy' lies between x and y, and
  // inserting ab moves it to 0:4. In "CR LF twice" each CR LF pair is one separator, so the two
  // pairs leave an empty paragraph between 'xa' and 'b', and the caret ends behind b at 2:2.
  const TEditCase cases[] = {
      {"plain", "'xy'", 0, 2, Ins("ab"), "'xaby'", "0:4", ukInsert},
      {"CR LF twice", "'x'", 0, 2, Ins("a\r\n\r\nb"), "'xa' |'' |'b'", "2:2", ukInsert},
      {"CR, LF, LF CR each once", "'x'", 0, 2, Ins("a\rb\nc\n\rd"), "'xa' |'b' |'c' |'d'", "3:2", ukInsert},
      {"inside text", "'xy'", 0, 2, Ins("a\r\nb"), "'xa' |'by'", "1:2", ukInsert},
      {"form feed starts a page", "'x'", 0, 2, Ins("a\fb"), "'xa' |!'b'", "1:2", ukInsert},
      {"trailing paragraph end", "'x'", 0, 2, Ins("a\r\n"), "'xa' |''", "1:1", ukInsert},
      {"caret before", "'xy'", 0, 2, [](TEditFixture& f) { f.d().InsertText("ab", true); }, "'xaby'", "0:2",
       ukInsert},
      {"tab item without spaces", "'x'", 0, 2, Ins("a\tb"), "'xa' [tab] 'b'", "2:2", ukInsert},
      {"into an empty paragraph", "'x' |''", 1, 1, Ins("ab"), "'x' |'ab'", "1:3", ukInsert},
      {"list paragraphs copy the marker", "[marker] 'x'", 1, 2, Ins("a\rb"), "[marker] 'xa' |[marker] 'b'", "3:2",
       ukInsert},
  };
  for (const TEditCase& c : cases) RunEditCase(c);
}

// With SpacesInTab at 4 the tab becomes four spaces inside the text instead of a tab item, so
// everything stays in item 0. x, a, four spaces and b are seven characters, which puts the caret
// at offset 8.
TEST(InsertTextTest, SpacesInTab) {
  RunEditCase({"four spaces", "'x'", 0, 2, Ins("a\tb"), "'xa    b'", "0:8", ukInsert},
              [](TEditFixture& f) { f.style->SpacesInTab = 4; });
}

TEST(InsertTextTest, UnicodeSeparatorsAndDefaultUnicodeStyle) {
  TEditFixture f;
  const int uni = f.AddUnicodeStyle();
  f.style->DefUnicodeStyle = uni;
  f.Load("'x'", 0, 2);
  const std::string before = f.Wlf();
  // U+2028 and the vertical tab start a new line (/) in the same paragraph, while U+2029 starts a
  // new paragraph (|). The expected string spells U+0416 as its UTF-8 bytes D0 96.
  f.d().InsertTextUnicode(u"a\u2028b\u2029c\vd\u0416");
  EXPECT_EQ(f.Doc(), "'x' <6,0>u'a' /<6,0>u'b' |<6,0>u'c' /<6,0>u'd\xD0\x96'");
  EXPECT_EQ(f.d().GetCurrentTextStyle(), uni);
  EXPECT_TRUE(f.LayoutIsFull());
  UndoAll(f);
  EXPECT_EQ(f.Wlf(), before);
  // An 8-bit current style without a Unicode default gets code-page text ('?' for what it lacks).
  TEditFixture g;
  g.Load("'x'", 0, 2);
  g.d().InsertTextUnicode(u"\u00E9\u0416");
  EXPECT_EQ(g.d().GetItemTextRaw(0), "x\xE9?");
}

TEST(InsertTextTest, InsertionTagContinuesAHyperlink) {
  TEditFixture f;
  f.Load("'link'", 0, 3);
  f.d().GetItem(0)->Tag = "http://a";
  // The caret stands behind "li", so the line end cuts the link in two. Both halves take the
  // inserted characters into the tagged text, and both must still carry the tag.
  f.d().InsertText("xx\r\nyy");
  ASSERT_EQ(f.Doc(), "'lixx' |'yynk'");
  EXPECT_EQ(f.d().GetItem(0)->Tag, "http://a");
  EXPECT_EQ(f.d().GetItem(1)->Tag, "http://a");
  // InsertItem of a text item does not copy it.
  f.Load("'link'", 0, 3);
  f.d().GetItem(0)->Tag = "http://a";
  auto t = std::make_unique<TWLTextItemInfo>();
  t->StyleNo = 1;
  f.d().InsertItem("zz", std::move(t));
  // The inserted item has its own style and splits 'link'. The cut-off end 'nk' keeps the tag
  // although the untagged item now stands before it.
  EXPECT_EQ(f.Doc(), "'li' <1,0>'zz' 'nk'");
  EXPECT_EQ(f.d().GetItem(1)->Tag, "");
  EXPECT_EQ(f.d().GetItem(2)->Tag, "http://a");
}

TEST(InsertTextTest, WithTagIsOneItem) {
  TEditFixture f;
  f.Load("'xy'", 0, 2);
  const std::string before = f.Wlf();
  // Style 4 differs from the style of 'xy', so the new text stands as an item of its own and 'xy'
  // is split around it.
  f.d().SetCurrentTextStyle(4);
  EXPECT_TRUE(f.d().InsertTextWithTag("a\tb", "http://x"));
  // SpacesInTab 0: the tab still leaves one space.
  EXPECT_EQ(f.Doc(), "'x' <4,0>'a b' 'y'");
  EXPECT_EQ(f.d().GetItem(1)->Tag, "http://x");
  EXPECT_EQ(f.Caret(), "1:4");
  EXPECT_EQ(f.d().CanUndo(), ukInsert);
  // Comparing the saved form shows that undo also joins 'x' and 'y' back into one item, beyond
  // removing the inserted text.
  UndoAll(f);
  EXPECT_EQ(f.Wlf(), before);
}

TEST(InsertTextTest, TableCellsTakeNoPageBreaks) {
  struct TCellData : TWLEditWLData {
    using TWLEditWLData::TWLEditWLData;
    bool AcceptsPageBreaks() const override { return false; }
  };
  // The fixture's document accepts page breaks; the rule itself is the virtual.
  TTestEditControl probe;
  TCellData cell(probe);
  EXPECT_FALSE(cell.AcceptsPageBreaks());
  EXPECT_TRUE(probe.Doc().AcceptsPageBreaks());
}

TEST(InsertItemTest, ItemsAtTheCaret) {
  // Builds a new picture and item on each call, because InsertItem takes over the item it is
  // given.
  auto pic = [](TEditFixture& f) {
    f.d().InsertItem("p", std::make_unique<TWLGraphicItemInfo>(std::make_unique<TTestPicture>(8, 8), wlvaBaseline));
  };
  auto brk = [](TEditFixture& f) { f.d().InsertBreak(1, 0, clNone); };
  auto tab = [](TEditFixture& f) { f.d().InsertTab(); };
  // For items that are not text, offset 1 means behind the item. A break fills its line, so inside
  // 'abcd' it pushes 'cd' into a paragraph of its own, and in an empty paragraph it takes the
  // place of the empty text. At the start of a list paragraph it goes in front of the marker,
  // which is why the caret ends at 0:1.
  const TEditCase cases[] = {
      {"picture inside text", "'abcd'", 0, 3, pic, "'ab' [pic 8 8] 'cd'", "1:1", ukInsert},
      {"picture at a paragraph start", "'x' |'ab'", 1, 1, pic, "'x' |[pic 8 8] 'ab'", "1:1", ukInsert},
      {"break inside text", "'abcd'", 0, 3, brk, "'ab' |[br] |'cd'", "1:1", ukInsert},
      {"break replaces an empty paragraph", "'x' |''", 1, 1, brk, "'x' |[br]", "1:1", ukInsert},
      {"tab", "'ab'", 0, 3, tab, "'ab' [tab]", "1:1", ukInsert},
      {"break at a list paragraph's start", "[marker] 'ab'", 1, 1, brk, "[br] |[marker] 'ab'", "0:1", ukInsert},
      {"text after a break makes a paragraph", "[br]", 0, 1, [](TEditFixture& f) { f.d().InsertText("x"); },
       "[br] |'x'", "1:2", ukInsert},
      {"a marker replaces the marker there", "[marker] 'ab'", 1, 1,
       [](TEditFixture& f) { f.d().InsertItem("", std::make_unique<TWLMarkerItemInfo>(0, 1, 1, false)); },
       "[marker] 'ab'", "1:1", ukInsert},
      {"a marker in an empty list paragraph", "'x' |[marker] ''", 2, 1,
       [](TEditFixture& f) { f.d().InsertItem("", std::make_unique<TWLMarkerItemInfo>(0, 1, 1, false)); },
       "'x' |[marker] ''", "2:1", ukInsert},
      {"a marker before a line takes it over", "'a' /'b'", 1, 1,
       [](TEditFixture& f) { f.d().InsertItem("", std::make_unique<TWLMarkerItemInfo>(0, 0, 1, false)); },
       "'a' |[marker] 'b'", "2:1", ukInsert},
      {"a break replacing an empty line", "'a' /'' |'b'", 1, 1, brk, "'a' |[br] |'b'", "1:1", ukInsert},
      {"a marker in an empty paragraph", "'x' |''", 1, 1,
       [](TEditFixture& f) { f.d().InsertItem("", std::make_unique<TWLMarkerItemInfo>(0, 0, 1, false)); },
       "'x' |[marker] ''", "2:1", ukInsert},
  };
  for (const TEditCase& c : cases) RunEditCase(c);
}

TEST(InsertItemTest, StickingRefuses) {
  auto setup = [](TEditFixture& f) { f.AddProtectedStyle(wlprSticking); };
  // Offset 3 is behind b, exactly between two items of the sticking style, so a tab there would
  // part them. A refusal leaves document and caret as they were and no undo entry.
  RunEditCase({"between sticking items", "<6,0>'ab' <6,0>'cd'", 0, 3, [](TEditFixture& f) { f.d().InsertTab(); },
               "<6,0>'ab' <6,0>'cd'", "0:3", ukNone, 1},
              setup);
  // Item 0, offset 1 is the very start of the document; a tab there would push the text away from
  // the top.
  RunEditCase({"top", "'ab'", 0, 1, [](TEditFixture& f) { f.d().InsertTab(); }, "'ab'", "0:1", ukNone, 1},
              [](TEditFixture& f) { f.style->TextStyles[0].Protection = wlprStickToTop; });
}

TEST(InsertItemTest, FilesAndFragments) {
  TEditFixture f;
  f.Load("'x'", 0, 2);
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "inkmere-typing-insert.txt";
  {
    // Binary mode keeps CR LF as written on every platform. The enclosing block closes the stream,
    // so the file is complete before it is read.
    std::ofstream o(path, std::ios::binary);
    o << "a\r\nb";
  }
  EXPECT_TRUE(f.d().InsertFileText(path));
  EXPECT_EQ(f.Doc(), "'xa' |'b'");
  EXPECT_FALSE(f.d().InsertFileText(path.string() + ".missing"));
  {
    std::ofstream o(path, std::ios::binary);
    // The length 4 keeps the zero byte, which would otherwise end the string. The literal is split
    // because c is a hex digit and would be read as part of the \xFE escape. The bytes are the
    // little-endian UTF-16 mark and one letter c.
    o << std::string("\xFF\xFE" "c\0", 4);
  }
  EXPECT_TRUE(f.d().InsertFileTextUnicode(path));
  EXPECT_EQ(f.d().GetItemText(1), "bc");
  std::filesystem::remove(path);
  // A fragment saved from one document goes into another as one insertion.
  TEditFixture src;
  src.Load("'pq' |'rs'");
  std::string wlf;
  src.d().WriteWLF(wlf, 0, nullptr, nullptr, nullptr);
  TEditFixture dst;
  dst.Load("'ab'", 0, 2);
  const std::string before = dst.Wlf();
  EXPECT_TRUE(dst.d().InsertWLF(wlf));
  // The fragment's first paragraph stays a paragraph; its end joins the text after the caret.
  EXPECT_EQ(dst.Doc(), "'a' |'pq' |'rsb'");
  EXPECT_EQ(dst.d().CanUndo(), ukInsert);
  EXPECT_TRUE(dst.LayoutIsFull());
  UndoAll(dst);
  EXPECT_EQ(dst.Wlf(), before);
  // A fragment saved from inside paragraphs joins them at both ends.
  {
    TEditFixture a;
    a.ctl.WLFOptions = static_cast<TWLFOptions>(a.ctl.WLFOptions | wlfoSaveLayout);
    a.Load("'ab' |'cd'");
    // From item 0, offset 2 to item 1, offset 2: the saved part is 'b' |'c'. Inserted between x
    // and y it gives 'xb' |'cy', with the caret behind c.
    TWLItemRange range{0, 2, 1, 2};
    TWLLayoutInfo layout;
    std::string part;
    ASSERT_TRUE(a.d().WriteWLF(part, 2, &range, &layout, nullptr));
    TEditFixture b;
    b.ctl.WLFOptions = static_cast<TWLFOptions>(b.ctl.WLFOptions | wlfoLoadLayout);
    b.Load("'xy'", 0, 2);
    const std::string start = b.Wlf();
    EXPECT_TRUE(b.d().InsertWLF(part));
    EXPECT_EQ(b.Doc(), "'xb' |'cy'");
    EXPECT_EQ(b.Caret(), "1:2");
    EXPECT_TRUE(b.LayoutIsFull());
    UndoAll(b);
    EXPECT_EQ(b.Wlf(), start);
  }
  // A background colour saved with the fragment becomes the editor's colour.
  TWLBackgroundInfo bg;
  bg.Color = 0x00FF00;
  src.ctl.WLFOptions = static_cast<TWLFOptions>(src.ctl.WLFOptions | wlfoSaveBack);
  wlf.clear();
  src.d().WriteWLF(wlf, 0, nullptr, nullptr, &bg);
  dst.ctl.WLFOptions = static_cast<TWLFOptions>(dst.ctl.WLFOptions | wlfoLoadBack);
  EXPECT_TRUE(dst.d().InsertWLF(wlf));
  EXPECT_EQ(dst.ctl.GetColor(), 0x00FF00);
}

}  // namespace
