// The main window's file commands offscreen, with the dialogs and questions answered by the
// test: caption and modified mark, save and reopen, text saves that ask first, a failed save
// that keeps the document modified and the old file, and the question before closing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QStatusBar>

#include <unistd.h>

#include <filesystem>

#include "app/ui/MainWindow.h"
#include "app/ui/WLEditorWidget.h"
#include "editing/WLEdit.h"
#include "editing/tests/EditTestSupport.h"
#include "platform/WLFileIO.h"
#include "platform/qt/tests/QtTestApp.h"

namespace fs = std::filesystem;

namespace {

struct MainWindowFilesTest : ::testing::Test {
  fs::path dir;
  std::unique_ptr<TInkmereMainWindow> win;
  std::vector<QString> asked;
  QMessageBox::StandardButton answer = QMessageBox::Cancel;
  bool lostFormatAnswer = true;
  fs::path saveTo;
  TDocFileFormat saveFormat = TDocFileFormat::WLF;
  QString error;

  void SetUp() override {
    EnsureQtApp();
    dir = fs::temp_directory_path() / ("inkmere-files-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    win = MakeWindow();
  }
  void TearDown() override {
    win.reset();
    fs::remove_all(dir);
  }
  std::unique_ptr<TInkmereMainWindow> MakeWindow() {
    auto w = std::make_unique<TInkmereMainWindow>();
    w->ShowError = [this](const QString& m) { error = m; };
    w->AskSaveChanges = [this](const QString& q) {
      asked.push_back(q);
      return answer;
    };
    w->AskLostFormat = [this](const QString& q) {
      asked.push_back(q);
      return lostFormatAnswer;
    };
    w->ChooseSaveFile = [this](TDocFileFormat& f) {
      f = saveFormat;
      return saveTo;
    };
    w->ChooseOpenFile = [](TDocFileFormat&) { return fs::path(); };
    w->show();
    w->Viewer().activateWindow();
    w->Viewer().setFocus();
    QApplication::processEvents();
    return w;
  }
  void Type(TInkmereMainWindow& w, const QString& s) {
    for (QChar c : s) {
      QKeyEvent k(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
      QApplication::sendEvent(&w.Viewer(), &k);
    }
  }
  std::string Doc(TInkmereMainWindow& w) { return edittest::DumpDoc(w.Editor().GetData()); }
  static std::string Read(const fs::path& p) {
    std::string bytes, err;
    EXPECT_TRUE(ReadFileBytes(p, bytes, err)) << err;
    return bytes;
  }
  QAction* Action(const QString& text) {
    for (QAction* menu : win->menuBar()->actions())
      for (QAction* a : menu->menu()->actions())
        if (a->text() == text) return a;
    return nullptr;
  }
};

TEST_F(MainWindowFilesTest, CaptionFollowsTheFileAndMarksChanges) {
  EXPECT_EQ(win->windowTitle(), "Untitled.wlf[*] (*) - Inkmere");
  EXPECT_FALSE(win->isWindowModified());
  Type(*win, "hi");
  EXPECT_TRUE(win->isWindowModified());
  saveTo = dir / "note.wlf";
  ASSERT_TRUE(win->Save());
  EXPECT_EQ(win->windowTitle(), "note.wlf[*] - Inkmere");
  EXPECT_FALSE(win->isWindowModified());
  EXPECT_TRUE(win->Named());
  Type(*win, "!");
  EXPECT_TRUE(win->isWindowModified());
}

// The modified mark follows every way text arrives: a key whose character needs a Unicode
// style, and text committed by an input method.
TEST_F(MainWindowFilesTest, CaptionMarksTextTypedInAnyScript) {
  Type(*win, QString::fromUtf8("\xE6\x97\xA5"));
  EXPECT_TRUE(win->isWindowModified());
  win = MakeWindow();
  QInputMethodEvent ime(QString(), {});
  ime.setCommitString(QString::fromUtf8("\xE6\x9C\xAC"));
  QApplication::sendEvent(&win->Viewer(), &ime);
  EXPECT_EQ(Doc(*win), "u'\xE6\x9C\xAC'");
  EXPECT_TRUE(win->isWindowModified());
}

TEST_F(MainWindowFilesTest, SavedWlfReopensAsTheSameDocument) {
  Type(*win, "one");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(&win->Viewer(), &enter);
  Type(*win, "two");
  win->Editor().SelectAll();
  ASSERT_NE(Action("&Bold"), nullptr);
  EXPECT_EQ(Action("&Bold")->shortcut(), QKeySequence("Ctrl+B"));
  EXPECT_EQ(Action("Save &As...")->shortcut(), QKeySequence("Ctrl+Shift+S"));
  EXPECT_EQ(Action("&Justify")->shortcut(), QKeySequence("Ctrl+J"));
  EXPECT_EQ(Action("&Bold")->statusTip(), "Changes the style of selected text to bold");
  Action("&Bold")->trigger();
  Action("Align &Right")->trigger();
  const std::string doc = Doc(*win);
  saveTo = dir / "round.wlf";
  ASSERT_TRUE(win->SaveAs());
  EXPECT_TRUE(asked.empty());  // WLF loses nothing: no question
  // Save again writes the same bytes without asking for a name.
  const std::string first = Read(saveTo);
  saveTo.clear();
  ASSERT_TRUE(win->Save());
  EXPECT_EQ(Read(dir / "round.wlf"), first);

  auto other = MakeWindow();
  ASSERT_TRUE(other->OpenFile(dir / "round.wlf"));
  EXPECT_EQ(Doc(*other), doc);
  EXPECT_EQ(other->FileFormat(), TDocFileFormat::WLF);
  EXPECT_FALSE(other->isWindowModified());
}

TEST_F(MainWindowFilesTest, TextSaveAsksBeforeLosingFormatting) {
  Type(*win, "plain");
  saveTo = dir / "plain.txt";
  saveFormat = TDocFileFormat::AnsiText;
  lostFormatAnswer = false;
  EXPECT_FALSE(win->SaveAs());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "plain.txt may contain features that are not compatible with the chosen saving format.\n"
                      "Do you want to save the document in this format?");
  EXPECT_FALSE(fs::exists(saveTo));
  EXPECT_TRUE(win->isWindowModified());
  lostFormatAnswer = true;
  ASSERT_TRUE(win->SaveAs());
  EXPECT_EQ(Read(saveTo).substr(0, 5), "plain");
  // Save keeps the text format, asking again.
  Type(*win, "x");
  asked.clear();
  ASSERT_TRUE(win->Save());
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(Read(saveTo).substr(0, 6), "plainx");
}

// Text files are UTF-8 here: what was read (and what was typed, in any script) is written back
// unchanged, not as "?" or as Windows-1252 bytes.
TEST_F(MainWindowFilesTest, TextFileKeepsEveryScriptThroughOpenAndSave) {
  const std::string text = "\xD0\x9F\xD1\x80\xD0\xB8 caf\xC3\xA9\n";  // "При café"
  {
    std::string err;
    ASSERT_TRUE(WriteFileAtomic(dir / "utf8.txt", text, err));
  }
  ASSERT_TRUE(win->OpenFile(dir / "utf8.txt"));
  EXPECT_EQ(win->FileFormat(), TDocFileFormat::AnsiText);
  Type(*win, QString::fromUtf8("\xE6\x97\xA5\xD1\x8F"));  // "日я" at the start
  ASSERT_TRUE(win->Save());
  EXPECT_EQ(Read(dir / "utf8.txt"), "\xE6\x97\xA5\xD1\x8F" + text.substr(0, text.size() - 1) + "\r\n");
  // A text file saved from a new document too.
  ASSERT_TRUE(win->NewDocument());
  Type(*win, QString::fromUtf8("\xC3\xBC\xCE\xB1"));  // "üα"
  ASSERT_TRUE(win->SaveTo(dir / "new.txt", TDocFileFormat::AnsiText, true));
  EXPECT_EQ(Read(dir / "new.txt"), "\xC3\xBC\xCE\xB1");
}

TEST_F(MainWindowFilesTest, FailedSaveKeepsTheDocumentModifiedAndTheOldFile) {
  // The target is a folder: the new file cannot replace it.
  fs::create_directories(dir / "taken.wlf");
  {
    std::string err;
    ASSERT_TRUE(WriteFileAtomic(dir / "taken.wlf" / "inside", "old", err));
  }
  Type(*win, "data");
  saveTo = dir / "taken.wlf";
  EXPECT_FALSE(win->SaveAs());
  EXPECT_TRUE(error.startsWith("Error saving file.\n\nPossible reasons:\n- out of disk space;")) << error.toStdString();
  EXPECT_TRUE(win->isWindowModified());
  EXPECT_TRUE(win->Editor().GetModified());
  EXPECT_FALSE(win->Named());
  EXPECT_EQ(Read(dir / "taken.wlf" / "inside"), "old");
  // Nothing left behind beside the target.
  int files = 0;
  for (auto& entry : fs::directory_iterator(dir)) files += entry.path().filename() != "taken.wlf";
  EXPECT_EQ(files, 0);
  // The next Save asks for a name again.
  saveTo = dir / "good.wlf";
  ASSERT_TRUE(win->Save());
  EXPECT_TRUE(fs::exists(dir / "good.wlf"));
}

TEST_F(MainWindowFilesTest, ClosingOrOpeningWithChangesAsks) {
  // Unmodified: nothing asked.
  EXPECT_TRUE(win->close());
  EXPECT_TRUE(asked.empty());
  win = MakeWindow();
  Type(*win, "draft");
  std::string other;
  {
    std::string err;
    ASSERT_TRUE(WriteFileAtomic(dir / "other.txt", "other\n", err));
  }
  answer = QMessageBox::Cancel;
  EXPECT_FALSE(win->OpenFile(dir / "other.txt"));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Save changes to Untitled.wlf?");
  EXPECT_EQ(Doc(*win), "u'draft'");
  EXPECT_FALSE(win->close());
  EXPECT_TRUE(win->isVisible());
  // Yes with a cancelled Save As keeps the window open too.
  answer = QMessageBox::Yes;
  saveTo.clear();
  EXPECT_FALSE(win->close());
  // Yes with a name saves, then closes.
  saveTo = dir / "draft.wlf";
  EXPECT_TRUE(win->close());
  EXPECT_TRUE(fs::exists(saveTo));
  win = MakeWindow();
  Type(*win, "gone");
  answer = QMessageBox::No;
  ASSERT_TRUE(win->NewDocument());
  EXPECT_EQ(Doc(*win), "u''");
  EXPECT_FALSE(win->isWindowModified());
}

// The Open command asks about unsaved changes once: answering No and choosing a file opens it,
// and the status bar no longer speaks of the last save.
TEST_F(MainWindowFilesTest, OpenCommandAsksOnceAndClearsTheSaveMessage) {
  {
    std::string err;
    ASSERT_TRUE(WriteFileAtomic(dir / "other.txt", "other\n", err));
  }
  saveTo = dir / "first.wlf";
  Type(*win, "a");
  ASSERT_TRUE(win->Save());
  EXPECT_EQ(win->statusBar()->currentMessage(), "Saved " + QString::fromStdString(saveTo.string()));
  Type(*win, "b");
  answer = QMessageBox::No;
  int chosen = 0;
  win->ChooseOpenFile = [&](TDocFileFormat& f) {
    ++chosen;
    f = TDocFileFormat::AnsiText;
    return dir / "other.txt";
  };
  QAction* open = Action("&Open...");
  ASSERT_NE(open, nullptr);
  open->trigger();
  EXPECT_EQ(chosen, 1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Save changes to first.wlf?");
  EXPECT_EQ(Doc(*win), "u'other' |u''");
  EXPECT_EQ(win->FileName(), dir / "other.txt");
  EXPECT_EQ(win->statusBar()->currentMessage(), "Ready");
  // Cancel keeps the document and shows no dialog.
  Type(*win, "c");
  answer = QMessageBox::Cancel;
  open->trigger();
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(Doc(*win), "u'cother' |u''");
  // New clears the message too.
  saveTo = dir / "second.wlf";
  ASSERT_TRUE(win->SaveTo(saveTo, TDocFileFormat::WLF, true));
  ASSERT_TRUE(win->NewDocument());
  EXPECT_EQ(win->statusBar()->currentMessage(), "Ready");
}

}  // namespace
