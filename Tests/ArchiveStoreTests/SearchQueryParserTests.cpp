#include <gtest/gtest.h>

#include <functional>

#include "ArchiveStore/Catalog/CJKBigrams.h"
#include "ArchiveStore/Search/SearchError.h"
#include "ArchiveStore/Search/SearchQueryParser.h"
#include "ArchiveStore/Search/SearchTokens.h"
#include "Foundation/Unicode.h"
#include "SearchCatalogFixture.h"

using namespace vb;
using searchtest::utc;

namespace {

SearchQuery with(const std::function<void(SearchQuery&)>& set) {
  SearchQuery q;
  set(q);
  return q;
}

const std::string ue = "\xC3\xBC";  // ü
const std::string Mueller = "M" + ue + "ller";
// The prefix term of an ASCII word.
std::string prefix(const std::string& word) { return "\"" + word + "\"*"; }

SearchError::Kind errorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const SearchError& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no SearchError";
  return SearchError::Kind::textTooLong;
}

}  // namespace

TEST(SearchQueryParser, KeywordLanguage) {
  struct Case {
    std::string text;
    SearchQuery query;
  };
  const std::string hex40(40, 'a');
  const Case cases[] = {
      {"from:alice subject:\"quarterly report\" invoice", with([](SearchQuery& q) {
         q.from = "alice";
         // Kept in quotes: its words are also found side by side.
         q.subject = "\"quarterly report\"";
         q.text = "invoice";
       })},
      {"von:sales nach:01.02.2024 " + Mueller + " Bericht", with([](SearchQuery& q) {
         q.from = "sales";
         q.dateFrom = utc(2024, 2, 1);
         q.text = Mueller + " Bericht";
       })},
      {"FROM:Alice", with([](SearchQuery& q) { q.from = "Alice"; })},
      {"Von:alice empf\xC3\xA4nger:bob Empfa\xCC\x88nger:carol", with([](SearchQuery& q) {  // composed and decomposed
         q.from = "alice";
         q.recipient = "carol";
       })},
      {"from:", with([](SearchQuery& q) { q.text = "from:"; })},
      {"foo:bar :bar", with([](SearchQuery& q) { q.text = "foo:bar :bar"; })},
      {"\"from:bob\"", with([](SearchQuery& q) { q.text = "\"from:bob\""; })},
      {"subject:\"open", with([](SearchQuery& q) { q.subject = "\"open"; })},
      {"jahr:+2023", with([](SearchQuery& q) {
         q.dateFrom = utc(2023, 1, 1);
         q.dateTo = utc(2024, 1, 1);
       })},
      {"before:2024-03-01 since:2024/02/29", with([](SearchQuery& q) {
         q.dateTo = utc(2024, 3, 1);
         q.dateFrom = utc(2024, 2, 29);
       })},
      {"bis:03/31/2024 seit:2024-02", with([](SearchQuery& q) {
         q.dateTo = utc(2024, 3, 31);
         q.dateFrom = utc(2024, 2, 1);
       })},
      {"larger:10k smaller:0.5g", with([](SearchQuery& q) {
         q.minSize = 10240;
         q.maxSize = 536870912;
       })},
      {"larger:1.5MB kleiner:10", with([](SearchQuery& q) {
         q.minSize = 1572864;
         q.maxSize = 10;
       })},
      {"gr\xC3\xB6\xC3\x9F" "er:2kb gr\xC3\xB6sser:3", with([](SearchQuery& q) {
         q.minSize = 2048;
         q.text = "gr\xC3\xB6sser:3";
       })},
      {"has:Attachment is:held", with([](SearchQuery& q) {
         q.hasAttachment = true;
         q.onLegalHold = true;
       })},
      {"is:geloescht", with([](SearchQuery& q) { q.includeErased = true; })},
      {"has:hold in:INBOX class:Tax file:x.pdf anyone:eve", with([](SearchQuery& q) {
         q.onLegalHold = true;
         q.folder = "INBOX";
         q.retentionClass = "Tax";
         q.filename = "x.pdf";
         q.participant = "eve";
       })},
      {hex40, with([&](SearchQuery& q) { q.digest = hex40; })},
      {hex40 + " word", with([&](SearchQuery& q) { q.text = hex40 + " word"; })},
      {std::string(15, 'f'), with([](SearchQuery& q) { q.text = std::string(15, 'f'); })},
      {"sha:abc", with([](SearchQuery& q) { q.digest = "abc"; })},
      {"a  b", with([](SearchQuery& q) { q.text = "a b"; })},
      {" \t a\tb \xC2\xA0", with([](SearchQuery& q) { q.text = "a\tb"; })},
      {"cc:bob", with([](SearchQuery& q) { q.text = "cc:bob"; })},
      {"x -from:spam.com", with([](SearchQuery& q) { q.text = "x -from:spam.com"; })},
  };
  for (const Case& c : cases) EXPECT_EQ(SearchQueryParser::parse(c.text), c.query) << c.text;
}

