// Property changes of single items, their errors, the steps' own errors, and the bracket
// around direct changes of an item.
#include <gtest/gtest.h>

#include "editing/tests/EditTestSupport.h"

namespace {

// Runs fn and returns the text of the EWordloomError it throws, or "none" if it returns normally.
// Any other exception passes through and fails the test, so one string comparison checks both the
// type and the message.
std::string Message(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const EWordloomError& e) {
    return e.what();
  }
  return "none";
}

constexpr const char* kWrongKind = "Can't get or set this kind of information for this item";

// Every call names an item of another kind than it needs; item 1 is already a plain picture, so
// ChangeToPicture refuses it too. The empty undo stack and the clear Modified flag show that the
// kind is checked before anything is recorded.
TEST(ItemChangeTest, WrongKindRaises) {
  TEditFixture f;
  f.Load("'abc' [pic 5 5] [br]");
  EXPECT_EQ(Message([&] { f.d().ChangePictureInfo(0, "", nullptr, wlvaBaseline, ""); }), kWrongKind);
  EXPECT_EQ(Message([&] { f.d().ChangeBreakInfo(1, 1, 0, clNone, ""); }), kWrongKind);
  EXPECT_EQ(Message([&] { f.d().ChangeToPicture(1); }), kWrongKind);
  EXPECT_EQ(Message([&] { f.d().ChangeToHotPicture(2); }), kWrongKind);
  EXPECT_EQ(Message([&] { f.d().StepResizeControl(0, 5, 5); }), kWrongKind);
  EXPECT_EQ(f.d().UndoStack.Count(), 0);
  EXPECT_FALSE(f.d().Modified);
}

TEST(ItemChangeTest, StepErrors) {
  TEditFixture f;
  f.Load("@a 'abc' 'de'");
  // Item 0 already has checkpoint a and an item holds one at most, so adding fails. Item 1 has
  // none, so deleting fails.
  EXPECT_EQ(Message([&] { f.d().StepAddCheckpoint(0, std::make_unique<TWLCPInfo>()); }), "Checkpoint error");
  EXPECT_EQ(Message([&] { f.d().StepDeleteCheckpoint(1); }), "Checkpoint error");
  // Offsets count from 1, so 'de' accepts 1 to 3, where 3 is behind the e. 4 and 0 lie just
  // outside on either side.
  EXPECT_EQ(Message([&] { f.d().StepInsertSubstring(1, 4, "x"); }), "Undo error");
  EXPECT_EQ(Message([&] { f.d().StepInsertSubstring(1, 0, "x"); }), "Undo error");
  // The boundary itself is inside.
  EXPECT_EQ(Message([&] { f.d().StepInsertSubstring(1, 3, "x"); }), "none");
  EXPECT_EQ(f.Doc(), "@a 'abc' 'dex'");
}

TEST(ItemChangeTest, PictureChangeReformatsAndUndoes) {
  TEditFixture f;
  f.Load("'abc' <0,0>[pic 10 10] |<0,1>'x'", 0, 2);
  f.d().ChangePictureInfo(1, "big", std::make_unique<TTestPicture>(40, 30), wlvaMiddle, "t");
  EXPECT_EQ(f.Doc(), "'abc' [pic 40 30] |<0,1>'x'");
  EXPECT_EQ(f.d().GetItemTextRaw(1), "big");
  EXPECT_EQ(f.d().GetItemTag(1), "t");
  EXPECT_EQ(static_cast<TWLGraphicItemInfo*>(f.d().GetItem(1))->VAlign, wlvaMiddle);
  EXPECT_EQ(f.d().CanUndo(), ukModifyItem);
  EXPECT_TRUE(f.d().Modified);
  EXPECT_EQ(f.Caret(), "0:2");
  EXPECT_TRUE(f.LayoutIsFull());
  // Moves the caret away first, so that finding it at 0:2 afterwards proves that undo put it back.
  f.d().SetCaretAtItem(0, 1);
  f.d().Undo();
  EXPECT_EQ(f.Doc(), "'abc' [pic 10 10] |<0,1>'x'");
  EXPECT_EQ(f.d().GetItemTag(1), "");
  EXPECT_EQ(f.Caret(), "0:2");
  EXPECT_TRUE(f.LayoutIsFull());
  // Keeping the picture copies it.
  f.d().ChangePictureInfoKeep(1, "same", wlvaBaseline, "");
  EXPECT_EQ(f.Doc(), "'abc' [pic 10 10] |<0,1>'x'");
  EXPECT_EQ(f.d().GetItemTextRaw(1), "same");
}

