/*
 * Feeds hand-built bitmap files, packed DIBs and device-dependent bits to TBitmap and compares the
 * decoded pixels with literals. Loading and decoding are separate steps: loading checks the
 * structure and keeps the bytes, so saving can return them unchanged, and decoding produces the
 * pixels and applies a pixel limit. The tests follow that split through valid layouts, damaged
 * input, repaired headers, encoding and transparency. Helpers from the shared test header assemble
 * headers, palette entries and little-endian numbers, so each case shows its bytes.
 */
#include <gtest/gtest.h>

#include "platform/WLGraphicClasses.h"
#include "platform/tests/GraphicTestUtil.h"

using namespace picture_test;

namespace {

// Pixels are alpha, red, green, blue from the high byte down. kNone is fully transparent and marks
// pixels that a run-length stream skips.
constexpr uint32_t kRed = 0xFFFF0000, kLime = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                   kBlack = 0xFF000000, kGreen = 0xFF008000, kNone = 0;

// One valid file with the picture it must decode to. Pixels is top row first even where the file
// stores its rows bottom up, and H is positive for top-down files as well.
struct TBmpCase {
  const char* Name;
  std::string File;
  int W, H;
  std::vector<uint32_t> Pixels;  // top row first
};

// Builds the table at run time because the last case needs a PNG that is encoded here.
std::vector<TBmpCase> BmpCases() {
  std::vector<TBmpCase> c;
  // Each row is padded to four bytes, and the first one stored is the bottom row. 0xA0 starts with
  // bits 1, 0, 1, which gives blue, red, blue; 0x60 starts with 0, 1, 1 and gives the top row red,
  // blue, blue.
  c.push_back({"1bpp bottom-up", BitmapFile(InfoHeader(3, 2, 1) + Quad(0xFF0000) + Quad(0x0000FF),
                                            Bytes({0xA0, 0, 0, 0, 0x60, 0, 0, 0})),
               3, 2, {kRed, kBlue, kBlue, kBlue, kRed, kBlue}});
  // The header announces two palette entries where four bits could address sixteen, so the pixel
  // data starts right after the second.
  c.push_back({"4bpp short palette", BitmapFile(InfoHeader(2, 2, 4, 0, 2) + Quad(0x00FF00) + Quad(0xFFFFFF),
                                                Bytes({0x10, 0, 0, 0, 0x01, 0, 0, 0})),
               2, 2, {kLime, kWhite, kWhite, kLime}});
  // A negative height means the top row is stored first. Index 5 lies past the three palette
  // entries and decodes as black instead of failing the load.
  c.push_back({"8bpp top-down, index past palette", BitmapFile(InfoHeader(2, -2, 8, 0, 3) + Quad(0) + Quad(0xFF0000) + Quad(0x00FF00),
                                                               Bytes({1, 2, 0, 0, 2, 5, 0, 0})),
               2, 2, {kRed, kLime, kLime, kBlack}});
  // Without masks, red is the top five of the lower 15 bits: the bytes 00 7C form 0x7C00, which is
  // full red.
  c.push_back({"16bpp 5-5-5", BitmapFile(InfoHeader(2, 1, 16), Bytes({0x00, 0x7C, 0x1F, 0x00})), 2, 1, {kRed, kBlue}});
  c.push_back({"16bpp bit fields 5-6-5",
               BitmapFile(InfoHeader(2, 1, 16, 3) + Le32(0xF800) + Le32(0x07E0) + Le32(0x001F), Bytes({0xE0, 0x07, 0xFF, 0xFF})),
               2, 1, {kLime, kWhite}});
  // Narrow channels scale to 8 bits rounded (16 of 31 is 132, 32 of 63 is 130); wide ones drop
  // their low bits.
  c.push_back({"16bpp bit fields rounded",
               BitmapFile(InfoHeader(2, 1, 16, 3) + Le32(0xF800) + Le32(0x07E0) + Le32(0x001F), Bytes({0x01, 0x84, 0, 0})),
               2, 1, {0xFF848208, kBlack}});
  // The bytes form 0x3FF80001, which splits into red 1023, green 512 and blue 1. Dropping the two
  // low bits leaves 255, 128 and 0.
  c.push_back({"32bpp 10-bit channels",
               BitmapFile(InfoHeader(1, 1, 32, 3) + Le32(0x3FF00000) + Le32(0x000FFC00) + Le32(0x000003FF),
                          Bytes({0x01, 0x00, 0xF8, 0x3F})),
               1, 1, {0xFFFF8000}});
  // Three pixels take 9 bytes and are padded to 12. Within a pixel blue comes first, so 0, 0, 255
  // is red.
  c.push_back({"24bpp padded rows",
               BitmapFile(InfoHeader(3, 2, 24), Bytes({0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,
                                                       255, 255, 255, 0, 0, 0, 0x80, 0x80, 0x80, 0, 0, 0})),
               3, 2, {kWhite, kBlack, 0xFF808080, kRed, kLime, kBlue}});
  // The fourth byte is often left unused, so a picture in which it is zero throughout counts as
  // opaque.
  c.push_back({"32bpp zero alpha means opaque", BitmapFile(InfoHeader(2, 1, 32), Bytes({0x11, 0x22, 0x33, 0, 0x44, 0x55, 0x66, 0})),
               2, 1, {0xFF332211, 0xFF665544}});
  // One nonzero alpha is enough for the channel to count, so the zero of the second pixel now
  // means transparent.
  c.push_back({"32bpp with alpha", BitmapFile(InfoHeader(2, 1, 32), Bytes({0x11, 0x22, 0x33, 0x80, 0x44, 0x55, 0x66, 0})),
               2, 1, {0x80332211, 0x00665544}});
  // The 12-byte header has 16-bit sizes, and its palette entries lack the fourth byte. Reading
  // them as four bytes would shift the second colour and the pixel data.
  c.push_back({"OS/2 core header, 3-byte palette",
               BitmapFile(Le32(12) + Le16(2) + Le16(1) + Le16(1) + Le16(8) + Bytes({0, 0, 255, 255, 0, 0}), Bytes({1, 0, 0, 0})),
               2, 1, {kBlue, kRed}});
  c.push_back({"OS/2 2.x 64-byte header", BitmapFile(InfoHeader(1, 1, 24, 0, 0, 64), Bytes({0, 0x80, 0, 0})), 1, 1, {kGreen}});
  // 4x3, palette black, red, lime, blue. Bottom row: a run of 3 red, end of line. Middle: 3
  // absolute pixels (padded to a word) and one lime. Top: a delta of 2, two blue, end of bitmap.
  c.push_back({"RLE8 runs, absolute, delta",
               BitmapFile(InfoHeader(4, 3, 8, 1, 4) + Quad(0) + Quad(0xFF0000) + Quad(0x00FF00) + Quad(0x0000FF),
                          Bytes({3, 1, 0, 0, 0, 3, 2, 3, 1, 0, 1, 2, 0, 0, 0, 2, 2, 0, 2, 3, 0, 1})),
               4, 3, {kNone, kNone, kBlue, kBlue, kLime, kBlue, kRed, kLime, kRed, kRed, kRed, kNone}});
  // An encoded run alternates the two nibbles of its byte: 4, 0x12 gives 1, 2, 1, 2. The absolute
  // group uses three nibbles of two bytes, which is already a whole word, so no padding follows.
  c.push_back({"RLE4 runs and absolute nibbles",
               BitmapFile(InfoHeader(4, 2, 4, 2, 3) + Quad(0) + Quad(0xFF0000) + Quad(0x00FF00),
                          Bytes({4, 0x12, 0, 0, 0, 3, 0x21, 0x20, 0, 1})),
               4, 2, {kLime, kRed, kLime, kNone, kRed, kLime, kRed, kLime}});
  // Five pixels are announced for a row of two, and the stream simply ends. Both are tolerated,
  // whereas writing to a row outside the picture is refused in the next table.
  c.push_back({"RLE8 run past the row end is clipped, no end code",
               BitmapFile(InfoHeader(2, 1, 8, 1, 2) + Quad(0) + Quad(0xFF0000), Bytes({5, 1})), 2, 1, {kRed, kRed}});
  TWLRasterImage png;
  png.Width = 2;
  png.Height = 1;
  // The half-transparent pixel shows that alpha passes through the embedded file. The encoder used
  // here is the library's own, so a fault in it would surface in this case too.
  png.Pixels = {kRed, 0x80000000};
  TPNGObject pngFile;
  pngFile.AssignPixels(png);
  c.push_back({"embedded PNG", BitmapFile(InfoHeader(2, 1, 0, 5), pngFile.SaveToBytes()), 2, 1, png.Pixels});
  return c;
}

}  // namespace

