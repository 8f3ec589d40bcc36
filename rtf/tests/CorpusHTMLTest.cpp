// Every readable file of the RTF corpus exports as a valid HTML page, in both forms.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/tests/HTMLTestUtil.h"
#include "platform/WLGraphicClasses.h"
#include "rtf/WLRTFProps.h"

namespace fs = std::filesystem;

// Each document is written as a page with separate CSS, as plain HTML and as XHTML. The pages are
// gathered in two strings and checked together after the loop, so HTMLFaults runs twice and not
// once per file.
TEST(CorpusHTML, EveryReadableFileMakesValidPages) {
  fs::path corpus = fs::path(INKMERE_SHARED_DIR) / "corpus" / "rtf";
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  RegisterStandardGraphicClasses();
  // The process id keeps test runs going on at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("wlhtml_corpus_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string pages, xhtml;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".rtf") continue;
    TWLStandaloneData d(std::make_shared<TWLStyle>());
    TWLRTFReaderProperties props;
    props.TextStyleMode = wlrsAddIfNeeded;
    props.ParaStyleMode = wlrsAddIfNeeded;
    props.UnicodeMode = wlruMixed;
    props.ReadFromFile(d, entry.path());
    TWLHTMLWriter w;
    std::string css, plain, x;
    std::string prefix = entry.path().stem().string() + ".files/img";
    ASSERT_TRUE(w.WriteHTMLWithCSS(d, css, dir, "t", prefix, "", "", "", wlsoUTF8)) << entry.path();
    ASSERT_TRUE(w.WritePlainHTML(d, plain, dir, "t", prefix, wlsoUTF8 | wlsoOverrideImages)) << entry.path();
    ASSERT_TRUE(w.WriteHTMLWithCSS(d, x, dir, "t", prefix, "", "", "", wlsoUTF8 | wlsoXHTML | wlsoOverrideImages))
        << entry.path();
    // A NUL goes between pages, not before the first. XHTML pages are collected apart because they
    // are checked with a different argument.
    for (std::string* p : {&css, &plain}) {
      if (!pages.empty()) pages += '\0';
      pages += *p;
    }
    if (!xhtml.empty()) xhtml += '\0';
    xhtml += x;
    ++files;
  }
  // Keeps the test from passing on an empty or nearly empty corpus, where there would be no pages
  // to find faults in.
  EXPECT_GT(files, 50);
  EXPECT_EQ(HTMLFaults(pages), "");
  EXPECT_EQ(HTMLFaults(xhtml, true), "");
  fs::remove_all(dir);
}
