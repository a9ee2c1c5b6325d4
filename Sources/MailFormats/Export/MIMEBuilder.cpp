#include "MailFormats/Export/MIMEBuilder.h"

#include <cstdint>
#include <cstdio>

#include "Foundation/StrictBase64.h"

namespace vb {
namespace {

constexpr std::string_view crlf = "\r\n";

void textPart(Bytes& out, std::string_view subtype, std::string_view text) {
  out += "Content-Type: text/";
  out += subtype;
  out += "; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n";
  out += MIMEBuilder::quotedPrintable(text);
  out += crlf;
}

}  // namespace

std::string MIMEBuilder::encodeHeader(std::string_view value) {
  std::string text(value);
  bool ascii = true;
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  }
  if (ascii) return text;
  return "=?UTF-8?B?" + strictbase64::encode(text) + "?=";
}

std::string MIMEBuilder::stableSeed(const std::vector<std::string>& parts) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 0x100000001b3ULL;
  };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) mix(31);
    for (char c : parts[i]) mix(static_cast<unsigned char>(c));
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

Bytes MIMEBuilder::quotedPrintable(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  Bytes out;
  std::size_t lineLength = 0;
  auto put = [&](std::string_view piece) {
    if (lineLength + piece.size() > 75) {
      out += "=\r\n";
      lineLength = 0;
    }
    out += piece;
    lineLength += piece.size();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool lineEnd = i + 1 == text.size() || text[i + 1] == '\n' || text[i + 1] == '\r';
    if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      if (c == '\r') ++i;
      out += crlf;
      lineLength = 0;
    } else if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lineEnd)) {
      put(std::string_view(&text[i], 1));
    } else {
      const char encoded[3] = {'=', hex[c >> 4], hex[c & 15]};
      put(std::string_view(encoded, 3));
    }
  }
  return out;
}

Bytes MIMEBuilder::build() const {
  const std::string boundary = "----=_Vellumbox_" + boundarySeed;
  Bytes out;
  for (const auto& [name, value] : headers) {
    if (value.empty()) continue;
    out += name + ": " + encodeHeader(value);
    out += crlf;
  }
  out += "MIME-Version: 1.0\r\n";

  const bool hasPlain = plainBody && !plainBody->empty();
  const bool hasHTML = htmlBody && !htmlBody->empty();
  auto body = [&](Bytes& part) {
    if (hasPlain && hasHTML) {
      const std::string alt = boundary + "_alt";
      part += "Content-Type: multipart/alternative; boundary=\"" + alt + "\"\r\n\r\n";
      part += "--" + alt + "\r\n";
      textPart(part, "plain", *plainBody);
      part += "--" + alt + "\r\n";
      textPart(part, "html", *htmlBody);
      part += "--" + alt + "--\r\n";
    } else if (hasHTML) {
      textPart(part, "html", *htmlBody);
    } else {
      textPart(part, "plain", plainBody.value_or(""));
    }
  };
  if (attachments.empty()) {
    body(out);
    return out;
  }
  const std::string mix = boundary + "_mix";
  out += "Content-Type: multipart/mixed; boundary=\"" + mix + "\"\r\n\r\n";
  out += "--" + mix + "\r\n";
  body(out);
  for (const Attachment& a : attachments) {
    out += "--" + mix + "\r\n";
    // Embedding message/rfc822 parts as they stand needs the full builder; as a file they
    // keep every byte.
    const std::string type = a.mimeType == "message/rfc822" ? "application/octet-stream" : a.mimeType;
    out += "Content-Type: " + type + "; name=\"" + encodeHeader(a.filename) + "\"\r\n";
    out += std::string("Content-Disposition: ") + (a.isInline ? "inline" : "attachment") + "; filename=\"" +
           encodeHeader(a.filename) + "\"\r\n";
    if (a.contentID && !a.contentID->empty()) out += "Content-ID: <" + *a.contentID + ">\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    const std::string encoded = strictbase64::encode(a.data);
    for (std::size_t at = 0; at < encoded.size(); at += 76) {
      out += encoded.substr(at, 76);
      out += crlf;
    }
  }
  out += "--" + mix + "--\r\n";
  return out;
}

}  // namespace vb
