// TCustomWLData: the document container. An ordered list of (string, item) pairs with the chain of
// checkpoints, the operations that build a document from the end, read it back, move items between
// documents, import and export plain text, and read and write WLF.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CWLDataTypes.h"
#include "engine/WLItemList.h"
#include "engine/WLItemTypes.h"

class TCustomWLItemInfo;
class TWLControl;
class TWLGraphic;
class TWLImageList;
class TWLStyle;



class TCustomWLData {
public:
  TCustomWLData();
  virtual ~TCustomWLData();
  TCustomWLData(const TCustomWLData&) = delete;
  TCustomWLData& operator=(const TCustomWLData&) = delete;

  // ------------------------------------------------------------ the item list
  // The list this document works on: its own, or another document's (printable copies).
  TWLItemList& Items() { return *FItems; }
  const TWLItemList& Items() const { return *FItems; }
  // Works on Other's list (nullptr: the own list again). The checkpoint chain stays Other's.
  void ShareItems(TCustomWLData* Other);

  int ItemCount() const { return static_cast<int>(FItems->size()); }
  // Raise EWordloomError "Item index is out of bounds" outside 0..ItemCount-1.
  TCustomWLItemInfo* GetItem(int ItemNo) const;
  int GetItemStyle(int ItemNo) const;
  // The raw string (text bytes or name).
  const std::string& GetItemTextRaw(int ItemNo) const;
  void SetItemTextRaw(int ItemNo, std::string Text);
  // 8-bit text; UTF-16 text is converted with the style's code page.
  std::string GetItemText(int ItemNo) const;
  std::u16string GetItemTextUnicode(int ItemNo) const;
  // Converted to the item's storage (UTF-16 for Unicode items).
  void SetItemText(int ItemNo, std::string_view Text);
  void SetItemTextUnicode(int ItemNo, std::u16string_view Text);

  bool StartsParagraph(int ItemNo) const;
  bool StartsLine(int ItemNo) const;
  // On a paragraph that starts after a list marker, the marker's flag is used.
  bool GetItemPageBreak(int ItemNo) const;
  void SetItemPageBreak(int ItemNo, bool Value);
  const std::string& GetItemTag(int ItemNo) const;
  void SetItemTag(int ItemNo, std::string Tag);
  int ParagraphFirstItem(int ItemNo) const;
  int LineSectionFirstItem(int ItemNo) const;
  int ParagraphLastItem(int ItemNo) const;

  // Kind data. The wrong kind raises EWordloomError
  // "Can't get or set this kind of information for this item".
  TWLGraphic* GetPictureInfo(int ItemNo, std::string& Name, TWLVAlign& VAlign, std::string& Tag) const;
  void SetPictureInfo(int ItemNo, const std::string& Name, std::unique_ptr<TWLGraphic> Picture, TWLVAlign VAlign,
                      const std::string& Tag);
  TWLControl* GetControlInfo(int ItemNo, std::string& Name, TWLVAlign& VAlign, std::string& Tag) const;
  void GetBulletInfo(int ItemNo, std::string& Name, int& ImageIndex, std::shared_ptr<TWLImageList>& ImageList,
                     std::string& Tag) const;
  void SetBulletInfo(int ItemNo, const std::string& Name, int ImageIndex, std::shared_ptr<TWLImageList> ImageList,
                     const std::string& Tag);
  void GetHotspotInfo(int ItemNo, std::string& Name, int& ImageIndex, int& HotImageIndex,
                      std::shared_ptr<TWLImageList>& ImageList, std::string& Tag) const;
  void SetHotspotInfo(int ItemNo, const std::string& Name, int ImageIndex, int HotImageIndex,
                      std::shared_ptr<TWLImageList> ImageList, const std::string& Tag);
  void GetBreakInfo(int ItemNo, int& Width, int& Style, TColor& Color, std::string& Tag) const;
  void SetBreakInfo(int ItemNo, int Width, int Style, TColor Color, const std::string& Tag);
  int GetTabInfo(int ItemNo) const;  // the tab's text style
  void SetTabInfo(int ItemNo, int TextStyleNo);

