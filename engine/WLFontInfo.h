// Text styles: TCustomWLFontInfo, TFontInfo (the class of TextStyles) and the table TFontInfos.
#pragma once

#include <string>

#include "engine/WLStyleInfo.h"

class TCustomWLFontInfo : public TCustomWLInfo {
public:
  TCustomWLFontInfo() { StyleName = "Font Style"; }

  TWLBiDiMode BiDiMode = wlbdUnspecified;
  bool Jump = false;
  TCursor JumpCursor = crWLJump;
  std::string FontName = "Arial";
  int Size = 10;
  TColor Color = clWindowText;
  TColor BackColor = clNone;
  TColor HoverColor = clNone;
  TColor HoverBackColor = clNone;
  TFontStyles Style = 0;
  TWLFontStyles StyleEx = 0;
  int VShift = 0;
  uint8_t Charset = kWLDefaultCharset;
  TWLProtectOptions Protection = 0;
  TWLTextOptions Options = 0;
  int CharScale = 100;
  int CharSpacing = 0;

  std::unique_ptr<TCustomWLInfo> NewInstance() const override;
  void Assign(const TCustomWLInfo& Source) override;
  // Name, size (points at the font's resolution), colour, style and charset from / to a
  // surface font.
  void AssignFont(const TWLFont& Font);
  void AssignToFont(TWLFont& Font) const;

  // Copies the properties whose bits are in Mask (text properties this class has).
  virtual void CopyMaskedProperties(const TCustomWLFontInfo& Source, TWLFontInfoProperties Mask);

  bool SameCoreProperties(const TCustomWLInfo& Other, bool IgnoreReferences) const override;
  bool IsEqual(const TCustomWLInfo& Other, uint64_t IgnoreSet) const override;
  // This entry is the candidate of the table, Other the style being placed.
  int64_t SimilarityScore(const TCustomWLInfo& Other) const override;
  void MarkAsInvalid() override;
};

class TFontInfo : public TCustomWLFontInfo {
public:
  bool Unicode = false;
  int NextStyleNo = -1;
  TWLFontInfoProperties ModifiedProperties = 0;

  std::unique_ptr<TCustomWLInfo> NewInstance() const override;
  void Assign(const TCustomWLInfo& Source) override;
  void CopyMaskedProperties(const TCustomWLFontInfo& Source, TWLFontInfoProperties Mask) override;
  bool SameCoreProperties(const TCustomWLInfo& Other, bool IgnoreReferences) const override;
  bool SameCorePropertiesMapped(const TCustomWLInfo& Existing, const std::vector<int>& Map) const override;
  bool IsEqual(const TCustomWLInfo& Other, uint64_t IgnoreSet) const override;
  void UpdateStyleReferences(const std::vector<int>& Map, const std::vector<int>* TextMap) override;
};

class TFontInfos : public TCustomWLInfos {
public:
  using TCustomWLInfos::TCustomWLInfos;

  // When not 0 and the caller asks for it, font heights are computed for this resolution.
  int PixelsPerInch = 0;

  TFontInfo& Items(int Index) { return static_cast<TFontInfo&>(GetItem(Index)); }
  const TFontInfo& Items(int Index) const { return static_cast<const TFontInfo&>(GetItem(Index)); }
  TFontInfo& operator[](int Index) { return Items(Index); }
  const TFontInfo& operator[](int Index) const { return Items(Index); }
  TFontInfo& Add() { return static_cast<TFontInfo&>(AddEntry()); }
  TFontInfo& Invalid() const { return static_cast<TFontInfo&>(InvalidEntry()); }

  // Index of an entry equal to Style on the properties in Mask: BaseStyle first, then the
  // others in ascending order; -1 when none.
  int FindEqualStyle(int BaseStyle, const TFontInfo& Style, TWLFontInfoProperties Mask) const;
  // BaseStyle when it has Charset and is not Unicode; else the first other entry with Charset,
  // not Unicode, equal to BaseStyle apart from charset and Unicode; else -1.
  int FindStyleForCharset(int BaseStyle, uint8_t Charset) const;

  std::unique_ptr<TCustomWLInfo> CreateEntry() const override;
  bool AcceptsEntry(const TCustomWLInfo& Entry) const override;
};
