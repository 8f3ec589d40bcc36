/*
 * Builds the main window around one editor widget and ties menus, caption and status bar to it.
 * The constructor first installs the default dialogs as replaceable functions, then sets up the
 * editor and its events, builds the menus and last resets the document. Menu commands run inside
 * FEditor->Guarded, and changes in the editor come back through OnChange, which refreshes the
 * caption and the Undo and Redo items. The caption is derived from FFileName and FNamed, so
 * UpdateTitle has to run after either of them changes.
 */
#include "app/ui/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeySequence>
#include <QMenuBar>
#include <QStatusBar>

#include <map>

#include "app/ui/ViewerDocument.h"
#include "app/ui/WLEditorWidget.h"
#include "editing/WLEdit.h"

// The editor widget is a child of the window, so Qt deletes it and FEditor needs no cleanup.
TInkmereMainWindow::TInkmereMainWindow(QWidget* Parent) : QMainWindow(Parent), FEditor(new TWLEditorWidget(this)) {
  setCentralWidget(FEditor);
  resize(900, 700);
  // The dialogs are public function members, so a caller can put its own in their place once the
  // window exists. The defaults capture this and must not be called after the window is gone.
  ShowError = [this](const QString& Message) { QMessageBox::critical(this, "Error", Message); };
  AskSaveChanges = [this](const QString& Question) {
    return QMessageBox::question(this, "Confirm", Question,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  };
  AskLostFormat = [this](const QString& Question) {
    return QMessageBox::question(this, "Confirm", Question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  ChooseOpenFile = [this](TDocFileFormat& Format) {
    // The format is taken from the text of the chosen filter: one that names neither Unicode nor
    // begins with Text or RTF counts as WLF. Format is set even when the dialog is cancelled, so
    // callers have to test the path for being empty.
    QString selected;
    QString name = QFileDialog::getOpenFileName(this, "Open", QString(), OpenFilter(), &selected);
    // Auto-detected and ANSI text are read alike: the content decides.
    Format = selected.contains("Unicode") ? TDocFileFormat::UnicodeText
             : selected.startsWith("Text")  ? TDocFileFormat::AnsiText
             : selected.startsWith("RTF")   ? TDocFileFormat::RTF
                                            : TDocFileFormat::WLF;
    return std::filesystem::path(name.toStdString());
  };
  ChooseSaveFile = [this](TDocFileFormat& Format) {
    QStringList filters = SaveFilter().split(";;");
    // The format's number is the index of its filter, so SaveFilter must list the filters in the
    // order of TDocFileFormat. An index past the end gives an empty string.
    QString selected = filters.value(int(Format));
    // replace_extension works on a temporary copy, so FFileName is unchanged. "Untitled.wlf" is
    // suggested as "Untitled", and the dialog's default suffix is added to it again.
    QString suggested = QString::fromStdString(
        (FFileName.empty() ? std::filesystem::path(kDefaultFileName) : FFileName).replace_extension().string());
    QFileDialog dialog(this, "Save As", suggested, SaveFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Keeps the dialog's own question before an existing file is replaced.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setDefaultSuffix(Format == TDocFileFormat::WLF ? "wlf" : Format == TDocFileFormat::RTF ? "rtf" : "txt");
    dialog.selectNameFilter(selected);
    // Cancelling gives an empty path and leaves Format as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::filesystem::path();
    // The reverse of the lookup above: the third filter has index 2, AnsiText. indexOf gives -1
    // for a filter it does not find, and max turns that into 0, WLF.
    Format = TDocFileFormat(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
  };

  TCustomWordloomEdit& e = Editor();
  // Called before the settings below, so that theirs are the values that last.
  ConfigureProgramViewer(e);
  // Every drag-and-drop format, web addresses included.
  e.AcceptDragDropFormats = 255;
  e.OnJump = [this](TCustomWordloom&, int Id) { statusBar()->showMessage(QString("Hyperlink %1").arg(Id)); };
  // A negative id means that the pointer is not over a link, so the last link's message is
  // cleared.
  e.OnWLMouseMove = [this](TCustomWordloom&, int Id) {
    if (Id >= 0)
      statusBar()->showMessage(QString("Hyperlink %1").arg(Id));
    else
      statusBar()->clearMessage();
  };
  e.OnChange = [this](TCustomWordloomEdit&) {
    UpdateTitle();
    UpdateEditActions();
  };
  // FUndo and FRedo are null until this call. OnChange is already connected by then, which is why
  // UpdateEditActions tests both pointers.
  BuildMenus();
  ResetDocument();
  statusBar()->showMessage("Ready");
  FEditor->setFocus();
}

TInkmereMainWindow::~TInkmereMainWindow() = default;

// Defined here because the header only declares TWLEditorWidget by name, and the call needs the
// full class.
TCustomWordloomEdit& TInkmereMainWindow::Editor() { return FEditor->Editor(); }

void TInkmereMainWindow::BuildMenus() {
  // Qt's standard key, or the usual one where the platform theme defines none (Save As and
  // Quit have no standard key without a desktop theme).
  auto keys = [](QKeySequence::StandardKey std, QKeySequence fallback) {
    // Qt may return several bindings for one command, and all of them are kept; the fallback is
    // used only when there are none.
    QList<QKeySequence> k = QKeySequence::keyBindings(std);
    if (k.isEmpty()) k.append(fallback);
    return k;
  };
  // The commands' hints show in the status bar while the menu item is highlighted.
  static const std::map<QString, QString> hints = {
      {"&New", "Creates a new blank document"},
      {"&Open...", "Opens a document from disk"},
      {"&Save", "Saves the document to disk"},
      {"Save &As...", "Saves the document to disk with a new name"},
      {"&Undo", "Reverts the last action"},
      {"&Redo", "Redoes the last undone action"},
      {"Select &All", "Selects all document"},
      {"&Bold", "Changes the style of selected text to bold"},
      {"&Italic", "Changes the style of selected text to italic"},
      {"&Underline", "Changes the style of selected text to underline"},
      {"Align &Left", "Aligns the selected text to the left"},
      {"Align &Center", "Centers the selected text"},
      {"Align &Right", "Aligns the selected text to the right"},
      {"&Justify", "Aligns the selected text to both left and right sides"},
  };
  // Adds a command with its shortcuts, hint and action, and returns it so that the caller can keep
  // the pointer, as is done for Undo and Redo.
  auto add = [this](QMenu* menu, const QString& text, const QList<QKeySequence>& key, auto slot) {
    QAction* a = menu->addAction(text);
    a->setShortcuts(key);
    // The lookup uses the exact menu text, ampersand and dots included, so a renamed item needs
    // its key in hints renamed as well. Items without an entry, such as "Cu&t", get no hint.
    if (auto it = hints.find(text); it != hints.end()) a->setStatusTip(it->second);
    a->setShortcutContext(Qt::WindowShortcut);
    // slot is captured by value because the connection outlives this call. Wrapping it here puts
    // each command added this way under Guarded without the commands having to do it.
    connect(a, &QAction::triggered, this, [this, slot] { FEditor->Guarded([&] { slot(); }); });
    return a;
  };
  QMenu* file = menuBar()->addMenu("&File");
  add(file, "&New", keys(QKeySequence::New, QKeySequence("Ctrl+N")), [this] { NewDocument(); });
  add(file, "&Open...", keys(QKeySequence::Open, QKeySequence("Ctrl+O")), [this] {
    // The question comes before the dialog, so a cancel ends the command at once. LoadFile is
    // called afterwards and not OpenFile, which would ask a second time.
    if (!CanCloseDocument()) return;
    TDocFileFormat format = TDocFileFormat::WLF;
    std::filesystem::path p = ChooseOpenFile(format);
    if (!p.empty()) LoadFile(p);
  });
  add(file, "&Save", keys(QKeySequence::Save, QKeySequence("Ctrl+S")), [this] { Save(); });
  add(file, "Save &As...", keys(QKeySequence::SaveAs, QKeySequence("Ctrl+Shift+S")), [this] { SaveAs(); });
  file->addSeparator();
  // Goes through closeEvent, so leaving by the menu asks about unsaved changes just as closing the
  // window does.
  add(file, "E&xit", keys(QKeySequence::Quit, QKeySequence("Ctrl+Q")), [this] { close(); });

  QMenu* edit = menuBar()->addMenu("&Edit");
  FUndo = add(edit, "&Undo", keys(QKeySequence::Undo, QKeySequence("Ctrl+Z")), [this] {
    // Undoing can change whether the document counts as modified and what can be undone next, so
    // both displays are refreshed.
    Editor().Undo();
    UpdateTitle();
    UpdateEditActions();
  });
  FRedo = add(edit, "&Redo", keys(QKeySequence::Redo, QKeySequence("Ctrl+Shift+Z")), [this] {
    Editor().Redo();
    UpdateTitle();
    UpdateEditActions();
  });
  edit->addSeparator();
  // The older keys too: Shift+Delete, Ctrl+Insert, Shift+Insert.
  add(edit, "Cu&t", {QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")}, [this] { Editor().Cut(); });
  add(edit, "&Copy", {QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}, [this] { Editor().Copy(); });
  add(edit, "&Paste", {QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}, [this] { Editor().Paste(); });
  edit->addSeparator();
  add(edit, "Select &All", keys(QKeySequence::SelectAll, QKeySequence("Ctrl+A")), [this] { Editor().SelectAll(); });
  // The edit actions follow the document when the menu opens (and after every change).
  connect(edit, &QMenu::aboutToShow, this, [this] { UpdateEditActions(); });

  QMenu* format = menuBar()->addMenu("F&ormat");
  add(format, "&Bold", keys(QKeySequence::Bold, QKeySequence("Ctrl+B")), [this] { ApplyFontStyle(fsBold); });
  add(format, "&Italic", keys(QKeySequence::Italic, QKeySequence("Ctrl+I")), [this] { ApplyFontStyle(fsItalic); });
  add(format, "&Underline", keys(QKeySequence::Underline, QKeySequence("Ctrl+U")), [this] { ApplyFontStyle(fsUnderline); });
  format->addSeparator();
  add(format, "Align &Left", {QKeySequence("Ctrl+L")}, [this] { ApplyAlignment(wlaLeft); });
  add(format, "Align &Center", {QKeySequence("Ctrl+E")}, [this] { ApplyAlignment(wlaCenter); });
  add(format, "Align &Right", {QKeySequence("Ctrl+R")}, [this] { ApplyAlignment(wlaRight); });
  add(format, "&Justify", {QKeySequence("Ctrl+J")}, [this] { ApplyAlignment(wlaJustify); });
}

void TInkmereMainWindow::UpdateEditActions() {
  // Called when the Edit menu opens and after changes, so besides enabling the items it must not
  // alter the document.
  FEditor->Guarded([&] {
    if (FUndo) FUndo->setEnabled(Editor().CanUndo());
    if (FRedo) FRedo->setEnabled(Editor().CanRedo());
  });
}

QString TInkmereMainWindow::Caption() const {
  std::filesystem::path shown = FFileName.empty() ? std::filesystem::path(kDefaultFileName) : FFileName;
  // Qt shows the modified mark where "[*]" stands and hides the placeholder otherwise. A new
  // document gives "Untitled.wlf[*] (*) - Inkmere", and a file of its own gives "notes.rtf[*] -
  // Inkmere", without the folder.
  QString title = QString::fromStdString(shown.filename().string()) + "[*]";
  if (!FNamed) title += " (*)";
  return title + " - Inkmere";
}

void TInkmereMainWindow::UpdateTitle() {
  // The caption is set first because setWindowModified needs the "[*]" placeholder to be in the
  // title.
  setWindowTitle(Caption());
  bool modified = false;
  FEditor->Guarded([&] { modified = Editor().GetModified(); });
  setWindowModified(modified);
}

void TInkmereMainWindow::closeEvent(QCloseEvent* Event) {
  // False means the user cancelled or the save did not succeed; ignoring the event then keeps the
  // window and its document open.
  if (CanCloseDocument())
    Event->accept();
  else
    Event->ignore();
}

// The header passes style and alignment as plain int, since it does not include the editor's
// types. The casts are unchecked, so callers must hand over one of the fs or wla values.
void TInkmereMainWindow::ApplyFontStyle(int Style) { Editor().ToggleFontStyle(TFontStyles(Style)); }

void TInkmereMainWindow::ApplyAlignment(int Alignment) { Editor().SetAlignment(TWLAlignment(Alignment)); }
