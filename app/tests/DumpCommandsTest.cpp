// The dump commands as a user runs them: argument handling, output lines, exit codes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/cli/Cli.h"
#include "platform/WLFileIO.h"

namespace fs = std::filesystem;

namespace {

struct DumpCommandsTest : ::testing::Test {
  fs::path dir;
  std::ostringstream out, err;
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("inkmere-dump-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string e;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a string cannot do.
    EXPECT_TRUE(WriteFileAtomic(dir / name, bytes, e)) << e;
    return (dir / name).string();
  }
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunCommandLine(args, out, err);
  }
};

TEST_F(DumpCommandsTest, LayoutOfTwoLinesOnTheFixedSurface) {
  // Arial 10 pt on T96: 13 pixels high, 6 per character; viewer margins 5.
  std::string file = Write("hw.txt", "Hello\r\nWorld");
  ASSERT_EQ(Run({"--dump-layout", "200", file}), 0) << err.str();
  // Each line has 5 characters of 6 pixels, so it is 30 wide. The second starts at 5 + 13 = 18.
  // The width is 200 less two margins of 5, and the height is 5 + 13 + 13 + 5 = 36.
  EXPECT_EQ(out.str(),
            "0 1 5 5 5 30 13 0 1 0\n"
            "1 1 5 5 18 30 13 0 1 0\n"
            "DocumentWidth 190 DocumentHeight 36\n");
  EXPECT_EQ(Run({"--dump-layout", "200", "--surface", "t96", file}), 0);
  // A width that is not a number and an unknown surface are bad requests (2); a file that cannot
  // be read is a failure (1).
  EXPECT_EQ(Run({"--dump-layout", "wide", file}), 2);
  EXPECT_EQ(Run({"--dump-layout", "200", "--surface", "gdi", file}), 2);
  EXPECT_EQ(Run({"--dump-layout", "200", (dir / "missing.txt").string()}), 1);
}

TEST_F(DumpCommandsTest, RtfEventsTextAndResult) {
  std::string file = Write("s.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hi {\\b bold}\\par}");
  ASSERT_EQ(Run({"--dump-rtf", file}), 0) << err.str();
  const std::string events = out.str();
  EXPECT_NE(events.find("\"Hi \""), std::string::npos);
  EXPECT_NE(events.find(" b | left \"bold\""), std::string::npos);
  // "result 0" and its newline are 9 characters, so this checks that the result is the last line
  // of the dump.
  EXPECT_EQ(events.substr(events.size() - 9), "result 0\n");
  ASSERT_EQ(Run({"--dump-rtf", "--text", file}), 0);
  EXPECT_EQ(out.str(), "Hi bold\n");
  // A damaged file still dumps, and says how it ended.
  std::string damaged = Write("d.rtf", "{\\rtf1 open");
  EXPECT_EQ(Run({"--dump-rtf", damaged}), 1);
  EXPECT_NE(out.str().find("result 3"), std::string::npos);
}

}  // namespace