TEST(ItemChangeTest, BreakAndHotPictureAndText) {
  TEditFixture f;
  f.Load("'abc' |@x [pic 10 10] |[br]");
  f.d().ChangeBreakInfo(2, 4, wlbrRectangle, 0x0000FF, "b");
  auto* br = static_cast<TWLBreakItemInfo*>(f.d().GetItem(2));
  EXPECT_EQ(br->Width, 4);
  EXPECT_EQ(br->Style, wlbrRectangle);
  EXPECT_EQ(br->Color, 0x0000FF);
  EXPECT_TRUE(f.LayoutIsFull());
  // The conversion changes the kind of item 1 but must leave its checkpoint x in place.
  f.d().ChangeToHotPicture(1);
  EXPECT_EQ(f.Doc(), "'abc' |@x [hotpic 10 10] |[br]");
  EXPECT_TRUE(f.LayoutIsFull());
  f.d().ChangeToPicture(1);
  EXPECT_EQ(f.Doc(), "'abc' |@x [pic 10 10] |[br]");
  f.d().ChangeItemText(0, "longer text");
  EXPECT_EQ(f.Doc(), "'longer text' |@x [pic 10 10] |[br]");
  EXPECT_TRUE(f.LayoutIsFull());
  // Four changes were made: the break, the two conversions and the text. Each is its own undo
  // entry, and the layout has to be complete after every single undo, not just after the last.
  for (int i = 0; i < 4; ++i) {
    f.d().Undo();
    EXPECT_TRUE(f.LayoutIsFull()) << i;  // hot areas follow the picture's kind
  }
  EXPECT_EQ(f.Doc(), "'abc' |@x [pic 10 10] |[br]");
  EXPECT_EQ(static_cast<TWLBreakItemInfo*>(f.d().GetItem(2))->Width, 1);
  EXPECT_EQ(f.d().CheckpointCount(), 1);
  EXPECT_TRUE(f.LayoutIsFull());
  // A caret behind the text stays behind the shorter text.
  f.d().SetCaretAtItem(0, 4);
  f.d().ChangeItemText(0, "ab");
  EXPECT_EQ(f.Caret(), "0:3");
}

TEST(ItemChangeTest, TagAndExtraProperties) {
  TEditFixture f;
  f.Load("'abc' [pic 10 10]");
  // The tag is already empty, so the change is dropped without an undo entry or a Modified flag.
  f.d().ChangeItemTag(0, "");
  EXPECT_EQ(f.d().UndoStack.Count(), 0);
  EXPECT_FALSE(f.d().Modified);
  f.d().ChangeItemTag(0, "t");
  EXPECT_EQ(f.d().CanUndo(), ukTag);
  // Unknown for the item, or equal: nothing.
  f.d().ChangeItemExtraIntProperty(0, wleipSpacing, 5, true);
  f.d().ChangeItemExtraIntProperty(1, wleipSpacing, 1, true);
  EXPECT_EQ(f.d().UndoStack.Count(), 1);
  // Cleared because the tag change set it. The next call passes false as its last argument, which
  // still records an undo entry but leaves Modified alone; the VShift call passes true and sets
  // it.
  f.d().Modified = false;
  f.d().ChangeItemExtraIntProperty(1, wleipSpacing, 8, false);
  EXPECT_EQ(f.d().UndoStack.Count(), 2);
  EXPECT_FALSE(f.d().Modified);
  f.d().ChangeItemExtraIntProperty(1, wleipVShift, 3, true);
  EXPECT_TRUE(f.d().Modified);
  EXPECT_TRUE(f.LayoutIsFull());
  f.d().ChangeItemExtraStrProperty(1, wleispAlt, "alt", true);
  std::string alt;
  f.d().GetItemExtraStrProperty(1, wleispAlt, alt);
  EXPECT_EQ(alt, "alt");
  // Undoes the tag, spacing, VShift and alt changes, one entry each; the ignored calls left none.
  for (int i = 0; i < 4; ++i) f.d().Undo();
  int spacing = 0;
  f.d().GetItemExtraIntProperty(1, wleipSpacing, spacing);
  EXPECT_EQ(spacing, 1);
  f.d().GetItemExtraStrProperty(1, wleispAlt, alt);
  EXPECT_EQ(alt, "");
  EXPECT_EQ(f.d().GetItemTag(0), "");
}

