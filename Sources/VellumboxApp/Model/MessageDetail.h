#pragma once
// The reading pane's model of one message: what the catalog knows about it, its stored
// bytes and parsed form, the text for plain-text mode, the HTML body as the message carries
// it, the remote content that HTML refers to, its inline pictures by Content-ID and the files
// unpacked from TNEF (winmail.dat) attachments. Built off the main thread; building never
// throws: every failure leaves an empty value, and a failure to read the message itself is
// kept in loadError. Making the HTML safe to show is the HTML view's work, not this one's.
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Catalog/CatalogRows.h"
#include "Foundation/CancellationToken.h"
#include "MailCore/Address.h"
#include "MailCore/ParsedMessage.h"
#include "MailCore/RemoteContent.h"

namespace vb {

class MailArchive;

// One inline picture of the shown message: its bytes after transfer decoding and the MIME
// type of its catalog row.
struct InlineImage {
  Bytes data;
  std::string mimeType;
  friend bool operator==(const InlineImage&, const InlineImage&) = default;
};

struct MessageDetail {
  // A file unpacked from a TNEF attachment; its id is the container name, "#" and its
  // position inside the container ("winmail.dat#0").
  struct EmbeddedFile {
    std::string id;
    std::string containerName;
    std::string filename;
    std::string mimeType;
    Bytes data;
  };

  // Attachment blobs up to this length are put back into the shown message; longer ones
  // stay out (zero bytes of the same length keep the MIME ranges valid).
  static constexpr std::int64_t inlineBlobLimit = 262144;
  // All inline pictures kept for one message together.
  static constexpr std::int64_t inlineImagesLimit = 25165824;
  static constexpr const char* defaultContainerName = "winmail.dat";
  // How many addresses of each recipient list the pane shows as chips.
  static constexpr std::size_t shownRecipients = 4;

  // The catalog facts are read through `catalog`: a window passes its own read connection.
  // Reading a large body stops with OperationCancelled once `cancel` is cancelled, so that a
  // window closing (or the program quitting) does not wait for a message nobody will see.
  MessageDetail(MailArchive& archive, const Catalog& catalog, MessageRow row, CancellationToken cancel = {});
  MessageDetail(MailArchive& archive, MessageRow row);

  // The decoded Subject header, else the catalog's subject, else "(no subject)".
  std::string subject() const;

  MessageRow row;
  std::optional<ParsedMessage> parsed;
  // The first shownRecipients addresses of "to", "cc" and "bcc" and how many each holds.
  std::map<std::string, AddressParser::Head, std::less<>> recipients;
  // What "All Headers" shows of the header and how many lines it leaves out
  // (readingpane::allHeaderLines); empty without a parsed message.
  std::string headerLines;
  std::int64_t headerLinesLeftOut = 0;
  std::vector<AttachmentRow> attachments;
  std::vector<Catalog::Membership> folders;  // current first, then by account and mailbox
  bool onHold = false;
  std::optional<std::string> loadError;
  std::int64_t rawSize = 0;
  Bytes raw;
  std::optional<Catalog::StoredFootprint> footprint;
  std::vector<EmbeddedFile> embeddedFiles;
  std::optional<std::string> tnefBody;
  std::string plainText;
  // plainText as the pane shows it, converted here, off the window's thread: a body of tens
  // of megabytes takes that thread too long to convert.
  QString shownPlainText;
  std::optional<std::string> html;
  RemoteContentSummary remoteContent;
  std::map<std::string, InlineImage> inlineImages;  // by Content-ID, without angle brackets
};

}  // namespace vb
