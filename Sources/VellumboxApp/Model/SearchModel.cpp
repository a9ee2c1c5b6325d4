// The message list: its state, the query of the window's current view, the first page with
// its totals and status line, search as you type, submitted searches, paging and the rows'
// mailbox labels.
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Model/MainThread.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>
#include <iterator>
#include <unordered_map>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStore/Search/ArchiveSearch.h"
#include "ArchiveStore/Search/SearchQueryParser.h"
#include "Foundation/StrictNumber.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SessionOrganisation.h"
#include "VellumboxApp/Support/BootTiming.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Support/SearchIndexTexts.h"

namespace vb {

namespace {

constexpr auto liveSearchDelay = std::chrono::milliseconds(180);
// Rows before the end of the list at which the next page is asked for.
constexpr std::size_t pageAhead = 20;

// Spaces and tabs, not line breaks, at both ends.
std::string trimmedSpacesAndTabs(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

Date startOfYearUTC(int year) {
  const std::chrono::sys_days day{std::chrono::year{year} / std::chrono::January / 1};
  return Date{static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(day.time_since_epoch()).count())};
}

void combineFilter(SearchQuery& query, FilterNode node) {
  if (!query.filter)
    query.filter = std::move(node);
  else
    query.filter = FilterNode(FilterNode::Group{UUID::random(), FilterNode::Match::all, {std::move(node), *query.filter}});
}

// A page of the list with where each of its rows is filed: its unread and flag marks, and
// its mailbox label outside a mailbox, arrive with the row.
struct ListedPage {
  SearchResult result;
  std::unordered_map<std::int64_t, CatalogMailboxes::Filing> filings;
};

std::unordered_map<std::int64_t, CatalogMailboxes::Filing> filingsOf(const ArchiveReader& reader,
                                                                     const std::vector<SearchHit>& hits) {
  std::vector<std::int64_t> ids;
  ids.reserve(hits.size());
  for (const SearchHit& hit : hits) ids.push_back(hit.id());
  return reader.catalog().mailboxes(ids);
}

bool hits(const std::vector<SearchHit>& found, std::int64_t id) {
  return std::any_of(found.begin(), found.end(), [&](const SearchHit& hit) { return hit.id() == id; });
}

// The rows of `query` down to the message `kept`, which a change elsewhere may have moved
// past the pages read: read on, each time as many rows again, while it still matches.
void readOnTo(const ArchiveReader& reader, const SearchQuery& query, std::int64_t kept, SearchResult& result,
              const CancellationToken& cancel) {
  if (hits(result.hits, kept) || static_cast<std::int64_t>(result.hits.size()) < query.limit) return;
  SearchQuery matches = query;
  matches.recordInJournal = false;
  matches.messageIDs = std::vector<std::int64_t>{kept};
  matches.offset = 0;
  matches.limit = 1;
  if (reader.search(matches, cancel, ArchiveSearch::defaultTimeLimit, ArchiveSearch::Counting::later).hits.empty()) return;
  SearchQuery next = query;
  next.recordInJournal = false;
  while (!hits(result.hits, kept) && static_cast<std::int64_t>(result.hits.size()) < SearchResult::countCap) {
    next.offset = static_cast<std::int64_t>(result.hits.size());
    next.limit = std::min(next.offset, SearchResult::countCap - next.offset);
    SearchResult more = reader.search(next, cancel, ArchiveSearch::defaultTimeLimit, ArchiveSearch::Counting::later);
    const bool last = static_cast<std::int64_t>(more.hits.size()) < next.limit;
    result.hits.insert(result.hits.end(), std::make_move_iterator(more.hits.begin()),
                       std::make_move_iterator(more.hits.end()));
    result.elapsed += more.elapsed;
    if (last) {
      result.countIsExact = true;
      break;
    }
  }
  result.totalMatches = static_cast<std::int64_t>(result.hits.size());
}

std::vector<MessageRow> takeRows(SearchResult& result) {
  std::vector<MessageRow> rows;
  rows.reserve(result.hits.size());
  for (SearchHit& hit : result.hits) rows.push_back(std::move(hit.message));
  return rows;
}

bool lists(const std::vector<MessageRow>& rows, std::int64_t id) {
  return std::any_of(rows.begin(), rows.end(), [&](const MessageRow& row) { return row.id == id; });
}

QString statusText(std::int64_t total, bool exact, double elapsed, bool usedFullText, SearchIndexGap indexGap) {
  // A total that is not exact is a lower bound: always more than one.
  QString text = exact ? countedText("%1 message", VB_TRANSLATE_N("Vellumbox", "%1 messages"), total)
                       : filledText(VB_TRANSLATE("Vellumbox", "%@+ messages"), {FormatterCache::shared().count(total)});
  text += qtext(" · " + formatFixed(elapsed * 1000, 0) + " ms");
  if (usedFullText) text += qtext(" · " + translated(VB_TRANSLATE("Vellumbox", "full text")));
  // What the words looked for could not find: the list is not every match.
  if (indexGap != SearchIndexGap::none) text += qtext(" · " + searchindextext::aside(indexGap));
  return text;
}

}  // namespace

SearchModel::SearchModel(WindowContext& window) : app_(window) {
  if (auto stored = app_.preferences().value(prefkey::liveSearch))
    if (auto* flag = std::get_if<bool>(&*stored)) liveSearch_ = *flag;
  liveSearchTask_.setSingleShot(true);
  connect(&app_, &WindowContext::selectedMessageIDsChanged, this, [this] {
    if (!selectingEveryMessage_) everyMessage_.clear();
  });
}

void SearchModel::setSearchText(QString value) {
  expectMainThread(*this);
  // The same text again is no edit: the live search is not started over.
  if (value == searchText_) return;
  searchText_ = std::move(value);
  emit searchTextChanged();
}

void SearchModel::setSortOrder(SearchQuery::Sort value) {
  expectMainThread(*this);
  sortOrder_ = std::move(value);
  emit sortOrderChanged();
}

void SearchModel::setLiveSearch(bool value) {
  expectMainThread(*this);
  liveSearch_ = value;
  app_.preferences().setValue(prefkey::liveSearch, value);
  emit liveSearchChanged();
}

void SearchModel::setLastSearchMilliseconds(int value) {
  expectMainThread(*this);
  lastSearchMilliseconds_ = value;
  emit lastSearchMillisecondsChanged();
}

void SearchModel::setMessages(std::vector<MessageRow> value) {
  expectMainThread(*this);
  messages_ = std::move(value);
  emit messagesChanged();
}

void SearchModel::setTotalMatches(std::int64_t value) {
  expectMainThread(*this);
  totalMatches_ = value;
  emit totalMatchesChanged();
}

void SearchModel::setTotalIsExact(bool value) {
  expectMainThread(*this);
  totalIsExact_ = value;
  emit totalIsExactChanged();
}

void SearchModel::setSearchElapsed(double value) {
  expectMainThread(*this);
  searchElapsed_ = value;
  emit searchElapsedChanged();
}

void SearchModel::setUsedFullText(bool value) {
  expectMainThread(*this);
  usedFullText_ = value;
  emit usedFullTextChanged();
}

void SearchModel::setLoadedPage(int value) {
  expectMainThread(*this);
  loadedPage_ = value;
  emit loadedPageChanged();
}

void SearchModel::setIsLoadingMore(bool value) {
  expectMainThread(*this);
  isLoadingMore_ = value;
  emit isLoadingMoreChanged();
}

void SearchModel::setRecordNextSearch(bool value) {
  expectMainThread(*this);
  recordNextSearch_ = value;
  emit recordNextSearchChanged();
}

void SearchModel::setMailboxOfMessage(std::map<std::int64_t, CatalogMailboxes::Filing> value) {
  expectMainThread(*this);
  mailboxOfMessage_ = std::move(value);
  emit mailboxOfMessageChanged();
}

SearchQuery SearchModel::currentQuery(int offset) {
  const std::string typed = utf8(searchText_);
  const bool blank = trimmedSpacesAndTabs(typed).empty();
  SearchQuery query = blank ? SearchQuery{} : SearchQueryParser::parse(typed);
  std::optional<SearchQuery::Sort> proposedSort;
  const SidebarSelection& selection = app_.selection();
  switch (selection.kind) {
    case SidebarSelection::Kind::folder:
      query.folderID = selection.number;
      break;
    case SidebarSelection::Kind::account:
      query.accountID = selection.number;
      break;
    case SidebarSelection::Kind::smartFolder:
      if (app_.session())
        for (const SmartFolder& folder : app_.session()->organisation().smartFolders())
          if (folder.id == selection.text) {
            combineFilter(query, folder.filter);
            if (blank) proposedSort = folder.sort;
            break;
          }
      break;
    case SidebarSelection::Kind::tag:
      if (app_.session())
        for (const ArchiveTag& tag : app_.session()->organisation().tags())
          if (tag.id == selection.number) {
            combineFilter(query, FilterCondition{UUID::random(), FilterField::tag, FilterOperator::isEqual, tag.name});
            break;
          }
      break;
    case SidebarSelection::Kind::contact:
      query.participant = selection.text;
      break;
    case SidebarSelection::Kind::timeline:
      query.dateFrom = startOfYearUTC(static_cast<int>(selection.number));
      query.dateTo = startOfYearUTC(static_cast<int>(selection.number) + 1);
      break;
    case SidebarSelection::Kind::attachments:
      query.hasAttachment = true;
      break;
    default:
      break;
  }
  query.sort = proposedSort && sortOrder_ == SearchQuery::Sort::dateDescending ? *proposedSort : sortOrder_;
  query.recordInJournal = recordNextSearch_;
  setRecordNextSearch(false);
  query.limit = app_.pageSize();
  query.offset = offset;
  return query;
}

void SearchModel::reloadMessages() { reloadMessagesThen({}); }

void SearchModel::reloadMessagesThen(std::function<void()> then) { reload(std::move(then), 1, false); }

int SearchModel::shownPages() const {
  const auto pageSize = static_cast<std::size_t>(std::max(1, app_.pageSize()));
  return static_cast<int>(std::max<std::size_t>(1, (messages_.size() + pageSize - 1) / pageSize));
}

void SearchModel::reloadShownRows(std::function<void()> then) { reload(std::move(then), shownPages(), true); }

void SearchModel::reloadAfterChange() { reload({}, shownPages(), true, true); }

void SearchModel::dropErased(const std::set<std::int64_t>& ids) {
  if (std::erase_if(messages_, [&](const MessageRow& row) { return ids.count(row.id) > 0; }) > 0) emit messagesChanged();
}

void SearchModel::reload(std::function<void()> then, int pages, bool keepPlace, bool afterChange) {
  if (!app_.archive()) return;
  setLoadedPage(pages - 1);
  // A page still being added belongs to the list this reload replaces.
  setIsLoadingMore(false);
  countPending_ = false;
  pageAskedBeforeCount_.reset();
  pageRequests_.invalidate();
  std::optional<SearchQuery> first = firstPageQuery();
  if (!first) return;
  SearchQuery query = std::move(*first);
  query.limit *= pages;
  const auto request = searchRequests_.next();
  // A reload replaces any still running: what was to follow that one follows this one.
  if (then) afterReload_.push_back(std::move(then));
  // The list's count goes to the status line when nothing has put a status there since the
  // list was asked for; a view read again after a change replaces only the list's own.
  if (afterChange && app_.statusLineVersion() != listStatusLineVersion_)
    statusLineAtReload_.reset();
  else
    statusLineAtReload_ = app_.statusLineVersion();
  // The same view read again keeps the message its user is reading, wherever the change
  // moved it.
  const std::optional<std::int64_t> kept = keepPlace ? app_.selectedMessageID() : std::nullopt;
  // The page is shown as soon as it is read; the count, which can take longer than the page
  // over a large archive, follows and completes the totals and the status line.
  runOnArchive(
      app_, [query, kept, cancel = app_.archiveWork()](MailArchive&, const ArchiveReader& reader) {
        return BootTiming::measure("reloadMessages", [&] {
          ListedPage page{reader.search(query, cancel, ArchiveSearch::defaultTimeLimit, ArchiveSearch::Counting::later), {}};
          if (kept) readOnTo(reader, query, *kept, page.result, cancel);
          page.filings = filingsOf(reader, page.result.hits);
          return page;
        });
      },
      [this, request, query, keepPlace](BackgroundOutcome<ListedPage> outcome) mutable {
        if (!searchRequests_.isCurrent(request)) return;
        if (!outcome.succeeded()) {
          afterReload_.clear();
          reportSearchFailure(outcome.error);
          return;
        }
        SearchResult& result = outcome.value->result;
        // A short first page holds every match: nothing is left to count, unless the search
        // is to be journalled with its count. Known before the list changes, so that a view
        // asking for the next page at once is answered once the count is in.
        countPending_ = !result.countIsExact || query.recordInJournal;
        // Rows read on to the kept message are pages loaded: paging goes on after them.
        const auto pageSize = static_cast<std::size_t>(std::max(1, app_.pageSize()));
        setLoadedPage(std::max(loadedPage_, static_cast<int>((result.hits.size() + pageSize - 1) / pageSize) - 1));
        setMailboxOfMessage({outcome.value->filings.begin(), outcome.value->filings.end()});
        keepingPlace_ = keepPlace;
        setMessages(takeRows(result));
        keepingPlace_ = false;
        setTotalMatches(result.totalMatches);
        setTotalIsExact(result.countIsExact);
        setUsedFullText(result.usedFullText);
        if (indexGap_ != result.indexGap) {
          indexGap_ = result.indexGap;
          emit indexGapChanged();
        }
        // The page's own time until the count adds its share.
        setSearchElapsed(result.elapsed);
        setLastSearchMilliseconds(static_cast<int>(result.elapsed * 1000));
        const bool everyMessageSelected = !everyMessage_.empty();
        std::set<std::int64_t> kept;
        for (std::int64_t id : app_.selectedMessageIDs())
          if (lists(messages_, id)) kept.insert(id);
        app_.setSelectedMessageIDs(std::move(kept));
        if (everyMessageSelected) selectEveryMessage();
        const std::optional<std::int64_t>& shown = app_.selectedMessageID();
        if (!shown || !lists(messages_, *shown))
          app_.setSelectedMessageID(messages_.empty() ? std::nullopt : std::optional<std::int64_t>(messages_.front().id));
        if (shown && app_.selectedMessageIDs().empty()) app_.setSelectedMessageIDs({*shown});
        app_.loadShownMessage();
        if (!countPending_) {
          publishSearchTotals(result.totalMatches, true, result.elapsed);
          return;
        }
        countMatches(query, request, result.elapsed);
      });
}

void SearchModel::countMatches(const SearchQuery& query, unsigned long long request, double pageElapsed) {
  runOnArchive(
      app_, [query, cancel = app_.archiveWork()](MailArchive&, const ArchiveReader& reader) {
        const auto start = std::chrono::steady_clock::now();
        const ArchiveSearch::Count counted = reader.count(query, cancel);
        return std::pair(counted, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      },
      [this, request, pageElapsed](BackgroundOutcome<std::pair<ArchiveSearch::Count, double>> outcome) {
        if (!searchRequests_.isCurrent(request)) return;
        countPending_ = false;
        if (!outcome.succeeded()) {
          pageAskedBeforeCount_.reset();
          afterReload_.clear();
          reportSearchFailure(outcome.error);
          return;
        }
        const auto& [counted, elapsed] = *outcome.value;
        publishSearchTotals(counted.total, counted.isExact, pageElapsed + elapsed);
      },
      ReadConnection::figures);
}

void SearchModel::reportSearchFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    app_.setErrorMessage(qtext(localised(error)));
  }
}

