#pragma once
// Reads one mbox file (mboxo, mboxrd, mboxcl2, or the dialect chosen per message) as a
// stream of messages. The file is read in bounded chunks: only the messages being cut are
// held in memory (a few, while the file has not yet shown whether it puts a blank line
// after each message), so a mailbox of any size can be walked. For mboxcl2 and `auto`, a
// Content-Length that frames its message (a From_ line or the end of the file follows the
// counted body, after at most one blank line) decides where the body ends.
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

  // Without a folder path the mailbox is named after the file: Work.mbox gives "Work", a
  // file "mbox" inside Inbox.mbox gives "Inbox".
  MboxReader(std::filesystem::path path, std::optional<std::string> folderPath = std::nullopt,
             Variant variant = Variant::automatic);

  const std::filesystem::path& path() const { return path_; }
  const std::string& folderPath() const { return folderPath_; }
  Variant variant() const { return variant_; }

  std::string displayName() const override;
  std::int64_t estimatedCount() const override { return -1; }
  // Fails with ImportError::unreadable naming the file when it cannot be read, and with
  // WorkMeter::Exhausted naming it when cutting it takes more than its size accounts for;
  // the messages handed on before stay handed on.
  void forEachMessage(const Body& body) const override;
  using MessageImporter::forEachMessage;

  // The steps a cut entry goes through; public so that each can be checked on its own.
  // Removes the blank line that separated the message from the next From_ line: the last
  // line break when the line before it is empty. Nothing else of the message changes.
  static void trimSeparatorLine(Bytes& message);
  // A From_ line in full: "From ", a sender, and a date that begins with the weekday
  // ("From a@b Thu Jan  1 00:00:00 2020"). Only such a line separates messages when no
  // blank line precedes it.
  static bool hasFromLineForm(ByteView line);
  // The dialect `auto` picks for one message.
  static Variant detectVariant(ByteView message);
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
