/*
 * Turns a style number into a new item. Numbers from 0 up are text and go through a replaceable
 * factory; negative ones are tried against the built-in kinds first and then against the
 * registered types. The registry and the text factory are shared by the whole process and have no
 * lock, and a type must be registered before an item of it can be created.
 */
#include "engine/WLItemRegistry.h"

#include <map>

#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"

namespace {
struct TWordloomItemTypeInfo {
  std::type_index Class;
  TWLItemFactory Factory;
};

// Built on first use, so types can be registered during static initialisation in any order.
std::map<int, TWordloomItemTypeInfo>& Registry() {
  static std::map<int, TWordloomItemTypeInfo> registry;
  return registry;
}

TWLItemFactory& TextFactory() {
  static TWLItemFactory factory;
  return factory;
}
}  // namespace

void RegisterItemType(int StyleNo, std::type_index Class, TWLItemFactory Factory) {
  auto& registry = Registry();
  auto it = registry.find(StyleNo);
  if (StyleNo < -9 && it == registry.end() && Factory) {
    registry.emplace(StyleNo, TWordloomItemTypeInfo{Class, std::move(Factory)});
    return;
  }
  // Registering the same class again is accepted quietly, and the first factory stays in place.
  if (StyleNo < -9 && it != registry.end() && it->second.Class == Class) return;
  throw EWordloomError("Can't register Wordloom item type - this StyleNo is already registered");
}

void UnregisterItemType(int StyleNo) { Registry().erase(StyleNo); }

bool IsItemTypeRegistered(int StyleNo) { return Registry().count(StyleNo) != 0; }

// An empty factory brings back the plain TWLTextItemInfo.
void SetTextItemFactory(TWLItemFactory Factory) { TextFactory() = std::move(Factory); }

std::unique_ptr<TCustomWLItemInfo> CreateItemOfType(int StyleNo, TCustomWLData* Document, const TWLStyle* StyleSheet) {
  std::unique_ptr<TCustomWLItemInfo> item;
  if (StyleNo >= 0) {
    item = TextFactory() ? TextFactory()(Document) : std::make_unique<TWLTextItemInfo>();
  } else {
    switch (StyleNo) {
      case wlkBreak: item = std::make_unique<TWLBreakItemInfo>(); break;
      case wlkPicture: item = std::make_unique<TWLGraphicItemInfo>(); break;
      case wlkHotspot: item = std::make_unique<TWLHotspotItemInfo>(); break;
      case wlkControl: item = std::make_unique<TWLControlItemInfo>(); break;
      case wlkBullet: item = std::make_unique<TWLBulletItemInfo>(); break;
      case wlkHotPicture: item = std::make_unique<TWLHotGraphicItemInfo>(); break;
      case wlkListMarker: item = std::make_unique<TWLMarkerItemInfo>(); break;
      case wlkTab: item = std::make_unique<TWLTabItemInfo>(); break;
      default: {
        auto& registry = Registry();
        auto it = registry.find(StyleNo);
        if (it != registry.end()) item = it->second.Factory(Document);
        break;
      }
    }
  }
  // An unregistered number or a factory that returns null ends here, so callers must check the
  // result.
  if (!item) return nullptr;
  // Set before ResolvedStyleNo is asked below, and needed because one text class serves every
  // number from 0 up.
  item->StyleNo = StyleNo;
  if (StyleNo >= 0 && StyleSheet) item->SetUnicode(StyleSheet->TextStyles[item->ResolvedStyleNo(*StyleSheet)].Unicode);
  return item;
}
