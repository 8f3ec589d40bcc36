// Style templates: template parts (TWLSTFontInfo, TWLSTParaInfo, TWLSTListInfo),
// TWLStyleTemplate and TWLStyleTemplateCollection.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/WLFontInfo.h"
#include "engine/WLListStyle.h"
#include "engine/WLParaInfo.h"

// The parts of a template hold only formatting: the bookkeeping setters raise
// EWordloomError "This property is not valid here".
class TWLSTFontInfo : public TCustomWLFontInfo {
public:
  void SetBaseStyleNo(int v) override;
  void SetStyleName(const std::string& v) override;
  void SetStandard(bool v) override;
  void SetStyleTemplateId(TWLStyleTemplateId v) override;
  std::unique_ptr<TCustomWLInfo> NewInstance() const override;
};

class TWLSTParaInfo : public TCustomWLParaInfo {
public:
  void SetBaseStyleNo(int v) override;
  void SetStyleName(const std::string& v) override;
  void SetStandard(bool v) override;
  void SetStyleTemplateId(TWLStyleTemplateId v) override;
  std::unique_ptr<TCustomWLInfo> NewInstance() const override;
};

class TWLSTListInfo : public TWLListInfo {
public:
  void SetBaseStyleNo(int v) override;
  void SetStyleName(const std::string& v) override;
  void SetStandard(bool v) override;
  void SetStyleTemplateId(TWLStyleTemplateId v) override;
  std::unique_ptr<TCustomWLInfo> NewInstance() const override;
};

class TWLStyleTemplateCollection;

class TWLStyleTemplate {
public:
  explicit TWLStyleTemplate(TWLStyleTemplateCollection* Collection = nullptr);
  TWLStyleTemplate(const TWLStyleTemplate&) = delete;
  TWLStyleTemplate& operator=(const TWLStyleTemplate&) = delete;

  TWLStyleTemplateCollection* GetCollection() const { return FCollection; }

  const std::string& GetName() const { return FName; }
  // The collection remembers the template named "Normal".
  void SetName(const std::string& Name);

  // Drawn on first request: a random id in 1..0x7FFFFFFF unused by the other templates.
  TWLStyleTemplateId GetId() const;
  void SetId(TWLStyleTemplateId Id) { FId = Id; }
  // True once an id has been drawn or set.
  bool HasId() const { return FId > 0; }

  TWLStyleTemplateId GetParentId() const { return FParentId; }
  // A parent that would make this template its own ancestor restores -1 and raises
  // EWordloomError "Circular references are not allowed".
  void SetParentId(TWLStyleTemplateId ParentId);
  // The parent in the collection, or nullptr (none, or not found).
  TWLStyleTemplate* GetParent() const;

  TWLSTFontInfo TextStyle;
  TWLSTParaInfo ParaStyle;
  TWLSTListInfo ListStyle;
  // The properties this template defines.
  TWLFontInfoProperties ValidTextProperties = 0;
  TWLParaInfoProperties1 ValidParaProperties1 = 0;
  TWLParaInfoProperties2 ValidParaProperties2 = 0;
  TWLParaInfoProperties GetValidParaProperties() const { return WLParaProps(ValidParaProperties1, ValidParaProperties2); }

  // Copies name, parent, parts and masks (not the id).
  void Assign(const TWLStyleTemplate& Source);

  // Copies into Style the valid text properties of the ancestors (farthest first), then of this
  // template, sets StyleTemplateId and clears ModifiedProperties. ParaTemplate, when given, is the
  // template of the paragraph the text is in: its text part applies first, under this template.
  void ApplyToTextStyle(TFontInfo& Style, const TWLStyleTemplate* ParaTemplate) const;
  // Copies the valid paragraph properties of the ancestors and of this template.
  void ApplyToParaStyle(TParaInfo& Style) const;

private:
  TWLStyleTemplateCollection* FCollection;
  std::string FName;
  mutable TWLStyleTemplateId FId = 0;
  TWLStyleTemplateId FParentId = -1;
};

class TWLStyleTemplateCollection {
public:
  TWLStyleTemplateCollection() = default;
  TWLStyleTemplateCollection(const TWLStyleTemplateCollection&) = delete;
  TWLStyleTemplateCollection& operator=(const TWLStyleTemplateCollection&) = delete;

  // Pattern of new template names; "%d" takes a counter increased until the name is unused.
  std::string DefStyleName = "Style %d";

  int Count() const { return static_cast<int>(FItems.size()); }
  TWLStyleTemplate& Items(int Index) { return *FItems.at(static_cast<size_t>(Index)); }
  const TWLStyleTemplate& Items(int Index) const { return *FItems.at(static_cast<size_t>(Index)); }
  // Appends a template with a fresh unused name.
  TWLStyleTemplate& Add();
  void Delete(int Index);
  void Clear();
  void Assign(const TWLStyleTemplateCollection& Source);  // ids are copied too

  TWLStyleTemplate* FindById(TWLStyleTemplateId Id) const;
  int IndexOfId(TWLStyleTemplateId Id) const;
  TWLStyleTemplate* FindByName(const std::string& Name) const;
  // The template named "Normal", or nullptr.
  TWLStyleTemplate* GetNormalStyleTemplate() const { return FNormal; }
  // Re-links parents after loading: parents that are not in the collection become -1.
  void UpdateParentReferences();

  // True when no template but Except has this id.
  bool IsIdUnused(TWLStyleTemplateId Id, const TWLStyleTemplate* Except) const;
  // Called by templates when their name changes.
  void NameChanged(TWLStyleTemplate& Template);

private:
  std::vector<std::unique_ptr<TWLStyleTemplate>> FItems;
  TWLStyleTemplate* FNormal = nullptr;
};
