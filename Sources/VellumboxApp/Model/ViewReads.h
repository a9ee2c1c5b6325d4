#pragma once
// Reads of the shown archive that a sheet or a preview asks for through its concern's
// model, so that the view never touches the engine itself: each runs on the window's pool and hands its result to `done`
// on `receiver`'s thread, while the receiver lives and the window still shows that archive.
// Nothing is read, and `done` is not called, without an archive.
#include <QObject>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ArchiveStore/Catalog/CatalogMailboxes.h"
#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Catalog/SearchIndexGap.h"
#include "ArchiveStore/Catalog/SmartFolder.h"
#include "Foundation/Bytes.h"
#include "Foundation/CancellationToken.h"

namespace vb {

class FilterNode;
class OrganisationModel;
class PreviewSession;
class ReadingModel;

// What a smart folder with `filter` would hold: its count (stopped at `countCap`), the
// mailboxes with the most of its messages (at most `breakdownLimit`, none when they
// cannot be read) and what its words could not find through the search index. Nothing
// when the count fails.
struct SmartFolderPreview {
  SmartFolderCount count;
  std::vector<CatalogMailboxes::MailboxCount> breakdown;
  SearchIndexGap indexGap = SearchIndexGap::none;
};
void previewSmartFolder(OrganisationModel& model, const FilterNode& filter, std::int64_t countCap, std::int64_t breakdownLimit,
                        QObject* receiver, std::function<void(std::optional<SmartFolderPreview>)> done);

// Fills `session` with copies of the attachments, from `first` on (PreviewSession::prepare),
// until `cancel` is cancelled; `done` gets the session back once it is ready, or nothing
// when it failed.
void preparePreviewSession(ReadingModel& model, std::shared_ptr<PreviewSession> session,
                           std::vector<AttachmentRow> attachments, std::size_t first, const CancellationToken& cancel,
                           QObject* receiver, std::function<void(std::shared_ptr<PreviewSession>)> done);

// The decoded content of an attachment of at most `limit` bytes; nothing when it is larger
// or cannot be read.
void readAttachmentContent(ReadingModel& model, const AttachmentRow& attachment, std::int64_t limit, QObject* receiver,
                           std::function<void(std::optional<Bytes>)> done);

}  // namespace vb
