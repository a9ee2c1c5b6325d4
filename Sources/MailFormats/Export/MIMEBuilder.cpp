/*
 * Appends a whole message to one buffer: the header fields, MIME-Version, then either the body
 * alone or a multipart/mixed holding the body and the attachments. Both build() overloads go
 * through assemble(), which reserves room first and then lets bodyParts() and attachmentPart() add
 * to the buffer in order. Those two begin with a Content-Type line and no blank line, so they must
 * be called while a header block is open: the message's own, or the one a delimiter line has just
 * started. The boundaries differ only in boundarySeed and a suffix.
 */
#include "MailFormats/Export/MIMEBuilder.h"

#include <cstdint>
#include <cstdio>

#include "Foundation/Base64.h"
#include "MailCore/TransferEncoding.h"

namespace vb {

namespace {

constexpr std::string_view crlf = "\r\n";

// Base64 in lines of 76 characters (57 bytes each), each ended by CR LF.
constexpr std::size_t wrappedBase64Length(std::size_t bytes) {
  // The line count is rounded up. 100 bytes give 136 characters and (100 + 56) / 57 = 2 line ends,
  // 140 in all; no bytes give 0.
  return base64::encodedLength(bytes) + (bytes + 56) / 57 * crlf.size();
}

// Written straight into the message, without a copy of the encoding beside it.
void appendWrappedBase64(Bytes& out, ByteView data) {
  // The buffer grows once and the loop then fills it by position, so wrappedBase64Length() must
  // count exactly what is written here. 57 is a multiple of three, which keeps padding out of all
  // lines but the last.
  std::size_t at = out.size();
  out.resize(at + wrappedBase64Length(data.size()));
  for (std::size_t from = 0; from < data.size(); from += 57) {
    const ByteView line = data.substr(from, 57);
    base64::encodeInto(line, out.data() + at);
    at += base64::encodedLength(line.size());
    out[at++] = '\r';
    out[at++] = '\n';
  }
}

bool isFieldName(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (c <= 0x20 || c >= 0x7F || c == ':') return false;
  return true;
}

// A file name inside a quoted parameter value: quotes and backslashes become quoted pairs.
std::string quotedParameter(std::string_view value) {
  std::string out = "\"";
  // encodeHeader() runs first, so line breaks are already blanks when the quotes are escaped.
  for (char c : MIMEBuilder::encodeHeader(value)) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// Media types and content IDs come from the files being read: one with a control byte could
// start header lines or a part of its own, so such a type is not carried and such an ID loses
// those bytes (and angle brackets, which would end it early).
bool isPlainHeaderText(std::string_view value) {
  for (unsigned char c : value)
    if (c < 0x20 || c >= 0x7F) return false;
  return !value.empty();
}

std::string contentIDText(std::string_view id) {
  std::string out;
  for (unsigned char c : id)
    if (c >= 0x20 && c != 0x7F && c != '<' && c != '>') out.push_back(static_cast<char>(c));
  return out;
}

}  // namespace

std::size_t MIMEBuilder::encodedLength(std::size_t bytes) { return wrappedBase64Length(bytes); }

Bytes MIMEBuilder::build() const& { return assemble(nullptr); }

// The pointer leads to the same vector that assemble() reads, so one index serves both. Afterwards
// the attachments still have their names and types, but no data.
Bytes MIMEBuilder::build() && { return assemble(&attachments); }

Bytes MIMEBuilder::assemble(std::vector<Attachment>* releasing) const {
  // Room for the whole message at once, so that large attachments are not copied again
  // each time it grows: the encoded attachments, and more than the texts can take.
  std::size_t room = 4096;
  for (const auto& [name, value] : headers) room += name.size() + 3 * value.size() + 16;
  // Worst case of quotedPrintable(): each byte takes three characters, and after 24 of them (72
  // columns) comes a soft break of three more, which is the eighth of the size added here.
  for (const auto* text : {&plainBody, &htmlBody}) room += *text ? 3 * (*text)->size() + (*text)->size() / 8 + 256 : 0;
  for (const Attachment& attachment : attachments)
    room += wrappedBase64Length(attachment.data.size()) + 2 * attachment.data.size() / 998 +
            4 * (attachment.filename.size() + attachment.mimeType.size() + attachment.contentID.value_or("").size()) +
            512;
  Bytes out;
  out.reserve(room);
  for (const auto& [name, value] : headers) {
    if (value.empty() || !isFieldName(name)) continue;
    out += name + ": " + encodeHeader(value) + std::string(crlf);
  }
  out += "MIME-Version: 1.0\r\n";
  if (attachments.empty()) {
    bodyParts(out);
    return out;
  }
  // The suffixes keep the outer and inner boundaries apart. Neither can turn up in encoded
  // content: quoted-printable never puts "_" after "=", and base64 has no "-".
  std::string mixed = boundary() + "_mix";
  out += "Content-Type: multipart/mixed; boundary=\"" + mixed + "\"\r\n\r\n";
  out += "--" + mixed + std::string(crlf);
  bodyParts(out);
  // The line break before a delimiter belongs to the delimiter, and a text part may end without
  // one, so it has to be added here.
  out += crlf;
  for (std::size_t i = 0; i < attachments.size(); ++i) {
    out += "--" + mixed + std::string(crlf);
    attachmentPart(out, attachments[i]);
    out += crlf;
    // Must follow attachmentPart(), which still reads the data. Swapping with an empty temporary
    // gives the memory back at once.
    if (releasing) Bytes().swap((*releasing)[i].data);
  }
  out += "--" + mixed + "--\r\n";
  return out;
}

// An absent plain body counts as an empty one. HTML alone becomes a single text/html part, and
// with neither body an empty text/plain part is still written. With both, the plain text goes
// first, because multipart/alternative lists the preferred form last.
void MIMEBuilder::bodyParts(Bytes& out) const {
  std::string_view plain = plainBody ? std::string_view(*plainBody) : std::string_view();
  bool hasHTML = htmlBody && !htmlBody->empty();
  if (hasHTML && plain.empty()) {
    textPart(out, "text/html", *htmlBody, std::nullopt);
  } else if (hasHTML) {
    std::string alternative = boundary() + "_alt";
    out += "Content-Type: multipart/alternative; boundary=\"" + alternative + "\"\r\n\r\n";
    textPart(out, "text/plain", plain, alternative);
    textPart(out, "text/html", *htmlBody, alternative);
    out += "--" + alternative + "--\r\n";
  } else {
    textPart(out, "text/plain", plain, std::nullopt);
  }
}

void MIMEBuilder::textPart(Bytes& out, std::string_view contentType, std::string_view text,
                           const std::optional<std::string>& boundary) {
  // Only the parts of an alternative bring their own delimiter line and closing line break;
  // without a boundary the caller supplies both where they are needed.
  if (boundary) out += "--" + *boundary + std::string(crlf);
  out += "Content-Type: " + std::string(contentType) + "; charset=utf-8\r\n";
  out += "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
  out += quotedPrintable(text);
  if (boundary) out += crlf;
}

void MIMEBuilder::attachmentPart(Bytes& out, const Attachment& attachment) const {
  std::string lowerType = attachment.mimeType;
  for (char& c : lowerType)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  std::optional<std::string> embedding;
  std::string type = isPlainHeaderText(attachment.mimeType) ? attachment.mimeType : "application/octet-stream";
  // MIME permits no base64 on message/rfc822, so a message that cannot go in unencoded is sent as
  // application/octet-stream. The lower-case copy serves this comparison only; the type is written
  // as it was given.
  if (lowerType == "message/rfc822") {
    // The text searched for is the common start of both boundaries, so one search covers them. A
    // nested message built with the same seed and holding multiparts is therefore sent as base64,
    // as its delimiters would otherwise end the outer parts.
    if (attachment.data.find(boundary()) == Bytes::npos) embedding = embeddable(attachment.data);
    if (!embedding) type = "application/octet-stream";
  }
  std::string name = quotedParameter(attachment.filename);
  out += "Content-Type: " + type + "; name=" + name + std::string(crlf);
  out += "Content-Transfer-Encoding: " + embedding.value_or("base64") + std::string(crlf);
  out += std::string("Content-Disposition: ") + (attachment.isInline ? "inline" : "attachment") +
         "; filename=" + name + std::string(crlf);
  if (const std::string id = attachment.contentID ? contentIDText(*attachment.contentID) : ""; !id.empty())
    out += "Content-ID: <" + id + ">\r\n";
  out += crlf;
  if (embedding) {
    out += attachment.data;
    // The line break that assemble() adds next counts as part of the delimiter, so the embedded
    // message needs a final one of its own.
    if (!attachment.data.ends_with(crlf)) out += crlf;
  } else {
    appendWrappedBase64(out, attachment.data);
  }
}

std::string MIMEBuilder::encodeHeader(std::string_view value) {
  std::string text(value);
  bool ascii = true;
  for (char& c : text) {
    // Done before the encoding, so that a value can neither start a header line of its own nor
    // carry a break inside the encoded word. "é" becomes "=?UTF-8?B?w6k=?=".
    if (c == '\r' || c == '\n') c = ' ';
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  }
  if (ascii) return text;
  return "=?UTF-8?B?" + ContentTransferDecoder::encodeBase64(text) + "?=";
}

std::string MIMEBuilder::stableSeed(const std::vector<std::string>& parts) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  auto mix = [&](unsigned char byte) {
    hash ^= byte;
    hash *= 0x100000001b3ULL;
  };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The separator makes {"ab", "c"} and {"a", "bc"} hash different bytes.
    if (i > 0) mix(31);
    for (unsigned char c : parts[i]) mix(c);
  }
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
  return buffer;
}

