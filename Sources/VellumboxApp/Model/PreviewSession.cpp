/*
 * Writes a message's attachments into a private folder and keeps a position among the written
 * copies. prepare() clears the earlier session, makes the folder, then reads and writes the
 * attachments one by one, sorting each into items_ or skipped_. next() and previous() only move
 * index_ within items_, and cleanUp() brings all of this state back to empty.
 */
#include "VellumboxApp/Model/PreviewSession.h"

#include <QMimeDatabase>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "VellumboxApp/Model/MessageFiles.h"
#include "VellumboxApp/Model/PrivateFolder.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/DragFileNames.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

std::string extensionForMimeType(const std::string& mimeType) {
  const QMimeType type = QMimeDatabase().mimeTypeForName(qtext(mimeType));
  return type.isValid() ? utf8(type.preferredSuffix()) : std::string();
}

// Defined here, where PrivateFolder is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
PreviewSession::PreviewSession() = default;
PreviewSession::~PreviewSession() = default;

QString PreviewSession::directory() const { return folder_ ? folder_->path() : QString(); }

void PreviewSession::prepare(const std::vector<AttachmentRow>& attachments, std::ptrdiff_t start, const Reader& read,
                             const CancellationToken& cancel) {
  cleanUp();
  folder_ = std::make_unique<PrivateFolder>(QStringLiteral("Vellumbox-Preview"));
  if (!folder_->make()) {
    // Read before folder_ is reset, since removing the object could change errno.
    const std::string reason = std::strerror(errno);
    folder_.reset();
    errorMessage_ = LocalizedMessage::fill(
        translated(VB_TRANSLATE("Vellumbox", "The private folder for the preview could not be made: %@.")), {reason});
    return;
  }
  std::optional<std::size_t> startItem;
  std::int64_t written = 0;
  for (std::size_t position = 0; position < attachments.size() && !cancel.isCancelled(); ++position) {
    const AttachmentRow& attachment = attachments[position];
    const std::string name = attachment.displayName();
    // The catalog's size lets an oversized attachment be skipped before it is read.
    const bool fits = attachment.sizeDecoded <= maximumFileBytes && written + attachment.sizeDecoded <= maximumSessionBytes;
    std::optional<Bytes> bytes;
    if (fits) {
      try {
        bytes = read(attachment);
      } catch (const std::exception&) {
        // Listed as skipped just below, as an attachment too large to preview is.
      }
    }
    const auto size = bytes ? static_cast<std::int64_t>(bytes->size()) : 0;
    QString path;
    // The limits are checked again on the real size, which may differ from the catalog's. Four
    // attachments of 268,435,456 bytes fill the session exactly; a fifth is skipped. Empty
    // attachments are skipped too.
    if (bytes && size > 0 && size <= maximumFileBytes && written + size <= maximumSessionBytes)
      path = folder_->writeFile(attachmentFileName(name, extensionForMimeType(attachment.mimeType), position), *bytes);
    if (path.isEmpty()) {
      skipped_.push_back(name);
      continue;
    }
    written += size;
    items_.push_back(Item{attachment.id, path, name, attachment});
    // Each item written at or before `start` replaces the last, so the nearest one remains: with
    // start 3 and positions 2 and 3 skipped, position 1 is shown. A negative start leaves this
    // unset and the first item is shown.
    if (start >= 0 && static_cast<std::size_t>(start) >= position) startItem = items_.size() - 1;
  }
  index_ = items_.empty() ? 0 : std::min(items_.size() - 1, startItem.value_or(0));
  if (items_.empty() && !skipped_.empty()) {
    std::string names;
    for (const std::string& name : skipped_) names += (names.empty() ? "" : ", ") + name;
    errorMessage_ = LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "Could not extract: %@")), {names});
  }
}

void PreviewSession::next() {
  // Adding to the index rather than subtracting from size() keeps this right for an empty list.
  if (index_ + 1 < items_.size()) ++index_;
}

void PreviewSession::previous() {
  if (index_ > 0) --index_;
}

void PreviewSession::cleanUp() {
  // Must come before the reset, which removes the folder and with it the path needed here.
  if (folder_) MessageFiles::shared().forget(folder_->path());
  folder_.reset();
  items_.clear();
  skipped_.clear();
  errorMessage_.reset();
  index_ = 0;
}

}  // namespace vb
