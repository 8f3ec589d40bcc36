// What the Qt surface puts on the pixels of an image, a widget and a PDF page.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/qt/WLQtCanvas.h"
#include "platform/qt/WLQtFonts.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/tests/CanvasContractGraphic.h"

namespace {

// Gives each test a fresh white canvas of 120 by 60 with black 10 point Arial and a clear brush,
// so whatever is not white was drawn by the test.
class QtPixels : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureQtApp();
    C = std::make_unique<TWLQtImageCanvas>(120, 60);
    C->SetFontName("Arial");
    C->SetFontSize(10);
    C->SetFontColor(clBlack);
    C->SetBrushStyle(bsClear);
  }
  TColor At(int x, int y) {
    // Alpha is dropped; the tests compare colours only.
    const QRgb p = C->Image().pixel(x, y);
    return RGBColor(qRed(p), qGreen(p), qBlue(p));
  }
  bool Ink(int x, int y) { return At(x, y) != clWhite; }
  // Bounding box of every non-white pixel (empty when none).
  TRect InkBox() {
    // The start values lie beyond the small test images, and Right stays -1 if no ink is found.
    // Right and Bottom are exclusive: a single pixel at 3, 4 gives the box 3, 4, 4, 5.
    TRect box{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < C->Image().height(); ++y)
      for (int x = 0; x < C->Image().width(); ++x)
        if (Ink(x, y))
          box = Rect(std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1));
    return box.Right < 0 ? TRect{} : box;
  }
  // Column to is left out, so a row from 9 to 21 gives 12 characters.
  std::string Row(int y, int from, int to) {
    std::string s;
    for (int x = from; x < to; ++x) s += Ink(x, y) ? '#' : '.';
    return s;
  }
  std::unique_ptr<TWLQtImageCanvas> C;
};

}  // namespace

TEST_F(QtPixels, FilledRectangleHasItsColourAndStaysInsideTheClip) {
  C->SetBrush(TWLBrush{clRed, bsSolid});
  // Right and bottom are exclusive, so the last filled pixel is 29, 29.
  C->FillRect(Rect(10, 10, 30, 30));
  EXPECT_EQ(At(10, 10), clRed);
  EXPECT_EQ(At(29, 29), clRed);
  EXPECT_EQ(At(30, 29), clWhite);
  EXPECT_EQ(At(29, 30), clWhite);
  EXPECT_EQ(At(9, 10), clWhite);

  C->SaveClip();
  // The fill below asks for the whole canvas, but only columns 50 to 59 may change; the red square
  // at 20, 20 has to survive.
  C->IntersectClipRect(Rect(50, 0, 60, 60));
  C->SetBrushColor(clBlue);
  C->FillRect(Rect(0, 0, 120, 60));
  EXPECT_EQ(At(55, 5), clBlue);
  EXPECT_EQ(At(49, 5), clWhite);
  EXPECT_EQ(At(60, 5), clWhite);
  EXPECT_EQ(At(20, 20), clRed);
  C->RestoreClip();
  // The same fill now reaches the red square, which shows that the clip was really restored.
  C->FillRect(Rect(0, 0, 120, 60));
  EXPECT_EQ(At(20, 20), clBlue);
}

TEST_F(QtPixels, TextInksOnlyItsCell) {
  const TSize extent = C->TextExtentW(u"Hello");
  C->TextOutW(10, 20, u"Hello");
  const TRect ink = InkBox();
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.Left, 10);
  // One extra pixel is allowed on the right for antialiased edges.
  EXPECT_LE(ink.Right, 10 + extent.cx + 1);
  EXPECT_GE(ink.Top, 20);
  EXPECT_LE(ink.Bottom, 20 + extent.cy);
  // Guards against text that is cut short, which would pass the outer bounds.
  EXPECT_GT(ink.Width(), extent.cx / 2);
}

