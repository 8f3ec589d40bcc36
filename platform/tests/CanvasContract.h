// Cases every drawing surface must pass, written once and instantiated per backend:
//   INSTANTIATE_TEST_SUITE_P(Name, CanvasContract, ::testing::Values(TCanvasFactory{...}));
// Include from exactly one file of a test program.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/WLCanvas.h"
#include "platform/tests/CanvasContractGraphic.h"

// Runs one set of parameterized tests over any TWLCanvas backend that a factory can make. Each
// test gets a new canvas from Make, and SetUp selects plain Arial 10 on it, so a test may leave
// fonts, clips or mappings changed. Expected text sizes come mostly from the canvas's own answers,
// compared between methods that must agree, because pixel widths differ from backend to backend.
// Slack widens the comparisons that add up separately rounded widths; the others are exact or
// carry a tolerance of their own.
struct TCanvasFactory {
  std::string Name;
  // Every call must return a separate canvas: some tests ask for more of them while the fixture's
  // own is still in use.
  std::function<std::unique_ptr<TWLCanvas>()> Make;
  // How far extents may stray from exact additivity (rounded fractional advances).
  int Slack = 0;
};

// Found by googletest through argument-dependent lookup, so a failure message shows the backend's
// name instead of the bytes of the struct.
inline void PrintTo(const TCanvasFactory& f, std::ostream* os) { *os << f.Name; }
// Name generator to pass as the last argument of an instantiation. The names must then be unique,
// not empty, and made of letters, digits or underscores.
inline std::string CanvasFactoryName(const ::testing::TestParamInfo<TCanvasFactory>& info) { return info.param.Name; }

class CanvasContract : public ::testing::TestWithParam<TCanvasFactory> {
protected:
  void SetUp() override {
    C = GetParam().Make();
    // A fatal failure in SetUp makes googletest skip the test body, so the tests use C without
    // checking it.
    ASSERT_TRUE(C);
    C->SetFontName("Arial");
    C->SetFontSize(10);
    C->SetFontStyle(0);
  }
  int Slack() const { return GetParam().Slack; }
  std::unique_ptr<TWLCanvas> C;
};

TEST_P(CanvasContract, FontPartsStayCurrentUntilTheNextSelection) {
  C->SetFontName("Times New Roman");
  C->SetFontSize(12);
  C->SetFontStyle(fsBold | fsItalic);
  C->SetFontCharset(0);
  C->SetFontColor(clRed);
  const TWLFont& f = C->GetFont();
  EXPECT_EQ(f.Name, "Times New Roman");
  // A point size is stored as a negative pixel height: 12 points at 96 pixels per inch give -16.
  EXPECT_EQ(f.Height, -MulDiv(12, C->PixelsPerInchY(), 72));
  EXPECT_EQ(C->GetFontSize(), 12);
  EXPECT_EQ(f.Style, fsBold | fsItalic);
  EXPECT_EQ(f.Charset, 0);
  EXPECT_EQ(f.Color, clRed);

  // A bigger font measures bigger, and the measurement follows the current font only.
  C->SetFontStyle(0);
  C->SetFontSize(10);
  const int w10 = C->TextWidthW(u"Hello world");
  C->SetFontSize(20);
  const int w20 = C->TextWidthW(u"Hello world");
  // Twice the size should nearly double the width; asking only for more than 1.5 times leaves room
  // for rounded advances.
  EXPECT_GT(w20, w10 * 3 / 2);
  C->SetFontSize(10);
  EXPECT_EQ(C->TextWidthW(u"Hello world"), w10);
}