TEST(Bitmap, DecodesEveryLayout) {
  for (const TBmpCase& c : BmpCases()) {
    SCOPED_TRACE(c.Name);
    TBitmap bmp;
    ASSERT_TRUE(bmp.LoadFromBytes(c.File));
    EXPECT_EQ(bmp.Width(), c.W);
    EXPECT_EQ(bmp.Height(), c.H);
    EXPECT_EQ(bmp.SaveToBytes(), c.File);  // byte for byte
    TWLRasterImage img;
    ASSERT_TRUE(bmp.Decode(img));
    EXPECT_EQ(img.Width, c.W);
    EXPECT_EQ(img.Height, c.H);
    EXPECT_EQ(img.Pixels, c.Pixels);
    // The packed DIB loads to the same picture.
    TBitmap fromDib;
    // The packed DIB has no file header, so the start of the bits must be worked out from the
    // header and the palette alone.
    ASSERT_TRUE(fromDib.LoadFromDIB(bmp.DIBBytes()));
    TWLRasterImage again;
    ASSERT_TRUE(fromDib.Decode(again));
    EXPECT_EQ(again.Pixels, c.Pixels);
  }
}

TEST(Bitmap, RejectsBadHeadersAndShortData) {
  struct Case { const char* Name; std::string File; };
  // Each row breaks one rule. For example, 100 x 100 at 24 bits needs 300 bytes a row, 30000 in
  // total, and gets 1000. In the row that writes above the top, an end-of-line code leaves the
  // only row, and the run after it has nowhere to go.
  const Case cases[] = {
      {"not BM", "XX" + BitmapFile(InfoHeader(1, 1, 24), Bytes({0, 0, 0, 0})).substr(2)},
      {"truncated header", BitmapFile(InfoHeader(1, 1, 24), "").substr(0, 30)},
      {"zero width", BitmapFile(InfoHeader(0, 1, 24), Bytes({0, 0, 0, 0}))},
      {"zero height", BitmapFile(InfoHeader(1, 0, 24), Bytes({0, 0, 0, 0}))},
      {"bad bit count", BitmapFile(InfoHeader(1, 1, 7), Bytes({0, 0, 0, 0}))},
      {"RLE8 with 4 bits", BitmapFile(InfoHeader(1, 1, 4, 1), Bytes({0, 1}))},
      {"top-down RLE", BitmapFile(InfoHeader(1, -1, 8, 1), Bytes({0, 1}))},
      {"unknown compression", BitmapFile(InfoHeader(1, 1, 24, 9), Bytes({0, 0, 0, 0}))},
      {"bit fields without masks", BitmapFile(InfoHeader(1, 1, 16, 3), "")},
      {"pixel rows missing", BitmapFile(InfoHeader(100, 100, 24), std::string(1000, '\0'))},
      {"huge size, little data", BitmapFile(InfoHeader(100000, 100000, 24), std::string(64, '\0'))},
      {"RLE writes above the top row",
       BitmapFile(InfoHeader(2, 1, 8, 1, 2) + Quad(0) + Quad(0xFF0000), Bytes({0, 0, 1, 1}))},
      {"RLE delta out of the image then a run",
       BitmapFile(InfoHeader(2, 2, 8, 1, 2) + Quad(0) + Quad(0xFF0000), Bytes({0, 2, 0, 200, 1, 1}))},
  };
  for (const Case& c : cases) {
    TBitmap bmp;
    EXPECT_FALSE(bmp.LoadFromBytes(c.File)) << c.Name;
    // After a failed load the object holds nothing, so saving gives no bytes.
    EXPECT_TRUE(bmp.Empty()) << c.Name;
    EXPECT_EQ(bmp.SaveToBytes(), "") << c.Name;
  }
}

