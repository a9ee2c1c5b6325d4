#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ArchiveStore/Core/ArchiveManifest.h"
#include "ArchiveStore/Export/PortableExport.h"
#include "ArchiveStore/Search/ArchiveBrowsing.h"
#include "ArchiveStore/Search/ArchiveSearch.h"
#include "ArchiveStore/Search/BooleanQueryParser.h"
#include "ArchiveStore/Search/SearchError.h"
#include "ArchiveStore/Search/SearchQueryParser.h"
#include "ArchiveStore/Search/SearchStatement.h"
#include "ArchiveStore/Search/SearchValues.h"
#include "Foundation/JSONCoding.h"
#include "MailFormats/Import/SyntheticCorpus.h"
#include "MailArchiveTestSupport.h"
#include "PortableViewerSearch.h"

using namespace vb;
using namespace vb::archivetest;
namespace fs = std::filesystem;

namespace {

using Names = std::set<std::string>;
using Order = std::vector<std::string>;

std::string message(const std::string& name, const std::string& from, const std::string& subject,
                    const std::string& date, const std::string& body) {
  return "From: " + from + "\r\nTo: Bob <bob@example.com>\r\nSubject: " + subject + "\r\nDate: " + date +
         "\r\nMessage-ID: <" + name + "@test>\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
         "Content-Transfer-Encoding: 8bit\r\n\r\n" + body + "\r\n";
}

// A real archive with five ingested messages in three mailboxes of two accounts; one of
// them erased. Hits are reported by the messages' names.
class ArchiveSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    archive = createArchive(folder.archive());
    inbox = makeFolder(*archive, "INBOX", "work");
    filed = makeFolder(*archive, "Archive/2024", "work");
    privateInbox = archive->upsertFolder(
        archive->upsertAccount("private", "imap", "mail.example.net", "anna", std::nullopt), "INBOX", "/");
    workAccount = *archive->catalog().selectValue("SELECT account_id FROM folder WHERE id = ?", {inbox}).intValue();

    add("invoice", inbox, "Anna M\xC3\xBCller <anna@example.org>", "Invoice 50%_off M\xC3\xA4rz",
        "Tue, 05 Mar 2024 10:00:00 +0000", "Bitte zahlen. Gr\xC3\xBC\xC3\x9F" "e aus Z\xC3\xBCrich");
    add("report", filed, "Dave <dave@corp.example>", "Quarterly report", "Mon, 04 Mar 2024 23:59:59 +0000",
        "annual figures Strasse");
    add("newsletter", privateInbox, "news@spam.example", "Offers NEAR(a b) col:x ^start",
        "Sun, 31 Dec 2023 12:00:00 +0000", "Mueller offers");
    add("path", inbox, "Eve <eve@example.org>", "C:\\path to 100% it's", "Fri, 01 Mar 2024 08:00:00 +0000",
        "backslash a\\b");
    add("erased", inbox, "Anna <anna@example.org>", "Secret invoice", "Wed, 10 Jan 2024 00:00:00 +0000",
        "secret invoice Z\xC3\xBCrich");
    changeCatalogFile(archive->folder(), [&](Catalog& catalog) { catalog.markErased(ids.at("erased"), "request"); });
  }

  void add(const std::string& name, std::int64_t folderID, const std::string& from, const std::string& subject,
           const std::string& date, const std::string& body) {
    IngestOutcome outcome = archive->ingest(source(message(name, from, subject, date, body)), folderID);
    ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
    ids[name] = outcome.id;
  }

  std::string nameOf(std::int64_t id) const {
    for (const auto& [name, value] : ids)
      if (value == id) return name;
    return "?";
  }

  // The hits in order; an erased message is never among them unless asked for, and the
  // count agrees with a page that holds every hit.
  Order page(const SearchResult& result, bool erasedAllowed = false) {
    Order names;
    for (const SearchHit& hit : result.hits) names.push_back(nameOf(hit.id()));
    if (!erasedAllowed) {
      EXPECT_EQ(std::count(names.begin(), names.end(), "erased"), 0);
    }
    return names;
  }
  Names hits(const SearchQuery& query) {
    SearchResult result = ArchiveSearch(*archive).search(query);
    Order names = page(result, query.includeErased);
    EXPECT_EQ(result.totalMatches, static_cast<std::int64_t>(names.size()));
    return Names(names.begin(), names.end());
  }
  Names typed(const std::string& text) { return hits(SearchQueryParser::parse(text)); }

  // The archive closed and left as an earlier format wrote it: an index cut by unicode61
  // alone, holding the named messages' subject and body, marked with `indexFormat`, in an
  // archive of `archiveFormat`, which it keeps until the index is rebuilt (an earlier
  // version may still write there, in its own layout). Gives the manifest's file.
  fs::path leaveEarlierIndex(const std::string& indexFormat, std::int64_t archiveFormat,
                             const std::vector<std::array<std::string, 3>>& rows) {
    archive.reset();
    changeCatalogFile(folder.archive(), [&](Catalog& catalog) {
      catalog.db().execute("DROP TABLE message_fts");
      catalog.db().execute(
          "CREATE VIRTUAL TABLE message_fts USING fts5(subject, participants, body, attachments, content='', "
          "contentless_delete=1, tokenize='unicode61 remove_diacritics 2')");
      for (const auto& [name, subject, body] : rows)
        catalog.db().run(
            "INSERT INTO message_fts(rowid, subject, participants, body, attachments) VALUES(?, ?, '', ?, '')",
            {ids.at(name), subject, body});
      catalog.setMeta("search_index_format", indexFormat);
    });
    const fs::path manifestFile = folder.archive() / "archive.json";
    ArchiveManifest manifest = ArchiveManifest::decode(fileio::readFile(manifestFile));
    manifest.formatVersion = archiveFormat;
    fileio::writeFileAtomically(manifestFile, manifest.encode());
    for (const bool readOnly : {true, false}) {
      archive = std::make_unique<MailArchive>(folder.archive(), readOnly);
      EXPECT_EQ(archive->catalog().searchIndexGap(), SearchIndexGap::oldLayout) << readOnly;
      EXPECT_EQ(archive->manifest().formatVersion, archiveFormat);
    }
    return manifestFile;
  }

  ScratchFolder folder;
  std::unique_ptr<MailArchive> archive;
  std::int64_t inbox = 0, filed = 0, privateInbox = 0, workAccount = 0;
  std::map<std::string, std::int64_t> ids;
};

// The ids of a page's rows, in order.
std::vector<std::int64_t> idsOf(const std::vector<Row>& rows) {
  std::vector<std::int64_t> ids;
  for (const Row& row : rows) ids.push_back(row.integer("id").value_or(0));
  return ids;
}

SearchQuery with(const std::function<void(SearchQuery&)>& set) {
  SearchQuery q;
  set(q);
  return q;
}

}  // namespace