TEST_P(CanvasContract, LogicalFontHeightSignsAndRoundTrip) {
  TWLLogFont lf;
  lf.Height = -20;
  lf.Weight = FW_BOLD;
  lf.Underline = true;
  lf.Charset = 0;
  lf.FaceName = "Arial";
  C->SelectLogFont(lf);
  EXPECT_EQ(C->GetFont().Style, fsBold | fsUnderline);
  // The whole logical font must come back, so the surface may not normalize the height or weight
  // it was given.
  EXPECT_EQ(C->GetLogFont(), lf);
  TWLTextMetric tm;
  ASSERT_TRUE(C->GetTextMetrics(tm));
  EXPECT_EQ(tm.Height - tm.InternalLeading, 20);  // negative: the character height

  lf.Height = 20;  // positive: the cell height
  C->SelectLogFont(lf);
  ASSERT_TRUE(C->GetTextMetrics(tm));
  EXPECT_NEAR(tm.Height, 20, 1);
}

// Fonts that differ in one part each measure as themselves however often the selection moves
// between them (surfaces may keep recently used fonts).
TEST_P(CanvasContract, MeasuringFollowsEveryFontChange) {
  struct Font {
    const char* Name;
    int Size, Width;
    TFontStyles Style;
    uint8_t Charset;
  };
  // Each entry differs from the first in just one part, so a font cache whose key leaves out that
  // part could return the wrong font here.
  const Font fonts[] = {{"Arial", 10, 0, 0, 0},          {"Arial", 10, 0, fsBold, 0}, {"Arial", 10, 0, fsItalic, 0},
                        {"Arial", 11, 0, 0, 0},          {"Arial", 10, 9, 0, 0},      {"Courier New", 10, 0, 0, 0},
                        {"Times New Roman", 10, 0, 0, 0}, {"Arial", 10, 0, 0, 204}};
  // Sets all five parts every time; a part left out would carry over from the font selected
  // before.
  auto select = [](TWLCanvas& c, const Font& f) {
    c.SetFontName(f.Name);
    c.SetFontSize(f.Size);
    c.SetFontWidth(f.Width);
    c.SetFontStyle(f.Style);
    c.SetFontCharset(f.Charset);
  };
  const std::u16string text = u"Measured WWW iii 0123";
  // Each font as a surface of its own measures it, with no font selected before.
  std::vector<TSize> first;
  for (const Font& f : fonts) {
    std::unique_ptr<TWLCanvas> own = GetParam().Make();
    select(*own, f);
    first.push_back(own->TextExtentW(text));
  }
  for (int round = 0; round < 3; ++round)
    for (size_t k = 0; k < std::size(fonts); ++k) {
      // 5 and 8 have no common factor, so each round visits every font once in a scattered order:
      // round 0 goes 0, 5, 2, 7, 4, 1, 6, 3. A table whose length is a multiple of 5 would need
      // another step.
      const size_t i = (k * 5 + static_cast<size_t>(round)) % std::size(fonts);
      select(*C, fonts[i]);
      EXPECT_EQ(C->TextExtentW(text), first[i]) << "font " << i << " round " << round;
      TWLTextMetric tm;
      ASSERT_TRUE(C->GetTextMetrics(tm));
      EXPECT_EQ(tm.Height, first[i].cy) << "font " << i;
    }
}

TEST_P(CanvasContract, TextMetricsAreConsistent) {
  for (int size : {8, 10, 12, 24}) {
    C->SetFontSize(size);
    TWLTextMetric tm;
    ASSERT_TRUE(C->GetTextMetrics(tm)) << size;
    EXPECT_EQ(tm.Height, tm.Ascent + tm.Descent) << size;
    EXPECT_GT(tm.Ascent, tm.Descent) << size;
    EXPECT_GE(tm.Descent, 0) << size;
    EXPECT_GE(tm.InternalLeading, 0) << size;
    EXPECT_GE(tm.ExternalLeading, 0) << size;
    EXPECT_GT(tm.AveCharWidth, 0) << size;
    EXPECT_GE(tm.MaxCharWidth, tm.AveCharWidth) << size;
    // The cell height may differ from the nominal size by a quarter plus one pixel: 12 points at
    // 96 pixels per inch allow 16 ± 5.
    EXPECT_NEAR(tm.Height, MulDiv(size, C->PixelsPerInchY(), 72), MulDiv(size, C->PixelsPerInchY(), 72) / 4 + 1);
    TWLOutlineMetric om;
    ASSERT_TRUE(C->GetOutlineMetrics(om));
    EXPECT_GE(om.UnderscoreSize, 1);
    // Line positions count downward from the baseline: the underscore lies on or below it and
    // within the descent, the strikeout above it and so negative.
    EXPECT_GE(om.UnderscorePosition, 0);
    EXPECT_LE(om.UnderscorePosition, tm.Descent);
    EXPECT_LT(om.StrikeoutPosition, 0);
    EXPECT_EQ(C->GetTextMetricsOrDefault(), tm);
    EXPECT_EQ(C->GetAverageCharWidth(), tm.AveCharWidth);
  }
}

