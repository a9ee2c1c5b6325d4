#include "VellumboxApp/Model/MessageDetail.h"

#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <mutex>
#include <numeric>

#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/Log.h"
#include "Foundation/Unicode.h"
#include "MailCore/MIMEPart.h"
#include "MailCore/TransferEncoding.h"
#include "MailFormats/Outlook/CompressedRTF.h"
#include "MailFormats/Outlook/TNEF.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingPaneText.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

template <typename Value, typename Read>
void readOrKeep(Value& value, Read read) {
  try {
    value = read();
  } catch (const std::exception& e) {
    // The rest of the message still shows; what is missing from it is logged.
    log::warning("detail", std::string("a part of the message detail could not be read: ") + e.what());
  }
}

// One inline picture to fetch: its catalog row, its Content-ID and, when its bytes lie in
// the message itself (not in a blob of its own), its part.
struct InlinePart {
  const AttachmentRow* attachment = nullptr;
  std::string cid;
  const MIMEPart* part = nullptr;
};

std::vector<InlinePart> inlineParts(const ParsedMessage& parsed, const std::vector<AttachmentRow>& attachments) {
  std::vector<InlinePart> entries;
  if (std::none_of(attachments.begin(), attachments.end(), [](const AttachmentRow& row) { return row.isInline; }))
    return entries;
  std::map<std::string, const MIMEPart*> bySection;
  parsed.root().walk([&](const MIMEPart& part) {
    if (!part.section().empty()) bySection.emplace(part.section(), &part);
  });
  for (const AttachmentRow& row : attachments) {
    if (!row.isInline) continue;
    const auto found = bySection.find(row.section);
    if (found == bySection.end()) continue;
    std::optional<std::string> cid = found->second->contentID();
    if (!cid) continue;
    entries.push_back({&row, std::move(*cid), row.blobHash ? nullptr : found->second});
  }
  return entries;
}

std::map<std::string, InlineImage> inlineImageData(MailArchive& archive, const ParsedMessage& parsed,
                                                   const Bytes& raw, const std::vector<AttachmentRow>& attachments) {
  const std::vector<InlinePart> entries = inlineParts(parsed, attachments);
  std::map<std::string, InlineImage> images;
  if (entries.empty()) return images;
  std::vector<std::optional<Bytes>> fetched(entries.size());
  std::mutex slotsLock;
  std::vector<std::size_t> positions(entries.size());
  std::iota(positions.begin(), positions.end(), std::size_t{0});
  QtConcurrent::blockingMap(positions, [&](std::size_t position) {
    const InlinePart& entry = entries[position];
    std::optional<Bytes> bytes;
    if (entry.part) {
      const TransferEncoding encoding = transferEncodingFromHeader(entry.part->headers()["content-transfer-encoding"]);
      bytes = ContentTransferDecoder::decode(entry.part->rawBody(raw), encoding);
    } else {
      try {
        bytes = archive.attachmentData(*entry.attachment);
      } catch (const std::exception&) {
        // The picture is left out of the page; its attachment is still listed with the message.
      }
    }
    const std::lock_guard<std::mutex> guard(slotsLock);
    fetched[position] = std::move(bytes);
  });
  // Combined in catalog order, so the total limit and equal Content-IDs never depend on timing.
  std::int64_t total = 0;
  for (std::size_t position = 0; position < entries.size(); ++position) {
    if (!fetched[position]) continue;
    const auto size = static_cast<std::int64_t>(fetched[position]->size());
    if (total + size > MessageDetail::inlineImagesLimit) continue;
    total += size;
    images[entries[position].cid] = InlineImage{std::move(*fetched[position]), entries[position].attachment->mimeType};
  }
  return images;
}

}  // namespace

MessageDetail::MessageDetail(MailArchive& archive, MessageRow messageRow)
    : MessageDetail(archive, archive.catalog(), std::move(messageRow)) {}

