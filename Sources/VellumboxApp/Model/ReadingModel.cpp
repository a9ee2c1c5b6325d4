// The reading pane's state, the shown message's detail built off the main thread, what the
// pane offers for it and the erasure it confirms.
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/MainThread.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/Log.h"
#include "Foundation/StrictNumber.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/MessageFiles.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/BootTiming.h"
#include "VellumboxApp/Support/InternetAccessDefaults.h"
#include "VellumboxApp/Support/Localisation.h"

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

ReadingModel::ReadingModel(WindowContext& window, OrganisationModel& organisation, const SearchModel& search)
    : window_(window), organisation_(organisation), search_(search) {}

void ReadingModel::setDetail(std::shared_ptr<const MessageDetail> value) {
  expectMainThread(*this);
  detail_ = std::move(value);
  emit detailChanged();
}

void ReadingModel::setLoadingRow(std::optional<MessageRow> value) {
  expectMainThread(*this);
  loadingRow_ = std::move(value);
  emit loadingRowChanged();
}

void ReadingModel::setShowHTML(bool value) {
  expectMainThread(*this);
  showHTML_ = value;
  emit showHTMLChanged();
}

void ReadingModel::setShowAllHeaders(bool value) {
  expectMainThread(*this);
  showAllHeaders_ = value;
  emit showAllHeadersChanged();
}

void ReadingModel::setEraseRequested(bool value) {
  expectMainThread(*this);
  eraseRequested_ = value;
  emit eraseRequestedChanged();
}

void ReadingModel::setPendingErasure(std::optional<std::int64_t> value) {
  expectMainThread(*this);
  pendingErasure_ = std::move(value);
  emit pendingErasureChanged();
}

void ReadingModel::cancelDetail() { detailTask_.cancel(); }

void ReadingModel::loadDetail() {
  detailTask_.cancel();
  organisation_.refreshTagsForSelection();
  const std::optional<std::int64_t> selected = window_.selectedMessageID();
  if (!window_.archive() || !selected) {
    setDetail(nullptr);
    setLoadingRow(std::nullopt);
    return;
  }
  const std::int64_t id = *selected;
  std::optional<MessageRow> row;
  if (detail_ && detail_->row.id == id) {
    row = detail_->row;
  } else {
    const std::vector<MessageRow>& rows = search_.messages();
    const auto listed = std::find_if(rows.begin(), rows.end(), [&](const MessageRow& r) { return r.id == id; });
    if (listed != rows.end()) row = *listed;
  }
  // A message already shown is rebuilt without the loading state.
  const bool alreadyShown = detail_ && detail_->row.id == id;
  setLoadingRow(row && row->size >= loadingStateBytes && !alreadyShown ? row : std::nullopt);
  const TaskHandle::Ticket ticket = detailTask_.start();
  runOnArchive(
      window_,
      [id, cancel = ticket.cancel](MailArchive& archive, const ArchiveReader& reader) {
        DetailLoad load;
        std::optional<MessageRow> stored;
        try {
          stored = reader.catalog().message(id);
        } catch (const std::exception& e) {
          log::warning("detail", "message " + std::to_string(id) + " could not be looked up: " + e.what());
        }
        if (!stored) return load;
        const auto started = std::chrono::steady_clock::now();
        try {
          load.detail = std::make_shared<const MessageDetail>(archive, reader.catalog(), *stored, cancel);
        } catch (const OperationCancelled&) {
          load.cancelled = true;
          return load;
        }
        load.buildMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        load.cancelled = cancel.isCancelled();
        return load;
      },
      [this, id, ticket](const BackgroundOutcome<DetailLoad>& outcome) {
        const bool current = detailTask_.finish(ticket) && window_.selectedMessageID() == id;
        // Every message read to the end is timed, also one the selection has left behind.
        const DetailLoad* load = outcome.succeeded() ? &*outcome.value : nullptr;
        if (load && load->detail && !load->cancelled)
          BootTiming::markOnce("first message read in " + formatFixed(load->buildMilliseconds, 0) + " ms (" +
                               formatFixed(static_cast<double>(load->detail->row.size) / 1048576, 1) + " MB)");
        // A load that the selection left behind publishes nothing, also when its message
        // turned out to be missing: the newer load decides what the pane shows.
        if (!current || (load && load->cancelled)) return;
        if (!load || !load->detail) {
          setDetail(nullptr);
          setLoadingRow(std::nullopt);
          return;
        }
        setDetail(load->detail);
        setLoadingRow(std::nullopt);
        BootTiming::mark("first message on screen");
      });
}

void ReadingModel::forgetErased(const std::set<std::int64_t>& ids) {
  const std::optional<std::int64_t>& selected = window_.selectedMessageID();
  const bool shown = (detail_ && ids.count(detail_->row.id)) || (loadingRow_ && ids.count(loadingRow_->id)) ||
                     (selected && ids.count(*selected));
  if (shown) {
    detailTask_.cancel();
    setDetail(nullptr);
    setLoadingRow(std::nullopt);
  }
  MessageFiles::shared().removeErased(window_.archivePath(), ids);
  emit messagesErased(ids);
}

void ReadingModel::onErased(std::int64_t messageID, QObject* receiver, std::function<void()> gone) {
  connect(this, &ReadingModel::messagesErased, receiver,
          [messageID, gone = std::move(gone)](const std::set<std::int64_t>& ids) {
            if (ids.count(messageID)) gone();
          });
}

void ReadingModel::notesChangedOn(const std::set<std::int64_t>& ids) {
  for (std::int64_t id : ids) emit notesChanged(id);
}

bool ReadingModel::shownMessageHasHTML() const { return detail_ && detail_->html && !detail_->html->empty(); }

// Only a crypto-shredding archive can erase, and neither a held nor an erased message. A
// read-only archive is offered the erasure too and refuses it itself, with its own error.
bool ReadingModel::shownMessageErasable() const {
  return detail_ && window_.session() && window_.archiveShredsContent() && !detail_->onHold && !detail_->row.erased;
}

void ReadingModel::eraseSelectedMessage(const QString& typedReason, const QString& typedRequester) {
  if (!window_.archive() || !window_.selectedMessageID()) return;
  const std::int64_t id = *window_.selectedMessageID();
  const std::string reason = utf8(typedReason), requester = utf8(typedRequester);
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Erasing message %@…"), {std::to_string(id)}),
      [id, reason, requester](MailArchive& archive, const ArchiveReader&) { archive.eraseMessage(id, reason, requester); },
      [this, id](const BackgroundOutcome<void>& outcome) {
        if (alertedFailure(window_, outcome)) return;
        announceChange(window_, ArchiveChange{{}, {id}, false, false, true, false});
        // Set once the refresh is done: the list's own status text would replace it.
        window_.refreshAllThen([this, id] {
          window_.setStatusLine(
              filledText(VB_TRANSLATE("Vellumbox", "Message %@ erased — content key destroyed, pack bytes and audit chain untouched"),
                         {std::to_string(id)}));
        });
      },
      ArchiveChange{{}, {id}, false, false, true, false});
}

SenderImagePolicy ReadingModel::effectiveImagePolicy() const {
  const std::shared_ptr<ArchiveSession>& session = window_.session();
  const SenderImagePolicy own = session ? session->settings().imagePolicy : SenderImagePolicy::allOff(true);
  const std::set<ComplianceRegime> regimes = session ? session->settings().manifest.policy.regimes : std::set<ComplianceRegime>{};
  return own.resolved(InternetAccessDefaults::policy(window_.preferences()), regimes);
}

}  // namespace vb
