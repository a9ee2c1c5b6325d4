#pragma once
// Printable reports of chosen messages, as plain text or PDF: for each message its
// subject, sender, recipients, date, mailboxes, attachments and digest and, when asked,
// its body, read from the catalog and the stored messages. Every report is journalled as
// an export of its messages ("message.exported", subject "printed") before its file is
// written; a journal that cannot be written (a read-only archive included) does not stop
// the report.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Foundation/CancellationToken.h"
#include "ArchiveStore/Export/HtmlPdfRenderer.h"
#include "ArchiveStore/Export/MessageReport.h"
#include "ArchiveStore/Search/SearchQuery.h"
#include "Compliance/ReportLanguage.h"
#include "Foundation/LocalizedMessage.h"

namespace vb {

class MailArchive;

class PrintableReport {
 public:
  // A report was not written.
  class Error : public TranslatableError {
   public:
    enum class Kind { pdfUnavailable, cancelled };
    // "The report could not be typeset as PDF. No file was written; the archive is unchanged. Try the text
    // format."
    static Error pdfUnavailable();
    // "The report was cancelled. No file was written; the archive is unchanged."
    static Error cancelled();
    Kind kind() const { return kind_; }

   private:
    Error(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
    Kind kind_;
  };

  // Bodies printed per message, in characters.
  static constexpr std::int64_t maximumBodyCharacters = 20000;
  // The most messages a query selects for a written report; explicit ids are not capped.
  static constexpr std::int64_t queryLimit = 5000;

  explicit PrintableReport(MailArchive& archive) : archive_(archive) {}

  // Called on the caller's thread after each message is read and, when a renderer draws
  // the pages, after each page, with the number done and the number in all of that stage.
  // The cancellation token is polled at the same points, and inside the read of each
  // message: between its blobs, and while its parts are found and its texts decoded.
  using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

  struct Collected {
    std::vector<MessageReport::Item> items;
    MessageReport::Options options;
    std::vector<std::int64_t> messageIDs;  // of the items, in their order
  };

  // The manifest's creator, "Vellumbox" when that is empty.
  std::string producerName() const;

  // The items of the messages with these ids, in the given order (unknown ids left out,
  // erased messages kept), or else of the query's hits (at most `limit`, from the first),
  // or else none; journals the report. A message that cannot be read keeps its catalog
  // fields with empty recipients and body; a body is read only as far as it is printed
  // (maximumBodyCharacters and one more). Throws the catalog's errors, SearchError, and
  // Error::cancelled (nothing journalled) when `cancel` is cancelled.
  Collected printableReport(const std::optional<SearchQuery>& query, const std::vector<std::int64_t>& messageIDs,
                            const std::string& title, bool includeBodies, ReportLanguage language,
                            std::int64_t limit, const Progress& progress = {}, const CancellationToken& cancel = {});

  // Collects (a query selects at most queryLimit messages) and writes the report to `file`
  // atomically, replacing any file there: plain text when the extension is "txt" in any
  // letter case, else PDF, drawn page by page through `renderHTML` when given (a page it
  // cannot draw, or returns as no readable PDF, is typeset by the engine instead) or
  // typeset whole by the engine. Gives `file`. Throws what collecting throws,
  // Error::pdfUnavailable, Error::cancelled when `cancel` is cancelled while pages are drawn,
  // and fileio::IOError when the file cannot be written (in these three cases the journal
  // entry stays and no file is written).
  std::filesystem::path writePrintableReport(const std::filesystem::path& file, const std::optional<SearchQuery>& query,
                                             const std::vector<std::int64_t>& messageIDs, const std::string& title,
                                             bool includeBodies, ReportLanguage language,
                                             HtmlPdfRenderer* renderHTML = nullptr, const Progress& progress = {},
                                             const CancellationToken& cancel = {});
  // Writes the collected report to `file` as writePrintableReport says; the cancellation
  // is also looked at before each page is drawn. A drawn page shows a plain text to
  // maximumBodyCharacters and then says that the rest is not printed, as the engine's
  // layouts do.
  std::filesystem::path write(const std::filesystem::path& file, const Collected& report,
                              HtmlPdfRenderer* renderHTML = nullptr, const Progress& progress = {},
                              const CancellationToken& cancel = {});

 private:
  MessageReport::Item item(const MessageRow& row, const CancellationToken& cancel);

  MailArchive& archive_;
};

}  // namespace vb
