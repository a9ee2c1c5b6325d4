#pragma once
// Reads mail kept one message per file: a single file, a folder tree of .eml (and
// similar) files, an MH folder of numbered files, and Outlook .msg files. A listed file
// that begins like an mbox file is read as one, streamed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "MailFormats/Import/MessageImporter.h"

namespace vb {

class EMLReader final : public MessageImporter {
 public:
  // An Outlook message file rebuilt as a MIME message.
  struct OutlookMessage {
    Bytes raw;
    std::optional<Date> received;
    bool isRead = false;
  };
  // Rebuilds the bytes of a compound file. Returns nullopt when the compound file holds
  // no Outlook message (it is then read as a plain message); throws (std::exception with
  // a description) when the file is damaged.
  using OutlookRebuilder = std::function<std::optional<OutlookMessage>(ByteView)>;
  // The Outlook message-file reader as a rebuilder; the reader's default.
  static std::optional<OutlookMessage> rebuildOutlookMessage(ByteView bytes);

  // "eml", "email", "mail", "rfc822", "mime", "txt", "msg".
  static const std::set<std::string>& messageFileExtensions();
  // The extension of a file name, lower-cased, without its dot ("EML" of "A.EML" gives
  // "eml"); empty without one.
  static std::string extensionOf(const std::string& name);
  // Whether a file name ends in one of messageFileExtensions(), in any case.
  static bool hasMessageFileExtension(const std::string& name);

  // What becomes of the files of a folder that are not message files by name (pictures,
  // documents) and of empty files: left out, or handed on as they are, so that the import
  // keeps them or names them and none vanishes unsaid.
  enum class OtherFiles { leftOut, handedOn };

  EMLReader(std::filesystem::path root, bool recursive, std::set<std::string> extensions,
            OtherFiles otherFiles = OtherFiles::leftOut, OutlookRebuilder outlookRebuilder = rebuildOutlookMessage);

  // Reads exactly the listed files below `root` (mailboxes named by their folders below it),
  // handing on every one that is no message file by name, for the import to keep or name.
  EMLReader(std::filesystem::path root, std::vector<std::filesystem::path> listed);

  // Folders below the root whose files are not read here (sources of another kind, which
  // a folder import names).
  void leaveOutFolders(const std::vector<std::filesystem::path>& folders);

  const std::filesystem::path& root() const { return root_; }
  bool recursive() const { return recursive_; }
  const std::set<std::string>& extensions() const { return extensions_; }

  std::string displayName() const override;
  // The number of listed files (an mbox file counts as one).
  std::int64_t estimatedCount() const override;
  void forEachMessage(const Body& body) const override;
  // Reports an unreadable file as "<path>: <reason>" and goes on. Fails with
  // ImportError::unsupported when there is no file to read.
  void forEachMessage(const Body& body, const Unreadable& unreadable) const override;

  // The files to read, sorted by their full path text.
  std::vector<std::filesystem::path> files() const;
  // The files of a folder source; nothing for a single file.
  std::optional<std::vector<std::filesystem::path>> claimedFiles() const override;
  // The mailbox path of one listed file.
  std::string folder(const std::filesystem::path& file) const;
  // At least 512 bytes beginning with the OLE2 compound-file signature.
  static bool looksLikeMSG(ByteView bytes);

 private:
  std::filesystem::path root_;
  bool recursive_;
  std::set<std::string> extensions_;
  OtherFiles otherFiles_;
  OutlookRebuilder outlookRebuilder_;
  std::optional<std::vector<std::filesystem::path>> listed_;
  std::set<std::string> foldersLeftOut_;  // normalised paths
};

}  // namespace vb
