// Keys and typed characters that edit: start document and caret, keys, expected document and
// caret; undo and redo keys, Enter and Tab options, the selection rules and read-only refusal.
#include <gtest/gtest.h>

#include "editing/tests/WLEditTestSupport.h"
#include "engine/WLListNumbering.h"
#include "engine/WLStyleFormat.h"
#include "platform/WLGraphic.h"

namespace {

struct EditorTypingTest : ::testing::Test, TEditTestBase {};

TEST_F(EditorTypingTest, UndoKeysTakeBackOneCharacterEachAndRedoBringsItBack) {
  Load("'ab'", 0, 3);
  Type(u"x");
  Type(u"y");
  ASSERT_EQ(Doc(), "'abxy'");
  Key('Z', ssCtrl);
  EXPECT_EQ(Doc(), "'abx'");
  Key('Z', ssCtrl);
  EXPECT_EQ(Doc(), "'ab'");
  Key('Z', ssCtrl | ssShift);
  EXPECT_EQ(Doc(), "'abx'");
  EXPECT_EQ(Caret(), "0:4");
  // Alt+Backspace and Alt+Shift+Backspace are the same pair.
  Key(VK_BACK, ssAlt);
  EXPECT_EQ(Doc(), "'ab'");
  Key(VK_BACK, ssAlt | ssShift);
  EXPECT_EQ(Doc(), "'abx'");
  // Ctrl+Alt+Z is neither.
  Key('Z', ssCtrl | ssAlt);
  EXPECT_EQ(Doc(), "'abx'");
}

TEST_F(EditorTypingTest, EnterOptions) {
  struct TCase {
    TWLEditorOptions Options;
    TShiftState Shift;
    const char* Doc;
  };
  const TCase cases[] = {
      {wlDefaultEditorOptions, 0, "'ab' |'cd'"},
      {wlDefaultEditorOptions, ssShift, "'ab' /'cd'"},
      {wloDoNotWantReturns, 0, "'abcd'"},
      {wloDoNotWantReturns, ssShift, "'abcd'"},
      {wloDoNotWantShiftReturns, ssShift, "'abcd'"},
      {wloDoNotWantShiftReturns, 0, "'ab' |'cd'"},
  };
  for (const TCase& c : cases) {
    e.EditorOptions = c.Options;
    Load("'abcd'", 0, 3);
    // The widget sends the character only when the key was not used.
    if (!e.KeyDown(VK_RETURN, c.Shift)) e.KeyPress(u"\r");
    EXPECT_EQ(Doc(), c.Doc) << c.Options << " " << c.Shift;
  }
  // A dropped Return beeps as a character.
  e.EditorOptions = wloDoNotWantReturns;
  int beeps = host.Beeps;
  e.KeyPress(u"\r");
  EXPECT_EQ(host.Beeps, beeps + 1);
}

TEST_F(EditorTypingTest, TabTypesATabItemOrSpacesAndCtrlTabPostsOne) {
  Load("'ab'", 0, 2);
  Type(u"\t");
  EXPECT_EQ(Doc(), "'a' [tab] 'b'");
  style->SpacesInTab = 3;
  Load("'ab'", 0, 2);
  Type(u"\t");
  EXPECT_EQ(Doc(), "'a   b'");
  // Without wloWantTabs Tab is not wanted (it moves the focus); Ctrl+Tab still types one.
  e.EditorOptions = wloCtrlJumps;
  EXPECT_FALSE(e.WantsEditorKey(VK_TAB, 0));
  Load("'ab'", 0, 2);
  EXPECT_TRUE(e.KeyDown(VK_TAB, ssCtrl));
  EXPECT_EQ(Doc(), "'ab'");
  host.RunDeferred();
  EXPECT_EQ(Doc(), "'a   b'");
}

TEST_F(EditorTypingTest, TypingReplacesTheSelectionInTwoUndoSteps) {
  Load("'hello'", 0, 2);
  Key(VK_RIGHT, ssShift);
  Key(VK_RIGHT, ssShift);
  ASSERT_EQ(Sel(), "0:2-0:4");
  // The key down of the letter keeps the selection: only the character replaces it.
  Key('X');
  EXPECT_EQ(Sel(), "0:2-0:4");
  e.KeyPress(u"X");
  EXPECT_EQ(Doc(), "'hXlo'");
  EXPECT_EQ(Caret(), "0:3");
  Key('Z', ssCtrl);
  EXPECT_EQ(Doc(), "'hlo'");
  Key('Z', ssCtrl);
  EXPECT_EQ(Doc(), "'hello'");
}

TEST_F(EditorTypingTest, EnterAndTabReplaceTheSelection) {
  Load("'hello'", 0, 2);
  Key(VK_RIGHT, ssShift);
  Key(VK_RIGHT, ssShift);
  Key(VK_RIGHT, ssShift);
  Key(VK_RETURN);
  EXPECT_EQ(Doc(), "'h' |'o'");
  EXPECT_EQ(Caret(), "1:1");
  Load("'hello'", 0, 2);
  Key(VK_END, ssShift);
  Type(u"\t");
  EXPECT_EQ(Doc(), "'h' [tab]");
}

TEST_F(EditorTypingTest, CancelledCharacterKeepsTheSelection) {
  e.OnKeyPress = [](TCustomWordloomEdit&, char16_t& k) {
    if (k == u'q') k = 0;
  };
  Load("'hello'", 0, 1);
  Key(VK_END, ssShift);
  Key('Q');
  e.KeyPress(u"q");
  EXPECT_EQ(Doc(), "'hello'");
  EXPECT_EQ(Sel(), "0:1-0:6");
  // The handler may also change the character.
  e.OnKeyPress = [](TCustomWordloomEdit&, char16_t& k) { k = u'Z'; };
  e.KeyPress(u"q");
  EXPECT_EQ(Doc(), "'Z'");
}

TEST_F(EditorTypingTest, ControlCharactersAndDelAreNotTyped) {
  Load("'ab'", 0, 2);
  for (char16_t c : {u'\x01', u'\x02', u'\x1F', u'\x7F', u'\x1B'}) EXPECT_FALSE(e.KeyPress(std::u16string(1, c)));
  EXPECT_EQ(Doc(), "'ab'");
  Type(u" ~");
  EXPECT_EQ(Doc(), "'a ~b'");
}

TEST_F(EditorTypingTest, BackspaceAndDeleteDeleteOnlyTheSelectionWhenThereIsOne) {
  Load("'hello'", 0, 2);
  Key(VK_RIGHT, ssShift);
  Key(VK_BACK);
  EXPECT_EQ(Doc(), "'hllo'");
  EXPECT_EQ(Caret(), "0:2");
  Key(VK_BACK);
  EXPECT_EQ(Doc(), "'llo'");
  Key(VK_END, ssShift);
  Key(VK_DELETE);
  EXPECT_EQ(Doc(), "''");
  Load("'ab cd'", 0, 6);
  Key(VK_BACK, ssCtrl);
  EXPECT_EQ(Doc(), "'ab '");
  Load("'abc'", 0, 2);
  Key(VK_DELETE);
  EXPECT_EQ(Doc(), "'ac'");
}

TEST_F(EditorTypingTest, CutAndPasteKeysOnlyRequest) {
  int cuts = 0, pastes = 0;
  e.OnCutRequest = [&](TCustomWordloomEdit&) { ++cuts; };
  e.OnPasteRequest = [&](TCustomWordloomEdit&) { ++pastes; };
  Load("'hello'", 0, 1);
  Key(VK_RIGHT, ssShift);
  Key(VK_DELETE, ssShift);
  Key('X', ssCtrl);
  Key('V', ssCtrl);
  Key(VK_INSERT, ssShift);
  EXPECT_EQ(cuts, 2);
  EXPECT_EQ(pastes, 2);
  EXPECT_EQ(Doc(), "'hello'");
  EXPECT_EQ(Sel(), "0:1-0:2");
}

TEST_F(EditorTypingTest, ReadOnlyRefusesWithABeepAndKeepsCaretKeys) {
  Load("'ab'", 0, 2);
  e.SetReadOnly(true);
  int beeps = host.Beeps;
  Type(u"x");
  Key(VK_BACK);
  Key(VK_RETURN);
  EXPECT_EQ(Doc(), "'ab'");
  EXPECT_FALSE(e.GetModified());
  EXPECT_EQ(host.Beeps, beeps + 3);
  Key(VK_RIGHT);
  EXPECT_EQ(Caret(), "0:3");
}

TEST_F(EditorTypingTest, AChangeEndsTheCtrlHyperlinkModeAndSetsModified) {
  Load("'ab'", 0, 2);
  int changes = 0;
  e.OnChange = [&](TCustomWordloomEdit&) { ++changes; };
  Key(VK_CONTROL, ssCtrl);
  ASSERT_TRUE(e.HyperlinkMode());
  Type(u"x");
  EXPECT_FALSE(e.HyperlinkMode());
  EXPECT_TRUE(e.GetModified());
  EXPECT_EQ(changes, 1);
}

TEST_F(EditorTypingTest, CharactersAnEightBitStyleCannotHoldGoToAUnicodeStyle) {
  Load("'ab'", 0, 3);
  Type(u"\u0416");
  EXPECT_EQ(Doc().substr(0, 5), "'ab' ");
  EXPECT_NE(Doc().find("u'\xD0\x96'"), std::string::npos) << Doc();
  int styleNo = d().GetItem(1)->StyleNo;
  EXPECT_TRUE(style->TextStyles[styleNo].Unicode);
}

// The switch to a Unicode style is part of the edit: the document is modified and OnChange is
// raised, whether the character goes into an empty paragraph or after 8-bit text.
TEST_F(EditorTypingTest, TypingIntoAUnicodeStyleSetsModifiedAndRaisesOnChange) {
  for (const char* start : {"''", "'ab'"}) {
    SCOPED_TRACE(start);
    Load(start, 0, start[1] == '\'' ? 0 : 3);
    e.SetModified(false);
    int changes = 0;
    e.OnChange = [&](TCustomWordloomEdit&) { ++changes; };
    Type(u"\u65E5");
    EXPECT_NE(Doc().find("u'\xE6\x97\xA5'"), std::string::npos) << Doc();
    EXPECT_TRUE(e.GetModified());
    EXPECT_EQ(changes, 1);
  }
}

TEST_F(EditorTypingTest, BoldTogglesThroughFindOrAddStylesAndUndoes) {
  Load("'hello'", 0, 1);
  int styles = style->TextStyles.Count();
  Key(VK_RIGHT, ssShift);
  Key(VK_RIGHT, ssShift);
  e.ToggleFontStyle(fsBold);
  ASSERT_EQ(style->TextStyles.Count(), styles + 1);
  EXPECT_EQ(Doc(), "<" + std::to_string(styles) + ",0>'he' 'llo'");
  EXPECT_TRUE(style->TextStyles[styles].Style & fsBold);
  // Again: the caret's style is bold now, so it comes off, back to the existing style 0.
  e.ToggleFontStyle(fsBold);
  EXPECT_EQ(Doc(), "'hello'");
  EXPECT_EQ(style->TextStyles.Count(), styles + 1);
  Key('Z', ssCtrl);
  Key('Z', ssCtrl);
  EXPECT_EQ(Doc(), "'hello'");
  Key('Z', ssCtrl | ssShift);
  EXPECT_EQ(Doc(), "<" + std::to_string(styles) + ",0>'he' 'llo'");
}

TEST_F(EditorTypingTest, AlignmentGoesToTheCaretParagraph) {
  Load("'ab' |'cd'", 1, 2);
  // The default sheet's paragraph style 1 is centred: it is found, not added again.
  ASSERT_EQ(style->ParaStyles[1].Alignment, wlaCenter);
  int paras = style->ParaStyles.Count();
  e.SetAlignment(wlaCenter);
  EXPECT_EQ(style->ParaStyles.Count(), paras);
  EXPECT_EQ(Doc(), "'ab' |<0,1>'cd'");
  e.SetAlignment(wlaRight);
  ASSERT_EQ(style->ParaStyles.Count(), paras + 1);
  EXPECT_EQ(style->ParaStyles[paras].Alignment, wlaRight);
  EXPECT_EQ(Doc(), "'ab' |<0," + std::to_string(paras) + ">'cd'");
  e.SetAlignment(wlaLeft);
  EXPECT_EQ(Doc(), "'ab' |'cd'");
  Key('Z', ssCtrl);
  EXPECT_EQ(Doc(), "'ab' |<0," + std::to_string(paras) + ">'cd'");
}

TEST_F(EditorTypingTest, CompositionShowsPreeditAtTheCaretAndCommitsAsOneGroup) {
  style->TextStyles[0].Unicode = true;
  Load("u'ab'", 0, 2);
  TRect before = e.CaretRect();
  e.SetPreedit(u"ni", 2);
  EXPECT_EQ(Doc(), "u'ab'");
  // The caret stands after the two pre-edit characters.
  EXPECT_EQ(e.CaretRect().Left, before.Left + 12);
  e.CommitComposition(u"\u65E5\u672C");
  EXPECT_EQ(e.Preedit(), u"");
  EXPECT_EQ(Doc(), "u'a\xE6\x97\xA5\xE6\x9C\xAC" "b'");
  EXPECT_EQ(Caret(), "0:4");
  Key('Z', ssCtrl);
  EXPECT_EQ(Doc(), "u'ab'");
}

}  // namespace

