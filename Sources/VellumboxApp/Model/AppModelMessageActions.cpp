// What the list's selection asks of the window: the shown message follows it.
#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ReadingModel.h"

namespace vb {

void AppModel::followSelection(const std::set<std::int64_t>& previous) {
  const std::set<std::int64_t>& current = selectedMessageIDs_;
  // Rows added in bulk (Select All, its messages beyond the loaded rows arriving) around the
  // message being read leave it in the reading pane: none of them is the one last chosen.
  if (selectedMessageID_ && previous.count(*selectedMessageID_) && current.count(*selectedMessageID_)) {
    std::size_t added = 0;
    for (std::int64_t id : current)
      if (!previous.count(id) && ++added > 1) return;
  }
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

void AppModel::loadShownMessage() { reading_->loadDetail(); }

}  // namespace vb
