/*
 * Checks how large a list marker is, where it is placed against the paragraph indents, and which
 * canvas calls paint it. The fixture sets up one list with one decimal level, and Numbered creates
 * a marker with its text already composed. Tests then alter that level or marker in place and
 * measure or paint again, so later steps inherit earlier settings. Painting goes to a recording
 * canvas, whose lines are compared as text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/WLItemImageList.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"
#include "engine/WLMarkerDraw.h"
#include "engine/WLStyle.h"
#include "platform/fixed/WLFixedCanvas.h"
#include "platform/fixed/WLRecordingCanvas.h"

// The T96 surface: the 8-point marker font is 11 pixels high at 96 ppi (descent 2, advance 5)
// and 21 pixels high at 192 ppi (advance 10).

namespace {

// A picture that has a size but no pixels: loading and decoding fail, so the tests can rely only
// on its dimensions and on the class name in the recorded output.
class TSizedPicture : public TWLGraphic {
public:
  TSizedPicture(int w, int h) : W(w), H(h) {}
  std::string ClassName() const override { return "TSizedPicture"; }
  std::unique_ptr<TWLGraphic> Clone() const override { return std::make_unique<TSizedPicture>(W, H); }
  bool LoadFromBytes(std::string_view) override { return false; }
  std::string SaveToBytes() const override { return {}; }
  int Width() const override { return W; }
  int Height() const override { return H; }
  bool Decode(TWLRasterImage&, int64_t) const override { return false; }
  int W, H;
};

class MarkerDraw : public ::testing::Test {
protected:
  // Rec is built on Fixed, so Fixed has to stay declared before it; members are constructed in
  // declaration order.
  MarkerDraw() : Rec(Fixed) {
    TWLListLevel& level = Sheet.ListStyles.Add().Levels.Add();
    level.ListType = wllstDecimal;
    level.FormatString = "%s.";
  }
  TWLListLevel& Level() { return Sheet.ListStyles[0].Levels[0]; }
  // Replaces the previous marker, which ends references from earlier calls. The counter is set
  // before composing because the text is made from it: 12 gives "12.".
  TWLMarkerItemInfo& Numbered(int counter) {
    Marker = std::make_unique<TWLMarkerItemInfo>(0, 0, 1, false);
    Marker->Counter = counter;
    TWLMarkerItemInfo* one[] = {Marker.get()};
    ComposeMarkerText(Sheet, one, 0);
    return *Marker;
  }

  TWLStyle Sheet;
  TWLFixedCanvas Fixed;
  TWLRecordingCanvas Rec;
  std::unique_ptr<TWLMarkerItemInfo> Marker;
};

TEST_F(MarkerDraw, SizeByListType) {
  // Three characters at an advance of 5 make 15; at 192 ppi the same text is 3 * 10 = 30 wide.
  EXPECT_EQ(MeasureMarker(Numbered(12), Sheet, Rec), (TWLMarkerSize{15, 11, 2}));

  TWLScaleRecord printer;
  printer.TargetPPIX = printer.TargetPPIY = 192;
  TWLFixedCanvas device(192, 192, {}, true);
  EXPECT_EQ(MeasureMarker(*Marker, Sheet, device, printer), (TWLMarkerSize{30, 21, 5}));

  Level().ListType = wllstUnicodeBullet;
  Level().FormatStringW = u"\u2022";
  // The width is that of the single bullet character, although the marker still holds the text
  // "12." from before.
  EXPECT_EQ(MeasureMarker(*Marker, Sheet, Rec).Width, 5);

  Level().ListType = wllstPicture;
  EXPECT_EQ(MeasureMarker(*Marker, Sheet, Rec), TWLMarkerSize{});  // no picture
  // A width of 0 is enough to count as having no image, even with a height of 7.
  Level().Picture = std::make_unique<TSizedPicture>(0, 7);
  EXPECT_EQ(MeasureMarker(*Marker, Sheet, Rec), TWLMarkerSize{});  // a picture without an image
  Level().Picture = std::make_unique<TSizedPicture>(9, 7);
  EXPECT_EQ(MeasureMarker(*Marker, Sheet, Rec), (TWLMarkerSize{9, 7, 0}));
  EXPECT_EQ(MeasureMarker(*Marker, Sheet, device, printer), (TWLMarkerSize{18, 14, 0}));

  auto images = std::make_shared<TWLImageList>(16, 12);
  Level().ListType = wllstImageListCounter;
  EXPECT_EQ(MeasureMarker(*Marker, Sheet, Rec), TWLMarkerSize{});  // no image list
  Level().ImageList = images;
  EXPECT_EQ(MeasureMarker(*Marker, Sheet, Rec), (TWLMarkerSize{16, 12, 0}));
  images.reset();  // a destroyed list reads as none
  EXPECT_EQ(MeasureMarker(*Marker, Sheet, Rec), TWLMarkerSize{});

  Marker->Level = -1;
  EXPECT_EQ(MeasureMarker(*Marker, Sheet, Rec), TWLMarkerSize{});
  Sheet.ListStyles[0].Levels.Clear();
  Marker->Level = 0;
  EXPECT_EQ(MeasureMarker(*Marker, Sheet, Rec), TWLMarkerSize{});
  Rec.Clear();
  // With no level to describe the marker, painting must not reach the canvas at all; the recording
  // is cleared first so that only this call counts.
  PaintMarker(*Marker, Sheet, Rec, 0, 0);
  EXPECT_TRUE(Rec.Lines().empty());
}

// The expected values are the marker's left edge, the start of the first line's text and the left
// indent. Text begins at 30 + 5 = 35 unless the marker reaches further: a left-aligned marker 40
// wide ends at 20 + 40 = 60 and pushes it there.
TEST_F(MarkerDraw, Placement) {
  struct Case {
    TWLMarkerAlignment Align;
    int Width;
    TWLMarkerPlacement Expected;
  } cases[] = {
      {wlmaLeft, 10, {20, 35, 30}},
      {wlmaRight, 10, {10, 35, 30}},
      {wlmaCenter, 10, {15, 35, 30}},
      {wlmaCenter, 11, {14, 35, 30}},
      {wlmaLeft, 40, {20, 60, 30}},  // the text never starts inside the marker
      {wlmaCenter, 40, {0, 40, 30}},
  };
  for (const Case& c : cases) {
    TWLListLevel level;
    level.MarkerIndent = 20;
    level.LeftIndent = 30;
    level.FirstIndent = 5;
    level.MarkerAlignment = c.Align;
    EXPECT_EQ(PlaceMarker(level, c.Width), c.Expected) << c.Align << " " << c.Width;
  }
  int left = -1, right = -1;
  // Centring an odd width gives the extra pixel to the left part, 7 into 4 and 3. That is why the
  // width of 11 above starts at 20 - 6 = 14.
  GetMarkerParts(wlmaCenter, 7, left, right);
  EXPECT_EQ(left, 4);
  EXPECT_EQ(right, 3);

  TWLListLevel hanging;
  hanging.LeftIndent = 24;
  hanging.FirstIndent = -24;
  TWLScaleRecord printer;
  printer.TargetPPIX = printer.TargetPPIY = 192;
  // Indents are scaled but the marker width is taken as already in device pixels: 24 becomes 48,
  // and the text, due at 0, moves to 10.
  EXPECT_EQ(PlaceMarker(hanging, 10, printer), (TWLMarkerPlacement{0, 10, 48}));
}

TEST_F(MarkerDraw, Painting) {
  Level().Font.Color = clRed;
  PaintMarker(Numbered(3), Sheet, Rec, 4, 6);
  EXPECT_EQ(Rec.Lines(), (std::vector<std::string>{"font \"Arial\" -11 0 0 1 0x000000FF 96", "font.color 0x000000FF",
                                                   "brush.style bsClear", "text-out 4 6 0 \"3.\""}));
  Rec.Clear();
  Level().Font.Color = clWindowText;
  // Spacing left on the canvas beforehand shows that PaintMarker sets it back to 0 itself.
  Rec.SetCharExtra(2);
  PaintMarker(*Marker, Sheet, Rec, 4, 6, wlcmBlackAndWhite);
  EXPECT_EQ(Rec.Lines()[2], "char-extra 0");
  EXPECT_EQ(Rec.Lines()[3], "font.color 0x00000000");
  Rec.Clear();

  Level().ListType = wllstPicture;
  Level().Picture = std::make_unique<TSizedPicture>(9, 7);
  PaintMarker(*Marker, Sheet, Rec, 4, 6);
  // The last two coordinates are the right and bottom edges, 4 + 9 and 6 + 7.
  EXPECT_EQ(Rec.Lines(), std::vector<std::string>{"stretch-draw 4 6 13 13 TSizedPicture 9x7"});
  Rec.Clear();

  // Image lists: the fixed image, or the image whose index is the counter; a missing image
  // draws nothing.
  auto images = std::make_shared<TWLImageList>(16, 12);
  // Heights of 12 to 15 make the images distinguishable in the recording: index 1 appears as 16x13
  // and counter 3 as 16x15, both drawn into the list's own 16 by 12 cell.
  for (int i = 0; i < 4; ++i) images->Images.push_back(std::make_unique<TSizedPicture>(16, 12 + i));
  Level().ImageList = images;
  Level().ListType = wllstImageList;
  Level().ImageIndex = 1;
  PaintMarker(*Marker, Sheet, Rec, 0, 0);
  Level().ListType = wllstImageListCounter;
  PaintMarker(*Marker, Sheet, Rec, 0, 0);
  // Only four images exist, so this third call leaves no line and two are expected in total.
  Marker->Counter = 9;
  PaintMarker(*Marker, Sheet, Rec, 0, 0);
  EXPECT_EQ(Rec.Lines(), (std::vector<std::string>{"stretch-draw 0 0 16 12 TSizedPicture 16x13",
                                                   "stretch-draw 0 0 16 12 TSizedPicture 16x15"}));
}

}  // namespace
