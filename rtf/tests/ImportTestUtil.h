// Importing RTF into a standalone document and describing the result as a short string.
#pragma once

#include <memory>
#include <string>

#include "engine/CWLData.h"
#include "engine/CWLDataRoot.h"
#include "engine/WLItemKinds.h"
#include "engine/WLStyle.h"
#include "rtf/WLRTFProps.h"
#include "rtf/tests/PictureTestBytes.h"

// A sheet with one 8-bit text style "Normal" (Arial 10) and one paragraph style.
inline std::shared_ptr<TWLStyle> SmallSheet() {
  auto s = std::make_shared<TWLStyle>();
  s->TextStyles.Clear();
  s->TextStyles.Add().StyleName = "Normal";
  s->ParaStyles.Clear();
  s->ParaStyles.Add();
  return s;
}

struct TImport {
  explicit TImport(std::shared_ptr<TWLStyle> sheet = SmallSheet()) : Sheet(sheet), Doc(sheet) {}
  std::shared_ptr<TWLStyle> Sheet;
  TWLStandaloneData Doc;
  TWLRTFReaderProperties Props;
  TWLRTFImportInfo Info;
  int Read(const std::string& rtf) { return Props.ReadFromBytes(Doc, rtf, &Info); }
  void AddIfNeeded() {
    Props.TextStyleMode = wlrsAddIfNeeded;
    Props.ParaStyleMode = wlrsAddIfNeeded;
  }
};

// Items as text: "|" starts a paragraph (with "!" for a page break), "/" a line; text items are
// their text, tabs "<t>", markers "<m:list.level>", pictures "<p>". Nothing else in between.
inline std::string Items(const TCustomWLData& d) {
  std::string out;
  for (int i = 0; i < d.ItemCount(); ++i) {
    const TCustomWLItemInfo* it = d.GetItem(i);
    if (it->StartsParagraph()) out += it->GetPageBreakBefore() ? "|!" : "|";
    else if (it->GetLineBreak()) out += "/";
    if (it->StyleNo >= 0) out += Utf16ToUtf8(d.GetItemTextUnicode(i));
    else if (it->StyleNo == wlkTab) out += "<t>";
    else if (it->StyleNo == wlkListMarker) {
      auto* m = static_cast<const TWLMarkerItemInfo*>(it);
      out += "<m:" + std::to_string(m->ListIndex) + "." + std::to_string(m->Level) + ">";
    } else if (it->StyleNo == wlkPicture || it->StyleNo == wlkHotPicture) out += "<p>";
    else out += "<?>";
  }
  return out;
}

// Plain text of a document: paragraphs and lines on separate lines, tabs as tabs (UTF-8).
inline std::string PlainText(const TCustomWLData& d) {
  std::string out;
  for (int i = 0; i < d.ItemCount(); ++i) {
    const TCustomWLItemInfo* it = d.GetItem(i);
    if (i > 0 && !it->GetContinuesPara()) out += '\n';
    if (it->StyleNo >= 0) out += Utf16ToUtf8(d.GetItemTextUnicode(i));
    else if (it->StyleNo == wlkTab) out += '\t';
  }
  return out;
}
