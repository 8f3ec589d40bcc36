// The run-time state of one RTF import (not for consumers: use TWLRTFReaderProperties).
// WLRTFImport.cpp: events, runs, paragraphs, pictures, links; WLRTFImportStyles.cpp: choosing
// text and paragraph styles; WLRTFImportLists.cpp: list markers; WLRTFImportTables.cpp: tables.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/WLFontInfo.h"
#include "engine/WLListStyle.h"
#include "engine/WLParaInfo.h"
#include "rtf/WLRTFProps.h"
#include "rtf/WLRTFReader.h"
#include "rtf/WLRTFTableModel.h"

class TCustomWLData;
class TWLMarkerItemInfo;
class TWLStandaloneData;
class TWLStyle;

class TWLRTFImport {
public:
  TWLRTFImport(TWLRTFReaderProperties& Props, TCustomWLData& Target);
  ~TWLRTFImport();
  TWLRTFImport(const TWLRTFImport&) = delete;
  TWLRTFImport& operator=(const TWLRTFImport&) = delete;

  // Connects the reader's events; Finish after the parse.
  void Connect(TWLRTFReader& Reader);
  void Finish();

  // Pixels of a length in twips: round-half-even(twips * ppi / 1440).
  int Px(int Twips) const;

  // ---- styles (WLRTFImportStyles.cpp)
  int TextStyleFor(bool Unicode, bool Hypertext);
  int ParaStyleFor();
  // The paragraph style of a table's paragraph (rule for plain paragraphs).
  int PlainParaStyle(TWLAlignment Alignment);

private:
  struct TTableInfo;
  struct TContext;
  struct TLink {
    bool Active = false;
    TWLRTFHyperlink Link;
  };

  TContext& Ctx();
  TCustomWLData& Doc();

  // ---- runs (WLRTFImport.cpp)
  void OnText8(const std::string& Text, TWLRTFPosition Position);
  void OnText16(const std::u16string& Text, TWLRTFPosition Position);
  void AddRun(std::string_view Bytes, bool FromUnicode, TWLRTFPosition Position);
  // Starts a paragraph or line when the position asks for one: the paragraph style to give the
  // next item (-1: it continues the paragraph, perhaps after a marker just inserted), whether it
  // is a line break, and whether the next item must be added even when empty.
  struct TBegin {
    int Para = -1;
    bool LineBreak = false;
    bool Started = false;
  };
  TBegin BeginItem(TWLRTFPosition Position);
  void AppendTextItem(std::string Text, bool Unicode, int StyleNo, int ParaNo, bool LineBreak, const TLink& Link);
  void AppendTab(int StyleNo, int ParaNo, bool LineBreak);
  void FinishNewItem(int ItemNo);
  const TLink& CurrentLink();
  void OnPicture(TWLRTFPicture& Picture, std::unique_ptr<TWLGraphic>& Graphic, TWLRTFPosition Position,
                 const std::string& FileName, bool& Inserted);
  void OnHeaderFooter(TWLRTFHeaderFooterType Type, bool Starting, bool& Supported);

  // ---- lists (WLRTFImportLists.cpp)
  // Inserts the marker of a new paragraph (when its description asks for one); true when it did.
  bool InsertMarker(int ParaNo);
  void CompleteMarker();
  int OldStyleListStyle(const TWLRTFMarkerProperties& Marker);
  void MapListTable();
  std::unique_ptr<TWLListInfo> MakeListStyle(const TWLRTFList97& List) const;

  // ---- tables (WLRTFImportTables.cpp)
  void OnTable(TWLRTFTableEventKind Kind);
  void TableStart();
  void CellEnd();
  void RowEnd();
  void TableEnd();
  void InsertTable(TTableInfo& Table, TCustomWLData& Into);
  std::unique_ptr<TWLStandaloneData> NewCellDocument();
  // Takes back an emptied cell document for the next cell.
  void RecycleCellDocument(std::unique_ptr<TWLStandaloneData> Doc);

