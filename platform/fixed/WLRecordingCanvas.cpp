/*
 * Turns calls on a canvas into lines of text while still carrying them out on a wrapped surface. A
 * state setter works in three steps: write the line, forward to the inner surface, then call the
 * TWLCanvas version so that the recorder's own copy of the state matches. Drawing calls write and
 * forward, while measurements forward first and are written only when RecordQueries is set,
 * because their lines contain the result. Off-screen bitmaps are wrapped in recorders of their own
 * that share the log, so the lines stay in call order across surfaces.
 */
#include "platform/fixed/WLRecordingCanvas.h"

#include <cstdio>

#include "platform/WLGraphic.h"

namespace {

std::string Num(int v) { return std::to_string(v); }
std::string RectText(const TRect& r) { return Num(r.Left) + " " + Num(r.Top) + " " + Num(r.Right) + " " + Num(r.Bottom); }
// Each point brings its own leading space, so callers add none after the keyword: two points give
// " 0,0 10,5", and an empty span gives nothing.
std::string PointsText(std::span<const TPoint> pts) {
  std::string s;
  for (const TPoint& p : pts) s += " " + Num(p.X) + "," + Num(p.Y);
  return s;
}
// Names are 8-bit strings: printable ASCII as is, everything else as \xNN.
std::string QuoteBytes(std::string_view bytes) {
  std::string out = "\"";
  char buf[8];
  // Read as unsigned so that a byte such as 0xC3 prints as \xC3; a negative char would be widened
  // and print as FFFFFFC3.
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}
std::string ListText(std::span<const int> values) {
  std::string s;
  for (size_t i = 0; i < values.size(); ++i) s += (i ? "," : "") + Num(values[i]);
  return s;
}

}  // namespace

// The enum value is the index, so the names must stay in the order of TPenStyle. A value past the
// last style gives "ps?" instead of reading beyond the array.
const char* PenStyleName(TPenStyle s) {
  static const char* const names[] = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"};
  return s <= psInsideFrame ? names[s] : "ps?";
}

// Indexed by the enum value like PenStyleName; a mode added after pmNotXor needs both a name here
// and a new upper bound in the test.
const char* PenModeName(TPenMode m) {
  static const char* const names[] = {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                                      "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen",
                                      "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"};
  return m <= pmNotXor ? names[m] : "pm?";
}

// Same scheme as PenStyleName, with bsDiagCross as the last valid index.
const char* BrushStyleName(TBrushStyle s) {
  static const char* const names[] = {"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                      "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
  return s <= bsDiagCross ? names[s] : "bs?";
}

std::string TWLRecordLog::Text() const {
  std::string s;
  for (const std::string& l : Lines) s += l + "\n";
  return s;
}

std::string TWLRecordingCanvas::QuoteText(std::u16string_view text) {
  std::string out = "\"";
  char buf[16];
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Joins the pair into one code point before encoding it: D83D DE00 gives 0x10000 + (0x3D <<
      // 10) + 0x200 = 0x1F600. The extra increment then skips the low half.
      AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner has no valid UTF-8 form, so it is spelled out and the log
      // remains well-formed.
      std::snprintf(buf, sizeof buf, "\\u%04X", c);
      out += buf;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      // Unlike in QuoteBytes, characters beyond ASCII stay readable here, because the input is
      // known to be UTF-16 and can be converted.
      AppendUtf8(out, c);
    }
  }
  return out + "\"";
}

std::string TWLRecordingCanvas::ColorText(TColor c) {
  char buf[16];
  // The unsigned cast matches the %X conversion and gives eight digits for colours with the top
  // bit set too.
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<uint32_t>(c));
  return buf;
}

// Borrows the surface, which must outlive this object. A null log is replaced by a new one;
// passing an existing log lets several recorders write into the same list.
TWLRecordingCanvas::TWLRecordingCanvas(TWLCanvas& inner, std::shared_ptr<TWLRecordLog> log)
    : Inner_(&inner), Log_(log ? std::move(log) : std::make_shared<TWLRecordLog>()) {
  CopyInnerState();
}

