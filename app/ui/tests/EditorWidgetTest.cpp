// The editor widget offscreen: real key and input-method events reach the editor core, the
// document and caret follow, and the caret is painted (and blinks) where the core says.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>

#include <memory>
#include <stdexcept>

#include "app/ui/WLEditorWidget.h"
#include "editing/WLEWLData.h"
#include "editing/WLEdit.h"
#include "editing/tests/EditTestSupport.h"
#include "engine/WLStyle.h"
#include "platform/qt/tests/QtTestApp.h"

namespace {

struct EditorWidgetTest : ::testing::Test {
  std::shared_ptr<TWLStyle> style = std::make_shared<TWLStyle>();
  std::unique_ptr<TWLEditorWidget> w;
  void SetUp() override {
    EnsureQtApp();
    style->TextStyles[0].Unicode = true;
    w = std::make_unique<TWLEditorWidget>();
    w->Core().BorderStyle = bsNone;
    w->ApplyBorderStyle();
    w->resize(300, 200);
    w->Core().SetStyle(style);
    w->show();
    w->activateWindow();
    w->setFocus();
    QApplication::processEvents();
  }
  void TearDown() override { w.reset(); }
  TCustomWordloomEdit& E() { return w->Editor(); }
  std::string Doc() { return edittest::DumpDoc(E().GetData()); }
  std::string Caret() { return std::to_string(E().CaretItemNo()) + ":" + std::to_string(E().CaretItemOffset()); }
  void Press(int key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = QString()) {
    QKeyEvent down(QEvent::KeyPress, key, m, text);
    QApplication::sendEvent(w.get(), &down);
    QKeyEvent up(QEvent::KeyRelease, key, m, text);
    QApplication::sendEvent(w.get(), &up);
  }
  void TypeText(const QString& s) {
    for (QChar c : s) Press(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_Space, {}, QString(c));
  }
  QImage Render() {
    QApplication::processEvents();
    return w->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // Pixels of the caret's column inside its rectangle that are dark.
  int DarkInCaret(const QImage& img) {
    TRect r = E().CaretRect();
    int n = 0;
    for (int y = std::max(r.Top, 0); y < r.Bottom && y < img.height(); ++y)
      if (qGray(img.pixel(r.Left, y)) < 64) ++n;
    return n;
  }
};

TEST_F(EditorWidgetTest, KeyEventsTypeMoveDeleteAndUndo) {
  ASSERT_TRUE(w->hasFocus());
  TypeText("hello");
  EXPECT_EQ(Doc(), "u'hello'");
  EXPECT_EQ(Caret(), "0:6");
  Press(Qt::Key_Left);
  Press(Qt::Key_Left, Qt::ShiftModifier);
  Press(Qt::Key_Backspace, Qt::NoModifier, "\b");
  EXPECT_EQ(Doc(), "u'helo'");
  Press(Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_EQ(Doc(), "u'hel' |u'o'");
  Press(Qt::Key_Tab, Qt::NoModifier, "\t");
  EXPECT_EQ(Doc(), "u'hel' |[tab] u'o'");
  // Shift+Tab arrives as Backtab and types a tab too.
  Press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Doc(), "u'hel' |[tab] [tab] u'o'");
  // Ctrl+letter gives a control character, which is not typed.
  Press(Qt::Key_B, Qt::ControlModifier, QString(QChar(2)));
  EXPECT_EQ(Doc(), "u'hel' |[tab] [tab] u'o'");
  Press(Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
  Press(Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
  Press(Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
  EXPECT_EQ(Doc(), "u'helo'");
  Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(26)));
  EXPECT_EQ(Doc(), "u'hel' |u'o'");
  EXPECT_EQ(w->CaughtExceptions(), 0);
}

TEST_F(EditorWidgetTest, CaretIsPaintedAtTheCaretAndBlinksAway) {
  TypeText("ab");
  QImage on = Render();
  TRect r = E().CaretRect();
  ASSERT_FALSE(r.IsEmpty());
  EXPECT_EQ(r.Bottom - r.Top, E().GetData().DrawItemList[0]->Height + 2);
  EXPECT_EQ(DarkInCaret(on), r.Bottom - r.Top);
  // Right of the caret is background.
  EXPECT_EQ(qGray(on.pixel(r.Left + 3, (r.Top + r.Bottom) / 2)), 255);
  E().TimerTick(kWLCaretBlinkTimer);
  EXPECT_EQ(DarkInCaret(Render()), 0);
  // A key makes it solid again, one character further on.
  TypeText("c");
  QImage again = Render();
  EXPECT_GT(E().CaretRect().Left, r.Left);
  EXPECT_EQ(DarkInCaret(again), E().CaretRect().Bottom - E().CaretRect().Top);
}

TEST_F(EditorWidgetTest, InputMethodPreeditCommitAndCursorRectangle) {
  TypeText("ab");
  TRect caret = E().CaretRect();
  QRect reported = w->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  QPoint o = w->viewport()->geometry().topLeft();
  EXPECT_EQ(reported, QRect(caret.Left + o.x(), caret.Top + o.y(), 1, caret.Bottom - caret.Top));
  EXPECT_TRUE(w->inputMethodQuery(Qt::ImEnabled).toBool());

  QList<QInputMethodEvent::Attribute> attrs{QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 1, 1)};
  QInputMethodEvent pre("ni", attrs);
  QApplication::sendEvent(w.get(), &pre);
  EXPECT_EQ(E().Preedit(), u"ni");
  EXPECT_EQ(Doc(), "u'ab'");
  // The candidate window follows the cursor inside the pre-edit text.
  EXPECT_GT(w->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), reported.left());
  QImage img = Render();
  EXPECT_LT(qGray(img.pixel(E().CaretRect().Left, E().CaretRect().Bottom - 2)), 64);

  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf16(u"\u65E5\u672C"));
  QApplication::sendEvent(w.get(), &commit);
  EXPECT_EQ(E().Preedit(), u"");
  EXPECT_EQ(Doc(), "u'ab\xE6\x97\xA5\xE6\x9C\xAC'");
  EXPECT_EQ(Caret(), "0:5");
  // One undo step takes the whole composition back.
  Press(Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
  EXPECT_EQ(Doc(), "u'ab'");
}

TEST_F(EditorWidgetTest, WithoutWantTabsTabLeavesAndCtrlTabTypes) {
  E().EditorOptions = wloCtrlJumps;
  Press(Qt::Key_A, {}, "a");
  Press(Qt::Key_Tab, Qt::NoModifier, "\t");
  EXPECT_EQ(Doc(), "u'a'");
  w->setFocus();
  Press(Qt::Key_Tab, Qt::ControlModifier, "\t");
  QApplication::processEvents();  // the posted tab character
  EXPECT_EQ(Doc(), "u'a' [tab]");
}

TEST_F(EditorWidgetTest, MouseClickPlacesTheCaretAndDragSelects) {
  TypeText("hello world");
  QWidget* vp = w->viewport();
  auto send = [&](QEvent::Type t, QPointF p, Qt::MouseButton b, Qt::MouseButtons bs) {
    QMouseEvent e(t, p, vp->mapToGlobal(p), b, bs, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  };
  TWLDrawLineInfo d0 = *E().GetData().DrawItemList[0];
  // Just left of the middle of the text: the caret lands between two characters there.
  const QPointF start(d0.Left + 1, d0.Top + d0.Height / 2);
  send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Caret(), "0:1");
  EXPECT_FALSE(E().HasSelection());
  const QPointF end(d0.Left + d0.Width - 1, d0.Top + d0.Height / 2);
  send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(E().HasSelection());
  EXPECT_EQ(Caret(), "0:12");
  // Typing replaces what the mouse selected.
  Press(Qt::Key_X, {}, "x");
  EXPECT_EQ(Doc(), "u'x'");
}

// What the window shows after an edit (the moved pixels plus the repainted strip) equals a
// full repaint of the same state.
TEST_F(EditorWidgetTest, MovedPixelsAfterAnEditEqualAFullRepaint) {
  w->resize(320, 240);
  QApplication::processEvents();
  auto& d = E().GetData();
  for (int i = 0; i < 40; ++i)
    d.AppendTextW(u"Paragraph " + std::u16string(1, char16_t(u'A' + i % 26)) + u" with words that wrap here.", 0, 0);
  E().Format();
  auto screen = [&] {
    QApplication::processEvents();
    QRect g = w->viewport()->geometry();
    return w->screen()->grabWindow(w->winId(), g.x(), g.y(), g.width(), g.height()).toImage();
  };
  auto full = [&] {
    w->viewport()->update();
    return screen();
  };
  struct TStep {
    int Item, Offset, Key;
    Qt::KeyboardModifiers Mods;
    const char* Text;
  };
  const TStep steps[] = {
      {3, 5, Qt::Key_Return, {}, "\r"},                      // down: the rest moves down
      {4, 1, Qt::Key_Backspace, {}, "\b"},                   // join: the rest moves up
      {2, 8, Qt::Key_Return, Qt::ShiftModifier, "\r"},       // a line break
      {5, 10, Qt::Key_X, {}, "x"},                           // typing inside a line
      {6, 28, Qt::Key_Delete, {}, "\x7f"},                   // join forward
      {7, 1, Qt::Key_Return, {}, "\r"},
      {16, 1, Qt::Key_Backspace, {}, "\b"},                  // the next paragraph moves up into view
      {13, 20, Qt::Key_Return, {}, "\r"},                    // near the bottom: the view scrolls
  };
  int n = 0;
  for (const TStep& st : steps) {
    E().SetCaretItemPos(st.Item, st.Offset);
    // Scrolled by one step since the caret was placed: the caret must follow the contents.
    E().ScrollTo(1);
    QApplication::processEvents();
    E().TimerTick(kWLCaretBlinkTimer);  // caret solid for both pictures
    E().TimerTick(kWLCaretBlinkTimer);
    Press(st.Key, st.Mods, QString::fromLatin1(st.Text));
    QImage shown = screen();
    QImage repainted = full();
    EXPECT_TRUE(shown == repainted) << "step " << n;
    if (shown != repainted) {
      shown.save(QString("/tmp/moved-%1-shown.png").arg(n));
      repainted.save(QString("/tmp/moved-%1-full.png").arg(n));
    }
    ++n;
  }
}

TEST_F(EditorWidgetTest, ExceptionsFromTheCoreStopAtTheBarrier) {
  E().OnCaretMove = [](TCustomWordloomEdit&) { throw std::runtime_error("handler failed"); };
  Press(Qt::Key_A, {}, "a");
  QInputMethodEvent commit;
  commit.setCommitString("b");
  QApplication::sendEvent(w.get(), &commit);
  (void)w->inputMethodQuery(Qt::ImCursorRectangle);
  EXPECT_GE(w->CaughtExceptions(), 2);
  E().OnCaretMove = nullptr;
  Press(Qt::Key_C, {}, "c");
  EXPECT_EQ(Doc(), "u'abc'");
}

TEST_F(EditorWidgetTest, CtrlShowsHyperlinksUntilReleased) {
  Press(Qt::Key_A, {}, "a");
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  QApplication::sendEvent(w.get(), &down);
  EXPECT_TRUE(E().HyperlinkMode());
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  QApplication::sendEvent(w.get(), &up);
  EXPECT_FALSE(E().HyperlinkMode());
}

}  // namespace
