// The RTF reader's own records: what it knows about the document while it reads. The mapping of
// these onto document styles belongs to the document builder.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/WLBase.h"

// What precedes a text run.
enum TWLRTFPosition { rtf_ts_ContinuePara, rtf_ts_NewLine, rtf_ts_NewPara };
enum TWLRTFHeaderFooterType { rtf_hf_MainText, rtf_hf_Header, rtf_hf_Footer };
enum TWLRTFProgressStage { wlprtfprStarting, wlprtfprRunning, wlprtfprEnding };
enum TWLRTFTableEventKind { wlf_tbl_TableStart, wlf_tbl_TableEnd, wlf_tbl_RowEnd, wlf_tbl_CellEnd };
enum TWLRTFHighlightConvert { rtf_hl_Ignore, rtf_hl_FixedColors, rtf_hl_ColorTable };

// Result codes of ParseFile / ParseStream.
enum TWLRTFErrorCode {
  rtf_ec_OK = 0,
  rtf_ec_StackUnderflow = 1,   // a "}" without an open group
  rtf_ec_StackOverflow = 2,    // a group state could not be created (nesting too deep to keep)
  rtf_ec_UnmatchedBrace = 3,   // end of input with groups still open
  rtf_ec_InvalidHex = 4,       // invalid hexadecimal digit after \'
  rtf_ec_BadTable = 5,         // keyword table entry of unknown kind
  rtf_ec_Assertion = 6,        // input mode in an impossible state
  rtf_ec_EndOfFile = 7,        // end of input right after a backslash
  rtf_ec_FileOpenError = 8,    // the file cannot be opened
  rtf_ec_Exception = 9,        // an exception was raised while parsing
  rtf_ec_InvalidPicture = 10,  // a picture could not be read, or a second one started inside it
  rtf_ec_Aborted = 11,         // an event handler raised an exception
};

// Limits that keep damaged or hostile input from exhausting the stack or memory.
constexpr int kRTFMaxGroupDepth = 1000;
// Groups beyond kRTFMaxGroupDepth share the state of the deepest real group; this many of them
// may still keep a saved state to restore when they change something.
constexpr int kRTFMaxOverflowSaves = 4096;
constexpr int kRTFMaxTableDepth = 32;
constexpr int kRTFMaxTabs = 128;            // tab stops kept per paragraph
constexpr int kRTFMaxCells = 256;           // cell records kept per row
constexpr int kRTFMaxListLevels = 9;        // levels kept per list
constexpr size_t kRTFMaxShortText = 256;    // marker texts, font name overrides
constexpr int kRTFMaxPictureSide = 32767;     // display width and height of a picture, pixels
constexpr int64_t kRTFMaxLinkedFileBytes = 64LL * 1024 * 1024;  // INCLUDEPICTURE / IMPORT

enum TWLRTFVAlign { rtf_val_None, rtf_val_Sub, rtf_val_Super };
enum TWLRTFAlignment { rtf_al_Left, rtf_al_Right, rtf_al_Center, rtf_al_Justify };
enum TWLRTFMerge { rtf_mg_None, rtf_mg_First, rtf_mg_Continued };
enum TWLRTFBorderTarget { rtf_bt_Paragraph, rtf_bt_Row, rtf_bt_Cell };
enum TWLRTFTabAlign { rtf_tab_Left, rtf_tab_Right, rtf_tab_Center, rtf_tab_Decimal };
enum TWLRTFTabLeader { rtf_tl_None, rtf_tl_Dot, rtf_tl_Hyphen, rtf_tl_Underline, rtf_tl_Thick, rtf_tl_Equal,
                       rtf_tl_MiddleDot };
// Numbering types, shared by old-style markers and list levels.
enum TWLRTFNumberType { rtf_nt_None, rtf_nt_Decimal, rtf_nt_LowerLetter, rtf_nt_UpperLetter, rtf_nt_LowerRoman,
                        rtf_nt_UpperRoman, rtf_nt_Bullet };