// Takes ownership of the surface. It must not be null, since CopyInnerState reads from it at once.
TWLRecordingCanvas::TWLRecordingCanvas(std::unique_ptr<TWLCanvas> inner, std::shared_ptr<TWLRecordLog> log)
    : Owned_(std::move(inner)), Inner_(Owned_.get()), Log_(log ? std::move(log) : std::make_shared<TWLRecordLog>()) {
  CopyInnerState();
}

TWLRecordingCanvas::~TWLRecordingCanvas() = default;

// Starts from the inner surface's state without writing anything.
void TWLRecordingCanvas::CopyInnerState() {
  // The explicit TWLCanvas:: calls the base version directly. The overrides would write lines and
  // send the state back to the surface it was just read from.
  TWLCanvas::SetFont(Inner_->GetFont());
  TWLCanvas::SetPen(Inner_->GetPen());
  TWLCanvas::SetBrush(Inner_->GetBrush());
  TWLCanvas::SetBrushOrigin(Inner_->GetBrushOrigin());
  TWLCanvas::SetCharExtra(Inner_->GetCharExtra());
  TWLCanvas::SetTextAlign(Inner_->GetTextAlign());
  TWLCanvas::MoveTo(Inner_->GetPenPos().X, Inner_->GetPenPos().Y);
  // The clip is fetched in device units, so it is applied under a default mapping and the real
  // mapping is set afterwards. In the other order the rectangle could be taken for logical
  // coordinates.
  TWLCanvas::SetMapping(TWLMapping{});
  if (Inner_->HasClip()) TWLCanvas::IntersectClipRect(Inner_->GetDeviceClip());
  TWLCanvas::SetMapping(Inner_->GetMapping());
  SetSizeInternal(Inner_->GetSize());
}

// The prefix is empty on a surface that was wrapped directly, and "#n " on a bitmap made by
// CreateBitmapCanvas.
void TWLRecordingCanvas::Write(const std::string& line) { Log_->Lines.push_back(Prefix_ + line); }

// ---- State ----

void TWLRecordingCanvas::SetFont(const TWLFont& f) {
  // The fields are name, height, width, style, charset, colour and pixels per inch, with the style
  // as its numeric value. An example is: font "Arial" -13 0 0 1 0x00000000 96.
  Write("font " + QuoteBytes(f.Name) + " " + Num(f.Height) + " " + Num(f.Width) + " " + Num(f.Style) +
        " " + Num(f.Charset) + " " + ColorText(f.Color) + " " + Num(f.PixelsPerInch));
  Inner_->SetFont(f);
  TWLCanvas::SetFont(f);
}

void TWLRecordingCanvas::SelectLogFont(const TWLLogFont& lf) {
  // Writes the record as it was passed in; the inner surface and the base class then each select
  // it for themselves.
  Write("logfont " + Num(lf.Height) + " " + Num(lf.Width) + " " + Num(lf.Weight) + " " + Num(lf.Italic) + " " +
        Num(lf.Underline) + " " + Num(lf.StrikeOut) + " " + Num(lf.Charset) + " " + QuoteBytes(lf.FaceName));
  Inner_->SelectLogFont(lf);
  TWLCanvas::SelectLogFont(lf);
}

void TWLRecordingCanvas::SetFontName(const std::string& name) {
  Write("font.name " + QuoteBytes(name));
  Inner_->SetFontName(name);
  TWLCanvas::SetFontName(name);
}

void TWLRecordingCanvas::SetFontSize(int points) {
  // Logs the points that were asked for. The height that results from them does not appear in the
  // line.
  Write("font.size " + Num(points));
  Inner_->SetFontSize(points);
  TWLCanvas::SetFontSize(points);
}

void TWLRecordingCanvas::SetFontHeight(int height) {
  Write("font.height " + Num(height));
  Inner_->SetFontHeight(height);
  TWLCanvas::SetFontHeight(height);
}

