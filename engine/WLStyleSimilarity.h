// The two scoring helpers behind SimilarityScore of style entries.
#pragma once

#include <cstdint>

#include "platform/WLBase.h"

// A != 0: Round((1 - |A - B| / |A|) * Weight), ties to even; A == 0: (1 - |B|) * Weight.
// Exact 64-bit arithmetic: values from files cannot overflow it.
int64_t ValueSimilarity(int64_t A, int64_t B, int64_t Weight);
// Both clNone: 3 * W + Bonus; one clNone: 0; else minus the per-byte distances (system colours
// resolved) scaled by W / 255, plus Bonus when both or neither have a byte above 64.
int64_t ColorSimilarity(TColor C1, TColor C2, int64_t W, int64_t Bonus);
// Sum that sticks at the int64 limits instead of wrapping.
int64_t SaturatingAdd(int64_t A, int64_t B);
