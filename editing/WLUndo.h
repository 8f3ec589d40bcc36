// Undo framework: TWLUndoList (a list of groups), TWLUndoInfos (one group) and the records
// TWLUndoInfo that reverse one change step each. Records reverse themselves through the change
// steps of TWLEditWLData with the undo target switched, so that the opposite group builds itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/CWLData.h"
#include "engine/WLItemTypes.h"

class TWLEditWLData;
class TWLUndoList;
class TCustomWLItemInfo;

enum TWLUndoKind : uint8_t {
  ukNone,
  ukDelete,
  ukInsert,
  ukParagraph,
  ukKeyboard,
  ukInsertPageBreak,
  ukRemovePageBreak,
  ukTyping,
  ukTag,
  ukTextStyle,
  ukModifyItem,
  ukList,
};

// Which change step made a record.
enum TWLUndoAction : uint8_t {
  wluaNone,
  wluaReformat,
  wluaResizeControl,
  wluaChangeText,
  wluaDeleteSubstring,
  wluaDeleteItem,
  wluaModifyItem,
  wluaReplaceItem,
  wluaDeleteItems,
  wluaInsertItem,
  wluaInsertItems,
  wluaInsertSubstring,
  wluaTyping,
  wluaRedoTyping,
  wluaNewLine,
  wluaLineBreak,
  wluaPageBreak,
  wluaParaNo,
  wluaStyleNo,
  wluaLinkedTextStyle,
  wluaTag,
  wluaAddCheckpoint,
  wluaDeleteCheckpoint,
  wluaExtraIntProperty,
  wluaExtraStrProperty,
  wluaModifyItemProps,
  wluaComposite,
};

// ---------------------------------------------------------------- records

class TWLUndoInfo {
public:
  TWLUndoInfo() = default;
  virtual ~TWLUndoInfo();
  TWLUndoInfo(const TWLUndoInfo&) = delete;
  TWLUndoInfo& operator=(const TWLUndoInfo&) = delete;

  TWLUndoAction Action = wluaNone;
  TWLUndoList* List = nullptr;

  virtual bool NeedsFullFormatBefore(TWLEditWLData& /*Document*/) { return false; }
  virtual bool NeedsFullFormatAfter(TWLEditWLData& /*Document*/) { return false; }
  virtual bool NeedsFormat() const { return true; }
  virtual bool NeedsRootFormat() const { return false; }
  virtual void Undo(TWLEditWLData& /*Document*/) {}
  // -1 / -1: no item.
  virtual void GetAffectedRange(int& First, int& Last) const;
  virtual int ItemCountDelta() const { return 0; }

  // Typing records: a group made of one of them is never joined by other records.
  virtual bool IsTyping() const { return false; }
  // Nothing left to undo (the group that holds only this record can go).
  virtual bool IsUsedUp() const { return false; }
  // Bracketing records of changes inside an item; Opening tells which end.
  virtual bool IsTerminator(bool& /*Opening*/) const { return false; }
};

class TWLUndoItemNoInfo : public TWLUndoInfo {
public:
  int ItemNo = -1;
  int LastAffectedItemNo = -1;  // -1: ItemNo
  void GetAffectedRange(int& First, int& Last) const override;
};

class TWLUndoReformateRange : public TWLUndoItemNoInfo {
public:
  bool RootFormat = false;
  bool NeedsRootFormat() const override { return RootFormat; }
  void Undo(TWLEditWLData& Document) override;
};

// Records with the width test: the narrowest width of the item's section before undoing, and a
// full format afterwards when it changed and the old was at least, or the new exceeds, the
// document width.
class TWLUndoResizeInfo : public TWLUndoItemNoInfo {
public:
  int OldWidth = 0, OldHeight = 0;
  int SectionWidth = 0;
  bool NeedsFullFormatBefore(TWLEditWLData& Document) override;
  bool NeedsFullFormatAfter(TWLEditWLData& Document) override;
  void Undo(TWLEditWLData& Document) override;
};

