// Records beyond the plain steps: control resizing, reformat ranges, item-property records with
// their opposites and terminators, composite records, and items moving into and out of lists.
#include <gtest/gtest.h>

#include <map>

#include "editing/tests/EditTestSupport.h"

namespace {

// Checks individual undo records on small documents, made by steps or built by hand. A test opens
// a group, adds records, calls Undo and then examines the document or the opposite records that
// Undo left in the redo list. TTestControl and THolder keep state outside the item text, so the
// tests can see sizes, hosting and property brackets change.
class TTestControl : public TWLControl {
public:
  int W = 30, H = 20;
  // A running balance of hosting calls, so the test compares it with an earlier value and not with
  // a fixed number.
  int Hosted = 0;
  std::string ClassName() const override { return "TTestControl"; }
  std::string SaveToBytes() const override { return {}; }
  bool LoadFromBytes(std::string_view) override { return true; }
  int Width() const override { return W; }
  int Height() const override { return H; }
  void SetBounds(int, int, int w, int h) override {
    W = w;
    H = h;
  }
  void SetHosted(bool h) override { Hosted += h ? 1 : -1; }
};

TEST(UndoRecordTest, ControlResizeAndItsUndo) {
  TEditFixture f;
  f.Load("'abc'");
  auto ctl = std::make_unique<TTestControl>();
  // Ownership moves into the item and later between document and redo list. The pointer stays
  // usable only because the same control object is moved and not recreated.
  TTestControl* raw = ctl.get();
  auto item = std::make_unique<TWLControlItemInfo>(std::move(ctl), wlvaBaseline);
  item->SetContinuesPara(true);
  f.d().StartUndoGroup(ukInsert);
  f.d().StartReformat(0, 0);
  f.d().StepInsertItem(1, "c", std::move(item));
  f.d().FinishReformat();
  // Opens a second group, so the first Undo restores the size and the second removes the item.
  f.d().StartUndoGroup(ukModifyItem);
  f.d().StartReformat(1, 1);
  f.d().StepResizeControl(1, 80, 40);
  f.d().FinishReformat();
  f.d().UndoStack.EndGroup();
  EXPECT_EQ(raw->W, 80);
  EXPECT_TRUE(f.LayoutIsFull());
  f.d().SetCaretAtItem(0, 1);
  f.d().Undo();
  EXPECT_EQ(raw->W, 30);
  EXPECT_EQ(raw->H, 20);
  EXPECT_TRUE(f.LayoutIsFull());
  // Undoing the insertion moves the control item into the redo list, and back.
  const int hosted = raw->Hosted;
  f.d().Undo();
  EXPECT_EQ(f.d().ItemCount(), 1);
  EXPECT_EQ(raw->Hosted, hosted - 1);
  f.d().Redo();
  EXPECT_EQ(raw->Hosted, hosted);
  // Redo repeats the groups in their original order: the insertion came back above, and now the
  // resize to 80 is applied.
  f.d().Redo();
  EXPECT_EQ(raw->W, 80);
}

TEST(UndoRecordTest, ReformatRangeRecordsItselfAgain) {
  TEditFixture f;
  f.Load("'a' |'b' |'c'");
  f.d().StartUndoGroup(ukModifyItem);
  f.d().StepReformat(0, 2, true);
  f.d().UndoStack.EndGroup();
  // Undoing a reformat has no old value to restore, so its opposite must be the same record with
  // the same range and root-format flag.
  f.d().Undo();
  ASSERT_EQ(f.d().RedoStack.Count(), 1);
  ASSERT_EQ(f.d().RedoStack[0].Count(), 1);
  auto* r = dynamic_cast<TWLUndoReformateRange*>(f.d().RedoStack[0].Records[0].get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ItemNo, 0);
  EXPECT_EQ(r->LastAffectedItemNo, 2);
  EXPECT_TRUE(r->NeedsRootFormat());
  int first, last;
  r->GetAffectedRange(first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 2);
}

struct THolder : IWLIntPropertyHolder {
  std::map<std::string, int> Values;
  // Counts openings and closings together, so one complete bracket adds 2.
  int Brackets = 0;
  bool GetIntProperty(const std::string& n, int& v) const override {
    auto it = Values.find(n);
    if (it == Values.end()) return false;
    v = it->second;
    return true;
  }
  void SetIntProperty(const std::string& n, int v) override { Values[n] = v; }
  void BeginPropertyChange() override { ++Brackets; }
  void EndPropertyChange() override { ++Brackets; }
};

TEST(UndoRecordTest, PropertyRecordsMakeTheirOppositeBetweenFlippedTerminators) {
  TEditFixture f;
  f.Load("'abc'");
  THolder h;
  // These are the values after the supposed change; the records below hold what undo has to write
  // back.
  h.Values = {{"Width", 50}, {"Height", 9}};
  f.d().StartUndoGroup(ukModifyItem);
  auto open = std::make_unique<TWLUndoModifyItemTerminator>();
  open->Opening = true;
  f.d().AddUndoRecord(std::move(open));
  auto one = std::make_unique<TWLUndoModifyItemIntProperty>();
  one->ItemNo = 0;
  one->Holder = &h;
  one->PropertyName = "Width";
  one->OldValue = 10;
  one->AffectsSize = true;
  f.d().AddUndoRecord(std::move(one));
  auto many = std::make_unique<TWLUndoModifyItemIntProperties>();
  many->ItemNo = 0;
  many->Holder = &h;
  many->OldValues = {{"Height", 3}, {"Width", 20}};
  f.d().AddUndoRecord(std::move(many));
  // Opening keeps its default here, which marks the closing terminator.
  auto close = std::make_unique<TWLUndoModifyItemTerminator>();
  f.d().AddUndoRecord(std::move(close));
  f.d().UndoStack.EndGroup();
  f.d().Undo();
  // Last to first: the list sets Height 3, Width 20; then the single one Width 10.
  EXPECT_EQ(h.Values["Width"], 10);
  EXPECT_EQ(h.Values["Height"], 3);
  // Two property records, each with one opening and one closing call, give 4. The terminators add
  // nothing.
  EXPECT_EQ(h.Brackets, 4);
  ASSERT_EQ(f.d().RedoStack.Count(), 1);
  auto& g = f.d().RedoStack[0];
  ASSERT_EQ(g.Count(), 4);
  bool opening = true;
  EXPECT_TRUE(g.Records[0]->IsTerminator(opening));
  EXPECT_TRUE(opening);  // the closing one, flipped
  auto* many2 = dynamic_cast<TWLUndoModifyItemIntProperties*>(g.Records[1].get());
  ASSERT_NE(many2, nullptr);
  // The opposite is captured just before the record writes. The list ran first, so it saw the
  // initial 9 and 50.
  EXPECT_EQ(many2->OldValues, (std::vector<std::pair<std::string, int>>{{"Height", 9}, {"Width", 50}}));
  auto* one2 = dynamic_cast<TWLUndoModifyItemIntProperty*>(g.Records[2].get());
  ASSERT_NE(one2, nullptr);
  // By now the list had set Width to 20, so the single record saves 20 and not 50.
  EXPECT_EQ(one2->OldValue, 20);
  EXPECT_TRUE(one2->AffectsSize);
  // The variable is still true from the check above, so false can only come from this record.
  EXPECT_TRUE(g.Records[3]->IsTerminator(opening));
  EXPECT_FALSE(opening);
  // The redo group also runs last to first: the single record sets Width to 20, then the list sets
  // 50 and 9. The reverse order would end with Width 20.
  f.d().Redo();
  EXPECT_EQ(h.Values["Width"], 50);
  EXPECT_EQ(h.Values["Height"], 9);
}

TEST(UndoRecordTest, CompositeRunsTheInnerListsLastGroup) {
  TEditFixture outer;
  TEditFixture inner;
  outer.Load("'abc'");
  inner.Load("'xyz'");
  // An inner list of the inner document holding one group that removed the x.
  auto comp = std::make_unique<TWLCompositeUndo>();
  comp->ItemNo = 0;
  comp->InnerList = std::make_unique<TWLUndoList>(inner.d());
  comp->InnerDocument = &inner.d();
  EXPECT_TRUE(comp->IsUsedUp());
  // The raw deletion records nothing, so the matching record is built by hand below: \"x\" at
  // position 1 turns \"yz\" back into \"xyz\".
  inner.d().DeleteTextRaw(0, 1, 1);
  ASSERT_TRUE(comp->InnerList->BeginGroup(ukDelete, 0, 1));
  auto rec = std::make_unique<TWLUndoDeleteSubstringInfo>();
  rec->ItemNo = 0;
  rec->Position = 1;
  rec->Text = "x";
  comp->InnerList->AddRecord(std::move(rec));
  inner.d().UndoTarget = 0;
  EXPECT_FALSE(comp->IsUsedUp());
  outer.d().StartUndoGroup(ukModifyItem);
  outer.d().AddUndoRecord(std::move(comp));
  TWLUndoInfo& r = *outer.d().UndoStack[0].Records[0];
  // The outer document needs no format for this record, yet the range still names the item that
  // holds the inner document.
  EXPECT_FALSE(r.NeedsFormat());
  int first, last;
  r.GetAffectedRange(first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  outer.d().Undo();
  EXPECT_EQ(inner.d().GetItemTextRaw(0), "xyz");
  EXPECT_EQ(outer.Doc(), "'abc'");
  EXPECT_EQ(outer.d().UndoStack.Count(), 0);
}

TEST(UndoRecordTest, AffectedRangeWithDeltas) {
  TWLUndoDeleteItemsInfo del;
  del.FirstItemNo = 4;
  for (int i = 0; i < 3; ++i) del.Items.emplace_back();
  int f, l;
  del.GetAffectedRange(f, l);
  // Three items come back at 4, 5 and 6, and the range adds the item after them.
  EXPECT_EQ(f, 4);
  EXPECT_EQ(l, 7);
  EXPECT_EQ(del.ItemCountDelta(), 3);
  // An explicit last item replaces the computed 7.
  del.LastAffectedItemNo = 5;
  del.GetAffectedRange(f, l);
  EXPECT_EQ(l, 5);
  del.Items.clear();
  TWLUndoInsertItemsInfo ins;
  ins.ItemNo = 2;
  ins.Count = 4;
  ins.GetAffectedRange(f, l);
  EXPECT_EQ(f, 2);
  EXPECT_EQ(l, 5);
  // The delta is what undoing does to the item count, so undoing an insertion is negative and
  // undoing a deletion is positive.
  EXPECT_EQ(ins.ItemCountDelta(), -4);
  TWLUndoInsertItemInfo one;
  EXPECT_EQ(one.ItemCountDelta(), -1);
  TWLUndoDeleteItemInfo back;
  EXPECT_EQ(back.ItemCountDelta(), 1);
  TWLUndoTagInfo tag;
  TWLUndoReplaceItemInfo rep;
  TWLUndoExtraStrProperty str;
  TWLUndoChangeTextInfo text;
  EXPECT_FALSE(tag.NeedsFormat());
  EXPECT_TRUE(rep.NeedsFormat());  // hot areas change
  EXPECT_FALSE(str.NeedsFormat());
  EXPECT_TRUE(text.NeedsFormat());
}

}  // namespace
