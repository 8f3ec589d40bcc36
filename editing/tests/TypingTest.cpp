// Typing a character: where it goes, protection, and its undo record.
#include <gtest/gtest.h>

#include "editing/tests/TypingTestSupport.h"
#include "layout/WLSelection.h"

namespace {

// Types characters into small documents and checks which item receives them, where the caret ends
// and what kind of undo group is left. Type and TypeIn return operations for TEditCase rows,
// sending a string one character at a time; TypeIn sets the current style first, since that style
// decides the target. Both keep only the pointer they are given, so the text must outlive the row,
// as string literals do. The single tests cover what a row cannot express, such as undoing step by
// step.
auto Type(const char* s) {
  return [s](TEditFixture& f) {
    for (const char* p = s; *p; ++p) f.d().TypeCharA(*p);
  };
}
auto TypeIn(int style, const char* s) {
  return [style, s](TEditFixture& f) {
    f.d().SetCurrentTextStyle(style);
    for (const char* p = s; *p; ++p) f.d().TypeCharA(*p);
  };
}

// Text joining an existing item leaves a typing group, while a new item leaves an insert group.
// Typing "zy" in style 2 does both: z makes the item and y extends it, so the last kind is
// ukTyping.
TEST(TypingTest, WhereTypedCharactersGo) {
  const TEditCase cases[] = {
      {"into the caret item", "'abc'", 0, 4, Type("z"), "'abcz'", "0:5", ukTyping},
      {"in the middle", "'abc'", 0, 2, Type("xy"), "'axybc'", "0:4", ukTyping},
      {"at the start", "'abc'", 0, 1, Type("z"), "'zabc'", "0:2", ukTyping},
      {"into the next item of the current style", "'ab' <1,0>'cd'", 0, 3, TypeIn(1, "z"), "'ab' <1,0>'zcd'", "1:2",
       ukTyping},
      {"a new item of another style", "'ab'", 0, 3, TypeIn(2, "z"), "'ab' <2,0>'z'", "1:2", ukInsert},
      {"a new item inside text splits it", "'abcd'", 0, 3, TypeIn(2, "z"), "'ab' <2,0>'z' 'cd'", "1:2", ukInsert},
      {"the next paragraph is not the next item", "'ab' |<1,0>'cd'", 0, 3, TypeIn(1, "z"),
       "'ab' <1,0>'z' |<1,0>'cd'", "1:2", ukInsert},
      {"a new item then grows by typing", "'ab'", 0, 3, TypeIn(2, "zy"), "'ab' <2,0>'zy'", "1:3", ukTyping},
      {"an empty item of another style is replaced", "'x' |''", 1, 1, TypeIn(2, "z"), "'x' |<2,0>'z'", "1:2",
       ukInsert},
      {"after a picture", "[pic 10 10]", 0, 1, Type("z"), "[pic 10 10] 'z'", "1:2", ukInsert},
      {"an empty first item of another style is replaced", "''", 0, 1, TypeIn(2, "z"), "<2,0>'z'", "0:2", ukInsert},
  };
  for (const TEditCase& c : cases) RunEditCase(c);
}

TEST(TypingTest, ProtectedTargets) {
  // Style 6: modify-protected; style 7: concatenation-protected.
  auto setup = [](TEditFixture& f) {
    f.AddProtectedStyle(wlprModifyProtect);
    f.AddProtectedStyle(wlprConcateProtect);
  };
  // Modify protection refuses a character inside the text but not at its edges, where the
  // character becomes an item of its own. Concatenation protection likewise keeps typed text of
  // the same style apart.
  const TEditCase cases[] = {
      {"inside modify-protected text", "<6,0>'abc'", 0, 2, TypeIn(6, "z"), "<6,0>'abc'", "0:2", ukNone, 1},
      {"at the end of modify-protected text", "<6,0>'abc'", 0, 4, TypeIn(6, "z"), "<6,0>'abc' <6,0>'z'", "1:2",
       ukInsert},
      {"at the start of modify-protected text", "<6,0>'abc'", 0, 1, TypeIn(6, "z"), "<6,0>'z' <6,0>'abc'", "0:2",
       ukInsert},
      {"concatenation-protected text", "<7,0>'abc'", 0, 4, TypeIn(7, "z"), "<7,0>'abc' <7,0>'z'", "1:2", ukInsert},
  };
  for (const TEditCase& c : cases) RunEditCase(c, setup);
}

TEST(TypingTest, ReadOnlyParagraphBeeps) {
  auto setup = [](TEditFixture& f) { AddPara(*f.style).Options = wlpaoReadOnly; };
  RunEditCase({"read-only paragraph", "<0,2>'abc'", 0, 2, Type("z"), "<0,2>'abc'", "0:2", ukNone, 1}, setup);
}

TEST(TypingTest, EmptyParagraphTakesTheCurrentParagraphStyleUndoably) {
  TEditFixture f;
  f.Load("'x' |''", 1, 1);
  const std::string before = f.Wlf();
  f.d().SetCurrentParaStyle(1);
  f.d().TypeCharA('z');
  EXPECT_EQ(f.Doc(), "'x' |<0,1>'z'");
  // Two groups were recorded, the paragraph style first and the character after it. The first undo
  // therefore leaves an empty item in paragraph style 1, and the second restores the starting
  // bytes.
  EXPECT_EQ(f.d().CanUndo(), ukTyping);
  f.d().Undo();
  EXPECT_EQ(f.Doc(), "'x' |<0,1>''");
  EXPECT_EQ(f.d().CanUndo(), ukParagraph);
  f.d().Undo();
  EXPECT_EQ(f.Wlf(), before);
}

TEST(TypingTest, UnicodeCurrentStyleConvertsEightBitCharacters) {
  TEditFixture f;
  const int uni = f.AddUnicodeStyle();
  f.Load("u'ab'", 0, 3);
  f.d().SetCurrentTextStyle(uni);
  // The item was loaded as Unicode text in style 0; giving it the new style makes it agree with
  // the current style, so the character joins it.
  f.d().GetItem(0)->StyleNo = uni;
  f.d().TypeCharA('\xE9');  // e acute in code page 1252
  EXPECT_EQ(f.d().GetItemTextUnicode(0), u"ab\u00E9");
  // A character of two UTF-16 units is one keyboard group, not a typing record.
  f.d().TypeChar(u"\U0001F600");
  EXPECT_EQ(f.d().GetItemTextUnicode(0), u"ab\u00E9\U0001F600");
  EXPECT_EQ(f.d().CanUndo(), ukKeyboard);
  // Three characters put the caret at 0:4, and the two units of U+1F600 move it to 0:6.
  EXPECT_EQ(f.Caret(), "0:6");
  f.d().Undo();
  EXPECT_EQ(f.d().GetItemTextUnicode(0), u"ab\u00E9");
}

TEST(TypingTest, ConsecutiveCharactersShareOneRecordUndoneOneByOne) {
  TEditFixture f;
  f.Load("'ab'", 0, 3);
  for (char c : std::string("xyz")) f.d().TypeCharA(c);
  ASSERT_EQ(f.d().UndoStack.Count(), 1);
  f.d().Undo();
  EXPECT_EQ(f.Doc(), "'abxy'");
  f.d().Undo();
  f.d().Undo();
  EXPECT_EQ(f.Doc(), "'ab'");
  EXPECT_EQ(f.d().CanUndo(), ukNone);
}

}  // namespace

namespace {

TEST(TypingTest, IntoAnEmptyDocument) {
  TEditFixture f;
  f.Load("");
  f.d().SetCurrentParaStyle(1);
  EXPECT_TRUE(f.d().TypeCharA('a'));
  EXPECT_EQ(f.Doc(), "<0,1>'a'");
  EXPECT_EQ(f.Caret(), "0:2");
  EXPECT_TRUE(f.d().Modified);
  EXPECT_TRUE(f.LayoutIsFull());
}

TEST(TypingTest, ReplacesTheSelection) {
  TEditFixture f;
  f.Load("'abcdef'");
  // Offsets 2 to 5 cover 'bcd'. Deletion and typing are undone separately, so two undos are needed
  // to get the text back.
  SetItemSelectionRaw(f.d(), 0, 2, 0, 5);
  f.d().CaretFromSelection();
  f.d().TypeCharA('z');
  EXPECT_EQ(f.Doc(), "'azef'");
  EXPECT_EQ(f.Caret(), "0:3");
  f.d().Undo();
  f.d().Undo();
  EXPECT_EQ(f.Doc(), "'abcdef'");
}

}  // namespace
