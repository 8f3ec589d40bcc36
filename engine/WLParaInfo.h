// Paragraph styles: borders, backgrounds, tab stops, TCustomWLParaInfo, TParaInfo, TParaInfos.
#pragma once

#include <string>
#include <vector>

#include "engine/WLStyleInfo.h"

// Four integers, one per side (border and background offsets).
struct TWLRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TWLRect&) const = default;
};

// Four Booleans, one per side (visible border sides).
struct TWLBooleanRect {
  bool Left = true;
  bool Top = true;
  bool Right = true;
  bool Bottom = true;
  bool operator==(const TWLBooleanRect&) const = default;
};

struct TWLBorder {
  int Width = 1;
  int InternalWidth = 1;
  TColor Color = clWindowText;
  TWLBorderStyle Style = wlbNone;
  TWLBooleanRect VisibleBorders;
  TWLRect BorderOffsets;

  // Width of all lines with the gaps between them (0 for no border).
  int TotalBorderWidth() const;
  bool IsEqual(const TWLBorder& Other) const;
  bool operator==(const TWLBorder& Other) const { return IsEqual(Other); }
};

struct TWLBackgroundRect {
  TColor Color = clNone;
  TWLRect BorderOffsets;
  bool operator==(const TWLBackgroundRect&) const = default;
};

struct TWLTabInfo {
  TWLTabAlign Align = wltaLeft;
  int Position = 0;
  std::string Leader;
  bool operator==(const TWLTabInfo&) const = default;
};

// Tab stops kept in ascending Position; every change of a position re-sorts at once.
class TWLTabInfos {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  const TWLTabInfo& Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  const TWLTabInfo& operator[](int Index) const { return Items(Index); }
  const std::vector<TWLTabInfo>& All() const { return FItems; }

  // Inserts in position order (after tabs of the same position); returns the new index.
  int Add(const TWLTabInfo& Tab);
  int Add(int Position, TWLTabAlign Align = wltaLeft, const std::string& Leader = {});
  void Delete(int Index);
  void Clear() { FItems.clear(); }
  // Moves a tab to a new position and re-sorts; returns its new index.
  int SetPosition(int Index, int Position);
  void SetAlign(int Index, TWLTabAlign Align);
  void SetLeader(int Index, const std::string& Leader);

  // Binary search: index of the tab at exactly Position, or -1.
  int Find(int Position) const;
  // Deletes the tabs whose positions are in Positions.
  void DeleteList(const std::vector<int>& Positions);
  // Keeps only the tabs that also exist (same position, alignment and leader) in Other.
  void IntersectWith(const TWLTabInfos& Other);
  // Adds the tabs of Other, overwriting tabs at the same position.
  void AddFrom(const TWLTabInfos& Other);

  // Same count and pairwise same position, alignment and leader.
  bool IsEqual(const TWLTabInfos& Other) const { return FItems == Other.FItems; }
  bool operator==(const TWLTabInfos& Other) const { return IsEqual(Other); }

private:
  std::vector<TWLTabInfo> FItems;
};

class TCustomWLParaInfo : public TCustomWLInfo {
public:
  TCustomWLParaInfo() { StyleName = "Paragraph Style"; }

  int FirstIndent = 0;
  int LeftIndent = 0;
  int RightIndent = 0;
  int SpaceBefore = 0;
  int SpaceAfter = 0;
  int LineSpacing = 100;
  TWLLineSpacingType LineSpacingType = wllsPercent;
  TWLAlignment Alignment = wlaLeft;
  TWLBorder Border;
  TWLBackgroundRect Background;
  TWLParaOptions Options = 0;
  TWLBiDiMode BiDiMode = wlbdUnspecified;
  TWLTabInfos Tabs;

  // Percent spacing other than 100, or a positive space between lines.
  bool HasNonSingleLineSpacing() const;

  std::unique_ptr<TCustomWLInfo> NewInstance() const override;
  void Assign(const TCustomWLInfo& Source) override;
  // Copies the properties whose bits are in Mask (border and background sides one by one).
  virtual void CopyMaskedProperties(const TCustomWLParaInfo& Source, TWLParaInfoProperties Mask);

  bool SameCoreProperties(const TCustomWLInfo& Other, bool IgnoreReferences) const override;
  bool IsEqual(const TCustomWLInfo& Other, uint64_t IgnoreSet) const override;
  // This entry is the style being placed, Other the candidate of the table.
  int64_t SimilarityScore(const TCustomWLInfo& Other) const override;
  void MarkAsInvalid() override;
};

class TParaInfo : public TCustomWLParaInfo {
public:
  int NextParaNo = -1;
  int DefStyleNo = -1;
  TWLParaInfoProperties1 ModifiedProperties1 = 0;
  TWLParaInfoProperties2 ModifiedProperties2 = 0;

  TWLParaInfoProperties GetModifiedProperties() const { return WLParaProps(ModifiedProperties1, ModifiedProperties2); }
  void SetModifiedProperties(TWLParaInfoProperties v) {
    ModifiedProperties1 = static_cast<uint32_t>(v);
    ModifiedProperties2 = static_cast<uint32_t>(v >> 32);
  }

  std::unique_ptr<TCustomWLInfo> NewInstance() const override;
  void Assign(const TCustomWLInfo& Source) override;
  void CopyMaskedProperties(const TCustomWLParaInfo& Source, TWLParaInfoProperties Mask) override;
  bool SameCoreProperties(const TCustomWLInfo& Other, bool IgnoreReferences) const override;
  bool SameCorePropertiesMapped(const TCustomWLInfo& Existing, const std::vector<int>& Map) const override;
  bool IsEqual(const TCustomWLInfo& Other, uint64_t IgnoreSet) const override;
  void UpdateStyleReferences(const std::vector<int>& Map, const std::vector<int>* TextMap) override;
};

class TParaInfos : public TCustomWLInfos {
public:
  using TCustomWLInfos::TCustomWLInfos;

  TParaInfo& Items(int Index) { return static_cast<TParaInfo&>(GetItem(Index)); }
  const TParaInfo& Items(int Index) const { return static_cast<const TParaInfo&>(GetItem(Index)); }
  TParaInfo& operator[](int Index) { return Items(Index); }
  const TParaInfo& operator[](int Index) const { return Items(Index); }
  TParaInfo& Add() { return static_cast<TParaInfo&>(AddEntry()); }
  TParaInfo& Invalid() const { return static_cast<TParaInfo&>(InvalidEntry()); }

  // Index of an entry equal to Style on the properties in Mask: BaseStyle first, then the
  // others in ascending order; -1 when none.
  int FindEqualStyle(int BaseStyle, const TParaInfo& Style, TWLParaInfoProperties Mask) const;

  std::unique_ptr<TCustomWLInfo> CreateEntry() const override;
  bool AcceptsEntry(const TCustomWLInfo& Entry) const override;
};
