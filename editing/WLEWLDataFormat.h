// Formatting the selection the way the window's commands do: every style met in the selection
// (or the current text style) is replaced by its formatted copy, found or added in the sheet.
#pragma once

#include "engine/WLStyleFormat.h"

class TWLEditWLData;

// Character formatting of the selection; without one, of the current text style (an empty item
// at the caret takes it at once). Protected styles stay.
void ApplyTextFormat(TWLEditWLData& Data, const TWLTextFormat& Format, const TWLStyleAddedEvent& Added = nullptr);
// Paragraph formatting of the selected paragraphs (or the caret's).
void ApplyParaFormat(TWLEditWLData& Data, const TWLParaFormat& Format, const TWLStyleAddedEvent& Added = nullptr);
// Whether the current text (paragraph) style already has the format: a command's checked state.
bool TextFormatIsCurrent(const TWLEditWLData& Data, const TWLTextFormat& Format);
bool ParaFormatIsCurrent(const TWLEditWLData& Data, const TWLParaFormat& Format);
