#pragma once
// The record every way of bringing mail into an archive ends in: one message's bytes
// with what its source knew about it. Plus the flag and origin vocabulary, the import
// errors and the note of an attachment a rebuilt message could not carry.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "Foundation/LocalizedMessage.h"

namespace vb {

// The IMAP system flags (RFC 3501), stored as "\Seen", "\Answered", ...
enum class MessageFlag { seen, answered, flagged, deleted, draft, recent };

namespace messageflag {
inline constexpr std::array allCases{MessageFlag::seen,    MessageFlag::answered, MessageFlag::flagged,
                                     MessageFlag::deleted, MessageFlag::draft,    MessageFlag::recent};
}

std::string_view rawValue(MessageFlag flag);
// Exact, case-sensitive match of the stored text.
std::optional<MessageFlag> messageFlagFromRaw(std::string_view text);
// A flag as a server or a stored flag list writes it: "\SEEN", "\seen" and "\Seen" all
// give seen; a keyword (no backslash) gives nothing.
std::optional<MessageFlag> messageFlagFromIMAP(std::string_view text);

using MessageFlagSet = std::set<MessageFlag>;

// Whether the bytes are the message as the source kept it or were rebuilt.
enum class MessageOrigin { received, reconstructed };

namespace messageorigin {
inline constexpr std::array allCases{MessageOrigin::received, MessageOrigin::reconstructed};
}

std::string_view rawValue(MessageOrigin origin);
std::optional<MessageOrigin> messageOriginFromRaw(std::string_view text);
constexpr bool isOriginal(MessageOrigin origin) { return origin == MessageOrigin::received; }

struct SourceMessage {
  // The largest message an archive stores (524,288,000 bytes): its record must fit the
  // store's record limit of 512 MiB with room to spare. A reader that rebuilds messages
  // refuses a larger one before it builds it.
  static constexpr std::int64_t largestArchived = std::int64_t{500} << 20;
  static constexpr std::string_view largestArchivedText = "500 MB";
  // Why a message of `size` bytes is not archived when the largest one taken is `limit`:
  // "the message is <size> bytes, more than the 500 MB a message of the archive can hold".
  static std::string tooLargeText(std::uint64_t size, std::uint64_t limit = largestArchived);

  Bytes raw;                                     // the whole RFC 5322 message, as read or rebuilt
  std::string folderPath;                        // mailbox path, "/" between levels
  MessageFlagSet flags;                          // system flags the source recorded
  std::optional<Date> internalDate;              // arrival time the source recorded
  std::optional<std::string> sourceIdentifier;   // identifier within the source (UID, file name, offset)
  std::optional<std::string> originPath;         // readable locator, used to name the message in reports
  MessageOrigin origin = MessageOrigin::received;
  std::optional<std::string> reconstructedFrom;  // "pst", "ost", "olm", "msg" for rebuilt messages
  // Its place in the source, from 1, where the identifier is no number a person counts
  // by (an mbox file's byte offsets); it names the message in reports.
  std::optional<std::int64_t> ordinal;
  // For a rebuilt message: one text per attachment it names but does not carry because a
  // limit or a fault of the source kept it out, naming the message and the attachment and
  // saying why ("store.pst, the message "Plan" of …: attachment "scan.tif" is left out: …").
  // The message records each in its own header as well.
  std::vector<std::string> leftOutAttachments;

  SourceMessage(Bytes raw, std::string folderPath, MessageFlagSet flags, std::optional<Date> internalDate,
                std::optional<std::string> sourceIdentifier, std::optional<std::string> originPath,
                MessageOrigin origin, std::optional<std::string> reconstructedFrom)
      : raw(std::move(raw)),
        folderPath(std::move(folderPath)),
        flags(std::move(flags)),
        internalDate(internalDate),
        sourceIdentifier(std::move(sourceIdentifier)),
        originPath(std::move(originPath)),
        origin(origin),
        reconstructedFrom(std::move(reconstructedFrom)) {}

