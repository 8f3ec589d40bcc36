/*
 * Builds the default style sheet and sets the RTF reading options, in one place so that opened
 * files and the rich text clipboard follow the same settings.
 */
#include "app/cli/ProgramStyle.h"

#include "engine/WLStyle.h"
#include "rtf/WLRTFProps.h"

std::shared_ptr<TWLStyle> CreateProgramStyleSheet() {
  auto sheet = std::make_shared<TWLStyle>();
  // Emptying the list first makes "Normal" the style with index 0.
  sheet->TextStyles.Clear();
  TFontInfo& normal = sheet->TextStyles.Add();
  normal.StyleName = "Normal";
  normal.FontName = "Arial";
  normal.Unicode = true;
  sheet->ParaStyles.Clear();
  TParaInfo& left = sheet->ParaStyles.Add();
  left.StyleName = "Left";
  sheet->ListStyles.Clear();
  sheet->FullRedraw = true;
  sheet->HoverColor = clRed;
  sheet->CheckpointColor = clLime;
  return sheet;
}

void ConfigureProgramRTFReading(TWLRTFReaderProperties& Props) {
  Props.UnicodeMode = wlruMixed;
  Props.TextStyleMode = wlrsAddIfNeeded;
  Props.ParaStyleMode = wlrsAddIfNeeded;
}