TEST_P(CanvasContract, ExtentsAgreeWithFitWidths) {
  TWLTextMetric tm;
  ASSERT_TRUE(C->GetTextMetrics(tm));
  EXPECT_EQ(C->TextExtentW(u""), (TSize{0, tm.Height}));
  for (std::u16string text : {std::u16string(u"Hello, World"), std::u16string(u"iiiWWW mm.."),
                              std::u16string(u"tab\there 12345")}) {
    SCOPED_TRACE(Utf16ToUtf8(text));
    std::vector<int> dx;
    TSize size;
    // The limit is far wider than these texts, so all units fit. dx[k - 1] is the width of the
    // first k units, which the loop below checks against measuring each prefix by itself.
    const int fit = C->FitTextExtentW(text, 1 << 20, &dx, &size);
    ASSERT_EQ(dx.size(), text.size());
    EXPECT_EQ(fit, static_cast<int>(text.size()));
    EXPECT_EQ(size, C->TextExtentW(text));
    EXPECT_EQ(size.cy, tm.Height);
    EXPECT_EQ(size.cx, dx.back());
    for (size_t k = 1; k <= text.size(); ++k) {
      EXPECT_EQ(C->TextWidthW(std::u16string_view(text).substr(0, k)), dx[k - 1]) << k;
      if (k > 1) {
        EXPECT_GE(dx[k - 1], dx[k - 2]);
      }
    }
    // Pieces measured apart add up to the whole.
    const size_t half = text.size() / 2;
    const int parts = C->TextWidthW(std::u16string_view(text).substr(0, half)) +
                      C->TextWidthW(std::u16string_view(text).substr(half));
    EXPECT_NEAR(parts, size.cx, Slack());
  }
}

TEST_P(CanvasContract, FitCountsTheUnitsThatFit) {
  const std::u16string text = u"abcdefghij";
  std::vector<int> dx;
  C->FitTextExtentW(text, 1 << 20, &dx, nullptr);
  ASSERT_EQ(dx.size(), text.size());
  // Limits just below, at and just above a cumulative width, where an off-by-one would show. A
  // width equal to the limit still fits: dx[4] admits five letters, dx[4] - 1 only four.
  for (int max : {-1, 0, dx[0] - 1, dx[0], dx[4] - 1, dx[4], dx[4] + 1, dx[9] - 1, dx[9], dx[9] + 50}) {
    int want = 0;
    while (want < 10 && dx[want] <= max) ++want;
    std::vector<int> got;
    EXPECT_EQ(C->FitTextExtentW(text, max, &got, nullptr), want) << max;
    // The widths cover the whole text whatever the limit, even when nothing fits.
    EXPECT_EQ(got, dx);
  }
}

TEST_P(CanvasContract, ZeroWidthCharactersAdvanceNothing) {
  const int plain = C->TextWidthW(u"ab");
  for (char16_t zw : {u'\u200B', u'\u200D', u'\u2060'}) {
    std::u16string text = u"a";
    text += zw;
    text += u"b";
    EXPECT_NEAR(C->TextWidthW(text), plain, Slack()) << int(zw);
  }
}

