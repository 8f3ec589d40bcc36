// The main window offscreen: opening files, failing to open one, and the picture --render-png
// writes, whose ink lies where the layout puts the text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QStatusBar>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/cli/DocumentFiles.h"
#include "app/ui/MainWindow.h"
#include "app/ui/RenderPng.h"
#include "app/ui/WLViewerWidget.h"
#include "layout/WLWLData.h"
#include "engine/CWLDataRoot.h"
#include "engine/WLStyle.h"
#include "layout/Wordloom.h"
#include "platform/WLFileIO.h"
#include "platform/qt/tests/QtTestApp.h"

namespace fs = std::filesystem;

namespace {

// The directory name carries the process id, so test processes running at the same time keep their
// files apart. Tests within one process use the same path in turn: SetUp creates it, Write fills
// it and TearDown removes it with all it holds.
struct MainWindowTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // Qt needs its application object before the first widget is constructed, so this has to
    // happen before any test body makes a window.
    EnsureQtApp();
    dir = fs::temp_directory_path() / ("inkmere-window-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The check is EXPECT, not ASSERT, because ASSERT returns without a value and cannot stand in a
  // function that returns one. A failed write is therefore recorded and the path still returned.
  fs::path Write(const std::string& name, const std::string& bytes) {
    std::string err;
    EXPECT_TRUE(WriteFileAtomic(dir / name, bytes, err)) << err;
    return dir / name;
  }
};

TEST_F(MainWindowTest, OpensAFileAndStaysUsableAfterAFailure) {
  TInkmereMainWindow window;
  QString shown;
  // The replaced handler keeps the message in a string, so the test can examine the text.
  window.ShowError = [&](const QString& m) { shown = m; };
  EXPECT_EQ(window.windowTitle(), "Inkmere");

  ASSERT_TRUE(window.OpenFile(Write("a.txt", "First line\r\nSecond line\r\n")));
  // Two lines each ended by CR LF make three items: the last line break opens an empty third
  // paragraph.
  EXPECT_EQ(window.Viewer().Core().GetData().ItemCount(), 3);
  EXPECT_TRUE(window.windowTitle().startsWith("a.txt"));
  EXPECT_GT(window.Viewer().Core().GetData().DocumentHeight, 0);

  // A failed open does not keep the previous document: the title falls back to the bare name and
  // the items of a.txt are gone.
  EXPECT_FALSE(window.OpenFile(dir / "missing.wlf"));
  EXPECT_TRUE(shown.contains("missing.wlf"));
  EXPECT_EQ(window.windowTitle(), "Inkmere");
  EXPECT_EQ(window.Viewer().Core().GetData().ItemCount(), 0);

  // Without this the check on bad.wlf could pass on the message left by the missing file.
  shown.clear();
  EXPECT_FALSE(window.OpenFile(Write("bad.wlf", "-8 1 3\n0 5 0 0 0 0\n")));
  EXPECT_FALSE(shown.isEmpty());
  ASSERT_TRUE(window.OpenFile(dir / "a.txt"));  // still works afterwards
}

TEST_F(MainWindowTest, ShowsWhatItCanOfAFileWithUnknownStyles) {
  // A fragment saved without style tables refers to styles this sheet does not have.
  TInkmereMainWindow window;
  // A message fails the test even where OpenFile goes on to return true.
  window.ShowError = [](const QString& m) { ADD_FAILURE() << m.toStdString(); };
  ASSERT_TRUE(window.OpenFile(fs::path(INKMERE_SOURCE_DIR) / "engine/tests/data/wlf/version_1_2.wlf"));
  EXPECT_GT(window.Viewer().Core().GetData().ItemCount(), 0);
}

TEST_F(MainWindowTest, OpensRtfAndTellsOfDamage) {
  TInkmereMainWindow window;
  window.ShowError = [](const QString& m) { ADD_FAILURE() << m.toStdString(); };
  // "Hello " and the bold word are items 0 and 1 of the first paragraph, and \par starts "World"
  // as item 2. The footer text is not among the body's items; it is reached through Footer().
  ASSERT_TRUE(window.OpenFile(
      Write("a.rtf", "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\footer Foot}\\f0 Hello {\\b bold}\\par World}")));
  const TCustomWLData& data = window.Viewer().Core().GetData();
  ASSERT_EQ(data.ItemCount(), 3);
  EXPECT_EQ(data.GetItemText(2), "World");
  EXPECT_TRUE(window.windowTitle().startsWith("a.rtf"));
  EXPECT_GT(window.Viewer().Core().GetData().DocumentHeight, 0);
  EXPECT_FALSE(window.statusBar()->currentMessage().contains("damaged"));
  EXPECT_EQ(window.Header(), nullptr);
  ASSERT_NE(window.Footer(), nullptr);  // kept for printing
  EXPECT_EQ(window.Footer()->GetItemText(0), "Foot");

  // Damage the reader read past opens with what was read, and the status bar says so.
  ASSERT_TRUE(window.OpenFile(Write("d.rtf", "{\\rtf1 unfinished\\par text")));
  // The RTF group is never closed, yet the text on both sides of \par is kept, one item each.
  EXPECT_EQ(window.Viewer().Core().GetData().ItemCount(), 2);
  EXPECT_TRUE(window.statusBar()->currentMessage().contains("damaged"));
  // The footer belonged to a.rtf and must not outlive the opening of another file.
  EXPECT_EQ(window.Footer(), nullptr);
}

TEST_F(MainWindowTest, StretchedBackgroundPaintsEvenly) {
  // The sample's background is a 2 x 2 bitmap stretched over the window.
  TInkmereMainWindow window;
  window.resize(500, 400);
  window.show();
  ASSERT_TRUE(window.OpenFile(fs::path(INKMERE_SOURCE_DIR) / "engine/tests/data/wlf/everything_text.wlf"));
  QApplication::processEvents();
  // RGB32 has a fixed alpha, so comparing whole pixel values compares colours only.
  QImage img = window.Viewer().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int y = img.height() - 20;
  // Each pixel is compared with its right neighbour, so the 31 pixels from x = 10 to x = 40 must
  // all be equal; a seam or a gradient between them would fail.
  for (int x = 10; x < 40; ++x) EXPECT_EQ(img.pixel(x, y), img.pixel(x + 1, y)) << "x=" << x;
}

TEST_F(MainWindowTest, HyperlinksReportTheirNumberOnHoverAndClick) {
  // "go <link>": the link is the second text item, in a Jump style.
  auto sheet = CreateDocumentStyleSheet();
  TFontInfo& link = sheet->TextStyles.Add();
  link.StyleName = "Link";
  link.Jump = true;
  link.Color = clBlue;
  link.Unicode = true;
  TWLStandaloneData doc(sheet);
  doc.AppendTextA("go ", 0, 0);
  // Text style 1 is the Link style added above, which holds only while the new sheet starts with a
  // single text style. Paragraph -1 continues the paragraph that "go " began.
  doc.AppendTextA("there", 1, -1);
  TDocumentFileInfo info;
  std::string bytes, error;
  ASSERT_TRUE(SaveDocumentBytes(doc, info, TWLSaveFormat::BinaryWLF, bytes, error)) << error;
  fs::path file = Write("link.wlf", bytes);

  TInkmereMainWindow window;
  window.resize(400, 300);
  window.show();
  ASSERT_TRUE(window.OpenFile(file));
  // Pending resize and paint events are delivered first, so the mouse events below meet a window
  // that has settled.
  QApplication::processEvents();
  QWidget* viewport = window.Viewer().viewport();
  // Margin 5 plus "go " in Arial: the link starts well before x = 40 and is wider than 10 pixels.
  const QPointF onLink(45, 10);
  QMouseEvent move(QEvent::MouseMove, onLink, viewport->mapToGlobal(onLink), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  // The number counts links, not items: the link is item 1 of the document but hyperlink 0.
  EXPECT_EQ(window.statusBar()->currentMessage(), "Hyperlink 0");
  // The hover has already shown the same text, so it is cleared to prove that the click reports by
  // itself.
  window.statusBar()->clearMessage();
  QMouseEvent press(QEvent::MouseButtonPress, onLink, viewport->mapToGlobal(onLink), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // Qt passes the button that changed and then those still held: the press has the left button in
  // both places, the release has none held.
  QMouseEvent release(QEvent::MouseButtonRelease, onLink, viewport->mapToGlobal(onLink), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  QApplication::sendEvent(viewport, &release);
  EXPECT_EQ(window.statusBar()->currentMessage(), "Hyperlink 0");
}

// The colour table opens with an empty entry 0, so \cf1 is the red and \highlight2 the yellow. \fs
// counts half points: 40 is 20 points, large enough for strokes with solid red inside.
TEST_F(MainWindowTest, RendersAnRtfFileWithItsColours) {
  // Red text on a yellow highlight (the main window takes highlights from the colour table).
  fs::path in = Write("c.rtf", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}"
                               "\\fs40\\cf1\\highlight2 Red on yellow\\par}");
  fs::path out = dir / "c.png";
  std::ostringstream o, e;
  ASSERT_EQ(RenderPng({out.string(), "--width", "300", in.string()}, o, e), 0) << e.str();
  QImage img(QString::fromStdString(out.string()));
  ASSERT_FALSE(img.isNull());
  int red = 0, yellow = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      QRgb p = img.pixel(x, y);
      // Green decides between the two: below 60 is red, above 200 is yellow. Blended pixels at the
      // glyph edges fall between and count as neither.
      if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60) ++red;
      if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 60) ++yellow;
    }
  EXPECT_GT(red, 20);
  EXPECT_GT(yellow, 200);
}

