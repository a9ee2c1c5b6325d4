/*
 * Checks the text that the sign-in pages are built from and the recognition of the app's own link.
 * A language key picked from the user's preferences selects the wording of both the JSON status
 * and the HTML page. Details from outside must come through both as plain text, and each outcome
 * is known by the pieces its page has or lacks.
 */
#include "SyncEngine/SignIn/SignInPage.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SyncEngine/SignIn/AppLink.h"

namespace vb {
namespace {

// Case and region do not matter, and either - or _ may separate them: pt-BR is passed over, then
// fr_FR gives fr. No match, or no tags at all, gives en.
TEST(SignInPage, LanguageIsTheFirstSupportedPreference) {
  struct Case {
    std::vector<std::string> tags;
    std::string key;
  } cases[] = {{{"it-IT", "en"}, "it"}, {{"zh-Hans"}, "en"}, {{"DE"}, "de"}, {{"pt-BR", "fr_FR"}, "fr"},
               {{}, "en"},             {{"de-CH"}, "de"},   {{"es_ES"}, "es"}};
  for (const auto& c : cases) EXPECT_EQ(SignInPage::language(c.tags), c.key);
}

TEST(SignInPage, StatusJSONIsOneLineInTheFixedKeyOrder) {
  std::string json = SignInPage::statusJSON("checking", "", "de");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(json.rfind(R"({"state":"checking","detail":"","connected":"Verbunden",)", 0), 0u);
  EXPECT_EQ(json.find('\n'), std::string::npos);
  EXPECT_NE(json.find(R"("settingsURL":"https://outlook.live.com/mail/0/options/mail/accounts/popImap","helpURL":"https://)"),
            std::string::npos);
  EXPECT_EQ(json.back(), '}');
  EXPECT_EQ(SignInPage::statusJSON("checking", "", "xx"), SignInPage::statusJSON("checking", "", "en"));
}

TEST(SignInPage, DetailsStayTextInJSONAndHTML) {
  const std::string detail = "say \"hi\" \\ line\nnext\ttab </script><b>&amp;";
  std::string json = SignInPage::statusJSON("failed", detail, "en");
  // The detail holds all three characters, so they must be written as escapes; a raw </script>
  // would end a script element around the JSON. Parsing then proves that nothing was lost.
  for (char c : {'<', '>', '&'}) EXPECT_EQ(json.find(c), std::string::npos) << c;
  EXPECT_EQ(nlohmann::json::parse(json).at("detail"), detail);

  std::string page = SignInPage::html(SignInPage::Outcome::refused("<b>x</b>"), std::nullopt, "en");
  EXPECT_NE(page.find("&lt;b&gt;x&lt;/b&gt;"), std::string::npos);
  EXPECT_EQ(page.find("<b>x</b>"), std::string::npos);
}

TEST(SignInPage, EachOutcomeHasItsOwnPieces) {
  auto refusedEmpty = SignInPage::html(SignInPage::Outcome::refused(""), std::nullopt, "en");
  auto refused = SignInPage::html(SignInPage::Outcome::refused("no"), "https://x.example/?a=1&b=2", "en");
  auto closed = SignInPage::html(SignInPage::Outcome::closed(), std::nullopt, "it");
  auto checking = SignInPage::html(SignInPage::Outcome::checking(), std::nullopt, "es");

  // An empty reason leaves out the whole block rather than showing an empty one.
  EXPECT_EQ(refusedEmpty.find("class=\"said\""), std::string::npos);
  EXPECT_NE(refused.find("class=\"said\""), std::string::npos);
  EXPECT_NE(refused.find("href=\"https://x.example/?a=1&amp;b=2\">Try again</a>"), std::string::npos);
  for (const auto* page : {&refusedEmpty, &refused, &closed}) EXPECT_EQ(page->find("<script"), std::string::npos);
  EXPECT_NE(checking.find("<script"), std::string::npos);
  EXPECT_EQ(checking.find("class=\"buttons\""), std::string::npos);
  EXPECT_EQ(closed.rfind("<!doctype html>\n<html lang=\"it\">", 0), 0u);
  EXPECT_NE(closed.find("Accesso annullato"), std::string::npos);
  EXPECT_NE(checking.find(SignInPage::logoSVG()), std::string::npos);
}

// The comparison is exact: another case of scheme or host, or a missing //, is refused, while a
// path, query or fragment after the host is allowed.
TEST(AppLink, OnlyTheFocusHostOfOurSchemeIsTheFocusLink) {
  struct Case {
    const char* url;
    bool focus;
  } cases[] = {{"vellumbox://focus", true},  {"vellumbox://focus/x?y=1#z", true}, {"vellumbox://other", false},
               {"vellumbox:focus", false},   {"https://focus", false},           {"VELLUMBOX://focus", false},
               {"vellumbox://FOCUS", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(AppLink::isFocus(c.url), c.focus) << c.url;
}

}  // namespace
}  // namespace vb