class TWLUndoStringInfo : public TWLUndoItemNoInfo {
public:
  std::string Text;
};

class TWLUndoChangeTextInfo : public TWLUndoStringInfo {
public:
  int SectionWidth = 0;
  bool NeedsFullFormatBefore(TWLEditWLData& Document) override;
  bool NeedsFullFormatAfter(TWLEditWLData& Document) override;
  void Undo(TWLEditWLData& Document) override;
};

class TWLUndoSubStringInfo : public TWLUndoStringInfo {
public:
  int Position = 1;
};

class TWLUndoDeleteSubstringInfo : public TWLUndoSubStringInfo {
public:
  int SectionWidth = 0;
  bool NeedsFullFormatBefore(TWLEditWLData& Document) override;
  bool NeedsFullFormatAfter(TWLEditWLData& Document) override;
  void Undo(TWLEditWLData& Document) override;
};

// Keeps an item (and, in Text, its text or name). A record freed without being undone frees the
// item the way the document would.
class TWLUndoItemInfo : public TWLUndoStringInfo {
public:
  ~TWLUndoItemInfo() override;
  std::unique_ptr<TCustomWLItemInfo> Item;
};

class TWLUndoDeleteItemInfo : public TWLUndoItemInfo {
public:
  bool FullFormat = false;
  bool NeedsFullFormatAfter(TWLEditWLData& Document) override;
  void Undo(TWLEditWLData& Document) override;
  int ItemCountDelta() const override { return 1; }
};

class TWLUndoModifyItemInfo : public TWLUndoItemInfo {
public:
  bool NeedsFullFormatBefore(TWLEditWLData& Document) override;
  void Undo(TWLEditWLData& Document) override;
};

// Undoing needs a layout pass after all: a picture that stops or starts being a hyperlink loses
// or gains its hot area, which only formatting rebuilds.
class TWLUndoReplaceItemInfo : public TWLUndoItemInfo {
public:
  void Undo(TWLEditWLData& Document) override;
};

class TWLUndoStringItemListInfo : public TWLUndoInfo {
public:
  ~TWLUndoStringItemListInfo() override;
  TWLItemList Items;
};

class TWLUndoItemRangeInfo : public TWLUndoStringItemListInfo {
public:
  int FirstItemNo = 0;
  int LastAffectedItemNo = -1;  // -1: first + count
  void GetAffectedRange(int& First, int& Last) const override;
};

class TWLUndoDeleteItemsInfo : public TWLUndoItemRangeInfo {
public:
  int LastItemNo = 0;
  bool FullFormat = false;
  bool NeedsFullFormatAfter(TWLEditWLData& Document) override;
  void Undo(TWLEditWLData& Document) override;
  int ItemCountDelta() const override { return static_cast<int>(Items.size()); }
};

class TWLUndoInsertItemInfo : public TWLUndoItemNoInfo {
public:
  bool FullFormat = false;
  bool NeedsFullFormatBefore(TWLEditWLData& Document) override;
  bool NeedsFullFormatAfter(TWLEditWLData& Document) override;
  void Undo(TWLEditWLData& Document) override;
  int ItemCountDelta() const override { return -1; }
};

class TWLUndoInsertItemsInfo : public TWLUndoItemNoInfo {
public:
  int Count = 0;
  bool FullFormat = false;
  bool NeedsFullFormatBefore(TWLEditWLData& Document) override;
  bool NeedsFullFormatAfter(TWLEditWLData& Document) override;
  void Undo(TWLEditWLData& Document) override;
  int ItemCountDelta() const override { return -Count; }
  void GetAffectedRange(int& First, int& Last) const override;
};

class TWLUndoInsertSubstringInfo : public TWLUndoItemNoInfo {
public:
  int Position = 1;
  int Length = 0;  // characters
  int SectionWidth = 0;
  bool NeedsFullFormatBefore(TWLEditWLData& Document) override;
  bool NeedsFullFormatAfter(TWLEditWLData& Document) override;
  void Undo(TWLEditWLData& Document) override;
};

