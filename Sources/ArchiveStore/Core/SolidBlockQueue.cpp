#include "ArchiveStore/Core/SolidBlockQueue.h"

#include <algorithm>
#include <utility>

namespace vb {

SolidBlockQueue::SolidBlockQueue(BlockWriter writer) : writer_(std::move(writer)) {}

void SolidBlockQueue::enqueue(PendingSolidMember member) {
  bytes_ += static_cast<std::int64_t>(member.plain.size());
  members_.push_back(std::move(member));
  if (bytes_ >= SolidBlock::blockBytes) flush();
}

std::int64_t SolidBlockQueue::flush() {
  if (members_.empty()) return 0;
  std::vector<ByteView> views;
  views.reserve(members_.size());
  for (const PendingSolidMember& m : members_) views.emplace_back(m.plain);
  const Bytes container = SolidBlock::pack(views);
  const SolidBlock::EncodedBlock encoded = SolidBlock::encode(container);
  writer_(container, encoded, members_);

  const auto written = static_cast<std::int64_t>(members_.size());
  members_.clear();
  bytes_ = 0;
  return written;
}

bool SolidBlockQueue::contains(std::int64_t messageID) const {
  return std::any_of(members_.begin(), members_.end(),
                     [&](const PendingSolidMember& m) { return m.messageID == messageID; });
}

void SolidBlockQueue::dropIf(const std::function<bool(const PendingSolidMember&)>& gone) {
  std::erase_if(members_, [&](const PendingSolidMember& m) {
    if (!gone(m)) return false;
    bytes_ -= static_cast<std::int64_t>(m.plain.size());
    return true;
  });
}

}  // namespace vb
