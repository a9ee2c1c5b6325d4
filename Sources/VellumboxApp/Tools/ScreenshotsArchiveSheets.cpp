// The archive sheets (new archive, import, export with its file names, conversion) over
// the sample archive, and the overview screens: the summary, the senders, the duplicate
// files and a contact's header.
#include <QDialog>
#include <QDir>
#include <QSplitter>
#include <cstdio>
#include <fstream>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveSetupModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"
#include "VellumboxApp/Views/List/ContactHeader.h"
#include "VellumboxApp/Views/Sheets/ConversionSheet.h"
#include "VellumboxApp/Views/List/DuplicateFilesView.h"
#include "VellumboxApp/Views/List/SendersView.h"
#include "VellumboxApp/Views/Sheets/ExportSheet.h"
#include "VellumboxApp/Views/Sheets/ImportSheet.h"
#include "VellumboxApp/Views/Sheets/NewArchiveSheet.h"

namespace {

// Presents the sheet through the window, lets `prepare` fill it in, and draws it.
bool shootSheet(vb::ScreenshotSession& session, vb::AppSheet which, const QString& name,
                const std::function<void(QDialog*)>& prepare = {}) {
  vb::ArchiveWindow* window = session.window;
  // Setting the sheet on the model makes the window present it; settle gives it time to do so
  // before shownSheet is asked.
  window->model().setSheet(which);
  vb::ScreenshotSession::settle();
  QDialog* sheet = window->shownSheet();
  if (sheet == nullptr) return false;
  // The default argument is an empty std::function, and calling one would throw, so a sheet that
  // needs no filling in passes through here untouched.
  if (prepare) prepare(sheet);
  vb::ScreenshotSession::settle();
  const bool written = session.saveSheet(sheet, name);
  // The sheet is dismissed once drawn, so nothing entered in it is carried out and the next
  // setSheet starts from a window without one.
  sheet->reject();
  vb::ScreenshotSession::settle();
  return written;
}

bool shootArchiveSheets(vb::ScreenshotSession& session) {
  vb::AppModel& model = session.window->model();
  // The sources lie in a folder of their own beneath the output folder; mkpath creates missing
  // parents and also succeeds if the folder is already there.
  const QString scratch = session.into.filePath(QStringLiteral("sheet-sources"));
  QDir().mkpath(scratch);
  bool written = shootSheet(session, vb::AppSheet::newArchive, QStringLiteral("NewArchiveSheet"), [&](QDialog* sheet) {
    // The cast is unchecked and holds because AppSheet::newArchive presents a NewArchiveSheet; the
    // enumerator and the type must be kept in step, here and for the export and conversion sheets.
    static_cast<vb::NewArchiveSheet*>(sheet)->setLocation(scratch + QStringLiteral("/Mail-Archive.vellumbox"));
  });

  const QString mbox = scratch + QStringLiteral("/Projekte.mbox");
  // Writes a mailbox of one message: the first line, with no colon after From, is the mbox
  // separator, and the headers follow it. The stream is a temporary, so the file is flushed and
  // closed at the end of this statement, before the import sheet reads it.
  std::ofstream(vb::utf8(mbox)) << "From a@example.org Tue Nov 14 10:00:00 2023\nFrom: a@example.org\nSubject: Hi\n\n"
                                   "Hello\n";
  model.setup().setPendingImportSource(mbox);
  written &= shootSheet(session, vb::AppSheet::importSource, QStringLiteral("ImportSheet"));

  // The format is stored before the sheet is opened, so that the new sheet starts out with it.
  model.preferences().setValue("exportFormat", std::string("portable"));
  written &= shootSheet(session, vb::AppSheet::exportMessages, QStringLiteral("ExportSheet"), [&](QDialog* sheet) {
    static_cast<vb::ExportSheet*>(sheet)->setDestination(QDir::homePath() + QStringLiteral("/Exports"));
  });
  model.preferences().setValue("exportFormat", std::string("pdf"));
  // Set for the second export picture, which shows the file names built from a pattern.
  model.preferences().setValue("exportNamePattern", std::string("{yyyy}-{MM}"));
  written &= shootSheet(session, vb::AppSheet::exportMessages, QStringLiteral("ExportSheet-pdf"));
  // Both keys are removed, so no later export sheet picks up the format or pattern of these
  // pictures.
  model.preferences().remove("exportFormat");
  model.preferences().remove("exportNamePattern");

  written &= shootSheet(session, vb::AppSheet::convert, QStringLiteral("ConvertSheet"), [&](QDialog* sheet) {
    static_cast<vb::ConvertSheet*>(sheet)->setDestination(scratch + QStringLiteral("/Sample-kopie.vellumbox"));
  });
  return written;
}

bool shootOverview(vb::ScreenshotSession& session) {
  vb::ArchiveWindow* window = session.window;
  vb::AppModel& model = window->model();
  bool written = true;
  model.setSelection(vb::SidebarSelection::plain(vb::SidebarSelection::Kind::compliance));
  // The dashboard without a report starts a verification, whose end chooses the dashboard
  // again: it must be over before another screen is chosen and drawn.
  vb::ScreenshotSession::settle([&] {
    // Three conditions are joined because a report can be present while the verification is still
    // recorded as the current activity; the screen is drawn when the disk usage is known, the
    // report is there and nothing is running.
    return model.organisation().diskUsage().has_value() && model.compliance().report().has_value() && !model.activity();
  });
  written &= session.write(window, QStringLiteral("ArchiveSummaryView"));

  model.setSelection(vb::SidebarSelection::plain(vb::SidebarSelection::Kind::senders));
  // Looks up the centre screen afresh at each call, since the window may replace it while events
  // are handled. The same test serves as the waiting condition, for the message and for the
  // result.
  const auto sendersShown = [&] {
    const auto* senders = dynamic_cast<const vb::SendersView*>(window->centreScreen());
    return senders != nullptr && !senders->senders().empty();
  };
  vb::ScreenshotSession::settle(sendersShown);
  if (!sendersShown()) std::fprintf(stderr, "screenshots: the senders did not come in time\n");
  // The && skips the write when the list is still empty, so no picture of an empty screen is made
  // and the scene reports failure. The wait above can end without its condition being met, hence
  // the second test.
  written &= sendersShown() && session.write(window, QStringLiteral("SendersView"));

  model.setSelection(vb::SidebarSelection::plain(vb::SidebarSelection::Kind::duplicateFiles));
  vb::ScreenshotSession::settle([&] {
    const auto* duplicates = dynamic_cast<const vb::DuplicateFilesView*>(window->centreScreen());
    // If another screen is in the centre the condition is true at once, so the wait does not run
    // on for a list that cannot appear.
    return duplicates == nullptr || !duplicates->loading();
  });
  written &= session.write(window, QStringLiteral("DuplicateFilesView"));

  // The emptiness test must stay first, because front on an empty list is undefined; the address
  // is optional and is tested before it is dereferenced.
  if (!model.search().messages().empty() && model.search().messages().front().fromAddress) {
    model.organisation().showContact(*model.search().messages().front().fromAddress);
    vb::ScreenshotSession::settle([&] { return model.organisation().contactSummary().has_value(); });
  }
  // Also covers the case where no contact was asked for or the summary did not arrive: the header
  // needs a value to be built from.
  if (model.organisation().contactSummary()) {
    vb::ContactHeaderView header(model.organisation(), model.search(), model.compliance(), *model.organisation().contactSummary(),
                                 model.organisation().contactFolders());
    // The header stands alone, with no layout to size it, so it gets a fixed width and the height
    // it asks for. As a local object it is gone at the end of this block.
    header.resize(760, header.sizeHint().height());
    header.show();
    vb::ScreenshotSession::settle();
    written &= session.save(&header);
  }
  // Returns to the full message list with an empty search, so that a scene run afterwards can pick
  // its messages from the whole sample.
  model.setSelection(vb::SidebarSelection::plain(vb::SidebarSelection::Kind::allMail));
  model.search().setSearchText(QString());
  model.search().reloadMessages();
  vb::ScreenshotSession::settle();
  return written;
}

// The file holds two scenes, so it needs two constants with different names, each registering one
// function during static initialisation.
const bool sheetsRegistered = vb::registerScreenshotScene("ArchiveSheets", shootArchiveSheets);
const bool overviewRegistered = vb::registerScreenshotScene("ArchiveOverview", shootOverview);

}  // namespace
