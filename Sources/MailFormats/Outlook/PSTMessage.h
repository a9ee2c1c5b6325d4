#pragma once
// One Outlook item, given as its property values and recipients, rebuilt as an RFC 822
// message. Shared by every Outlook reader (stores, message files): it knows nothing of
// where the properties came from.
//
// The item keeps its Internet headers when it carries them ("as received"); otherwise a
// minimal header block is made from its properties. Either way the message names itself
// in X-Vellumbox-Origin and lists what it could not carry in
// X-Vellumbox-Missing-Attachment headers. The rebuild is deterministic, boundaries
// included, so that a second import of the same item is recognised as a duplicate.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "MailFormats/Export/MIMEBuilder.h"
#include "MailFormats/Import/SourceMessage.h"
#include "MailFormats/Outlook/PSTProperties.h"
#include "MailFormats/Outlook/PSTTable.h"

namespace vb {

struct PSTMessage {
  static constexpr std::string_view originAsReceived = "rebuilt from an Outlook store; headers as received";
  static constexpr std::string_view originReconstructed =
      "reconstructed from an Outlook store (no original headers kept)";

  PSTProperties properties;
  std::vector<PSTRecipient> recipients;

  // The message bytes. Never fails.
  Bytes build(const std::vector<MIMEBuilder::Attachment>& attachments,
              const std::vector<MissingAttachment>& missing) const;

  // Delivery time, else submit time, else nothing.
  std::optional<Date> received() const;
  // Bit 0x1 of the message flags.
  bool isRead() const;
  // The subject with a leading prefix marker (U+0001 and the character after it) removed.
  std::string subject() const;

  // Transport-header text to (name, value) pairs: up to the first empty line, folded
  // lines joined with one space, the five MIME framing fields left out.
  static std::vector<std::pair<std::string, std::string>> headers(std::string_view transport);
  // One mailbox for a header: "name <address>", or whichever of the two is there.
  static std::string address(const std::optional<std::string>& name, const std::optional<std::string>& address);
  // "Tue, 5 Mar 2024 14:07:09 +0000"; empty for nothing.
  static std::string rfc2822(const std::optional<Date>& date);

 private:
  std::optional<std::string> recipientList(PSTRecipient::Kind kind) const;
  std::string boundarySeed(const std::string& subject) const;
};

}  // namespace vb
