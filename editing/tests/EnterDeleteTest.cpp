// Enter, Backspace, Delete, deleting the selection and page breaks.
#include <gtest/gtest.h>

#include "editing/tests/TypingTestSupport.h"
#include "layout/WLSelection.h"

namespace {

// Checks Enter, Backspace, Delete, deleting a selection and page breaks with tables of start
// document, caret, operation and expected result. The small functions at the top return an
// operation as a callable on a fixture, so that a table row can hold it, and RunEditCase takes the
// rows one by one. Where a table needs more styles, a setup function adds them, and the order of
// its calls fixes the style numbers used in the notation. Rows where nothing is recorded expect
// ukNone, and refused ones also end in 1.
auto Enter(bool shift = false) {
  return [shift](TEditFixture& f) { f.d().NewParagraph(shift); };
}
auto Back(bool ctrl = false) {
  return [ctrl](TEditFixture& f) { f.d().DeleteBackward(ctrl); };
}
auto Del() {
  return [](TEditFixture& f) { f.d().DeleteForward(false); };
}
// Selects from (a, ao) to (b, bo) and deletes.
auto DelSel(int a, int ao, int b, int bo) {
  // The offsets are captured by value because the callable outlives this call. The caret given in
  // a row does not matter for these operations, as the selection replaces it.
  return [=](TEditFixture& f) {
    SetItemSelectionRaw(f.d(), a, ao, b, bo);
    // The caret has to follow the new selection before the deletion runs. The ends are passed on
    // in the order given, so 5 to 2 makes a backward selection.
    f.d().CaretFromSelection();
    f.d().DeleteSelection();
  };
}

// Enter at the start of a text puts an empty paragraph above and keeps the caret on the text; a
// page break stays with the upper paragraph. In a list the new paragraph gets its own marker,
// which is why the caret ends at item 3. In an empty list paragraph the marker goes away and a
// plain empty paragraph is added.
TEST(EnterTest, SplitsAndNewParagraphs) {
  // In 'abcd', offset 3 lies before 'c', so the split gives 'ab' and 'cd' with the caret at 1:1.
  // With Shift the second part begins with a line break and stays in the paragraph.
  const TEditCase cases[] = {
      {"inside text", "'abcd'", 0, 3, Enter(), "'ab' |'cd'", "1:1", ukKeyboard},
      {"inside text with Shift", "'abcd'", 0, 3, Enter(true), "'ab' /'cd'", "1:1", ukKeyboard},
      {"at the end", "'ab'", 0, 3, Enter(), "'ab' |''", "1:1", ukKeyboard},
      {"at the end with Shift", "'ab'", 0, 3, Enter(true), "'ab' /''", "1:1", ukKeyboard},
      {"at the start keeps the caret on the text", "'ab'", 0, 1, Enter(), "'' |'ab'", "1:1", ukKeyboard},
      {"at the start with a page break", "'x' |!'ab'", 1, 1, Enter(), "'x' |!'' |'ab'", "2:1", ukKeyboard},
      {"before an item inside a line", "'ab' [pic 5 5]", 0, 3, Enter(), "'ab' |[pic 5 5]", "1:0", ukKeyboard},
      {"in a list paragraph", "[marker] 'abcd'", 1, 3, Enter(), "[marker] 'ab' |[marker] 'cd'", "3:1", ukKeyboard},
      {"at a list paragraph's end", "[marker] 'ab'", 1, 3, Enter(), "[marker] 'ab' |[marker] ''", "3:1", ukKeyboard},
      {"in an empty list paragraph", "'x' |[marker] ''", 2, 1, Enter(), "'x' |'' |''", "2:1", ukKeyboard},
      {"between two paragraphs", "'ab' |'cd'", 0, 3, Enter(), "'ab' |'' |'cd'", "1:1", ukKeyboard},
  };
  for (const TEditCase& c : cases) RunEditCase(c);
}

TEST(EnterTest, NextStylesAndRefusals) {
  auto setup = [](TEditFixture& f) {
    AddPara(*f.style);                                    // 2
    AddPara(*f.style).Options = wlpaoDoNotWantReturns;  // 3
    f.style->ParaStyles[2].NextParaNo = 1;
    f.style->TextStyles[1].NextStyleNo = 2;
    f.AddProtectedStyle(wlprParaStartProtect);  // 6
  };
  // The next styles apply only at the paragraph's end: text 1 leads to 2 and paragraph 2 to 1. The
  // operation is written out here so that the current styles can be checked right after Enter.
  RunEditCase({"next styles at the end", "<1,2>'ab'", 0, 3,
               [](TEditFixture& f) {
                 f.d().NewParagraph(false);
                 EXPECT_EQ(f.d().GetCurrentTextStyle(), 2);
                 EXPECT_EQ(f.d().GetCurrentParaStyle(), 1);
               },
               "<1,2>'ab' |<2,1>''", "1:1", ukKeyboard},
              setup);
  // A split inside the text keeps both styles on both halves, even though each has a next style.
  RunEditCase({"no next style inside", "<1,2>'abc'", 0, 2, Enter(), "<1,2>'a' |<1,2>'bc'", "1:1", ukKeyboard},
              setup);
  RunEditCase({"returns refused", "<0,3>'ab'", 0, 2, Enter(), "<0,3>'ab'", "0:2", ukNone, 1}, setup);
  RunEditCase({"paragraph start protected", "<6,0>'abc'", 0, 2, Enter(), "<6,0>'abc'", "0:2", ukNone, 1}, setup);
}

TEST(EnterTest, EmptyListParagraphIsOneUndoStep) {
  TEditFixture f;
  f.Load("'x' |[marker] ''", 2, 1);
  // The WLF is compared because the notation writes a marker as a bare [marker] and would not show
  // whether its details came back.
  const std::string before = f.Wlf();
  f.d().NewParagraph(false);
  // Removing the marker and adding the paragraph must share one group, or a single Undo would stop
  // halfway.
  ASSERT_EQ(f.d().UndoStack.Count(), 1);
  f.d().Undo();
  EXPECT_EQ(f.Wlf(), before);
}

// At a paragraph start, Backspace first takes off a page break or a marker and leaves the
// paragraph separate; it joins only when there is neither. The joined text takes the first
// paragraph's style, and the two texts merge unless their text styles differ or both have a
// checkpoint. Removing a paragraph's only content leaves an empty text, so the paragraph itself
// survives.
TEST(BackspaceTest, Cases) {
  const TEditCase cases[] = {
      {"one character", "'abc'", 0, 3, Back(), "'ac'", "0:2", ukDelete},
      {"the last character of a paragraph's only item", "'a'", 0, 2, Back(), "''", "0:1", ukDelete},
      {"page break only", "'x' |!'ab'", 1, 1, Back(), "'x' |'ab'", "1:1", ukDelete},
      {"marker only", "'x' |[marker] 'ab'", 2, 1, Back(), "'x' |'ab'", "1:1", ukDelete},
      {"joins paragraphs merging text", "'ab' |'cd'", 1, 1, Back(), "'abcd'", "0:3", ukDelete},
      {"joins paragraphs of other styles", "'ab' |<1,0>'cd'", 1, 1, Back(), "'ab' <1,0>'cd'", "0:3", ukDelete},
      {"joined paragraph takes the first style", "'ab' |<0,1>'cd'", 1, 1, Back(), "'abcd'", "0:3", ukDelete},
      {"empty caret paragraph", "'ab' |''", 1, 1, Back(), "'ab'", "0:3", ukDelete},
      {"empty paragraph above", "'ab' |'' |'cd'", 2, 1, Back(), "'ab' |'cd'", "1:1", ukDelete},
      {"whole item in a line", "'ab' [pic 5 5]", 1, 1, Back(), "'ab'", "0:3", ukDelete},
      {"alone picture becomes an empty item", "'x' |[pic 5 5]", 1, 1, Back(), "'x' |''", "1:1", ukDelete},
      {"a line break", "'ab' /'cd'", 1, 1, Back(), "'abcd'", "0:3", ukDelete},
      {"ctrl removes a word", "'hello world'", 0, 12, Back(true), "'hello '", "0:7", ukDelete},
      {"ctrl removes a word and its space", "'hello '", 0, 7, Back(true), "''", "0:1", ukDelete},
      {"ctrl inside a word", "'ab cdef'", 0, 6, Back(true), "'ab ef'", "0:4", ukDelete},
      {"next to a break the caret moves", "[br] |'ab'", 1, 1, Back(), "[br] |'ab'", "0:1", ukNone},
      {"two checkpoints never merge", "@p 'ab' |@q 'cd'", 1, 1, Back(), "@p 'ab' @q 'cd'", "0:3", ukDelete},
      {"the only text of a list paragraph", "'x' |[marker] 'a'", 2, 2, Back(), "'x' |[marker] ''", "2:1", ukDelete},
      {"at the document start nothing", "'ab'", 0, 1, Back(), "'ab'", "0:1", ukNone},
  };
  // With ctrl, the part of the word before the caret goes: in 'ab cdef' offset 6 lies before 'e',
  // so 'cd' is removed and the caret lands at 4. After 'hello ' the space goes along with the
  // word.
  for (const TEditCase& c : cases) RunEditCase(c);
}

TEST(BackspaceTest, Protection) {
  auto setup = [](TEditFixture& f) {
    f.AddProtectedStyle(wlprModifyProtect);  // 6
    f.AddProtectedStyle(wlprDeleteProtect);  // 7
    AddPara(*f.style).Options = wlpaoReadOnly;  // 2
  };
  // Modify protection refuses even one character, whereas delete protection refuses only the loss
  // of the whole item: 'ab' may shrink to 'a', but 'a' may not go.
  const TEditCase cases[] = {
      {"modify-protected text", "<6,0>'abc'", 0, 3, Back(), "<6,0>'abc'", "0:3", ukNone, 1},
      {"delete-protected whole", "'x' |<7,0>'a'", 1, 2, Back(), "'x' |<7,0>'a'", "1:2", ukNone, 1},
      {"delete-protected part", "<7,0>'ab'", 0, 3, Back(), "<7,0>'a'", "0:2", ukDelete},
      {"into a read-only paragraph", "<0,2>'ab' |'cd'", 1, 1, Back(), "<0,2>'ab' |'cd'", "1:1", ukNone, 1},
      {"persistent checkpoint stays a paragraph", "'ab' |@!p 'cd'", 1, 1, Back(), "'ab' |@!p 'cd'", "1:1", ukNone,
       1},
  };
  for (const TEditCase& c : cases) RunEditCase(c, setup);
}

TEST(DeleteTest, Cases) {
  // Joining forwards drops the next paragraph's marker in the same step, where Backspace needs one
  // step for the marker alone. Removing a picture lets equal texts on both sides merge, as in
  // 'abc'. At a break only the caret moves, and no undo group is made.
  const TEditCase cases[] = {
      {"one character", "'abc'", 0, 2, Del(), "'ac'", "0:2", ukDelete},
      {"empty paragraph below", "'ab' |'' |'cd'", 0, 3, Del(), "'ab' |'cd'", "0:3", ukDelete},
      {"joins the next paragraph", "'ab' |'cd'", 0, 3, Del(), "'abcd'", "0:3", ukDelete},
      {"joins and drops the next marker", "'ab' |[marker] 'cd'", 0, 3, Del(), "'abcd'", "0:3", ukDelete},
      {"from an empty paragraph", "'' |'cd'", 0, 1, Del(), "'cd'", "0:1", ukDelete},
      {"a picture after the caret", "'ab' [pic 5 5] 'c'", 0, 3, Del(), "'abc'", "0:3", ukDelete},
      {"at the end nothing", "'ab'", 0, 3, Del(), "'ab'", "0:3", ukNone},
      {"before a break the caret moves", "'ab' |[br]", 0, 3, Del(), "'ab' |[br]", "1:0", ukNone},
  };
  for (const TEditCase& c : cases) RunEditCase(c);
}

TEST(DeleteSelectionTest, Cases) {
  // From 0:2 to 1:3 in 'abc' and 'def', 'a' and 'f' remain and join in the first paragraph's
  // style. A persistent checkpoint at the start of the selection passes to whatever then begins
  // the paragraph, even an empty text. A break next to the selection is never joined with text.
  const TEditCase cases[] = {
      {"inside one item", "'abcdef'", 0, 1, DelSel(0, 2, 0, 5), "'aef'", "0:2", ukDelete},
      {"across paragraphs", "'abc' |<0,1>'def'", 0, 1, DelSel(0, 2, 1, 3), "'af'", "0:2", ukDelete},
      {"across paragraphs keeps other styles apart", "'abc' |<1,1>'def'", 0, 1, DelSel(0, 2, 1, 3),
       "'a' <1,0>'f'", "0:2", ukDelete},
      {"a whole paragraph's text leaves it empty", "'x' |'abc' |'y'", 0, 1, DelSel(1, 1, 1, 4), "'x' |'' |'y'", "1:1",
       ukDelete},
      {"whole first item of a paragraph", "'ab' 'cd'", 0, 1, DelSel(0, 1, 1, 2), "'d'", "0:1", ukDelete},
      {"several items", "'ab' [pic 5 5] <1,0>'cd' 'ef'", 0, 1, DelSel(0, 2, 3, 2), "'af'", "0:2", ukDelete},
      {"everything", "'ab' |'cd'", 0, 1, DelSel(0, 1, 1, 3), "''", "0:1", ukDelete},
      {"from after a break", "'a' |[br] |'bc' 'de'", 0, 1, DelSel(1, 1, 3, 2), "'a' |[br] |'e'", "2:1", ukDelete},
      {"up to before a break", "'ab' |[br] |'c'", 0, 1, DelSel(0, 2, 1, 0), "'a' |[br] |'c'", "0:2", ukDelete},
      {"a persistent checkpoint stays at the paragraph start", "'x' |@!p 'ab' 'cd'", 0, 1, DelSel(1, 1, 2, 2),
       "'x' |@!p 'd'", "1:1", ukDelete},
      {"and on the empty item that keeps the paragraph", "'x' |@!p 'ab' |'y'", 0, 1, DelSel(1, 1, 1, 3),
       "'x' |@!p '' |'y'", "1:1", ukDelete},
      {"backwards", "'abcdef'", 0, 1, DelSel(0, 5, 0, 2), "'aef'", "0:2", ukDelete},
  };
  for (const TEditCase& c : cases) RunEditCase(c);
}

TEST(DeleteSelectionTest, Refusals) {
  auto setup = [](TEditFixture& f) { f.AddProtectedStyle(wlprDeleteProtect); };
  // Offsets 2 to 4 take 'bc' out of the protected text, which is allowed because 'ad' remains. In
  // the refused rows the caret stays at the selection's moving end, such as 1:5.
  const TEditCase cases[] = {
      {"inside delete-protected text", "<6,0>'abcd'", 0, 1, DelSel(0, 2, 0, 4), "<6,0>'ad'", "0:2", ukDelete},
      {"all of delete-protected text", "'x' <6,0>'abcd'", 0, 1, DelSel(1, 1, 1, 5), "'x' <6,0>'abcd'", "1:5", ukNone,
       1},
      {"pulling a persistent checkpoint up", "'ab' |@!p 'cd'", 0, 1, DelSel(0, 2, 1, 2), "'ab' |@!p 'cd'", "1:2",
       ukNone, 1},
  };
  for (const TEditCase& c : cases) RunEditCase(c, setup);
}

TEST(PageBreakTest, InsertAndRemove) {
  // A page break belongs to the start of a paragraph, so inserting inside one splits it first,
  // while at a start only the mark is set. Removing works from inside the paragraph too, and the
  // caret stays at 1:2.
  const TEditCase cases[] = {
      {"inside a paragraph", "'abcd'", 0, 3, [](TEditFixture& f) { f.d().InsertPageBreak(); }, "'ab' |!'cd'", "1:1",
       ukInsertPageBreak},
      {"at a paragraph start", "'x' |'ab'", 1, 1, [](TEditFixture& f) { f.d().InsertPageBreak(); }, "'x' |!'ab'",
       "1:1", ukInsertPageBreak},
      {"removing", "'x' |!'ab'", 1, 2, [](TEditFixture& f) { f.d().RemovePageBreak(); }, "'x' |'ab'", "1:2",
       ukRemovePageBreak},
  };
  for (const TEditCase& c : cases) RunEditCase(c);
}

}  // namespace

