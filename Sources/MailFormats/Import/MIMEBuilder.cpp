#include "MailFormats/Import/MIMEBuilder.h"

#include <cstdint>
#include <cstdio>

#include "MailCore/TransferEncoding.h"

namespace vb {

namespace {

constexpr std::string_view kCRLF = "\r\n";

// RFC 2045 quoted-printable of UTF-8 text; line breaks (LF or CR LF) become CR LF.
std::string quotedPrintable(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  std::size_t lineLength = 0;
  const auto emit = [&](std::string_view piece) {
    if (lineLength + piece.size() > 75) {
      out += "=\r\n";
      lineLength = 0;
    }
    out += piece;
    lineLength += piece.size();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      if (c == '\r') ++i;
      out += kCRLF;
      lineLength = 0;
      continue;
    }
    const bool atLineEnd = i + 1 == text.size() || text[i + 1] == '\n' || text[i + 1] == '\r';
    const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !atLineEnd);
    if (literal) {
      emit(std::string_view(text.data() + i, 1));
    } else {
      const char escaped[3] = {'=', hex[c >> 4], hex[c & 0x0F]};
      emit(std::string_view(escaped, 3));
    }
  }
  return out;
}

std::string quotedParameter(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string textPart(std::string_view subtype, std::string_view text) {
  std::string part = "Content-Type: text/";
  part += subtype;
  part += "; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n";
  part += quotedPrintable(text);
  return part;
}

// Whether the bytes can go into the message unchanged as a message/rfc822 part.
bool carriesAsItStands(ByteView bytes, std::string_view boundary) {
  if (bytes.empty()) return false;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes[i] == '\0') return false;
    if (i < bytes.size() && bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) return false;
    if (i == bytes.size() || bytes[i] == '\n') {
      const ByteView line = bytes.substr(lineStart, i - lineStart);
      if (line.size() > 998) return false;
      if (line.starts_with("--") && line.substr(2).starts_with(boundary)) return false;
      lineStart = i + 1;
    }
  }
  return true;
}

// Bytes with bare LF turned into CR LF, ending in CR LF.
std::string withCRLF(ByteView bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 32 + 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) out += '\r';
    out += bytes[i];
  }
  if (!out.ends_with(kCRLF)) out += kCRLF;
  return out;
}

std::string attachmentPart(const MIMEBuilder::Attachment& a, std::string_view boundary) {
  const std::string name = MIMEBuilder::encodeHeader(a.filename);
  const bool embedded = a.mimeType == "message/rfc822" && carriesAsItStands(a.data, boundary);
  const std::string type = a.mimeType == "message/rfc822" && !embedded ? "application/octet-stream" : a.mimeType;
  std::string part = "Content-Type: " + type + "; name=" + quotedParameter(name) + "\r\n";
  part += "Content-Disposition: ";
  part += a.isInline ? "inline" : "attachment";
  part += "; filename=" + quotedParameter(name) + "\r\n";
  if (a.contentID && !a.contentID->empty()) part += "Content-ID: <" + MIMEBuilder::encodeHeader(*a.contentID) + ">\r\n";
  if (embedded) return part + "\r\n" + withCRLF(a.data);
  part += "Content-Transfer-Encoding: base64\r\n\r\n";
  return part + ContentTransferDecoder::encodeBase64Wrapped(a.data, 76);
}

// Parts joined into one multipart body (its header lines included).
std::string multipart(std::string_view subtype, const std::string& boundary, const std::vector<std::string>& parts) {
  std::string out = "Content-Type: multipart/";
  out += subtype;
  out += "; boundary=\"" + boundary + "\"\r\n\r\n";
  for (const auto& part : parts) {
    out += "--" + boundary + "\r\n" + part;
    if (!out.ends_with(kCRLF)) out += kCRLF;
  }
  return out + "--" + boundary + "--\r\n";
}

}  // namespace

std::string MIMEBuilder::encodeHeader(std::string_view text) {
  std::string flat(text);
  bool ascii = true;
  for (char& c : flat) {
    if (c == '\r' || c == '\n') c = ' ';
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  }
  if (ascii) return flat;
  return "=?UTF-8?B?" + ContentTransferDecoder::encodeBase64(flat) + "?=";
}

std::string MIMEBuilder::stableSeed(const std::vector<std::string>& texts) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  const auto mix = [&](unsigned char byte) {
    hash ^= byte;
    hash *= 0x100000001b3ULL;
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) mix(0x1F);
    for (char c : texts[i]) mix(static_cast<unsigned char>(c));
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
  return out;
}

Bytes MIMEBuilder::build() const {
  const std::string prefix = "----=_Vellumbox_";
  std::string out;
  for (const auto& [name, value] : headers) {
    if (value.empty()) continue;
    out += name + ": " + encodeHeader(value) + "\r\n";
  }
  out += "MIME-Version: 1.0\r\n";

  const std::string plain = plainBody.value_or("");
  const bool hasHTML = htmlBody && !htmlBody->empty();
  std::string body;
  if (!hasHTML) {
    body = textPart("plain", plain);
  } else if (plain.empty()) {
    body = textPart("html", *htmlBody);
  } else {
    body = multipart("alternative", prefix + boundarySeed + "_alt", {textPart("plain", plain), textPart("html", *htmlBody)});
  }
  if (attachments.empty()) return out + body;

  const std::string mixed = prefix + boundarySeed + "_mix";
  std::vector<std::string> parts{body};
  for (const auto& attachment : attachments) parts.push_back(attachmentPart(attachment, mixed));
  return out + multipart("mixed", mixed, parts);
}

}  // namespace vb
