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
#include "VellumboxApp/Model/InterfaceLanguage.h"
#include "VellumboxApp/Model/MessageFiles.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/PrintedHtml.h"

namespace vb {

namespace {

// The files handed to the printer live in a private folder of this process (mode 0700,
// an unguessable name), removed with everything in it when the program ends.
QString printFolder() {
  static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vellumbox-print-XXXXXX"));
  return folder.isValid() ? folder.path() : QString();
}

// What a print job hands back: the messages printed, and the pages of a PDF for the printer.
struct Printed {
  std::set<std::int64_t> messageIDs;
  std::optional<int> pages;
};

Bytes fileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray read = file.readAll();
  return Bytes(read.constData(), static_cast<std::size_t>(read.size()));
}

}  // namespace

bool ExportModel::writeChosenPages(const QString& pdfPath, const PrintChoice& choice, const QString& into,
                                   const std::function<void(std::int64_t, std::int64_t)>& progress,
                                   const CancellationToken& cancel) {
  constexpr std::int64_t steps = 4;
  const auto step = [&](std::int64_t done) {
    if (cancel.isCancelled()) throw OperationCancelled(OperationCancelled::Kind::cancelled);
    if (progress) progress(done, steps);
  };
  const Bytes report = fileBytes(pdfPath);
  step(1);
  const std::optional<std::vector<Bytes>> pages = WebPagePDF::pages(report);
  if (!pages || pages->empty()) return false;
  step(2);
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
  Bytes joined;
  try {
    joined = WebPagePDF::combined(chosen);
  } catch (const std::exception&) {
    return false;
  }
  step(3);
  try {
    fileio::writeFileAtomically(localPath(into), joined);
  } catch (const std::exception&) {
    return false;
  }
  if (progress) progress(steps, steps);
  return true;
}

void ExportModel::printToFile(const QString& pdfPath, const PrintChoice& choice, const QString& into) {
  const QString failure = filledText(VB_TRANSLATE("Vellumbox", "The printed pages could not be written to %@."), {utf8(into)});
  window_.beginActivity(qtext(translated(VB_TRANSLATE("Vellumbox", "Writing the printed pages"))), false,
                        filledText(VB_TRANSLATE("Vellumbox", "The printed pages could not be written")));
  const ActivityProgress progress(window_, window_.activity()->id);
  const CancellationToken cancel = window_.cancelFlag();
  runInBackground(
      window_.threadPool(), this,
      [pdfPath, choice, into, progress, cancel] {
        return writeChosenPages(pdfPath, choice, into, [&](std::int64_t done, std::int64_t total) {
          progress.post([fraction = static_cast<double>(done) / static_cast<double>(total)](ActivityState& state) {
            state.fraction = fraction;
          });
        }, cancel);
      },
      [this, failure](const BackgroundOutcome<bool>& outcome) {
        if (outcome.succeeded() && !*outcome.value) return window_.endActivity(std::nullopt, failure);
        endJob(window_, outcome, [](bool) { return std::optional<QString>(); });
      });
}

void ExportModel::printToFileWithoutWindow(const QString& pdfPath, const PrintChoice& choice, const QString& into,
                                           std::function<void(bool)> done) {
  runInBackground(
      *QThreadPool::globalInstance(), QCoreApplication::instance(),
      [pdfPath, choice, into, cancel = applicationQuits().child()] {
        return writeChosenPages(pdfPath, choice, into, {}, cancel);
      },
      [done = std::move(done)](const BackgroundOutcome<bool>& outcome) {
        if (done) done(outcome.succeeded() && *outcome.value);
      });
}

void ExportModel::printMessages(const std::vector<std::int64_t>& ids, bool includeBodies, bool toPrinter) {
  const std::shared_ptr<ArchiveSession>& session = window_.session();
  if (!session) return;
  std::vector<std::int64_t> chosen = ids.empty() ? search_.selectedInListOrder() : ids;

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
      [archive, file = localPath(destination), query, chosen, title, includeBodies, renderer, progress, cancel,
       toPrinter, destination] {
        try {
          PrintableReport::Collected report = PrintableReport(*archive).printableReport(
              query, chosen, title, includeBodies, systemReportLanguage(), PrintableReport::queryLimit,
              [&](std::int64_t done, std::int64_t total) { progress.counts(done, total); }, cancel);
          // An HTML body is drawn as far as a plain one is printed, and says so where it is cut.
          const std::string rest = MessageReport::words(report.options.language).rest;
          for (MessageReport::Item& item : report.items)
            if (item.html)
              item.html = printedHtml(*item.html, static_cast<std::size_t>(report.options.maximumBodyCharacters),
                                      printedHtmlBytes, rest);
          PrintableReport(*archive).write(file, report, renderer.get(),
                                          [&](std::int64_t done, std::int64_t total) { progress.counts(done, total); },
                                          cancel);
          Printed printed{std::set<std::int64_t>(report.messageIDs.begin(), report.messageIDs.end()), std::nullopt};
          // The print dialog offers the pages: counted here, not where the dialog is shown.
          if (toPrinter)
            if (const std::optional<std::int64_t> count = WebPagePDF::pageCount(fileBytes(destination)))
              printed.pages = static_cast<int>(*count);
          return printed;
        } catch (const PrintableReport::Error& error) {
          if (error.kind() == PrintableReport::Error::Kind::cancelled)
            throw OperationCancelled(OperationCancelled::Kind::cancelled);
          throw;
        }
      },
      [window = QPointer<WindowContext>(&window_), session = QPointer<ArchiveSession>(session.get()),
       shown = std::weak_ptr<MailArchive>(archive), archivePath = window_.archivePath(), destination, toPrinter,
       present = presentForPrinting, reveal = window_.revealWrittenFile](BackgroundOutcome<Printed> outcome) {
        // The printed copy goes as soon as one of its messages is erased, in any window.
        if (outcome.succeeded() && toPrinter) MessageFiles::shared().add(archivePath, outcome.value->messageIDs, destination);
        if (window && stillShows(*window, shown))
          endJob(*window, outcome, [](const Printed&) { return std::optional<QString>(); });
        else if (session)
          session->announce(ArchiveChange::everything());
        if (!outcome.succeeded()) return;
        if (toPrinter && present) present(destination, outcome.value->pages);
        if (!toPrinter && reveal) reveal(destination);
      });
}

}  // namespace vb
