// The memory clipboard of the tests: installs itself as the editors' clipboard while it lives.
#pragma once

#include "platform/WLClipboard.h"

class TWLMemoryClipboard : public TWLMimeClipboard {
public:
  TWLMemoryClipboard() { WLSetClipboard(this); }
  ~TWLMemoryClipboard() override { WLSetClipboard(nullptr); }
  TWLMemoryClipboard(const TWLMemoryClipboard&) = delete;
  TWLMemoryClipboard& operator=(const TWLMemoryClipboard&) = delete;
  // The bytes offered for a MIME type (nullptr: none).
  const std::string* Offered(const std::string& Type) const {
    for (const auto& [t, b] : Mime)
      if (t == Type) return &b;
    return nullptr;
  }
};
