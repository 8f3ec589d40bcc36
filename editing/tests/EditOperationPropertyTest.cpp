// Random runs of the user-level operations (typing, Enter, Backspace, Delete, inserting text and
// items, caret moves and selections) over the change steps: the layout after each equals a full
// format, and undoing everything gives back the starting WLF.
#include <gtest/gtest.h>

#include "editing/tests/EditTestSupport.h"

namespace {

// Runs random user operations, undos and redos on a seeded document, checking after each that the
// layout kept up by partial formatting equals a full one, then undoes everything and compares the
// WLF with the start. The operations share one generator, so a seed replays the same run and one
// extra draw shifts all that follow. LastOp names the step in a failure.
class EditOperationPropertyTest : public TRandomDocTest {
protected:
  std::string LastOp;

  // Seed 3, for example, gives 3 * 40503 + 11 = 121520, and eight paragraphs.
  void SetUp() override { StartRandomDoc(40503u, 11, 8); }

  void RandomCaret(bool select) {
    const int n = D().DrawItemList.Count();
    const int d = R.Next(n);
    // Text offsets run from 1 to Length + 1, others from 0 to 1; a piece of 4 characters allows 1
    // to 5.
    const int last = D().GetItem(D().DrawItemList[d]->ItemNo)->StyleNo >= 0 ? D().DrawItemList[d]->Length + 1 : 1;
    const int first = D().GetItem(D().DrawItemList[d]->ItemNo)->StyleNo >= 0 ? 1 : 0;
    const int pos = first + R.Next(last - first + 1);
    if (!select) {
      D().SetCaretAtDraw(d, pos);
      return;
    }
    // Only the moving end changes; the anchor stays where earlier steps left it.
    D().FocusDrawItem = d;
    D().FocusOffset = pos;
    D().CaretFromSelection();
  }

  void RandomOperation() {
    switch (R.Next(11)) {
      case 0: case 1: case 2:
        LastOp = "type";
        D().TypeChar(std::u16string(1, char16_t('a' + R.Next(26))));
        break;
      case 3: LastOp = "enter"; D().NewParagraph(R.Next(3) == 0); break;
      case 4: LastOp = "backspace"; D().DeleteBackward(R.Next(4) == 0); break;
      case 5: LastOp = "delete"; D().DeleteForward(false); break;
      case 6: LastOp = "insert text"; D().InsertText(RandomWords(R, 1 + R.Next(4)) + (R.Next(3) ? "" : "\r\nnext")); break;
      case 7: LastOp = "move"; RandomCaret(false); break;
      case 8: LastOp = "select"; RandomCaret(true); break;
      case 9:
        LastOp = "delete selection";
        RandomCaret(true);
        D().DeleteSelection();
        break;
      case 10: LastOp = "tab"; D().InsertTab(); break;
    }
  }
};

TEST_P(EditOperationPropertyTest, UndoAllGivesBackTheStart) {
  const std::string start = F.Wlf();
  for (int step = 0; step < 50 * RandomRunLength(); ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const std::string before = F.Doc();
    if (R.Next(7) == 0 && D().UndoStack.Count() > 0) {
      LastOp = "undo";
      D().Undo();
    } else if (R.Next(9) == 0 && D().RedoStack.Count() > 0) {
      LastOp = "redo";
      D().Redo();
    } else {
      RandomOperation();
    }
    // The caret is saved first because LayoutIsFull formats the document again. Each step thus
    // starts from a full layout, and differences cannot pile up.
    const int ci = D().CaretItemIndex(), co = D().CaretItemOffset();
    ASSERT_TRUE(F.LayoutIsFull()) << LastOp << "\nbefore: " << before << "\nafter:  " << F.Doc();
    // The full format above dropped the caret; put it back.
    if (ci >= 0 && ci < D().ItemCount()) D().SetCaretAtItem(ci, co);
    else D().SetCaretAtDraw(0, 0);
  }
  while (D().UndoStack.Count() > 0) {
    D().Undo();
    ASSERT_TRUE(F.LayoutIsFull()) << F.Doc();
    D().SetCaretAtDraw(0, 0);
  }
  EXPECT_EQ(F.Wlf(), start) << F.Doc();
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditOperationPropertyTest, ::testing::Range(0, 30));

}  // namespace
