#pragma once
// The message list of one archive window: the query of the window's current view (search
// text, sort order and the sidebar's selection), the first page with its totals and status
// line, search as you type, submitted searches, paging and the mailbox label of each listed
// row. The window's model owns it for the window's life; it reaches the open archive,
// the sidebar's selection, the status line and the error alert through its WindowContext.
//
// Every property notifies its readers through its change signal on every write. Engine work
// runs on the window's thread pool and hands its result back to the main thread, where it
// is dropped when the window shows another archive by then, or when a newer request of the
// same kind replaced it.
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "ArchiveStore/Catalog/CatalogMailboxes.h"
#include "ArchiveStore/Search/SearchQuery.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/WindowContext.h"

namespace vb {


class SearchModel final : public QObject {
  Q_OBJECT

  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
  Q_PROPERTY(SearchQuery::Sort sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)
  Q_PROPERTY(bool liveSearch READ liveSearch WRITE setLiveSearch NOTIFY liveSearchChanged)
  Q_PROPERTY(int lastSearchMilliseconds READ lastSearchMilliseconds WRITE setLastSearchMilliseconds NOTIFY lastSearchMillisecondsChanged)
  Q_PROPERTY(std::vector<MessageRow> messages READ messages WRITE setMessages NOTIFY messagesChanged)
  Q_PROPERTY(std::int64_t totalMatches READ totalMatches WRITE setTotalMatches NOTIFY totalMatchesChanged)
  Q_PROPERTY(bool totalIsExact READ totalIsExact WRITE setTotalIsExact NOTIFY totalIsExactChanged)
  Q_PROPERTY(double searchElapsed READ searchElapsed WRITE setSearchElapsed NOTIFY searchElapsedChanged)
  Q_PROPERTY(bool usedFullText READ usedFullText WRITE setUsedFullText NOTIFY usedFullTextChanged)
  Q_PROPERTY(SearchIndexGap indexGap READ indexGap NOTIFY indexGapChanged)
  Q_PROPERTY(int loadedPage READ loadedPage WRITE setLoadedPage NOTIFY loadedPageChanged)
  Q_PROPERTY(bool isLoadingMore READ isLoadingMore WRITE setIsLoadingMore NOTIFY isLoadingMoreChanged)
  Q_PROPERTY(bool recordNextSearch READ recordNextSearch WRITE setRecordNextSearch NOTIFY recordNextSearchChanged)
  Q_PROPERTY(std::map<std::int64_t, CatalogMailboxes::Filing> mailboxOfMessage READ mailboxOfMessage WRITE setMailboxOfMessage NOTIFY mailboxOfMessageChanged)

 public:
  // Live search as the per-user store ("liveSearch") of the window's model has it.
  explicit SearchModel(WindowContext& window);
  SearchModel(const SearchModel&) = delete;
  SearchModel& operator=(const SearchModel&) = delete;

  // The window that shows this concern: its selection, status line, alert, sheets and activity.
  WindowContext& window() const { return app_; }

  const QString& searchText() const { return searchText_; }
  void setSearchText(QString value);
  const SearchQuery::Sort& sortOrder() const { return sortOrder_; }
  void setSortOrder(SearchQuery::Sort value);
  bool liveSearch() const { return liveSearch_; }
  // Also stored as the user's preference.
  void setLiveSearch(bool value);
  int lastSearchMilliseconds() const { return lastSearchMilliseconds_; }
  void setLastSearchMilliseconds(int value);
  const std::vector<MessageRow>& messages() const { return messages_; }
  void setMessages(std::vector<MessageRow> value);
  std::int64_t totalMatches() const { return totalMatches_; }
  void setTotalMatches(std::int64_t value);
  bool totalIsExact() const { return totalIsExact_; }
  void setTotalIsExact(bool value);
  // The list's page is shown and its count still running.
  bool isCounting() const { return countPending_; }
  double searchElapsed() const { return searchElapsed_; }
  void setSearchElapsed(double value);
  bool usedFullText() const { return usedFullText_; }
  void setUsedFullText(bool value);
  // What the last search's words could not find through the search index: the list may
  // lack matches.
  SearchIndexGap indexGap() const { return indexGap_; }
  int loadedPage() const { return loadedPage_; }
  void setLoadedPage(int value);
  bool isLoadingMore() const { return isLoadingMore_; }
  void setIsLoadingMore(bool value);
  bool recordNextSearch() const { return recordNextSearch_; }
  void setRecordNextSearch(bool value);
  // Where each listed row is filed: its unread and flag marks, and its mailbox label
  // outside a mailbox. Read with each page.
  const std::map<std::int64_t, CatalogMailboxes::Filing>& mailboxOfMessage() const { return mailboxOfMessage_; }
  void setMailboxOfMessage(std::map<std::int64_t, CatalogMailboxes::Filing> value);

