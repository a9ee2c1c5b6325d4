#pragma once
// Assembles an RFC 5322 message with MIME structure from header fields, a plain and an
// HTML body and attachments, as the Outlook readers rebuild their items. Deterministic:
// equal fields give equal bytes (no date, random value or counter), so an item imported
// twice is recognised by its digest. Every line ends with CR LF.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb {

struct MIMEBuilder {
  struct Attachment {
    std::string filename;
    std::string mimeType;                  // "application/pdf", "message/rfc822", ...
    std::optional<std::string> contentID;  // without the angle brackets
    bool isInline = false;
    Bytes data;                            // the decoded content

    Attachment(std::string filename, std::string mimeType, std::optional<std::string> contentID, bool isInline,
               Bytes data)
        : filename(std::move(filename)),
          mimeType(std::move(mimeType)),
          contentID(std::move(contentID)),
          isInline(isInline),
          data(std::move(data)) {}
    friend bool operator==(const Attachment&, const Attachment&) = default;
  };

  // Written first, in order; pairs with an empty value, and names that are no field name
  // (empty, or holding ":", blanks, control or non-ASCII characters), are left out.
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> plainBody;
  std::optional<std::string> htmlBody;
  std::vector<Attachment> attachments;
  std::string boundarySeed = "vellumbox";

  // The message. Never fails.
  Bytes build() const&;
  // The same message, each attachment's bytes let go once they are written into it: an
  // attachment is never held twice beside its encoding.
  Bytes build() &&;

  // CR and LF become blanks; text with any non-ASCII character becomes one encoded word
  // "=?UTF-8?B?…?=".
  static std::string encodeHeader(std::string_view value);
  // 64-bit FNV-1a over the texts' UTF-8 bytes with the byte 31 between two texts, as 16
  // lower-case hexadecimal digits.
  static std::string stableSeed(const std::vector<std::string>& parts);
  // Quoted-printable with CR LF line ends and soft breaks keeping lines within 75 characters.
  static Bytes quotedPrintable(std::string_view text);
  // The length of an attachment of `bytes` bytes once written in base64 lines.
  static std::size_t encodedLength(std::size_t bytes);
  // "7bit" or "8bit" when the bytes can travel unencoded as a message part (CR LF lines
  // of at most 998 bytes, no NUL); nothing otherwise.
  static std::optional<std::string> embeddable(ByteView data);

  friend bool operator==(const MIMEBuilder&, const MIMEBuilder&) = default;

 private:
  std::string boundary() const { return "----=_Vellumbox_" + boundarySeed; }
  void bodyParts(Bytes& out) const;
  static void textPart(Bytes& out, std::string_view contentType, std::string_view text,
                       const std::optional<std::string>& boundary);
  void attachmentPart(Bytes& out, const Attachment& attachment) const;
  // The message; with `releasing`, the attachments (this builder's own) are emptied as
  // they are written.
  Bytes assemble(std::vector<Attachment>* releasing) const;
};

}  // namespace vb