  // How a report names a message it refuses, from whatever of its header was read:
  // «the message "<subject>" of <date as written>», or «a message without subject» and
  // the date; empty when it has neither. `header` may be the start of the message, cut
  // anywhere.
  static std::string described(ByteView header);
  // How a report names an item by its start, where its header names nothing: «beginning
  // "<its first line that holds more than blanks, cut at 60 characters>"»; empty when it
  // has none within its first 4 KiB.
  static std::string beginning(ByteView bytes);
  // The report of a message refused for its size, before it is read whole:
  // "<place>: <described> is [at least] <size> bytes, more than the <limit> a message of
  // the archive can hold; it was not read" (without "<described> is" when it names
  // nothing). `limit` is the archive's unless a reader was set to a smaller one.
  static std::string tooLargeToArchive(const std::string& place, ByteView header, std::uint64_t size, bool atLeast,
                                       std::int64_t limit = largestArchived);
  // The same for a message read whole and refused as it was to be stored: "<place>:
  // <described, or "the message"> is <size> bytes, more than the 500 MB a message of the
  // archive can hold; it was not stored".
  static std::string tooLargeToStore(const std::string& place, ByteView header, std::uint64_t size);

  friend bool operator==(const SourceMessage&, const SourceMessage&) = default;
};

// Failures of the import readers.
class ImportError : public TranslatableError {
 public:
  enum class Kind { unreadable, unsupported, damagedManifest, holdsPortableExports, cancelled };

  // "Cannot read %@": a file the reader cannot read at all.
  static ImportError unreadable(std::string path);
  // "Unsupported mail source at %@": nothing the reader can read.
  static ImportError unsupported(std::string path);
  // A folder that holds a portable export's manifest the reader cannot read (missing,
  // unreadable, too large, nested too deep, cut short, or with an entry it cannot take):
  // refused with the manifest's fault, never read as another kind of source. `path` is
  // the manifest's.
  static ImportError damagedManifest(std::string path, std::string fault);
  // A folder chosen to import that holds portable exports below it: each is imported on
  // its own, with its mailboxes and flags, never as plain files of the folder. `exports`
  // names their folders.
  static ImportError holdsPortableExports(std::string path, std::vector<std::string> exports);
  // "Import cancelled".
  static ImportError cancelled();

  Kind kind;
  std::string path;  // the payload; empty for cancelled
  std::string fault;  // what is wrong, for damagedManifest
  std::vector<std::string> exports;  // for holdsPortableExports

 private:
  ImportError(Kind kind, std::string path, LocalizedMessage message)
      : TranslatableError(std::move(message)), kind(kind), path(std::move(path)) {}
};

// An attachment a rebuilt message could not carry; written into the message as one
// "X-Vellumbox-Missing-Attachment" header each.
struct MissingAttachment {
  struct Reason {
    enum class Kind { byReference, unreadable, embeddedObject, tooLarge, notInArchive, beyondBound, beyondMessage };
    Kind kind = Kind::unreadable;
    std::optional<std::string> path;  // only for byReference

    static Reason byReference(std::optional<std::string> path) { return {Kind::byReference, std::move(path)}; }
    static Reason unreadable() { return {Kind::unreadable, std::nullopt}; }
    static Reason embeddedObject() { return {Kind::embeddedObject, std::nullopt}; }
    static Reason tooLarge() { return {Kind::tooLarge, std::nullopt}; }
    static Reason notInArchive() { return {Kind::notInArchive, std::nullopt}; }
    // Unpacking it would take more than the source's size can account for.
    static Reason beyondBound() { return {Kind::beyondBound, std::nullopt}; }
    // With it the rebuilt message would be larger than the archive holds.
    static Reason beyondMessage() { return {Kind::beyondMessage, std::nullopt}; }

    std::string text() const;
    friend bool operator==(const Reason& a, const Reason& b) {
      return a.kind == b.kind && (a.kind != Kind::byReference || a.path == b.path);
    }
  };

  static constexpr std::string_view header = "X-Vellumbox-Missing-Attachment";

  std::optional<std::string> name;
  Reason reason;

  // The header's value: the name (or "(no name)") in double quotes, "; ", the reason.
  std::string headerValue() const;
  friend bool operator==(const MissingAttachment&, const MissingAttachment&) = default;
};

}  // namespace vb