// On a read-only document each of the two calls is refused with one beep and leaves no undo entry.
TEST(ItemChangeTest, RefusedChangeChangesNothing) {
  TEditFixture f;
  f.Load("'abc' [pic 10 10]");
  f.d().ReadOnly = true;
  f.d().ChangeItemTag(0, "t");
  f.d().ChangePictureInfo(1, "", std::make_unique<TTestPicture>(3, 3), wlvaBaseline, "");
  EXPECT_EQ(f.d().GetItemTag(0), "");
  EXPECT_EQ(f.Doc(), "'abc' [pic 10 10]");
  EXPECT_EQ(f.d().UndoStack.Count(), 0);
  EXPECT_EQ(f.host.Beeps, 2);
}

// The caret is behind the picture at 1:1, which makes item 1 the current item for all three calls.
TEST(ItemChangeTest, CurrentItemVariants) {
  TEditFixture f;
  f.Load("'abc' [pic 10 10]", 1, 1);
  f.d().ChangeCurrentItemTag("cur");
  EXPECT_EQ(f.d().GetItemTag(1), "cur");
  f.d().ChangeCurrentItemExtraIntProperty(wleipSpacing, 4, true);
  int spacing = 0;
  f.d().GetItemExtraIntProperty(1, wleipSpacing, spacing);
  EXPECT_EQ(spacing, 4);
  f.d().ChangeCurrentPictureInfo("n", std::make_unique<TTestPicture>(7, 7), wlvaBaseline, "");
  EXPECT_EQ(f.Doc(), "'abc' [pic 7 7]");
}

// StartItemChange stores the item's width in w, the caller changes the item directly, and
// FinishItemChange compares that old width and the new one with the document width. Keep the
// order: after the change the old width can no longer be read from the item.
TEST(ItemChangeTest, FinishItemChangeFormatsAllOnlyWhenTheWidthCrossesTheDocument) {
  TEditFixture f(200, 300);
  f.Load("'abc' [pic 10 10] |'x'", 1, 1);
  const int docWidth = f.d().DocumentWidth;
  int w = 0;
  f.d().StartItemChange(1, w);
  // 20 wide still fits within the document width, so that width stays as it was and only the
  // layout around the item has to follow.
  static_cast<TWLGraphicItemInfo*>(f.d().GetItem(1))->SetImage(std::make_unique<TTestPicture>(20, 40));
  f.d().FinishItemChange(1, w);
  EXPECT_EQ(f.d().DocumentWidth, docWidth);
  EXPECT_EQ(f.Caret(), "1:1");
  EXPECT_TRUE(f.LayoutIsFull());
  f.d().SetCaretAtItem(1, 1);
  f.d().StartCurrentItemChange(w);
  // 400 wide goes beyond the document width, which has to grow with it.
  static_cast<TWLGraphicItemInfo*>(f.d().GetItem(1))->SetImage(std::make_unique<TTestPicture>(400, 40));
  f.d().FinishCurrentItemChange(w);
  EXPECT_GT(f.d().DocumentWidth, docWidth);
  EXPECT_TRUE(f.LayoutIsFull());
  // Narrower again: the old width was at least the document's.
  f.d().SetCaretAtItem(1, 1);
  f.d().StartItemChange(1, w);
  static_cast<TWLGraphicItemInfo*>(f.d().GetItem(1))->SetImage(std::make_unique<TTestPicture>(10, 40));
  f.d().FinishItemChange(1, w);
  EXPECT_EQ(f.d().DocumentWidth, docWidth);
  EXPECT_TRUE(f.LayoutIsFull());
}

// The first Load only measures the width without a wide item. Deleting the widest item gives no
// clue how wide the rest is, so the width must be found again over the whole document and come
// back to that value.
TEST(ItemChangeTest, DeletingTheWidestItemFormatsTheWholeDocument) {
  TEditFixture f(200, 300);
  f.Load("'abc' [pic 10 10] |'x'");
  const int narrow = f.d().DocumentWidth;
  f.Load("'abc' [pic 400 10] |'x'");
  ASSERT_GT(f.d().DocumentWidth, narrow);
  f.d().StartUndoGroup(ukDelete);
  f.d().StartReformat(0, 1);
  EXPECT_TRUE(f.d().StepDeleteItem(1));
  f.d().FinishReformat();
  EXPECT_EQ(f.d().DocumentWidth, narrow);
  EXPECT_TRUE(f.LayoutIsFull());
  // Replacing the widest item by a narrow one: the width it had was at least the document's.
  f.Load("'abc' [pic 400 10] |'x'");
  f.d().StartReformat(0, 1);
  // The step takes a whole replacement item, so the change is made on a copy while the document
  // still holds the old item, whose width the step needs for comparison.
  auto small = f.d().GetItem(1)->CreateCopy(false, &f.d());
  static_cast<TWLGraphicItemInfo&>(*small).SetImage(std::make_unique<TTestPicture>(10, 10));
  EXPECT_TRUE(f.d().StepModifyItem(1, "", std::move(small)));
  f.d().FinishReformat();
  EXPECT_EQ(f.d().DocumentWidth, narrow);
  EXPECT_TRUE(f.LayoutIsFull());
  // A step that reports a width change, when the document width stays, lays out only its part.
  f.Load("'abc' [pic 400 10] |[pic 400 10]");
  const int wide = f.d().DocumentWidth;
  f.d().StartReformat(0, 1);
  // The step still returns true because the deleted item was as wide as the document, but the
  // equal picture in the second paragraph keeps the width.
  EXPECT_TRUE(f.d().StepDeleteItem(1));
  f.d().FinishReformat();
  EXPECT_EQ(f.d().DocumentWidth, wide);
  EXPECT_TRUE(f.LayoutIsFull());
}

