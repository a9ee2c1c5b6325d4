#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Search/ArchiveSearch.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <exception>
#include <iterator>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Search/FilterCompiler.h"
#include "ArchiveStore/Search/SearchError.h"
#include "ArchiveStore/Search/SearchQueryParser.h"
#include "ArchiveStore/Search/SearchStatement.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/Log.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

// Up to this highest message id a count meets the ids of its hits in memory. Meeting them
// reads every id, where SQLite's scan stops at the count's cap: in a larger archive that
// would read far more than the capped count needs.
constexpr std::int64_t mostIDsMetInMemory = 4 * SearchResult::countCap;

// Calls `body` with each id of a list group_concat wrote ("3,17,42"), in its order.
template <typename Body>
void forEachListedID(std::string_view list, Body&& body) {
  for (const char *at = list.data(), *end = at + list.size(); at < end; ++at) {
    std::int64_t id = 0;
    const auto [next, error] = std::from_chars(at, end, id);
    if (error == std::errc() && id >= 0) body(id);
    at = std::find(next, end, ',');
  }
}

// Up to this many hits sorting them costs less than walking the date index to a page that
// passes `passing` matches (ArchiveSearch::pageRows).
std::int64_t sortingBoundOf(std::int64_t passing, std::int64_t messages) {
  return static_cast<std::int64_t>(std::sqrt(static_cast<double>(passing) * static_cast<double>(messages) / 40.0));
}

SearchIndexGap indexGapOf(const Catalog& catalog, const SearchStatement& statement) {
  return statement.searchesIndexedWords() ? catalog.searchIndexGap() : SearchIndexGap::none;
}

SearchHit hitFrom(const Row& row) {
  SearchHit hit;
  hit.message = MessageRow(row);
  hit.rank = row.real("rank").value_or(0.0);
  hit.highlight = row.string("snippet");
  return hit;
}

}  // namespace

ArchiveSearch::ArchiveSearch(MailArchive& archive) : ArchiveSearch(archive, archive.catalog()) {}

SearchStatement ArchiveSearch::statementFor(const Catalog& catalog, const SearchQuery& query) {
  // Whether the index of fields is whole costs two statements: asked only where a field may be tested.
  const bool testsFields = query.subject || query.from || query.recipient || query.participant || query.filter;
  return SearchStatement::build(query, catalog.supportsFTS(), catalog.supportsHeaderIndex(), Date::now(),
                                testsFields && catalog.supportsFieldIndex());
}