TEST(Bitmap, PixelLimitIsCheckedBeforeDecoding) {
  // A valid RLE stream that ends at once: the header's size is all there is.
  std::string file = BitmapFile(InfoHeader(20000, 20000, 8, 1, 1) + Quad(0), Bytes({0, 1}));
  TBitmap bmp;
  ASSERT_TRUE(bmp.LoadFromBytes(file));
  // The size is known after loading, before memory for pixels is needed; a few bytes of run-length
  // data can announce 400 million of them.
  EXPECT_EQ(bmp.Width(), 20000);
  TWLRasterImage img;
  EXPECT_FALSE(bmp.Decode(img));  // 400 Mpx
  EXPECT_TRUE(img.Pixels.empty());
  TBitmap small;
  ASSERT_TRUE(small.LoadFromBytes(BitmapFile(InfoHeader(3, 2, 24), std::string(24, '\0'))));
  // The second argument is the largest number of pixels accepted, inclusive: 3 x 2 is refused at 5
  // and decoded at 6.
  EXPECT_FALSE(small.Decode(img, 5));
  EXPECT_TRUE(small.Decode(img, 6));
}

TEST(Bitmap, MissingOffsetIsFilledInAndBadOffsetIgnored) {
  std::string tables = InfoHeader(1, 1, 24);
  std::string bits = Bytes({0, 0, 255, 0});
  // What RTF \dibitmap gives: a file header with zero size and offset in front of a packed DIB.
  std::string rtfStyle = "BM" + Le32(0) + Le32(0) + Le32(0) + tables + bits;
  TBitmap bmp;
  ASSERT_TRUE(bmp.LoadFromBytes(rtfStyle));
  // Saving writes a complete file header, with the size and offset that were zero in the input.
  EXPECT_EQ(bmp.SaveToBytes(), BitmapFile(tables, bits));
  TWLRasterImage img;
  ASSERT_TRUE(bmp.Decode(img));
  EXPECT_EQ(img.Pixels, std::vector<uint32_t>{kRed});

  // An offset past the end: the bits are taken from after the header; the bytes stay as given.
  std::string badOffset = "BM" + Le32(58) + Le32(0) + Le32(5000) + tables + bits;
  ASSERT_TRUE(bmp.LoadFromBytes(badOffset));
  EXPECT_EQ(bmp.SaveToBytes(), badOffset);
  ASSERT_TRUE(bmp.Decode(img));
  EXPECT_EQ(img.Pixels, std::vector<uint32_t>{kRed});
}

