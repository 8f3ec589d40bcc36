// Small builders shared by the layout tests.
#pragma once

#include <memory>
#include <string>

#include "engine/WLItemKinds.h"
#include "engine/WLListStyle.h"
#include "engine/WLStyle.h"
#include "layout/CWLFData.h"
#include "layout/WLLayoutDump.h"
#include "platform/WLGraphic.h"

// A picture of a fixed size that draws nothing.
class TTestPicture : public TWLGraphic {
public:
  TTestPicture(int w, int h) : W(w), H(h) {}
  std::string ClassName() const override { return "TTestPicture"; }
  std::unique_ptr<TWLGraphic> Clone() const override { return std::make_unique<TTestPicture>(W, H); }
  bool LoadFromBytes(std::string_view) override { return false; }
  std::string SaveToBytes() const override { return {}; }
  int Width() const override { return W; }
  int Height() const override { return H; }
  bool Decode(TWLRasterImage&, int64_t = kMaxDecodedPixels) const override { return false; }

private:
  int W, H;
};

// A paragraph style with the defaults, appended (its index is the count before).
inline TParaInfo& AddPara(TWLStyle& s) { return s.ParaStyles.Add(); }

// A copy of text style 0, appended.
inline TFontInfo& AddTextStyle(TWLStyle& s) {
  TFontInfo& f = s.TextStyles.Add();
  f.Assign(s.TextStyles[0]);
  return f;
}

// A one-level bullet list ("·" in Arial 8: 5 pixels wide, 11 high on T96).
inline void AddBulletList(TWLStyle& s, int leftIndent, int firstIndent, int markerIndent) {
  TWLListInfo& list = s.ListStyles.Add();
  TWLListLevel& level = list.Levels.Add();
  level.ListType = wllstBullet;
  level.LeftIndent = leftIndent;
  level.FirstIndent = firstIndent;
  level.MarkerIndent = markerIndent;
}

inline void AddMarker(TCustomWLData& d, int listIndex, int paraNo) {
  auto marker = std::make_unique<TWLMarkerItemInfo>(listIndex, 0, 1, false);
  marker->ParaNo = paraNo;
  marker->MarkerText = "\xB7";
  d.AddItem("", std::move(marker));
}

// A small deterministic generator (the same sequence everywhere).
struct TTestRandom {
  uint32_t State;
  explicit TTestRandom(uint32_t seed) : State(seed) {}
  int Next(int n) {
    State = State * 1103515245u + 12345u;
    return static_cast<int>((State >> 16) % static_cast<uint32_t>(n));
  }
};

// Styles for mixed documents: text 6 raised, text 7 Unicode; paragraphs 2 justified, 3 right
// with space before, 4 hanging with 150 % spacing and tab stops, 5 space after; one list.
inline void AddMixedStyles(TWLStyle& s) {
  AddTextStyle(s).VShift = 30;
  AddTextStyle(s).Unicode = true;
  AddPara(s).Alignment = wlaJustify;
  TParaInfo& right = AddPara(s);
  right.Alignment = wlaRight;
  right.SpaceBefore = 6;
  TParaInfo& hanging = AddPara(s);
  hanging.LeftIndent = 30;
  hanging.FirstIndent = -20;
  hanging.LineSpacing = 150;
  hanging.Tabs.Add(60, wltaLeft);
  hanging.Tabs.Add(150, wltaRight);
  hanging.Tabs.Add(250, wltaCenter);
  AddPara(s).SpaceAfter = 8;
  AddBulletList(s, 24, 0, 6);
}

inline std::string RandomWords(TTestRandom& r, int words) {
  static const char* const kWords[] = {"a", "the", "layout", "of", "wrapped", "lines", "justified", "x",
                                       "paragraph", "with", "tabs", "and", "supercalifragilistic", "at"};
  std::string t;
  for (int i = 0; i < words; ++i) {
    if (i) t += r.Next(7) == 0 ? "  " : " ";
    t += kWords[r.Next(14)];
  }
  return t;
}

inline void AppendMixedParagraph(TCustomWLData& d, TTestRandom& r) {
  const int kind = r.Next(10);
  if (kind == 0) {
    d.AddBreak(1, 0, clNone);
    return;
  }
  const int para = r.Next(6);
  if (kind == 1) {
    AddMarker(d, 0, para);
    d.AppendText(RandomWords(r, 3 + r.Next(12)), 0, -1);
    return;
  }
  d.AppendText(RandomWords(r, 1 + r.Next(20)), r.Next(4), para);
  const int extra = r.Next(4);
  for (int i = 0; i < extra; ++i) {
    switch (r.Next(4)) {
      case 0: d.AddTab(0, -1); break;
      case 1: d.AppendText(RandomWords(r, 1 + r.Next(6)), 6, -1); break;
      case 2: d.AppendTextW(u"soft\u00ADhyphen\u00ADated well-known", 7, -1); break;
      default: d.AppendText(RandomWords(r, 1 + r.Next(8)), r.Next(6), -1); break;
    }
  }
  if (r.Next(5) == 0) {
    d.AppendText(RandomWords(r, 2 + r.Next(5)), 0, -1);
    d.GetItem(d.ItemCount() - 1)->SetLineBreak(true);
  }
}

// The layout dump plus what the dump leaves out: hot areas and each item's first draw item
// (everything a partial reformat must reproduce).
inline std::string FullLayoutState(const TWLLayoutDumpData& d) {
  std::string s = WLLayoutDump(d);
  for (const TWLJumpInfo& j : d.JumpList)
    s += "jump " + std::to_string(j.DrawItemIndex) + ' ' + std::to_string(j.Left) + ' ' + std::to_string(j.Top) + ' ' +
         std::to_string(j.Width) + ' ' + std::to_string(j.Height) + '\n';
  for (int i = 0; i < d.ItemCount(); ++i) s += "first " + std::to_string(d.GetItem(i)->DrawItemNo) + '\n';
  return s;
}
