// TWLRTFWriter: saves a document, or a range of it, as RTF. Text, paragraphs, lists, bookmarks
// and hyperlinks are written here; every other item writes its own RTF through
// TCustomWLItemInfo::SaveRTF and the context of engine/WLRTFSave.h.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/CWLDataTypes.h"
#include "engine/WLRTFSave.h"
#include "engine/WLStyleTypes.h"

class TCustomWLData;

// Sender, Area, Obj, Index1, Index2, InStyleSheet, RTFCode (written unchanged).
using TWLSaveRTFExtraEvent = std::function<void(const TCustomWLData& Sender, TWLRTFSaveArea Area, const void* Obj,
                                                int Index1, int Index2, bool InStyleSheet, std::string& RTFCode)>;
// The HYPERLINK field of a hypertext item: its target and the extra field text (switches).
// Unset: the target is the item's tag, the extra text "\o" with the hint when there is one.
using TWLRTFHyperlinkEvent =
    std::function<void(const TCustomWLData& Doc, int ItemNo, std::string& Target, std::string& Extra)>;
// Lets the host write a text item itself (DoDefault cleared). Text is the piece being written.
using TWLRTFSaveItemEvent = std::function<void(const TCustomWLData& Doc, int ItemNo, const std::string& Text,
                                               std::string& Out, bool& DoDefault)>;

class TWLRTFWriter {
public:
  // The document's RTFOptions unless set before saving.
  TWLRTFOptions Options = wlDefaultRTFOptions;
  bool UseDocumentOptions = true;
  // 0: 96, the program-wide resolution.
  int PixelsPerInch = 0;
  // Reading order of the whole document (\ltrdoc, \rtldoc).
  TWLBiDiMode DocBiDiMode = wlbdUnspecified;
  // The document background (collected into the colour table when not clWindow).
  TColor BackgroundColor = clWindow;

  TWLSaveRTFExtraEvent OnSaveRTFExtra;
  TWLRTFHyperlinkEvent OnHyperlink;
  TWLRTFSaveItemEvent OnSaveItem;

  // Appends the RTF of Doc (or of Range) to Out. False when writing failed; what was written
  // stays in Out.
  bool Save(const TCustomWLData& Doc, std::string& Out, const TWLItemRange* Range = nullptr);
  // Writes the whole file atomically: the file there stays when anything fails.
  bool SaveToFile(const TCustomWLData& Doc, const std::filesystem::path& Path, std::string& Error,
                  const TWLItemRange* Range = nullptr);
};

// Language identifier of a charset, 0 when it has none (symbol, OEM, Mac).
int CharsetToLanguage(int Charset);
