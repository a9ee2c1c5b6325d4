// Qt's own dialogs as the application opens them: the panel that opens an archive, a save
// panel and the print dialog. Their words come from Qt's translations, which the program
// loads for the interface language.
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/List/PrintMessages.h"
#include "VellumboxApp/Views/Sheets/ArchiveOpenDialog.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"

namespace {

bool shootDialog(vb::ScreenshotSession& session, QDialog* dialog, const QString& name) {
  dialog->setWindowModality(Qt::NonModal);
  dialog->resize(720, 480);
  dialog->show();
  vb::ScreenshotSession::settle();
  const bool written = session.write(dialog, name);
  dialog->hide();
  return written;
}

bool shootQtDialogs(vb::ScreenshotSession& session) {
  const QString folder = session.into.absolutePath();
  vb::ArchiveOpenDialog open(session.window->model().preferences(), session.window);
  open.setDirectory(folder);
  bool written = shootDialog(session, &open, QStringLiteral("ArchiveOpenDialog"));

  QFileDialog save(session.window, QString(), folder, QStringLiteral("Markdown (*.md)"));
  save.setOption(QFileDialog::DontUseNativeDialog);
  save.setAcceptMode(QFileDialog::AcceptSave);
  written &= shootDialog(session, &save, QStringLiteral("SaveFileDialog"));

  QPrinter printer;
  QPrintDialog print(&printer, session.window);
  vb::PrintMessages::setUp(print, std::nullopt);
  written &= shootDialog(session, &print, QStringLiteral("PrintDialog"));
  return written;
}

const bool registered = vb::registerScreenshotScene("QtDialogs", shootQtDialogs);

}  // namespace
