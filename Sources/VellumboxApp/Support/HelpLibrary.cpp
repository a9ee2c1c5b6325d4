/*
 * Holds the help articles' structure, joins it with the texts of each language, and provides the
 * search folding and the markup reader. shapes() fixes ids, groups, keywords and order;
 * buildArticles() looks each id up in the language tables, and articles() keeps the result for the
 * life of the program. A search folds the query and the article text in the same way and then
 * looks for a plain substring. For display, helpParagraphs() cuts a body into paragraphs and
 * parseInline() turns each into styled spans.
 */
#include "VellumboxApp/Support/HelpLibrary.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace vb {

namespace {

// The part of an article that doesn't depend on the language. The id joins it to its title and
// body in the language tables.
struct ArticleShape {
  std::string_view id;
  HelpGroup group;
  std::vector<std::string> keywords;
};

// The order here becomes the order of articles(). Each id must equal the key in the text tables
// letter for letter: an id found in no table would leave the article with its id as title and an
// empty body.
const std::vector<ArticleShape>& shapes() {
  static const std::vector<ArticleShape> list{
      {"outlook-no-mailbox",
       HelpGroup::accounts,
       {"outlook", "office365", "imap", "postfach", "mailbox", "alias", "authenticated but not connected", "exchange",
        "microsoft"}},
      {"gmail-sign-in",
       HelpGroup::accounts,
       {"gmail", "google", "app password", "app-passwort", "zwei faktoren", "oauth", "imap"}},
      {"scheduled-collection",
       HelpGroup::accounts,
       {"automatisch", "automatic", "zeitplan", "schedule", "launchd", "nachts", "abholung", "collection", "touch id",
        "geplant", "scheduled", "kopie", "copy", "backup"}},
      {"searching",
       HelpGroup::archiving,
       {"suche", "search", "query", "abfrage", "filter", "flag", "header", "kopfzeile", "smart folder",
        "intelligenter ordner", "and", "or", "not"}},
      {"compression",
       HelpGroup::archiving,
       {"kompression", "compression", "smallest", "balanced", "fast", "lzma", "grösse", "size", "speicherplatz"}},
      {"audit-chain",
       HelpGroup::evidence,
       {"protokollkette", "audit", "siegel", "seal", "integrität", "integrity", "gebüv", "gobd", "prüfbericht"}},
      {"erasure",
       HelpGroup::evidence,
       {"löschen", "erasure", "dsgvo", "gdpr", "artikel 17", "auskunft", "crypto shredding", "aufbewahrung"}},
      {"outlook-import",
       HelpGroup::movingMail,
       {"olm", "pst", "ost", "msg", "outlook", "import", "nachbildung", "reconstructed"}},
      {"restore",
       HelpGroup::movingMail,
       {"wiederherstellen", "restore", "apple mail", "zurücklegen", "imap append", "drag", "ziehen"}},
      {"archive-on-disk",
       HelpGroup::archiving,
       {"backup", "sicherung", "kopieren", "packs", "wal", "wo liegt", "verschieben", "netzlaufwerk", "read-only",
        "schreibgeschützt", "disk image", "worm"}},
      {"brackenfield",
       HelpGroup::support,
       {"brackenfield", "support", "hilfe", "beratung", "consulting", "schulung", "training", "kontakt", "contact",
        "vertrag", "contract"}},
  };
  return list;
}

// English leaves the switch by break, so it shares the final return with any value outside the
// enumerators.
const HelpTexts& textsOf(ReportLanguage language) {
  switch (language) {
    case ReportLanguage::german: return helptexts::german();
    case ReportLanguage::french: return helptexts::french();
    case ReportLanguage::italian: return helptexts::italian();
    case ReportLanguage::spanish: return helptexts::spanish();
    case ReportLanguage::english: break;
  }
  return helptexts::english();
}

// Copies what the language tables hold into owned strings. A text absent from a language leaves no
// entry, which is what hasBody() reports and what makes title() and body() fall back to English.
std::vector<HelpArticle> buildArticles() {
  std::vector<HelpArticle> articles;
  for (const ArticleShape& shape : shapes()) {
    HelpArticle article{std::string(shape.id), shape.group, shape.keywords, {}, {}};
    for (ReportLanguage language : allReportLanguages) {
      const HelpTexts& texts = textsOf(language);
      if (auto text = texts.find(shape.id); text != texts.end()) {
        article.titles.emplace(language, text->second.title);
        article.bodies.emplace(language, text->second.body);
      }
    }
    articles.push_back(std::move(article));
  }
  return articles;
}

// Extends the last span when its three flags match, so neighbouring pieces of the same style end
// up in one span. Of the style argument only the flags count; its text is replaced.
void appendText(HelpParagraph& paragraph, std::string_view text, const HelpSpan& style) {
  if (text.empty()) return;
  HelpSpan* last = paragraph.empty() ? nullptr : &paragraph.back();
  if (last && last->strong == style.strong && last->emphasis == style.emphasis && last->literal == style.literal) {
    last->text += text;
    return;
  }
  HelpSpan span = style;
  span.text = std::string(text);
  paragraph.push_back(std::move(span));
}

// The next single "*" at or after `from` that is not half of "**".
std::size_t singleAsterisk(std::string_view text, std::size_t from) {
  // After a pair, at moves to the second asterisk and the search resumes behind it. In "a**b**c*"
  // the pairs at 1 and 4 are skipped and the result is 7. In "***" the first two count as a pair
  // and the third is returned.
  for (std::size_t at = text.find('*', from); at != std::string_view::npos; at = text.find('*', at + 1)) {
    if (at + 1 < text.size() && text[at + 1] == '*') {
      ++at;
      continue;
    }
    return at;
  }
  return std::string_view::npos;
}

// Reads the text from left to right and appends spans to the paragraph, calling itself for the
// content of strong and emphasised runs. "a **b *c* d**" gives plain "a ", strong "b ", strong and
// emphasised "c", and strong " d". Going byte by byte is fine in UTF-8, because the marker
// characters never occur inside a multi-byte character.
void parseInline(std::string_view text, HelpSpan style, HelpParagraph& paragraph) {
  // Start of the text not yet appended. It moves only after a complete run, so markers that turn
  // out to be plain text stay within the stretch.
  std::size_t plainFrom = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    std::size_t close = std::string_view::npos;
    std::size_t open = 0;
    // Starts from the surrounding style, so nested runs add their flag to those already set.
    HelpSpan inner = style;
    if (c == '`') {
      open = 1;
      close = text.find('`', at + 1);
      inner.literal = true;
    } else if (c == '*' && at + 1 < text.size() && text[at + 1] == '*') {
      open = 2;
      close = text.find("**", at + 2);
      inner.strong = true;
    } else if (c == '*') {
      open = 1;
      close = singleAsterisk(text, at + 1);
      inner.emphasis = true;
    }
    // No partner, or nothing between the two markers: they stay as text. An unmatched "**" is
    // stepped over whole, so that its second asterisk isn't taken for the start of emphasis. An
    // ordinary character also lands here, with open at 0, and moves on by one.
    if (close == std::string_view::npos || close == at + open) {
      at += open == 0 ? 1 : open;
      continue;
    }
    // The plain text before the marker has to go in first to keep the spans in reading order.
    appendText(paragraph, text.substr(plainFrom, at - plainFrom), style);
    const std::string_view content = text.substr(at + open, close - at - open);
    // Literal text is appended unread, so asterisks between backticks are shown as they stand.
    if (inner.literal)
      appendText(paragraph, content, inner);
    else
      parseInline(content, inner, paragraph);
    // Continues behind the closing marker, which is as long as the opening one.
    at = close + open;
    plainFrom = at;
  }
  appendText(paragraph, text.substr(plainFrom), style);
}

}  // namespace