void TWLRecordingCanvas::SetFontWidth(int width) {
  Write("font.width " + Num(width));
  Inner_->SetFontWidth(width);
  TWLCanvas::SetFontWidth(width);
}

void TWLRecordingCanvas::SetFontStyle(TFontStyles style) {
  Write("font.style " + Num(style));
  Inner_->SetFontStyle(style);
  TWLCanvas::SetFontStyle(style);
}

void TWLRecordingCanvas::SetFontCharset(uint8_t charset) {
  Write("font.charset " + Num(charset));
  Inner_->SetFontCharset(charset);
  TWLCanvas::SetFontCharset(charset);
}

void TWLRecordingCanvas::SetFontColor(TColor color) {
  // Single properties have keywords of their own, so a log shows whether a colour was changed
  // alone or came with a whole font through SetFont.
  Write("font.color " + ColorText(color));
  Inner_->SetFontColor(color);
  TWLCanvas::SetFontColor(color);
}

void TWLRecordingCanvas::SetFontPixelsPerInch(int ppi) {
  Write("font.ppi " + Num(ppi));
  Inner_->SetFontPixelsPerInch(ppi);
  TWLCanvas::SetFontPixelsPerInch(ppi);
}

void TWLRecordingCanvas::SetCharExtra(int extra) {
  Write("char-extra " + Num(extra));
  Inner_->SetCharExtra(extra);
  TWLCanvas::SetCharExtra(extra);
}

void TWLRecordingCanvas::SetTextAlign(unsigned align) {
  // Num takes an int, hence the cast; a flag in the top bit would show as a negative number.
  Write("text-align " + Num(static_cast<int>(align)));
  Inner_->SetTextAlign(align);
  TWLCanvas::SetTextAlign(align);
}

void TWLRecordingCanvas::SetPen(const TWLPen& p) {
  Write(std::string("pen ") + ColorText(p.Color) + " " + Num(p.Width) + " " + PenStyleName(p.Style) + " " + PenModeName(p.Mode));
  Inner_->SetPen(p);
  TWLCanvas::SetPen(p);
}

void TWLRecordingCanvas::SetPenColor(TColor color) {
  Write("pen.color " + ColorText(color));
  Inner_->SetPenColor(color);
  TWLCanvas::SetPenColor(color);
}

void TWLRecordingCanvas::SetPenWidth(int width) {
  Write("pen.width " + Num(width));
  Inner_->SetPenWidth(width);
  TWLCanvas::SetPenWidth(width);
}

void TWLRecordingCanvas::SetPenStyle(TPenStyle style) {
  // The std::string is needed because two C strings cannot be joined with +.
  Write(std::string("pen.style ") + PenStyleName(style));
  Inner_->SetPenStyle(style);
  TWLCanvas::SetPenStyle(style);
}

void TWLRecordingCanvas::SetPenMode(TPenMode mode) {
  Write(std::string("pen.mode ") + PenModeName(mode));
  Inner_->SetPenMode(mode);
  TWLCanvas::SetPenMode(mode);
}

void TWLRecordingCanvas::SetBrush(const TWLBrush& b) {
  Write("brush " + ColorText(b.Color) + " " + BrushStyleName(b.Style));
  Inner_->SetBrush(b);
  TWLCanvas::SetBrush(b);
}

void TWLRecordingCanvas::SetBrushColor(TColor color) {
  Write("brush.color " + ColorText(color));
  Inner_->SetBrushColor(color);
  TWLCanvas::SetBrushColor(color);
}

void TWLRecordingCanvas::SetBrushStyle(TBrushStyle style) {
  Write(std::string("brush.style ") + BrushStyleName(style));
  Inner_->SetBrushStyle(style);
  TWLCanvas::SetBrushStyle(style);
}

