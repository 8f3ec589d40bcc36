#include "layout/DLines.h"

#include <utility>

void TWLDrawLines::Add(std::unique_ptr<TWLDrawLineInfo> item) { Insert(Count(), std::move(item)); }

void TWLDrawLines::Insert(int index, std::unique_ptr<TWLDrawLineInfo> item) {
  if (FReuseCount > 0 && index == FReuseStart) {
    Items[index] = std::move(item);
    ++FReuseStart;
    --FReuseCount;
    return;
  }
  Items.insert(Items.begin() + index, std::move(item));
  if (FReuseCount > 0 && index < FReuseStart) ++FReuseStart;
}

void TWLDrawLines::Delete(int index) {
  if (FReuseCount > 0 && index == FReuseStart - 1) {
    Items[index].reset();
    --FReuseStart;
    ++FReuseCount;
    return;
  }
  if (FReuseCount > 0 && index >= FReuseStart && index < FReuseStart + FReuseCount) {
    // An empty slot of the window: removing it only shrinks the window.
    Items.erase(Items.begin() + index);
    --FReuseCount;
    if (FReuseCount == 0) FReuseStart = -1;
    return;
  }
  Items.erase(Items.begin() + index);
  if (FReuseCount > 0 && index < FReuseStart) --FReuseStart;
}

void TWLDrawLines::Clear() {
  Items.clear();
  FReuseStart = -1;
  FReuseCount = 0;
}

void TWLDrawLines::MarkForReuse(int first, int last) {
  PurgeReuse();
  if (first < 0) first = 0;
  if (last >= Count()) last = Count() - 1;
  if (last < first) return;
  for (int i = first; i <= last; ++i) Items[i].reset();
  FReuseStart = first;
  FReuseCount = last - first + 1;
}

void TWLDrawLines::PurgeReuse() {
  if (FReuseCount > 0)
    Items.erase(Items.begin() + FReuseStart, Items.begin() + FReuseStart + FReuseCount);
  FReuseStart = -1;
  FReuseCount = 0;
}
