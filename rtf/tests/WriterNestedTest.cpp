// A registered item kind that owns a nested document, as the table does: the writers' contexts
// write its body at the next nesting level and collect its colours.
#include <gtest/gtest.h>

#include "engine/WLHTMLSave.h"
#include "engine/WLHTMLWriter.h"
#include "engine/WLRTFSave.h"
#include "rtf/tests/WriterTestUtil.h"

namespace {

// The nested document. Parent is a plain pointer that isn't owned, so the outer document has to
// outlive the cell.
class TCellData : public TCustomWLData {
public:
  explicit TCellData(TCustomWLData* Parent) : Parent(Parent) {}
  TCustomWLData* GetParentData() const override { return Parent; }
  TCustomWLData* Parent;
};

// Owns one cell and hands it to the RTF and HTML contexts, which do the actual writing. The item
// itself adds just the markup around it.
class TBoxItem : public TWLFullLineItemInfo {
public:
  explicit TBoxItem(TCustomWLData* Parent) : Cell(std::make_unique<TCellData>(Parent)) { StyleNo = -70; }
  std::unique_ptr<TCellData> Cell;
  // The new item gets an empty cell whose parent is the given document; the contents aren't
  // copied.
  std::unique_ptr<TCustomWLItemInfo> NewInstance(TCustomWLData* Document) const override {
    return std::make_unique<TBoxItem>(Document);
  }
  int GetSubDocumentCount() const override { return 1; }
  TCustomWLData* GetSubDocument(int) const override { return Cell.get(); }
  // The colour table stands in the RTF header, ahead of the body, so the cell's colours must be
  // known before its text is written.
  void CollectRTFColors(TWLRTFSaveContext& Ctx) const override { Ctx.CollectDocumentColors(*Cell); }
  void SaveRTF(TWLRTFSaveContext& Ctx, const TCustomWLData&, int, const std::string&) const override {
    Ctx.Write("{");
    // The outer document is at level 0, so the cell's paragraphs get \intbl\itap1.
    Ctx.WriteDocumentBody(*Cell, Ctx.Level + 1);
    Ctx.Write("\\cell}");
  }
  void WriteHTML(TWLHTMLSaveContext& Ctx, const TCustomWLData&, int, const std::string&) const override {
    Ctx.Write("<table><tr><td>");
    Ctx.WriteDocumentBody(*Cell);
    Ctx.Write("</td></tr></table>");
  }
};

TEST(WritersNested, SubDocumentsThroughTheContexts) {
  auto s = MinimalSheet();
  TWLListInfo& list = s->ListStyles.Add();
  TWLListLevel& level = list.Levels.Add();
  level.ListType = wllstDecimal;
  level.FormatString = "%0:s.";
  TWLStandaloneData d(s);
  d.AppendText("out", 0, 0);
  auto box = std::make_unique<TBoxItem>(&d);
  TCellData& cell = *box->Cell;
  cell.AppendText("in", 0, 0);
  // The low byte is red: 0x010203 gives \red3\green2\blue1. The width 1 becomes \brdrw15.
  cell.AddBreak(1, 0, 0x010203);
  // \ls1 is the list's general override, so this restart at 4 takes \ls2.
  cell.AddItem("", std::make_unique<TWLMarkerItemInfo>(0, 0, 4, true));
  cell.AppendText("x", 0, -1);
  d.AddItem("", std::move(box));
  d.AppendText("after", 0, 0);
  std::string rtf = WriteRTF(d);
  // The cell's colour is in the table, its paragraphs carry the nesting level.
  EXPECT_NE(rtf.find("\\red3\\green2\\blue1;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\intbl\\itap1 \\plain \\f0\\fs20 in\r\n"
                     "\\par \\pard\\intbl\\itap1\\plain\\fs6\\brdrb\\brdrs\\brdrw15\\brdrcf17\\par\\pard\\intbl\\itap1 "),
            std::string::npos)
      << rtf;
  // A restarting marker inside the cell has its own override.
  EXPECT_NE(rtf.find("{\\listoverride\\listid"), std::string::npos);
  EXPECT_NE(rtf.find("\\levelstartat4}\\ls2}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("4.\\tab}\\ls2\\ilvl0 "), std::string::npos) << rtf;
  // \pard with \itap0 puts the paragraph after the item back on the outer level.
  EXPECT_NE(rtf.find("x\\cell}\r\n\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain \\f0\\fs20 after}"),
            std::string::npos)
      << rtf;
  TWLHTMLWriter w;
  std::string page;
  ASSERT_TRUE(w.WriteHTMLWithCSS(d, page, "/tmp", "t", "p", "", "", "", wlsoUTF8));
  // The item stands in a div of its own between the paragraphs, since HTML allows no table inside
  // a p element.
  EXPECT_NE(page.find("<p>out</p>\n<div><table><tr><td><p>in</p>\n<div><hr "), std::string::npos) << page;
  // The list is closed before the cell ends, so it can't run on into the outer text.
  EXPECT_NE(page.find("<li value=\"4\">x</li></ol>\n</td></tr></table></div>\n<p>after</p>"), std::string::npos)
      << page;
}

}  // namespace
