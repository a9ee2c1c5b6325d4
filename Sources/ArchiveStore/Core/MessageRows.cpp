#include "ArchiveStore/Core/MessageRows.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "ArchiveStore/Core/AttachmentTextSource.h"
#include "Foundation/HeapCost.h"
#include "Foundation/Log.h"
#include "Foundation/Unicode.h"
#include "MailCore/ByteScanner.h"
#include "MailCore/RFC2047.h"
#include "MailCore/TransferEncoding.h"
#include "MailFormats/Outlook/TNEF.h"

namespace vb {

namespace {

constexpr std::size_t indexBodyLimit = 1048576;
constexpr std::int64_t attachmentTextBudget = 4194304;

std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i) out += separator;
    out += pieces[i];
  }
  return out;
}

// What the catalog keeps of a message's correspondents, read address by address and never
// held as a list: the first sender, the To and Cc fields written out, and every
// correspondent's lower-cased address and display name for the participants. Every
// address of every field is searchable; the text each brings is charged to the message's
// meter before it is kept, and one whose text the meter cannot take is counted instead.
// What the addresses keep has a budget of its own under the message's, so that a list of
// millions leaves the message's other readers their share: it costs its count, never the
// message.
class Correspondents {
 public:
  Correspondents(const ParsedMessage& parsed, WorkMeter& meter)
      : meter_(meter.input(), parsed.raw().size(), keptBudget, meter) {
    parsed.forEachAddress("from", meter, [&](MailAddress&& a) {
      // Only the first sender is a correspondent, as the list shows it.
      if (from_) return grant();
      if (take(nullptr, a)) from_.emplace(std::move(a));
    });
    parsed.forEachAddress("reply-to", meter, [&](MailAddress&& a) { take(nullptr, a); });
    parsed.forEachAddress("to", meter, [&](MailAddress&& a) { take(&to_, a); });
    parsed.forEachAddress("cc", meter, [&](MailAddress&& a) { take(&cc_, a); });
    parsed.forEachAddress("bcc", meter, [&](MailAddress&& a) { take(nullptr, a); });
    if (unlisted_ > 0)
      log::warning("import", meter.input() + ": " + std::to_string(unlisted_) +
                                 " addresses are left out of the catalog: the message's budget does not hold their "
                                 "text");
  }

  const std::optional<MailAddress>& from() const { return from_; }
  const std::string& to() const { return to_; }
  const std::string& cc() const { return cc_; }
  std::size_t unlisted() const { return unlisted_; }

  // Every correspondent's lower-cased address and display name, each once, sorted.
  std::string participants() const {
    std::vector<std::string_view> texts;
    texts.reserve(spans_.size());
    for (const auto& [offset, length] : spans_) texts.emplace_back(std::string_view(pool_).substr(offset, length));
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (i) out += ' ';
      out += texts[i];
    }
    return out;
  }

 private:
  // The first addresses of a message bring an allowance to its budget, for what an
  // address costs beyond its bytes: ordinary lists never meet the budget.
  void grant() {
    if (seen_++ < AddressParser::maxListedPerMessage) meter_.allow(AddressParser::addressAllowance);
  }

  // What appending `length` bytes to `text` takes on the heap: the block it grows into.
  static std::uint64_t growth(const std::string& text, std::size_t length) {
    const std::size_t needed = text.size() + length;
    return needed <= text.capacity() ? 0 : heapcost::block(std::max(needed, 2 * text.capacity()) + 1);
  }
  static void append(std::string& text, std::string_view piece) {
    const std::size_t needed = text.size() + piece.size();
    if (needed > text.capacity()) text.reserve(std::max(needed, 2 * text.capacity()));
    text += piece;
  }

  // Keeps the address's text in `field` (To or Cc, when given) and its participants;
  // false when the meter cannot take them, and the address is counted instead.
  bool take(std::string* field, const MailAddress& a) {
    grant();
    // Written as a mail header writes them, so that the list reads back as the addresses
    // it holds, a name with a comma included.
    const std::string shown = field ? a.quotedFormatted() : std::string();
    const std::string separator = field && !field->empty() ? ", " : "";
    std::uint64_t cost = field ? growth(*field, separator.size() + shown.size()) : 0;
    const std::string address = a.address.empty() ? std::string() : participant(a.address);
    const std::string name = a.displayName && !a.displayName->empty() ? participant(*a.displayName) : std::string();
    cost += growth(pool_, address.size() + name.size()) + 2 * heapcost::growth(spans_);
    if (!meter_.fits(cost)) {
      ++unlisted_;
      return false;
    }
    meter_.charge(cost);
    if (field) {
      append(*field, separator);
      append(*field, shown);
    }
    keep(address);
    keep(name);
    return true;
  }

  static std::string participant(const std::string& text) { return unicode::nfc(unicode::lowercased(text)); }

  void keep(const std::string& text) {
    if (text.empty()) return;
    if (spans_.size() == spans_.capacity()) spans_.reserve(std::max<std::size_t>(1, 2 * spans_.capacity()));
    spans_.emplace_back(pool_.size(), text.size());
    append(pool_, text);
  }

  // The texts kept take at most about twice the addresses' bytes, and a place of 16 bytes
  // for each participant, which even the shortest address ("a@b,") brings only one of.
  static constexpr WorkMeter::Budget keptBudget{.factor = 6, .allowance = std::uint64_t{1} << 20};

  WorkMeter meter_;
  std::optional<MailAddress> from_;
  std::string to_, cc_;
  // The participants' texts one after another, and where each lies.
  std::string pool_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
  std::size_t seen_ = 0;
  std::size_t unlisted_ = 0;
};

