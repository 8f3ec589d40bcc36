#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "rtf/WLRTFPicture.h"
#include "rtf/tests/PictureTestBytes.h"
#include "rtf/tests/RtfTestUtil.h"

namespace {

void Le16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Le32(std::string& s, uint32_t v) {
  Le16(s, v & 0xFFFF);
  Le16(s, v >> 16);
}

// A packed 2x2 24-bit DIB.
std::string Dib2x2() {
  std::string d;
  Le32(d, 40);
  Le32(d, 2);
  Le32(d, 2);
  Le16(d, 1);
  Le16(d, 24);
  for (int i = 0; i < 6; ++i) Le32(d, 0);
  d += std::string(16, '\x7f');  // two rows of 6 bytes padded to 8
  return d;
}

// A WMF whose only drawing is one StretchDIB of the given DIB.
std::string WmfWithBitmap(const std::string& dib) {
  std::string w;
  Le16(w, 1);
  Le16(w, 9);
  Le16(w, 0x0300);
  Le32(w, 0);  // size, filled in by readers that care
  Le16(w, 0);
  Le32(w, 0);
  Le16(w, 0);
  std::string rec;
  Le32(rec, 0x00CC0020);  // SRCCOPY
  Le16(rec, 0);
  for (int i = 0; i < 8; ++i) Le16(rec, 2);
  rec += dib;
  if (rec.size() % 2) rec += '\0';
  Le32(w, static_cast<uint32_t>((rec.size() + 6) / 2));
  Le16(w, 0x0F43);
  w += rec;
  Le32(w, 4);  // SetMapMode, harmless
  Le16(w, 0x0103);
  Le16(w, 8);
  Le32(w, 3);  // end
  Le16(w, 0);
  return w;
}

std::vector<TPictureRecord> Pictures(const std::string& rtf, int* code = nullptr, bool insert = true) {
  TWLRTFReader r;
  std::vector<TPictureRecord> pics;
  RecordPictures(r, pics, insert);
  int c = r.ParseBytes(rtf);
  if (code) *code = c;
  return pics;
}

}  // namespace

TEST(RtfReaderPictures, KindsSizesAndFiles) {
  std::string png = PngHeader(10, 20);
  std::string jpeg("\xff\xd8\xff\xc0\x00\x11\x08\x00\x20\x00\x40\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xd9", 23);
  std::string rtf = "{\\rtf1 a{\\pict\\pngblip\\picw10\\pich20\\picwgoal1440\\pichgoal720 " + Hex(png) + "}b" +
                    "{\\pict\\jpegblip\\picscalex50\\bin" + std::to_string(jpeg.size()) + " " + jpeg + "}" +
                    "{\\pict\\dibitmap0\\picw2\\pich2 " + Hex(Dib2x2()) + "}" +
                    "{\\pict\\wbitmap0\\picw8\\pich2\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2 ff000f00}" +
                    "{\\pict\\wmetafile8\\picw2540\\pich5080 " + Hex(WmfWithBitmap(Dib2x2())) + "}" +
                    "{\\pict\\macpict 0102}}";
  int code = -1;
  std::vector<TPictureRecord> pics = Pictures(rtf, &code);
  ASSERT_EQ(code, 0);
  ASSERT_EQ(pics.size(), 6u);
  EXPECT_EQ(pics[0].Picture.Kind, rtf_pict_PNG);
  EXPECT_EQ(pics[0].Picture.GraphicClass, "TPNGObject");
  EXPECT_EQ(pics[0].Picture.Data, png);
  EXPECT_EQ(pics[0].Picture.PixelWidth, 96);  // goal sizes: 1440 twips at 96 pixels per inch
  EXPECT_EQ(pics[0].Picture.PixelHeight, 48);
  EXPECT_EQ(pics[1].Picture.GraphicClass, "TJPEGImage");
  EXPECT_EQ(pics[1].Picture.Data, jpeg);
  EXPECT_EQ(pics[1].Picture.PicScaleX, 50);
  // \dibitmap gets a bitmap file header in front: signature, total size, data offset.
  const TWLRTFPicture& dib = pics[2].Picture;
  ASSERT_EQ(dib.GraphicClass, "TBitmap");
  ASSERT_EQ(dib.GraphicData.size(), 14 + Dib2x2().size());
  EXPECT_EQ(dib.GraphicData.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(dib.GraphicData[2]), 14 + Dib2x2().size());
  EXPECT_EQ(static_cast<unsigned char>(dib.GraphicData[10]), 54);
  // \wbitmap: a device bitmap made into a top-down DIB with a black and white palette.
  const TWLRTFPicture& ddb = pics[3].Picture;
  EXPECT_EQ(ddb.GraphicClass, "TBitmap");
  EXPECT_EQ(ddb.PixelWidth, 8);
  EXPECT_EQ(ddb.PixelHeight, 2);
  EXPECT_FALSE(ddb.Invalid);
  // A metafile that only wraps a bitmap is delivered as that bitmap; mode 8 sizes come in 0.01 mm.
  const TWLRTFPicture& wmf = pics[4].Picture;
  EXPECT_EQ(wmf.Kind, rtf_pict_WMF);
  EXPECT_EQ(wmf.MappingMode, 8);
  EXPECT_EQ(wmf.GraphicClass, "TBitmap");
  EXPECT_EQ(wmf.PixelWidth, 96);
  EXPECT_EQ(wmf.PixelHeight, 192);
  EXPECT_EQ(pics[5].Picture.GraphicClass, "");  // a kind nobody shows: no graphic, not invalid
  EXPECT_FALSE(pics[5].Picture.Invalid);

  TWLRTFReader r;
  r.ExtractMetafileBitmaps = false;
  std::vector<TPictureRecord> kept;
  RecordPictures(r, kept);
  ASSERT_EQ(r.ParseBytes("{\\rtf1{\\pict\\wmetafile8\\picw2540\\pich2540 " + Hex(WmfWithBitmap(Dib2x2())) + "}}"), 0);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].Picture.GraphicClass, "TMetafile");
  EXPECT_EQ(kept[0].Picture.GraphicData.substr(0, 4), std::string("\xd7\xcd\xc6\x9a", 4));  // placeable header
}