MessageDetail::MessageDetail(MailArchive& archive, const Catalog& catalog, MessageRow messageRow,
                             CancellationToken cancel)
    : row(std::move(messageRow)) {
  readOrKeep(attachments, [&] { return catalog.attachments(row.id); });
  readOrKeep(folders, [&] { return catalog.membership(row.id, true); });
  readOrKeep(onHold, [&] { return catalog.isOnHold(row.id); });
  readOrKeep(footprint, [&] { return std::optional(catalog.storedFootprint(row.id)); });

  // Only a message with a TNEF attachment is read whole: its stream must be parsed. Every
  // other one leaves its large blobs unread, undecrypted and uncompressed.
  const bool readWhole = std::any_of(attachments.begin(), attachments.end(), [](const AttachmentRow& attachment) {
    return TNEF::isTNEFPart(attachment.mimeType, attachment.filename);
  });
  try {
    raw = readWhole ? archive.rawMessage(row) : archive.rawMessageForDisplay(row, inlineBlobLimit);
  } catch (const std::exception& error) {
    loadError = localised(error);
    return;
  }
  // The message is one the archive holds: it is shown whole, whatever reading it takes.
  WorkMeter reading = MailArchive::storedMessageMeter("message " + std::to_string(row.id));
  reading.stopWhen(cancel);
  parsed.emplace(raw, reading);
  rawSize = static_cast<std::int64_t>(raw.size());
  // A list of millions of addresses is counted here, off the window's thread, and only the
  // few the pane shows are kept.
  for (const char* field : {"to", "cc", "bcc"})
    recipients.emplace(field, parsed->addressHead(field, shownRecipients));
  readingpane::HeaderLines lines = readingpane::allHeaderLines(*parsed);
  headerLines = std::move(lines.text);
  headerLinesLeftOut = lines.leftOut;

  if (readWhole) {
    for (const AttachmentRef& reference : parsed->attachments(reading)) {
      if (!TNEF::isTNEFPart(reference.mimeType, reference.filename)) continue;
      if (reference.encodedRange.upperBound > raw.size()) continue;
      const ByteView encoded = ByteView(raw).substr(reference.encodedRange.lowerBound, reference.encodedRange.size());
      // The files inside are a preview of the part: one that expands out of all proportion
      // to its size shows none.
      WorkMeter unpacking(reference.filename.value_or(defaultContainerName), encoded.size());
      std::optional<TNEF::Content> content;
      try {
        content = TNEF::parse(ContentTransferDecoder::decode(encoded, reference.transferEncoding), unpacking);
      } catch (const WorkMeter::Exhausted&) {
      }
      if (!content) continue;
      const std::string container = reference.filename.value_or(defaultContainerName);
      for (std::size_t index = 0; index < content->attachments.size(); ++index) {
        const TNEF::Attachment& file = content->attachments[index];
        embeddedFiles.push_back({container + "#" + std::to_string(index), container, file.filename, file.mimeType, file.data});
      }
      if (!tnefBody) {
        if (content->rtfBody)
          tnefBody = RTFText::strip(*content->rtfBody);
        else
          tnefBody = content->textBody;
      }
    }
  }

  html = parsed->htmlBody(reading);
  plainText = parsed->plainTextBody(reading);
  if (tnefBody && unicode::trimmed(plainText).empty()) plainText = *tnefBody;
  shownPlainText = qtext(plainText);
  if (!html || html->empty()) return;
  remoteContent = RemoteContentScanner::scan(*html);
  inlineImages = inlineImageData(archive, *parsed, raw, attachments);
}

std::string MessageDetail::subject() const {
  if (parsed) {
    if (std::optional<std::string> decoded = parsed->headers().decoded("subject"); decoded && !decoded->empty())
      return *decoded;
  }
  if (!row.subject.empty()) return row.subject;
  return translated(VB_TRANSLATE("Vellumbox", "(no subject)"));
}

}  // namespace vb
