#pragma once
// The one structured form of a search over an archive, and the result a search gives.
// Every field left absent places no condition; the ones that are set must all hold.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Catalog/SearchIndexGap.h"
#include "ArchiveStore/Search/FilterNode.h"
#include "Foundation/Date.h"

namespace vb {

struct SearchQuery {
  // The orders of a message list, stored as their raw values (the case names).
  enum class Sort {
    dateDescending, dateAscending, sizeDescending, relevance, subject, sender, recipient, mailbox,
    attachmentCount
  };
  static constexpr std::array allSorts{Sort::dateDescending, Sort::dateAscending, Sort::sizeDescending,
                                       Sort::relevance,      Sort::subject,       Sort::sender,
                                       Sort::recipient,      Sort::mailbox,       Sort::attachmentCount};

  std::optional<std::string> text;         // free text (full-text index, else substrings)
  std::optional<std::string> subject;      // substring of the subject
  std::optional<std::string> from;         // substring of the sender's address or name
  std::optional<std::string> recipient;    // substring of To or Cc
  std::optional<std::string> participant;  // substring of the participant list
  std::optional<std::string> folder;       // substring of a mailbox path (unused with folderID)
  std::optional<std::int64_t> folderID;    // currently filed in this mailbox
  std::optional<std::int64_t> accountID;   // filed in a mailbox of this account
  std::optional<Date> dateFrom;            // sent at or after
  std::optional<Date> dateTo;              // sent before (exclusive)
  std::optional<bool> hasAttachment;
  std::optional<std::string> filename;     // substring of an attachment's file name
  std::optional<std::int64_t> minSize;     // bytes, inclusive
  std::optional<std::int64_t> maxSize;     // bytes, inclusive
  std::optional<std::string> digest;       // beginning of the SHA-256, any letter case
  std::optional<std::string> retentionClass;
  std::optional<bool> onLegalHold;         // only true places a condition
  bool includeErased = false;
  std::optional<Date> expiringBefore;      // retention expiry at or before
  std::optional<FilterNode> filter;        // only its pruned form counts
  Sort sort = Sort::dateDescending;
  std::int64_t limit = 200;
  std::int64_t offset = 0;
  std::optional<std::vector<std::int64_t>> messageIDs;  // an empty list matches nothing
  bool recordInJournal = true;

  // No criterion is set. The digest, includeErased, the sort, the page and
  // recordInJournal never count; a filter counts only when it keeps a complete rule.
  bool isEmpty() const;

  friend bool operator==(const SearchQuery&, const SearchQuery&) = default;
};

std::string_view rawValue(SearchQuery::Sort sort);
// Exact, case-sensitive.
std::optional<SearchQuery::Sort> searchSortFromRaw(std::string_view text);
// "Newest first", "Oldest first", "Largest first", "Best match", "Subject", "Sender",
// "Recipient", "Mailbox", "Most attachments".
std::string_view label(SearchQuery::Sort sort);

struct SearchHit {
  MessageRow message;
  double rank = 0;  // bm25, smaller is better, when ordered by relevance; 0 otherwise
  std::optional<std::string> highlight;

  std::int64_t id() const { return message.id; }
  friend bool operator==(const SearchHit&, const SearchHit&) = default;
};

struct SearchResult {
  // The counting cap: a count that reaches it is not exact.
  static constexpr std::int64_t countCap = 50000;

  std::vector<SearchHit> hits;
  std::int64_t totalMatches = 0;
  double elapsed = 0;  // seconds
  bool usedFullText = false;
  // What the words the search asked for could not find: the hits are those the index as
  // it stands gives (none when no words were asked for, or the index is whole).
  SearchIndexGap indexGap = SearchIndexGap::none;
  bool countIsExact = true;

  // totalMatches with the grouping of the locale (ICU name; empty for the process's
  // default locale), followed by "+" when the count is not exact: "50,000+".
  std::string displayCount(const std::string& locale = "") const;
};

}  // namespace vb

template <>
struct std::hash<vb::SearchHit> {
  std::size_t operator()(const vb::SearchHit& hit) const noexcept;
};
