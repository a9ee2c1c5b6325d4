/*
 * Exports each message as a raw .eml file with a PDF rendering of the same base name beside it.
 * write() claims the names and stores the raw bytes on the calling thread, then queues the page;
 * worker threads take it through run(), which parses, renders, embeds the attachments and writes
 * the PDF. One mutex guards the queue, the in-flight count, the failures and the counters, and one
 * condition variable signals their changes. The names and the running number are touched without
 * that lock, so write() is for one calling thread at a time. finish() must return before the
 * totals are final.
 */
#include "ArchiveStore/Export/PDFExporter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Export/MessageHTMLDocument.h"
#include "ArchiveStore/Export/PDFAttachments.h"
#include "ArchiveStore/Export/WebPagePDF.h"
#include "Foundation/FileIO.h"
#include "Foundation/SHA256.h"
#include "Foundation/Unicode.h"
#include "MailCore/ParsedMessage.h"
#include "MailCore/TransferEncoding.h"

namespace vb {

namespace {

// Where a mailbox's files go; throws when the folder cannot be made.
std::filesystem::path mailboxFolder(const std::filesystem::path& destination, const std::string& folderPath) {
  std::filesystem::path folder = destination / folderPath;
  fileio::createPrivateDirectories(folder);
  return folder;
}

}  // namespace

PDFExporter::ExportError::ExportError(const std::string& subject)
    : std::runtime_error("Could not render \u201C" + subject + "\u201D as a PDF.") {}

PDFExporter::PDFExporter(std::filesystem::path destination, Settings settings, HtmlPdfRenderer* renderHTML)
    : destination_(std::move(destination)), settings_(std::move(settings)), renderHTML_(renderHTML) {
  fileio::createPrivateDirectories(destination_);
  // A width below 1 has to be replaced: write() waits until fewer than width pages are in flight,
  // which with 0 would never come true.
  if (settings_.width < 1) settings_.width = WebPagePDF::width();
  if (settings_.images == MessageReport::ImageHandling::includingLinked)
    linked_ = std::make_unique<LinkedPictures>(settings_.linkedPictures, settings_.cancel);
}

// Lets the pages still queued finish before stopping, since the in-flight count includes them. The
// flag is set under the lock so that no worker can miss it between testing its condition and going
// to sleep; joining must happen outside the lock, which the workers need in order to leave.
PDFExporter::~PDFExporter() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return inFlight_ == 0; });
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void PDFExporter::write(ByteView raw, const ExportedMessage& message) {
  const std::string folderPath = ExportNaming::folderPath(message.folder);
  const std::filesystem::path folder = mailboxFolder(destination_, folderPath);
  const std::string title = message.subject.empty() ? MessageReport::words(settings_.language).noSubject : message.subject;
  // A message without a number of its own gets the next running one: after seven written messages,
  // the eighth gets 8. This is the value that isDone() and pageFailure() are asked with.
  const std::int64_t sequence = message.sequence > 0 ? message.sequence : written_ + 1;
  const std::string base = settings_.naming.name(message.date, message.subject, message.from, message.to, folderPath,
                                                 unicode::prefixGraphemes(message.identifier, 16), sequence);
  // One allocator for each folder path, kept across calls. Claiming here and not in the worker
  // makes names follow the order of the write() calls, whichever page finishes first.
  ExportNameAllocator& allocator = allocators_[folderPath];
  const std::filesystem::path file = folder / allocator.claim(base, "pdf");
  // The message itself goes beside its rendering, under the same name: the digest printed
  // on the page can be checked against these bytes.
  std::filesystem::path original = file;
  original.replace_extension("eml");
  // A name already on disk ends the call here, before the page is queued or counted, so nothing is
  // left in flight for it.
  if (!fileio::createFileExclusively(original, raw, fileio::privateFileMode))
    throw std::filesystem::filesystem_error("a file of that name exists already", original,
                                            std::make_error_code(std::errc::file_exists));

  MessageReport::Options options(settings_.archiveName, settings_.archiveID, title, settings_.producer,
                                 settings_.language, true, 20000);
  options.images = settings_.images;
  options.provenanceNote = false;
  options.itemHeadings = false;
  options.attachesFiles = settings_.attachesFiles;
  {
    std::unique_lock lock(mutex_);
    // Holds the caller back so that at most width messages are kept in memory, queued and
    // rendering together. With a width of 4 the fifth call sleeps until a worker finishes a page.
    changed_.wait(lock, [this] { return inFlight_ < settings_.width; });
    ++inFlight_;
    inWork_.insert(sequence);
    // The page gets its own copy of the bytes, because a worker reads them after this call has
    // returned and the caller's buffer may be gone.
    queue_.push_back(Page{sequence, Bytes(raw), message, file, std::move(options)});
    // Threads start on demand, one for each queued page until width is reached, so a small export
    // never starts the full number.
    if (static_cast<std::int64_t>(workers_.size()) < settings_.width) workers_.emplace_back([this] { work(); });
  }
  // Workers, a blocked write() and finish() all sleep on this one variable; waking a single
  // sleeper could pick one whose condition is still false.
  changed_.notify_all();
  ++written_;
}

