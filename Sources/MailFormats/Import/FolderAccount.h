#pragma once
// A folder import's account of every file below the chosen folder, whatever kind the
// folder was taken for. One walk lists every file (hidden ones and symbolic links
// included, no link followed); the reader of the detected kind reads the files it claims;
// every other file is then, in walk order, either named with why it was left unread
// (hidden, a link, part of a subfolder that is a mail source of another kind, an mbox
// file, a file of a portable export beside its messages) or handed on as it is, for the
// import to store it as a message or set it aside as no mail. So every file ends stored,
// found already held, set aside or named: none is passed over unsaid.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MailFormats/Import/MessageImporter.h"
#include "MailFormats/Import/SourceDetector.h"

namespace vb {

class FolderAccount final : public MessageImporter {
 public:
  struct File {
    std::filesystem::path path;  // the walked root joined with the path below it
    bool isLink = false;
    bool hidden = false;         // its name or a folder above it begins with "."
    // The outermost folder above it that is a mail source of another kind, and that kind.
    std::filesystem::path foreignFolder;
    MailSourceKind foreignKind = MailSourceKind::unknown;
  };

  // Walks `walked` (the chosen folder, or the folders of it the reader reads from) once.
  // Mailboxes of files handed on are named by their folders below `root`. Throws
  // ImportError::holdsPortableExports, naming each, when portable exports lie below the
  // chosen folder and `kind` is not a portable export: read as plain files they would
  // lose their mailboxes and flags.
  FolderAccount(std::filesystem::path root, std::vector<std::filesystem::path> walked, MailSourceKind kind,
                std::unique_ptr<MessageImporter> reader);

  std::string displayName() const override { return reader_->displayName(); }
  std::int64_t estimatedCount() const override;
  void forEachMessage(const Body& body) const override;
  // The reader's walk, then the files it did not claim: named through `unreadable` as
  // left out, or handed on.
  void forEachMessage(const Body& body, const Unreadable& unreadable) const override;
  std::optional<std::vector<std::filesystem::path>> claimedFiles() const override { return reader_->claimedFiles(); }

  // Every file the walk met, in walk order.
  const std::vector<File>& files() const { return files_; }
  const MessageImporter& reader() const { return *reader_; }

  // Why a subfolder of this kind is not read with a folder of another kind: the
  // translatable text "<file>: part of <folder>, <the kind>; import that folder on its own".
  static LocalizedMessage partOfAnotherSource(const std::string& file, const std::string& folder, MailSourceKind kind);

 private:
  std::filesystem::path root_;
  MailSourceKind kind_;
  std::unique_ptr<MessageImporter> reader_;
  std::vector<File> files_;
  std::vector<std::pair<std::filesystem::path, int>> folderErrors_;
};

}  // namespace vb