TEST_P(CanvasContract, CharExtraFollowsEveryCharacter) {
  std::vector<int> plain, spaced;
  C->FitTextExtentW(u"abcd", 1000, &plain, nullptr);
  C->SetCharExtra(3);
  EXPECT_EQ(C->GetCharExtra(), 3);
  C->FitTextExtentW(u"abcd", 1000, &spaced, nullptr);
  ASSERT_EQ(spaced.size(), 4u);
  // The extra also follows the last character, so the widths grow by 3, 6, 9 and 12, and the whole
  // text by 12.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(spaced[i], plain[i] + 3 * (i + 1)) << i;
  EXPECT_EQ(C->TextWidthW(u"abcd"), plain[3] + 12);
  C->SetCharExtra(0);
  EXPECT_EQ(C->TextWidthW(u"abcd"), plain[3]);
}

TEST_P(CanvasContract, EightBitTextMeasuresAsItsUnicode) {
  EXPECT_EQ(C->TextExtent("caf\xE9", 1252), C->TextExtentW(u"caf\u00E9"));
  EXPECT_EQ(C->TextExtent("caf\xE9"), C->TextExtentW(u"caf\u00E9"));  // the font's charset: 1252
  // Every byte of single-byte pages becomes its own character (Cyrillic and Greek letters here).
  EXPECT_EQ(C->TextExtent("\xCF\xF0\xE8\x80 x", 1251), C->TextExtentW(u"\u041F\u0440\u0438\u0402 x"));
  EXPECT_EQ(C->TextExtent("\xC1\xE5", 1253), C->TextExtentW(u"\u0391\u03B5"));
  // Both bytes of a double-byte character carry the width after it, so a fit never splits one.
  std::vector<int> dx;
  // The literal is split because "\xA0b" would be read as one longer hex escape.
  const std::string sjis = "a\x82\xA0" "b";
  C->FitTextExtent(sjis, 932, 1000, &dx, nullptr);
  ASSERT_EQ(dx.size(), 4u);
  EXPECT_EQ(dx[1], dx[2]);
  EXPECT_GT(dx[1], dx[0]);
  EXPECT_EQ(dx[2], C->TextWidthW(u"a\u3042"));
  // Results count bytes: one pixel short of the double-byte character only "a" fits, and at its
  // full width the count jumps from 1 to 3.
  EXPECT_EQ(C->FitTextExtent(sjis, 932, dx[1] - 1, nullptr, nullptr), 1);
  EXPECT_EQ(C->FitTextExtent(sjis, 932, dx[1], nullptr, nullptr), 3);
}

// Positions are UTF-16 unit indexes. A step crosses a surrogate pair or a base letter with its
// combining mark as a whole, and stays put at either end of the text.
TEST_P(CanvasContract, PreviousAndNextCharacterKeepCharactersWhole) {
  const std::u16string pair = u"a\U0001F600b";  // a, surrogate pair, b
  EXPECT_EQ(C->CharNextW(pair, 0), 1);
  EXPECT_EQ(C->CharNextW(pair, 1), 3);
  EXPECT_EQ(C->CharPrevW(pair, 3), 1);
  EXPECT_EQ(C->CharPrevW(pair, 4), 3);
  EXPECT_EQ(C->CharPrevW(pair, 0), 0);
  EXPECT_EQ(C->CharNextW(pair, 4), 4);
  const std::u16string combining = u"xe\u0301y";  // e + combining acute
  EXPECT_EQ(C->CharPrevW(combining, 3), 1);
  EXPECT_EQ(C->CharNextW(combining, 1), 3);
  EXPECT_EQ(C->CharPrevW(combining, 1), 0);
}

