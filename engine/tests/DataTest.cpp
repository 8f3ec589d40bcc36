/*
 * Exercises the document model: how added items form paragraphs, how checkpoints follow their
 * items, how documents are appended and how positions compare. Most tests fill a document, then
 * compare a text dump with one row per item. A row holds the style number, or a negative item
 * kind, then the paragraph number, flags and text. In the flags, C marks an item continuing its
 * paragraph, L one starting a new line inside it, and U Unicode text. A paragraph number of -1
 * passed while adding asks to continue the current paragraph.
 */
#include <gtest/gtest.h>

#include "DataTestUtil.h"
#include "engine/WLItemImageList.h"

namespace {
// GoogleTest builds a new fixture for each test, so no items or style changes carry over between
// tests.
class DataTest : public ::testing::Test {
protected:
  TWLStandaloneData D;
  TWLStyle& S() { return *D.Style; }
};

std::unique_ptr<TWLMarkerItemInfo> Marker(int para = 0) {
  auto m = std::make_unique<TWLMarkerItemInfo>(0, 0, 1, false);
  m->ParaNo = para;
  return m;
}
}  // namespace

TEST_F(DataTest, AddingBuildsParagraphs) {
  D.AppendText("abc", 0, -1);  // the first item starts a paragraph whatever ParaNo says
  D.AppendText("def", 1, -1);
  D.AppendText("ghi", 0, 1);
  D.AddBreak(1, 0, clNone);
  D.AppendText("jkl", 0, -1);  // after a break: a new paragraph
  D.AddTab(2, -1);
  // Both "abc" and "jkl" asked for -1 but have no paragraph to continue, so they show paragraph 0
  // and no C flag.
  EXPECT_EQ(DumpItems(D),
            "0/0//abc\n"
            "1/0/C/def\n"
            "0/1//ghi\n"
            "-1/0/\n"
            "0/0//jkl\n"
            "-12/0/C\n");
  // Items 0 and 1 form the first paragraph, 2 is alone, 3 is the break, and 4 and 5 form the last.
  EXPECT_EQ(D.ParagraphFirstItem(1), 0);
  EXPECT_EQ(D.ParagraphLastItem(0), 1);
  EXPECT_EQ(D.ParagraphLastItem(5), 5);
  EXPECT_EQ(D.ParagraphLastItem(4), 5);  // the last paragraph ends at the last item
  EXPECT_EQ(D.ParagraphLastItem(2), 2);  // a break starts the next one
  EXPECT_TRUE(D.StartsParagraph(2));
  EXPECT_FALSE(D.StartsLine(5));
  // Inserting as is: at the end too, with its checkpoint linked; beyond the end is an error.
  auto last = std::make_unique<TWLTextItemInfo>();
  last->Checkpoint = std::make_unique<TWLCPInfo>();
  last->Checkpoint->Name = "end";
  // An index equal to the count appends; the check below shows that one more is refused and leaves
  // the count at 7.
  D.InsertItemAsIs(D.ItemCount(), "mno", std::move(last));
  ASSERT_EQ(D.ItemCount(), 7);
  EXPECT_EQ(D.GetItemTextRaw(6), "mno");
  EXPECT_EQ(D.CheckpointCount(), 1);
  // Compares pointers: the chain holds the very object attached to the item, not a copy.
  EXPECT_EQ(D.GetLastCheckpoint(), D.GetItem(6)->Checkpoint.get());
  EXPECT_THROW(D.InsertItemAsIs(D.ItemCount() + 1, "x", std::make_unique<TWLTextItemInfo>()), EWordloomError);
  EXPECT_EQ(D.ItemCount(), 7);
}

