/*
 * Checks how pictures are written to RTF, by comparing the words of the \pict group and by reading
 * the output back. Small generated images go into a document with one item, which is written with
 * the chosen options, and the reader then records the kind and data of what it finds. Bytes saved
 * beforehand show whether the data went through unchanged. The last test covers image lists and
 * looks at the written text alone.
 */
#include <gtest/gtest.h>

#include "engine/WLItemImageList.h"
#include "platform/WLGraphicClasses.h"
#include "rtf/tests/RtfTestUtil.h"
#include "rtf/tests/WriterTestUtil.h"

namespace {

// Alpha stays 255 even where the product reaches the top byte, as in 16 * 0x102030 = 0x1020300,
// because the OR sets all bits there.
TWLRasterImage Pixels(int w, int h) {
  TWLRasterImage image;
  image.Width = w;
  image.Height = h;
  for (int i = 0; i < w * h; ++i) image.Pixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 0x102030));
  return image;
}

// A failed assignment is reported but doesn't stop the helper, which returns the graphic anyway.
std::unique_ptr<TWLGraphic> Bitmap() {
  auto b = std::make_unique<TBitmap>();
  EXPECT_TRUE(b->AssignPixels(Pixels(2, 1)));
  return b;
}
std::unique_ptr<TWLGraphic> Png() {
  auto p = std::make_unique<TPNGObject>();
  EXPECT_TRUE(p->AssignPixels(Pixels(3, 2)));
  return p;
}
std::unique_ptr<TWLGraphic> Jpeg() {
  auto j = std::make_unique<TJPEGImage>();
  EXPECT_TRUE(j->AssignPixels(Pixels(8, 8)));
  return j;
}

struct TPictureRTF {
  std::string Rtf;
  std::vector<TPictureRecord> Read;
};

// Takes ownership of the graphic, so a caller that needs its bytes has to save them first. With w
// and h left at 0, no scale words are written.
TPictureRTF WriteAndRead(std::unique_ptr<TWLGraphic> g, TWLRTFOptions options, int w = 0, int h = 0) {
  RegisterStandardGraphicClasses();
  TWLStandaloneData d(MinimalSheet());
  d.RTFOptions = options;
  d.AddPicture("", std::move(g), 0, wlvaBaseline);
  // The cast holds because the picture is the first and only item.
  auto* item = static_cast<TWLGraphicItemInfo*>(d.GetItem(0));
  item->ImageWidth = w;
  item->ImageHeight = h;
  TPictureRTF out;
  out.Rtf = WriteRTF(d);
  TWLRTFReader r;
  RecordPictures(r, out.Read);
  EXPECT_EQ(r.ParseBytes(out.Rtf), 0) << out.Rtf;
  return out;
}

TEST(RTFWriterPictures, KindsByClassAndOptions) {
  struct TCase {
    const char* Name;
    // A function instead of a finished graphic, so the image is built when its case runs.
    std::unique_ptr<TWLGraphic> (*Make)();
    TWLRTFOptions Options;
    // Bitmap rows are padded to a multiple of four bytes: 2 pixels * 3 bytes = 6 becomes 8, while
    // 8 pixels fill 24 exactly. The goal sizes are twips, 15 per pixel.
    const char* Words;
    TWLRTFPictureKind Kind;
  } cases[] = {
      {"bitmap", Bitmap, wlDefaultRTFOptions, "{\\pict\\dibitmap0\\wbmwidthbytes8\\picw2\\pich1\\picwgoal30\\pichgoal15 ",
       rtf_pict_DIB},
      {"png", Png, wlDefaultRTFOptions, "{\\pict\\pngblip\\picw3\\pich2 ", rtf_pict_PNG},
      {"jpeg", Jpeg, wlDefaultRTFOptions, "{\\pict\\jpegblip\\picw8\\pich8 ", rtf_pict_JPEG},
      // Without the JPEG option a JPEG is converted: to PNG (no metafiles here) or to a bitmap.
      {"jpeg as png", Jpeg, wlrtfDuplicateUnicode, "{\\pict\\pngblip\\picw8\\pich8 ", rtf_pict_PNG},
      {"jpeg as bitmap", Jpeg, wlrtfDuplicateUnicode | wlrtfSaveBitmapDefault,
       "{\\pict\\dibitmap0\\wbmwidthbytes24\\picw8\\pich8\\picwgoal120\\pichgoal120 ", rtf_pict_DIB},
  };
  for (TCase& c : cases) {
    std::unique_ptr<TWLGraphic> g = c.Make();
    // Has to come before the move, which leaves g empty.
    std::string original = g->SaveToBytes();
    TPictureRTF p = WriteAndRead(std::move(g), c.Options);
    EXPECT_NE(p.Rtf.find(c.Words), std::string::npos) << c.Name << "\n" << p.Rtf;
    ASSERT_EQ(p.Read.size(), 1u) << c.Name;
    EXPECT_EQ(p.Read[0].Picture.Kind, c.Kind) << c.Name;
    EXPECT_TRUE(p.Read[0].HadGraphic) << c.Name;
    // Pictures written as they are come back byte for byte.
    if (std::string(c.Name) == "png" || c.Kind == rtf_pict_JPEG) {
      // The JPEG converted to PNG is left out, as its data is newly encoded. Its kind is PNG too,
      // so the condition goes by name.
      EXPECT_EQ(p.Read[0].Picture.Data, original) << c.Name;
    }
  }
}

