// A decorator that passes every call on to another surface and writes it as one line of text, for
// drawing tests. Numbers are decimal integers, colours 0x%08X, texts quoted UTF-8 with \" \\ \n \r
// \t \xNN (controls) and \uXXXX (lone surrogates) escaped. Operations inside an off-screen bitmap
// made through this surface go to the same log, prefixed "#n " with the bitmap's number.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/WLCanvas.h"

// Held through shared_ptr by a recorder and the bitmaps made from it, so their lines end up in one
// list and the log can outlive the canvases.
struct TWLRecordLog {
  std::vector<std::string> Lines;
  // The number given out last; CreateBitmapCanvas increments it before use.
  int BitmapCount = 0;
  std::string Text() const;  // the lines joined with '\n', with a final '\n'
};

// State lives twice, in the inner surface and in this object's TWLCanvas part, because the
// inherited getters read the latter. An override for another state setter therefore has to write,
// forward and call the base version; leaving out the last step makes the getters return old
// values.
class TWLRecordingCanvas : public TWLCanvas {
public:
  explicit TWLRecordingCanvas(TWLCanvas& inner, std::shared_ptr<TWLRecordLog> log = nullptr);
  explicit TWLRecordingCanvas(std::unique_ptr<TWLCanvas> inner, std::shared_ptr<TWLRecordLog> log = nullptr);
  ~TWLRecordingCanvas() override;

  // Calls made through this reference are not logged, and state set that way does not reach the
  // recorder's own copy.
  TWLCanvas& Inner() { return *Inner_; }
  const std::shared_ptr<TWLRecordLog>& Log() const { return Log_; }
  const std::vector<std::string>& Lines() const { return Log_->Lines; }
  std::string Text() const { return Log_->Text(); }
  // Empties the list for every recorder sharing the log. BitmapCount goes on counting, so new
  // bitmaps do not reuse the number of one that is still alive.
  void Clear() { Log_->Lines.clear(); }
  // Measurements are written too ("? ..." lines with their results) while this is set.
  bool RecordQueries = false;

  static std::string QuoteText(std::u16string_view text);
  static std::string ColorText(TColor c);

  // Facts about the device are asked of the inner surface on each call instead of being answered
  // from the copied state.
  int PixelsPerInchX() const override { return Inner_->PixelsPerInchX(); }
  int PixelsPerInchY() const override { return Inner_->PixelsPerInchY(); }
  TSize GetSize() const override { return Inner_->GetSize(); }
  bool IsPrinter() const override { return Inner_->IsPrinter(); }
  bool IsBitmap() const override { return Inner_->IsBitmap(); }
  TSize GetPhysicalPageSize() const override { return Inner_->GetPhysicalPageSize(); }
  TPoint GetPhysicalOffset() const override { return Inner_->GetPhysicalOffset(); }

  void SetFont(const TWLFont& font) override;
  void SelectLogFont(const TWLLogFont& logFont) override;
  void SetFontName(const std::string& name) override;
  void SetFontSize(int points) override;
  void SetFontHeight(int height) override;
  void SetFontWidth(int width) override;
  void SetFontStyle(TFontStyles style) override;
  void SetFontCharset(uint8_t charset) override;
  void SetFontColor(TColor color) override;
  void SetFontPixelsPerInch(int ppi) override;
  void SetCharExtra(int extra) override;
  void SetTextAlign(unsigned align) override;

  bool GetTextMetrics(TWLTextMetric& tm) override;
  bool GetOutlineMetrics(TWLOutlineMetric& om) override;
  TSize TextExtentW(std::u16string_view text) override;
  int FitTextExtentW(std::u16string_view text, int maxExtent, std::vector<int>* dx, TSize* size) override;
  int CharPrevW(std::u16string_view text, int pos) override;
  int CharNextW(std::u16string_view text, int pos) override;
  bool GetCharacterPlacementW(std::u16string_view text, bool rtlReading, TWLCharPlacement& out) override;

  void ExtTextOutW(int x, int y, unsigned options, const TRect* rect, std::u16string_view text,
                   std::span<const int> dx = {}) override;
  int DrawTextW(std::u16string_view text, TRect& rect, unsigned format) override;

  void SetPen(const TWLPen& pen) override;
  void SetPenColor(TColor color) override;
  void SetPenWidth(int width) override;
  void SetPenStyle(TPenStyle style) override;
  void SetPenMode(TPenMode mode) override;
  void SetBrush(const TWLBrush& brush) override;
  void SetBrushColor(TColor color) override;
  void SetBrushStyle(TBrushStyle style) override;
  void SetBrushOrigin(TPoint origin) override;

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(const TRect& r) override;
  void FillRect(const TRect& r) override;
  void InvertRect(const TRect& r) override;
  void Ellipse(const TRect& r) override;
  void Polyline(std::span<const TPoint> points) override;
  void Polygon(std::span<const TPoint> points) override;
  void SetPixel(int x, int y, TColor color) override;

  void SetMapping(const TWLMapping& mapping) override;
  void SaveClip() override;
  void RestoreClip() override;
  void IntersectClipRect(const TRect& r) override;

  // A resolution of 0 is logged and forwarded as 0, and the inner surface picks the value;
  // TWLFixedCanvas takes its own.
  std::unique_ptr<TWLCanvas> CreateBitmapCanvas(int width, int height, int ppiX = 0, int ppiY = 0) override;
  bool GetBitmapImage(TWLRasterImage& out) override;
  void DrawBitmap(const TRect& dest, TWLCanvas& bitmap, const TRect* source = nullptr) override;
  void StretchDrawImage(const TRect& dest, const TWLRasterImage& image, const TRect* source = nullptr) override;
  void StretchDraw(const TRect& dest, const TWLGraphic& graphic) override;

private:
  void CopyInnerState();
  void Write(const std::string& line);

  // Empty when the surface is only borrowed. It must stay declared before Inner_, because members
  // are initialised in this order and the owning constructor sets Inner_ from it.
  std::unique_ptr<TWLCanvas> Owned_;
  // Points to the object in Owned_ or to the caller's surface; all forwarding goes through it.
  TWLCanvas* Inner_;
  // Not null after construction, as both constructors create a log when none is given, so Write
  // does not test it.
  std::shared_ptr<TWLRecordLog> Log_;
  std::string Prefix_;  // "#n " inside bitmap n
  // Stays 0 unless CreateBitmapCanvas made this recorder; DrawBitmap writes it to identify the
  // source.
  int BitmapNumber_ = 0;
};

// These three return string constants, so the caller may keep the pointer and must not free it.
const char* PenStyleName(TPenStyle s);
const char* PenModeName(TPenMode m);
const char* BrushStyleName(TBrushStyle s);