// A value its key cannot read would drop the condition and let every message through.
TEST(SearchQueryParser, ValuesThatAreNoValueAreRefusedInBothLanguages) {
  const std::string refused[] = {"before:2024-13-45", "after:2024-02-30", "after:03/2024", "bis:2024-03-01x",
                                 "year:abc",          "year:99999999999999999999",        "smaller:infk",
                                 "larger:nank",       "smaller:1e30g",    "has:pdf",       "is:deleted",
                                 "larger:-5",         "smaller:-0.5k"};
  for (const std::string& word : refused) {
    for (const std::string& text : {"invoice " + word, "(invoice or x) " + word}) {
      try {
        SearchQueryParser::parse(text);
        ADD_FAILURE() << text << " was read";
      } catch (const SearchError& e) {
        EXPECT_EQ(e.kind(), SearchError::Kind::unreadableValue) << text;
        EXPECT_NE(std::string(e.what()).find("“" + word + "”"), std::string::npos) << e.what();
      }
    }
  }
  // Filter-only forms the boolean language reads and the keyword one does not.
  for (const std::string text : {"x larger:10b", "jahr:9223372036854775807", "(x) newer:0", "(x) newer:abc",
                                 "(x) on:2024-04-31", "(x) larger:1e400", "(x) smaller:-1mb", "(year:-1)",
                                 "(x) year:0", "(x) jahr:10000"})
    EXPECT_EQ(errorOf([&] { SearchQueryParser::parse(text); }), SearchError::Kind::unreadableValue) << text;
  EXPECT_TRUE(SearchQueryParser::parse("(x) newer:7 on:1.2.2024 larger:10b").filter);
  EXPECT_EQ(SearchQueryParser::parse("(x) year:999").filter->described(), "(Any text contains x and Date sent is after 0999)");
  // The refusal names every word the key accepts in its language: the German word with its
  // umlaut only where the filter tree reads it.
  struct Choices {
    std::string text;
    bool umlaut;
  };
  for (const Choices& c : {Choices{"is:deleted", false}, Choices{"is:gel\xC3\xB6scht", false},
                           Choices{"(x) is:deleted", true}}) {
    try {
      SearchQueryParser::parse(c.text);
      ADD_FAILURE() << c.text << " was read";
    } catch (const SearchError& e) {
      const std::string what = e.what();
      for (const char* accepted : {"erased", "geloescht", "held"})
        EXPECT_NE(what.find(accepted), std::string::npos) << what;
      EXPECT_EQ(what.find("gel\xC3\xB6scht,") != std::string::npos, c.umlaut) << what;
    }
  }
  EXPECT_EQ(SearchQueryParser::parse("(is:gel\xC3\xB6scht)").filter->described(), "Erased is true");
}

TEST(SearchQueryParser, BooleanTextsGetAFilterAndNothingElse) {
  SearchQuery q = SearchQueryParser::parse("from:bob or subject:x");
  ASSERT_TRUE(q.filter);
  EXPECT_EQ(q.filter->described(), "(From address contains bob or Subject contains x)");
  q.filter.reset();
  EXPECT_EQ(q, SearchQuery());
  // Brackets anywhere, also inside quotes, hand over.
  EXPECT_TRUE(SearchQueryParser::parse("x \"(y)\"").filter);
  // Operator words alone give no tree: the keyword language takes the text.
  EXPECT_EQ(SearchQueryParser::parse("or a"), with([](SearchQuery& s) { s.text = "or a"; }));
  EXPECT_EQ(SearchQueryParser::parse("()"), with([](SearchQuery& s) { s.text = "()"; }));
}