// Goal sizes apply only when both are positive; a display size stays within 1..the limit.
TEST(RtfReaderPictures, GoalSizesAreClamped) {
  struct Case {
    const char* Goals;
    int Width, Height;
  };
  const Case cases[] = {
      {"\\picwgoal1440\\pichgoal720", 96, 48},
      {"\\picwgoal-1440\\pichgoal720", 0, 0},  // 0: the picture's own size
      {"\\picwgoal1440\\pichgoal-720", 0, 0},
      {"\\picwgoal-2147483648\\pichgoal-2147483648", 0, 0},
      {"\\picwgoal2147483647\\pichgoal1440", kRTFMaxPictureSide, 96},
      {"\\picwgoal1440\\pichgoal999999999", 96, kRTFMaxPictureSide},
      {"\\picwgoal1\\pichgoal7", 1, 1},  // below half a pixel: still one pixel
      {"\\picwgoal0\\pichgoal720", 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<TPictureRecord> pics = Pictures(std::string("{\\rtf1{\\pict\\pngblip") + c.Goals + " " + Hex(PngHeader(10, 20)) + "}}");
    ASSERT_EQ(pics.size(), 1u) << c.Goals;
    EXPECT_EQ(pics[0].Picture.PixelWidth, c.Width) << c.Goals;
    EXPECT_EQ(pics[0].Picture.PixelHeight, c.Height) << c.Goals;
  }
  // Device bitmaps take their size from picw and pich, within the same limit.
  std::vector<TPictureRecord> ddb = Pictures("{\\rtf1{\\pict\\wbitmap0\\picw-8\\pich2\\wbmbitspixel1 ff00}}");
  ASSERT_EQ(ddb.size(), 1u);
  EXPECT_EQ(ddb[0].Picture.PixelWidth, 0);
}

// Declared sizes and counts are checked against the data and the pixel limit before anything is
// built: a bad picture is delivered as invalid (the document shows a placeholder), the rest of
// the file is read, and the result reports it.
TEST(RtfReaderPictures, BadPicturesBecomeInvalid) {
  struct Case {
    std::string Pict;
  };
  std::string hugeDib = Dib2x2();
  hugeDib[4] = '\xff';
  hugeDib[5] = '\xff';
  hugeDib[6] = '\xff';
  hugeDib[7] = '\x7f';
  const std::string cases[] = {
      "\\pngblip " + Hex(PngHeader(100000, 100000)),                // beyond the pixel limit
      "\\pngblip " + Hex(PngHeader(10, 10).substr(0, 20)),          // cut short
      "\\jpegblip ffd8ffda",                                         // no frame header
      "\\dibitmap0 " + Hex(Dib2x2().substr(0, 50)),                  // bits missing
      "\\dibitmap0 " + Hex(hugeDib),                                 // width beyond the limit
      "\\wbitmap0\\picw100000\\pich100000\\wbmbitspixel1 ff",        // no data for the size
      "\\wbitmap0\\picw8\\pich2\\wbmbitspixel3 ffff",                // no such depth
      "\\wbitmap0\\picw8\\pich2\\wbmplanes4 ffffffff",               // planes are not supported
      "\\emfblip 0100000058",                                       // no EMF header
      "\\wmetafile8 0100",
  };
  for (const std::string& c : cases) {
    int code = -1;
    TWLRTFReader r;
    TRecorder rec(r);
    std::vector<TPictureRecord> pics;
    RecordPictures(r, pics);
    code = r.ParseBytes("{\\rtf1 a{\\pict" + c + "}b}");
    EXPECT_EQ(code, rtf_ec_InvalidPicture) << c;
    EXPECT_EQ(rec.Joined(), "a b") << c;
    ASSERT_EQ(pics.size(), 1u) << c;
    EXPECT_TRUE(pics[0].Picture.Invalid) << c;
    EXPECT_TRUE(pics[0].Picture.GraphicData.empty()) << c;
  }
  // Without a picture handler nothing is read, so nothing fails.
  EXPECT_EQ(TWLRTFReader().ParseBytes("{\\rtf1 a{\\pict\\jpegblip ffd8ffda}b}"), 0);
  // A picture inside a picture is reported; the outer one is still delivered.
  int code = -1;
  std::vector<TPictureRecord> pics = Pictures("{\\rtf1{\\pict\\pngblip{\\pict 00}" + Hex(PngHeader(1, 1)) + "}}", &code);
  EXPECT_EQ(code, rtf_ec_InvalidPicture);
  ASSERT_EQ(pics.size(), 1u);
  EXPECT_FALSE(pics[0].Picture.Invalid);
}

TEST(RtfReaderPictures, ShapePicturesAndPositions) {
  std::string png = Hex(PngHeader(1, 1));
  std::string rtf = "{\\rtf1 a\\par{\\*\\shppict{\\pict\\pngblip " + png + "}}{\\nonshppict{\\pict\\wmetafile8 " +
                    Hex(WmfWithBitmap(Dib2x2())) + "}}x}";
  TWLRTFReader r;
  TRecorder rec(r);
  std::vector<TPictureRecord> pics;
  RecordPictures(r, pics);
  ASSERT_EQ(r.ParseBytes(rtf), 0);
  ASSERT_EQ(pics.size(), 1u);  // the fallback of an inserted shape picture is skipped
  EXPECT_TRUE(pics[0].Picture.ShapePicture);
  EXPECT_EQ(pics[0].Position, rtf_ts_NewPara);
  ASSERT_EQ(rec.Runs.size(), 2u);
  EXPECT_EQ(rec.Runs[1].Position, rtf_ts_ContinuePara);
  // When the picture is not inserted, the fallback is read and the next text keeps the position.
  TWLRTFReader r2;
  TRecorder rec2(r2);
  std::vector<TPictureRecord> pics2;
  RecordPictures(r2, pics2, false);
  ASSERT_EQ(r2.ParseBytes(rtf), 0);
  EXPECT_EQ(pics2.size(), 2u);
  EXPECT_EQ(rec2.Runs[1].Position, rtf_ts_NewPara);
}

TEST(RtfReaderPictures, Objects) {
  const char* rtf = R"({\rtf1 a{\object\objemb\objw100\objh200{\*\objclass Paint}{\*\objdata 0102ff}{\result res}}b})";
  for (bool insert : {true, false}) {
    TWLRTFReader r;
    TRecorder rec(r);
    std::vector<TWLRTFObject> objects;
    r.OnNewObject = [&](TWLRTFReader&, TWLRTFObject& o, TWLRTFPosition, bool& inserted) {
      objects.push_back(o);
      inserted = insert;
    };
    ASSERT_EQ(r.ParseBytes(rtf), 0);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].Kind, 0);
    EXPECT_EQ(objects[0].Width, 100);
    EXPECT_EQ(objects[0].Height, 200);
    EXPECT_EQ(objects[0].Data, "\x01\x02\xff");
    EXPECT_EQ(rec.Joined(), insert ? "a b" : "a res b");
  }
  TWLRTFReader r;
  TRecorder rec(r);
  ASSERT_EQ(r.ParseBytes(rtf), 0);
  EXPECT_EQ(rec.Joined(), "ares b");  // without a handler the result is the text
}

