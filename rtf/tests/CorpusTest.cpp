// Every RTF file of the shared corpus (written by real programs) parses without a crash: the
// well-formed ones with result 0, the damaged ones with the code that names their damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/WLGraphic.h"
#include "rtf/WLRTFDump.h"
#include "rtf/tests/RtfTestUtil.h"

namespace {

std::filesystem::path CorpusDir() { return std::filesystem::path(INKMERE_SHARED_DIR) / "corpus" / "rtf"; }

// A clone of the project alone has no shared corpus beside it: these tests then skip and say
// why, unless INKMERE_REQUIRE_SHARED is set (CI sets it, so that they can never skip unseen).
#define SKIP_WITHOUT_CORPUS()                                                                          \
  do {                                                                                                 \
    std::error_code ec_;                                                                               \
    if (!std::filesystem::is_directory(CorpusDir(), ec_)) {                                            \
      if (std::getenv("INKMERE_REQUIRE_SHARED")) FAIL() << "the shared RTF corpus is missing: " << CorpusDir(); \
      GTEST_SKIP() << "the shared RTF corpus " << CorpusDir() << " is absent (a clone without ../shared)";     \
    }                                                                                                  \
  } while (0)

std::vector<std::filesystem::path> RtfFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".rtf") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string TextOf(const std::filesystem::path& file) {
  std::ostringstream out;
  DumpRTFFile(file, TWLRTFDumpMode::Text, out);
  return out.str();
}

}  // namespace

TEST(RtfCorpus, EveryFileParsesWithTheCodeOfItsDamage) {
  SKIP_WITHOUT_CORPUS();
  // The damaged files (see SOURCES.md) and what is wrong with them.
  const std::map<std::string, int> damaged = {
      // Its \\bin length runs over the picture's end: the picture holds no metafile, and the
      // braces it swallowed leave groups open.
      {"apache-tika/testBinControlWord.rtf", rtf_ec_InvalidPicture},
      {"apache-tika/testRTFTIKA_1713.rtf", rtf_ec_StackUnderflow},             // a "}" too many
      {"d0rianb-rtf-parser/file-sample_100kB.rtf", rtf_ec_StackUnderflow},
      {"joshy-striprtf/ansicpg1250.rtf", rtf_ec_StackUnderflow},
      {"kota7-striprtf/brace_mismatch_1.rtf", rtf_ec_StackUnderflow},
      {"ptomato-osxcart/RtfParserTest_fail_2.rtf", rtf_ec_StackUnderflow},
      {"ptomato-osxcart/RtfParserTest_fail_3.rtf", rtf_ec_UnmatchedBrace},
      {"seamustuohy-rtfde/html/multiple-encodings.rtf", rtf_ec_UnmatchedBrace},
  };
  // Pictures are made by the real picture classes, so that one they refuse shows as result 10.
  RegisterStandardGraphicClasses();
  std::vector<std::filesystem::path> files = RtfFiles(CorpusDir());
  ASSERT_GE(files.size(), 140u) << CorpusDir();
  size_t withText = 0, totalPictures = 0, totalGraphics = 0;
  for (const std::filesystem::path& file : files) {
    std::string rel = std::filesystem::relative(file, CorpusDir()).generic_string();
    TWLRTFReader r;
    size_t runs = 0, pictures = 0, graphics = 0;
    r.OnNewText = [&](TWLRTFReader&, const std::string&, TWLRTFPosition) { ++runs; };
    r.OnNewUnicodeText = [&](TWLRTFReader&, const std::u16string&, TWLRTFPosition) { ++runs; };
    r.OnNewPicture = [&](TWLRTFReader&, TWLRTFPicture&, std::unique_ptr<TWLGraphic>& graphic, TWLRTFPosition,
                         const std::string&, bool& inserted) {
      ++pictures;
      if (graphic) ++graphics;
      inserted = true;
    };
    int balance = 0;
    r.OnTable = [&](TWLRTFReader&, TWLRTFTableEventKind k) {
      if (k == wlf_tbl_TableStart) ++balance;
      if (k == wlf_tbl_TableEnd) --balance;
    };
    r.OnHeaderFooter = [](TWLRTFReader&, TWLRTFHeaderFooterType, bool, bool& supported) { supported = true; };
    int code = r.ParseFile(file);
    auto it = damaged.find(rel);
    EXPECT_EQ(code, it == damaged.end() ? 0 : it->second) << rel;
    EXPECT_EQ(balance, 0) << rel;  // every table that starts also ends
    if (runs > 0) ++withText;
    totalPictures += pictures;
    totalGraphics += graphics;
  }
  EXPECT_GE(totalPictures, 100u);
  EXPECT_EQ(totalGraphics, totalPictures - 1);  // all but the damaged one of testBinControlWord
  EXPECT_GE(withText, files.size() - 8);  // all but the tiny hand-made failure cases hold text
}

