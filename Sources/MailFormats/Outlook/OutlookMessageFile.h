#pragma once
// Outlook message files (.msg, MS-OXMSG on an OLE2 compound file) rebuilt as RFC 822
// messages by the same rebuild as items of Outlook stores (PSTMessage).
//
// Layout read, per storage (the root for the message, "__substg1.0_3701000D" inside an
// attachment storage for an embedded message):
//
//   __properties_version1.0   header (32 bytes top-level message, 24 embedded message,
//                              8 recipient or attachment), then 16-byte entries: tag
//                              (type low word, identifier high word), flags, 8 value
//                              bytes (fixed-width values; a size for the others)
//   __substg1.0_IIIITTTT       the value of a string or binary property
//   __recip_version1.0_#N      one storage per recipient
//   __attach_version1.0_#N     one storage per attachment
//
// A damaged or hostile file cannot make the reader loop or fan out: each storage is read
// at most once, at most 256 messages are read from one file and embedded messages are
// followed four levels deep, every stream read (bodies and every other property, each
// time it is named) is charged to the file's work meter, and the attachments carried
// together hold no more bytes than the file. Attachments that cannot be carried become missing attachments with a
// reason; none is dropped silently.
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "MailFormats/Outlook/CompoundFile.h"
#include "MailFormats/Outlook/PSTProperties.h"

namespace vb {

struct OutlookMessageFile {
  struct Parsed {
    Bytes raw;                      // the rebuilt message
    std::optional<Date> received;   // delivery time, else submit time
    bool isRead = false;
  };

  class Failure : public std::runtime_error {
   public:
    enum class Kind { notAnOutlookMessage };
    // what(): "a compound file, but not an Outlook message".
    static Failure notAnOutlookMessage();
    Kind kind = Kind::notAnOutlookMessage;
    friend bool operator==(const Failure&, const Failure&) { return true; }

   private:
    Failure() : std::runtime_error("a compound file, but not an Outlook message") {}
  };

  // Throws CompoundFile::Failure for bytes that are no compound file or a damaged one
  // (also when the top-level message's property stream cannot be read), and
  // Failure::notAnOutlookMessage when the root holds no "__properties_version1.0", and
  // WorkMeter::Exhausted when its streams come to more than the meter allows (nothing is
  // handed on half then). Without a meter, one of the default budget for `data` named
  // "the message file".
  static Parsed parse(ByteView data, WorkMeter& meter);
  static Parsed parse(ByteView data);

  // At least 512 bytes beginning with the compound-file signature; nothing else is read.
  static bool looksLikeMSG(ByteView data) { return CompoundFile::looksLikeCompoundFile(data); }

  // The properties of one storage. `codepage` is the one handed down from the enclosing
  // message. Throws Failure::notAnOutlookMessage when the storage has no property
  // stream, CompoundFile::Failure when it cannot be read and WorkMeter::Exhausted; string
  // and binary values whose streams cannot be read are left out.
  static PSTProperties properties(const CompoundFile& file, std::int64_t storage, std::size_t headerSize,
                                  std::optional<std::uint32_t> codepage, WorkMeter& meter);
};

}  // namespace vb