TEST_P(CanvasContract, CharacterPlacementOrdersRuns) {
  TWLCharPlacement ltr;
  ASSERT_TRUE(C->GetCharacterPlacementW(u"abc", false, ltr));
  ASSERT_EQ(ltr.Left.size(), 3u);
  EXPECT_EQ(ltr.Left[0], 0);
  EXPECT_NEAR(ltr.Left[0] + ltr.Advance[0], ltr.Left[1], Slack());
  EXPECT_NEAR(ltr.Left[1] + ltr.Advance[1], ltr.Left[2], Slack());
  EXPECT_NEAR(ltr.Width, C->TextWidthW(u"abc"), Slack());

  // Right-to-left text: the first character is the rightmost.
  TWLCharPlacement rtl;
  ASSERT_TRUE(C->GetCharacterPlacementW(u"\u05D0\u05D1\u05D2", true, rtl));
  ASSERT_EQ(rtl.Left.size(), 3u);
  // Left stays indexed by text order, not display order, so its values fall as the index rises.
  EXPECT_GT(rtl.Left[0], rtl.Left[1]);
  EXPECT_GT(rtl.Left[1], rtl.Left[2]);
  EXPECT_NEAR(rtl.Left[0] + rtl.Advance[0], rtl.Width, Slack());
  EXPECT_NEAR(rtl.Left[2], 0, Slack());
}

TEST_P(CanvasContract, ScaledFontWidthScalesAdvances) {
  TWLLogFont lf;
  lf.Height = -MulDiv(10, C->PixelsPerInchY(), 72);
  lf.FaceName = "Arial";
  C->SelectLogFont(lf);
  const int average = C->GetAverageCharWidth();
  const int natural = C->TextWidthW(u"abcdefgh");
  lf.Width = average * 2;
  C->SelectLogFont(lf);
  EXPECT_EQ(C->GetFont().Width, average * 2);
  // The width asked for is the new average; advances grow in proportion.
  EXPECT_NEAR(C->GetAverageCharWidth(), average * 2, 1);
  // The band is wide because the average is a whole number. If a true average of 5.6 is reported
  // as 6, asking for 12 scales the advances by 2.14, not 2.
  EXPECT_GE(C->TextWidthW(u"abcdefgh"), natural * 18 / 10);
  EXPECT_LE(C->TextWidthW(u"abcdefgh"), natural * 23 / 10);
}

TEST_P(CanvasContract, ClipIntersectsAndRestores) {
  EXPECT_FALSE(C->HasClip());
  // Saved while no clip is set, so the matching restore must return to having none.
  C->SaveClip();
  C->IntersectClipRect(Rect(10, 10, 50, 50));
  C->IntersectClipRect(Rect(30, 0, 100, 40));
  // The overlap of both rectangles: x from 30 to 50, y from 10 to 40.
  EXPECT_EQ(C->GetClipBox(), Rect(30, 10, 50, 40));
  C->SaveClip();
  C->IntersectClipRect(Rect(60, 60, 70, 70));
  // Rectangles that don't meet leave an empty clip, which shuts out all drawing and must not be
  // taken for no clip.
  EXPECT_TRUE(C->GetClipBox().IsEmpty());
  C->RestoreClip();
  EXPECT_EQ(C->GetClipBox(), Rect(30, 10, 50, 40));
  C->RestoreClip();
  EXPECT_FALSE(C->HasClip());
  C->RestoreClip();  // unbalanced: nothing happens
  EXPECT_FALSE(C->HasClip());
}

TEST_P(CanvasContract, MappingScalesPointsAndKeepsClipInDevicePixels) {
  TWLMapping m;
  m.WindowExt = {600, 600};
  m.ViewportExt = {96, 96};
  m.ViewportOrg = {10, 20};
  C->SetMapping(m);
  // Each axis scales by 96/600 and then adds the viewport origin: 600 becomes 96 + 10 = 106, and
  // 1200 becomes 192 + 20 = 212.
  EXPECT_EQ(C->LPtoDP(TPoint{600, 1200}), (TPoint{106, 212}));
  EXPECT_EQ(C->DPtoLP(TPoint{106, 212}), (TPoint{600, 1200}));
  C->IntersectClipRect(Rect(0, 0, 600, 300));
  EXPECT_EQ(C->GetDeviceClip(), Rect(10, 20, 106, 68));
  EXPECT_EQ(C->GetClipBox(), Rect(0, 0, 600, 300));
  C->ResetMapping();
  EXPECT_TRUE(C->GetMapping().IsIdentity());
  // The clip is held in device pixels, so resetting the mapping leaves it in place and only
  // changes the coordinates it is reported in.
  EXPECT_EQ(C->GetClipBox(), Rect(10, 20, 106, 68));
}

