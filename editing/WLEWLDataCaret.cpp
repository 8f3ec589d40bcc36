// The caret: its positions on the caret's line, and the caret in item terms.
#include <algorithm>
#include <vector>

#include "editing/WLEWLData.h"
#include "engine/WLItem.h"
#include "engine/WLStyle.h"
#include "engine/WLStyleDraw.h"
#include "layout/WLPaintText.h"
#include "layout/WLSelection.h"
#include "platform/WLCanvas.h"

namespace {

// BuildCaretPositions throws this only after trying to put the caret back on an existing piece, or
// on none when there are no draw items.
constexpr const char* kInvalidCaret =
    "Invalid caret position. Please contact the developer, if you can reproduce this problem";

bool IsMarkerDraw(const TWLEditWLData& d, int DrawNo) {
  return d.GetItem(d.DrawItemList[DrawNo]->ItemNo)->StyleNo == wlkListMarker;
}

}  // namespace

// Gives the table's item number only while the item with the cell selection is also the one under
// the caret. The other caret methods test this before they look at characters.
int TWLEditWLData::GetCaretTableItemNo() const {
  if (!CellSelectionItem) return -1;
  if (CaretDrawIndex >= 0 && CaretDrawIndex < DrawItemList.Count()) {
    const int i = DrawItemList[CaretDrawIndex]->ItemNo;
    if (GetItem(i) == CellSelectionItem) return i;
  }
  return -1;
}

// Returns false with nothing done when no cell selection is at the caret, when an inplace editor
// is open, or when the item does not implement IWLCellOperationTarget.
bool TWLEditWLData::ApplyToCellSelection(TWLCellOperation Operation, const TWLCellOperationArgs& Args) {
  const int table = GetCaretTableItemNo();
  if (table < 0 || GetInplaceEditor()) return false;
  auto* target = dynamic_cast<IWLCellOperationTarget*>(GetItem(table));
  if (!target) return false;
  target->ApplyCellOperation(Operation, Args, true);
  return true;
}

int TWLEditWLData::CaretItemIndex() const {
  const int table = GetCaretTableItemNo();
  if (table >= 0) return table;
  if (CaretDrawIndex < 0 || CaretDrawIndex >= DrawItemList.Count()) return -1;
  return DrawItemList[CaretDrawIndex]->ItemNo;
}

// Converts the caret's position within a draw piece to an offset in the whole item. Text positions
// count from 1, so in a piece whose FirstChar is 11, position 3 is item offset 11 + 3 - 1 = 13.
// Other items use 0 for before and 1 for after; a table with selected cells reports 1.
int TWLEditWLData::CaretItemOffset() const {
  if (GetCaretTableItemNo() >= 0) return 1;
  if (CaretDrawIndex < 0 || CaretDrawIndex >= DrawItemList.Count()) return 0;
  int pos = CaretCharPosNo >= 0 && CaretCharPosNo < static_cast<int>(CaretPositions.size())
                ? CaretPositions[static_cast<size_t>(CaretCharPosNo)].Position
                : FocusOffset;
  const TWLDrawLineInfo& d = *DrawItemList[CaretDrawIndex];
  if (GetItem(d.ItemNo)->StyleNo >= 0) return d.FirstChar + pos - 1;
  return pos;
}