  // Extra properties by number; False when the kind lacks the property.
  bool SetItemExtraIntProperty(int ItemNo, TWLExtraItemProperty Prop, int Value);
  bool GetItemExtraIntProperty(int ItemNo, TWLExtraItemProperty Prop, int& Value) const;
  bool SetItemExtraStrProperty(int ItemNo, TWLExtraItemStrProperty Prop, const std::string& Value);
  bool GetItemExtraStrProperty(int ItemNo, TWLExtraItemStrProperty Prop, std::string& Value) const;

  // ------------------------------------------------------------ building from the end
  // When False, items added as new paragraphs become line breaks in the current paragraph.
  bool AddParagraphs = true;

  // StyleNo below 0 means wlkDefaultStyle; ParaNo -1 continues the current paragraph (full-line
  // items and list markers always start one). Both return the index of the item (or of the last
  // item added).
  int AddItem(std::string Text, std::unique_ptr<TCustomWLItemInfo> Item);
  int AddItemAsIs(std::string Text, std::unique_ptr<TCustomWLItemInfo> Item);
  // The text as given (UTF-16LE bytes for a Unicode style).
  void AppendText(std::string_view Text, int StyleNo, int ParaNo, const std::string& Tag = {});
  // 8-bit text, converted to UTF-16 for a Unicode style; UTF-16 text, converted for an 8-bit one.
  void AppendTextA(std::string_view Text, int StyleNo, int ParaNo, const std::string& Tag = {});
  void AppendTextW(std::u16string_view Text, int StyleNo, int ParaNo, const std::string& Tag = {});
  // Lines end at CR, LF, CR LF or LF CR; a form feed starts a paragraph with a page break; tabs
  // become tab items (SpacesInTab 0) or spaces. The first line takes FirstPara (-1: continue),
  // every further line starts a paragraph of OtherPara.
  void AppendMultilineText(std::string_view Text, int StyleNo, int FirstPara, int OtherPara,
                           const std::string& Tag = {});
  void AppendMultilineTextA(std::string_view Text, int StyleNo, int FirstPara, int OtherPara,
                            const std::string& Tag = {});
  // Also U+2029 starts a paragraph, U+2028 and VT a line inside it.
  void AppendMultilineTextW(std::u16string_view Text, int StyleNo, int FirstPara, int OtherPara,
                            const std::string& Tag = {});
  // One text item with these flags, stored as given.
  void AppendTextLine(std::string_view Line, bool Unicode, int StyleNo, int ParaNo, TWLItemFlags Flags,
                      const std::string& Tag);
  void AddBreak(int Width, int Style, TColor Color);
  void AddPicture(const std::string& Name, std::unique_ptr<TWLGraphic> Picture, int ParaNo, TWLVAlign VAlign);
  void AddHotPicture(const std::string& Name, std::unique_ptr<TWLGraphic> Picture, int ParaNo, TWLVAlign VAlign);
  void AddBullet(const std::string& Name, int ImageIndex, std::shared_ptr<TWLImageList> ImageList, int ParaNo);
  void AddHotspot(const std::string& Name, int ImageIndex, int HotImageIndex, std::shared_ptr<TWLImageList> ImageList,
                  int ParaNo);
  void AddControl(const std::string& Name, std::unique_ptr<TWLControl> Control, int ParaNo, TWLVAlign VAlign);
  void AddTab(int TextStyleNo, int ParaNo);
  // Creates the pending checkpoint unless one is pending; returns CheckpointCount - 1.
  int AppendCheckpoint(const std::string& Name, bool RaiseEvent, const std::string& Tag = {});
  // Moves all items of Other to the end of this document and empties Other. Raises
  // EWordloomError "Can't assign Wordloom to Wordloom - tags types mismatch" (before moving
  // anything) when the two use different kinds of tags.
  void AppendDocument(TCustomWLData& Other);