TEST_P(CanvasContract, PensBrushesAndTextSettingsAreState) {
  C->SetPen(TWLPen{clBlue, 3, psDot, pmXor});
  C->SetPenWidth(2);
  // Setting the width alone keeps the pen's color, style and mode.
  EXPECT_EQ(C->GetPen(), (TWLPen{clBlue, 2, psDot, pmXor}));
  C->SetBrushColor(clYellow);
  C->SetBrushStyle(bsFDiagonal);
  EXPECT_EQ(C->GetBrush(), (TWLBrush{clYellow, bsFDiagonal}));
  C->SetTextAlign(taRight | taBaseline | taRtlReading);
  EXPECT_EQ(C->GetTextAlign(), taRight | taBaseline | taRtlReading);
  C->MoveTo(4, 5);
  C->LineTo(7, 9);
  EXPECT_EQ(C->GetPenPos(), (TPoint{7, 9}));
}

TEST_P(CanvasContract, BitmapSurfacesHaveTheirSizeAndResolution) {
  // Without a resolution the bitmap takes that of the canvas it is made from; the longer call
  // below sets its own, and the new canvas's font must follow it.
  auto b = C->CreateBitmapCanvas(40, 30);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->IsBitmap());
  EXPECT_EQ(b->GetSize(), (TSize{40, 30}));
  EXPECT_EQ(b->PixelsPerInchX(), C->PixelsPerInchX());
  EXPECT_EQ(b->PixelsPerInchY(), C->PixelsPerInchY());
  EXPECT_EQ(b->GetClipBox(), Rect(0, 0, 40, 30));
  auto screen = C->CreateBitmapCanvas(8, 8, 96, 96);
  EXPECT_EQ(screen->PixelsPerInchY(), 96);
  EXPECT_EQ(screen->GetFont().PixelsPerInch, 96);
}

TEST_P(CanvasContract, DrawTextBreaksLinesAtSpacesAndLineEnds) {
  const TWLTextMetric tm = C->GetTextMetricsOrDefault();
  const int wide = C->TextWidthW(u"aa aa");
  const int one = C->TextWidthW(u"aa");
  struct Case {
    std::u16string Text;
    int Width;
    unsigned Format;
    int Lines;
    int Widest;
  };
  // At exactly the width of "aa aa" two words share a line, and the space at the break adds
  // nothing to the widest line. One pixel less puts each word on its own line. dtSingleLine
  // overrides dtWordBreak, and empty text still takes one line.
  const Case cases[] = {
      {u"aa aa aa", wide, dtWordBreak, 2, wide},
      {u"aa aa aa", wide - 1, dtWordBreak, 3, one},
      {u"aa aa aa", 1, dtWordBreak, 3, one},  // words are never cut
      {u"aa aa aa", wide, dtSingleLine | dtWordBreak, 1, C->TextWidthW(u"aa aa aa")},
      {u"aa\r\naa\naa", 1000, 0, 3, one},
      {u"", 100, dtWordBreak, 1, 0},
  };
  for (const Case& c : cases) {
    TRect r = Rect(5, 7, 5 + c.Width, 500);
    EXPECT_EQ(C->DrawTextW(c.Text, r, c.Format | dtCalcRect), c.Lines * tm.Height) << Utf16ToUtf8(c.Text);
    // dtCalcRect keeps the left and top edges and moves the right and bottom to the measured text,
    // even where a word is wider than the rectangle given.
    EXPECT_EQ(r, Rect(5, 7, 5 + c.Widest, 7 + c.Lines * tm.Height)) << Utf16ToUtf8(c.Text);
  }
}

