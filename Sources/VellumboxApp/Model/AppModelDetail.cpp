// The shown message: which row of the list selection the reading pane follows, its detail
// built off the main thread and drags of several rows.
#include <algorithm>
#include <chrono>
#include <mutex>

#include "Foundation/Log.h"
#include "Foundation/StrictNumber.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/BootTiming.h"
#include "VellumboxApp/Support/InternetAccessDefaults.h"

namespace vb {

namespace {

// What a detail load ended with: nothing when the catalog has no such message, the built
// detail otherwise (dropped later when the load was cancelled meanwhile).
struct DetailLoad {
  std::shared_ptr<const MessageDetail> detail;
  double buildMilliseconds = 0;
  bool cancelled = false;
};

}  // namespace

// Picks the message to show by comparing the selection with the previous one. A newly added row
// wins, and among several the lowest id, because the set is ordered: going from {3} to {3, 7, 9}
// shows 7.
void AppModel::followSelection(const std::set<std::int64_t>& previous) {
  const std::set<std::int64_t>& current = selectedMessageIDs_;
  std::optional<std::int64_t> candidate;
  for (std::int64_t id : current)
    if (!previous.count(id)) {
      candidate = id;
      break;
    }
  if (!candidate) {
    // Nothing was added, so rows were removed or the set is unchanged. A single remaining row is
    // followed, as 5 is when {3, 5} becomes {5}; otherwise the shown message stays the candidate.
    if (current.size() == 1)
      candidate = *current.begin();
    else
      candidate = selectedMessageID_;
  }
  if (candidate && current.count(*candidate)) {
    if (selectedMessageID_ == candidate) return;
    // The id is set before loadDetail, which reads it to know what to load.
    setSelectedMessageID(candidate);
    loadDetail();
    return;
  }
  // Only an empty selection clears the pane; while several other rows remain selected, the message
  // shown stays.
  if (current.empty() && selectedMessageID_) {
    setSelectedMessageID(std::nullopt);
    loadDetail();
  }
}

// Cancels the load before it, then either clears the pane or starts a background build. The ticket
// and the selected id are checked again on completion, so a late result cannot replace a newer
// one.
void AppModel::loadDetail() {
  detailTask_.cancel();
  organisation_->refreshTagsForSelection();
  if (!archive_ || !selectedMessageID_) {
    setDetail(nullptr);
    setLoadingRow(std::nullopt);
    return;
  }
  const std::int64_t id = *selectedMessageID_;
  std::optional<MessageRow> row;
  // The row is needed here only for its size. If neither the shown detail nor the list has it, no
  // loading state appears, and the job still looks the message up in the catalog.
  if (detail_ && detail_->row.id == id) {
    row = detail_->row;
  } else {
    const std::vector<MessageRow>& rows = search_->messages();
    const auto listed = std::find_if(rows.begin(), rows.end(), [&](const MessageRow& r) { return r.id == id; });
    if (listed != rows.end()) row = *listed;
  }
  // A message already shown is rebuilt without the loading state.
  const bool alreadyShown = detail_ && detail_->row.id == id;
  // Messages smaller than loadingStateBytes load without a loading state.
  setLoadingRow(row && row->size >= loadingStateBytes && !alreadyShown ? row : std::nullopt);
  const TaskHandle::Ticket ticket = detailTask_.start();
  runOnArchive(
      *this,
      [id, cancel = ticket.cancel](MailArchive& archive, const ArchiveReader& reader) {
        DetailLoad load;
        std::optional<MessageRow> stored;
        // A failed lookup is logged and then handled like a missing message, which clears the
        // pane.
        try {
          stored = reader.catalog().message(id);
        } catch (const std::exception& e) {
          log::warning("detail", "message " + std::to_string(id) + " could not be looked up: " + e.what());
        }
        if (!stored) return load;
        const auto started = std::chrono::steady_clock::now();
        load.detail = std::make_shared<const MessageDetail>(archive, reader.catalog(), *stored);
        load.buildMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        // Read after the build, so that a cancellation arriving during it is noticed too.
        load.cancelled = cancel.isCancelled();
        return load;
      },
      [this, id, ticket](const BackgroundOutcome<DetailLoad>& outcome) {
        // A load that the selection left behind publishes nothing, also when its message
        // turned out to be missing: the newer load decides what the pane shows.
        if (!detailTask_.finish(ticket) || selectedMessageID_ != id) return;
        if (!outcome.succeeded() || !outcome.value->detail) {
          setDetail(nullptr);
          setLoadingRow(std::nullopt);
          return;
        }
        const DetailLoad& load = *outcome.value;
        if (load.cancelled) return;
        // Size is given in units of 1048576 bytes: 3145728 bytes reads as 3.0 MB.
        BootTiming::markOnce("first message read in " + formatFixed(load.buildMilliseconds, 0) + " ms (" +
                             formatFixed(static_cast<double>(load.detail->row.size) / 1048576, 1) + " MB)");
        setDetail(load.detail);
        setLoadingRow(std::nullopt);
        BootTiming::mark("first message on screen");
      });
}

// Lets one row stand for a drag of several: the first selected one in list order. With rows 4, 7,
// 9 listed and 7, 9 selected, 7 gives true and 9 false. Row 4, outside the selection, stands for
// itself and gives true.
bool AppModel::dragRepresentative(const MessageRow& row) const {
  if (selectedMessageIDs_.size() < 2 || !selectedMessageIDs_.count(row.id)) return true;
  const std::vector<MessageRow>& rows = search_->messages();
  const auto first = std::find_if(rows.begin(), rows.end(),
                                  [&](const MessageRow& listed) { return selectedMessageIDs_.count(listed.id) > 0; });
  return first != rows.end() && first->id == row.id;
}

// A badge appears only on rows of a selection of two or more: with three selected, each of them
// gets 3.
std::optional<std::int64_t> AppModel::dragBadge(const MessageRow& row) const {
  if (selectedMessageIDs_.size() >= 2 && selectedMessageIDs_.count(row.id))
    return static_cast<std::int64_t>(selectedMessageIDs_.size());
  return std::nullopt;
}

// Resolves the archive's own choice against the app's standard and the archive's compliance
// regimes. Without an archive it starts from allOff and an empty set of regimes.
SenderImagePolicy AppModel::effectiveImagePolicy() const {
  const SenderImagePolicy own = archive_ ? archive_->senderImagePolicy() : SenderImagePolicy::allOff(true);
  const std::set<ComplianceRegime> regimes = archive_ ? archive_->manifest().policy.regimes : std::set<ComplianceRegime>{};
  return own.resolved(InternetAccessDefaults::policy(preferences_), regimes);
}

}  // namespace vb
