// The selection of a document as clipboard and drag data, in the formats the copy options
// select. Shared by the viewer's Copy, the editor's Copy and Cut and the drag source.
#pragma once

#include "engine/CWLDataTypes.h"
#include "platform/WLClipboard.h"

class TCustomWLFormattedData;
class TCustomWLData;

// The item range of the selection (false when there is none).
bool WLSelectionRange(const TCustomWLFormattedData& Data, TWLItemRange& Range);
// The selected item when the selection is exactly one picture (-1 otherwise).
int WLSelectedPictureItem(const TCustomWLData& Data, const TWLItemRange& Range);

// Fills Out for Range in this order, each as its option selects: native (wloAutoCopyWLF),
// plain text (wloAutoCopyText, and only without wloAutoCopyUnicodeText: this system has Unicode),
// the single picture as PNG (wloAutoCopyImage), Unicode text (wloAutoCopyUnicodeText), RTF
// (wloAutoCopyRTF, when an RTF codec is registered), and with RTF also HTML for programs that
// take it. Text formats use line width 80.
void WLBuildCopyData(TCustomWLData& Data, const TWLItemRange& Range, TWLOptions Options, TWLDataObject& Out);
// The drag formats: native, RTF, plain text, Unicode text and the single picture, whatever the
// options (and HTML beside RTF).
void WLBuildDragData(TCustomWLData& Data, const TWLItemRange& Range, TWLDataObject& Out);

constexpr TWLOptions kWLAutoCopyOptions =
    wloAutoCopyText | wloAutoCopyUnicodeText | wloAutoCopyWLF | wloAutoCopyImage | wloAutoCopyRTF;
