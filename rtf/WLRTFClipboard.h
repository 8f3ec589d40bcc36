// The RTF codec of the clipboard, drag and drop and RTF insertion at the caret: the writer for
// copying, the builder for pasting (through a scratch document that shares the target's style
// sheet and options, then as a WLF fragment).
#pragma once

#include "engine/WLRichTextCodec.h"
#include "rtf/WLRTFProps.h"

class TWLRTFClipboardCodec : public IWLRichTextCodec {
public:
  // How pasted RTF is read (the program configures it as for opening files).
  TWLRTFReaderProperties ReadProperties;
  // The reader's result of the last read.
  int LastResult = 0;

  bool WriteRTF(const TCustomWLData& Doc, const TWLItemRange* Range, std::string& Out) override;
  bool ReadRTFAsWLF(TCustomWLData& Target, int ItemNo, int Offset, std::string_view Rtf, const std::string& BasePath,
                    std::string& Wlf) override;
};

// Registers the process-wide codec (from main and the test mains) and returns it.
TWLRTFClipboardCodec& RegisterRichTextCodec();