  // The query of the list's current state for the page that starts at `offset`; consumes
  // recordNextSearch.
  SearchQuery currentQuery(int offset);
  // Runs the current query from its first page and replaces the list, the totals, the
  // timing and the status line ("1,234 messages · 12 ms · full text"); keeps the selection
  // to rows still listed. A failed search shows in the error alert and changes nothing.
  void reloadMessages();
  // reloadMessages, with `then` run after the new list is published.
  void reloadMessagesThen(std::function<void()> then);
  // Reads again as many pages as the list holds, and on to the shown message, keeping the
  // rows scrolled to and the selection among them: for a refresh the user did not ask for.
  void reloadShownRows(std::function<void()> then = {});
  // reloadShownRows for a change written in this window or another, which leaves the status
  // line to the write unless it shows the list's own count.
  void reloadAfterChange();
  // The rows being published are the same view read again after a change: the list stays
  // where its user scrolled it rather than starting at the top.
  bool keepingPlace() const { return keepingPlace_; }
  // Messages just erased leave the list at once, as they leave it when it is read again.
  void dropErased(const std::set<std::int64_t>& ids);
  // The search field's text was edited (the window calls it on every searchTextChanged
  // signal): with live search on, the list reloads 0.18 s after the last edit.
  void searchTextEdited();
  // Return in the search field: reloads at once, journalled when the text is not blank.
  void submitSearch();
  // A row came into view: the next page of 200 rows is added when it is among the last 20
  // rows loaded and the count promises more.
  void loadMoreIfNeeded(const MessageRow& currentItem);
  // Turns live search off for a large archive while the user never chose (once).
  void applyLiveSearchDefault();

  // Select All in the list: every message the list holds, loaded or not. Their ids are read
  // on the archive's pool in the list's order and become the window's selection when they
  // arrive, unless the list was read anew meanwhile; a list read again after a change keeps
  // every message selected. A selection changed afterwards is the user's own again.
  void selectEveryMessage();
  // The selected messages in the list's order: the loaded rows as listed, then those a
  // Select All took beyond them.
  std::vector<std::int64_t> selectedInListOrder() const;

  // What the list's selection means for one row. The messages a command on the row acts
  // on (its context menu, a drag of it): every selected message, loaded or not, in the
  // list's order (selectedInListOrder), when `row` is one of two or more selected;
  // otherwise `row` alone.
  std::vector<std::int64_t> contextTargets(const MessageRow& row) const;
  // Those of `ids` the list has loaded, as rows in the order of `ids`, and the others' ids.
  struct LoadedRows {
    std::vector<MessageRow> rows;
    std::vector<std::int64_t> unloaded;
  };
  LoadedRows loadedRows(const std::vector<std::int64_t>& ids) const;
  // The rows of contextTargets(row), for a command that needs more of them than their ids:
  // handed to `done` at once when the list has them all loaded, otherwise once the others
  // are read on the archive's pool (not when the window shows another archive by then; a
  // failed read shows in the error alert). A message no longer in the catalog is left out.
  void withContextTargetRows(const MessageRow& row, std::function<void(std::vector<MessageRow>)> done);
  // Whether this row carries the drag of the whole selection.
  bool dragRepresentative(const MessageRow& row) const;
  // The count badge of a drag that starts at this row: every message it carries.
  std::optional<std::int64_t> dragBadge(const MessageRow& row) const;

 signals:
  void searchTextChanged();
  void sortOrderChanged();
  void liveSearchChanged();
  void lastSearchMillisecondsChanged();
  void messagesChanged();
  void totalMatchesChanged();
  void totalIsExactChanged();
  void searchElapsedChanged();
  void usedFullTextChanged();
  void indexGapChanged();
  void loadedPageChanged();
  void isLoadingMoreChanged();
  void recordNextSearchChanged();
  void mailboxOfMessageChanged();

 private:
  // The query of the list's first page; none, with the reason in the error alert, when the
  // search text cannot be read. Consumes recordNextSearch as currentQuery does.
  std::optional<SearchQuery> firstPageQuery();
  // The count of the first page's query, after the page is shown; `request` is the reload's.
  void countMatches(const SearchQuery& query, unsigned long long request, double pageElapsed);
  // Ends a reload: the totals and the status line, then what was to follow it.
  void publishSearchTotals(std::int64_t total, bool exact, double elapsed);
  void reportSearchFailure(const std::exception_ptr& failure);
  // reloadMessagesThen over the first `pages` pages; `keepPlace` reads on to the shown
  // message too when a change moved it further down; `afterChange` leaves a status line
  // that is not the list's own.
  void reload(std::function<void()> then, int pages, bool keepPlace, bool afterChange = false);
  int shownPages() const;

  // The window that shows the list.
  WindowContext& app_;
  QString searchText_{};
  SearchQuery::Sort sortOrder_ = SearchQuery::Sort::dateDescending;
  bool liveSearch_ = true;
  int lastSearchMilliseconds_ = 0;
  std::vector<MessageRow> messages_{};
  std::int64_t totalMatches_ = 0;
  bool totalIsExact_ = true;
  double searchElapsed_ = 0;
  bool usedFullText_ = false;
  SearchIndexGap indexGap_ = SearchIndexGap::none;
  int loadedPage_ = 0;
  bool isLoadingMore_ = false;
  bool recordNextSearch_ = false;
  std::map<std::int64_t, CatalogMailboxes::Filing> mailboxOfMessage_{};
  // While the first page's count is still running, its page is all the list knows of; a
  // page asked for meanwhile is loaded once the count says there is more.
  bool countPending_ = false;
  bool keepingPlace_ = false;
  std::optional<MessageRow> pageAskedBeforeCount_;
  RequestGeneration searchRequests_;
  // The status line when the list was last asked for: its count goes there only while no
  // command has put a status of its own there since.
  std::optional<std::uint64_t> statusLineAtReload_;
  // The status line when the list last put its count there.
  std::uint64_t listStatusLineVersion_ = 0;
  // What is to run once the reload under way has published its list and totals.
  std::vector<std::function<void()>> afterReload_;
  RequestGeneration pageRequests_;
  // The ids of the Select All in force, in the list's order; none once the selection changed.
  std::vector<std::int64_t> everyMessage_;
  bool selectingEveryMessage_ = false;
  // The pending search-as-you-type delay (single shot).
  QTimer liveSearchTask_;
  bool liveSearchTimerReady_ = false;
};

}  // namespace vb
