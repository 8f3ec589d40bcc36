// TWLRTFReader: parses RTF and reports what it finds through events. It keeps the document-level
// tables (fonts, colours, style sheet, lists) and the property records in force, which the
// consumer reads while it handles an event; it builds no document itself.
//
// The parser is a loop over a group stack (never recursion), so nesting depth costs heap, capped
// at kRTFMaxGroupDepth groups and kRTFMaxTableDepth table levels. Groups beyond the cap are read in
// the state of the deepest group (their text is kept); see OpenGroup.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rtf/WLRTFTypes.h"

class TWLGraphic;
class TWLRTFReader;

// How the text of the current group is used.
enum class TWLRTFDest : uint8_t {
  Normal, Skip, FontTable, ColorTable, StyleSheet, StyleEntry, Picture, ObjData, FieldInstruction,
  Pn, PnTextBefore, PnTextAfter, ListTable, List, ListLevel, ListName, LevelText, LevelNumbers,
  ListOverrideTable, ListOverride, LfoLevel,
};

// What the end of a group does (only the group that opened the destination runs it).
enum class TWLRTFGroupEnd : uint8_t {
  None, FontTable, StyleSheet, StyleEntry, Picture, Object, ObjData, Field, FieldInstruction, Header,
  Footer, Pn, PnText, LevelText, LevelNumbers, ListName, ListOverride,
};

// One entry of the group stack: pushed at "{", popped at "}".
struct TWLRTFReaderState {
  TWLRTFCharProperties Char;
  TWLRTFParaProperties Para;
  TWLRTFSectionProperties Section;
  TWLRTFDocProperties Doc;
  std::shared_ptr<TWLRTFRowProperties> Row;  // created on first use; copied before a change while shared
  int DefLanguage = 0;
  TWLRTFDest Dest = TWLRTFDest::Normal;
  TWLRTFGroupEnd GroupEnd = TWLRTFGroupEnd::None;
  TWLRTFBorderTarget BorderTarget = rtf_bt_Paragraph;
  TWLRTFHeaderFooterType HFType = rtf_hf_MainText;
  int Field = -1;             // innermost open field (index into the field stack)
  int UnicodeSkip = 1;        // \uc: replacement units after \u
  int DefFontNumber = 0;
  int DefFontIndex = -1;      // -1 until resolved against the font table
  bool FontGiven = false;     // an \f chose the font; otherwise it is the default font
  int PnSectionLevel = 0;     // inside \pnseclvlN: N; else 0 (the paragraph's description)
  bool ShapePicture = false;  // inside \shppict
  // Inside \upr (whose 8-bit variant is skipped): the destination its \ud variant is read in.
  TWLRTFDest UprResume = TWLRTFDest::Skip;
  uint32_t FormatStamp = 0;   // changes whenever character or paragraph properties change
};

using TWLRTFNewTextEvent = std::function<void(TWLRTFReader& Sender, const std::string& Text, TWLRTFPosition Position)>;
using TWLRTFNewUnicodeTextEvent =
    std::function<void(TWLRTFReader& Sender, const std::u16string& Text, TWLRTFPosition Position)>;
// Graphic may be empty (unsupported kind, invalid data, or no factory); the handler may take it.
using TWLRTFNewPictureEvent =
    std::function<void(TWLRTFReader& Sender, TWLRTFPicture& RTFPicture, std::unique_ptr<TWLGraphic>& Graphic,
                       TWLRTFPosition Position, const std::string& FileName, bool& Inserted)>;
using TWLRTFNewObjectEvent =
    std::function<void(TWLRTFReader& Sender, TWLRTFObject& RTFObject, TWLRTFPosition Position, bool& Inserted)>;
using TWLRTFNotifyEvent = std::function<void(TWLRTFReader& Sender)>;
using TWLRTFTableEvent = std::function<void(TWLRTFReader& Sender, TWLRTFTableEventKind WhatHappens)>;
using TWLRTFHeaderFooterEvent =
    std::function<void(TWLRTFReader& Sender, TWLRTFHeaderFooterType HFType, bool Starting, bool& Supported)>;
using TWLRTFImportPictureEvent = std::function<void(TWLRTFReader& Sender, const std::string& Location,
                                                    std::unique_ptr<TWLGraphic>& Graphic, bool& Invalid)>;
using TWLRTFProgressEvent = std::function<void(TWLRTFReader& Sender, TWLRTFProgressStage Stage, uint8_t PercentDone)>;
// Creates a picture object of the class from file bytes; nullptr when the bytes are not a picture
// of it. Without one the reader uses the picture classes registered with the platform.
using TWLRTFGraphicFactory = std::function<std::unique_ptr<TWLGraphic>(const std::string& ClassName, std::string_view Bytes)>;

class TWLRTFReader {
public:
  TWLRTFReader();
  ~TWLRTFReader();
  TWLRTFReader(const TWLRTFReader&) = delete;
  TWLRTFReader& operator=(const TWLRTFReader&) = delete;

