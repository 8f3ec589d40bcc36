// RTF files in the program: the main window's reading settings, loading (damaged files too),
// conversions from RTF into every output format, and the layout dump of an RTF file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/cli/Cli.h"
#include "app/cli/DocumentFiles.h"
#include "app/cli/ProgramStyle.h"
#include "app/tests/AppTestSupport.h"
#include "engine/CWLDataRoot.h"
#include "engine/WLItem.h"
#include "engine/WLStyle.h"
#include "platform/WLFileIO.h"
#include "platform/WLGraphic.h"
#include "rtf/WLRTFProps.h"
#include "tables/WLTable.h"

namespace fs = std::filesystem;

namespace {

struct RtfFilesTest : TTempFolderTest {
  RtfFilesTest() : TTempFolderTest("inkmere-rtffiles-") {}
  void SetUp() override {
    RegisterTableItemKind();  // as main does: WLF files hold tables
    TTempFolderTest::SetUp();
  }
  // Goes through the whole command line and not RunConvert, so a conversion here has to start with
  // --convert-to.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunCommandLine(args, out, err);
  }
};

// Paragraphs on lines; a table's cells in order, each cell's paragraphs on lines.
std::string TextOf(const TCustomWLData& d) {
  // Works recursively, since a cell is a document of its own: a table with the cells A and B gives
  // "A\nB". An empty document gives an empty string.
  std::string out;
  for (int i = 0; i < d.ItemCount(); ++i) {
    const TCustomWLItemInfo* item = d.GetItem(i);
    // The first item gets no line break, so the text of a document or cell does not begin with
    // one.
    if (i > 0 && !item->GetContinuesPara()) out += '\n';
    for (int k = 0; k < item->GetSubDocumentCount(); ++k) {
      if (k > 0) out += '\n';
      out += TextOf(*item->GetSubDocument(k));
    }
    // Items with a negative style number add no text of their own, so a tab leaves no trace:
    // "Two", tab, "three" reads "Twothree".
    if (d.GetItemStyle(i) >= 0) out += Utf16ToUtf8(d.GetItemTextUnicode(i));
  }
  return out;
}

TEST(ProgramRtfReading, MainWindowSettings) {
  TWLRTFReaderProperties p;
  ConfigureProgramRTFReading(p);
  EXPECT_EQ(p.UnicodeMode, wlruMixed);
  EXPECT_EQ(p.TextStyleMode, wlrsAddIfNeeded);
  EXPECT_EQ(p.ParaStyleMode, wlrsAddIfNeeded);
  // The remaining settings are compared with a fresh object and not with fixed values: the
  // function must leave them at the reader's defaults, whatever those are.
  TWLRTFReaderProperties defaults;
  EXPECT_EQ(p.SkipHiddenText, defaults.SkipHiddenText);
  EXPECT_EQ(p.IgnoreTables, defaults.IgnoreTables);
  EXPECT_EQ(p.ConvertHighlight, defaults.ConvertHighlight);
}

TEST_F(RtfFilesTest, LoadsWithStylesListsAndHeaders) {
  fs::path f = Write("a.rtf",
                     "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}{\\header Head\\par}\\f0\\fs28 Caf\\'e9 "
                     "{\\b bold}\\u8364?\\par second}");
  TWLStandaloneData doc(CreateDocumentStyleSheet());
  TDocumentFileInfo info;
  std::string error;
  ASSERT_TRUE(LoadDocumentFile(doc, f, info, error)) << error;
  EXPECT_TRUE(info.RTF);
  EXPECT_EQ(info.RTFResult, 0);
  EXPECT_EQ(info.Damage, "");
  EXPECT_EQ(TextOf(doc), "Café bold€\nsecond");
  const TFontInfo& s = doc.Style->TextStyles[doc.GetItemStyle(0)];
  EXPECT_EQ(s.FontName, "Times New Roman");
  // RTF gives font sizes in half-points, so \fs28 is 14 points.
  EXPECT_EQ(s.Size, 14);
  ASSERT_NE(info.Header, nullptr);
  EXPECT_EQ(TextOf(*info.Header), "Head");
  // Header and body share one style sheet, so style numbers in the header refer to the same
  // styles.
  EXPECT_EQ(info.Header->GetStyleSheet(), doc.GetStyleSheet());
  EXPECT_EQ(info.Footer, nullptr);

  // Opening again starts from the program's styles, not from those of the last file.
  int styles = doc.Style->TextStyles.Count();
  ASSERT_TRUE(LoadDocumentFile(doc, f, info, error)) << error;
  EXPECT_EQ(doc.Style->TextStyles.Count(), styles);
}