// The three items start as a paragraph, a page-break paragraph and a line break, and end as one
// paragraph. All steps sit in one undo group, so a single Undo must bring back both the page break
// and the line break.
TEST(ItemChangeTest, StepsOnFlagsKeepEveryOldFlag) {
  TEditFixture f;
  f.Load("'abc' |!'def' /'g'");
  // Making a page-break paragraph continue clears the page break; undo gives it back.
  f.d().StartUndoGroup(ukDelete);
  f.d().StartReformat(0, 2);
  f.d().StepSetParagraphStart(1, true, -1);
  f.d().StepSetParagraphStart(2, true, -1);  // clears the line break
  f.d().StepSetPageBreak(2, true);            // a continuing item: nothing when setting
  f.d().FinishReformat();
  f.d().UndoStack.EndGroup();
  EXPECT_EQ(f.Doc(), "'abc' 'def' 'g'");
  EXPECT_TRUE(f.LayoutIsFull());
  f.d().Undo();
  EXPECT_EQ(f.Doc(), "'abc' |!'def' /'g'");
  EXPECT_TRUE(f.LayoutIsFull());
}

// An item behind a line break does not fall back to continuing the line when the break is cleared;
// it starts a paragraph, and setting the break again reverses that.
TEST(ItemChangeTest, ClearingALineBreakStartsAParagraph) {
  TEditFixture f;
  f.Load("'abc' /'g'");
  f.d().StepSetLineBreak(1, false);
  EXPECT_EQ(f.Doc(), "'abc' |'g'");
  f.d().StepSetLineBreak(1, true);
  EXPECT_EQ(f.Doc(), "'abc' /'g'");
  f.Load("'abc' |[br]");
  f.d().StepSetLineBreak(1, true);  // full-line items take none
  EXPECT_EQ(f.Doc(), "'abc' |[br]");
}

TEST(ItemChangeTest, PageBreakAfterAMarkerGoesOnTheMarker) {
  TEditFixture f;
  AddBulletList(*f.style, 24, 0, 6);
  f.Load("'a' |[marker] 'b'");
  f.d().StartUndoGroup(ukInsertPageBreak);
  // Item 2 is the text, but the marker before it is the first item of the paragraph, so the flag
  // is set there. Clearing through item 2 must reach the same marker, or the page break would
  // stay.
  f.d().StepSetPageBreak(2, true);
  EXPECT_TRUE(f.d().GetItem(1)->GetPageBreakBefore());
  EXPECT_FALSE(f.d().GetItem(2)->GetPageBreakBefore());
  f.d().StepSetPageBreak(2, false);
  EXPECT_FALSE(f.d().GetItem(1)->GetPageBreakBefore());
}

TEST(ItemChangeTest, StyleStepFollowsUnicodeAndLinkedStyles) {
  TEditFixture f;
  const int uni = f.AddUnicodeStyle();
  f.Load("'' [tab]");
  f.d().StartUndoGroup(ukTextStyle);
  // Changing to a Unicode style also has to switch the item's own Unicode flag, and undo must
  // switch it back together with the style.
  f.d().StepSetStyleNo(0, uni);
  EXPECT_TRUE(f.d().GetItem(0)->GetUnicode());
  f.d().StepSetLinkedTextStyle(1, 3);
  EXPECT_EQ(f.d().GetItem(1)->GetLinkedTextStyle(), 3);
  f.d().UndoTarget = 0;
  // The steps ran without StartReformat and FinishReformat, so the document is formatted here
  // before the caret is placed and undo runs. Both steps belong to one group, so one Undo reverts
  // them together.
  f.ctl.Format();
  f.d().SetCaretAtItem(0, 1);
  f.d().Undo();
  EXPECT_FALSE(f.d().GetItem(0)->GetUnicode());
  EXPECT_EQ(f.Doc(), "'' [tab]");
}

}  // namespace
