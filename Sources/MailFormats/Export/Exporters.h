#pragma once
// Writers that turn archived messages into mailbox files any mail program reads: one
// mboxrd file per mailbox, a Maildir++ tree, or one EML file per message named by an
// ExportNaming pattern. Message bytes are never changed (mboxrd adds only its separator
// line and its ">From " quoting, and a line break to a message without a final one). Nothing is ever written outside the
// destination folder, and no file of an earlier export is replaced: Maildir and EML files
// are created exclusively (a name in use takes the next counter), mbox files are appended to.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "Foundation/FileIO.h"
#include "MailFormats/Export/ExportNaming.h"
#include "MailFormats/Import/SourceMessage.h"

namespace vb {

enum class ExportFormat { mboxrd, maildir, eml, pdf };

namespace exportformat {
inline constexpr std::array allCases{ExportFormat::mboxrd, ExportFormat::maildir, ExportFormat::eml,
                                     ExportFormat::pdf};
}

// "mboxrd", "maildir", "eml", "pdf".
std::string_view rawValue(ExportFormat format);
std::optional<ExportFormat> exportFormatFromRaw(std::string_view text);
// "mbox (mboxrd)", "Maildir", "Individual .eml files", "Individual PDF files".
std::string_view label(ExportFormat format);

// What a writer knows of one message besides its bytes.
struct ExportedMessage {
  std::string folder;         // mailbox path, "/" between levels
  MessageFlagSet flags;       // IMAP system flags in that mailbox
  std::optional<Date> date;   // sent (else received) time
  std::string identifier;     // lower-case SHA-256 hex, or a prefix of it
  std::string subject;
  std::string from;           // the sender's address
  std::string to;             // the recipients' address text
  std::int64_t sequence = 0;  // position in this export from 1; 0 or less when none

  ExportedMessage(std::string folder, MessageFlagSet flags, std::optional<Date> date, std::string identifier,
                  std::string subject, std::string from, std::string to, std::int64_t sequence)
      : folder(std::move(folder)),
        flags(std::move(flags)),
        date(date),
        identifier(std::move(identifier)),
        subject(std::move(subject)),
        from(std::move(from)),
        to(std::move(to)),
        sequence(sequence) {}
};

class MessageExporter {
 public:
  virtual ~MessageExporter() = default;
  // Writes one message. Throws fileio::IOError or std::filesystem::filesystem_error when a
  // folder or file cannot be created or written; messages written before stay written.
  virtual void write(ByteView raw, const ExportedMessage& message) = 0;
  // Ends the export and closes what the writer holds open.
  virtual void finish() = 0;
  // Pages that had to be set as plain text (only PDF writers count any).
  virtual std::int64_t pagesSetPlainly() const { return 0; }
};

class MboxExporter final : public MessageExporter {
 public:
  // Creates the destination with its missing parents; throws when that fails.
  explicit MboxExporter(std::filesystem::path destination);
  ~MboxExporter() override { finish(); }

  // Appends the "From <sender> <date>" line, the quoted message and a blank line, in one
  // write at the file's end. Mail programs and our reader take the blank line before a
  // From_ line (or at the end of the file) for framing, so every message that ends with a
  // line break comes back byte for byte, one that ends with an empty line too. A message
  // without a final line break gets one more line break before the blank line and
  // MboxReader::noFinalLineBreakMark on its From_ line, from which our reader gives it
  // back exactly (other programs, with one line break more). The From_ line ends as the
  // message's first line does, the blank line is a bare LF (a CR LF one would stay in
  // the message for readers that split lines at LF). A failed write is cut back so that
  // the file still ends with the last whole message.
  void write(ByteView raw, const ExportedMessage& message) override;
  // Flushes and closes every file; never fails.
  void finish() override;

  // The levels of the path cleaned by ExportNaming::sanitised (no leading dots, no control
  // characters or separators), empty ones dropped, joined by "." with ".mbox"; "INBOX.mbox"
  // when nothing is left.
  static std::string fileName(std::string_view mailboxPath);
  // The mboxrd quoting: one more ">" before every line that is ">"* "From ".
  static Bytes quote(ByteView message);
  // "From " + sender + " " + date, the date as "Tue Jan 2 03:04:05 2024" in UTC, without its line end.
  static std::string separatorLine(ByteView raw, std::optional<Date> date);
  // The line end the message uses: CR LF when its first line ends so or it has no line break, else LF.
  static std::string_view lineEnd(ByteView raw);

 private:
  std::filesystem::path destination_;
  // Keyed by file name, not by mailbox path, so that paths leading to one file ("a/b"
  // and "a.b") share one descriptor opened for appending.
  std::map<std::string, fileio::FileDescriptor> files_;
};

class MaildirExporter final : public MessageExporter {
 public:
  explicit MaildirExporter(std::filesystem::path destination);

  // Writes the message whole into "cur" of its mailbox folder as
  // "<seconds>.<n>.vellumbox,S=<size>:2,<flags>" and sets the file's time to the date.
  void write(ByteView raw, const ExportedMessage& message) override;
  void finish() override {}

  // The mailbox folder relative to the destination: "" for the inbox, else "." and the
  // levels cleaned by ExportNaming::sanitised joined with "." (".Archive.2024").
  static std::string folderName(std::string_view mailboxPath);
  // "D", "F", "R", "S", "T" for draft, flagged, answered, seen, deleted, in that order.
  static std::string flagLetters(const MessageFlagSet& flags);

 private:
  std::filesystem::path destination_;
  std::map<std::string, std::int64_t> counters_;
};

class EMLExporter final : public MessageExporter {
 public:
  EMLExporter(std::filesystem::path destination, ExportNaming naming);

  // Writes the message whole to <folder path>/<name>.eml, the name unique in that folder
  // (ignoring case) against this export and against files already there.
  void write(ByteView raw, const ExportedMessage& message) override;
  void finish() override {}

 private:
  std::filesystem::path destination_;
  ExportNaming naming_;
  std::map<std::string, std::int64_t> counters_;
  std::map<std::string, ExportNameAllocator> allocators_;
};

// The only failure of the factory itself; it carries no user-facing text.
class ExportFormatError : public std::runtime_error {
 public:
  enum class Kind { builtByTheArchive };
  ExportFormatError(Kind kind, ExportFormat format);
  Kind kind;
  ExportFormat format;
};

struct ExporterFactory {
  ExporterFactory() = delete;
  // The writer of a format. Throws ExportFormatError for pdf, and what the writer's
  // constructor throws when the destination cannot be created.
  static std::unique_ptr<MessageExporter> make(ExportFormat format, const std::filesystem::path& destination,
                                               const ExportNaming& naming);
};

}  // namespace vb
