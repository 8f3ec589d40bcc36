#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/cli/Convert.h"
#include "platform/WLFileIO.h"
#include "rtf/WLRTFReader.h"

namespace fs = std::filesystem;

namespace {

class ExportConvertTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("inkmere-export-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& name, const std::string& bytes) {
    std::string e;
    ASSERT_TRUE(WriteFileAtomic(dir / name, bytes, e)) << e;
  }
  std::string Read(const fs::path& p) {
    std::string bytes, e;
    EXPECT_TRUE(ReadFileBytes(p, bytes, e)) << e;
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

TEST_F(ExportConvertTest, TextToRTF) {
  Write("a.txt", "first {line}\r\nsecond\r\n");
  ASSERT_EQ(Run({"rtf", (dir / "a.txt").string()}), 0) << err.str();
  std::string rtf = Read(dir / "a.rtf");
  ASSERT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u) << rtf;
  TWLRTFReader r;
  std::string text;
  r.OnNewText = [&](TWLRTFReader&, const std::string& t, TWLRTFPosition p) {
    if (p == rtf_ts_NewPara) text += "|";
    text += t;
  };
  EXPECT_EQ(r.ParseBytes(rtf), 0);
  EXPECT_EQ(text, "first {line}|second|");
}

}  // namespace