TEST_F(QtPixels, DrawnTextLandsWhereItWasMeasured) {
  // A bar after a long run falls where the measured width of the run puts it, so that caret,
  // selection and hit testing agree with what is painted.
  C = std::make_unique<TWLQtImageCanvas>(600, 40);
  C->SetFontSize(10);
  C->SetFontColor(clBlack);
  C->SetBrushStyle(bsClear);
  for (const char* face : {"Arial", "Times New Roman"}) {
    C->SetFontName(face);
    const std::u16string run = u"Wavy tiffany fjord; AVAVA, iiiijjjj lllll To.";
    C->Image().fill(Qt::white);
    // The bar is the rightmost ink in both passes, first drawn with the run and then alone at the
    // run's measured width, so the right edges of the two ink boxes can be compared directly.
    C->TextOutW(2, 5, run + u"|");
    const int together = InkBox().Right;
    C->Image().fill(Qt::white);
    C->TextOutW(2 + C->TextWidthW(run), 5, u"|");
    EXPECT_NEAR(InkBox().Right, together, 1) << face;
  }
}

TEST_F(QtPixels, OpaqueTextFillsItsCellWithTheBrush) {
  C->SetBrush(TWLBrush{clYellow, bsSolid});
  const TSize extent = C->TextExtentW(u"ab");
  C->TextOutW(10, 20, u"ab");
  EXPECT_EQ(At(10, 20), clYellow);
  // The last pixel of the measured cell is still filled, and the column after it is not.
  EXPECT_EQ(At(10 + extent.cx - 1, 20 + extent.cy - 1), clYellow);
  EXPECT_EQ(At(10 + extent.cx, 20), clWhite);
  EXPECT_EQ(At(9, 20), clWhite);
  // etoOpaque fills the given rectangle, whatever the text covers.
  const TRect r = Rect(60, 5, 110, 15);
  C->SetBrush(TWLBrush{clLime, bsClear});
  // The fill takes the brush's colour even though its style is clear.
  C->ExtTextOutW(60, 5, etoOpaque, &r, u"");
  EXPECT_EQ(At(109, 14), clLime);
  EXPECT_EQ(At(110, 14), clWhite);
}

TEST_F(QtPixels, UnderlineRunsUnderTheWholeRunAtTheOutlinePlace) {
  C->SetFontStyle(fsUnderline);
  TWLTextMetric tm;
  TWLOutlineMetric om;
  ASSERT_TRUE(C->GetTextMetrics(tm));
  ASSERT_TRUE(C->GetOutlineMetrics(om));
  // Three advances of 20 from x 10 make the run cover columns 10 to 69, so the row from 9 to 71 is
  // one blank, 60 inked pixels and one blank.
  const int dx[] = {20, 20, 20};
  C->ExtTextOutW(10, 10, 0, nullptr, u"i i", dx);  // gaps between the letters
  const int y = 10 + tm.Ascent + om.UnderscorePosition;
  EXPECT_EQ(Row(y, 9, 71), "." + std::string(60, '#') + ".");
  // Column 40 lies in the gap of the middle space, so ink just below the line could only come from
  // a line that is too thick.
  EXPECT_FALSE(Ink(40, y + om.UnderscoreSize));
}

TEST_F(QtPixels, AlignmentMovesTheReferencePoint) {
  TWLTextMetric tm;
  ASSERT_TRUE(C->GetTextMetrics(tm));
  const int w = C->TextWidthW(u"WWW");
  // With these flags the point 100, 40 is the right end of the baseline, so the text spans 100 - w
  // to 100.
  C->SetTextAlign(taRight | taBaseline);
  C->TextOutW(100, 40, u"WWW");
  const TRect ink = InkBox();
  EXPECT_GE(ink.Left, 100 - w - 1);
  EXPECT_LE(ink.Right, 100 + 1);
  EXPECT_GE(ink.Top, 40 - tm.Ascent);
  EXPECT_LE(ink.Bottom, 40 + 1);  // capitals sit on the baseline
}

TEST_F(QtPixels, ExplicitAdvancesAndRightToLeftStayInTheRun) {
  // The second letter starts at 10 + 30 and the run ends at 10 + 60, whatever the natural width of
  // the letters.
  const int dx[] = {30, 30};
  C->ExtTextOutW(10, 5, 0, nullptr, u"ii", dx);
  TRect ink = InkBox();
  EXPECT_GE(ink.Left, 10);
  EXPECT_GE(ink.Right, 40);  // the second i starts 30 pixels on
  EXPECT_LE(ink.Right, 70);

  C->Image().fill(Qt::white);
  const std::u16string hebrew = u"\u05E9\u05DC\u05D5\u05DD";
  const int w = C->TextWidthW(hebrew);
  // Reading order must not move the run: the reference point is still its left edge, with small
  // allowances for glyphs that overhang.
  C->ExtTextOutW(20, 20, etoRtlReading, nullptr, hebrew);
  ink = InkBox();
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.Left, 19);
  EXPECT_LE(ink.Right, 20 + w + 2);
}

