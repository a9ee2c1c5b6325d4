#pragma once
// Reader of Outlook for Mac archives (".olm"): a ZIP archive with one XML file per
// message in a folder tree per account, and the attachment files those XML files point
// to. Each message is rebuilt as an RFC 822 message (OLMMessage) and handed on as a
// reconstructed SourceMessage. The ZIP is read from the file through ZipReader's index,
// one member at a time: an archive of any size holds in memory its directory and the
// message in hand. Nothing is unpacked to disk and nothing of the file is changed.
// Directory entries that share one message member's data give one message.
//
// Layout relied on (names split on "/", empty components dropped, tests case-sensitive):
// a message member has a component "com.microsoft.__Messages", none called
// "com.microsoft.__Attachments", and a last component "message_….xml". Its account is
// the component before the last "com.microsoft.__Messages", its mailbox the components
// after it up to the file name.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Foundation/Bytes.h"
#include "Foundation/FileIO.h"
#include "MailFormats/Attachments/ZipReader.h"
#include "MailFormats/Import/MessageImporter.h"

namespace vb {

class OLMReader : public MessageImporter {
 public:
  // A message's XML is unpacked whole, up to largestMessage() (the archive's 500 MB): one
  // larger is named as such without being unpacked. The XML goes once its texts are read,
  // and they move into the rebuilt message, so that a message holds about three times its
  // texts at most while it is rebuilt.
  static constexpr std::int64_t maximumAttachmentBytes = 1'073'741'824;

  // What a walk may unpack besides each attachment member once; attachments beyond are
  // named in their message as more than the archive can account for, message texts beyond
  // are reported as unreadable. An attachment member is carried the first time it is named
  // whatever it unpacks to (a scan of zeros is a real file): only the size of a message
  // the archive can hold bounds it. A message keeps its texts and the attachments that fit
  // in it, in order, and names the rest as left out; one whose texts alone come to more
  // is refused, named, before anything of it is unpacked.
  struct ReadBudget {
    // All message texts and every further copy of an attachment of one walk together:
    // this much, plus `walkFactor` times the archive's size. Far more than a real archive
    // unpacks to, and far less than a small archive naming one huge member from many
    // places would cost.
    std::int64_t walkAllowance = 33'554'432;
    std::int64_t walkFactor = 16;
  };

  // Opens the file and keeps it open for the reader's life. Throws ImportError::unreadable
  // (with the file name) when it cannot be read.
  explicit OLMReader(std::filesystem::path path);
  OLMReader(std::filesystem::path path, ReadBudget budget);

  std::string displayName() const override { return "Outlook for Mac archive"; }
  // The message members of the ZIP directory; 0 without a readable directory.
  std::int64_t estimatedCount() const override;
  void forEachMessage(const Body& body) const override;
  // Each message member that cannot be turned into a message is reported as one line
  // "<archive>, <member>: <reason>" and the walk goes on. What `body` throws ends it.
  void forEachMessage(const Body& body, const Unreadable& unreadable) const override;

  // An ".olm" extension (any case) and a file that begins with "PK".
  static bool looksLikeOLM(const std::filesystem::path& path);
  static bool isMessage(std::string_view memberName);
  static std::optional<std::string> account(std::string_view memberName);
  // "Imported" when nothing names a mailbox.
  static std::string mailbox(std::string_view memberName, bool prefixingAccount);
  // The media type guessed from the last extension of a file name (shared by the
  // Outlook readers); "application/octet-stream" when unknown.
  static std::string mimeType(std::string_view filename);

 private:
  ZipReader::Source archive() const;

  std::filesystem::path path_;
  ReadBudget budget_;
  fileio::FileDescriptor file_;
  std::uint64_t size_ = 0;
};

}  // namespace vb
