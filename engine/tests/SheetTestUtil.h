// The small style sheet of the writer tests (HTML and RTF): one text style "Normal" (Arial 10),
// one paragraph style, no list styles; tests add what they need.
#pragma once

#include <memory>

#include "engine/WLStyle.h"

inline std::shared_ptr<TWLStyle> MinimalSheet() {
  auto s = std::make_shared<TWLStyle>();
  s->TextStyles.Clear();
  s->TextStyles.Add().StyleName = "Normal";
  s->ParaStyles.Clear();
  s->ParaStyles.Add().StyleName = "Para";
  s->ListStyles.Clear();
  return s;
}
