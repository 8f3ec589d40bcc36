// The gate, the caret, current styles and the restrictions of the editable document.
#include <gtest/gtest.h>

#include "editing/tests/EditTestSupport.h"

namespace {

// Drives the editing layer through small documents written as strings and checks the document,
// caret, event counts or protection queries that result. Each test builds its own fixture, so
// nothing carries over from one to the next. Loading parses the notation, formats it and places
// the caret, which already sets the current styles; handlers are therefore mostly attached after
// loading, to count later events alone. Edits follow a fixed path: the gate PrepareChange, then a
// step inside an undo group, then Change to report it. Carets read as item:offset, where text
// offsets start at 1 and other items have 0 before and 1 after.
TEST(EditFixtureTest, NotationRoundTrips) {
  TEditFixture f;
  // The string has to be in the exact form DumpDoc writes, because the comparison is by character:
  // a plain <1> would load but come back as <1,0>.
  const std::string doc = "'ab''c' <1,0>'d' |<0,1>'e' /<0,1>[tab] |![br] |@!p [pic 10 12] [marker] u'\xC3\xA9'";
  f.Load(doc);
  EXPECT_EQ(f.Doc(), doc);
}

TEST(EditGateTest, RefusalsBeepAndChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(TEditFixture&)> setup;
    bool sound;
  };
  const Case cases[] = {
      {"read only", [](TEditFixture& f) { f.d().ReadOnly = true; }, true},
      {"OnChanging refuses", [](TEditFixture& f) { f.d().OnChanging = [](TCustomWordloom&, bool& c) { c = false; }; },
       true},
      {"mouse captured", [](TEditFixture& f) { f.ctl.SetMouseCapture(0); }, true},
      {"no UseSound", [](TEditFixture& f) { f.d().ReadOnly = true, f.style->UseSound = false; }, false},
  };
  {
    TEditFixture f;
    f.Load("'abc'");
    // Without a style sheet the gate refuses at once, even though the document has an item.
    f.ctl.SetStyle(nullptr);
    EXPECT_FALSE(f.d().PrepareChange());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEditFixture f;
    f.Load("'abc'");
    c.setup(f);
    // Beeps are compared as a difference, so those raised while loading or in the setup do not
    // count.
    const int beeps = f.host.Beeps;
    EXPECT_FALSE(f.d().PrepareChange(false));
    EXPECT_EQ(f.host.Beeps - beeps, c.sound ? 1 : 0);
    EXPECT_FALSE(f.d().Modified);
    EXPECT_EQ(f.Doc(), "'abc'");
  }
  // External changes do not care about a capture.
  TEditFixture f;
  f.Load("'abc'");
  // The same capture that made the gate refuse in the table lets it pass here, because the
  // argument true marks the change as external.
  f.ctl.SetMouseCapture(0);
  EXPECT_TRUE(f.d().PrepareChange(true));
}

TEST(EditGateTest, OnChangingSeesCanEditTrueAndRootSender) {
  TEditFixture f;
  f.Load("'abc'");
  bool seen = false;
  TCustomWordloom* sender = nullptr;
  // The flag arrives as true, so a handler that leaves it alone permits the change; only writing
  // false refuses it.
  f.d().OnChanging = [&](TCustomWordloom& s, bool& c) {
    seen = c;
    sender = &s;
  };
  EXPECT_TRUE(f.d().PrepareChange());
  EXPECT_TRUE(seen);
  EXPECT_EQ(sender, &f.ctl);
}

TEST(EditGateTest, EmptyDocumentGetsOneItemInCurrentStyles) {
  TEditFixture f;
  // The current styles must be set before the gate is called, since an empty document has no item
  // to take them from. The gate inserts one empty text with text style 3 and paragraph style 1,
  // formats it and puts the caret on it.
  f.d().SetCurrentTextStyle(3);
  f.d().SetCurrentParaStyle(1);
  ASSERT_TRUE(f.d().PrepareChange());
  EXPECT_EQ(f.Doc(), "<3,1>''");
  EXPECT_EQ(f.d().CaretDrawIndex, 0);
  EXPECT_EQ(f.d().DrawItemList.Count(), 1);
}

