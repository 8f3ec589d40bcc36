// Merging a loaded style table into the sheet's table.
#include <set>

#include "engine/WLStyle.h"

namespace {

// The candidates of mapping mode for a loaded text style: same Jump and Unicode, else same
// Jump, else same Unicode, else all.
std::vector<int> TextCandidates(const TFontInfos& target, const TFontInfo& loaded) {
  auto collect = [&](bool jump, bool unicode) {
    std::vector<int> r;
    for (int i = 0; i < target.Count(); ++i) {
      const TFontInfo& e = target[i];
      if ((!jump || e.Jump == loaded.Jump) && (!unicode || e.Unicode == loaded.Unicode)) r.push_back(i);
    }
    return r;
  };
  for (auto [jump, unicode] : {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
    std::vector<int> r = collect(jump, unicode);
    if (!r.empty()) return r;
  }
  return {};
}

int Closest(const TCustomWLInfos& target, const TCustomWLInfo& loaded, const std::vector<int>& candidates) {
  const bool paragraph = dynamic_cast<const TParaInfo*>(&loaded) != nullptr;
  int best = -1;
  int64_t bestScore = 0;
  for (int i : candidates) {
    const TCustomWLInfo& e = target.GetItem(i);
    // Text styles score the candidate against the loaded style, paragraph styles the other way.
    int64_t score = paragraph ? loaded.SimilarityScore(e) : e.SimilarityScore(loaded);
    if (best < 0 || score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

void TWLStyle::MergeStyleTables(TCustomWLInfos& Target, const TCustomWLInfos& Loaded, TWLStyleMergeMode Mode,
                                std::vector<int>& Map, const std::vector<int>* TextStyleMap) {
  Map.assign(static_cast<size_t>(Loaded.Count()), -1);
  const int firstAppended = Target.Count();
  const bool lists = dynamic_cast<TWLListInfos*>(&Target) != nullptr;

  switch (Mode) {
    case wlsmmMap: {
      auto* textTarget = dynamic_cast<TFontInfos*>(&Target);
      std::vector<int> all;
      for (int i = 0; i < Target.Count(); ++i) all.push_back(i);
      for (int j = 0; j < Loaded.Count(); ++j) {
        const TCustomWLInfo& loaded = Loaded.GetItem(j);
        auto* loadedText = dynamic_cast<const TFontInfo*>(&loaded);
        std::vector<int> candidates = textTarget && loadedText ? TextCandidates(*textTarget, *loadedText) : all;
        Map[static_cast<size_t>(j)] = Closest(Target, loaded, candidates);
      }
      return;  // nothing appended, no references to translate
    }
    case wlsmmMerge: {
      // Lists matched to a loaded list that counts stay apart from later loaded lists.
      std::set<int> taken;
      for (int j = 0; j < Loaded.Count(); ++j) {
        const TCustomWLInfo& loaded = Loaded.GetItem(j);
        auto usable = [&](int i) {
          return i >= 0 && i < firstAppended && !(lists && taken.count(i)) &&
                 loaded.SameCorePropertiesMapped(Target.GetItem(i), Map);
        };
        int found = -1;
        if (usable(j)) {
          found = j;
        } else {
          for (int i = 0; i < firstAppended && found < 0; ++i)
            if (i != j && usable(i)) found = i;
        }
        if (found < 0) {
          Target.AddEntry().Assign(loaded);  // a list keeps the loaded list's id
          found = Target.Count() - 1;
        } else if (lists && static_cast<const TWLListInfo&>(loaded).HasNumbering()) {
          taken.insert(found);
        }
        Map[static_cast<size_t>(j)] = found;
      }
      break;
    }
    case wlsmmAppend:
      for (int j = 0; j < Loaded.Count(); ++j) {
        Target.AddEntry().Assign(Loaded.GetItem(j));
        Map[static_cast<size_t>(j)] = Target.Count() - 1;
      }
      break;
  }
  Target.UpdateStyleReferences(firstAppended, Map, TextStyleMap);
}