TEST_F(QtPixels, CharacterExtraSpreadsTheDrawnText) {
  C->TextOutW(0, 0, u"llll");
  const int plain = InkBox().Right;
  C->Image().fill(Qt::white);
  C->SetCharExtra(10);
  C->TextOutW(0, 0, u"llll");
  // Three of the four extras lie before the last letter and move it by 30; the fourth follows it
  // and leaves no ink.
  EXPECT_NEAR(InkBox().Right, plain + 30, 2);
}

TEST_F(QtPixels, RectanglesAndLinesCoverDevicePixels) {
  C->SetPen(TWLPen{clBlack, 1, psSolid, pmCopy});
  // A one pixel pen covers columns 10 to 19 and rows 10 to 14, inside the exclusive edges, and the
  // clear brush leaves the middle white.
  C->Rectangle(Rect(10, 10, 20, 15));
  EXPECT_EQ(Row(10, 9, 21), ".##########.");
  EXPECT_EQ(Row(12, 9, 21), ".#........#.");
  EXPECT_EQ(Row(14, 9, 21), ".##########.");
  EXPECT_EQ(Row(15, 9, 21), "............");
  C->SetBrush(TWLBrush{clLime, bsSolid});
  C->Rectangle(Rect(30, 10, 40, 15));
  EXPECT_EQ(At(31, 11), clLime);
  EXPECT_EQ(At(30, 11), clBlack);

  // A line leaves out its end point.
  C->MoveTo(50, 5);
  C->LineTo(60, 5);
  EXPECT_EQ(Row(5, 49, 61), ".##########.");
  C->MoveTo(70, 2);
  C->LineTo(70, 6);
  EXPECT_TRUE(Ink(70, 2) && Ink(70, 5));
  EXPECT_FALSE(Ink(70, 6));
  // The pen position moves to the end point even though that pixel is not painted.
  EXPECT_EQ(C->GetPenPos(), (TPoint{70, 6}));
  // Only the final point of the path is left out: the corner at 85, 2 is painted, which makes
  // columns 80 to 85 six pixels.
  const TPoint path[] = {{80, 2}, {85, 2}, {85, 6}};
  C->Polyline(path);
  EXPECT_EQ(Row(2, 79, 87), ".######.");
  EXPECT_TRUE(Ink(85, 5));
  EXPECT_FALSE(Ink(85, 6));
}

TEST_F(QtPixels, InsideFramePensStayInsideAndDotsAlternate) {
  C->SetPen(TWLPen{clBlack, 3, psInsideFrame, pmCopy});
  C->Rectangle(Rect(10, 10, 30, 30));
  // The pen grows inwards: columns 10 to 12 and 27 to 29 are inked, and nothing lies outside 10 to
  // 29.
  EXPECT_EQ(Row(20, 8, 32), "..###..............###..");
  EXPECT_EQ(Row(10, 8, 12), "..##");
  C->SetPen(TWLPen{clBlack, 5, psInsideFrame, pmCopy});
  C->Ellipse(Rect(60, 10, 100, 50));
  // The box joins the earlier rectangle with the ellipse, so a pen reaching past the ellipse's own
  // frame would enlarge it.
  EXPECT_EQ(InkBox(), Rect(10, 10, 100, 50));
  C->SetPen(TWLPen{clBlack, 1, psDot, pmCopy});
  C->MoveTo(40, 5);
  C->LineTo(50, 5);
  // A dotted line begins with ink and alternates pixel by pixel.
  EXPECT_EQ(Row(5, 40, 50), "#.#.#.#.#.");
}