// The list's preview of a message: its first 400 characters, whitespace collapsed, taken
// from the start of its text only. Cut by characters over the whole text, a body of tens
// of megabytes was walked character by character for those 400; decoded whole first, it
// was copied twice over.
std::string snippetOf(const ParsedMessage& parsed, WorkMeter& meter) {
  constexpr std::size_t readBytes = std::size_t{256} << 10;
  // A text of so many characters has at least as many bytes.
  const std::string start = parsed.plainTextBody(meter, readBytes);
  return collapsedForPreview(unicode::prefixAtSequenceBoundary(start, readBytes), 400);
}

Bytes decodedBody(ByteView encoded, TransferEncoding encoding) {
  if (encoding == TransferEncoding::base64) return ContentTransferDecoder::decodeBase64(encoded);
  if (encoding == TransferEncoding::quotedPrintable) return ContentTransferDecoder::decodeQuotedPrintable(encoded);
  return Bytes(encoded);
}

// The conversation key: the thread's root, the message replied to, the message itself, its
// subject, or "unthreaded".
std::string threadKey(const ParsedMessage& parsed) {
  auto references = parsed.references();
  if (!references.empty() && !references.front().empty()) return references.front();
  if (auto v = parsed.inReplyTo(); v && !v->empty()) return *v;
  if (auto v = parsed.messageID(); v && !v->empty()) return *v;
  std::string subject = unicode::lowercased(parsed.normalizedSubject());
  if (!subject.empty()) return "subj:" + subject;
  return "unthreaded";
}

// The attachments' texts for the index, within a budget per message; what cannot be read
// is counted.
ExtractedAttachmentText textOfAttachments(const ParsedMessage& parsed, const std::vector<AttachmentRef>& attachments) {
  ExtractedAttachmentText result;
  std::int64_t budget = attachmentTextBudget;
  const Bytes& raw = parsed.raw();
  WorkMeter work = attachment_text::messageMeter(raw.size());
  for (const AttachmentRef& a : attachments) {
    if (a.encodedRange.upperBound > raw.size() || a.encodedRange.lowerBound > a.encodedRange.upperBound) continue;
    ByteView encoded = ByteView(raw).substr(a.encodedRange.lowerBound, a.encodedRange.size());
    Bytes decoded = decodedBody(encoded, a.transferEncoding);
    auto extracted = attachment_text::extractAttachmentText(decoded, a.filename, a.mimeType, work);
    switch (extracted.outcome) {
      case attachment_text::Outcome::extracted: {
        std::string piece = unicode::prefixCharacters(extracted.text, static_cast<std::size_t>(budget));
        budget -= static_cast<std::int64_t>(piece.size());
        result.text += "\n";
        result.text += piece;
        break;
      }
      case attachment_text::Outcome::noText:
        ++result.withoutText;
        break;
      default:
        ++result.unreadable;
        break;
    }
    if (budget <= 0) break;
  }
  result.text = trimmedWhitespace(result.text);
  return result;
}

}  // namespace

WorkMeter MessageRows::meter(std::string name, std::uint64_t size) { return WorkMeter(std::move(name), size); }

std::string MessageRows::readAttachmentNames(const ParsedMessage& parsed, const std::vector<AttachmentRef>& attachments,
                                             WorkMeter& meter) {
  std::vector<std::string> names;
  for (const AttachmentRef& a : attachments)
    if (a.filename) names.push_back(*a.filename);
  // The files packed inside an Outlook TNEF part ("winmail.dat") are found by name too,
  // after the message's own attachments.
  const Bytes& raw = parsed.raw();
  for (const AttachmentRef& a : attachments) {
    if (!TNEF::isTNEFPart(a.mimeType, a.filename) || a.encodedRange.upperBound > raw.size() ||
        a.encodedRange.lowerBound > a.encodedRange.upperBound)
      continue;
    const ByteView encoded = ByteView(raw).substr(a.encodedRange.lowerBound, a.encodedRange.size());
    meter.charge(2 * a.encodedRange.size());
    if (auto content = TNEF::parse(decodedBody(encoded, a.transferEncoding), meter))
      for (const TNEF::Attachment& inner : content->attachments) names.push_back(inner.filename);
  }
  return joined(names, " ");
}