TEST_F(RtfFilesTest, RelativeLinksAreUnderTheFilesFolder) {
  fs::path f = Write("links.rtf", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"other.rtf\"}{\\fldrslt near}} "
                                  "{\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}{\\fldrslt far}}}");
  TWLStandaloneData doc(CreateDocumentStyleSheet());
  TDocumentFileInfo info;
  std::string error;
  ASSERT_TRUE(LoadDocumentFile(doc, f, info, error)) << error;
  // The three items are the first link, the space between the fields and the second link, so the
  // links are items 0 and 2.
  ASSERT_EQ(doc.ItemCount(), 3);
  // The relative target is joined to the folder of the RTF file; the web address in item 2 stays
  // as written.
  EXPECT_EQ(doc.GetItemTag(0), (dir / "other.rtf").string());
  EXPECT_EQ(doc.GetItemTag(2), "https://example.org/");
  EXPECT_TRUE(doc.Style->TextStyles[doc.GetItemStyle(0)].Jump);
}

TEST_F(RtfFilesTest, DamagedFilesOpenWithWhatWasReadOthersFail) {
  TWLStandaloneData doc(CreateDocumentStyleSheet());
  TDocumentFileInfo info;
  std::string error;
  // The closing brace is missing. Even in strict mode this counts as loaded, and the damage is
  // reported through RTFResult and Damage instead of the return value.
  ASSERT_TRUE(LoadDocumentFile(doc, Write("open.rtf", "{\\rtf1 kept\\par text"), info, error, TLoadMode::Strict));
  EXPECT_EQ(info.RTFResult, rtf_ec_UnmatchedBrace);
  EXPECT_EQ(TextOf(doc), "kept\ntext");
  EXPECT_NE(info.Damage.find("damaged"), std::string::npos);

  // The file stops right after a backslash, in the middle of a control. That is a failure, and the
  // text read before it is dropped, so the document ends up empty.
  EXPECT_FALSE(LoadDocumentFile(doc, Write("cut.rtf", "{\\rtf1 text\\"), info, error));
  EXPECT_EQ(doc.ItemCount(), 0);
  EXPECT_EQ(error, DescribeRTFResult(rtf_ec_EndOfFile));

  // RTF is known by its first bytes too.
  ASSERT_TRUE(LoadDocumentFile(doc, Write("rtf.txt", "{\\rtf1 plain}"), info, error));
  EXPECT_TRUE(info.RTF);
  EXPECT_EQ(TextOf(doc), "plain");
}

