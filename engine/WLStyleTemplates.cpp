/*
 * Layers formatting from a tree of templates onto text and paragraph styles: ancestors are copied
 * first and the template itself last, so the nearest definition wins. Parents are kept as ids and
 * looked up in the owning collection on each request, so a link may be stored before its parent
 * exists and yields no parent once that one is deleted. Ids are drawn lazily, even through const
 * access. The collection owns the templates and caches one named "Normal", which renaming and
 * deleting keep current. After raw ids and parents are loaded, UpdateParentReferences has to run
 * to drop unknown parents and break cycles.
 */
#include "engine/WLStyleTemplates.h"

#include <cstdio>

namespace {
[[noreturn]] void NotValidHere() { throw EWordloomError("This property is not valid here"); }

// Ancestors of a template, farthest first, then the template itself. Stops at a repeated
// template, so a cycle made behind the setter's back cannot hang.
std::vector<const TWLStyleTemplate*> Chain(const TWLStyleTemplate* t) {
  // Collected nearest first and returned reversed: for C with parent B and grandparent A the
  // result is A, B, C. A null start gives an empty chain.
  std::vector<const TWLStyleTemplate*> chain;
  while (t) {
    for (const TWLStyleTemplate* seen : chain)
      if (seen == t) return {chain.rbegin(), chain.rend()};
    chain.push_back(t);
    t = t->GetParent();
  }
  return {chain.rbegin(), chain.rend()};
}
}  // namespace

// ---------------------------------------------------------------- template parts

void TWLSTFontInfo::SetBaseStyleNo(int) { NotValidHere(); }
void TWLSTFontInfo::SetStyleName(const std::string&) { NotValidHere(); }
void TWLSTFontInfo::SetStandard(bool) { NotValidHere(); }
void TWLSTFontInfo::SetStyleTemplateId(TWLStyleTemplateId) { NotValidHere(); }
// Creates the template-part type, so an instance made through the base interface refuses the
// bookkeeping setters too.
std::unique_ptr<TCustomWLInfo> TWLSTFontInfo::NewInstance() const { return std::make_unique<TWLSTFontInfo>(); }

void TWLSTParaInfo::SetBaseStyleNo(int) { NotValidHere(); }
void TWLSTParaInfo::SetStyleName(const std::string&) { NotValidHere(); }
void TWLSTParaInfo::SetStandard(bool) { NotValidHere(); }
void TWLSTParaInfo::SetStyleTemplateId(TWLStyleTemplateId) { NotValidHere(); }
std::unique_ptr<TCustomWLInfo> TWLSTParaInfo::NewInstance() const { return std::make_unique<TWLSTParaInfo>(); }

void TWLSTListInfo::SetBaseStyleNo(int) { NotValidHere(); }
void TWLSTListInfo::SetStyleName(const std::string&) { NotValidHere(); }
void TWLSTListInfo::SetStandard(bool) { NotValidHere(); }
void TWLSTListInfo::SetStyleTemplateId(TWLStyleTemplateId) { NotValidHere(); }
std::unique_ptr<TCustomWLInfo> TWLSTListInfo::NewInstance() const { return std::make_unique<TWLSTListInfo>(); }

// ---------------------------------------------------------------- TWLStyleTemplate

TWLStyleTemplate::TWLStyleTemplate(TWLStyleTemplateCollection* Collection) : FCollection(Collection) {}

// The name is stored before the collection is told, because NameChanged reads it back through
// GetName. Duplicate names are accepted.
void TWLStyleTemplate::SetName(const std::string& Name) {
  FName = Name;
  if (FCollection) FCollection->NameChanged(*this);
}

TWLStyleTemplateId TWLStyleTemplate::GetId() const {
  if (FId <= 0) {
    // Drawn again until unique; a source that keeps repeating itself falls back to a scan.
    for (int attempt = 0; attempt < 10000; ++attempt) {
      TWLStyleTemplateId id = WLRandomId();
      // Without a collection there is nothing to collide with, so the first draw is taken.
      if (!FCollection || FCollection->IsIdUnused(id, this)) {
        FId = id;
        return FId;
      }
    }
    // Reached only with a collection, since otherwise the first draw has already returned. With
    // ids 1 and 2 taken the scan ends at 3.
    TWLStyleTemplateId id = 1;
    while (!FCollection->IsIdUnused(id, this)) ++id;
    FId = id;
  }
  return FId;
}

