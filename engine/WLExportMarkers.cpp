/*
 * Brings list markers up to date before an export and decides whether a range takes in the
 * document's end. Renumber works depth first: it numbers a document's own markers, then recurses
 * into each nested document with a link to the container markers that stand before it.
 */
#include "engine/WLExportMarkers.h"

#include <vector>

#include "engine/CWLData.h"
#include "engine/WLItemKinds.h"
#include "engine/WLListNumbering.h"

namespace {
void Renumber(const TCustomWLData& Doc, const TWLStyle& Sheet, const TWLEarlierMarkers* Earlier) {
  std::vector<TWLMarkerItemInfo*> markers;
  for (int i = 0; i < Doc.ItemCount(); ++i)
    if (Doc.GetItem(i)->StyleNo == wlkListMarker)
      if (auto* m = dynamic_cast<TWLMarkerItemInfo*>(Doc.GetItem(i))) markers.push_back(m);
  if (!markers.empty()) RenumberAllMarkers(Sheet, markers, Earlier);
  size_t before = 0;
  for (int i = 0; i < Doc.ItemCount(); ++i) {
    const TCustomWLItemInfo* item = Doc.GetItem(i);
    if (item->StyleNo == wlkListMarker) ++before;
    for (int s = 0; s < item->GetSubDocumentCount(); ++s)
      if (const TCustomWLData* sub = item->GetSubDocument(s)) {
        // The span views markers, which no longer grows here, and earlier lives in this stack
        // frame, so both hold only for the recursive call.
        TWLEarlierMarkers earlier{std::span<TWLMarkerItemInfo* const>(markers.data(), before), Earlier};
        Renumber(*sub, Sheet, &earlier);
      }
  }
}
}  // namespace

void RenumberMarkersForExport(const TCustomWLData& Doc, const TWLStyle& Sheet) { Renumber(Doc, Sheet, nullptr); }

bool RangeReachesEnd(const TCustomWLData& Doc, const TWLItemRange* Range) {
  if (!Range) return true;
  int last = Doc.ItemCount() - 1;
  if (Range->EndItemNo < last) return false;
  if (last < 0) return true;
  const TCustomWLItemInfo* item = Doc.GetItem(last);
  if (!item->IsText()) return Range->EndOffs >= 1;
  // Raw text is measured in bytes, two per character for Unicode. A text of three characters ends
  // at offset 4; an offset below 1 also counts as its end.
  size_t len = Doc.GetItemTextRaw(last).size() / (item->GetUnicode() ? 2 : 1);
  return Range->EndOffs < 1 || static_cast<size_t>(Range->EndOffs) > len;
}
