// The hooks a table answers: the caret on a table with a cell selection or editor, searching
// its cells first, and forwarding to an open cell editor.
#include <gtest/gtest.h>

#include <vector>

#include "editing/tests/EditTestSupport.h"

namespace {

// Checks how the editor data uses the hooks a table would answer, without a real table: THookData
// returns what the test puts into its fields and records calls. THookControl builds the control
// around such data through the factory passed to its base, which makes the static_cast in Doc
// valid. A break item stands where the table would be. The tests set TableItem or Inplace after
// Load, and these then decide where the caret, a search or an edit goes.
class THookData : public TWLEditWLData {
public:
  using TWLEditWLData::TWLEditWLData;
  int TableItem = -1;
  TWLEditWLData* Inplace = nullptr;
  std::vector<int> Searched;
  bool FoundInCells = false;
  int CloseCalls = 0;
  int GetCaretTableItemNo() const override { return TableItem; }
  TWLEditWLData* GetInplaceEditor() const override { return Inplace; }
  void CloseInplaceUndoGroup() override { ++CloseCalls; }
  bool SearchInSubDocuments(int ItemNo, std::u16string_view, TWLSearchOptions) override {
    Searched.push_back(ItemNo);
    return FoundInCells;
  }
};

class THookControl : public TCustomWordloom {
public:
  THookControl() : TCustomWordloom([](TCustomWordloom& c) { return std::make_unique<THookData>(c); }) {}
  THookData& Doc() { return static_cast<THookData&>(GetData()); }
};

struct THookFixture {
  TTestViewerHost host;
  std::shared_ptr<TWLStyle> style = std::make_shared<TWLStyle>();
  // Declared last so that it is destroyed before the host and style members it was given.
  THookControl ctl;
  THookFixture() {
    ctl.SetStyle(style);
    ctl.SetHost(&host);
    ctl.SetWindowSize(400, 300);
  }
  THookData& d() { return ctl.Doc(); }
  void Load(const std::string& s) {
    d().Clear();
    edittest::ParseDoc(d(), s);
    ctl.Format();
    d().SetCaretAtItem(0, 1);
  }
};

TEST(TableHookTest, CaretOnATableIsTheTableAfterIt) {
  THookFixture f;
  f.Load("'abc' |[br] |'def'");
  f.d().TableItem = 1;
  EXPECT_EQ(f.d().CaretItemIndex(), 1);
  EXPECT_EQ(f.d().CaretItemOffset(), 1);
  f.d().TableItem = -1;
  EXPECT_EQ(f.d().CaretItemIndex(), 0);
}

TEST(TableHookTest, SearchGoesThroughTheCellsFirst) {
  THookFixture f;
  f.Load("'abc x' |[br] |'def x'");
  f.d().TableItem = 1;
  // The caret was set at 0:1, before the x of 'abc x', yet the result is the x in item 2: the
  // cells of item 1 are tried first, and the search then goes on from the table, not from the
  // caret.
  EXPECT_TRUE(f.d().SearchText("x", sfForward));
  EXPECT_EQ(f.d().Searched, std::vector<int>{1});
  int a, ao, b, bo;
  f.ctl.GetItemSelection(false, a, ao, b, bo);
  EXPECT_EQ(a, 2);  // after the table, not before it
  EXPECT_EQ(ao, 5);
  f.d().Searched.clear();
  f.d().TableItem = 1;
  EXPECT_TRUE(f.d().SearchText("x", 0));
  f.ctl.GetItemSelection(false, a, ao, b, bo);
  EXPECT_EQ(b, 0);  // up: before it
  EXPECT_EQ(bo, 5);
  f.d().Searched.clear();
  f.d().FoundInCells = true;
  // No item contains "zzz"; the hook's answer alone makes the search succeed.
  EXPECT_TRUE(f.d().SearchText("zzz", sfForward));
  EXPECT_EQ(f.d().Searched, std::vector<int>{1});
}

TEST(TableHookTest, ForwardingToAnOpenCellEditor) {
  THookFixture f;
  TEditFixture cell;
  f.Load("'abc'");
  cell.Load("'cell'");
  f.d().Inplace = &cell.d();
  f.d().SetCurrentTextStyle(3);
  EXPECT_EQ(cell.d().GetCurrentTextStyle(), 3);
  EXPECT_EQ(f.d().GetCurrentTextStyle(), 3);
  // The cell editor answers CanUndo first, and undoes first.
  cell.d().StartUndoGroup(ukTyping);
  cell.d().StepDeleteSubstring(0, 1, 1);
  cell.d().UndoStack.EndGroup();
  // The outer edit is the newer one, and beginning its group asks for the cell editor's group to
  // be closed. Even so, the cell editor's typing group is offered and undone first, giving 'cell'
  // back while the outer text stays 'bc'.
  f.d().StartUndoGroup(ukDelete);
  EXPECT_EQ(f.d().CloseCalls, 1);
  f.d().StepDeleteSubstring(0, 1, 1);
  f.d().UndoStack.EndGroup();
  EXPECT_EQ(f.d().CanUndo(), ukTyping);
  f.d().Undo();
  EXPECT_EQ(cell.d().GetItemTextRaw(0), "cell");
  EXPECT_EQ(f.d().GetItemTextRaw(0), "bc");
  EXPECT_EQ(f.d().CanUndo(), ukDelete);
  f.d().Undo();
  EXPECT_EQ(f.d().GetItemTextRaw(0), "abc");
  // The caret item's changes go to the cell editor too.
  f.d().ChangeCurrentItemTag("t");
  EXPECT_EQ(cell.d().GetItemTag(0), "t");
  EXPECT_EQ(f.d().GetItemTag(0), "");
  f.d().ClearUndo();
  EXPECT_EQ(cell.d().UndoStack.Count(), 0);
}

}  // namespace
