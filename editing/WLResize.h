// Resize handles of the selected picture or control. The editable document only owns them;
// their behaviour belongs to resizing.
#pragma once

class TWLItemResizer {
public:
  TWLItemResizer() = default;
  virtual ~TWLItemResizer() = default;
  TWLItemResizer(const TWLItemResizer&) = delete;
  TWLItemResizer& operator=(const TWLItemResizer&) = delete;
  int ItemNo = -1;
};
