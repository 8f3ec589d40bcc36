/*
 * Runs the converter in-process through RunConvert and checks what a run leaves behind: the exit
 * code, the output and error streams, and the files on disk. In these tests 0 means the files were
 * converted, 1 that some file failed while the request was well formed, and 2 that the request
 * itself was refused. Round trips convert text to WLF and back and compare bytes, so a lost or
 * added character shows. The two helpers that word warnings and file names are tested directly,
 * without the temporary folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/cli/CliText.h"
#include "app/cli/Convert.h"
#include "app/cli/DocumentFiles.h"
#include "app/tests/AppTestSupport.h"
#include "platform/WLBase.h"
#include "platform/WLFileIO.h"

namespace fs = std::filesystem;

namespace {

class ConvertTest : public TTempFolderTest {
protected:
  ConvertTest() : TTempFolderTest("inkmere-convert-") {}
  // Empties both streams first, so a check sees the messages of the last run only; read what is
  // needed from one run before starting the next.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunConvert(args, out, err);
  }
};

TEST_F(ConvertTest, TextSurvivesEveryWLFVariantAndBothTextForms) {
  const std::string text = "Hello\r\nW\xC3\xA9rld\tend \xD0\xBF\r\nlast";  // UTF-8, as text on this platform is
  Write("a.txt", text);
  // Both passes write the same a.wlf and out/a.txt, so the second one also covers replacing
  // outputs that already exist.
  for (const char* wlf : {"wlf", "wlf:text"}) {
    SCOPED_TRACE(wlf);
    ASSERT_EQ(Run({wlf, (dir / "a.txt").string()}), 0) << err.str();
    EXPECT_NE(out.str().find(" -> "), std::string::npos);
    fs::create_directories(dir / "out");
    ASSERT_EQ(Run({"txt", "--outdir", (dir / "out").string(), (dir / "a.wlf").string()}), 0) << err.str();
    EXPECT_EQ(Read(dir / "out/a.txt"), text);
  }
  // The a.wlf read here is the one the last pass left, in the wlf:text form.
  ASSERT_EQ(Run({"txt:unicode", "--outdir", (dir / "out").string(), (dir / "a.wlf").string()}), 0) << err.str();
  std::string unicode = Read(dir / "out/a.txt");
  // Asserted before the text is cut: substr(2) throws on a string shorter than two bytes.
  ASSERT_GE(unicode.size(), 2u);
  // FF FE marks little-endian UTF-16. It is cut off before decoding, so the comparison below
  // covers the text alone.
  EXPECT_EQ(unicode.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(Utf16ToUtf8(BytesToUtf16(unicode.substr(2))), text);
}

// Long enough to be converted in several parts: back as text, every line is there in order.
TEST_F(ConvertTest, LongTextConvertsInPartsAndComesBack) {
  std::string text;
  for (int i = 0; i < 10000; ++i) {
    text += "line " + std::to_string(i);
    if (i % 7 == 0) text += "\tafter a tab";
    text += i % 5 == 0 ? "\r\n\r\n" : "\r\n";
  }
  // No line break after the last line, so one added on the way there or back would fail the
  // comparison.
  text += "the end";
  Write("long.txt", text);
  ASSERT_EQ(Run({"wlf", (dir / "long.txt").string()}), 0) << err.str();
  fs::create_directories(dir / "out");
  ASSERT_EQ(Run({"txt", "--outdir", (dir / "out").string(), (dir / "long.wlf").string()}), 0) << err.str();
  EXPECT_EQ(Read(dir / "out/long.txt"), text);
}

TEST_F(ConvertTest, RefusesBadRequestsAndKeepsGoingAfterAFailure) {
  Write("a.txt", "x");
  EXPECT_EQ(Run({"pdf", (dir / "a.txt").string()}), 2);
  EXPECT_EQ(Run({"txt"}), 2);
  EXPECT_EQ(Run({"txt", "--outdir", (dir / "a.txt").string(), (dir / "a.txt").string()}), 2);  // a file
  EXPECT_NE(err.str().find("is a file"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"txt", "--frobnicate", (dir / "a.txt").string()}), 2);
  EXPECT_NE(err.str().find("unknown option --frobnicate"), std::string::npos) << err.str();
  // Converting a file onto itself is refused, and leaves it untouched.
  EXPECT_EQ(Run({"txt", (dir / "a.txt").string()}), 1);
  // The code is 1 and not 2 because the request is well formed; it is the one file in it that
  // cannot be converted.
  EXPECT_NE(err.str().find("refused"), std::string::npos);
  EXPECT_EQ(Read(dir / "a.txt"), "x");
  // A damaged WLF fails with a message; the next file still converts; the status reports failure.
  Write("bad.wlf", "-8 1 3\n0 99999999999 0 0 0 0\n");
  Write("ok.txt", "fine");
  // The two failing files come before the good one, so ok.wlf can exist only if the run went on
  // past both.
  EXPECT_EQ(Run({"wlf", (dir / "bad.wlf").string(), (dir / "missing.txt").string(), (dir / "ok.txt").string()}), 1);
  EXPECT_NE(err.str().find("bad.wlf"), std::string::npos);
  EXPECT_NE(err.str().find("missing.txt"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "ok.wlf"));
}

TEST_F(ConvertTest, ConversionRefusesToDropWhatItCannotRead) {
  // The viewer shows such a file with its unknown styles replaced; a conversion would lose them.
  fs::path in = fs::path(INKMERE_SOURCE_DIR) / "engine/tests/data/wlf/version_1_2.wlf";
  // The input lies in the source tree; --outdir directs the output to the test's own folder.
  EXPECT_EQ(Run({"txt", "--outdir", dir.string(), in.string()}), 1);
  EXPECT_FALSE(fs::exists(dir / "version_1_2.txt"));
}

TEST(ConvertWarnings, NamesEveryBit) {
  EXPECT_EQ(DescribeWLFWarnings(0), "");
  // 0x81 is two bits, 0x80 and 0x01, and gives two phrases joined by "; ". The single bit 0x10
  // below gives one phrase without a separator.
  EXPECT_EQ(DescribeWLFWarnings(0x81),
            "pictures of a kind this program does not know were left out; style settings this program does not "
            "know were skipped");
  EXPECT_EQ(DescribeWLFWarnings(0x10), "8-bit text was converted to Unicode");
}

TEST_F(ConvertTest, OutputFolderIsCreatedAndEarlierOutputsAreKept) {
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  Write("a/x.txt", "from a");
  Write("b/x.txt", "from b");
  fs::path outDir = dir / "new" / "deeper";
  // Both inputs would become x.wlf in the same folder. The first takes the name and the second is
  // refused, which makes the code 1.
  EXPECT_EQ(Run({"wlf", "--outdir", outDir.string(), (dir / "a/x.txt").string(), (dir / "b/x.txt").string()}), 1);
  ASSERT_TRUE(fs::is_directory(outDir));
  EXPECT_NE(err.str().find("b/x.txt: refused: its output"), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), (dir / "a/x.txt").string() + " -> " + (outDir / "x.wlf").string() + "\n");
  // Converting the kept file back shows whose text it holds.
  ASSERT_EQ(Run({"txt", "--outdir", (dir / "out").string(), (outDir / "x.wlf").string()}), 0) << err.str();
  EXPECT_EQ(Read(dir / "out/x.txt"), "from a");
}

TEST_F(ConvertTest, DoubleDashEndsTheOptions) {
  Write("-dash.txt", "dash");
  Write("--outdir", "named like an option");
  EXPECT_EQ(Run({"wlf", "--outdir", dir.string(), "--", (dir / "-dash.txt").string(), (dir / "--outdir").string()}), 0)
      << err.str();
  EXPECT_TRUE(fs::exists(dir / "-dash.wlf"));
  // The input has no extension to replace, so .wlf is added to the whole name.
  EXPECT_TRUE(fs::exists(dir / "--outdir.wlf"));
  // Without "--" a leading dash is an option.
  EXPECT_EQ(Run({"wlf", "-dash.txt"}), 2);
}

TEST_F(ConvertTest, MessagesAreForPeople) {
  // A WLF whose 8-bit text meets the program's Unicode style: converted, and said so in words.
  Write("old.wlf", "-8 1 3\r\n0 1 0 0 0 0\r\nabc\r\n");
  ASSERT_EQ(Run({"txt", (dir / "old.wlf").string()}), 0) << err.str();
  // The whole stream is compared, so this must be the sole message. Its last words are the ones
  // DescribeWLFWarnings gives for 0x10.
  EXPECT_EQ(err.str(), (dir / "old.wlf").string() + ": read with changes: 8-bit text was converted to Unicode\n");
  // UTF-16 that ends in half a character.
  Write("odd.txt", std::string("\xFF\xFE" "A\0B", 5));
  // The five bytes are the FF FE mark, one whole character (41 00) and a lone 42. The length is
  // passed because the literal holds a zero byte, and the literal is split so that \xFE does not
  // take the A as another hex digit.
  ASSERT_EQ(Run({"wlf", (dir / "odd.txt").string()}), 0) << err.str();
  EXPECT_NE(err.str().find("ended in half a character"), std::string::npos) << err.str();
  // A failed write names the output once, with the reason.
  fs::create_directories(dir / "o" / "x.wlf");
  Write("x.txt", "x");
  EXPECT_EQ(Run({"wlf", "--outdir", (dir / "o").string(), (dir / "x.txt").string()}), 1);
  const std::string target = (dir / "o" / "x.wlf").string();
  EXPECT_EQ(err.str(), (dir / "x.txt").string() + ": cannot write " + target + ": it is a folder\n");
  // Names with a newline or bytes that are not UTF-8 print escaped, on one line.
  Write("new\nline\xFF.txt", "n");
  ASSERT_EQ(Run({"wlf", (dir / "new\nline\xFF.txt").string()}), 0) << err.str();
  EXPECT_EQ(out.str(), (dir / "new\\nline\\xFF.txt").string() + " -> " + (dir / "new\\nline\\xFF.wlf").string() + "\n");
}

TEST(CliText, DisplayNames) {
  // Raw is the name's bytes, Shown the text expected on screen. Valid UTF-8 stays as it is,
  // newline and tab get short escapes, and other control bytes and broken sequences become \x with
  // two capital hex digits for each byte. C2 9B is valid UTF-8 but encodes a control character, so
  // it is escaped too. A backslash is doubled, which keeps a real one apart from an escape.
  struct Case {
    const char* Raw;
    const char* Shown;
  };
  const Case cases[] = {
      {"plain.txt", "plain.txt"},
      {"caf\xC3\xA9 \xE4\xB8\xAD.txt", "caf\xC3\xA9 \xE4\xB8\xAD.txt"},
      {"a\nb\tc", "a\\nb\\tc"},
      {"esc\x1B[31m", "esc\\x1B[31m"},
      {"del\x7F", "del\\x7F"},
      {"latin1\xE9", "latin1\\xE9"},
      {"cut\xE4\xB8", "cut\\xE4\\xB8"},
      {"c1\xC2\x9B", "c1\\xC2\\x9B"},
      {"back\\slash", "back\\\\slash"},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayName(c.Raw), c.Shown) << c.Raw;
}

}  // namespace