TEST(Bitmap, DIBBytesCloseTheGapBeforeTheBits) {
  // The tables take 40 + 4 bytes and the file header 14, so the bits could start at 58. The offset
  // says 66, which leaves eight filler bytes in between.
  std::string tables = InfoHeader(1, 1, 8, 0, 1) + Quad(0x0000FF);
  std::string file = "BM" + Le32(70) + Le32(0) + Le32(14 + 44 + 8) + tables + std::string(8, '\x55') + Bytes({0, 0, 0, 0});
  TBitmap bmp;
  ASSERT_TRUE(bmp.LoadFromBytes(file));
  // A packed DIB has no field for the offset, so its bits must follow the tables directly and the
  // filler has to go.
  EXPECT_EQ(bmp.DIBBytes(), tables + Bytes({0, 0, 0, 0}));
  EXPECT_EQ(bmp.BitsPerPixel(), 8);
  // One 8-bit pixel still occupies a padded row of four bytes.
  EXPECT_EQ(bmp.WidthBytes(), 4);
}

TEST(Bitmap, EncodesPixels) {
  TWLRasterImage src;
  src.Width = 3;
  src.Height = 2;
  src.Pixels = {0xFF102030, 0x80405060, 0x00708090, kRed, kLime, kBlue};
  TBitmap b24;
  ASSERT_TRUE(b24.AssignPixels(src, 24));
  EXPECT_EQ(b24.BitsPerPixel(), 24);
  EXPECT_EQ(b24.WidthBytes(), 12);
  // 14 bytes of file header, 40 of info header and two rows of 12.
  EXPECT_EQ(b24.SaveToBytes().size(), 14u + 40 + 24);
  TWLRasterImage out;
  ASSERT_TRUE(b24.Decode(out));
  // 24 bits have no room for alpha, so the pixels come back opaque with their colours kept, even
  // the one that was fully transparent.
  std::vector<uint32_t> opaque = src.Pixels;
  for (uint32_t& p : opaque) p |= 0xFF000000;
  EXPECT_EQ(out.Pixels, opaque);

  TBitmap b32;
  ASSERT_TRUE(b32.AssignPixels(src, 32));
  EXPECT_EQ(b32.SaveToBytes().substr(14, 4), Le32(124));  // V5 header carries the alpha mask
  ASSERT_TRUE(b32.Decode(out));
  // The pixel with zero alpha keeps its colour as well, so the 32-bit form loses nothing.
  EXPECT_EQ(out.Pixels, src.Pixels);
  TBitmap reloaded;
  ASSERT_TRUE(reloaded.LoadFromBytes(b32.SaveToBytes()));
  EXPECT_EQ(reloaded.SaveToBytes(), b32.SaveToBytes());

  TWLRasterImage bad = src;
  // Five pixels for a 3 x 2 picture: the count has to match the size exactly.
  bad.Pixels.pop_back();
  EXPECT_FALSE(b24.AssignPixels(bad));
  EXPECT_FALSE(b24.AssignPixels(src, 16));
}

