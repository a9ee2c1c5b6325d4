/*
 * Checks how filter trees turn into SQL and which messages that SQL selects. The first tests need
 * no database: they compare generated SQL and its bound values as text, then try the readers for
 * dates and sizes on good and bad input. The catalog tests run trees against a small set of named
 * messages and compare the names that come back, with and without the full-text index. Relative
 * dates are measured from the shared testNow, so expected cutoffs do not depend on the clock.
 */
#include <gtest/gtest.h>

#include "ArchiveStore/Search/BooleanQueryParser.h"
#include "ArchiveStore/Search/FilterCompiler.h"
#include "ArchiveStore/Search/SearchError.h"
#include "ArchiveStore/Search/SearchQueryParser.h"
#include "ArchiveStore/Search/SearchStatement.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"
#include "SearchCatalogFixture.h"

using namespace vb;
using namespace vb::searchtest;

namespace {

using F = FilterField;
using O = FilterOperator;

// The id is random, so two calls with equal arguments give different nodes. The tests here compare
// SQL, parameters and hits, which do not show the id.
FilterNode rule(F field, O op, std::string value) { return FilterCondition{UUID::random(), field, op, std::move(value)}; }

// Parameters as readable texts: text as is, "int:N", "date:" and the seconds.
std::vector<std::string> described(const SQLParameters& params) {
  // The order of the parameters is kept, because the nth entry must belong to the nth question
  // mark in the SQL.
  std::vector<std::string> out;
  for (const SQLBindable& p : params) {
    const SQLValue& v = p.sqlValue();
    switch (v.kind()) {
      case SQLValue::Kind::text: out.push_back(v.bytesPayload()); break;
      case SQLValue::Kind::integer: out.push_back("int:" + std::to_string(v.integerPayload())); break;
      case SQLValue::Kind::real: out.push_back("date:" + formatDouble(v.realPayload())); break;
      default: out.push_back("?"); break;
    }
  }
  return out;
}

// Uses the same formatDouble as described(), so an expected date and a bound one give the same
// text when their seconds are equal.
std::string seconds(Date d) { return "date:" + formatDouble(d.secondsSince1970); }

}  // namespace

