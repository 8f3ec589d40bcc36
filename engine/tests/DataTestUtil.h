// Helpers shared by the document container and WLF tests.
#pragma once

#include <memory>
#include <string>

#include "engine/CWLDataRoot.h"
#include "engine/WLItem.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"

// One line per item: "StyleNo/ParaNo/flags[/text]" (flags: C continues, P page break, L line
// break, U Unicode); 8-bit text as is, UTF-16 text as UTF-8.
inline std::string DumpItems(const TCustomWLData& d) {
  std::string out;
  for (int i = 0; i < d.ItemCount(); ++i) {
    TCustomWLItemInfo* it = d.GetItem(i);
    out += std::to_string(it->StyleNo) + "/" + std::to_string(it->ParaNo) + "/";
    if (it->ItemFlags & wlifContinuesPara) out += "C";
    if (it->ItemFlags & wlifPageBreakBefore) out += "P";
    if (it->ItemFlags & wlifLineBreak) out += "L";
    if (it->ItemFlags & wlifUnicode) out += "U";
    const std::string& t = d.GetItemTextRaw(i);
    if (!t.empty()) out += "/" + (it->GetUnicode() ? Utf16ToUtf8(BytesToUtf16(t)) : t);
    out += "\n";
  }
  return out;
}

inline std::string U16(const std::u16string& s) { return Utf16ToBytes(s); }
