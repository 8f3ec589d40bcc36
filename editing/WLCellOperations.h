// The operations an item holding cells (a table) runs in several of its cells at once, and the
// interface through which the editor hands them over without knowing the item's kind.
#pragma once

#include <cstdint>

// Editor operations an item holding cells (a table) runs in several cells at once.
enum TWLCellOperation : uint8_t {
  wlcoTextStyle,          // AssignTextStyle(Param)
  wlcoParaStyle,          // AssignParaStyle(Param)
  wlcoConvertTextStyles,  // ConvertTextStyles(Param)
  wlcoConvertParaStyles,  // ConvertParaStyles(Param)
  wlcoApplyList,          // AssignList(Param, ListLevel, StartFrom, RestartNumbering)
  wlcoRemoveLists,        // DropLists()
};
struct TWLCellOperationArgs {
  int Param = 0;
  int ListLevel = 0;
  int StartFrom = 1;
  bool RestartNumbering = false;
};
class IWLCellOperationTarget {
public:
  virtual ~IWLCellOperationTarget() = default;
  // False when nothing ran.
  virtual bool ApplyCellOperation(TWLCellOperation Operation, const TWLCellOperationArgs& Args,
                                  bool OnlySelected) = 0;
  // The caret left the item while it held a cell selection.
  virtual void CellSelectionLeft() {}
};
