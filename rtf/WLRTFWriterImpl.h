// The state of one RTF save, shared by the writer's files.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/WLListStyle.h"
#include "engine/WLRTFSave.h"
#include "rtf/WLRTFWriter.h"

class TCustomWLData;
class TWLStyle;
class TCustomWLItemInfo;
class TParaInfo;
class TFontInfo;
struct TWLMarkerFont;

class TRTFWriterImpl final : public TWLRTFSaveContext {
public:
  TRTFWriterImpl(TWLRTFWriter& Owner, const TCustomWLData& Doc, std::string& Output);

  void WriteAll(const TWLItemRange* Range);

  // ---- TWLRTFSaveContext
  int ColorIndex(TColor Color) const override;
  void AddColor(TColor Color) override;
  void CollectDocumentColors(const TCustomWLData& Doc) override;
  void WriteText(std::string_view Text, int CodePage, bool RTFCode) override;
  void WriteUnicodeText(std::u16string_view Text, int CodePage, bool RTFCode) override;
  void WriteMarkerFont(const TWLMarkerFont& Font) override;
  void WritePicture(const TWLGraphic& Picture, int Width, int Height, bool AsBitmap) override;
  int MarkerOverride(const TWLMarkerItemInfo& Marker) override;
  void WriteDocumentBody(const TCustomWLData& Doc, int Level) override;
  std::string ExtraCode(TWLRTFSaveArea Area, const void* Obj, int Index1, int Index2, bool InStyleSheet) override;

private:
  struct TFontEntry {
    std::string Name;
    int Charset;
  };
  struct TBodyState {
    int TextStyle = -1;  // written character formatting (-1: none)
    int ParaStyle = -1;  // written paragraph formatting (-1: none)
    bool ParaHadMarker = false;
    bool ParaOpen = false;  // a paragraph is open and needs \par before the next
    bool PrevWasMarker = false;
  };

  // ---- header (WLRTFWriter.cpp)
  void CollectFonts();
  int AddFont(const std::string& Name, int Charset);
  int FontIndexOf(const std::string& Name, int Charset) const;
  void CollectColors();
  void WriteFontTable();
  void WriteColorTable();
  void WriteStyleSheet();
  void WriteListTables();
  void WriteListLevel(const TWLListLevel& Level);
  void WriteLevelText(const TWLListLevel& Level);
  void CollectRestartingMarkers(const TCustomWLData& Doc);
  int32_t DrawId(bool Template);
  void WriteCharFormatting(int StyleNo, bool InStyleSheet);
  void WriteParaFormatting(int ParaNo, const TCustomWLItemInfo* Marker, bool InStyleSheet);
  void WriteBorder(const TParaInfo& Para);
  int LanguageOf(int Charset) const;

  // ---- body (WLRTFWriterBody.cpp)
  void WriteBody(const TCustomWLData& Doc, const TWLItemRange* Range);
  void StartParagraph(const TCustomWLData& Doc, int ItemNo, TBodyState& S, bool First);
  void WriteTextItem(const TCustomWLData& Doc, int ItemNo, std::string_view Piece, TBodyState& S);
  void WriteBookmark(const std::string& Name);
  void WriteNameEscaped(std::string_view Name, bool Bookmark);
  bool HyperlinkStart(const TCustomWLData& Doc, int ItemNo);
  void WriteHex(std::string_view Bytes);

  TWLRTFWriter& Owner;
  const TCustomWLData& Root;
  const TWLStyle* Sheet;
  std::string& O;

  std::vector<TFontEntry> Fonts;
  std::vector<int> StyleFonts;  // font index per text style
  std::vector<TColor> Colors;
  std::unordered_map<TColor, int> ColorMap;
  int Style0Charset = 1;
  int BookmarkCounter = 0;
  // Per list style: its first override number, and those of its restarting markers in order.
  std::vector<int> ListFirstOverride;
  std::vector<std::vector<const TWLMarkerItemInfo*>> Restarts;
  std::vector<int> RestartCursor;
  std::unordered_map<const TWLMarkerItemInfo*, int> RestartOverride;
  std::vector<int32_t> TemplateIds, ListIds;
  // Level texts take no named words: readers keep those as 8-bit characters of the document's
  // code page, which would turn a Unicode bullet into a byte of another code page.
  bool NoNamedWords = false;
  // Per code page: whether bytes 149 and 160 are the bullet and the no-break space there.
  std::unordered_map<int, bool> NamedBytes;
};

// Levels whose marker is drawn as text in the level's font.
inline bool RTFLevelUsesFont(TWLListType t) {
  return t == wllstBullet || t == wllstUnicodeBullet || (t >= wllstDecimal && t <= wllstUpperRoman);
}

// Code page of the document's 8-bit text (\ansicpg): never 0, never UTF-8.
int ResolveRTFCodePage(const TWLStyle* Sheet);