Bytes MIMEBuilder::quotedPrintable(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  Bytes out;
  out.reserve(text.size() + text.size() / 8);
  int column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF is one line break
    if (byte == '\n') {
      out += crlf;
      // Leaves out 61, the "=" itself, which is escaped as "=3D". Tabs and a CR without LF are
      // escaped too.
      column = 0;
    } else if ((byte >= 32 && byte <= 60) || (byte >= 62 && byte <= 126)) {
      if (column + 1 >= 75) {
        out += "=\r\n";
        column = 0;
      }
      out.push_back(static_cast<char>(byte));
      column += 1;
    } else {
      // Breaks before the escape so that it is never split: at column 72 its three characters
      // would reach 75 and leave no room for the "=" of a soft break.
      if (column + 3 > 74) {
        out += "=\r\n";
        column = 0;
      }
      out.push_back('=');
      out.push_back(hex[byte >> 4]);
      out.push_back(hex[byte & 0x0F]);
      column += 3;
    }
  }
  return out;
}

std::optional<std::string> MIMEBuilder::embeddable(ByteView data) {
  bool eightBit = false;
  std::size_t lineLength = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    auto byte = static_cast<unsigned char>(data[i]);
    if (byte == '\n') {
      // Line ends must be CR LF in both directions: an LF needs a CR before it, and the check
      // below wants an LF after each CR.
      if (i == 0 || data[i - 1] != '\r') return std::nullopt;
      lineLength = 0;
      continue;
    }
    if (byte == '\r') {
      if (i + 1 >= data.size() || data[i + 1] != '\n') return std::nullopt;
      continue;
    }
    if (byte == 0) return std::nullopt;
    if (byte >= 0x80) eightBit = true;
    // Line ends are not counted, so 998 bytes pass and 999 do not. Empty data passes as "7bit".
    if (++lineLength > 998) return std::nullopt;
  }
  return eightBit ? "8bit" : "7bit";
}

}  // namespace vb