void PDFExporter::work() {
  while (true) {
    std::optional<Page> page;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // The wait ends with an empty queue only when stopping, so remaining pages are taken before
      // a worker leaves.
      if (queue_.empty()) return;
      page = std::move(queue_.front());
      queue_.pop_front();
    }
    // An exception must not leave the thread function, which would end the process. Catching it
    // also makes sure the in-flight count drops, without which finish() would wait forever.
    std::optional<std::string> failure;
    try {
      run(*page);
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "an unknown error";
    }
    {
      // The failure is stored under the same lock that marks the page as done, so a caller who
      // sees isDone() turn true already finds the reason in pageFailure().
      std::lock_guard lock(mutex_);
      if (failure)
        failed_.emplace(page->sequence, FailedPage{page->sequence, page->message.identifier, page->file, *failure});
      inWork_.erase(page->sequence);
      --inFlight_;
    }
    changed_.notify_all();
  }
}

// Runs on a worker without the lock, taking it only for the counters. Anything thrown here becomes
// the page's entry in the failures.
void PDFExporter::run(const Page& page) {
  // Pages are messages the archive holds: each is read whole.
  WorkMeter reading = MailArchive::storedMessageMeter(page.message.identifier);
  const ParsedMessage parsed{page.raw, reading};
  MessageReport::Item item;
  item.subject = page.message.subject;
  // As the reading pane shows the sender: with the display name, not the address alone.
  for (const MailAddress& sender : parsed.from()) item.from += (item.from.empty() ? "" : ", ") + sender.formatted();
  if (item.from.empty()) item.from = page.message.from;
  item.to = page.message.to;
  item.date = page.message.date;
  item.mailbox = page.message.folder.empty() ? "INBOX" : page.message.folder;
  for (const AttachmentRef& attachment : listedAttachments(parsed, reading))
    item.attachments.push_back(
        MessageReport::attachmentLine(attachment.filename, static_cast<std::int64_t>(attachment.decodedSize)));
  item.sha256 = sha256Hex(page.raw);
  if (item.sha256.empty()) item.sha256 = page.message.identifier;
  item.body = parsed.plainTextBody(reading);
  // linked_ is shared by all workers and is null unless linked pictures were asked for. Without an
  // HTML body the result is absent and the plain text in item.body remains.
  item.html = preparedHTML(parsed, reading, settings_.images, linked_.get(), item.sha256);

  RenderedPDF pdf;
  // Having no renderer is a chosen mode and is not counted as a fallback. Only a renderer that
  // returns nothing, or data without at least one readable page, raises that count.
  if (!renderHTML_) {
    pdf.data = MessageReport::pdf({item}, page.options);
  } else {
    std::optional<RenderedPDF> rendered =
        renderHTML_->rendered(MessageHTMLDocument::page(item, page.options, item.html, item.body));
    // Bytes that are no PDF would leave the message without a readable file.
    if (!rendered || WebPagePDF::pageCount(rendered->data).value_or(0) < 1) {
      {
        std::lock_guard lock(mutex_);
        ++fallbacks_;
      }
      pdf.data = MessageReport::pdf({item}, page.options);
    } else {
      pdf = std::move(*rendered);
    }
  }
  if (pdf.data.empty()) throw ExportError(page.message.subject);

  if (settings_.attachesFiles) {
    // The click areas are keyed by file position. files() and the printed attachment lines both
    // walk listedAttachments(), so position 2 means the same attachment in each; filtering only
    // one of them would link names to the wrong files.
    const std::vector<EmbeddedFile> embedded = files(parsed, reading);
    if (!embedded.empty()) {
      PDFAttachments::Outcome outcome = PDFAttachments::attachingWherePossible(embedded, pdf.anchors, pdf.data);
      std::lock_guard lock(mutex_);
      // A refused embedding is no page failure: the PDF is written as rendered and only counted.
      if (outcome.failure) {
        ++notAttached_;
      } else {
        attached_ += static_cast<std::int64_t>(embedded.size());
        pdf.data = std::move(outcome.pdf);
      }
    }
  }
  if (!fileio::createFileExclusively(page.file, pdf.data, fileio::privateFileMode))
    throw std::filesystem::filesystem_error("a file of that name exists already", page.file,
                                            std::make_error_code(std::errc::file_exists));
}

// Waits for queued and running pages alike. The workers stay alive, so more messages may be
// written afterwards, and page failures are not thrown here but have to be asked for.
void PDFExporter::finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return inFlight_ == 0; });
}

