// The program's own style sheet, used by the command line and by the main window.
#pragma once

#include <memory>

class TWLRTFReaderProperties;
class TWLStyle;

// One text style "Normal" (Arial, Unicode so nothing typed or opened is lost to a code page),
// one paragraph style "Left", no list styles; red hover colour, lime checkpoints, full redraw.
std::shared_ptr<TWLStyle> CreateProgramStyleSheet();

// The main window's RTF reading: Unicode text where the file has it (mixed), text and paragraph
// styles added to the sheet when no equal one exists.
void ConfigureProgramRTFReading(TWLRTFReaderProperties& Props);