namespace {

TEST(EditRulesTest, MoreBoundaries) {
  auto setup = [](TEditFixture& f) {
    TParaInfo& ro = AddPara(*f.style);  // 2: read-only, Enter goes to 1
    ro.Options = wlpaoReadOnly;
    ro.NextParaNo = 1;
  };
  // Deleting a read-only paragraph from its very start is allowed, and what follows takes its
  // style; ending inside one is refused. When paragraphs join, the first decides on the page
  // break. Offsets in Unicode text count UTF-16 units, so after 'a' and a surrogate pair the caret
  // is at 4, and one Backspace must remove both halves and land at 2. The literals are split
  // before "b" because a hex escape would otherwise take it as another digit.
  const TEditCase cases[] = {
      {"Delete removes an empty last paragraph", "'ab' |''", 1, 1, Del(), "'ab'", "0:3", ukDelete},
      {"Enter after a read-only paragraph takes its next style", "<0,2>'ab'", 0, 3, Enter(), "<0,2>'ab' |<0,1>''",
       "1:1", ukKeyboard},
      {"no typing into a read-only paragraph", "<0,2>'ab'", 0, 3,
       [](TEditFixture& f) { f.d().InsertText("x"); }, "<0,2>'ab'", "0:3", ukNone, 1},
      {"selection ending inside a read-only paragraph", "'ab' |<0,2>'cd'", 0, 1, DelSel(0, 2, 1, 2),
       "'ab' |<0,2>'cd'", "1:2", ukNone, 1},
      {"a whole read-only paragraph from its start", "'ab' |<0,2>'cd' |'ef'", 0, 1, DelSel(1, 1, 2, 1),
       "'ab' |<0,2>'ef'", "1:1", ukDelete},
      {"page break at a list paragraph's start", "'x' |[marker] 'ab'", 2, 1,
       [](TEditFixture& f) { f.d().InsertPageBreak(); }, "'x' |![marker] 'ab'", "2:1", ukInsertPageBreak},
      {"Delete joins across a line break", "'ab' /'cd'", 0, 3, Del(), "'abcd'", "0:3", ukDelete},
      {"the first paragraph's page break wins", "'x' |'ab' |!'cd'", 0, 1, DelSel(1, 1, 2, 2), "'x' |'d'", "1:1",
       ukDelete},
      {"Backspace of a surrogate pair", "u'a\xF0\x9F\x98\x80'", 0, 4, Back(), "u'a'", "0:2", ukDelete},
      {"Backspace of a surrogate pair at the text's start", "u'\xF0\x9F\x98\x80" "b'", 0, 3, Back(), "u'b'", "0:1",
       ukDelete},
      {"Delete of a pair whose high half is DBFF", "u'\xF4\x8F\xBF\xBD" "b'", 0, 1, Del(), "u'b'", "0:1", ukDelete},
  };
  for (const TEditCase& c : cases) RunEditCase(c, setup);
}

}  // namespace