TEST_F(QtPixels, XorAndFocusRectanglesUndoThemselves) {
  C->SetBrush(TWLBrush{clRed, bsSolid});
  C->FillRect(Rect(0, 0, 60, 60));
  // A deep copy, so later drawing cannot change the reference picture.
  const QImage before = C->Image().copy();
  C->SetPen(TWLPen{clWhite, 1, psSolid, pmXor});
  C->MoveTo(5, 5);
  C->LineTo(50, 40);
  EXPECT_NE(C->Image(), before);
  // FF0000 xor FFFFFF is 00FFFF, which is aqua.
  EXPECT_EQ(At(5, 5), clAqua);  // red xor white
  // The line is retraced in the same direction, because the reversed line would leave out the
  // other end point and not undo every pixel.
  C->MoveTo(5, 5);
  C->LineTo(50, 40);
  EXPECT_EQ(C->Image(), before);
  C->DrawFocusRect(Rect(10, 10, 40, 30));
  EXPECT_NE(C->Image(), before);
  // A second call with the same rectangle has to restore the picture exactly, which is how a focus
  // mark is removed without repainting.
  C->DrawFocusRect(Rect(10, 10, 40, 30));
  EXPECT_EQ(C->Image(), before);
  C->InvertRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(At(3, 3), clAqua);
  C->InvertRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(C->Image(), before);
}

TEST_F(QtPixels, HatchedBrushesLeaveTheBackground) {
  C->SetBrush(TWLBrush{clBlue, bsHorizontal});
  C->FillRect(Rect(0, 0, 40, 40));
  // Rows are counted down one column, so the test asks for several lines with more background than
  // ink but does not fix their spacing.
  int blueRows = 0, whiteRows = 0;
  for (int y = 0; y < 40; ++y) {
    if (At(20, y) == clBlue) ++blueRows;
    if (At(20, y) == clWhite) ++whiteRows;
  }
  EXPECT_GT(blueRows, 2);
  EXPECT_GT(whiteRows, blueRows);
  EXPECT_EQ(At(50, 5), clWhite);
}

TEST_F(QtPixels, BitmapsAndPicturesAreCopiedAndStretched) {
  auto bitmap = C->CreateBitmapCanvas(20, 10);
  EXPECT_EQ(At(0, 0), clWhite);
  bitmap->SetBrush(TWLBrush{clBlue, bsSolid});
  bitmap->FillRect(Rect(0, 0, 10, 10));
  TWLRasterImage pixels;
  ASSERT_TRUE(bitmap->GetBitmapImage(pixels));
  EXPECT_EQ(pixels.Width, 20);
  // Pixels are 0xAARRGGBB, row by row from the top: index 0 is in the blue left half, index 15 in
  // the untouched white half, which is opaque.
  EXPECT_EQ(pixels.Pixels[0], 0xFF0000FFu);
  EXPECT_EQ(pixels.Pixels[15], 0xFFFFFFFFu);
  // The 20 by 10 source doubles to 40 by 20, so its blue half ends at column 59. The probes at 58
  // and 62 keep clear of the border itself, where scaling may blend.
  C->DrawBitmap(Rect(40, 0, 80, 20), *bitmap);  // twice the size
  EXPECT_EQ(At(41, 1), clBlue);
  EXPECT_EQ(At(58, 18), clBlue);
  EXPECT_EQ(At(62, 2), clWhite);

  const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u;
  TTestGraphic pic(2, 2, {red, green, green, red});
  // Each source pixel becomes a block of 10 by 10, and the probes stay well inside the blocks.
  C->StretchDraw(Rect(0, 30, 20, 50), pic);
  EXPECT_EQ(At(2, 32), clRed);
  EXPECT_EQ(At(17, 32), clLime);
  EXPECT_EQ(At(2, 47), clLime);
  pic.Transparent = true;
  pic.TransparentColor = clLime;
  C->SetBrush(TWLBrush{clYellow, bsSolid});
  C->FillRect(Rect(30, 30, 50, 50));
  C->StretchDraw(Rect(30, 30, 50, 50), pic);
  EXPECT_EQ(At(32, 32), clRed);
  // This point lies in the green block at the top right, which is now transparent and shows the
  // yellow drawn before.
  EXPECT_EQ(At(47, 32), clYellow);

  // A picture that does not decode shows a frame where it would be.
  TTestGraphic metafile(10, 10, {}, false);
  // The frame follows the target rectangle, not the picture's size: its left edge is column 60 and
  // its right edge column 89, while the inside stays white.
  C->StretchDraw(Rect(60, 30, 90, 50), metafile);
  EXPECT_EQ(At(60, 40), clGray);
  EXPECT_EQ(At(89, 31), clGray);
  EXPECT_EQ(At(75, 31), clWhite);
}

