// Where a run of text may wrap: the line-breaking classes of UTF-16 units, the pair table, the
// break search of the formatter, and the characters display text is made of (soft hyphens, zero
// widths; the display rules themselves are in WLDisplayText.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Line-breaking classes, in the order of the pair table.
enum TWLLineBreakClass : uint8_t {
  lbOP, lbCL, lbQU, lbGL, lbNS, lbEX, lbSY, lbIS, lbPR, lbPO,
  lbNU, lbAL, lbID, lbIN, lbHY, lbBA, lbBB, lbB2, lbZW, lbCM
};
constexpr int WLLineBreakClassCount = 20;

// One run of the generated classification: units from First up to the next run's First.
struct TWLLineBreakRun {
  uint16_t First;
  TWLLineBreakClass Class;
};

TWLLineBreakClass GetLineBreakClass(char16_t c);

// Pair table answers.
constexpr int lbpBreak = 0;          // a break is allowed between the two
constexpr int lbpBreakIfSpace = 1;   // only when a space follows the left character
constexpr int lbpNoBreak = 2;
int GetLineBreakPair(TWLLineBreakClass left, TWLLineBreakClass right);

// Characters that the formatter measures as zero width.
inline bool IsZeroWidthChar(char16_t c) { return c == 0x200B || c == 0x200D || c == 0x2060; }

constexpr char16_t WLSoftHyphen = 0x00AD;
constexpr char16_t WLSoftHyphenShown = 0x00AC;   // the sign shown with special characters on
constexpr char16_t WLZeroWidthSpace = 0x200B;

// The break search, given that the first n characters of text fit (0 < n < text length).
// Returns the 0-based position of the breaking character (the last one kept), or -1.
// 8-bit text breaks at spaces only.
int FindTextBreak(std::string_view text, int n);
// UTF-16 text follows the pair table; spaces are skipped while walking left.
int FindTextBreak(std::u16string_view text, int n);

// What to do with a run whose first n characters fit but not all (0 < n < length).
struct TWLBreakContext {
  bool HideWrapSpaces = false;      // dfHideWrapSpaces
  bool NextContinuesLine = false;   // the next item continues the same line
  bool CanCut = false;              // the piece starts its line (or follows a list marker)
};
struct TWLTextBreakChoice {
  int PieceLength = 0;         // characters that stay on this line
  bool SpaceConsumed = false;  // the space after the piece is skipped and belongs to no piece
  bool MoveDown = false;       // nothing stays: the run starts again on the next line
};
TWLTextBreakChoice ChooseTextBreak(std::string_view text, int n, const TWLBreakContext& context);
TWLTextBreakChoice ChooseTextBreak(std::u16string_view text, int n, const TWLBreakContext& context);
