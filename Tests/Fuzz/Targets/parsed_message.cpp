// Every accessor of a parsed message, under one meter as ingest reads it.
#include "Fuzz/FuzzTarget.h"
#include "MailCore/ParsedMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vb::WorkMeter meter("the message", size);
  try {
    const vb::ParsedMessage message{vb::Bytes(vb::fuzz::text(data, size)), meter};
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
    message.attachments(meter);
    message.plainTextBody(meter);
    message.htmlBody(meter);
    message.allTextForIndexing(meter);
  } catch (const vb::WorkMeter::Exhausted&) {
  }
  return 0;
}