TEST_P(CanvasContract, OddInputIsHarmless) {
  // Empty text, empty and inverted rectangles, positions out of range, mismatched advances and
  // lengths at the integer limits: nothing may crash, wrap or allocate without bound.
  EXPECT_EQ(C->TextExtentW(u"").cx, 0);
  // Filled beforehand, to show that measuring empty text clears old widths.
  std::vector<int> dx{1, 2, 3};
  EXPECT_EQ(C->FitTextExtentW(u"", 10, &dx, nullptr), 0);
  EXPECT_TRUE(dx.empty());
  EXPECT_EQ(C->FitTextExtent("", kFontCodePage, 10, &dx, nullptr), 0);
  // Positions outside the text are clamped first: 99 counts as the end, 2, and the character
  // before it starts at 1.
  EXPECT_EQ(C->CharPrevW(u"ab", 99), 1);
  EXPECT_EQ(C->CharPrevW(u"ab", -4), 0);
  EXPECT_EQ(C->CharNextW(u"ab", -4), 0);
  EXPECT_EQ(C->CharNextW(u"", 0), 0);
  TWLCharPlacement placement;
  // A surface may refuse empty text; if it accepts, the result must be empty too.
  if (C->GetCharacterPlacementW(u"", true, placement)) {
    EXPECT_TRUE(placement.Left.empty());
  }
  const int wrongCount[] = {5};
  C->ExtTextOutW(0, 0, etoOpaque | etoClipped, nullptr, u"abc", wrongCount);
  C->ExtTextOutW(10, 10, etoOpaque, nullptr, u"");
  C->SetTextAlign(taRight | taBottom);
  C->ExtTextOutW(INT32_MIN, INT32_MIN, 0, nullptr, u"abc");
  C->SetTextAlign(taLeft | taTop);
  // Added to a starting position near the limit, these advances pass the range of int at once.
  const int huge[] = {INT32_MAX, INT32_MAX, INT32_MAX};
  C->ExtTextOutW(INT32_MAX - 10, 0, 0, nullptr, u"abc", huge);
  for (const TRect& r : {Rect(10, 10, 10, 10), Rect(20, 20, 5, 5), Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX)}) {
    C->FillRect(r);
    C->Rectangle(r);
    C->Ellipse(r);
    C->InvertRect(r);
    C->FrameRect(r);
    TTestGraphic picture(2, 2, std::vector<uint32_t>(4, 0xFF0000FFu));
    C->StretchDraw(r, picture);
    TRect text = r;
    C->DrawTextW(u"a b", text, dtWordBreak);
  }
  C->Polygon(std::span<const TPoint>());
  C->Polyline(std::span<const TPoint>());
  TRect frame = Rect(0, 0, 6, 6);
  C->Frame3D(frame, clWhite, clBlack, INT32_MAX);
  // Four of these extras come to about twice INT32_MAX, so a plain int sum would wrap; the width
  // must not turn negative.
  C->SetCharExtra(INT32_MAX / 2);
  EXPECT_GE(C->TextWidthW(u"abcd"), 0);
  C->SetCharExtra(0);
  // INT32_MIN has no positive counterpart in 32 bits, so code that negates a height to get the
  // character size has to allow for it.
  C->SetFontHeight(INT32_MIN);
  C->TextWidthW(u"abc");
  C->SetFontHeight(INT32_MAX);
  C->GetTextMetricsOrDefault();
  C->SetFontHeight(-13);
  // Negative, empty and enormous sizes must still give a canvas that can be filled and drawn from;
  // its actual size may differ from the one asked for.
  for (TSize size : {TSize{-5, -5}, TSize{0, 100}, TSize{INT32_MAX, INT32_MAX}}) {
    auto bitmap = C->CreateBitmapCanvas(size.cx, size.cy);
    ASSERT_TRUE(bitmap);
    EXPECT_GE(bitmap->GetSize().cx, 0);
    bitmap->FillRect(Rect(0, 0, 10, 10));
    C->DrawBitmap(Rect(0, 0, 10, 10), *bitmap);
  }
  C->RestoreClip();
  C->IntersectClipRect(Rect(50, 50, 50, 60));
  EXPECT_TRUE(C->GetClipBox().IsEmpty());
}