TEST_F(DataTest, MarkersNeverEndAParagraphAndLineBreaksStayInIt) {
  D.AddItem("", Marker(1));
  D.AppendText("next", 0, 0);
  // A marker starts its paragraph even when added to continue one.
  D.AddItem("", Marker(-1));
  D.AppendText("listed", 0, -1);
  // The second row is an empty text item added after the first marker, because "next" opened a new
  // paragraph and would have left the marker as the last item of its own.
  EXPECT_EQ(DumpItems(D), "-11/1/\n0/1/C\n0/0//next\n-11/0/\n0/0/C/listed\n");

  TWLStandaloneData one;
  // With this off, a request for a new paragraph only starts a new line, and the requested number
  // 1 is dropped in favour of paragraph 0.
  one.AddParagraphs = false;
  one.AppendText("a", 0, 0);
  one.AppendText("b", 0, 1);
  one.AppendText("c", 0, 1);
  EXPECT_EQ(DumpItems(one), "0/0//a\n0/0/L/b\n0/0/L/c\n");
  EXPECT_EQ(one.ParagraphFirstItem(2), 0);
  // The paragraph reaches back to item 0, but the line section of "c" begins at "c" itself.
  EXPECT_EQ(one.LineSectionFirstItem(2), 2);
}

TEST_F(DataTest, PageBreakOfAListParagraphLivesOnItsMarker) {
  D.AddItem("", Marker());
  D.AppendText("x", 0, -1);
  // Set through item 1 but stored on the marker at 0; reading it through item 1 finds it there.
  D.SetItemPageBreak(1, true);
  EXPECT_TRUE(D.GetItem(0)->GetPageBreakBefore());
  EXPECT_FALSE(D.GetItem(1)->GetPageBreakBefore());
  EXPECT_TRUE(D.GetItemPageBreak(1));
}

TEST_F(DataTest, ErrorsCarryTheirMessages) {
  D.AppendText("a", 0, 0);
  D.AddBreak(2, 1, clRed);
  auto message = [](auto f) {
    try {
      f();
    } catch (const EWordloomError& e) {
      return std::string(e.what());
    }
    // A call that does not throw yields this text, so the comparison fails instead of passing
    // unnoticed.
    return std::string("no error");
  };
  // Two items exist, so 2 is the first index past the end.
  EXPECT_EQ(message([&] { D.GetItem(2); }), "Item index is out of bounds");
  EXPECT_EQ(message([&] { D.GetItemPageBreak(-1); }), "Item index is out of bounds");
  // Item 0 is text and item 1 a break, so asking for tab or picture data meets the wrong kind of
  // item.
  EXPECT_EQ(message([&] { D.GetTabInfo(0); }), "Can't get or set this kind of information for this item");
  std::string name, tag;
  TWLVAlign va;
  EXPECT_EQ(message([&] { D.GetPictureInfo(1, name, va, tag); }),
            "Can't get or set this kind of information for this item");
  int w, st;
  TColor c;
  // The same item does answer a request for its own kind, returning the width 2 and the colour it
  // was added with.
  D.GetBreakInfo(1, w, st, c, tag);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(c, clRed);
}

