#pragma once
// The writer of the "pdf" export: one PDF per message, in a folder per mailbox, named by
// the export's pattern, with the message's original bytes beside it as "<same name>.eml". Each message's printable page is drawn by the renderer the
// application hands in (several pages at once, as many as WebPagePDF::width()); a page
// the renderer cannot draw, and every page when there is no renderer, is typeset by the
// engine instead. On request the message's attachments are embedded into its PDF over
// their printed names. Names are claimed in the order of write() calls, whatever order
// the pages finish in; files are created exclusively, never over an earlier file.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ArchiveStore/Export/HtmlPdfRenderer.h"
#include "ArchiveStore/Export/LinkedPictures.h"
#include "ArchiveStore/Export/MessageReport.h"
#include "Compliance/ReportLanguage.h"
#include "Foundation/WorkMeter.h"
#include "MailFormats/Export/Exporters.h"

namespace vb {

class ParsedMessage;
struct AttachmentRef;

class PDFExporter final : public MessageExporter {
 public:
  // A message whose page could be neither drawn nor typeset.
  class ExportError : public std::runtime_error {
   public:
    enum class Kind { couldNotRender };
    // "Could not render “<subject>” as a PDF."
    explicit ExportError(const std::string& subject);
    Kind kind() const { return Kind::couldNotRender; }
  };

  struct Settings {
    ExportNaming naming{std::string(ExportNaming::sequenceAndHash)};
    ReportLanguage language = ReportLanguage::english;
    std::string archiveName;
    std::string archiveID;
    std::string producer;
    MessageReport::ImageHandling images = MessageReport::ImageHandling::included;
    bool attachesFiles = false;
    // What includingLinked may fetch for each message, and what stops the fetching.
    LinkedPictures::Limits linkedPictures;
    CancellationToken cancel;
    // Pages in work at once; 0 takes WebPagePDF::width().
    int width = 0;
  };

  // Creates the destination with its missing parents (throws when that fails). The
  // renderer, when given, must outlive the exporter and may be called from several
  // threads at once.
  PDFExporter(std::filesystem::path destination, Settings settings, HtmlPdfRenderer* renderHTML);
  ~PDFExporter() override;

  // A page that could not be written, and why.
  struct FailedPage {
    std::int64_t sequence = 0;  // the message's sequence number in the export
    std::string identifier;     // the message's
    std::filesystem::path file;
    std::string reason;
  };

  // Claims the file names, writes the .eml and hands the page to a worker; blocks while
  // every worker is busy. Throws when the mailbox folder or the .eml cannot be created;
  // a page that fails later is told by pageFailure().
  void write(ByteView raw, const ExportedMessage& message) override;
  // Waits for every page handed over. A page that failed fails neither the others nor
  // this: pageFailure() tells each.
  void finish() override;

  // Whether the page of the message written with this sequence number is done with,
  // written or failed.
  bool isDone(std::int64_t sequence) const;
  // That page, when it could not be written; nothing when it was written or is not done.
  std::optional<FailedPage> pageFailure(std::int64_t sequence) const;

  std::int64_t pagesSetPlainly() const override;
  std::int64_t attachmentsEmbedded() const;
  std::int64_t pdfsWithoutAttachments() const;
  std::int64_t written() const { return written_; }
  // The pictures fetched and failed for the pages; none unless images is includingLinked.
  const LinkedPictures* linkedPictures() const { return linked_.get(); }

  // The attachments a message PDF lists and embeds: inline parts without a file name left
  // out. Reading the message is charged to `meter`, as for all that follows.
  static std::vector<AttachmentRef> listedAttachments(const ParsedMessage& parsed, WorkMeter& meter);
  // The files embedded into a message's PDF, in the order of listedAttachments().
  static std::vector<EmbeddedFile> files(const ParsedMessage& parsed, WorkMeter& meter);
  // The message's HTML body made ready for paper; absent when it has none. With
  // includingLinked, the pictures it links to are fetched through `linked` first (none:
  // drawn as included), and recorded under `message`.
  static std::optional<std::string> preparedHTML(const ParsedMessage& parsed, WorkMeter& meter,
                                                 MessageReport::ImageHandling images, LinkedPictures* linked = nullptr,
                                                 const std::string& message = {});
  // A usual file-name extension of a MIME type ("pdf" for "application/pdf"); empty when unknown.
  static std::string extension(std::string_view mimeType);

 private:
  struct Page {
    std::int64_t sequence = 0;
    Bytes raw;
    ExportedMessage message;
    std::filesystem::path file;
    MessageReport::Options options;
  };
  void run(const Page& page);
  void work();

  std::filesystem::path destination_;
  Settings settings_;
  HtmlPdfRenderer* renderHTML_;
  std::unique_ptr<LinkedPictures> linked_;
  std::map<std::string, ExportNameAllocator> allocators_;
  std::int64_t written_ = 0;

  // The pages in flight; everything below is guarded by mutex_.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Page> queue_;
  std::vector<std::thread> workers_;
  std::int64_t inFlight_ = 0;
  bool stopping_ = false;
  std::set<std::int64_t> inWork_;  // sequence numbers of the pages not done with
  std::map<std::int64_t, FailedPage> failed_;
  std::int64_t fallbacks_ = 0;
  std::int64_t attached_ = 0;
  std::int64_t notAttached_ = 0;
};

}  // namespace vb
