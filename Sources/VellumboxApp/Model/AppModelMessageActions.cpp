// What the list's selection asks of the window: the shown message follows it, a message's
// context menu acts on it, a drag of several rows carries it, and the export sheet exports it.
#include <algorithm>

#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"

namespace vb {

void AppModel::followSelection(const std::set<std::int64_t>& previous) {
  const std::set<std::int64_t>& current = selectedMessageIDs_;
  std::optional<std::int64_t> candidate;
  for (std::int64_t id : current)
    if (!previous.count(id)) {
      candidate = id;
      break;
    }
  if (!candidate) {
    if (current.size() == 1)
      candidate = *current.begin();
    else
      candidate = selectedMessageID_;
  }
  if (candidate && current.count(*candidate)) {
    if (selectedMessageID_ == candidate) return;
    setSelectedMessageID(candidate);
    reading_->loadDetail();
    return;
  }
  if (current.empty() && selectedMessageID_) {
    setSelectedMessageID(std::nullopt);
    reading_->loadDetail();
  }
}

bool AppModel::dragRepresentative(const MessageRow& row) const {
  if (selectedMessageIDs_.size() < 2 || !selectedMessageIDs_.count(row.id)) return true;
  const std::vector<MessageRow>& rows = search_->messages();
  const auto first = std::find_if(rows.begin(), rows.end(),
                                  [&](const MessageRow& listed) { return selectedMessageIDs_.count(listed.id) > 0; });
  return first != rows.end() && first->id == row.id;
}

std::optional<std::int64_t> AppModel::dragBadge(const MessageRow& row) const {
  if (selectedMessageIDs_.size() >= 2 && selectedMessageIDs_.count(row.id))
    return static_cast<std::int64_t>(selectedMessageIDs_.size());
  return std::nullopt;
}

std::vector<MessageRow> AppModel::contextTargets(const MessageRow& row) const {
  if (selectedMessageIDs_.size() >= 2 && selectedMessageIDs_.count(row.id))
    return selectedRows(search_->messages(), selectedMessageIDs_);
  return {row};
}

bool AppModel::archiveShredsContent() const {
  return session_ && session_->settings().manifest.policy.cryptoShreddingEnabled;
}

void AppModel::exportMessages(const std::vector<MessageRow>& rows) {
  std::set<std::int64_t> ids;
  for (const MessageRow& row : rows) ids.insert(row.id);
  setSelectedMessageIDs(std::move(ids));
  setSheet(AppSheet::exportMessages);
}

}  // namespace vb
