#include "app/ui/MainWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

#include "app/ui/ViewerDocument.h"
#include "app/ui/WLViewerWidget.h"
#include "engine/CWLDataRoot.h"
#include "layout/Wordloom.h"

TInkmereMainWindow::TInkmereMainWindow(QWidget* Parent) : QMainWindow(Parent), FViewer(new TWLViewerWidget(this)) {
  setCentralWidget(FViewer);
  ShowError = [this](const QString& Message) { QMessageBox::warning(this, "Inkmere", Message); };
  resize(900, 700);
  TCustomWordloom& core = FViewer->Core();
  ConfigureProgramViewer(core);
  core.OnJump = [this](TCustomWordloom&, int Id) {
    statusBar()->showMessage(QString("Hyperlink %1").arg(Id));
  };
  core.OnWLMouseMove = [this](TCustomWordloom&, int Id) {
    if (Id >= 0)
      statusBar()->showMessage(QString("Hyperlink %1").arg(Id));
    else
      statusBar()->clearMessage();
  };

  QMenu* file = menuBar()->addMenu("&File");
  QAction* open = file->addAction("&Open...");
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, [this] { ChooseAndOpen(); });
  file->addSeparator();
  QAction* quit = file->addAction("E&xit");
  quit->setShortcut(QKeySequence::Quit);
  connect(quit, &QAction::triggered, this, &QWidget::close);

  statusBar()->showMessage("Ready");
  UpdateTitle();
  FViewer->setFocus();
}

TInkmereMainWindow::~TInkmereMainWindow() = default;

bool TInkmereMainWindow::OpenFile(const std::filesystem::path& Path) {
  std::string error, warnings;
  bool ok = false;
  FViewer->Guarded([&] { ok = OpenFileInViewer(FViewer->Core(), Path, error, &warnings, &FParts); });
  if (!ok) {
    FFileName.clear();
    UpdateTitle();
    ShowError(QString("Cannot open \"%1\":\n%2")
                  .arg(QString::fromStdString(Path.string()), QString::fromStdString(error)));
    return false;
  }
  FFileName = Path;
  UpdateTitle();
  if (!warnings.empty())
    statusBar()->showMessage(QString("Opened with changes: ") + QString::fromStdString(warnings));
  FViewer->viewport()->update();
  return true;
}

void TInkmereMainWindow::ChooseAndOpen() {
  QString name = QFileDialog::getOpenFileName(this, "Open", QString(),
                                              "Wordloom Files (*.wlf);;RTF Files (*.rtf);;Text Files (*.txt);;All Files (*)");
  if (!name.isEmpty()) OpenFile(name.toStdString());
}

void TInkmereMainWindow::UpdateTitle() {
  if (FFileName.empty())
    setWindowTitle("Inkmere");
  else
    setWindowTitle(QString::fromStdString(FFileName.filename().string()) + " - Inkmere");
}
