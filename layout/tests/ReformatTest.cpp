// A partial reformat after an edit gives exactly what a full format of the edited document gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "layout/tests/LayoutTestSupport.h"
#include "layout/WLLayoutDump.h"
#include "platform/fixed/WLFixedCanvas.h"

namespace {

class ReformatTest : public ::testing::TestWithParam<int> {
protected:
  std::shared_ptr<TWLStyle> Style = std::make_shared<TWLStyle>();
  TWLFixedCanvas Canvas;
  TWLLayoutDumpData Doc{Style, &Canvas};

  void SetUp() override {
    AddMixedStyles(*Style);
    TTestRandom r(static_cast<uint32_t>(GetParam()));
    for (int i = 0; i < 40; ++i) AppendMixedParagraph(Doc, r);
    Doc.Format(400);
  }

  // Partial reformat of what an edit of items First..Last touched, then the full format.
  void ExpectSameAsFull(int firstDraw, int lastDraw, int delta, bool paragraphs) {
    if (paragraphs) Doc.ReformatParagraphs(firstDraw, lastDraw, delta);
    else Doc.ReformatDrawItems(firstDraw, lastDraw, false, delta);
    const std::string partial = FullLayoutState(Doc);
    Doc.Format(400);
    EXPECT_EQ(partial, FullLayoutState(Doc));
  }
};

TEST_P(ReformatTest, TextChangedInPlace) {
  TTestRandom r(static_cast<uint32_t>(GetParam()) * 7 + 1);
  for (int round = 0; round < 6; ++round) {
    int item = r.Next(Doc.ItemCount());
    if (Doc.GetItem(item)->StyleNo < 0) continue;
    int first, last;
    Doc.GetParagraphDrawRange(item, item, first, last);
    std::string text = RandomWords(r, r.Next(30));
    if (Doc.GetItem(item)->GetUnicode()) text = Utf16ToBytes(Utf8ToUtf16(text));
    Doc.SetItemTextRaw(item, text);
    ExpectSameAsFull(first, last, 0, round % 2 == 0);
  }
}

TEST_P(ReformatTest, ItemsInsertedAndDeleted) {
  TTestRandom r(static_cast<uint32_t>(GetParam()) * 13 + 5);
  for (int round = 0; round < 6; ++round) {
    const int item = 1 + r.Next(Doc.ItemCount() - 1);
    int first, last;
    Doc.GetParagraphDrawRange(item - 1, item, first, last);
    if (round % 2 == 0) {
      // A new paragraph, or more text continuing the one before.
      auto text = std::make_unique<TWLTextItemInfo>();
      text->StyleNo = r.Next(6);
      const bool newPara = r.Next(2) == 0 || Doc.GetItem(item - 1)->QueryFlag(wliqFullLine);
      text->ParaNo = newPara ? r.Next(6) : Doc.GetItem(item - 1)->ParaNo;
      if (!newPara) text->SetContinuesPara(true);
      const bool nextStartsPara = Doc.GetItem(item)->StartsParagraph();
      if (!newPara && !nextStartsPara) text->ParaNo = Doc.GetItem(item)->ParaNo;
      if (newPara && !nextStartsPara) continue;  // would split a paragraph: not this test's edit
      Doc.InsertItemAsIs(item, RandomWords(r, 1 + r.Next(15)), std::move(text));
      ExpectSameAsFull(first, last, +1, round % 4 == 0);
    } else {
      // Take out an item that continues its paragraph, or a whole one-item paragraph.
      const TCustomWLItemInfo* it = Doc.GetItem(item);
      const bool next = item + 1 < Doc.ItemCount();
      const bool continues = it->GetContinuesPara() && Doc.GetItem(item - 1)->StyleNo != wlkListMarker;
      const bool wholePara = it->StartsParagraph() && it->StyleNo >= 0 && (!next || Doc.GetItem(item + 1)->StartsParagraph());
      if (!continues && !wholePara) continue;
      Doc.DeleteItems(item, 1);
      ExpectSameAsFull(first, last, -1, round % 4 == 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReformatTest, ::testing::Range(1, 9));

TEST(Reformat, LastParagraphGrowsTheDocument) {
  auto style = std::make_shared<TWLStyle>();
  TWLFixedCanvas canvas;
  TWLLayoutDumpData doc(style, &canvas);
  AddPara(*style).SpaceAfter = 9;
  doc.AppendText("one", 0, 0);
  doc.AppendText("two", 0, 2);
  doc.Format(100);
  const int height = doc.DocumentHeight;
  doc.SetItemTextRaw(1, "two words that wrap over more lines");
  doc.ReformatParagraphs(1, 1, 0);
  EXPECT_GT(doc.DocumentHeight, height);
  const std::string partial = WLLayoutDump(doc);
  doc.Format(100);
  EXPECT_EQ(partial, WLLayoutDump(doc));
}

}  // namespace

// Many edits in a row on a document of many storage blocks, never fully formatted in between:
// each state equals a full format of a twin document edited the same way.
TEST(Reformat, LongEditSequenceOverManyBlocks) {
  auto style = std::make_shared<TWLStyle>();
  AddMixedStyles(*style);
  TWLFixedCanvas canvas;
  TWLLayoutDumpData doc(style, &canvas), twin(style, &canvas);
  for (TWLLayoutDumpData* d : {&doc, &twin}) {
    TTestRandom r(99);
    for (int i = 0; i < 400; ++i) AppendMixedParagraph(*d, r);
    d->Format(300);
  }
  ASSERT_GT(doc.DrawItemList.Count(), 2000);
  TTestRandom r(4242);
  for (int round = 0; round < 60; ++round) {
    // Edits cluster (as typing does) and jump now and then, so blocks split and merge.
    const int item = round % 10 == 0 ? r.Next(doc.ItemCount()) : std::min(doc.ItemCount() - 1, 5 + round);
    if (doc.GetItem(item)->StyleNo < 0) continue;
    int first, last;
    doc.GetParagraphDrawRange(item, item, first, last);
    std::string text = RandomWords(r, round % 3 == 0 ? 60 + r.Next(200) : r.Next(4));
    if (doc.GetItem(item)->GetUnicode()) text = Utf16ToBytes(Utf8ToUtf16(text));
    int delta = 0;
    if (round % 4 == 1 && doc.GetItem(item)->StartsParagraph()) {
      // A paragraph of its own after the item (a split).
      for (TWLLayoutDumpData* d : {&doc, &twin}) {
        auto it = std::make_unique<TWLTextItemInfo>();
        const bool nextStarts = item + 1 >= d->ItemCount() || d->GetItem(item + 1)->StartsParagraph();
        it->StyleNo = 0;
        it->ParaNo = 0;
        if (!nextStarts) it->SetContinuesPara(true);
        d->InsertItemAsIs(item + 1, text, std::move(it));
      }
      delta = 1;
    } else if (round % 4 == 3 && item + 1 < doc.ItemCount() && doc.GetItem(item + 1)->StyleNo >= 0 &&
               doc.GetItem(item + 1)->GetContinuesPara()) {
      for (TWLLayoutDumpData* d : {&doc, &twin}) d->DeleteItems(item + 1, 1);
      delta = -1;
    } else {
      for (TWLLayoutDumpData* d : {&doc, &twin}) d->SetItemTextRaw(item, text);
    }
    doc.ReformatParagraphs(first, last, delta);
    twin.Format(300);
    ASSERT_EQ(FullLayoutState(doc), FullLayoutState(twin)) << "round " << round;
  }
}