TEST_F(QtPixels, MappingScalesDrawingWhileMeasuringStaysLogical) {
  TWLMapping m;
  m.WindowExt = {600, 600};
  m.ViewportExt = {96, 96};
  C->SetMapping(m);
  C->SetBrush(TWLBrush{clRed, bsSolid});
  // 96 over 600 scales by 0.16, so 300 by 150 logical units cover 48 by 24 pixels.
  C->FillRect(Rect(0, 0, 300, 150));
  EXPECT_EQ(At(47, 23), clRed);
  EXPECT_EQ(At(48, 10), clWhite);
  EXPECT_EQ(At(10, 24), clWhite);
  // A printer-sized font drawn through the mapping lands at screen size.
  C->SetFontPixelsPerInch(600);
  C->SetFontSize(10);
  // Measured in logical units at 600 ppi, then compared after the mapping's factor with the same
  // font at 96 ppi. Each width is rounded to whole units, hence the tolerance of 2.
  const int logical = C->TextWidthW(u"Hello");
  C->ResetMapping();
  C->SetFontPixelsPerInch(96);
  C->SetFontSize(10);
  EXPECT_NEAR(logical * 96 / 600, C->TextWidthW(u"Hello"), 2);
}

TEST_F(QtPixels, SymbolFontsShowTheirCharacters) {
  C->SetFontName("Symbol");
  C->SetFontCharset(SYMBOL_CHARSET);
  // U+F061 is the private-use form of byte 0x61, the letter a, which the Symbol face shows as a
  // Greek alpha.
  const int alphaInSymbol = C->TextWidthW(u"\uF061");
  EXPECT_EQ(C->TextWidthW(u"a"), alphaInSymbol);  // plain bytes of the Symbol face too
  EXPECT_EQ(C->TextWidth("a"), alphaInSymbol);     // 8-bit text in the symbol charset
  C->SetFontName("DejaVu Sans");
  C->SetFontCharset(DEFAULT_CHARSET);
  // The symbol faces are drawn with DejaVu Sans, so a real alpha in that family must measure the
  // same.
  EXPECT_EQ(C->TextWidthW(u"\u03B1"), alphaInSymbol);
}

TEST(QtCanvas, FontsMapToTheirMetricTwins) {
  EnsureQtApp();
  EXPECT_EQ(QtFamilyForFace("Arial"), "Liberation Sans");
  EXPECT_EQ(QtFamilyForFace("times new roman"), "Liberation Serif");
  EXPECT_EQ(QtFamilyForFace("Courier New"), "Liberation Mono");
  EXPECT_EQ(QtFamilyForFace("Some Font"), "Some Font");
  TWLQtCanvas canvas;
  for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
    canvas.SetFontName(face);
    // QFontInfo reports the family Qt really found, so this also fails when a mapped font is not
    // installed.
    EXPECT_EQ(QFontInfo(canvas.CurrentFontEntry().Font).family().toStdString(), QtFamilyForFace(face));
  }
  // Courier New is fixed pitch: every character advances alike.
  canvas.SetFontName("Courier New");
  EXPECT_EQ(canvas.TextWidthW(u"iiii"), canvas.TextWidthW(u"WWWW"));
}

TEST(QtCanvas, GraphemeClustersStayWhole) {
  EnsureQtApp();
  TWLQtCanvas canvas;
  const std::u16string family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467x";  // one cluster, then x
  // The sequence is three surrogate pairs and two joiners, 8 units; the x after it is left out of
  // n.
  const int n = static_cast<int>(family.size()) - 1;
  EXPECT_EQ(canvas.CharPrevW(family, n), 0);
  EXPECT_EQ(canvas.CharNextW(family, 0), n);
  EXPECT_EQ(canvas.CharPrevW(family, n + 1), n);
  const std::u16string flag = u"\U0001F1E9\U0001F1EA";  // a regional-indicator pair
  // Two pairs make 4 units, and stepping back from the end must not stop between them at 2.
  EXPECT_EQ(canvas.CharPrevW(flag, 4), 0);
  std::vector<int> dx;
  canvas.FitTextExtentW(family, 1000, &dx, nullptr);
  // The units of a cluster all report the same extent, so a width limit can never split it.
  for (int i = 0; i < n; ++i) EXPECT_EQ(dx[static_cast<size_t>(i)], dx[0]) << i;  // no fit inside the cluster
}

