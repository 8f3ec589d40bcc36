// Random documents written as RTF and read back through the reader's events: every character
// arrives with its paragraph, font style, size and colour.
#include <gtest/gtest.h>

#include <random>

#include "platform/CodePage.h"
#include "rtf/tests/RtfTestUtil.h"
#include "rtf/tests/WriterTestUtil.h"

namespace {

// One character as the document holds it or as the reader reports it; the defaulted == compares
// text, paragraph and formatting in one step.
struct TCharInfo {
  char16_t C;
  int Para;
  int Bits;
  int Size;
  TColor Color;
  bool operator==(const TCharInfo&) const = default;
};

// Gives 0 to 11 UTF-16 units, so empty runs occur too. The pool mixes RTF's special characters,
// characters with control words of their own and some outside code page 1252; the -1 keeps the
// array's terminating zero from being drawn.
std::u16string RandomText(std::mt19937& rng) {
  static const char16_t kPool[] = u"abcXYZ 019{}\\;\"%\u00e9\u00a0\u00ad\u2013\u2014\u2018\u2019\u201c\u201d\u20ac"
                                  u"\u0416\u4e00\uff21\u0095";
  std::u16string s;
  int n = static_cast<int>(rng() % 12);
  for (int i = 0; i < n; ++i) s += kPool[rng() % (sizeof kPool / sizeof kPool[0] - 1)];
  return s;
}

TEST(RTFWriterReadBack, RandomDocumentsKeepTextAndFormatting) {
  // A fixed seed repeats the same 60 documents on each run; adding or moving an rng() call changes
  // all that follow it.
  std::mt19937 rng(12345);
  for (int round = 0; round < 60; ++round) {
    auto sheet = MinimalSheet();
    for (int i = 0; i < 5; ++i) {
      TFontInfo& f = sheet->TextStyles.Add();
      f.Unicode = rng() % 3 != 0;
      f.Style = static_cast<TFontStyles>(rng() % 16);
      f.Size = 6 + static_cast<int>(rng() % 20);
      static const TColor kColors[] = {clWindowText, clRed, 0x123456, clBtnFace, clBlack};
      f.Color = kColors[rng() % 5];
      f.FontName = rng() % 2 ? "Arial" : "Times New Roman";
    }
    for (int i = 0; i < 3; ++i) sheet->ParaStyles.Add().Alignment = static_cast<TWLAlignment>(rng() % 4);
    TWLStandaloneData d(sheet);
    d.RTFOptions = rng() % 2 ? wlDefaultRTFOptions : (wlDefaultRTFOptions & ~wlrtfDuplicateUnicode);
    std::vector<TCharInfo> expected;
    // Starts at -1 because item 0 always opens a paragraph and so makes it 0. gotPara starts at 0
    // and rises only on rtf_ts_NewPara, so both count from zero.
    int para = -1;
    int items = 1 + static_cast<int>(rng() % 15);
    for (int i = 0; i < items; ++i) {
      int style = static_cast<int>(rng() % sheet->TextStyles.Count());
      bool newPara = i == 0 || rng() % 3 == 0;
      std::u16string text = RandomText(rng);
      const TFontInfo& f = sheet->TextStyles[style];
      // The trip through 1252 replaces what that page lacks before the text is appended and
      // recorded, so this loss isn't counted as a difference.
      if (!f.Unicode)  // what an 8-bit style can hold
        text = CodePageToUnicode(1252, UnicodeToCodePage(1252, text));
      d.AppendTextW(text, style, newPara ? static_cast<int>(rng() % 4) : -1);
      if (newPara) ++para;
      // The automatic colour is expected back as itself; other system colours, such as clBtnFace,
      // come back as RGB values.
      TColor color = f.Color == clWindowText ? clWindowText : ColorToRGB(f.Color);
      for (char16_t c : text) expected.push_back({c, para, f.Style, f.Size, color});
    }
    std::string rtf = WriteRTF(d);
    TWLRTFReader r;
    TRecorder rec(r);
    ASSERT_EQ(r.ParseBytes(rtf), 0) << rtf;
    std::vector<TCharInfo> got;
    int gotPara = 0;
    for (const TRun& run : rec.Runs) {
      if (run.Position == rtf_ts_NewPara) ++gotPara;
      std::u16string t = run.Unicode ? Utf8ToUtf16(run.Text) : CodePageToUnicode(run.CodePage, run.Text);
      for (char16_t c : t) got.push_back({c, gotPara, run.Char.StyleBits, run.Char.Size, run.Char.Color});
    }
    ASSERT_EQ(got.size(), expected.size()) << rtf;
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(got[i], expected[i]) << "round " << round << " char " << i << " (" << int(expected[i].C) << ")\n" << rtf;
  }
}

}  // namespace