MessageRows MessageRows::read(const ParsedMessage& parsed, std::optional<Date> internalDate,
                              bool indexAttachmentText, WorkMeter& meter) {
  MessageRows rows;
  rows.attachments = parsed.attachments(meter);
  rows.internalDate = internalDate;
  rows.size = static_cast<std::int64_t>(parsed.raw().size());

  EnvelopeFields& e = rows.envelope;
  e.messageID = parsed.messageID();
  e.threadKey = threadKey(parsed);
  e.subject = parsed.headers().decoded("subject").value_or("");
  e.subjectNormalized = unicode::lowercased(parsed.normalizedSubject());
  const Correspondents people(parsed, meter);
  if (const auto& first = people.from()) {
    e.fromName = first->displayName;
    e.fromAddress = unicode::lowercased(first->address);
    e.fromDomain = first->domain();
  }
  e.toAddresses = people.to();
  e.ccAddresses = people.cc();
  e.participants = people.participants();
  rows.unlistedAddresses = people.unlisted();
  rows.unlistedParts = parsed.unlistedParts();
  e.headerDate = parsed.date();
  e.sentAt = e.headerDate ? e.headerDate : internalDate;
  e.inReplyTo = parsed.inReplyTo();
  auto references = parsed.references();
  if (!references.empty()) e.references = references.front();
  e.snippet = snippetOf(parsed, meter);

  rows.indexBody = parsed.allTextForIndexing(meter, indexBodyLimit);
  rows.attachmentNames = readAttachmentNames(parsed, rows.attachments, meter);
  if (indexAttachmentText) rows.attachmentText = textOfAttachments(parsed, rows.attachments);

  // The fields decoded, and the rows made of them: twice what the fields take. Lines that
  // are no field (the bytes of a file that is not mail) make no rows to search by.
  std::vector<std::pair<std::string, std::string>> headers;
  meter.charge(2 * heapcost::block(parsed.headers().size() * sizeof(std::pair<std::string, std::string>)));
  headers.reserve(parsed.headers().size());
  for (const HeaderField& field : parsed.headers().fields()) {
    if (field.name == invalidHeaderName) continue;
    headers.emplace_back(field.name, RFC2047::decode(field.rawValue));
    meter.charge(2 * (heapcost::of(headers.back().first) + heapcost::of(headers.back().second)));
  }
  rows.headerRows = Catalog::headerRows(headers);
  // A field without a row (past the rows a message is given, or past those of one name)
  // cannot be searched for: it is counted, with the fields the tree did not keep at all,
  // so that the import names every field it leaves out.
  rows.unlistedHeaderFields =
      headers.size() - rows.headerRows.rows().size() + parsed.headers().fieldsNotKept();
  std::string attachmentIndex = rows.attachmentNames;
  if (!rows.attachmentText.text.empty()) attachmentIndex += "\n" + rows.attachmentText.text;
  rows.indexedText = Catalog::indexedText(e.subject, e.participants, rows.indexBody, attachmentIndex);
  return rows;
}

namespace {

using Range = std::pair<std::size_t, std::size_t>;

Range rangeOf(const ByteRange& range) { return {range.lowerBound, range.upperBound}; }

// Whether an attachment is listed at every cut blob.
bool listsEveryBlob(const MessageRows& rows, const std::vector<CutBlob>& cut) {
  std::set<Range> listed;
  for (const AttachmentRef& a : rows.attachments) listed.insert(rangeOf(a.encodedRange));
  return std::all_of(cut.begin(), cut.end(), [&](const CutBlob& blob) { return listed.count(rangeOf(blob.range)); });
}

}  // namespace

MessageRows MessageRows::readStored(std::shared_ptr<const Bytes> raw, const std::string& name,
                                    std::optional<Date> internalDate, bool indexAttachmentText,
                                    const std::vector<CutBlob>& cut) {
  try {
    WorkMeter reading = meter(name, raw->size());
    const ParsedMessage parsed(raw, reading);
    MessageRows rows = read(parsed, internalDate, indexAttachmentText, reading);
    if (listsEveryBlob(rows, cut)) return rows;
    log::warning("archive", name + " lists fewer attachments than its record cut out; it is read without a limit");
  } catch (const WorkMeter::Exhausted& e) {
    log::warning("archive", name + " is read without a limit: " + e.what());
  }
  WorkMeter unbounded = MailArchive::storedMessageMeter(name);
  const ParsedMessage parsed(std::move(raw), unbounded);
  return read(parsed, internalDate, indexAttachmentText, unbounded);
}

