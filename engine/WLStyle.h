// TWLStyle: the style sheet shared by documents (tables, editing colours, merging, tab stops).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/WLFontInfo.h"
#include "engine/WLListStyle.h"
#include "engine/WLParaInfo.h"
#include "engine/WLStyleTemplates.h"
#include "engine/WLStyleTypes.h"
#include "platform/WLGeometry.h"
#include "platform/WLGraphic.h"

class TCustomWLData;
class TWLCanvas;
class TWLStyle;

// The tab stop that NextTabStop finds; Position includes the left margin.
struct TWLTabStop {
  int Position = 0;
  TWLTabAlign Align = wltaLeft;
  std::string Leader;
};

// Events that may take over the default drawing (DoDefault cleared). Document is the document
// being painted (nullptr when the caller has none).
using TWLApplyStyleEvent = std::function<void(TWLStyle& Sender, TWLCanvas& Canvas, int StyleNo, bool& DoDefault)>;
using TWLApplyStyleColorEvent =
    std::function<void(TWLStyle& Sender, TWLCanvas& Canvas, int StyleNo, TWLTextDrawState DrawState, bool& DoDefault)>;
// BiDiMode is the item's reading order; ItemOffset the 1-based position of the run's first
// character in its item.
using TWLDrawStyleTextEvent =
    std::function<void(TWLStyle& Sender, const std::string& Text, TWLCanvas& Canvas, int StyleNo, int SpaceBefore,
                       int Left, int Top, int Width, int Height, TWLTextDrawState DrawState, TWLBiDiMode BiDiMode,
                       TCustomWLData* Document, int ItemOffset, bool& DoDefault)>;
// A question, not a drawing hook: the sheet is passed read-only so item queries can raise it.
using TWLStyleHoverSensitiveEvent = std::function<void(const TWLStyle& Sender, int StyleNo, bool& Sensitive)>;
using TWLDrawTextBackEvent =
    std::function<void(TWLStyle& Sender, TWLCanvas& Canvas, int StyleNo, int Left, int Top, int Width, int Height,
                       TWLTextDrawState DrawState, bool& DoDefault)>;
using TWLDrawCheckpointEvent =
    std::function<void(TWLStyle& Sender, TWLCanvas& Canvas, int X, int Y, int ItemNo, int XShift, bool RaiseEvent,
                       bool& DoDefault)>;
using TWLDrawPageBreakEvent =
    std::function<void(TWLStyle& Sender, TWLCanvas& Canvas, int Y, int XShift, bool Soft, bool& DoDefault)>;
// ItemNo is the last item of the paragraph in Document.
using TWLDrawParaBackEvent = std::function<void(TWLStyle& Sender, TWLCanvas& Canvas, int ParaNo, const TRect& Rect,
                                                int ItemNo, TCustomWLData* Document, bool& DoDefault)>;

class TWLStyle {
public:
  TWLStyle();
  ~TWLStyle();
  TWLStyle(const TWLStyle&) = delete;
  TWLStyle& operator=(const TWLStyle&) = delete;

  TFontInfos TextStyles;
  TParaInfos ParaStyles;
  TWLListInfos ListStyles;
  TWLStyleTemplateCollection StyleTemplates;

  int SpacesInTab = 0;
  int DefTabWidth = 48;
  TCursor JumpCursor = crWLJump;
  TCursor LineSelectCursor = crWLFlipArrow;
  bool FullRedraw = false;
  bool UseSound = true;
  TColor Color = clWindow;
  TColor HoverColor = clNone;
  TColor CurrentItemColor = clNone;
  TColor SelColor = clHighlight;
  TColor SelTextColor = clHighlightText;
  TColor InactiveSelColor = clHighlight;
  TColor InactiveSelTextColor = clHighlightText;
  TColor CheckpointColor = 0x008000;
  TColor CheckpointEvColor = 0x00FF00;
  TColor PageBreakColor = clBtnShadow;
  TColor SoftPageBreakColor = clBtnFace;
  TColor LiveSpellingColor = 0x0000FF;
  TWLSelectionMode SelectionMode = wlsmWord;
  TWLSelectionStyle SelectionStyle = wlssItems;
  int DefUnicodeStyle = -1;
  TWLCodePage DefCodePage = 0;

  TWLApplyStyleEvent OnApplyStyle;
  TWLApplyStyleColorEvent OnApplyStyleColor;
  TWLDrawStyleTextEvent OnDrawStyleText;
  TWLStyleHoverSensitiveEvent OnStyleHoverSensitive;
  TWLDrawTextBackEvent OnDrawTextBack;
  TWLDrawCheckpointEvent OnDrawCheckpoint;
  TWLDrawPageBreakEvent OnDrawPageBreak;
  TWLDrawParaBackEvent OnDrawParaBack;

  // Drawn in place of a picture that cannot be shown; created on first use by the factory.
  TWLGraphic* GetInvalidPicture();
  void SetInvalidPicture(std::unique_ptr<TWLGraphic> Picture);
  // Makes the invalid picture when set; otherwise a built-in 16 x 16 bitmap is used.
  static std::function<std::unique_ptr<TWLGraphic>()> InvalidPictureFactory;

  // Clear the table and create the defaults.
  void CreateDefaultTextStyles();
  void CreateDefaultParaStyles();

  // The next tab stop of paragraph style ParaNo after X. X and the result include the left
  // margin Scale.LeftMargin; LeftEdge and RightEdge are relative to it. BiDiMode
  // wlbdUnspecified takes the paragraph's. Tab positions and DefTabWidth are scaled.
  TWLTabStop NextTabStop(int ParaNo, int X, int LeftEdge, int RightEdge, TWLBiDiMode BiDiMode,
                         const TWLScaleRecord& Scale = TWLScaleRecord()) const;

  // Merges a loaded table into Target (a table of this sheet or any table of the same class);
  // Map receives, per loaded entry, its index in Target (-1: none). For paragraph styles,
  // TextStyleMap (when given) translates DefStyleNo of appended entries.
  static void MergeStyleTables(TCustomWLInfos& Target, const TCustomWLInfos& Loaded, TWLStyleMergeMode Mode,
                               std::vector<int>& Map, const std::vector<int>* TextStyleMap = nullptr);

  // Style templates: apply Template (nullptr: the normal template) to a copy of text style
  // StyleNo in paragraph style ParaNo, and find or append the result (appended: Standard False).
  // Without any template the copy is text style 0 with no modified properties and id -1.
  int ApplyStyleTemplateToTextStyle(int StyleNo, const TWLStyleTemplate* Template, int ParaNo);
  int ApplyStyleTemplateToParaStyle(int ParaNo, const TWLStyleTemplate* Template);

  // The hover colour of a style colour: itself, or the sheet's HoverColor when it is clNone.
  TColor GetHoverColor(TColor StyleHoverColor) const { return StyleHoverColor == clNone ? HoverColor : StyleHoverColor; }

private:
  std::unique_ptr<TWLGraphic> FInvalidPicture;
};