void TWLRecordingCanvas::SetBrushOrigin(TPoint origin) {
  // Written with spaces between the coordinates, unlike the points of a polyline, which use
  // commas.
  Write("brush.origin " + Num(origin.X) + " " + Num(origin.Y));
  Inner_->SetBrushOrigin(origin);
  TWLCanvas::SetBrushOrigin(origin);
}

// ---- Queries ----

bool TWLRecordingCanvas::GetTextMetrics(TWLTextMetric& tm) {
  const bool ok = Inner_->GetTextMetrics(tm);
  if (RecordQueries) {
    // The values are height, ascent, descent, internal leading, external leading and average
    // width. Over a TWLFixedCanvas with a font 16 high and no width set, this writes "? metrics =
    // 16 12 4 0 0 8". After a failure the struct is not read.
    Write(ok ? "? metrics = " + Num(tm.Height) + " " + Num(tm.Ascent) + " " + Num(tm.Descent) + " " +
                   Num(tm.InternalLeading) + " " + Num(tm.ExternalLeading) + " " + Num(tm.AveCharWidth)
             : std::string("? metrics = failed"));
  }
  return ok;
}

bool TWLRecordingCanvas::GetOutlineMetrics(TWLOutlineMetric& om) {
  const bool ok = Inner_->GetOutlineMetrics(om);
  if (RecordQueries) {
    // Thickness and position of the underscore, then the same for the strike-out; the 16-high font
    // of TWLFixedCanvas gives "? outline = 1 2 1 -4".
    Write(ok ? "? outline = " + Num(om.UnderscoreSize) + " " + Num(om.UnderscorePosition) + " " +
                   Num(om.StrikeoutSize) + " " + Num(om.StrikeoutPosition)
             : std::string("? outline = failed"));
  }
  return ok;
}

TSize TWLRecordingCanvas::TextExtentW(std::u16string_view text) {
  const TSize s = Inner_->TextExtentW(text);
  if (RecordQueries) Write("? extent " + QuoteText(text) + " = " + Num(s.cx) + " " + Num(s.cy));
  return s;
}

int TWLRecordingCanvas::FitTextExtentW(std::u16string_view text, int maxExtent, std::vector<int>* dx, TSize* size) {
  std::vector<int> local;
  // The log needs the widths even when the caller passes no vector, so a local one steps in. This
  // keeps widths non-null whenever RecordQueries is set, which the line below relies on. Without
  // recording, a null dx goes through unchanged.
  std::vector<int>* widths = dx ? dx : (RecordQueries ? &local : nullptr);
  const int fit = Inner_->FitTextExtentW(text, maxExtent, widths, size);
  // For "ab" 8 wide each and a limit of 10, the line reads: ? fit "ab" 10 = 1 dx=8,16.
  if (RecordQueries) Write("? fit " + QuoteText(text) + " " + Num(maxExtent) + " = " + Num(fit) + " dx=" + ListText(*widths));
  return fit;
}

int TWLRecordingCanvas::CharPrevW(std::u16string_view text, int pos) {
  // The inner surface decides where a character ends, so the caller gets the same stepping with or
  // without the recorder.
  const int p = Inner_->CharPrevW(text, pos);
  if (RecordQueries) Write("? char-prev " + QuoteText(text) + " " + Num(pos) + " = " + Num(p));
  return p;
}

int TWLRecordingCanvas::CharNextW(std::u16string_view text, int pos) {
  const int p = Inner_->CharNextW(text, pos);
  if (RecordQueries) Write("? char-next " + QuoteText(text) + " " + Num(pos) + " = " + Num(p));
  return p;
}

bool TWLRecordingCanvas::GetCharacterPlacementW(std::u16string_view text, bool rtlReading, TWLCharPlacement& out) {
  const bool ok = Inner_->GetCharacterPlacementW(text, rtlReading, out);
  if (RecordQueries) {
    // The reading direction prints as 0 or 1. Over a TWLFixedCanvas, "ab" read right to left at 8
    // each ends in: 1 = left=8,0 advance=8,8.
    Write("? placement " + QuoteText(text) + " " + Num(rtlReading) + " = " +
          (ok ? "left=" + ListText(out.Left) + " advance=" + ListText(out.Advance) : std::string("failed")));
  }
  return ok;
}

