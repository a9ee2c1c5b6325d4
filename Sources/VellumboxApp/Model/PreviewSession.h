#pragma once
// The attachments of one message as files for the preview sheet: each written once, decoded,
// into a private folder of the session's own, so that moving between them reads nothing more
// from the archive. Names are cleaned (never a path, never hidden) and equal names are
// numbered, never overwritten; files are never executable; one attachment above the size cap,
// or beyond the session's total, is skipped like one that cannot be read. cleanUp() (or the
// session's end) removes the folder with everything in it.
//
// prepare() reads and writes; it may run on a worker thread as long as nobody else touches
// the session meanwhile. Everything else runs on the thread that owns the session.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "Foundation/Bytes.h"
#include "Foundation/CancellationToken.h"

namespace vb {

class PrivateFolder;

class PreviewSession {
 public:
  struct Item {
    std::int64_t id = 0;
    QString path;      // the written copy
    std::string name;  // the attachment's display name, not the copy's file name
    AttachmentRow attachment;
  };
  // The decoded bytes of an attachment; may throw.
  using Reader = std::function<Bytes(const AttachmentRow&)>;

  // Largest attachment written for a preview, and most bytes one session writes.
  static constexpr std::int64_t maximumFileBytes = 268'435'456;
  static constexpr std::int64_t maximumSessionBytes = 1'073'741'824;

  PreviewSession();
  ~PreviewSession();
  PreviewSession(const PreviewSession&) = delete;
  PreviewSession& operator=(const PreviewSession&) = delete;

  // Starts afresh (the previous folder removed), writes every attachment it can and shows the
  // one at `start` (clamped), or the nearest written one before it, else the first. Once
  // `cancel` is cancelled (the sheet closed) no further attachment is read.
  void prepare(const std::vector<AttachmentRow>& attachments, std::ptrdiff_t start, const Reader& read,
               const CancellationToken& cancel = {});
  void next();
  void previous();
  void cleanUp();

  const std::vector<Item>& items() const { return items_; }
  std::size_t index() const { return index_; }
  const Item* current() const { return index_ < items_.size() ? &items_[index_] : nullptr; }
  // Why nothing can be shown; set only while there are no items.
  const std::optional<std::string>& errorMessage() const { return errorMessage_; }
  // Display names of the attachments that could not be written, in list order.
  const std::vector<std::string>& skipped() const { return skipped_; }
  // The session's folder; empty when none is made.
  QString directory() const;

 private:
  std::unique_ptr<PrivateFolder> folder_;
  std::vector<Item> items_;
  std::size_t index_ = 0;
  std::optional<std::string> errorMessage_;
  std::vector<std::string> skipped_;
};

// The customary file-name extension of a MIME type (without dot); empty when none is known.
std::string extensionForMimeType(const std::string& mimeType);

}  // namespace vb