TEST(SearchQueryParser, FullTextExpressions) {
  // Words stand as typed: the index's tokenizer asks each under all its spellings.
  const std::string MuellerTerm = "\"" + Mueller + "\"*";
  struct Case {
    std::string text;
    std::optional<std::string> expression;
  };
  const Case cases[] = {
      {"report 2024", prefix("report") + " AND " + prefix("2024")},
      {Mueller, MuellerTerm},
      {Mueller + " Bericht", MuellerTerm + " AND " + prefix("Bericht")},
      {"Stra\xC3\x9F" "e und Weg", prefix("Stra\xC3\x9F" "e") + " AND " + prefix("und") + " AND " + prefix("Weg")},
      {"\"S\xC3\xB8ren \xC3\x85rhus\" \xC3\x86" "bel\xC3\xB8",
       "\"S\xC3\xB8ren \xC3\x85rhus\" AND " + prefix("\xC3\x86" "bel\xC3\xB8")},
      // Outside quotes any blank separates words, the no-break space a mail program puts
      // between them included; inside quotes it belongs to the phrase.
      {"Gr\u00FC\u00DF" "e\u00A0" + Mueller + "\u3000x", prefix("Gr\u00FC\u00DF" "e") + " AND " + MuellerTerm + " AND " + prefix("x")},
      {"\"a\u00A0b\"", "\"a\u00A0b\""},
      {"neue \"Bauer kommt\"", prefix("neue") + " AND \"Bauer kommt\""},
      {"budget or forecast", prefix("budget") + " OR " + prefix("forecast")},
      {"not invoice", prefix("invoice")},
      {"a or", prefix("a")},
      {"a or not b", prefix("a") + " NOT " + prefix("b")},
      {"\"annual report\" final", "\"annual report\" AND " + prefix("final")},
      {"ab\"c d\"", "\"abc d\""},
      {"\"open " + Mueller, "\"open " + Mueller + "\""},
      {"\"\"", std::nullopt},
      {"and or", std::nullopt},
      {"   ", std::nullopt},
      // Nothing a user types becomes FTS5 syntax: everything but the operator words is quoted.
      {"NEAR(a b) col:x ^start a*", "\"NEAR(a\"* AND \"b)\"* AND \"col:x\"* AND \"^start\"* AND \"a*\"*"},
      {"say \"\"\"hi", "\"say\"* AND \"hi\""},
      {"it's \"x\"\"y\"", "\"it's\"* AND \"x\" AND \"y\""},
      // Terms without a letter or digit would match nothing and are dropped.
      {"tom - jerry & ***", prefix("tom") + " AND " + prefix("jerry")},
      {"- & *", std::nullopt},
      // A space or a quote carrying a combining mark is part of the word.
      {"a \xCC\x81" "b c", prefix("a \xCC\x81" "b") + " AND " + prefix("c")},
      {"\"\xCC\x81" "b c\"", prefix("\"\"\xCC\x81" "b") + " AND \"c\""},      // Chinese, Japanese and Korean are cut into pairs as the index cuts them. A word ending
      // in such a run may go on in the message; the word as typed finds older indexes' runs.
      {"记录", "\"记录\"*"},
      {"议记录已", "(\"议记 记录 录已\"* OR \"议记录已\"*)"},
      {"abc记录数据", "(\"abc 记录 录数 数据\"* OR \"abc记录数据\"*)"},
      {"\"送付\"", "\"送付\"*"},
      {"\"送付しま x\"", "(\"送付 付し しま ま x\" OR \"送付しま x\")"},
  };
  for (const Case& c : cases) EXPECT_EQ(SearchQueryParser::ftsExpression(c.text), c.expression) << c.text;
  EXPECT_EQ(SearchQueryParser::ftsExpression("tax", {"subject", "body"}), "{subject body} : (\"tax\"*)");
  EXPECT_EQ(SearchQueryParser::ftsExpression("tax", {"message_fts) OR (1"}), "\"tax\"*");
  // The index's text: each run as its pairs and its last character, spaced from its neighbours.
  EXPECT_EQ(CJKBigrams::spacedPieces("abc记录数据。x 明"), "abc 记录 录数 数据 据 。x 明");
  EXPECT_EQ(CJKBigrams::spacedPieces("회의는 내일"), "회의 의는 는 내일 일");
  EXPECT_EQ(CJKBigrams::spacedPieces("plain, M\xC3\xBCller"), "plain, M\xC3\xBCller");
  // Thai likewise, each letter with its vowel and tone marks: ฉันกินข้าว.
  EXPECT_EQ(CJKBigrams::spacedPieces("\u0e01\u0e34\u0e19\u0e02\u0e49\u0e32\u0e27"),
            "\u0e01\u0e34\u0e19 \u0e19\u0e02\u0e49 \u0e02\u0e49\u0e32 \u0e32\u0e27 \u0e27");
}