// ---- Output ----

void TWLRecordingCanvas::ExtTextOutW(int x, int y, unsigned options, const TRect* rect, std::u16string_view text,
                                     std::span<const int> dx) {
  // Optional parts are written only when given: no " rect=" for a null rectangle and no " dx=" for
  // an empty span. A short line looks like: text-out 5 10 0 "ab" dx=8,8.
  std::string line = "text-out " + Num(x) + " " + Num(y) + " " + Num(static_cast<int>(options));
  if (rect) line += " rect=" + Num(rect->Left) + "," + Num(rect->Top) + "," + Num(rect->Right) + "," + Num(rect->Bottom);
  line += " " + QuoteText(text);
  if (!dx.empty()) line += " dx=" + ListText(dx);
  Write(line);
  Inner_->ExtTextOutW(x, y, options, rect, text, dx);
}

int TWLRecordingCanvas::DrawTextW(std::u16string_view text, TRect& rect, unsigned format) {
  // Written before forwarding because rect is passed by reference and the inner surface may change
  // it; the line shows the rectangle as the caller gave it. The returned value is not logged.
  Write("draw-text " + RectText(rect) + " " + Num(static_cast<int>(format)) + " " + QuoteText(text));
  return Inner_->DrawTextW(text, rect, format);
}

void TWLRecordingCanvas::MoveTo(int x, int y) {
  Write("move-to " + Num(x) + " " + Num(y));
  Inner_->MoveTo(x, y);
  TWLCanvas::MoveTo(x, y);
}

void TWLRecordingCanvas::LineTo(int x, int y) {
  Write("line-to " + Num(x) + " " + Num(y));
  Inner_->LineTo(x, y);
  // Only the pen position has to follow in the recorder's own state, so the base MoveTo is enough.
  // Calling it with the qualifier avoids a stray "move-to" line.
  TWLCanvas::MoveTo(x, y);
}

// Shapes change no state kept here, so this and the following shape methods have no base call.
void TWLRecordingCanvas::Rectangle(const TRect& r) {
  Write("rect " + RectText(r));
  Inner_->Rectangle(r);
}

void TWLRecordingCanvas::FillRect(const TRect& r) {
  Write("fill-rect " + RectText(r));
  Inner_->FillRect(r);
}

void TWLRecordingCanvas::InvertRect(const TRect& r) {
  Write("invert-rect " + RectText(r));
  Inner_->InvertRect(r);
}

void TWLRecordingCanvas::Ellipse(const TRect& r) {
  Write("ellipse " + RectText(r));
  Inner_->Ellipse(r);
}

void TWLRecordingCanvas::Polyline(std::span<const TPoint> points) {
  Write("polyline" + PointsText(points));
  Inner_->Polyline(points);
}

void TWLRecordingCanvas::Polygon(std::span<const TPoint> points) {
  Write("polygon" + PointsText(points));
  Inner_->Polygon(points);
}

void TWLRecordingCanvas::SetPixel(int x, int y, TColor color) {
  Write("pixel " + Num(x) + " " + Num(y) + " " + ColorText(color));
  Inner_->SetPixel(x, y, color);
}

// ---- Mapping and clip ----

void TWLRecordingCanvas::SetMapping(const TWLMapping& m) {
  // Four pairs in a fixed order: window origin, window extent, viewport origin, viewport extent.
  Write("mapping " + Num(m.WindowOrg.X) + "," + Num(m.WindowOrg.Y) + " " + Num(m.WindowExt.cx) + "," +
        Num(m.WindowExt.cy) + " " + Num(m.ViewportOrg.X) + "," + Num(m.ViewportOrg.Y) + " " + Num(m.ViewportExt.cx) +
        "," + Num(m.ViewportExt.cy));
  Inner_->SetMapping(m);
  TWLCanvas::SetMapping(m);
}

