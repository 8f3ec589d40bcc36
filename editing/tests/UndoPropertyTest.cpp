// Random runs of change steps: after every step and every undo or redo the partial reformat
// equals a full format; undoing everything gives back the starting WLF byte for byte, and
// redoing everything gives back the end.
#include <gtest/gtest.h>

#include "editing/tests/EditTestSupport.h"

namespace {

// Puts a random document through random edits, undos and redos and compares layouts and saved
// bytes. RandomChange picks an operation and its items, opens an undo group and a reformat
// bracket, runs the step, then closes both in that order; the test loop mixes such changes with
// Undo and Redo. Choices are drawn from the shared generator R, so adding, dropping or reordering
// a draw changes the rest of a run. LastOp carries the description of the latest operation into
// the failure message.
class UndoPropertyTest : public TRandomDocTest {
protected:
  std::string LastOp;

  void SetUp() override { StartRandomDoc(2654435761u, 7, 12); }

  bool FullLine(int i) { return D().GetItem(i)->QueryFlag(wliqFullLine); }
  bool Marker(int i) { return D().GetItem(i)->StyleNo == wlkListMarker; }
  // May item i continue the line of item i - 1?
  bool MayContinue(int i) { return i >= 1 && !FullLine(i) && !Marker(i) && !FullLine(i - 1); }
  // Gives up after 20 draws, so -1 means none was hit, not that the document has no text item.
  int RandomText() {
    for (int t = 0; t < 20; ++t) {
      int i = R.Next(D().ItemCount());
      if (D().GetItem(i)->StyleNo >= 0) return i;
    }
    return -1;
  }
  // The text must be in the encoding of the item that receives it, so item has to be the target of
  // the step.
  std::string Bytes(int item, const std::string& s) {
    return D().GetItem(item)->GetUnicode() ? Utf16ToBytes(Utf8ToUtf16(s)) : s;
  }
  // Half the draws give text, a quarter a tab and a quarter a picture. Text is written only for a
  // text item, so the caller must pass it in empty.
  std::unique_ptr<TCustomWLItemInfo> RandomItem(int ParaNo, std::string& Text) {
    std::unique_ptr<TCustomWLItemInfo> it;
    switch (R.Next(4)) {
      case 0: it = std::make_unique<TWLTabItemInfo>(R.Next(3)); break;
      case 1: it = std::make_unique<TWLGraphicItemInfo>(std::make_unique<TTestPicture>(5 + R.Next(60), 5 + R.Next(30)), wlvaBaseline); break;
      default:
        it = std::make_unique<TWLTextItemInfo>();
        it->StyleNo = R.Next(6);
        Text = RandomWords(R, 1 + R.Next(5));
        break;
    }
    it->ParaNo = ParaNo;
    return it;
  }

