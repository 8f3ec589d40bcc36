// Marker counters and texts are derived data; the writers bring them up to date before writing.
#pragma once

class TCustomWLData;
class TWLStyle;

// Renumbers the markers of Doc, and of every nested document (numbered after the markers of its
// container that precede it, as the layout numbers them).
void RenumberMarkersForExport(const TCustomWLData& Doc, const TWLStyle& Sheet);