enum TWLRTFSectionBreak { rtf_sb_None, rtf_sb_Column, rtf_sb_Even, rtf_sb_Odd, rtf_sb_Page };
enum TWLRTFPageNumberFormat { rtf_pn_Decimal, rtf_pn_UpperRoman, rtf_pn_LowerRoman, rtf_pn_UpperLetter,
                              rtf_pn_LowerLetter };
// Picture kinds, as the blip keywords number them; -1 when none was given.
enum TWLRTFPictureKind { rtf_pict_None = -1, rtf_pict_EMF = 0, rtf_pict_PNG = 1, rtf_pict_JPEG = 2,
                         rtf_pict_MacPict = 3, rtf_pict_PMMetafile = 4, rtf_pict_WMF = 5, rtf_pict_DIB = 6,
                         rtf_pict_DDB = 7 };

// Style bits, in the order bold, italic, underline, strike-out.
constexpr int rtf_fs_Bold = 1, rtf_fs_Italic = 2, rtf_fs_Underline = 4, rtf_fs_StrikeOut = 8;

struct TWLRTFCharProperties {
  int Size = 12;                  // points
  TColor Color = clWindowText;    // clWindowText = automatic
  TColor BackColor = clNone;
  int FontIndex = 0;              // index into the font table (the default font after \plain)
  int StyleBits = 0;              // rtf_fs_...
  bool AllCaps = false;           // the extra style bit
  int CharScaleX = 100;           // percent
  TWLRTFVAlign VShift = rtf_val_None;
  int CharSpacingTw = 0;          // twips
  bool Hidden = false;
  int Language = 0;
  std::string FontNameOverride;   // set for the character of a SYMBOL field
  bool operator==(const TWLRTFCharProperties&) const = default;
};

struct TWLRTFBorderSide {
  int Style = 0;                  // 0 none, 1 single, ... (see the \brdr keywords)
  int Width = 0;                  // twips
  TColor Color = clNone;
  int Spacing = 0;                // twips
  bool operator==(const TWLRTFBorderSide&) const = default;
};

// Sides in the order left, top, right, bottom.
struct TWLRTFBorder {
  std::array<TWLRTFBorderSide, 4> Sides{};
  bool Empty() const { return Sides[0].Style == 0 && Sides[1].Style == 0 && Sides[2].Style == 0 && Sides[3].Style == 0; }
  bool operator==(const TWLRTFBorder&) const = default;
};
// A side index of -1 swallows border keywords meant for sides this reader does not keep.
enum TWLRTFBorderSideIndex { rtf_side_None = -1, rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom,
                             rtf_side_All };

struct TWLRTFTab {
  int Position = 0;               // twips
  TWLRTFTabAlign Align = rtf_tab_Left;
  TWLRTFTabLeader Leader = rtf_tl_None;
  bool ListTab = false;           // \jclisttab: dropped when the paragraph is delivered
  bool operator==(const TWLRTFTab&) const = default;
};

// Old-style (\pn) list marker description.
struct TWLRTFMarkerProperties {
  int Level = 0;                  // 1..9, 10 = \pnlvlbody, 11 = \pnlvlblt
  bool Hanging = false;
  TWLRTFNumberType NumberType = rtf_nt_None;
  int StyleBits = 0;
  TColor Color = clWindowText;
  int FontIndex = -1;
  int FontSize = 12;
  int IndentTw = 0;
  int SpacingTw = 0;
  TWLRTFAlignment Alignment = rtf_al_Left;
  int StartAt = 1;
  std::string TextBefore;
  std::string TextAfter;
  bool FontGiven = false, SizeGiven = false, ColorGiven = false, StyleGiven = false;
  bool operator==(const TWLRTFMarkerProperties&) const = default;
};