  // Settings.
  unsigned DefCodePage = 0;  // 0 = the system code page
  TWLRTFHighlightConvert ConvertHighlight = rtf_hl_FixedColors;
  bool ExtractMetafileBitmaps = true;
  int PixelsPerInch = 0;     // 0 = the screen's (96)
  bool TabsAsSeparateRuns = false;
  // Folder that relative INCLUDEPICTURE / IMPORT names are taken from; empty = the folder of the
  // file given to ParseFile (ParseStream then resolves no relative names).
  std::filesystem::path BasePath;
  TWLRTFGraphicFactory GraphicFactory;

  // Events.
  TWLRTFNewTextEvent OnNewText;
  TWLRTFNewUnicodeTextEvent OnNewUnicodeText;
  TWLRTFNewPictureEvent OnNewPicture;
  TWLRTFNewObjectEvent OnNewObject;
  TWLRTFNotifyEvent OnUpdateMarker;
  TWLRTFTableEvent OnTable;
  TWLRTFNotifyEvent OnRequiredPageBreak;
  TWLRTFHeaderFooterEvent OnHeaderFooter;
  TWLRTFImportPictureEvent OnImportPicture;
  TWLRTFProgressEvent OnProgress;
  TWLRTFNotifyEvent OnEndParsing;

  // Each returns a TWLRTFErrorCode; no exception leaves them. Damage that can be read past (a "}"
  // too many, a bad \'hh, a picture that cannot be read, groups left open) does not end the
  // parse: everything readable is delivered, and the first damage met is the result.
  int ParseFile(const std::filesystem::path& name);
  int ParseStream(std::istream& stream);
  int ParseBytes(std::string_view bytes);

  // Read access for the consumer, valid during and after a parse.
  const std::vector<TWLRTFFont>& FontList() const { return fonts_; }
  const std::vector<TColor>& ColorList() const { return colors_; }
  const std::vector<TWLRTFStyleSheetEntry>& StyleSheet() const { return styles_; }
  const std::vector<TWLRTFList97>& ListTable() const { return lists_; }
  const std::vector<TWLRTFListOverride97>& ListOverrideTable() const { return overrides_; }
  const TWLRTFReaderState& State() const { return stack_.back(); }
  const TWLRTFCharProperties& CharProps() const { return stack_.back().Char; }
  const TWLRTFParaProperties& ParaProps() const { return stack_.back().Para; }
  const TWLRTFSectionProperties& SectionProps() const { return stack_.back().Section; }
  const TWLRTFDocProperties& DocProps() const { return stack_.back().Doc; }
  const TWLRTFRowProperties& RowProps() const;
  int CodePage() const { return codePage_; }
  // The last \ansicpg of the parse that this program has no conversion for (its text is read as
  // Latin-1), or 0; the consumer reports it.
  int UnavailableCodePage() const { return unavailableCodePage_; }
  // The code page of the current font's charset: what 8-bit text delivered now is written in.
  int TextCodePage() const;
  // The code page of text in that font (its charset's; the document's for the default charset).
  int FontCodePage(const TWLRTFFont& font) const;
  const TWLRTFFont* CurrentFont() const;
  int TableNestingLevel() const { return tableLevel_; }
  TWLRTFAlignment LastRowAlignment() const { return lastRowAlignment_; }
  bool RowAlignmentGiven() const { return rowAlignmentGiven_; }
  // Instruction of the innermost field being read (empty outside fields).
  std::string_view FieldInstruction() const;
  int EffectivePixelsPerInch() const { return ppi_; }
  // Depth of the group stack (0 = outside every group).
  int GroupDepth() const { return static_cast<int>(stack_.size()) - 1; }

private:
  struct TField;
  class TAbort;

  TWLRTFReaderState& St() { return stack_.back(); }

  // Input.
  int Run();
  bool Refill();
  int NextByte() { return cur_ < end_ || Refill() ? *cur_++ : -1; }
  void PushBack() { --cur_; }
  int64_t BytesLeft() const;
  void ReadBinary(int64_t count);

  // Main loop pieces.
  void Reset();
  void MainLoop();
  void Finish();
  void OpenGroup();
  void CloseGroup();
  void CloseOverflowGroup();
  void SaveOverflowState();
  void OverflowDestination(int id);
  void ControlWord();
  void HexChar();
  void Dispatch(const struct TWLRTFsymbol& sym, int param, bool hasParam);
  void EmitChar(unsigned char c);
  void EmitUnicode(uint32_t ch, bool setsSkip);
  void AddText8(const char* p, size_t n);
  void TextRun(const unsigned char* start);
  void Fail(int code);
  void Damage(int code);

  // Text delivery.
  enum class TDeliver { Text, Format, Break, Picture };
  void DeliverText(TDeliver why, int level = -1);
  void DeliverEmpty();
  void FinalizePara();
  void CheckNesting(int level, bool mayClose);
  void ParagraphBreak(bool line);
  void TableEvent(TWLRTFTableEventKind kind);
  void CellEnd(bool nested);
  void RowEnd(bool nested);
  void UpdateMarker();
  void Delivered();

