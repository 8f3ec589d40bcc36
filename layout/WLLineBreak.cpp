#include "layout/WLLineBreak.h"

#include <array>

namespace wllinebreak_detail {
extern const TWLLineBreakRun kLineBreakRuns[];
extern const int kLineBreakRunCount;
}  // namespace wllinebreak_detail

namespace {

// Rows: left class; columns: the class of the next non-space character on the right.
constexpr uint8_t kPairTable[WLLineBreakClassCount][WLLineBreakClassCount] = {
    // OP CL QU GL NS EX SY IS PR PO NU AL ID IN HY BA BB B2 ZW CM
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1},  // OP
    {0, 2, 1, 1, 2, 2, 2, 2, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 2, 1},  // CL
    {2, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1},  // QU
    {1, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1},  // GL
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 2, 1},  // NS
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 2, 1},  // EX
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 2, 1},  // SY
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 2, 1},  // IS
    {1, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 2, 1},  // PR
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 2, 1},  // PO
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 2, 1},  // NU
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0, 2, 1},  // AL
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // ID
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // IN
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 2, 1},  // HY
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 2, 1},  // BA
    {1, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1},  // BB
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 0, 2, 2, 1},  // B2
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1},  // ZW
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0, 2, 1},  // CM
};

// The runs expanded once into one byte per code unit, so the break walk costs a load per unit.
const std::array<TWLLineBreakClass, 0x10000>& ClassTable() {
  static const std::array<TWLLineBreakClass, 0x10000> table = [] {
    std::array<TWLLineBreakClass, 0x10000> t{};
    using namespace wllinebreak_detail;
    for (int r = 0; r < kLineBreakRunCount; ++r) {
      const int last = r + 1 < kLineBreakRunCount ? kLineBreakRuns[r + 1].First : 0x10000;
      for (int c = kLineBreakRuns[r].First; c < last; ++c) t[c] = kLineBreakRuns[r].Class;
    }
    return t;
  }();
  return table;
}

template <typename View>
bool IsSpaceAt(View text, int i) {
  return text[i] == ' ';
}

// Shared tail: p is the breaking character (or -1).
template <typename View>
TWLTextBreakChoice Choose(View text, int n, int p, const TWLBreakContext& ctx) {
  const int count = static_cast<int>(text.size());
  TWLTextBreakChoice r;
  if (p < 0 && ctx.HideWrapSpaces && (count > n + 1 || ctx.NextContinuesLine) && IsSpaceAt(text, n))
    p = n;
  if (p >= 0) {
    if (ctx.HideWrapSpaces && IsSpaceAt(text, p)) {
      if (p == 0) {
        r.PieceLength = 1;
      } else {
        r.PieceLength = p;
        r.SpaceConsumed = true;
      }
    } else {
      r.PieceLength = p + 1;
    }
    return r;
  }
  if (!ctx.CanCut) {
    r.MoveDown = true;
    return r;
  }
  r.PieceLength = n;
  return r;
}

}  // namespace

TWLLineBreakClass GetLineBreakClass(char16_t c) { return ClassTable()[c]; }

int GetLineBreakPair(TWLLineBreakClass left, TWLLineBreakClass right) {
  return kPairTable[left][right];
}

int FindTextBreak(std::string_view text, int n) {
  const int count = static_cast<int>(text.size());
  if (n <= 0 || n >= count) return -1;
  // A space that itself does not fit may still end the piece, unless it is the last character.
  int last = count - n > 1 ? n : n - 1;
  for (int i = last; i >= 0; --i)
    if (text[i] == ' ') return i;
  return -1;
}

int FindTextBreak(std::u16string_view text, int n) {
  const int count = static_cast<int>(text.size());
  if (n <= 0 || n >= count) return -1;
  const auto& table = ClassTable();
  TWLLineBreakClass right = table[text[n]];
  if (text[n] == ' ' && n == count - 1) {
    if (n == 1) return -1;
    right = table[text[n - 1]];
  }
  for (int i = n - 1; i >= 0; --i) {
    if (text[i] == ' ') continue;
    const TWLLineBreakClass left = table[text[i]];
    int pair = kPairTable[left][right];
    if (pair == lbpBreakIfSpace) pair = text[i + 1] == ' ' ? lbpBreak : lbpNoBreak;
    if (pair == lbpBreak) {
      int p = i;
      while (p + 1 <= n - 1 && text[p + 1] == ' ') ++p;
      return p;
    }
    right = left;
  }
  return -1;
}

TWLTextBreakChoice ChooseTextBreak(std::string_view text, int n, const TWLBreakContext& context) {
  return Choose(text, n, FindTextBreak(text, n), context);
}

TWLTextBreakChoice ChooseTextBreak(std::u16string_view text, int n, const TWLBreakContext& context) {
  return Choose(text, n, FindTextBreak(text, n), context);
}
