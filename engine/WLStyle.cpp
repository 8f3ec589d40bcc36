/*
 * Builds a style sheet with its default text and paragraph styles and resolves tab stops and style
 * templates against it. The constructor fills both tables; their entries 0 later serve as the
 * fallback when a template is to be applied but none exists. Applying a template works on a copy
 * and returns an index, either of an equal entry or of a newly appended one, so styles already in
 * use keep their look. The picture for undrawable images is made on demand and cached.
 */
#include "engine/WLStyle.h"

#include <algorithm>

#include "platform/WLGraphicClasses.h"

std::function<std::unique_ptr<TWLGraphic>()> TWLStyle::InvalidPictureFactory;

TWLStyle::TWLStyle() : TextStyles(this), ParaStyles(this), ListStyles(this) {
  CreateDefaultTextStyles();
  CreateDefaultParaStyles();
}

TWLStyle::~TWLStyle() = default;

namespace {
// The built-in "bad picture": a framed red cross on white, 16 x 16.
std::unique_ptr<TWLGraphic> MakeBadPicture() {
  TWLRasterImage image;
  image.Width = image.Height = 16;
  image.Pixels.assign(16 * 16, 0xFFFFFFFFu);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint32_t& p = image.Pixels[static_cast<size_t>(y * 16 + x)];
      if (x == 0 || y == 0 || x == 15 || y == 15) p = 0xFF808080u;
      else if (x == y || x == 15 - y) p = 0xFFFF0000u;
    }
  auto bitmap = std::make_unique<TBitmap>();
  // Null leaves FInvalidPicture empty, so GetInvalidPicture returns null and tries again on its
  // next call.
  if (!bitmap->AssignPixels(image)) return nullptr;
  return bitmap;
}
}  // namespace

TWLGraphic* TWLStyle::GetInvalidPicture() {
  if (!FInvalidPicture) FInvalidPicture = InvalidPictureFactory ? InvalidPictureFactory() : MakeBadPicture();
  return FInvalidPicture.get();
}

// Frees the previous picture, so pointers obtained earlier from GetInvalidPicture become invalid.
// Passing null makes the next call build a new one.
void TWLStyle::SetInvalidPicture(std::unique_ptr<TWLGraphic> Picture) { FInvalidPicture = std::move(Picture); }

void TWLStyle::CreateDefaultTextStyles() {
  TextStyles.Clear();
  TFontInfo& normal = TextStyles.Add();
  normal.StyleName = "Normal text";

  TFontInfo& heading = TextStyles.Add();
  heading.StyleName = "Heading";
  heading.Style = fsBold;
  heading.Color = 0xFF0000;

  TFontInfo& sub = TextStyles.Add();
  sub.StyleName = "Subheading";
  sub.Style = fsBold;
  sub.Color = 0x800000;

  TFontInfo& keywords = TextStyles.Add();
  keywords.StyleName = "Keywords";
  keywords.Style = fsItalic;
  keywords.Color = 0x000080;

  for (const char* name : {"Jump 1", "Jump 2"}) {
    TFontInfo& jump = TextStyles.Add();
    jump.StyleName = name;
    jump.Style = fsUnderline;
    jump.Color = 0x008000;
    jump.Jump = true;
    // Copied at this moment: a later change of the sheet's JumpCursor does not reach these styles.
    jump.JumpCursor = JumpCursor;
  }
}

void TWLStyle::CreateDefaultParaStyles() {
  ParaStyles.Clear();
  ParaStyles.Add().StyleName = "Paragraph Style";
  TParaInfo& centered = ParaStyles.Add();
  centered.StyleName = "Centered";
  centered.Alignment = wlaCenter;
}