// Lists the caret positions of the whole line that holds CaretDrawIndex, sorted by X, then sets
// CaretCharPosNo to the entry that matches the focus. The caller must have set CaretDrawIndex and
// the focus fields. CaretDrawIndex may move to the piece before when that piece's end stands for
// the wanted position.
void TWLEditWLData::BuildCaretPositions() {
  CaretPositions.clear();
  CaretCharPosNo = 0;
  if (CaretDrawIndex < 0) return;
  const int n = DrawItemList.Count();
  if (CaretDrawIndex >= n) {
    CaretDrawIndex = n > 0 ? 0 : -1;
    if (n > 0) {
      AnchorDrawItem = FocusDrawItem = 0;
      AnchorOffset = FocusOffset = FirstDrawPosition(*this, 0);
      BuildCaretPositions();
    }
    throw EWordloomError(kInvalidCaret);
  }
  int first, last;
  GetLineBounds(CaretDrawIndex, first, last);
  TWLStyle* sheet = GetStyleSheet();
  TWLCanvas* canvas = GetCanvas();
  bool any = false;
  for (int i = first; i <= last; ++i) {
    if (IsMarkerDraw(*this, i)) continue;
    const TWLDrawLineInfo& d = *DrawItemList[i];
    const bool text = GetItem(d.ItemNo)->StyleNo >= 0;
    // The end of one piece and the start of the next are the same place: the end stands for it.
    // An empty text piece keeps its one position, so that the caret can stand in it.
    const bool empty = text && d.Length == 0;
    // A first text piece of length 3 gives positions 1 to 4, and a later one 2 to 4. A first item
    // that is not text gives 0 and 1, a later one just 1.
    const int from = (any && !empty ? 1 : 0) + (text ? 1 : 0);
    const int to = text ? d.Length + 1 : 1;
    std::vector<int> widths;
    // Without a style sheet or canvas the widths stay empty, and all positions of the piece share
    // its left edge.
    if (text && d.Length > 0 && sheet && canvas) {
      ApplyStyle(*sheet, *canvas, GetActualTextStyle(d.ItemNo), GetParaBiDiMode(GetItem(d.ItemNo)->ParaNo),
                 (GetDocumentFlags() & dfStyleResolution) != 0);
      TWLPieceText t = GetPieceDisplayText(*this, i, 1, d.Length, (GetOptions() & wloShowSpecialCharacters) != 0);
      MeasureCumulativeWidths(*canvas, t, 10 * std::max(d.Width, 1), widths);
    }
    for (int p = from; p <= to; ++p) {
      TWLCharPos cp;
      cp.DrawItemIndex = i;
      cp.Position = p;
      if (text) {
        // Position p stands before character p, so its X needs the width of p - 1 characters,
        // found at index p - 2. Position 1 gives -1 and adds nothing; position 4 adds widths[2].
        const int k = p - 2;
        cp.X = d.Left + d.SpaceBefore + (k >= 0 && k < static_cast<int>(widths.size()) ? widths[static_cast<size_t>(k)] : 0);
      } else {
        cp.X = p == 0 ? d.Left : d.Left + d.Width;
      }
      CaretPositions.push_back(cp);
    }
    any = true;
  }
  // A line of a marker alone: the caret stands after the marker.
  if (CaretPositions.empty()) {
    TWLCharPos cp;
    cp.DrawItemIndex = last;
    cp.Position = 1;
    cp.X = DrawItemList[last]->Right();
    CaretPositions.push_back(cp);
  }
  // Index 0 becomes the leftmost place on the line, which BackspaceAt relies on. Being stable, the
  // sort keeps positions with equal X in the order they were added.
  std::stable_sort(CaretPositions.begin(), CaretPositions.end(),
                   [](const TWLCharPos& a, const TWLCharPos& b) { return a.X < b.X; });
  // Find the focus position (or the position that stands for it).
  int want = CaretDrawIndex, wantPos = FocusDrawItem == CaretDrawIndex ? FocusOffset : FirstDrawPosition(*this, CaretDrawIndex);
  if (IsMarkerDraw(*this, want)) {
    want = CaretPositions.front().DrawItemIndex;
    wantPos = CaretPositions.front().Position;
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t k = 0; k < CaretPositions.size(); ++k)
      if (CaretPositions[k].DrawItemIndex == want && CaretPositions[k].Position == wantPos) {
        CaretCharPosNo = static_cast<int>(k);
        CaretDrawIndex = want;
        return;
      }
    // The start of a piece that continues the line: the end of the piece before.
    if (pass == 0 && wantPos == FirstDrawPosition(*this, want) && want > first && !IsMarkerDraw(*this, want - 1)) {
      --want;
      wantPos = LastDrawPosition(*this, want);
    } else {
      break;
    }
  }
  // No position matches: back to a valid place first, then report.
  CaretDrawIndex = 0;
  AnchorDrawItem = FocusDrawItem = 0;
  AnchorOffset = FocusOffset = FirstDrawPosition(*this, 0);
  // A marker with more pieces after it gives no positions of its own, so piece 1 is taken instead.
  // A marker that is the only piece can still hold the caret.
  if (!IsMarkerDraw(*this, 0) || DrawItemList.Count() == 1) {
    BuildCaretPositions();
  } else {
    FocusDrawItem = AnchorDrawItem = 1;
    AnchorOffset = FocusOffset = FirstDrawPosition(*this, 1);
    CaretDrawIndex = 1;
    BuildCaretPositions();
  }
  throw EWordloomError(kInvalidCaret);
}

// Collapses the selection to one place and rebuilds the line's positions. An index outside the
// draw list removes the caret, and then neither the current styles nor the caret move are
// processed.
void TWLEditWLData::SetCaretAtDraw(int DrawItemIndex, int Position, bool KeepParaStyle) {
  if (DrawItemIndex < 0 || DrawItemIndex >= DrawItemList.Count()) {
    CaretDrawIndex = -1;
    CaretPositions.clear();
    return;
  }
  // Never on a marker: the first position after it.
  if (IsMarkerDraw(*this, DrawItemIndex) && DrawItemIndex + 1 < DrawItemList.Count() &&
      !DrawItemList[DrawItemIndex + 1]->LineStart) {
    ++DrawItemIndex;
    Position = FirstDrawPosition(*this, DrawItemIndex);
  }
  Position = LimitDrawPosition(*this, DrawItemIndex, Position);
  AnchorDrawItem = FocusDrawItem = DrawItemIndex;
  AnchorOffset = FocusOffset = Position;
  CaretDrawIndex = DrawItemIndex;
  BuildCaretPositions();
  const TWLCharPos& cp = CaretPositions[static_cast<size_t>(CaretCharPosNo)];
  AnchorDrawItem = FocusDrawItem = cp.DrawItemIndex;
  AnchorOffset = FocusOffset = cp.Position;
  UpdateCurrentStyles(KeepParaStyle);
  DoCaretMove();
}

// Works through the draw list, so after a change to the items FinishReformat has to run first.
void TWLEditWLData::SetCaretAtItem(int ItemNo, int Offset, bool KeepParaStyle) {
  if (ItemNo < 0 || ItemNo >= ItemCount() || DrawItemList.Count() == 0) {
    CaretDrawIndex = -1;
    CaretPositions.clear();
    return;
  }
  int d = -1, p = 0;
  ItemPosToDrawPos(ItemNo, Offset, d, p);
  SetCaretAtDraw(d, p, KeepParaStyle);
}

// Unlike SetCaretAtDraw, this normally leaves the anchor and focus alone, so an existing selection
// stays while the caret goes to its focus end.
void TWLEditWLData::CaretFromSelection(bool KeepParaStyle) {
  if (FocusDrawItem < 0 || FocusDrawItem >= DrawItemList.Count()) {
    CaretDrawIndex = -1;
    CaretPositions.clear();
    return;
  }
  CaretDrawIndex = FocusDrawItem;
  BuildCaretPositions();
  UpdateCurrentStyles(KeepParaStyle);
  DoCaretMove();
}
