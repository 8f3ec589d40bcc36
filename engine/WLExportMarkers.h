// Helpers shared by the RTF and HTML writers. Marker counters and texts are derived data; the
// writers bring them up to date before writing.
#pragma once

class TCustomWLData;
class TWLStyle;
struct TWLItemRange;

// Renumbers the markers of Doc, and of every nested document (numbered after the markers of its
// container that precede it, as the layout numbers them).
void RenumberMarkersForExport(const TCustomWLData& Doc, const TWLStyle& Sheet);

// True when Range is absent or reaches the end of Doc's last item (the trailing checkpoint
// belongs to what is written then).
bool RangeReachesEnd(const TCustomWLData& Doc, const TWLItemRange* Range);
