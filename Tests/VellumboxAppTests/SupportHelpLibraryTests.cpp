/*
 * Checks the built-in help from its texts to the way they are found and shown. The articles must
 * be complete in every report language and keep to a simple paragraph format, which the paragraph
 * reader then splits into marked spans. Search runs each article's own matching over the whole
 * library through two small helpers, while articles built by hand show its exact rules and the
 * fallback to English. The last test ties the screen in front to the article that F1 opens and
 * checks that this article exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "VellumboxApp/Support/HelpLibrary.h"

namespace vb {
namespace {

// Keeps the library's order and applies no ranking; the query reaches matches() exactly as given.
std::vector<std::string> matchingIds(std::string_view query, ReportLanguage language) {
  std::vector<std::string> ids;
  for (const HelpArticle& article : HelpLibrary::articles())
    if (article.matches(query, language)) ids.push_back(article.id);
  return ids;
}

bool found(std::string_view query, ReportLanguage language, const std::string& id) {
  const auto ids = matchingIds(query, language);
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Texts are checked for each language on its own, because the ordinary getters would hide a gap by
// falling back to English.
TEST(HelpLibrary, HoldsElevenArticlesWrittenInEveryLanguageInTheirBodyFormat) {
  const auto& articles = HelpLibrary::articles();
  ASSERT_EQ(articles.size(), 11u);
  EXPECT_EQ(articles.front().id, "outlook-no-mailbox");
  EXPECT_EQ(articles.back().id, "brackenfield");
  std::set<std::string> ids;
  for (const HelpArticle& article : articles) {
    ids.insert(article.id);
    for (ReportLanguage language : allReportLanguages) {
      SCOPED_TRACE(article.id + " " + std::string(rawValue(language)));
      // Looks into the map itself: title() would return the English title for a missing
      // translation and the gap would go unnoticed.
      ASSERT_TRUE(article.titles.contains(language));
      ASSERT_TRUE(article.hasBody(language));
      const std::string body = article.body(language);
      // The limits are in bytes, not characters, so an accented letter in UTF-8 counts as two.
      EXPECT_GE(body.size(), 700u);
      EXPECT_LE(body.size(), 3400u);
      // Paragraphs, never headings, lists or line breaks inside one.
      EXPECT_EQ(body.find("\n\n\n"), std::string::npos);
      // Line feeds must come in pairs. The search resumes two places on, past the pair just
      // checked, so a single line feed inside a paragraph fails the comparison.
      for (std::size_t at = body.find('\n'); at != std::string::npos; at = body.find('\n', at + 2)) {
        // Fatal, because a body ending in a lone line feed would otherwise be read past its last
        // character.
        ASSERT_LT(at + 1, body.size());
        EXPECT_EQ(body[at + 1], '\n');
      }
      EXPECT_NE(body.front(), '#');
      // An odd number of backticks means that a code span was opened and not closed.
      EXPECT_EQ(std::count(body.begin(), body.end(), '`') % 2, 0);
    }
    // The same paragraphs in every language.
    const auto paragraphs = [&](ReportLanguage language) {
      const std::string body = article.body(language);
      // Each gap between paragraphs is two line feeds, so equal counts mean equally many
      // paragraphs.
      return std::count(body.begin(), body.end(), '\n');
    };
    for (ReportLanguage language : allReportLanguages) EXPECT_EQ(paragraphs(language), paragraphs(ReportLanguage::english)) << article.id;
  }
  // The set drops duplicates, so eleven entries prove that no two articles share an id.
  EXPECT_EQ(ids.size(), 11u);
  EXPECT_EQ(HelpLibrary::article("erasure")->title(ReportLanguage::german), "Eine Nachricht löschen — und wann nicht");
  // Ids are looked up with their exact case, unlike search queries; an unknown id gives null.
  EXPECT_EQ(HelpLibrary::article("Erasure"), nullptr);
  EXPECT_EQ(helpGroupTitle(HelpGroup::movingMail, ReportLanguage::french), "Faire entrer et sortir du courrier");
  EXPECT_EQ(helpGroupFromRaw(4), HelpGroup::support);
  // Group numbers come back as an optional: 4 is the last valid one, and numbers outside the range
  // give nothing instead of a made-up group.
  EXPECT_EQ(helpGroupFromRaw(5), std::nullopt);
  EXPECT_EQ(helpGroupFromRaw(-1), std::nullopt);
}

// Both the query and the texts are folded, so "LÖSCHEN" and "loschen" find the same article.
// German words match in the English interface through the keywords, which take part whatever the
// language. The Spanish phrase in the last row is part of the Spanish texts alone, so it finds
// nothing in German.
TEST(HelpLibrary, SearchFoldsCaseAndAccentsInEveryLanguage) {
  struct Case {
    ReportLanguage language;
    std::string_view query;
    std::string id;
    bool matches;
  };
  const Case cases[] = {
      {ReportLanguage::english, "LÖSCHEN", "erasure", true},
      {ReportLanguage::english, "loschen", "erasure", true},
      {ReportLanguage::english, "grosse", "compression", true},
      {ReportLanguage::english, "seal integrity", "audit-chain", false},
      {ReportLanguage::english, "AUDIT CHAIN", "audit-chain", true},
      {ReportLanguage::german, "SCHLÜSSELBUND", "scheduled-collection", true},
      {ReportLanguage::german, "schlusselbund", "scheduled-collection", true},
      {ReportLanguage::german, "Aufbewahrungspflicht", "erasure", true},
      {ReportLanguage::french, "touch id", "scheduled-collection", true},
      {ReportLanguage::french, "EFFACEMENT", "erasure", true},
      {ReportLanguage::french, "empreinte", "audit-chain", true},
      {ReportLanguage::italian, "CANCELLAZIONE", "erasure", true},
      {ReportLanguage::italian, "firmá", "audit-chain", true},
      {ReportLanguage::spanish, "COMPRESIÓN", "compression", true},
      {ReportLanguage::spanish, "compresion", "compression", true},
      {ReportLanguage::spanish, "cadena de auditoria", "audit-chain", true},
      // Only the interface language's texts and the keywords take part.
      {ReportLanguage::german, "cadena de auditoría", "audit-chain", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(found(c.query, c.language, c.id), c.matches) << c.query << " in " << rawValue(c.language);
}

TEST(HelpLibrary, QueriesAreNeitherTrimmedNorSplit) {
  // An empty query is contained in every text, so it lists the whole library.
  EXPECT_EQ(matchingIds("", ReportLanguage::english).size(), 11u);
  EXPECT_EQ(matchingIds("\u0301", ReportLanguage::english).size(), 11u);  // a lone accent folds to nothing
  EXPECT_TRUE(matchingIds("no help page says this", ReportLanguage::english).empty());
  // The searched text is title, body and keywords joined by single spaces, here "beta gamma delta"
  // after folding. "beta " matches because of the joining space, " beta" fails because nothing
  // precedes the title, and "gamma delta" matches across the join. Two spaces or the reverse order
  // are not found, since the query is one unbroken string.
  const HelpArticle article{"a", HelpGroup::support, {"delta"}, {{ReportLanguage::english, "Beta"}},
                            {{ReportLanguage::english, "gamma"}}};
  EXPECT_TRUE(article.matches("beta ", ReportLanguage::english));
  EXPECT_FALSE(article.matches(" beta", ReportLanguage::english));
  EXPECT_TRUE(article.matches("GAMMA DELTA", ReportLanguage::english));
  EXPECT_FALSE(article.matches("gamma  delta", ReportLanguage::english));
  EXPECT_FALSE(article.matches("delta gamma", ReportLanguage::english));
}

TEST(HelpLibrary, FallsBackToEnglishAndThenToTheId) {
  HelpArticle article{"only-id", HelpGroup::support, {"stichwort"}, {}, {}};
  EXPECT_EQ(article.title(ReportLanguage::german), "only-id");
  EXPECT_EQ(article.body(ReportLanguage::german), "");
  // With no title the id stands in for it, and the empty body still gets its joining spaces, which
  // leaves two between the id and the keyword.
  EXPECT_TRUE(article.matches("only-id  stichwort", ReportLanguage::italian));
  article.titles[ReportLanguage::english] = "English title";
  article.bodies[ReportLanguage::english] = "English body";
  EXPECT_EQ(article.title(ReportLanguage::spanish), "English title");
  // The English texts stand in for the missing Spanish ones in search as well.
  EXPECT_TRUE(article.matches("english body", ReportLanguage::spanish));
  // hasBody() asks about the language itself and ignores the fallback.
  EXPECT_FALSE(article.hasBody(ReportLanguage::spanish));
  // Articles are equal when their ids are: the group, keywords and texts all differ here.
  EXPECT_EQ(article, (HelpArticle{"only-id", HelpGroup::accounts, {}, {}, {}}));
}

TEST(HelpLibrary, ParagraphsSplitAtBlankLinesAndReadInlineMarkup) {
  using S = HelpSpan;
  // A span is its text followed by three flags, for double asterisks, single asterisks and
  // backticks in that order. Those left out are false.
  const auto plain = [](std::string text) { return S{std::move(text)}; };
  EXPECT_TRUE(helpParagraphs("").empty());
  EXPECT_TRUE(helpParagraphs(" \n\n \n").empty());
  // A third line feed is trimmed from the next paragraph; a fourth leaves an empty piece.
  EXPECT_EQ(helpParagraphs("one\n\n\ntwo\n\n\n\nthree"),
            (std::vector<HelpParagraph>{{plain("one")}, {plain("two")}, {plain("three")}}));
  // Text between backticks is kept as written, including its two spaces, and the spaces between
  // two bold spans form a plain span of their own.
  EXPECT_EQ(helpParagraphs("**Lead in.** Use *Apply* on `a  b`  **x:1**  **y:2**"),
            (std::vector<HelpParagraph>{{S{"Lead in.", true}, plain(" Use "), S{"Apply", false, true},
                                         plain(" on "), S{"a  b", false, false, true}, plain("  "),
                                         S{"x:1", true}, plain("  "), S{"y:2", true}}}));
  // Inner markup adds to the outer: the middle span carries both flags and the text after it goes
  // back to bold alone.
  EXPECT_EQ(helpParagraphs("**bold *and italic* here**"),
            (std::vector<HelpParagraph>{{S{"bold ", true}, S{"and italic", true, true}, S{" here", true}}}));
  // Markers without a partner stay as written.
  EXPECT_EQ(helpParagraphs("2 * 3 and **open and `tick"),
            (std::vector<HelpParagraph>{{plain("2 * 3 and **open and `tick")}}));
  for (const HelpArticle& article : HelpLibrary::articles())
    for (const HelpParagraph& paragraph : helpParagraphs(article.body(ReportLanguage::english)))
      for (const HelpSpan& span : paragraph) {
        // An asterisk may stand in a literal span. Anywhere else in the shipped English articles
        // it would be a marker without its partner, which the reader leaves in the text.
        if (!span.literal) {
          EXPECT_EQ(span.text.find('*'), std::string::npos) << article.id << ": " << span.text;
        }
      }
}

TEST(HelpLibrary, F1OpensTheArticleAboutTheScreenInFront) {
  using Kind = SidebarSelection::Kind;
  struct Case {
    SidebarSelection selection;
    bool archiveOpen;
    std::string_view article;
  };
  // With no archive open the selection is ignored and the article about the archive on disk is
  // chosen. The second row has the same selection with an archive open and leads to searching
  // instead.
  for (const Case& c : {Case{SidebarSelection::plain(Kind::allMail), false, "archive-on-disk"},
                        Case{SidebarSelection::plain(Kind::allMail), true, "searching"},
                        Case{SidebarSelection::smartFolder("A"), true, "searching"},
                        Case{SidebarSelection::plain(Kind::auditLog), true, "audit-chain"},
                        Case{SidebarSelection::plain(Kind::holds), true, "audit-chain"},
                        Case{SidebarSelection::account(3), true, "scheduled-collection"}}) {
    EXPECT_EQ(HelpLibrary::articleFor(c.selection, c.archiveOpen), c.article);
    // Catches an article that was renamed or removed while a screen still points to its id.
    EXPECT_NE(HelpLibrary::article(c.article), nullptr) << c.article;
  }
}

}  // namespace
}  // namespace vb