TEST(EditGateTest, SoftPageBreaksDroppedAndChangeNotifies) {
  TEditFixture f;
  f.Load("'abc'");
  f.ctl.TakeSoftPageBreaks(TWLSoftPageBreakList{{0, 1, -1}});
  ASSERT_TRUE(f.d().SoftPageBreaks);
  ASSERT_TRUE(f.d().PrepareChange());
  // The gate itself drops the soft page breaks; no step has run yet.
  EXPECT_FALSE(f.d().SoftPageBreaks);
  int changes = 0, leaves = 0;
  f.d().OnChange = [&](TCustomWordloom&) { ++changes; };
  f.d().OnLeaveHyperlinkMode = [&] { ++leaves; };
  f.d().StartUndoGroup(ukDelete);
  f.d().StepDeleteSubstring(0, 1, 1);
  f.d().RedoStack.BeginGroup(ukDelete, 0, 0);
  f.d().RedoStack.DropLast();
  // Step and Change together raise each event once, however the work is divided between them. The
  // handlers were attached after the gate, so its own effects are not in the counts.
  f.d().Change(false);
  EXPECT_TRUE(f.d().Modified);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(leaves, 1);
}

TEST(EditGateTest, ChangeClearsRedoOnlyWhenAsked) {
  TEditFixture f;
  f.Load("'abc'");
  f.d().StartUndoGroup(ukDelete);
  f.d().StepDeleteSubstring(0, 1, 1);
  // Undo moves the one group to the redo stack. Change(false) must leave it there to be redone,
  // while Change(true) throws it away, as a new edit needs.
  f.d().Undo();
  ASSERT_EQ(f.d().RedoStack.Count(), 1);
  f.d().Change(false);
  EXPECT_EQ(f.d().RedoStack.Count(), 1);
  f.d().Change(true);
  EXPECT_EQ(f.d().RedoStack.Count(), 0);
}

// ---------------------------------------------------------------- caret

TEST(EditCaretTest, ItemTermsAndPositions) {
  TEditFixture f;
  f.Load("'abc' <1>'de' [pic 10 10] 'f'");
  // Text: FirstChar + Position - 1.
  f.d().SetCaretAtItem(1, 2);
  EXPECT_EQ(f.Caret(), "1:2");
  // The start of a piece that continues the line is the end of the piece before.
  f.d().SetCaretAtItem(1, 1);
  EXPECT_EQ(f.Caret(), "0:4");
  f.d().SetCaretAtItem(2, 1);
  EXPECT_EQ(f.Caret(), "2:1");
  // Offset 0 of the picture is the same place as the end of 'de', so the caret is kept as 1:3.
  // Offset 1 is a place of its own.
  f.d().SetCaretAtItem(2, 0);
  EXPECT_EQ(f.Caret(), "1:3");
  // Positions of the line in visual order: a b c | d e | pic | f.
  std::string ps;
  for (const TWLCharPos& p : f.d().CaretPositions)
    ps += std::to_string(p.DrawItemIndex) + "." + std::to_string(p.Position) + "@" + std::to_string(p.X) + " ";
  // Each shared boundary is listed once, under the piece before it: 0.4 is followed by 1.2, and
  // 1.3 by 2.1. That gives 4 + 2 + 1 + 1 = 8 positions. X starts at the margin of 5 and grows by 6
  // for each character, so the end of 'de' is at 5 + 5 * 6 = 35.
  EXPECT_EQ(ps, "0.1@5 0.2@11 0.3@17 0.4@23 1.2@29 1.3@35 2.1@47 3.2@53 ");
}

TEST(EditCaretTest, EmptyPieceInsideALineHasItsPosition) {
  TEditFixture f;
  f.Load("[tab] '' [tab]");
  // The place before the second tab belongs to the empty piece, whose only offset is 1. If its
  // start were folded into the tab before it, as for other pieces, the piece would have no
  // position left to find.
  EXPECT_NO_THROW(f.d().SetCaretAtItem(2, 0));
  EXPECT_EQ(f.Caret(), "1:1");
  f.d().SetCaretAtItem(1, 1);
  EXPECT_EQ(f.Caret(), "1:1");
  f.d().SetCaretAtItem(2, 1);
  EXPECT_EQ(f.Caret(), "2:1");
  EXPECT_EQ(f.d().CaretPositions.size(), 4u);
}

TEST(EditCaretTest, NeverOnAMarker) {
  TEditFixture f;
  AddBulletList(*f.style, 24, 0, 6);
  f.Load("[marker] 'abc'");
  // The marker is draw item 0, and a caret put on it moves on to the start of the text. That start
  // keeps its own entry since the marker offers none: three characters give four positions.
  f.d().SetCaretAtDraw(0, 0);
  EXPECT_EQ(f.Caret(), "1:1");
  for (const TWLCharPos& p : f.d().CaretPositions) EXPECT_NE(p.DrawItemIndex, 0);
  EXPECT_EQ(f.d().CaretPositions.size(), 4u);
}

