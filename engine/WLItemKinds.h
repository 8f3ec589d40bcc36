// The built-in item kinds: text, break, picture, hot picture, bullet, hotspot, control, tab and
// list marker, and TWLControl, the hosted control an item owns.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/WLItem.h"
#include "platform/WLGraphic.h"

class TWLImageList;

// ---------------------------------------------------------------- text

class TWLTextItemInfo : public TCustomWLItemInfo {
public:
  std::unique_ptr<TCustomWLItemInfo> NewInstance(TCustomWLData* Document) const override;
  bool QueryFlagEx(TWLItemQuery Query, const TWLStyle& StyleSheet) const override;
  void CollectUsedStyles(TWLUsedStyles& Used) const override;
  void RenumberStyles(const TWLUsedStyles& Used) override;
  // A text item's hint is its only tail field.
  std::string HeaderTailText(TCustomWLData* Data) const override;
  bool ParseHeaderTail(std::string_view Tail, TCustomWLData* Data) override;
  // Text records carry no property lines.
  void GetPropertyLines(std::vector<std::string>& Lines) const override;
};

// ---------------------------------------------------------------- break (horizontal line)

class TWLBreakItemInfo : public TWLFullLineItemInfo {
public:
  TWLBreakItemInfo() { StyleNo = wlkBreak; }
  TWLBreakItemInfo(uint8_t Width, uint8_t Style, TColor Color) : Width(Width), Style(Style), Color(Color) {
    StyleNo = wlkBreak;
  }

  uint8_t Width = 1;      // line thickness
  uint8_t Style = wlbrLine;
  TColor Color = clNone;  // clNone: the colour of text style 0

  std::unique_ptr<TCustomWLItemInfo> NewInstance(TCustomWLData* Document) const override;
  void SaveRTF(TWLRTFSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo, const std::string& Text) const override;
  void WriteHTML(TWLHTMLSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo, const std::string& Text) const override;
  void CollectRTFColors(TWLRTFSaveContext& Ctx) const override;
  void Assign(const TCustomWLItemInfo& Source) override;
  // The line across Rect, vertically centred, in Color (clNone: text style 0's colour).
  void PaintWholeLine(TWLCanvas& Canvas, const TRect& Rect, TWLItemDrawState State, TWLStyle& StyleSheet,
                      TCustomWLData* Data) override;
  // "Color Style Width"
  std::string HeaderTailText(TCustomWLData* Data) const override;
  bool ParseHeaderTail(std::string_view Tail, TCustomWLData* Data) override;
};

// ---------------------------------------------------------------- pictures

class TWLGraphicItemInfo : public TWLRectItemInfo {
public:
  TWLGraphicItemInfo() { StyleNo = wlkPicture; }
  TWLGraphicItemInfo(std::unique_ptr<TWLGraphic> Image, TWLVAlign VAlign);
  ~TWLGraphicItemInfo() override;

  std::unique_ptr<TWLGraphic> Image;
  // Copy kept for palette or printing use; dropped on reformatting and when moving to undo.
  std::unique_ptr<TWLGraphic> ImageCopy;
  int ImageWidth = 0;   // 0 or less: natural
  int ImageHeight = 0;  // 0 or less: natural
  bool NoHTMLImageSize = false;
  std::string Alt;
  std::string ImageFileName;

  // Replaces the picture (and drops the cached copy).
  void SetImage(std::unique_ptr<TWLGraphic> NewImage);
  bool IsBitmap() const;

  std::unique_ptr<TCustomWLItemInfo> NewInstance(TCustomWLData* Document) const override;
  void SaveRTF(TWLRTFSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo, const std::string& Text) const override;
  void WriteHTML(TWLHTMLSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo, const std::string& Text) const override;
  void Assign(const TCustomWLItemInfo& Source) override;
  TWLGraphic* ItemGraphic() const override { return Image.get(); }
  bool QueryFlag(TWLItemQuery Query) const override;
  // The picture stretched to its size inside the spacing (the sheet's InvalidPicture when empty).
  void Paint(TWLCanvas& Canvas, int X, int Y, int Baseline, TWLItemDrawState State, TWLStyle& StyleSheet,
             TCustomWLData* Data) override;
  int GetImageWidth(const TWLStyle* StyleSheet) const override;
  int GetImageHeight(const TWLStyle* StyleSheet) const override;
  int GetMinWidth(const TWLScaleRecord& Scale, TWLCanvas* Canvas, TCustomWLData* Data) const override;
  void MovingToUndoList(TCustomWLData* Document) override;
  // "VAlign"
  std::string HeaderTailText(TCustomWLData* Data) const override;
  bool ParseHeaderTail(std::string_view Tail, TCustomWLData* Data) override;
  void GetPropertyLines(std::vector<std::string>& Lines) const override;
  bool SetExtraIntProperty(TWLExtraItemProperty Prop, int Value) override;
  bool GetExtraIntProperty(TWLExtraItemProperty Prop, int& Value) const override;
  bool SetExtraStrProperty(TWLExtraItemStrProperty Prop, const std::string& Value) override;
  bool GetExtraStrProperty(TWLExtraItemStrProperty Prop, std::string& Value) const override;
};

