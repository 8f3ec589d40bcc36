#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/WLFileIO.h"

namespace fs = std::filesystem;

class FileIOTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("inkmere-fileio-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(FileIOTest, AtomicWriteReplacesAndReadsBack) {
  fs::path p = dir / "doc.wlf";
  std::string err, got;
  ASSERT_TRUE(WriteFileAtomic(p, "first", err)) << err;
  ASSERT_TRUE(WriteFileAtomic(p, std::string("sec\0nd", 6), err)) << err;
  ASSERT_TRUE(ReadFileBytes(p, got, err)) << err;
  EXPECT_EQ(got, std::string("sec\0nd", 6));
  // No temporary files are left behind.
  int count = 0;
  for (auto& e : fs::directory_iterator(dir)) { (void)e; ++count; }
  EXPECT_EQ(count, 1);
}

TEST_F(FileIOTest, FailedWriteKeepsTheOldFile) {
  fs::path p = dir / "keep.txt";
  std::string err, got;
  ASSERT_TRUE(WriteFileAtomic(p, "precious", err));
  // A target whose folder does not exist cannot be written; a directory cannot be replaced.
  EXPECT_FALSE(WriteFileAtomic(dir / "missing" / "x.txt", "data", err));
  fs::create_directories(dir / "adir");
  EXPECT_FALSE(WriteFileAtomic(dir / "adir", "data", err));
  ASSERT_TRUE(ReadFileBytes(p, got, err));
  EXPECT_EQ(got, "precious");
}

TEST_F(FileIOTest, ReadRefusesWhatIsNotARegularFileOrTooLarge) {
  std::string err, got;
  EXPECT_FALSE(ReadFileBytes(dir / "nothing", got, err));
  EXPECT_FALSE(ReadFileBytes(dir, got, err));
  fs::path p = dir / "big";
  ASSERT_TRUE(WriteFileAtomic(p, std::string(100, 'x'), err));
  EXPECT_FALSE(ReadFileBytes(p, got, err, 99));
  EXPECT_TRUE(ReadFileBytes(p, got, err, 100));
}
