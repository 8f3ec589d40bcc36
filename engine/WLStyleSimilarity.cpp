#include "engine/WLStyleSimilarity.h"

#include <cstdlib>
#include <limits>

namespace {
int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

bool HasBrightByte(TColor c) {
  return GetRValue(c) > 64 || GetGValue(c) > 64 || GetBValue(c) > 64;
}
}  // namespace

int64_t SaturatingAdd(int64_t A, int64_t B) {
  int64_t r;
  if (__builtin_add_overflow(A, B, &r)) return B > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return r;
}

int64_t ValueSimilarity(int64_t A, int64_t B, int64_t Weight) {
  // Style values are 32-bit and weights small. Clamping first keeps every product below 2^59,
  // so the function is total: |a - d| < 2^34 and |Weight| <= 2^24.
  auto clamp = [](int64_t v, int64_t limit) { return v > limit ? limit : (v < -limit ? -limit : v); };
  A = clamp(A, int64_t(1) << 32);
  B = clamp(B, int64_t(1) << 32);
  Weight = clamp(Weight, int64_t(1) << 24);
  if (A == 0) return (1 - Abs64(B)) * Weight;
  int64_t a = Abs64(A);
  // (1 - d/a) * W = (a - d) * W / a, rounded half to even.
  return DivRoundHalfEven((a - Abs64(A - B)) * Weight, a);
}

int64_t ColorSimilarity(TColor C1, TColor C2, int64_t W, int64_t Bonus) {
  bool n1 = C1 == clNone, n2 = C2 == clNone;
  if (n1 && n2) return 3 * W + Bonus;
  if (n1 || n2) return 0;
  TColor a = ColorToRGB(C1), b = ColorToRGB(C2);
  int64_t r = 0;
  r -= std::abs(GetRValue(a) - GetRValue(b)) * W / 255;
  r -= std::abs(GetGValue(a) - GetGValue(b)) * W / 255;
  r -= std::abs(GetBValue(a) - GetBValue(b)) * W / 255;
  if (HasBrightByte(a) == HasBrightByte(b)) r += Bonus;
  return r;
}