TEST_F(ArchiveSearchTest, TypedSearchesFindTheExpectedMessages) {
  struct Case {
    std::string text;
    Names expected;
  };
  const Case cases[] = {
      {"", {"invoice", "report", "newsletter", "path"}},
      {"invoice", {"invoice"}},
      {"z\xC3\xBCrich", {"invoice"}},
      {"M\xC3\xBCller", {"invoice", "newsletter"}},  // the spelling with "ue" too
      {"strasse", {"report"}},
      {"from:dave", {"report"}},
      {"from:anna subject:invoice", {"invoice"}},
      // Fields, like words, are compared in any spelling and case.
      {"von:mueller", {"invoice"}},
      {"from:MULLER", {"invoice"}},
      {"subject:maerz", {"invoice"}},
      {"subject:M\u00c4RZ", {"invoice"}},
      {"zurich", {"invoice"}},
      {"in:archive", {"report"}},
      {"after:2024-03-01 before:2024-03-05", {"path", "report"}},
      {"invoice OR report", {"invoice", "report"}},
      {"(invoice OR offers) AND NOT from:news", {"invoice"}},
      {"secret", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(typed(c.text), c.expected) << c.text;
}

// Filters on fields look at the messages the index of fields names, and find what reading
// every message finds. A message stored without it (by an earlier version) leaves the
// index unused until a writable open fills it in; an erased message keeps only "[erased]".
TEST_F(ArchiveSearchTest, FieldFiltersAskTheIndexOfFieldsAndFindWhatAScanFinds) {
  const auto statement = [&](const std::string& text) {
    return SearchStatement::build(SearchQueryParser::parse(text), true, true, Date::now(),
                                  archive->catalog().supportsFieldIndex());
  };
  ASSERT_TRUE(archive->catalog().supportsFieldIndex());
  EXPECT_NE(statement("subject:invoice").pageSQL().find("message_field_fts"), std::string::npos);
  EXPECT_NE(statement("( from:dave OR to:bob )").pageSQL().find("message_field_fts"), std::string::npos);
  // Two letters are no run of three: read as before.
  EXPECT_EQ(statement("subject:in").pageSQL().find("message_field_fts"), std::string::npos);
  const auto typedWithErased = [&](const std::string& text) {
    SearchQuery query = SearchQueryParser::parse(text);
    query.includeErased = true;
    return hits(query);
  };
  EXPECT_EQ(typedWithErased("subject:secret"), Names{});
  EXPECT_EQ(typedWithErased("subject:[erased]"), Names{"erased"});

  const struct {
    std::string text;
    Names expected;
  } cases[] = {
      {"subject:VOICE", {"invoice"}},
      {"subject:aerz", {"invoice"}},  // März written out
      {"from:ller", {"invoice"}},
      {"from:example.org", {"invoice", "path"}},
      {"to:bob@example.com", {"invoice", "report", "newsletter", "path"}},
      {"( subject:\"quarterly report\" OR from:spam.example )", {"report", "newsletter"}},
      {"NOT subject:report", {"invoice", "newsletter", "path"}},
  };
  const auto expectCases = [&] {
    for (const auto& c : cases) EXPECT_EQ(typed(c.text), c.expected) << c.text;
  };
  expectCases();

  const std::int64_t newest = ids.at("path");
  archive.reset();
  changeCatalogFile(folder.archive(), [&](Catalog& catalog) {
    catalog.db().run("DELETE FROM message_field_fts WHERE rowid >= ?", {newest});
  });
  archive = std::make_unique<MailArchive>(folder.archive(), true);
  EXPECT_FALSE(archive->catalog().supportsFieldIndex());
  expectCases();
  archive = std::make_unique<MailArchive>(folder.archive(), false);
  EXPECT_TRUE(archive->catalog().supportsFieldIndex());
  expectCases();
  EXPECT_EQ(typedWithErased("subject:[erased]"), Names{"erased"});
}

// A message to a whole organisation: its last recipient is found by each road a search
// takes to an address, as its first is.
TEST_F(ArchiveSearchTest, EveryRecipientOfAVeryLongListIsFound) {
  std::string raw = "From: Boss <boss@corp.example>\r\nTo: u0@list.example";
  for (int i = 1; i < 20'005; ++i) raw += ",\r\n Person " + std::to_string(i) + " <u" + std::to_string(i) + "@list.example>";
  raw += "\r\nSubject: all staff\r\nMessage-ID: <staff@test>\r\n\r\nHello all.\r\n";
  const IngestOutcome outcome = archive->ingest(source(raw), inbox);
  ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
  ids["staff"] = outcome.id;
  EXPECT_EQ(archive->catalog().message(outcome.id)->unlistedAddresses, 0);
  for (const std::string text : {"to:u0@list.example", "to:u20004@list.example",
                                 "participant:u20004@list.example", "participant:u19999@list.example",
                                 "u20004@list.example", "\"Person 20003\""})
    EXPECT_EQ(typed(text), Names{"staff"}) << text;
}

// A sender whose whole «Name <address>» stands in one encoded word is found by the address
// it holds.
TEST_F(ArchiveSearchTest, ASenderWrittenWhollyInOneEncodedWordIsFoundByItsAddress) {
  const IngestOutcome outcome = archive->ingest(
      source("From: =?UTF-8?Q?J=C3=BCrgen_M=C3=BCller_=3Cj=40example.de=3E?=\r\nSubject: encoded sender\r\n"
             "Message-ID: <juergen@test>\r\n\r\nHallo\r\n"),
      inbox);
  ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
  ids["juergen"] = outcome.id;
  EXPECT_EQ(archive->catalog().message(outcome.id)->fromAddress, "\"j\u00FCrgen m\u00FCller <j@example.de>\"");
  EXPECT_EQ(typed("from:j@example.de"), Names{"juergen"});
}

// The index of fields reads a ligature as its letters, where an earlier version wrote it as
// it stands: a reader filters without that index until a writable open wrote such
// messages again.
TEST_F(ArchiveSearchTest, FieldsIndexedWithALigatureAsItStandsAreIndexedAgain) {
  add("ligature", inbox, "Anna <anna@example.org>", "Die \uFB01nanzielle Lage", "Sat, 02 Mar 2024 08:00:00 +0000",
      "Bericht");
  const auto expectFound = [&] {
    for (const std::string& text : {"subject:finanzielle", "subject:\uFB01nanzielle", "subject:\"die finanz\""})
      EXPECT_EQ(typed(text), Names{"ligature"}) << text;
  };
  expectFound();
  archive.reset();
  changeCatalogFile(folder.archive(), [&](Catalog& catalog) {
    catalog.db().run("DELETE FROM message_field_fts WHERE rowid = ?", {ids.at("ligature")});
    catalog.db().run("INSERT INTO message_field_fts(rowid, subject, from_addr, from_name, to_addrs, cc_addrs, "
                     "participants) VALUES(?, ?, 'anna@example.org', 'anna', '', '', '')",
                     {ids.at("ligature"), std::string("die \uFB01nanzielle lage")});
    catalog.removeMeta("field_index_format");
  });
  for (const bool readOnly : {true, false}) {
    archive = std::make_unique<MailArchive>(folder.archive(), readOnly);
    EXPECT_EQ(archive->catalog().supportsFieldIndex(), !readOnly);
    expectFound();
  }
}

// A page of fields typed as key:value may sort the few candidates the index of fields names
// instead of walking the date index past every message: the same rows in the same order,
// for a page in the middle too, and none at all without walking.
TEST_F(ArchiveSearchTest, FieldFilterPagesSortFewCandidatesInTheWalksOrder) {
  const Catalog& catalog = archive->catalog();
  for (const std::string text : {"to:bob@example.com", "subject:VOICE", "from:example.org", "subject:zzyzx"}) {
    const SearchStatement statement = ArchiveSearch::statementFor(catalog, SearchQueryParser::parse(text));
    ASSERT_TRUE(statement.offersSortingFieldCandidates()) << text;
    const std::string sorted = statement.pageSQL(SearchStatement::PageOrder::sortMatches);
    for (const Row& step : catalog.select("EXPLAIN QUERY PLAN " + sorted, statement.pageParameters(50, 0)))
      EXPECT_EQ(step.string("detail").value_or("").find("idx_message_sent"), std::string::npos) << text;
    for (const auto [limit, offset] : {std::pair<std::int64_t, std::int64_t>{50, 0}, {2, 1}}) {
      const auto walked = idsOf(catalog.select(statement.pageSQL(), statement.pageParameters(limit, offset)));
      EXPECT_EQ(idsOf(catalog.select(sorted, statement.pageParameters(limit, offset))), walked) << text;
      EXPECT_EQ(idsOf(ArchiveSearch::pageRows(catalog, statement, limit, offset)), walked) << text;
    }
  }
}

// Candidates listed once and given by id stand in for the question of any one of the
// statement's fields: the page and the count are the walk's, whichever field is given and
// whether the ids are exactly its candidates or every message (as a rare run of three
// names more than the whole value), beside a field the boolean language narrows.
TEST_F(ArchiveSearchTest, FieldFilterPagesAndCountsOverGivenCandidatesAreTheWalks) {
  const Catalog& catalog = archive->catalog();
  SearchQuery twoFields = SearchQueryParser::parse("from:example.org to:bob@example.com");
  SearchQuery narrowedToo = twoFields;
  narrowedToo.filter = FilterNode::allOf(
      {FilterCondition{UUID::random(), FilterField::subject, FilterOperator::notContains, "invoice"}});
  narrowedToo.includeErased = true;
  std::vector<std::int64_t> everyMessage;
  for (const auto& [name, id] : ids) everyMessage.push_back(id);
  for (const SearchQuery& query : {twoFields, narrowedToo}) {
    const SearchStatement statement = ArchiveSearch::statementFor(catalog, query);
    ASSERT_EQ(statement.fieldCandidates().size(), 2u);
    std::size_t questions = 0;
    for (std::size_t at = 0; (at = statement.pageSQL().find("message_field_fts MATCH", at)) != std::string::npos; ++at)
      ++questions;
    ASSERT_EQ(questions, query.filter ? 3u : 2u);
    const std::int64_t count = *catalog.selectValue(statement.countSQL(), statement.parameters()).intValue();
    EXPECT_EQ(count, query.filter ? 1 : 2);
    for (std::size_t field = 0; field < 2; ++field) {
      const auto [list, listValues] = SearchStatement::fieldCandidatesList(statement.fieldCandidates()[field], 100, true);
      std::vector<std::int64_t> candidates;
      std::stringstream listed(catalog.selectValue(list, listValues).bytesPayload());
      for (std::string id; std::getline(listed, id, ',');) candidates.push_back(std::stoll(id));
      ASSERT_FALSE(candidates.empty());
      // The given ids lead: each message is looked up by its id, none read in a scan.
      for (const Row& step :
           catalog.select("EXPLAIN QUERY PLAN " + statement.givenCandidatesPageSQL(field),
                          statement.givenCandidatesParameters(statement.pageParameters(50, 0), field, candidates))) {
        const std::string detail = step.string("detail").value_or("");
        EXPECT_TRUE(detail != "SCAN m" && !detail.starts_with("SCAN m ")) << detail;
      }
      for (const std::vector<std::int64_t>& given : {candidates, everyMessage}) {
        EXPECT_EQ(*catalog
                       .selectValue(statement.givenCandidatesCountSQL(field),
                                    statement.givenCandidatesParameters(statement.parameters(), field, given))
                       .intValue(),
                  count);
        for (const auto& [limit, offset] : {std::pair<std::int64_t, std::int64_t>{50, 0}, {1, 1}})
          EXPECT_EQ(idsOf(catalog.select(
                        statement.givenCandidatesPageSQL(field),
                        statement.givenCandidatesParameters(statement.pageParameters(limit, offset), field, given))),
                    idsOf(catalog.select(statement.pageSQL(), statement.pageParameters(limit, offset))))
              << field << " " << limit << "/" << offset;
      }
    }
  }
}

// A quoted phrase finds its words side by side in the message only, written with umlauts
// and ß or with ae, oe, ue and ss, typed either way; the other spellings the index keeps of
// a message's words never join into a phrase, neither with the text nor with each other.
// An index written before they were kept apart says it needs a rebuild, and is right after.
TEST_F(ArchiveSearchTest, PhrasesFindTheirWordsSideBySideInEitherSpelling) {
  const std::string ue = "\xC3\xBC", Ue = "\xC3\x9C", oe = "\xC3\xB6", sz = "\xC3\x9F";
  // Every word of the phrases below, none of them side by side.
  const std::string apartBody = "Gr" + ue + sz + "e von Anna M" + ue + "ller aus Bern. Die " + Ue +
                                "bersicht war sch" + oe + "n. Die T" + ue + "r ging auf, dann Fr" + ue + "hst" + ue +
                                "ck. Thanks";
  add("apart", inbox, "Anna <anna@example.org>", "Bern", "Sat, 02 Mar 2024 08:00:00 +0000", apartBody);
  add("umlauts", inbox, "Bob <bob@example.com>", "Plan", "Sat, 02 Mar 2024 09:00:00 +0000",
      "Die " + Ue + "bersicht sch" + oe + "n gemacht. Gr" + ue + sz + "e M" + ue + "ller");
  add("spelled", inbox, "Bob <bob@example.com>", "Plan", "Sat, 02 Mar 2024 10:00:00 +0000",
      "Tuer Fruehstueck bereit, Gruesse Mueller");
  add("swiss", inbox, "Bob <bob@example.com>", "Plan", "Sat, 02 Mar 2024 11:00:00 +0000",
      "Freundliche Gr" + ue + "sse M" + ue + "ller");
  const Names signed_{"umlauts", "spelled", "swiss"};
  struct Case {
    std::string text;
    Names expected;
  };
  const Case cases[] = {
      {"\"Gruesse Mueller\"", signed_},
      {"\"Gr" + ue + sz + "e M" + ue + "ller\"", signed_},
      {"\"gr" + ue + "sse mueller\"", signed_},
      {"\"Uebersicht schoen\"", {"umlauts"}},
      {"\"" + Ue + "bersicht sch" + oe + "n gemacht\"", {"umlauts"}},
      {"\"Tuer Fruehstueck\"", {"spelled"}},
      {"\"T" + ue + "r Fr" + ue + "hst" + ue + "ck\"", {"spelled"}},
      {"\"Thanks Gruesse\"", {}},
      {"\"Mueller Uebersicht\"", {}},
      {"\"Gruesse Mueller", signed_},  // left open
      {"(\"Gruesse Mueller\" or nowhere)", signed_},
      {"(\"Thanks Gruesse\" or \"Tuer Fruehstueck\")", {"spelled"}},
      // Words alone still find every spelling.
      {"gruesse", {"invoice", "apart", "umlauts", "spelled", "swiss"}},
      {"T" + ue + "r", {"apart", "spelled"}},
  };
  for (const Case& c : cases) EXPECT_EQ(typed(c.text), c.expected) << c.text;
  EXPECT_FALSE(archive->catalog().searchIndexOutdated());

  // The index as the format before wrote it, umlauts written out in place by a tokenizer
  // that knows no other spelling, in an archive of that format, which keeps its format
  // until the index is rebuilt (an earlier version may still write there, in its own
  // layout). Until then a word typed with its umlaut misses, and the index says so.
  const fs::path manifestFile = leaveEarlierIndex("3", 4, {{"spelled", "", "Tuer Fruehstueck bereit"}});
  EXPECT_EQ(typed("\"Tuer Fruehstueck\""), Names{"spelled"});
  EXPECT_EQ(typed("T" + ue + "r"), Names{});
  ArchiveBrowsing(*archive).rebuildSearchIndex();
  EXPECT_FALSE(archive->catalog().searchIndexOutdated());
  EXPECT_EQ(ArchiveManifest::decode(fileio::readFile(manifestFile)).formatVersion, ArchiveManifest::currentFormatVersion);
  for (const Case& c : cases) EXPECT_EQ(typed(c.text), c.expected) << c.text;
}

// A quoted field value finds the words the quoted phrase finds in the full text, standing
// together in that field with punctuation between them, beside the value as it stands; an
// unquoted value is still looked for as it stands. In the keyword language, the boolean
// language and a rule of the filter tree alike.
TEST_F(ArchiveSearchTest, QuotedFieldValuesFindTheirWordsSideBySideAsAQuotedPhraseDoes) {
  add("budget", inbox, "\"Petrov, Fedor\" <fedor@example.ru>", "Re: Budget, final version",
      "Sat, 02 Mar 2024 08:00:00 +0000", "see attached");
  add("reversed", inbox, "Bob <bob@example.com>", "Final budget", "Sat, 02 Mar 2024 09:00:00 +0000", "ok");
  add("apart", inbox, "Bob <bob@example.com>", "Budget is not final", "Sat, 02 Mar 2024 10:00:00 +0000", "ok");
  add("thanks", inbox, "Ivan <ivan@example.ru>", "\xD0\x92\xD1\x81\xD1\x91 \xD1\x85\xD0\xBE\xD1\x80\xD0\xBE\xD1\x88\xD0\xBE, "
      "\xD1\x81\xD0\xBF\xD0\xB0\xD1\x81\xD0\xB8\xD0\xB1\xD0\xBE", "Sat, 02 Mar 2024 11:00:00 +0000", "ok");
  const std::string allGood = "\xD0\xB2\xD1\x81\xD0\xB5 \xD1\x85\xD0\xBE\xD1\x80\xD0\xBE\xD1\x88\xD0\xBE "
                              "\xD1\x81\xD0\xBF\xD0\xB0\xD1\x81\xD0\xB8\xD0\xB1\xD0\xBE";  // все хорошо спасибо
  struct Case {
    std::string text;
    Names expected;
  };
  const Case cases[] = {
      {"subject:\"budget final\"", {"budget"}},
      {"subject:\"Budget Final\"", {"budget"}},
      {"subject:\"" + allGood + "\"", {"thanks"}},
      {"subject:\"final budget\"", {"reversed"}},
      // As it stands, punctuation and all; a part of a word stays a part as it stood.
      {"subject:\"budget, final\"", {"budget"}},
      {"subject:\"et, fin\"", {"budget"}},
      {"subject:\"get fin\"", {}},
      // Unquoted, the value is a text to find as it stands.
      {"subject:budget", {"budget", "reversed", "apart"}},
      {"betreff:\"budget final\" from:fedor", {"budget"}},
      {"from:\"petrov fedor\"", {"budget"}},
      {"from:\"fedor petrov\"", {}},
      {"subject:\"budget final\" or subject:\"final budget\"", {"budget", "reversed"}},
      {"subject:\"budget\" not subject:\"budget final\"", {"reversed", "apart"}},
      {"(cc:nobody or subject:\"" + allGood + "\" )", {"thanks"}},
  };
  for (const Case& c : cases) EXPECT_EQ(typed(c.text), c.expected) << c.text;
  // The quoted phrase of the full text finds the same messages for words only the subjects hold.
  for (const std::string& phrase :
       std::vector<std::string>{"\"budget final\"", "\"final budget\"", "\"" + allGood + "\""})
    EXPECT_EQ(typed("subject:" + phrase), typed(phrase)) << phrase;
  // A saved rule whose value is quoted, and one that is not quoted.
  for (const auto& [value, expected] : std::vector<std::pair<std::string, Names>>{
           {"\"budget final\"", {"budget"}}, {"budget final", {}}}) {
    SearchQuery query;
    query.filter = FilterNode(FilterCondition{UUID::random(), FilterField::subject, FilterOperator::contains, value});
    EXPECT_EQ(hits(query), expected) << value;
  }
}

// An index of the format before kept the marks of Greek and Cyrillic letters, so a word
// typed with fewer of its marks missed it. Such an archive says its index is of an earlier
// layout, on every open, until the index is rebuilt; the rebuild finds the word however its
// marks are typed and raises the archive's format.
TEST_F(ArchiveSearchTest, AnIndexThatKeptGreekAndCyrillicMarksIsSaidToBeOldUntilRebuilt) {
  add("eu", inbox, "Eleni <eleni@example.gr>", "Ένωση", "Sat, 02 Mar 2024 08:00:00 +0000", "Ευρωπαϊκή Ένωση");
  add("cat", inbox, "Ivan <ivan@example.ru>", "кот", "Sat, 02 Mar 2024 09:00:00 +0000", "Чёрный кот");
  EXPECT_EQ(typed("ευρωπαικη"), Names{"eu"});
  EXPECT_EQ(typed("черный"), Names{"cat"});

  const fs::path manifestFile =
      leaveEarlierIndex("4", 5, {{"eu", "Ένωση", "Ευρωπαϊκή Ένωση"}, {"cat", "кот", "Чёрный кот"}});
  EXPECT_EQ(ArchiveSearch(*archive).search(SearchQueryParser::parse("ευρωπαικη")).indexGap, SearchIndexGap::oldLayout);
  EXPECT_EQ(typed("ευρωπαικη"), Names{});

  ArchiveBrowsing(*archive).rebuildSearchIndex();
  EXPECT_EQ(archive->catalog().searchIndexGap(), SearchIndexGap::none);
  EXPECT_EQ(ArchiveManifest::decode(fileio::readFile(manifestFile)).formatVersion, ArchiveManifest::currentFormatVersion);
  for (const std::string& text : {"ευρωπαικη", "ΕΥΡΩΠΑΙΚΗ", "Ευρωπαϊκή"}) EXPECT_EQ(typed(text), Names{"eu"}) << text;
  for (const std::string& text : {"черный", "Чёрный", "\"черный кот\""}) EXPECT_EQ(typed(text), Names{"cat"}) << text;
  archive.reset();
  archive = std::make_unique<MailArchive>(folder.archive(), false);
  EXPECT_EQ(archive->catalog().searchIndexGap(), SearchIndexGap::none);
}

// An index of the format before cut words at the marks of scripts other than Latin, Greek
// and Cyrillic and held decomposed text apart: such an archive says its index is of an
// earlier layout until it is rebuilt, which finds the word in any canonically equal form.
TEST_F(ArchiveSearchTest, AnIndexThatCutWordsAtTheirMarksIsSaidToBeOldUntilRebuilt) {
  const std::string jamo = "\u1112\u1161\u11ab\u1100\u116e\u11a8\u110b\u1165";  // 한국어, conjoining
  add("ko", inbox, "Kim <kim@example.kr>", jamo, "Sat, 02 Mar 2024 08:00:00 +0000", "\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd");
  const fs::path manifestFile = leaveEarlierIndex("5", 6, {{"ko", jamo, "\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd"}});
  EXPECT_EQ(ArchiveSearch(*archive).search(SearchQueryParser::parse("\ud55c\uad6d\uc5b4")).indexGap,
            SearchIndexGap::oldLayout);

  ArchiveBrowsing(*archive).rebuildSearchIndex();
  EXPECT_EQ(archive->catalog().searchIndexGap(), SearchIndexGap::none);
  EXPECT_EQ(ArchiveManifest::decode(fileio::readFile(manifestFile)).formatVersion, 7);
  for (const std::string& text : {std::string("\ud55c\uad6d\uc5b4"), jamo, std::string("\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd")})
    EXPECT_EQ(typed(text), Names{"ko"}) << text;
  EXPECT_EQ(typed("\u05dc\u05d5"), Names{});  // לו, the middle of the pointed word
}

// One spelling rule for every road a search takes, measured against the messages' text
// read by hand: the archive's search, its field filters (subject:, in both languages) and
// the portable viewer's own search find the same messages. A quoted phrase finds exactly
// the messages where its words stand together in one of their spellings (ä ö ü ß å æ ø or
// written out, any case, composed or not, joined by a space, a no-break space or a hyphen,
// a soft hyphen inside a word, written as HTML references); a word typed without its marks
// finds it with or without them, as every other accent does; a written-out form finds only
// the letter it stands for or the same letters: no word that merely lacks an e. A filter
// reads its value as one text, separators included.
TEST(SpellingRule, EveryRoadOfASearchFindsEverySpellingOfItsWordsAndNoOtherWord) {
  struct Body {
    const char* name;
    std::string text;
    std::string html;  // an HTML body instead, and a subject of its own
  };
  const Body bodies[] = {
      {"umlauts", "Viele Gr\u00fc\u00dfe M\u00fcller", ""},
      {"spelled", "Viele Gruesse Mueller", ""},
      {"mixed", "Gr\u00fc\u00dfe Mueller", ""},
      {"swiss", "Gruesse M\u00fcller und Gr\u00fcsse", ""},
      {"nbsp", "Gr\u00fc\u00dfe\u00a0Mueller", ""},
      {"hyphen", "Gruesse-M\u00fcller", ""},
      {"decomposed", "GRÜSSE MÜLLER", ""},
      {"apart", "Gr\u00fc\u00dfe an alle, von M\u00fcller.", ""},
      {"danish", "S\u00f8ren J\u00f8rgensen", ""},
      {"aarhus", "Besuch in \u00c5rhus", ""},
      {"island", "J\u00f8rgen \u00c6bel\u00f8", ""},
      {"nordic-spelled", "Soeren Joergensen", ""},
      {"neu", "Die neu Adresse", ""},
      {"neue", "Die neue Adresse", ""},
      {"baur", "Baur kommt", ""},
      {"michal", "Michal Weber", ""},
      {"rue", "Rue du Rh\u00f4ne", ""},
      {"zeros", "trailing zeros", ""},
      {"zeroes", "trailing zeroes", ""},
      {"genau", "genau so", ""},
      {"five", "Gr\u00fc\u00dfe an J\u00fcrgen M\u00fcller \u00d6sterreich", ""},
      {"five-mixed", "Gruesse an J\u00fcrgen Mueller Oesterreich", ""},
      {"truncate", "truncate the log", ""},
      {"trueb", "ein tr\u00fcber Tag", ""},
      {"zuerich-letter", "Termin in Z\u00fcrich", ""},
      {"zurich", "Meeting in Zurich", ""},
      {"zuerich", "Treffen in Zuerich", ""},
      {"muenchen", "Messe in M\u00fcnchen", ""},
      {"geneve", "Rendez-vous \u00e0 Gen\u00e8ve", ""},
      {"shy", "Frau M\u00fcl\u00adler", ""},
      {"entities", "", "<p>Gr&uuml;&szlig;e von S&oslash;ren aus &Aring;rhus&hellip;</p>"},
      {"shy-html", "", "<p>Herr M&uuml;l&shy;ler, &AElig;bel&oslash;</p>"},
      {"greek-caps", "ΟΔΟΣ ΠΑΝΕΠΙΣΤΗΜΙΟΥ", ""},
      {"greek", "Η οδός Πανεπιστημίου", ""},
      {"izmir", "Toplant\u0131 \u0130zmir'de", ""},
      {"kapali-caps", "Ofis KAPALI", ""},
      {"kapali", "Ofis kapal\u0131", ""},
      {"arabic-digits", "Rechnung \u0661\u0662\u0663", ""},
      {"eu", "Ευρωπαϊκή Ένωση", ""},
      {"eu-caps", "ΕΥΡΩΠΑΪΚΗ ΕΝΩΣΗ", ""},
      {"condition", "προϋπόθεση", ""},
      {"condition-caps", "ΠΡΟΫΠΟΘΕΣΗ", ""},
      {"enclitic", "το όνομά σου", ""},
      {"cat-yo", "Чёрный кот спит", ""},
      {"cat-ye", "Черный кот", ""},
      {"cat-caps", "ЧЁРНЫЙ КОТ", ""},
      {"greeting", "Καλημέρα σας φίλε μου", ""},
      {"athens-hyphen", "Αθήνα-Πειραιάς", ""},
      {"athens-slash", "Αθήνα/Πειραιάς", ""},
      {"polytonic", "Ἀθῆναι", ""},
      {"ligature", "Die \uFB01nanzielle Lage", ""},
      {"financial", "Die finanzielle Lage", ""},
      {"hindi", "नमस्ते दुनिया", ""},
      // Other scripts: canonically equal forms, and words told apart by their marks alone.
      {"ko-jamo", "\u1112\u1161\u11ab\u1100\u116e\u11a8\u110b\u1165 \u1107\u1169\u1100\u1169\u1109\u1165", ""},
      {"ko", "\ud55c\uad6d\uc5b4 \ud68c\uc758", ""},                                       // 한국어 회의
      {"kana-apart", "\u304b\u3099\u3063\u3053\u3046 \u30cf\u309a\u30b9\u30ef\u30fc\u30c8\u3099", ""},
      {"kana", "\u304c\u3063\u3053\u3046\u306e\u30d1\u30b9\u30ef\u30fc\u30c9", ""},  // がっこうのパスワード
      {"cuckoo", "\u304b\u3063\u3053\u3046", ""},                                           // かっこう
      {"amen-madda-apart", "\u0627\u0653\u0645\u064a\u0646 nfd", ""},
      {"amen", "\u0622\u0645\u064a\u0646 nfc", ""},                                           // آمين
      {"fort-u0958", "\u0958\u093f\u0932\u093e u0958", ""},
      {"fort-nukta", "\u0915\u093c\u093f\u0932\u093e nukta", ""},                             // क़िला
      {"shabbat-fb2a", "\ufb2a\u05d1\u05ea fb2a", ""},
      {"shabbat", "\u05e9\u05c1\u05d1\u05ea", ""},                                           // שׁבת
      {"shalom-pointed", "\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd", ""},                // שָׁלוֹם
      {"shalom", "\u05e9\u05dc\u05d5\u05dd", ""},                                            // שלום
      {"kataba-pointed", "\u0643\u064e\u062a\u064e\u0628\u064e", ""},                       // كَتَبَ
      {"kataba", "\u0643\u062a\u0628", ""},                                                   // كتب
      {"work", "\u0915\u093e\u092e", ""},                                                     // काम
      {"soft", "\u0915\u094b\u092e\u0932", ""},                                              // कोमल
      {"hindi-language", "\u0939\u093f\u0928\u094d\u0926\u0940 \u092d\u093e\u0937\u093e", ""},  // हिन्दी भाषा
      {"thai-eat", "\u0e09\u0e31\u0e19\u0e01\u0e34\u0e19\u0e02\u0e49\u0e32\u0e27", ""},  // ฉันกินข้าว
      {"thai-together", "\u0e44\u0e1b\u0e14\u0e49\u0e27\u0e22\u0e01\u0e31\u0e19", ""},   // ไปด้วยกัน
      {"thai-white", "\u0e40\u0e2a\u0e37\u0e49\u0e2d\u0e2a\u0e35\u0e02\u0e32\u0e27", ""},  // เสื้อสีขาว
  };
  ScratchFolder folder;
  std::unique_ptr<MailArchive> archive = createArchive(folder.archive());
  const std::int64_t inbox = makeFolder(*archive, "INBOX", "work");
  std::map<std::string, std::string> nameOfSubject;
  std::map<std::int64_t, std::string> nameOfID;
  std::set<std::string> htmlBodies;
  int minute = 10;
  for (const Body& body : bodies) {
    const bool html = !body.html.empty();
    const std::string subject = html ? std::string("Note ") + body.name : body.text;
    nameOfSubject[subject] = body.name;
    if (html) htmlBodies.insert(body.name);
    const std::string raw = "From: Carl <carl@example.org>\r\nTo: Bob <bob@example.com>\r\nSubject: " + subject +
                            "\r\nDate: Sat, 02 Mar 2024 10:" + std::to_string(minute++) + ":00 +0000\r\nMessage-ID: <" +
                            body.name + "@test>\r\nMIME-Version: 1.0\r\nContent-Type: text/" + (html ? "html" : "plain") +
                            "; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + (html ? body.html : body.text) +
                            "\r\n";
    const IngestOutcome outcome = archive->ingest(source(raw), inbox);
    ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
    nameOfID[outcome.id] = body.name;
  }

  const Names greetings{"umlauts", "spelled", "mixed", "swiss", "nbsp", "hyphen", "decomposed"};
  struct Case {
    std::string text;
    Names expected;
    // A filter's value, always typed in quotes below, finds its words side by side, as the
    // quoted phrase does, and the value as it stands: where that finds other messages, which.
    std::optional<Names> filtered = std::nullopt;
  };
  const Case cases[] = {
      {"\"Gruesse Mueller\"", greetings},
      {"\"Gr\u00fc\u00dfe M\u00fcller\"", greetings},
      {"\"gr\u00fcsse MUELLER\"", greetings},
      {"\"Gr\u00fc\u00dfe\u00a0Mueller\"", greetings},
      {"\"Gruesse-M\u00fcller\"", greetings},
      {"\"Soeren Joergensen\"", {"danish", "nordic-spelled"}},
      {"\"S\u00f8ren J\u00f8rgensen\"", {"danish", "nordic-spelled"}},
      {"\"Besuch in Aarhus\"", {"aarhus"}},
      {"\"Joergen Aebeloe\"", {"island"}},
      {"\"neue Adresse\"", {"neue"}},
      {"\"neu Adresse\"", {"neu"}},
      {"\"Bauer kommt\"", {}},
      {"\"Michael Weber\"", {}},
      {"\"due\"", {}},
      {"\"Rue du Rhone\"", {"rue"}},
      {"\"zeroes\"", {"zeroes"}},
      {"\"genaue\"", {}},
      {"\"Gruesse an Juergen Mueller Oesterreich\"", {"five", "five-mixed"}},
      {"\"Gr\u00fc\u00dfe an J\u00fcrgen M\u00fcller \u00d6sterreich\"", {"five", "five-mixed"}},
      // A word alone is a prefix: "true" is the start of "trueber" (trüber) only.
      {"true", {"trueb"}},
      {"Aarhus", {"aarhus", "entities"}},
      {"neue", {"neue"}},
      // Typed without its marks, a word finds it with or without them; written out, with
      // the letter or written out; never the other way round.
      {"Zurich", {"zuerich-letter", "zurich"}},
      {"Zuerich", {"zuerich-letter", "zuerich"}},
      {"Z\u00fcrich", {"zuerich-letter", "zurich", "zuerich"}},
      {"Muller", {"umlauts", "swiss", "hyphen", "decomposed", "apart", "five", "shy", "shy-html"}},
      {"Munchen", {"muenchen"}},
      {"Geneve", {"geneve"}},
      {"Soren", {}},  // ø keeps its stroke, as the index keeps it
      // HTML references of every name are read; a soft hyphen leaves its word whole.
      {"\"Gruesse von Soeren aus Arhus\"", {"entities"}},
      {"\"Herr Mueller\"", {"shy-html"}},
      {"\"Frau M\u00fcller\"", {"shy"}},
      {"\u00c6bel\u00f8", {"island", "shy-html"}},
      // Greek capitals carry no accent and end in Σ, lower case ends in ς; Turkish İ is an
      // i with a dot, while ı is a letter of its own.
      {"οδος", {"greek-caps", "greek"}},
      {"ΟΔΟΣ", {"greek-caps", "greek"}},
      {"οδόσ", {"greek-caps", "greek"}},
      {"\"οδός πανεπιστημίου\"", {"greek-caps", "greek"}},
      {"ΠΑΝΕΠΙΣΤΗΜ", {"greek-caps", "greek"}},
      {"izmir", {"izmir"}},
      {"\u0130ZM\u0130R", {"izmir"}},
      {"KAPALI", {"kapali-caps"}},
      {"kapal\u0131", {"kapali"}},
      // Digits of another script are a number like 123.
      {"\u0661\u0662\u0663", {"arabic-digits"}},
      // Greek and Cyrillic words typed with any number of their marks, none, or others: two
      // marks in one word, an enclitic second accent, dialytika in capitals, ё typed as е.
      {"ευρωπαικη", {"eu", "eu-caps"}},
      {"ευρωπαικ", {"eu", "eu-caps"}},
      {"Ευρωπαϊκή", {"eu", "eu-caps"}},
      {"ΕΥΡΩΠΑΪΚΗ", {"eu", "eu-caps"}},
      {"προυποθεση", {"condition", "condition-caps"}},
      {"ΠΡΟΫΠΌΘΕΣΗ", {"condition", "condition-caps"}},
      {"ονομα", {"enclitic"}},
      {"όνομά", {"enclitic"}},
      {"черный", {"cat-yo", "cat-ye", "cat-caps"}},
      {"Чёрный", {"cat-yo", "cat-ye", "cat-caps"}},
      {"ЧЕРНЫЙ", {"cat-yo", "cat-ye", "cat-caps"}},
      {"\"черный кот спит\"", {"cat-yo"}},
      {"\"καλημερα σας φιλε μου\"", {"greeting"}},
      {"\"ΚΑΛΗΜΈΡΑ ΣΑΣ ΦΊΛΕ ΜΟΥ\"", {"greeting"}},
      // A hyphenated or slashed pair is two words side by side, whatever stands between them.
      {"αθηνα-πειραιας", {"athens-hyphen", "athens-slash"}},
      {"ΑΘΗΝΑ-ΠΕΙΡΑΙΑΣ", {"athens-hyphen", "athens-slash"}},
      {"αθηνα/πειραιας", {"athens-hyphen", "athens-slash"}},
      {"αθηνα", {"athens-hyphen", "athens-slash", "polytonic"}},
      {"αθηναι", {"polytonic"}},
      // A ligature reads as its letters.
      {"\uFB01nanzielle", {"ligature", "financial"}},
      {"finanzielle", {"ligature", "financial"}},
      // The marks of other scripts are left as they are: a word typed as written is found.
      {"नमस्ते", {"hindi"}},
      // Text is read in NFC: Korean as conjoining jamo, a kana's voicing mark apart, alef with a
      // combining madda, U+0958 and क + nukta, U+FB2A and ש with its shin dot are one word
      // however either is typed.
      {"\ud55c\uad6d\uc5b4", {"ko-jamo", "ko"}},
      {"\u1112\u1161\u11ab\u1100\u116e\u11a8\u110b\u1165", {"ko-jamo", "ko"}},
      {"\"\ud55c\uad6d\uc5b4 \ubcf4\uace0\uc11c\"", {"ko-jamo"}},
      {"\u304c\u3063\u3053\u3046", {"kana-apart", "kana"}},
      {"\u304b\u3099\u3063\u3053\u3046", {"kana-apart", "kana"}},
      {"\u30d1\u30b9\u30ef\u30fc\u30c9", {"kana-apart", "kana"}},
      {"\u0622\u0645\u064a\u0646", {"amen-madda-apart", "amen"}},
      {"\u0627\u0653\u0645\u064a\u0646", {"amen-madda-apart", "amen"}},
      {"\u0958\u093f\u0932\u093e", {"fort-u0958", "fort-nukta"}},
      {"\u0915\u093c\u093f\u0932\u093e", {"fort-u0958", "fort-nukta"}},
      {"\ufb2a\u05d1\u05ea", {"shabbat-fb2a", "shabbat"}},
      {"\u05e9\u05c1\u05d1\u05ea", {"shabbat-fb2a", "shabbat"}},
      // The marks of other scripts belong to their word and tell words apart: a fragment of
      // a word between its marks is no word, and a word typed without a mark is another word.
      // A filter still finds its text inside a longer one.
      {"\u05dc\u05d5", {}, Names{"shalom-pointed", "shalom"}},         // לו
      {"\u05e9\u05dc\u05d5\u05dd", {"shalom"}},                                   // שלום
      {"\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd", {"shalom-pointed"}},
      {"\u0643\u062a\u0628", {"kataba"}},
      {"\u0643\u064e\u062a\u064e\u0628\u064e", {"kataba-pointed"}},
      {"\u0915\u093e\u092e", {"work"}},                                           // काम
      {"\u0915\u092e", {}},                                                       // कम
      {"\u0915\u094b\u092e\u0932", {"soft"}},
      {"\u0926\u0940", {}, Names{"hindi-language"}},                               // दी
      {"\u304b\u3063\u3053\u3046", {"cuckoo"}},                                   // かっこう
      {"\u30cf\u30b9\u30ef\u30fc\u30c9", {}},                                   // ハスワード
      // Thai is found inside a run, each letter with its marks.
      {"\u0e01\u0e34\u0e19", {"thai-eat"}},                                       // กิน
      {"\u0e01\u0e31\u0e19", {"thai-together"}},                                  // กัน
      {"\u0e02\u0e32\u0e27", {"thai-white"}},                                     // ขาว
      {"\u0e02\u0e49\u0e32\u0e27", {"thai-eat"}},                                // ข้าว
      // Words joined by a no-break space outside quotes are words of their own.
      {"Gr\u00fc\u00dfe\u00a0Mueller", {"umlauts", "spelled", "mixed", "swiss", "nbsp", "hyphen", "decomposed", "apart",
                                         "five", "five-mixed"},
       greetings},
  };

  const auto names = [&](const Order& found) {
    Names out;
    for (const std::string& subject : found) out.insert(nameOfSubject.count(subject) ? nameOfSubject[subject] : "?" + subject);
    return out;
  };
  const auto searched = [&](const std::string& text) {
    Order subjects;
    for (const SearchHit& hit : ArchiveSearch(*archive).search(SearchQueryParser::parse(text)).hits)
      subjects.push_back(hit.message.subject);
    return names(subjects);
  };
  // The window's list: a mailbox's newest page, the count read after it.
  const auto listed = [&](const std::string& text) {
    SearchQuery query = SearchQueryParser::parse(text);
    query.folderID = inbox;
    query.limit = 20;
    Order subjects;
    for (const SearchHit& hit : ArchiveSearch(*archive)
                                    .search(query, {}, ArchiveSearch::defaultTimeLimit, ArchiveSearch::Counting::later)
                                    .hits)
      subjects.push_back(hit.message.subject);
    return names(subjects);
  };
  const fs::path exported = folder.path() / "viewer";
  PortableExport::Options options;
  options.maxInlineBytes = 1 << 20;
  PortableExport(*archive).exportPortable(SearchQuery(), exported, options);
  nlohmann::json requests = {{"search", nlohmann::json::array()}};
  for (const Case& c : cases) requests["search"].push_back(c.text);
  std::string failure;
  const std::optional<nlohmann::json> viewer =
      viewertest::nodeInstalled() ? viewertest::run(exported, requests, failure) : std::nullopt;
  if (!viewertest::nodeInstalled()) ADD_FAILURE() << "node is not installed: the viewer's search is not checked";
  ASSERT_TRUE(viewer || !viewertest::nodeInstalled()) << failure;

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.text);
    EXPECT_EQ(searched(c.text), c.expected) << "the archive's search";
    EXPECT_EQ(listed(c.text), c.expected) << "the window's list";
    Names filtered = c.filtered.value_or(c.expected);
    for (const std::string& name : htmlBodies) filtered.erase(name);
    const std::string value = c.text.starts_with("\"") ? c.text : "\"" + c.text + "\"";
    EXPECT_EQ(searched("subject:" + value), filtered) << "the keyword language's filter";
    EXPECT_EQ(searched("( subject:" + value + " )"), filtered) << "the boolean language's filter";
    if (viewer) EXPECT_EQ(names((*viewer)["search"][i]["subjects"].get<Order>()), c.expected) << "the viewer's search";
  }
}

// A rebuild of the index that stops early, cancelled or killed, leaves an index that every
// later open knows lacks messages; searches meanwhile say they found only what is indexed.
TEST_F(ArchiveSearchTest, AnUnfinishedRebuildLeavesAnIndexKnownToLackMessages) {
  const auto lacksMessages = [&] { return archive->catalog().searchIndexPartial(); };
  EXPECT_FALSE(lacksMessages());
  EXPECT_EQ(ArchiveSearch(*archive).search(SearchQueryParser::parse("offers")).indexGap, SearchIndexGap::none);

  // A cancel that comes after the last message stops nothing: the index is whole.
  CancellationToken late;
  ArchiveBrowsing(*archive).rebuildSearchIndex(
      [&](std::int64_t done, std::int64_t all) {
        if (done == all) late.cancel();
      },
      late);
  EXPECT_FALSE(lacksMessages());

  // Cancelled after its first message: that one is written, the rest missing.
  CancellationToken cancel;
  ArchiveBrowsing(*archive).rebuildSearchIndex([&](std::int64_t, std::int64_t) { cancel.cancel(); }, cancel);
  EXPECT_TRUE(lacksMessages());
  archive = std::make_unique<MailArchive>(folder.archive(), true);
  EXPECT_TRUE(lacksMessages());
  const SearchResult partial = ArchiveSearch(*archive).search(SearchQueryParser::parse("offers"));
  EXPECT_EQ(partial.indexGap, SearchIndexGap::partial);
  EXPECT_TRUE(partial.hits.empty());
  // A search that asks for no words is not short of any.
  EXPECT_EQ(ArchiveSearch(*archive).search(SearchQueryParser::parse("from:anna")).indexGap, SearchIndexGap::none);

  // Killed in the middle, in a process of its own.
  archive.reset();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      MailArchive writer(folder.archive(), false);
      ArchiveBrowsing(writer).rebuildSearchIndex([](std::int64_t done, std::int64_t) {
        if (done == 2) ::kill(::getpid(), SIGKILL);
      });
    } catch (...) {
    }
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  archive = std::make_unique<MailArchive>(folder.archive(), false);
  EXPECT_TRUE(lacksMessages());

  // Finished, it is whole again.
  ArchiveBrowsing(*archive).rebuildSearchIndex();
  EXPECT_FALSE(lacksMessages());
  const SearchResult whole = ArchiveSearch(*archive).search(SearchQueryParser::parse("offers"));
  EXPECT_EQ(whole.indexGap, SearchIndexGap::none);
  EXPECT_EQ(page(whole), Order{"newsletter"});
}