  // ---- text-style choice helpers (WLRTFImportStyles.cpp)
  struct TWantedText;
  void WantedText(TWantedText& W, bool Unicode, bool Hypertext) const;
  int ClosestTextStyle(const TWantedText& W) const;
  int FindOrAddTextStyle(const TWantedText& W);
  void WantedPara(TParaInfo& P) const;

public:
  TWLRTFReaderProperties& Props;
  TCustomWLData& Target;
  TWLRTFReader* Reader = nullptr;
  TWLStyle* Sheet = nullptr;
  int PPI = 96;
  int ItemsBefore = 0;
  bool FirstParagraphContinues = false;

private:
  std::vector<std::unique_ptr<TContext>> FContexts;
  std::vector<std::unique_ptr<TWLStandaloneData>> FCellPool;
  std::vector<bool> FHeaderPushed;
  TWLRTFPosition FCarried = rtf_ts_ContinuePara;  // position of dropped hidden runs
  bool FFirstSeen = false;  // the first content of the main text was met
  void SeeFirst(bool Continues);

  // Caches.
  struct TTextKey {
    TWLRTFCharProperties Char;
    bool Unicode = false, Hypertext = false;
  };
  std::optional<TTextKey> FLastTextKey;
  int FLastTextStyle = 0;
  // Every formatting met so far and its style: runs alternate between a few formattings.
  struct TTextCacheKey {
    int FontIndex, Size, StyleBits, CharScaleX, VShift, CharSpacingTw, TextCodePage;
    TColor Color, BackColor;
    bool AllCaps, Unicode, Hypertext;
    std::string FontNameOverride;
    auto operator<=>(const TTextCacheKey&) const = default;
  };
  std::map<TTextCacheKey, int> FTextCache;
  std::optional<TWLRTFParaProperties> FLastParaProps;
  int FLastParaStyle = 0;
  int FPlainLeftStyle = -1;
  std::string FLinkInstruction;
  TLink FLink;

  // Lists.
  std::array<int, 11> FLevelMap{};       // old-style levels 1..11 -> list style, -1 none
  bool FListsMapped = false;
  int FListStylesBefore = 0;
  std::vector<int> FListMap;             // RTF list index -> list style
  std::vector<std::array<bool, 9>> FLevelSized;
  std::set<std::pair<int, int>> FOverrideStarted;  // (override, level) whose start was used
  TWLMarkerItemInfo* FPendingMarker = nullptr;
  bool FPendingOldStyle = false;
  int FPendingList = -1, FPendingLevel = 0;
};

// One table being built (one per nesting level): the table so far, and the scratch cells that
// receive the text of the row being read.
struct TWLRTFImport::TTableInfo {
  TCustomWLData* Parent = nullptr;       // where the table goes when it ends
  bool PageBreak = false;
  std::vector<std::unique_ptr<TWLStandaloneData>> Scratch;
  size_t CurrentCell = 0;
  std::vector<int> Boundaries;           // twips, ascending
  std::vector<TWLRTFTableCell> Cells;    // in the order they were made
  struct TCellWidth {
    int BoundaryTw = 0;                  // width between its boundaries
    int WidthTw = 0;                     // \clwWidth (negative: fiftieths of a percent), 0 none
    int CustomPx = 0;                    // \wordloomcbw
    bool Custom = false;                 // \wordloomcbw was given
  };
  std::vector<TCellWidth> Widths;        // parallel to Cells
  int Rows = 0;
  bool RowEnded = false;
  bool AnyCellWidth = false;
  bool SingleColoured = true;            // every cell border side had one colour
  TColor CellColor = clNone;             // that colour
  bool CellColorSeen = false;
  int64_t PaddingSum = 0;
  int PaddingCount = 0;
  int64_t VSpacingSum = 0, HSpacingSum = 0, BorderVSpacingSum = 0;
  bool VSpacing = false, HSpacing = false;
  int64_t CellBorderSum = 0;
  int CellBorderCount = 0;
  int64_t RowBorderSum = 0;
  int RowBorderCount = 0;
  TColor OuterColor = clNone, OuterLightColor = clNone;
  int RowWidth = 0;                      // the widest \trwWidth (negative: percent), 0 none
  int CustomWidth = 0;                   // \wordloomtbw
  bool CustomWidthGiven = false;
  int HeadingRows = 0;
  std::vector<int> EndingAbove;          // cells whose block ends with the last row read
  bool TooWide = false;                  // more columns than a table keeps: text only
};

struct TWLRTFImport::TContext {
  TCustomWLData* Doc = nullptr;
  std::vector<std::unique_ptr<TTableInfo>> Tables;
  bool PendingPageBreak = false;
};

// Style, font and list names compare without regard to ASCII case.
bool RTFSameName(std::string_view a, std::string_view b);

inline TWLRTFImport::TContext& TWLRTFImport::Ctx() { return *FContexts.back(); }
