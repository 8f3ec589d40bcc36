// The read-only viewer copies too: Ctrl+C and Ctrl+Insert copy the selection in the formats its
// options select, Ctrl+A selects everything.
#include <gtest/gtest.h>

#include "layout/WLClipboardCopy.h"
#include "layout/WLSelection.h"
#include "layout/tests/LayoutTestSupport.h"
#include "layout/tests/ViewerTestHost.h"
#include "platform/fixed/WLMemoryClipboard.h"

namespace {

struct ViewerCopyTest : ::testing::Test, TViewerTestBase {
  TWLMemoryClipboard clip;
};

}  // namespace

TEST_F(ViewerCopyTest, CopyKeysAndSelectAll) {
  d().AppendText("first", 0, 0);
  d().AppendText("second", 0, 0);
  v.Format();
  for (auto [key, shift] : {std::pair{int('C'), TShiftState(ssCtrl)}, std::pair{VK_INSERT, TShiftState(ssCtrl)}}) {
    clip.Mime.clear();
    v.SetItemSelection(0, 2, 1, 3);
    EXPECT_TRUE(v.KeyDown(key, shift));
    ASSERT_NE(clip.Offered("text/plain"), nullptr) << key;
    EXPECT_EQ(*clip.Offered("text/plain"), "irst\r\nse");
    EXPECT_NE(clip.Offered("application/x-wordloom-wlf"), nullptr);  // the default options copy WLF too
  }
  // Alt held: not a copy key.
  clip.Mime.clear();
  v.KeyDown('C', ssCtrl | ssAlt);
  EXPECT_TRUE(clip.Mime.empty());
  EXPECT_TRUE(v.KeyDown('A', ssCtrl));
  int a, ao, b, bo;
  v.GetItemSelection(true, a, ao, b, bo);
  EXPECT_EQ(std::vector<int>({a, ao, b, bo}), std::vector<int>({0, 1, 1, 7}));
  v.KeyDown('C', ssCtrl);
  EXPECT_EQ(*clip.Offered("text/plain"), "first\r\nsecond");
}