struct TWLRTFParaProperties {
  int LeftIndentTw = 0, RightIndentTw = 0, FirstIndentTw = 0;
  int SpaceBeforeTw = 0, SpaceAfterTw = 0;
  TWLRTFAlignment Alignment = rtf_al_Left;
  TWLRTFBorder Border;
  int BorderSide = rtf_side_Left;       // the side \brdrs etc. define
  int LineSpacing = 240;
  bool LineSpacingMultiple = true;
  TColor BackColor = clNone;            // effective background: the shading blend once delivered
  TColor RawBackColor = clNone;         // \cbpat as read
  TColor PatternColor = 0;              // \cfpat
  int Shading = 0;                      // hundredths of a percent
  bool InTable = false;
  int NestingLevel = 1;                 // \itap
  int ListOverrideIndex = -1;           // index into the list override table
  int ListLevel = 0;                    // \ilvl
  bool KeepTogether = false, KeepWithNext = false;
  bool NoOverlap = false;               // \absnoovrlp
  std::vector<TWLRTFTab> Tabs;
  std::optional<TWLRTFTab> PendingTab;  // alignment / leader keywords before their \tx
  std::optional<TWLRTFMarkerProperties> Marker;
  // The nesting level this paragraph asks for: its \itap when in a table, else 0.
  int TableLevel() const { return InTable ? NestingLevel : 0; }
  bool operator==(const TWLRTFParaProperties&) const = default;
};

struct TWLRTFSectionProperties {
  int ColumnCount = 1;
  int PageNumberXTw = 720, PageNumberYTw = 720;
  TWLRTFPageNumberFormat PageNumberFormat = rtf_pn_Decimal;
  TWLRTFSectionBreak BreakKind = rtf_sb_Page;
  int HeaderYTw = 720, FooterYTw = 720;
  // Default old-style list levels 1..11 (index 0 = level 1); shared until one changes.
  std::shared_ptr<const std::array<std::optional<TWLRTFMarkerProperties>, 11>> DefaultLevels;
};

struct TWLRTFDocProperties {
  int PaperWidthTw = 12240, PaperHeightTw = 15480;
  int MarginLeftTw = 1800, MarginRightTw = 1800, MarginTopTw = 1440, MarginBottomTw = 1440;
  int FirstPageNumber = 1;
  bool FacingPages = false;
  bool Landscape = false;
};

struct TWLRTFCellProperties {
  TWLRTFMerge HMerge = rtf_mg_None;
  TWLRTFMerge VMerge = rtf_mg_None;
  int BestWidth = 0;                    // twips, negative = fiftieths of a percent
  bool BestWidthPercent = false;
  int BestWidthRaw = 0, BestWidthUnit = 0;
  TColor Color = clNone;
  TColor PatternColor = 0;
  int Shading = 0;
  int VAlign = 0;                       // 0 top, 1 bottom, 2 middle
  int BorderSide = rtf_side_Left;
  int RightBoundaryTw = 0;
  TWLRTFBorder Border;
  int BestHeight = 0;                   // \wordloomcbh, pixels
  int CustomBestWidth = 0;              // \wordloomcbw, pixels
  bool CustomWidthGiven = false;        // \wordloomcbw was read (0 is a width too)
  bool CustomHeightGiven = false;       // \wordloomcbh was read
  bool operator==(const TWLRTFCellProperties&) const = default;
};

struct TWLRTFRowProperties {
  int GapHalfTw = 0;
  int LeftTw = 0;
  int HeightTw = 0;
  int BestWidth = 0;                    // twips, negative = fiftieths of a percent
  bool BestWidthPercent = false;
  int BestWidthRaw = 0, BestWidthUnit = 0;
  bool HeadingRow = false;
  std::array<int, 4> PaddingTw{};       // left, top, right, bottom
  std::array<bool, 4> PaddingTwips{};
  std::array<int, 4> SpacingTw{};
  std::array<bool, 4> SpacingTwips{};
  TWLRTFBorder Border;
  int BorderSide = rtf_side_Left;
  TWLRTFAlignment Alignment = rtf_al_Left;
  std::vector<TWLRTFCellProperties> Cells{TWLRTFCellProperties{}};
  bool LastCellOpen = true;
  bool CellsNeedFinishing = true;
  bool CustomWidths = false;            // \wordloomcbw / \wordloomcbh / \wordloomtbw were read
  int CustomBestWidth = 0;              // \wordloomtbw: pixels, or negative percent
};