// Four line breaks make five paragraphs, of which the middle three are empty.
TEST_F(MainWindowTest, RenderedPictureHasInkOnlyWhereTheTextIs) {
  fs::path in = Write("r.txt", "Ink here\r\n\r\n\r\n\r\nand here");
  fs::path out = dir / "r.png";
  std::ostringstream o, e;
  ASSERT_EQ(RenderPng({out.string(), "--width", "200", in.string()}, o, e), 0) << e.str();
  QImage img(QString::fromStdString(out.string()));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.width(), 200);
  // Counts the dark pixels in rows top up to but not including bottom, and stops at the image's
  // edge if bottom lies beyond it.
  auto inkIn = [&](int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom && y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
    return n;
  };
  // A fifth of the picture approximates one line, margins included. At a height of 100 it is 20:
  // rows 0 to 24 must hold ink, rows 26 to 79 none, and rows 80 to 99 some again.
  const int lineHeight = img.height() / 5;
  EXPECT_GT(inkIn(0, lineHeight + 5), 0);                              // first line
  EXPECT_EQ(inkIn(lineHeight + 6, 4 * lineHeight), 0);                 // empty paragraphs
  EXPECT_GT(inkIn(4 * lineHeight, img.height()), 0);                   // last line
  std::ostringstream o2, e2;
  // The result is 1 for an input file that does not exist and 2 when the input argument is left
  // out.
  EXPECT_EQ(RenderPng({out.string(), (dir / "none.txt").string()}, o2, e2), 1);
  EXPECT_EQ(RenderPng({out.string()}, o2, e2), 2);
}

}  // namespace
