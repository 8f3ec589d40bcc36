/*
 * Paints and measures single document items without laying out a document, and compares the
 * drawing calls they make as lines of text. Items draw on a recording canvas built over a
 * fixed-metrics one, and each check takes the recorded lines and empties the recorder, so it sees
 * just the calls made since the last one. Measuring goes through DocumentWidthChanged, which fills
 * a TWLItemMeasure and reports in SizeSet whether it could give a size. The marker tests share a
 * fixture that sets up a list level and composes the marker text before anything is measured or
 * painted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CWLData.h"
#include "engine/WLItemImageList.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLStyle.h"
#include "platform/WLGraphicClasses.h"
#include "platform/fixed/WLFixedCanvas.h"
#include "platform/fixed/WLRecordingCanvas.h"

namespace {

using Lines = std::vector<std::string>;

std::unique_ptr<TWLGraphic> MakeBitmap(int w, int h) {
  TWLRasterImage image;
  image.Width = w;
  image.Height = h;
  image.Pixels.assign(static_cast<size_t>(w * h), 0xFF0000FFu);
  auto bitmap = std::make_unique<TBitmap>();
  // A non-fatal check, because the ASSERT macros return without a value and cannot be used in a
  // function that returns one.
  EXPECT_TRUE(bitmap->AssignPixels(image));
  return bitmap;
}

class ItemPaint : public ::testing::Test {
protected:
  // Rec is built on Fixed, so Fixed has to stay declared before it.
  ItemPaint() : Rec(Fixed) {}
  Lines Take() {
    Lines l = Rec.Lines();
    Rec.Clear();
    return l;
  }
  bool Has(const Lines& lines, const std::string& prefix) {
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  TWLStyle Sheet;
  TWLFixedCanvas Fixed;
  TWLRecordingCanvas Rec;
};

// The smallest document that can hand out a style sheet. It borrows the pointer, so the sheet must
// outlive it.
class SheetDocument : public TCustomWLData {
public:
  explicit SheetDocument(TWLStyle* s) : Sheet(s) {}
  TWLStyle* GetStyleSheet() const override { return Sheet; }
  TWLStyle* Sheet;
};

TEST_F(ItemPaint, PicturesDrawInsideTheirSpacing) {
  TWLGraphicItemInfo picture(MakeBitmap(10, 8), wlvaBaseline);
  picture.Spacing = 2;
  picture.Paint(Rec, 100, 50, 0, 0, Sheet, nullptr);
  // The spacing moves the picture in from the given corner: 100 + 2 and 50 + 2, then 10 by 8
  // pixels to 112 and 60.
  EXPECT_EQ(Take(), (Lines{"stretch-draw 102 52 112 60 TBitmap 10x8"}));
  // Only the width is overridden, so the picture is stretched to 20 pixels while its height stays
  // at the natural 8.
  picture.ImageWidth = 20;
  picture.Paint(Rec, 0, 0, 0, wlidsSelected | wlidsControlFocused, Sheet, nullptr);
  Lines l = Take();
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l[0], "stretch-draw 2 2 22 10 TBitmap 10x8");
  EXPECT_GT(l.size(), 1u);  // the selection frame
  picture.Paint(Rec, 0, 0, 0, wlidsSelected | wlidsPrinting, Sheet, nullptr);
  EXPECT_EQ(Take().size(), 1u);  // never a frame on paper

  TWLGraphicItemInfo empty;  // no picture: the sheet's invalid picture at natural size 0
  empty.ImageWidth = empty.ImageHeight = 16;
  empty.Paint(Rec, 0, 0, 0, 0, Sheet, nullptr);
  // The default spacing is 1, so the 16-pixel picture runs from 1 to 17.
  EXPECT_EQ(Take(), (Lines{"stretch-draw 1 1 17 17 TBitmap 16x16"}));
}

TEST_F(ItemPaint, BulletsDrawTheirListImage) {
  auto list = std::make_shared<TWLImageList>(4, 4);
  list->Images.push_back(MakeBitmap(4, 4));
  list->Images.push_back(MakeBitmap(4, 4));
  TWLHotspotItemInfo spot(0, 1, list, wlvaBaseline);
  spot.Paint(Rec, 10, 10, 0, wlidsHover, Sheet, nullptr);
  EXPECT_EQ(Take(), (Lines{"stretch-draw 11 11 15 15 TBitmap 4x4"}));
  // The normal index is still valid here, so drawing nothing shows that the hover state goes by
  // HotImageIndex.
  spot.HotImageIndex = 5;  // beyond the list: nothing
  spot.Paint(Rec, 10, 10, 0, wlidsHover, Sheet, nullptr);
  EXPECT_TRUE(Take().empty());
}

TEST_F(ItemPaint, BreaksTakeTextStyleZeroColourWhenNone) {
  Sheet.TextStyles[0].Color = 0x123456;
  TWLBreakItemInfo line;
  // The line runs along the middle of the rectangle: (10 + 21) / 2 is 15 in whole pixels.
  line.PaintWholeLine(Rec, Rect(0, 10, 200, 21), 0, Sheet, nullptr);
  Lines l = Take();
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0], "pen 0x00123456 1 psSolid pmCopy");
  EXPECT_EQ(l[1], "move-to 0 15");
  EXPECT_EQ(l[2], "line-to 200 15");
  TWLBreakItemInfo thick(3, wlbrLine, clRed);
  thick.PaintWholeLine(Rec, Rect(0, 10, 200, 21), 0, Sheet, nullptr);
  // An own colour wins over the text style's. Red sits in the low byte of the colour value, hence
  // 0x000000FF.
  EXPECT_EQ(Take()[0], "pen 0x000000FF 3 psSolid pmCopy");
}

TEST_F(ItemPaint, TabsMeasureWithTheirStyleAndDrawTheLeader) {
  TWLTabItemInfo tab(0);
  tab.PaintInRect(Rec, Rect(20, 0, 50, 13), 10, 0, Sheet, nullptr);
  EXPECT_TRUE(Take().empty());  // no leader
  tab.Leader = ".";
  tab.PaintInRect(Rec, Rect(20, 0, 50, 13), 10, 0, Sheet, nullptr);
  Lines l = Take();
  // The leader is written at the left edge of the rectangle and at the y argument, 10, not at the
  // rectangle's top.
  EXPECT_TRUE(Has(l, "text-out 20 10 0 \".....\"")) << ::testing::PrintToString(l);

  Sheet.TextStyles[1].Size = 20;
  tab.TextStyleNo = 1;
  SheetDocument doc(&Sheet);
  TWLItemMeasure m;
  tab.DocumentWidthChanged(500, m, false, TWLScaleRecord(), &doc, &Fixed, false);
  EXPECT_TRUE(m.SizeSet);
  EXPECT_EQ(m.Height, 27);  // 20 points at 96 ppi: 26.7 pixels
  EXPECT_EQ(m.Descent, 6);
  // With neither a document nor a canvas there is no font to measure, so the size stays unset.
  TWLItemMeasure none;
  tab.DocumentWidthChanged(500, none, false, TWLScaleRecord(), nullptr, nullptr, false);
  EXPECT_FALSE(none.SizeSet);
}

// The T96 surface draws the 8-point marker font 11 pixels high (descent 2), 5 pixels a
// character; "12." is 15 pixels wide.
class MarkerItem : public ItemPaint {
protected:
  // Doc can take the address of Sheet because the base class is built first.
  MarkerItem() : Doc(&Sheet), Marker(0, 0, 1, false) {
    TWLListLevel& level = Sheet.ListStyles.Add().Levels.Add();
    level.ListType = wllstDecimal;
    level.FormatString = "%s.";
    level.MarkerIndent = 10;
    level.LeftIndent = 40;
    level.FirstIndent = 0;
    Marker.Counter = 12;
    TWLMarkerItemInfo* one[] = {&Marker};
    // Turns Counter and the level's format into MarkerText, "12." here. The text is stored, so a
    // test that changes the format has to compose it again.
    ComposeMarkerText(Sheet, one, 0);
  }
  // Refers to the level inside the sheet, so a change made through it counts from the next measure
  // or paint.
  TWLListLevel& Level() { return Sheet.ListStyles[0].Levels[0]; }
  TWLItemMeasure Measure(const TWLScaleRecord& scale, TWLCanvas& canvas) {
    TWLItemMeasure m;
    Marker.DocumentWidthChanged(500, m, false, scale, &Doc, &canvas, false);
    return m;
  }
  SheetDocument Doc;
  TWLMarkerItemInfo Marker;
};

TEST_F(MarkerItem, MeasuresItsPieceOfTheLine) {
  ASSERT_EQ(Marker.MarkerText, "12.");
  EXPECT_TRUE(Marker.QueryFlag(wliqSizeFromWidthChange));
  EXPECT_TRUE(Marker.QueryFlag(wliqChangesCanvasFont));
  // The piece reaches from the marker's start to the first line's text; HShift is where the
  // marker starts relative to MarkerIndent.
  struct Case {
    TWLMarkerAlignment Align;
    int LeftIndent, Width, HShift;
  } cases[] = {
      {wlmaLeft, 40, 30, 0},
      {wlmaRight, 40, 45, -15},
      {wlmaCenter, 40, 38, -8},
      {wlmaLeft, 12, 15, 0},  // the text never starts inside the marker
  };
  // The text starts at 40 and MarkerIndent is 10, which leaves 30 pixels. A right-aligned marker
  // ends at the indent, so it starts 15 earlier and the piece grows to 45; a centred one starts 8
  // earlier, for 38. In the last case 12 - 10 leaves 2, so the marker's own 15 counts.
  for (const Case& c : cases) {
    Level().MarkerAlignment = c.Align;
    Level().LeftIndent = c.LeftIndent;
    TWLItemMeasure m = Measure(TWLScaleRecord(), Rec);
    EXPECT_TRUE(m.SizeSet) << c.Align;
    EXPECT_EQ(m.Width, c.Width) << c.Align;
    EXPECT_EQ(m.HShift, c.HShift) << c.Align;
    EXPECT_EQ(m.Height, 11);
    EXPECT_EQ(m.Descent, 2);
  }
  EXPECT_EQ(Marker.GetMinWidth(TWLScaleRecord(), &Rec, &Doc), 15);

  // On a 192-ppi device the font and the indents are both doubled.
  Level().MarkerAlignment = wlmaLeft;
  // The last case left 12 here. With 40 the width is twice 40 - 10, which is 60.
  Level().LeftIndent = 40;
  TWLScaleRecord printer;
  printer.TargetPPIX = printer.TargetPPIY = 192;
  TWLFixedCanvas device(192, 192, {}, true);
  TWLItemMeasure m = Measure(printer, device);
  EXPECT_EQ(m.Width, 60);
  // 8 points at 192 ppi are 21.3 pixels, rounded to 21, while at 96 ppi 10.7 became 11, so the
  // height is not exactly double.
  EXPECT_EQ(m.Height, 21);
  EXPECT_EQ(Marker.GetMinWidth(printer, &device, &Doc), 30);

  // No level: size 0. Nothing to measure with: the size is left to the caller.
  Marker.Level = -1;
  m = Measure(TWLScaleRecord(), Rec);
  EXPECT_TRUE(m.SizeSet);
  EXPECT_EQ(m.Width + m.Height + m.Descent + m.HShift, 0);
  EXPECT_EQ(Marker.GetMinWidth(TWLScaleRecord(), &Rec, &Doc), 0);
  Marker.Level = 0;
  Marker.DocumentWidthChanged(500, m, false, TWLScaleRecord(), nullptr, &Rec, false);
  // SizeSet was true from the call before, so this shows that the call clears it.
  EXPECT_FALSE(m.SizeSet);
  EXPECT_EQ(Marker.GetMinWidth(TWLScaleRecord(), nullptr, &Doc), 0);
}

TEST_F(MarkerItem, PaintsAtTheStartEdgeOfItsPiece) {
  Rec.SetTextAlign(taLeft | taBaseline);  // left behind by earlier text
  Rec.Clear();
  Marker.Paint(Rec, 4, 6, 17, 0, Sheet, &Doc);
  // The marker is drawn with top alignment, 0, and afterwards the canvas gets back the baseline
  // alignment it had, 24.
  EXPECT_EQ(Take(), (Lines{"text-align 0", "font \"Arial\" -11 0 0 1 0xFF000008 96", "font.color 0xFF000008",
                           "brush.style bsClear",
                           "text-out 4 6 0 \"12.\"", "text-align 24"}))
      << Rec.Text();
  Rec.SetTextAlign(taLeft | taTop);
  Rec.Clear();
  // Right to left: at the right end of the 30-pixel piece.
  Marker.Paint(Rec, 4, 6, 17, wlidsRightToLeft, Sheet, &Doc);
  // 4 + 30 - 15 = 19, the left edge of a 15-pixel text that ends where the piece ends.
  EXPECT_TRUE(Has(Take(), "text-out 19 6 0 \"12.\""));
  // Print is given no state flags, so here the direction comes from the paragraph style.
  Sheet.ParaStyles[0].BiDiMode = wlbdRightToLeft;
  Marker.Print(Rec, 4, 6, 17, TWLScaleRecord(), Sheet, &Doc);
  EXPECT_TRUE(Has(Take(), "text-out 19 6 0 \"12.\""));
  Sheet.ParaStyles[0].BiDiMode = wlbdUnspecified;

  // Printing scales pictures to the device.
  Level().ListType = wllstPicture;
  Level().Picture = MakeBitmap(9, 7);
  TWLScaleRecord printer;
  printer.TargetPPIX = printer.TargetPPIY = 192;
  Marker.Print(Rec, 10, 20, 0, printer, Sheet, &Doc);
  // 9 by 7 pixels double to 18 by 14 at 192 ppi, from 10, 20 to 28, 34.
  EXPECT_EQ(Take(), (Lines{"stretch-draw 10 20 28 34 TBitmap 9x7"}));
  Marker.Level = -1;
  Marker.Paint(Rec, 4, 6, 17, 0, Sheet, &Doc);
  EXPECT_TRUE(Take().empty());
}

TEST_F(MarkerItem, AsTextGivesTheMarkerText) {
  EXPECT_EQ(Marker.AsText(80, &Doc, false), "12.");
  // The Unicode form is UTF-16 bytes, low byte first. The length is passed because of the zero
  // bytes, and the literal is split so that \0 followed by 2 is not read as one octal escape.
  EXPECT_EQ(Marker.AsText(80, &Doc, true), std::string("1\0" "2\0" ".\0", 6));
  Level().ListType = wllstBullet;
  Level().FormatString = "\xB7";
  TWLMarkerItemInfo* one[] = {&Marker};
  ComposeMarkerText(Sheet, one, 0);
  EXPECT_EQ(Marker.AsText(80, &Doc, true), std::string("\xB7\0", 2));
  // A Unicode bullet shows FormatStringW, so that is its text.
  Level().ListType = wllstUnicodeBullet;
  Level().FormatStringW = u"\u2022";
  // U+2022 is stored as the bytes 22 20, with no zero byte, so a plain literal will do.
  EXPECT_EQ(Marker.AsText(80, &Doc, true), "\x22\x20");
  EXPECT_EQ(Marker.AsText(80, &Doc, false), "\x95");  // code page 1252
  EXPECT_EQ(TWLMarkerItemInfo().AsText(80, nullptr, false), "");
}

}  // namespace
