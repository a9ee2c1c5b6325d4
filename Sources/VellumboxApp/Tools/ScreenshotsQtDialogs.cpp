// Qt's own dialogs as the application opens them: the panel that opens an archive, a save
// panel and the print dialog, with the window's card while a print is prepared and written.
// The dialogs' words come from Qt's translations, which the program
// loads for the interface language.
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Support/Localisation.h"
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
  print.hide();

  // The window's card while a print is prepared, and while the chosen pages go to a file.
  struct PrintStep {
    const char* title;
    double fraction;
    const char* name;
  };
  for (const PrintStep& step : {PrintStep{VB_TRANSLATE("Vellumbox", "Preparing the document"), 0.4, "Print-preparing"},
                                PrintStep{VB_TRANSLATE("Vellumbox", "Writing the printed pages"), 0.6, "Print-writing"}}) {
    vb::ActivityState activity;
    activity.title = vb::translated(step.title);
    activity.isIndeterminate = false;
    activity.fraction = step.fraction;
    activity.canCancel = true;
    session.window->model().setActivity(activity);
    vb::ScreenshotSession::settle();
    written &= session.write(session.window, QLatin1String(step.name));
  }
  session.window->model().setActivity(std::nullopt);
  return written;
}

const bool registered = vb::registerScreenshotScene("QtDialogs", shootQtDialogs);

}  // namespace