  // ------------------------------------------------------------ checkpoints
  TWLCPInfo* GetFirstCheckpoint() const;
  // The pending (trailing) checkpoint follows the last attached one.
  TWLCPInfo* GetNextCheckpoint(const TWLCPInfo* CP) const;
  TWLCPInfo* GetLastCheckpoint() const;
  TWLCPInfo* CheckpointByIndex(int Index) const;
  TWLCPInfo* FindCheckpointByName(std::string_view Name) const;
  void GetCheckpointInfo(const TWLCPInfo* CP, std::string& Name, std::string& Tag, bool& RaiseEvent) const;
  TWLCPInfo* GetItemCheckpoint(int ItemNo) const;
  // The item that holds CP, or -1 for the trailing checkpoint.
  int GetCheckpointItemNo(const TWLCPInfo* CP) const;
  int CheckpointCount() const { return FCheckpointCount; }
  TWLCPInfo* GetPendingCheckpoint() const { return FPendingCheckpoint.get(); }
  // Attaches CP to item ItemNo, replacing any it had, and links it into the chain.
  void SetItemCheckpoint(int ItemNo, std::unique_ptr<TWLCPInfo> CP);
  // Removes the checkpoint of an item (nothing when it has none).
  void RemoveCheckpoint(int ItemNo);
  void RemovePendingCheckpoint();
  void SetPendingCheckpoint(std::unique_ptr<TWLCPInfo> CP);

  // ------------------------------------------------------------ housekeeping
  virtual void Clear();
  // Removes items with their strings and checkpoints; the caller repairs the paragraphs.
  void DeleteItems(int First, int Count);
  // Takes an item out (with its string); its checkpoint is unlinked but stays with it.
  TWLItemEntry ExtractItem(int ItemNo);
  // Inserts at Index as is, linking its checkpoint into the chain.
  void InsertItemAsIs(int Index, std::string Text, std::unique_ptr<TCustomWLItemInfo> Item);
  // The same for ranges, moving the tail once (editing and undo of large ranges).
  TWLItemList ExtractItems(int First, int Count);
  void InsertItemsAsIs(int Index, TWLItemList Entries);
  void CollectUsedStyles(TWLUsedStyles& Used) const;
  // Renumbers the items' styles, then tells the document (StylesRenumbered).
  void RenumberStyles(const TWLUsedStyles& Used);
  // The styles of the document were renumbered (an editor renumbers its current styles).
  virtual void StylesRenumbered(const TWLUsedStyles& /*Used*/) {}

  // Document properties (the root document's).
  std::vector<std::string> DocProperties;

  // ------------------------------------------------------------ positions in a tree of documents
  // The document that contains this one, and the index of the item there that owns it.
  virtual TCustomWLData* GetParentData() const { return nullptr; }
  virtual int GetParentItemNo() const { return -1; }
  TCustomWLData* GetRootData();
  // -1, 0, 1 for (A, ItemA, OffsA) before, at, after (B, ItemB, OffsB). Positions that belong to
  // no common document raise EWordloomError "Error when comparing positions in the document".
  static int ComparePositions(const TCustomWLData* A, int ItemA, int OffsA, const TCustomWLData* B, int ItemB,
                              int OffsB);

  // ------------------------------------------------------------ plain text
  // As AppendMultilineText; OneParagraph makes every further line a line break. False (items
  // added so far stay) when the import fails.
  bool ImportText(std::string_view Text, int StyleNo, int ParaNo, bool OneParagraph);
  // UTF-16LE bytes, a leading byte-order mark skipped; odd length fails
  // ("Can't perform Unicode operation").
  bool ImportTextUnicode(std::string_view Bytes, int StyleNo, int ParaNo, bool OneParagraph);
  // Appends the document, or Range, as text: CR LF before every item that starts a line (except
  // the first written); UTF-16LE when Unicode (FF FE first with WriteBOM), else 8-bit.
  bool ExportText(std::string& Out, const TWLItemRange* Range, int LineWidth, bool Unicode, bool WriteBOM) const;

