// A document on the T96 surface that holds tables, and small builders for cells. A 10-point
// character there is 6 pixels wide and 13 high.
#pragma once

#include <memory>
#include <string>

#include "engine/WLParaInfo.h"
#include "engine/WLStyle.h"
#include "layout/WLLayoutDump.h"
#include "platform/fixed/WLFixedCanvas.h"
#include "tables/WLTable.h"

struct TTableDoc {
  TWLFixedCanvas Canvas;
  std::shared_ptr<TWLStyle> Style = std::make_shared<TWLStyle>();
  TWLLayoutDumpData Doc{Style, &Canvas};

  TWLTableItemInfo* Add(int rows, int cols) {
    auto t = std::make_unique<TWLTableItemInfo>(rows, cols, &Doc);
    TWLTableItemInfo* p = t.get();
    Doc.AddItem("", std::move(t));
    return p;
  }
  TWLTableItemInfo* Table(int itemNo) const { return dynamic_cast<TWLTableItemInfo*>(Doc.GetItem(itemNo)); }
  // Lays out a table for an available width on the T96 surface.
  void Layout(TWLTableItemInfo& t, int avail) { t.LayoutTable(avail, t.FormattingInfo, true, &Canvas); }
};

// A paragraph style that never wraps: its text counts whole in the minimum width (text in a
// wrapping paragraph counts 20 pixels, the formatter cuts long words).
inline int AddNoWrapPara(TWLStyle& s, int leftIndent = 0) {
  TParaInfo& p = s.ParaStyles.Add();
  p.Options |= wlpaoNoWrap;
  p.LeftIndent = leftIndent;
  return s.ParaStyles.Count() - 1;
}

// Replaces a cell's content by one paragraph of text (style 0, paragraph style ParaNo).
inline void SetCellText(TWLTableCellData& cell, const std::string& text, int paraNo = 0) {
  cell.Clear();
  cell.AppendText(text, 0, paraNo);
}