TEST(FilterCompiler, CompiledTextAndParameters) {
  using Strings = std::vector<std::string>;
  // The two flags go to compile as its second and third arguments. They default to true, and the
  // last row turns fts off to get the form without the index.
  struct Case {
    FilterNode node;
    std::string sql;
    Strings params;
    bool fts = true;
    bool headers = true;
  };
  const std::string like = " LIKE ? ESCAPE '\\'";
  // The last argument of spelling_match carries the comparison: 0 for contains, 1 for beginsWith,
  // 3 for isEqual, with negation put around the call. Date rules test IS NOT NULL first because a
  // comparison with NULL gives NULL, and NOT NULL is still NULL: without the test, notInLastDays
  // would lose messages that have no date. For the numbers, 1.5 MB is 1.5 * 1048576 = 1572864, and
  // 1.5 days are 36 hours before testNow.
  const Case cases[] = {
      // Human text by the spelling rule, the value as typed (trimmed); identifiers as written.
      {FilterNode::allOf({rule(F::subject, O::contains, " 50%_off\\ ")}),
       "(spelling_match(m.subject, ?, 0))", {"50%_off\\"}},
      {rule(F::messageID, O::contains, " 50%_off\\ "), "IFNULL(m.message_id, '')" + like, {"%50\\%\\_off\\\\%"}},
      {FilterNode::noneOf({rule(F::subject, O::isEqual, "Invoice"), rule(F::cc, O::notContains, "x")}),
       "NOT (spelling_match(m.subject, ?, 3) OR NOT (spelling_match(m.cc_addrs, ?, 0)))",
       {"Invoice", "x"}},
      // A rule that yields nothing adds no parameter; its sibling keeps its own.
      {FilterNode::anyOf({rule(F::size, O::contains, "5"), rule(F::subject, O::beginsWith, "Re"),
                          rule(F::sentDate, O::after, "yesterday")}),
       "(spelling_match(m.subject, ?, 1))", {"Re"}},
      {rule(F::subject, O::isEmpty, ""), "IFNULL(m.subject, '') = ''", {}},
      {rule(F::hasAttachment, O::isFalse, ""), "m.has_attachments = 0", {}},
      {rule(F::retentionClass, O::isNot, "Business"), "m.retention_class <> ?", {"business"}},
      {rule(F::size, O::greaterThan, "1.5 MB"), "m.size > ?", {"int:1572864"}},
      {rule(F::sentDate, O::onDate, "2024"), "(m.sent_at IS NOT NULL AND m.sent_at >= ? AND m.sent_at < ?)",
       {seconds(utc(2024, 1, 1)), seconds(utc(2024, 1, 2))}},
      {rule(F::sentDate, O::inLastDays, "1.5"), "(m.sent_at IS NOT NULL AND m.sent_at >= ?)",
       {seconds(testNow.addingSeconds(-36 * 3600))}},
      {rule(F::expiryDate, O::notInLastDays, "2"), "NOT (m.expires_at IS NOT NULL AND m.expires_at >= ?)",
       {seconds(testNow.addingSeconds(-2 * 86400))}},
      {rule(F::header, O::isEqual, "X-Spam-Flag: YES"),
       "EXISTS (SELECT 1 FROM message_header mh WHERE mh.message_id = m.id AND mh.name = ? AND "
       "spelling_match(mh.value, ?, 3))",
       {"x-spam-flag", "YES"}},
      {rule(F::header, O::notContains, " List-Id : "),
       "NOT EXISTS (SELECT 1 FROM message_header mh WHERE mh.message_id = m.id AND mh.name = ?)", {"list-id"}},
      {rule(F::flag, O::isEmpty, ""),
       "EXISTS (SELECT 1 FROM message_folder mf WHERE mf.message_id = m.id AND ' ' || mf.flags || ' '" + like + ")",
       {"%  %"}},
      {rule(F::flag, O::contains, " SEEN "),
       "EXISTS (SELECT 1 FROM message_folder mf WHERE mf.message_id = m.id AND ' ' || mf.flags || ' '" + like + ")",
       {"% \\\\Seen %"}},
      {rule(F::anyText, O::notContains, "M\xC3\xBCller"),
       "NOT m.id IN (SELECT rowid FROM message_fts WHERE message_fts MATCH ?)",
       {"\"M\xC3\xBCller\"*"}},
      {rule(F::anyText, O::contains, "M\xC3\xBCller"),
       "(spelling_match(m.subject, ?, 0) OR spelling_match(m.participants, ?, 0) OR spelling_match(m.snippet, ?, 0))",
       {"M\xC3\xBCller", "M\xC3\xBCller", "M\xC3\xBCller"}, false},
  };
  // The SQL is compared as exact text, so a change of spacing or brackets in the compiler has to
  // be repeated in the table.
  for (const Case& c : cases) {
    std::optional<CompiledFilter> compiled = FilterCompiler::compile(c.node, c.fts, c.headers, testNow);
    // ASSERT rather than EXPECT, since the next lines dereference the optional. A failure here
    // ends the whole test, not just this row.
    ASSERT_TRUE(compiled) << c.sql;
    EXPECT_EQ(compiled->sql, c.sql);
    EXPECT_EQ(described(compiled->params), c.params) << c.sql;
  }
  // Nothing usable: no result at all.
  for (const FilterNode& nothing : {rule(F::subject, O::contains, "   "), rule(F::sentDate, O::inLastDays, "0"),
                                    rule(F::header, O::contains, "List-Id"), rule(F::attachmentCount, O::isEqual, "1.0"),
                                    FilterNode::allOf({rule(F::sentDate, O::before, "yesterday")})})
    EXPECT_EQ(FilterCompiler::compile(nothing, true, false, testNow), std::nullopt) << nothing.described();

  // emit appends to the caller's list and leaves it alone when nothing results.
  SQLParameters params{std::string("caller")};
  // "x" is no size, so the rule yields nothing. The list must still hold just the caller's entry,
  // or later values would be bound to the wrong question marks.
  EXPECT_EQ(FilterCompiler::emit(rule(F::size, O::isEqual, "x"), params, true, true, testNow), std::nullopt);
  EXPECT_EQ(described(params), std::vector<std::string>{"caller"});
  // The negation stands outside EXISTS: a message passes when none of its tags equals the value,
  // which includes a message without tags. Asking for some tag that differs would wrongly accept a
  // message tagged both x and y.
  EXPECT_EQ(FilterCompiler::emit(rule(F::tag, O::isNot, "x"), params, true, true, testNow),
            "NOT EXISTS (SELECT 1 FROM message_tag mt JOIN tag t ON t.id = mt.tag_id WHERE mt.message_id = m.id "
            "AND spelling_match(t.name, ?, 3))");
  EXPECT_EQ(described(params), (std::vector<std::string>{"caller", "x"}));
}

