/*
 * Prints the layouts of a few small documents to standard output for reading by eye. There are no
 * expectations, so the test fails just when building or laying out a document breaks. Each case
 * hands a width and a builder function to one shared helper.
 */
#include <gtest/gtest.h>
#include <iostream>
#include "layout/tests/LayoutTestSupport.h"
#include "layout/WLLayoutDump.h"
#include "platform/fixed/WLFixedCanvas.h"

TEST(Probe, Dumps) {
  // Every case gets its own style sheet and document. The style and paragraph numbers that the
  // builders pass count on a fresh sheet, so cases must not share one.
  auto run = [](const char* name, int w, auto build) {
    auto style = std::make_shared<TWLStyle>();
    TWLFixedCanvas canvas;
    TWLLayoutDumpData doc(style, &canvas);
    build(*style, doc);
    std::cout << "== " << name << "\n" << FormatAndDumpLayout(doc, w);
  };
  run("three spaces", 40, [](TWLStyle&, TWLLayoutDumpData& d) { d.AppendText("aaaa   bbbb", 0, 0); });
  run("sh special", 40, [](TWLStyle& s, TWLLayoutDumpData& d) {
    AddTextStyle(s).Unicode = true;
    d.Options |= wloShowSpecialCharacters;
    d.AppendTextW(u"abc\u00ADdef", 6, 0);
  });
  run("sh nofit", 36, [](TWLStyle& s, TWLLayoutDumpData& d) {
    AddTextStyle(s).Unicode = true;
    d.AppendTextW(u"abcd\u00ADefgh", 6, 0);
  });
  run("zw", 40, [](TWLStyle& s, TWLLayoutDumpData& d) {
    AddTextStyle(s).Unicode = true;
    d.AppendTextW(u"ab\u200Bcd\u200Bef\u200Bgh", 6, 0);
  });
  run("percent with pic", 100, [](TWLStyle& s, TWLLayoutDumpData& d) {
    AddPara(s).LineSpacing = 200;
    d.AppendText("a", 0, 2);
    d.AddPicture("", std::make_unique<TTestPicture>(20, 30), -1, wlvaBaseline);
    d.AppendText("b c d e f g h i j k l m n o p q", 0, -1);
  });
  // Mixes Hebrew, Latin and Hebrew items in a right-to-left paragraph, with the spaces belonging
  // to the Hebrew items.
  run("rtl first indent", 100, [](TWLStyle& s, TWLLayoutDumpData& d) {
    AddTextStyle(s).Unicode = true;
    TParaInfo& p = AddPara(s);
    p.BiDiMode = wlbdRightToLeft;
    p.Alignment = wlaRight;
    p.FirstIndent = 10;
    d.AppendTextW(u"\u05D0\u05D1 ", 6, 2);
    d.AppendTextW(u"ab", 6, -1);
    d.AppendTextW(u" \u05D2", 6, -1);
  });
}
