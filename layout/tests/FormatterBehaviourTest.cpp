// Formatter rules that are clearer as checks than as whole dumps: line spacing, queries,
// hyperlink ids, the format call's guards, scaling and measuring.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "layout/WLDisplayText.h"
#include "layout/WLLineBreak.h"
#include "layout/WLLayoutDump.h"
#include "layout/WLTextFit.h"
#include "layout/tests/LayoutTestSupport.h"
#include "platform/fixed/WLFixedCanvas.h"

namespace {

class Formatter : public ::testing::Test {
protected:
  std::shared_ptr<TWLStyle> Style = std::make_shared<TWLStyle>();
  TWLFixedCanvas Canvas;
  TWLLayoutDumpData Doc{Style, &Canvas};
  TWLDrawLineInfo DI(int i) const { return Doc.DrawItemList.Get(i); }
};

TEST_F(Formatter, LineSpacingTruncatesTowardZero) {
  struct Case {
    TWLLineSpacingType Type;
    int Value;
    int Extra;
  };
  // The line's text is 13 pixels high.
  const Case cases[] = {{wllsPercent, 100, 0},     {wllsPercent, 200, 13}, {wllsPercent, 150, 6},
                        {wllsPercent, 50, -6},     {wllsPercent, 49, 0},   {wllsSpaceBetween, 4, 4},
                        {wllsSpaceBetween, -1, 0},
                        // from a file: no overflow
                        {wllsPercent, 2000000000, 259999987}};
  for (const Case& c : cases) {
    Doc.Clear();
    Style->CreateDefaultParaStyles();
    TParaInfo& p = AddPara(*Style);
    p.LineSpacingType = c.Type;
    p.LineSpacing = c.Value;
    Doc.AppendText("hello world", 0, 2);
    Doc.Format(60);
    ASSERT_EQ(Doc.DrawItemList.Count(), 2);
    EXPECT_EQ(DI(0).SpacingBelow, c.Extra) << c.Value;
    EXPECT_EQ(DI(1).SpacingBelow, c.Extra) << c.Value;
    EXPECT_EQ(DI(1).Top, 18 + c.Extra) << c.Value;
    EXPECT_EQ(Doc.DocumentHeight, 36 + 2 * c.Extra) << c.Value;
  }
}

TEST_F(Formatter, QueriesOverDrawItems) {
  // Lines: "hello" | "world" | "again" (tops 5, 18, 31); the wrap spaces are in no piece.
  Doc.AppendText("hello world again", 0, 0);
  Doc.Format(60);
  ASSERT_EQ(Doc.DrawItemList.Count(), 3);
  EXPECT_EQ(Doc.FindDrawItemAtY(0, wlfdFirstBelow), 0);
  EXPECT_EQ(Doc.FindDrawItemAtY(18, wlfdFirstBelow), 1);
  EXPECT_EQ(Doc.FindDrawItemAtY(19, wlfdFirstBelow), 2);
  EXPECT_EQ(Doc.FindDrawItemAtY(100, wlfdFirstBelow), 3);
  EXPECT_EQ(Doc.FindDrawItemAtY(100, wlfdLastIfBeyond), 2);
  EXPECT_EQ(Doc.FindDrawItemAtY(31, wlfdPreviousLine), 0);
  EXPECT_EQ(Doc.FindDrawItemAtY(100, wlfdPreviousLine), 1);
  EXPECT_EQ(Doc.FindDrawItemAtY(30, wlfdPreviousLine), 0);
  EXPECT_EQ(Doc.FindDrawItemAtY(18, wlfdPreviousLine), 0);
  int first, last;
  Doc.GetLineBounds(1, first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1);

  struct Pos {
    int ItemOffset, DrawItem, Position;
  };
  // "hello world again": offsets 6 (before the first space) and 7 (before "w").
  const Pos positions[] = {{1, 0, 1}, {6, 0, 6}, {7, 1, 1}, {12, 1, 6}, {13, 2, 1}, {18, 2, 6}, {40, 2, 28}};
  for (const Pos& p : positions) {
    int d, pos;
    Doc.ItemPosToDrawPos(0, p.ItemOffset, d, pos);
    EXPECT_EQ(d, p.DrawItem) << p.ItemOffset;
    EXPECT_EQ(pos, p.Position) << p.ItemOffset;
  }
  int item, offset;
  Doc.DrawPosToItemPos(1, 3, item, offset);
  EXPECT_EQ(item, 0);
  EXPECT_EQ(offset, 9);
}

TEST_F(Formatter, HyperlinksTakeIdsAndHotAreas) {
  Doc.AppendText("see ", 0, 0);
  Doc.AppendText("the link here", 4, -1);  // wraps into two pieces
  Doc.AppendText("", 4, -1);               // empty hyperlink
  Doc.AppendText("x", 5, -1);
  Doc.Format(100);
  EXPECT_EQ(Doc.GetItem(1)->JumpID, 0);
  EXPECT_EQ(Doc.GetItem(2)->JumpID, -3);
  EXPECT_EQ(Doc.GetItem(3)->JumpID, 1);
  EXPECT_EQ(Doc.NextJumpId, 2);
  ASSERT_EQ(Doc.JumpList.size(), 3u);
  for (const TWLJumpInfo& j : Doc.JumpList) {
    const TWLDrawLineInfo& d = DI(j.DrawItemIndex);
    EXPECT_EQ(j.Left, d.Left);
    EXPECT_EQ(j.Top, d.Top);
    EXPECT_EQ(j.Width, d.Width);
    EXPECT_EQ(j.WLData, &Doc);
  }
  EXPECT_EQ(Doc.JumpList[0].Id, 0);
  EXPECT_EQ(Doc.JumpList[1].Id, 0);
  EXPECT_EQ(Doc.JumpList[2].Id, 1);
  EXPECT_EQ(Doc.JumpList[0].Cursor, crWLJump);
  // Without hypertext there are none.
  Doc.DocumentFlags &= static_cast<TWLDocumentFlags>(~dfHypertext);
  Doc.Format(100);
  EXPECT_TRUE(Doc.JumpList.empty());
}

// A host whose vertical scroll bar appears once the document is taller than the client, and
// which counts what the formatter asks of it.
class TScrollingHost : public TWLLayoutDumpData {
public:
  using TWLLayoutDumpData::TWLLayoutDumpData;
  int Height = 40;
  int ScrollAreaCalls = 0;
  int Formatted = 0;
  int GetClientHeight() const override { return Height; }
  void SetScrollArea(int, int H, bool) override {
    ++ScrollAreaCalls;
    ClientWidth = H > Height ? 90 : 100;
  }
  void ItemsFormatted(int, int) override { ++Formatted; }
};

TEST(FormatterGuards, ScrollBarRerunsOnceAtTheNewWidth) {
  auto style = std::make_shared<TWLStyle>();
  TWLFixedCanvas canvas;
  TScrollingHost doc(style, &canvas);
  doc.AppendText("one two three four five six seven eight nine ten", 0, 0);
  doc.ClientWidth = 100;
  doc.FormatDocument(false, true, false, false, nullptr, false);
  EXPECT_EQ(doc.ScrollAreaCalls, 2);
  EXPECT_EQ(doc.DocumentWidth, 80);
  // The layout is the one at the narrower width.
  for (int i = 0; i < doc.DrawItemList.Count(); ++i) EXPECT_LE(doc.DrawItemList[i]->Right(), 85);
  EXPECT_FALSE(doc.IsFormatting());
}

TEST(FormatterGuards, ResizeWithSameWidthsKeepsTheLayout) {
  auto style = std::make_shared<TWLStyle>();
  TWLFixedCanvas canvas;
  TScrollingHost doc(style, &canvas);
  doc.Height = 1000;
  doc.AppendText("hello world", 0, 0);
  doc.ClientWidth = 100;
  doc.FormatDocument(false, true, false, false, nullptr, false);
  // A marked draw item shows whether the layout was kept or made anew (addresses can be reused).
  TWLDrawLineInfo marked = doc.DrawItemList.Get(0);
  marked.Left = -999;
  doc.DrawItemList.Set(0, marked);
  doc.Height = 500;  // only the height changed
  doc.FormatDocument(true, false, false, false, nullptr, false);
  EXPECT_EQ(doc.DrawItemList[0]->Left, -999);
  doc.FormatDocument(true, true, false, false, nullptr, false);  // forced
  EXPECT_NE(doc.DrawItemList[0]->Left, -999);
}

TEST(FormatterGuards, ResizeKeepsTheSelectionByItemPosition) {
  auto style = std::make_shared<TWLStyle>();
  TWLFixedCanvas canvas;
  TWLLayoutDumpData doc(style, &canvas);
  doc.AppendText("hello world again", 0, 0);
  doc.ClientWidth = 200;
  doc.FormatDocument(false, true, false, false, nullptr, false);
  doc.AnchorDrawItem = 0;
  doc.AnchorOffset = 8;  // before "r" of "world"
  doc.FocusDrawItem = 0;
  doc.FocusOffset = 14;  // before "a" of "again"... offset 14 is "ga"
  doc.ClientWidth = 60;
  doc.FormatDocument(true, false, false, false, nullptr, true);
  EXPECT_EQ(doc.AnchorDrawItem, 1);
  EXPECT_EQ(doc.AnchorOffset, 2);
  EXPECT_EQ(doc.FocusDrawItem, 2);
  EXPECT_EQ(doc.FocusOffset, 2);
}

TEST(FormatterGuards, AppendOnlyLaysOutTheNewItems) {
  auto style = std::make_shared<TWLStyle>();
  TWLFixedCanvas canvas;
  TWLLayoutDumpData doc(style, &canvas);
  AddPara(*style).SpaceAfter = 4;
  doc.AppendText("first paragraph", 0, 2);
  doc.Format(100);
  doc.AppendText("second one", 0, 2);
  doc.AppendText("third", 0, 0);
  doc.FormatDocument(false, false, false, true, nullptr, false);
  const std::string appended = WLLayoutDump(doc);
  EXPECT_EQ(doc.LastFormattedItemNo, 2);
  doc.Format(100);
  EXPECT_EQ(appended, WLLayoutDump(doc));
}

// A document whose paragraphs read right to left unless their style says otherwise, and whose
// origin the test moves.
class TRightToLeftHost : public TWLLayoutDumpData {
public:
  using TWLLayoutDumpData::TWLLayoutDumpData;
  TWLBiDiMode DocBiDi = wlbdUnspecified;
  int OriginY = 0;
  TWLBiDiMode GetDocBiDiMode() const override { return DocBiDi; }
  void GetOrigin(int& X, int& Y) const override {
    X = 0;
    Y = OriginY;
  }
};

TEST(FormatterBiDi, DocumentReadingOrderActsAsTheParagraphs) {
  // Tab stops, alignment and reordering follow the document's reading order exactly as they
  // follow a paragraph's own.
  auto build = [](TWLStyle& s, TCustomWLData& d, TWLBiDiMode own) {
    AddTextStyle(s).Unicode = true;
    TParaInfo& p = AddPara(s);
    p.BiDiMode = own;
    p.RightIndent = 20;
    p.Alignment = wlaJustify;
    p.Tabs.Add(100, wltaLeft);
    d.AppendTextW(u"ab", 6, 2);
    d.AddTab(0, -1);
    d.AppendTextW(u"\u05D0\u05D1 cd", 6, -1);
  };
  auto ownStyle = std::make_shared<TWLStyle>(), docStyle = std::make_shared<TWLStyle>();
  TWLFixedCanvas canvas;
  TRightToLeftHost own(ownStyle, &canvas), byDoc(docStyle, &canvas);
  build(*ownStyle, own, wlbdRightToLeft);
  build(*docStyle, byDoc, wlbdUnspecified);
  byDoc.DocBiDi = wlbdRightToLeft;
  EXPECT_EQ(FormatAndDumpLayout(byDoc, 300), FormatAndDumpLayout(own, 300));
}

TEST(FormatterGuards, ResizeWithoutLayoutStillMovesHotAreasWithTheOrigin) {
  auto style = std::make_shared<TWLStyle>();
  TWLFixedCanvas canvas;
  TRightToLeftHost doc(style, &canvas);
  doc.AppendText("link", 4, 0);
  doc.Format(100);
  ASSERT_EQ(doc.JumpList.size(), 1u);
  doc.OriginY = 40;  // e.g. a centred document in a taller control
  doc.FormatDocument(true, false, false, false, nullptr, true);
  EXPECT_EQ(doc.JumpList[0].Top, doc.DrawItemList[0]->Top + 40);
}

TEST(FormatterScaling, StyleLengthsScaleAndTextIsMeasuredOnTheTarget) {
  auto style = std::make_shared<TWLStyle>();
  TWLFixedCanvas printer(192, 192);
  TWLLayoutDumpData doc(style, &printer);
  AddPara(*style).SpaceBefore = 10;
  doc.AppendText("hello world", 0, 2);
  doc.DocumentFlags = 0;
  // At 192 ppi: margins 10, a 10-point font 27 high (ascent 21, descent 6), 13 per character.
  EXPECT_EQ(FormatAndDumpLayout(doc, 400),
            "0 1 11 10 25 143 27 0 1 0\n"
            "DocumentWidth 380 DocumentHeight 57\n");
}

TEST(FormatterMeasuring, ExactMeasuringGivesTheSameLayout) {
  auto style = std::make_shared<TWLStyle>();
  AddMixedStyles(*style);
  TWLFixedCanvas canvas;
  TWLLayoutDumpData doc(style, &canvas);
  TTestRandom r(3);
  for (int i = 0; i < 30; ++i) AppendMixedParagraph(doc, r);
  for (int width : {90, 170, 333}) {
    doc.DocumentFlags = dfViewerDefault;
    const std::string search = FormatAndDumpLayout(doc, width);
    doc.DocumentFlags = dfViewerDefault | dfExactMeasuring;
    EXPECT_EQ(FormatAndDumpLayout(doc, width), search) << width;
  }
}

TEST(FormatterMeasuring, FitCountsAgreeWithTheFitExtent) {
  TWLFixedCanvas canvas;
  TWLTextMeasurer m(canvas);
  const std::u16string texts[] = {u"hello world", u"ab\u200Bcd\u2060ef", u"x\u00ADy\u00ADz", u"a\U0001F600b",
                                  u"e\u0301e\u0301e"};
  for (const std::u16string& stored : texts) {
    std::u16string shown = stored;
    MakeDisplayTextW(shown, false);
    for (int w = 0; w <= 80; ++w) {
      const int search = FitTextCountW(m, shown, stored, w, false);
      const int exact = FitTextCountW(m, shown, stored, w, true);
      // An exact hit of the search may leave a zero-width character for the next line.
      EXPECT_LE(search, exact) << w;
      for (int k = search; k < exact; ++k) EXPECT_TRUE(IsZeroWidthChar(shown[static_cast<size_t>(k)])) << w;
      // Never a split character, and what is counted fits (the soft hyphen showing "-").
      EXPECT_EQ(canvas.CharNextW(shown, canvas.CharPrevW(shown, search)) == search || search == 0, true) << w;
      if (search > 0) {
        int width = m.WidthW(std::u16string_view(shown).substr(0, static_cast<size_t>(search)));
        if (stored[static_cast<size_t>(search - 1)] == 0xAD) width += m.DashWidth();
        EXPECT_LE(width, w) << w;
      }
    }
  }
  // Long runs (the rest of a long paragraph) give the counts a whole-run search gives.
  std::u16string longStored;
  for (int i = 0; i < 700; ++i) longStored += i % 5 == 0 ? u"ab\u00ADc " : i % 7 == 0 ? u"d\u200Be " : u"word ";
  std::u16string longShown = longStored;
  MakeDisplayTextW(longShown, false);
  for (int w : {0, 7, 100, 1000, 3000, 9000, 20000, 40000}) {
    const int search = FitTextCountW(m, longShown, longStored, w, false);
    const int exact = FitTextCountW(m, longShown, longStored, w, true);
    EXPECT_EQ(search, exact) << w;
    int expected = 0;  // the largest count whose width (with a final soft hyphen's "-") fits
    int plain = 0;     // widths add up on this surface
    for (int k = 1; k <= static_cast<int>(longShown.size()); ++k) {
      plain += m.WidthW(std::u16string_view(longShown).substr(static_cast<size_t>(k - 1), 1));
      int width = plain;
      if (longStored[static_cast<size_t>(k - 1)] == 0xAD) width += m.DashWidth();
      if (width <= w && !IsZeroWidthChar(longShown[static_cast<size_t>(k - 1)])) expected = k;
    }
    if (expected < static_cast<int>(longStored.size()) && longStored[static_cast<size_t>(expected)] == 0xAD) --expected;
    EXPECT_EQ(search, expected) << w;
  }
  std::string long8;
  for (int i = 0; i < 600; ++i) long8 += "words ";
  for (int w : {0, 5, 600, 6000, 30000})
    EXPECT_EQ(FitTextCount8(m, long8, w, 1252), std::min(w / 6, static_cast<int>(long8.size()))) << w;
  EXPECT_EQ(FitTextCount8(m, "hello", 29, 1252), 4);
  EXPECT_EQ(FitTextCount8(m, "hello", 30, 1252), 5);
  EXPECT_EQ(FitTextCount8(m, "hello", 0, 1252), 0);
}

TEST(DisplayTextCase, UpperCasingKeepsLengths) {
  std::u16string w = u"abc \u00E9\u00DF\u03B1\u0436z\u03CA\u0219\u01CE";
  UpperCaseW(w);
  EXPECT_EQ(w, u"ABC \u00C9\u00DF\u0391\u0416Z\u03AA\u0218\u01CD");
  std::string a = "caf\xE9!";
  UpperCase8(a, 1252);
  EXPECT_EQ(a, "CAF\xC9!");
}

}  // namespace
