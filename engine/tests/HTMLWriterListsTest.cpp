/*
 * Exports small documents and compares the lists and pictures in the HTML page with exact expected
 * text. The list tests put marker items in front of text, export them as nested list elements or
 * as plain text, and run some of the pages through the python checker. The picture tests share a
 * fixture that gives the writer a scratch folder, so they can also check the files saved there.
 * File names depend on what already lies in that folder, so the order of exports within a picture
 * test matters.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "engine/WLItemImageList.h"
#include "engine/tests/HTMLTestUtil.h"
#include "platform/WLGraphicClasses.h"

namespace fs = std::filesystem;

namespace {

// List style 0 has two numbered levels, list style 1 a single bullet level. The numbered markers
// stand 24 pixels left of their text, which is written as list-style-position: outside; the bullet
// shares the indent of its text, which gives inside.
std::shared_ptr<TWLStyle> ListSheet() {
  auto s = HTMLSheet();
  TWLListInfo& numbers = s->ListStyles.Add();
  TWLListLevel& n0 = numbers.Levels.Add();
  n0.ListType = wllstDecimal;
  n0.FormatString = "%0:s.";
  n0.LeftIndent = 24;
  n0.MarkerIndent = 0;
  TWLListLevel& n1 = numbers.Levels.Add();
  n1.ListType = wllstLowerRoman;
  n1.FormatString = "%1:s)";
  // The margin of a nested list is relative to its parent: 48 here less the 24 of level 0 gives
  // margin-left: 24px on the inner ol.
  n1.LeftIndent = 48;
  n1.MarkerIndent = 24;
  TWLListInfo& bullets = s->ListStyles.Add();
  TWLListLevel& b = bullets.Levels.Add();
  b.FormatString = "\xB7";
  b.Font.Name = "Symbol";
  b.LeftIndent = 10;
  b.MarkerIndent = 10;
  return s;
}

// The marker item opens the paragraph and the text joins it, as paragraph number -1 continues the
// current one. Each marker gets the same 1 and false, yet the second at a level comes out as value
// 2: the number follows from the markers before it.
void AddMarker(TWLStandaloneData& d, int list, int level, const char* text) {
  d.AddItem("", std::make_unique<TWLMarkerItemInfo>(list, level, 1, false));
  d.AppendText(text, 0, -1);
}

// The inner ol must sit inside the li of "one", so that li stays open until "two" returns to level
// 0 and goes on with value 2. The change to list style 1 closes the ol and opens a ul, which the
// unmarked paragraph closes in turn.
TEST(HTMLWriterLists, NestedListsAreValid) {
  auto s = ListSheet();
  TWLStandaloneData d(s);
  d.AppendText("before", 0, 0);
  AddMarker(d, 0, 0, "one");
  AddMarker(d, 0, 1, "one.i");
  AddMarker(d, 0, 1, "one.ii");
  AddMarker(d, 0, 0, "two");
  AddMarker(d, 1, 0, "bullet");
  d.AppendText("after", 0, 0);
  std::string page = CSSPage(d);
  EXPECT_EQ(BodyPart(page),
            "<p>before</p>\n"
            "<ol style=\"text-indent: 0px; margin-left: 24px; list-style-position: outside;\">\n"
            "<li value=\"1\">one<ol type=\"i\" style=\"text-indent: 0px; margin-left: 24px; list-style-position: "
            "outside;\">\n"
            "<li value=\"1\">one.i</li>\n<li value=\"2\">one.ii</li></ol>\n"
            "</li>\n<li value=\"2\">two</li></ol>\n"
            "<ul style=\"text-indent: 0px; margin-left: 10px; list-style-position: inside;\">\n"
            "<li>bullet</li></ul>\n"
            "<p>after</p>\n");
  // Needs python3: without it HTMLFaults returns "skipped", which does not equal the empty string.
  EXPECT_EQ(HTMLFaults(page), "");
  EXPECT_EQ(HTMLFaults(CSSPage(d, wlsoUTF8 | wlsoXHTML), true), "");
  EXPECT_EQ(HTMLFaults(PlainPage(d)), "");
  // A list at the end of the document is closed.
  d.DeleteItems(d.ItemCount() - 1, 1);
  // With "after" deleted the bullet is the last item. The expected tail is 17 characters long: 6
  // for the word, 5 for each end tag and the line end.
  std::string end = BodyPart(CSSPage(d));
  EXPECT_EQ(end.substr(end.size() - 17), "bullet</li></ul>\n");
}

TEST(HTMLWriterLists, NumberedTypesAreOrderedListsWithValues) {
  const std::pair<TWLListType, const char*> cases[] = {
      {wllstDecimal, "<ol style="},         {wllstLowerAlpha, "<ol type=\"a\" "}, {wllstUpperAlpha, "<ol type=\"A\" "},
      {wllstLowerRoman, "<ol type=\"i\" "}, {wllstUpperRoman, "<ol type=\"I\" "}, {wllstBullet, "<ul style="}};
  for (const auto& [type, open] : cases) {
    auto s = HTMLSheet();
    TWLListLevel& l = s->ListStyles.Add().Levels.Add();
    l.ListType = type;
    l.FormatString = "%0:s.";
    TWLStandaloneData d(s);
    AddMarker(d, 0, 0, "x");
    std::string body = BodyPart(CSSPage(d));
    // Searching backwards from position 0 can match at the very start and nowhere else, so the
    // list has to open the body.
    EXPECT_EQ(body.rfind(open, 0), 0u) << int(type) << "\n" << body;
    // A value attribute belongs to numbered items; a bullet must come without one.
    EXPECT_EQ(body.find("<li value=\"1\">x") != std::string::npos, type != wllstBullet) << int(type) << "\n" << body;
  }
}

TEST(HTMLWriterLists, MarkersAsText) {
  auto s = ListSheet();
  TWLStandaloneData d(s);
  AddMarker(d, 0, 0, "one");
  AddMarker(d, 1, 0, "bullet");
  // With this option no list elements are written. Each marker becomes a fixed-width span in its
  // own font at the start of an ordinary paragraph: "%0:s." gives "1.", and byte B7 in Symbol
  // gives &bull;.
  std::string page = CSSPage(d, wlsoUTF8 | wlsoMarkersAsText);
  EXPECT_EQ(BodyPart(page),
            "<p><span style=\"display: inline-block; width: 34px; font-size: 8pt; font-family: 'Arial'; color: "
            "#000000;\">1.</span>one</p>\n"
            "<p><span style=\"display: inline-block; width: 10px; font-size: 8pt; font-family: 'Symbol'; color: "
            "#000000;\">&bull;</span>bullet</p>\n");
  EXPECT_EQ(HTMLFaults(page), "");
}

// Each test starts with an empty folder whose name holds the process id, so test processes running
// side by side do not share files.
class HTMLWriterPictures : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterStandardGraphicClasses();
    Dir = fs::temp_directory_path() / ("wlhtml_pics_" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override {
    std::error_code ec;
    // A test may have taken away the write permission of p.files, and files in such a folder could
    // not be deleted. The error code keeps this from throwing when the folder was never made.
    fs::permissions(Dir / "p.files", fs::perms::owner_all, ec);
    fs::remove_all(Dir);
  }
  static std::unique_ptr<TWLGraphic> Png() {
    TWLRasterImage image;
    image.Width = 2;
    image.Height = 2;
    image.Pixels.assign(4, 0x80FF0000u);
    auto p = std::make_unique<TPNGObject>();
    EXPECT_TRUE(p->AssignPixels(image));
    return p;
  }
  static std::unique_ptr<TWLGraphic> Bmp() {
    TWLRasterImage image;
    image.Width = 3;
    image.Height = 1;
    image.Pixels.assign(3, 0xFF00FF00u);
    auto b = std::make_unique<TBitmap>();
    EXPECT_TRUE(b->AssignPixels(image));
    return b;
  }
  // A failed export fails the test unless the caller passes ok and judges the result itself. Each
  // call uses a new writer and replaces Saved, so look at Saved before exporting again.
  std::string Export(const TCustomWLData& d, TWLSaveOptions options, bool jpeg = true, bool* ok = nullptr) {
    TWLHTMLWriter w;
    w.SaveImagesAsJpeg = jpeg;
    std::string out;
    bool result = w.WriteHTMLWithCSS(d, out, Dir, "t", "p.files/img", "", "", "", options);
    if (ok) *ok = result;
    else EXPECT_TRUE(result);
    Saved = w.SavedFiles;
    return out;
  }
  fs::path Dir;
  std::vector<fs::path> Saved;
};

TEST_F(HTMLWriterPictures, FilesNamedByPrefixAndCounter) {
  TWLStandaloneData d(HTMLSheet());
  d.AddPicture("", Png(), 0, wlvaMiddle);
  d.AddPicture("", Bmp(), -1, wlvaBaseline);
  static_cast<TWLGraphicItemInfo*>(d.GetItem(1))->Alt = "a \"b\"";
  // Overrides the width alone: the 3 by 1 bitmap is written with width 6 and its own height 1.
  static_cast<TWLGraphicItemInfo*>(d.GetItem(1))->ImageWidth = 6;
  std::string body = BodyPart(Export(d, wlsoUTF8 | wlsoImageSizes));
  EXPECT_EQ(body, "<p><img align=\"middle\" width=\"2\" height=\"2\" src=\"p.files/img1.png\" alt=\"\" hspace=\"1\" "
                  "vspace=\"1\"><img width=\"6\" height=\"1\" src=\"p.files/img2.jpg\" alt=\"a &quot;b&quot;\" "
                  "hspace=\"1\" vspace=\"1\"></p>\n");
  ASSERT_EQ(Saved.size(), 2u);
  std::string bytes;
  {
    std::ifstream in(Saved[0], std::ios::binary);
    bytes.assign((std::istreambuf_iterator<char>(in)), {});
  }
  EXPECT_EQ(bytes, Png()->SaveToBytes());  // web pictures are saved as they are
  TJPEGImage jpeg;
  {
    std::ifstream in(Saved[1], std::ios::binary);
    bytes.assign((std::istreambuf_iterator<char>(in)), {});
  }
  // The bitmap is no web picture, so it was encoded anew; loading the file as JPEG proves that the
  // content, and not just the extension, has changed.
  EXPECT_TRUE(jpeg.LoadFromBytes(bytes));
  EXPECT_EQ(jpeg.Width(), 3);
  // Bitmap mode: .bmp files, counted afresh as no such file exists yet.
  std::string bmpBody = BodyPart(Export(d, wlsoUTF8, false));
  // In this mode the PNG is converted too, although it was kept byte for byte above.
  EXPECT_NE(bmpBody.find("src=\"p.files/img1.bmp\""), std::string::npos) << bmpBody;
  EXPECT_NE(bmpBody.find("src=\"p.files/img2.bmp\""), std::string::npos) << bmpBody;
}

TEST_F(HTMLWriterPictures, ExistingFilesAreReplacedOnlyWhenAllowed) {
  TWLStandaloneData d(HTMLSheet());
  d.AddPicture("", Png(), 0, wlvaBaseline);
  fs::create_directories(Dir / "p.files");
  { std::ofstream(Dir / "p.files/img1.png") << "mine"; }
  // The name img1.png is taken, so the counter moves on to 2 and the existing file stays as it
  // was.
  EXPECT_NE(Export(d, wlsoUTF8).find("src=\"p.files/img2.png\""), std::string::npos);
  std::string kept;
  {
    std::ifstream in(Dir / "p.files/img1.png");
    kept.assign((std::istreambuf_iterator<char>(in)), {});
  }
  EXPECT_EQ(kept, "mine");
  EXPECT_NE(Export(d, wlsoUTF8 | wlsoOverrideImages).find("src=\"p.files/img1.png\""), std::string::npos);
  // A read-only file is never replaced.
  fs::permissions(Dir / "p.files/img1.png", fs::perms::owner_read);
  // Permission bits do not stop root from writing, so the check makes sense for other users only.
  if (::geteuid() != 0) {
    EXPECT_NE(Export(d, wlsoUTF8 | wlsoOverrideImages).find("src=\"p.files/img2.png\""), std::string::npos);
  }
}

TEST_F(HTMLWriterPictures, ItemFileNamesHotPicturesAndFailures) {
  auto s = HTMLSheet();
  TWLStandaloneData d(s);
  d.AddPicture("", Png(), 0, wlvaBaseline);
  // With wlsoUseItemImageFileNames this name goes into src, escaped but otherwise unchanged, and
  // no file is saved. That leaves two files for four pictures: one for the hot picture and one
  // shared by both bullets.
  static_cast<TWLGraphicItemInfo*>(d.GetItem(0))->ImageFileName = "../x \"y\".png";
  d.AddHotPicture("", Png(), -1, wlvaBaseline);
  d.GetItem(1)->Tag = "http://example/";
  auto list = std::make_shared<TWLImageList>(2, 2);
  list->Images.push_back(Png());
  d.AddBullet("", 0, list, -1);
  d.AddBullet("", 0, list, -1);  // the same image: one file
  std::string body = BodyPart(Export(d, wlsoUTF8 | wlsoUseItemImageFileNames | wlsoNoHypertextImageBorders));
  EXPECT_EQ(body, "<p><img src=\"../x &quot;y&quot;.png\" alt=\"\" hspace=\"1\" vspace=\"1\">"
                  "<a href=\"http://example/\"><img src=\"p.files/img1.png\" alt=\"\" hspace=\"1\" vspace=\"1\"></a>"
                  "<img src=\"p.files/img2.png\" alt=\"\" hspace=\"1\" vspace=\"1\">"
                  "<img src=\"p.files/img2.png\" alt=\"\" hspace=\"1\" vspace=\"1\"></p>\n");
  EXPECT_EQ(Saved.size(), 2u);
  // Without the option the file name in the document is not used.
  EXPECT_EQ(Export(d, wlsoUTF8).find("x &quot;"), std::string::npos);
  EXPECT_NE(Export(d, wlsoUTF8).find("<img border=\"0\" src="), std::string::npos);
  // A folder that cannot be written fails the export.
  if (::geteuid() != 0) {
    fs::remove_all(Dir / "p.files");
    fs::create_directories(Dir / "p.files");
    fs::permissions(Dir / "p.files", fs::perms::owner_read | fs::perms::owner_exec);
    bool ok = true;
    // Passing ok keeps Export from reporting the expected failure as a test failure.
    Export(d, wlsoUTF8, true, &ok);
    EXPECT_FALSE(ok);
  }
}

TEST_F(HTMLWriterPictures, HostTakesOverSaving) {
  TWLStandaloneData d(HTMLSheet());
  d.AddPicture("", Png(), 0, wlvaBaseline);
  TWLHTMLWriter w;
  int calls = 0;
  w.OnSaveImage = [&](const TCustomWLData&, int item, const TWLGraphic& g, std::string& location, bool& doDefault) {
    ++calls;
    EXPECT_EQ(item, 0);
    EXPECT_EQ(g.ClassName(), "TPNGObject");
    location = "http://cdn/x.png?a=1&b=\"2\"";
    // Turning the default off makes the writer use location as the src, escaped for the attribute,
    // and save nothing; even the picture folder is not created.
    doDefault = false;
  };
  std::string page;
  ASSERT_TRUE(w.WriteHTMLWithCSS(d, page, Dir, "t", "p.files/img", "", "", "", wlsoUTF8));
  EXPECT_EQ(calls, 1);
  EXPECT_NE(page.find("src=\"http://cdn/x.png?a=1&amp;b=&quot;2&quot;\""), std::string::npos) << page;
  EXPECT_TRUE(w.SavedFiles.empty());
  EXPECT_FALSE(fs::exists(Dir / "p.files"));
}

TEST_F(HTMLWriterPictures, BackgroundPicture) {
  TWLStandaloneData d(HTMLSheet());
  d.AppendText("a", 0, 0);
  TWLBackgroundInfo bg;
  bg.Style = 2;
  bg.Color = clYellow;
  bg.Image = Png();
  TWLHTMLWriter w;
  // The writer holds a pointer, so bg must outlive both exports, and the later change of Style
  // reaches the second one without setting it again.
  w.Background = &bg;
  std::string page;
  ASSERT_TRUE(w.WriteHTMLWithCSS(d, page, Dir, "t", "p.files/img", "", "", "", wlsoUTF8));
  EXPECT_NE(page.find("body {\n  margin: 0px 0px 0px 0px;\n  background-color: #ffff00;\n"
                      "  background-image: url(\"p.files/img1.png\");\n  background-repeat: repeat;\n"
                      "  background-attachment: fixed;\n}\n"),
            std::string::npos)
      << page;
  bg.Style = 1;
  page.clear();
  // The first page's img1.png still exists and overriding was not asked for, so the same picture
  // is now saved as img2.png.
  ASSERT_TRUE(w.WritePlainHTML(d, page, Dir, "t", "p.files/img", wlsoUTF8));
  EXPECT_NE(page.find("<body bgcolor=\"#ffff00\" background=\"p.files/img2.png\" bgproperties=\"fixed\" "),
            std::string::npos)
      << page;
}

}  // namespace
