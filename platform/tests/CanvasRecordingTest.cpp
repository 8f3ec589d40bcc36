/*
 * Checks the recording canvas, which turns drawing calls into text lines while forwarding them to
 * an inner canvas, and then uses it to observe other code. The first tests fix the line format and
 * what is or is not written; the helper tests run the surface's shared drawing routines and
 * compare the lines they leave. Expected coordinates rest on the fixed canvas underneath, with
 * advance 6 and height 13 for its default font. The last tests cover picture transparency and
 * symbol font mapping, which need no canvas.
 */
#include <gtest/gtest.h>

#include "platform/WLCanvasSymbols.h"
#include "platform/fixed/WLFixedCanvas.h"
#include "platform/fixed/WLRecordingCanvas.h"
#include "platform/tests/CanvasContractGraphic.h"

namespace {

std::string Dump(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

}  // namespace

// Works as the reference for the recording format, since one string compares the whole sequence.
// Changing the wording of a line in the recorder breaks this test and the helper tests that
// compare the same text.
TEST(RecordingCanvas, WritesEveryCallAsOneStableLine) {
  TWLFixedCanvas inner;
  TWLRecordingCanvas rec(inner);
  rec.SetFontName("Courier New");
  rec.SetFontSize(12);
  rec.SetFontStyle(fsBold);
  rec.SetFontColor(clWindowText);
  rec.SetCharExtra(1);
  rec.SetTextAlign(taRtlReading);
  // Pen colours are written with red in the low byte, so clRed appears as 0x000000FF, unlike the
  // ARGB pixels given to the picture below.
  rec.SetPen(TWLPen{clRed, 2, psDot, pmXor});
  rec.SetBrushStyle(bsClear);
  rec.MoveTo(1, 2);
  rec.LineTo(30, 2);
  rec.Rectangle(Rect(0, 0, 10, 10));
  rec.FillRect(Rect(1, 1, 5, 5));
  const TPoint tri[] = {{0, 0}, {8, 0}, {4, 8}};
  rec.Polygon(tri);
  rec.SaveClip();
  rec.IntersectClipRect(Rect(0, 0, 100, 50));
  const int dx[] = {7, 7, 7};
  rec.ExtTextOutW(3, 4, etoOpaque, nullptr, u"a\"\n", dx);
  // Eight-bit text is decoded with its code page before it is written: the two bytes 82 A0 appear
  // as one character in UTF-8.
  rec.TextOut(0, 0, "\x82\xA0z", 932);
  rec.RestoreClip();
  // The bitmap canvas gets a number, and its own calls go into the same recording behind the
  // prefix #1. That keeps them in order with the calls of the parent, and draw-bitmap can refer to
  // the number.
  auto bitmap = rec.CreateBitmapCanvas(20, 10);
  bitmap->FillRect(Rect(0, 0, 20, 10));
  rec.DrawBitmap(Rect(5, 5, 25, 15), *bitmap);
  TTestGraphic pic(2, 2, {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u});
  rec.StretchDraw(Rect(0, 0, 4, 4), pic);
  EXPECT_EQ(rec.Text(),
            "font.name \"Courier New\"\n"
            "font.size 12\n"
            "font.style 1\n"
            "font.color 0xFF000008\n"
            "char-extra 1\n"
            "text-align 256\n"
            "pen 0x000000FF 2 psDot pmXor\n"
            "brush.style bsClear\n"
            "move-to 1 2\n"
            "line-to 30 2\n"
            "rect 0 0 10 10\n"
            "fill-rect 1 1 5 5\n"
            "polygon 0,0 8,0 4,8\n"
            "clip.save\n"
            "clip.intersect 0 0 100 50\n"
            "text-out 3 4 2 \"a\\\"\\n\" dx=7,7,7\n"
            "text-out 0 0 0 \"\xE3\x81\x82z\"\n"
            "clip.restore\n"
            "bitmap #1 20 10 0 0\n"
            "#1 fill-rect 0 0 20 10\n"
            "draw-bitmap #1 5 5 25 15\n"
            "stretch-draw 0 0 4 4 TTestGraphic 2x2\n");
  // The inner surface took every setting.
  EXPECT_EQ(inner.GetFont().Name, "Courier New");
  // 12 pt at 96 pixels per inch is 16 pixels, and sizes set in points are stored as a negative
  // height.
  EXPECT_EQ(inner.GetFont().Height, -16);
  EXPECT_EQ(inner.GetPen(), (TWLPen{clRed, 2, psDot, pmXor}));
  EXPECT_EQ(inner.GetPenPos(), (TPoint{30, 2}));
  EXPECT_EQ(inner.GetCharExtra(), 1);
  // The clip set between SaveClip and RestoreClip is gone from the inner canvas too.
  EXPECT_FALSE(inner.HasClip());
}

TEST(RecordingCanvas, EightBitAdvancesBecomeUnitAdvances) {
  TWLFixedCanvas inner;
  TWLRecordingCanvas rec(inner);
  // One advance per byte goes in and one per UTF-16 unit comes out: the two bytes of the first
  // character add up to 5 + 5 = 10, and z keeps its 3.
  const int dx[] = {5, 5, 3};
  rec.ExtTextOut(0, 0, 0, nullptr, "\x82\xA0z", dx, 932);
  EXPECT_EQ(rec.Lines().back(), "text-out 0 0 0 \"\xE3\x81\x82z\" dx=10,3");
}

TEST(RecordingCanvas, QueriesAreWrittenOnRequest) {
  TWLRecordingCanvas rec(std::make_unique<TWLFixedCanvas>());
  EXPECT_EQ(rec.TextWidthW(u"ab"), 12);
  EXPECT_TRUE(rec.Lines().empty());
  rec.RecordQueries = true;
  // The line shows the running totals of the whole text even though only one character fits and
  // the caller passed no array for them.
  rec.FitTextExtentW(u"ab", 6, nullptr, nullptr);
  TWLTextMetric tm;
  rec.GetTextMetrics(tm);
  EXPECT_EQ(Dump(rec.Lines()),
            "? fit \"ab\" 6 = 1 dx=6,12\n"
            "? metrics = 13 10 3 0 0 6\n");
}

TEST(RecordingCanvas, StartsFromTheInnerState) {
  TWLFixedCanvas inner;
  inner.SetFontSize(20);
  inner.IntersectClipRect(Rect(1, 2, 3, 4));
  TWLRecordingCanvas rec(inner);
  EXPECT_EQ(rec.GetFont(), inner.GetFont());
  EXPECT_EQ(rec.GetClipBox(), Rect(1, 2, 3, 4));
  EXPECT_TRUE(rec.Lines().empty());
}

// The shared drawing helpers of the surface, seen through the recording.
TEST(CanvasHelpers, Frame3DDrawsFromTheOutsideIn) {
  // The unique_ptr form hands the inner canvas over to the recorder; the reference form used above
  // leaves it with the test, which can then inspect it.
  TWLRecordingCanvas rec(std::make_unique<TWLFixedCanvas>());
  TRect r = Rect(0, 0, 10, 8);
  rec.Frame3D(r, clWhite, clGray, 2);
  // Each of the two rings takes one unit off every side, so r comes back as the area left inside
  // the frame.
  EXPECT_EQ(r, Rect(2, 2, 8, 6));
  EXPECT_EQ(rec.Text(),
            "pen 0x00FFFFFF 1 psSolid pmCopy\n"
            "polyline 0,7 0,0 9,0\n"
            "pen.color 0x00808080\n"
            "polyline 9,0 9,7 -1,7\n"
            "pen 0x00FFFFFF 1 psSolid pmCopy\n"
            "polyline 1,6 1,1 8,1\n"
            "pen.color 0x00808080\n"
            "polyline 8,1 8,6 0,6\n"
            "pen 0x00000000 1 psSolid pmCopy\n");

  // A width from outside input stops drawing once the frame has filled the rectangle.
  rec.Clear();
  r = Rect(0, 0, 4, 4);
  rec.Frame3D(r, clWhite, clGray, 2000000000);
  // The 4 x 4 rectangle has room for two rings of four lines each, plus the line that restores the
  // pen: 9. The rectangle returned is still inset by the full width asked for.
  EXPECT_EQ(rec.Lines().size(), 9u);
  EXPECT_EQ(r, Rect(2000000000, 2000000000, 4 - 2000000000, 4 - 2000000000));
}

TEST(CanvasHelpers, FocusRectangleAndPlaceholderRestoreThePen) {
  TWLRecordingCanvas rec(std::make_unique<TWLFixedCanvas>());
  rec.SetPen(TWLPen{clBlue, 1, psSolid, pmCopy});
  // Drops the line of SetPen, so the dump starts with the helper's own calls.
  rec.Clear();
  rec.DrawFocusRect(Rect(1, 1, 5, 5));
  // The base placeholder of a picture that does not decode: a frame and a cross.
  TTestGraphic metafile(10, 10, {}, false);
  // The qualified name picks the base version. A plain call would write a single stretch-draw line
  // and hide the drawing that is to be checked.
  rec.TWLCanvas::StretchDraw(Rect(0, 0, 20, 10), metafile);
  EXPECT_EQ(rec.Text(),
            "pen 0x00000000 1 psDot pmNot\n"
            "brush.style bsClear\n"
            "rect 1 1 5 5\n"
            "pen 0x00FF0000 1 psSolid pmCopy\n"
            "brush 0x00FFFFFF bsSolid\n"
            "pen 0x00808080 1 psSolid pmCopy\n"
            "brush.style bsClear\n"
            "rect 0 0 20 10\n"
            "move-to 0 0\n"
            "line-to 20 10\n"
            "move-to 19 0\n"
            "line-to -1 10\n"
            "pen 0x00FF0000 1 psSolid pmCopy\n"
            "brush 0x00FFFFFF bsSolid\n");
}

TEST(CanvasHelpers, DrawTextAlignsLinesInsideItsClip) {
  TWLRecordingCanvas rec(std::make_unique<TWLFixedCanvas>());  // advance 6, height 13
  TRect r = Rect(10, 20, 60, 100);
  // The rectangle is 50 wide, room for 8 characters of 6, so the text breaks after "ab cd". That
  // line is 30 wide and starts at 60 - 30 = 30; "efgh" is 24 wide and starts at 36, one height of
  // 13 lower. The result is the height of both lines, 26.
  EXPECT_EQ(rec.TWLCanvas::DrawTextW(u"ab cd efgh", r, dtWordBreak | dtRight), 26);
  EXPECT_EQ(rec.Text(),
            "clip.save\n"
            "clip.intersect 10 20 60 100\n"
            "text-align 0\n"
            "text-out 30 20 0 \"ab cd\"\n"
            "text-out 36 33 0 \"efgh\"\n"
            "text-align 0\n"
            "clip.restore\n");
  rec.Clear();
  r = Rect(0, 0, 60, 33);
  // Centring gives (60 - 24) / 2 = 18 across and (33 - 13) / 2 = 10 down. With dtNoClip the clip
  // lines are absent.
  rec.TWLCanvas::DrawTextW(u"abcd", r, dtSingleLine | dtCenter | dtVCenter | dtNoClip);
  EXPECT_EQ(rec.Text(), "text-align 0\ntext-out 18 10 0 \"abcd\"\ntext-align 0\n");
}

TEST(CanvasHelpers, PicturesLoseTheirTransparentColour) {
  const uint32_t red = 0xFFFF0000u, white = 0xFFFFFFFFu;
  TTestGraphic pic(2, 2, {red, white, white, red});  // bottom-left pixel is white
  TWLRasterImage img;
  ASSERT_TRUE(PrepareGraphicImage(pic, img));
  EXPECT_EQ(img.Pixels, (std::vector<uint32_t>{red, white, white, red}));
  // With no colour chosen, the bottom-left pixel decides, so the white pixels become 0; naming
  // clRed below overrides that choice.
  pic.Transparent = true;
  ASSERT_TRUE(PrepareGraphicImage(pic, img));
  EXPECT_EQ(img.Pixels, (std::vector<uint32_t>{red, 0, 0, red}));
  pic.TransparentColor = clRed;
  ASSERT_TRUE(PrepareGraphicImage(pic, img));
  EXPECT_EQ(img.Pixels, (std::vector<uint32_t>{0, white, white, 0}));
  // Pixel counts that do not match the size are refused.
  TTestGraphic bad(3, 3, {red});
  EXPECT_FALSE(PrepareGraphicImage(bad, img));
}

TEST(SymbolFonts, BytesShowAsTheCharactersTheyStandFor) {
  // The name is matched without regard to case, and Wingdings is recognised even when the second
  // argument is not 2. Other names count as symbol fonts only with 2.
  EXPECT_EQ(GetSymbolFontKind("symbol", 2), wlsfSymbol);
  EXPECT_EQ(GetSymbolFontKind("Wingdings", 1), wlsfWingdings);
  EXPECT_EQ(GetSymbolFontKind("Arial", 2), wlsfOtherSymbol);
  EXPECT_EQ(GetSymbolFontKind("Arial", 0), wlsfNone);
  EXPECT_EQ(GetSymbolFontKind("Webdings", 2), wlsfUnmappedSymbol);
  // A code in the private range U+F000 to U+F0FF and the plain byte value mean the same glyph:
  // U+F061 becomes alpha, and the plain b becomes beta.
  EXPECT_EQ(MapSymbolTextForDisplay(wlsfSymbol, u"\uF061b\uF0B7\uF0D6"), u"\u03B1\u03B2\u2022\u221A");
  EXPECT_EQ(MapSymbolTextForDisplay(wlsfWingdings, u"\uF0A7\uF0D8\uF0FC"), u"\u25AA\u27A2\u2713");
  EXPECT_EQ(MapSymbolTextForDisplay(wlsfOtherSymbol, u"\uF041b"), u"Ab");
  EXPECT_EQ(MapSymbolTextForDisplay(wlsfNone, u"\uF041"), u"\uF041");
  // Undefined codes stay as they are; text outside the byte range is never touched.
  EXPECT_EQ(MapSymbolTextForDisplay(wlsfSymbol, u"\uF080\u4E00"), u"\uF080\u4E00");
}