TEST(EditCaretTest, InvalidIndexResetsThenRaises) {
  TEditFixture f;
  f.Load("'abc' |'def'", 1, 3);
  // The fields are written directly to make a state that the setters are not used for here: 'def'
  // has offsets 1 to 4, and 9 lies past its end.
  f.d().CaretDrawIndex = 1;
  f.d().FocusDrawItem = 1;
  f.d().FocusOffset = 9;
  try {
    f.d().BuildCaretPositions();
    FAIL() << "no error";
  } catch (const EWordloomError& e) {
    EXPECT_STREQ(e.what(),
                 "Invalid caret position. Please contact the developer, if you can reproduce this problem");
  }
  // The caret is put back at the start of the document before the error is raised, so a caller
  // that catches it finds a valid caret.
  EXPECT_EQ(f.Caret(), "0:1");
}

TEST(EditCaretTest, CaretMoveRaisedEvenWithoutMovement) {
  TEditFixture f;
  f.Load("'abc'");
  int moves = 0;
  f.d().OnCaretMove = [&](TCustomWordloom&) { ++moves; };
  f.d().SetCaretAtItem(0, 2);
  // The second call goes to the place where the caret already is and still raises the event.
  f.d().SetCaretAtItem(0, 2);
  EXPECT_EQ(moves, 2);
}

// ---------------------------------------------------------------- current styles

TEST(EditStylesTest, FollowTheCaret) {
  TEditFixture f;
  // The default sheet has six text styles, so the added one gets index 6.
  const int noAuto = f.AddProtectedStyle(wlprDoNotAutoSwitch);
  f.Load("<1,1>'abc' <" + std::to_string(noAuto) + ",1>'xyz' |<3,0>'q' [tab]");
  int textEvents = 0, paraEvents = 0;
  f.d().OnCurTextStyleChanged = [&](TCustomWordloom&) { ++textEvents; };
  f.d().OnCurParaStyleChanged = [&](TCustomWordloom&) { ++paraEvents; };
  f.d().SetCaretAtItem(0, 2);
  EXPECT_EQ(f.d().GetCurrentTextStyle(), 1);
  EXPECT_EQ(f.d().GetCurrentParaStyle(), 1);
  EXPECT_EQ(f.d().LastAutoTextStyle, 1);
  // Onto the style that does not switch: the last automatic one stays.
  f.d().SetCaretAtItem(1, 2);
  EXPECT_EQ(f.d().GetCurrentTextStyle(), 1);
  EXPECT_EQ(textEvents, 0);
  // Crossing into the second paragraph changes the text style from 1 to 3 and the paragraph style
  // from 1 to 0, with one event each.
  f.d().SetCaretAtItem(2, 1);
  EXPECT_EQ(f.d().GetCurrentTextStyle(), 3);
  EXPECT_EQ(f.d().GetCurrentParaStyle(), 0);
  EXPECT_EQ(textEvents, 1);
  EXPECT_EQ(paraEvents, 1);
  // A tab takes part with its linked style (0).
  f.d().SetCaretAtItem(3, 1);
  EXPECT_EQ(f.d().GetCurrentTextStyle(), 0);
  // Kept paragraph style.
  f.d().SetCurrentParaStyle(1);
  // The third argument keeps the chosen paragraph style 1, although 'q' has 0 and an ordinary move
  // there gave 0 above.
  f.d().SetCaretAtItem(2, 1, true);
  EXPECT_EQ(f.d().GetCurrentParaStyle(), 1);
}

TEST(EditStylesTest, CaretOnAHyperlinkIsReported) {
  TEditFixture f;
  f.Load("'abc' <4,0>'link' 'def'");
  std::vector<std::pair<int, int>> calls;
  f.d().OnCaretJumpChanged = [&](int o, int n) { calls.emplace_back(o, n); };
  f.d().SetCaretAtItem(1, 2);
  // A move within the same link reports nothing. Only entering (-1 to 1) and leaving (1 to -1) do,
  // with -1 standing for no link.
  f.d().SetCaretAtItem(1, 3);
  f.d().SetCaretAtItem(2, 3);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], std::make_pair(-1, 1));
  EXPECT_EQ(calls[1], std::make_pair(1, -1));
}

