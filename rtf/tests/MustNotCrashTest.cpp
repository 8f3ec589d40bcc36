// Inputs that once crashed, hung or ran away with memory (many found by the fuzzer), and hand-made
// hostile ones: each must parse to some result code, with every event handler connected.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "rtf/WLRTFDump.h"
#include "rtf/tests/RtfTestUtil.h"

TEST(RtfMustNotCrash, EveryFileParses) {
  std::filesystem::path dir = std::filesystem::path(INKMERE_TEST_DATA) / "must-not-crash";
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const std::filesystem::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (bool unicode : {true, false}) {
      TWLRTFReader r;
      TRecorder rec(r, unicode);
      std::vector<TPictureRecord> pics;
      RecordPictures(r, pics);
      r.OnNewObject = [](TWLRTFReader&, TWLRTFObject&, TWLRTFPosition, bool& inserted) { inserted = true; };
      r.OnUpdateMarker = [](TWLRTFReader&) {};
      r.OnHeaderFooter = [](TWLRTFReader&, TWLRTFHeaderFooterType, bool, bool& supported) { supported = true; };
      r.TabsAsSeparateRuns = !unicode;
      int code = r.ParseBytes(bytes);
      EXPECT_GE(code, 0) << f;
      EXPECT_LE(code, 11) << f;
    }
    std::ostringstream out;
    DumpRTFBytes(bytes, TWLRTFDumpMode::Events, out);
    EXPECT_NE(out.str().find("result "), std::string::npos) << f;
  }
}