void SearchModel::publishSearchTotals(std::int64_t total, bool exact, double elapsed) {
  setTotalMatches(total);
  setTotalIsExact(exact);
  setSearchElapsed(elapsed);
  setLastSearchMilliseconds(static_cast<int>(elapsed * 1000));
  if (app_.statusLineVersion() == statusLineAtReload_ && !app_.statusLineKept()) {
    app_.setStatusLine(statusText(totalMatches_, totalIsExact_, searchElapsed_, usedFullText_, indexGap_));
    listStatusLineVersion_ = app_.statusLineVersion();
  }
  // Room for every row the count promises, taken now: growing the list page by page would
  // move all rows loaded so far to fresh memory now and then, a pause the scrolling user
  // feels. The room is address space only until rows fill it.
  messages_.reserve(static_cast<std::size_t>(std::min(totalMatches_, SearchResult::countCap)));
  if (std::optional<MessageRow> asked = std::exchange(pageAskedBeforeCount_, std::nullopt)) loadMoreIfNeeded(*asked);
  for (std::function<void()>& then : std::exchange(afterReload_, {})) then();
}

void SearchModel::searchTextEdited() {
  if (!liveSearchTimerReady_) {
    liveSearchTask_.setSingleShot(true);
    liveSearchTask_.setTimerType(Qt::PreciseTimer);
    connect(&liveSearchTask_, &QTimer::timeout, this, &SearchModel::reloadMessages);
    liveSearchTimerReady_ = true;
  }
  liveSearchTask_.stop();
  if (!liveSearch_) return;
  liveSearchTask_.start(liveSearchDelay);
}

