#pragma once
// The parsed form of one RFC 5322 message: the raw bytes, the top-level header fields
// and the MIME tree, with everything ingest, search and reading ask of a message.
// Accessors compute afresh on every call (nothing is cached): read each one once.
//
// Parsing and the accessors that decode bodies work under a WorkMeter: handed in by the
// caller, who sizes it from the input it reads, or else one of the default budget sized
// from the message, made afresh for the construction and for each such call. They throw
// WorkMeter::Exhausted, naming the meter's input, when the message takes more.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MailCore/Address.h"
#include "MailCore/ByteScanner.h"
#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "Foundation/WorkMeter.h"
#include "MailCore/Header.h"
#include "MailCore/MIMEPart.h"
#include "MailCore/TransferEncoding.h"

namespace vb {

// One attachment of a parsed message.
struct AttachmentRef {
  std::optional<std::string> filename;
  std::string mimeType;  // the content type's lower-case value, e.g. "image/png"
  std::string section;
  ByteRange encodedRange;  // where the transfer-encoded body lies in the raw message
  std::size_t encodedSize = 0;
  std::size_t decodedSize = 0;
  TransferEncoding transferEncoding = TransferEncoding::sevenBit;
  std::optional<std::string> contentID;
  bool isInline = false;    // disposition "inline", or any part with a Content-ID
  std::string contentHash;  // SHA-256 of the decoded bytes, lower-case hex
  std::string encodedHash;  // SHA-256 of the transfer-encoded body bytes, lower-case hex

  // What the reference and its texts take on the heap.
  std::uint64_t heldBytes() const;

  friend bool operator==(const AttachmentRef&, const AttachmentRef&) = default;
};

class ParsedMessage {
 public:
  // Parses the bytes; fails only when the meter runs out. The value keeps its own copy of
  // the bytes.
  ParsedMessage(Bytes raw, WorkMeter& meter);
  explicit ParsedMessage(Bytes raw);
  // Parses bytes the caller keeps sharing: a large message is not copied to be read.
  ParsedMessage(std::shared_ptr<const Bytes> raw, WorkMeter& meter);

  const Bytes& raw() const { return *raw_; }
  const HeaderSet& headers() const { return root_->headers(); }
  const MIMEPart& root() const { return *root_; }
  const std::shared_ptr<MIMEPart>& rootPart() const { return root_; }
  // The parts below the top level that were counted but not kept (MIMEParser::Tree): those
  // past the first ones a tree lists, those nested deeper than it lists, and those past
  // what its budget holds. Their attachments and texts are not read. 0 for a whole tree.
  std::size_t unlistedParts() const { return unlistedParts_; }
  // The top-level header fields counted but not kept, past the first ones a tree lists.
  std::size_t unlistedHeaderFields() const { return unlistedHeaderFields_; }

  // The first Subject decoded and trimmed; empty when there is none. Decoded values may
  // hold CR or LF: they are for display and indexing, never to be written into a header.
  std::string subject() const;
  std::vector<MailAddress> from() const;
  std::vector<MailAddress> sender() const;
  std::vector<MailAddress> replyTo() const;
  std::vector<MailAddress> to() const;
  std::vector<MailAddress> cc() const;
  std::vector<MailAddress> bcc() const;
  // The addresses of one field ("to", "cc", …) with the parsing charged to the meter: at
  // most `maxListed` kept, the rest counted (AddressParser::parseListed). A value the
  // header keeps cut is read whole where it stands in the message.
  AddressParser::Listed listedAddresses(std::string_view field, WorkMeter& meter, std::size_t maxListed) const;
  // Every address of one field handed to `each` as it is read (AddressParser::forEachIn), a
  // value the header keeps cut read whole as above.
  void forEachAddress(std::string_view field, WorkMeter& meter, const std::function<void(MailAddress&&)>& each) const;
  // The first `limit` addresses of one field and how many it holds (AddressParser::parseHead),
  // a value the header keeps cut read whole as above: what a screen shows of a list.
  AddressParser::Head addressHead(std::string_view field, std::size_t limit) const;
  std::optional<Date> date() const;
  std::optional<std::string> messageID() const;
  std::optional<std::string> inReplyTo() const;
  std::vector<std::string> references() const;
  // The subject without reply and forward prefixes (in several languages) and without a
  // list tag in front of a reply prefix; used to group a message with its replies.
  std::string normalizedSubject() const;

  std::vector<AttachmentRef> attachments(WorkMeter& meter) const;
  std::vector<AttachmentRef> attachments() const;
  bool hasAttachments() const;

  std::size_t size() const { return raw_->size(); }
  std::string sha256() const;

  std::string plainTextBody(WorkMeter& meter) const;
  std::string plainTextBody() const;
  // At most the first `maxCharacters` characters of plainTextBody; a plain text is decoded
  // only as far as they reach, so that a preview of a long body does not copy it whole.
  std::string plainTextBody(WorkMeter& meter, std::size_t maxCharacters) const;
  std::optional<std::string> htmlBody(WorkMeter& meter) const;
  std::optional<std::string> htmlBody() const;
  // The text of every shown text part (HTML stripped), one LF between them.
  std::string allTextForIndexing(WorkMeter& meter) const;
  std::string allTextForIndexing() const;
  // At most the first `maxCharacters` characters of allTextForIndexing, decoding plain
  // texts only as far as they reach.
  std::string allTextForIndexing(WorkMeter& meter, std::size_t maxCharacters) const;

  // Lower-case hexadecimal, two digits per byte.
  static std::string hex(ByteView bytes);
  // The rule behind normalizedSubject(), on any subject text.
  static std::string normalizeSubject(std::string_view subject);

  // How much of an undecodable body the index text takes at most.
  static constexpr std::size_t indexFallbackLimit = 1'048'576;

 private:
  void parseTree(WorkMeter& meter);
  std::vector<MailAddress> addresses(std::string_view field) const;
  // The whole value of a field the header keeps cut, folded, where it stands in the bytes.
  std::optional<ByteView> wholeValue(std::string_view field) const;
  // The default budget for this message, named "the message".
  WorkMeter defaultMeter() const { return WorkMeter("the message", raw_->size()); }
  std::optional<std::string> identifier(std::string_view field) const;

  std::shared_ptr<const Bytes> raw_;  // copies of a message share bytes and tree
  std::shared_ptr<MIMEPart> root_;
  std::size_t unlistedParts_ = 0;
  std::size_t unlistedHeaderFields_ = 0;
};

}  // namespace vb
