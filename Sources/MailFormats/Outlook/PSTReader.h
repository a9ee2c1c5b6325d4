#pragma once
// The importer of Outlook personal (PST) and offline (OST) stores. Every normal message
// of the store, in ascending node ID, is rebuilt as an RFC 822 message (PSTMessage) with
// its recipients and attachments, and handed on with its folder path as a reconstructed
// SourceMessage. A message that cannot be read is reported by name and the walk goes on.
//
// The store is mapped, not read into memory; one message is held at a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "MailFormats/Import/MessageImporter.h"
#include "MailFormats/Outlook/PSTFile.h"
#include "MailFormats/Outlook/PSTMessage.h"

namespace vb {

class PSTReader final : public MessageImporter {
 public:
  // Embedded messages are carried down to this depth of nesting below a store message.
  static constexpr int maximumEmbeddingDepth = 4;
  // At most this many embedded messages are rebuilt for one store message.
  static constexpr int maximumEmbeddedMessages = 64;

  // Whether the file begins with "!BDN". False for anything that cannot be read.
  static bool looksLikePST(const std::filesystem::path& path);

  // What one walk over the store may read in all, across its messages: a multiple of the
  // store's size (plus a small allowance). Far more than the blocks of a real store unpack
  // to, and far less than a small store whose messages all name one large attachment
  // would rebuild. Messages read once it is spent are reported, not handed on.
  using WalkBudget = WorkMeter::Budget;

  // Opens the store and loads its B-trees. Throws ImportError::unsupported with
  // "<file>: <description>" for every PSTFile::Failure, also for a file that cannot be
  // read ("<file>: damaged: cannot read <file>").
  explicit PSTReader(std::filesystem::path path);
  PSTReader(std::filesystem::path path, WalkBudget budget);

  // "Outlook offline store" for ".ost" files, "Outlook personal store" otherwise.
  std::string displayName() const override;
  // The number of normal-message nodes.
  std::int64_t estimatedCount() const override;
  void forEachMessage(const Body& body) const override;
  // Reports "<file>, message <nid>: <reason>" for each message that cannot be read. An
  // attachment a message cannot carry for a reason other than its kind (a limit, a fault
  // of the store) travels with the message, named by its subject and date
  // (SourceMessage::leftOutAttachments), for the import to count and name.
  void forEachMessage(const Body& body, const Unreadable& unreadable) const override;

  const PSTFile& file() const { return *file_; }
  bool isOST() const { return isOST_; }

 private:
  struct Walk;
  struct Attachments {
    std::vector<MIMEBuilder::Attachment> carried;
    std::vector<MissingAttachment> missing;
  };

  std::vector<std::uint32_t> messageNIDs() const;
  std::optional<std::uint32_t> visibleTop() const;
  PSTProperties properties(std::uint32_t nid, const PSTFile::SubnodeMap& map, Walk& walk) const;
  PSTProperties properties(const PSTFile::SubnodeRef& subnode, Walk& walk) const;
  PSTProperties propertiesOf(std::vector<Bytes> blocks, const PSTFile::SubnodeMap& map, Walk& walk) const;
  PSTFile::SubnodeMap subnodes(std::uint32_t nid, Walk& walk) const;
  std::vector<PSTRecipient> recipients(const PSTFile::SubnodeMap& map, Walk& walk) const;
  std::string folderPath(std::uint32_t nid, std::optional<std::uint32_t> top,
                         std::unordered_map<std::uint32_t, std::string>& names) const;
  std::string folderName(std::uint32_t nid) const;
  Attachments attachments(const PSTFile::SubnodeMap& map, int depth, Walk& walk) const;
  // The file name of an attachment whose properties could not be read whole, read again
  // from its own property context without any of its larger values; nothing when even
  // that fails.
  std::optional<std::string> attachmentName(const PSTFile::SubnodeRef& subnode) const;
  struct Embedded {
    Bytes bytes;
    std::optional<std::string> subject;  // when the message has a subject property
  };

  std::optional<Embedded> embeddedMessage(const PSTProperties& attachment, const PSTFile::SubnodeRef& ref,
                                       int depth, Walk& walk) const;
  PSTProperties::SubnodeData subnodeData(const PSTFile::SubnodeMap& map, Walk& walk) const;
  std::string fileName() const { return path_.filename().string(); }

  std::filesystem::path path_;
  WalkBudget budget_;
  std::shared_ptr<const PSTFile> file_;
  bool isOST_ = false;
};

}  // namespace vb
