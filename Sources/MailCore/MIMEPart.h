#pragma once
// One node of a message's MIME tree: its header fields and byte ranges into the raw
// message. Bodies are never copied into the tree; they are read from the raw bytes
// (the same bytes the tree was parsed from) when asked for.
//
// Threads: a tree may be shared (copies of a parsed message share it) and read from
// several threads at once. The lazily computed content type and disposition are filled
// in under a per-part lock and never change afterwards unless assigned; assigning them
// (setContentType/setDisposition) is a write that must not run while other threads read
// the same part. The tree itself does not change after parsing.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "MailCore/ByteScanner.h"
#include "Foundation/Bytes.h"
#include "Foundation/WorkMeter.h"
#include "MailCore/ContentType.h"
#include "MailCore/Header.h"
#include "MailCore/TransferEncoding.h"

namespace vb {

class MIMEPart : public std::enable_shared_from_this<MIMEPart> {
 public:
  MIMEPart(HeaderSet headers, ByteRange fullRange, ByteRange headerRange, ByteRange bodyRange);
  MIMEPart(const MIMEPart&) = delete;
  MIMEPart& operator=(const MIMEPart&) = delete;

  const HeaderSet& headers() const { return headers_; }
  ByteRange fullRange() const { return fullRange_; }
  ByteRange headerRange() const { return headerRange_; }
  ByteRange bodyRange() const { return bodyRange_; }
  const std::vector<std::shared_ptr<MIMEPart>>& children() const { return children_; }
  // The enclosing part; null for the root (and once the parent has been released).
  std::shared_ptr<MIMEPart> parent() const { return parent_.lock(); }
  // Dotted IMAP-style section number ("", "1", "1.2", "3.1.1").
  const std::string& section() const { return section_; }

  // Parsed Content-Type; when absent or blank "message/rfc822" inside a multipart/digest,
  // else "text/plain" (without parameters).
  const ParameterizedHeader& contentType() const;
  // Parsed Content-Disposition; nullopt when absent or blank.
  const std::optional<ParameterizedHeader>& disposition() const;
  void setContentType(ParameterizedHeader value);
  void setDisposition(std::optional<ParameterizedHeader> value);

  TransferEncoding transferEncoding() const;
  bool isMultipart() const;
  bool isRFC822() const;  // message/rfc822 or message/global
  bool isText() const;
  bool isAttachment() const;
  // Disposition "filename", else Content-Type "name"; empty values count as absent.
  std::optional<std::string> filename() const;
  // Content-ID trimmed and stripped of "<" and ">" at both ends; may be empty.
  std::optional<std::string> contentID() const;

  // The body still transfer-encoded, as a view into `raw` (clamped to its length).
  ByteView rawBody(ByteView raw) const;
  // The body with its transfer encoding (base64, quoted-printable) removed; the bytes
  // read and the bytes made are charged to the meter (WorkMeter::Exhausted).
  Bytes decodedBody(ByteView raw, WorkMeter& meter) const;
  // The decoded body as text in the part's charset; nullopt unless a text part. Charges
  // the decoding and the text made (WorkMeter::Exhausted).
  std::optional<std::string> textContent(ByteView raw, WorkMeter& meter) const;
  // At most the first `maxCharacters` characters (as unicode::prefixCharacters counts them)
  // of that text, decoding only about as much of the body as they take.
  std::optional<std::string> textContent(ByteView raw, WorkMeter& meter, std::size_t maxCharacters) const;
  // At most the first `maxBytes` bytes of decodedBody, decoding only about as much of the
  // body as they take; `whole` tells whether they are all of it.
  Bytes decodedBodyStart(ByteView raw, WorkMeter& meter, std::size_t maxBytes, bool& whole) const;

  // This part, then each child's subtree in order.
  void walk(const std::function<void(const MIMEPart&)>& visitor) const;

  // Building the tree (used by the parser).
  void appendChild(std::shared_ptr<MIMEPart> child);
  // Lets go of every part below this one.
  void removeChildren();
  void setParent(const std::shared_ptr<MIMEPart>& parent) { parent_ = parent; }
  void setSection(std::string section) { section_ = std::move(section); }

 private:
  HeaderSet headers_;
  ByteRange fullRange_;
  ByteRange headerRange_;
  ByteRange bodyRange_;
  std::vector<std::shared_ptr<MIMEPart>> children_;
  std::weak_ptr<MIMEPart> parent_;
  std::string section_;

  mutable std::mutex cacheMutex_;
  mutable std::atomic<bool> contentTypeReady_{false};
  mutable std::atomic<bool> dispositionReady_{false};
  mutable ParameterizedHeader contentType_;
  mutable std::optional<ParameterizedHeader> disposition_;
};

}  // namespace vb
