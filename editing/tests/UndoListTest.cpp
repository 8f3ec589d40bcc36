// The undo list: typing records, groups and group mode, limits, messages, the caret after
// undo and redo, and a record failing in the middle of a group.
#include <gtest/gtest.h>

#include "editing/tests/EditTestSupport.h"

namespace {

// Tests the undo and redo lists at the level of single steps, building groups by hand instead of
// calling the editor's commands. A full edit follows a set order: PrepareChange, StartUndoGroup,
// StartReformat, the Step calls, FinishReformat, the caret, EndGroup and Change. Delete wraps that
// order for one deletion, while Type records each character just before inserting it and opens no
// group itself. Undoing moves work from UndoStack to RedoStack, and the tests compare text, caret,
// layout and the contents of the lists.
struct TUndoFixture : TEditFixture {
  using TEditFixture::TEditFixture;
  TUndoFixture() = default;
  void Type(int item, int at, const std::string& chars) {
    for (size_t k = 0; k < chars.size(); ++k) {
      d().RecordTypedChar(item, at + int(k));
      d().InsertTextRaw(item, at + int(k), chars.substr(k, 1));
    }
    d().StartReformat(item, item);
    d().FinishReformat(true);
    d().SetCaretAtItem(item, at + int(chars.size()));
    d().Change(true);
  }
  // One edit in its own group: delete Count characters of Item at At.
  void Delete(int item, int at, int count, TWLUndoKind kind = ukDelete) {
    // An ASSERT in a helper leaves only the helper, so after a refusal the calling test still goes
    // on.
    ASSERT_TRUE(d().PrepareChange());
    d().StartUndoGroup(kind);
    d().StartReformat(item, item);
    d().StepDeleteSubstring(item, at, count);
    d().FinishReformat();
    d().SetCaretAtItem(item, at);
    d().UndoStack.EndGroup();
    // 0 means that no group is taking records, the same value it has when the limit is 0.
    d().UndoTarget = 0;
    d().Change(true);
  }
  std::string Text(int item) { return d().GetItemTextRaw(item); }
};

TEST(UndoTypingTest, OneUndoPerCharacterThenRedoJoinsOneRecord) {
  TUndoFixture f;
  f.Load("''");
  f.Type(0, 1, "abc");
  ASSERT_EQ(f.d().UndoStack.Count(), 1);
  EXPECT_EQ(f.d().CanUndo(), ukTyping);
  const char* after[] = {"ab", "a", ""};
  const char* carets[] = {"0:3", "0:2", "0:1"};
  for (int k = 0; k < 3; ++k) {
    f.d().Undo();
    EXPECT_EQ(f.Text(0), after[k]);
    EXPECT_EQ(f.Caret(), carets[k]);
    EXPECT_TRUE(f.LayoutIsFull());
  }
  EXPECT_EQ(f.d().CanUndo(), ukNone);
  // The three undone characters share one redo group, just as they shared one undo group.
  EXPECT_EQ(f.d().RedoStack.Count(), 1);
  const char* redone[] = {"a", "ab", "abc"};
  const char* redoCarets[] = {"0:2", "0:3", "0:4"};
  for (int k = 0; k < 3; ++k) {
    f.d().Redo();
    EXPECT_EQ(f.Text(0), redone[k]);
    EXPECT_EQ(f.Caret(), redoCarets[k]);
  }
  EXPECT_EQ(f.d().CanRedo(), ukNone);
  ASSERT_EQ(f.d().UndoStack.Count(), 1);
  ASSERT_EQ(f.d().UndoStack[0].Count(), 1);
  auto* t = dynamic_cast<TWLUndoTypingInfo*>(f.d().UndoStack[0].Records[0].get());
  ASSERT_NE(t, nullptr);
  // After three redos the record again covers the whole run: three characters from offset 1.
  EXPECT_EQ(t->Position, 1);
  EXPECT_EQ(t->Length, 3);
  // Undo after the redo takes back c again.
  f.d().Undo();
  EXPECT_EQ(f.Text(0), "ab");
}

TEST(UndoTypingTest, CaretStepsBackWithEveryUndoneCharacter) {
  TUndoFixture f;
  f.Load("'xyz'");
  f.Type(0, 1, "abc");
  // The run stands before 'xyz', so the caret follows the typed part and not the end of the item.
  const char* carets[] = {"0:3", "0:2", "0:1"};
  for (const char* c : carets) {
    f.d().Undo();
    EXPECT_EQ(f.Caret(), c);
  }
  EXPECT_EQ(f.Text(0), "xyz");
  const char* redo[] = {"0:2", "0:3", "0:4"};
  for (const char* c : redo) {
    f.d().Redo();
    EXPECT_EQ(f.Caret(), c);
  }
}

TEST(UndoTypingTest, ExtendsByPositionNotByCaret) {
  TUndoFixture f;
  f.Load("'xyz'");
  f.Type(0, 1, "ab");
  f.Type(0, 3, "c");  // goes on where the run ended
  EXPECT_EQ(f.d().UndoStack.Count(), 1);
  // The run of a, b and c ended at offset 4, so d at 1 begins a second group. Undoing takes back d
  // first and then only c, leaving 'abxyz'.
  f.Type(0, 1, "d");  // elsewhere: a new run
  EXPECT_EQ(f.d().UndoStack.Count(), 2);
  EXPECT_EQ(f.Text(0), "dabcxyz");
  f.d().Undo();
  EXPECT_EQ(f.Text(0), "abcxyz");
  f.d().Undo();
  EXPECT_EQ(f.Text(0), "abxyz");
}

TEST(UndoTypingTest, UnicodeCharactersAreTwoBytes) {
  TUndoFixture f;
  f.AddUnicodeStyle();
  f.Load("<6,0>u'\xCE\xB1'");
  f.d().RecordTypedChar(0, 2);
  // InsertTextRaw takes UTF-16 bytes here, low byte first: B2 03 is U+03B2, which Doc prints as CE
  // B2. Offsets count characters and not bytes, so after the one loaded letter the next goes in at
  // 2 and the one after at 3.
  f.d().InsertTextRaw(0, 2, std::string("\xB2\x03", 2));
  f.d().RecordTypedChar(0, 3);
  f.d().InsertTextRaw(0, 3, std::string("\xB3\x03", 2));
  f.d().Undo();
  EXPECT_EQ(f.Doc(), "<6,0>u'\xCE\xB1\xCE\xB2'");
  f.d().Undo();
  EXPECT_EQ(f.Doc(), "<6,0>u'\xCE\xB1'");
  f.d().Redo();
  f.d().Redo();
  EXPECT_EQ(f.Doc(), "<6,0>u'\xCE\xB1\xCE\xB2\xCE\xB3'");
}

TEST(UndoGroupTest, GroupModeJoinsButNeverATypingGroup) {
  TUndoFixture f;
  f.Load("'abcdef'");
  f.d().StartUndoGroup(ukInsert);
  // While grouping is on, StartUndoGroup goes on with the last group, which keeps its own kind;
  // the ukDelete below thus ends up in the ukInsert group.
  f.d().SetUndoGrouping(true);
  f.d().StepDeleteSubstring(0, 1, 1);
  f.d().StartUndoGroup(ukDelete);  // joins
  f.d().StepDeleteSubstring(0, 1, 1);
  EXPECT_EQ(f.d().UndoStack.Count(), 1);
  EXPECT_EQ(f.d().UndoStack[0].UndoKind, ukInsert);
  EXPECT_EQ(f.d().UndoStack[0].Count(), 2);
  f.d().SetUndoGrouping(false);
  f.d().UndoTarget = 0;
  f.Type(0, 1, "x");
  EXPECT_EQ(f.d().UndoStack.Count(), 2);
  f.d().SetUndoGrouping(true);
  // The last group is a typing group, so a third group is made even with grouping on.
  f.d().StartUndoGroup(ukDelete);
  EXPECT_EQ(f.d().UndoStack.Count(), 3);
  f.d().SetUndoGrouping(false);
}

TEST(UndoGroupTest, EmptyLastGroupIsReplacedAndPassesItsCaret) {
  TUndoFixture f;
  f.Load("'abcdef' |'gh'", 0, 3);
  f.d().StartUndoGroup(ukInsert);  // caret 0:3, stays empty
  f.d().SetCaretAtItem(1, 2);
  // The empty insert group gives way to the new one, which takes over its caret 0:3 although the
  // caret is now at 1:2. EndGroup then drops the new group, since nothing was recorded in it.
  f.d().StartUndoGroup(ukDelete);
  ASSERT_EQ(f.d().UndoStack.Count(), 1);
  EXPECT_EQ(f.d().UndoStack[0].UndoKind, ukDelete);
  EXPECT_EQ(f.d().UndoStack[0].CaretItemNo, 0);
  EXPECT_EQ(f.d().UndoStack[0].CaretOffset, 3);
  f.d().UndoStack.EndGroup();
  EXPECT_EQ(f.d().UndoStack.Count(), 0);
  // In group mode an empty group stays.
  f.d().StartUndoGroup(ukDelete);
  f.d().SetUndoGrouping(true);
  f.d().UndoStack.EndGroup();
  EXPECT_EQ(f.d().UndoStack.Count(), 1);
  f.d().SetUndoGrouping(false);
}

TEST(UndoGroupTest, Messages) {
  TUndoFixture f;
  f.Load("'abc'");
  auto message = [](const std::function<void()>& fn) {
    try {
      // Only EWordloomError is turned into text; another exception type goes through and fails the
      // test.
      fn();
    } catch (const EWordloomError& e) {
      return std::string(e.what());
    }
    return std::string("none");
  };
  EXPECT_EQ(message([&] { f.d().UndoStack.AddRecord(std::make_unique<TWLUndoTagInfo>()); }),
            "Can't modify empty undo list");
  EXPECT_EQ(message([&] { f.d().UndoStack.Undo(); }), "Undo buffer is empty");
  EXPECT_EQ(message([&] { f.d().RedoStack.Redo(); }), "Undo buffer is empty");
  // Leaves a typing group last, which refuses a record of another type.
  f.Type(0, 1, "x");
  EXPECT_EQ(message([&] { f.d().UndoStack.AddRecord(std::make_unique<TWLUndoTagInfo>()); }),
            "Incorrect adding into undo list");
}

TEST(UndoLimitTest, LimitTrimsAndLoweringShrinks) {
  TUndoFixture f;
  f.Load("'abcdefgh'");
  f.d().SetUndoLimit(2);
  f.Delete(0, 1, 1);
  f.Delete(0, 1, 1);
  // Three deletions turn 'abcdefgh' into 'defgh', but the limit of 2 has dropped the oldest. Two
  // undos bring back c and b; a is lost, and a third undo only beeps.
  f.Delete(0, 1, 1);
  EXPECT_EQ(f.d().UndoStack.Count(), 2);
  f.d().Undo();
  f.d().Undo();
  EXPECT_EQ(f.Text(0), "bcdefgh");
  const int beeps = f.host.Beeps;
  f.d().Undo();
  EXPECT_EQ(f.host.Beeps, beeps + 1);
  EXPECT_EQ(f.Text(0), "bcdefgh");
  // -1 lifts the limit, so all four deletions stay until the limit is lowered to 3.
  f.d().SetUndoLimit(-1);
  for (int i = 0; i < 4; ++i) f.Delete(0, 1, 1);
  f.d().SetUndoLimit(3);
  EXPECT_EQ(f.d().UndoStack.Count(), 3);
  f.d().SetUndoLimit(1);
  EXPECT_EQ(f.d().UndoStack.Count(), 1);
}

TEST(UndoLimitTest, ZeroMeansNoUndoButEditingWorks) {
  TUndoFixture f;
  f.Load("'abc' [pic 5 5]");
  f.d().SetUndoLimit(0);
  // With a limit of 0 no group is made, and the steps below edit the document without recording.
  f.d().StartUndoGroup(ukDelete);
  EXPECT_EQ(f.d().UndoTarget, 0);
  f.d().StartReformat(0, 1);
  f.d().StepDeleteItem(1);  // the item is freed at once
  f.d().StepDeleteSubstring(0, 1, 1);
  f.d().FinishReformat();
  f.Type(0, 1, "x");
  EXPECT_EQ(f.Doc(), "'xbc'");
  EXPECT_EQ(f.d().UndoStack.Count(), 0);
  EXPECT_EQ(f.d().CanUndo(), ukNone);
  EXPECT_TRUE(f.LayoutIsFull());
}

TEST(UndoRunTest, JoinedParagraphsComeBackWithStylesAndCaret) {
  TUndoFixture f;
  f.Load("'abc' |<2,1>'def'", 1, 1);
  ASSERT_TRUE(f.d().PrepareChange());
  f.d().StartUndoGroup(ukDelete);
  f.d().StartReformat(0, 1);
  f.d().StepSetParagraphStart(1, true, -1);
  // Items of one paragraph must share a paragraph style, so the joined item takes 0 from 'abc'.
  // Undo has to reverse both steps to return 'def' to its own paragraph in style 1.
  f.d().StepSetParaNo(1, 1, 0);
  f.d().FinishReformat();
  f.d().SetCaretAtItem(0, 4);
  f.d().UndoStack.EndGroup();
  f.d().Change(true);
  EXPECT_EQ(f.Doc(), "'abc' <2,0>'def'");
  f.d().Undo();
  EXPECT_EQ(f.Doc(), "'abc' |<2,1>'def'");
  EXPECT_EQ(f.Caret(), "1:1");
  EXPECT_TRUE(f.LayoutIsFull());
  EXPECT_EQ(f.d().CanRedo(), ukDelete);
  f.d().Redo();
  EXPECT_EQ(f.Doc(), "'abc' <2,0>'def'");
  EXPECT_EQ(f.Caret(), "0:4");  // where the redo group was begun
}

TEST(UndoRunTest, PastedItemsGoAndComeBackAndAKeystrokeEmptiesRedo) {
  TUndoFixture f;
  f.Load("'abc' |'xyz'");
  ASSERT_TRUE(f.d().PrepareChange());
  f.d().StartUndoGroup(ukInsert);
  f.d().StartReformat(0, 0);
  TWLItemList pasted;
  auto p1 = std::make_unique<TWLTextItemInfo>();
  // Without this the item would begin a paragraph; both pasted items go on in the one of 'abc'.
  p1->SetContinuesPara(true);
  pasted.emplace_back("P1", std::move(p1));
  pasted.emplace_back("", std::make_unique<TWLGraphicItemInfo>(std::make_unique<TTestPicture>(20, 20), wlvaBaseline));
  pasted.back().Item->SetContinuesPara(true);
  // StepInsertItems gets only an index and a count, so the items must already be in the document
  // when it is called.
  f.d().InsertItemsAsIs(1, std::move(pasted));
  f.d().StepInsertItems(1, 2);
  f.d().FinishReformat();
  f.d().SetCaretAtItem(2, 1);
  f.d().UndoStack.EndGroup();
  f.d().Change(true);
  const std::string pastedDoc = "'abc' 'P1' [pic 20 20] |'xyz'";
  EXPECT_EQ(f.Doc(), pastedDoc);
  f.d().Undo();
  EXPECT_EQ(f.Doc(), "'abc' |'xyz'");
  EXPECT_TRUE(f.LayoutIsFull());
  f.d().Redo();
  EXPECT_EQ(f.Doc(), pastedDoc);
  EXPECT_TRUE(f.LayoutIsFull());
  f.d().Undo();
  f.Type(0, 1, "k");
  EXPECT_EQ(f.d().RedoStack.Count(), 0);
}

TEST(UndoRunTest, ReadOnlyBeepsAlways) {
  TUndoFixture f;
  f.Load("'abc'");
  f.Delete(0, 1, 1);
  // With sounds off, the two beeps can only come from the read-only refusals of Undo and Redo.
  f.style->UseSound = false;
  f.d().ReadOnly = true;
  f.d().Undo();
  f.d().Redo();
  EXPECT_EQ(f.host.Beeps, 2);
  EXPECT_EQ(f.Text(0), "bc");
  // Nothing to undo: a beep only with UseSound.
  f.d().ReadOnly = false;
  f.d().Undo();
  f.d().Undo();
  EXPECT_EQ(f.host.Beeps, 2);
  f.style->UseSound = true;
  f.d().Undo();
  EXPECT_EQ(f.host.Beeps, 3);
}

TEST(UndoRunTest, WidthChangesFormatTheWholeDocument) {
  TUndoFixture f(200, 300);
  f.Load("'a b' |'c'");
  const int width = f.d().DocumentWidth;
  ASSERT_TRUE(f.d().PrepareChange());
  f.d().StartUndoGroup(ukInsert);
  f.d().StartReformat(1, 1);
  // A picture 300 wide makes the document wider, which reaches beyond the edited paragraph; undo
  // and redo must therefore also end with a full layout and the matching width.
  auto wide = std::make_unique<TWLGraphicItemInfo>(std::make_unique<TTestPicture>(300, 10), wlvaBaseline);
  wide->SetContinuesPara(true);
  f.d().StepInsertItem(2, "", std::move(wide));  // wider than the window
  f.d().FinishReformat();
  f.d().UndoStack.EndGroup();
  f.d().Change(true);
  EXPECT_GT(f.d().DocumentWidth, width);
  EXPECT_TRUE(f.LayoutIsFull());
  f.d().Undo();
  EXPECT_EQ(f.d().DocumentWidth, width);
  EXPECT_TRUE(f.LayoutIsFull());
  f.d().Redo();
  EXPECT_GT(f.d().DocumentWidth, width);
  EXPECT_TRUE(f.LayoutIsFull());
}

TEST(UndoRunTest, ClearingEmptiesBothLists) {
  TUndoFixture f;
  f.Load("'abcd'");
  f.Delete(0, 1, 1);
  f.Delete(0, 1, 1);
  // One undo of two deletions leaves something in both lists, so ClearUndo has two to empty.
  f.d().Undo();
  f.d().ClearUndo();
  EXPECT_EQ(f.d().UndoStack.Count() + f.d().RedoStack.Count(), 0);
  f.Delete(0, 1, 1);
  f.d().Undo();
  f.Delete(0, 1, 1);
  f.d().Undo();
  f.d().Clear();
  EXPECT_EQ(f.d().UndoStack.Count() + f.d().RedoStack.Count(), 0);
  EXPECT_FALSE(f.d().Modified);
  EXPECT_EQ(f.d().CaretDrawIndex, -1);
}

// A record that fails when undone.
class TFailingRecord : public TWLUndoInfo {
public:
  // Placed between two real records, it stops the undo of their group halfway.
  void Undo(TWLEditWLData&) override { throw EWordloomError("Undo error"); }
};

TEST(UndoRunTest, FailureInTheMiddleOfAGroupLeavesAConsistentDocument) {
  TUndoFixture f;
  f.Load("'abc' [pic 5 5] |'def'");
  ASSERT_TRUE(f.d().PrepareChange());
  f.d().StartUndoGroup(ukDelete);
  f.d().StartReformat(0, 2);
  f.d().StepDeleteSubstring(0, 1, 1);
  // Undo runs the records backwards, so the item deletion is reversed before this one throws, and
  // the text deletion recorded first is not reached.
  f.d().AddUndoRecord(std::make_unique<TFailingRecord>());
  f.d().StepDeleteItem(1);
  f.d().FinishReformat();
  f.d().UndoStack.EndGroup();
  f.d().Change(true);
  // Item 1 is 'def' now, since the picture is gone.
  f.Delete(1, 1, 1);
  f.d().Undo();  // the second group is fine
  const int beeps = f.host.Beeps;
  f.style->UseSound = false;
  // The error does not leave Undo; it is told by one beep, even with UseSound off. Both lists are
  // emptied, since after half an undo their records would no longer match the document.
  EXPECT_NO_THROW(f.d().Undo());
  EXPECT_EQ(f.host.Beeps, beeps + 1);
  // The picture came back before the failing record; the text change did not.
  EXPECT_EQ(f.Doc(), "'bc' [pic 5 5] |'def'");
  EXPECT_EQ(f.d().UndoStack.Count(), 0);
  EXPECT_EQ(f.d().RedoStack.Count(), 0);
  EXPECT_EQ(f.d().UndoTarget, 0);
  EXPECT_EQ(f.Caret(), "0:1");
  EXPECT_TRUE(f.LayoutIsFull());
}

TEST(UndoRunTest, ItemsKeptInRecordsAreFreedLikeTheDocumentFreesThem) {
  TUndoFixture f;
  f.Load("'abc' @cp [pic 5 5] [tab]");
  ASSERT_TRUE(f.d().PrepareChange());
  f.d().StartUndoGroup(ukDelete);
  f.d().StartReformat(0, 2);
  // The checkpoint belongs to the picture, so it leaves the document with that item and returns
  // with it on undo.
  f.d().StepDeleteItems(1, 2);
  f.d().FinishReformat();
  f.d().UndoStack.EndGroup();
  EXPECT_EQ(f.d().CheckpointCount(), 0);
  f.d().Undo();
  EXPECT_EQ(f.Doc(), "'abc' @cp [pic 5 5] [tab]");
  EXPECT_EQ(f.d().CheckpointCount(), 1);
  EXPECT_EQ(f.d().GetCheckpointItemNo(f.d().GetFirstCheckpoint()), 1);
  f.d().Redo();
  EXPECT_EQ(f.Doc(), "'abc'");
  // The redo list is freed with the kept items (ASan checks the ownership).
  f.d().ClearUndo();
}

}  // namespace
