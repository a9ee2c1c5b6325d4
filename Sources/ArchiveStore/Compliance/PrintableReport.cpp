#include "ArchiveStore/Compliance/PrintableReport.h"

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Export/MessageHTMLDocument.h"
#include "ArchiveStore/Export/WebPagePDF.h"
#include "ArchiveStore/Search/ArchiveSearch.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/Unicode.h"
#include "MailCore/Address.h"

namespace vb {

namespace {

std::string joined(const std::vector<std::string>& pieces) {
  std::string out;
  for (const std::string& piece : pieces) out += (out.empty() ? "" : ", ") + piece;
  return out;
}

// Only as many addresses as a report field can show are kept: each takes at least three
// characters with its separator, so a list longer than that is cut by the field's limit
// and says so, whatever millions it holds.
std::string addressLine(const std::optional<std::string>& field) {
  std::vector<std::string> written;
  for (const MailAddress& address : AddressParser::parseHead(field, MessageReport::maximumFieldCharacters).first)
    written.push_back(address.displayName ? *address.displayName + " <" + address.address + ">" : address.address);
  return joined(written);
}

// The body as far as a report prints it, and then the sentence that says the rest is not.
std::string printedBody(const std::string& body, const MessageReport::Options& options) {
  const std::string shown = unicode::prefixCharacters(body, static_cast<std::size_t>(options.maximumBodyCharacters));
  if (shown.size() == body.size()) return body;
  return shown + "\n\n" + MessageReport::words(options.language).rest;
}

}  // namespace

PrintableReport::Error PrintableReport::Error::pdfUnavailable() {
  return Error(Kind::pdfUnavailable,
               LocalizedMessage("The report could not be typeset as PDF. No file was written; the archive is "
                                "unchanged. Try the text format."));
}

PrintableReport::Error PrintableReport::Error::cancelled() {
  return Error(Kind::cancelled,
               LocalizedMessage("The report was cancelled. No file was written; the archive is unchanged."));
}

std::string PrintableReport::producerName() const {
  const std::string createdBy = archive_.manifest().createdBy;
  return createdBy.empty() ? "Vellumbox" : createdBy;
}

MessageReport::Item PrintableReport::item(const MessageRow& row, const CancellationToken& cancel) {
  MessageReport::Item item;
  item.subject = row.subject;
  item.from = row.displayFrom();
  item.date = row.sentAt;
  item.sha256 = row.sha256;
  try {
    // An erased or damaged record leaves recipients and bodies empty; the row still prints.
    // The report lists attachments by name: their large blobs are not read, nor decrypted,
    // nor decompressed (zero bytes of the same length keep the message's parts in place).
    // Cancel is looked at inside each step a large message makes long: between the blobs
    // of the read, and at every charge of the meter while the parts are found and decoded.
    WorkMeter reading = MailArchive::storedMessageMeter("message " + std::to_string(row.id));
    reading.stopWhen(cancel);
    const ParsedMessage parsed(archive_.rawMessageForDisplay(row, MailArchive::displayInlineBlobLimit, cancel), reading);
    std::string to = addressLine(parsed.headers()["to"]);
    // Only the printed start of the text is decoded, one character more to tell that
    // something is left out.
    std::string body = parsed.plainTextBody(reading, static_cast<std::size_t>(maximumBodyCharacters) + 1);
    item.html = parsed.htmlBody(reading);
    item.to = std::move(to);
    item.body = std::move(body);
  } catch (const OperationCancelled&) {
    throw Error::cancelled();
  } catch (const std::exception& error) {
    log::info("report", "message " + std::to_string(row.id) + " printed without its text: " + error.what());
  }
  try {
    std::vector<std::string> mailboxes;
    for (const Catalog::Membership& membership : archive_.catalog().membership(row.id, true))
      if (membership.isCurrent()) mailboxes.push_back(membership.folder);
    item.mailbox = joined(mailboxes);
  } catch (const std::exception& error) {
    log::warning("report", "the mailboxes of message " + std::to_string(row.id) + " could not be read: " + error.what());
  }
  try {
    for (const AttachmentRow& attachment : archive_.catalog().attachments(row.id))
      item.attachments.push_back(MessageReport::attachmentLine(attachment.filename, attachment.sizeDecoded));
  } catch (const std::exception& error) {
    item.attachments.clear();
    log::warning("report",
                 "the attachments of message " + std::to_string(row.id) + " could not be read: " + error.what());
  }
  return item;
}

PrintableReport::Collected PrintableReport::printableReport(const std::optional<SearchQuery>& query,
                                                            const std::vector<std::int64_t>& messageIDs,
                                                            const std::string& title, bool includeBodies,
                                                            ReportLanguage language, std::int64_t limit,
                                                            const Progress& progress,
                                                            const CancellationToken& cancel) {
  std::vector<MessageRow> rows;
  if (!messageIDs.empty()) {
    for (std::int64_t id : messageIDs)
      if (std::optional<MessageRow> row = archive_.catalog().message(id)) rows.push_back(std::move(*row));
  } else if (query) {
    SearchQuery page = *query;
    page.limit = limit;
    page.offset = 0;
    for (SearchHit& hit : ArchiveSearch(archive_).search(page).hits) rows.push_back(std::move(hit.message));
  }

  std::vector<MessageReport::Item> items;
  std::vector<std::int64_t> ids;
  items.reserve(rows.size());
  for (const MessageRow& row : rows) {
    if (cancel.isCancelled()) throw Error::cancelled();
    items.push_back(item(row, cancel));
    ids.push_back(row.id);
    if (progress) progress(static_cast<std::int64_t>(items.size()), static_cast<std::int64_t>(rows.size()));
    if (cancel.isCancelled()) throw Error::cancelled();
  }

  const ArchiveManifest manifest = archive_.manifest();
  MessageReport::Options options(manifest.name, manifest.archiveID, title, producerName(), language, includeBodies,
                                 maximumBodyCharacters);

  try {
    MailArchiveInternals(archive_).recordComplianceFacts({}, AuditAction::messageExported, "printed",
                                                         {{"messages", std::to_string(items.size())},
                                                          {"title", title},
                                                          {"bodies", includeBodies ? "included" : "headers only"}});
  } catch (const std::exception& error) {
    // The report is produced all the same, also from an archive whose journal cannot be written.
    log::warning("report", std::string("a printed report was not journalled: ") + error.what());
  }
  return {std::move(items), std::move(options), std::move(ids)};
}

std::filesystem::path PrintableReport::writePrintableReport(const std::filesystem::path& file,
                                                            const std::optional<SearchQuery>& query,
                                                            const std::vector<std::int64_t>& messageIDs,
                                                            const std::string& title, bool includeBodies,
                                                            ReportLanguage language, HtmlPdfRenderer* renderHTML,
                                                            const Progress& progress,
                                                            const CancellationToken& cancel) {
  return write(file, printableReport(query, messageIDs, title, includeBodies, language, queryLimit, progress, cancel),
               renderHTML, progress, cancel);
}

std::filesystem::path PrintableReport::write(const std::filesystem::path& file, const Collected& report,
                                             HtmlPdfRenderer* renderHTML, const Progress& progress,
                                             const CancellationToken& cancel) {
  Bytes data;
  if (unicode::asciiLowercased(file.extension().string()) == ".txt") {
    data = MessageReport::text(report.items, report.options);
  } else if (!renderHTML) {
    data = MessageReport::pdf(report.items, report.options);
    if (data.empty()) throw Error::pdfUnavailable();
  } else {
    std::vector<Bytes> pages;
    for (const MessageReport::Item& item : report.items) {
      if (cancel.isCancelled()) throw Error::cancelled();
      MessageReport::Options options = report.options;
      options.title = item.subject;
      options.provenanceNote = false;
      options.itemHeadings = false;
      std::optional<Bytes> rendered =
          renderHTML->pdf(MessageHTMLDocument::page(item, options, item.html, printedBody(item.body, options)), cancel);
      if (cancel.isCancelled()) throw Error::cancelled();
      // What the renderer hands back must be a PDF with pages; anything else would drop
      // the message from the joined report, so the engine typesets it instead. A page not
      // drawn at all is in the tally once the renderer gives up on it.
      if (!rendered || WebPagePDF::pageCount(*rendered).value_or(0) < 1) {
        if (rendered) WebPagePDF::failures().record("the engine returned no readable PDF for message " + item.sha256);
        rendered = MessageReport::pdf({item}, options);
        if (rendered->empty()) throw Error::pdfUnavailable();
      }
      pages.push_back(std::move(*rendered));
      if (progress) progress(static_cast<std::int64_t>(pages.size()), static_cast<std::int64_t>(report.items.size()));
      if (cancel.isCancelled()) throw Error::cancelled();
    }
    data = WebPagePDF::combined(pages);
  }
  fileio::writeFileAtomically(file, data, fileio::privateFileMode);
  return file;
}

}  // namespace vb
