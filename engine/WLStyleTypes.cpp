#include "engine/WLStyleTypes.h"

#include <random>

namespace {
TWLRandomSource g_randomSource;

uint32_t DefaultRandom() {
  static std::mt19937 generator{std::random_device{}()};
  return static_cast<uint32_t>(generator());
}
}  // namespace

void SetWLRandomSource(TWLRandomSource source) { g_randomSource = std::move(source); }

int32_t WLRandomId() {
  // Drawn again while 0, so the id is always in 1..0x7FFFFFFF. A source stuck at 0 ends in 1.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    uint32_t v = g_randomSource ? g_randomSource() : DefaultRandom();
    int32_t id = static_cast<int32_t>(v & 0x7FFFFFFFu);
    if (id != 0) return id;
  }
  return 1;
}