TWLTabStop TWLStyle::NextTabStop(int ParaNo, int X, int LeftEdge, int RightEdge, TWLBiDiMode BiDiMode,
                                 const TWLScaleRecord& Scale) const {
  const TParaInfo& para = ParaStyles[ParaNo];
  if (BiDiMode == wlbdUnspecified) BiDiMode = para.BiDiMode;
  const bool rtl = BiDiMode == wlbdRightToLeft;
  // 64-bit: positions from files may be anywhere in the int range.
  int64_t x = int64_t(X) - Scale.LeftMargin;
  int64_t edge = LeftEdge;
  if (rtl) {
    // Shifts x by the distance between the edges so that the search runs in one direction for both
    // reading orders; the shift is taken back after the search.
    x = x + RightEdge - LeftEdge;
    edge = RightEdge;
  }

  TWLTabStop result;
  int64_t pos = 0;
  bool found = false;
  for (const TWLTabInfo& tab : para.Tabs.All()) {
    int64_t tabPos = Scale.ScaleX(tab.Position);
    // The edge itself acts as a stop when it lies between x and the next tab: x = 50, edge = 80
    // and a tab at 120 give 80, with the default left alignment and no leader.
    if (x < edge && edge < tabPos) {
      pos = edge;
      found = true;
      break;
    }
    // Strictly greater, so text standing exactly on a tab moves on to the next one. The first
    // match ends the search, which makes it the nearest only while the tabs are in ascending
    // order.
    if (tabPos > x) {
      pos = tabPos;
      result.Align = tab.Align;
      result.Leader = tab.Leader;
      found = true;
      break;
    }
  }
  if (!found) {
    const auto& tabs = para.Tabs.All();
    bool lastAtOrBeyond = !tabs.empty() && Scale.ScaleX(tabs.back().Position) >= edge;
    if (x >= edge || lastAtOrBeyond) {
      int64_t w = Scale.ScaleX(DefTabWidth);
      // A small scale can round the width to 0, which would divide by zero below.
      if (w < 1) w = 1;
      // Truncating division, as the position arithmetic everywhere else.
      pos = w * ((x + w) / w);
    } else {
      pos = edge;
    }
  }
  if (rtl) pos = pos - RightEdge + LeftEdge;
  result.Position = SaturateToInt32(pos + Scale.LeftMargin);
  return result;
}

int TWLStyle::ApplyStyleTemplateToTextStyle(int StyleNo, const TWLStyleTemplate* Template, int ParaNo) {
  const TWLStyleTemplate* t = Template ? Template : StyleTemplates.GetNormalStyleTemplate();
  TFontInfo style;
  if (!t) {
    style.Assign(TextStyles[0]);
    style.ModifiedProperties = 0;
    style.StyleTemplateId = -1;
  } else {
    style.Assign(TextStyles[StyleNo]);
    const TWLStyleTemplate* paraTemplate = StyleTemplates.FindById(ParaStyles[ParaNo].StyleTemplateId);
    t->ApplyToTextStyle(style, paraTemplate);
  }
  int index = TextStyles.FindEqualStyle(StyleNo, style, wlAllFontInfoProperties);
  if (index < 0) {
    // The copy may come from a standard style, but the derived entry must not count as one.
    style.Standard = false;
    TextStyles.Add().Assign(style);
    // Appending keeps the indexes held by existing items valid.
    index = TextStyles.Count() - 1;
  }
  return index;
}

int TWLStyle::ApplyStyleTemplateToParaStyle(int ParaNo, const TWLStyleTemplate* Template) {
  const TWLStyleTemplate* t = Template ? Template : StyleTemplates.GetNormalStyleTemplate();
  TParaInfo style;
  if (!t) {
    style.Assign(ParaStyles[0]);
    style.ModifiedProperties1 = 0;
    style.ModifiedProperties2 = 0;
    style.StyleTemplateId = -1;
  } else {
    style.Assign(ParaStyles[ParaNo]);
    t->ApplyToParaStyle(style);
  }
  int index = ParaStyles.FindEqualStyle(ParaNo, style, wlAllParaInfoProperties);
  if (index < 0) {
    style.Standard = false;
    ParaStyles.Add().Assign(style);
    index = ParaStyles.Count() - 1;
  }
  return index;
}
