// libFuzzer harness for the RTF import: the reader's events turned into items, styles, markers
// and tables of a document, in the program's settings and in the others chosen by the input size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/CWLDataRoot.h"
#include "engine/WLStyle.h"
#include "platform/WLGraphic.h"
#include "rtf/WLRTFProps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterStandardGraphicClasses(), true);
  (void)registered;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto sheet = std::make_shared<TWLStyle>();
  TWLStandaloneData doc(sheet), header(sheet);
  TWLRTFReaderProperties p;
  p.UnicodeMode = static_cast<TWLReaderUnicode>(size % 3);
  p.TextStyleMode = static_cast<TWLReaderStyleMode>((size / 3) % 3);
  p.ParaStyleMode = static_cast<TWLReaderStyleMode>((size / 9) % 3);
  p.LineBreaksAsParagraphs = (size & 32) != 0;
  p.OnHeaderFooterDocument = [&](TWLRTFHeaderFooterType) -> TCustomWLData* { return (size & 64) ? &header : nullptr; };
  if (size & 128)
    p.OnInsertTable = [](TCustomWLData& target, TWLRTFTable& table, int para, bool) {
      target.AppendText(std::to_string(table.Cells.size()), 0, para);
      return true;
    };
  p.ReadFromBytes(doc, bytes);
  return 0;
}
