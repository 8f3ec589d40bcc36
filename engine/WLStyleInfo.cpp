/*
 * Owns ordered tables of style entries that refer to one another by index, and copies, moves and
 * renumbers them. Subclasses supply CreateEntry and AcceptsEntry, which keep a table to one class.
 * Entries sit behind unique_ptr, so a reference to one survives later appends. Entries brought in
 * from another table need UpdateStyleReferences before their indexes mean anything here.
 */
#include "engine/WLStyleInfo.h"

namespace {
// With Map {4, -1}, reference 0 becomes 4, while 1 and 2 become -1; a negative reference passes
// through unchanged.
int Translate(const std::vector<int>& Map, int Ref) {
  if (Ref < 0) return Ref;
  if (static_cast<size_t>(Ref) >= Map.size()) return -1;
  int v = Map[static_cast<size_t>(Ref)];
  return v < 0 ? -1 : v;
}
}  // namespace

// ---------------------------------------------------------------- TCustomWLInfo

std::unique_ptr<TCustomWLInfo> TCustomWLInfo::Clone() const {
  auto copy = NewInstance();
  copy->Assign(*this);
  return copy;
}

void TCustomWLInfo::Assign(const TCustomWLInfo& Source) {
  if (&Source == this) return;
  BaseStyleNo = Source.BaseStyleNo;
  StyleName = Source.StyleName;
  Standard = Source.Standard;
  StyleTemplateId = Source.StyleTemplateId;
}

// The base ignores references altogether; a subclass that can compare them through the map
// overrides this.
bool TCustomWLInfo::SameCorePropertiesMapped(const TCustomWLInfo& Existing, const std::vector<int>& /*Map*/) const {
  return SameCoreProperties(Existing, true);
}

void TCustomWLInfo::UpdateStyleReferences(const std::vector<int>& Map, const std::vector<int>* /*TextMap*/) {
  BaseStyleNo = Translate(Map, BaseStyleNo);
}

// Shared with the subclasses' overrides.
int WLTranslateStyleReference(const std::vector<int>& Map, int Ref) { return Translate(Map, Ref); }

// ---------------------------------------------------------------- TCustomWLInfos

TCustomWLInfos::~TCustomWLInfos() = default;

TCustomWLInfo& TCustomWLInfos::GetItem(int Index) {
  if (!IsValidIndex(Index)) return InvalidEntry();
  return *FItems[static_cast<size_t>(Index)];
}

const TCustomWLInfo& TCustomWLInfos::GetItem(int Index) const {
  if (!IsValidIndex(Index)) return InvalidEntry();
  return *FItems[static_cast<size_t>(Index)];
}

TCustomWLInfo& TCustomWLInfos::AddEntry() { return AddEntry(CreateEntry()); }

TCustomWLInfo& TCustomWLInfos::AddEntry(std::unique_ptr<TCustomWLInfo> Entry) {
  // The null test must come first, as AcceptsEntry takes a reference. A refusal leaves the table
  // unchanged.
  if (!Entry || !AcceptsEntry(*Entry)) throw EWordloomError("Invalid style entry class for this table");
  FItems.push_back(std::move(Entry));
  return *FItems.back();
}

void TCustomWLInfos::Clear() {
  FItems.clear();
  FInvalidItem.reset();
}

// Later entries move down one place, and references held by other entries are not renumbered here.
void TCustomWLInfos::Delete(int Index) {
  if (!IsValidIndex(Index)) return;
  FItems.erase(FItems.begin() + Index);
}

void TCustomWLInfos::Assign(const TCustomWLInfos& Source) {
  if (&Source == this) return;
  // Built aside so that an exception during copying leaves the current entries in place.
  std::vector<std::unique_ptr<TCustomWLInfo>> copy;
  copy.reserve(Source.FItems.size());
  for (const auto& e : Source.FItems) {
    auto c = CreateEntry();
    c->Assign(*e);
    copy.push_back(std::move(c));
  }
  FItems = std::move(copy);
  FInvalidItem.reset();
}

void TCustomWLInfos::TakeFrom(TCustomWLInfos& Source) {
  if (&Source == this) return;
  // Every entry is checked before any moves, so a refusal leaves both tables whole.
  for (const auto& e : Source.FItems)
    if (!AcceptsEntry(*e)) throw EWordloomError("Invalid style entry class for this table");
  FItems = std::move(Source.FItems);
  Source.FItems.clear();
  Source.FInvalidItem.reset();
  FInvalidItem.reset();
}

TCustomWLInfo& TCustomWLInfos::InvalidEntry() const {
  if (!FInvalidItem) {
    FInvalidItem = CreateEntry();
    if (!FItems.empty()) FInvalidItem->Assign(*FItems.front());
    // Marking follows Assign, which could otherwise overwrite the marks. The placeholder is then
    // kept until Clear, Assign or TakeFrom drops it, so later edits to entry 0 do not show in it.
    FInvalidItem->MarkAsInvalid();
  }
  return *FInvalidItem;
}

void TCustomWLInfos::GetNames(std::vector<std::string>& Names) const {
  Names.clear();
  for (const auto& e : FItems) Names.push_back(e->StyleName);
}

int TCustomWLInfos::FindStyleByName(const std::string& Name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->StyleName == Name) return static_cast<int>(i);
  return -1;
}

// Run once per appended range: with Map {5, 6}, reference 1 becomes 6, and a second run would turn
// that into -1.
void TCustomWLInfos::UpdateStyleReferences(int FirstIndex, const std::vector<int>& Map, const std::vector<int>* TextMap) {
  if (FirstIndex < 0) FirstIndex = 0;
  for (int i = FirstIndex; i < Count(); ++i) {
    FItems[static_cast<size_t>(i)]->UpdateStyleReferences(Map, TextMap);
    FItems[static_cast<size_t>(i)]->Standard = false;
  }
}