void SearchModel::submitSearch() {
  liveSearchTask_.stop();
  setRecordNextSearch(!trimmedSpacesAndTabs(utf8(searchText_)).empty());
  reloadMessages();
}

void SearchModel::loadMoreIfNeeded(const MessageRow& currentItem) {
  if (isLoadingMore_) return;
  if (countPending_) {
    pageAskedBeforeCount_ = currentItem;
    return;
  }
  if (static_cast<std::int64_t>(messages_.size()) >= totalMatches_) return;
  if (messages_.empty()) return;
  const auto found = std::find_if(messages_.begin(), messages_.end(),
                                  [&](const MessageRow& row) { return row.id == currentItem.id; });
  if (found == messages_.end()) return;
  if (static_cast<std::size_t>(found - messages_.begin()) + pageAhead < messages_.size()) return;
  setIsLoadingMore(true);
  setLoadedPage(loadedPage_ + 1);
  if (!app_.archive()) {
    setIsLoadingMore(false);
    return;
  }
  SearchQuery query;
  try {
    query = currentQuery(loadedPage_ * app_.pageSize());
  } catch (const std::exception& error) {
    app_.setErrorMessage(qtext(localised(error)));
    setIsLoadingMore(false);
    return;
  }
  // A reload started meanwhile replaces the list this page would extend.
  const auto pageRequest = pageRequests_.next();
  runOnArchive(
      app_, [query, cancel = app_.archiveWork()](MailArchive&, const ArchiveReader& reader) {
        // The list's totals are known already: counting again with every page would cost
        // as much as the first count each time.
        ListedPage page{reader.search(query, cancel, ArchiveSearch::defaultTimeLimit, ArchiveSearch::Counting::later), {}};
        page.filings = filingsOf(reader, page.result.hits);
        return page;
      },
      [this, pageRequest](BackgroundOutcome<ListedPage> outcome) {
        if (!pageRequests_.isCurrent(pageRequest)) return;
        if (outcome.succeeded()) {
          mailboxOfMessage_.insert(outcome.value->filings.begin(), outcome.value->filings.end());
          // Appended in place: copying the whole list for every page would make scrolling
          // through a long list slower with each page.
          std::vector<MessageRow> rows = takeRows(outcome.value->result);
          messages_.insert(messages_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
          emit messagesChanged();
        } else {
          reportSearchFailure(outcome.error);
        }
        setIsLoadingMore(false);
      });
}

void SearchModel::applyLiveSearchDefault() {
  if (!app_.session()) return;
  // The shared rule stores false at most once, while the preference was never set.
  const std::int64_t messages = app_.session()->organisation().totals().stats.messages;
  if (!vb::applyLiveSearchDefault(app_.preferences(), messages) && liveSearch_) setLiveSearch(false);
}

std::optional<SearchQuery> SearchModel::firstPageQuery() {
  try {
    return currentQuery(0);
  } catch (const std::exception& error) {
    app_.setErrorMessage(qtext(localised(error)));
    return std::nullopt;
  }
}

void SearchModel::selectEveryMessage() {
  expectMainThread(*this);
  if (!app_.session()) return;
  std::optional<SearchQuery> query = firstPageQuery();
  if (!query) return;
  // Selecting is no search of the user's: it is not journalled.
  query->recordInJournal = false;
  const unsigned long long list = searchRequests_.current();
  runOnArchive(
      app_,
      [query = std::move(*query)](MailArchive& archive, const ArchiveReader& reader) {
        return ArchiveSearch(archive, reader.catalog()).matchingIDs(query);
      },
      [this, list](BackgroundOutcome<std::vector<std::int64_t>> outcome) {
        if (!searchRequests_.isCurrent(list)) return;
        if (!outcome.succeeded()) return reportSearchFailure(outcome.error);
        selectingEveryMessage_ = true;
        app_.setSelectedMessageIDs(std::set<std::int64_t>(outcome.value->begin(), outcome.value->end()));
        selectingEveryMessage_ = false;
        everyMessage_ = std::move(*outcome.value);
      });
}

std::vector<std::int64_t> SearchModel::selectedInListOrder() const {
  const std::set<std::int64_t>& selected = app_.selectedMessageIDs();
  std::vector<std::int64_t> ordered;
  std::set<std::int64_t> listed;
  for (const MessageRow& row : selectedRows(messages_, selected)) {
    ordered.push_back(row.id);
    listed.insert(row.id);
  }
  for (std::int64_t id : everyMessage_)
    if (selected.count(id) && listed.insert(id).second) ordered.push_back(id);
  // A selected message neither loaded nor among a Select All's still belongs to the selection.
  for (std::int64_t id : selected)
    if (listed.insert(id).second) ordered.push_back(id);
  return ordered;
}

std::vector<std::int64_t> SearchModel::contextTargets(const MessageRow& row) const {
  const std::set<std::int64_t>& selected = app_.selectedMessageIDs();
  if (selected.size() >= 2 && selected.count(row.id)) return selectedInListOrder();
  return {row.id};
}

SearchModel::LoadedRows SearchModel::loadedRows(const std::vector<std::int64_t>& ids) const {
  std::unordered_map<std::int64_t, const MessageRow*> byID;
  byID.reserve(messages_.size());
  for (const MessageRow& row : messages_) byID.emplace(row.id, &row);
  LoadedRows split;
  for (std::int64_t id : ids) {
    if (const auto found = byID.find(id); found != byID.end())
      split.rows.push_back(*found->second);
    else
      split.unloaded.push_back(id);
  }
  return split;
}

void SearchModel::withContextTargetRows(const MessageRow& row, std::function<void(std::vector<MessageRow>)> done) {
  expectMainThread(*this);
  const std::vector<std::int64_t> ids = contextTargets(row);
  LoadedRows split = loadedRows(ids);
  if (split.unloaded.empty()) return done(std::move(split.rows));
  runOnArchive(
      app_,
      [unloaded = std::move(split.unloaded)](MailArchive&, const ArchiveReader& reader) {
        std::unordered_map<std::int64_t, MessageRow> read;
        for (std::int64_t id : unloaded)
          if (std::optional<MessageRow> found = reader.catalog().message(id)) read.emplace(id, std::move(*found));
        return read;
      },
      [this, ids, loaded = std::move(split.rows), done = std::move(done)](
          BackgroundOutcome<std::unordered_map<std::int64_t, MessageRow>> outcome) {
        if (!outcome.succeeded()) return reportSearchFailure(outcome.error);
        // In the list's order again: the loaded rows as they were when asked for, the others as read.
        std::unordered_map<std::int64_t, const MessageRow*> byID;
        for (const MessageRow& listed : loaded) byID.emplace(listed.id, &listed);
        std::vector<MessageRow> rows;
        rows.reserve(ids.size());
        for (std::int64_t id : ids) {
          if (const auto found = byID.find(id); found != byID.end())
            rows.push_back(*found->second);
          else if (const auto readRow = outcome.value->find(id); readRow != outcome.value->end())
            rows.push_back(std::move(readRow->second));
        }
        done(std::move(rows));
      });
}

bool SearchModel::dragRepresentative(const MessageRow& row) const {
  const std::set<std::int64_t>& selected = app_.selectedMessageIDs();
  if (selected.size() < 2 || !selected.count(row.id)) return true;
  const auto first = std::find_if(messages_.begin(), messages_.end(),
                                  [&](const MessageRow& listed) { return selected.count(listed.id) > 0; });
  return first != messages_.end() && first->id == row.id;
}

std::optional<std::int64_t> SearchModel::dragBadge(const MessageRow& row) const {
  const std::set<std::int64_t>& selected = app_.selectedMessageIDs();
  if (selected.size() >= 2 && selected.count(row.id)) return static_cast<std::int64_t>(selected.size());
  return std::nullopt;
}

}  // namespace vb
