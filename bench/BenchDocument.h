// The generated benchmark document: 100,000 paragraphs of words in mixed styles (one of them
// Unicode), shared by the benchmarks that read and write whole documents.
#pragma once

#include <memory>
#include <string>

#include "engine/CWLDataRoot.h"
#include "engine/WLStyle.h"

namespace {
constexpr int kParagraphs = 100000;

std::shared_ptr<TWLStyle> MakeSheet() {
  auto s = std::make_shared<TWLStyle>();
  TFontInfo& u = s->TextStyles.Add();  // 6: a Unicode style
  u.Unicode = true;
  u.StyleName = "Unicode";
  return s;
}

std::unique_ptr<TWLStandaloneData> MakeDocument() {
  auto d = std::make_unique<TWLStandaloneData>(MakeSheet());
  const char* words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int p = 0; p < kParagraphs; ++p) {
    int runs = 1 + static_cast<int>(next() % 3);
    for (int r = 0; r < runs; ++r) {
      std::string text;
      int n = 3 + static_cast<int>(next() % 8);
      for (int w = 0; w < n; ++w) {
        if (w) text += ' ';
        text += words[next() % 8];
      }
      int style = static_cast<int>(next() % 7);
      int para = r == 0 ? static_cast<int>(p % 5 == 0) : -1;
      if (style == 6) d->AppendTextA(text, style, para);
      else d->AppendText(text, style, para);
    }
  }
  return d;
}

}  // namespace
