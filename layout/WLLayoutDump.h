// A text dump of a formatted document, one line per draw item, and a document that formats
// as the viewer does (its default margins, options and flags) for dumping.
#pragma once

#include <memory>
#include <string>

#include "layout/CWLFData.h"

class TWLCanvas;
class TWLStyle;

// Lines "ItemNo FirstChar Length Left Top Width Height SpacingBelow LineStart SpaceBefore" in
// draw-item order, then "DocumentWidth W DocumentHeight H"; every line ends with "\n".
std::string WLLayoutDump(const TCustomWLFormattedData& Data);

// A document answering the host questions as the viewer does by default: margins 5, no
// minimum or maximum text width, the viewer's options and document flags, the client width
// given, and no scroll bars (the client is as tall as the document).
class TWLLayoutDumpData : public TCustomWLFormattedData {
public:
  TWLLayoutDumpData(std::shared_ptr<TWLStyle> StyleSheet, TWLCanvas* Canvas);
  ~TWLLayoutDumpData() override;

  std::shared_ptr<TWLStyle> StyleSheet;
  TWLCanvas* Canvas;
  int ClientWidth = 600;
  int LeftMargin = 5, RightMargin = 5, TopMargin = 5, BottomMargin = 5;
  int MinTextWidth = 0, MaxTextWidth = 0;
  TWLOptions Options = wlDefaultOptions;
  TWLDocumentFlags DocumentFlags = dfViewerDefault;

  TWLStyle* GetStyleSheet() const override { return StyleSheet.get(); }
  TWLOptions GetOptions() const override { return Options; }
  void SetOptions(TWLOptions Value) override { Options = Value; }
  int GetLeftMargin() const override { return LeftMargin; }
  int GetRightMargin() const override { return RightMargin; }
  int GetTopMargin() const override { return TopMargin; }
  int GetBottomMargin() const override { return BottomMargin; }
  int GetMinTextWidth() const override { return MinTextWidth; }
  int GetMaxTextWidth() const override { return MaxTextWidth; }
  int GetClientWidth() const override { return ClientWidth; }
  int GetClientHeight() const override { return DocumentHeight; }
  TWLCanvas* GetCanvas() const override { return Canvas; }
  TWLDocumentFlags GetDocumentFlags() const override { return DocumentFlags; }

  // FormatDocument as the viewer's Format does, at ClientWidth.
  void Format(int ClientWidth);
};

// Formats Data at ClientWidth and dumps it.
std::string FormatAndDumpLayout(TWLLayoutDumpData& Data, int ClientWidth);