// Splits first and reads the markup of each piece separately, so a marker can't find its partner
// in another paragraph. A single line break within a paragraph stays in its text.
std::vector<HelpParagraph> helpParagraphs(std::string_view body) {
  std::vector<HelpParagraph> paragraphs;
  std::size_t from = 0;
  // The last piece sets from to size + 2, which ends the loop. A body ending in a blank line
  // brings from to exactly size; substr allows that and yields an empty piece, which is dropped.
  while (from <= body.size()) {
    std::size_t end = body.find("\n\n", from);
    if (end == std::string_view::npos) end = body.size();
    std::string_view piece = body.substr(from, end - from);
    // Trimming also removes what is left of longer gaps: of three line breaks in a row, two split
    // the text and the third would otherwise start the next paragraph.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!piece.empty() && isSpace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && isSpace(piece.back())) piece.remove_suffix(1);
    if (!piece.empty()) {
      HelpParagraph paragraph;
      parseInline(piece, HelpSpan{}, paragraph);
      paragraphs.push_back(std::move(paragraph));
    }
    from = end + 2;
  }
  return paragraphs;
}

// Uses the number as an index, which works because allHelpGroups lists the groups in the order of
// their values. Negative numbers are refused before the cast, which would turn them into huge
// indexes.
std::optional<HelpGroup> helpGroupFromRaw(int raw) {
  if (raw < 0 || raw >= static_cast<int>(allHelpGroups.size())) return std::nullopt;
  return allHelpGroups[static_cast<std::size_t>(raw)];
}