// Both readers return nullopt for text they cannot read, which lets the compiler leave the rule
// out instead of searching for a wrong value.
TEST(FilterValue, DatesAndSizes) {
  EXPECT_EQ(FilterValue::date(" 2024-03-05\t"), utc(2024, 3, 5));
  // Dotted dates put the day first, and one digit is enough for day or month.
  EXPECT_EQ(FilterValue::date("5.3.2024"), utc(2024, 3, 5));
  EXPECT_EQ(FilterValue::date("05.03.2024"), utc(2024, 3, 5));
  EXPECT_EQ(FilterValue::date("2024/03/05"), utc(2024, 3, 5));
  // With slashes and the year last, the month comes first, so this is 5 March and not 3 May.
  EXPECT_EQ(FilterValue::date("03/05/2024"), utc(2024, 3, 5));
  // A missing day or month counts as the first: 2024-03 is 1 March and 2024 is 1 January.
  EXPECT_EQ(FilterValue::date("2024-03"), utc(2024, 3, 1));
  EXPECT_EQ(FilterValue::date("2024"), utc(2024, 1, 1));
  // Impossible days are refused, not rolled over: 2024-02-30 does not become 1 March. 2023 is no
  // leap year, and the form with hyphens insists on two digits, unlike the dotted one.
  for (const char* bad : {"2024-02-30", "2023-02-29", "0000", "24", "2024-3-5", "2024-03-05T10:00", "yesterday",
                          "31.04.2024", "2024-13", ""})
    EXPECT_EQ(FilterValue::date(bad), std::nullopt) << bad;

  // Units are powers of 1024, accepted in either case, with or without the B and with an optional
  // space before them.
  EXPECT_EQ(FilterValue::size("1.5 MB"), 1572864);
  EXPECT_EQ(FilterValue::size("10"), 10);
  EXPECT_EQ(FilterValue::size("5b"), 5);
  EXPECT_EQ(FilterValue::size("2 KB"), 2048);
  EXPECT_EQ(FilterValue::size("+3k"), 3072);
  EXPECT_EQ(FilterValue::size("-1k"), -1024);
  // The largest whole number of gigabytes that fits: (2^33 - 1) * 2^30 = 2^63 - 2^30, just under
  // the limit of a signed 64-bit integer.
  EXPECT_EQ(FilterValue::size("8589934591g"), 9223372035781033984);
  // 8589934592g is exactly 2^63 and so one too many, as is the last entry written out in bytes. A
  // fraction without a unit is refused too, although 1.5 MB is fine.
  for (const char* bad : {"8589934592g", "1e300gb", "infgb", "nan", "0x10", "k", "", "1.5", "--1", "+-1", "9223372036854775808"})
    EXPECT_EQ(FilterValue::size(bad), std::nullopt) << bad;
}