// Chinese, Japanese and Korean words are found inside a run of text, and words holding
// punctuation are found as typed. An index written before runs were cut into pairs still
// finds a run as typed, and finds the words inside it once rebuilt.
TEST_F(ArchiveSearchTest, WordsInsideCJKTextAndWordsWithPunctuationAreFound) {
  add("zh", inbox, "Li <li@example.cn>", "\u4f1a\u8bae\u8bb0\u5f55\u5df2\u53d1\u9001", "Sat, 02 Mar 2024 09:00:00 +0000",
      "\u660e\u5929\u4e0b\u5348\u4e09\u70b9\u5f00\u4f1a\u3002");  // 会议记录已发送 / 明天下午三点开会。
  add("ja", inbox, "Sato <sato@example.jp>", "\u66f8\u985e", "Sat, 02 Mar 2024 10:00:00 +0000",
      "\u66f8\u985e\u3092\u9001\u4ed8\u3057\u307e\u3059\u3002");  // 書類 / 書類を送付します。
  add("ko", inbox, "Kim <kim@example.kr>", "x", "Sat, 02 Mar 2024 11:00:00 +0000",
      "\ud68c\uc758\ub294 \ub0b4\uc77c\uc785\ub2c8\ub2e4");  // 회의는 내일입니다
  add("names", inbox, "Eve <eve@example.org>", "y", "Sat, 02 Mar 2024 12:00:00 +0000",
      "Call O'Brien (anna.meier@example.ch) about Offerte_M\u00fcller.pdf");
  const std::string meetingMinutes = "\u4f1a\u8bae\u8bb0\u5f55\u5df2\u53d1\u9001";
  struct Case {
    std::string text;
    Names expected;
  };
  const Case cases[] = {
      {"\u8bb0\u5f55", {"zh"}},                    // 记录, inside the subject's run
      {"\u660e\u5929", {"zh"}},                    // 明天, at the start of a run
      {"\u5f00\u4f1a", {"zh"}},                    // 开会, at the end before 。
      {"\u8bae\u8bb0\u5f55\u5df2", {"zh"}},        // 议记录已
      {meetingMinutes, {"zh"}},                     // the whole run
      {"\u8bb0\u5929", {}},                        // 记天: never side by side
      {"\u8bb0\u5f55 \u660e\u5929", {"zh"}},       // both words
      {"\u660e\u5929 \u9001\u4ed8", {}},           // 明天 送付: in different messages
      {"\u9001\u4ed8", {"ja"}},                    // 送付
      {"\"\u9001\u4ed8\u3057\u307e\"", {"ja"}},     // "送付しま", a closed phrase ending inside the run
      {"\u4ed8", {"ja"}},                          // 付, a character alone
      {"\u7d19", {}},                              // 紙
      {"\ud68c\uc758", {"ko"}},                    // 회의, a word with its particle joined
      {"\uc77c\uc785\ub2c8", {"ko"}},
      {"O'Brien", {"names"}},
      {"anna.meier@example.ch", {"names"}},
      {"Offerte_M\u00fcller.pdf", {"names"}},
      {"\"O'Brien (anna\"", {"names"}},
  };
  for (const Case& c : cases) EXPECT_EQ(typed(c.text), c.expected) << c.text;

  // The subject's run as an index written before held it: one word.
  changeCatalogFile(archive->folder(), [&](Catalog& catalog) {
    catalog.db().run("INSERT OR REPLACE INTO message_fts(rowid, subject, participants, body, attachments) "
                     "VALUES(?, ?, '', '', '')",
                     {ids.at("zh"), meetingMinutes});
  });
  EXPECT_EQ(typed(meetingMinutes), Names{"zh"});
  EXPECT_EQ(typed("\u4f1a\u8bae"), Names{"zh"});  // 会议 begins the old word
  EXPECT_EQ(typed("\u8bb0\u5f55"), Names{});
  ArchiveBrowsing(*archive).rebuildSearchIndex();
  EXPECT_EQ(typed("\u8bb0\u5f55"), Names{"zh"});
  EXPECT_EQ(typed(meetingMinutes), Names{"zh"});
}