// Linked pictures are read only from regular local files, relative to the document's folder or
// absolute; URLs and other schemes are never fetched, and the field's result stands in.
TEST(RtfReaderPictures, LinkedPicturesAreLocalFilesOnly) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "inkmere_rtf_linked";
  std::filesystem::create_directories(dir / "sub");
  {
    std::ofstream(dir / "sub" / "p.png", std::ios::binary) << PngHeader(3, 4);
    std::ofstream(dir / "sub" / "my pic.png", std::ios::binary) << PngHeader(5, 6);
    std::ofstream(dir / "text.png", std::ios::binary) << "not a picture";
  }
  std::string result = "{\\fldrslt{\\pict\\pngblip " + Hex(PngHeader(9, 9)) + "}}";
  auto fieldFor = [&](const std::string& target) {
    return "{\\field{\\*\\fldinst INCLUDEPICTURE \"" + target + "\" \\\\* MERGEFORMAT}" + result + "}";
  };
  struct Case {
    std::string Target;
    int WantWidth;  // PNG width of the delivered picture (9 = the field's own result)
    std::string WantFile;
  };
  std::string abs = (dir / "sub" / "p.png").string();
  const Case cases[] = {
      {"sub\\\\\\\\p.png", 3, "sub\\p.png"},   // doubled backslashes in the instruction
      {"sub/p.png", 3, "sub/p.png"},
      {abs, 3, abs},
      {"sub/my%20pic.png", 5, "sub/my%20pic.png"},  // the decoded name is tried next
      {"http://example.invalid/p.png", 9, ""},
      {"C:\\\\\\\\p.png", 9, ""},
      {"sub", 9, ""},              // a folder
      {"text.png", 9, ""},         // not a picture
      {"missing.png", 9, ""},
  };
  for (const Case& c : cases) {
    TWLRTFReader r;
    r.BasePath = dir;
    std::vector<TPictureRecord> pics;
    RecordPictures(r, pics);
    ASSERT_EQ(r.ParseBytes("{\\rtf1 " + fieldFor(c.Target) + "}"), 0) << c.Target;
    ASSERT_EQ(pics.size(), 1u) << c.Target;
    EXPECT_EQ(static_cast<unsigned char>(pics[0].Picture.GraphicData[19]), c.WantWidth) << c.Target;
    EXPECT_EQ(pics[0].FileName, c.WantFile) << c.Target;
  }
  // Without a base path (a stream), relative names are not resolved against the working folder.
  TWLRTFReader r;
  std::vector<TPictureRecord> pics;
  RecordPictures(r, pics);
  ASSERT_EQ(r.ParseBytes("{\\rtf1 " + fieldFor("sub/p.png") + "}"), 0);
  ASSERT_EQ(pics.size(), 1u);
  EXPECT_TRUE(pics[0].FileName.empty());
  // A picture the application marks invalid waits for the end of the field and stands in only
  // when the result held none.
  TWLRTFReader r2;
  r2.OnImportPicture = [](TWLRTFReader&, const std::string&, std::unique_ptr<TWLGraphic>&, bool& invalid) { invalid = true; };
  std::vector<TPictureRecord> pics2;
  RecordPictures(r2, pics2);
  ASSERT_EQ(r2.ParseBytes("{\\rtf1 {\\field{\\*\\fldinst IMPORT x.png}{\\fldrslt}}}"), 0);
  ASSERT_EQ(pics2.size(), 1u);
  EXPECT_TRUE(pics2[0].Picture.Invalid);
  EXPECT_EQ(pics2[0].FileName, "x.png");
  std::filesystem::remove_all(dir);
}

