/*
 * Pins down the arithmetic of the fixed canvas, whose text measurements follow simple rules from
 * the pixel height, so expected values can be written as literals. The shared contract suite is
 * instantiated for a screen-like, a 600 dpi and a recorded canvas, and the tests after it check
 * exact numbers for metrics, advances, placement, clipping and page size. Settings made on a
 * canvas stay in force for the later checks of the same test, so the order of lines matters.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/fixed/WLFixedCanvas.h"
#include "platform/fixed/WLRecordingCanvas.h"
#include "platform/tests/CanvasContract.h"

INSTANTIATE_TEST_SUITE_P(
    T96, CanvasContract,
    ::testing::Values(TCanvasFactory{"Screen", [] { return std::make_unique<TWLFixedCanvas>(); }, 0},
                      TCanvasFactory{"Printer600", [] { return std::make_unique<TWLFixedCanvas>(600, 600, TSize{}, true); }, 0},
                      TCanvasFactory{"Recorded",
                                     [] {
                                       // The recorder owns a fixed canvas here, so it has to meet
                                       // the same contract while passing calls through.
                                       return std::make_unique<TWLRecordingCanvas>(std::make_unique<TWLFixedCanvas>());
                                     },
                                     0}),
    CanvasFactoryName);

TEST(T96Canvas, MetricsFollowTheFixedRules) {
  struct Case {
    int Ppi, Size, H, Ascent, Descent, Advance, UnderscoreSize, UnderscorePos, StrikeoutPos;
  };
  // H is points * Ppi / 72, rounded: 8 pt at 96 gives 10.67, so 11, and 10 pt at 600 gives 83.33,
  // so 83. In these rows the advance is half of H and the descent a quarter, both rounded down (83
  // gives 41 and 20), and the ascent is what remains (63).
  const Case cases[] = {
      {96, 8, 11, 9, 2, 5, 1, 1, -3},
      {96, 10, 13, 10, 3, 6, 1, 1, -3},
      {96, 12, 16, 12, 4, 8, 1, 2, -4},
      {96, 72, 96, 72, 24, 48, 4, 12, -24},
      {600, 10, 83, 63, 20, 41, 3, 10, -21},
  };
  for (const Case& c : cases) {
    TWLFixedCanvas canvas(c.Ppi, c.Ppi);
    canvas.SetFontSize(c.Size);
    TWLTextMetric tm;
    ASSERT_TRUE(canvas.GetTextMetrics(tm));
    EXPECT_EQ(tm, (TWLTextMetric{c.H, c.Ascent, c.Descent, 0, 0, c.Advance, c.Advance, 0})) << c.Ppi << "/" << c.Size;
    TWLOutlineMetric om;
    ASSERT_TRUE(canvas.GetOutlineMetrics(om));
    EXPECT_EQ(om, (TWLOutlineMetric{c.UnderscoreSize, c.UnderscorePos, c.UnderscoreSize, c.StrikeoutPos}));
    EXPECT_EQ(canvas.TextExtentW(u"Hello"), (TSize{5 * c.Advance, c.H}));
  }
}

TEST(T96Canvas, HeightsOfEitherSignAndTheDefault) {
  TWLFixedCanvas canvas;
  // Both signs give the same 20 pixel cell here: two characters of advance 10 measure 20 wide and
  // 20 high.
  for (int h : {-20, 20}) {
    canvas.SetFontHeight(h);
    EXPECT_EQ(canvas.TextExtentW(u"ab"), (TSize{20, 20}));
  }
  canvas.SetFontHeight(0);
  EXPECT_EQ(canvas.PixelHeight(), 13);
}

TEST(T96Canvas, AdvancesAreExactAndAdditive) {
  TWLFixedCanvas canvas;  // 10 pt: H 13, advance 6
  struct Case {
    std::u16string Text;
    int Extra;
    std::vector<int> Dx;
  };
  // Dx holds running totals with one entry per UTF-16 unit, not per character. Without an extra, a
  // zero-width unit or the second half of a pair repeats the total before it.
  const Case cases[] = {
      {u"abc", 0, {6, 12, 18}},
      {u"a\u200Bb\u200Dc\u2060", 0, {6, 6, 12, 12, 18, 18}},
      {u"a\U0001F600b", 0, {6, 12, 12, 18}},  // a pair is one character
      {u"abc", 2, {8, 16, 24}},
      {u"a\u200Bb", 2, {8, 10, 18}},  // the extra follows zero-width characters too
      {u"x", -2, {4}},
  };
  for (const Case& c : cases) {
    canvas.SetCharExtra(c.Extra);
    std::vector<int> dx;
    TSize size;
    canvas.FitTextExtentW(c.Text, 1000, &dx, &size);
    EXPECT_EQ(dx, c.Dx) << Utf16ToUtf8(c.Text) << " extra " << c.Extra;
    EXPECT_EQ(size, (TSize{c.Dx.back(), 13}));
  }
  // Style never changes an advance; a font width replaces it.
  canvas.SetCharExtra(0);
  canvas.SetFontStyle(fsBold | fsItalic | fsUnderline | fsStrikeOut);
  EXPECT_EQ(canvas.TextWidthW(u"abcd"), 24);
  canvas.SetFontWidth(9);
  EXPECT_EQ(canvas.TextWidthW(u"abcd"), 36);
  EXPECT_EQ(canvas.GetAverageCharWidth(), 9);
  EXPECT_EQ(canvas.TextWidthW(u"a\u200Bb"), 18);
}

TEST(T96Canvas, PlacementMirrorsRightToLeftRuns) {
  TWLFixedCanvas canvas;
  TWLCharPlacement p;
  ASSERT_TRUE(canvas.GetCharacterPlacementW(u"ab\U0001F600", false, p));
  EXPECT_EQ(p.Left, (std::vector<int>{0, 6, 12, 12}));
  EXPECT_EQ(p.Advance, (std::vector<int>{6, 6, 6, 0}));
  EXPECT_EQ(p.Width, 18);
  ASSERT_TRUE(canvas.GetCharacterPlacementW(u"ab\U0001F600", true, p));
  // Positions count back from the right end of the 18 wide run: a starts at 18 - 6 = 12. The
  // second unit of the pair shares the pair's place and has no advance.
  EXPECT_EQ(p.Left, (std::vector<int>{12, 6, 0, 0}));
  EXPECT_EQ(p.Advance, (std::vector<int>{6, 6, 6, 0}));
}

TEST(T96Canvas, FailingMetricsFallBack) {
  TWLFixedCanvas canvas;
  canvas.SetFontSize(12);  // H 16, advance 8
  canvas.FailTextMetrics = true;
  canvas.FailOutlineMetrics = true;
  canvas.FailCharacterPlacement = true;
  TWLTextMetric tm;
  EXPECT_FALSE(canvas.GetTextMetrics(tm));
  EXPECT_EQ(canvas.GetAverageCharWidth(), 8);  // the width of "x"
  // The substitute agrees with the real metrics of this font, as the 12 pt row of the table above
  // shows.
  EXPECT_EQ(canvas.GetTextMetricsOrDefault(), (TWLTextMetric{16, 12, 4, 0, 0, 8, 8, 0}));
  const TWLOutlineMetric om = canvas.GetOutlineMetricsOrDefault();
  EXPECT_EQ(om.UnderscoreSize, 1);
  EXPECT_EQ(om.UnderscorePosition, 2);
  TWLCharPlacement p;
  EXPECT_FALSE(canvas.GetCharacterPlacementW(u"ab", false, p));
}

TEST(T96Canvas, FontSizeUsesTheFontResolution) {
  TWLFixedCanvas canvas(600, 600);
  EXPECT_EQ(canvas.GetFont().PixelsPerInch, 600);
  EXPECT_EQ(canvas.GetFontSize(), 10);
  // A preview keeps the canvas at screen resolution but sizes fonts for the printer.
  TWLFixedCanvas screen;
  screen.SetFontPixelsPerInch(600);
  screen.SetFontSize(10);
  // 10 * 600 / 72 is 83.33, stored as -83; reading it back gives 83 * 72 / 600 = 9.96, which
  // rounds to 10 again.
  EXPECT_EQ(screen.GetFont().Height, -83);
  EXPECT_EQ(screen.GetFontSize(), 10);
}

TEST(T96Canvas, EightBitFitNeverSplitsADoubleByteCharacter) {
  TWLFixedCanvas canvas;
  std::vector<int> dx;
  // The fit counts bytes: 13 has room for a (6) and one double-byte character (12) but not for the
  // next (18), so 1 + 2 = 3. Both bytes of a character carry the same total.
  const int fit = canvas.FitTextExtent("a\x82\xA0\x82\xA2z", 932, 13, &dx, nullptr);
  EXPECT_EQ(dx, (std::vector<int>{6, 12, 12, 18, 18, 24}));
  EXPECT_EQ(fit, 3);
}

TEST(T96Canvas, ASurfaceWithoutAreaIsUnboundedUntilClipped) {
  TWLFixedCanvas canvas;
  EXPECT_TRUE(canvas.GetClipBox().Contains(TPoint{-100000, 100000}));
  canvas.IntersectClipRect(Rect(0, 0, 5, 5));
  EXPECT_EQ(canvas.GetClipBox(), Rect(0, 0, 5, 5));
  TWLFixedCanvas sized(96, 96, TSize{300, 200});
  EXPECT_EQ(sized.GetClipBox(), Rect(0, 0, 300, 200));
}

TEST(T96Canvas, HugeFontsAndExtrasSaturateInsteadOfWrapping) {
  TWLFixedCanvas canvas;
  // INT32_MIN has no positive counterpart in 32 bits, so its magnitude is clamped to INT32_MAX.
  canvas.SetFontHeight(INT32_MIN);
  EXPECT_EQ(canvas.PixelHeight(), INT32_MAX);
  canvas.SetFontHeight(-20);
  // The advance of 10 plus this extra passes INT32_MAX at the first character, and the totals then
  // stay there. The width limit is INT32_MAX as well, so the three characters still fit.
  canvas.SetCharExtra(INT32_MAX - 5);
  std::vector<int> dx;
  EXPECT_EQ(canvas.FitTextExtentW(u"abc", INT32_MAX, &dx, nullptr), 3);
  EXPECT_EQ(dx, (std::vector<int>{INT32_MAX, INT32_MAX, INT32_MAX}));
}

TEST(T96Canvas, AFakePrinterHasASheet) {
  TWLFixedCanvas printer(600, 600, TSize{4800, 6600}, true);
  // Until a physical size is set, the sheet is as large as the surface.
  EXPECT_EQ(printer.GetPhysicalPageSize(), (TSize{4800, 6600}));
  printer.PhysicalPageSize = TSize{5100, 6600};
  printer.PhysicalOffset = TPoint{150, 0};
  TWLRecordingCanvas recorded(printer);
  EXPECT_EQ(recorded.GetPhysicalPageSize(), (TSize{5100, 6600}));
  EXPECT_EQ(recorded.GetPhysicalOffset(), (TPoint{150, 0}));
}
