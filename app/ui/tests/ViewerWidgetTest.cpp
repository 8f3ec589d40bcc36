// The viewer widget offscreen: rendered pixels follow the draw items and the selection, events
// reach the core, and exceptions stop at the barrier.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <memory>
#include <stdexcept>

#include "app/ui/WLViewerWidget.h"
#include "engine/WLStyle.h"
#include "layout/Wordloom.h"
#include "platform/qt/tests/QtTestApp.h"

namespace {

// The core and the fixture share one style object, so a test can still change its colours after
// SetUp and find them in the rendered pixels. The widget is 300 by 200 without a border, which the
// coordinates in the tests rely on.
struct ViewerWidgetTest : ::testing::Test {
  std::shared_ptr<TWLStyle> style = std::make_shared<TWLStyle>();
  std::unique_ptr<TWLViewerWidget> w;
  void TearDown() override { w.reset(); }
  void SetUp() override {
    EnsureQtApp();
    w = std::make_unique<TWLViewerWidget>();
    w->Core().BorderStyle = bsNone;
    // The border style is a setting of the core; this call carries it over to the widget's frame.
    w->ApplyBorderStyle();
    w->resize(300, 200);
    w->Core().SetStyle(style);
    w->show();
    QApplication::processEvents();
  }
  // Events are processed before the grab so that pending layout and resizing are done. RGB32 makes
  // every pixel opaque, which lets it be compared directly with qRgb values.
  QImage Render() {
    QApplication::processEvents();
    return w->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // Pixels in the rectangle that are neither the background nor the given colour.
  static int CountOther(const QImage& img, const TRect& r, QRgb background) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (img.pixel(x, y) != background) ++n;
    return n;
  }
  // Only exact matches count, so blended glyph edges are left out. Right and Bottom are exclusive,
  // and the rectangle must lie within the image.
  static int Count(const QImage& img, const TRect& r, QRgb color) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (img.pixel(x, y) == color) ++n;
    return n;
  }
};

TEST_F(ViewerWidgetTest, TextPixelsWhereTheDrawItemsAre) {
  style->Color = clWhite;
  TCustomWordloom& v = w->Core();
  v.GetData().AppendText("Hello world", 0, 0);
  v.Format();
  // The text has one style and fits on one line, so a single draw item covers it all.
  ASSERT_EQ(v.GetData().DrawItemList.Count(), 1);
  const TWLDrawLineInfo& d = *v.GetData().DrawItemList[0];
  QImage img = Render();
  const QRgb white = qRgb(255, 255, 255);
  // Nothing is scrolled, so the draw item's position serves directly as image coordinates.
  TRect inside = Bounds(d.Left, d.Top, d.Width, d.Height);
  EXPECT_GT(CountOther(img, inside, white), 20);
  // Below and to the right of the text there is only background.
  EXPECT_EQ(CountOther(img, Rect(0, d.Top + d.Height + 2, 290, 190), white), 0);
  // Two pixels of slack allow for glyph edges that reach past the measured width, and 290 by 190
  // stays inside the image.
  EXPECT_EQ(CountOther(img, Rect(d.Left + d.Width + 2, 0, 290, 190), white), 0);
}

TEST_F(ViewerWidgetTest, SelectionColourWhereTheSelectionIs) {
  style->Color = clWhite;
  style->SelColor = clRed;
  // Both colours are red, so the result does not depend on whether the widget has the focus.
  style->InactiveSelColor = clRed;
  TCustomWordloom& v = w->Core();
  v.GetData().AppendText("Hello world again", 0, 0);
  v.Format();
  // Offsets count from 1 and the end is exclusive: "Hello " takes 1 to 6, "world" 7 to 11. The
  // piece has 17 characters, so its first sixth ends well before the selection.
  v.SetItemSelection(0, 7, 0, 12);  // "world"
  const TWLDrawLineInfo& d = *v.GetData().DrawItemList[0];
  QImage img = Render();
  const QRgb red = qRgb(255, 0, 0);
  int total = Count(img, Bounds(d.Left, d.Top, d.Width, d.Height), red);
  EXPECT_GT(total, 50);
  // The red is all inside the selected characters' span: none in the first sixth of the piece.
  EXPECT_EQ(Count(img, Bounds(d.Left, d.Top, d.Width / 6, d.Height), red), 0);
}

TEST_F(ViewerWidgetTest, ScrollBarAppearsAndWheelScrolls) {
  TCustomWordloom& v = w->Core();
  // Paragraph style 0 starts a new paragraph each time, and 80 of them are far taller than the 200
  // pixel window.
  for (int i = 0; i < 80; ++i) v.GetData().AppendText("line", 0, 0);
  v.Format();
  QApplication::processEvents();
  EXPECT_TRUE(w->verticalScrollBar()->isVisible());
  // The bar takes its width from the viewport, and the core must lay out to what is left.
  EXPECT_EQ(v.ClientWidth(), w->viewport()->width());
  // An angle of -120 is one wheel notch towards the user, which scrolls down.
  QWheelEvent wheel(QPointF(50, 50), w->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w->viewport(), &wheel);
  EXPECT_GT(v.VPosition(), 0);
  EXPECT_EQ(w->verticalScrollBar()->value(), v.VPosition());
}

TEST_F(ViewerWidgetTest, BorderFollowsThemesAndThreeDimensionalSetting) {
  TCustomWordloom& v = w->Core();
  v.BorderStyle = bsSingle;
  // With themes off, Ctl3D alone chooses between the two frames checked below.
  v.UseXPThemes = false;
  v.Ctl3D = false;
  w->ApplyBorderStyle();
  EXPECT_EQ(w->frameWidth(), 1);  // a plain line
  // The frame takes its width on both sides: 300 - 2 * 1 here, and 200 - 2 * 2 for the sunken
  // edge.
  EXPECT_EQ(v.WindowWidth(), 300 - 2);
  v.Ctl3D = true;
  w->ApplyBorderStyle();
  EXPECT_EQ(w->frameWidth(), 2);  // the sunken client edge
  EXPECT_EQ(v.WindowHeight(), 200 - 4);
  v.BorderStyle = bsNone;
  w->ApplyBorderStyle();
  EXPECT_EQ(v.WindowWidth(), 300);
}

TEST_F(ViewerWidgetTest, ExceptionsStopAtTheBarrier) {
  TCustomWordloom& v = w->Core();
  v.GetData().AppendText("click", 0, 0);
  v.Format();
  // Qt does not support exceptions passing through its event dispatch, so the widget has to catch
  // this one itself and count it.
  v.OnWLMouseDown = [](TCustomWordloom&, TMouseButton, TShiftState, int, int, int) {
    throw std::runtime_error("handler failed");
  };
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), w->viewport()->mapToGlobal(QPointF(10, 10)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  EXPECT_NO_THROW(QApplication::sendEvent(w->viewport(), &press));
  EXPECT_EQ(w->CaughtExceptions(), 1);
}

}  // namespace