TEST_F(ArchiveSearchTest, MailboxAndAccountNarrowTheSearch) {
  EXPECT_EQ(hits(with([&](SearchQuery& q) { q.folderID = inbox; })), (Names{"invoice", "path"}));
  EXPECT_EQ(hits(with([&](SearchQuery& q) { q.accountID = workAccount; })), (Names{"invoice", "report", "path"}));
  // Both at once: the mailbox, provided it belongs to the account.
  EXPECT_EQ(hits(with([&](SearchQuery& q) {
              q.folderID = inbox;
              q.accountID = workAccount;
              q.text = "invoice";
            })),
            Names{"invoice"});
  EXPECT_EQ(hits(with([&](SearchQuery& q) {
              q.folderID = privateInbox;
              q.accountID = workAccount;
            })),
            Names{});
}

TEST_F(ArchiveSearchTest, FreeTextWithoutAnIndexTermFallsBackToSubstrings) {
  // Words without a letter or digit make no full-text term: the text is looked for as
  // typed, "%" and "_" standing for themselves.
  SearchResult result = ArchiveSearch(*archive).search("%", 50, 0, SearchQuery::Sort::relevance);
  EXPECT_FALSE(result.usedFullText);
  EXPECT_EQ(page(result), (Order{"invoice", "path"}));
  EXPECT_EQ(typed("%_"), Names{"invoice"});
  EXPECT_EQ(typed("\\"), Names{"path"});
}