// Words split at quotes and spaces only where these are characters of their own, exactly
// as splitting the text's user-perceived characters (the break iterator's) would.
TEST(SearchQueryParser, WordsSplitOnlyAtQuotesAndSpacesThatAreCharactersOfTheirOwn) {
  const auto byCharacters = [](std::string_view text) {
    std::vector<std::string> words;
    std::string current;
    bool inQuotes = false;
    for (std::string_view c : unicode::characterViews(text)) {
      if (c == "\"") inQuotes = !inQuotes;
      if (c == " " && !inQuotes) {
        if (!current.empty()) words.push_back(std::exchange(current, {}));
      } else {
        current += c;
      }
    }
    if (!current.empty()) words.push_back(current);
    return words;
  };
  const std::string acute = "\xCC\x81", zwj = "\xE2\x80\x8D", prepend = "\xD8\x80", spacingMark = "\xE0\xA4\x83";
  const std::string texts[] = {
      "plain words here",
      Mueller + " \"freundlichen Gr" + ue + "ssen\" x",
      "\"" + acute + "quoted words\" tail",             // the opening quote carries a mark
      "a \"b c\"" + acute + " d\" e",                      // and a closing one
      "a " + acute + "b c",                                // a space with a mark is no separator
      "a " + zwj + "b c " + spacingMark + "d",
      "\xD8\xA7" + prepend + " b \"c" + prepend + "\" d\"",  // prepended signs join what follows
      "\xF0\x9F\x91\xA9" + zwj + "\xF0\x9F\x92\xBB \"x y\"",  // an emoji sequence, then a phrase
      "a\xC3 \"b\xFF c\" \xE2\x80 d",                   // bytes that are not UTF-8
      "\r\n\" a b",
  };
  for (const std::string& text : texts) EXPECT_EQ(searchtokens::splitPreservingQuotes(text), byCharacters(text)) << text;
  EXPECT_EQ(searchtokens::unquote("\"" + acute + "x\""), "\"" + acute + "x\"");
  EXPECT_EQ(searchtokens::unquote("\"x" + acute + "\""), "x" + acute);
}

TEST(SearchQueryParser, InputBeyondTheLimitsIsAClearError) {
  EXPECT_EQ(errorOf([] { SearchQueryParser::parse(std::string(SearchLimits::maximumTextLength + 1, 'a')); }),
            SearchError::Kind::textTooLong);
  std::string words;
  for (std::size_t i = 0; i <= SearchLimits::maximumTerms; ++i) words += "w ";
  EXPECT_EQ(errorOf([&] { SearchQueryParser::parse(words); }), SearchError::Kind::tooManyTerms);
  EXPECT_EQ(errorOf([&] { SearchQueryParser::ftsExpression(words); }), SearchError::Kind::tooManyTerms);
  EXPECT_EQ(errorOf([] { SearchQueryParser::parse(std::string("a\0b", 3)); }),
            SearchError::Kind::unsearchableCharacter);
  EXPECT_EQ(errorOf([] { SearchQueryParser::parse(std::string(100000, '(')); }), SearchError::Kind::textTooLong);
  // Invalid UTF-8 is read as U+FFFD, never as a crash.
  EXPECT_EQ(SearchQueryParser::parse("from:\xFF\xFE x").from, "\xEF\xBF\xBD\xEF\xBF\xBD");
}