TEST_F(SearchCatalogTest, FilterRulesSelectTheRightMessages) {
  const Names all{"invoice", "report", "newsletter", "erased", "undated", "meeting"};
  // Works on a copy of all, so one row's exclusions do not carry over to the next.
  auto allBut = [&](std::initializer_list<const char*> some) {
    Names names = all;
    for (const char* n : some) names.erase(n);
    return names;
  };
  // An absent like expects the same hits from both runs, while Names{} demands no hits at all
  // without the index. The umlaut rows rely on that difference.
  struct Case {
    FilterNode node;
    Names fts;
    std::optional<Names> like = std::nullopt;  // without the full-text index, when it differs
  };
  // The day itself belongs to "after" and not to "before": invoice, sent on 5 March, is found by
  // after 2024-03-05. The undated message is in neither, yet notInLastDays includes it. Meeting
  // appears for 2 days but not for 1.5, so it lies between 36 and 48 hours before testNow. In the
  // last row invoice and meeting pass by their attachments and undated by its size. Some literals
  // are split because a following b or f would be read as part of the \x escape.
  const Case cases[] = {
      {rule(F::subject, O::contains, "50%_off"), {"invoice"}},
      {rule(F::subject, O::contains, "%"), {"invoice", "undated"}},
      {rule(F::subject, O::contains, "_"), {"invoice"}},
      {rule(F::subject, O::beginsWith, "c:\\"), {"undated"}},
      {rule(F::subject, O::endsWith, "100%"), {"undated"}},
      {rule(F::subject, O::isEqual, "INVOICE 50%_OFF MARCH"), {"invoice"}},
      {rule(F::subject, O::notContains, "invoice"), allBut({"invoice"})},
      {rule(F::subject, O::isEmpty, ""), {"newsletter"}},
      {rule(F::anyText, O::contains, "M\xC3\xBCller"), {"newsletter"}, Names{}},
      {rule(F::anyText, O::contains, "Zuerich gruesse"), {"invoice"}, Names{}},
      {rule(F::anyText, O::contains, "Zurich"), {"invoice"}, Names{}},  // ü without its marks, as any accent
      {rule(F::anyText, O::contains, "Zuerich"), {"invoice"}, Names{}},
      {rule(F::anyText, O::contains, "invoice"), {"invoice"}},
      {rule(F::anyText, O::notContains, "invoice"), allBut({"invoice"})},
      {rule(F::from, O::contains, "ANNA"), {"invoice", "erased"}},
      {rule(F::fromName, O::isNot, "dave"), allBut({"report"})},
      {rule(F::cc, O::isNotEmpty, ""), {"invoice"}},
      {rule(F::attachmentName, O::endsWith, ".PDF"), {"invoice"}},
      {rule(F::attachmentType, O::notContains, "pdf"), allBut({"invoice"})},
      {rule(F::tag, O::isEqual, "URGENT"), {"invoice"}},
      {rule(F::folder, O::contains, "archive"), {"report", "meeting"}},
      {rule(F::account, O::isEqual, "private"), {"newsletter"}},
      {rule(F::flag, O::contains, "seen"), {"invoice", "newsletter"}},
      {rule(F::flag, O::notContains, "\\Flagged"), allBut({"newsletter"})},
      {rule(F::flag, O::isEmpty, ""), {"report", "erased", "meeting"}},
      {rule(F::header, O::isEqual, "X-Spam-Flag: yes"), {"invoice"}},
      {rule(F::header, O::isEqual, "X-Spam-Flag: no"), {}},
      {rule(F::header, O::notContains, "list-id:"), allBut({"invoice"})},
      {rule(F::header, O::isEqual, "X-\xC3\x9C" "berpr\xC3\xBC" "ft: JA"), {"report"}},
      {rule(F::sentDate, O::after, "2024-03-05"), {"invoice", "meeting"}},
      {rule(F::sentDate, O::before, "2024-03-05"), {"report", "newsletter", "erased"}},
      {rule(F::sentDate, O::onDate, "5.3.2024"), {"invoice"}},
      {rule(F::sentDate, O::inLastDays, "2"), {"meeting"}},
      {rule(F::sentDate, O::inLastDays, "1.5"), {}},
      {rule(F::sentDate, O::notInLastDays, "2"), allBut({"meeting"})},
      {rule(F::sentDate, O::isEmpty, ""), {"undated"}},
      {rule(F::size, O::isEqual, "1.5 MB"), {"report"}},
      {rule(F::size, O::lessThan, "1k"), {"newsletter", "erased", "undated"}},
      {rule(F::attachmentCount, O::greaterThan, "+1"), {"meeting"}},
      {rule(F::hasAttachment, O::isFalse, ""), {"report", "newsletter", "erased", "undated"}},
      {rule(F::onLegalHold, O::isTrue, ""), {"report"}},
      {rule(F::onLegalHold, O::isFalse, ""), allBut({"report"})},
      {rule(F::isErased, O::isTrue, ""), {"erased"}},
      {rule(F::retentionClass, O::isNot, "Business"), {"report"}},
      {rule(F::expiryDate, O::before, "2031"), {"report"}},
      {rule(F::digest, O::beginsWith, SearchCatalogTest::shaFor("meeting").substr(0, 8)), {"meeting"}},
      {FilterNode::noneOf({rule(F::folder, O::contains, "INBOX"), rule(F::sentDate, O::isEmpty, "")}), {"report"}},
      {FilterNode::allOf({rule(F::from, O::contains, "example"), FilterNode::anyOf({rule(F::hasAttachment, O::isTrue, ""),
                                                                                    rule(F::size, O::lessThan, "100")})}),
       {"invoice", "undated", "meeting"}},
  };
  // Every tree runs once with the index and once without it, so a rule that behaves differently in
  // one form shows up here.
  for (const Case& c : cases) {
    EXPECT_EQ(filterHits(c.node, true), c.fts) << c.node.described();
    EXPECT_EQ(filterHits(c.node, false), c.like.value_or(c.fts)) << c.node.described() << " (LIKE)";
  }
}

