// Helpers of the HTML writer tests: a small sheet, export to a string, and the strict checker.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/CWLDataRoot.h"
#include "engine/WLHTMLWriter.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "engine/tests/SheetTestUtil.h"

// The writer tests' sheet on a white page.
inline std::shared_ptr<TWLStyle> HTMLSheet() {
  auto s = MinimalSheet();
  s->Color = clWhite;
  return s;
}

inline std::string CSSPage(const TCustomWLData& d, TWLSaveOptions options = wlsoUTF8,
                           const std::filesystem::path& path = std::filesystem::temp_directory_path(),
                           const std::string& prefix = "wlhtml_img") {
  TWLHTMLWriter w;
  std::string out;
  EXPECT_TRUE(w.WriteHTMLWithCSS(d, out, path, "Title", prefix, "", "", "", options));
  return out;
}

inline std::string PlainPage(const TCustomWLData& d, TWLSaveOptions options = wlsoUTF8) {
  TWLHTMLWriter w;
  std::string out;
  EXPECT_TRUE(w.WritePlainHTML(d, out, std::filesystem::temp_directory_path(), "Title", "wlhtml_img", options));
  return out;
}

// The part of the page between <body> and </body>.
inline std::string BodyPart(const std::string& page) {
  size_t b = page.find("<body");
  b = page.find('>', b);
  size_t e = page.rfind("</body>");
  if (b == std::string::npos || e == std::string::npos) return page;
  return page.substr(b + 2, e - b - 3);
}

// Faults the strict checker finds ("" when none); "skipped" when python3 is not there.
inline std::string HTMLFaults(const std::string& page, bool xhtml = false) {
  static const bool havePython = std::system("python3 -c 1 >/dev/null 2>&1") == 0;
  if (!havePython) return "skipped";
  std::filesystem::path file = std::filesystem::temp_directory_path() / ("wlhtml_check_" + std::to_string(::getpid()));
  {
    FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(page.data(), 1, page.size(), f);
    std::fclose(f);
  }
  std::string cmd = std::string("python3 ") + INKMERE_SOURCE_DIR + "/engine/tests/data/html/check_html.py" + (xhtml ? " --xhtml" : "") +
                    " < " + file.string() + " 2>&1";
  std::string result;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) result.append(buf, n);
    pclose(p);
  }
  std::filesystem::remove(file);
  return result;
}