  // ------------------------------------------------------------ WLF (see WLFWriter / WLFReader)
  // Scope 0: the whole document; 2: Range (must be given); 1: as a nested document.
  bool WriteWLF(std::string& Out, int Scope, const TWLItemRange* Range, const TWLLayoutInfo* Layout,
                const TWLBackgroundInfo* Background);
  // Inserts at Index (advanced past the items read). ReplaceStyles: a whole-document load.
  bool ReadWLF(std::string_view Data, int& Index, TWLLayoutInfo* Layout, TWLBackgroundInfo* Background,
               bool ReplaceStyles);
  // Markers that precede content read from WLF (data block type 6), for its numbering.
  std::vector<TWLMarkerState> LoadedMarkerStates;
  // The first item ReadWLF read continues a paragraph in the data (even where it could not
  // continue one here, at the document start).
  bool LastReadContinuesPara = false;

  // ------------------------------------------------------------ virtual operations
  // Queries forward to the parent document; a document without one answers the defaults.
  virtual TWLOptions GetOptions() const;
  virtual void SetOptions(TWLOptions Value);
  virtual TWLFOptions GetWLFOptions() const;
  virtual void SetWLFOptions(TWLFOptions Value);
  virtual TWLRTFOptions GetRTFOptions() const;
  virtual void SetRTFOptions(TWLRTFOptions Value);
  virtual TWLFWarnings GetWLFWarnings() const;
  virtual void SetWLFWarnings(TWLFWarnings Value);
  virtual TWLFReaderStyleMode GetWLFTextStylesReadMode() const;
  virtual TWLFReaderStyleMode GetWLFParaStylesReadMode() const;
  virtual TWLStyle* GetStyleSheet() const;
  // Custom plain-text export of a non-text item; False: use the item's own AsText.
  virtual bool GetCustomTextExport(int ItemNo, bool Unicode, std::string& Text) const;
  // Raised around items entering the document (and by the editing code for the other actions).
  virtual void ItemAction(TWLItemAction Action, TCustomWLItemInfo* Item, std::string& Text, int ItemNo);
  // Host hooks of the WLF reader and writer.
  virtual std::unique_ptr<TWLGraphic> WLFPictureNeeded(const std::string& Name, const std::string& Tag);
  virtual std::unique_ptr<TWLControl> WLFControlNeeded(const std::string& Name, const std::string& Tag);
  virtual std::shared_ptr<TWLImageList> WLFImageListNeeded(int ImageListTag);
  // Whether list levels name their image list by tag (the host resolving it through
  // WLFImageListNeeded) rather than by the list's name; the default is by tag.
  virtual bool WLFImageListsByTag() const;
  virtual std::shared_ptr<TWLImageList> WLFImageListByName(const std::string& Name);
  virtual void WLFCustomProperty(TCustomWLItemInfo* Item, const std::string& Name, const std::string& Value);
  virtual void ControlAction(TWLControlAction Action, int ItemNo, TWLControl* Control);

  // String tags (wloTagsArePChars) or integer tags.
  bool TagsArePChars() const { return (GetOptions() & wloTagsArePChars) != 0; }
  // The code page 8-bit text of a text style is in (charset, else DefCodePage, else the system's).
  int GetStyleCodePage(int StyleNo) const;
  // The text style an item's text is in (wlkDefaultStyle resolved; -1 for non-text items).
  int GetActualTextStyle(int ItemNo) const;
  bool IsUnicodeStyle(int StyleNo) const;

  // State bits used while loading and saving.
  int StateFlags = 0;

protected:
  void CheckIndex(int ItemNo) const;
  // Appends after the paragraph rules were applied.
  int AppendPrepared(std::string Text, std::unique_ptr<TCustomWLItemInfo> Item);
  // Links a checkpoint already stored in Items[ItemNo] into the chain.
  void LinkCheckpoint(int ItemNo);
  void UnlinkCheckpoint(TWLCPInfo* CP);
  // The effective paragraph style of an item added with ParaNo at the end.
  int ParaNoForAppend(int ParaNo) const;

private:
  friend class TWLFReaderImpl;
  friend class TWLFWriterImpl;
  TWLItemList FOwnItems;
  TWLItemList* FItems;
  TWLCPInfo* FFirstCheckpoint = nullptr;
  TWLCPInfo* FLastCheckpoint = nullptr;
  std::unique_ptr<TWLCPInfo> FPendingCheckpoint;
  int FCheckpointCount = 0;
};