TEST(EditStylesTest, LastAutomaticAlsoNoAutoSwitchChangesNothing) {
  TEditFixture f;
  const int noAuto = f.AddProtectedStyle(wlprDoNotAutoSwitch);
  f.style->TextStyles[0].Protection = wlprDoNotAutoSwitch;
  f.Load("<2,0>'abc' <" + std::to_string(noAuto) + ",0>'xyz'");
  // The caret lands on a style that does not switch, and the fallback, style 0, does not switch
  // either, so the current style 2 has to stay.
  f.d().LastAutoTextStyle = 0;
  f.d().SetCurrentTextStyle(2);
  f.d().SetCaretAtItem(1, 3);
  EXPECT_EQ(f.d().GetCurrentTextStyle(), 2);
}

TEST(EditStylesTest, PictureOffersNothing) {
  TEditFixture f;
  f.Load("<2,0>'abc' [pic 5 5]");
  // A picture brings no text style, so the 2 taken from 'abc' while loading stays current.
  f.d().SetCaretAtItem(1, 1);
  EXPECT_EQ(f.d().GetCurrentTextStyle(), 2);
}

TEST(EditStylesTest, BackwardSelectionUsesFollowingItem) {
  TEditFixture f;
  f.Load("<1,0>'abc' <2,0>'def'");
  // Anchor in item 1, moving end at the end of item 0: extending backwards.
  f.d().AnchorDrawItem = 1;
  // The selection runs from 1:3 back to 0:4 and covers 'de' only. The caret sits at the end of
  // item 0, of which nothing is selected, so the style comes from item 1.
  f.d().AnchorOffset = 3;
  f.d().FocusDrawItem = 0;
  f.d().FocusOffset = 4;
  f.d().CaretFromSelection();
  EXPECT_EQ(f.d().GetCurrentTextStyle(), 2);
  // Forwards: the caret item's own style.
  f.d().AnchorDrawItem = 0;
  // With the anchor at 0:1 and the moving end unchanged, the selection covers 'abc', and style 1
  // is right.
  f.d().AnchorOffset = 1;
  f.d().CaretFromSelection();
  EXPECT_EQ(f.d().GetCurrentTextStyle(), 1);
}

TEST(EditStylesTest, ClearResetsStylesWithEvents) {
  TEditFixture f;
  f.Load("<3,1>'abc'");
  ASSERT_EQ(f.d().GetCurrentTextStyle(), 3);
  int textEvents = 0, paraEvents = 0;
  f.d().OnCurTextStyleChanged = [&](TCustomWordloom&) { ++textEvents; };
  f.d().OnCurParaStyleChanged = [&](TCustomWordloom&) { ++paraEvents; };
  f.d().Modified = true;
  f.d().Clear();
  EXPECT_EQ(f.d().GetCurrentTextStyle(), 0);
  EXPECT_EQ(f.d().GetCurrentParaStyle(), 0);
  EXPECT_EQ(f.d().LastAutoTextStyle, 0);
  EXPECT_EQ(textEvents, 1);
  EXPECT_EQ(paraEvents, 1);
  EXPECT_FALSE(f.d().Modified);
  // The styles are already 0, so a second Clear raises no further event.
  f.d().Clear();
  EXPECT_EQ(textEvents, 1);
}

TEST(EditStylesTest, WritingSameValueRaisesNothingUnlessForced) {
  TEditFixture f;
  int events = 0;
  f.d().OnCurTextStyleChanged = [&](TCustomWordloom&) { ++events; };
  f.d().SetCurrentTextStyle(0);
  EXPECT_EQ(events, 0);
  // The flag works once: the next write raises the event even with an equal value and resets the
  // flag.
  f.d().ForceStyleNotification = true;
  f.d().SetCurrentTextStyle(0);
  EXPECT_EQ(events, 1);
  EXPECT_FALSE(f.d().ForceStyleNotification);
  f.d().SetCurrentTextStyle(0);
  EXPECT_EQ(events, 1);
}

