/*
 * Checks the drawing of styled text, borders, paragraph backgrounds and marks by comparing the
 * canvas calls they make. A recording canvas wraps a canvas with fixed metrics and logs the calls
 * as text lines, so that positions can be worked out by hand. A test sets up a sheet and the
 * canvas, calls a drawing function and compares the log, order included. The log grows until it is
 * cleared, so setup calls made through the recorder must be dropped before the call under test.
 * Handlers on the sheet can replace the default drawing, which then leaves the log empty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/WLStyle.h"
#include "engine/WLStyleDraw.h"
#include "platform/fixed/WLFixedCanvas.h"
#include "platform/fixed/WLRecordingCanvas.h"

// The T96 surface at 96 ppi: a 10-point font is 13 pixels high (ascent 10, descent 3), every
// character advances 6, the underscore is 1 pixel thick with its top 1 pixel below the baseline.

namespace {

using Lines = std::vector<std::string>;

// Holds a default sheet and the two canvases. Fixed must be declared before Rec, because members
// are built in that order and Rec is constructed from it. Changes made directly on Fixed don't
// show up in the log.
class StyleDraw : public ::testing::Test {
protected:
  StyleDraw() : Rec(Fixed) {}
  // Clears the log after copying it, so the next call returns just what was drawn since. Also used
  // without its result, to drop the lines of the setup.
  Lines Take() {
    Lines l = Rec.Lines();
    Rec.Clear();
    return l;
  }
  // Returns a reference into Sheet, so an assignment changes the style that the next drawing call
  // uses.
  TFontInfo& Style(int i = 0) { return Sheet.TextStyles[i]; }

  TWLStyle Sheet;
  TWLFixedCanvas Fixed;
  TWLRecordingCanvas Rec;
};

// ---------------------------------------------------------------- fonts

TEST_F(StyleDraw, ApplyStyleSetsOnlyWhatDiffers) {
  // The expected lines leave out whatever the canvas already has. "ARIAL" gives no font.name line,
  // as it equals the current face apart from case, while charset 204 does give one.
  struct Case {
    const char* Name;
    void (*Setup)(TFontInfo&, TWLStyle&);
    TWLBiDiMode Default;
    bool UsePpi;
    Lines Expected;
  } cases[] = {
      {"spacing applies without a reading order", [](TFontInfo& s, TWLStyle&) { s.CharSpacing = 3; },
       wlbdUnspecified, false, {"font.style 0", "font.size 10", "char-extra 3"}},
      {"left-to-right drops the spacing", [](TFontInfo& s, TWLStyle&) { s.CharSpacing = 3; }, wlbdLeftToRight,
       false, {"font.style 0", "font.size 10", "char-extra 0", "text-align 0"}},
      {"the style's own order wins",
       [](TFontInfo& s, TWLStyle&) {
         // Spacing is dropped as soon as a reading order applies, so char-extra is 0 here in spite
         // of the 3. The style's right-to-left order beats the default passed in and gives the
         // alignment flag 256.
         s.CharSpacing = 3;
         s.BiDiMode = wlbdRightToLeft;
       },
       wlbdLeftToRight, false, {"font.style 0", "font.size 10", "char-extra 0", "text-align 256"}},
      {"face compared without case, charset by value",
       [](TFontInfo& s, TWLStyle&) {
         s.FontName = "ARIAL";
         s.Charset = 204;
         s.Style = fsBold | fsUnderline;
       },
       wlbdUnspecified, false, {"font.style 5", "font.size 10", "font.charset 204", "char-extra 0"}},
      {"the sheet's resolution when asked",
       [](TFontInfo& s, TWLStyle& sheet) {
         // At 120 ppi the default 10 points become 10 * 120 / 72 = 16.7, rounded to 17. The height
         // is negative, which in Windows fonts means character height without internal leading.
         s.FontName = "Courier New";
         sheet.TextStyles.PixelsPerInch = 120;
       },
       wlbdUnspecified, true, {"font.style 0", "font.height -17", "font.name \"Courier New\"", "char-extra 0"}},
      {"resolution 0 falls back to points", [](TFontInfo&, TWLStyle&) {}, wlbdUnspecified, true,
       {"font.style 0", "font.size 10", "char-extra 0"}},
      {"scaled characters through a logical font",
       [](TFontInfo& s, TWLStyle&) {
         // Scaling takes two steps: the font is first selected with width 0, its average width is
         // measured, and the font is selected again with the scaled width. Here the height is 12 *
         // 96 / 72 = 16 and the width 8 * 150 / 100 = 12.
         s.CharScale = 150;
         s.Style = fsItalic;
         s.Size = 12;
       },
       wlbdUnspecified, false,
       {"logfont -16 0 400 1 0 0 1 \"Arial\"", "logfont -16 12 400 1 0 0 1 \"Arial\"", "char-extra 0"}},
  };
  for (const Case& c : cases) {
    // A new sheet and new canvases for each case, since the log depends on what the canvas already
    // had.
    TWLStyle sheet;
    c.Setup(sheet.TextStyles[0], sheet);
    TWLFixedCanvas fixed;
    TWLRecordingCanvas rec(fixed);
    ApplyStyle(sheet, rec, 0, c.Default, c.UsePpi);
    EXPECT_EQ(rec.Lines(), c.Expected) << c.Name;
  }
}

TEST_F(StyleDraw, ScaledWidthDoesNotLeakIntoTheNextStyle) {
  Style(1).CharScale = 50;
  ApplyStyle(Sheet, Rec, 1, wlbdUnspecified, false);
  // Half of the average width 6.
  EXPECT_EQ(Rec.GetFont().Width, 3);
  Take();
  ApplyStyle(Sheet, Rec, 0, wlbdUnspecified, false);
  EXPECT_EQ(Rec.GetFont().Width, 0);
  // The unscaled style has to set the width back to 0 explicitly; otherwise its text would keep
  // the narrow characters of the style before.
  EXPECT_EQ(Take(), (Lines{"font.style 0", "font.size 10", "font.width 0", "char-extra 0"}));
}

TEST_F(StyleDraw, ReadingOrderDoesNotLeakIntoTheNextStyle) {
  Style(1).BiDiMode = wlbdRightToLeft;
  Rec.SetTextAlign(taBaseline);
  ApplyStyle(Sheet, Rec, 1, wlbdUnspecified, false);
  // A style with a reading order sets the whole alignment, so the baseline flag from before is
  // gone.
  EXPECT_EQ(Rec.GetTextAlign(), taLeft | taTop | taRtlReading);
  Rec.SetTextAlign(taBaseline | taRtlReading);
  Take();
  ApplyStyle(Sheet, Rec, 0, wlbdUnspecified, false);
  // Without a reading order, just the right-to-left flag is removed. The baseline alignment, 24,
  // belongs to the caller and stays.
  EXPECT_EQ(Take(), (Lines{"font.style 0", "font.size 10", "char-extra 0", "text-align 24"}));
}

TEST_F(StyleDraw, AverageWidthFallsBackToTheWidthOfX) {
  // Without text metrics there is no average width, so the width of "x" stands in: 6 * 200 / 100 =
  // 12.
  Fixed.FailTextMetrics = true;
  Style(0).CharScale = 200;
  ApplyStyle(Sheet, Rec, 0, wlbdUnspecified, false);
  EXPECT_EQ(Rec.GetFont().Width, 12);
}

TEST_F(StyleDraw, EventsTakeOver) {
  int calls = 0;
  Sheet.OnApplyStyle = [&](TWLStyle&, TWLCanvas&, int StyleNo, bool& DoDefault) {
    ++calls;
    // The handler takes over style 1 and leaves the others to the default, so one handler serves
    // both halves of the test.
    DoDefault = StyleNo != 1;
  };
  Sheet.OnApplyStyleColor = [&](TWLStyle&, TWLCanvas&, int, TWLTextDrawState, bool& DoDefault) { DoDefault = false; };
  Sheet.OnDrawStyleText = [&](TWLStyle&, const std::string& Text, TWLCanvas&, int, int SpaceBefore, int, int, int, int,
                              TWLTextDrawState, TWLBiDiMode BiDiMode, TCustomWLData* Document, int ItemOffset,
                              bool& DoDefault) {
    // The values come from the DrawStyleText call below: 4 is the leading space and 5 the item
    // offset.
    EXPECT_EQ(Text, "ab");
    EXPECT_EQ(SpaceBefore, 4);
    EXPECT_EQ(BiDiMode, wlbdRightToLeft);  // the options' reading order reaches the event
    EXPECT_EQ(Document, nullptr);
    EXPECT_EQ(ItemOffset, 5);
    DoDefault = false;
  };
  ApplyStyle(Sheet, Rec, 1, wlbdUnspecified, false);
  ApplyStyleColor(Sheet, Rec, 1, 0, wlcmColor, false);
  DrawStyleText(Sheet, "ab", Rec, 0, 4, 0, 0, 20, 13, 0, nullptr, 5, {wlbdRightToLeft, false, false});
  EXPECT_EQ(Take(), Lines{});
  ApplyStyle(Sheet, Rec, 0, wlbdUnspecified, false);
  // The handler ran for style 0 too, where it left DoDefault true, so the log must not be empty
  // this time.
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(Take().empty());
}

// ---------------------------------------------------------------- colours

TEST_F(StyleDraw, ColoursByStateAndMode) {
  // Selection comes first in the table, then hover, then the plain colours. A hover colour in the
  // style beats the one in the sheet. While hovering, the normal background isn't used: with a
  // yellow background and no hover background, the brush is clear. Colours starting with 0xFF are
  // system colours, which stay unresolved unless the mode is asked for.
  struct Case {
    const char* Name;
    TColor Color, Back, Hover, HoverBack;
    TWLTextDrawState State;
    TWLColorMode Mode;
    bool UseMode;
    Lines Expected;
  } cases[] = {
      {"plain", 0x112233, clNone, clNone, clNone, 0, wlcmColor, false, {"font.color 0x00112233", "brush.style bsClear"}},
      {"selected, focused", 0x112233, clYellow, clNone, clNone, wltsSelected | wltsControlFocused, wlcmColor, false,
       {"font.color 0xFF00000E", "brush 0xFF00000D bsSolid"}},
      {"selected, inactive colours", 0x112233, clNone, clNone, clNone, wltsSelected, wlcmColor, false,
       {"font.color 0x00000080", "brush 0x00C0C0C0 bsSolid"}},
      {"selected text colour none keeps the style's", 0x112233, clNone, clNone, clNone, wltsSelected | wltsControlFocused,
       wlcmColor, false, {"font.color 0x00112233", "brush 0x00800000 bsSolid"}},
      {"hover with the sheet's colour", 0x112233, clYellow, clNone, clLime, wltsHover, wlcmColor, false,
       {"font.color 0x000000FF", "brush 0x0000FF00 bsSolid"}},
      {"hover with the style's colour", 0x112233, clYellow, clBlue, clNone, wltsHover, wlcmColor, false,
       {"font.color 0x00FF0000", "brush.style bsClear"}},
      {"modes only when asked", clWindowText, clBtnFace, clNone, clNone, 0, wlcmBlackAndWhite, false,
       {"font.color 0xFF000008", "brush 0xFF00000F bsSolid"}},
      {"printer colour", clWindowText, clBtnFace, clNone, clNone, 0, wlcmPrinterColor, true,
       {"font.color 0x00000000", "brush 0x00C0C0C0 bsSolid"}},
      {"grey scale", clRed, clWindow, clNone, clNone, 0, wlcmGrayScale, true,
       {"font.color 0x004C4C4C", "brush 0x00FFFFFF bsSolid"}},
      {"black and white: dark on light", 0x202020, 0xF0F0F0, clNone, clNone, 0, wlcmBlackAndWhite, true,
       {"font.color 0x00000000", "brush 0x00FFFFFF bsSolid"}},
      {"black and white: light on dark", 0xF0F0F0, 0x202020, clNone, clNone, 0, wlcmBlackAndWhite, true,
       {"font.color 0x00FFFFFF", "brush 0x00000000 bsSolid"}},
      {"black and white: white text alone", clWindow, clNone, clNone, clNone, 0, wlcmBlackAndWhite, true,
       {"font.color 0x00FFFFFF", "brush.style bsClear"}},
      {"black and white: coloured text alone", clYellow, clNone, clNone, clNone, 0, wlcmBlackAndWhite, true,
       {"font.color 0x00000000", "brush.style bsClear"}},
      {"black on white", clWhite, clRed, clNone, clNone, 0, wlcmBlackOnWhite, true,
       {"font.color 0x00000000", "brush.style bsClear"}},
  };
  for (const Case& c : cases) {
    TWLStyle sheet;
    // The sheet's colours differ from those in the table, so an expected line shows which of the
    // two was used.
    sheet.HoverColor = clRed;
    sheet.InactiveSelColor = clSilver;
    sheet.InactiveSelTextColor = clMaroon;
    // Picks its case by a part of the name, so renaming that case also drops this setup.
    if (std::string(c.Name).find("none keeps") != std::string::npos) {
      sheet.SelTextColor = clNone;
      sheet.SelColor = clNavy;
    }
    TFontInfo& s = sheet.TextStyles[0];
    // Black and white keeps the contrast and not the colour: 0xF0F0F0 on 0x202020 becomes white on
    // black. Without a background, only white text stays white; yellow turns black.
    s.Color = c.Color;
    s.BackColor = c.Back;
    s.HoverColor = c.Hover;
    s.HoverBackColor = c.HoverBack;
    TWLFixedCanvas fixed;
    TWLRecordingCanvas rec(fixed);
    ApplyStyleColor(sheet, rec, 0, c.State, c.Mode, c.UseMode);
    EXPECT_EQ(rec.Lines(), c.Expected) << c.Name;
  }
}

TEST_F(StyleDraw, HoverSensitivity) {
  EXPECT_FALSE(StyleHoverSensitive(Sheet, 0));
  Style(0).HoverBackColor = clYellow;
  EXPECT_TRUE(StyleHoverSensitive(Sheet, 0));
  // Taken back, so that the next check rests on the sheet's hover colour alone.
  Style(0).HoverBackColor = clNone;
  Sheet.HoverColor = clRed;
  EXPECT_TRUE(StyleHoverSensitive(Sheet, 0));
  // The handler has the last word: style 0 loses the answer it got from the sheet's hover colour.
  Sheet.OnStyleHoverSensitive = [](const TWLStyle&, int StyleNo, bool& Sensitive) { Sensitive = StyleNo == 5; };
  EXPECT_FALSE(StyleHoverSensitive(Sheet, 0));
  EXPECT_TRUE(StyleHoverSensitive(Sheet, 5));
}

// ---------------------------------------------------------------- runs

TEST_F(StyleDraw, RunsOnScreenAndOnPaper) {
  // All cases draw at x 10, y 20 with width 31, height 13 and a leading space of 4. So the text
  // starts at 14, while the background covers 10 to 41. The width includes the leading space:
  // justified text has 31 - 4 = 27 pixels for a natural 24, and the 3 extra pixels give advances
  // of 6, 7, 7, 7.
  struct Case {
    const char* Name;
    const char* Text;
    int CharExtra;
    TWLBiDiMode StyleBiDi;
    TWLStyleTextOptions Options;
    TWLBrush Brush;
    Lines Expected;
  } cases[] = {
      {"screen: plain output after the leading offset", "abcd", 2, wlbdUnspecified, {}, {clWhite, bsSolid},
       {"text-out 14 20 0 \"abcd\""}},
      {"paper: background first, then advances with the extra", "abcd", 2, wlbdUnspecified,
       {wlbdUnspecified, true, false}, {clWhite, bsSolid},
       {"fill-rect 10 20 41 33", "brush.style bsClear", "char-extra 0", "text-out 14 20 0 \"abcd\" dx=8,8,8,8",
        "char-extra 2"}},
      {"paper: justified to the width", "abcd", 0, wlbdUnspecified, {wlbdUnspecified, true, true},
       {clWhite, bsClear}, {"text-out 14 20 0 \"abcd\" dx=6,7,7,7"}},
      {"paper: one character is drawn plainly", "a", 2, wlbdUnspecified, {wlbdUnspecified, true, true},
       {clWhite, bsClear}, {"text-out 14 20 0 \"a\""}},
      {"paper: a reading order draws plainly", "abcd", 2, wlbdUnspecified, {wlbdLeftToRight, true, true},
       {clWhite, bsSolid}, {"text-out 14 20 0 \"abcd\""}},
      {"paper: the style's reading order counts too", "abcd", 2, wlbdRightToLeft, {wlbdUnspecified, true, true},
       {clWhite, bsSolid}, {"text-out 14 20 0 \"abcd\""}},
  };
  for (const Case& c : cases) {
    TWLStyle sheet;
    sheet.TextStyles[0].BiDiMode = c.StyleBiDi;
    TWLFixedCanvas fixed;
    // Set on the inner canvas before it is wrapped, so the log starts with the drawing itself. On
    // paper the extra is part of the advances, 6 + 2 = 8, and has to be 0 during the output, or it
    // would count twice; it is put back afterwards.
    fixed.SetCharExtra(c.CharExtra);
    fixed.SetBrush(c.Brush);
    TWLRecordingCanvas rec(fixed);
    DrawStyleText(sheet, c.Text, rec, 0, 4, 10, 20, 31, 13, 0, nullptr, 1, c.Options);
    EXPECT_EQ(rec.Lines(), c.Expected) << c.Name;
  }
}

TEST_F(StyleDraw, JustificationSpreadsFromTheFirstCharacter) {
  Fixed.SetBrushStyle(bsClear);
  TWLRecordingCanvas rec(Fixed);
  // Natural width 30; 8 more pixels over five characters: 8/5, 7/4, 6/3, 4/2, 2/1.
  DrawStyleText(Sheet, "abcde", rec, 0, 0, 0, 0, 38, 13, 0, nullptr, 1, {wlbdUnspecified, true, true});
  // Each step divides what is left by the characters left, so the remainder goes to the later ones
  // and the sum is exactly 38.
  EXPECT_EQ(rec.Lines()[0], "text-out 0 0 0 \"abcde\" dx=7,7,8,8,8");
  rec.Clear();
  // Narrower than natural: the difference is negative and spreads the same way.
  DrawStyleText(Sheet, "abc", rec, 0, 0, 0, 0, 16, 13, 0, nullptr, 1, {wlbdUnspecified, true, true});
  // Natural width 18, so -2 is spread: -2/3 = 0, -2/2 = -1, -1/1 = -1. Integer division rounds
  // toward zero, which leaves the first advance at 6.
  EXPECT_EQ(rec.Lines()[0], "text-out 0 0 0 \"abc\" dx=6,5,5");
}

TEST_F(StyleDraw, UnicodeRunsAndSurrogatePairs) {
  Style(0).Unicode = true;
  Rec.SetBrushStyle(bsClear);
  // Drops the line logged for the brush, so that the text is at index 0.
  Take();
  // "a", U+1F600 (a pair, one character), "b" as UTF-16LE bytes.
  const std::string text = Utf16ToBytes(u"a\U0001F600b");
  DrawStyleText(Sheet, text, Rec, 0, 0, 0, 0, 21, 13, 0, nullptr, 1, {wlbdUnspecified, true, true});
  // One advance per UTF-16 unit, but the extra is shared by characters: 21 - 18 = 3 over three of
  // them. The second half of the pair gets 0, or the pair would be counted twice.
  EXPECT_EQ(Take()[0], "text-out 0 0 0 \"a\U0001F600b\" dx=7,7,0,7");
}

TEST_F(StyleDraw, SpecialCharacterMarks) {
  // A solid brush, to show that the marks are drawn with a clear one, which leaves the text
  // beneath them visible, and that the old brush comes back afterwards.
  Fixed.SetBrush(TWLBrush{clYellow, bsSolid});
  TWLRecordingCanvas rec(Fixed);
  DrawStyleText(Sheet, "a b\xA0", rec, 0, 0, 10, 0, 24, 13, wltsSpecialCharacters, nullptr, 1);
  // A space gets a middle dot and a non-breaking space a degree sign, each at the start of its
  // character: 10 + 6 = 16 and 10 + 3 * 6 = 28.
  EXPECT_EQ(rec.Lines(), (Lines{"text-out 10 0 0 \"a b\u00A0\"", "brush.style bsClear", "text-out 16 0 0 \"\u00B7\"",
                                "text-out 28 0 0 \"\u00B0\"", "brush 0x0000FFFF bsSolid"}));
  rec.Clear();
  // Unicode runs take the surface's placement of the glyphs.
  Style(1).Unicode = true;
  DrawStyleText(Sheet, Utf16ToBytes(u" x"), rec, 1, 2, 10, 0, 24, 13, wltsSpecialCharacters, nullptr, 1);
  // Index 2 follows the text and the cleared brush. The space is the first character, so its mark
  // is at 10 + 2 for the leading space.
  EXPECT_EQ(rec.Lines()[2], "text-out 12 0 0 \"\u00B7\"");
}

TEST_F(StyleDraw, SpecialCharacterMarksFollowTheCodePage) {
  // Bytes have to be split into characters by the code page before spaces are looked for. In the
  // Shift-JIS case two bytes make one character of width 6, so the real space is marked at 6 and
  // not at 12.
  struct Case {
    const char* Name;
    uint8_t Charset;
    std::string Text;
    Lines Marks;
  } cases[] = {
      // Shift-JIS: U+3042 is 0x82 0xA0; its trail byte is no non-breaking space.
      {"a trail byte of 160", 128, "\x82\xA0 ", {"text-out 6 0 0 \"\u00B7\""}},
      // Code page 437: 160 is a letter, 255 the non-breaking space.
      {"an OEM letter numbered 160", 255, "\xA0\xFF", {"text-out 6 0 0 \"\u00B0\""}},
      {"a symbol font's space", 2, "a b", {"text-out 6 0 0 \"\u00B7\""}},
  };
  for (const Case& c : cases) {
    TWLStyle sheet;
    sheet.TextStyles[0].Charset = c.Charset;
    TWLFixedCanvas fixed;
    // ApplyStyle isn't called here, so the charset must be set on the canvas as well as in the
    // style.
    fixed.SetFontCharset(c.Charset);
    fixed.SetBrushStyle(bsClear);
    TWLRecordingCanvas rec(fixed);
    DrawStyleText(sheet, c.Text, rec, 0, 0, 0, 0, 24, 13, wltsSpecialCharacters, nullptr, 1);
    // Keeps just the marks, since the text output and the brush changes aren't under test.
    Lines marks;
    for (const std::string& l : rec.Lines())
      if (l.find("\u00B7") != std::string::npos || l.find("\u00B0") != std::string::npos) marks.push_back(l);
    EXPECT_EQ(marks, c.Marks) << c.Name;
  }
}

TEST_F(StyleDraw, ValuesFromFilesNeverOverflow) {
  // Sizes, spacing, widths, offsets and indents at the integer limits (run under the sanitizers).
  Style(0).Size = INT32_MIN;
  Style(0).CharSpacing = INT32_MAX;
  Style(1).Size = INT32_MAX;
  Style(1).CharScale = INT32_MAX;
  // Nothing is compared in this loop; a failure would be a crash or a sanitizer report. INT32_MIN
  // is among the values because its negation doesn't fit in 32 bits.
  for (int style : {0, 1}) {
    ApplyStyle(Sheet, Rec, style, wlbdUnspecified, false);
    Sheet.TextStyles.PixelsPerInch = 120;
    ApplyStyle(Sheet, Rec, style, wlbdUnspecified, true);
    // Start, leading space and width are all near the maximum, so almost any sum of two of them
    // would overflow.
    DrawStyleText(Sheet, "ab cd", Rec, style, INT32_MAX, INT32_MAX - 3, INT32_MAX, INT32_MAX, INT32_MAX,
                  wltsSpecialCharacters, nullptr, 1, {wlbdUnspecified, true, true});
    DrawStyleText(Sheet, "ab cd", Rec, style, 0, INT32_MIN, 0, INT32_MIN, 13, 0, nullptr, 1,
                  {wlbdUnspecified, true, false});
  }
  TWLBorder b;
  b.Color = clBlack;
  b.Width = b.InternalWidth = INT32_MAX;
  b.BorderOffsets = TWLRect{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
  for (TWLBorderStyle style : {wlbSingle, wlbDouble, wlbTriple, wlbThickInside, wlbThickOutside}) {
    b.Style = style;
    // Even the width of this rectangle doesn't fit in 32 bits, before any offset or line width is
    // added.
    DrawBorder(b, Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), Rec, wlcmColor);
  }
  Sheet.ParaStyles[0].Background.Color = clRed;
  Sheet.ParaStyles[0].Background.BorderOffsets = b.BorderOffsets;
  Rec.Clear();
  DrawParaBack(Sheet, Rec, 0, Rect(0, 0, INT32_MAX, INT32_MAX), -1, nullptr, wlcmColor);
  // 0 - 2147483647 still fits, while 2147483647 + 2147483647 has to stop at the maximum. Index 0
  // is the brush.
  EXPECT_EQ(Take()[1], "fill-rect -2147483647 -2147483647 2147483647 2147483647");
}

TEST_F(StyleDraw, UnderlineAndOverline) {
  Rec.SetFontStyle(fsUnderline);
  Rec.SetFontColor(clRed);
  // The clear brush matters: the underline is filled with a solid brush in the font's colour, and
  // the log must show this one being put back.
  Rec.SetBrush(TWLBrush{clWhite, bsClear});
  Take();
  DrawStyleText(Sheet, "ab", Rec, 0, 0, 10, 20, 12, 13, 0, nullptr, 1);
  // Baseline 30; the underscore's top 1 below it, 1 thick, one pixel past the run.
  EXPECT_EQ(Take(), (Lines{"text-out 10 20 0 \"ab\"", "brush 0x000000FF bsSolid", "fill-rect 10 31 23 32",
                           "brush 0x00FFFFFF bsClear"}));
  // An empty run gets no line at all, not even the one pixel that underlines extend past the run.
  DrawStyleText(Sheet, "", Rec, 0, 0, 10, 20, 0, 13, 0, nullptr, 1);
  EXPECT_EQ(Take(), (Lines{"text-out 10 20 0 \"\""}));

  Rec.SetFontStyle(0);
  Style(0).StyleEx = wlfsOverline;
  Fixed.FailOutlineMetrics = true;
  Take();
  DrawStyleText(Sheet, "ab", Rec, 0, 0, 10, 20, 12, 13, 0, nullptr, 1);
  // The overline lies at the top of the run, y 20, and ends at 10 + 12 = 22 without the extra
  // pixel. The outline metrics fail here, and the line is still 1 pixel thick.
  EXPECT_EQ(Take()[2], "fill-rect 10 20 22 21");
}

// ---------------------------------------------------------------- borders and backgrounds

TEST_F(StyleDraw, BorderGeometry) {
  // Each outline goes around Rect(10, 10, 50, 30) or outside it. The next one is further out by
  // line width plus internal width: 1 + 1 = 2 gives 8 for the double border, 3 + 1 = 4 gives 6 for
  // the wide one, and the triple border with 1 + 2 = 3 goes to 7 and then 4. The thick lines shift
  // by one more on two sides, to keep the free space next to the 2-pixel pen.
  struct Case {
    const char* Name;
    TWLBorderStyle Style;
    int Width, Internal;
    Lines Expected;
  } cases[] = {
      {"none", wlbNone, 1, 1, {}},
      {"single", wlbSingle, 1, 1,
       {"pen 0x00000000 1 psSolid pmCopy", "move-to 10 10", "line-to 50 10", "line-to 50 30", "line-to 10 30",
        "line-to 10 10"}},
      {"double: two lines two pixels apart", wlbDouble, 1, 1,
       {"pen 0x00000000 1 psSolid pmCopy", "move-to 10 10", "line-to 50 10", "line-to 50 30", "line-to 10 30",
        "line-to 10 10", "pen 0x00000000 1 psSolid pmCopy", "move-to 8 8", "line-to 52 8", "line-to 52 32",
        "line-to 8 32", "line-to 8 8"}},
      {"triple", wlbTriple, 1, 2,
       {"pen 0x00000000 1 psSolid pmCopy", "move-to 10 10", "line-to 50 10", "line-to 50 30", "line-to 10 30",
        "line-to 10 10", "pen 0x00000000 1 psSolid pmCopy", "move-to 7 7", "line-to 53 7", "line-to 53 33",
        "line-to 7 33", "line-to 7 7", "pen 0x00000000 1 psSolid pmCopy", "move-to 4 4", "line-to 56 4",
        "line-to 56 36", "line-to 4 36", "line-to 4 4"}},
      {"thick inside: one more at top and left", wlbThickInside, 1, 1,
       {"pen 0x00000000 2 psSolid pmCopy", "move-to 10 10", "line-to 50 10", "line-to 50 30", "line-to 10 30",
        "line-to 10 10", "pen 0x00000000 1 psSolid pmCopy", "move-to 7 7", "line-to 52 7", "line-to 52 32",
        "line-to 7 32", "line-to 7 7"}},
      {"thick outside: one more at bottom and right", wlbThickOutside, 1, 1,
       {"pen 0x00000000 1 psSolid pmCopy", "move-to 10 10", "line-to 50 10", "line-to 50 30", "line-to 10 30",
        "line-to 10 10", "pen 0x00000000 2 psSolid pmCopy", "move-to 8 8", "line-to 53 8", "line-to 53 33",
        "line-to 8 33", "line-to 8 8"}},
      {"wide double lines keep their gap", wlbDouble, 3, 1,
       {"pen 0x00000000 3 psSolid pmCopy", "move-to 10 10", "line-to 50 10", "line-to 50 30", "line-to 10 30",
        "line-to 10 10", "pen 0x00000000 3 psSolid pmCopy", "move-to 6 6", "line-to 54 6", "line-to 54 34",
        "line-to 6 34", "line-to 6 6"}},
  };
  for (const Case& c : cases) {
    TWLBorder b;
    b.Style = c.Style;
    b.Width = c.Width;
    b.InternalWidth = c.Internal;
    b.Color = clBlack;
    TWLFixedCanvas fixed;
    TWLRecordingCanvas rec(fixed);
    DrawBorder(b, Rect(10, 10, 50, 30), rec, wlcmColor);
    EXPECT_EQ(rec.Lines(), c.Expected) << c.Name;
  }
}

TEST_F(StyleDraw, BorderSidesOffsetsModesAndScaling) {
  TWLBorder b;
  b.Style = wlbSingle;
  b.Color = clRed;
  b.VisibleBorders.Left = false;
  b.VisibleBorders.Right = false;
  b.BorderOffsets = TWLRect{1, 2, 3, 4};
  DrawBorder(b, Rect(10, 10, 50, 30), Rec, wlcmColor);
  // The offsets push the sides outward: 10 - 1, 10 - 2, 50 + 3 and 30 + 4. A hidden side becomes a
  // move-to, so the bottom line still starts at the right corner.
  EXPECT_EQ(Take(), (Lines{"pen 0x000000FF 1 psSolid pmCopy", "move-to 9 8", "line-to 53 8", "move-to 53 34",
                           "line-to 9 34"}));

  struct { TWLColorMode Mode; const char* Pen; } modes[] = {
      {wlcmPrinterColor, "pen 0x000000FF 1 psSolid pmCopy"}, {wlcmGrayScale, "pen 0x004C4C4C 1 psSolid pmCopy"},
      {wlcmBlackAndWhite, "pen 0x00000000 1 psSolid pmCopy"}, {wlcmBlackOnWhite, "pen 0x00000000 1 psSolid pmCopy"}};
  for (const auto& m : modes) {
    DrawBorder(b, Rect(10, 10, 50, 30), Rec, m.Mode);
    EXPECT_EQ(Take()[0], m.Pen) << m.Mode;
  }
  // Plain red passed the printer mode unchanged above; a system colour has to become a fixed one,
  // here black.
  b.Color = clWindowText;
  DrawBorder(b, Rect(10, 10, 50, 30), Rec, wlcmPrinterColor);
  EXPECT_EQ(Take()[0], "pen 0x00000000 1 psSolid pmCopy");

  // A 192-ppi printer doubles widths and offsets.
  TWLScaleRecord scale;
  scale.TargetPPIX = scale.TargetPPIY = 192;
  b.Style = wlbDouble;
  b.Color = clBlack;
  // The default shows all four sides again. That makes six log lines for each of the two outlines,
  // twelve in total.
  b.VisibleBorders = TWLBooleanRect{};
  DrawBorder(b, Rect(100, 100, 500, 300), Rec, wlcmColor, scale);
  Lines l = Take();
  ASSERT_EQ(l.size(), 12u);
  EXPECT_EQ(l[0], "pen 0x00000000 2 psSolid pmCopy");
  // The offsets 1, 2, 3, 4 set above still apply and are doubled to 2, 4, 6, 8: 100 - 2 = 98 and
  // 100 - 4 = 96.
  EXPECT_EQ(l[1], "move-to 98 96");
  EXPECT_EQ(l[2], "line-to 506 96");
  EXPECT_EQ(l[7], "move-to 94 92");  // 2 free pixels between two 2-pixel lines
}

TEST_F(StyleDraw, ParagraphBackground) {
  TParaInfo& p = Sheet.ParaStyles[0];
  // The paragraph style has no background colour yet, so not even a brush is set.
  DrawParaBack(Sheet, Rec, 0, Rect(10, 10, 50, 30), -1, nullptr, wlcmColor);
  EXPECT_EQ(Take(), Lines{});

  p.Background.Color = clRed;
  p.Background.BorderOffsets = TWLRect{1, 2, 3, 4};
  DrawParaBack(Sheet, Rec, 0, Rect(10, 10, 50, 30), -1, nullptr, wlcmColor);
  // The offsets widen the area as they do for borders, but right and bottom are one more, 50 + 3 +
  // 1 = 54 and 30 + 4 + 1 = 35, because a filled rectangle leaves out its right and bottom edges.
  EXPECT_EQ(Take(), (Lines{"brush 0x000000FF bsSolid", "fill-rect 9 8 54 35"}));
  DrawParaBack(Sheet, Rec, 0, Rect(10, 10, 50, 30), -1, nullptr, wlcmGrayScale);
  EXPECT_EQ(Take()[0], "brush 0x004C4C4C bsSolid");
  DrawParaBack(Sheet, Rec, 0, Rect(10, 10, 50, 30), -1, nullptr, wlcmBlackAndWhite);
  DrawParaBack(Sheet, Rec, 0, Rect(10, 10, 50, 30), -1, nullptr, wlcmBlackOnWhite);
  // Both two-colour modes leave the background out altogether, so neither call logs anything.
  EXPECT_EQ(Take(), Lines{});

  // Start at -1, a value that neither expected number has, so a handler that isn't called is
  // noticed.
  int seenPara = -1, seenItem = -1;
  Sheet.OnDrawParaBack = [&](TWLStyle&, TWLCanvas&, int ParaNo, const TRect&, int ItemNo, TCustomWLData*,
                             bool& DoDefault) {
    seenPara = ParaNo;
    seenItem = ItemNo;
    DoDefault = false;
  };
  DrawParaBack(Sheet, Rec, 0, Rect(10, 10, 50, 30), 7, nullptr, wlcmColor);
  EXPECT_EQ(seenPara, 0);
  EXPECT_EQ(seenItem, 7);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(StyleDraw, CheckpointAndPageBreakMarks) {
  DrawCheckpoint(Sheet, Rec, 30, 40, 3, 5, false, 100);
  // The circle has radius 2 around 30, 40. The dotted line starts at the offset 5 and is 100 long,
  // so it ends at 105.
  EXPECT_EQ(Take(), (Lines{"pen 0x00008000 1 psSolid pmCopy", "brush 0x00008000 bsSolid", "ellipse 28 38 32 42",
                           "pen 0x00008000 1 psDot pmCopy", "move-to 5 40", "line-to 105 40"}));
  DrawCheckpoint(Sheet, Rec, 30, 40, -1, 0, true, 100);
  // With -1 and true there is no circle, hence no brush either, and both pens are a brighter
  // green.
  EXPECT_EQ(Take(), (Lines{"pen 0x0000FF00 1 psSolid pmCopy", "pen 0x0000FF00 1 psDot pmCopy", "move-to 0 40",
                           "line-to 100 40"}));

  DrawPageBreak(Sheet, Rec, 50, 0, false, 200);
  // The triangle at the right end is 8 wide and reaches 4 above and below the line, so the line
  // stops at 200 - 8 = 192.
  EXPECT_EQ(Take(), (Lines{"pen 0xFF000010 1 psSolid pmCopy", "move-to 0 50", "line-to 192 50",
                           "brush 0xFF000005 bsSolid", "polygon 192,50 200,46 200,54"}));
  DrawPageBreak(Sheet, Rec, 50, 0, true, 200);
  // A soft page break differs from a hard one in the pen colour.
  EXPECT_EQ(Take()[0], "pen 0xFF00000F 1 psSolid pmCopy");

  Sheet.OnDrawCheckpoint = [](TWLStyle&, TWLCanvas&, int, int, int, int, bool, bool& DoDefault) { DoDefault = false; };
  // Suppresses hard breaks and leaves soft ones to the default. The call below passes false, so
  // nothing is drawn.
  Sheet.OnDrawPageBreak = [](TWLStyle&, TWLCanvas&, int, int, bool Soft, bool& DoDefault) { DoDefault = Soft; };
  DrawCheckpoint(Sheet, Rec, 30, 40, 3, 5, false, 100);
  DrawPageBreak(Sheet, Rec, 50, 0, false, 200);
  EXPECT_EQ(Take(), Lines{});
}

}  // namespace