TWLStyleTemplate* TWLStyleTemplate::GetParent() const {
  if (FParentId < 0 || !FCollection) return nullptr;
  TWLStyleTemplate* p = FCollection->FindById(FParentId);
  // A template stored as its own parent counts as having none.
  return p == this ? nullptr : p;
}

void TWLStyleTemplate::SetParentId(TWLStyleTemplateId ParentId) {
  // A negative id just unlinks, and without a collection the id is stored unchecked because there
  // is nothing to walk.
  if (ParentId >= 0 && FCollection) {
    // Walk up from the new parent: meeting this template (or a loop) means a cycle.
    TWLStyleTemplateId own = GetId();
    std::vector<const TWLStyleTemplate*> seen;
    const TWLStyleTemplate* p = FCollection->FindById(ParentId);
    bool circular = ParentId == own;
    while (p && !circular) {
      if (p == this) { circular = true; break; }
      bool loop = false;
      for (const TWLStyleTemplate* s : seen) loop = loop || s == p;
      // Ends the walk when the stored parents form a loop that does not include this template.
      if (loop) break;
      seen.push_back(p);
      TWLStyleTemplateId next = p->GetParentId();
      // With 5 under 7 and 7 under 9, giving 9 the parent 5 visits 5, then 7, whose parent is 9
      // itself, so it is refused.
      if (next == own) { circular = true; break; }
      p = next >= 0 ? FCollection->FindById(next) : nullptr;
    }
    if (circular) {
      // The former parent is lost as well. UpdateParentReferences relies on this reset when it
      // catches the error.
      FParentId = -1;
      throw EWordloomError("Circular references are not allowed");
    }
  }
  FParentId = ParentId;
}

void TWLStyleTemplate::Assign(const TWLStyleTemplate& S) {
  if (&S == this) return;
  SetName(S.FName);
  // Copied without the cycle check or a lookup, since the parent may not be in this collection
  // yet.
  FParentId = S.FParentId;
  TextStyle.Assign(S.TextStyle);
  ParaStyle.Assign(S.ParaStyle);
  ListStyle.Assign(S.ListStyle);
  ValidTextProperties = S.ValidTextProperties;
  ValidParaProperties1 = S.ValidParaProperties1;
  ValidParaProperties2 = S.ValidParaProperties2;
}

void TWLStyleTemplate::ApplyToTextStyle(TFontInfo& Style, const TWLStyleTemplate* ParaTemplate) const {
  // Skipped when both are the same template, as its chain is applied just below anyway.
  if (ParaTemplate && ParaTemplate != this)
    for (const TWLStyleTemplate* t : Chain(ParaTemplate)) Style.CopyMaskedProperties(t->TextStyle, t->ValidTextProperties);
  for (const TWLStyleTemplate* t : Chain(this)) Style.CopyMaskedProperties(t->TextStyle, t->ValidTextProperties);
  // Records this template, not ParaTemplate. GetId may draw the id here.
  Style.StyleTemplateId = GetId();
  // Cleared after the copying, so the style ends with no property marked as modified.
  Style.ModifiedProperties = 0;
}

void TWLStyleTemplate::ApplyToParaStyle(TParaInfo& Style) const {
  for (const TWLStyleTemplate* t : Chain(this)) Style.CopyMaskedProperties(t->ParaStyle, t->GetValidParaProperties());
  Style.StyleTemplateId = GetId();
  Style.ModifiedProperties1 = 0;
  Style.ModifiedProperties2 = 0;
}

// ---------------------------------------------------------------- TWLStyleTemplateCollection