TEST_F(DataTest, CheckpointsChainInItemOrderAndPendingOneTrails) {
  // There is no item yet, so the checkpoint waits and attaches to the next one added, here "a".
  EXPECT_EQ(D.AppendCheckpoint("first", false), 0);
  // Returns the index of the waiting checkpoint and drops the new name.
  EXPECT_EQ(D.AppendCheckpoint("ignored", true), 0);  // one is already pending
  D.AppendText("a", 0, 0);
  D.AppendText("b", 0, 0);
  D.AppendCheckpoint("third", true, "t3");
  D.AppendText("c", 0, 0);
  // Follows "first" and "third", hence index 2. No item comes after it, so it stays pending.
  EXPECT_EQ(D.AppendCheckpoint("trailing", false), 2);
  EXPECT_EQ(D.CheckpointCount(), 3);
  // A checkpoint put on a middle item links between its neighbours.
  auto cp = std::make_unique<TWLCPInfo>();
  cp->Name = "second";
  // Item 1 is "b", between the owners of "first" and "third", so the chain has to be relinked on
  // both sides.
  D.SetItemCheckpoint(1, std::move(cp));
  std::vector<std::string> names;
  for (TWLCPInfo* p = D.GetFirstCheckpoint(); p; p = D.GetNextCheckpoint(p)) names.push_back(p->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "third", "trailing"}));
  EXPECT_EQ(D.CheckpointCount(), 4);
  EXPECT_EQ(D.CheckpointByIndex(2)->Name, "third");
  EXPECT_EQ(D.GetCheckpointItemNo(D.FindCheckpointByName("third")), 2);
  // The pending checkpoint belongs to no item, which is reported as -1.
  EXPECT_EQ(D.GetCheckpointItemNo(D.GetLastCheckpoint()), -1);
  // Removes "b" together with its checkpoint; the neighbours must be joined again.
  D.DeleteItems(1, 1);
  names.clear();
  for (TWLCPInfo* p = D.GetFirstCheckpoint(); p; p = D.GetNextCheckpoint(p)) names.push_back(p->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "third", "trailing"}));
  EXPECT_EQ(D.CheckpointCount(), 3);
  // Also discards the pending checkpoint, which deleting items would not reach.
  D.Clear();
  EXPECT_EQ(D.CheckpointCount(), 0);
  EXPECT_EQ(D.GetFirstCheckpoint(), nullptr);
}

TEST_F(DataTest, AppendDocumentMovesItemsIntoTheRightParagraphs) {
  D.AppendText("a", 0, 0);
  TWLStandaloneData other(D.Style);
  other.AppendText("b", 0, 1);
  other.AppendText("c", 1, -1);
  other.AppendCheckpoint("cp", false);
  other.AppendText("d", 0, 0);
  D.AppendDocument(other);
  // "b" and "c" keep their paragraph 1 and "d" its own. "a" is not merged with what follows.
  EXPECT_EQ(DumpItems(D), "0/0//a\n0/1//b\n1/1/C/c\n0/0//d\n");
  EXPECT_EQ(other.ItemCount(), 0);
  EXPECT_EQ(other.CheckpointCount(), 0);
  EXPECT_EQ(D.CheckpointCount(), 1);
  // The checkpoint sat on "d", item 2 of the source, which is item 3 behind "a".
  EXPECT_EQ(D.GetCheckpointItemNo(D.FindCheckpointByName("cp")), 3);
}

TEST_F(DataTest, AppendDocumentRefusesMixedTagKindsBeforeMovingAnything) {
  D.AppendText("a", 0, 0, "tag");
  TWLStandaloneData other(D.Style);
  // Cleared on one side only, so the two documents disagree on how tags are held.
  other.Options &= ~wloTagsArePChars;
  other.AppendText("b", 0, 0, "5");
  try {
    D.AppendDocument(other);
    FAIL() << "no error";
  } catch (const EWordloomError& e) {
    EXPECT_STREQ(e.what(), "Can't assign Wordloom to Wordloom - tags types mismatch");
  }
  // Unchanged counts on both sides show that the refusal came before the first item moved.
  EXPECT_EQ(D.ItemCount(), 1);
  EXPECT_EQ(other.ItemCount(), 1);
}

TEST_F(DataTest, UnicodeStylesStoreUtf16) {
  S().TextStyles[1].Unicode = true;
  D.AppendTextA("caf\xE9", 1, 0);     // 8-bit converted for a Unicode style
  D.AppendTextW(u"\u00e9t\u00e9", 0, 0);  // UTF-16 converted for an 8-bit style
  // The dump shows Unicode text as UTF-8, so the single byte E9 appears as C3 A9 in the first row
  // and stays E9 in the 8-bit second row.
  EXPECT_EQ(DumpItems(D), "1/0/U/caf\xC3\xA9\n0/0//\xE9t\xE9\n");
  // Each getter converts from the stored form: 8-bit text out of the Unicode item, UTF-16 out of
  // the 8-bit one.
  EXPECT_EQ(D.GetItemText(0), "caf\xE9");
  EXPECT_EQ(D.GetItemTextUnicode(1), u"\u00e9t\u00e9");
}

