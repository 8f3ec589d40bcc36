/*
 * Checks how colours change for output: system colours become fixed ones for the printer, colours
 * turn grey by their luminance, and each colour mode maps backgrounds, text and lines by its own
 * function. The tests are tables over functions without shared state. clNone means no colour and
 * has to pass through all of them unchanged.
 */
#include <gtest/gtest.h>

#include "engine/WLStyleDrawColor.h"

namespace {

TEST(StyleDrawColor, PrinterColorMapsWindowElements) {
  // The colours of window elements get fixed values, while clHighlight and plain colours such as
  // 0x123456 come back as they are.
  struct { TColor In, Out; } cases[] = {
      {clScrollBar, 0xC0C0C0}, {clBtnFace, 0xC0C0C0}, {clWindow, 0xFFFFFF}, {clBtnHighlight, 0xFFFFFF},
      {clWindowText, 0}, {clBtnShadow, 0x808080}, {clHighlight, clHighlight}, {0x123456, 0x123456},
      {clNone, clNone}};
  for (const auto& c : cases) EXPECT_EQ(PrinterColor(c.In), c.Out) << std::hex << c.In;
}

TEST(StyleDrawColor, LuminanceAndGrey) {
  // The weights are 0.30 for red, 0.59 for green and 0.11 for blue, so 255 * 0.30 = 76.5 for pure
  // red.
  EXPECT_EQ(ColorLuminance(clWhite), 255);
  EXPECT_EQ(ColorLuminance(clBlack), 0);
  EXPECT_EQ(ColorLuminance(clRed), 76);    // 76.5 rounds to even
  EXPECT_EQ(ColorLuminance(clLime), 150);  // 150.45
  EXPECT_EQ(ColorLuminance(clBlue), 28);   // 28.05
  EXPECT_EQ(GrayColor(clRed), RGBColor(76, 76, 76));
  EXPECT_EQ(GrayColor(clNone), clNone);
  EXPECT_EQ(GrayColor(clWhite), clWhite);
}

TEST(StyleDrawColor, ModeTables) {
  // The three results differ where a colour must stay visible: in black and white, yellow gives a
  // white background but black text and lines, and white text stays white while a white line turns
  // black.
  struct { TColor In; TWLColorMode Mode; TColor Back, Text, Line; } cases[] = {
      {clWindowText, wlcmColor, clWindowText, clWindowText, clWindowText},
      {clWindowText, wlcmPrinterColor, 0, 0, 0},
      {clBtnFace, wlcmGrayScale, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0},
      {clRed, wlcmGrayScale, 0x4C4C4C, 0x4C4C4C, 0x4C4C4C},
      {clYellow, wlcmBlackAndWhite, clWhite, clBlack, clBlack},
      {clWhite, wlcmBlackAndWhite, clWhite, clWhite, clBlack},
      {clWindow, wlcmBlackOnWhite, clWhite, clBlack, clBlack},  // white text would vanish on the paper
      {clNone, wlcmBlackAndWhite, clNone, clNone, clNone},  // an invisible border stays invisible
      {clNone, wlcmGrayScale, clNone, clNone, clNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColorModeBackColor(c.In, c.Mode), c.Back) << std::hex << c.In << " " << c.Mode;
    EXPECT_EQ(ColorModeTextColor(c.In, c.Mode), c.Text) << std::hex << c.In << " " << c.Mode;
    EXPECT_EQ(ColorModeLineColor(c.In, c.Mode), c.Line) << std::hex << c.In << " " << c.Mode;
  }
}

}  // namespace