// Also true for a number that was never written, as only pages in work are tracked.
bool PDFExporter::isDone(std::int64_t sequence) const {
  std::lock_guard lock(mutex_);
  return !inWork_.contains(sequence);
}

std::optional<PDFExporter::FailedPage> PDFExporter::pageFailure(std::int64_t sequence) const {
  std::lock_guard lock(mutex_);
  const auto failed = failed_.find(sequence);
  return failed == failed_.end() ? std::nullopt : std::optional<FailedPage>(failed->second);
}

std::int64_t PDFExporter::pagesSetPlainly() const {
  std::lock_guard lock(mutex_);
  return fallbacks_;
}

// Counts files, not PDFs: a message with three attachments adds 3.
std::int64_t PDFExporter::attachmentsEmbedded() const {
  std::lock_guard lock(mutex_);
  return attached_;
}

std::int64_t PDFExporter::pdfsWithoutAttachments() const {
  std::lock_guard lock(mutex_);
  return notAttached_;
}

std::vector<AttachmentRef> PDFExporter::listedAttachments(const ParsedMessage& parsed, WorkMeter& meter) {
  std::vector<AttachmentRef> listed;
  for (AttachmentRef& attachment : parsed.attachments(meter))
    if (!(attachment.isInline && !attachment.filename)) listed.push_back(std::move(attachment));
  return listed;
}

std::vector<EmbeddedFile> PDFExporter::files(const ParsedMessage& parsed, WorkMeter& meter) {
  std::vector<EmbeddedFile> files;
  const Bytes& raw = parsed.raw();
  for (const AttachmentRef& attachment : listedAttachments(parsed, meter)) {
    const ByteRange range = attachment.encodedRange;
    // A range reaching past the message yields an empty file instead of being skipped, which keeps
    // the later positions in step with the printed list.
    const ByteView encoded = range.upperBound <= raw.size() ? ByteView(raw).substr(range.lowerBound, range.size())
                                                             : ByteView();
    std::string name;
    if (attachment.filename && !attachment.filename->empty()) {
      name = *attachment.filename;
    } else {
      // The number is the position among all files, named ones included: a nameless PDF in third
      // place becomes "attachment-3.pdf".
      name = "attachment-" + std::to_string(files.size() + 1);
      if (const std::string known = extension(attachment.mimeType); !known.empty()) name += "." + known;
    }
    Bytes data;
    if (attachment.transferEncoding == TransferEncoding::base64)
      data = ContentTransferDecoder::decodeBase64(encoded);
    else if (attachment.transferEncoding == TransferEncoding::quotedPrintable)
      data = ContentTransferDecoder::decodeQuotedPrintable(encoded);
    else
      data = Bytes(encoded);
    files.push_back({std::move(name), attachment.mimeType, std::move(data)});
  }
  return files;
}

std::optional<std::string> PDFExporter::preparedHTML(const ParsedMessage& parsed, WorkMeter& meter,
                                                     MessageReport::ImageHandling images,
                                                     LinkedPictures* linked, const std::string& message) {
  std::optional<std::string> html = parsed.htmlBody(meter);
  if (!html || html->empty()) return std::nullopt;
  if (images == MessageReport::ImageHandling::omitted)
    return MessageReport::withoutImages(MessageReport::withoutRemoteReferences(*html));
  // The page loads nothing itself: fetched pictures arrive as data, whatever failed goes.
  if (images == MessageReport::ImageHandling::includingLinked && linked) html = linked->embedding(*html, message);
  // Linked pictures have to be embedded before this point, because removing the remote references
  // takes away the addresses they are fetched from.
  return MessageReport::embeddingInlineImages(MessageReport::withoutRemoteReferences(*html), parsed, parsed.raw(),
                                              MessageReport::inlineImageBudget);
}

// Compares the whole type after lowercasing, so "IMAGE/PNG" gives "png", while a type followed by
// parameters matches nothing. An empty result makes files() leave out the dot as well.
std::string PDFExporter::extension(std::string_view mimeType) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> known{{
      {"application/pdf", "pdf"},      {"application/zip", "zip"},     {"application/json", "json"},
      {"application/xml", "xml"},      {"application/msword", "doc"},  {"application/vnd.ms-excel", "xls"},
      {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "docx"},
      {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx"},
      {"application/vnd.openxmlformats-officedocument.presentationml.presentation", "pptx"},
      {"image/png", "png"},            {"image/jpeg", "jpeg"},         {"image/gif", "gif"},
      {"image/tiff", "tiff"},          {"image/svg+xml", "svg"},       {"text/plain", "txt"},
      {"text/html", "html"},           {"text/csv", "csv"},            {"text/calendar", "ics"},
      {"message/rfc822", "eml"},       {"application/gzip", "gz"},
  }};
  const std::string lowered = unicode::asciiLowercased(mimeType);
  for (const auto& [type, extension] : known)
    if (type == lowered) return std::string(extension);
  return {};
}

}  // namespace vb
