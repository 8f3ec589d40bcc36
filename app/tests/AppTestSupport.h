// The command-line tests' fixture: an empty temporary folder of their own, made afresh for each
// test and removed after it, and the output streams of the command a test runs.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

#include "platform/WLFileIO.h"

class TTempFolderTest : public ::testing::Test {
protected:
  explicit TTempFolderTest(std::string prefix) : Prefix(std::move(prefix)) {}
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / (Prefix + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    std::string e;
    EXPECT_TRUE(WriteFileAtomic(dir / name, bytes, e)) << e;
    return dir / name;
  }
  std::string Read(const std::filesystem::path& p) {
    std::string bytes, e;
    EXPECT_TRUE(ReadFileBytes(p, bytes, e)) << e;
    return bytes;
  }

  std::string Prefix;
  std::filesystem::path dir;
  std::ostringstream out, err;
};
