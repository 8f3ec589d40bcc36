/*
 * Applies a text or paragraph format by lending the editor a style conversion handler for the
 * length of one Convert call. The handler maps a style number to that of its formatted counterpart
 * through WLConvertTextStyle or WLConvertParaStyle, and THandlerSwap then restores the earlier
 * handler. The two query functions only compare the format with the current style. Without a style
 * sheet, applying does nothing and the queries answer false.
 */
#include "editing/WLEWLDataFormat.h"

#include <utility>

#include "editing/WLEWLData.h"
#include "engine/WLStyle.h"

namespace {
// Installs a handler for one call and puts the previous one back, also when the call throws.
class THandlerSwap {
public:
  // Slot is kept by reference, so the editor must outlive this object. The handlers' by-reference
  // captures hold because swap is destroyed before the locals they use.
  THandlerSwap(TWLEditWLData::TWLStyleConversionEvent& Slot, TWLEditWLData::TWLStyleConversionEvent Handler)
      : FSlot(Slot), FOld(std::exchange(Slot, std::move(Handler))) {}
  ~THandlerSwap() { FSlot = std::move(FOld); }
  THandlerSwap(const THandlerSwap&) = delete;
  THandlerSwap& operator=(const THandlerSwap&) = delete;

private:
  TWLEditWLData::TWLStyleConversionEvent& FSlot;
  TWLEditWLData::TWLStyleConversionEvent FOld;
};
}  // namespace

void ApplyTextFormat(TWLEditWLData& Data, const TWLTextFormat& Format, const TWLStyleAddedEvent& Added) {
  TWLStyle* sheet = Data.GetStyleSheet();
  if (!sheet) return;
  THandlerSwap swap(Data.OnStyleConversion, [&](TWLEditWLData&, int StyleNo, int, bool, int& NewStyleNo) {
    NewStyleNo = WLConvertTextStyle(*sheet, StyleNo, Format, Added);
  });
  Data.ConvertTextStyles(0);
}

void ApplyParaFormat(TWLEditWLData& Data, const TWLParaFormat& Format, const TWLStyleAddedEvent& Added) {
  TWLStyle* sheet = Data.GetStyleSheet();
  if (!sheet) return;
  THandlerSwap swap(Data.OnParaStyleConversion, [&](TWLEditWLData&, int ParaNo, int, bool, int& NewParaNo) {
    NewParaNo = WLConvertParaStyle(*sheet, ParaNo, Format, Added);
  });
  Data.ConvertParaStyles(0);
}

bool TextFormatIsCurrent(const TWLEditWLData& Data, const TWLTextFormat& Format) {
  const TWLStyle* sheet = Data.GetStyleSheet();
  return sheet && Format.Matches(sheet->TextStyles[Data.GetCurrentTextStyle()]);
}

bool ParaFormatIsCurrent(const TWLEditWLData& Data, const TWLParaFormat& Format) {
  const TWLStyle* sheet = Data.GetStyleSheet();
  return sheet && Format.Matches(sheet->ParaStyles[Data.GetCurrentParaStyle()]);
}
