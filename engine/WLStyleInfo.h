// TCustomWLInfo, the base of every style-table entry, and TCustomWLInfos, the table itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/WLStyleTypes.h"

class TWLStyle;

class TCustomWLInfo {
public:
  TCustomWLInfo() = default;
  virtual ~TCustomWLInfo() = default;
  TCustomWLInfo(const TCustomWLInfo&) = delete;
  TCustomWLInfo& operator=(const TCustomWLInfo&) = delete;

  int BaseStyleNo = -1;
  std::string StyleName;
  bool Standard = true;
  TWLStyleTemplateId StyleTemplateId = -1;

  // Setters of the bookkeeping fields; style-template parts refuse them with EWordloomError
  // "This property is not valid here". Readers that set properties by name go through these.
  virtual void SetBaseStyleNo(int v) { BaseStyleNo = v; }
  virtual void SetStyleName(const std::string& v) { StyleName = v; }
  virtual void SetStandard(bool v) { Standard = v; }
  virtual void SetStyleTemplateId(TWLStyleTemplateId v) { StyleTemplateId = v; }

  // A new entry of the same class with class defaults.
  virtual std::unique_ptr<TCustomWLInfo> NewInstance() const = 0;
  // A new entry of the same class with all properties copied.
  std::unique_ptr<TCustomWLInfo> Clone() const;
  // Copies all properties; a source of another family copies only the common fields.
  virtual void Assign(const TCustomWLInfo& Source);

  // Equality rules (see the subclasses): core properties, optionally without the references
  // to other entries of the table.
  virtual bool SameCoreProperties(const TCustomWLInfo& Other, bool IgnoreReferences) const = 0;
  // Used while a loaded table is merged: Map gives the sheet index of each loaded entry already
  // placed (-1 or missing: not yet placed). Called on the loaded entry; Existing is in the sheet.
  virtual bool SameCorePropertiesMapped(const TCustomWLInfo& Existing, const std::vector<int>& Map) const;
  // Compares every property whose bit is not in IgnoreSet (text: TWLFontInfoProperties,
  // paragraph: TWLParaInfoProperties).
  virtual bool IsEqual(const TCustomWLInfo& Other, uint64_t IgnoreSet) const = 0;
  // Closeness of two entries; higher is closer. Never overflows.
  virtual int64_t SimilarityScore(const TCustomWLInfo& Other) const = 0;

  // Translates the references of an entry appended to a table: each reference that is 0 or more
  // goes through Map (BaseStyleNo, NextStyleNo/NextParaNo) or TextMap (DefStyleNo, when given).
  // A reference outside the map, or mapped to nothing, becomes -1.
  virtual void UpdateStyleReferences(const std::vector<int>& Map, const std::vector<int>* TextMap);

  // Marks the entry as the visible "invalid" entry of its table.
  virtual void MarkAsInvalid() {}
};

// Merging modes of MergeStyleTables.
enum TWLStyleMergeMode : uint8_t {
  wlsmmMerge,   // reuse equal entries, append the others
  wlsmmMap,     // map every loaded entry to the closest existing one; nothing is appended
  wlsmmAppend,  // append every loaded entry
};

// An ordered table of entries of one class. Reading outside 0..Count-1 yields InvalidEntry().
class TCustomWLInfos {
public:
  explicit TCustomWLInfos(TWLStyle* Owner = nullptr) : FOwner(Owner) {}
  virtual ~TCustomWLInfos();
  TCustomWLInfos(const TCustomWLInfos&) = delete;
  TCustomWLInfos& operator=(const TCustomWLInfos&) = delete;

  TWLStyle* GetOwner() const { return FOwner; }
  void SetOwner(TWLStyle* Owner) { FOwner = Owner; }

  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsValidIndex(int Index) const { return Index >= 0 && Index < Count(); }
  TCustomWLInfo& GetItem(int Index);
  const TCustomWLInfo& GetItem(int Index) const;
  // Appends an entry of the table's class with class defaults.
  TCustomWLInfo& AddEntry();
  // Appends an entry (which must be of the table's class, else EWordloomError).
  TCustomWLInfo& AddEntry(std::unique_ptr<TCustomWLInfo> Entry);
  void Clear();
  void Delete(int Index);
  // Deep copy of another table of the same class.
  void Assign(const TCustomWLInfos& Source);
  // Takes over the entries of another table of the same class, leaving it empty.
  void TakeFrom(TCustomWLInfos& Source);

  // The visible error entry: a copy of entry 0 (or class defaults) marked by MarkAsInvalid.
  // Created on first use; never part of the table.
  TCustomWLInfo& InvalidEntry() const;

  // Replaces Names with one StyleName per entry, in order.
  void GetNames(std::vector<std::string>& Names) const;
  // Index of the first entry whose StyleName is exactly Name, or -1.
  int FindStyleByName(const std::string& Name) const;

  // An entry of the table's class with class defaults (not added).
  virtual std::unique_ptr<TCustomWLInfo> CreateEntry() const = 0;
  // True when Entry is of the class this table holds.
  virtual bool AcceptsEntry(const TCustomWLInfo& Entry) const = 0;

  // Translates the references of entries FirstIndex..Count-1 (see TCustomWLInfo) and marks
  // them Standard False.
  void UpdateStyleReferences(int FirstIndex, const std::vector<int>& Map, const std::vector<int>* TextMap);

protected:
  std::vector<std::unique_ptr<TCustomWLInfo>> FItems;

private:
  TWLStyle* FOwner;
  mutable std::unique_ptr<TCustomWLInfo> FInvalidItem;
};