TEST(QtCanvas, ShapedScriptsMeasureAsTheyAreDrawn) {
  EnsureQtApp();
  TWLQtImageCanvas canvas(200, 40);
  canvas.SetFontName("DejaVu Sans");
  const std::u16string arabic = u"\u0645\u0631\u062D\u0628\u0627";
  std::vector<int> dx;
  TSize size;
  canvas.FitTextExtentW(arabic, 1000, &dx, &size);
  ASSERT_EQ(dx.size(), arabic.size());
  // Joined letters are shaped together, yet each one in logical order still has to add to the
  // extent, or a caret could not stand between them.
  for (size_t i = 1; i < dx.size(); ++i) EXPECT_GT(dx[i], dx[i - 1]) << i;
  TWLCharPlacement p;
  ASSERT_TRUE(canvas.GetCharacterPlacementW(arabic, true, p));
  EXPECT_NEAR(p.Width, size.cx, 1);
  // Positions are indexed in logical order, so the first letter has the largest offset.
  EXPECT_GT(p.Left[0], p.Left[4]);  // the first letter is on the right
}

namespace {

class TCanvasWidget : public QWidget {
public:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The canvas borrows the painter here, and being declared after it, is destroyed first.
    TWLQtCanvas canvas(&painter, TSize{width(), height()});
    canvas.SetBrush(TWLBrush{clNavy, bsSolid});
    canvas.FillRect(Rect(0, 0, 10, 10));
    canvas.IntersectClipRect(Rect(0, 0, 20, 20));
    canvas.SetBrushColor(clMaroon);
    // The fill covers 10 to 39, but the clip lets through only 10 to 19 in each direction.
    canvas.FillRect(Rect(10, 10, 40, 40));
  }
};

}  // namespace

TEST(QtCanvas, PaintsOnAWidget) {
  EnsureQtApp();
  TCanvasWidget widget;
  widget.resize(40, 40);
  // grab renders the widget through paintEvent without showing it in a window.
  const QImage shot = widget.grab().toImage();
  EXPECT_EQ(shot.pixelColor(5, 5), QColor(0, 0, 128));
  EXPECT_EQ(shot.pixelColor(15, 15), QColor(128, 0, 0));
  EXPECT_NE(shot.pixelColor(25, 25), QColor(128, 0, 0));  // the clip held
}

TEST(QtCanvas, PrintsAtTheDeviceResolution) {
  EnsureQtApp();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(600);
  int width600 = 0;
  {
    // The block ends the surface before the buffer is read, since the PDF is complete only once
    // painting has finished.
    TWLQtPagedCanvas page(writer);
    EXPECT_TRUE(page.IsPrinter());
    EXPECT_EQ(page.PixelsPerInchX(), 600);
    // The default height is 10 points: 10 * 600 / 72, rounded to 83 and negative because it is an
    // em size.
    EXPECT_EQ(page.GetFont().Height, -83);
    EXPECT_NEAR(page.GetSize().cx, writer.width(), 1);
    page.SetFontSize(10);
    width600 = page.TextWidthW(u"Hello world");
    page.TextOutW(100, 100, u"Hello world");
    EXPECT_TRUE(page.NewPage());
    page.SetBrush(TWLBrush{clRed, bsSolid});
    page.FillRect(Rect(0, 0, 600, 600));
    EXPECT_TRUE(page.End());
  }
  EXPECT_TRUE(buffer.data().startsWith("%PDF"));
  // Laid out at 96 ppi the same text measures 96/600 of it: no device dependence.
  QBuffer buffer96;
  buffer96.open(QIODevice::WriteOnly);
  QPdfWriter writer96(&buffer96);
  writer96.setResolution(600);
  TWLQtPagedCanvas page96(writer96, 96);
  EXPECT_EQ(page96.PixelsPerInchY(), 96);
  EXPECT_NEAR(page96.GetSize().cx, writer96.width() * 96 / 600, 1);
  TWLQtCanvas screen;
  // Equality is exact because both surfaces measure the same font at 96 ppi; the printer's
  // resolution enters only when drawing.
  EXPECT_EQ(page96.TextWidthW(u"Hello world"), screen.TextWidthW(u"Hello world"));
  EXPECT_NEAR(width600 * 96 / 600, screen.TextWidthW(u"Hello world"), 2);
  // Off-screen bitmaps made for the page are rendered finer than their canvas pixels.
  auto bitmap = page96.CreateBitmapCanvas(50, 20);
  EXPECT_EQ(bitmap->GetSize(), (TSize{50, 20}));
  // GetSize counts canvas pixels, while the image's width counts the finer device pixels.
  EXPECT_GT(static_cast<TWLQtImageCanvas&>(*bitmap).Image().width(), 50);
}