// The text the dump extracts matches what the files say, in their own code pages.
TEST(RtfCorpus, ExtractedTextOfKnownFiles) {
  SKIP_WITHOUT_CORPUS();
  struct Case {
    const char* File;
    const char* Contains;
  };
  const Case cases[] = {
      {"apache-tika/testRTFWindowsCodepage1250.rtf", "za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 g\xc4\x99\xc5\x9bl\xc4\x85 ja\xc5\xba\xc5\x84\n"},
      {"joshy-striprtf/issue_28.rtf", "\xe5\x8d\xb0\xe5\x88\xb7\xe6\x83\x85\xe5\x86\xb5\xe5\x8f\x8d\xe6\x98\xa0\xef\xbc\x9a\n201-003-00155 (Multiple)\n\n"},
      {"tbluemel-rtfjs/pile-of-poo/source.rtf", "\xe2\x98\x83\xf0\x9f\x92\xa9"},
      {"apache-tika/testRTFUnicodeUCNControlWordCharacterDoubling.rtf", "0 \xe5\xb9\xb4 abc \xe5\xbf\xb5"},
      {"jgm-pandoc/rtf/table_nested.rtf", "Deep A\tDeep B\nDeep C\tDeep D\nLevel two after\nOuter after\nOutside table\n"},
      {"apache-tika/testRTF_parInsideHyperlink.rtf", "Before line1\nline2 after."},
      {"kota7-striprtf/table-cell-outside.rtf", "AAA \tBBB \tCCC \n"},
      {"joshy-striprtf/bytes.rtf", "\xd0\xa3\xd0\xa5\xd0\x92\xd0\x90\xd0\x9b\xd0\x90"},  // cp1251
      // Outlook nests 2714 groups here; this text lies beyond the depth cap of 1000.
      {"erdomke-rtfpipe/Issue52.rtf", "Chinese Patent Application No. 999999999999.9"},
      // TextEdit in Mac Japanese (\ansicpg10001, \fcharset78).
      {"ptomato-osxcart/RtfInterpreterTest_14.rtf", "\xe3\x81\xaf\xe3\x81\x98\xe3\x82\x81\xe3\x81\xab"},
      // Symbol-font characters read as the Greek letters they show.
      {"erdomke-rtfpipe/rtf2xml/symbol.rtf", "\xce\x91:A:GREEK CAPITAL LETTER ALPHA"},
  };
  for (const Case& c : cases) {
    std::string text = TextOf(CorpusDir() / c.File);
    EXPECT_NE(text.find(c.Contains), std::string::npos) << c.File << "\n" << text.substr(0, 400);
  }
  // A Japanese Word file in code page 932 (Shift-JIS bytes, decoded by run).
  std::string japanese = TextOf(CorpusDir() / "kota7-striprtf/cp932.rtf");
  EXPECT_EQ(japanese.find("\xef\xbf\xbd"), std::string::npos);  // no replacement characters
}