TEST_F(RtfFilesTest, ConvertsToEveryFormatAndBack) {
  // Two paragraphs, the second with bold text and a tab, then a table of one row with two cells,
  // then a last paragraph.
  fs::path in = Write("doc.rtf", "{\\rtf1 One \\u8364?\\par{\\b Two}\\tab three\\par "
                                 "\\trowd\\cellx1440\\cellx2880\\pard\\intbl A\\cell B\\cell\\row\\pard end}");
  fs::create_directories(dir / "out");
  for (const char* format : {"wlf", "wlf:text", "txt", "txt:unicode"}) {
    SCOPED_TRACE(format);
    ASSERT_EQ(Run({"--convert-to", format, "--outdir", (dir / "out").string(), in.string()}), 0) << err.str();
    // Testing the prefix gives wlf and wlf:text the same .wlf extension; the part after the colon
    // never shows in the file name.
    fs::path result = dir / "out" / (std::string("doc") + (std::string(format).rfind("wlf", 0) == 0 ? ".wlf" : ".txt"));
    ASSERT_TRUE(fs::exists(result));
    TWLStandaloneData doc(CreateDocumentStyleSheet());
    TDocumentFileInfo info;
    std::string error;
    ASSERT_TRUE(LoadDocumentFile(doc, result, info, error)) << error;
    // The txt result is compared as raw bytes, where the tab and the CR LF pairs can be seen. The
    // others are compared through TextOf, which leaves tabs out. In txt:unicode the row separator
    // comes back as an empty line before "end", which the WLF forms do not have.
    std::string text = TextOf(doc);
    // Plain text writes a table's rows each ended by the row separator (CR LF).
    if (std::string(format) == "txt") EXPECT_EQ(Read(result), "One \xE2\x82\xAC\r\nTwo\tthree\r\nA\r\nB\r\n\r\nend");
    else if (std::string(format) == "txt:unicode") EXPECT_EQ(text, "One €\nTwothree\nA\nB\n\nend");
    else EXPECT_EQ(text, "One €\nTwothree\nA\nB\nend");  // tabs are items of their own
  }
  // A damaged file converts with a warning.
  fs::path damaged = Write("damaged.rtf", "{\\rtf1 unfinished");
  // The code stays 0 although the file is damaged: the output was written, and the damage is just
  // reported.
  ASSERT_EQ(Run({"--convert-to", "txt", "--outdir", (dir / "out").string(), damaged.string()}), 0);
  EXPECT_NE(err.str().find("damaged"), std::string::npos);
  EXPECT_EQ(Read(dir / "out" / "damaged.txt"), "unfinished");
}

// Every corpus file opens as the program opens it (the damaged ones with a message) and saves in
// every format; the WLF read back holds as many items.
TEST_F(RtfFilesTest, EveryCorpusFileOpensAndSavesInEveryFormat) {
  fs::path corpus = fs::path(INKMERE_SHARED_DIR) / "corpus" / "rtf";
  // Without the shared folder the test is skipped and does not fail.
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no shared corpus at " << corpus;
  RegisterStandardGraphicClasses();
  int files = 0, damaged = 0;
  for (auto& e : fs::recursive_directory_iterator(corpus)) {
    if (!e.is_regular_file() || e.path().extension() != ".rtf") continue;
    ++files;
    std::string rel = fs::relative(e.path(), corpus).generic_string();
    TWLStandaloneData doc(CreateDocumentStyleSheet());
    TDocumentFileInfo info;
    std::string error;
    ASSERT_TRUE(LoadDocumentFile(doc, e.path(), info, error)) << rel << ": " << error;
    // The two signs of damage must agree: a nonzero result exactly when there is a message.
    EXPECT_EQ(info.RTFResult != 0, !info.Damage.empty()) << rel;
    damaged += info.RTFResult != 0;
    for (TWLSaveFormat f : {TWLSaveFormat::BinaryWLF, TWLSaveFormat::TextWLF, TWLSaveFormat::AnsiText,
                            TWLSaveFormat::UnicodeText}) {
      std::string bytes;
      ASSERT_TRUE(SaveDocumentBytes(doc, info, f, bytes, error)) << rel << ": " << error;
      // Only the binary form is read back; for the other three it is enough that saving succeeds.
      if (f != TWLSaveFormat::BinaryWLF) continue;
      TWLStandaloneData back(CreateDocumentStyleSheet());
      TWLLoadResult r = LoadWLFFromBytes(back, bytes);
      EXPECT_TRUE(r.Ok) << rel;
      EXPECT_EQ(back.ItemCount(), doc.ItemCount()) << rel;
    }
  }
  // A lower bound, so files can be added to the corpus. The damaged count below is exact and has
  // to be changed when a damaged file is added or removed.
  EXPECT_GE(files, 140);
  EXPECT_EQ(damaged, 8);
}

TEST_F(RtfFilesTest, LayoutDumpOfAnRtfFile) {
  // \fs20 is 10 points, so the dump must match that of a text file with the same lines: 5
  // characters of 6 pixels are 30 wide, and the second line starts at 5 + 13 = 18.
  fs::path in = Write("l.rtf", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello\\par World}");
  ASSERT_EQ(Run({"--dump-layout", "200", in.string()}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "0 1 5 5 5 30 13 0 1 0\n"
            "1 1 5 5 18 30 13 0 1 0\n"
            "DocumentWidth 190 DocumentHeight 36\n");
}

}  // namespace