TEST_F(SearchCatalogTest, HostileValuesMatchLiterallyOrFailClearly) {
  // A rule's value reaches SQL only as a bound value: it matches the subjects that hold it
  // (ASCII letters in any case) and nothing else, through JSON and back.
  std::map<std::string, std::string> subjects;
  // The expected hits are worked out in C++ from the stored subjects, so the test does not lean on
  // the SQL it is checking.
  for (const Row& row : catalog->db().query("SELECT id, subject FROM message"))
    subjects[nameOf(*row.integer("id"))] = *row.string("subject");
  // A mix of quotes, LIKE wildcards, full-text syntax, pieces of SQL and one byte that is not
  // valid UTF-8.
  const std::string hostile[] = {"'",  "\"", "%",      "_",      "\\", "*",          "NEAR(", "col:",
                                 "^",  "%%", "C:\\p",  "'; DROP TABLE message; --", "\" OR 1=1 --",
                                 "\xFF", "a\\b", "50%_off", ") OR (1=1"};
  for (const std::string& value : hostile) {
    for (O op : {O::contains, O::notContains, O::beginsWith, O::isEqual}) {
      FilterNode tree = FilterNode::allOf({rule(F::subject, op, value)});
      // Valid text goes on as the tree read back from JSON, so escaping in the stored form is
      // tested as well. The invalid byte cannot be written, and its tree is searched as built in
      // memory.
      if (unicode::isValidUTF8(value))
        tree = FilterNode::fromJSON(tree.toJSON());
      else
        EXPECT_THROW(tree.toJSON(), DecodingError);  // never stored; searched for as U+FFFD
      Names expected;
      for (const auto& [name, subject] : subjects) {
        const std::string s = unicode::asciiLowercased(subject);
        // Repairs the value the way the search is expected to, so \xFF is looked for as U+FFFD.
        // Folding just ASCII is enough, as the values hold no other letters.
        const std::string v = unicode::asciiLowercased(unicode::repairUTF8(value));
        // contains and notContains share the find test here, and the next line turns the result
        // round for notContains. Example: for % the invoice subject is a hit, so notContains
        // leaves it out.
        bool hit = op == O::isEqual ? s == v : op == O::beginsWith ? s.starts_with(v) : s.find(v) != std::string::npos;
        if (hit != (op == O::notContains)) expected.insert(name);
      }
      EXPECT_EQ(filterHits(tree), expected) << value << " " << rawValue(op);
    }
    // Through both languages as free text and as field values: never an SQL error.
    for (const std::string& text : {value, "subject:" + value, "(" + value + ") or x", "x or subject:\"" + value + "\""}) {
      // Adds the searched text to failure messages from the checks below, which do not print it
      // themselves.
      SCOPED_TRACE(text);
      // No tree is a valid answer for text without anything to search for. What matters is that a
      // tree, once returned, can be run.
      std::optional<FilterNode> tree = BooleanQueryParser::parse(text);
      if (tree) {
        EXPECT_NO_THROW(filterHits(*tree));
      }
      // The expression has to be run, not just built: it is a bound value, so SQLite finds errors
      // in MATCH syntax when the statement executes.
      std::optional<std::string> fts = SearchQueryParser::ftsExpression(text);
      if (fts) {
        EXPECT_NO_THROW(catalog->db().query("SELECT rowid FROM message_fts WHERE message_fts MATCH ?", {*fts}));
      }
    }
  }
  // The length is given because a string built from the bare literal would end at the NUL and hold
  // just "a".
  EXPECT_THROW(filterHits(rule(F::subject, O::contains, std::string("a\0b", 3))), SearchError);
  EXPECT_THROW(filterHits(rule(F::anyText, O::contains, std::string("a\0b", 3))), SearchError);
  EXPECT_THROW(filterHits(rule(F::subject, O::contains, std::string(SearchLimits::maximumTextLength + 1, 'a'))),
               SearchError);
  // The limit itself is still allowed. Taken as wildcards these signs would match every subject;
  // taken literally they match none.
  EXPECT_EQ(filterHits(rule(F::subject, O::contains, std::string(SearchLimits::maximumTextLength, '%'))), Names{});
}

