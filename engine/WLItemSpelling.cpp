// Word decorations (live spelling marks) of items.
#include <algorithm>

#include "engine/WLItem.h"

// Keeps SpellMarks sorted by StartOffs, which both offset adjusters preserve. Marks that start
// before 1 or have no length are dropped silently. A mark with the same start as an existing one
// goes in front of it, so GetWordPainterAt finds the newer one first.
void TCustomWLItemInfo::AddWordPainter(int StartOffs, int Length, TWLWordPainterKind Kind) {
  if (StartOffs < 1 || Length <= 0) return;
  TWLWordPainter p{StartOffs, Length, Kind};
  auto it = std::lower_bound(SpellMarks.begin(), SpellMarks.end(), p,
                             [](const TWLWordPainter& a, const TWLWordPainter& b) { return a.StartOffs < b.StartOffs; });
  SpellMarks.insert(it, p);
}

void TCustomWLItemInfo::ClearWordPainters() {
  SpellMarks.clear();
  ItemState = static_cast<uint8_t>(ItemState & ~wlisSpellChecked);
}

void TCustomWLItemInfo::ClearWordPaintersBeyond(int TextLength) {
  // StartOffs + Length - 1 is the last character covered: start 5 with length 3 covers 5 to 7, so
  // it survives a TextLength of 7 but not 6. The sum is 64-bit so that large offsets cannot
  // overflow.
  std::erase_if(SpellMarks, [&](const TWLWordPainter& p) { return int64_t(p.StartOffs) + p.Length - 1 > TextLength; });
}

void TCustomWLItemInfo::AdjustWordPaintersOnInsert(int Offset, int Count) {
  if (Count <= 0) return;
  // A word the insertion touches has changed and is checked again; later words move.
  std::erase_if(SpellMarks, [&](const TWLWordPainter& p) {
    // Both ends count as touching: a mark at 5 with length 3 goes for an insertion at 5 to 8,
    // since text typed right behind the word extends it. At offset 4 it only moves.
    return Offset >= p.StartOffs && int64_t(Offset) <= int64_t(p.StartOffs) + p.Length;
  });
  for (TWLWordPainter& p : SpellMarks)
    if (p.StartOffs > Offset) p.StartOffs += Count;
  ItemState = static_cast<uint8_t>(ItemState & ~wlisSpellChecked);
}

void TCustomWLItemInfo::AdjustWordPaintersOnDelete(int Offset, int Count) {
  if (Count <= 0) return;
  int64_t delEnd = int64_t(Offset) + Count;  // exclusive
  std::erase_if(SpellMarks, [&](const TWLWordPainter& p) {
    int64_t end = int64_t(p.StartOffs) + p.Length;
    // Words that merely border the deleted range go too, because the deletion may join them to
    // other text. With Offset 10 and Count 2, a mark ending at 9 and a mark starting at 12 are
    // removed, while one starting at 13 moves to 11.
    return end >= Offset && p.StartOffs <= delEnd;
  });
  for (TWLWordPainter& p : SpellMarks)
    if (p.StartOffs > delEnd) p.StartOffs -= Count;
  ItemState = static_cast<uint8_t>(ItemState & ~wlisSpellChecked);
}

const TWLWordPainter* TCustomWLItemInfo::GetWordPainterAt(int Offset) const {
  for (const TWLWordPainter& p : SpellMarks)
    if (Offset >= p.StartOffs && int64_t(Offset) < int64_t(p.StartOffs) + p.Length) return &p;
  return nullptr;
}

void TCustomWLItemInfo::RemoveMisspellingsOfWord(std::string_view ItemText, std::string_view Word) {
  const size_t unit = GetUnicode() ? 2 : 1;
  std::erase_if(SpellMarks, [&](const TWLWordPainter& p) {
    if (p.Kind != wlwpMisspelling) return false;
    // ItemText is addressed in bytes, so character positions are scaled by the unit: start 3 with
    // length 4 in a Unicode item is bytes 4 to 11. Word must be in the same encoding as ItemText
    // to match.
    size_t start = static_cast<size_t>(p.StartOffs - 1) * unit, len = static_cast<size_t>(p.Length) * unit;
    // Subtracting from the size avoids an overflowing sum. A mark that reaches past the text is
    // kept, not compared.
    if (start > ItemText.size() || len > ItemText.size() - start) return false;
    return ItemText.substr(start, len) == Word;
  });
}
