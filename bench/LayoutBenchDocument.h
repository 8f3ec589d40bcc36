// The generated layout benchmark document: paragraphs in mixed styles (lists, tabs, justified,
// spaced, Unicode with soft hyphens) from a seeded generator, shared by the layout benchmarks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/WLItem.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListStyle.h"
#include "engine/WLStyle.h"
#include "layout/WLLayoutDump.h"

namespace {

// A linear congruential generator: the same seed gives the same sequence. State wraps modulo 2^32,
// and the result comes from the upper 16 bits because the low bits repeat with short periods. n
// must be positive; results run from 0 to n - 1.
struct TRandom {
  uint32_t State;
  explicit TRandom(uint32_t seed) : State(seed) {}
  int Next(int n) {
    State = State * 1103515245u + 12345u;
    return static_cast<int>((State >> 16) % static_cast<uint32_t>(n));
  }
};

// AddParagraphs refers to these styles by index, so the order of the Add calls matters: the text
// styles added here are 6 and 7, the paragraph styles 2 to 5.
std::shared_ptr<TWLStyle> MakeStyles() {
  auto s = std::make_shared<TWLStyle>();
  TFontInfo& big = s->TextStyles.Add();
  big.Assign(s->TextStyles[0]);
  big.Size = 14;
  TFontInfo& uni = s->TextStyles.Add();
  uni.Assign(s->TextStyles[0]);
  uni.Unicode = true;
  s->ParaStyles.Add().Alignment = wlaJustify;  // 2
  TParaInfo& tabs = s->ParaStyles.Add();       // 3
  tabs.LeftIndent = 40;
  tabs.FirstIndent = -30;
  tabs.Tabs.Add(120, wltaLeft);
  tabs.Tabs.Add(300, wltaRight);
  tabs.Tabs.Add(450, wltaCenter);
  TParaInfo& spaced = s->ParaStyles.Add();     // 4
  spaced.SpaceBefore = 6;
  spaced.SpaceAfter = 4;
  spaced.LineSpacing = 130;
  s->ParaStyles.Add().Alignment = wlaRight;    // 5
  TWLListInfo& list = s->ListStyles.Add();
  TWLListLevel& level = list.Levels.Add();
  level.LeftIndent = 24;
  level.MarkerIndent = 6;
  return s;
}

std::string Words(TRandom& r, int count) {
  static const char* const kWords[] = {"the", "formatter", "walks", "each", "paragraph", "once", "and",
                                       "measures", "with", "fit", "extents", "of", "text", "lines", "a",
                                       "justified", "document", "wraps", "at", "spaces"};
  std::string t;
  for (int i = 0; i < count; ++i) {
    if (i) t += ' ';
    // 20 is the length of kWords and must change with it. Each word takes one draw, so changing a
    // count shifts everything generated after it.
    t += kWords[r.Next(20)];
  }
  return t;
}

// Paragraphs in mixed styles: lists, tabs, justified, spaced, Unicode with soft hyphens.
void AddParagraphs(TWLLayoutDumpData& d, TRandom& r, int paragraphs) {
  for (int p = 0; p < paragraphs; ++p) {
    // Values 6 and 7 fall to the default, so plain and justified paragraphs each get two of the
    // eight values.
    switch (r.Next(8)) {
      case 0: {
        auto marker = std::make_unique<TWLMarkerItemInfo>(0, 0, 1, false);
        marker->MarkerText.assign(1, static_cast<char>(0xB7));
        d.AddItem("", std::move(marker));
        // Paragraph -1 keeps the text in the paragraph its marker opened.
        d.AppendText(Words(r, 8 + r.Next(20)), 0, -1);
        break;
      }
      case 1:
        d.AppendText(Words(r, 2), 0, 3);
        d.AddTab(0, -1);
        d.AppendText(Words(r, 3), 1, -1);
        d.AddTab(0, -1);
        d.AppendText(Words(r, 2), 0, -1);
        break;
      case 2:
      // Between 20 and 79 words, enough to wrap over several lines at usual widths.
      case 3: d.AppendText(Words(r, 20 + r.Next(60)), 0, 2); break;
      case 4:
        d.AppendText(Words(r, 10 + r.Next(30)), 0, 4);
        d.AppendText(Words(r, 5), 6, -1);
        break;
      case 5: d.AppendTextW(u"Unicode text with soft\u00ADhyphen\u00ADation and well-known words", 7, 5); break;
      default:
        d.AppendText(Words(r, 10 + r.Next(50)), r.Next(4), 0);
        d.AppendText(Words(r, 4), 1, -1);
        break;
    }
  }
}

}  // namespace
