// The viewer reaching into table cells: words under the mouse, hyperlinks with ids unique across
// the document, and text selection by dragging inside a cell.
#include <gtest/gtest.h>

#include <vector>

#include "engine/WLFontInfo.h"
#include "layout/WLSelection.h"
#include "layout/tests/ViewerTestHost.h"
#include "platform/fixed/WLRecordingCanvas.h"
#include "tables/tests/TableTestSupport.h"

namespace {

// "Jump 1" of the default style sheet.
constexpr int kLink = 4;

struct TableViewer : ::testing::Test, TViewerTestBase {
  TWLTableItemInfo* T = nullptr;
  std::vector<int> Jumps;

  // "go" (a link) on the first line; a 1 x 2 table at (5, 18) with "alpha beta" and the link
  // "link"; then the link "end link". Columns are 140 wide at 2 and 146; cell text starts one
  // padding in: (8, 21) and (152, 21).
  void SetUp() override {
    ASSERT_TRUE(style->TextStyles[kLink].Jump);
    d().AppendText("go", kLink, 0);
    auto t = std::make_unique<TWLTableItemInfo>(1, 2, &d());
    SetCellText(*t->GetCell(0, 0), "alpha beta");
    t->GetCell(0, 1)->Clear();
    t->GetCell(0, 1)->AppendText("link", kLink, 0);
    T = t.get();
    d().AddItem("", std::move(t));
    d().AppendText("end link", kLink, 0);
    v.OnJump = [this](TCustomWordloom&, int id) { Jumps.push_back(id); };
    v.Format();
  }
};

TEST_F(TableViewer, WordAtPointFindsTheWordInACell) {
  ASSERT_EQ(d().DrawItemList[1]->Top, 18);
  std::string word;
  int itemNo, offs, styleNo;
  ASSERT_TRUE(v.WordAtPoint(46, 25, word, itemNo, offs, styleNo));
  EXPECT_EQ(word, "beta");
  EXPECT_EQ(itemNo, 0);  // the item in the cell
  EXPECT_EQ(offs, 7);
  ASSERT_TRUE(v.WordAtPoint(160, 25, word, itemNo, offs, styleNo));
  EXPECT_EQ(word, "link");
  EXPECT_EQ(styleNo, kLink);
  // Between the cells: the table itself.
  ASSERT_TRUE(v.WordAtPoint(5 + 147, 19, word, itemNo, offs, styleNo));
  EXPECT_EQ(styleNo, wlkTable);
}

TEST_F(TableViewer, HyperlinksInCellsHaveTheirOwnIdsAndFire) {
  // Ids run through the document in order: "go" 0, the cell's link 1, "end link" 2.
  ASSERT_EQ(T->GetCell(0, 1)->JumpList.size(), 1u);
  EXPECT_EQ(T->GetCell(0, 1)->JumpList[0].Id, 1);
  EXPECT_EQ(T->GetCell(0, 1)->GetItem(0)->JumpID, 1);
  ASSERT_EQ(d().JumpList.size(), 2u);
  EXPECT_EQ(d().JumpList[1].Id, 2);
  Click(155, 25);
  Click(10, 40);
  Click(10, 8);
  EXPECT_EQ(Jumps, (std::vector<int>{1, 2, 0}));
  // A format keeps the ids.
  v.Format();
  Jumps.clear();
  Click(155, 25);
  EXPECT_EQ(Jumps, (std::vector<int>{1}));
  // Hovering the cell's link reports it.
  std::vector<int> moves;
  v.OnWLMouseMove = [&](TCustomWordloom&, int id) { moves.push_back(id); };
  style->HoverColor = clRed;  // links change under the mouse
  host.Invalidations = 0;
  v.MouseMove(M(156, 26));
  EXPECT_EQ(d().HoveredJumpData, T->GetCell(0, 1));
  EXPECT_TRUE(d().HoverShown);
  EXPECT_GT(host.Invalidations, 0);
  // The cell paints its link in the hover colour.
  TWLRecordingCanvas rec(host.Canvas);
  v.PaintBuffered(rec, Rect(0, 0, 300, 200));
  bool red = false;
  for (const auto& l : rec.Lines()) red = red || l == "#1 font.color " + TWLRecordingCanvas::ColorText(clRed);
  EXPECT_TRUE(red);
  v.MouseMove(M(100, 26));
  EXPECT_EQ(moves, (std::vector<int>{1, -1}));
  EXPECT_EQ(d().HoveredJumpData, nullptr);
}

TEST_F(TableViewer, DraggingInACellSelectsItsText) {
  Drag(15, 25, 33, 26);
  TWLTableCellData& cell = *T->GetCell(0, 0);
  int a, ao, b, bo;
  GetItemSelection(cell, true, a, ao, b, bo);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(ao, 2);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(bo, 5);
  EXPECT_TRUE(::HasSelection(d(), true));
  // Shift+click in the same cell extends from the anchor.
  v.MouseDown(M(45, 25, ssLeft | ssShift));
  v.MouseUp(M(45, 25, ssShift));
  GetItemSelection(cell, true, a, ao, b, bo);
  EXPECT_EQ(ao, 2);
  EXPECT_EQ(bo, 7);
  // A press outside the table ends the selection in the cell.
  Click(10, 8);
  EXPECT_FALSE(::HasSelection(cell));
}

}  // namespace