TEST_F(ArchiveSearchTest, BooleanFreeTextUsesTheIndexWithTheHitsOfSubstringsOnWords) {
  // Every free-text term of these boolean queries is matched through message_fts; on
  // whole words (and phrases of neighbouring words) that finds what the substring test of
  // a catalog without the index finds. Erased messages are listed too: their text is gone
  // from both, so only a negation finds them.
  const Catalog& catalog = archive->catalog();
  const auto hitsOf = [&](const std::string& text, bool fullText, std::string& sql) {
    SearchQuery query = SearchQueryParser::parse(text);
    EXPECT_TRUE(query.filter && !query.text) << text;
    query.includeErased = true;
    const SearchStatement statement =
        SearchStatement::build(query, fullText, catalog.supportsHeaderIndex(), Date::now());
    sql = statement.pageSQL();
    Names names;
    for (const Row& row : catalog.select(sql, statement.pageParameters(100, 0))) names.insert(nameOf(*row.integer("id")));
    return names;
  };
  struct Case {
    std::string text;
    Names expected;
  };
  const Case cases[] = {
      {"invoice OR report", {"invoice", "report"}},
      {"(invoice OR offers) AND NOT secret", {"invoice", "newsletter"}},
      {"not invoice", {"report", "newsletter", "path", "erased"}},
      {"(annual figures) or backslash", {"report", "path"}},
      {"text:zahlen or body:quarterly", {"invoice", "report"}},
      {"(dave or eve) -from:corp", {"path"}},
      {"(z\xC3\xBCrich)", {"invoice"}},
      // A phrase finds its words side by side only: "annual" and "Strasse" are apart.
      {"\"annual figures\" or backslash", {"report", "path"}},
      {"\"annual strasse\" or backslash", {"path"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string indexed, substring;
    EXPECT_EQ(hitsOf(c.text, true, indexed), c.expected);
    EXPECT_NE(indexed.find("message_fts MATCH ?"), std::string::npos) << indexed;
    EXPECT_EQ(indexed.find("snippet"), std::string::npos) << indexed;
    EXPECT_EQ(hitsOf(c.text, false, substring), c.expected);
    EXPECT_EQ(substring.find("message_fts"), std::string::npos) << substring;
  }
}

TEST_F(ArchiveSearchTest, HostileInputsGiveTheRightHitsOrAClearError) {
  // Each text goes through the keyword language, the boolean language and a filter read
  // from JSON (subject contains the text). The filter must find exactly the subjects that
  // hold the text (ASCII letters in any case); the languages may read operators into the
  // text, but never fail with anything but a SearchError and never return erased rows.
  const std::string hostile[] = {
      "'", "\"", "''", "%", "_", "\\", "*", "50%_off", "C:\\path", "it's", "NEAR(", "NEAR(a b)", "col:x", "subject:",
      "^start", "^", "'; DROP TABLE message; --", "\" OR 1=1 --", ") OR (1=1", "x\" OR \"\"=\"", "a*b*",
      "AND", "OR NOT", "(", ")", "((((", "\\%", "%_%", "100%", std::string("nul\0byte", 8), "\xFF\xFE",
      "\xC3", "M\xC3\xA4rz", "-", "+", ":", "{subject}:x", "subject : x", "m.id", "?", "?1", ":name", "@p",
  };
  const std::map<std::string, std::string> subjects{{"invoice", "Invoice 50%_off M\xC3\xA4rz"},
                                                    {"report", "Quarterly report"},
                                                    {"newsletter", "Offers NEAR(a b) col:x ^start"},
                                                    {"path", "C:\\path to 100% it's"}};
  auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  };
  ArchiveSearch search(*archive);
  for (const std::string& text : hostile) {
    SCOPED_TRACE(text);
    for (const std::string& typedText : {text, "(" + text + ")"}) {
      try {
        SearchQuery query = SearchQueryParser::parse(typedText);
        Names found = hits(query);
        EXPECT_TRUE(std::none_of(found.begin(), found.end(), [](const std::string& n) { return n == "?"; }));
      } catch (const SearchError&) {
      }
    }
    try {
      if (std::optional<FilterNode> tree = BooleanQueryParser::parse(text)) hits(with([&](SearchQuery& q) { q.filter = tree; }));
    } catch (const SearchError&) {
    }

    nlohmann::json rule = {{"rule", {{"_0", {{"id", "0A1B2C3D-0000-4000-8000-00000000ABCD"},
                                             {"field", "subject"}, {"op", "contains"}, {"value", text}}}}}};
    std::string json;
    try {
      json = rule.dump();
    } catch (const nlohmann::json::exception&) {
      continue;  // not UTF-8: no filter file can hold it
    }
    try {
      SearchQuery query;
      query.filter = FilterNode::fromJSON(json);
      Names expected;
      const std::string needle = lower(std::string(searchvalue::trimmedSpace(text)));
      for (const auto& [name, subject] : subjects)
        if (!needle.empty() && lower(subject).find(needle) != std::string::npos) expected.insert(name);
      if (needle.empty()) expected = {};
      Names found = hits(query);
      if (!needle.empty()) {
        EXPECT_EQ(found, expected);
      }
    } catch (const SearchError&) {
      EXPECT_NE(text.find('\0'), std::string::npos);  // only the NUL is refused
    } catch (const DecodingError&) {
    }
  }
}

TEST_F(ArchiveSearchTest, PagesFitTogetherInEveryOrder) {
  // Thirty messages alike in date, size and sender: every order ties on its key, so only
  // the id keeps pages from repeating or skipping a message.
  for (int i = 0; i < 30; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    add("same" + n, i % 2 ? inbox : filed, "Twin <twin@example.org>", "Same " + n, "Fri, 01 Mar 2024 08:00:00 +0000",
        "same words");
  }
  ArchiveSearch search(*archive);
  for (SearchQuery::Sort sort : SearchQuery::allSorts)
    for (bool inInbox : {false, true})
      for (bool withText : {false, true}) {
        SCOPED_TRACE(std::string(rawValue(sort)) + (inInbox ? " in the inbox" : "") + (withText ? " with text" : ""));
        SearchQuery query;
        query.sort = sort;
        if (inInbox) query.folderID = inbox;
        if (withText) query.text = "same";
        query.limit = 1000;
        const Order whole = page(search.search(query));
        Order paged;
        for (query.offset = 0, query.limit = 7; query.offset < 40; query.offset += 7) {
          SearchResult result = search.search(query);
          EXPECT_EQ(result.totalMatches, static_cast<std::int64_t>(whole.size()));
          Order part = page(result);
          paged.insert(paged.end(), part.begin(), part.end());
        }
        EXPECT_EQ(paged, whole);
        EXPECT_EQ(std::set<std::string>(whole.begin(), whole.end()).size(), whole.size());
      }
}

TEST_F(ArchiveSearchTest, PrefixTermsAreListedAsTheIndexsWholeTerms) {
  add("numbered", inbox, "Numbers <n@example.org>", "Numbers", "Sat, 02 Mar 2024 08:00:00 +0000",
      "w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 invoices invoiced");
  const Catalog& catalog = archive->catalog();
  struct Case {
    std::string expression;
    std::optional<std::string> listed;
    bool wholeTerms = true;
  };
  const Case cases[] = {
      {"\"invoice\"*", "(\"invoice\" OR \"invoiced\" OR \"invoices\")"},
      // Cut as the index cuts: lower case, without diacritics, and ü both as u and as ue.
      {"\"MUELLER\"* AND \"Zahl\xC3\xA9\"*", "(\"mueller\") AND (\"zahlen\")"},
      {"\"M\xC3\xBCller\"* OR \"zahl\"*", "(\"muller\" OR \"mueller\") OR (\"zahlen\")"},
      {"\"Z\xC3\xBCrich\"", "\"Z\xC3\xBCrich\""},
      {"{subject} : (\"quart\"*)", "{subject} : ((\"quarterly\"))"},
      // No term begins with it: the token alone matches nothing either.
      {"\"zzz\"* OR \"annual\"*", "\"zzz\" OR (\"annual\")"},
      {"\"annual figures\" AND \"rep\"*", "\"annual figures\" AND (\"report\")", false},
      {"\"w\"*", std::nullopt},          // more terms than are worth listing
      {"\"annual-fig\"*", std::nullopt},  // a prefix phrase
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const std::optional<ArchiveSearch::ListedExpression> listed = ArchiveSearch::prefixesListed(catalog, c.expression);
    ASSERT_EQ(listed.has_value(), c.listed.has_value());
    if (!listed) continue;
    EXPECT_EQ(listed->expression, *c.listed);
    EXPECT_EQ(listed->wholeTerms, c.wholeTerms);
  }
}

TEST_F(ArchiveSearchTest, TheNewestPageIsTheSameWhicheverWayItIsFound) {
  // Forty messages share a word and a few hold rarer ones, so that the pages below are
  // found each way: by sorting the few hits, by walking the date index over the gathered
  // hits, and by asking the index about each message the walk passes. Each page must be
  // the very slice of the sorted matches, ties on the date included.
  for (int i = 0; i < 40; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    std::string body = "common words number" + n;
    if (i % 3 == 0) body += " R\xC3\xBC" "ckfrage";
    if (i % 4 == 0) body += " mit freundlichen Gr\xC3\xBCssen";
    if (i % 5 == 0) body += " Gr\xC3\xBCssen freundlichen";
    if (i == 7 || i == 31) body += " rare";
    add("m" + n, i % 2 ? inbox : filed, i % 3 ? "Anna M\xC3\xBCller <anna@example.org>" : "Dave <dave@corp.example>",
        "Common " + n, "Fri, " + std::to_string(1 + i % 20) + " Mar 2024 08:00:00 +0000", body);
  }
  const Catalog& catalog = archive->catalog();
  const std::string texts[] = {
      "common",        "comm",     "common rare",  "rare",    "R\xC3\xBC" "ckfrage", "rueckfrage",
      "\"freundlichen Gr\xC3\xBCssen\"", "M\xC3\xBCller common", "from:anna common", "common has:attachment",
      "common NOT rare", "(rare OR r\xC3\xBC" "ckfrage) AND NOT from:dave", "nothing", "invoice",
      // Boolean queries of common words may walk only the newest messages first; a rare
      // condition beside them leaves too few there, and the page is found the usual way.
      "(common OR rare) AND NOT from:dave", "common AND NOT rare", "(common OR words) AND from:anna",
      "common AND NOT common", "(common OR words) AND from:dave AND before:2024-03-04",
      "(common OR number07) AND NOT \"freundlichen Gr\xC3\xBCssen\"", "(comm* OR words) AND NOT from:dave",
      "\"freundlichen Gr\xC3\xBCssen\" AND NOT from:anna"};
  const std::pair<std::int64_t, std::int64_t> pages[] = {{3, 0}, {5, 2}, {1, 1}, {2, 7}, {50, 0}, {4, 30}, {2, 39}};
  for (const std::string& text : texts) {
    SearchQuery query = SearchQueryParser::parse(text);
    const SearchStatement statement =
        SearchStatement::build(query, catalog.supportsFTS(), catalog.supportsHeaderIndex(), Date::now());
    Order sorted;
    for (const Row& row : catalog.select(statement.exportSQL(), statement.parameters()))
      sorted.push_back(nameOf(*row.integer("id")));
    for (const auto& [limit, offset] : pages) {
      SCOPED_TRACE(text + " " + std::to_string(limit) + "@" + std::to_string(offset));
      Order found;
      for (const Row& row : ArchiveSearch::pageRows(catalog, statement, limit, offset))
        found.push_back(nameOf(*row.integer("id")));
      const auto from = std::min(sorted.size(), static_cast<std::size_t>(offset));
      const auto to = std::min(sorted.size(), static_cast<std::size_t>(offset + limit));
      EXPECT_EQ(found, Order(sorted.begin() + static_cast<std::ptrdiff_t>(from),
                             sorted.begin() + static_cast<std::ptrdiff_t>(to)));
    }
  }
}

TEST_F(ArchiveSearchTest, APhrasesOrCommonWordsNewestPageFoundAmongTheNewestMessagesIsTheWholePage) {
  // Two imports, each in date order, interleave by date: the newest messages' ids form two
  // runs, and a phrase's page may be found among its hits there alone. Some messages tie
  // on the date across the imports, the newest hit is erased, and one phrase is only in
  // old messages, where the newest hold too few hits and the page is found the usual way,
  // as it is beside another condition.
  const auto minute = [](int at) {
    const std::string hh = (at / 60 < 10 ? "0" : "") + std::to_string(at / 60);
    const std::string mm = (at % 60 < 10 ? "0" : "") + std::to_string(at % 60);
    return "01 Mar 2024 " + hh + ":" + mm + ":00 +0000";
  };
  for (const bool second : {false, true})
    for (int i = 0; i < 100; ++i) {
      const std::string name = (second ? "b" : "a") + std::to_string(i);
      std::string body = "words of " + name;
      if (i % 4 == (second ? 1 : 0)) body += " mit freundlichen Gr\xC3\xBCssen";
      if (i % 7 == 0) body += " Gr\xC3\xBCssen freundlichen";
      if (!second && i < 10) body += " alte Gr\xC3\xBCsse";
      add(name, inbox, second ? "Dave <dave@corp.example>" : "Anna <anna@example.org>", "Note " + name,
          minute(2 * i + (second && i % 10 != 0 ? 1 : 0)), body);
    }
  changeCatalogFile(archive->folder(), [&](Catalog& catalog) { catalog.markErased(ids.at("b97"), "request"); });
  const Catalog& catalog = archive->catalog();
  // Two common words asked for together are found among the newest messages' hits too.
  for (const std::string text : {"\"freundlichen Gr\xC3\xBCssen\"", "\"alte Gr\xC3\xBCsse\"",
                                 "\"freundlichen Gr\xC3\xBCssen\" from:dave", "\"Gr\xC3\xBCssen freundlichen\" words",
                                 "mit freundlichen", "words alte"}) {
    const SearchStatement statement = SearchStatement::build(SearchQueryParser::parse(text), catalog.supportsFTS(),
                                                             catalog.supportsHeaderIndex(), Date::now());
    Order sorted;
    for (const Row& row : catalog.select(statement.exportSQL(), statement.parameters()))
      sorted.push_back(nameOf(*row.integer("id")));
    ASSERT_GE(sorted.size(), 10u) << text;
    for (const auto& [limit, offset] : {std::pair{3, 0}, {5, 1}, {1, 2}, {2, 4}, {50, 0}}) {
      SCOPED_TRACE(text + " " + std::to_string(limit) + "@" + std::to_string(offset));
      Order found;
      for (const Row& row : ArchiveSearch::pageRows(catalog, statement, limit, offset))
        found.push_back(nameOf(*row.integer("id")));
      const auto to = std::min(sorted.size(), static_cast<std::size_t>(offset + limit));
      EXPECT_EQ(found, Order(sorted.begin() + offset, sorted.begin() + static_cast<std::ptrdiff_t>(to)));
    }
  }
}

TEST_F(ArchiveSearchTest, NewestFirstIsOldestFirstReversed) {
  // Newest first walks the date index and stops after a page; oldest first sorts every
  // hit. Ties on the date (the twins) end in the id both ways, so one is the other reversed.
  for (int i = 0; i < 12; ++i)
    add("twin" + std::to_string(i), inbox, "Twin <twin@example.org>", "Twin invoice", "Fri, 01 Mar 2024 08:00:00 +0000",
        "same words");
  ArchiveSearch search(*archive);
  for (const char* text : {"", "invoice", "same words", "(invoice OR offers) AND NOT from:twin", "after:2024-01-01",
                           "from:example.org before:2024-03-02", "nowhere"}) {
    SCOPED_TRACE(text);
    SearchQuery query = SearchQueryParser::parse(text);
    query.limit = 1000;
    query.sort = SearchQuery::Sort::dateAscending;
    Order oldestFirst = page(search.search(query));
    std::reverse(oldestFirst.begin(), oldestFirst.end());
    query.sort = SearchQuery::Sort::dateDescending;
    const SearchResult newest = search.search(query);
    EXPECT_EQ(page(newest), oldestFirst);
    EXPECT_EQ(newest.totalMatches, static_cast<std::int64_t>(oldestFirst.size()));
    query.limit = 5;
    query.offset = 3;
    const Order middle = page(search.search(query));
    EXPECT_EQ(middle, Order(oldestFirst.begin() + std::min<std::size_t>(3, oldestFirst.size()),
                            oldestFirst.begin() + std::min<std::size_t>(8, oldestFirst.size())));
  }
}

TEST_F(ArchiveSearchTest, ResultsCarryRowsRankAndSnippet) {
  SearchResult result = ArchiveSearch(*archive).search("quarterly", 10, 0, SearchQuery::Sort::relevance);
  ASSERT_EQ(result.hits.size(), 1u);
  EXPECT_TRUE(result.usedFullText);
  EXPECT_TRUE(result.countIsExact);
  EXPECT_LT(result.hits[0].rank, 0.0);  // bm25: smaller is better
  EXPECT_EQ(result.hits[0].message.subject, "Quarterly report");
  ASSERT_TRUE(result.hits[0].highlight);
  EXPECT_NE(result.hits[0].highlight->find("annual"), std::string::npos);
  EXPECT_GE(result.elapsed, 0.0);
  // The erased message only when erased ones are asked for.
  FilterNode erased = FilterCondition{UUID::random(), FilterField::isErased, FilterOperator::isTrue, ""};
  EXPECT_EQ(hits(with([&](SearchQuery& q) { q.filter = erased; })), Names{});
  EXPECT_EQ(hits(with([&](SearchQuery& q) {
              q.filter = erased;
              q.includeErased = true;
            })),
            Names{"erased"});
  EXPECT_EQ(ArchiveSearch(*archive).messageIDs(FilterNode::allOf({FilterCondition{
                UUID::random(), FilterField::subject, FilterOperator::contains, "invoice"}})),
            std::vector<std::int64_t>{ids.at("invoice")});
}

TEST_F(ArchiveSearchTest, BadPagesAreRefused) {
  ArchiveSearch search(*archive);
  EXPECT_THROW(search.search("", -1, 0, SearchQuery::Sort::dateDescending), SearchError);
  EXPECT_THROW(search.search("", 10, -5, SearchQuery::Sort::dateDescending), SearchError);
  EXPECT_TRUE(search.search("", 0, 0, SearchQuery::Sort::dateDescending).hits.empty());
}

TEST_F(ArchiveSearchTest, RecordedSearchesAreJournalled) {
  auto searches = [&] {
    std::vector<AuditEntry> found;
    for (const AuditEntry& e : journalEntries(*archive))
      if (e.action == AuditAction::searchPerformed) found.push_back(e);
    return found;
  };
  ArchiveSearch search(*archive);
  search.search("invoice", 25, 0, SearchQuery::Sort::dateDescending);
  search.search("", 25, 0, SearchQuery::Sort::dateDescending);  // empty: not journalled
  search.search(with([](SearchQuery& q) { q.hasAttachment = false; }));
  search.search(with([](SearchQuery& q) {
    q.text = "report";
    q.recordInJournal = false;
  }));
  search.search("subject:\xFF", 25, 0, SearchQuery::Sort::dateDescending);
  const std::vector<AuditEntry> entries = searches();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].subject, "invoice");
  EXPECT_EQ(entries[0].details.at("hits"), "1");
  EXPECT_EQ(entries[0].details.at("limit"), "25");
  EXPECT_EQ(entries[1].subject, "(filters only)");
  EXPECT_EQ(entries[1].details.at("hits"), "4");
  EXPECT_EQ(entries[2].subject, "(filters only)");

  // A search that fails writes nothing.
  EXPECT_THROW(search.search(std::string("a\0b", 3), 10, 0, SearchQuery::Sort::dateDescending), SearchError);
  EXPECT_EQ(searches().size(), 3u);
}

