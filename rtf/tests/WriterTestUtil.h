// Documents for the RTF writer tests: a small style sheet whose every property the tests set.
#pragma once

#include <memory>
#include <string>

#include "engine/CWLDataRoot.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "engine/tests/SheetTestUtil.h"
#include "rtf/WLRTFReader.h"
#include "rtf/WLRTFWriter.h"

inline std::string WriteRTF(const TCustomWLData& d, const TWLItemRange* range = nullptr) {
  TWLRTFWriter w;
  std::string out;
  EXPECT_TRUE(w.Save(d, out, range));
  return out;
}

inline size_t CountOf(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size())) ++n;
  return n;
}

// The part of the output after the header tables (from the \uc that ends the header).
inline std::string BodyOf(const std::string& rtf) {
  size_t p = rtf.rfind("\\uc1\\pard");
  if (p == std::string::npos) p = rtf.rfind("\\uc0\\pard");
  return p == std::string::npos ? std::string() : rtf.substr(p + 4);
}