std::vector<MailArchive::StoredAttachment> MessageRows::attachmentRows(const std::vector<CutBlob>& cut) const {
  const auto row = [](const AttachmentRef& a, std::optional<std::int64_t> blobID) {
    return MailArchive::StoredAttachment{blobID,
                                         a.filename,
                                         a.mimeType,
                                         a.section,
                                         static_cast<std::int64_t>(a.encodedSize),
                                         static_cast<std::int64_t>(a.decodedSize),
                                         a.contentHash,
                                         a.isInline,
                                         std::string(rawValue(a.transferEncoding))};
  };
  std::map<Range, const AttachmentRef*> listedAt;
  for (const AttachmentRef& a : attachments) listedAt.emplace(rangeOf(a.encodedRange), &a);
  std::vector<MailArchive::StoredAttachment> rows;
  rows.reserve(attachments.size() + cut.size());
  std::set<const AttachmentRef*> cutOut;
  for (const CutBlob& blob : cut) {
    if (auto it = listedAt.find(rangeOf(blob.range)); it != listedAt.end()) {
      rows.push_back(row(*it->second, blob.blobID));
      cutOut.insert(it->second);
      continue;
    }
    // Only where the parts are no longer read as they were when the blob was cut out: the
    // row says no more of it than the record does.
    const auto length = static_cast<std::int64_t>(blob.range.size());
    rows.push_back({blob.blobID, std::nullopt, "application/octet-stream", "", length, length, blob.hash, false,
                    std::string(rawValue(TransferEncoding::unknown))});
  }
  for (const AttachmentRef& a : attachments)
    if (!cutOut.count(&a)) rows.push_back(row(a, std::nullopt));
  return rows;
}

Catalog::MessageInsert MessageRows::insert(const std::string& hash, const MailArchive::StoredRecord& record,
                                           const Arrival& arrival, const RetentionClass& retentionClass,
                                           const RetentionPolicy& policy) const {
  const EnvelopeFields& e = envelope;
  return Catalog::MessageInsert{
      .sha256 = hash,
      .messageID = e.messageID,
      .threadKey = e.threadKey,
      .subject = e.subject,
      .subjectNormalized = e.subjectNormalized,
      .fromName = e.fromName,
      .fromAddress = e.fromAddress,
      .fromDomain = e.fromDomain,
      .toAddresses = e.toAddresses,
      .ccAddresses = e.ccAddresses,
      .participants = e.participants,
      .sentAt = e.sentAt,
      .internalAt = internalDate ? internalDate : e.sentAt,
      .size = size,
      .storedSize = record.storedSize,
      .attachmentCount = static_cast<std::int64_t>(record.attachments.size()),
      .location = record.location,
      .origin = arrival.origin,
      .originSource = arrival.originSource,
      .recordFlags = record.flags.rawValue,
      .dictionaryID = record.dictionaryID,
      .retentionClass = retentionClass.identifier,
      .expiresAt = policy.expiryDate(e.sentAt.value_or(arrival.archivedAt), arrival.archivedAt, retentionClass),
      .inReplyTo = e.inReplyTo,
      .references = e.references,
      .snippet = e.snippet,
      .unlistedParts = static_cast<std::int64_t>(unlistedParts),
      .unlistedAddresses = static_cast<std::int64_t>(unlistedAddresses),
  };
}

void MessageRows::write(Catalog& catalog, std::int64_t id, const Catalog::MessageInsert& insert,
                        const std::vector<MailArchive::StoredAttachment>& rows, Date archivedAt,
                        Written& written) const {
  catalog.insertMessage(id, insert, archivedAt);
  writeParts(catalog, id, rows, written);
}

void MessageRows::writeOver(Catalog& catalog, std::int64_t id, const Catalog::MessageInsert& insert,
                            const std::vector<MailArchive::StoredAttachment>& rows, Written& written) const {
  catalog.completeMessage(id, insert);
  writeParts(catalog, id, rows, written);
}

void MessageRows::writeParts(Catalog& catalog, std::int64_t id, const std::vector<MailArchive::StoredAttachment>& rows,
                             Written& written) const {
  catalog.insertHeaderRows(headerRows, id);
  for (const MailArchive::StoredAttachment& a : rows) {
    catalog.insertAttachment(id, a.blobID, a.filename, a.mimeType, a.section, a.encodedSize, a.decodedSize,
                             a.contentHash, a.isInline, a.transferEncoding);
    if (a.blobID) {
      catalog.retainBlob(*a.blobID);
      written.retainedBlobs.push_back(*a.blobID);
    }
  }
  catalog.indexText(id, indexedText);
  written.indexed = true;
}

}  // namespace vb