// The same picture acting as a hyperlink.
class TWLHotGraphicItemInfo : public TWLGraphicItemInfo {
public:
  TWLHotGraphicItemInfo() { StyleNo = wlkHotPicture; }
  TWLHotGraphicItemInfo(std::unique_ptr<TWLGraphic> Image, TWLVAlign VAlign);

  std::unique_ptr<TCustomWLItemInfo> NewInstance(TCustomWLData* Document) const override;
  bool QueryFlag(TWLItemQuery Query) const override;
};

// ---------------------------------------------------------------- image-list bullets

class TWLBulletItemInfo : public TWLRectItemInfo {
public:
  TWLBulletItemInfo() { StyleNo = wlkBullet; }
  TWLBulletItemInfo(int ImageIndex, std::weak_ptr<TWLImageList> ImageList, TWLVAlign VAlign);

  std::weak_ptr<TWLImageList> ImageList;
  int ImageIndex = 0;
  bool NoHTMLImageSize = false;
  // The image list's tag as read from WLF, until the host resolves it to a list.
  int ImageListTag = 0;

  // The tag written to WLF: the list's Tag, or ImageListTag when the list is gone.
  int GetImageListTag() const;
  // The image shown now (hotspots show HotImageIndex while hovered).
  virtual int GetImageIndex(bool /*Hot*/) const { return ImageIndex; }

  std::unique_ptr<TCustomWLItemInfo> NewInstance(TCustomWLData* Document) const override;
  void SaveRTF(TWLRTFSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo, const std::string& Text) const override;
  void WriteHTML(TWLHTMLSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo, const std::string& Text) const override;
  void Assign(const TCustomWLItemInfo& Source) override;
  bool QueryFlag(TWLItemQuery Query) const override;
  // The image of the list (the hot one under the mouse) inside the spacing.
  void Paint(TWLCanvas& Canvas, int X, int Y, int Baseline, TWLItemDrawState State, TWLStyle& StyleSheet,
             TCustomWLData* Data) override;
  int GetImageWidth(const TWLStyle* StyleSheet) const override;
  int GetImageHeight(const TWLStyle* StyleSheet) const override;
  int GetMinWidth(const TWLScaleRecord& Scale, TWLCanvas* Canvas, TCustomWLData* Data) const override;
  // "ImageListTag ImageIndex"
  std::string HeaderTailText(TCustomWLData* Data) const override;
  bool ParseHeaderTail(std::string_view Tail, TCustomWLData* Data) override;
  void GetPropertyLines(std::vector<std::string>& Lines) const override;
  bool SetExtraIntProperty(TWLExtraItemProperty Prop, int Value) override;
  bool GetExtraIntProperty(TWLExtraItemProperty Prop, int& Value) const override;
};

// A bullet that is a hyperlink and shows HotImageIndex under the mouse.
class TWLHotspotItemInfo : public TWLBulletItemInfo {
public:
  TWLHotspotItemInfo() { StyleNo = wlkHotspot; }
  TWLHotspotItemInfo(int ImageIndex, int HotImageIndex, std::weak_ptr<TWLImageList> ImageList, TWLVAlign VAlign);

  int HotImageIndex = 0;

  int GetImageIndex(bool Hot) const override { return Hot ? HotImageIndex : ImageIndex; }
  std::unique_ptr<TCustomWLItemInfo> NewInstance(TCustomWLData* Document) const override;
  void Assign(const TCustomWLItemInfo& Source) override;
  bool QueryFlag(TWLItemQuery Query) const override;
  // "ImageListTag ImageIndex HotImageIndex"; no property lines.
  std::string HeaderTailText(TCustomWLData* Data) const override;
  bool ParseHeaderTail(std::string_view Tail, TCustomWLData* Data) override;
  void GetPropertyLines(std::vector<std::string>& Lines) const override;
};