TEST(EditStylesTest, RenumberingRenumbersAndClearsUndo) {
  TEditFixture f;
  f.Load("<4,1>'abc'", 0, 2);
  f.d().LastAutoTextStyle = 2;
  f.d().StartUndoGroup(ukDelete);
  f.d().StepDeleteSubstring(0, 1, 1);
  TWLUsedStyles used;
  // Six text and two paragraph styles, of which text 0 and 4 and paragraph 1 are marked as used.
  // The survivors close up in order: text 4 becomes 1 and paragraph 1 becomes 0, which turns <4,1>
  // into <1,0>.
  used.Init(6, 2, 0);
  used.MarkText(0);
  used.MarkText(4);
  used.MarkPara(1);
  used.Prepare();
  int textEvents = 0, paraEvents = 0;
  f.d().OnCurTextStyleChanged = [&](TCustomWordloom&) { ++textEvents; };
  f.d().OnCurParaStyleChanged = [&](TCustomWordloom&) { ++paraEvents; };
  f.d().RenumberStyles(used);
  EXPECT_EQ(f.Doc(), "<1,0>'bc'");
  EXPECT_EQ(f.d().GetCurrentTextStyle(), 1);
  EXPECT_EQ(f.d().GetCurrentParaStyle(), 0);
  EXPECT_EQ(f.d().LastAutoTextStyle, 0);  // style 2 was removed
  EXPECT_EQ(textEvents, 1);
  EXPECT_EQ(paraEvents, 1);
  // The group recorded before the renumbering is gone, so it can no longer be undone.
  EXPECT_EQ(f.d().UndoStack.Count(), 0);
}

// ---------------------------------------------------------------- restrictions

TEST(EditRestrictionTest, ProtectionOfItems) {
  TEditFixture f;
  const int del = f.AddProtectedStyle(wlprDeleteProtect);
  const int stick = f.AddProtectedStyle(wlprSticking);
  const int top = f.AddProtectedStyle(wlprStickToTop | wlprStickToBottom);
  const int start = f.AddProtectedStyle(wlprParaStartProtect);
  auto n = [](int v) { return std::to_string(v); };
  // Items are numbered 0 't', 1 's1', 2 's2', 3 the tab, 4 the picture, 5 'p', 6 'c' and 7 'b';
  // the checks below use these indexes.
  f.Load("<" + n(top) + ",0>'t' <" + n(stick) + ",0>'s1' <" + n(stick) + ",0>'s2' <" + n(del) +
         ",0>[tab] [pic 4 4] |<" + n(start) + ",0>'p' |@!cp 'c' |<" + n(top) + ",0>'b'");
  EXPECT_TRUE(f.d().IsItemDeleteProtected(3));  // by the linked style
  EXPECT_FALSE(f.d().IsItemDeleteProtected(4));
  // The picture has no linked style to protect it, so its own flag decides.
  static_cast<TWLNonTextItemInfo*>(f.d().GetItem(4))->DeleteProtect = true;
  EXPECT_TRUE(f.d().IsItemDeleteProtected(4));
  // The argument names the item before the gap, so -1 is the place above the first item and the
  // last index the place below the last. Those two are closed by the styles sticking to top and
  // bottom; gap 1 is closed because both neighbours stick.
  EXPECT_FALSE(f.d().CanInsertBetween(-1));
  EXPECT_TRUE(f.d().CanInsertBetween(0));
  EXPECT_FALSE(f.d().CanInsertBetween(1));
  EXPECT_TRUE(f.d().CanInsertBetween(2));
  EXPECT_FALSE(f.d().CanInsertBetween(f.d().ItemCount() - 1));
  // Item 5 is held by its protected paragraph start, item 6 by its persistent checkpoint, and item
  // 0 has nothing before it. Item 7 has none of these and may join.
  EXPECT_FALSE(f.d().CanJoinToPrevious(5));
  EXPECT_FALSE(f.d().CanJoinToPrevious(6));
  EXPECT_TRUE(f.d().CanJoinToPrevious(7));
  EXPECT_FALSE(f.d().CanJoinToPrevious(0));
}

TEST(EditRestrictionTest, ParagraphOptions) {
  TEditFixture f;
  AddPara(*f.style).Options = wlpaoReadOnly;
  AddPara(*f.style).Options = wlpaoDoNotWantReturns;
  f.Load("'a' |<0,2>'b' |<0,3>'c'");
  EXPECT_FALSE(f.d().IsParaReadOnly(0));
  // The argument is an item index, not a style: item 1 is 'b', whose paragraph style 2 is the
  // first one added here.
  EXPECT_TRUE(f.d().IsParaReadOnly(1));
  EXPECT_TRUE(f.d().ParaWantsReturns(1));
  EXPECT_FALSE(f.d().ParaWantsReturns(2));
  EXPECT_FALSE(f.d().CanJoinToPrevious(1));
  EXPECT_FALSE(f.d().CanJoinToPrevious(2));
}

}  // namespace
