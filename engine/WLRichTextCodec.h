// RTF for the clipboard, drag and drop and file insertion. The writer and the reader live above
// the editing code; the program (and the test mains that need RTF) registers them with
// RegisterRichTextCodec() from rtf/WLRTFClipboard.h.
#pragma once

#include <string>
#include <string_view>

#include "engine/CWLDataTypes.h"

class TCustomWLData;

class IWLRichTextCodec {
public:
  virtual ~IWLRichTextCodec() = default;
  // Appends the RTF of Range of Doc (nullptr: all of it). False when writing failed.
  virtual bool WriteRTF(const TCustomWLData& Doc, const TWLItemRange* Range, std::string& Out) = 0;
  // Reads Rtf as a fragment for insertion at (ItemNo, Offset) of Target (whose style sheet takes
  // the styles it needs) and gives it as a WLF fragment for that document. BasePath: the folder
  // of linked pictures (empty: none). False when nothing could be read.
  virtual bool ReadRTFAsWLF(TCustomWLData& Target, int ItemNo, int Offset, std::string_view Rtf,
                            const std::string& BasePath, std::string& Wlf) = 0;
};

// nullptr until registered.
IWLRichTextCodec* GetRichTextCodec();
void SetRichTextCodec(IWLRichTextCodec* Codec);
