/*
 * Puts together the blank window in its constructor: a centred title, a status bar hint, then
 * menus whose actions close this window, quit the application or open the About dialog.
 */
#include "VellumboxApp/Views/ArchiveWindow.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Branding.h"
#include "VellumboxApp/Views/AboutDialog.h"

namespace vb {

ArchiveWindow::ArchiveWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("ArchiveWindow"));
  // Closing deletes the window, so it must be created with new, and a plain pointer to it dangles
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("No archive"));
  setMinimumSize(minimumWidth, minimumHeight);
  resize(defaultWidth, defaultHeight);

  auto* centre = new QWidget(this);
  auto* layout = new QVBoxLayout(centre);
  // This stretch and the equal one below the title share the spare height, which keeps the title
  // vertically centred.
  layout->addStretch(1);
  auto* title = new QLabel(tr("No archive"), centre);
  title->setObjectName(QStringLiteral("blankTitle"));
  QFont titleFont = title->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
  titleFont.setWeight(QFont::DemiBold);
  title->setFont(titleFont);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
  layout->addStretch(1);
  setCentralWidget(centre);
  statusBar()->showMessage(tr("Open or create an archive to begin."));
  buildMenus();
}

void ArchiveWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* close = file->addAction(tr("Close Window"), this, &QWidget::close);
  // Standard keys resolve to each platform's own shortcut.
  close->setShortcut(QKeySequence::Close);
  file->addSeparator();
  QAction* quit = file->addAction(tr("Quit %1").arg(qtext(Branding::productName)), qApp, &QApplication::quit);
  quit->setShortcut(QKeySequence::Quit);
  // On macOS the role moves the action to the application menu, whatever language its text is in.
  quit->setMenuRole(QAction::QuitRole);

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  QAction* about = help->addAction(tr("About %1").arg(qtext(Branding::productName)), this, &ArchiveWindow::showAbout);
  about->setMenuRole(QAction::AboutRole);
}

void ArchiveWindow::showAbout() { AboutDialog::showFor(this); }

}  // namespace vb
