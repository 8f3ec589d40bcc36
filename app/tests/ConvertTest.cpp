#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/cli/Convert.h"
#include "app/cli/DocumentFiles.h"
#include "platform/WLFileIO.h"

namespace fs = std::filesystem;

namespace {

class ConvertTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("inkmere-convert-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& name, const std::string& bytes) {
    std::string err;
    ASSERT_TRUE(WriteFileAtomic(dir / name, bytes, err)) << err;
  }
  std::string Read(const std::string& name) {
    std::string bytes, err;
    EXPECT_TRUE(ReadFileBytes(dir / name, bytes, err)) << err;
    return bytes;
  }
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunConvert(args, out, err);
  }
  fs::path dir;
  std::ostringstream out, err;
};

TEST_F(ConvertTest, TextSurvivesEveryWLFVariantAndBothTextForms) {
  const std::string text = "Hello\r\nW\xC3\xA9rld\tend\r\nlast";  // UTF-8 bytes read as code page 1252
  Write("a.txt", text);
  for (const char* wlf : {"wlf", "wlf:text"}) {
    SCOPED_TRACE(wlf);
    ASSERT_EQ(Run({wlf, (dir / "a.txt").string()}), 0) << err.str();
    EXPECT_NE(out.str().find(" -> "), std::string::npos);
    fs::create_directories(dir / "out");
    ASSERT_EQ(Run({"txt", "--outdir", (dir / "out").string(), (dir / "a.wlf").string()}), 0) << err.str();
    EXPECT_EQ(Read("out/a.txt"), text);
  }
  ASSERT_EQ(Run({"txt:unicode", "--outdir", (dir / "out").string(), (dir / "a.wlf").string()}), 0) << err.str();
  std::string unicode = Read("out/a.txt");
  ASSERT_GE(unicode.size(), 2u);
  EXPECT_EQ(unicode.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(unicode.size(), 2 + 2 * text.size());
}

// Long enough to be converted in several parts: back as text, every line is there in order.
TEST_F(ConvertTest, LongTextConvertsInPartsAndComesBack) {
  std::string text;
  for (int i = 0; i < 10000; ++i) {
    text += "line " + std::to_string(i);
    if (i % 7 == 0) text += "\tafter a tab";
    text += i % 5 == 0 ? "\r\n\r\n" : "\r\n";
  }
  text += "the end";
  Write("long.txt", text);
  ASSERT_EQ(Run({"wlf", (dir / "long.txt").string()}), 0) << err.str();
  fs::create_directories(dir / "out");
  ASSERT_EQ(Run({"txt", "--outdir", (dir / "out").string(), (dir / "long.wlf").string()}), 0) << err.str();
  EXPECT_EQ(Read("out/long.txt"), text);
}

TEST_F(ConvertTest, RefusesBadRequestsAndKeepsGoingAfterAFailure) {
  Write("a.txt", "x");
  EXPECT_EQ(Run({"pdf", (dir / "a.txt").string()}), 2);
  EXPECT_EQ(Run({"txt"}), 2);
  EXPECT_EQ(Run({"txt", "--outdir", (dir / "nowhere").string(), (dir / "a.txt").string()}), 2);
  // Converting a file onto itself is refused, and leaves it untouched.
  EXPECT_EQ(Run({"txt", (dir / "a.txt").string()}), 1);
  EXPECT_NE(err.str().find("refused"), std::string::npos);
  EXPECT_EQ(Read("a.txt"), "x");
  // A damaged WLF fails with a message; the next file still converts; the status reports failure.
  Write("bad.wlf", "-8 1 3\n0 99999999999 0 0 0 0\n");
  Write("ok.txt", "fine");
  EXPECT_EQ(Run({"wlf", (dir / "bad.wlf").string(), (dir / "missing.txt").string(), (dir / "ok.txt").string()}), 1);
  EXPECT_NE(err.str().find("bad.wlf"), std::string::npos);
  EXPECT_NE(err.str().find("missing.txt"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "ok.wlf"));
}

TEST_F(ConvertTest, ConversionRefusesToDropWhatItCannotRead) {
  // The viewer shows such a file with its unknown styles replaced; a conversion would lose them.
  fs::path in = fs::path(INKMERE_SOURCE_DIR) / "engine/tests/data/wlf/version_1_2.wlf";
  EXPECT_EQ(Run({"txt", "--outdir", dir.string(), in.string()}), 1);
  EXPECT_FALSE(fs::exists(dir / "version_1_2.txt"));
}

TEST(ConvertWarnings, NamesEveryBit) {
  EXPECT_EQ(DescribeWLFWarnings(0), "");
  EXPECT_EQ(DescribeWLFWarnings(0x81), "wlwUnknownPictureClass, wlwUnknownStyleProperty");
}

}  // namespace
