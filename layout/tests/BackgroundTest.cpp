/*
 * Checks how a background picture is stored, queried, placed on screen and printed. Drawing goes
 * to a canvas that records rectangles as text instead of painting, so each test compares the exact
 * list and order of fills and images. The pictures are single-coloured bitmaps built in memory,
 * where only size and transparency matter. In the Paint calls the vertical scroll offset comes
 * before the horizontal one.
 */
#include "layout/WLBack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/WLStyleTypes.h"
#include "platform/WLGraphicClasses.h"
#include "platform/fixed/WLFixedCanvas.h"

namespace {

// Logs fills and picture drawing with their rectangles.
class LogCanvas : public TWLFixedCanvas {
public:
  // Entries stay in call order, so comparing the log also proves that the fill comes before the
  // images.
  std::vector<std::string> Log;
  static std::string R(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
  }
  // The colour is read from the brush at the time of the call; painting code must set it first.
  void FillRect(const TRect& r) override { Log.push_back("fill " + R(r) + " " + std::to_string(GetBrush().Color)); }
  void StretchDrawImage(const TRect& r, const TWLRasterImage&, const TRect* = nullptr) override {
    Log.push_back("image " + R(r));
  }
};

std::unique_ptr<TBitmap> Picture(int w, int h, uint32_t argb = 0xFF336699) {
  TWLRasterImage img;
  img.Width = w;
  img.Height = h;
  img.Pixels.assign(size_t(w) * h, argb);
  auto bmp = std::make_unique<TBitmap>();
  // Opaque pixels are stored with 24 bits, others with 32 so that the alpha channel is kept.
  EXPECT_TRUE(bmp->AssignPixels(img, (argb >> 24) == 0xFF ? 24 : 32));
  return bmp;
}

TEST(Background, PictureQueries) {
  // HasPicture needs both a picture with content and a style that shows it. IsFixed needs that and
  // a style that does not scroll. IsEmpty is true only for bsNoBitmap without a real picture: a
  // stretched style with no picture is not empty.
  struct Case {
    TBackgroundStyle style;
    int picture;  // 0 none, 1 empty, 2 real
    bool fixed, empty, has;
  } cases[] = {
      {bsNoBitmap, 0, false, true, false},         {bsNoBitmap, 1, false, true, false},
      {bsNoBitmap, 2, false, false, false},        {bsStretched, 0, false, false, false},
      {bsStretched, 1, false, false, false},       {bsStretched, 2, true, false, true},
      {bsTiled, 2, true, false, true},             {bsTiledAndScrolled, 2, false, false, true},
      {bsCentered, 2, true, false, true},
  };
  for (const auto& c : cases) {
    TWLBackground b;
    b.Style = c.style;
    if (c.picture == 1) b.SetPicture(std::make_unique<TBitmap>());
    if (c.picture == 2) b.SetPicture(Picture(4, 4));
    EXPECT_EQ(b.IsFixed(), c.fixed) << int(c.style) << " " << c.picture;
    EXPECT_EQ(b.IsEmpty(), c.empty) << int(c.style) << " " << c.picture;
    EXPECT_EQ(b.HasPicture(), c.has) << int(c.style) << " " << c.picture;
  }
}

TEST(Background, SetPictureCopiesOrTakes) {
  TWLBackground b;
  auto own = Picture(3, 2);
  TBitmap* raw = own.get();
  // Passing the unique_ptr hands the object over, so the same address is expected back; the
  // pointer overload below makes a copy.
  b.SetPicture(std::move(own));
  EXPECT_EQ(b.GetImage(), raw);
  b.SetPicture(static_cast<const TWLGraphic*>(raw));  // the same object: nothing
  EXPECT_EQ(b.GetImage(), raw);
  auto other = Picture(5, 6);
  b.SetPicture(static_cast<const TWLGraphic*>(other.get()));
  ASSERT_NE(b.GetImage(), nullptr);
  EXPECT_NE(b.GetImage(), other.get());
  EXPECT_EQ(b.GetImage()->Width(), 5);
  EXPECT_EQ(b.GetImage()->ClassName(), "TBitmap");

  // Palette copies only with a palette and a copying action.
  TWLPalette pal = MakeWebPalette();
  // Six levels for each of three channels make 6 * 6 * 6 = 216 colours. Levels are 51 apart and
  // blue changes fastest, so entry 1 is (0, 0, 51).
  EXPECT_EQ(pal.Colors.size(), 216u);
  EXPECT_EQ(pal.Colors[1], RGBColor(0, 0, 51));
  b.UpdatePaletteCopy(wlpaCreateCopies, &pal);
  EXPECT_NE(b.GetPaletteCopy(), nullptr);
  b.UpdatePaletteCopy(wlpaAssignPalette, &pal);
  EXPECT_EQ(b.GetPaletteCopy(), nullptr);
  b.UpdatePaletteCopy(wlpaCreateCopies, nullptr);
  EXPECT_EQ(b.GetPaletteCopy(), nullptr);

  // The extended mode copies a JPEG picture as a bitmap.
  TWLRasterImage img;
  img.Width = 4;
  img.Height = 3;
  img.Pixels.assign(12, 0xFF808080);
  TJPEGImage jpeg;
  ASSERT_TRUE(jpeg.AssignPixels(img));
  b.SetPicture(&jpeg, wlpaCreateCopiesEx, &pal);
  ASSERT_NE(b.GetPaletteCopy(), nullptr);
  EXPECT_EQ(b.GetPaletteCopy()->ClassName(), "TBitmap");
  EXPECT_EQ(b.GetPaletteCopy()->Width(), 4);
  // The plain copying action keeps the picture's own class, which tells it apart from the extended
  // one.
  b.UpdatePaletteCopy(wlpaCreateCopies, &pal);
  EXPECT_EQ(b.GetPaletteCopy()->ClassName(), "TJPEGImage");
}

TEST(Background, ScreenPlacements) {
  const std::string red = " " + std::to_string(clRed);
  // The client area is 50 x 30. A centred 20 x 10 picture starts at (50 - 20) / 2 = 15 and (30 -
  // 10) / 2 = 10; one of 80 x 40 starts at -15 and -5 and hangs over on all sides. Tiles cover the
  // area completely, so no fill is expected for them.
  struct Case {
    TBackgroundStyle style;
    int w, h;
    std::vector<std::string> log;
  } cases[] = {
      {bsNoBitmap, 20, 10, {"fill 0,0,50,30" + red}},
      {bsStretched, 20, 10, {"image 0,0,50,30"}},
      {bsCentered, 20, 10, {"fill 0,0,50,30" + red, "image 15,10,35,20"}},
      {bsCentered, 80, 40, {"fill 0,0,50,30" + red, "image -15,-5,65,35"}},
      {bsTiled, 20, 15,
       {"image 0,0,20,15", "image 20,0,40,15", "image 40,0,60,15", "image 0,15,20,30", "image 20,15,40,30",
        "image 40,15,60,30"}},
      // Scrolled by (7, 13): the grid starts at (-7, -13).
      {bsTiledAndScrolled, 20, 15,
       {"image -7,-13,13,2", "image 13,-13,33,2", "image 33,-13,53,2", "image -7,2,13,17", "image 13,2,33,17",
        "image 33,2,53,17", "image -7,17,13,32", "image 13,17,33,32", "image 33,17,53,32"}},
  };
  for (const auto& c : cases) {
    TWLBackground b;
    b.Style = c.style;
    b.SetPicture(Picture(c.w, c.h));
    LogCanvas cv;
    b.Paint(cv, Rect(0, 0, 50, 30), false, clRed, 50, 30, 13, 7);
    EXPECT_EQ(cv.Log, c.log) << int(c.style);
  }
}

TEST(Background, FixedTilesStayWhileScrolledTilesMove) {
  TWLBackground fixed, moving;
  fixed.Style = bsTiled;
  moving.Style = bsTiledAndScrolled;
  fixed.SetPicture(Picture(10, 10));
  moving.SetPicture(Picture(10, 10));
  LogCanvas a0, a1, b0, b1;
  fixed.Paint(a0, Rect(0, 0, 10, 10), false, clNone, 100, 100, 0, 0);
  // Scrolled by 35 with tiles 10 high, the moving grid starts at -(35 mod 10) = -5 and needs a
  // second tile to cover the area. The fixed one draws as if unscrolled.
  fixed.Paint(a1, Rect(0, 0, 10, 10), false, clNone, 100, 100, 35, 0);
  moving.Paint(b0, Rect(0, 0, 10, 10), false, clNone, 100, 100, 0, 0);
  moving.Paint(b1, Rect(0, 0, 10, 10), false, clNone, 100, 100, 35, 0);
  EXPECT_EQ(a0.Log, a1.Log);
  EXPECT_EQ(b0.Log, (std::vector<std::string>{"image 0,0,10,10"}));
  EXPECT_EQ(b1.Log, (std::vector<std::string>{"image 0,-5,10,5", "image 0,5,10,15"}));
}

TEST(Background, TinyTilesAreDrawnInBlocksOnTheSameGrid) {
  TWLBackground b;
  b.Style = bsTiledAndScrolled;
  b.SetPicture(Picture(1, 2));
  LogCanvas cv;
  // The picture is 1 x 2 pixels. As 64 is a multiple of both sizes, joined blocks continue the
  // pattern without a seam: rows start at -3 and at -3 + 64 = 61.
  b.Paint(cv, Rect(0, 0, 100, 100), false, clNone, 100, 100, 3, 0);
  // 64 x 64 blocks of copies, the grid shifted up by the scroll offset as single tiles would be.
  EXPECT_EQ(cv.Log, (std::vector<std::string>{"image 0,-3,64,61", "image 64,-3,128,61", "image 0,61,64,125",
                                              "image 64,61,128,125"}));
}

TEST(Background, BufferOriginAndTransparency) {
  TWLBackground b;
  b.Style = bsTiled;
  b.SetPicture(Picture(20, 20, 0x80FFFFFF));  // half transparent: the colour shows through
  LogCanvas cv;
  // The buffer's origin is the point (30, 10) of the client area. The tile at (20, 0) is therefore
  // drawn at (-10, -10), and the fill starts at (0, 0) with the size of the rectangle, 20 x 15.
  b.Paint(cv, Rect(30, 10, 50, 25), true, clBlue, 100, 100, 0, 0);
  EXPECT_EQ(cv.Log, (std::vector<std::string>{"fill 0,0,20,15 " + std::to_string(clBlue), "image -10,-10,10,10",
                                              "image 10,-10,30,10", "image -10,10,10,30", "image 10,10,30,30"}));

  // Without a colour nothing is filled.
  LogCanvas none;
  TWLBackground empty;
  empty.Paint(none, Rect(0, 0, 5, 5), false, clNone, 5, 5, 0, 0);
  EXPECT_TRUE(none.Log.empty());
}

TEST(Background, PrintingScalesThePicture) {
  TWLBackground b;
  b.Style = bsTiledAndScrolled;  // printed like bsTiled: from the rectangle's origin
  b.SetPicture(Picture(20, 10));
  TWLScaleRecord scale;
  scale.TargetPPIX = scale.TargetPPIY = 300;
  LogCanvas cv;
  // 20 * 300 / 96 = 62.5 becomes 63, and 10 * 300 / 96 = 31.25 becomes 31. Two columns and two
  // rows cover the 100 x 40 rectangle, and the opaque tiles leave no need for a fill.
  b.Print(cv, Rect(100, 100, 200, 140), Rect(100, 100, 400, 400), clRed, scale);
  // 20 x 10 screen pixels are 63 x 31 printer pixels.
  EXPECT_EQ(cv.Log, (std::vector<std::string>{"image 100,100,163,131", "image 163,100,226,131", "image 100,131,163,162",
                                              "image 163,131,226,162"}));
  b.Style = bsCentered;
  LogCanvas c2;
  // Centred in 300 x 300: (300 - 63) / 2 is cut to 118 and (300 - 31) / 2 to 134, and the page
  // origin of 100 is added to both.
  b.Print(c2, Rect(100, 100, 400, 400), Rect(100, 100, 400, 400), clNone, scale);
  EXPECT_EQ(c2.Log, (std::vector<std::string>{"image 218,234,281,265"}));
}

}  // namespace
