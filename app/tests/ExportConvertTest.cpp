/*
 * Converts text and RTF files to RTF and HTML and checks the pages and files written. RTF output
 * is read back with TWLRTFReader, whose callbacks rebuild the text with a bar at each new
 * paragraph, while HTML output is searched for the markup expected in it. The picture test loads a
 * document and exports it with direct calls instead of a second conversion, because it has to add
 * the picture in between.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/cli/Convert.h"
#include "app/cli/DocumentFiles.h"
#include "app/cli/ExportFormats.h"
#include "app/tests/AppTestSupport.h"
#include "engine/CWLDataRoot.h"
#include "platform/WLGraphicClasses.h"
#include "platform/WLFileIO.h"
#include "rtf/WLRTFReader.h"

namespace fs = std::filesystem;

namespace {

class ExportConvertTest : public TTempFolderTest {
protected:
  ExportConvertTest() : TTempFolderTest("inkmere-export-") {}
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunConvert(args, out, err);
  }
};

TEST_F(ExportConvertTest, TextToRTF) {
  Write("a.txt", "first {line}\r\nsecond\r\n");
  ASSERT_EQ(Run({"rtf", (dir / "a.txt").string()}), 0) << err.str();
  std::string rtf = Read(dir / "a.rtf");
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // prefix.
  ASSERT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u) << rtf;
  TWLRTFReader r;
  std::string text;
  // The new-paragraph position arrives with the text that opens the paragraph, so the bar is added
  // before that text.
  r.OnNewText = [&](TWLRTFReader&, const std::string& t, TWLRTFPosition p) {
    if (p == rtf_ts_NewPara) text += "|";
    text += t;
  };
  EXPECT_EQ(r.ParseBytes(rtf), 0);
  // The CR LF after "second" leaves an empty last paragraph, hence the closing bar. The braces
  // must come back as text and not be taken for RTF groups.
  EXPECT_EQ(text, "first {line}|second|");
}

}  // namespace

namespace {

TEST_F(ExportConvertTest, TextToBothHTMLFormsLeavesNoEmptyPictureFolder) {
  Write("a.txt", "x < y\r\n  two");
  // Both forms write a.html, so the second pass replaces the page of the first.
  for (const char* format : {"html", "html:plain"}) {
    SCOPED_TRACE(format);
    ASSERT_EQ(Run({format, (dir / "a.txt").string()}), 0) << err.str();
    std::string page = Read(dir / "a.html");
    EXPECT_NE(page.find("<title>a</title>"), std::string::npos);
    EXPECT_NE(page.find("charset=UTF-8"), std::string::npos);
    EXPECT_NE(page.find("x &lt; y"), std::string::npos) << page;
    // HTML shows a run of spaces as one, so the first of the two leading spaces has to be a
    // non-breaking one to keep the indent.
    EXPECT_NE(page.find("&nbsp; two"), std::string::npos) << page;
    EXPECT_FALSE(fs::exists(dir / "a.files"));
  }
  EXPECT_NE(Read(dir / "a.html").find("<font"), std::string::npos);  // the plain form came last
}

TEST_F(ExportConvertTest, PicturesGoBesideThePage) {
  // A WLF document with one picture, made through the program's own conversion.
  Write("p.txt", "text");
  ASSERT_EQ(Run({"wlf", (dir / "p.txt").string()}), 0) << err.str();
  TWLStandaloneData doc(CreateDocumentStyleSheet());
  TDocumentFileInfo info;
  std::string error;
  ASSERT_TRUE(LoadDocumentFile(doc, dir / "p.wlf", info, error)) << error;
  TWLRasterImage image;
  image.Width = image.Height = 1;
  image.Pixels = {0xFFFF0000u};
  auto png = std::make_unique<TPNGObject>();
  // The pixels go in before AddPicture: the call takes the pointer over, and png must not be used
  // after it.
  ASSERT_TRUE(png->AssignPixels(image));
  doc.AddPicture("", std::move(png), 0, wlvaBaseline);
  // A file in the way of the picture folder moves it to a numbered one.
  Write("p.files", "not a folder");
  ASSERT_TRUE(ExportDocumentFile(doc, info, TExportFormat::HTML, dir / "p.html", error)) << error;
  // The page must name the folder really used, p.files1, by a path relative to itself.
  EXPECT_NE(Read(dir / "p.html").find("src=\"p.files1/img1.png\""), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "p.files1/img1.png"));
  // The file that was in the way keeps its content.
  EXPECT_EQ(Read(dir / "p.files"), "not a folder");
}

}  // namespace

namespace {

TEST_F(ExportConvertTest, RTFInputToRTFAndHTML) {
  Write("in.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hello {\\b bold} \\u8364?\\par second}");
  fs::create_directories(dir / "out");
  for (const char* format : {"rtf", "html", "html:plain"}) {
    SCOPED_TRACE(format);
    ASSERT_EQ(Run({format, "--outdir", (dir / "out").string(), (dir / "in.rtf").string()}), 0) << err.str();
  }
  std::string rtf = Read(dir / "out/in.rtf");
  TWLRTFReader r;
  std::string text;
  r.OnNewText = [&](TWLRTFReader&, const std::string& t, TWLRTFPosition p) {
    if (p == rtf_ts_NewPara) text += "|";
    text += t;
  };
  // Both callbacks append to the same string, so the text comes together in reading order
  // whichever of them delivers a piece.
  r.OnNewUnicodeText = [&](TWLRTFReader&, const std::u16string& t, TWLRTFPosition p) {
    if (p == rtf_ts_NewPara) text += "|";
    text += Utf16ToUtf8(t);
  };
  EXPECT_EQ(r.ParseBytes(rtf), 0);
  EXPECT_EQ(text, "Hello bold \xE2\x82\xAC|second");
  std::string html = Read(dir / "out/in.html");  // the plain form was written last
  // Plain HTML carries bold as a tag, so the tag shows that the formatting was kept along with the
  // words.
  EXPECT_NE(html.find("<b>bold</b>"), std::string::npos) << html;
  EXPECT_NE(html.find("\xE2\x82\xAC"), std::string::npos);
  // The input itself is never replaced.
  EXPECT_EQ(Run({"rtf", (dir / "in.rtf").string()}), 1);
}

}  // namespace