void TWLRecordingCanvas::SaveClip() {
  // Saving and restoring go to both surfaces, so their stacks of saved clips grow and shrink
  // together. Mixing in calls made directly on the inner surface would break that pairing.
  Write("clip.save");
  Inner_->SaveClip();
  TWLCanvas::SaveClip();
}

void TWLRecordingCanvas::RestoreClip() {
  Write("clip.restore");
  Inner_->RestoreClip();
  TWLCanvas::RestoreClip();
}

void TWLRecordingCanvas::IntersectClipRect(const TRect& r) {
  // The rectangle is logged as passed, without applying the current mapping.
  Write("clip.intersect " + RectText(r));
  Inner_->IntersectClipRect(r);
  TWLCanvas::IntersectClipRect(r);
}

// ---- Bitmaps and pictures ----

std::unique_ptr<TWLCanvas> TWLRecordingCanvas::CreateBitmapCanvas(int width, int height, int ppiX, int ppiY) {
  // The counter sits in the shared log, so numbers are unique over all recorders using it, bitmaps
  // made from bitmaps included. The first bitmap is 1, which leaves 0 for canvases without a
  // number.
  const int number = ++Log_->BitmapCount;
  // This line carries the creator's prefix, not the new bitmap's: a bitmap made inside bitmap 1
  // starts with "#1 bitmap #2".
  Write("bitmap #" + Num(number) + " " + Num(width) + " " + Num(height) + " " + Num(ppiX) + " " + Num(ppiY));
  // The constructor writes nothing, so it is early enough to set the prefix and number afterwards.
  // RecordQueries is not passed on; the new bitmap starts with it off.
  auto bitmap = std::make_unique<TWLRecordingCanvas>(Inner_->CreateBitmapCanvas(width, height, ppiX, ppiY), Log_);
  bitmap->Prefix_ = "#" + Num(number) + " ";
  bitmap->BitmapNumber_ = number;
  return bitmap;
}

// Writes no line, even while RecordQueries is set.
bool TWLRecordingCanvas::GetBitmapImage(TWLRasterImage& out) { return Inner_->GetBitmapImage(out); }

void TWLRecordingCanvas::DrawBitmap(const TRect& dest, TWLCanvas& bitmap, const TRect* source) {
  // A recorder is unwrapped before forwarding, so the inner surface receives the bitmap that it
  // created itself and not the wrapper. Any other canvas is passed as it is and logged as #0.
  auto* recorded = dynamic_cast<TWLRecordingCanvas*>(&bitmap);
  std::string line = "draw-bitmap #" + Num(recorded ? recorded->BitmapNumber_ : 0) + " " + RectText(dest);
  if (source) line += " src=" + Num(source->Left) + "," + Num(source->Top) + "," + Num(source->Right) + "," + Num(source->Bottom);
  Write(line);
  Inner_->DrawBitmap(dest, recorded ? *recorded->Inner_ : bitmap, source);
}

void TWLRecordingCanvas::StretchDrawImage(const TRect& dest, const TWLRasterImage& image, const TRect* source) {
  // Only the image's size is written, so two pictures of equal size give the same line.
  std::string line = "stretch-image " + RectText(dest) + " " + Num(image.Width) + "x" + Num(image.Height);
  if (source) line += " src=" + Num(source->Left) + "," + Num(source->Top) + "," + Num(source->Right) + "," + Num(source->Bottom);
  Write(line);
  Inner_->StretchDrawImage(dest, image, source);
}

void TWLRecordingCanvas::StretchDraw(const TRect& dest, const TWLGraphic& graphic) {
  // Names the graphic's class and size. Whatever the inner surface does to draw it happens beneath
  // the recorder and adds no lines here.
  Write("stretch-draw " + RectText(dest) + " " + graphic.ClassName() + " " + Num(graphic.Width()) + "x" +
        Num(graphic.Height()));
  Inner_->StretchDraw(dest, graphic);
}
