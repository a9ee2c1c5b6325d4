#pragma once
// Reads one mbox file (mboxo, mboxrd, mboxcl2, or the dialect chosen per message) as a
// stream of messages. The file is read in bounded chunks: only the message being cut is
// held in memory, so a mailbox of any size can be walked. A blank line before a From_ line
// (or at the end of the file) is framing and goes, as mail programs read mbox files; a
// message that ends where the next From_ line follows text keeps its last line break.
// For mboxcl2 and `auto`, a Content-Length that frames its message (a From_ line or the
// end of the file follows the counted body, after at most one blank line) decides where
// the body ends. A message that grows larger than an archive holds is reported as soon as
// it does, named by the file, its place and its subject and date; the rest of its lines
// are read past, not kept.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "MailFormats/Import/MessageImporter.h"

namespace vb {

class MboxReader final : public MessageImporter {
 public:
  // `automatic` is stored as "auto".
  enum class Variant { automatic, mboxo, mboxrd, mboxcl2 };
  static constexpr std::array allVariants{Variant::automatic, Variant::mboxo, Variant::mboxrd, Variant::mboxcl2};
  static std::string_view rawValue(Variant variant);
  static std::optional<Variant> variantFromRaw(std::string_view text);

  static constexpr std::string_view fromMarker = "From ";
  // Ends the From_ line of a message that has no final line break. The mbox writer then
  // puts two line breaks after it (one as the From_ line ends, and the blank line's LF),
  // and a reader that knows the mark takes both away, so that the message comes back
  // exactly. Other mail programs read past it as the rest of the From_ line.
  static constexpr std::string_view noFinalLineBreakMark = " unterminated";
  // The UTF-8 byte-order mark, which some editors write before a file's first line.
  static constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

  // Whether the first bytes of a file are those of an mbox file: a From_ line, after at
  // most a byte-order mark and blank lines.
  static bool beginsLikeMailbox(ByteView head);
  // The bytes of a file's head that `beginsLikeMailbox` looks at.
  static constexpr std::size_t mailboxHeadSize = 4096;

  // Without a folder path the mailbox is named after the file: Work.mbox gives "Work", a
  // file "mbox" inside Inbox.mbox gives "Inbox".
  MboxReader(std::filesystem::path path, std::optional<std::string> folderPath = std::nullopt,
             Variant variant = Variant::automatic);

  const std::filesystem::path& path() const { return path_; }
  // The file, for a folder import that reads it (an Apple Mail .mbox package's "mbox").
  std::optional<std::vector<std::filesystem::path>> claimedFiles() const override {
    return std::vector<std::filesystem::path>{path_};
  }
  const std::string& folderPath() const { return folderPath_; }
  Variant variant() const { return variant_; }

  std::string displayName() const override;
  std::int64_t estimatedCount() const override { return -1; }
  // Fails with ImportError::unreadable naming the file when it cannot be read, and with
  // WorkMeter::Exhausted naming it when cutting it takes more than its size accounts for;
  // the messages handed on before stay handed on.
  void forEachMessage(const Body& body) const override;
  // The same walk; a message larger than largestMessage() is reported through
  // `unreadable` ("<file>, message <n>: <the message "subject" of date> is at least …").
  void forEachMessage(const Body& body, const Unreadable& unreadable) const override;

  // The steps a cut entry goes through; public so that each can be checked on its own.
  // Removes what the writer put after the message: the blank line before the next From_
  // line, and for a From_ line with `noFinalLineBreakMark` the line break before it too.
  static void removeFraming(Bytes& message, ByteView fromLine);
  // Removes the blank line that separated the message from the next From_ line: the last
  // line break when the line before it is empty. Nothing else of the message changes.
  static void trimSeparatorLine(Bytes& message);
  // A From_ line in full: "From ", a sender, and a date that begins with the weekday
  // ("From a@b Thu Jan  1 00:00:00 2020"). Only such a line separates messages when no
  // blank line precedes it.
  static bool hasFromLineForm(ByteView line);
  // The dialect `auto` picks for one message: mboxcl2 where its Content-Length framed it,
  // else mboxrd when a line begins with two or more ">" and "From " (">>From ", ">>>From "),
  // else mboxo.
  static Variant detectVariant(ByteView message, bool framedByLength);
  // Undoes ">From " quoting in place (mboxo: exactly one ">", mboxrd: one of any run).
  static void unescape(Bytes& message, Variant variant);
  // Shortens a message whose Content-Length header is smaller than its body (mboxcl2).
  static void applyContentLength(Bytes& message);
  // Flags from Status, X-Status and X-Mozilla-Status.
  static MessageFlagSet statusFlags(ByteView message);
  // The date written after the sender on a From_ line.
  static std::optional<Date> fromLineDate(ByteView fromLine);

 private:
  std::filesystem::path path_;
  std::string folderPath_;
  Variant variant_;
};

}  // namespace vb
