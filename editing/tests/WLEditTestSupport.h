// An editor on the scripted host with the default style sheet (a 10-point character on the T96
// surface is 6 pixels wide and 13 high; the margins are 5), focused, with helpers that press
// keys and describe the caret and the selection in item terms.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editing/WLEWLData.h"
#include "editing/WLEdit.h"
#include "editing/tests/EditTestSupport.h"
#include "engine/WLStyle.h"
#include "layout/tests/ViewerTestHost.h"

struct TEditTestBase {
  TTestViewerHost host;
  std::shared_ptr<TWLStyle> style = std::make_shared<TWLStyle>();
  TWordloomEdit e;
  std::vector<TWLGetOutDirection> getOuts;
  int caretMoves = 0;

  explicit TEditTestBase(int w = 300, int h = 200) {
    e.SetStyle(style);
    e.OnCaretGetOut = [this](TCustomWordloomEdit&, TWLGetOutDirection d) { getOuts.push_back(d); };
    e.OnCaretMove = [this](TCustomWordloomEdit&) { ++caretMoves; };
    host.HasFocus = true;
    e.SetHost(&host);
    e.SetWindowSize(w, h);
  }
  TWordloomWLData& d() { return e.GetData(); }
  // Paragraphs of plain text, formatted, the caret at the start, focus entered.
  void Start(const std::vector<std::string>& paras) {
    for (const auto& p : paras) d().AppendText(p, 0, 0);
    e.Format();
    e.SetCaretDrawPos(0, 1);
    e.DoEnter(false, false);
  }
  // Replaces the document (the editing tests' notation), the caret at (item, offset).
  void Load(const std::string& notation, int item = 0, int offset = 1) {
    e.Clear();
    edittest::ParseDoc(d(), notation);
    e.Format();
    e.DoEnter(false, false);
    e.SetCaretItemPos(item, offset);
  }
  std::string Doc() { return edittest::DumpDoc(d()); }
  // A key as the widget sends it: key down, then its character unless the key was used.
  void Type(const std::u16string& text) {
    for (char16_t c : text) e.KeyPress(std::u16string(1, c));
  }
  void Key(int vk, TShiftState s = 0) { e.KeyDown(vk, s); }
  void Keys(int vk, int n, TShiftState s = 0) {
    for (int i = 0; i < n; ++i) e.KeyDown(vk, s);
  }
  // The caret as "item:offset".
  std::string Caret() { return std::to_string(e.CaretItemNo()) + ":" + std::to_string(e.CaretItemOffset()); }
  // The selection as "a:offs-b:offs" in document order, "" without one.
  std::string Sel() {
    if (!e.HasSelection()) return "";
    int a, ao, b, bo;
    e.GetItemSelection(true, a, ao, b, bo);
    return std::to_string(a) + ":" + std::to_string(ao) + "-" + std::to_string(b) + ":" + std::to_string(bo);
  }
  static TWLMouseEvent M(int x, int y, TShiftState s = 0) {
    TWLMouseEvent m;
    m.X = x;
    m.Y = y;
    m.Shift = s;
    return m;
  }
};