// ---------------------------------------------------------------- controls

// A window control hosted in a document. The engine knows it only by its class name, its size
// and an opaque byte stream; the host creates and places the real widget.
class TWLControl {
public:
  TWLControl() = default;
  virtual ~TWLControl() = default;
  TWLControl(const TWLControl&) = delete;
  TWLControl& operator=(const TWLControl&) = delete;

  std::string Name;

  virtual std::string ClassName() const = 0;
  // The control's component stream (opaque to the engine).
  virtual std::string SaveToBytes() const = 0;
  virtual bool LoadFromBytes(std::string_view Bytes) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetBounds(int Left, int Top, int Width, int Height) = 0;
  // The control leaves (false) or returns to (true) the document's window.
  virtual void SetHosted(bool /*Hosted*/) {}
  // A copy for the clipboard or undo; nullptr when the control cannot be copied.
  virtual std::unique_ptr<TWLControl> Clone() const { return nullptr; }
};

using TWLControlFactory = std::function<std::unique_ptr<TWLControl>()>;
// Control classes known to the readers, by class name.
void RegisterControlClass(const std::string& ClassName, TWLControlFactory Factory);
void UnregisterControlClass(const std::string& ClassName);
// nullptr for an unknown class.
std::unique_ptr<TWLControl> CreateControlOfClass(std::string_view ClassName);

class TWLControlItemInfo : public TWLRectItemInfo {
public:
  TWLControlItemInfo() { StyleNo = wlkControl; }
  TWLControlItemInfo(std::unique_ptr<TWLControl> Control, TWLVAlign VAlign);
  ~TWLControlItemInfo() override;

  std::unique_ptr<TWLControl> Control;
  bool Resizable = false;
  int PercentWidth = 0;  // 1..100: the width follows the document width

  bool HasPercentWidth() const { return PercentWidth >= 1 && PercentWidth <= 100; }

  std::unique_ptr<TCustomWLItemInfo> NewInstance(TCustomWLData* Document) const override;
  void Assign(const TCustomWLItemInfo& Source) override;
  bool QueryFlag(TWLItemQuery Query) const override;
  int GetImageWidth(const TWLStyle* StyleSheet) const override;
  int GetImageHeight(const TWLStyle* StyleSheet) const override;
  int GetMinWidth(const TWLScaleRecord& Scale, TWLCanvas* Canvas, TCustomWLData* Data) const override;
  void DocumentWidthChanged(int DocWidth, TWLItemMeasure& Measure, bool DeepFormat, const TWLScaleRecord& Scale,
                            TCustomWLData* Data, TWLCanvas* Canvas, bool ExactMeasuring) override;
  void AdjustControlPlacement(int Left, int Top) override;
  void MovingToUndoList(TCustomWLData* Document) override;
  void MovingFromUndoList(TCustomWLData* Document) override;
  // "VAlign"
  std::string HeaderTailText(TCustomWLData* Data) const override;
  bool ParseHeaderTail(std::string_view Tail, TCustomWLData* Data) override;
  void GetPropertyLines(std::vector<std::string>& Lines) const override;
  bool SetExtraIntProperty(TWLExtraItemProperty Prop, int Value) override;
  bool GetExtraIntProperty(TWLExtraItemProperty Prop, int& Value) const override;
};

// ---------------------------------------------------------------- tab

class TWLTabItemInfo : public TWLRectItemInfo {
public:
  TWLTabItemInfo() { StyleNo = wlkTab; }
  TWLTabItemInfo(int TextStyleNo) : TextStyleNo(TextStyleNo) { StyleNo = wlkTab; }

  int TextStyleNo = 0;  // measures the tab and draws its leader
  std::string Leader;   // filled in by formatting from the tab stop it reaches

