// List styles as data: TWLMarkerFont, TWLListLevel, TWLListLevelCollection, TWLListInfo, TWLListInfos.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/WLStyleInfo.h"
#include "platform/WLGraphic.h"

class TWLImageList;

enum TWLListType : uint8_t {
  wllstBullet,            // the format string drawn in the marker font
  wllstPicture,
  wllstImageList,
  wllstDecimal,
  wllstLowerAlpha,
  wllstUpperAlpha,
  wllstLowerRoman,
  wllstUpperRoman,
  wllstImageListCounter,  // the image whose index is the counter
  wllstUnicodeBullet,     // FormatStringW drawn in the marker font
};

enum TWLMarkerAlignment : uint8_t { wlmaLeft, wlmaRight, wlmaCenter };

using TWLListLevelOptions = uint8_t;
constexpr TWLListLevelOptions wlloContinuous = 1 << 0;
constexpr TWLListLevelOptions wlloLevelReset = 1 << 1;
constexpr TWLListLevelOptions wlloLegalStyleNumbering = 1 << 2;

// True for the types that count (decimal, letters, roman, image-list counter).
inline bool WLListTypeHasCounter(TWLListType t) { return t >= wllstDecimal && t <= wllstImageListCounter; }

// Font of text markers; default "Arial", 8 points, clWindowText, default charset, no style.
struct TWLMarkerFont {
  std::string Name = "Arial";
  int Size = 8;
  TColor Color = clWindowText;
  uint8_t Charset = kWLDefaultCharset;
  TFontStyles Style = 0;

  // The toolkit's Height at screen resolution (negative: character height in pixels).
  int GetHeight() const;
  void SetHeight(int Height);
  // 8 points, clWindowText, default charset, no style, named "Arial" (any case).
  bool IsDefault() const;
  // Name compared case-insensitively.
  bool IsEqual(const TWLMarkerFont& Other) const;
};

class TWLListLevel {
public:
  TWLListLevel() = default;
  TWLListLevel(const TWLListLevel& Source) { Assign(Source); }
  TWLListLevel& operator=(const TWLListLevel& Source) {
    if (this != &Source) Assign(Source);
    return *this;
  }

  TWLListType ListType = wllstBullet;
  int StartFrom = 1;
  std::weak_ptr<TWLImageList> ImageList;
  int ImageIndex = 0;
  std::string FormatString = "\xB7";
  std::u16string FormatStringW;
  int LeftIndent = 0;
  int FirstIndent = 10;
  int MarkerIndent = 0;
  TWLMarkerAlignment MarkerAlignment = wlmaLeft;
  std::unique_ptr<TWLGraphic> Picture;
  TWLMarkerFont Font;
  TWLListLevelOptions Options = wlloContinuous | wlloLevelReset;

  // Copies everything; the picture is deep-copied.
  void Assign(const TWLListLevel& Source);
  bool HasCounter() const { return WLListTypeHasCounter(ListType); }
  bool IsEqual(const TWLListLevel& Other) const;
  int SimilarityScore(const TWLListLevel& Other) const;
};

class TWLListLevelCollection {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TWLListLevel& Items(int Index) { return FItems.at(static_cast<size_t>(Index)); }
  const TWLListLevel& Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  TWLListLevel& operator[](int Index) { return Items(Index); }
  const TWLListLevel& operator[](int Index) const { return Items(Index); }
  TWLListLevel& Add() { return FItems.emplace_back(); }
  TWLListLevel& Add(const TWLListLevel& Level) { return FItems.emplace_back(Level); }
  void Delete(int Index) {
    if (Index >= 0 && Index < Count()) FItems.erase(FItems.begin() + Index);
  }
  void Clear() { FItems.clear(); }

private:
  std::vector<TWLListLevel> FItems;
};

class TWLListInfo : public TCustomWLInfo {
public:
  TWLListInfo() { StyleName = "List Style"; }

  TWLListLevelCollection Levels;
  bool OneLevelPreview = false;

  // The list's id: drawn at random in 1..0x7FFFFFFF the first time it is asked for.
  int32_t GetListID() const;
  void SetListID(int32_t Id) { FListID = Id; }
  // True when any level has a counter.
  bool HasNumbering() const;

  std::unique_ptr<TCustomWLInfo> NewInstance() const override;
  void Assign(const TCustomWLInfo& Source) override;
  // IgnoreReferences also ignores the list ids (as merging does).
  bool SameCoreProperties(const TCustomWLInfo& Other, bool IgnoreReferences) const override;
  bool SameCorePropertiesMapped(const TCustomWLInfo& Existing, const std::vector<int>& Map) const override;
  // Lists have no property masks: the ignore set is not used.
  bool IsEqual(const TCustomWLInfo& Other, uint64_t IgnoreSet) const override;
  int64_t SimilarityScore(const TCustomWLInfo& Other) const override;

private:
  mutable int32_t FListID = 0;
};

class TWLListInfos : public TCustomWLInfos {
public:
  using TCustomWLInfos::TCustomWLInfos;

  TWLListInfo& Items(int Index) { return static_cast<TWLListInfo&>(GetItem(Index)); }
  const TWLListInfo& Items(int Index) const { return static_cast<const TWLListInfo&>(GetItem(Index)); }
  TWLListInfo& operator[](int Index) { return Items(Index); }
  const TWLListInfo& operator[](int Index) const { return Items(Index); }
  TWLListInfo& Add() { return static_cast<TWLListInfo&>(AddEntry()); }
  TWLListInfo& Invalid() const { return static_cast<TWLListInfo&>(InvalidEntry()); }

  // Index of an equal list (ids compared): BaseStyle first, then ascending; -1 when none.
  int FindEqualStyle(int BaseStyle, const TWLListInfo& Style) const;

  std::unique_ptr<TCustomWLInfo> CreateEntry() const override;
  bool AcceptsEntry(const TCustomWLInfo& Entry) const override;
};
