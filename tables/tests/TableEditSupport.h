// Table edits as fixtures: a grid in a compact notation, an operation, the expected grid.
//
// Notation: rows separated by '/', slots by spaces. A slot is '.' (nil, covered by a block) or
// a cell: its text ('_' for an empty cell; '+' between paragraphs), optionally ':C' or ':CxR'
// for ColSpan C and RowSpan R. Example: "a:2x2 . c / . . f".
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "editing/tests/EditTestSupport.h"
#include "tables/WLTable.h"

namespace tabletest {

inline void SetCellContent(TWLTableCellData& cell, const std::string& text) {
  cell.Clear();
  if (text == "_") {
    cell.AppendText("", 0, 0);
    return;
  }
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, '+')) cell.AppendText(part, 0, 0);
}

inline std::vector<std::vector<std::string>> Split(const std::string& s) {
  std::vector<std::vector<std::string>> rows(1);
  std::string tok;
  auto flush = [&] {
    if (!tok.empty()) rows.back().push_back(tok);
    tok.clear();
  };
  for (char ch : s) {
    if (ch == '/') {
      flush();
      rows.emplace_back();
    } else if (ch == ' ' || ch == '\n') {
      flush();
    } else {
      tok += ch;
    }
  }
  flush();
  return rows;
}

// Fills a table of the right size from the notation (the table is replaced).
inline std::unique_ptr<TWLTableItemInfo> MakeTable(const std::string& grid, TCustomWLData* doc = nullptr) {
  auto rows = Split(grid);
  auto t = std::make_unique<TWLTableItemInfo>(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), doc);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
      const std::string& tok = rows[r][static_cast<size_t>(c)];
      if (tok == ".") continue;
      std::string text = tok;
      int cs = 1, rs = 1;
      if (size_t k = tok.find(':'); k != std::string::npos) {
        text = tok.substr(0, k);
        std::string span = tok.substr(k + 1);
        size_t x = span.find('x');
        cs = std::stoi(span.substr(0, x));
        if (x != std::string::npos) rs = std::stoi(span.substr(x + 1));
      }
      SetCellContent(*t->Rows[r][c], text);
      if (cs > 1 || rs > 1) {
        EXPECT_TRUE(t->MergeBlock(r, c, rs, cs)) << grid;
      }
    }
  return t;
}

inline std::string CellText(const TWLTableCellData& cell) {
  if (cell.IsEmptyCell()) return "_";
  std::string s;
  for (int i = 0; i < cell.ItemCount(); ++i) {
    if (i > 0) s += cell.GetItem(i)->StartsParagraph() ? "+" : "";
    s += cell.GetItemTextRaw(i);
  }
  return s;
}

inline std::string Dump(const TWLTableItemInfo& t) {
  std::string s;
  for (int r = 0; r < t.RowCount(); ++r) {
    if (r > 0) s += " / ";
    for (int c = 0; c < t.Rows[r].Count(); ++c) {
      if (c > 0) s += ' ';
      const TWLTableCellData* cell = t.Rows[r][c];
      if (!cell) {
        s += '.';
        continue;
      }
      s += CellText(*cell);
      if (cell->ColSpan > 1 || cell->RowSpan > 1) {
        s += ':' + std::to_string(cell->ColSpan);
        if (cell->RowSpan > 1) s += 'x' + std::to_string(cell->RowSpan);
      }
    }
  }
  return s;
}

// An editor holding "before", a table, "after".
struct TTableEditFixture : TEditFixture {
  TWLTableItemInfo* T = nullptr;
  explicit TTableEditFixture(const std::string& grid) : TEditFixture(600, 400) { Load(grid); }
  void Load(const std::string& grid) {
    d().Clear();
    d().AppendText("before", 0, 0);
    auto t = MakeTable(grid, &d());
    T = t.get();
    d().AddItem("", std::move(t));
    d().AppendText("after", 0, 0);
    ctl.Format();
    d().SetCaretAtItem(0, 1);
  }
  std::string Grid() const { return Dump(*T); }
};

}  // namespace tabletest