TEST_F(ArchiveSearchTest, APageReadBeforeItsCountIsTheSamePageAndTheCountFollows) {
  ArchiveSearch search(*archive);
  struct Case {
    const char* text;
    std::int64_t limit;
    std::int64_t offset;
  };
  for (const Case& entry : std::vector<Case>{{"", 2, 0}, {"", 10, 0}, {"", 2, 2}, {"invoice", 10, 0}, {"nowhere", 5, 0}}) {
    SCOPED_TRACE(std::string(entry.text) + " " + std::to_string(entry.limit) + "@" + std::to_string(entry.offset));
    SearchQuery query = with([&](SearchQuery& q) {
      if (*entry.text != 0) q.text = entry.text;
      q.limit = entry.limit;
      q.offset = entry.offset;
      q.recordInJournal = false;
    });
    const SearchResult whole = search.search(query);
    const SearchResult early = search.search(query, {}, ArchiveSearch::defaultTimeLimit, ArchiveSearch::Counting::later);
    EXPECT_EQ(page(early), page(whole));
    EXPECT_EQ(early.totalMatches, static_cast<std::int64_t>(early.hits.size()));
    // Only a short page from the first match knows the whole count.
    const bool knowsAll = entry.offset == 0 && whole.totalMatches < entry.limit;
    EXPECT_EQ(early.countIsExact, knowsAll);
    if (knowsAll) {
      EXPECT_EQ(early.totalMatches, whole.totalMatches);
    }
    const ArchiveSearch::Count counted = search.count(query);
    EXPECT_EQ(counted.total, whole.totalMatches);
    EXPECT_TRUE(counted.isExact);
  }

  // A recorded search is journalled once, by whichever call counts it.
  const auto recorded = [&] {
    std::size_t found = 0;
    for (const AuditEntry& e : journalEntries(*archive)) found += e.action == AuditAction::searchPerformed;
    return found;
  };
  const SearchQuery invoice = with([](SearchQuery& q) { q.text = "invoice"; });
  search.search(invoice, {}, ArchiveSearch::defaultTimeLimit, ArchiveSearch::Counting::later);
  EXPECT_EQ(recorded(), 0u);
  search.count(invoice);
  EXPECT_EQ(recorded(), 1u);
}