namespace {

TEST_F(EditorTypingTest, ChangingHandlerRefusesAndStyleEventsReachTheControl) {
  Load("'ab'", 0, 3);
  bool allow = false;
  int asked = 0, textStyle = 0;
  e.OnChanging = [&](TCustomWordloomEdit&, bool& CanEdit) {
    ++asked;
    CanEdit = allow;
  };
  e.OnCurTextStyleChanged = [&](TCustomWordloomEdit&) { ++textStyle; };
  int beeps = host.Beeps;
  Type(u"x");
  EXPECT_EQ(Doc(), "'ab'");
  EXPECT_GE(asked, 1);
  EXPECT_EQ(host.Beeps, beeps + 1);
  EXPECT_FALSE(e.GetModified());
  allow = true;
  Type(u"x");
  EXPECT_EQ(Doc(), "'abx'");
  e.ToggleFontStyle(fsItalic);
  EXPECT_EQ(textStyle, 1);
}

TEST_F(EditorTypingTest, KeyboardLanguageSwitchesTheCharsetWithTheOption) {
  Load("'ab'", 0, 3);
  int styles = style->TextStyles.Count();
  e.InputLanguageChanged(204);
  EXPECT_EQ(e.EditData().GetCurrentTextStyle(), 0);  // the option is off
  e.EditorOptions |= wloAutoSwitchLang;
  e.InputLanguageChanged(204);
  int cyr = e.EditData().GetCurrentTextStyle();
  ASSERT_EQ(cyr, styles);  // appended: no style had the charset
  EXPECT_EQ(style->TextStyles[cyr].Charset, 204);
  EXPECT_FALSE(style->TextStyles[cyr].Standard);
  EXPECT_EQ(style->TextStyles[cyr].FontName, style->TextStyles[0].FontName);
  // Back and forth again: found, not appended.
  e.InputLanguageChanged(style->TextStyles[0].Charset);
  EXPECT_EQ(e.EditData().GetCurrentTextStyle(), 0);
  e.InputLanguageChanged(204);
  EXPECT_EQ(e.EditData().GetCurrentTextStyle(), cyr);
  EXPECT_EQ(style->TextStyles.Count(), styles + 1);
  // Not focused, or a Unicode current style: nothing.
  host.HasFocus = false;
  e.InputLanguageChanged(161);
  EXPECT_EQ(e.EditData().GetCurrentTextStyle(), cyr);
}

}  // namespace