TEST_F(SearchCatalogTest, LargeTreesRunOrFailClearly) {
  // SQL as deeply bracketed as allowed runs in the simple and in the counting statement;
  // one level more is refused before any SQL reaches SQLite.
  auto chain = [](int groups) {
    // Each pass makes the previous node the single child of a new group, which adds one bracket.
    // chain(n) thus nests n + 1 levels, counting the call around the value.
    FilterNode node = rule(F::subject, O::contains, "Meeting");  // spelling_match( is one level
    for (int i = 0; i < groups; ++i) node = FilterNode::allOf({node});
    return node;
  };
  // One less than the limit, because spelling_match( uses up a level of its own.
  const int allowed = SearchLimits::maximumSQLNesting - 1;
  EXPECT_EQ(filterHits(chain(allowed)), Names{"meeting"});
  // Text and folder add conditions of their own, so this shows that a filter at the limit still
  // fits inside the complete statement. Page and count must agree on one message.
  SearchQuery q;
  q.text = "agenda";
  q.folder = "i";
  q.filter = chain(allowed);
  SearchStatement statement = SearchStatement::build(q, true, true, testNow);
  EXPECT_EQ(catalog->db().query(statement.pageSQL(), statement.pageParameters(10, 0)).size(), 1u);
  EXPECT_EQ(catalog->db().scalar(statement.countSQL(), statement.parameters()).intValue(), 1);
  // Written out instead of EXPECT_THROW because the kind of the error is checked too. ADD_FAILURE
  // reports the case where nothing is thrown.
  try {
    filterHits(chain(allowed + 1));
    ADD_FAILURE() << "compiled";
  } catch (const SearchError& e) {
    EXPECT_EQ(e.kind(), SearchError::Kind::nestedTooDeeply);
  }
  // The deepest text the boolean language reads gives a tree the compiler refuses clearly.
  std::string deepest = "z ";
  // The groups are opened and never closed, and the parser still has to return a tree for them.
  for (int i = 0; i < SearchLimits::maximumNesting; ++i) deepest += "(x or y ";
  std::optional<FilterNode> tree = BooleanQueryParser::parse(deepest + "a -b or w");
  ASSERT_TRUE(tree);
  EXPECT_THROW(filterHits(*tree), SearchError);
  EXPECT_THROW(filterHits(chain(FilterNode::maximumDepth + 1)), SearchError);

  std::vector<FilterNode> many;
  // The <= makes one rule more than allowed; pop_back below brings the list to exactly the limit.
  for (std::int64_t i = 0; i <= SearchLimits::maximumRules; ++i) many.push_back(rule(F::anyText, O::contains, "zzqq"));
  EXPECT_THROW(filterHits(FilterNode::anyOf(many)), SearchError);
  many.pop_back();
  // Run without the index because there each anyText rule becomes three comparisons, which makes
  // the SQL and its parameter list longer.
  EXPECT_EQ(filterHits(FilterNode::anyOf(many), false), Names{});
}