TEST(QtCanvas, KnowsTheSheetAndWhereItsPrintableAreaLies) {
  EnsureQtApp();
  // With 0 the page works in the writer's 600 dpi, with 96 it is scaled; the sheet must come out
  // alike in millimetres.
  for (int ppi : {0, 96}) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 20, 10, 20),
                                     QPageLayout::Millimeter));
    TWLQtPagedCanvas page(writer, ppi);
    const double mm = page.PixelsPerInchX() / 25.4;
    // A whole point is about 0.35 mm, so half a millimetre covers the rounding of margins and one
    // more pixel covers the conversion to integers.
    const double near = mm / 2 + 1;  // page layouts keep their margins in whole points
    EXPECT_NEAR(page.GetPhysicalPageSize().cx, 210 * mm, near) << ppi;
    EXPECT_NEAR(page.GetPhysicalPageSize().cy, 297 * mm, near) << ppi;
    EXPECT_NEAR(page.GetPhysicalOffset().X, 10 * mm, near) << ppi;
    EXPECT_NEAR(page.GetPhysicalOffset().Y, 20 * mm, near) << ppi;
    // The printable width is the sheet's 210 mm less the two side margins of 10.
    EXPECT_NEAR(page.GetSize().cx, 190 * mm, near) << ppi;
  }
  TWLQtImageCanvas image(30, 20);
  // An image has no margins, so its sheet is the canvas itself.
  EXPECT_EQ(image.GetPhysicalPageSize(), (TSize{30, 20}));
  EXPECT_EQ(image.GetPhysicalOffset(), (TPoint{0, 0}));
}

TEST(QtCanvas, PrintsThroughAPrinterToo) {
  EnsureQtApp();
  // Declared before the printer, so the directory is removed only after the printer has let go of
  // its file.
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("page.pdf"));
  {
    // End is not called here: the destructor at the end of the block has to finish the file before
    // its size is checked.
    TWLQtPagedCanvas page(printer);
    ASSERT_TRUE(page.IsActive());
    EXPECT_EQ(page.PixelsPerInchY(), printer.resolution());
    page.TextOutW(10, 10, u"Printed");
  }
  EXPECT_GT(QFileInfo(dir.filePath("page.pdf")).size(), 0);
}

TEST(QtCanvas, OversizedBitmapsAreRefusedBeforeAllocating) {
  EnsureQtApp();
  TWLQtCanvas canvas;
  // Both sides pass the clamp at 32767, so it is the product of 900 million pixels that is
  // refused.
  auto huge = canvas.CreateBitmapCanvas(30000, 30000);
  EXPECT_EQ(huge->GetSize(), (TSize{0, 0}));
  huge->FillRect(Rect(0, 0, 100, 100));  // draws nowhere, safely
  TWLRasterImage pixels;
  EXPECT_FALSE(huge->GetBitmapImage(pixels));
  // 400 million pixels are too many even at ratio 1, so lowering the requested ratio of 4 cannot
  // help and the image stays null.
  TWLQtImageCanvas direct(20000, 20000, 96, 96, 4.0);
  EXPECT_TRUE(direct.Image().isNull());
}