class TWLUndoTypingInfo : public TWLUndoInsertSubstringInfo {
public:
  bool Unicode = false;
  bool IsTyping() const override { return true; }
  bool IsUsedUp() const override { return Length <= 0; }
  void Undo(TWLEditWLData& Document) override;
};

// Characters taken back by undoing typing, in typing order; Position is where the next one
// to redo ends (its position + 1).
class TWLRedoTypingInfo : public TWLUndoSubStringInfo {
public:
  bool Unicode = false;
  int SectionWidth = 0;
  bool IsTyping() const override { return true; }
  bool IsUsedUp() const override { return Text.empty(); }
  bool NeedsFullFormatBefore(TWLEditWLData& Document) override;
  bool NeedsFullFormatAfter(TWLEditWLData& Document) override;
  void Undo(TWLEditWLData& Document) override;
  int CharCount() const { return static_cast<int>(Text.size()) / (Unicode ? 2 : 1); }
};

// The flag records keep every old flag (OldFlags), so that undo gives back exactly what was
// there (setting one flag may clear others).
class TWLUndoNewLineInfo : public TWLUndoItemNoInfo {
public:
  bool OldContinuesPara = false;
  TWLItemFlags OldFlags = 0;
  int OldParaNo = 0;
  bool FullFormat = false;
  bool NeedsFullFormatAfter(TWLEditWLData& Document) override { (void)Document; return FullFormat; }
  void Undo(TWLEditWLData& Document) override;
};

class TWLUndoBRInfo : public TWLUndoItemNoInfo {
public:
  bool OldLineBreak = false;
  TWLItemFlags OldFlags = 0;
  void Undo(TWLEditWLData& Document) override;
};

class TWLUndoPageBreakInfo : public TWLUndoItemNoInfo {
public:
  bool OldPageBreak = false;
  TWLItemFlags OldFlags = 0;
  void Undo(TWLEditWLData& Document) override;
};

// A record holding an integer list.
class TWLUndoListInfo : public TWLUndoInfo {
public:
  std::vector<int> List;
};

class TWLUndoParaListInfo : public TWLUndoListInfo {
public:
  int FirstItemNo = 0;
  bool FullFormat = false;
  bool NeedsFullFormatAfter(TWLEditWLData& Document) override { (void)Document; return FullFormat; }
  void Undo(TWLEditWLData& Document) override;
  void GetAffectedRange(int& First, int& Last) const override;
};

class TWLUndoStyleNoInfo : public TWLUndoItemNoInfo {
public:
  int OldStyleNo = 0;
  int SectionWidth = 0;
  bool NeedsFullFormatBefore(TWLEditWLData& Document) override;
  bool NeedsFullFormatAfter(TWLEditWLData& Document) override;
  void Undo(TWLEditWLData& Document) override;
};

class TWLUndoAssociatedTextStyleNoInfo : public TWLUndoStyleNoInfo {
public:
  void Undo(TWLEditWLData& Document) override;
};

class TWLUndoTagInfo : public TWLUndoItemNoInfo {
public:
  std::string OldTag;
  bool NeedsFormat() const override { return false; }
  void Undo(TWLEditWLData& Document) override;
};

class TWLUndoAddCPInfo : public TWLUndoItemNoInfo {
public:
  void Undo(TWLEditWLData& Document) override;
};

class TWLUndoDeleteCPInfo : public TWLUndoItemNoInfo {
public:
  std::unique_ptr<TWLCPInfo> Checkpoint;
  void Undo(TWLEditWLData& Document) override;
};

class TWLUndoExtraIntProperty : public TWLUndoItemNoInfo {
public:
  TWLExtraItemProperty Prop = wleipUnknown;
  int OldValue = 0;
  int SectionWidth = 0;
  bool NeedsFullFormatBefore(TWLEditWLData& Document) override;
  bool NeedsFullFormatAfter(TWLEditWLData& Document) override;
  void Undo(TWLEditWLData& Document) override;
};