  // Keyword handlers (WLRTFReaderProps.cpp, WLRTFReaderDest.cpp).
  void ApplyProperty(int id, int param, bool hasParam);
  bool ApplyListProperty(int id, int param);
  bool ApplyTableProperty(int id, int param);
  bool ApplyPictureProperty(int id, int param);
  void ApplyPnProperty(int id, int param);
  void ChangeDestination(int id, int param, bool hasParam);
  void EndGroup(TWLRTFReaderState& closing, TWLRTFReaderState& parent);
  void EndFontTable();
  void EndStyleSheet();
  void EndLevelText(bool numbers);
  TWLRTFRowProperties& Row();
  TWLRTFCellProperties& OpenCell();
  TWLRTFBorderSide* BorderSide();
  const TColor* ColorAt(int index) const;
  const TColor* BackColorAt(int index) const;
  int FindFont(int number);
  int FontIndexOf(int number);
  int FindOverride(int number);
  void ResolveDefaultFont();
  TWLRTFMarkerProperties* Marker();
  void AppendConverted(std::string& to, uint32_t ch, size_t cap);

  // Pictures, objects and fields (WLRTFReaderFields.cpp).
  void EndPicture();
  void DeliverPicture(TWLRTFPicture& pict, std::unique_ptr<TWLGraphic>& graphic, const std::string& fileName);
  void EndObjectData();
  void EndFieldInstruction();
  void EndField();
  void ImportPicture(const std::string& location);
  void SymbolField(const std::string& args);
  std::unique_ptr<TWLGraphic> MakeGraphic(TWLRTFPicture& pict);

  template <class F, class... A>
  void Fire(const F& handler, A&&... args);

  // Input.
  std::istream* stream_ = nullptr;
  std::string_view memory_;
  size_t memoryPos_ = 0;
  std::vector<unsigned char> block_;
  const unsigned char* cur_ = nullptr;
  const unsigned char* end_ = nullptr;
  int64_t size_ = 0;       // bytes to parse, -1 when unknown
  int64_t consumed_ = 0;   // bytes handed to the blocks so far
  bool progress_ = false;

  // State.
  std::vector<TWLRTFReaderState> stack_;
  std::vector<TWLRTFFont> fonts_;
  std::vector<std::pair<int, int>> fontByNumber_;  // (number, index), sorted by number when fontsSorted_
  bool fontsSorted_ = true;
  bool fontNameDone_ = false;
  std::vector<TColor> colors_;
  bool colorTouched_ = false;  // the last entry got a component since its ";"
  std::vector<TWLRTFStyleSheetEntry> styles_;
  int styleEntry_ = -1;
  std::vector<TWLRTFList97> lists_;
  std::vector<TWLRTFListOverride97> overrides_;
  std::vector<std::pair<int, int>> overrideByNumber_;  // (\ls number, index)
  bool overridesSorted_ = true;
  bool styleNameDone_ = false;
  bool listNameDone_ = false;
  bool levelHasUnicode_ = false;
  TWLRTFCellProperties scratchCell_;  // takes cell keywords beyond kRTFMaxCells
  int codePage_ = 1252;
  int unavailableCodePage_ = 0;
  int ppi_ = 96;
  std::filesystem::path basePath_;
  std::filesystem::path fileBase_;  // folder of the file ParseFile reads

  // Text.
  std::string text8_;
  std::u16string text16_;
  TWLRTFPosition position_ = rtf_ts_ContinuePara;
  bool lineHasContent_ = false;
  bool paraHasContent_ = false;
  int skipCount_ = 0;       // \uc replacement units still to swallow
  bool markPending_ = false;
  uint32_t stampCounter_ = 0;
  int hexHigh_ = -1;        // pending high nibble of picture / object data

  // A header or footer saves the main text's position while it is read.
  TWLRTFPosition hfPosition_ = rtf_ts_ContinuePara;
  bool hfLine_ = false, hfPara_ = false;
  int hfTableLevel_ = 0;

  // Tables.
  int tableLevel_ = 0;
  TWLRTFAlignment lastRowAlignment_ = rtf_al_Left;
  bool rowAlignmentGiven_ = false;

  // Pictures, objects, fields.
  std::unique_ptr<TWLRTFPicture> picture_;
  std::unique_ptr<TWLRTFObject> object_;
  bool objectInserted_ = false;
  bool shapePictureInserted_ = false;
  std::vector<std::unique_ptr<TField>> fields_;

  // Outcome.
  int fatal_ = 0;
  int damage_ = 0;
  // Groups opened beyond the depth cap: their count, the level (1 = the first beyond the cap) of
  // the one being skipped (0 = none), and the states to restore for those that changed something.
  struct TOverflowSave;
  int overflow_ = 0;
  int overflowSkip_ = 0;
  std::vector<TOverflowSave> overflowSaves_;
};
