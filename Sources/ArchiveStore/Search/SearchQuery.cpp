#include "ArchiveStore/Search/SearchQuery.h"

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <functional>
#include <memory>

#include "Compliance/CanonicalText.h"

namespace vb {

namespace {

struct SortInfo {
  std::string_view raw;
  std::string_view label;
};

// In the order of SearchQuery::Sort.
constexpr SortInfo sortTable[] = {
    {"dateDescending", "Newest first"}, {"dateAscending", "Oldest first"}, {"sizeDescending", "Largest first"},
    {"relevance", "Best match"},        {"subject", "Subject"},            {"sender", "Sender"},
    {"recipient", "Recipient"},         {"mailbox", "Mailbox"},            {"attachmentCount", "Most attachments"},
};
static_assert(std::size(sortTable) == SearchQuery::allSorts.size());

}  // namespace

bool SearchQuery::isEmpty() const {
  const bool filterCounts = filter && filter->pruned().has_value();
  return !(text || subject || from || recipient || participant || folder || folderID || accountID || dateFrom ||
           dateTo || hasAttachment || filename || minSize || maxSize || retentionClass || onLegalHold ||
           expiringBefore || messageIDs || filterCounts);
}

std::string_view rawValue(SearchQuery::Sort sort) { return sortTable[static_cast<std::size_t>(sort)].raw; }
std::string_view label(SearchQuery::Sort sort) { return sortTable[static_cast<std::size_t>(sort)].label; }

std::optional<SearchQuery::Sort> searchSortFromRaw(std::string_view text) {
  for (SearchQuery::Sort sort : SearchQuery::allSorts)
    if (rawValue(sort) == text) return sort;
  return std::nullopt;
}

std::string SearchResult::displayCount(const std::string& locale) const {
  std::string digits = std::to_string(totalMatches);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UNumberFormat, decltype(&unum_close)> format(
      unum_open(UNUM_DECIMAL, nullptr, 0, locale.empty() ? nullptr : locale.c_str(), nullptr, &status), unum_close);
  if (U_SUCCESS(status)) {
    UChar buffer[64];
    int32_t length = unum_formatInt64(format.get(), totalMatches, buffer, 64, nullptr, &status);
    char utf8[256];
    int32_t utf8Length = 0;
    if (U_SUCCESS(status)) u_strToUTF8(utf8, sizeof utf8, &utf8Length, buffer, length, &status);
    if (U_SUCCESS(status)) digits.assign(utf8, static_cast<std::size_t>(utf8Length));
  }
  return countIsExact ? digits : digits + "+";
}

}  // namespace vb

std::size_t std::hash<vb::SearchHit>::operator()(const vb::SearchHit& hit) const noexcept {
  const double rank = hit.rank == 0 ? 0.0 : hit.rank;  // -0.0 hashes as 0.0
  std::size_t seed = std::hash<vb::MessageRow>{}(hit.message);
  vb::canonicaltext::combine(seed, std::hash<double>{}(rank));
  vb::canonicaltext::combine(seed, std::hash<std::optional<std::string>>{}(hit.highlight));
  return seed;
}
