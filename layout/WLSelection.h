// Selection and hit testing on the draw items of any formatted document: the selection in
// draw-item and item terms, points to draw items and positions, words at a point.
// Positions inside a draw item: 1 .. Length + 1 for text pieces, 0 (before) or 1 (after) for
// other items. These functions change no display; the viewer repaints and raises OnSelect.
#pragma once

#include <string>
#include <string_view>

class TCustomWLFormattedData;
class TWLCanvas;

// The 27 default word delimiters: space . ; , : ( ) { } " / \ < > ! ? [ ], the four typographic
// quotes of code page 1252, - + * = and the non-breaking space.
extern const std::string_view kWLDefaultDelimiters;

// ---------------------------------------------------------------- positions
bool IsTextDrawItem(const TCustomWLFormattedData& Data, int DrawItemNo);
int FirstDrawPosition(const TCustomWLFormattedData& Data, int DrawItemNo);
int LastDrawPosition(const TCustomWLFormattedData& Data, int DrawItemNo);
// Limits Position to the valid range of the draw item.
int LimitDrawPosition(const TCustomWLFormattedData& Data, int DrawItemNo, int Position);

// ---------------------------------------------------------------- selection
// With Ordered, in document order (the same draw item: the smaller position first). -1 draw
// items when there is no selection.
void GetDrawSelection(const TCustomWLFormattedData& Data, bool Ordered, int& FirstDrawItem, int& FirstOffset,
                      int& LastDrawItem, int& LastOffset);
// The same in item terms (text: 1-based character positions; other items: 0/1).
void GetItemSelection(const TCustomWLFormattedData& Data, bool Ordered, int& FirstItem, int& FirstOffset,
                      int& LastItem, int& LastOffset);
// Both ends valid and not the same position; with CountPartial also a selection inside a
// sub-document of the anchor's item (a table with selected cells).
bool HasSelection(const TCustomWLFormattedData& Data, bool CountPartial = false);
// Inclusive at both ends; false without a selection.
bool PointInSelection(const TCustomWLFormattedData& Data, int DrawItemIndex, int Position);
// Sets the ends, each limited to its draw item's range (draw items out of range: no selection).
void SetDrawSelection(TCustomWLFormattedData& Data, int AnchorDrawItem, int AnchorOffset, int FocusDrawItem,
                      int FocusOffset);
// Converts with ItemPosToDrawPos; ends any selection inside sub-documents first.
void SetItemSelectionRaw(TCustomWLFormattedData& Data, int AnchorItem, int AnchorItemOffset, int FocusItem,
                         int FocusItemOffset);
// First position of draw item 0 to the last position of the last draw item; false (nothing
// changed) on an empty document.
bool SelectAllRaw(TCustomWLFormattedData& Data);
// Forgets the selection here and in the sub-documents of the items at its ends.
void ClearSelectionRaw(TCustomWLFormattedData& Data);

// ---------------------------------------------------------------- hit testing
// The draw item whose rectangle (right and bottom edges excluded) contains the document point.
int GetDrawItemAtPoint(const TCustomWLFormattedData& Data, int X, int Y);
// The draw item and position nearest to a document point. With Exact only a draw item that
// contains the point counts. False (DrawItemIndex -1) when there is none. Canvas measures text.
bool NearestDrawPosition(TCustomWLFormattedData& Data, TWLCanvas& Canvas, int X, int Y, bool Exact,
                         int& DrawItemIndex, int& Position);
// The draw item and position of the character under X in text draw item D (its 0-based index
// within the piece, -1 when X is outside the piece).
int CharacterAtX(TCustomWLFormattedData& Data, TWLCanvas& Canvas, int DrawItemNo, int X);

// The id of the hot area under a document point, looking into the documents held by the item
// under it (table cells); -1 when none. Cursor and Holder receive the area's cursor and the
// document whose hot area it is.
int FindJumpAtPoint(const TCustomWLFormattedData& Data, int X, int Y, int* Cursor = nullptr,
                    const TCustomWLFormattedData** Holder = nullptr);

// ---------------------------------------------------------------- words
bool IsDelimiterChar(char16_t C, std::string_view Delimiters);
// The word under a document point: a non-text item's text and StyleNo; for text the characters
// around the one under X up to delimiters (empty when that one is a delimiter). The word is
// 8-bit (Unicode text converted with the style's code page). ItemOffset: 1-based offset of the
// character under the point (0 for non-text items). WordStart and WordEnd, when given, receive
// the word's bounds as item positions (the word is the characters WordStart .. WordEnd - 1).
// False when no draw item is under the point.
bool WordAtPoint(TCustomWLFormattedData& Data, TWLCanvas& Canvas, int X, int Y, std::string_view Delimiters,
                 std::string& Word, int& ItemNo, int& ItemOffset, int& StyleNo, int* WordStart = nullptr,
                 int* WordEnd = nullptr);
// Bounds of the word around position Position of text draw item D, as positions in D: the word
// is the run of non-delimiters containing the characters on both sides of Position. False when
// Position is not strictly inside a word (at the piece's first or last position, or next to a
// delimiter).
bool WordBoundsInDrawItem(const TCustomWLFormattedData& Data, int DrawItemNo, int Position,
                          std::string_view Delimiters, int& WordStart, int& WordEnd);
