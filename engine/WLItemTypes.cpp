/*
 * Translates extra-property numbers to names and back, copies checkpoint data, and computes how
 * style indices change when unused styles are removed. The name tables serve both directions, so a
 * number and its name stay paired. Style bookkeeping runs in a fixed order: Init sizes the tables,
 * the Mark methods record the used styles, Prepare derives the new indices, and only then do
 * lookups give renumbered results.
 */
#include "engine/WLItemTypes.h"

namespace {
// Indexed by the TWLExtraItemProperty value, so the order must follow the enum and there must be
// wleipLast + 1 entries. Entry 0 stands for the unknown property.
const char* const kIntNames[] = {
    "",         "vshift",          "vshiftabs", "width",     "height",     "transparent", "tmode",
    "tcolor",   "minheightonpage", "spacing",   "resizable", "unremovable", "nohtmlsize",
};
const char* const kStrNames[] = {"", "hint", "alt", "filename"};
}  // namespace

const char* ExtraItemPropertyName(TWLExtraItemProperty Prop) {
  return Prop <= wleipLast ? kIntNames[Prop] : "";
}

const char* ExtraItemStrPropertyName(TWLExtraItemStrProperty Prop) {
  return Prop <= wleispLast ? kStrNames[Prop] : "";
}

TWLExtraItemProperty ExtraItemPropertyFromName(std::string_view Name) {
  // Starts at 1 so that an empty name gives wleipUnknown through the final return. The match is
  // exact, including case.
  for (int i = 1; i <= wleipLast; ++i)
    if (Name == kIntNames[i]) return static_cast<TWLExtraItemProperty>(i);
  return wleipUnknown;
}

TWLExtraItemStrProperty ExtraItemStrPropertyFromName(std::string_view Name) {
  for (int i = 1; i <= wleispLast; ++i)
    if (Name == kStrNames[i]) return static_cast<TWLExtraItemStrProperty>(i);
  return wleispUnknown;
}

void TWLCPInfo::Assign(const TWLCPInfo& Source) {
  // Prev, Next and ItemInfo are left alone, so the target keeps its own place in its document's
  // chain.
  Name = Source.Name;
  Tag = Source.Tag;
  RaiseEvent = Source.RaiseEvent;
  Persistent = Source.Persistent;
}

// ---------------------------------------------------------------- TWLUsedStyles

void TWLUsedStyles::Init(int TextCount, int ParaCount, int ListCount) {
  TextStyles.assign(static_cast<size_t>(TextCount < 0 ? 0 : TextCount), false);
  ParaStyles.assign(static_cast<size_t>(ParaCount < 0 ? 0 : ParaCount), false);
  ListStyles.assign(static_cast<size_t>(ListCount < 0 ? 0 : ListCount), false);
  // Without new indices the sizes differ from those of a tracked table, so NewIndex returns old
  // numbers unchanged until Prepare has run.
  FTextNew.clear();
  FParaNew.clear();
  FListNew.clear();
}

namespace {
void Mark(std::vector<bool>& used, int index) {
  // Negative and too large indices are ignored, which also makes marking an untracked table
  // harmless.
  if (index >= 0 && static_cast<size_t>(index) < used.size()) used[static_cast<size_t>(index)] = true;
}

std::vector<int> NewIndices(const std::vector<bool>& used) {
  // New index of s = (number of used styles at or before s) - 1.
  std::vector<int> r(used.size());
  int count = 0;
  for (size_t i = 0; i < used.size(); ++i) {
    if (used[i]) ++count;
    // For used = no, yes, no, yes the result is -1, 0, 0, 1. An unused style gets the index of the
    // nearest used one before it, or -1 when there is none.
    r[i] = count - 1;
  }
  return r;
}
}  // namespace

void TWLUsedStyles::MarkText(int Index) { Mark(TextStyles, Index); }
void TWLUsedStyles::MarkPara(int Index) { Mark(ParaStyles, Index); }
void TWLUsedStyles::MarkList(int Index) { Mark(ListStyles, Index); }

void TWLUsedStyles::Prepare() {
  FTextNew = NewIndices(TextStyles);
  FParaNew = NewIndices(ParaStyles);
  FListNew = NewIndices(ListStyles);
}

int TWLUsedStyles::NewIndex(const std::vector<bool>& Used, const std::vector<int>& New, int Old) {
  if (Old < 0 || static_cast<size_t>(Old) >= Used.size() || New.size() != Used.size()) return Old;
  return New[static_cast<size_t>(Old)];
}
