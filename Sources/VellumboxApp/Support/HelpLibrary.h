#pragma once
// The help the application carries: eleven articles under five groups, each with a title
// and a body in the five interface languages, and the rule that decides whether an article
// matches what the user typed into the help window's search field. Compiled in; nothing is
// read from disk and no archive is touched.
//
// Bodies are paragraphs separated by one blank line, with inline markup only: **strong**,
// *emphasis* and `literal`.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Compliance/ReportLanguage.h"
#include "VellumboxApp/Support/WindowState.h"

namespace vb {

enum class HelpGroup { accounts = 0, archiving = 1, evidence = 2, movingMail = 3, support = 4 };

inline constexpr std::array<HelpGroup, 5> allHelpGroups{HelpGroup::accounts, HelpGroup::archiving,
                                                        HelpGroup::evidence, HelpGroup::movingMail,
                                                        HelpGroup::support};

// 0 to 4; nothing for any other number.
std::optional<HelpGroup> helpGroupFromRaw(int raw);
std::string helpGroupTitle(HelpGroup group, ReportLanguage language);

struct HelpArticle {
  std::string id;
  HelpGroup group = HelpGroup::accounts;
  // Searched, never shown; lower case, English and German mixed.
  std::vector<std::string> keywords;
  std::map<ReportLanguage, std::string> titles;
  std::map<ReportLanguage, std::string> bodies;

  // The language's entry, else the English one, else the id (title) or nothing (body).
  std::string title(ReportLanguage language) const;
  std::string body(ReportLanguage language) const;
  bool hasBody(ReportLanguage language) const { return bodies.contains(language); }

  // Whether the folded query stands, as typed (not trimmed, not split into words), in the
  // folded title, body and keywords of the language. A query that folds to nothing matches.
  bool matches(std::string_view query, ReportLanguage language) const;

  // An article is its id.
  friend bool operator==(const HelpArticle& a, const HelpArticle& b) { return a.id == b.id; }
};

// Case and diacritics folded away without a locale, everything else kept: "LÖSCHEN",
// "Löschen" and "loschen" give the same text.
std::string helpSearchFolded(std::string_view text);

// One run of a paragraph with its inline styles.
struct HelpSpan {
  std::string text;
  bool strong = false;
  bool emphasis = false;
  bool literal = false;
  friend bool operator==(const HelpSpan&, const HelpSpan&) = default;
};
using HelpParagraph = std::vector<HelpSpan>;
// The body split at every blank line, each piece trimmed and empty ones dropped, with its
// inline markup read. A marker without its closing partner stays as written.
std::vector<HelpParagraph> helpParagraphs(std::string_view body);

namespace HelpLibrary {
// In the order the help window lists them within each group.
const std::vector<HelpArticle>& articles();
// The article whose id equals `id` exactly (letter case counts), or null.
const HelpArticle* article(std::string_view id);
// The id of the article about the screen in front: the one a window shows for `selection`,
// or, with no archive open, where an archive lives and how to keep it.
std::string_view articleFor(const SidebarSelection& selection, bool archiveOpen);
}  // namespace HelpLibrary

// The texts of one language, keyed by article id (HelpTexts<Language>.cpp).
struct HelpText {
  std::string_view title;
  std::string_view body;
};
using HelpTexts = std::map<std::string_view, HelpText>;
namespace helptexts {
const HelpTexts& english();
const HelpTexts& german();
const HelpTexts& french();
const HelpTexts& italian();
const HelpTexts& spanish();
}  // namespace helptexts

}  // namespace vb
