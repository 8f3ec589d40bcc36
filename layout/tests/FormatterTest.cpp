// Layout of small documents on the T96 surface, checked against dumps worked out by hand.
// A 10-point font there is 13 pixels high (ascent 10, descent 3), every character advances
// 6 pixels; the viewer's margins are 5, so a client width W gives lines of W - 10 pixels.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "layout/tests/LayoutTestSupport.h"
#include "layout/WLLayoutDump.h"
#include "platform/fixed/WLFixedCanvas.h"

namespace {

struct DumpCase {
  const char* Name;
  int ClientWidth;
  std::function<void(TWLStyle&, TWLLayoutDumpData&)> Build;
  const char* Expected;
};

const DumpCase kCases[] = {
    {"EmptyDocument", 100, [](TWLStyle&, TWLLayoutDumpData&) {}, "DocumentWidth 90 DocumentHeight 10\n"},
    {"EmptyTextItemHasSpaceHeight", 100, [](TWLStyle&, TWLLayoutDumpData& d) { d.AppendText("", 0, 0); },
     "0 1 0 5 5 0 13 0 1 0\n"
     "DocumentWidth 90 DocumentHeight 23\n"},
    {"SingleLine", 100, [](TWLStyle&, TWLLayoutDumpData& d) { d.AppendText("hello world", 0, 0); },
     "0 1 11 5 5 66 13 0 1 0\n"
     "DocumentWidth 90 DocumentHeight 23\n"},
    {"WrapHidesSpace", 60, [](TWLStyle&, TWLLayoutDumpData& d) { d.AppendText("hello world", 0, 0); },
     "0 1 5 5 5 30 13 0 1 0\n"
     "0 7 5 5 18 30 13 0 1 0\n"
     "DocumentWidth 50 DocumentHeight 36\n"},
    // Only one space is consumed at the wrap; the other stays at the end of the upper line.
    {"TwoSpacesAtWrap", 60, [](TWLStyle&, TWLLayoutDumpData& d) { d.AppendText("hello  world", 0, 0); },
     "0 1 6 5 5 36 13 0 1 0\n"
     "0 8 5 5 18 30 13 0 1 0\n"
     "DocumentWidth 50 DocumentHeight 36\n"},
    {"LongWordIsCut", 40, [](TWLStyle&, TWLLayoutDumpData& d) { d.AppendText("abcdefghijkl", 0, 0); },
     "0 1 5 5 5 30 13 0 1 0\n"
     "0 6 5 5 18 30 13 0 1 0\n"
     "0 11 2 5 31 12 13 0 1 0\n"
     "DocumentWidth 30 DocumentHeight 49\n"},
    {"WordMovesDownWhole", 50,
     [](TWLStyle&, TWLLayoutDumpData& d) {
       d.AppendText("aaa", 0, 0);
       d.AppendText("bbbbbb", 1, -1);
     },
     "0 1 3 5 5 18 13 0 1 0\n"
     "1 1 6 5 18 36 13 0 1 0\n"
     "DocumentWidth 40 DocumentHeight 36\n"},
    {"Justified", 60,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddPara(s).Alignment = wlaJustify;
       d.AppendText("aa bb cc dd", 0, 2);
     },
     "0 1 2 5 5 12 13 0 1 0\n"
     "0 3 3 17 5 19 13 0 0 1\n"
     "0 6 3 36 5 19 13 0 0 1\n"
     "0 10 2 5 18 12 13 0 1 0\n"
     "DocumentWidth 50 DocumentHeight 36\n"},
    {"RightAndCentred", 100,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddPara(s).Alignment = wlaRight;
       d.AppendText("abc", 0, 2);
       d.AppendText("abcd", 0, 1);
     },
     "0 1 3 77 5 18 13 0 1 0\n"
     "1 1 4 38 18 24 13 0 1 0\n"
     "DocumentWidth 90 DocumentHeight 36\n"},
    {"SpaceAfterAndBeforeAdd", 100,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddPara(s).SpaceAfter = 7;
       AddPara(s).SpaceBefore = 4;
       d.AppendText("a", 0, 2);
       d.AppendText("b", 0, 3);
     },
     "0 1 1 5 5 6 13 0 1 0\n"
     "1 1 1 5 29 6 13 0 1 0\n"
     "DocumentWidth 90 DocumentHeight 47\n"},
    {"BreakItem", 100,
     [](TWLStyle&, TWLLayoutDumpData& d) {
       d.AppendText("a", 0, 0);
       d.AddBreak(1, 0, clNone);
       d.AppendText("b", 0, 0);
     },
     "0 1 1 5 5 6 13 0 1 0\n"
     "1 0 0 5 18 90 11 0 1 0\n"
     "2 1 1 5 29 6 13 0 1 0\n"
     "DocumentWidth 90 DocumentHeight 47\n"},
    {"BreakIgnoresIndents", 100,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       TParaInfo& p = AddPara(s);
       p.LeftIndent = 20;
       p.RightIndent = 10;
       d.AddBreak(1, 0, clNone);
       d.GetItem(0)->ParaNo = 2;
     },
     "0 0 0 5 5 90 11 0 1 0\n"
     "DocumentWidth 90 DocumentHeight 21\n"},
    {"NoWrapWidensDocument", 40,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddPara(s).Options = wlpaoNoWrap;
       d.AppendText("hello world", 0, 2);
     },
     "0 1 11 5 5 66 13 0 1 0\n"
     "DocumentWidth 66 DocumentHeight 23\n"},
    {"IndentsAndLineBreak", 100,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       TParaInfo& p = AddPara(s);
       p.LeftIndent = 6;
       p.FirstIndent = 12;
       p.SpaceBefore = 4;
       d.AppendText("a", 0, 2);
       d.AppendText("b", 0, -1);
       d.GetItem(1)->SetLineBreak(true);
     },
     "0 1 1 23 9 6 13 0 1 0\n"
     "1 1 1 11 22 6 13 0 1 0\n"
     "DocumentWidth 90 DocumentHeight 40\n"},
    {"RaisedTextPushesLineDown", 100,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddTextStyle(s).VShift = 50;
       d.AppendText("a", 0, 0);
       d.AppendText("b", 6, -1);
     },
     "0 1 1 5 12 6 13 0 1 0\n"
     "1 1 1 11 5 6 13 0 0 0\n"
     "DocumentWidth 90 DocumentHeight 30\n"},
    {"DefaultTab", 200,
     [](TWLStyle&, TWLLayoutDumpData& d) {
       d.AppendText("a", 0, 0);
       d.AddTab(0, -1);
       d.AppendText("b", 0, -1);
     },
     "0 1 1 5 5 6 13 0 1 0\n"
     "1 0 0 11 5 42 13 0 0 0\n"
     "2 1 1 53 5 6 13 0 0 0\n"
     "DocumentWidth 190 DocumentHeight 23\n"},
    {"RightTab", 200,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddPara(s).Tabs.Add(100, wltaRight);
       d.AppendText("a", 0, 2);
       d.AddTab(0, -1);
       d.AppendText("bc", 0, -1);
     },
     "0 1 1 5 5 6 13 0 1 0\n"
     "1 0 0 11 5 82 13 0 0 0\n"
     "2 1 2 93 5 12 13 0 0 0\n"
     "DocumentWidth 190 DocumentHeight 23\n"},
    // The algorithm lets a right tab with nothing after it reach its stop.
    {"RightTabAtLineEnd", 200,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddPara(s).Tabs.Add(100, wltaRight);
       d.AppendText("a", 0, 2);
       d.AddTab(0, -1);
     },
     "0 1 1 5 5 6 13 0 1 0\n"
     "1 0 0 11 5 94 13 0 0 0\n"
     "DocumentWidth 190 DocumentHeight 23\n"},
    {"RightTabInsideLine", 100,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddPara(s).Tabs.Add(88, wltaRight);
       d.AppendText("a", 0, 2);
       d.AddTab(0, -1);
       d.AppendText("bc", 0, -1);
     },
     "0 1 1 5 5 6 13 0 1 0\n"
     "1 0 0 11 5 70 13 0 0 0\n"
     "2 1 2 81 5 12 13 0 0 0\n"
     "DocumentWidth 90 DocumentHeight 23\n"},
    // A stop beyond the line's right edge does not fit: the tab wraps, and its position is
    // limited to the edge when the pending tab is finished.
    {"RightTabBeyondLineIsLimited", 100,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddPara(s).Tabs.Add(95, wltaRight);
       d.AppendText("a", 0, 2);
       d.AddTab(0, -1);
       d.AppendText("bc", 0, -1);
     },
     "0 1 1 5 5 6 13 0 1 0\n"
     "1 0 0 5 18 78 13 0 1 0\n"
     "2 1 2 83 18 12 13 0 0 0\n"
     "DocumentWidth 90 DocumentHeight 36\n"},
    {"CentredTab", 200,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddPara(s).Tabs.Add(100, wltaCenter);
       d.AppendText("a", 0, 2);
       d.AddTab(0, -1);
       d.AppendText("bcde", 0, -1);
     },
     "0 1 1 5 5 6 13 0 1 0\n"
     "1 0 0 11 5 82 13 0 0 0\n"
     "2 1 4 93 5 24 13 0 0 0\n"
     "DocumentWidth 190 DocumentHeight 23\n"},
    // A stop exactly at the line's right edge (90) still fits on the line.
    {"LeftTabStopAtTheRightEdge", 100,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddPara(s).Tabs.Add(90, wltaLeft);
       d.AppendText("a", 0, 2);
       d.AddTab(0, -1);
     },
     "0 1 1 5 5 6 13 0 1 0\n"
     "1 0 0 11 5 84 13 0 0 0\n"
     "DocumentWidth 90 DocumentHeight 23\n"},
    {"RightTabStopAtTheRightEdge", 100,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddPara(s).Tabs.Add(90, wltaRight);
       d.AppendText("a", 0, 2);
       d.AddTab(0, -1);
       d.AppendText("bc", 0, -1);
     },
     "0 1 1 5 5 6 13 0 1 0\n"
     "1 0 0 11 5 72 13 0 0 0\n"
     "2 1 2 83 5 12 13 0 0 0\n"
     "DocumentWidth 90 DocumentHeight 23\n"},
    // The text after a right or centred tab is wider than the room before the stop.
    {"RightTabTextTooWide", 200,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddPara(s).Tabs.Add(40, wltaRight);
       d.AppendText("a", 0, 2);
       d.AddTab(0, -1);
       d.AppendText("bcdefgh", 0, -1);
     },
     "0 1 1 5 5 6 13 0 1 0\n"
     "1 0 0 11 5 0 13 0 0 0\n"
     "2 1 7 11 5 42 13 0 0 0\n"
     "DocumentWidth 190 DocumentHeight 23\n"},
    {"CentredTabTextTooWide", 200,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddPara(s).Tabs.Add(40, wltaCenter);
       d.AppendText("a", 0, 2);
       d.AddTab(0, -1);
       d.AppendText("bcdefghijklmn", 0, -1);
     },
     "0 1 1 5 5 6 13 0 1 0\n"
     "1 0 0 11 5 0 13 0 0 0\n"
     "2 1 13 11 5 78 13 0 0 0\n"
     "DocumentWidth 190 DocumentHeight 23\n"},
    // Only a space remains of the item when the line wraps.
    {"WrapAtTheItemsLastSpace", 60,
     [](TWLStyle&, TWLLayoutDumpData& d) {
       d.AppendText("abcdefgh ", 0, 0);
       d.AppendText("ij", 1, -1);
     },
     "0 1 8 5 5 48 13 0 1 0\n"
     "1 1 2 5 18 12 13 0 1 0\n"
     "DocumentWidth 50 DocumentHeight 36\n"},
    // The last line of a justified paragraph keeps its words where they are, however many.
    {"JustifiedLastLineWithSeveralWords", 60,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddPara(s).Alignment = wlaJustify;
       d.AppendText("aaaa bbbb c d", 0, 2);
     },
     "0 1 4 5 5 24 13 0 1 0\n"
     "0 6 4 5 18 24 13 0 1 0\n"
     "0 10 2 29 18 12 13 0 0 0\n"
     "0 12 2 41 18 12 13 0 0 0\n"
     "DocumentWidth 50 DocumentHeight 36\n"},
    // An item wider than the text width (MaxTextWidth 30) makes an overfull line: centring does
    // not move it left of its edge (the document is as wide as the item, for scrolling).
    {"CentredOverfullLine", 40,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddPara(s).Alignment = wlaCenter;
       d.MaxTextWidth = 30;
       d.AddPicture("", std::make_unique<TTestPicture>(50, 10), 2, wlvaBaseline);
     },
     "0 0 0 5 5 52 12 0 1 0\n"
     "DocumentWidth 52 DocumentHeight 22\n"},
    // A piece that is a single trailing space at a wrap, continuing an item, is removed.
    {"OneCharacterTrailingSpacePiece", 60,
     [](TWLStyle&, TWLLayoutDumpData& d) {
       d.AppendText("abcdefg", 0, 0);
       d.AppendText(" ", 1, -1);
       d.AppendText("hij", 0, -1);
     },
     "0 1 7 5 5 42 13 0 1 0\n"
     "1 1 0 47 5 0 13 0 0 0\n"
     "2 1 3 5 18 18 13 0 1 0\n"
     "DocumentWidth 50 DocumentHeight 36\n"},
    // In a paragraph with a reading order, justification counts as left alignment.
    {"JustifiedBidiParagraphIsLeftAligned", 60,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       TParaInfo& p = AddPara(s);
       p.Alignment = wlaJustify;
       p.BiDiMode = wlbdLeftToRight;
       d.AppendText("aa bb cc dd", 0, 2);
     },
     "0 1 2 5 5 12 13 0 1 0\n"
     "0 3 3 17 5 18 13 0 0 0\n"
     "0 6 3 35 5 18 13 0 0 0\n"
     "0 10 2 5 18 12 13 0 1 0\n"
     "DocumentWidth 50 DocumentHeight 36\n"},
    {"HangingIndentTabGoesToLeftIndent", 200,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       TParaInfo& p = AddPara(s);
       p.LeftIndent = 48;
       p.FirstIndent = -48;
       d.AppendText("1.", 0, 2);
       d.AddTab(0, -1);
       d.AppendText("text", 0, -1);
     },
     "0 1 2 5 5 12 13 0 1 0\n"
     "1 0 0 17 5 36 13 0 0 0\n"
     "2 1 4 53 5 24 13 0 0 0\n"
     "DocumentWidth 190 DocumentHeight 23\n"},
    {"JustifiedWordsAfterTabOnly", 100,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddPara(s).Alignment = wlaJustify;
       d.AppendText("a b", 0, 2);
       d.AddTab(0, -1);
       d.AppendText("cc dd eeeee", 0, -1);
     },
     // Line 1: "a" " b" tab (to 53) "cc" " dd" end at 83 of 95; the lone space before
     // "eeeee" is dropped at the wrap. Only " dd" (after the tab) takes the 12 free pixels.
     "0 1 1 5 5 6 13 0 1 0\n"
     "0 2 2 11 5 12 13 0 0 0\n"
     "1 0 0 23 5 30 13 0 0 0\n"
     "2 1 2 53 5 12 13 0 0 0\n"
     "2 3 3 65 5 30 13 0 0 12\n"
     "2 7 5 5 18 30 13 0 1 0\n"
     "DocumentWidth 90 DocumentHeight 36\n"},
    {"SoftHyphenShowsDashAtWrap", 40,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddTextStyle(s).Unicode = true;
       d.AppendTextW(u"abc\u00ADdef", 6, 0);
     },
     "0 1 4 5 5 24 13 0 1 0\n"
     "0 5 3 5 18 18 13 0 1 0\n"
     "DocumentWidth 30 DocumentHeight 36\n"},
    // With special characters shown the soft hyphen is "¬" and no "-" is added at the wrap, so
    // the fit does not reserve room for one: "abc¬" (24) fits in 28 and the line breaks after it.
    {"ShownSoftHyphenReservesNoDash", 38,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddTextStyle(s).Unicode = true;
       d.Options |= wloShowSpecialCharacters;
       d.AppendTextW(u"abc\u00ADdef", 6, 0);
     },
     "0 1 4 5 5 24 13 0 1 0\n"
     "0 5 3 5 18 18 13 0 1 0\n"
     "DocumentWidth 28 DocumentHeight 36\n"},
    // The hidden soft hyphen is as wide as nothing in a paragraph that never wraps.
    {"NoWrapSoftHyphenIsZeroWidth", 20,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddTextStyle(s).Unicode = true;
       AddPara(s).Options = wlpaoNoWrap;
       d.AppendTextW(u"abc\u00ADdef", 6, 2);
     },
     "0 1 7 5 5 36 13 0 1 0\n"
     "DocumentWidth 36 DocumentHeight 23\n"},
    // "aaaa " wraps at its last space (the next item continues the line), which belongs to no
    // piece; the 2-pixel picture that would still fit goes to the next line rather than being
    // glued to the word.
    {"InlineItemAfterWrapStartsLine", 38,
     [](TWLStyle&, TWLLayoutDumpData& d) {
       d.AppendText("aaaa ", 0, 0);
       d.AddPicture("", std::make_unique<TTestPicture>(0, 10), -1, wlvaBaseline);
     },
     "0 1 4 5 5 24 13 0 1 0\n"
     "1 0 0 5 18 2 12 0 1 0\n"
     "DocumentWidth 28 DocumentHeight 35\n"},
    // A 40-point character (26 wide, 53 high) does not fit in the narrowest line (20, a text
    // item's minimal width); each line takes one whole double-byte character.
    {"DoubleByteCharacterNeverSplit", 20,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       TFontInfo& f = AddTextStyle(s);
       f.Charset = 128;
       f.Size = 40;
       d.AppendText("\x82\xA0\x82\xA2", 6, 0);
     },
     "0 1 2 5 5 26 53 0 1 0\n"
     "0 3 2 5 58 26 53 0 1 0\n"
     "DocumentWidth 20 DocumentHeight 116\n"},
    {"Utf16BreaksAfterHyphen", 50,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddTextStyle(s).Unicode = true;
       d.AppendTextW(u"well-known", 6, 0);
     },
     "0 1 5 5 5 30 13 0 1 0\n"
     "0 6 5 5 18 30 13 0 1 0\n"
     "DocumentWidth 40 DocumentHeight 36\n"},
    {"PictureOnBaseline", 100,
     [](TWLStyle&, TWLLayoutDumpData& d) {
       d.AppendText("a", 0, 0);
       d.AddPicture("", std::make_unique<TTestPicture>(20, 10), -1, wlvaBaseline);
       d.AppendText("b", 0, -1);
     },
     "0 1 1 5 6 6 13 0 1 0\n"
     "1 0 0 11 5 22 12 0 0 0\n"
     "2 1 1 33 6 6 13 0 0 0\n"
     "DocumentWidth 90 DocumentHeight 24\n"},
    {"PictureInTheMiddle", 100,
     [](TWLStyle&, TWLLayoutDumpData& d) {
       d.AppendText("a", 0, 0);
       d.AddPicture("", std::make_unique<TTestPicture>(20, 10), -1, wlvaMiddle);
     },
     "0 1 1 5 5 6 13 0 1 0\n"
     "1 0 0 11 9 22 12 0 0 0\n"
     "DocumentWidth 90 DocumentHeight 26\n"},
    {"PictureThatDoesNotFitWraps", 40,
     [](TWLStyle&, TWLLayoutDumpData& d) {
       d.AppendText("abc", 0, 0);
       d.AddPicture("", std::make_unique<TTestPicture>(20, 10), -1, wlvaBaseline);
     },
     "0 1 3 5 5 18 13 0 1 0\n"
     "1 0 0 5 18 22 12 0 1 0\n"
     "DocumentWidth 30 DocumentHeight 35\n"},
    // A right-to-left paragraph: the Hebrew piece goes left of the Latin one; justification
    // would count as left alignment here, so right alignment is used.
    {"RightToLeftPiecesReordered", 100,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddTextStyle(s).Unicode = true;
       TParaInfo& p = AddPara(s);
       p.BiDiMode = wlbdRightToLeft;
       p.Alignment = wlaRight;
       d.AppendTextW(u"ab ", 6, 2);
       d.AppendTextW(u"\u05D0\u05D1", 6, -1);
     },
     "0 1 3 77 5 18 13 0 1 0\n"
     "1 1 2 65 5 12 13 0 0 0\n"
     "DocumentWidth 90 DocumentHeight 23\n"},
    {"BulletList", 100,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddBulletList(s, /*LeftIndent*/ 24, /*FirstIndent*/ 0, /*MarkerIndent*/ 0);
       AddMarker(d, 0, 0);
       d.AppendText("abc", 0, -1);
     },
     "0 0 0 5 6 24 11 0 1 0\n"
     "1 1 3 29 5 18 13 0 0 0\n"
     "DocumentWidth 90 DocumentHeight 23\n"},
    // Right to left: the marker piece (which reaches to the text) stands at the right, the text
    // to its left; later lines end at the level's indent from the right; nothing leaves the
    // margins.
    {"RightToLeftBulletList", 100,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddBulletList(s, /*LeftIndent*/ 24, /*FirstIndent*/ 0, /*MarkerIndent*/ 0);
       TParaInfo& p = AddPara(s);
       p.BiDiMode = wlbdRightToLeft;
       p.Alignment = wlaRight;
       AddMarker(d, 0, s.ParaStyles.Count() - 1);
       d.AppendText("abc defgh ijklm nopq", 0, -1);
     },
     "0 0 0 71 6 24 11 0 1 0\n"
     "1 1 9 17 5 54 13 0 0 0\n"
     "1 11 10 11 18 60 13 0 1 0\n"
     "DocumentWidth 90 DocumentHeight 36\n"},
    {"RightToLeftBulletListAlignedLeft", 100,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddBulletList(s, 24, 0, 0);
       AddPara(s).BiDiMode = wlbdRightToLeft;
       AddMarker(d, 0, s.ParaStyles.Count() - 1);
       d.AppendText("abc", 0, -1);
     },
     "0 0 0 23 6 24 11 0 1 0\n"
     "1 1 3 5 5 18 13 0 0 0\n"
     "DocumentWidth 90 DocumentHeight 23\n"},
    {"ListLaterLinesAtLevelIndent", 70,
     [](TWLStyle& s, TWLLayoutDumpData& d) {
       AddBulletList(s, 12, 0, 0);
       AddMarker(d, 0, 0);
       d.AppendText("aaa bbbbb", 0, -1);
     },
     // Line 1: marker (to 12) + "aaa" + " bbbbb" does not fit; line 2 starts at the level's
     // LeftIndent.
     "0 0 0 5 6 12 11 0 1 0\n"
     "1 1 3 17 5 18 13 0 0 0\n"
     "1 5 5 17 18 30 13 0 1 0\n"
     "DocumentWidth 60 DocumentHeight 36\n"},
};

class DumpTest : public ::testing::TestWithParam<DumpCase> {};

TEST_P(DumpTest, MatchesHandWorkedLayout) {
  const DumpCase& c = GetParam();
  auto style = std::make_shared<TWLStyle>();
  TWLFixedCanvas canvas;
  TWLLayoutDumpData doc(style, &canvas);
  c.Build(*style, doc);
  EXPECT_EQ(FormatAndDumpLayout(doc, c.ClientWidth), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Layout, DumpTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DumpCase>& info) { return std::string(info.param.Name); });

}  // namespace
