// The item factory: CreateItemOfType and the registry of extra item kinds (RegisterItemType).
#pragma once

#include <functional>
#include <memory>
#include <typeindex>

#include "engine/WLItem.h"

class TCustomWLData;
class TWLStyle;

using TWLItemFactory = std::function<std::unique_ptr<TCustomWLItemInfo>(TCustomWLData* Document)>;

// Registers a kind under StyleNo (below -9 only). Registering a number again with the same
// class does nothing; any other case raises EWordloomError
// "Can't register Wordloom item type - this StyleNo is already registered".
void RegisterItemType(int StyleNo, std::type_index Class, TWLItemFactory Factory);
template <class T>
void RegisterItemType(int StyleNo) {
  RegisterItemType(StyleNo, std::type_index(typeid(T)),
                   [](TCustomWLData* Document) -> std::unique_ptr<TCustomWLItemInfo> { return std::make_unique<T>(Document); });
}
// For tests and shutdown.
void UnregisterItemType(int StyleNo);
bool IsItemTypeRegistered(int StyleNo);

// The class created for text items (TWLTextItemInfo unless the program configures another).
void SetTextItemFactory(TWLItemFactory Factory);  // an empty function restores the default

// 0 and above: a text item; -1, -3, -4, -5, -6, -10, -11, -12: the built-in kinds; other
// negative numbers: the registry (the factory receives Document). nullptr for an unknown number.
// The item's StyleNo is set to the number; with a style sheet, a text item of a Unicode style
// gets wlifUnicode.
std::unique_ptr<TCustomWLItemInfo> CreateItemOfType(int StyleNo, TCustomWLData* Document = nullptr,
                                                    const TWLStyle* StyleSheet = nullptr);