TEST(Bitmap, DeviceDependentBitmaps) {
  struct Case { int W, H, Bpp, WidthBytes; std::string Bits; std::vector<uint32_t> Pixels; };
  // These bits come without a palette, so indexes have fixed meanings: nibble 9 is red and C is
  // blue, and in 8 bits 0xE0 is full red. The last row passes a row size of 0, which is accepted
  // and leaves the loader to work out the size from width and depth.
  const Case cases[] = {
      // Rows top first, padded to 16 bits.
      {3, 2, 1, 2, Bytes({0xA0, 0, 0x40, 0}), {kWhite, kBlack, kWhite, kBlack, kWhite, kBlack}},
      {2, 1, 4, 2, Bytes({0x9C, 0}), {kRed, kBlue}},
      {1, 1, 8, 2, Bytes({0xE0, 0}), {kRed}},
      {2, 1, 16, 4, Bytes({0x00, 0x7C, 0xE0, 0x03}), {kRed, kLime}},
      {1, 2, 24, 4, Bytes({0, 0, 255, 0, 255, 0, 0, 0}), {kRed, kBlue}},
      {1, 1, 32, 0, Bytes({0, 255, 0, 0}), {kLime}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Bpp);
    TBitmap bmp;
    ASSERT_TRUE(bmp.LoadFromDDB(c.W, c.H, 1, c.Bpp, c.WidthBytes, c.Bits));
    TWLRasterImage out;
    ASSERT_TRUE(bmp.Decode(out));
    EXPECT_EQ(out.Pixels, c.Pixels);
  }
  TBitmap bmp;
  // Four rows of four bytes need 16, one more than is given.
  EXPECT_FALSE(bmp.LoadFromDDB(4, 4, 1, 8, 4, std::string(15, '\0')));  // short
  EXPECT_FALSE(bmp.LoadFromDDB(1, 1, 4, 1, 2, std::string(2, '\0')));   // planes
  EXPECT_FALSE(bmp.LoadFromDDB(1, 1, 1, 3, 2, std::string(2, '\0')));   // bit count
}

TEST(Bitmap, TransparencySettings) {
  // Bottom-left pixel lime: the automatic colour.
  TBitmap bmp;
  ASSERT_TRUE(bmp.LoadFromBytes(BitmapFile(InfoHeader(2, 2, 24), Bytes({0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}))));
  EXPECT_EQ(bmp.GetTransparentMode(), tmAuto);
  EXPECT_EQ(bmp.GetEffectiveTransparentColor(), clLime);
  TWLRasterImage out;
  ASSERT_TRUE(bmp.DecodeForDisplay(out));
  EXPECT_EQ(out.Pixels, (std::vector<uint32_t>{kRed, kLime, kLime, kLime}));  // not transparent yet
  bmp.Transparent = true;
  ASSERT_TRUE(bmp.DecodeForDisplay(out));
  // Only the alpha is cleared; the green value stays in the pixel.
  EXPECT_EQ(out.Pixels, (std::vector<uint32_t>{kRed, 0x0000FF00, 0x0000FF00, 0x0000FF00}));
  bmp.SetTransparentMode(tmFixed);
  EXPECT_EQ(bmp.TransparentColor, clLime);  // fixes what the automatic mode picked
  bmp.TransparentColor = clRed;
  EXPECT_EQ(bmp.GetTransparentMode(), tmFixed);
  ASSERT_TRUE(bmp.DecodeForDisplay(out));
  // Red is now the fixed colour, so the lime corner pixel no longer has a say.
  EXPECT_EQ(out.Pixels, (std::vector<uint32_t>{0x00FF0000, kLime, kLime, kLime}));
  bmp.SetTransparentMode(tmAuto);
  // Going back to automatic drops the red that was set, so a later switch to tmFixed starts from
  // the corner pixel again.
  EXPECT_EQ(bmp.TransparentColor, clDefault);
  // Copies keep the settings and share the content id; new content gets a new id.
  auto copy = bmp.Clone();
  EXPECT_TRUE(copy->Transparent);
  EXPECT_EQ(copy->ContentId(), bmp.ContentId());
  uint64_t id = bmp.ContentId();
  ASSERT_TRUE(bmp.LoadFromBytes(bmp.SaveToBytes()));
  // The id changes although the bytes are identical: it marks an act of loading and is not
  // computed from the content. Equal ids therefore mean the same content, but different ids do not
  // prove a difference.
  EXPECT_NE(bmp.ContentId(), id);
}