namespace {

// A spy host that records moved rectangles.
struct TMovingHost : TTestViewerHost {
  std::vector<std::pair<TRect, int>> Moved;
  void ScrollRect(const TRect& R, int, int dy) override { Moved.push_back({R, dy}); }
};

TEST(EditorRepaint, EditsMoveWhatFollowsInsteadOfRepaintingIt) {
  // As in the program: with picture classes registered the viewer keeps an empty background
  // bitmap object, which must not count as a background picture.
  RegisterStandardGraphicClasses();
  TMovingHost host;
  auto style = std::make_shared<TWLStyle>();
  TWordloomEdit e;
  e.SetStyle(style);
  host.HasFocus = true;
  e.SetHost(&host);
  e.SetWindowSize(300, 200);
  for (int i = 0; i < 30; ++i) e.GetData().AppendText("line " + std::to_string(i), 0, 0);
  e.Format();
  e.DoEnter(false, false);
  e.SetCaretItemPos(3, 3);
  const int full = host.Invalidations;
  e.KeyDown(VK_RETURN, 0);
  // Line 4 moved down by one line (13 pixels) from y 5 + 4 * 13; the split line is repainted.
  ASSERT_EQ(host.Moved.size(), 1u);
  EXPECT_EQ(host.Moved[0].first.Top, 5 + 4 * 13);
  EXPECT_EQ(host.Moved[0].second, 13);
  EXPECT_EQ(host.Invalidations, full);
  e.KeyDown(VK_BACK, 0);  // joins again: moves back up
  ASSERT_EQ(host.Moved.size(), 2u);
  EXPECT_EQ(host.Moved[1].second, -13);
  EXPECT_EQ(host.Invalidations, full);
  // With a selection, or with soft page-break marks shown, the edit repaints all it asked for.
  e.KeyDown(VK_RIGHT, ssShift);
  e.KeyDown(VK_RETURN, 0);
  EXPECT_EQ(host.Moved.size(), 2u);
  EXPECT_GT(host.Invalidations, full);
  // The paragraph after the caret's starts below the window and moves up into it: repainted
  // down to the window's bottom.
  const int ch = e.ClientHeight();
  int last = 0;
  while (last + 1 < e.GetData().ItemCount() && e.GetData().DrawItemList[last + 1]->Top - e.GetScrollY() < ch) ++last;
  ASSERT_LT(last + 1, e.GetData().ItemCount());
  e.SetCaretItemPos(last, 1);
  e.ScrollTo(0);
  ASSERT_GE(e.GetData().DrawItemList[last + 1]->Top, ch);
  host.InvalidRects.clear();
  size_t moved = host.Moved.size();
  e.KeyDown(VK_BACK, 0);
  EXPECT_EQ(host.Moved.size(), moved);
  // A full-width strip reaches the bottom (the caret's own rectangle does not count).
  bool toBottom = false;
  for (const TRect& r : host.InvalidRects) toBottom |= r.Left == 0 && r.Right == e.ClientWidth() && r.Bottom == ch;
  EXPECT_TRUE(toBottom);
  e.TakeSoftPageBreaks({TWLSoftPageBreakInfo{10, 1}});
  int before = host.Invalidations;
  e.KeyDown(VK_RETURN, 0);
  EXPECT_EQ(host.Moved.size(), 2u);
  EXPECT_GT(host.Invalidations, before);
}

// Numbers of the list items below change when Enter or Backspace adds or removes a list
// paragraph: moving the old pixels would show the old numbers, so the window is repainted.
TEST(EditorRepaint, ListParagraphsAddedOrRemovedRepaintTheNumbersBelow) {
  RegisterStandardGraphicClasses();
  TMovingHost host;
  auto style = std::make_shared<TWLStyle>();
  TWLListLevel& level = style->ListStyles.Add().Levels.Add();
  level.ListType = wllstDecimal;
  level.FormatString = "%0:s.";
  TWordloomEdit e;
  e.SetStyle(style);
  host.HasFocus = true;
  e.SetHost(&host);
  e.SetWindowSize(300, 200);
  for (int i = 0; i < 4; ++i) {
    e.GetData().AddItem("", std::make_unique<TWLMarkerItemInfo>(0, 0, 1, false));
    e.GetData().AppendText("item " + std::to_string(i), 0, -1);
  }
  e.GetData().AppendText("after", 0, 0);
  e.Format();
  e.DoEnter(false, false);
  e.SetCaretItemPos(1, 7);  // the end of "item 0"
  int full = host.Invalidations;
  e.KeyDown(VK_RETURN, 0);
  ASSERT_EQ(e.GetData().ItemCount(), 11);
  EXPECT_TRUE(host.Moved.empty());
  EXPECT_GT(host.Invalidations, full);
  full = host.Invalidations;
  e.KeyDown(VK_BACK, 0);  // the new item's marker goes
  EXPECT_TRUE(host.Moved.empty());
  EXPECT_GT(host.Invalidations, full);
  // Typing inside an item changes no number: the cheap repaint stays.
  full = host.Invalidations;
  e.SetCaretItemPos(1, 3);
  e.KeyPress(u"x");
  EXPECT_EQ(e.GetData().GetItemText(1), "itxem 0");
  EXPECT_EQ(host.Invalidations, full);
}

// Undo and redo of a list paragraph number the items after it again.
TEST(EditorLists, UndoAndRedoOfAListParagraphRenumberTheItemsBelow) {
  TTestViewerHost host;
  auto style = std::make_shared<TWLStyle>();
  TWLListLevel& level = style->ListStyles.Add().Levels.Add();
  level.ListType = wllstDecimal;
  level.FormatString = "%0:s.";
  TWordloomEdit e;
  e.SetStyle(style);
  host.HasFocus = true;
  e.SetHost(&host);
  e.SetWindowSize(300, 200);
  for (int i = 0; i < 3; ++i) {
    e.GetData().AddItem("", std::make_unique<TWLMarkerItemInfo>(0, 0, 1, false));
    e.GetData().AppendText("item", 0, -1);
  }
  {
    std::vector<TWLMarkerItemInfo*> markers;
    for (int i = 0; i < e.GetData().ItemCount(); i += 2)
      markers.push_back(static_cast<TWLMarkerItemInfo*>(e.GetData().GetItem(i)));
    RenumberAllMarkers(*style, markers);
  }
  e.Format();
  e.DoEnter(false, false);
  auto numbers = [&] {
    std::string out;
    for (int i = 0; i < e.GetData().ItemCount(); ++i)
      if (e.GetData().GetItem(i)->StyleNo == wlkListMarker)
        out += static_cast<TWLMarkerItemInfo*>(e.GetData().GetItem(i))->MarkerText + " ";
    return out;
  };
  ASSERT_EQ(numbers(), "1. 2. 3. ");
  e.SetCaretItemPos(1, 5);
  e.KeyDown(VK_RETURN, 0);
  EXPECT_EQ(numbers(), "1. 2. 3. 4. ");
  e.KeyDown(VK_BACK, 0);  // the new paragraph's marker goes
  EXPECT_EQ(numbers(), "1. 2. 3. ");
  e.Undo();
  EXPECT_EQ(numbers(), "1. 2. 3. 4. ");
  e.Undo();
  EXPECT_EQ(numbers(), "1. 2. 3. ");
  e.Redo();
  EXPECT_EQ(numbers(), "1. 2. 3. 4. ");
  e.Redo();
  EXPECT_EQ(numbers(), "1. 2. 3. ");
}

}  // namespace
