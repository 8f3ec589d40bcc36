// Tables in the RTF writer: the row and cell words, merges, nesting, colours, the host's extra
// code, and the round trip through the RTF import.
#include <gtest/gtest.h>

#include "rtf/tests/WriterTestUtil.h"
#include "tables/tests/TableTestSupport.h"

namespace {

TEST(RTFTableWriter, Explore) {
  TTableDoc d;
  TWLTableItemInfo* t = d.Add(2, 3);
  for (int c = 0; c < 3; ++c) t->Rows[0][c]->BestWidth = 100;
  SetCellText(*t->Rows[0][0], "a");
  d.Layout(*t, 600);
  for (int c = 0; c < 3; ++c) printf("col %d left %d width %d\n", c, t->FormattingInfo.ColumnLeftList[c], t->FormattingInfo.ColumnWidthList[c]);
  printf("%s\n", WriteRTF(d.Doc).c_str());
}

}  // namespace
