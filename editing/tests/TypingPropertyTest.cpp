// Random runs of the typing, deletion and style operations at random carets and selections:
// after every operation the paragraph rules hold and the partial reformat equals a full format;
// undoing everything gives back the starting WLF byte for byte, redoing everything the end.
#include <gtest/gtest.h>

#include "editing/tests/TypingTestSupport.h"
#include "layout/WLSelection.h"

namespace {

// Drives the editor with random operations and checks its rules after each step. SetUp builds a
// random document; the test then runs sixty operations, each starting from a random caret or
// selection and returning a name for the log. ParagraphRules inspects the items and LayoutIsFull
// the layout. The document's bytes are saved before the first operation and after the last, as the
// targets for undoing and redoing everything.
class TypingPropertyTest : public TRandomDocTest {
protected:

  void SetUp() override { StartRandomDoc(2246822519u, 3, 10); }

  void RandomPosition(int& item, int& offs) {
    item = R.Next(D().ItemCount());
    // A marker is not used as a caret position, so the item after it is taken; the next line keeps
    // the index within the document.
    if (D().GetItem(item)->StyleNo == wlkListMarker) ++item;
    item = std::min(item, D().ItemCount() - 1);
    // Text of 3 characters gives offsets 1 to 4, the last being after the text; other items have
    // just 0 and 1, before and after.
    offs = D().GetItem(item)->StyleNo >= 0 ? 1 + R.Next(D().ItemTextLength(item) + 1) : R.Next(2);
  }
  void RandomCaret() {
    int i, o;
    RandomPosition(i, o);
    D().SetCaretAtItem(i, o);
  }
  void RandomSelection() {
    int a, ao, b, bo;
    RandomPosition(a, ao);
    RandomPosition(b, bo);
    // The two ends are drawn independently, so the selection may run backwards or be empty.
    SetItemSelectionRaw(D(), a, ao, b, bo);
    D().CaretFromSelection();
  }

  std::string RandomOperation() {
    const int op = R.Next(16);
    // Operations 5 to 7 make a random selection themselves; the others start from a caret.
    if (op != 5 && op != 6 && op != 7) RandomCaret();
    switch (op) {
      case 0: case 1: {
        if (R.Next(3) == 0) D().SetCurrentTextStyle(R.Next(8));
        const int n = 1 + R.Next(4);
        for (int i = 0; i < n; ++i) D().TypeCharA(static_cast<char>('a' + R.Next(26)));
        return "type";
      }
      case 2: {
        static const char* const kTexts[] = {"ab", "x\r\ny", "\r\n", "p\tq", "one\ftwo", "a\n\rb\rc", ""};
        D().InsertText(kTexts[R.Next(7)], R.Next(4) == 0);
        return "insert text";
      }
      case 3: D().NewParagraph(R.Next(3) == 0); return "enter";
      case 4: D().DeleteBackward(R.Next(4) == 0); return "backspace";
      case 5: RandomSelection(); D().DeleteSelection(); return "delete selection";
      case 6: RandomSelection(); D().AssignTextStyle(R.Next(8)); return "text style";
      case 7: RandomSelection(); D().AssignParaStyle(R.Next(6)); return "para style";
      case 8: D().DeleteForward(false); return "delete";
      case 9: {
        switch (R.Next(3)) {
          case 0: D().AssignList(0, -1, 1, R.Next(2) == 0); return "list";
          case 1: D().DropLists(); return "drop lists";
          // Next(3) - 1 gives -1, 0 or 1, so levels are shifted either way or left as they are.
          default: D().ShiftListLevels(R.Next(3) - 1); return "shift levels";
        }
      }
      case 10: {
        switch (R.Next(4)) {
          case 0: D().InsertTab(); return "tab";
          case 1: D().InsertBreak(1, 0, clNone); return "break";
          case 2: D().InsertItem("", std::make_unique<TWLMarkerItemInfo>(0, 0, 1, false)); return "marker";
          default:
            D().InsertPicture("p", std::make_unique<TTestPicture>(5 + R.Next(50), 5 + R.Next(20)), wlvaBaseline);
            return "picture";
        }
      }
      case 11: return R.Next(2) ? (D().InsertPageBreak(), "page break") : (D().RemovePageBreak(), "no page break");
      case 12: D().SetCurrentTextStyle(7); D().TypeChar(u"\u0416"); return "type unicode";
      case 13: D().InsertTextUnicode(u"\u0416\u2028z\u2029"); return "insert unicode";
      // Takes both 14 and 15, so plain backspaces are drawn twice as often as a single case.
      default: D().DeleteBackward(false); return "backspace";
    }
  }

  ::testing::AssertionResult ParagraphRules() {
    const int n = D().ItemCount();
    if (n == 0) return ::testing::AssertionSuccess();
    if (!D().GetItem(0)->StartsParagraph()) return ::testing::AssertionFailure() << "item 0 continues";
    for (int i = 0; i < n; ++i) {
      const TCustomWLItemInfo* it = D().GetItem(i);
      if (i > 0 && !it->StartsParagraph() && it->ParaNo != D().GetItem(i - 1)->ParaNo)
        return ::testing::AssertionFailure() << "two styles in a paragraph at " << i;
      if (i > 0 && D().GetItem(i - 1)->QueryFlag(wliqFullLine) && !it->StartsParagraph())
        return ::testing::AssertionFailure() << "continues a full-line item at " << i;
      // The bound is tested first, so a marker in the last place is reported without reading past
      // the end.
      if (it->StyleNo == wlkListMarker && (i + 1 >= n || D().GetItem(i + 1)->StartsParagraph()))
        return ::testing::AssertionFailure() << "marker ends its paragraph at " << i;
      if (it->StyleNo == wlkListMarker && !it->StartsParagraph())
        return ::testing::AssertionFailure() << "marker inside a paragraph at " << i;
      // Numbers below 0 belong to items that are not text and must not index TextStyles.
      if (it->StyleNo >= 0 && it->GetUnicode() != F.style->TextStyles[it->StyleNo].Unicode)
        return ::testing::AssertionFailure() << "Unicode flag differs from the style at " << i;
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_P(TypingPropertyTest, UndoAllGivesBackTheBytes) {
  const std::string start = F.Wlf();
  std::string log;
  for (int step = 0; step < 60; ++step) {
    const std::string before = F.Doc();
    log += RandomOperation() + "\n";
    // The log lists the operations so far, so a failure shows the sequence that led to it.
    ASSERT_TRUE(ParagraphRules()) << log << "before: " << before << "\nafter:  " << F.Doc() << "\ncaret " << F.Caret();
    ASSERT_TRUE(F.LayoutIsFull()) << log;
  }
  const std::string end = F.Wlf();
  // One operation can need several undos, as typed characters are taken back one by one. The guard
  // ends the loop even if CanUndo keeps offering something.
  for (int guard = 0; D().CanUndo() != ukNone && guard < 10000; ++guard) {
    const TWLUndoKind kind = D().CanUndo();
    D().Undo();
    ASSERT_TRUE(F.LayoutIsFull()) << log << "undoing kind " << int(kind) << " at " << guard;
  }
  ASSERT_EQ(F.Wlf(), start) << log;
  for (int guard = 0; D().CanRedo() != ukNone && guard < 10000; ++guard) D().Redo();
  EXPECT_EQ(F.Wlf(), end) << log;
  EXPECT_TRUE(F.LayoutIsFull()) << log;
}

// Range leaves out its end, so the parameter runs from 0 to 39.
INSTANTIATE_TEST_SUITE_P(Seeds, TypingPropertyTest, ::testing::Range(0, 40));

}  // namespace