struct TWLRTFListLevel97 {
  int StartAt = 1;
  TWLRTFNumberType NumberType = rtf_nt_Decimal;
  TWLRTFAlignment Alignment = rtf_al_Left;
  bool Old = false, Legal = false, NoRestart = false;
  int IndentTw = 0, SpaceTw = 0;
  int Follow = 0;                       // 0 tab, 1 space, 2 nothing
  int FontIndex = -1;
  int FontSize = 0;
  bool FontSizeGiven = false;
  TColor Color = clWindowText;
  int StyleBits = 0;
  int LeftIndentTw = 0, FirstIndentTw = 0, TabTw = 0;
  std::string Text;                     // first character = its length (kept)
  std::u16string TextW;
  std::string Numbers;
};

struct TWLRTFList97 {
  int ListId = 0;
  int TemplateId = 0;
  bool Simple = false;
  std::string Name;
  std::vector<TWLRTFListLevel97> Levels;
};

struct TWLRTFListOverrideLevel97 {
  int StartAt = 1;
  bool StartAtGiven = false;
};

struct TWLRTFListOverride97 {
  int ListIndex = -1;                   // resolved from \listid; -1 when unknown
  int ListId = 0;
  int Number = 0;                       // \ls
  int OverrideCount = 0;
  std::vector<TWLRTFListOverrideLevel97> Levels;
};

struct TWLRTFFont {
  int Number = 0;
  std::string Name;
  int Family = 0;                       // 0 nil, 1 roman, 2 swiss, 3 modern, 4 script, 5 decor, 6 tech, 7 bidi
  int Charset = 1;                      // 1 (default) when the table gives none
};

struct TWLRTFStyleSheetEntry {
  int Number = 0;
  int Kind = 1;                         // 0 character, 1 paragraph, 2 section
  int BasedOn = -1;                     // entry index, resolved at the end of the style sheet
  int Next = -1;
  int BasedOnNumber = -1, NextNumber = -1;
  bool Additive = false;
  bool Hidden = false;
  std::string Name;
  TWLRTFParaProperties Para;
  TWLRTFCharProperties Char;
};

struct TWLRTFPicture {
  TWLRTFPictureKind Kind = rtf_pict_None;
  int MappingMode = 0;                  // \wmetafileN
  int PixelWidth = 0, PixelHeight = 0;  // 0 = take the graphic's own size
  int PicW = 0, PicH = 0;
  int PicWGoal = 0, PicHGoal = 0;
  int PicScaleX = 100, PicScaleY = 100;
  int WBMWidthBytes = 0, WBMBitsPixel = 1, WBMPlanes = 1;
  bool Bitmap = false;                  // \picbmp
  bool ShapePicture = false;            // inside \shppict
  std::string Data;                     // the bytes as read (hexadecimal decoded, or \bin)
  // Filled when the picture is finished: the picture class that can take GraphicData
  // ("TMetafile", "TPNGObject", "TJPEGImage", "TBitmap"), empty for kinds nobody can show;
  // Invalid when the data does not hold a picture of its kind or breaks the size limits.
  std::string GraphicClass;
  std::string GraphicData;
  bool Invalid = false;
};

struct TWLRTFObject {
  int Kind = 0;                         // \objemb 0 ... \objocx 7
  int Width = 0, Height = 0;            // twips
  std::string Data;
};