TEST_F(ArchiveSearchTest, CountsStopAtTheCap) {
  // Rows enough to reach the cap, made directly in the catalog: only their number matters.
  changeCatalogFile(archive->folder(), [](Catalog& catalog) {
    catalog.db().execute(
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 49996) "
      "INSERT INTO message(sha256, ingested_at, size) SELECT printf('f%063d', x), 0, 1 FROM n");
  });
  ArchiveSearch search(*archive);
  SearchResult all = search.search(with([](SearchQuery& q) { q.limit = 3; }));
  EXPECT_EQ(all.totalMatches, 50000);
  EXPECT_FALSE(all.countIsExact);
  EXPECT_EQ(all.hits.size(), 3u);
  changeCatalogFile(archive->folder(), [&](Catalog& catalog) { catalog.markErased(ids.at("report"), "request"); });
  SearchResult below = search.search(with([](SearchQuery& q) { q.limit = 3; }));
  EXPECT_EQ(below.totalMatches, 49999);
  EXPECT_TRUE(below.countIsExact);
}

// On mail as an office keeps it, a filter on a field finds the same messages in the same
// order whichever way its page and count are found: as reading every message finds them,
// through the covering indexes of the fields, and in a catalog made before those indexes
// (read only, so that they cannot be added).
TEST(FieldFilterPaths, EveryWayFindsWhatReadingEveryMessageFinds) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  MailArchive::IngestOptions options("Office", "synthetic", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  archive->ingestAll(SyntheticCorpus::realisticMailbox(400, 3), options);
  const std::vector<std::string> queries{
      "from:example.com", "from:anna",          "subject:R\xC3\xBC" "ckfrage", "subject:rueckfrage",
      "to:firma.example", "to:office@firma.example", "an:example.org",  "to:bob@example.org",
      "subject:zzyzx",    "participant:example.com"};
  const auto expectEveryWay = [&](const Catalog& catalog, const std::string& label) {
    for (const std::string& text : queries) {
      SearchQuery query = SearchQueryParser::parse(text);
      const SearchStatement read = SearchStatement::build(query, catalog.supportsFTS(), true, Date::now(), false);
      const SearchStatement indexed = ArchiveSearch::statementFor(catalog, query);
      EXPECT_EQ(ArchiveSearch::countRows(catalog, indexed),
                catalog.selectValue(read.countSQL(), read.parameters()).intValue())
          << label << " " << text;
      for (const auto& [limit, offset] : {std::pair<std::int64_t, std::int64_t>{50, 0}, {5, 0}, {4, 7}}) {
        EXPECT_EQ(idsOf(ArchiveSearch::pageRows(catalog, indexed, limit, offset)),
                  idsOf(catalog.select(read.pageSQL(), read.pageParameters(limit, offset))))
            << label << " " << text << " " << limit << "/" << offset;
      }
    }
  };
  ASSERT_TRUE(archive->catalog().supportsFieldIndex());
  expectEveryWay(archive->catalog(), "covering indexes");
  // A common sender's first page is there among the newest messages walked in the sender's
  // index, and counting the sender reads an index, not the message rows.
  const Catalog& catalog = archive->catalog();
  const SearchStatement common = ArchiveSearch::statementFor(catalog, SearchQueryParser::parse("from:example.com"));
  ASSERT_EQ(common.fieldIndex(), "idx_message_from_sent");
  const auto walked = catalog.select(common.pageSQL(SearchStatement::PageOrder::walkFieldIndex),
                                     SearchStatement::amongNewestParameters(common.pageParameters(5, 0), 160));
  EXPECT_EQ(idsOf(walked), idsOf(catalog.select(common.pageSQL(), common.pageParameters(5, 0))));
  const SearchStatement readCommon =
      SearchStatement::build(SearchQueryParser::parse("from:example.com"), true, true, Date::now(), false);
  for (const auto order : {SearchStatement::CountOrder::scanFieldIndex, SearchStatement::CountOrder::testFieldIndex}) {
    bool throughIndex = false;
    const std::string counting = common.countSQL(order);
    for (const Row& step : catalog.select("EXPLAIN QUERY PLAN " + counting, common.parameters()))
      throughIndex |= step.string("detail").value_or("").starts_with("SCAN m USING COVERING INDEX");
    EXPECT_TRUE(throughIndex) << counting;
    EXPECT_EQ(catalog.selectValue(counting, common.parameters()).intValue(),
              catalog.selectValue(readCommon.countSQL(), readCommon.parameters()).intValue());
  }
  archive.reset();
  changeCatalogFile(scratch.archive(), [](Catalog& catalog) {
    for (const char* index : {"idx_message_subject_sent", "idx_message_from_sent", "idx_message_recipients_sent"})
      catalog.db().execute(std::string("DROP INDEX ") + index);
  });
  archive = std::make_unique<MailArchive>(scratch.archive(), true);
  expectEveryWay(archive->catalog(), "an older catalog");
}
