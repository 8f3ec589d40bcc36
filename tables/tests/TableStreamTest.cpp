// Tables in WLF: the record and body in text and binary WLF, every property and span read back,
// the cell list checks, damaged and hostile bodies, and the read-write-read property.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/CWLDataRoot.h"
#include "engine/WLPropertyStream.h"
#include "engine/WLStyle.h"
#include "layout/tests/LayoutTestSupport.h"
#include "platform/WLGraphicClasses.h"
#include "tables/WLTable.h"
#include "tables/tests/TableTestSupport.h"

namespace {

// Four pixels fill the 2 by 2 raster exactly. Callers pass different colours for the table image
// and the cell image, so comparing saved bytes would show the two being swapped.
std::unique_ptr<TWLGraphic> SmallBitmap(uint32_t color) {
  TWLRasterImage img;
  img.Width = 2;
  img.Height = 2;
  img.Pixels.assign(4, color);
  auto b = std::make_unique<TBitmap>();
  b->AssignPixels(img);
  return b;
}

// A document with a style of its own. Style must stay declared above Doc: members are initialised
// in declaration order, and Doc takes the style in its initialiser.
struct TDoc {
  std::shared_ptr<TWLStyle> Style = std::make_shared<TWLStyle>();
  TWLStandaloneData Doc{Style};
  explicit TDoc(bool binary) {
    // Only the wlfoSaveBinary bit is set or cleared; the other default options stay as the
    // document set them.
    Doc.WLFOptions = static_cast<TWLFOptions>(binary ? (Doc.WLFOptions | wlfoSaveBinary)
                                                     : (Doc.WLFOptions & ~wlfoSaveBinary));
  }
  // Ownership of the table goes to the document. The raw pointer is taken before the move, since
  // the unique_ptr is empty afterwards, and it is usable only while the item stays in Doc.
  TWLTableItemInfo* Add(std::unique_ptr<TWLTableItemInfo> t) {
    TWLTableItemInfo* p = t.get();
    Doc.AddItem("table name", std::move(t));
    return p;
  }
  // Gives null when item i is not a table, so loops over mixed content can use it as a test.
  TWLTableItemInfo* Table(int i) const { return dynamic_cast<TWLTableItemInfo*>(Doc.GetItem(i)); }
  // A failed write is recorded as a test failure but does not stop the caller, which then goes on
  // with whatever text was produced.
  std::string Write() {
    std::string out;
    EXPECT_TRUE(Doc.WriteWLF(out, 0, nullptr, nullptr, nullptr));
    return out;
  }
};

// Paragraphs come out joined by "\r\n", so a cell with two paragraphs gives "merged cell\r\nsecond
// paragraph".
std::string CellText(const TWLTableCellData& c) {
  std::string t;
  c.ExportText(t, nullptr, 0, false, false);
  return t;
}

// Every table and cell property, span and row alignment of two tables.
void ExpectSameTable(const TWLTableItemInfo& a, const TWLTableItemInfo& b) {
  // EXPECT is used for plain values so that one run reports all the differing properties. ASSERT
  // is kept for the places below where going on would index past a grid or follow a null pointer;
  // it leaves this function only, not the calling test.
  EXPECT_EQ(a.Options, b.Options);
  EXPECT_EQ(a.PrintOptions, b.PrintOptions);
  EXPECT_EQ(a.BestWidth, b.BestWidth);
  EXPECT_EQ(a.Color, b.Color);
  EXPECT_EQ(a.BackgroundStyle, b.BackgroundStyle);
  EXPECT_EQ(a.HeadingRowCount, b.HeadingRowCount);
  EXPECT_EQ(a.TextRowSeparator, b.TextRowSeparator);
  EXPECT_EQ(a.TextColSeparator, b.TextColSeparator);
  EXPECT_EQ(a.BorderWidth, b.BorderWidth);
  EXPECT_EQ(a.BorderColor, b.BorderColor);
  EXPECT_EQ(a.BorderLightColor, b.BorderLightColor);
  EXPECT_EQ(a.BorderStyle, b.BorderStyle);
  EXPECT_EQ(a.BorderVSpacing, b.BorderVSpacing);
  EXPECT_EQ(a.BorderHSpacing, b.BorderHSpacing);
  EXPECT_EQ(a.VisibleBorders, b.VisibleBorders);
  EXPECT_EQ(a.CellBorderWidth, b.CellBorderWidth);
  EXPECT_EQ(a.CellBorderColor, b.CellBorderColor);
  EXPECT_EQ(a.CellBorderLightColor, b.CellBorderLightColor);
  EXPECT_EQ(a.CellPadding, b.CellPadding);
  EXPECT_EQ(a.CellBorderStyle, b.CellBorderStyle);
  EXPECT_EQ(a.VRuleWidth, b.VRuleWidth);
  EXPECT_EQ(a.VRuleColor, b.VRuleColor);
  EXPECT_EQ(a.HRuleWidth, b.HRuleWidth);
  EXPECT_EQ(a.HRuleColor, b.HRuleColor);
  EXPECT_EQ(a.CellVSpacing, b.CellVSpacing);
  EXPECT_EQ(a.CellHSpacing, b.CellHSpacing);
  EXPECT_EQ(a.VOutermostRule, b.VOutermostRule);
  EXPECT_EQ(a.HOutermostRule, b.HOutermostRule);
  // Presence is compared first, and the bytes only when both images exist, so a lost image is
  // reported as a failure instead of a null access.
  EXPECT_EQ(a.GetBackgroundImage() != nullptr, b.GetBackgroundImage() != nullptr);
  if (a.GetBackgroundImage() && b.GetBackgroundImage()) {
    EXPECT_EQ(a.GetBackgroundImage()->SaveToBytes(), b.GetBackgroundImage()->SaveToBytes());
  }
  // The loops below take their limits from a and index b with them, so the sizes must agree before
  // going on.
  ASSERT_EQ(a.RowCount(), b.RowCount());
  ASSERT_EQ(a.ColCount(), b.ColCount());
  EXPECT_TRUE(b.CheckInvariants());
  for (int r = 0; r < a.RowCount(); ++r) {
    EXPECT_EQ(a.Rows[r].VAlign, b.Rows[r].VAlign) << "row " << r;
    for (int c = 0; c < a.ColCount(); ++c) {
      const TWLTableCellData* x = a.GetCell(r, c);
      const TWLTableCellData* y = b.GetCell(r, c);
      // A null cell is a slot covered by a merged block. Both tables must have their covered slots
      // in the same places, otherwise the spans differ.
      ASSERT_EQ(x == nullptr, y == nullptr) << r << "," << c;
      if (!x) continue;
      EXPECT_EQ(x->ColSpan, y->ColSpan);
      EXPECT_EQ(x->RowSpan, y->RowSpan);
      EXPECT_EQ(x->Color, y->Color);
      EXPECT_EQ(x->BorderColor, y->BorderColor);
      EXPECT_EQ(x->BorderLightColor, y->BorderLightColor);
      EXPECT_EQ(x->BestWidth, y->BestWidth);
      EXPECT_EQ(x->BestHeight, y->BestHeight);
      EXPECT_EQ(x->VisibleBorders, y->VisibleBorders);
      EXPECT_EQ(x->VAlign, y->VAlign);
      EXPECT_EQ(x->GetBackgroundStyle(), y->GetBackgroundStyle());
      EXPECT_EQ(x->BackgroundImageFileName, y->BackgroundImageFileName);
      // For cells only the presence of an image is compared here; the test that needs the bytes
      // compares them itself.
      EXPECT_EQ(x->GetBackgroundImage() != nullptr, y->GetBackgroundImage() != nullptr);
      EXPECT_EQ(CellText(*x), CellText(*y));
      EXPECT_EQ(x->ItemCount(), y->ItemCount());
    }
  }
}

// Builds a 3 by 3 table with nearly all properties set by hand. Its two blocks leave five real
// cells: (0,0) covers (0,1), (1,0) and (1,1), and (2,1) covers (2,2), so 9 - 3 - 1 = 5. A property
// added to the table should be set here and compared in ExpectSameTable, or the tests using both
// will not notice its loss.
std::unique_ptr<TWLTableItemInfo> RichTable(TCustomWLData* doc) {
  auto t = std::make_unique<TWLTableItemInfo>(3, 3, doc);
  t->Options = wltoColSizing | wltoHideGridLines | wltoIgnoreContentHeight;
  t->PrintOptions = wltoWhiteBackground;
  // A negative width, like the -1 spacing below, shows that the sign survives being stored.
  t->BestWidth = -80;
  t->Color = clYellow;
  t->BackgroundStyle = wlbsTiled;
  t->SetBackgroundImage(SmallBitmap(0xFF112233));
  t->HeadingRowCount = 1;
  t->TextRowSeparator = "";
  t->TextColSeparator = "\t";
  t->BorderWidth = 2;
  t->BorderColor = clRed;
  t->BorderLightColor = 0x123456;
  t->BorderStyle = wltbLoweredColor;
  t->BorderVSpacing = -1;
  t->BorderHSpacing = 0;
  t->VisibleBorders.Right = false;
  t->CellBorderWidth = 1;
  t->CellBorderColor = clBlue;
  t->CellBorderLightColor = clNone;
  t->CellPadding = 4;
  t->CellBorderStyle = wltbColor;
  t->VRuleWidth = 3;
  t->VRuleColor = clGreen;
  t->HRuleWidth = 1;
  t->HRuleColor = clNavy;
  t->CellVSpacing = 0;
  t->CellHSpacing = 5;
  t->VOutermostRule = true;
  t->HOutermostRule = true;
  // The arguments are row, column, row count, column count. Merging comes before the cells are
  // filled, because GetCell gives null for covered slots and the references taken below must be to
  // the cells that remain.
  EXPECT_TRUE(t->MergeBlock(0, 0, 2, 2));
  EXPECT_TRUE(t->MergeBlock(2, 1, 1, 2));
  t->Rows[1].VAlign = wlcBottom;
  t->Rows[2].VAlign = wlcVDefault;
  TWLTableCellData& a = *t->GetCell(0, 0);
  // Clear removes what a new cell starts with, so the two paragraphs added next are its whole
  // content.
  a.Clear();
  a.AppendText("merged cell", 0, 0);
  a.AppendText("second paragraph", 0, 0);
  a.Color = clAqua;
  a.BorderColor = clMaroon;
  a.BorderLightColor = clOlive;
  a.BestWidth = 120;
  a.BestHeight = 33;
  a.VisibleBorders.Top = false;
  a.VisibleBorders.Left = false;
  a.VAlign = wlcMiddle;
  a.SetBackgroundStyle(wlbsCentered);
  a.SetBackgroundImage(SmallBitmap(0xFF445566));
  a.BackgroundImageFileName = "back.png";
  TWLTableCellData& b = *t->GetCell(2, 1);
  b.Clear();
  b.AppendText("wide", 0, 0);
  b.BestWidth = -30;
  // Paragraph number -1 continues the paragraph the cell already has, where 0 starts a new one. No
  // Clear is needed here.
  t->GetCell(0, 2)->AppendText(" tail", 0, -1);
  return t;
}

// The parameter is true for binary WLF and false for text WLF; each TEST_P below runs once with
// each.
class TableWLF : public ::testing::TestWithParam<bool> {};

TEST_P(TableWLF, EveryPropertyAndSpanComesBack) {
  const bool binary = GetParam();
  TDoc d(binary);
  // Text on both sides of the table puts it at index 1 and shows that the reader finds the right
  // place to go on after the table's body.
  d.Doc.AppendText("before", 0, 0);
  TWLTableItemInfo* t = d.Add(RichTable(&d.Doc));
  d.Doc.AppendText("after", 0, 0);
  std::string wlf = d.Write();
  TDoc e(binary);
  int index = 0;
  ASSERT_TRUE(e.Doc.ReadWLF(wlf, index, nullptr, nullptr, true));
  ASSERT_EQ(e.Doc.ItemCount(), 3);
  TWLTableItemInfo* u = e.Table(1);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(e.Doc.GetItemTextRaw(1), "table name");
  ExpectSameTable(*t, *u);
  EXPECT_EQ(CellText(*u->GetCell(0, 0)), "merged cell\r\nsecond paragraph");
  EXPECT_EQ(u->GetCell(0, 0)->GetBackgroundImage()->SaveToBytes(),
            t->GetCell(0, 0)->GetBackgroundImage()->SaveToBytes());
  // The pointers must lead to the document that was read into, not to the one that wrote the data;
  // the same holds for the parent of each cell.
  EXPECT_EQ(u->GetMainDocument(), &e.Doc);
  EXPECT_EQ(u->GetCell(2, 1)->GetParentData(), &e.Doc);
  // Read, write, read: the same bytes.
  EXPECT_EQ(e.Write(), wlf);
}

TEST_P(TableWLF, RecordHeaderAndBodyLines) {
  const bool binary = GetParam();
  TDoc d(binary);
  TWLTableItemInfo* t = d.Add(std::make_unique<TWLTableItemInfo>(1, 2, &d.Doc));
  t->Tag = "tg";
  std::string wlf = d.Write();
  // -60, property lines + 3 lines, paragraph 0, flags 0, read mode 2 (binary) or 0 (text), tag.
  const std::string header = binary ? "-60 3 0 0 2 \"tg\"\r\n" : "-60 3 0 0 0 \"tg\"\r\n";
  size_t at = wlf.find(header);
  ASSERT_NE(at, std::string::npos) << wlf;
  std::string rest = wlf.substr(at + header.size());
  // rfind with position 0 can only match at the start, so this is a prefix test: the name line and
  // the "1" line must follow the header directly.
  ASSERT_EQ(rest.rfind("table name\r\n1\r\n", 0), 0u);
  rest = rest.substr(std::string("table name\r\n1\r\n").size());
  std::string body;
  ASSERT_TRUE(t->WriteBody(&d.Doc, body));
  if (binary) {
    ASSERT_GE(rest.size(), 4u);
    // The length is stored low byte first: 2C 01 00 00 is 44 + 256 = 300. The uint8_t casts stop
    // bytes from 80 hex upwards being sign-extended, and the top byte is widened to uint32_t
    // before its shift so that it cannot run into the sign bit of an int.
    uint32_t n = uint8_t(rest[0]) | uint8_t(rest[1]) << 8 | uint8_t(rest[2]) << 16 | uint32_t(uint8_t(rest[3])) << 24;
    EXPECT_EQ(n, body.size());
    // The table is the last item, so the body must end the output exactly, with no line break
    // after it; the text form does end with one.
    EXPECT_EQ(rest.substr(4), body);
  } else {
    // One line of upper-case hexadecimal digits.
    std::string hex;
    // The loop variable is unsigned so that ch >> 4 stays within 0 to 15. With a signed char, a
    // byte such as C3 hex would give a negative index.
    for (unsigned char ch : body) {
      static const char* const digits = "0123456789ABCDEF";
      hex += digits[ch >> 4];
      hex += digits[ch & 15];
    }
    EXPECT_EQ(rest, hex + "\r\n");
  }
  // A hint and a property line sit between the name and "1".
  t->Hint = "tip";
  t->DeleteProtect = true;
  std::string with = d.Write();
  // The two property lines raise the line count in the header from 3 to 5.
  EXPECT_NE(with.find(binary ? "-60 5 0 0 2 \"tg\"\r\ntable name\r\nhint=tip\r\nunremovable=1\r\n1\r\n"
                             : "-60 5 0 0 0 \"tg\"\r\ntable name\r\nhint=tip\r\nunremovable=1\r\n1\r\n"),
            std::string::npos)
      << with;
  TDoc e(binary);
  int index = 0;
  ASSERT_TRUE(e.Doc.ReadWLF(with, index, nullptr, nullptr, true));
  EXPECT_EQ(e.Table(0)->Hint, "tip");
  EXPECT_TRUE(e.Table(0)->DeleteProtect);
  EXPECT_EQ(e.Table(0)->ColCount(), 2);
}

TEST_P(TableWLF, NestedTablesComeBack) {
  const bool binary = GetParam();
  TDoc d(binary);
  TWLTableItemInfo* t = d.Add(std::make_unique<TWLTableItemInfo>(1, 2, &d.Doc));
  TWLTableCellData& cell = *t->GetCell(0, 1);
  cell.Clear();
  cell.AppendText("outer", 0, 0);
  // The parent of the inner table is the cell that holds it, not the document; the check after
  // reading expects the same link to the new cell.
  auto inner = std::make_unique<TWLTableItemInfo>(2, 1, &cell);
  inner->GetCell(1, 0)->AppendText("inner", 0, -1);
  cell.AddItem("", std::move(inner));
  std::string wlf = d.Write();
  TDoc e(binary);
  int index = 0;
  ASSERT_TRUE(e.Doc.ReadWLF(wlf, index, nullptr, nullptr, true));
  TWLTableCellData& back = *e.Table(0)->GetCell(0, 1);
  ASSERT_EQ(back.ItemCount(), 2);
  auto* innerBack = dynamic_cast<TWLTableItemInfo*>(back.GetItem(1));
  ASSERT_NE(innerBack, nullptr);
  EXPECT_EQ(innerBack->GetMainDocument(), &back);
  EXPECT_EQ(CellText(*innerBack->GetCell(1, 0)), "inner");
  EXPECT_EQ(e.Write(), wlf);
}

// The suffix replaces the numeric index in test names, giving for instance
// Variants/TableWLF.NestedTablesComeBack/Binary.
INSTANTIATE_TEST_SUITE_P(Variants, TableWLF, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Binary" : "Text"; });

// ---------------------------------------------------------------- hand-made bodies

struct TBody {
  TWLPropertyWriter W;
  // Opens the table component. The order of calls is then Grid once, Cell for each list entry and
  // End once. Nothing here compares the entries with the grid size, which lets the tests write
  // lists that do not fit.
  TBody() {
    W.WriteSignature();
    W.WriteComponentHeader("TWLTableSW", "");
  }
  // Writes the cell property up to the opening of its list, row count first. The list stays open
  // for the Cell calls.
  void Grid(int rows, int cols) {
    W.WriteName("T.C");
    W.WriteInteger(rows);
    W.WriteInteger(cols);
    W.WriteListBegin();
  }
  // Takes the column span first, the opposite order to MergeBlock. The cell itself is an empty
  // component, and its two list ends close its properties and then its child components.
  void Cell(int colSpan, int rowSpan) {
    W.WriteInteger(colSpan);
    W.WriteInteger(rowSpan);
    W.WriteComponentHeader("TD", "");
    W.WriteListEnd();
    W.WriteListEnd();
  }
  // Three lists are still open at this point: the cell list, the table's properties and its child
  // components. They are closed in that order.
  std::string End() {
    W.WriteListEnd();
    W.WriteListEnd();
    W.WriteListEnd();
    return W.Out;
  }
};

// Returns "ok" on success and the reader's message otherwise. After a refused body the table must
// still be a valid grid, so that is checked here for all the callers that pass bad data.
std::string ReadError(std::string_view body) {
  TWLStandaloneData doc;
  TWLTableItemInfo t(1, 1, &doc);
  std::string error;
  if (t.ReadBody(&doc, body, &error)) return "ok";
  EXPECT_TRUE(t.CheckInvariants());
  return error;
}

TEST(TableBody, CellListMustMatchTheGrid) {
  TBody ok;
  // Three entries fill four slots: the first spans both columns of row 0, and the others take
  // (1,0) and (1,1).
  ok.Grid(2, 2);
  ok.Cell(2, 1);
  ok.Cell(1, 1);
  ok.Cell(1, 1);
  EXPECT_EQ(ReadError(ok.End()), "ok");
  TBody early;
  early.Grid(1, 2);
  early.Cell(1, 1);
  EXPECT_EQ(ReadError(early.End()), "Wrong end of cells list");
  TBody extra;
  extra.Grid(1, 1);
  extra.Cell(1, 1);
  extra.Cell(1, 1);
  EXPECT_EQ(ReadError(extra.End()), "Wrong end of cells list");
  // Covered slots take no entry: a 2 x 2 block is one entry.
  TBody block;
  block.Grid(2, 2);
  block.Cell(2, 2);
  EXPECT_EQ(ReadError(block.End()), "ok");
}

TEST(TableBody, BadSpansAndCountsAreRefused) {
  // The first two arguments are the grid as rows and columns, but the last two are column span and
  // then row span. The body holds a single entry, so the spans that are tried decide whether it
  // fits.
  auto one = [](int rows, int cols, int colSpan, int rowSpan) {
    TBody b;
    b.Grid(rows, cols);
    b.Cell(colSpan, rowSpan);
    return ReadError(b.End());
  };
  EXPECT_NE(one(1, 1, 2, 1), "ok");   // leaves the grid
  EXPECT_NE(one(1, 1, 1, 2), "ok");   // leaves it downwards by one row
  EXPECT_NE(one(1, 1, 1, 0), "ok");   // empty span
  EXPECT_NE(one(-1, 1, 1, 1), "ok");  // negative count
  EXPECT_NE(one(1, -5, 1, 1), "ok");
  // Huge grids are refused before anything is allocated.
  EXPECT_NE(one(1 << 20, 1 << 20, 1 << 20, 1 << 20), "ok");
  // 100000 * 1000 is 100,000,000 slots, which still fits in an int, while the grid above has 2^40.
  // A check for overflow alone would let this one through.
  EXPECT_NE(one(100000, 1000, 1000, 100000), "ok");
  // Overlapping blocks.
  TBody o;
  // The first entry covers (0,0) and (1,0), the second takes (0,1) and the third takes (1,1). The
  // grid is then full and the fourth entry has no slot left.
  o.Grid(2, 2);
  o.Cell(1, 2);
  o.Cell(1, 1);
  o.Cell(1, 1);  // (1, 0) is covered by the first block and takes no entry: one too many
  o.Cell(1, 1);
  EXPECT_EQ(ReadError(o.End()), "Wrong end of cells list");
  TBody p;
  p.Grid(2, 2);
  p.Cell(1, 1);
  p.Cell(1, 2);
  p.Cell(2, 1);  // (1, 0) spanning into (1, 1), covered by the second block
  EXPECT_NE(ReadError(p.End()), "ok");
  EXPECT_NE(ReadError("TPF0"), "ok");
  EXPECT_NE(ReadError(""), "ok");
}

TEST(TableBody, EveryTruncationFailsCleanly) {
  TDoc d(true);
  TWLTableItemInfo* t = d.Add(RichTable(&d.Doc));
  std::string body;
  ASSERT_TRUE(t->WriteBody(&d.Doc, body));
  // Takes each proper prefix of the body, from empty to one byte short, with a new table for each
  // so that no earlier failure can affect the next.
  for (size_t n = 0; n < body.size(); ++n) {
    TWLTableItemInfo u(1, 1, &d.Doc);
    EXPECT_FALSE(u.ReadBody(&d.Doc, std::string_view(body).substr(0, n))) << n;
    EXPECT_TRUE(u.CheckInvariants());
  }
  // Flipped bytes never crash and always leave a valid grid.
  TTestRandom rnd(7);
  for (int k = 0; k < 300; ++k) {
    std::string damaged = body;
    // The mask runs from 1 to 255 and is never 0, so each single hit changes its byte. Hits on the
    // same position can still combine or cancel out.
    for (int j = 0; j < 3; ++j) damaged[static_cast<size_t>(rnd.Next(int(damaged.size())))] ^= char(1 + rnd.Next(255));
    TWLTableItemInfo u(1, 1, &d.Doc);
    // The result is ignored on purpose: a changed byte may be part of a text or colour and leave a
    // readable body. Only the state of the table afterwards matters.
    u.ReadBody(&d.Doc, damaged);
    EXPECT_TRUE(u.CheckInvariants());
  }
}

TEST(TableBody, DeepNestingIsCapped) {
  TDoc d(true);
  TWLTableItemInfo* outer = d.Add(std::make_unique<TWLTableItemInfo>(1, 1, &d.Doc));
  TWLTableItemInfo* t = outer;
  // t is captured by reference and moves to the innermost table, so a second call goes on nesting
  // from where the first one stopped.
  auto nest = [&](int levels) {
    for (int k = 0; k < levels; ++k) {
      TWLTableCellData& c = *t->GetCell(0, 0);
      auto inner = std::make_unique<TWLTableItemInfo>(1, 1, &c);
      TWLTableItemInfo* p = inner.get();
      c.AddItem("", std::move(inner));
      t = p;
    }
  };
  nest(30);  // 31 tables deep
  std::string wlf = d.Write();
  {
    TDoc e(true);
    int index = 0;
    EXPECT_TRUE(e.Doc.ReadWLF(wlf, index, nullptr, nullptr, true));
  }
  // Now 31 + 5 = 36 tables deep. Writing still succeeds but reading must fail, so the test pins
  // the reader's limit to somewhere from 31 to 35 levels.
  nest(5);
  wlf = d.Write();
  TDoc e(true);
  int index = 0;
  EXPECT_FALSE(e.Doc.ReadWLF(wlf, index, nullptr, nullptr, true));
}

// ---------------------------------------------------------------- the property

std::unique_ptr<TWLTableItemInfo> RandomTable(TCustomWLData* doc, TTestRandom& r) {
  const int rows = 1 + r.Next(5), cols = 1 + r.Next(5);
  auto t = std::make_unique<TWLTableItemInfo>(rows, cols, doc);
  const TColor colors[] = {clNone, clRed, clWindow, clWindowText, 0x123456, clBtnFace};
  // The bound must equal the number of entries in colors.
  auto color = [&] { return colors[r.Next(6)]; };
  // Any mix of the low 13 option bits, 0 to 8191; the print options below use three bits in the
  // same way.
  t->Options = static_cast<TWLTableOptions>(r.Next(1 << 13));
  t->PrintOptions = static_cast<TWLTablePrintOptions>(r.Next(8));
  // One time in three the width is zero or negative, -99 to 0; otherwise it is 0 to 499.
  t->BestWidth = r.Next(3) == 0 ? -r.Next(100) : r.Next(500);
  t->Color = color();
  t->BorderWidth = r.Next(4);
  t->BorderStyle = TWLTableBorderStyle(r.Next(5));
  t->CellBorderStyle = TWLTableBorderStyle(r.Next(5));
  t->CellBorderColor = color();
  t->CellPadding = r.Next(5);
  t->CellVSpacing = r.Next(5) - 1;
  t->VisibleBorders.Bottom = r.Next(2) == 0;
  t->TextColSeparator = r.Next(2) ? "\r\n" : ";";
  // The spans are limited to what is left of the grid: from row 3 of 5 a block gets one or two
  // rows. The blocks may still run into each other, so the result of MergeBlock is not checked,
  // and the caller checks the invariants instead.
  for (int k = 0; k < 3; ++k) {
    const int row = r.Next(rows), col = r.Next(cols);
    t->MergeBlock(row, col, 1 + r.Next(rows - row), 1 + r.Next(cols - col));
  }
  for (int row = 0; row < rows; ++row) {
    t->Rows[row].VAlign = TWLCellVAlign(r.Next(4));
    for (int col = 0; col < cols; ++col)
      if (TWLTableCellData* c = t->GetCell(row, col)) {
        c->Color = color();
        c->BorderLightColor = color();
        c->BestWidth = r.Next(3) == 0 ? -r.Next(100) : r.Next(200);
        c->BestHeight = r.Next(50);
        c->VisibleBorders.Left = r.Next(2) == 0;
        c->VAlign = TWLCellVAlign(r.Next(4));
        if (r.Next(3) == 0) c->BackgroundImageFileName = "f" + std::to_string(r.Next(9));
        // About half the cells keep their initial content, so untouched cells are written and read
        // as well.
        if (r.Next(2)) SetCellText(*c, RandomWords(r, 1 + r.Next(6)), 0);
      }
  }
  return t;
}

TEST(TableBody, ReadWriteReadGivesTheSameTable) {
  // A fixed seed makes each run build the same tables, so the k printed with a failure identifies
  // the case.
  TTestRandom r(2024);
  for (int k = 0; k < 60; ++k) {
    const bool binary = k % 2 == 1;
    TDoc d(binary);
    TWLTableItemInfo* t = d.Add(RandomTable(&d.Doc, r));
    ASSERT_TRUE(t->CheckInvariants());
    std::string wlf = d.Write();
    TDoc e(binary);
    std::string body, error;
    ASSERT_TRUE(t->WriteBody(&d.Doc, body));
    // The body is first read on its own because ReadBody hands back an error text, which the
    // ReadWLF call below does not.
    TWLTableItemInfo probe(1, 1, &e.Doc);
    ASSERT_TRUE(probe.ReadBody(&e.Doc, body, &error)) << k << ": " << error;
    int index = 0;
    ASSERT_TRUE(e.Doc.ReadWLF(wlf, index, nullptr, nullptr, true)) << k;
    ExpectSameTable(*t, *e.Table(0));
    EXPECT_EQ(e.Write(), wlf) << k;
  }
}

TEST(TableBody, CopyingATableCopiesEverything) {
  TDoc d(true);
  TWLTableItemInfo* t = d.Add(RichTable(&d.Doc));
  std::unique_ptr<TCustomWLItemInfo> copy = t->CreateCopy(false, &d.Doc);
  auto* u = dynamic_cast<TWLTableItemInfo*>(copy.get());
  ASSERT_NE(u, nullptr);
  ExpectSameTable(*t, *u);
  // Equal values are not enough: the copy must have its own cells, or a change to one table would
  // show in the other.
  EXPECT_NE(u->GetCell(0, 0), t->GetCell(0, 0));
}

}  // namespace

namespace {

TEST(TableBody, WarningsFromInsideCellsReachTheReader) {
  TDoc d(true);
  TWLTableItemInfo* t = d.Add(std::make_unique<TWLTableItemInfo>(1, 1, &d.Doc));
  // A picture of a class the reader does not know.
  t->GetCell(0, 0)->AddPicture("pic", std::make_unique<TTestPicture>(4, 4), -1, wlvaBaseline);
  std::string wlf = d.Write();
  TDoc strict(true);
  int index = 0;
  EXPECT_FALSE(strict.Doc.ReadWLF(wlf, index, nullptr, nullptr, true));
  // The read fails, yet the warning set while reading the cell must have reached the outer
  // document.
  EXPECT_TRUE(strict.Doc.WLFWarnings & wlwUnknownPictureClass);
  TDoc lenient(true);
  lenient.Doc.WLFOptions |= wlfoIgnoreUnknownPicFmt;
  // Set back so that both reads start from the same value, whatever the first one did to it.
  index = 0;
  ASSERT_TRUE(lenient.Doc.ReadWLF(wlf, index, nullptr, nullptr, true));
  // Compared as a whole rather than by bit, so any additional warning also fails the test.
  EXPECT_EQ(lenient.Doc.WLFWarnings, wlwUnknownPictureClass);
  EXPECT_EQ(lenient.Table(0)->GetCell(0, 0)->ItemCount(), 1);  // the picture was skipped
}

}  // namespace

namespace {

TEST(TableBody, TruncatedWLFNeverCrashesAndLeavesValidTables) {
  for (bool binary : {false, true}) {
    TDoc d(binary);
    d.Doc.AppendText("x", 0, 0);
    d.Add(RichTable(&d.Doc));
    const std::string wlf = d.Write();
    for (size_t n = 0; n < wlf.size(); n += 5) {
      TDoc e(binary);
      int index = 0;
      // The result is not checked, because a cut may leave some items already read. What counts is
      // that the tables which did get into the document are valid.
      e.Doc.ReadWLF(std::string_view(wlf).substr(0, n), index, nullptr, nullptr, true);
      for (int i = 0; i < e.Doc.ItemCount(); ++i) {
        auto* t = e.Table(i);
        if (t) {
          EXPECT_TRUE(t->CheckInvariants()) << n;
        }
      }
    }
  }
}

}  // namespace

namespace {

TEST(TableBody, APageOfRowsTakesTheHeadingRowsAndCutsBlocks) {
  TDoc d(true);
  TWLTableItemInfo* t = d.Add(std::make_unique<TWLTableItemInfo>(5, 2, &d.Doc));
  t->HeadingRowCount = 1;
  // Column 0 then has its block in rows 1 to 3 and column 1 in rows 2 to 4, so a page starting at
  // row 3 begins inside both.
  ASSERT_TRUE(t->MergeBlock(1, 0, 3, 1));  // rows 1..3
  ASSERT_TRUE(t->MergeBlock(2, 1, 3, 1));  // rows 2..4
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 2; ++c)
      if (TWLTableCellData* cell = t->GetCell(r, c)) SetCellText(*cell, std::to_string(r) + std::to_string(c));
  t->Rows[4].VAlign = wlcBottom;
  std::string body;
  // The last two arguments are the first and last row of the page, both included.
  ASSERT_TRUE(t->WriteBody(&d.Doc, body, 3, 4));
  TWLTableItemInfo u(1, 1, &d.Doc);
  std::string error;
  ASSERT_TRUE(u.ReadBody(&d.Doc, body, &error)) << error;
  // The heading row, then rows 3 and 4: the first block is cut to one row, the second to two.
  ASSERT_EQ(u.RowCount(), 3);
  EXPECT_EQ(CellText(*u.GetCell(0, 0)), "00");
  EXPECT_EQ(CellText(*u.GetCell(1, 0)), "10");
  // Of source rows 1 to 3 only row 3 is on the page, so the span drops from 3 to 1. The text still
  // comes from the block's first row, which is not on the page.
  EXPECT_EQ(u.GetCell(1, 0)->RowSpan, 1);
  EXPECT_EQ(CellText(*u.GetCell(1, 1)), "21");
  EXPECT_EQ(u.GetCell(1, 1)->RowSpan, 2);
  // Covered by the block one row above, which keeps source rows 3 and 4.
  EXPECT_EQ(u.GetCell(2, 1), nullptr);
  EXPECT_EQ(CellText(*u.GetCell(2, 0)), "40");
  // Row alignment follows the source rows: row 2 here is source row 4, set to wlcBottom, and row 1
  // is source row 3, left at its default.
  EXPECT_EQ(u.Rows[2].VAlign, wlcBottom);
  EXPECT_EQ(u.Rows[1].VAlign, wlcTop);
  // All rows: the table as it is.
  std::string whole, again;
  ASSERT_TRUE(t->WriteBody(&d.Doc, whole));
  // A last row of -1 stands for the end of the table. Starting at row 0 must not add the heading
  // row a second time, or the bytes would differ.
  ASSERT_TRUE(t->WriteBody(&d.Doc, again, 0, -1));
  EXPECT_EQ(whole, again);
  TWLTableItemInfo v(1, 1, &d.Doc);
  ASSERT_TRUE(v.ReadBody(&d.Doc, whole));
  ExpectSameTable(*t, v);
}

}  // namespace