TEST(RTFWriterPictures, BitmapDataIsThePackedDib) {
  auto b = std::make_unique<TBitmap>();
  ASSERT_TRUE(b->AssignPixels(Pixels(2, 1)));
  std::string dib = b->DIBBytes();
  TPictureRTF p = WriteAndRead(std::move(b), wlDefaultRTFOptions);
  ASSERT_EQ(p.Read.size(), 1u);
  EXPECT_EQ(p.Read[0].Picture.Data, dib);
}

TEST(RTFWriterPictures, ScaleWhenTheDisplaySizeDiffers) {
  // The PNG is 3 by 2 pixels: 6 / 3 gives 200 percent and 3 / 2 gives 150.
  TPictureRTF p = WriteAndRead(Png(), wlDefaultRTFOptions, 6, 3);
  EXPECT_NE(p.Rtf.find("{\\pict\\picscalex200\\picscaley150\\pngblip"), std::string::npos) << p.Rtf;
  // Equal sizes in one direction write no scale there.
  p = WriteAndRead(Png(), wlDefaultRTFOptions, 3, 1);
  EXPECT_NE(p.Rtf.find("{\\pict\\picscaley50\\pngblip"), std::string::npos) << p.Rtf;
  // 2 of 3 pixels: 66.67 percent rounds to 67.
  p = WriteAndRead(Png(), wlDefaultRTFOptions, 2, 2);
  EXPECT_NE(p.Rtf.find("{\\pict\\picscalex67\\pngblip"), std::string::npos) << p.Rtf;
}

TEST(RTFWriterPictures, MetafileKeepsItsBits) {
  // The explicit length is needed because the data contains zero bytes; without it the string
  // would end after the first byte.
  std::string wmf = std::string("\x01\x00\x09\x00\x00\x03\x0c\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 18);
  wmf += std::string("\x03\x00\x00\x00\x00\x00", 6);  // end record
  auto m = std::make_unique<TMetafile>();
  // The two sizes come back unchanged as \picw and \pich.
  ASSERT_TRUE(m->LoadFromWMF(wmf, 2540, 1270));
  TPictureRTF p = WriteAndRead(std::move(m), wlDefaultRTFOptions);
  EXPECT_NE(p.Rtf.find("{\\pict\\wmetafile8\\picw2540\\pich1270 "), std::string::npos) << p.Rtf;
  ASSERT_EQ(p.Read.size(), 1u);
  EXPECT_EQ(p.Read[0].Picture.Kind, rtf_pict_WMF);
  EXPECT_EQ(p.Read[0].Picture.Data, wmf);
}

TEST(RTFWriterPictures, ImageListBulletAsBitmap) {
  auto list = std::make_shared<TWLImageList>(2, 1);
  list->Images.push_back(Png());
  list->Images.push_back(Bitmap());
  TWLStandaloneData d(MinimalSheet());
  // Index 1 picks the bitmap, hence \picw2 below; the PNG at index 0 is 3 pixels wide.
  d.AddBullet("", 1, list, 0);
  d.AddHotspot("", 5, 0, list, -1);  // missing image: nothing written
  std::string rtf = WriteRTF(d);
  // The hotspot's index 5 lies beyond the two images, so the bullet alone adds a picture.
  EXPECT_EQ(CountOf(rtf, "{\\pict"), 1u);
  EXPECT_NE(rtf.find("{\\pict\\dibitmap0\\wbmwidthbytes8\\picw2\\pich1"), std::string::npos) << rtf;
}

}  // namespace