class TWLUndoExtraStrProperty : public TWLUndoItemNoInfo {
public:
  TWLExtraItemStrProperty Prop = wleispUnknown;
  std::string OldValue;
  bool NeedsFormat() const override { return false; }
  void Undo(TWLEditWLData& Document) override;
};

// Base of records that change properties of an item (or of a part of it, SubObject) in place.
// Undoing one first makes the opposite record of the same class (NewOpposite), lets
// SetOppositeProps copy the class's own fields into it, and then performs the stored action.
class TWLUndoModifyItemProps : public TWLUndoItemNoInfo {
public:
  bool AffectsWidth = false;
  bool AffectsSize = false;
  void* SubObject = nullptr;  // the item itself or a part of it (not owned)
  int RememberedWidth = 0;

  bool NeedsFormat() const override { return AffectsSize; }
  bool NeedsFullFormatBefore(TWLEditWLData& Document) override;
  bool NeedsFullFormatAfter(TWLEditWLData& Document) override;
  void Undo(TWLEditWLData& Document) override;

  virtual std::unique_ptr<TWLUndoModifyItemProps> NewOpposite() const;
  virtual void SetOppositeProps(TWLUndoModifyItemProps& Opposite) const;
  // Performs the reversal on the document; the opposite record is filled in here too.
  virtual void ApplyUndo(TWLEditWLData& /*Document*/, TWLUndoModifyItemProps& /*Opposite*/) {}
};

class TWLUndoModifyItemTerminator : public TWLUndoModifyItemProps {
public:
  bool Opening = false;
  bool IsTerminator(bool& IsOpening) const override {
    IsOpening = Opening;
    return true;
  }
  bool NeedsFormat() const override { return false; }
  std::unique_ptr<TWLUndoModifyItemProps> NewOpposite() const override;
  void SetOppositeProps(TWLUndoModifyItemProps& Opposite) const override;
};

// Published integer properties by name. An item (or sub-object) answers them through this
// interface; a later kind (tables) implements it.
class IWLIntPropertyHolder {
public:
  virtual ~IWLIntPropertyHolder() = default;
  virtual bool GetIntProperty(const std::string& Name, int& Value) const = 0;
  virtual void SetIntProperty(const std::string& Name, int Value) = 0;
  virtual void BeginPropertyChange() {}
  virtual void EndPropertyChange() {}
};

class TWLUndoModifyItemIntProperty : public TWLUndoModifyItemProps {
public:
  std::string PropertyName;
  int OldValue = 0;
  IWLIntPropertyHolder* Holder = nullptr;
  std::unique_ptr<TWLUndoModifyItemProps> NewOpposite() const override;
  void SetOppositeProps(TWLUndoModifyItemProps& Opposite) const override;
  void ApplyUndo(TWLEditWLData& Document, TWLUndoModifyItemProps& Opposite) override;
};

class TWLUndoModifyItemIntProperties : public TWLUndoModifyItemProps {
public:
  std::vector<std::pair<std::string, int>> OldValues;
  IWLIntPropertyHolder* Holder = nullptr;
  std::unique_ptr<TWLUndoModifyItemProps> NewOpposite() const override;
  void SetOppositeProps(TWLUndoModifyItemProps& Opposite) const override;
  void ApplyUndo(TWLEditWLData& Document, TWLUndoModifyItemProps& Opposite) override;
};

// Holds a whole inner undo list (a cell's); undoing runs the inner list's last group.
class TWLCompositeUndo : public TWLUndoInfo {
public:
  int ItemNo = -1;
  std::unique_ptr<TWLUndoList> InnerList;
  // The inner document the inner list works on (not owned; set by the table that made it).
  TWLEditWLData* InnerDocument = nullptr;
  ~TWLCompositeUndo() override;
  bool NeedsFormat() const override { return false; }
  bool IsUsedUp() const override;
  void Undo(TWLEditWLData& Document) override;
  void GetAffectedRange(int& First, int& Last) const override {
    First = ItemNo;
    Last = ItemNo;
  }
};

