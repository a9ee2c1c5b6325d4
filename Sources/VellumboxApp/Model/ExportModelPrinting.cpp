// Printing chosen messages, or the whole current list: the archive writes a report of
// them (PDF drawn page by page by the window's renderer, or plain text) off the main
// thread; the window then prints the PDF or shows the saved file.
#include "VellumboxApp/Model/ExportModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <set>

#include "ArchiveStore/Compliance/PrintableReport.h"
#include "ArchiveStore/Export/HtmlPdfRenderer.h"
#include "ArchiveStore/Export/WebPagePDF.h"
#include "ArchiveStore/Search/UUID.h"
#include "Foundation/FileIO.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/ComplianceJob.h"
#include "VellumboxApp/Model/MessageFiles.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"

namespace vb {

namespace {

// The files handed to the printer live in a private folder of this process (mode 0700,
// an unguessable name), removed with everything in it when the program ends.
QString printFolder() {
  static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vellumbox-print-XXXXXX"));
  return folder.isValid() ? folder.path() : QString();
}

Bytes fileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray read = file.readAll();
  return Bytes(read.constData(), static_cast<std::size_t>(read.size()));
}

}  // namespace

std::optional<int> ExportModel::reportPageCount(const QString& pdfPath) {
  const std::optional<std::int64_t> count = WebPagePDF::pageCount(fileBytes(pdfPath));
  if (!count) return std::nullopt;
  return static_cast<int>(*count);
}

bool ExportModel::writeChosenPages(const QString& pdfPath, const PrintChoice& choice, const QString& into) {
  const std::optional<std::vector<Bytes>> pages = WebPagePDF::pages(fileBytes(pdfPath));
  if (!pages || pages->empty()) return false;
  const int count = static_cast<int>(pages->size());
  const int first = choice.firstPage >= 1 ? choice.firstPage : 1;
  const int last = choice.lastPage >= 1 ? std::min(choice.lastPage, count) : count;
  if (first > last) return false;
  std::vector<int> order;
  for (int page = first; page <= last; ++page) order.push_back(page - 1);
  if (choice.reversed) std::reverse(order.begin(), order.end());
  std::vector<Bytes> chosen;
  const int copies = std::max(1, choice.copies);
  if (choice.collated) {
    for (int copy = 0; copy < copies; ++copy)
      for (int page : order) chosen.push_back((*pages)[static_cast<std::size_t>(page)]);
  } else {
    for (int page : order)
      for (int copy = 0; copy < copies; ++copy) chosen.push_back((*pages)[static_cast<std::size_t>(page)]);
  }
  try {
    fileio::writeFileAtomically(localPath(into), WebPagePDF::combined(chosen));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void ExportModel::printMessages(const std::vector<std::int64_t>& ids, bool includeBodies, bool toPrinter) {
  const std::shared_ptr<ArchiveSession>& session = window_.session();
  if (!session) return;
  std::vector<std::int64_t> chosen = ids;
  if (chosen.empty())
    for (const MessageRow& row : selectedRows(search_.messages(), window_.selectedMessageIDs())) chosen.push_back(row.id);

  QString destination;
  if (toPrinter) {
    const QString folder = printFolder();
    if (folder.isEmpty()) {
      window_.setErrorMessage(qtext(translated(VB_TRANSLATE("Vellumbox", "No private temporary folder could be made for printing."))));
      return;
    }
    destination = folder + QStringLiteral("/Vellumbox-print-") + qtext(UUID::random().uuidString()) + QStringLiteral(".pdf");
  } else {
    const std::optional<QString> chosenFile = chooseReportDestination ? chooseReportDestination() : std::nullopt;
    if (!chosenFile || chosenFile->isEmpty()) return;
    destination = *chosenFile;
  }

  // With no message chosen the report covers what the list shows: all its matches.
  std::optional<SearchQuery> query;
  std::string title;
  if (chosen.empty()) {
    query = search_.currentQuery(0);
    query->limit = PrintableReport::queryLimit;
    title = utf8(window_.archiveName());
  } else {
    title = translated(VB_TRANSLATE("Vellumbox", "Correspondence"));
  }
  const std::string footer = pageFooter();
  // Made here, on the thread its pages are drawn on; used from the worker.
  std::shared_ptr<HtmlPdfRenderer> renderer = pdfRenderer ? pdfRenderer(footer) : nullptr;

  window_.beginActivity(qtext(translated(VB_TRANSLATE("Vellumbox", "Preparing the document"))), true,
                        filledText(VB_TRANSLATE("Vellumbox", "The document could not be prepared")));
  // The person still gets the print, or the saved file shown, when the window closes
  // meanwhile; Cancel and Quit stop the job.
  window_.letActivityOutliveWindow();
  const ActivityProgress progress(window_, window_.activity()->id);
  const CancellationToken cancel = window_.cancelFlag();
  const std::shared_ptr<MailArchive> archive = window_.archive();
  runInBackground(
      window_.threadPool(), QCoreApplication::instance(),
      [archive, file = localPath(destination), query, chosen, title, includeBodies, renderer, progress, cancel] {
        try {
          const PrintableReport::Collected report = PrintableReport(*archive).printableReport(
              query, chosen, title, includeBodies, reportLanguage::current(), PrintableReport::queryLimit,
              [&](std::int64_t done, std::int64_t total) { progress.counts(done, total); }, cancel);
          PrintableReport(*archive).write(file, report, renderer.get(),
                                          [&](std::int64_t done, std::int64_t total) { progress.counts(done, total); },
                                          cancel);
          return std::set<std::int64_t>(report.messageIDs.begin(), report.messageIDs.end());
        } catch (const PrintableReport::Error& error) {
          if (error.kind() == PrintableReport::Error::Kind::cancelled)
            throw OperationCancelled(OperationCancelled::Kind::cancelled);
          throw;
        }
      },
      [window = QPointer<WindowContext>(&window_), session = QPointer<ArchiveSession>(session.get()),
       shown = std::weak_ptr<MailArchive>(archive), archivePath = window_.archivePath(), destination, toPrinter,
       present = presentForPrinting, reveal = window_.revealWrittenFile](BackgroundOutcome<std::set<std::int64_t>> outcome) {
        // The printed copy goes as soon as one of its messages is erased, in any window.
        if (outcome.succeeded() && toPrinter) MessageFiles::shared().add(archivePath, *outcome.value, destination);
        if (window && stillShows(*window, shown))
          endJob(*window, outcome, [](const std::set<std::int64_t>&) { return std::optional<QString>(); });
        else if (session)
          session->announce(ArchiveChange::everything());
        if (!outcome.succeeded()) return;
        if (toPrinter && present) present(destination);
        if (!toPrinter && reveal) reveal(destination);
      });
}

}  // namespace vb
