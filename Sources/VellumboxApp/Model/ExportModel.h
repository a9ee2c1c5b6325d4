#pragma once
// Exporting and printing messages of one archive window: the portable export, the export
// into mbox, Maildir, .eml or PDF files with their evidence, and the printable report of
// chosen messages or the whole list. The window's model owns it for the window's life;
// each job runs as the window's activity and ends in its status line or error alert.
//
//   exporting                                        ExportModel.cpp
//   printing                                         ExportModelPrinting.cpp
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Export/MessageReport.h"
#include "ArchiveStore/Search/SearchQuery.h"
#include "MailFormats/Export/ExportNaming.h"
#include "MailFormats/Export/Exporters.h"
#include "VellumboxApp/Support/WindowModelHelpers.h"
#include "VellumboxApp/Model/WindowContext.h"

namespace vb {

class DragExport;
class DraggedFiles;
class HtmlPdfRenderer;
struct MessageRow;
class SearchModel;

class ExportModel final : public QObject {
  Q_OBJECT

 public:
  // Needs the window's message list: what "this view" and the selection export.
  ExportModel(WindowContext& window, SearchModel& search);
  ExportModel(const ExportModel&) = delete;
  ExportModel& operator=(const ExportModel&) = delete;

  // The window that shows this concern: its selection, status line, alert, sheets and activity.
  WindowContext& window() const { return window_; }

  // The messages an export of `scope` takes: the selection, the list's current query
  // (search text and sidebar selection, every match, not only the rows loaded) or the
  // whole archive.
  SearchQuery exportQuery(ExportScope scope);
  // A new folder inside `folder`, "<archive> <yyyy-MM-dd> <kind>" (" 2", " 3" … while that
  // name is taken).
  QString newExportFolder(const QString& folder, const QString& kind) const;
  // The portable export of the scope's messages into a new folder inside `folder`, with a
  // transport zip beside it when `alsoZip`.
  void exportPortable(const QString& folder, ExportScope scope, const QString& title, bool includeAttachments,
                      std::int64_t maxInlineMB, bool alsoZip);
  // The scope's messages in `format` into a new folder inside `folder`, with the evidence
  // files when asked; the naming applies to .eml and PDF, pictures and attachments to PDF.
  void exportMessages(const QString& folder, ExportFormat format, ExportScope scope, bool includeEvidence,
                      const ExportNaming& naming, MessageReport::ImageHandling images, bool attachFiles);
  // Selects the messages and presents the export sheet, which exports the selection.
  void exportMessages(const std::vector<std::int64_t>& ids);
  // Installed once by the application for every window: what PDF pages of exports and
  // printed messages are drawn with (the footer on every page); without it the PDF format
  // fails with the engine's explanation.
  inline static std::function<std::unique_ptr<HtmlPdfRenderer>(const std::string& footer)> pdfRenderer;
  // The data of a drag of the messages out of the list: their .eml files in the window's
  // drag folder, written on the pool (DragExport.h), with those of the messages `unloaded`
  // the list has not loaded; none without an archive or when no message can have a file.
  DraggedFiles* dragData(DragExport& exporter, const std::vector<MessageRow>& messages,
                         const std::vector<std::int64_t>& unloaded = {}) const;

  // Printing (ExportModelPrinting.cpp): a report of the messages with `ids`, or of the
  // selected rows, or of every match of the list when none is selected; to the printer
  // through presentForPrinting, or to the file chooseReportDestination gives. The job goes
  // on when the window closes, and the print dialog or the saved file still comes then;
  // Cancel and Quit stop it. A printed copy is removed as soon as one of its messages is
  // erased (MessageFiles).
  void printMessages(const std::vector<std::int64_t>& ids, bool includeBodies, bool toPrinter);
  // Installed by the window: the destination of a saved report (".txt" for plain text),
  // nothing when the user cancels; and the print dialog for a written PDF with its number
  // of pages (nothing when it cannot be read), also called once the window has gone. The
  // report's pages are drawn by pdfRenderer, as the PDF export's are (without one the
  // engine typesets them itself).
  std::function<std::optional<QString>()> chooseReportDestination;
  std::function<void(const QString& pdfPath, std::optional<int> pages)> presentForPrinting;
  // The most of a message's HTML a printed report draws, in bytes; its text is cut where
  // a plain text's is.
  static constexpr std::size_t printedHtmlBytes = 8 * 1024 * 1024;

  // What the print dialog chose of a written report: pages `firstPage` to `lastPage`
  // (from 1; 0 and 0 for every page), `copies` times, collated or each page repeated, last
  // page first when `reversed`.
  struct PrintChoice {
    int firstPage = 0;
    int lastPage = 0;
    int copies = 1;
    bool collated = true;
    bool reversed = false;
  };
  // A print to a file: the chosen pages of the report PDF written to `into` off the main
  // thread, as the window's activity with progress and Cancel; a failure ends in its alert.
  void printToFile(const QString& pdfPath, const PrintChoice& choice, const QString& into);
  // The same for a print dialog whose window has gone: stopped only by Quit; `done` gets
  // whether the file was written, on the main thread.
  static void printToFileWithoutWindow(const QString& pdfPath, const PrintChoice& choice, const QString& into,
                                       std::function<void(bool written)> done);
  // Writes the chosen pages of the report PDF to `into`, reporting the steps done of four
  // and stopping between them when cancelled (OperationCancelled); false when the report
  // cannot be read, the range holds no page, or the file cannot be written.
  static bool writeChosenPages(const QString& pdfPath, const PrintChoice& choice, const QString& into,
                               const std::function<void(std::int64_t done, std::int64_t total)>& progress,
                               const CancellationToken& cancel);

 private:
  // The line stamped at the foot of every drawn page: the program, the archive's name and ID.
  std::string pageFooter() const;

  WindowContext& window_;
  SearchModel& search_;
};

}  // namespace vb
