// A table of edits: start document and caret, one operation, the expected document, caret and
// undo kind; every row also checks that the layout equals a full format and that undoing
// everything gives back the starting WLF byte for byte.
#pragma once

#include <functional>
#include <string>

#include "editing/tests/EditTestSupport.h"

struct TEditCase {
  const char* Name;
  const char* Start;
  int CaretItem;
  int CaretOffset;
  std::function<void(TEditFixture&)> Op;
  const char* Expect;
  const char* Caret;  // "item:offset"
  TWLUndoKind Kind;   // of the last undo group (ukNone: the operation is refused or records nothing)
  int Beeps = 0;
};

inline void UndoAll(TEditFixture& f) {
  for (int guard = 0; f.d().CanUndo() != ukNone && guard < 10000; ++guard) f.d().Undo();
}

inline void RunEditCase(const TEditCase& c, const std::function<void(TEditFixture&)>& Setup = nullptr) {
  SCOPED_TRACE(c.Name);
  TEditFixture f;
  if (Setup) Setup(f);
  f.Load(c.Start, c.CaretItem, c.CaretOffset);
  const std::string before = f.Wlf();
  const int beeps = f.host.Beeps;
  c.Op(f);
  EXPECT_EQ(f.Doc(), c.Expect);
  EXPECT_EQ(f.Caret(), c.Caret);
  EXPECT_EQ(f.d().CanUndo(), c.Kind);
  EXPECT_EQ(f.host.Beeps - beeps, c.Beeps);
  EXPECT_TRUE(f.LayoutIsFull());
  UndoAll(f);
  EXPECT_EQ(f.Wlf(), before);
  EXPECT_TRUE(f.LayoutIsFull());
}
