#pragma once
// One message of an Outlook for Mac archive: the record read from its XML file with an
// event-driven parser (expat, no external entities), and the RFC 822 message rebuilt from
// it. The rebuild is deterministic (the boundary seed comes from the message), so a
// second import of the same archive gives the same bytes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "MailFormats/Export/MIMEBuilder.h"
#include "MailFormats/Import/SourceMessage.h"

namespace vb {

struct OLMMessage {
  struct Recipient {
    std::string name;
    std::string address;
    friend bool operator==(const Recipient&, const Recipient&) = default;
  };
  // Where the XML says an attachment lies in the archive; a blank attribute is absent.
  struct AttachmentReference {
    std::optional<std::string> path;
    std::optional<std::string> name;
    std::optional<std::string> contentType;
    std::optional<std::string> contentID;
    friend bool operator==(const AttachmentReference&, const AttachmentReference&) = default;
  };

  std::string subject;
  std::string fromName;
  std::string fromAddress;
  std::string senderName;
  std::string senderAddress;
  std::vector<Recipient> to;
  std::vector<Recipient> cc;
  std::vector<Recipient> bcc;
  std::optional<Date> sent;
  std::optional<Date> received;
  std::string messageID;
  std::string plainBody;
  std::string htmlBody;
  bool isRead = false;
  std::vector<AttachmentReference> attachments;

  static constexpr std::string_view originHeaderValue = "reconstructed from an Outlook for Mac archive (OLM)";

  // The record of one message XML file; nothing when the XML is not well-formed anywhere.
  // Invalid UTF-8 inside CDATA sections is replaced by U+FFFD before parsing, so one bad
  // byte in a body does not lose the message.
  static std::optional<OLMMessage> parse(ByteView xml);

  // An OLM time: RFC 3339 with a zone and no fraction, else (as UTC)
  // "yyyy-MM-dd'T'HH:mm:ss", "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd'T'HH:mm:ss.SSS".
  static std::optional<Date> date(std::string_view text);

  // The rebuilt message with the given attachments, naming each missing one in an
  // X-Vellumbox-Missing-Attachment header. From an expiring record the bodies move into
  // the message instead of being copied, and the record keeps none.
  Bytes message(std::vector<MIMEBuilder::Attachment> attachments,
                const std::vector<MissingAttachment>& missing) const&;
  Bytes message(std::vector<MIMEBuilder::Attachment> attachments, const std::vector<MissingAttachment>& missing) &&;

  // "Name <address>", the address alone, or the name alone, as a header text.
  static std::string address(const std::string& name, const std::string& address);
  // "EEE, d MMM yyyy HH:mm:ss +0000" in UTC; empty when absent.
  static std::string rfc2822(const std::optional<Date>& date);

  friend bool operator==(const OLMMessage&, const OLMMessage&) = default;

 private:
  Bytes rebuilt(std::string plain, std::string html, std::vector<MIMEBuilder::Attachment> attachments,
                const std::vector<MissingAttachment>& missing) const;
};

}  // namespace vb
