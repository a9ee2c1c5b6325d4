/*
 * Answers questions about one node of a parsed mail tree and reads its body out of message bytes
 * the caller passes in. The type and disposition are parsed from the headers on first use and kept
 * behind a lock and a ready flag; the tests for text, multipart and attachment, the file name and
 * the charset build on them. Body readers cut their range out of the raw bytes with rawBody, undo
 * the transfer encoding, then convert the charset, charging a WorkMeter on the way. The readers
 * with a limit decode a guessed stretch from the front and double it until it is enough.
 */
#include "MailCore/MIMEPart.h"

#include "MailCore/Charset.h"
#include "Foundation/Unicode.h"

#include <algorithm>
#include <limits>

namespace vb {

namespace {

// The test subtracts, so it cannot overflow itself. A wrapped sum would turn a huge limit into a
// tiny one and stop the doubling loops below from reaching the end of the body.
std::size_t saturatingAdd(std::size_t a, std::size_t b) {
  return a > std::numeric_limits<std::size_t>::max() - b ? std::numeric_limits<std::size_t>::max() : a + b;
}

}  // namespace

MIMEPart::MIMEPart(HeaderSet headers, ByteRange fullRange, ByteRange headerRange, ByteRange bodyRange)
    : headers_(std::move(headers)), fullRange_(fullRange), headerRange_(headerRange), bodyRange_(bodyRange) {}

const ParameterizedHeader& MIMEPart::contentType() const {
  if (contentTypeReady_.load(std::memory_order_acquire)) return contentType_;
  // Computed outside the lock: reading the parent's type takes the parent's lock only.
  ParameterizedHeader computed;
  const auto raw = headers_["content-type"];
  if (auto parsed = ParameterizedHeader::parse(raw ? std::optional<std::string_view>(*raw) : std::nullopt)) {
    computed = std::move(*parsed);
  } else {
    // The fallback is cached like a parsed value, so setParent must have run before the first
    // read: a digest child asked too early would keep "text/plain".
    auto parent = parent_.lock();
    const bool inDigest = parent && parent->contentType().value == "multipart/digest";
    computed = ParameterizedHeader(inDigest ? "message/rfc822" : "text/plain", {});
  }
  std::lock_guard lock(cacheMutex_);
  // Another thread may have stored its result meanwhile. Ours is then dropped, because callers may
  // already hold references to the stored one.
  if (!contentTypeReady_.load(std::memory_order_relaxed)) {
    contentType_ = std::move(computed);
    contentTypeReady_.store(true, std::memory_order_release);
  }
  return contentType_;
}

const std::optional<ParameterizedHeader>& MIMEPart::disposition() const {
  if (dispositionReady_.load(std::memory_order_acquire)) return disposition_;
  const auto raw = headers_["content-disposition"];
  auto parsed = ParameterizedHeader::parse(raw ? std::optional<std::string_view>(*raw) : std::nullopt);
  std::lock_guard lock(cacheMutex_);
  // The flag is needed beside the optional: nullopt is itself a finished answer and must not cause
  // another parse.
  if (!dispositionReady_.load(std::memory_order_relaxed)) {
    disposition_ = std::move(parsed);
    dispositionReady_.store(true, std::memory_order_release);
  }
  return disposition_;
}

// Once the flag is set the header is no longer consulted. A child that has already cached its
// default type does not notice a change made here to its parent.
void MIMEPart::setContentType(ParameterizedHeader value) {
  std::lock_guard lock(cacheMutex_);
  contentType_ = std::move(value);
  contentTypeReady_.store(true, std::memory_order_release);
}

void MIMEPart::setDisposition(std::optional<ParameterizedHeader> value) {
  std::lock_guard lock(cacheMutex_);
  disposition_ = std::move(value);
  dispositionReady_.store(true, std::memory_order_release);
}

TransferEncoding MIMEPart::transferEncoding() const {
  const auto raw = headers_["content-transfer-encoding"];
  return transferEncodingFromHeader(raw ? std::optional<std::string_view>(*raw) : std::nullopt);
}

bool MIMEPart::isMultipart() const { return contentType().mediaType() == "multipart"; }

bool MIMEPart::isRFC822() const {
  const std::string& value = contentType().value;
  return value == "message/rfc822" || value == "message/global";
}

bool MIMEPart::isText() const { return contentType().mediaType() == "text"; }

std::optional<std::string> MIMEPart::filename() const {
  if (const auto& d = disposition()) {
    if (auto name = (*d)["filename"]; name && !name->empty()) return name;
  }
  if (auto name = contentType()["name"]; name && !name->empty()) return name;
  return std::nullopt;
}

// The order of the tests decides. An unnamed image/png counts even when marked "inline", by the
// last line; unnamed text/plain without "attachment" does not; a file name turns that same text
// into an attachment.
bool MIMEPart::isAttachment() const {
  const auto& d = disposition();
  const std::string mediaType = contentType().mediaType();
  if (d && d->value == "attachment") return true;
  const bool hasName = filename().has_value();
  if (d && d->value == "inline" && hasName && mediaType != "text") return true;
  if (mediaType == "multipart") return false;
  if (hasName) return true;
  if (mediaType == "text" || mediaType == "message") return false;
  return true;
}

std::optional<std::string> MIMEPart::contentID() const {
  const auto raw = headers_["content-id"];
  if (!raw) return std::nullopt;
  const std::string trimmed = unicode::trimmed(*raw);
  std::string_view id = trimmed;
  while (!id.empty() && (id.front() == '<' || id.front() == '>')) id.remove_prefix(1);
  while (!id.empty() && (id.back() == '<' || id.back() == '>')) id.remove_suffix(1);
  // A field holding only "<>" gives an empty string, not nullopt, so has_value() tells that the
  // field exists, not that it names something.
  return std::string(id);
}

ByteView MIMEPart::rawBody(ByteView raw) const {
  const std::size_t end = std::min(bodyRange_.upperBound, raw.size());
  // Also keeps the unsigned subtraction below from wrapping. A body range of 100 to 500 over 300
  // raw bytes gives the 200 bytes from 100 on; one that starts at or past the end gives an empty
  // view.
  if (end <= bodyRange_.lowerBound) return {};
  return raw.substr(bodyRange_.lowerBound, end - bodyRange_.lowerBound);
}

Bytes MIMEPart::decodedBody(ByteView raw, WorkMeter& meter) const {
  // Decoding never makes more bytes than it reads: each slice is charged before its copy
  // is made.
  return ContentTransferDecoder::decode(rawBody(raw), transferEncoding(), meter);
}

std::optional<std::string> MIMEPart::textContent(ByteView raw, WorkMeter& meter) const {
  if (!isText()) return std::nullopt;
  const auto charset = contentType().charset();
  const std::optional<std::string_view> label = charset ? std::optional<std::string_view>(*charset) : std::nullopt;
  std::string text;
  if (isTransferEncoded(transferEncoding())) {
    text = Charset::decode(decodedBody(raw, meter), label, meter);
  } else {
    // Read where it lies: a copy of the body first would double what a long text costs.
    const ByteView body = rawBody(raw);
    // Nothing is decoded on this path, so the bytes read are charged here.
    meter.charge(body.size());
    text = Charset::decode(body, label, meter);
  }
  meter.charge(text.size());
  return text;
}

Bytes MIMEPart::decodedBodyStart(ByteView raw, WorkMeter& meter, std::size_t maxBytes, bool& whole) const {
  const ByteView encoded = rawBody(raw);
  const TransferEncoding encoding = transferEncoding();
  if (!isTransferEncoded(encoding)) {
    whole = maxBytes >= encoded.size();
    const ByteView start = encoded.substr(0, maxBytes);
    meter.charge(start.size());
    return Bytes(start);
  }
  // Neither encoding makes more bytes than it reads, and both make at least a third as
  // many from any stretch but one of blanks; a cut encoded group spoils at most its last
  // few bytes, which are left out.
  constexpr std::size_t spoiledByTheCut = 4;
  // For 1000 bytes the first try reads 3024. Quoted-printable written wholly as "=XX" makes 1008
  // of them, just past the 1004 needed; a limit of 10000 reads 21024, may get only 7008, and goes
  // round again.
  std::size_t take = std::min(encoded.size(), saturatingAdd(saturatingAdd(maxBytes, maxBytes), 1024));
  for (;;) {
    // Charged before decoding, once for the bytes read and once for those made. Each round starts
    // again from the front of the body and is charged in full.
    meter.charge(2 * take);
    Bytes decoded = ContentTransferDecoder::decode(encoded.substr(0, take), encoding);
    whole = take == encoded.size();
    // The four spare bytes push whatever the cut spoiled beyond maxBytes, where resize drops it.
    // An empty body is whole at once.
    if (whole || decoded.size() >= saturatingAdd(maxBytes, spoiledByTheCut)) {
      if (decoded.size() > maxBytes) {
        decoded.resize(maxBytes);
        decoded.shrink_to_fit();
        whole = false;
      }
      return decoded;
    }
    take = std::min(encoded.size(), saturatingAdd(take, take));
  }
}

std::optional<std::string> MIMEPart::textContent(ByteView raw, WorkMeter& meter, std::size_t maxCharacters) const {
  if (!isText()) return std::nullopt;
  const auto charset = contentType().charset();
  const std::optional<std::string_view> label = charset ? std::optional<std::string_view>(*charset) : std::nullopt;
  // No charset takes more than four bytes for a character; characters of many code points
  // (a letter with its marks) may need more, and are read on for.
  const std::size_t twice = saturatingAdd(maxCharacters, maxCharacters);
  // For 100 characters this asks for 416 bytes.
  std::size_t bytes = saturatingAdd(saturatingAdd(twice, twice), 16);
  for (;;) {
    bool whole = false;
    std::string text;
    if (isTransferEncoded(transferEncoding())) {
      text = Charset::decodeStart(decodedBodyStart(raw, meter, bytes, whole), whole, label);
    } else {
      const ByteView start = rawBody(raw).substr(0, bytes);
      whole = start.size() == rawBody(raw).size();
      meter.charge(start.size());
      text = Charset::decodeStart(start, whole, label);
    }
    meter.charge(text.size());
    std::string start = unicode::prefixCharacters(text, maxCharacters);
    // Short of the characters asked for, the decoded start may end in a character cut in two.
    if (whole || start.size() < text.size()) return start;
    bytes = saturatingAdd(bytes, bytes);
  }
}

// Parents come before their children, so a visitor that keeps its first match gets the earliest in
// document order. The recursion goes one call deeper for each level of nesting.
void MIMEPart::walk(const std::function<void(const MIMEPart&)>& visitor) const {
  visitor(*this);
  for (const auto& child : children_) child->walk(visitor);
}

void MIMEPart::appendChild(std::shared_ptr<MIMEPart> child) { children_.push_back(std::move(child)); }

// Swapping with an empty vector gives back the storage too, which clear() would keep. A child that
// someone else still holds lives on.
void MIMEPart::removeChildren() { std::vector<std::shared_ptr<MIMEPart>>().swap(children_); }

}  // namespace vb
