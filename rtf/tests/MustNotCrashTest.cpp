// Inputs that once crashed, hung or ran away with memory (many found by the fuzzer), and hand-made
// hostile ones: each must parse, with every event handler connected, to the result code and the
// number of runs pinned in must_not_crash_outcomes.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/tests/OutcomeTable.h"
#include "rtf/WLRTFDump.h"
#include "rtf/tests/RtfTestUtil.h"

TEST(RtfMustNotCrash, EveryFileParses) {
  std::filesystem::path dir = std::filesystem::path(INKMERE_TEST_DATA) / "must-not-crash";
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  std::map<std::string, std::string> outcomes;
  for (const std::filesystem::path& f : files) {
    std::string& outcome = outcomes[f.filename().string()];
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
      if (!outcome.empty()) outcome += ' ';
      outcome += std::string(unicode ? "unicode=" : "ansi=") + std::to_string(code) + "/" +
                 std::to_string(rec.Runs.size()) + "/" + std::to_string(pics.size());
    }
    std::ostringstream out;
    DumpRTFBytes(bytes, TWLRTFDumpMode::Events, out);
    EXPECT_NE(out.str().find("result "), std::string::npos) << f;
  }
  ExpectPinnedOutcomes(std::filesystem::path(INKMERE_TEST_DATA) / "must_not_crash_outcomes.txt", outcomes);
}
