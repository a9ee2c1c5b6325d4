// Every accessor of a parsed message: what ingest, search and reading ask of it.
#include "Fuzz/FuzzTarget.h"
#include "MailCore/ParsedMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vb::ParsedMessage message{vb::Bytes(vb::fuzz::text(data, size))};
  message.subject();
  message.from();
  message.sender();
  message.replyTo();
  message.to();
  message.cc();
  message.bcc();
  message.date();
  message.messageID();
  message.inReplyTo();
  message.references();
  message.normalizedSubject();
  message.attachments();
  message.plainTextBody();
  message.htmlBody();
  message.allTextForIndexing();
  return 0;
}
