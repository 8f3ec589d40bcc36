/*
 * Builds small picture files in memory, byte by byte, and checks how the JPEG, PNG, icon and
 * metafile classes load, measure, decode and save them. The helpers make whole fixtures; the tests
 * then cut them short or patch fields at fixed offsets, so a change to a helper's layout also
 * moves the offsets the tests rely on. The registry tests go from bytes to a class name to an
 * object. Registrations outlive a single test, so each registry test registers what it needs and
 * the custom class is taken out again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "platform/WLGraphicClasses.h"
#include "platform/tests/GraphicTestUtil.h"

using namespace picture_test;

namespace {

// Pixels are 0xAARRGGBB, so both colours are fully opaque.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

TWLRasterImage Solid(int w, int h, uint32_t color) {
  TWLRasterImage img;
  img.Width = w;
  img.Height = h;
  img.Pixels.assign(static_cast<size_t>(w) * h, color);
  return img;
}

// Compares the four channels one at a time, alpha included, because JPEG is lossy and a decoded
// colour may be a few steps off. With tolerance 8, 0xFFFA0000 still counts as kRed (255 - 250 =
// 5).
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

std::string EncodePng(const TWLRasterImage& img) {
  TPNGObject png;
  // EXPECT rather than ASSERT: the fatal gtest macros return without a value, which does not
  // compile in a function that returns a string.
  EXPECT_TRUE(png.AssignPixels(img));
  return png.SaveToBytes();
}

// A CMYK JPEG as Adobe writes it (inverted channels), straight through libjpeg.
std::string CmykJpeg(int w, int h, const unsigned char cmyk[4]) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // cinfo keeps a pointer to err, so both must live equally long. The standard handler ends the
  // process on a fatal error, which is why no call below is checked.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  // Given a null buffer and size 0, libjpeg allocates the output itself and the caller has to
  // release it with free.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  // Must follow in_color_space: the defaults depend on it, and for CMYK input they choose a CMYK
  // file with the Adobe marker.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // One row serves for the whole picture, as every pixel has the same four values.
  std::vector<unsigned char> row(static_cast<size_t>(w) * 4);
  for (int x = 0; x < w; ++x)
    for (int k = 0; k < 4; ++k) row[4 * x + k] = cmyk[k];
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  // Finishing flushes the last bytes and stores the final buffer and size, so the copy into the
  // string has to come after it. Destroying cinfo does not free the buffer.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string s(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return s;
}

// Placeable header for a WMF of the given box and units per inch.
std::string Placeable(int right, int bottom, int inch) {
  // These fields take 20 bytes. The checksum is the XOR of their ten little-endian 16-bit words
  // and brings the header to 22 bytes.
  std::string s = Le32(0x9AC6CDD7) + Le16(0) + Le16(0) + Le16(0) + Le16(right) + Le16(bottom) + Le16(inch) + Le32(0);
  uint16_t sum = 0;
  for (size_t k = 0; k < 20; k += 2) sum ^= static_cast<uint16_t>(static_cast<unsigned char>(s[k]) | (static_cast<unsigned char>(s[k + 1]) << 8));
  return s + Le16(sum);
}

// The size field counts 16-bit words and includes its own three-word header: four bytes of
// parameters give 3 + 2 = 5 words, ten bytes in all. The parameters must have an even length.
std::string WmfRecord(uint16_t function, const std::string& params) {
  return Le32(static_cast<uint32_t>(3 + params.size() / 2)) + Le16(function) + params;
}

// Adds the closing record (function 0) itself, so callers pass only the records before it. The
// header is 9 words, or 18 bytes; without other records the file is 9 + 3 = 12 words long.
std::string WmfFile(const std::string& records) {
  std::string body = records + WmfRecord(0, "");
  return Le16(1) + Le16(9) + Le16(0x0300) + Le32(static_cast<uint32_t>(9 + body.size() / 2)) + Le16(0) + Le32(3) +
         Le16(0) + body;
}

// The frame is given in hundredths of a millimetre. The header takes 88 bytes and the end record
// 20, so a file without other records has 108 bytes; the total is written into the header and must
// match.
std::string EmfFile(int frameRight, int frameBottom, const std::string& records) {
  std::string eof = Le32(14) + Le32(20) + Le32(0) + Le32(16) + Le32(20);
  std::string h = Le32(1) + Le32(88) + Le32(0) + Le32(0) + Le32(99) + Le32(49) + Le32(0) + Le32(0) + Le32(frameRight) +
                  Le32(frameBottom) + Le32(0x464D4520) + Le32(0x10000);
  size_t total = 88 + records.size() + eof.size();
  h += Le32(static_cast<uint32_t>(total)) + Le32(3) + Le16(1) + Le16(0) + Le32(0) + Le32(0) + Le32(0) + Le32(1024) +
       Le32(768) + Le32(320) + Le32(240);
  return h + records + eof;
}

// 1x1 24-bit red as a packed DIB.
std::string RedDib() { return InfoHeader(1, 1, 24) + Bytes({0, 0, 255, 0}); }

}  // namespace

TEST(Jpeg, SizeFromHeaderAndDecode) {
  TJPEGImage jpg;
  ASSERT_TRUE(jpg.AssignPixels(Solid(20, 10, kRed)));
  std::string bytes = jpg.SaveToBytes();
  // The start-of-image marker and the first byte of the next one.
  ASSERT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF");
  TJPEGImage loaded;
  ASSERT_TRUE(loaded.LoadFromBytes(bytes));
  EXPECT_EQ(loaded.Width(), 20);
  EXPECT_EQ(loaded.Height(), 10);
  EXPECT_EQ(loaded.Components(), 3);
  // Saving gives back the loaded bytes, not a new encoding, so repeated load and save loses no
  // quality.
  EXPECT_EQ(loaded.SaveToBytes(), bytes);
  TWLRasterImage out;
  ASSERT_TRUE(loaded.Decode(out));
  ASSERT_EQ(out.Pixels.size(), 200u);
  EXPECT_TRUE(Near(out.Pixels[0], kRed, 8)) << std::hex << out.Pixels[0];
  EXPECT_TRUE(Near(out.Pixels[199], kRed, 8));
  // The second argument limits the number of pixels: 20 x 10 = 200 is one more than 199, so the
  // decode is refused and the earlier pixels are cleared.
  EXPECT_FALSE(loaded.Decode(out, 199));
  EXPECT_TRUE(out.Pixels.empty());

  // The size is read from the frame header alone: a file cut after it still has a size.
  size_t sos = bytes.find("\xFF\xDA");
  // Without this stop a failed search would leave npos, and substr(0, npos) is the whole file, not
  // a cut one.
  ASSERT_NE(sos, std::string::npos);
  TJPEGImage cut;
  ASSERT_TRUE(cut.LoadFromBytes(bytes.substr(0, sos)));
  EXPECT_EQ(cut.Width(), 20);
  EXPECT_FALSE(cut.Decode(out));
  // Cut inside the frame header: no size, no picture.
  size_t sof = bytes.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  // Six bytes from the marker hold the marker, the length, the precision and only the first byte
  // of the height.
  EXPECT_FALSE(cut.LoadFromBytes(bytes.substr(0, sof + 6)));
  EXPECT_FALSE(cut.LoadFromBytes("\xFF\xD8\xFF\xD9"));
  // A segment that ends exactly at the end of the data is whole; one byte less is not.
  const size_t sofLength = (static_cast<unsigned char>(bytes[sof + 2]) << 8) | static_cast<unsigned char>(bytes[sof + 3]);
  // The length field counts itself but not the two marker bytes, hence the extra 2. With three
  // components it is 8 + 3 * 3 = 17, so the segment ends 19 bytes after its start.
  EXPECT_TRUE(cut.LoadFromBytes(bytes.substr(0, sof + 2 + sofLength)));
  EXPECT_FALSE(cut.LoadFromBytes(bytes.substr(0, sof + 2 + sofLength - 1)));
  // A segment before the frame header that runs past the end.
  EXPECT_FALSE(cut.LoadFromBytes(std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\0", 11)));
  // A frame header too short for its fields.
  EXPECT_FALSE(cut.LoadFromBytes(std::string("\xFF\xD8\xFF\xC0\x00\x07\x08\x00\x0A\x00\x14", 11)));
  // Length 8 is the least that holds the length itself (2), precision (1), height (2), width (2)
  // and component count (1). The explicit 12 is needed because the literal contains zero bytes.
  EXPECT_TRUE(cut.LoadFromBytes(std::string("\xFF\xD8\xFF\xC0\x00\x08\x08\x00\x0A\x00\x14\x01", 12)));
}

TEST(Jpeg, CmykWithAdobeMarker) {
  const unsigned char red[4] = {255, 0, 0, 255};  // inverted: no cyan ink, full magenta and yellow
  TJPEGImage jpg;
  ASSERT_TRUE(jpg.LoadFromBytes(CmykJpeg(8, 8, red)));
  EXPECT_EQ(jpg.Components(), 4);
  TWLRasterImage out;
  ASSERT_TRUE(jpg.Decode(out));
  // Stored 255 for cyan and black means no ink, so red stays at 255; stored 0 for magenta and
  // yellow means full ink, so green and blue drop to 0.
  EXPECT_TRUE(Near(out.Pixels[0], kRed, 10)) << std::hex << out.Pixels[0];
}

TEST(Png, RoundTripWithAlpha) {
  TWLRasterImage src = Solid(3, 2, kRed);
  // A half transparent pixel shows whether the colour survives unscaled by its alpha.
  src.Pixels[1] = 0x80123456;
  src.Pixels[5] = 0x00000000;
  std::string bytes = EncodePng(src);
  TPNGObject png;
  ASSERT_TRUE(png.LoadFromBytes(bytes));
  EXPECT_EQ(png.Width(), 3);
  EXPECT_EQ(png.Height(), 2);
  EXPECT_EQ(png.SaveToBytes(), bytes);
  TWLRasterImage out;
  ASSERT_TRUE(png.Decode(out));
  // PNG is lossless, so the comparison is exact, alpha included.
  EXPECT_EQ(out.Pixels, src.Pixels);
  // 3 x 2 = 6 pixels, one over the limit.
  EXPECT_FALSE(png.Decode(out, 5));

  // Header intact, image data damaged: a size, but no pixels.
  std::string damaged = bytes;
  size_t idat = damaged.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  // Skips the four type letters and overwrites up to eight bytes after them, which breaks the
  // start of the compressed stream but leaves the header chunk whole.
  for (size_t k = idat + 4; k < idat + 12 && k < damaged.size(); ++k) damaged[k] = '\x5A';
  ASSERT_TRUE(png.LoadFromBytes(damaged));
  EXPECT_FALSE(png.Decode(out));
  // Twenty bytes are the signature (8), chunk length and type (8) and the width (4); the height is
  // missing.
  EXPECT_FALSE(png.LoadFromBytes(bytes.substr(0, 20)));
  std::string badDepth = bytes;
  // Offset 24 is the bit depth, after the signature, the chunk start, width and height. No colour
  // type allows 3.
  badDepth[24] = 3;
  EXPECT_FALSE(png.LoadFromBytes(badDepth));
  // The header alone decides: sizes above zero, depths the colour type allows.
  struct HeaderCase {
    uint32_t Width, Height;
    int Depth, Type;
    bool Ok;
  };
  // Palette pictures (type 3) stop at depth 8, RGB (type 2) starts at 8, and type 5 does not
  // exist.
  const HeaderCase headers[] = {
      {3, 0, 8, 6, false}, {0, 2, 8, 6, false}, {3, 2, 16, 3, false}, {3, 2, 8, 3, true},
      {3, 2, 16, 0, true}, {3, 2, 16, 6, true}, {3, 2, 4, 2, false}, {3, 2, 8, 5, false},
  };
  for (const HeaderCase& c : headers) {
    std::string h = bytes;
    // Width and height are big-endian at offsets 16 and 20: a width of 3 is written as 0, 0, 0, 3.
    // The chunk's CRC is not updated, so the accepted cases also show that loading does not insist
    // on it.
    for (int i = 0; i < 4; ++i) {
      h[16 + i] = static_cast<char>((c.Width >> (24 - 8 * i)) & 0xFF);
      h[20 + i] = static_cast<char>((c.Height >> (24 - 8 * i)) & 0xFF);
    }
    h[24] = static_cast<char>(c.Depth);
    h[25] = static_cast<char>(c.Type);
    EXPECT_EQ(png.LoadFromBytes(h), c.Ok) << c.Width << "x" << c.Height << " depth " << c.Depth << " type " << c.Type;
  }
}

TEST(Icon, EntriesAndLargestSize) {
  // Entry 0: 2x1 24-bit bitmap, its AND mask hides the second pixel. Entry 1: a 3x3 PNG.
  std::string bmpEntry = InfoHeader(2, 2, 24) + Bytes({0, 0, 255, 255, 0, 0, 0, 0}) + Bytes({0x40, 0, 0, 0});
  std::string pngEntry = EncodePng(Solid(3, 3, kBlue));
  // The data starts after the 6-byte header and two 16-byte directory entries, at offset 38.
  const size_t first = 6 + 2 * 16;
  std::string ico = Le16(0) + Le16(1) + Le16(2);
  // The directory gives the height as 1, while the bitmap header says 2, because that one counts
  // the colour rows and the mask rows together.
  ico += Bytes({2, 1, 0, 0}) + Le16(1) + Le16(24) + Le32(static_cast<uint32_t>(bmpEntry.size())) + Le32(first);
  ico += Bytes({3, 3, 0, 0}) + Le16(1) + Le16(32) + Le32(static_cast<uint32_t>(pngEntry.size())) +
         Le32(static_cast<uint32_t>(first + bmpEntry.size()));
  ico += bmpEntry + pngEntry;

  TIcon icon;
  ASSERT_TRUE(icon.LoadFromBytes(ico));
  ASSERT_EQ(icon.Entries().size(), 2u);
  EXPECT_FALSE(icon.Entries()[0].Png);
  EXPECT_TRUE(icon.Entries()[1].Png);
  // The icon takes the size of its largest entry, here the PNG, and Decode uses that same entry.
  EXPECT_EQ(icon.Width(), 3);
  EXPECT_EQ(icon.Height(), 3);
  EXPECT_EQ(icon.SaveToBytes(), ico);
  TWLRasterImage out;
  ASSERT_TRUE(icon.Decode(out));
  EXPECT_EQ(out.Pixels, Solid(3, 3, kBlue).Pixels);
  ASSERT_TRUE(icon.DecodeEntry(0, out));
  // Mask byte 0x40 has its top bit clear, so the first pixel is opaque, and the next bit set, so
  // the second gets alpha 0 but keeps its blue.
  EXPECT_EQ(out.Pixels, (std::vector<uint32_t>{kRed, 0x000000FF}));

  // A 32-bit entry with its own alpha ignores the mask.
  std::string alphaEntry = InfoHeader(1, 2, 32) + Bytes({1, 2, 3, 0x40}) + Bytes({0x80, 0, 0, 0});
  std::string ico2 = Le16(0) + Le16(1) + Le16(1) + Bytes({1, 1, 0, 0}) + Le16(1) + Le16(32) +
                     Le32(static_cast<uint32_t>(alphaEntry.size())) + Le32(22) + alphaEntry;
  ASSERT_TRUE(icon.LoadFromBytes(ico2));
  ASSERT_TRUE(icon.Decode(out));
  // The bytes are B, G, R, A, so 1, 2, 3, 0x40 reads as 0x40030201. Mask bit 0x80 would have
  // hidden this pixel had it been applied.
  EXPECT_EQ(out.Pixels, std::vector<uint32_t>{0x40030201});

  // Entries pointing outside the file are dropped; none left fails the load.
  std::string bad = ico;
  // The offset is the last field of a directory entry, 12 bytes into it; the next line of damage
  // adds another 16 to reach the second entry.
  bad.replace(6 + 12, 4, Le32(100000));
  ASSERT_TRUE(icon.LoadFromBytes(bad));
  EXPECT_EQ(icon.Entries().size(), 1u);
  bad.replace(6 + 16 + 12, 4, Le32(100000));
  EXPECT_FALSE(icon.LoadFromBytes(bad));
  // Announces 50 entries but has no directory behind the header.
  EXPECT_FALSE(icon.LoadFromBytes(Le16(0) + Le16(1) + Le16(50)));
}

TEST(Metafile, SizesFromHeaders) {
  TMetafile mf;
  // Placeable: 1440 x 720 units at 1440 per inch = 1 x 0.5 inch.
  std::string placeable = Placeable(1440, 720, 1440) + WmfFile("");
  ASSERT_TRUE(mf.LoadFromBytes(placeable));
  EXPECT_FALSE(mf.Enhanced());
  // Sizes are in pixels at 96 per inch.
  EXPECT_EQ(mf.Width(), 96);
  EXPECT_EQ(mf.Height(), 48);
  EXPECT_EQ(mf.GetInch(), 1440);
  // Hundredths of a millimetre: 2540 is one inch.
  EXPECT_EQ(mf.GetMMWidth(), 2540);
  EXPECT_EQ(mf.DefaultExtension(), "wmf");
  EXPECT_EQ(mf.SaveToBytes(), placeable);
  TWLRasterImage out;
  ASSERT_TRUE(mf.Decode(out));  // framed placeholder
  EXPECT_EQ(out.Width, 96);
  EXPECT_EQ(out.Pixels[0], 0xFF808080u);
  // Index 97 is the second pixel of the second row, just inside the one-pixel frame, and is
  // transparent.
  EXPECT_EQ(out.Pixels[96 + 1], 0u);

  // Plain: no resolution until one is given; the size comes from the window extent.
  std::string plain = WmfFile(WmfRecord(0x020C, Le16(500) + Le16(1000)));
  ASSERT_TRUE(mf.LoadFromBytes(plain));
  EXPECT_EQ(mf.GetInch(), 0);
  EXPECT_TRUE(mf.Empty());
  EXPECT_FALSE(mf.Decode(out));
  mf.SetInch(1440);
  // 1000 x 96 / 1440 = 66.7 rounds to 67, and 500 x 96 / 1440 = 33.3 to 33. The record stores the
  // vertical extent before the horizontal one.
  EXPECT_EQ(mf.Width(), 67);
  EXPECT_EQ(mf.Height(), 33);
  // A width given outright takes over from the one worked out of the extent.
  mf.SetMMWidth(2540);
  EXPECT_EQ(mf.Width(), 96);
  // The extent record counts only when it is whole: ending exactly at the end of the data, or cut.
  const size_t extentEnd = 18 + 10;
  ASSERT_GT(plain.size(), extentEnd);
  for (size_t cut : {extentEnd, extentEnd - 1}) {
    ASSERT_TRUE(mf.LoadFromBytes(plain.substr(0, cut)));
    // Has to be repeated after each load, since loading a plain file resets the resolution to 0.
    mf.SetInch(1440);
    EXPECT_EQ(mf.Width(), cut == extentEnd ? 67 : 0) << cut;
  }

  // Wrapped with a size, it becomes placeable and keeps the size in its bytes.
  ASSERT_TRUE(mf.LoadFromWMF(plain, 2540, 1270));
  EXPECT_EQ(mf.Width(), 96);
  EXPECT_EQ(mf.Height(), 48);
  // A second object proves that the size is in the saved bytes and not just in the fields of mf.
  TMetafile reread;
  ASSERT_TRUE(reread.LoadFromBytes(mf.SaveToBytes()));
  EXPECT_EQ(reread.GetInch(), 1440);
  EXPECT_EQ(reread.Width(), 96);
  // MetafileBits leaves out the placeable header, so the plain file comes back unchanged.
  EXPECT_EQ(reread.MetafileBits(), plain);

  // Enhanced: the frame in hundredths of a millimetre.
  std::string emf = EmfFile(2540, 1270, "");
  ASSERT_TRUE(mf.LoadFromBytes(emf));
  EXPECT_TRUE(mf.Enhanced());
  EXPECT_EQ(mf.Width(), 96);
  EXPECT_EQ(mf.Height(), 48);
  EXPECT_EQ(mf.GetMMHeight(), 1270);
  EXPECT_EQ(mf.DefaultExtension(), "emf");
  EXPECT_EQ(mf.SaveToBytes(), emf);
  EXPECT_EQ(mf.MetafileBits(), emf);

  // Eight bytes short of the 88-byte header.
  EXPECT_FALSE(mf.LoadFromBytes(emf.substr(0, 80)));
  // As long as a whole 18-byte header, but with version 0x0200 where WmfFile writes 0x0300.
  EXPECT_FALSE(mf.LoadFromBytes(Le16(1) + Le16(9) + Le16(0x0200) + std::string(12, '\0')));
  // A placeable header with no metafile after it.
  EXPECT_FALSE(mf.LoadFromBytes(Placeable(10, 10, 1440)));
}

TEST(Metafile, SingleBitmapIsExtracted) {
  // WMF: window state records, one STRETCHDIB, the end.
  std::string stretchDib = Le32(0xCC0020) + Le16(0) + Le16(1) + Le16(1) + Le16(0) + Le16(0) + Le16(10) + Le16(10) +
                           Le16(0) + Le16(0) + RedDib();
  // The first two records set only the mapping mode and the window extent. They draw nothing, so
  // the bitmap still counts as the sole content.
  std::string wmf = Placeable(150, 150, 1440) +
                    WmfFile(WmfRecord(0x0103, Le16(8)) + WmfRecord(0x020C, Le16(10) + Le16(10)) + WmfRecord(0x0F43, stretchDib));
  TMetafile mf;
  ASSERT_TRUE(mf.LoadFromBytes(wmf));
  std::unique_ptr<TBitmap> bmp = mf.ExtractSingleBitmap();
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->Width(), 1);
  TWLRasterImage out;
  ASSERT_TRUE(mf.Decode(out));
  // One pixel, not the framed placeholder, which at 150 units and 1440 per inch would be 10 x 10.
  EXPECT_EQ(out.Pixels, std::vector<uint32_t>{kRed});

  // Anything that draws besides the bitmap (here an ellipse) keeps it a metafile.
  std::string drawn = Placeable(150, 150, 1440) +
                      WmfFile(WmfRecord(0x0F43, stretchDib) + WmfRecord(0x0418, Le16(0) + Le16(0) + Le16(5) + Le16(5)));
  ASSERT_TRUE(mf.LoadFromBytes(drawn));
  EXPECT_FALSE(mf.ExtractSingleBitmap());
  std::string two = Placeable(150, 150, 1440) + WmfFile(WmfRecord(0x0F43, stretchDib) + WmfRecord(0x0F43, stretchDib));
  ASSERT_TRUE(mf.LoadFromBytes(two));
  EXPECT_FALSE(mf.ExtractSingleBitmap());

  // EMF: one STRETCHDIBITS with its header and bits at offsets inside the record.
  std::string dib = RedDib();
  // Type, size, bounds and six source and target values take 48 bytes. The eight fields added next
  // bring the fixed part to 80, where the bitmap header begins; its 40 bytes put the pixels at
  // 120.
  std::string rec = Le32(81) + Le32(0) + std::string(16, '\0') + std::string(24, '\0');
  const uint32_t offBmi = 80, cbBmi = 40, offBits = 120, cbBits = 4;
  rec += Le32(offBmi) + Le32(cbBmi) + Le32(offBits) + Le32(cbBits) + Le32(0) + Le32(0xCC0020) + Le32(1) + Le32(1);
  rec += dib;
  // The size is known only now, so it replaces the zero written at offset 4 with the same number
  // of bytes.
  rec.replace(4, 4, Le32(static_cast<uint32_t>(rec.size())));
  // The short record in front is a mapping mode record, again one that does not draw.
  ASSERT_TRUE(mf.LoadFromBytes(EmfFile(2540, 2540, Le32(17) + Le32(12) + Le32(8) + rec)));
  bmp = mf.ExtractSingleBitmap();
  ASSERT_TRUE(bmp);
  ASSERT_TRUE(bmp->Decode(out));
  EXPECT_EQ(out.Pixels, std::vector<uint32_t>{kRed});
}

TEST(GraphicRegistry, StandardClassesByNameAndBytes) {
  RegisterStandardGraphicClasses();
  RegisterStandardGraphicClasses();  // harmless
  const std::vector<std::string> want = {"TBitmap", "TJPEGImage", "TIcon", "TMetafile", "TPNGObject"};
  std::vector<std::string> names = GraphicClassNames();
  for (const std::string& n : want) {
    // Exactly one, although registration ran twice.
    EXPECT_EQ(std::count(names.begin(), names.end(), n), 1) << n;
    std::unique_ptr<TWLGraphic> g = CreateGraphic(n);
    ASSERT_TRUE(g) << n;
    EXPECT_EQ(g->ClassName(), n);
    EXPECT_TRUE(g->Empty());
  }
  EXPECT_EQ(CreateGraphic("TGIFImage"), nullptr);

  TJPEGImage jpg;
  ASSERT_TRUE(jpg.AssignPixels(Solid(2, 2, kRed)));
  // The icon entry is 48 bytes: a 40-byte header, one 4-byte colour row and one 4-byte mask row,
  // starting at 6 + 16 = 22. The three metafile forms must all lead to the same class.
  const std::pair<std::string, std::string> files[] = {
      {"TBitmap", BitmapFile(RedDib().substr(0, 40), Bytes({0, 0, 255, 0}))},
      {"TJPEGImage", jpg.SaveToBytes()},
      {"TPNGObject", EncodePng(Solid(1, 1, kRed))},
      {"TIcon", Le16(0) + Le16(1) + Le16(1) + Bytes({1, 1, 0, 0}) + Le16(1) + Le16(24) + Le32(48) + Le32(22) +
                    InfoHeader(1, 2, 24) + Bytes({0, 0, 255, 0, 0, 0, 0, 0})},
      {"TMetafile", Placeable(10, 10, 1440) + WmfFile("")},
      {"TMetafile", WmfFile("")},
      {"TMetafile", EmfFile(100, 100, "")},
  };
  for (const auto& [cls, bytes] : files) {
    EXPECT_EQ(DetectGraphicClass(bytes), cls);
    std::unique_ptr<TWLGraphic> g = LoadGraphicFromBytes(bytes);
    ASSERT_TRUE(g) << cls;
    EXPECT_EQ(g->ClassName(), cls);
    EXPECT_EQ(g->SaveToBytes(), bytes);
    std::unique_ptr<TWLGraphic> copy = g->Clone();
    EXPECT_EQ(copy->SaveToBytes(), bytes);
    EXPECT_EQ(copy->Width(), g->Width());
  }
  EXPECT_EQ(DetectGraphicClass("GIF89a"), "");
  // A signature with nothing behind it gives null, not an empty graphic.
  EXPECT_EQ(LoadGraphicFromBytes("BM"), nullptr);
}

namespace {
// The least a graphic class has to implement: it keeps its bytes, reports a fixed 1 x 1 size and
// refuses to decode.
class TFakeGraphic : public TWLGraphic {
public:
  std::string ClassName() const override { return "TFakeGraphic"; }
  std::unique_ptr<TWLGraphic> Clone() const override { return std::make_unique<TFakeGraphic>(*this); }
  // Assigning the view copies the bytes, so the caller's buffer may go away afterwards.
  bool LoadFromBytes(std::string_view b) override { bytes_ = b; return true; }
  std::string SaveToBytes() const override { return bytes_; }
  int Width() const override { return 1; }
  int Height() const override { return 1; }
  bool Decode(TWLRasterImage&, int64_t) const override { return false; }
private:
  std::string bytes_;
};
}  // namespace

TEST(GraphicRegistry, CustomClasses) {
  // substr clamps its length, so the check also works on input shorter than four bytes.
  RegisterGraphicClass("TFakeGraphic", [] { return std::unique_ptr<TWLGraphic>(new TFakeGraphic); },
                       [](std::string_view b) { return b.substr(0, 4) == "FAKE"; });
  EXPECT_TRUE(IsGraphicClassRegistered("TFakeGraphic"));
  EXPECT_EQ(DetectGraphicClass("FAKE!"), "TFakeGraphic");
  ASSERT_TRUE(CreateGraphic("TFakeGraphic"));
  EXPECT_TRUE(UnregisterGraphicClass("TFakeGraphic"));
  // A second removal reports false, as the name is gone; creation and detection must have
  // forgotten it too.
  EXPECT_FALSE(UnregisterGraphicClass("TFakeGraphic"));
  EXPECT_EQ(CreateGraphic("TFakeGraphic"), nullptr);
  EXPECT_EQ(DetectGraphicClass("FAKE!"), "");
  // An empty name and a null factory are both refused by an exception, not by a return value.
  EXPECT_THROW(RegisterGraphicClass("", [] { return std::unique_ptr<TWLGraphic>(); }), EWordloomError);
  EXPECT_THROW(RegisterGraphicClass("TX", nullptr), EWordloomError);
}