// ---------------------------------------------------------------- groups

class TWLUndoInfos {
public:
  TWLUndoInfos() = default;
  TWLUndoInfos(const TWLUndoInfos&) = delete;
  TWLUndoInfos& operator=(const TWLUndoInfos&) = delete;

  TWLUndoKind UndoKind = ukNone;
  int CaretItemNo = 0;
  int CaretOffset = 0;
  std::vector<std::unique_ptr<TWLUndoInfo>> Records;

  int Count() const { return static_cast<int>(Records.size()); }
  // A group of a single typing record.
  bool IsTypingGroup() const { return Records.size() == 1 && Records[0]->IsTyping(); }
  bool IsUsedUp() const { return Records.empty() || (Records.size() == 1 && Records[0]->IsUsedUp()); }
};

// ---------------------------------------------------------------- the list

class TWLUndoList {
public:
  explicit TWLUndoList(TWLEditWLData& Owner);
  ~TWLUndoList();
  TWLUndoList(const TWLUndoList&) = delete;
  TWLUndoList& operator=(const TWLUndoList&) = delete;

  TWLEditWLData& GetOwner() const { return FOwner; }
  // The redo list of its document (records go there while undoing).
  bool IsRedoList() const;

  int GetUndoLimit() const { return FUndoLimit; }
  // Lowering the limit drops the oldest groups at once; 0 empties the list.
  void SetUndoLimit(int Value);
  int GroupModeCount = 0;

  int Count() const { return static_cast<int>(FGroups.size()); }
  TWLUndoInfos* Last() const { return FGroups.empty() ? nullptr : FGroups.back().get(); }
  TWLUndoInfos& operator[](int Index) const { return *FGroups[static_cast<size_t>(Index)]; }
  TWLUndoKind CurrentKind() const { return FGroups.empty() ? ukNone : FGroups.back()->UndoKind; }

  // False (nothing done) when the limit is 0. Sets the owner's undo target.
  bool BeginGroup(TWLUndoKind Kind, int CaretItemIndex, int CaretItemOffset);
  // Raises "Can't modify empty undo list" and "Incorrect adding into undo list".
  void AddRecord(std::unique_ptr<TWLUndoInfo> Record);
  void EndGroup();
  void RecordTypedChar(int ItemNo, int Position, bool Unicode);
  void RecordErasedChar(std::string Text, int ItemNo, int Position);
  // Run the last group on the owner (raises "Undo buffer is empty").
  void Undo();
  void Redo() { Undo(); }
  void Clear();
  // Drops the last group (a refused edit's empty group; the mend after a failed group).
  void DropLast();
  // Moves the groups out, or in at the end (a table hands the steps made in its cells
  // between hidden editors and its own records).
  std::vector<std::unique_ptr<TWLUndoInfos>> TakeGroups() { return std::move(FGroups); }
  void PutGroups(std::vector<std::unique_ptr<TWLUndoInfos>> Groups) {
    for (auto& g : Groups) FGroups.push_back(std::move(g));
  }
  // The document items kept in records were renumbered (style sheet); nothing to do for items.

private:
  void RunGroup(TWLUndoInfos& Group);
  // Drops an empty last group; then the first record of the last group (null when none), the
  // typing record a typed or erased character may extend.
  TWLUndoInfo* LastGroupFirstRecord();
  // A typing group of its own, whatever group mode is on; false when there is no group.
  bool BeginTypingGroup(int ItemNo, int Position);
  TWLEditWLData& FOwner;
  int FUndoLimit = -1;
  std::vector<std::unique_ptr<TWLUndoInfos>> FGroups;
};

// Frees an item taken out of a document as the document would: destroying hook, decorations,
// tag and checkpoint.
void FreeUndoItem(TCustomWLData* Document, std::unique_ptr<TCustomWLItemInfo> Item, std::string& Text);
