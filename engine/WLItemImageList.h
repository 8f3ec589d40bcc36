// TWLImageList: a list of equally sized images that bullets, hotspots and list levels refer to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/WLGraphic.h"

// Owned by the application and shared by std::shared_ptr; items and list levels keep a
// std::weak_ptr, so a destroyed list reads as no list.
class TWLImageList {
public:
  TWLImageList() = default;
  TWLImageList(int Width, int Height) : Width(Width), Height(Height) {}
  virtual ~TWLImageList() = default;
  TWLImageList(const TWLImageList&) = delete;
  TWLImageList& operator=(const TWLImageList&) = delete;

  // Size of every image, pixels.
  int Width = 16;
  int Height = 16;
  // Identifies the list in WLF (the host resolves tags to lists).
  int Tag = 0;
  // The application's name for the list: list levels in WLF refer to the list by this name when
  // the document does not resolve image lists by tag.
  std::string Name;
  std::vector<std::unique_ptr<TWLGraphic>> Images;

  virtual int Count() const { return static_cast<int>(Images.size()); }
  // The image at Index, or nullptr.
  virtual const TWLGraphic* GetImage(int Index) const {
    return Index >= 0 && Index < Count() ? Images[static_cast<size_t>(Index)].get() : nullptr;
  }
};
