// RTF over the clipboard: a copied selection pasted as RTF gives the same fragment as pasting
// it natively, in one undo group that gives back the same bytes; RTF is preferred to text.
#include <gtest/gtest.h>

#include "editing/tests/WLEditTestSupport.h"
#include "layout/WLClipboardCopy.h"
#include "platform/WLGraphic.h"
#include "platform/fixed/WLMemoryClipboard.h"
#include "rtf/WLRTFClipboard.h"

namespace {

struct ClipboardRtfTest : ::testing::Test, TEditTestBase {
  TWLMemoryClipboard clip;
  ClipboardRtfTest() {
    RegisterStandardGraphicClasses();
    RegisterRichTextCodec().ReadProperties.TextStyleMode = wlrsUseClosest;
  }
  std::string Wlf() {
    std::string out;
    TWLFOptions keep = e.WLFOptions;
    e.WLFOptions = static_cast<TWLFOptions>(keep & ~wlfoSaveBinary & ~wlfoSaveTextStyles & ~wlfoSaveParaStyles);
    d().WriteWLF(out, 0, nullptr, nullptr, nullptr);
    e.WLFOptions = keep;
    return out;
  }
  void Select(int a, int ao, int b, int bo) {
    e.SetItemSelection(a, ao, b, bo);
    e.EditData().CaretFromSelection();
  }
};

}  // namespace

TEST_F(ClipboardRtfTest, RtfPasteGivesTheNativeFragmentAndUndoesInOneStep) {
  struct Case {
    int A, AO, B, BO;  // selection
    int CaretItem, CaretOffs;
    // Empty: as the native paste. RTF does not say that a fragment began at a paragraph start,
    // so its first paragraph always continues the caret's.
    std::string Rich;
  } cases[] = {
      {0, 4, 1, 3, 1, 1, ""},  // "lo" | "Wo" at a paragraph start
      {0, 2, 0, 4, 1, 3, ""},  // "el" inside a word
      {0, 1, 1, 6, 1, 6, "'Hello' |'WorldHello' |'World'"},  // two whole paragraphs at the end
  };
  for (const Case& c : cases) {
    std::string native, rich;
    for (bool rtf : {false, true}) {
      Load("'Hello' |'World'");
      e.SetOptions((e.GetOptions() & ~kWLAutoCopyOptions) | (rtf ? wloAutoCopyRTF : wloAutoCopyWLF));
      Select(c.A, c.AO, c.B, c.BO);
      ASSERT_TRUE(e.Copy());
      ASSERT_NE(clip.Offered(rtf ? "text/rtf" : "application/x-wordloom-wlf"), nullptr);
      e.SetCaretItemPos(c.CaretItem, c.CaretOffs);
      const std::string before = Wlf();
      EXPECT_TRUE(rtf ? e.PasteRichText() : e.PasteNativeBlock());
      (rtf ? rich : native) = Doc();
      e.Undo();
      EXPECT_EQ(Wlf(), before) << rtf;
      EXPECT_FALSE(e.CanUndo());
    }
    EXPECT_EQ(rich, c.Rich.empty() ? native : c.Rich) << c.A << ":" << c.AO << "-" << c.B << ":" << c.BO;
  }
}

TEST_F(ClipboardRtfTest, PasteTakesRtfBeforeTextAndTextWhenRtfFails) {
  Load("'ab'", 0, 2);
  clip.Mime = {{"text/plain", "TEXT"}, {"application/rtf", "{\\rtf1\\ansi RICH}"}};
  e.Paste();
  EXPECT_EQ(Doc(), "'aRICHb'");
  Load("'ab'", 0, 2);
  clip.Mime = {{"text/plain", "TEXT"}, {"text/rtf", "not rtf at all"}};
  e.Paste();
  EXPECT_EQ(Doc(), "'aTEXTb'");
  // The editor inserts RTF at the caret too, replacing the selection, as one undo step.
  Load("'Hello'");
  Select(0, 2, 0, 5);
  EXPECT_TRUE(e.InsertRTF("{\\rtf1\\ansi X\\par Y}"));
  EXPECT_EQ(Doc(), "'HX' |'Yo'");
  e.Undo();
  EXPECT_EQ(Doc(), "'Hello'");
}
