// Documents whose references point nowhere (styles, lists, levels, pictures) are written without
// failing, and the output stays readable RTF and valid HTML.
#include <gtest/gtest.h>

#include "engine/tests/HTMLTestUtil.h"
#include "rtf/tests/RtfTestUtil.h"
#include "rtf/tests/WriterTestUtil.h"

namespace {

TEST(WritersHostile, DanglingReferences) {
  auto s = MinimalSheet();
  s->ListStyles.Add();  // a list style without levels
  TWLStandaloneData d(s);
  d.AppendText("a", 0, 0);
  d.GetItem(0)->StyleNo = 57;  // no such text style
  d.GetItem(0)->ParaNo = 99;   // no such paragraph style
  d.AddItem("", std::make_unique<TWLMarkerItemInfo>(5, 300, 1, true));   // no such list
  d.AppendText("b", 0, -1);
  d.AddItem("", std::make_unique<TWLMarkerItemInfo>(0, 7, -3, true));    // a list without levels
  d.AppendText("c", 0, -1);
  d.AddItem("", std::make_unique<TWLMarkerItemInfo>(-1, -1, 1, false));  // no list at all
  d.AppendText("d", 0, -1);
  d.AddPicture("", nullptr, 0, wlvaBaseline);
  d.AddBullet("", 3, nullptr, -1);
  d.AddTab(77, -1);
  std::string rtf = WriteRTF(d);
  TWLRTFReader r;
  TRecorder rec(r);
  EXPECT_EQ(r.ParseBytes(rtf), 0) << rtf;
  EXPECT_EQ(CountOf(rtf, "{\\listlevel"), 1u);  // the level-less style gets one plain level
  std::string page = CSSPage(d);
  EXPECT_EQ(HTMLFaults(page), "") << page;
  EXPECT_EQ(HTMLFaults(PlainPage(d)), "");
  EXPECT_EQ(HTMLFaults(CSSPage(d, wlsoUTF8 | wlsoMarkersAsText)), "");
}

}  // namespace
