// Plain-text export of tables: cells, separators, covered slots, Unicode, and the table inside
// its document's export.
#include <gtest/gtest.h>

#include "engine/CWLDataRoot.h"
#include "tables/tests/TableTestSupport.h"

namespace {

TEST(TableExport, RowsAndColumnsWithSeparatorsAndEmptyCoveredFields) {
  TWLStandaloneData doc;
  auto t = std::make_unique<TWLTableItemInfo>(2, 3, &doc);
  ASSERT_TRUE(t->MergeBlock(0, 0, 1, 2));
  SetCellText(*t->GetCell(0, 0), "wide");
  SetCellText(*t->GetCell(0, 2), "c");
  SetCellText(*t->GetCell(1, 1), "mid");
  t->TextColSeparator = "|";
  t->TextRowSeparator = "#\r\n";
  EXPECT_EQ(t->TableAsText(false), "wide||c#\r\n|mid|#\r\n");
  // The defaults put every cell on a line of its own.
  t->TextColSeparator = t->TextRowSeparator = "\r\n";
  EXPECT_EQ(t->TableAsText(false), "wide\r\n\r\nc\r\n\r\nmid\r\n\r\n");
  // A cell of two paragraphs keeps its line break.
  t->GetCell(1, 1)->AppendText("second", 0, 0);
  t->TextColSeparator = ";";
  t->TextRowSeparator = "/";
  EXPECT_EQ(t->TableAsText(false), "wide;;c/;mid\r\nsecond;/");
}

TEST(TableExport, UnicodeExportConvertsTheSeparators) {
  TWLStandaloneData doc;
  auto t = std::make_unique<TWLTableItemInfo>(1, 2, &doc);
  SetCellText(*t->GetCell(0, 0), "a");
  SetCellText(*t->GetCell(0, 1), "b");
  t->TextColSeparator = "\xA7";  // section sign in code page 1252
  t->TextRowSeparator = "";
  doc.Style->DefCodePage = 1252;
  EXPECT_EQ(t->TableAsText(true), std::string("a\0\xA7\0b\0", 6));
}

TEST(TableExport, DocumentExportWritesTheTableInPlace) {
  TWLStandaloneData doc;
  doc.AppendText("before", 0, 0);
  auto t = std::make_unique<TWLTableItemInfo>(1, 2, &doc);
  SetCellText(*t->GetCell(0, 0), "x");
  SetCellText(*t->GetCell(0, 1), "y");
  t->TextColSeparator = "\t";
  doc.AddItem("", std::move(t));
  doc.AppendText("after", 0, 0);
  std::string out;
  ASSERT_TRUE(doc.ExportText(out, nullptr, 0, false, false));
  EXPECT_EQ(out, "before\r\nx\ty\r\n\r\nafter");
}

}  // namespace
