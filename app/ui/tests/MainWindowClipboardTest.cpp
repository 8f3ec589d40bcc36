// The program's clipboard and RTF files offscreen: Cut, Copy and Paste in the Edit menu through
// the desktop clipboard between two windows, and a document opened from RTF saved as RTF after
// the lost-format question.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/cli/ProgramStyle.h"
#include "app/ui/MainWindow.h"
#include "app/ui/WLEditorWidget.h"
#include "editing/WLEdit.h"
#include "editing/tests/EditTestSupport.h"
#include "platform/WLFileIO.h"
#include "platform/qt/WLQtClipboard.h"
#include "platform/qt/tests/QtTestApp.h"
#include "rtf/WLRTFClipboard.h"

namespace fs = std::filesystem;

namespace {

// Each test builds its own windows through MakeWindow, whose handlers write to and read from these
// fields. The windows therefore have to be gone before the fixture is; the tests hold them in
// locals.
struct MainWindowClipboardTest : ::testing::Test {
  fs::path dir;
  TWLQtClipboard qtClipboard;
  std::vector<QString> asked;
  // Read when the question is asked, not when the window is made, so a test can change the answer
  // between two saves of one window.
  bool lostFormatAnswer = true;

  void SetUp() override {
    EnsureQtApp();
    ConfigureProgramRTFReading(RegisterRichTextCodec().ReadProperties);
    // The program gets a bare pointer to a fixture member, so TearDown has to clear it before the
    // fixture is destroyed.
    WLSetClipboard(&qtClipboard);
    // The process id keeps parallel runs apart. Tests within one process share the path, which is
    // why TearDown removes the whole folder.
    dir = fs::temp_directory_path() / ("inkmere-clip-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    WLSetClipboard(nullptr);
    fs::remove_all(dir);
  }
  std::unique_ptr<TInkmereMainWindow> MakeWindow() {
    auto w = std::make_unique<TInkmereMainWindow>();
    w->ShowError = [](const QString&) {};
    w->AskSaveChanges = [](const QString&) { return QMessageBox::No; };
    w->AskLostFormat = [this](const QString& q) {
      asked.push_back(q);
      return lostFormatAnswer;
    };
    w->show();
    QApplication::processEvents();
    return w;
  }
  static void Type(TInkmereMainWindow& w, const QString& s) {
    for (QChar c : s) {
      // Every character is sent as Key_A; the event's text decides what is typed, so spaces work
      // too.
      QKeyEvent k(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
      QApplication::sendEvent(&w.Viewer(), &k);
    }
  }
  static std::string Text(TInkmereMainWindow& w) {
    std::string out;
    w.Editor().GetData().ExportText(out, nullptr, 80, false, false);
    return out;
  }
  // Matches the exact caption, ampersand included, one level below the menu bar. Gives null when
  // nothing matches.
  static QAction* Action(TInkmereMainWindow& w, const QString& text) {
    for (QAction* menu : w.menuBar()->actions())
      for (QAction* a : menu->menu()->actions())
        if (a->text() == text) return a;
    return nullptr;
  }
  static std::string Read(const fs::path& p) {
    std::string bytes, err;
    EXPECT_TRUE(ReadFileBytes(p, bytes, err)) << err;
    return bytes;
  }
};

}  // namespace

TEST_F(MainWindowClipboardTest, EditMenuCopiesAndPastesBetweenTwoWindows) {
  auto a = MakeWindow();
  auto b = MakeWindow();
  struct Expect {
    const char* Text;
    QList<QKeySequence> Keys;
  } expected[] = {{"Cu&t", {QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")}},
                  {"&Copy", {QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}},
                  {"&Paste", {QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}}};
  for (const Expect& x : expected) {
    QAction* act = Action(*a, x.Text);
    ASSERT_NE(act, nullptr) << x.Text;
    // The list comparison is ordered: Ctrl+X must come before Shift+Del, and Qt treats the first
    // as the primary shortcut.
    EXPECT_EQ(act->shortcuts(), x.Keys) << x.Text;
  }
  Type(*a, "hello");
  a->Editor().SelectAll();
  a->Editor().ToggleFontStyle(fsBold);
  Action(*a, "&Copy")->trigger();
  // The clipboard owns this object, so it is used only before the next clipboard change.
  const QMimeData* m = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->text(), "hello");
  EXPECT_TRUE(m->hasFormat("application/x-wordloom-wlf"));
  EXPECT_TRUE(m->hasFormat("text/rtf"));
  EXPECT_TRUE(m->hasFormat("text/html"));
  Action(*b, "&Paste")->trigger();
  EXPECT_EQ(edittest::DumpDoc(b->Editor().GetData()), edittest::DumpDoc(a->Editor().GetData()));
  // Cut empties the first; another program's plain text pastes as text.
  Action(*a, "Cu&t")->trigger();
  EXPECT_EQ(Text(*a), "");
  QGuiApplication::clipboard()->setText("from elsewhere");
  Action(*a, "&Paste")->trigger();
  EXPECT_EQ(Text(*a), "from elsewhere");
  // RTF from another program (no native data) comes in formatted as RTF.
  auto* rich = new QMimeData;
  // The RTF spells "xyz" while the plain text says "plain", so the pasted text shows which format
  // was taken.
  rich->setData("text/rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 x{\\b y}z}");
  rich->setText("plain");
  // The clipboard takes ownership of rich, so the test must not delete it.
  QGuiApplication::clipboard()->setMimeData(rich);
  // This window still holds the "hello" pasted earlier, which would mix with the new text.
  b->Editor().Clear();
  b->Editor().Format();
  Action(*b, "&Paste")->trigger();
  EXPECT_EQ(Text(*b), "xyz");
}

TEST_F(MainWindowClipboardTest, ADocumentOpenedFromRtfSavesRtfAfterTheQuestion) {
  const fs::path file = dir / "doc.rtf";
  const std::string original = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello {\\b bold}\\par}";
  // The temporary stream closes at the end of this statement, so the bytes are on disk before
  // OpenFile reads them.
  std::ofstream(file, std::ios::binary) << original;
  auto w = MakeWindow();
  ASSERT_TRUE(w->OpenFile(file));
  EXPECT_EQ(w->FileFormat(), TDocFileFormat::RTF);
  EXPECT_EQ(Text(*w), "Hello bold");
  Type(*w, "X");
  lostFormatAnswer = false;
  EXPECT_FALSE(w->Save());
  // Stops the test here on a wrong count, because the next line indexes the list.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].startsWith("doc.rtf may contain features"));
  EXPECT_EQ(Read(file), original);  // No: the file stays
  lostFormatAnswer = true;
  ASSERT_TRUE(w->Save());
  const std::string saved = Read(file);
  // Searching backwards from position 0 can match only at the very start, making this a prefix
  // test.
  EXPECT_EQ(saved.rfind("{\\rtf1", 0), 0u);
  auto back = MakeWindow();
  ASSERT_TRUE(back->OpenFile(file));
  EXPECT_EQ(Text(*back), Text(*w));
  EXPECT_EQ(back->FileFormat(), TDocFileFormat::RTF);
}

TEST_F(MainWindowClipboardTest, SaveAsOffersRtf) {
  // The filter is indexed by the enum's value, so the order of its entries must follow
  // TDocFileFormat. An index past the end gives an empty string, which fails the check.
  EXPECT_TRUE(TInkmereMainWindow::SaveFilter().split(";;").value(int(TDocFileFormat::RTF)).startsWith("RTF Files"));
  EXPECT_TRUE(TInkmereMainWindow::OpenFilter().contains("RTF Files (*.rtf)"));
  auto w = MakeWindow();
  Type(*w, "new text");
  // The handler returns the path and passes the format back through its reference argument.
  w->ChooseSaveFile = [this](TDocFileFormat& f) {
    f = TDocFileFormat::RTF;
    return dir / "out.rtf";
  };
  ASSERT_TRUE(w->SaveAs());
  // One save asks one question, even for a new document that never had a file.
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(w->FileFormat(), TDocFileFormat::RTF);
  auto back = MakeWindow();
  ASSERT_TRUE(back->OpenFile(dir / "out.rtf"));
  EXPECT_EQ(Text(*back), "new text");
}