  std::unique_ptr<TCustomWLItemInfo> NewInstance(TCustomWLData* Document) const override;
  void SaveRTF(TWLRTFSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo, const std::string& Text) const override;
  void WriteHTML(TWLHTMLSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo, const std::string& Text) const override;
  void Assign(const TCustomWLItemInfo& Source) override;
  int GetLinkedTextStyle() const override { return TextStyleNo; }
  void SetLinkedTextStyle(int Value) override { TextStyleNo = Value; }
  bool QueryFlag(TWLItemQuery Query) const override;
  int GetMinWidth(const TWLScaleRecord& Scale, TWLCanvas* Canvas, TCustomWLData* Data) const override;
  // Height and descent of the text style's font on Canvas (width 0: the formatter sets it).
  void DocumentWidthChanged(int DocWidth, TWLItemMeasure& Measure, bool DeepFormat, const TWLScaleRecord& Scale,
                            TCustomWLData* Data, TWLCanvas* Canvas, bool ExactMeasuring) override;
  // The leader repeated across Rect in the text style, on the baseline.
  void PaintInRect(TWLCanvas& Canvas, const TRect& Rect, int Baseline, TWLItemDrawState State, TWLStyle& StyleSheet,
                   TCustomWLData* Data) override;
  std::string AsText(int LineWidth, TCustomWLData* Data, bool Unicode) const override;
  void CollectUsedStyles(TWLUsedStyles& Used) const override;
  void RenumberStyles(const TWLUsedStyles& Used) override;
  // "TextStyleNo"
  std::string HeaderTailText(TCustomWLData* Data) const override;
  bool ParseHeaderTail(std::string_view Tail, TCustomWLData* Data) override;
};

// ---------------------------------------------------------------- list marker (data)

class TWLMarkerItemInfo : public TWLRectItemInfo {
public:
  TWLMarkerItemInfo() { StyleNo = wlkListMarker; }
  TWLMarkerItemInfo(int ListIndex, int Level, int StartFrom, bool Reset);

  int ListIndex = -1;   // index into ListStyles
  int Level = 0;        // beyond the style's last level: the last level
  int Counter = 1;      // computed
  bool Reset = false;   // this marker restarts numbering at StartFrom
  int StartFrom = 1;
  std::string MarkerText;  // computed display text
  int LayoutHelper = -1;   // kept by the layout
  int TextStyleNo = -1;    // linked text style (-1: none)

  std::unique_ptr<TCustomWLItemInfo> NewInstance(TCustomWLData* Document) const override;
  void SaveRTF(TWLRTFSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo, const std::string& Text) const override;
  void WriteHTML(TWLHTMLSaveContext& Ctx, const TCustomWLData& Doc, int ItemNo, const std::string& Text) const override;
  void Assign(const TCustomWLItemInfo& Source) override;
  int GetLinkedTextStyle() const override { return TextStyleNo; }
  void SetLinkedTextStyle(int Value) override { TextStyleNo = Value; }
  bool QueryFlag(TWLItemQuery Query) const override;
  // The marker's own width on Canvas (device pixels); 0 without a level, a sheet or a canvas.
  int GetMinWidth(const TWLScaleRecord& Scale, TWLCanvas* Canvas, TCustomWLData* Data) const override;
  // Measures the marker and reports its piece of the line: from the marker's start to where the
  // first line's text begins, with HShift the marker's start relative to MarkerIndent. Size 0
  // without a level. Without a sheet or a canvas nothing is measured (SizeSet stays false).
  void DocumentWidthChanged(int DocWidth, TWLItemMeasure& Measure, bool DeepFormat, const TWLScaleRecord& Scale,
                            TCustomWLData* Data, TWLCanvas* Canvas, bool ExactMeasuring) override;
  // (X, Y) is the top-left corner of the marker's piece; the marker stands at the piece's start
  // edge, which is its right end in a right-to-left paragraph.
  void Paint(TWLCanvas& Canvas, int X, int Y, int Baseline, TWLItemDrawState State, TWLStyle& StyleSheet,
             TCustomWLData* Data) override;
  // As Paint at device resolution; the reading order is the paragraph style's.
  void Print(TWLCanvas& Canvas, int X, int Y, int Baseline, const TWLScaleRecord& Scale, TWLStyle& StyleSheet,
             TCustomWLData* Data) override;
  // MarkerText (FormatStringW for a Unicode bullet), as UTF-16LE bytes when Unicode.
  std::string AsText(int LineWidth, TCustomWLData* Data, bool Unicode) const override;
  void CollectUsedStyles(TWLUsedStyles& Used) const override;
  void RenumberStyles(const TWLUsedStyles& Used) override;
  // "ListIndex Level StartFrom Reset", then the linked text style when there is one; a level
  // read from a file is clamped to the levels a marker text can address.
  std::string HeaderTailText(TCustomWLData* Data) const override;
  bool ParseHeaderTail(std::string_view Tail, TCustomWLData* Data) override;
};