  // One random change, in its own undo group. False when nothing applicable was found.
  bool RandomChange() {
    const int n = D().ItemCount();
    // The range 0 to 16 must match the cases of both switches below.
    const int op = R.Next(17);
    LastOp = "op " + std::to_string(op);
    int item = -1, first = 0, last = 0;
    // Choose first, so the reformat bracket can be taken before the change.
    switch (op) {
      case 0: case 1: case 2: case 13: item = RandomText(); if (item < 0) return false; first = last = item; break;
      // An insertion position runs from 1 to n, where n appends. Position 0 is left out because
      // the paragraph number is read from item - 1. With n = 5 and item = 5 the bracket is 4..4.
      case 3: item = 1 + R.Next(n); first = item - 1; last = std::min(item, n - 1); break;
      case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 14: case 15: case 16:
        // The window reaches one item back and three ahead, because a range deletion takes up to
        // item + 2 and then affects the item after it. With n = 10, item 6 gives 5..9.
        item = R.Next(n); first = std::max(item - 1, 0); last = std::min(item + 3, n - 1); break;
    }
    // Refusal has to come before the group and the bracket are opened, or the early return would
    // leave them open.
    if (!D().PrepareChange()) return false;
    D().StartUndoGroup(static_cast<TWLUndoKind>(1 + R.Next(11)));
    D().StartReformat(first, last);
    bool typing = false;
    switch (op) {
      // Positions are 1-based and may be one past the end: a text of length 3 allows 1 to 4.
      case 0: D().StepInsertSubstring(item, 1 + R.Next(D().ItemTextLength(item) + 1), Bytes(item, RandomWords(R, 1 + R.Next(3)))); break;
      case 1: {
        const int len = D().ItemTextLength(item);
        // Breaking out, here and in the other cases, still reaches the closing calls below, so the
        // group ends without a step and the function returns true.
        if (len == 0) break;
        const int at = 1 + R.Next(len);
        // The count stays within the text: length 5 and at = 4 allow 1 or 2 characters.
        D().StepDeleteSubstring(item, at, 1 + R.Next(len - at + 1));
        break;
      }
      case 2: D().StepChangeText(item, Bytes(item, RandomWords(R, R.Next(12)))); break;
      case 3: {
        std::string text;
        // In the middle, the item now at this position must itself be able to continue a line; at
        // the end, only the last item must not be a full-line one.
        const bool cont = item < n ? MayContinue(item) && R.Next(2) : !FullLine(n - 1) && R.Next(2);
        auto it = RandomItem(D().GetItem(item - 1)->ParaNo, text);
        if (cont && !FullLine(item - 1)) it->ItemFlags |= wlifContinuesPara;
        else it->ParaNo = R.Next(6);
        // An item that now follows a full-line item must start a paragraph.
        if (item < n && D().GetItem(item)->GetContinuesPara() && it->QueryFlag(wliqFullLine)) break;
        D().StepInsertItem(item, text, std::move(it));
        break;
      }
      case 4: {
        if (item == 0 || n < 3) break;
        // The next item would be joined to item - 1, so a continuing one is accepted only if that
        // neighbour can take it.
        if (item + 1 < n && D().GetItem(item + 1)->GetContinuesPara() && !MayContinueAfterDelete(item, item)) break;
        D().StepDeleteItem(item);
        break;
      }
      case 5: {
        if (item == 0 || n < 4) break;
        // The cap keeps the range short of the last item: n = 6, item = 3 and a draw of 2 give 4,
        // not 5.
        const int to = std::min(item + R.Next(3), n - 2);
        if (to + 1 < n && D().GetItem(to + 1)->GetContinuesPara() && !MayContinueAfterDelete(item, to)) break;
        D().StepDeleteItems(item, to);
        break;
      }
      case 6:
        if (!MayContinue(item)) break;
        D().StepSetParagraphStart(item, R.Next(2), R.Next(6));
        break;
      case 7:
        if (!MayContinue(item)) break;
        D().StepSetLineBreak(item, R.Next(2));
        break;
      case 8: D().StepSetPageBreak(item, R.Next(2)); break;
      case 9: {
        // The change covers the whole paragraph so that its items keep one common ParaNo.
        const int a = D().ParagraphFirstItem(item), b = D().ParagraphLastItem(item);
        D().StepSetParaNo(a, b, R.Next(6));
        break;
      }
      case 10:
        if (D().GetItem(item)->StyleNo < 0 || D().GetItem(item)->GetUnicode()) break;
        D().StepSetStyleNo(item, R.Next(7));
        break;
      case 11: D().StepSetTag(item, R.Next(2) ? "" : "tag" + std::to_string(R.Next(9))); break;
      case 12:
        if (D().GetItem(item)->Checkpoint) D().StepDeleteCheckpoint(item);
        else {
          auto cp = std::make_unique<TWLCPInfo>();
          cp->Name = "cp" + std::to_string(R.Next(9));
          D().StepAddCheckpoint(item, std::move(cp));
        }
        break;
      case 13: {
        // Typing: characters at the end of the typing run or anywhere.
        const int at = 1 + R.Next(D().ItemTextLength(item) + 1);
        // The limit is drawn again on each pass: the first always runs, the second passes on three
        // draws of four, the third on two, the fourth on one, and a fifth is impossible.
        for (int k = 0; k < 1 + R.Next(4); ++k) {
          D().RecordTypedChar(item, at + k);
          D().InsertTextRaw(item, at + k, Bytes(item, std::string(1, char('a' + R.Next(26)))));
        }
        typing = true;
        break;
      }
      case 14: {
        TCustomWLItemInfo* it = D().GetItem(item);
        if (it->StyleNo == wlkTab) {
          // The change is made on a copy, so the document's item keeps its old state until the
          // step takes over the new one.
          auto tab = it->CreateCopy(false, &D());
          tab->SetLinkedTextStyle(R.Next(6));
          D().StepModifyItem(item, "tab", std::move(tab));
        } else if (IsPictureStyleNo(it->StyleNo)) {
          auto pic = it->CreateCopy(false, &D());
          static_cast<TWLGraphicItemInfo&>(*pic).SetImage(std::make_unique<TTestPicture>(5 + R.Next(300), 5 + R.Next(40)));
          D().StepModifyItem(item, "pic", std::move(pic));
        }
        break;
      }
      case 15: {
        TCustomWLItemInfo* it = D().GetItem(item);
        if (!IsPictureStyleNo(it->StyleNo)) break;
        std::unique_ptr<TWLGraphicItemInfo> other;
        if (it->StyleNo == wlkPicture) other = std::make_unique<TWLHotGraphicItemInfo>();
        else other = std::make_unique<TWLGraphicItemInfo>();
        const int kind = other->StyleNo;
        other->Assign(*it);
        // Assign gets the other picture kind as its source, so the kind saved above is put back to
        // match the new object's class.
        other->StyleNo = kind;
        D().StepReplaceItem(item, std::move(other));
        break;
      }
      case 16:
        if (D().GetItem(item)->StyleNo == wlkTab) D().StepSetLinkedTextStyle(item, R.Next(6));
        else D().StepSetExtraIntProperty(item, R.Next(2) ? wleipSpacing : wleipVShift, R.Next(20));
        break;
    }
    LastOp += " item " + std::to_string(item) + " range " + std::to_string(first) + ".." + std::to_string(last);
    D().FinishReformat(typing);
    // A deletion can leave item past the end: removing item 4 of 5 leaves 4 items, and the caret
    // goes to item 3.
    const int ci = std::min(item < 0 ? 0 : item, D().ItemCount() - 1);
    D().SetCaretAtItem(ci, D().GetItem(ci)->StyleNo >= 0 ? 1 : 0);
    D().UndoStack.EndGroup();
    D().UndoTarget = 0;
    D().Change(true);
    return true;
  }
  // After removing First..Last, may the item after them continue the paragraph of First - 1?
  bool MayContinueAfterDelete(int First, int Last) {
    (void)Last;
    // Reads Last + 1, so the caller must first check that this item exists. Deleting 2..3 tests
    // items 1 and 4.
    return First >= 1 && !FullLine(First - 1) && !FullLine(Last + 1) && !Marker(Last + 1);
  }
};

TEST_P(UndoPropertyTest, UndoAllRedoAll) {
  const std::string start = F.Wlf();
  for (int step = 0; step < 60 * RandomRunLength(); ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const std::string before = F.Doc();
    if (R.Next(5) == 0 && D().UndoStack.Count() > 0) {
      LastOp = "undo";
      D().Undo();
    } else if (R.Next(8) == 0 && D().RedoStack.Count() > 0) {
      LastOp = "redo";
      D().Redo();
    } else if (R.Next(6) == 0) {
      // A command made of several operations: one group.
      D().StartUndoGroup(ukParagraph);
      // With grouping on, the groups that RandomChange starts and ends itself are meant to merge
      // into the one opened here.
      D().SetUndoGrouping(true);
      // The bound is redrawn on each pass, which gives two or three changes.
      for (int k = 0; k < 2 + R.Next(2); ++k) RandomChange();
      D().SetUndoGrouping(false);
      D().UndoStack.EndGroup();
      LastOp += " (grouped)";
    } else {
      RandomChange();
    }
    ASSERT_TRUE(F.LayoutIsFull()) << LastOp << "\nbefore: " << before << "\nafter:  " << F.Doc();
  }
  // Redo what is left to redo, so that the end is the end of everything done.
  while (D().RedoStack.Count() > 0) {
    D().Redo();
    ASSERT_TRUE(F.LayoutIsFull());
  }
  const std::string end = F.Wlf();
  const std::string endDoc = F.Doc();
  // Ends only because each Undo takes a group off the stack; the redo loops rely on the same for
  // Redo.
  while (D().UndoStack.Count() > 0) {
    D().Undo();
    ASSERT_TRUE(F.LayoutIsFull()) << F.Doc();
  }
  EXPECT_EQ(F.Wlf(), start);
  while (D().RedoStack.Count() > 0) {
    D().Redo();
    ASSERT_TRUE(F.LayoutIsFull()) << F.Doc();
  }
  EXPECT_EQ(F.Doc(), endDoc);
  EXPECT_EQ(F.Wlf(), end);
}

INSTANTIATE_TEST_SUITE_P(Seeds, UndoPropertyTest, ::testing::Range(0, 40));

}  // namespace
