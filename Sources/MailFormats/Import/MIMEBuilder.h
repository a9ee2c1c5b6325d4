#pragma once
// Renders a rebuilt message (Outlook items, OLM messages) as RFC 822 bytes with CR LF
// line ends: the given header pairs, the plain and HTML bodies, the attachments. The same
// fields always give the same bytes: boundaries come from the seed, not from chance.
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
    std::optional<std::string> contentID;
    bool isInline = false;
    Bytes data;
  };

  std::vector<std::pair<std::string, std::string>> headers;  // pairs with empty values are left out
  std::optional<std::string> plainBody;
  std::optional<std::string> htmlBody;
  std::vector<Attachment> attachments;
  std::string boundarySeed = "vellumbox";

  // The message. Text parts are UTF-8 in quoted-printable; attachments in base64 lines of
  // 76 characters, except a message/rfc822 attachment whose bytes can stand as a message
  // part (no NUL, no bare CR, lines of at most 998 bytes, no line that begins with this
  // message's own boundary), which is embedded as it is. Never fails.
  Bytes build() const;

  // CR and LF become spaces; non-ASCII text becomes one "=?UTF-8?B?...?=" word.
  static std::string encodeHeader(std::string_view text);
  // 64-bit FNV-1a over the texts' UTF-8 bytes with 0x1F between two texts, as 16
  // lower-case hexadecimal digits.
  static std::string stableSeed(const std::vector<std::string>& texts);
};

}  // namespace vb