TWLStyleTemplate& TWLStyleTemplateCollection::Add() {
  auto t = std::make_unique<TWLStyleTemplate>(this);
  TWLStyleTemplate& ref = *t;
  // The vector takes ownership, while ref stays valid because the template itself does not move in
  // memory.
  FItems.push_back(std::move(t));
  // The pattern is ours or set by the program; only a lone "%d" is substituted, so a pattern
  // holding other '%' sequences is never handed to a formatter.
  for (int counter = 1;; ++counter) {
    std::string name;
    // Only the first "%d" is replaced. With "Style 1" taken, "Style %d" gives "Style 2"; a pattern
    // "Heading" without it gives "Heading 1".
    size_t pos = DefStyleName.find("%d");
    if (pos == std::string::npos)
      name = DefStyleName + " " + std::to_string(counter);
    else
      name = DefStyleName.substr(0, pos) + std::to_string(counter) + DefStyleName.substr(pos + 2);
    if (!FindByName(name)) {
      ref.SetName(name);
      break;
    }
  }
  return ref;
}

void TWLStyleTemplateCollection::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  // Dropped before the erase, which destroys the template and would leave the cache dangling.
  // Another template of that name may then take over.
  if (FNormal == FItems[static_cast<size_t>(Index)].get()) FNormal = nullptr;
  FItems.erase(FItems.begin() + Index);
  if (!FNormal) FNormal = FindByName("Normal");
}

void TWLStyleTemplateCollection::Clear() {
  FItems.clear();
  FNormal = nullptr;
}

void TWLStyleTemplateCollection::Assign(const TWLStyleTemplateCollection& Source) {
  if (&Source == this) return;
  Clear();
  DefStyleName = Source.DefStyleName;
  for (const auto& s : Source.FItems) {
    auto t = std::make_unique<TWLStyleTemplate>(this);
    TWLStyleTemplate& ref = *t;
    FItems.push_back(std::move(t));
    // Setting the name also refills the "Normal" cache that Clear emptied.
    ref.Assign(*s);
    // Copying the ids keeps the copied parent links resolvable, whatever the order of the items.
    // GetId draws an id for a source template that has none yet.
    ref.SetId(s->GetId());
  }
}

TWLStyleTemplate* TWLStyleTemplateCollection::FindById(TWLStyleTemplateId Id) const {
  int i = IndexOfId(Id);
  return i < 0 ? nullptr : FItems[static_cast<size_t>(i)].get();
}

int TWLStyleTemplateCollection::IndexOfId(TWLStyleTemplateId Id) const {
  // Templates without an id hold 0, so such a value must not match. HasId below keeps the search
  // from drawing ids.
  if (Id <= 0) return -1;
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->HasId() && FItems[i]->GetId() == Id) return static_cast<int>(i);
  return -1;
}

// With duplicate names the first in collection order is returned.
TWLStyleTemplate* TWLStyleTemplateCollection::FindByName(const std::string& Name) const {
  for (const auto& t : FItems)
    if (t->GetName() == Name) return t.get();
  return nullptr;
}

void TWLStyleTemplateCollection::UpdateParentReferences() {
  for (auto& t : FItems) {
    TWLStyleTemplateId p = t->GetParentId();
    if (p < 0) continue;
    if (!FindById(p)) {
      t->SetParentId(-1);
      continue;
    }
    try {
      // Storing the same parent again runs the cycle check. If A and B name each other, A is
      // visited first and loses its parent, and B then keeps A.
      t->SetParentId(p);
    } catch (const EWordloomError&) {
      // A loaded cycle is broken here; SetParentId has restored -1.
    }
  }
  FNormal = FindByName("Normal");
}

bool TWLStyleTemplateCollection::IsIdUnused(TWLStyleTemplateId Id, const TWLStyleTemplate* Except) const {
  for (const auto& t : FItems) {
    // The template asking for an id must not collide with itself.
    if (t.get() == Except) continue;
    // Ids not yet drawn are 0 and cannot collide; reading them here would draw them.
    if (t->HasId() && t->GetId() == Id) return false;
  }
  return true;
}

void TWLStyleTemplateCollection::NameChanged(TWLStyleTemplate& Template) {
  if (Template.GetName() == "Normal") {
    // A second template of this name does not displace the first.
    if (!FNormal) FNormal = &Template;
  } else if (FNormal == &Template) {
    // The cached one was renamed away, so another template still called "Normal" is looked up.
    FNormal = FindByName("Normal");
  }
}