// The five texts in each case stand in the order English, German, French, Italian, Spanish, and a
// new group has to keep to it.
std::string helpGroupTitle(HelpGroup group, ReportLanguage language) {
  switch (group) {
    case HelpGroup::accounts:
      return reportLanguage::pick(language, {"Accounts and signing in", "Konten und Anmeldung", "Comptes et connexion",
                                             "Account e accesso", "Cuentas e inicio de sesión"});
    case HelpGroup::archiving:
      return reportLanguage::pick(language, {"Archiving", "Archivieren", "Archivage", "Archiviazione", "Archivado"});
    case HelpGroup::evidence:
      return reportLanguage::pick(language, {"Evidence and the law", "Nachweis und Recht", "Preuve et droit",
                                             "Prova e diritto", "Prueba y derecho"});
    case HelpGroup::movingMail:
      return reportLanguage::pick(language,
                                  {"Getting mail in and out", "Mail hinein und hinaus",
                                   "Faire entrer et sortir du courrier", "Far entrare e uscire la posta",
                                   "Entrada y salida del correo"});
    case HelpGroup::support:
      return reportLanguage::pick(language, {"Help from people", "Hilfe von Menschen", "De l’aide humaine",
                                             "Aiuto da persone", "Ayuda de personas"});
  }
  // Reached only by a value outside the enumerators, since each group returns above.
  return {};
}

// Title and body fall back separately, so an article with a translated title but no translated
// body shows that title above the English body.
std::string HelpArticle::title(ReportLanguage language) const {
  if (auto found = titles.find(language); found != titles.end()) return found->second;
  if (auto english = titles.find(ReportLanguage::english); english != titles.end()) return english->second;
  return id;
}

std::string HelpArticle::body(ReportLanguage language) const {
  if (auto found = bodies.find(language); found != bodies.end()) return found->second;
  if (auto english = bodies.find(ReportLanguage::english); english != bodies.end()) return english->second;
  return {};
}

// Folds the article's text on each call and looks for the query as one substring, so "pass" finds
// "app password". Where the language has no text, title() and body() supply the English one and
// the search covers that.
bool HelpArticle::matches(std::string_view query, ReportLanguage language) const {
  const std::string folded = helpSearchFolded(query);
  // Besides an empty query, this lets through one made only of combining marks, because folding
  // removes them all.
  if (folded.empty()) return true;
  std::string text = title(language) + ' ' + body(language);
  // The spaces keep the end of one keyword from running into the start of the next.
  for (const std::string& keyword : keywords) text += ' ' + keyword;
  return helpSearchFolded(text).find(folded) != std::string::npos;
}

// Folds case first, then splits letters from their marks, drops the marks and recomposes. "Größe"
// and "grösse" both become "grosse": case folding turns ß into ss, and ö loses its dots. It
// becomes o, not oe. Query and text must both pass through here to be comparable.
std::string helpSearchFolded(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  unicode.foldCase(U_FOLD_CASE_DEFAULT);
  // Without the normalizers only the case is folded, so accents then count in the search.
  if (U_FAILURE(status)) {
    std::string out;
    unicode.toUTF8String(out);
    return out;
  }
  const icu::UnicodeString decomposed = nfd->normalize(unicode, status);
  icu::UnicodeString bare;
  // Steps by code point, not by UTF-16 unit: a character outside the basic plane takes two units,
  // and advancing by one would read half of it.
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 c = decomposed.char32At(i);
    // Combining marks are the diacritics; the letters they sat on stay.
    if (u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
    i += U16_LENGTH(c);
  }
  // Recomposing restores what decomposition split without any mark being involved, such as Korean
  // syllables. After a failed step the uncomposed text is used.
  const icu::UnicodeString composed = U_SUCCESS(status) ? nfc->normalize(bare, status) : bare;
  std::string out;
  composed.toUTF8String(out);
  return out;
}

namespace HelpLibrary {

// Built on the first call, which C++ makes once even with several threads, and never changed
// afterwards. References and pointers to its articles therefore stay valid.
const std::vector<HelpArticle>& articles() {
  static const std::vector<HelpArticle> library = buildArticles();
  return library;
}

// The pointer leads into the list held by articles(), so the caller must not delete it. An unknown
// id gives null.
const HelpArticle* article(std::string_view id) {
  for (const HelpArticle& candidate : articles())
    if (candidate.id == id) return &candidate;
  return nullptr;
}

// Without an open archive the selection isn't looked at. The strings returned must be ids from
// shapes(), because article() compares them exactly.
std::string_view articleFor(const SidebarSelection& selection, bool archiveOpen) {
  if (!archiveOpen) return "archive-on-disk";
  using Kind = SidebarSelection::Kind;
  // There is no default case, so compilers that warn about unhandled enumerators can point out a
  // new kind. Until it is listed, such a kind gets the search article.
  switch (selection.kind) {
    case Kind::compliance:
    case Kind::auditLog:
    case Kind::holds:
    case Kind::retention: return "audit-chain";
    case Kind::accounts:
    case Kind::account: return "scheduled-collection";
    // These kinds show messages, people or files, and share the article on searching.
    case Kind::allMail:
    case Kind::senders:
    case Kind::attachments:
    case Kind::duplicateFiles:
    case Kind::folder:
    case Kind::smartFolder:
    case Kind::tag:
    case Kind::contact:
    case Kind::timeline: break;
  }
  return "searching";
}

}  // namespace HelpLibrary

}  // namespace vb