TEST_F(DataTest, ComparesPositionsInOneDocument) {
  D.AppendText("ab", 0, 0);
  D.AppendText("cd", 0, 0);
  // The item index decides before the offset: offset 2 in item 0 comes before offset 1 in item 1.
  EXPECT_EQ(TCustomWLData::ComparePositions(&D, 0, 2, &D, 1, 1), -1);
  EXPECT_EQ(TCustomWLData::ComparePositions(&D, 1, 1, &D, 1, 1), 0);
  EXPECT_EQ(TCustomWLData::ComparePositions(&D, 0, 1, &D, 0, 2), -1);  // two offsets in one item
  EXPECT_EQ(TCustomWLData::ComparePositions(&D, 0, 2, &D, 0, 1), 1);
  TWLStandaloneData other;
  // Documents with no common parent have no order, so this is an error rather than a result.
  EXPECT_THROW(TCustomWLData::ComparePositions(&D, 0, 1, &other, 0, 1), EWordloomError);
}

namespace {
// A document nested in an item of another, and an item holding two of them (as a table does).
struct TNestedDoc : TWLStandaloneData {
  // Not owned, and null until the test links the document to its parent.
  TCustomWLData* Parent = nullptr;
  int Owner = -1;
  TCustomWLData* GetParentData() const override { return Parent; }
  int GetParentItemNo() const override { return Owner; }
};
struct TNestingItem : TWLTabItemInfo {
  // Not owned. The order in this vector is the order in which the nested documents compare.
  std::vector<TCustomWLData*> Docs;
  int GetSubDocumentCount() const override { return static_cast<int>(Docs.size()); }
  TCustomWLData* GetSubDocument(int Index) const override { return Docs[static_cast<size_t>(Index)]; }
};
}  // namespace

TEST_F(DataTest, ComparesPositionsAcrossNestedDocuments) {
  TNestedDoc first, second;
  first.AppendText("x", 0, 0);
  second.AppendText("y", 0, 0);
  D.AppendText("ab", 0, 0);
  auto owner = std::make_unique<TNestingItem>();
  owner->Docs = {&first, &second};
  D.AddItem("", std::move(owner));
  D.AppendText("cd", 0, 0);
  for (TNestedDoc* n : {&first, &second}) {
    n->Parent = &D;
    // The nesting item is the second one added to D, so both documents name index 1 as their place
    // in the parent.
    n->Owner = 1;
  }
  using C = TCustomWLData;
  // Offset 0 is before the item, so before everything inside it; offset 1 after.
  EXPECT_EQ(C::ComparePositions(&D, 1, 0, &first, 0, 1), -1);
  EXPECT_EQ(C::ComparePositions(&first, 0, 1, &D, 1, 0), 1);
  EXPECT_EQ(C::ComparePositions(&D, 1, 1, &first, 0, 1), 1);
  EXPECT_EQ(C::ComparePositions(&first, 0, 1, &D, 1, 1), -1);
  // Sub-documents in their order; other items by index.
  EXPECT_EQ(C::ComparePositions(&first, 0, 2, &second, 0, 1), -1);
  EXPECT_EQ(C::ComparePositions(&second, 0, 1, &first, 0, 2), 1);
  // Position in D decides here: item 0 precedes item 1 and all it holds, and item 2 below follows
  // it.
  EXPECT_EQ(C::ComparePositions(&D, 0, 2, &second, 0, 1), -1);
  EXPECT_EQ(C::ComparePositions(&D, 2, 1, &first, 0, 1), 1);
  EXPECT_EQ(C::ComparePositions(&first, 0, 1, &first, 0, 1), 0);
  for (TNestedDoc* n : {&first, &second}) n->Parent = nullptr;
}
