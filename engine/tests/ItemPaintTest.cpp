#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CWLData.h"
#include "engine/WLItemImageList.h"
#include "engine/WLItemKinds.h"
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
  EXPECT_TRUE(bitmap->AssignPixels(image));
  return bitmap;
}

class ItemPaint : public ::testing::Test {
protected:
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
  EXPECT_EQ(Take(), (Lines{"stretch-draw 102 52 112 60 TBitmap 10x8"}));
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
  EXPECT_EQ(Take(), (Lines{"stretch-draw 1 1 17 17 TBitmap 16x16"}));
}

TEST_F(ItemPaint, BulletsDrawTheirListImage) {
  auto list = std::make_shared<TWLImageList>(4, 4);
  list->Images.push_back(MakeBitmap(4, 4));
  list->Images.push_back(MakeBitmap(4, 4));
  TWLHotspotItemInfo spot(0, 1, list, wlvaBaseline);
  spot.Paint(Rec, 10, 10, 0, wlidsHover, Sheet, nullptr);
  EXPECT_EQ(Take(), (Lines{"stretch-draw 11 11 15 15 TBitmap 4x4"}));
  spot.HotImageIndex = 5;  // beyond the list: nothing
  spot.Paint(Rec, 10, 10, 0, wlidsHover, Sheet, nullptr);
  EXPECT_TRUE(Take().empty());
}

TEST_F(ItemPaint, BreaksTakeTextStyleZeroColourWhenNone) {
  Sheet.TextStyles[0].Color = 0x123456;
  TWLBreakItemInfo line;
  line.PaintWholeLine(Rec, Rect(0, 10, 200, 21), 0, Sheet, nullptr);
  Lines l = Take();
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0], "pen 0x00123456 1 psSolid pmCopy");
  EXPECT_EQ(l[1], "move-to 0 15");
  EXPECT_EQ(l[2], "line-to 200 15");
  TWLBreakItemInfo thick(3, wlbrLine, clRed);
  thick.PaintWholeLine(Rec, Rect(0, 10, 200, 21), 0, Sheet, nullptr);
  EXPECT_EQ(Take()[0], "pen 0x000000FF 3 psSolid pmCopy");
}

TEST_F(ItemPaint, TabsMeasureWithTheirStyleAndDrawTheLeader) {
  TWLTabItemInfo tab(0);
  tab.PaintInRect(Rec, Rect(20, 0, 50, 13), 10, 0, Sheet, nullptr);
  EXPECT_TRUE(Take().empty());  // no leader
  tab.Leader = ".";
  tab.PaintInRect(Rec, Rect(20, 0, 50, 13), 10, 0, Sheet, nullptr);
  Lines l = Take();
  EXPECT_TRUE(Has(l, "text-out 20 10 0 \".....\"")) << ::testing::PrintToString(l);

  Sheet.TextStyles[1].Size = 20;
  tab.TextStyleNo = 1;
  SheetDocument doc(&Sheet);
  TWLItemMeasure m;
  tab.DocumentWidthChanged(500, m, false, TWLScaleRecord(), &doc, &Fixed, false);
  EXPECT_TRUE(m.SizeSet);
  EXPECT_EQ(m.Height, 27);  // 20 points at 96 ppi: 26.7 pixels
  EXPECT_EQ(m.Descent, 6);
  TWLItemMeasure none;
  tab.DocumentWidthChanged(500, none, false, TWLScaleRecord(), nullptr, nullptr, false);
  EXPECT_FALSE(none.SizeSet);
}

}  // namespace
