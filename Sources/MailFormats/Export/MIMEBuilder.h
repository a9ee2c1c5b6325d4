#pragma once
// Assembles an RFC 5322 message with MIME structure from header fields, a plain and an
// HTML body and attachments, as the Outlook readers rebuild their items. Deterministic:
// equal fields give equal bytes, so an item imported twice is recognised by its digest.
// Every line ends with CR LF.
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
    std::string mimeType;
    std::optional<std::string> contentID;  // without the angle brackets
    bool isInline = false;
    Bytes data;

    Attachment(std::string filename, std::string mimeType, std::optional<std::string> contentID, bool isInline,
               Bytes data)
        : filename(std::move(filename)),
          mimeType(std::move(mimeType)),
          contentID(std::move(contentID)),
          isInline(isInline),
          data(std::move(data)) {}
    friend bool operator==(const Attachment&, const Attachment&) = default;
  };

  // Written first, in order; pairs with an empty value are left out.
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> plainBody;
  std::optional<std::string> htmlBody;
  std::vector<Attachment> attachments;
  std::string boundarySeed = "vellumbox";

  // The message. Never fails.
  Bytes build() const;

  // CR and LF become blanks; text with any non-ASCII character becomes one encoded word
  // "=?UTF-8?B?…?=".
  static std::string encodeHeader(std::string_view value);
  // 64-bit FNV-1a over the texts' UTF-8 bytes with the byte 31 between two texts, as 16
  // lower-case hexadecimal digits.
  static std::string stableSeed(const std::vector<std::string>& parts);
  // Quoted-printable with CR LF line ends and soft breaks keeping lines within 76 characters.
  static Bytes quotedPrintable(std::string_view text);
};

}  // namespace vb