SearchResult ArchiveSearch::search(const SearchQuery& query, const CancellationToken& cancel,
                                   std::chrono::milliseconds timeLimit, Counting counting) {
  const auto start = std::chrono::steady_clock::now();
  // SQLite reads a negative LIMIT as "no limit" and a negative OFFSET as 0: a page asked
  // for that way would silently become every match.
  if (query.limit < 0 || query.offset < 0) throw SearchError::invalidPage(query.limit, query.offset);
  const Catalog& catalog = catalog_;
  const SearchStatement statement = statementFor(catalog, query);

  SearchResult result;
  result.usedFullText = statement.usesFullText();
  result.indexGap = indexGapOf(catalog, statement);
  {
    const CancellationToken limited = cancel.limitedTo(timeLimit);
    limited.throwIfCancelled();
    const auto stops = catalog.stopsWith(limited);
    for (const Row& row : pageRows(catalog, statement, query.limit, query.offset))
      result.hits.push_back(hitFrom(row));
  }
  result.totalMatches = static_cast<std::int64_t>(result.hits.size());
  // A short page from the first match holds every match: its length is the count.
  const bool pageHoldsAll = query.offset == 0 && result.totalMatches < query.limit &&
                            result.totalMatches < SearchResult::countCap;
  if (counting == Counting::withPage && pageHoldsAll) {
    result.countIsExact = true;
    journal(query, result.totalMatches);
  } else if (counting == Counting::withPage) {
    const Count counted = countMatches(statement, cancel, timeLimit);
    result.totalMatches = counted.total;
    result.countIsExact = counted.isExact;
    journal(query, counted.total);
  } else {
    result.countIsExact = pageHoldsAll;
  }
  result.elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

std::vector<Row> ArchiveSearch::pageRows(const Catalog& catalog, const SearchStatement& statement, std::int64_t limit,
                                         std::int64_t offset) {
  // Walking the date index passes about (limit + offset) × messages / hits entries, at
  // about a fortieth of the cost of looking up a row once the hits are gathered; sorting
  // looks up every hit. So up to sortingBound hits sorting is cheaper. Gathering costs as
  // many hits as there are, and a prefix term's far more: listed as whole terms they are
  // gathered faster, and when they are common and hold no phrase, asking the index about
  // each message the walk passes costs a small constant instead (a few microseconds a
  // message, so only while the walk passes at most about 400). Counting the hits in the
  // index alone stops at the bound it is asked about. The highest id stands in for the
  // number of messages: one index seek.
  SQLParameters values = statement.pageParameters(limit, offset);
  const ListedValues listed = listPrefixes(catalog, statement, values);
  if (!statement.offersPageOrders() && !statement.offersProbingNewest()) {
    // A field typed as key:value walks the date index until it has a page: past every
    // message when nothing matches. When the index of fields names few candidates for it,
    // sorting those costs less, by the same measure as a text's few hits; they are sorted
    // as listed, by their ids. Many candidates cost as much to gather as a common word's
    // hits: the field's own index, newest first, finds a page of a common value among the
    // newest messages without them.
    if (!statement.offersSortingFieldCandidates()) return catalog.select(statement.pageSQL(), values);
    const std::int64_t messages = catalog.selectValue("SELECT MAX(id) FROM message").intValue().value_or(0);
    const FieldCandidates candidates =
        fieldCandidatesListed(catalog, statement, sortingBoundOf(limit + offset, messages), /*newest=*/true);
    if (candidates.fewOf)
      return catalog.select(statement.givenCandidatesPageSQL(*candidates.fewOf),
                            statement.givenCandidatesParameters(values, *candidates.fewOf, candidates.ids));
    if (std::optional<std::vector<Row>> rows =
            pageAmongNewestFields(catalog, statement, values, candidates.ids, messages, limit, offset))
      return std::move(*rows);
    return catalog.select(statement.pageSQL(), values);
  }
  const std::int64_t messages = catalog.selectValue("SELECT MAX(id) FROM message").intValue().value_or(0);
  if (std::optional<std::vector<Row>> rows =
          pageAmongNewest(catalog, statement, values, listed.wholeTerms, messages, limit, offset))
    return std::move(*rows);
  const std::int64_t passing = limit + offset;
  const std::int64_t sortingBound = sortingBoundOf(passing, messages);
  const std::int64_t probingBound = listed.freeText && listed.freeText->wholeTerms
                                        ? std::max(messages / 8, passing * (messages / 400))
                                        : sortingBound;
  TextHits textHits{std::max(sortingBound, probingBound), std::nullopt};
  // Words asked for together, each of them common, may be in few messages together:
  // counting or gathering those walks every word's whole list of hits. The hits among the
  // newest messages are found first, and are the page when there are enough of them.
  if (listed.freeText && listed.freeText->wholeTerms && statement.asksOnlyErasureOfTextHits() &&
      eachPartCommon(catalog, listed.freeText->expression, messages / 8))
    if (std::optional<std::vector<Row>> rows = pageAmongNewestHits(catalog, statement, values, *listed.freeText,
                                                                    messages, limit, offset, textHits))
      return std::move(*rows);
  auto order = SearchStatement::PageOrder::walkDateIndex;
  if (statement.offersPageOrders()) {
    if (!textHits.counted) {
      const auto [probe, probeValues] = SearchStatement::fullTextHitsProbe(
          listed.freeText ? listed.freeText->expression : *statement.fullTextExpression(), textHits.bound + 1);
      textHits.counted = catalog.selectValue(probe, probeValues).intValue().value_or(0);
    }
    const std::int64_t hits = *textHits.counted;
    if (sortingBound > 0 && hits <= sortingBound)
      order = SearchStatement::PageOrder::sortMatches;
    else if (probingBound > sortingBound && hits > probingBound)
      order = SearchStatement::PageOrder::probeEachCandidate;
  }
  if (order == SearchStatement::PageOrder::walkDateIndex && listed.freeText && !listed.freeText->wholeTerms &&
      statement.asksOnlyErasureOfTextHits())
    if (std::optional<std::vector<Row>> rows = pageAmongNewestHits(catalog, statement, values, *listed.freeText,
                                                                    messages, limit, offset, textHits))
      return std::move(*rows);
  return catalog.select(statement.pageSQL(order), values);
}

std::optional<std::vector<Row>> ArchiveSearch::pageAmongNewest(const Catalog& catalog, const SearchStatement& statement,
                                                               const SQLParameters& values, bool wholeTerms,
                                                               std::int64_t messages, std::int64_t limit,
                                                               std::int64_t offset) {
  // A boolean query gathers every hit of each of its words before the walk. When each
  // word is common, asking the index about each message the walk passes finds the page
  // after about a page of messages. Other conditions may still be rare: the walk then
  // stops after `newest` messages, a few microseconds each, and the page is found the
  // usual way. A word in an eighth of the messages or fewer is gathered cheaply anyway.
  constexpr std::int64_t newestPerPassed = 4;
  if (!statement.offersProbingNewest() || !wholeTerms || limit <= 0 ||
      limit > messages / newestPerPassed || offset > messages / newestPerPassed - limit)
    return std::nullopt;
  const std::int64_t newest = newestPerPassed * (limit + offset);
  if (newest >= messages) return std::nullopt;
  const std::int64_t commonBound = messages / 8;
  for (const std::size_t position : statement.fullTextValuePositions()) {
    const auto [probe, probeValues] =
        SearchStatement::fullTextHitsProbe(values.at(position).sqlValue().bytesPayload(), commonBound + 1);
    if (catalog.selectValue(probe, probeValues).intValue().value_or(0) <= commonBound) return std::nullopt;
  }
  std::vector<Row> rows = catalog.select(statement.pageSQL(SearchStatement::PageOrder::probeNewest),
                                         SearchStatement::amongNewestParameters(values, newest));
  if (static_cast<std::int64_t>(rows.size()) < limit) return std::nullopt;
  return rows;
}

std::optional<std::vector<Row>> ArchiveSearch::pageAmongNewestFields(const Catalog& catalog,
                                                                     const SearchStatement& statement,
                                                                     const SQLParameters& values,
                                                                     const std::vector<std::int64_t>& newestCandidates,
                                                                     std::int64_t messages, std::int64_t limit,
                                                                     std::int64_t offset) {
  // The field is tested in its index for each message walked, a microsecond or so each
  // (more for a text that is not plain ASCII), and only the page's rows are read. Gathering
  // the candidates costs as much as the lists of their runs of three are long, which grows
  // with the archive, while the walk takes the same few thousand messages: it costs less
  // whenever it finds a page there. It is taken when as many of the latest stored messages
  // as it walks name a page of candidates (the value is then in one message in 32 or more,
  // unless much rarer than its candidates), which costs little however long the lists are.
  // Other values are left to the usual walk over their candidates.
  constexpr std::int64_t newestPerPassed = 32;
  const std::int64_t passing = limit + offset;
  const std::int64_t walked = newestPerPassed * passing;
  if (!statement.offersWalkingFieldIndex() || limit <= 0 || walked > messages ||
      !hasIndex(catalog, statement.fieldIndex()))
    return std::nullopt;
  // The newest candidates listed already answer when they are a page or more.
  std::int64_t walkedCandidates = 0;
  if (static_cast<std::int64_t>(newestCandidates.size()) >= passing) {
    walkedCandidates = std::count_if(newestCandidates.begin(), newestCandidates.end(),
                                     [&](std::int64_t id) { return id > messages - walked; });
  } else {
    const auto [probe, probeValues] =
        SearchStatement::fieldCandidatesProbe(statement.fieldCandidates().front(), passing, messages - walked);
    walkedCandidates = catalog.selectValue(probe, probeValues).intValue().value_or(0);
  }
  if (walkedCandidates < passing) return std::nullopt;
  std::vector<Row> rows = catalog.select(statement.pageSQL(SearchStatement::PageOrder::walkFieldIndex),
                                         SearchStatement::amongNewestParameters(values, walked));
  if (static_cast<std::int64_t>(rows.size()) < limit) return std::nullopt;
  return rows;
}

ArchiveSearch::FieldCandidates ArchiveSearch::fieldCandidatesListed(const Catalog& catalog,
                                                                  const SearchStatement& statement,
                                                                  std::int64_t bound, bool newest) {
  // Listing at most bound + 1 candidates costs little however many there are, and names
  // them for the statement that follows: the index is asked once. A run of the value rare in
  // its fields is asked first, alone: the question of all its runs together reads each run's
  // list of messages, and every address holds the common ones. Listing a common run costs
  // as many entries as are listed, so a run is taken only when it names very few messages.
  constexpr std::int64_t mostOfARareRun = 32;
  FieldCandidates candidates;
  const auto listed = [&](const std::string& match, std::int64_t most, bool newestListed) {
    const auto [list, listValues] = SearchStatement::fieldCandidatesList(match, most + 1, newestListed);
    candidates.ids.clear();
    forEachListedID(catalog.selectValue(list, listValues).bytesPayload(),
                    [&](std::int64_t id) { candidates.ids.push_back(id); });
    return static_cast<std::int64_t>(candidates.ids.size()) <= most;
  };
  const std::vector<std::string>& matches = statement.fieldCandidates();
  for (std::size_t field = 0; field < matches.size() && !candidates.fewOf; ++field)
    for (const std::string& run : FilterCompiler::fieldCandidatesOfOneRun(matches[field]))
      if (listed(run, std::min(bound, mostOfARareRun), false)) {
        candidates.fewOf = field;
        break;
      }
  // Backwards, so that the first field's candidates are the ones left when none are few.
  for (std::size_t field = matches.size(); field-- > 0 && !candidates.fewOf;)
    if (listed(matches[field], bound, newest)) candidates.fewOf = field;
  return candidates;
}

bool ArchiveSearch::hasIndex(const Catalog& catalog, const std::string& name) {
  // A catalog opened read-only keeps the indexes it was made with.
  return catalog.selectValue("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?", {name})
      .intValue()
      .has_value();
}

bool ArchiveSearch::eachPartCommon(const Catalog& catalog, const std::string& expression, std::int64_t bound) {
  const std::vector<std::string_view> parts = SearchQueryParser::partsAskedAllOf(expression);
  if (parts.size() < 2) return false;
  return std::all_of(parts.begin(), parts.end(), [&](std::string_view part) {
    const auto [probe, probeValues] = SearchStatement::fullTextHitsProbe(std::string(part), bound + 1);
    return catalog.selectValue(probe, probeValues).intValue().value_or(0) > bound;
  });
}

namespace {

// The sorted `ids` as at most `most` runs [first, last], split at the widest gaps between them.
std::vector<std::pair<std::int64_t, std::int64_t>> idRuns(const std::vector<std::int64_t>& ids, std::size_t most) {
  std::vector<std::pair<std::int64_t, std::size_t>> gaps;  // the gap before ids[i], and i
  for (std::size_t i = 1; i < ids.size(); ++i)
    if (ids[i] - ids[i - 1] > 1) gaps.emplace_back(ids[i] - ids[i - 1], i);
  const std::size_t splits = std::min(gaps.size(), most - 1);
  std::partial_sort(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(splits), gaps.end(),
                    [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::size_t> starts{0};
  for (std::size_t g = 0; g < splits; ++g) starts.push_back(gaps[g].second);
  std::sort(starts.begin(), starts.end());
  std::vector<std::pair<std::int64_t, std::int64_t>> runs;
  for (std::size_t r = 0; r < starts.size(); ++r)
    runs.emplace_back(ids[starts[r]], ids[(r + 1 < starts.size() ? starts[r + 1] : ids.size()) - 1]);
  return runs;
}

}  // namespace

std::optional<std::vector<Row>> ArchiveSearch::pageAmongNewestHits(const Catalog& catalog,
                                                                   const SearchStatement& statement,
                                                                   const SQLParameters& values,
                                                                   const ListedExpression& text, std::int64_t messages,
                                                                   std::int64_t limit, std::int64_t offset,
                                                                   TextHits& textHits) {
  // A phrase is tested word position by word position in every message that holds all of
  // its words, so gathering its hits costs that much however few of them the page needs.
  // The messages dated from some moment on come before all others in the page's order, and
  // their ids fall into a few runs (each import adds its source's messages in the source's
  // order, mostly by date): the index is asked about those runs alone, for a fraction of
  // the cost, and a full page among the hits there is the page. The moment moves back
  // until the newest messages passed are twice as many each time, up to a quarter of all.
  // Ids too scattered to fall into a few short runs (an archive imported out of date
  // order) leave a phrase's page to the usual way; whole terms have their hits gathered
  // once instead, ids alone, which reads their lists of hits a few bytes a hit, where
  // asking the index about each newest message would cost a lookup of every term each
  // time, and where the usual way would read those lists twice, once to count them. More
  // hits than the usual way counts up to are left to it, counted: it then asks the index
  // about each message its walk passes, which finds a page of a common text soonest. Only
  // for a text alone: any other condition might leave the newest messages without a hit
  // that meets it, where the usual way might not even gather the text's hits.
  constexpr std::int64_t newestPerPassed = 8;
  constexpr std::size_t mostRuns = 16;
  constexpr std::int64_t mostIDsPerNewest = 4;  // of the runs' width, for each newest message
  const std::int64_t passing = limit + offset;
  const std::int64_t mostNewest = messages / 4;
  if (limit <= 0 || passing > mostNewest / newestPerPassed) return std::nullopt;
  std::vector<std::int64_t> hits;
  std::optional<std::vector<std::int64_t>> everyHit;  // ascending, once the newest ids proved scattered
  std::optional<double> newer;  // the date the newest messages asked about so far begin at
  for (std::int64_t newest = newestPerPassed * passing; newest <= mostNewest; newest *= 2) {
    const std::optional<double> from =
        catalog
            .selectValue("SELECT sent_at FROM message INDEXED BY idx_message_sent ORDER BY sent_at DESC LIMIT 1 OFFSET ?",
                         {newest - 1})
            .doubleValue();
    if (!from) return std::nullopt;  // fewer dated messages
    // The ids as one text, as the hits below: a row each would cost more than the id.
    std::vector<std::int64_t> ids;
    const SQLValue passed =
        newer ? catalog.selectValue("SELECT group_concat(id) FROM message INDEXED BY idx_message_sent "
                                    "WHERE sent_at >= ? AND sent_at < ?",
                                    {*from, *newer})
              : catalog.selectValue("SELECT group_concat(id) FROM message INDEXED BY idx_message_sent WHERE sent_at >= ?",
                                    {*from});
    forEachListedID(passed.bytesPayload(), [&](std::int64_t id) { ids.push_back(id); });
    newer = from;
    if (ids.empty()) continue;  // every message passed shares the date of the last round's
    std::sort(ids.begin(), ids.end());
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    if (!everyHit) {
      runs = idRuns(ids, mostRuns);
      std::int64_t width = 0;
      for (const auto& [first, last] : runs) width += last - first + 1;
      if (width > mostIDsPerNewest * static_cast<std::int64_t>(ids.size())) {
        if (!text.wholeTerms) return std::nullopt;
        everyHit.emplace();
        forEachListedID(
            catalog
                .selectValue("SELECT group_concat(rowid) FROM (SELECT rowid FROM message_fts WHERE message_fts MATCH ? "
                             "LIMIT ?)",
                             {text.expression, textHits.bound + 1})
                .bytesPayload(),
            [&](std::int64_t id) { everyHit->push_back(id); });
        textHits.counted = static_cast<std::int64_t>(everyHit->size());
        if (*textHits.counted > textHits.bound) return std::nullopt;
        std::sort(everyHit->begin(), everyHit->end());
      }
    }
    if (everyHit) {
      std::set_intersection(ids.begin(), ids.end(), everyHit->begin(), everyHit->end(), std::back_inserter(hits));
    } else {
      for (const auto& [first, last] : runs)
        for (const Row& row : catalog.select(
                 "SELECT rowid AS id FROM message_fts WHERE message_fts MATCH ? AND rowid BETWEEN ? AND ?",
                 {text.expression, first, last}))
          if (const std::int64_t id = *row.integer("id"); std::binary_search(ids.begin(), ids.end(), id))
            hits.push_back(id);
    }
    if (static_cast<std::int64_t>(hits.size()) < passing) continue;
    std::vector<Row> rows = catalog.select(statement.pageSQL(SearchStatement::PageOrder::givenHits),
                                           SearchStatement::givenHitsParameters(values, hits));
    if (static_cast<std::int64_t>(rows.size()) == limit) return rows;
  }
  return std::nullopt;
}

std::int64_t ArchiveSearch::countRows(const Catalog& catalog, const SearchStatement& statement) {
  // The count's values stand where the page's do, without the page's limit and offset.
  SQLParameters values = statement.parameters();
  listPrefixes(catalog, statement, values);
  // Looking up a candidate of the index of fields reads a page of the message table for
  // nearly each one. An index that holds the field's columns holds some ninety messages'
  // fields on a page: from about one candidate in 64 messages on, reading it whole and
  // meeting the candidates by id costs less. Where most messages are candidates (more than
  // half of the newest), gathering them costs more than testing every entry's field.
  // Few candidates are counted by their ids, the index of fields asked once.
  if (!statement.fieldIndex().empty()) {
    const std::string& match = statement.fieldCandidates().front();
    const std::int64_t messages = catalog.selectValue("SELECT MAX(id) FROM message").intValue().value_or(0);
    const FieldCandidates candidates = fieldCandidatesListed(catalog, statement, messages / 64, /*newest=*/false);
    if (candidates.fewOf)
      return catalog
          .selectValue(statement.givenCandidatesCountSQL(*candidates.fewOf),
                       statement.givenCandidatesParameters(values, *candidates.fewOf, candidates.ids))
          .intValue()
          .value_or(0);
    if (hasIndex(catalog, statement.fieldIndex())) {
      const std::int64_t newest = std::min<std::int64_t>(messages, 1024);
      const auto [sample, sampleValues] = SearchStatement::fieldCandidatesProbe(match, newest, messages - newest);
      const bool most = catalog.selectValue(sample, sampleValues).intValue().value_or(0) * 2 > newest;
      return catalog
          .selectValue(statement.countSQL(most ? SearchStatement::CountOrder::testFieldIndex
                                               : SearchStatement::CountOrder::scanFieldIndex),
                       values)
          .intValue()
          .value_or(0);
    }
  }
  // Looking up a hit's row reads a page of the message table for nearly every hit, at
  // random; reading every message once reads each page once, in order. When each of the
  // full-text matches has more hits than a quarter of the messages, whichever of them
  // SQLite looks up, reading every message costs less; when only erasure is asked, reading
  // the index of the ids of the messages not erased costs less from about one hit in 128.
  // Counting the hits in the index alone stops at the bound. The highest id stands in for
  // the number of messages: one index seek.
  const std::string scanning = statement.countSQL(SearchStatement::CountOrder::scanMessages);
  if (scanning == statement.countSQL()) return catalog.selectValue(scanning, values).intValue().value_or(0);
  const std::int64_t messages = catalog.selectValue("SELECT MAX(id) FROM message").intValue().value_or(0);
  const bool onlyErasure = statement.asksOnlyErasureOfTextHits();
  const std::int64_t bound = onlyErasure ? messages / 128 : messages / 4;
  const std::vector<std::size_t> positions = statement.fullTextValuePositions();
  const bool scan = !positions.empty() && std::all_of(positions.begin(), positions.end(), [&](std::size_t position) {
    const auto [probe, probeValues] =
        SearchStatement::fullTextHitsProbe(values.at(position).sqlValue().bytesPayload(), bound + 1);
    return catalog.selectValue(probe, probeValues).intValue().value_or(0) > bound;
  });
  if (!scan) return catalog.selectValue(statement.countSQL(), values).intValue().value_or(0);
  if (onlyErasure && messages <= mostIDsMetInMemory)
    return countUnerasedHits(catalog, values.at(positions.front()).sqlValue().bytesPayload(), messages);
  // An index that holds every column the count asks about is far smaller than the message
  // table, which a fresh process reads whole. One that holds all of them but erasure is
  // still read instead, the ids of the messages not erased met beside it; where there is
  // none, the table read in order beats probing those ids for each row.
  const std::string byIndex = statement.countSQL(SearchStatement::CountOrder::scanIndex);
  const bool throughIndex = byIndex != scanning && !readsMessagesOnlyThroughAnIndex(catalog, scanning, values) &&
                            readsMessagesOnlyThroughAnIndex(catalog, byIndex, values);
  return catalog.selectValue(throughIndex ? byIndex : scanning, values)
      .intValue()
      .value_or(0);
}

bool ArchiveSearch::readsMessagesOnlyThroughAnIndex(const Catalog& catalog, const std::string& sql,
                                                    const SQLParameters& values) {
  bool throughIndex = false;
  for (const Row& step : catalog.select("EXPLAIN QUERY PLAN " + sql, values)) {
    const std::string detail = step.string("detail").value_or("");
    if (detail.starts_with("SCAN m USING COVERING INDEX "))
      throughIndex = true;
    else if (detail == "SCAN m" || detail.starts_with("SCAN m ") || detail.starts_with("SEARCH m "))
      return false;
  }
  return throughIndex;
}

std::int64_t ArchiveSearch::countUnerasedHits(const Catalog& catalog, const std::string& expression,
                                              std::int64_t highestID) {
  // The ids of the hits and of the messages not erased, each read whole as one text in one
  // statement (one snapshot), are met in memory: SQLite would keep the hits in a temporary
  // B-tree and look every message up in it, which costs several times as much. A hit
  // without a message (any more), or an erased one's, is in the first list only.
  const std::vector<Row> lists =
      catalog.select("SELECT (SELECT group_concat(rowid) FROM message_fts WHERE message_fts MATCH ?) AS hits,\n"
                     "       (SELECT group_concat(id) FROM message WHERE erased = 0) AS unerased",
                     {expression});
  if (lists.empty()) return 0;
  const auto eachID = [&](std::string_view list, auto&& body) {
    forEachListedID(list, [&](std::int64_t id) {
      if (id <= highestID) body(static_cast<std::size_t>(id));
    });
  };
  std::vector<bool> hit(static_cast<std::size_t>(highestID) + 1);
  std::int64_t total = 0;
  eachID(lists.front()["hits"].bytesPayload(), [&](std::size_t id) { hit[id] = true; });
  eachID(lists.front()["unerased"].bytesPayload(), [&](std::size_t id) { total += hit[id] ? 1 : 0; });
  return std::min(total, SearchResult::countCap);
}

ArchiveSearch::ListedValues ArchiveSearch::listPrefixes(const Catalog& catalog, const SearchStatement& statement,
                                                       SQLParameters& values) {
  ListedValues listed;
  for (const std::size_t position : statement.fullTextValuePositions()) {
    const std::string expression = values.at(position).sqlValue().bytesPayload();
    std::optional<ListedExpression> terms = prefixesListed(catalog, expression);
    if (!terms || !terms->wholeTerms) listed.wholeTerms = false;
    if (!terms) continue;
    values[position] = terms->expression;
    if (expression == statement.fullTextExpression()) listed.freeText = std::move(terms);
  }
  return listed;
}

std::optional<ArchiveSearch::ListedExpression> ArchiveSearch::prefixesListed(const Catalog& catalog,
                                                                            const std::string& expression) {
  constexpr std::size_t mostTermsPerPrefix = 16;
  const auto quoted = [](std::string_view text) {
    std::string out = "\"";
    for (char c : text) (out += c) += c == '"' ? "\"" : "";
    return out + '"';
  };
  ListedExpression listed;
  std::size_t i = 0;
  while (i < expression.size()) {
    if (expression[i] != '"') {
      listed.expression += expression[i++];
      continue;
    }
    std::string text;  // the quoted text, its doubled quotes single again
    std::size_t end = i + 1;
    for (;; ++end) {
      if (end >= expression.size()) return std::nullopt;
      if (expression[end] != '"') {
        text += expression[end];
      } else if (end + 1 < expression.size() && expression[end + 1] == '"') {
        text += expression[++end];
      } else {
        break;
      }
    }
    const std::string_view phrase(expression.data() + i, end + 1 - i);
    i = end + 1;
    const bool prefix = i < expression.size() && expression[i] == '*';
    const std::vector<std::vector<std::string>> places = catalog.fullTextPrefixTokens(text);
    if (!prefix) {
      listed.expression += phrase;
      if (places.size() > 1) listed.wholeTerms = false;
      continue;
    }
    ++i;
    if (places.size() != 1) return std::nullopt;
    // The terms that begin with any spelling of the prefix; each is asked under all its own
    // spellings again, which begin with a spelling of the prefix too.
    std::vector<std::string> terms;
    for (const std::string& spelling : places.front()) {
      const std::optional<std::vector<std::string>> found =
          catalog.fullTextTermsStartingWith(spelling, mostTermsPerPrefix);
      if (!found) return std::nullopt;
      for (const std::string& term : *found)
        if (std::find(terms.begin(), terms.end(), term) == terms.end()) terms.push_back(term);
    }
    if (terms.size() > mostTermsPerPrefix) return std::nullopt;
    // No term begins with the prefix: the token itself is no term either and matches nothing.
    if (terms.empty()) {
      listed.expression += quoted(places.front().front());
      continue;
    }
    listed.expression += '(';
    for (std::size_t t = 0; t < terms.size(); ++t) (listed.expression += t ? " OR " : "") += quoted(terms[t]);
    listed.expression += ')';
  }
  return listed;
}

ArchiveSearch::Count ArchiveSearch::count(const SearchQuery& query, const CancellationToken& cancel,
                                          std::chrono::milliseconds timeLimit) {
  const Count counted = countMatches(statementFor(catalog_, query), cancel, timeLimit);
  journal(query, counted.total);
  return counted;
}

ArchiveSearch::Count ArchiveSearch::countMatches(const SearchStatement& statement, const CancellationToken& cancel,
                                                 std::chrono::milliseconds timeLimit) const {
  const CancellationToken limited = cancel.limitedTo(timeLimit);
  limited.throwIfCancelled();
  const auto stops = catalog_.stopsWith(limited);
  const std::int64_t total = countRows(catalog_, statement);
  return Count{total, total < SearchResult::countCap};
}

void ArchiveSearch::journal(const SearchQuery& query, std::int64_t hits) {
  if (!query.recordInJournal || query.isEmpty()) return;
  try {
    // The subject keeps the text as typed; bytes that are not UTF-8 are shown as U+FFFD
    // so that the entry can be written at all.
    if (!archive_.isReadOnly())
      MailArchiveInternals(archive_).recordComplianceFacts(
          {}, AuditAction::searchPerformed,
          query.text ? unicode::repairUTF8(*query.text) : std::string("(filters only)"),
          {{"hits", std::to_string(hits)}, {"limit", std::to_string(query.limit)}});
  } catch (const std::exception& e) {
    log::warning("search", std::string("a search was not journalled: ") + e.what());
  }
}

SearchResult ArchiveSearch::search(std::string_view text, std::int64_t limit, std::int64_t offset,
                                   SearchQuery::Sort sort) {
  SearchQuery query = SearchQueryParser::parse(text);
  query.limit = limit;
  query.offset = offset;
  query.sort = sort;
  return search(query);
}

ArchiveSearch::Statement ArchiveSearch::exportQuery(const SearchQuery& query) const {
  const SearchStatement statement = statementFor(catalog_, query);
  return Statement{statement.exportSQL(), statement.parameters()};
}

SearchIndexGap ArchiveSearch::indexGap(const SearchQuery& query) const {
  return indexGapOf(catalog_, statementFor(catalog_, query));
}

std::vector<std::int64_t> ArchiveSearch::matchingIDs(const SearchQuery& query) {
  const Statement statement = exportQuery(query);
  std::vector<std::int64_t> ids;
  catalog_.forEachSelected(statement.sql, statement.params, [&](const Row& row) {
    if (std::optional<std::int64_t> id = row.integer("id")) ids.push_back(*id);
    return true;
  });
  journal(query, static_cast<std::int64_t>(ids.size()));
  return ids;
}

std::vector<std::int64_t> ArchiveSearch::messageIDs(const FilterNode& matching) const {
  const Catalog& catalog = catalog_;
  std::optional<CompiledFilter> compiled =
      FilterCompiler::compile(matching, catalog.supportsFTS(), catalog.supportsHeaderIndex(), Date::now(),
                              catalog.supportsFieldIndex());
  std::vector<std::int64_t> ids;
  if (!compiled) return ids;
  catalog.forEachSelected("SELECT m.id AS id FROM message m WHERE m.erased = 0 AND " + compiled->sql + " ORDER BY m.id",
                          compiled->params, [&](const Row& row) {
                            if (std::optional<std::int64_t> id = row.integer("id")) ids.push_back(*id);
                            return true;
                          });
  return ids;
}

}  // namespace vb
