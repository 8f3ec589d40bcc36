// Random documents of every item kind, exported with random option sets, must make valid pages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <random>

#include "engine/WLItemImageList.h"
#include "engine/tests/HTMLTestUtil.h"
#include "platform/WLGraphicClasses.h"

namespace fs = std::filesystem;

namespace {

// Builds a new one-pixel PNG on each call, because the image list and the picture items each take
// ownership of the object they are given.
std::unique_ptr<TWLGraphic> TinyPng() {
  TWLRasterImage image;
  image.Width = image.Height = 1;
  image.Pixels = {0xFF336699u};
  auto p = std::make_unique<TPNGObject>();
  p->AssignPixels(image);
  return p;
}

TEST(HTMLWriterValidity, RandomDocumentsMakeValidPages) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory.
  fs::path dir = fs::temp_directory_path() / ("wlhtml_valid_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The fixed seed gives the same documents and option sets on every run, so a failure can be
  // repeated.
  std::mt19937 rng(777);
  auto sheet = HTMLSheet();
  for (int i = 0; i < 4; ++i) {
    // The names hold quotes, angle brackets, a comment end and a closing style tag, which would
    // end an attribute, a CSS comment or the style element early if written out raw.
    TFontInfo& f = sheet->TextStyles.Add();
    f.Jump = i == 1;
    f.Unicode = i >= 2;
    f.FontName = i == 3 ? "Symbol" : "Times <New> 'Roman'";
    f.StyleName = "odd */ name </style>";
    f.BackColor = i == 2 ? clYellow : clNone;
  }
  sheet->ParaStyles.Add().Alignment = wlaCenter;
  TWLListInfo& list = sheet->ListStyles.Add();
  // Marker items below draw their level from 0 to 2, so the list needs three levels.
  for (int l = 0; l < 3; ++l) {
    TWLListLevel& level = list.Levels.Add();
    level.ListType = l == 1 ? wllstBullet : wllstDecimal;
    level.FormatString = l == 1 ? "\xB7" : "%s.";
    level.LeftIndent = 20 * (l + 1);
  }
  auto images = std::make_shared<TWLImageList>(1, 1);
  images->Images.push_back(TinyPng());
  static const char16_t* const kTexts[] = {u"plain", u"a  b   c", u"<&>\"'", u"\u00e9\u0416\u20ac", u"\u00a0x", u""};
  std::string pages, xhtmlPages;
  for (int round = 0; round < 40; ++round) {
    TWLStandaloneData d(sheet);
    int items = 1 + static_cast<int>(rng() % 25);
    for (int i = 0; i < items; ++i) {
      // Two draws in three pass -1 and the rest pick paragraph style 0 or 1.
      int para = rng() % 3 == 0 ? static_cast<int>(rng() % 2) : -1;
      switch (rng() % 11) {
        case 0: d.AddItem("", std::make_unique<TWLMarkerItemInfo>(0, static_cast<int>(rng() % 3), 1, false)); break;
        case 1: d.AddBreak(1, 0, clNone); break;
        case 2: d.AddTab(0, para); break;
        case 3: d.AddPicture("", TinyPng(), para, rng() % 2 ? wlvaMiddle : wlvaBaseline); break;
        case 4:
          d.AddHotPicture("", TinyPng(), para, wlvaBaseline);
          d.GetItem(d.ItemCount() - 1)->Tag = rng() % 2 ? "javascript:x" : "http://a/\"b\"";
          break;
        case 5: d.AddBullet("", 0, images, para); break;
        case 6: d.AppendCheckpoint(rng() % 2 ? "cp \"<x>\"" : "", false); break;
        // Values 7 to 10 all land here, so about four items in eleven are text.
        default: {
          int style = static_cast<int>(rng() % sheet->TextStyles.Count());
          // The link target goes only with style 1, the one given Jump above, and its ampersand
          // and brackets need escaping too.
          d.AppendTextW(kTexts[rng() % 6], style, para, style == 1 ? "page.html?a=1&b=<2>" : "");
          int last = d.ItemCount() - 1;
          if (last > 0 && rng() % 5 == 0) d.GetItem(last)->SetLineBreak(true);
          if (rng() % 7 == 0) d.SetItemPageBreak(last, true);
          d.GetItem(last)->Hint = rng() % 3 == 0 ? "hint \"q\" <b>" : "";
        }
      }
    }
    // The mask drops random bits outside the listed options.
    TWLSaveOptions options = static_cast<TWLSaveOptions>(rng()) &
                             (wlsoImageSizes | wlsoForceNonTextCSS | wlsoUseCheckpointsNames | wlsoMarkersAsText |
                              wlsoInlineCSS | wlsoNoDefCSSStyle | wlsoUTF8 | wlsoXHTML | wlsoNoHypertextImageBorders |
                              wlsoOverrideImages);
    TWLHTMLWriter w;
    std::string page;
    bool css = rng() % 3 != 0;
    bool ok = css ? w.WriteHTMLWithCSS(d, page, dir, "t <&>", "img", "", "", "", options)
                  : w.WritePlainHTML(d, page, dir, "t <&>", "img", options & ~wlsoXHTML);
    ASSERT_TRUE(ok);
    std::string& into = css && (options & wlsoXHTML) ? xhtmlPages : pages;
    // A NUL stands between pages but not before the first, so one check can take the whole batch.
    if (!into.empty()) into += '\0';
    into += page;
  }
  EXPECT_EQ(HTMLFaults(pages), "");
  EXPECT_EQ(HTMLFaults(xhtmlPages, true), "");
  fs::remove_all(dir);
}

}  // namespace
