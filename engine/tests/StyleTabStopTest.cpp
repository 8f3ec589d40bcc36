#include <gtest/gtest.h>

#include "engine/WLStyle.h"

namespace {

TEST(StyleTabStop, DefaultStops) {
  TWLStyle sheet;
  // Before the indent edge (0) the edge itself is the stop.
  struct { int X, Expected; } cases[] = {{50, 96}, {48, 96}, {0, 48}, {47, 48}, {-10, 0}};
  for (const auto& c : cases) {
    TWLTabStop t = sheet.NextTabStop(0, c.X, 0, 500, wlbdUnspecified);
    EXPECT_EQ(t.Position, c.Expected) << c.X;
    EXPECT_EQ(t.Align, wltaLeft);
    EXPECT_TRUE(t.Leader.empty());
  }
  sheet.DefTabWidth = 0;  // treated as 1
  EXPECT_EQ(sheet.NextTabStop(0, 5, 0, 500, wlbdUnspecified).Position, 6);
  TWLScaleRecord printer;  // the scaled width is held at 1, not 1 scaled
  printer.TargetPPIX = printer.TargetPPIY = 192;
  EXPECT_EQ(sheet.NextTabStop(0, 6, 0, 500, wlbdUnspecified, printer).Position, 7);
}

TEST(StyleTabStop, HangingIndentStopsAtTheLeftIndent) {
  TWLStyle sheet;
  TParaInfo& p = sheet.ParaStyles[0];
  p.LeftIndent = 30;
  p.FirstIndent = -20;
  EXPECT_EQ(sheet.NextTabStop(0, 10, 30, 500, wlbdUnspecified).Position, 30);
  p.Tabs.Add(100, wltaRight, ".");
  EXPECT_EQ(sheet.NextTabStop(0, 10, 30, 500, wlbdUnspecified).Position, 30);
  EXPECT_EQ(sheet.NextTabStop(0, 40, 30, 500, wlbdUnspecified).Position, 100);
}

TEST(StyleTabStop, ExplicitStops) {
  TWLStyle sheet;
  TParaInfo& p = sheet.ParaStyles[0];
  p.Tabs.Add(100, wltaRight, ".");
  p.Tabs.Add(150, wltaCenter);
  TWLTabStop t = sheet.NextTabStop(0, 20, 0, 500, wlbdUnspecified);
  EXPECT_EQ(t.Position, 100);
  EXPECT_EQ(t.Align, wltaRight);
  EXPECT_EQ(t.Leader, ".");
  EXPECT_EQ(sheet.NextTabStop(0, 100, 0, 500, wlbdUnspecified).Position, 150);
  t = sheet.NextTabStop(0, 150, 0, 500, wlbdUnspecified);
  EXPECT_EQ(t.Position, 192);
  EXPECT_EQ(t.Align, wltaLeft);
  // Past the stops but still before the indent edge: the edge.
  EXPECT_EQ(sheet.NextTabStop(0, 160, 200, 500, wlbdUnspecified).Position, 200);
}

TEST(StyleTabStop, ScalingMarginAndReadingOrder) {
  TWLStyle sheet;
  sheet.ParaStyles[0].Tabs.Add(100);
  TWLScaleRecord printer;
  printer.TargetPPIX = printer.TargetPPIY = 192;
  printer.LeftMargin = 10;
  EXPECT_EQ(sheet.NextTabStop(0, 60, 0, 1000, wlbdUnspecified, printer).Position, 210);
  EXPECT_EQ(sheet.NextTabStop(0, 215, 0, 1000, wlbdUnspecified, printer).Position, 298);  // 96 * 3 + 10

  // Right to left: X is mirrored around the edges and the answer mirrored back.
  TWLScaleRecord screen;
  TWLTabStop t = sheet.NextTabStop(0, 50, 20, 40, wlbdRightToLeft, screen);
  EXPECT_EQ(t.Position, 100 - 40 + 20);
  sheet.ParaStyles[0].BiDiMode = wlbdRightToLeft;  // taken from the paragraph
  EXPECT_EQ(sheet.NextTabStop(0, 50, 20, 40, wlbdUnspecified, screen).Position, 80);
  EXPECT_EQ(sheet.NextTabStop(0, 50, 20, 40, wlbdLeftToRight, screen).Position, 100);
}

}  // namespace