TEST(RtfReaderPictures, SymbolAndHyperlinkFields) {
  TWLRTFReader r;
  TRecorder rec(r);
  ASSERT_EQ(r.ParseBytes(R"({\rtf1 a{\field{\*\fldinst SYMBOL 183 \\f "Symbol" \\s 10}{\fldrslt }}b)"
                         R"({\field{\*\fldinst {\rtlch HYPERLINK }{"http://x.org/"}}{\fldrslt link}}c})"),
            0);
  ASSERT_EQ(rec.Runs.size(), 5u);
  EXPECT_EQ(rec.Runs[1].Text, "\xb7");
  EXPECT_EQ(rec.Runs[1].Char.FontNameOverride, "Symbol");
  EXPECT_EQ(rec.Runs[1].Char.Size, 10);
  EXPECT_TRUE(rec.Runs[2].Char.FontNameOverride.empty());  // for that character only
  EXPECT_EQ(rec.Runs[3].Text, "link");
  EXPECT_EQ(rec.Runs[3].Field, "HYPERLINK \"http://x.org/\"");
  EXPECT_TRUE(rec.Runs[4].Field.empty());
}

TEST(RtfPictureFiles, DibLayoutChecks) {
  std::string bmp;
  EXPECT_TRUE(PackedDibToBmpFile(Dib2x2(), bmp));
  std::string bad = Dib2x2();
  bad[0] = 41;  // no such header size
  EXPECT_FALSE(PackedDibToBmpFile(bad, bmp));
  std::string palette = Dib2x2();
  palette[32] = '\xff';
  palette[33] = '\xff';  // more colours than bytes
  EXPECT_FALSE(PackedDibToBmpFile(palette, bmp));
  std::string dib;
  EXPECT_TRUE(ExtractWmfBitmap(WmfWithBitmap(Dib2x2()), dib));
  EXPECT_EQ(dib, Dib2x2());
  std::string drawing = WmfWithBitmap(Dib2x2());
  drawing[drawing.size() - 10] = 0x18;  // the SetMapMode record becomes a drawing record (0x0418)
  drawing[drawing.size() - 9] = 0x04;
  EXPECT_FALSE(ExtractWmfBitmap(drawing, dib));
  bool header = false;
  EXPECT_EQ(DetectPictureKind(PngHeader(1, 1), header), rtf_pict_PNG);
  EXPECT_EQ(DetectPictureKind("BM" + std::string(40, '\0'), header), rtf_pict_DIB);
  EXPECT_TRUE(header);
  EXPECT_EQ(DetectPictureKind("plain", header), rtf_pict_None);
}

// Without a factory of the consumer's, pictures are made by the registered picture classes; a kind
// whose class is not registered comes without a graphic and is no failure, one whose class (or the
// consumer's factory) refuses the bytes is invalid and reported.
TEST(RtfReaderPictures, GraphicsFromTheRegisteredClasses) {
  const std::string rtf = "{\\rtf1{\\pict\\pngblip " + Hex(PngHeader(3, 4)) + "}}";
  RegisterStandardGraphicClasses();
  int code = -1;
  std::vector<TPictureRecord> pics = Pictures(rtf, &code);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(pics.size(), 1u);
  EXPECT_TRUE(pics[0].HadGraphic);

  ASSERT_TRUE(UnregisterGraphicClass("TPNGObject"));
  pics = Pictures(rtf, &code);
  RegisterStandardGraphicClasses();
  EXPECT_EQ(code, 0);
  ASSERT_EQ(pics.size(), 1u);
  EXPECT_FALSE(pics[0].HadGraphic);
  EXPECT_FALSE(pics[0].Picture.Invalid);

  TWLRTFReader r;
  r.GraphicFactory = [](const std::string&, std::string_view) { return std::unique_ptr<TWLGraphic>(); };
  RecordPictures(r, pics);
  pics.clear();
  EXPECT_EQ(r.ParseBytes(rtf), rtf_ec_InvalidPicture);
  ASSERT_EQ(pics.size(), 1u);
  EXPECT_TRUE(pics[0].Picture.Invalid);
}
