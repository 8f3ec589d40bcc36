// What an item's own RTF operation writes through. The RTF writer (rtf/) implements the context;
// items (and the table kind registered from above) call it, so no item needs the writer itself.
#pragma once

#include <string>
#include <string_view>

#include "engine/CWLDataTypes.h"
#include "platform/WLBase.h"

class TCustomWLData;
class TWLGraphic;
class TWLMarkerItemInfo;
struct TWLMarkerFont;

// Where text asked of the OnSaveRTFExtra event goes.
enum TWLRTFSaveArea : uint8_t { wl_rtfs_TextStyle, wl_rtfs_ParaStyle, wl_rtfs_CellProps, wl_rtfs_RowProps, wl_rtfs_Doc };

class TWLRTFSaveContext {
public:
  virtual ~TWLRTFSaveContext() = default;

  std::string* Out = nullptr;
  TWLRTFOptions Options = wlDefaultRTFOptions;
  // Table nesting level of the document being written (0: the main document).
  int Level = 0;
  // Twips per pixel (1440 / pixels per inch).
  double TwipsPerPixel = 15.0;

  // round-half-even(Pixels * t).
  int Twips(int Pixels) const;
  void Write(std::string_view S) const { Out->append(S); }
  void WriteInt(int Value) const;
  // A control word with its number ("\\fs" and 20 make "\\fs20").
  void Word(const char* Name, int Value) const {
    Out->append(Name);
    WriteInt(Value);
  }

  // The colour's index in the colour table (0: automatic, also for colours never collected).
  virtual int ColorIndex(TColor Color) const = 0;
  // While the colour table is collected: adds a colour when not yet present (never clNone).
  virtual void AddColor(TColor Color) = 0;
  // Collects the colours of the non-text items of a nested document.
  virtual void CollectDocumentColors(const TCustomWLData& Doc) = 0;
  // 8-bit text in CodePage, escaped (unescaped for RTF-code styles).
  virtual void WriteText(std::string_view Text, int CodePage, bool RTFCode) = 0;
  // UTF-16 text; equivalents (with wlrtfDuplicateUnicode) in CodePage.
  virtual void WriteUnicodeText(std::u16string_view Text, int CodePage, bool RTFCode) = 0;
  // "\f..\b..\fs..\cf.." of a list level's marker font.
  virtual void WriteMarkerFont(const TWLMarkerFont& Font) = 0;
  // A "{\pict...}" group for a picture shown at Width x Height pixels (0 or less: natural).
  // AsBitmap (list markers, image-list images) writes the bitmap forms only.
  virtual void WritePicture(const TWLGraphic& Picture, int Width, int Height, bool AsBitmap) = 0;
  // The override number ("\ls") a marker refers to; advances past a restarting marker's own.
  virtual int MarkerOverride(const TWLMarkerItemInfo& Marker) = 0;
  // The body of a nested document (a table cell) at nesting level Level.
  virtual void WriteDocumentBody(const TCustomWLData& Doc, int Level) = 0;
  // The host's extra code for an area (empty when none).
  virtual std::string ExtraCode(TWLRTFSaveArea Area, const void* Obj, int Index1, int Index2, bool InStyleSheet) = 0;
};
