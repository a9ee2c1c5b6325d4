#include "ArchiveStore/Search/SearchQueryParser.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <limits>

#include "ArchiveStore/Catalog/CJKBigrams.h"
#include "ArchiveStore/Catalog/WordRule.h"
#include "ArchiveStore/Search/BooleanQueryParser.h"
#include "ArchiveStore/Search/FilterCompiler.h"
#include "ArchiveStore/Search/SearchError.h"
#include "ArchiveStore/Search/SearchTokens.h"
#include "ArchiveStore/Search/SearchValues.h"
#include "Foundation/Unicode.h"

namespace vb::SearchQueryParser {

namespace {

enum class Key {
  from, recipient, subject, folder, filename, participant, retentionClass, digest, dateFrom, dateTo, year,
  minSize, maxSize, has, is
};

struct KeyName {
  std::string_view name;  // lower case, composed
  Key key;
};

constexpr KeyName keyNames[] = {
    {"from", Key::from},
    {"von", Key::from},
    {"absender", Key::from},
    {"to", Key::recipient},
    {"an", Key::recipient},
    {"empfaenger", Key::recipient},
    {"empf\xC3\xA4nger", Key::recipient},
    {"recipient", Key::recipient},
    {"subject", Key::subject},
    {"betreff", Key::subject},
    {"folder", Key::folder},
    {"in", Key::folder},
    {"ordner", Key::folder},
    {"mailbox", Key::folder},
    {"filename", Key::filename},
    {"file", Key::filename},
    {"dateiname", Key::filename},
    {"attachment", Key::filename},
    {"participant", Key::participant},
    {"beteiligt", Key::participant},
    {"anyone", Key::participant},
    {"class", Key::retentionClass},
    {"klasse", Key::retentionClass},
    {"retention", Key::retentionClass},
    {"sha256", Key::digest},
    {"sha", Key::digest},
    {"hash", Key::digest},
    {"digest", Key::digest},
    {"pruefsumme", Key::digest},
    {"pr\xC3\xBC" "fsumme", Key::digest},
    {"checksum", Key::digest},
    {"after", Key::dateFrom},
    {"since", Key::dateFrom},
    {"nach", Key::dateFrom},
    {"seit", Key::dateFrom},
    {"before", Key::dateTo},
    {"until", Key::dateTo},
    {"vor", Key::dateTo},
    {"bis", Key::dateTo},
    {"year", Key::year},
    {"jahr", Key::year},
    {"larger", Key::minSize},
    {"groesser", Key::minSize},
    {"gr\xC3\xB6\xC3\x9F" "er", Key::minSize},
    {"smaller", Key::maxSize},
    {"kleiner", Key::maxSize},
    {"has", Key::has},
    {"is", Key::is},
};

std::optional<Key> keyNamed(std::string_view text) {
  const std::string name = searchtokens::normalisedKey(text);
  for (const KeyName& k : keyNames)
    if (k.name == name) return k.key;
  return std::nullopt;
}

using searchvalue::DatePattern;
constexpr DatePattern datePatterns[] = {DatePattern::yearMonthDay,        DatePattern::dayMonthYearDots,
                                        DatePattern::yearMonthDaySlashes, DatePattern::monthDayYearSlashes,
                                        DatePattern::yearMonth,           DatePattern::year};

constexpr searchvalue::SizeSuffix sizeSuffixes[] = {
    {"gb", 1073741824}, {"mb", 1048576}, {"kb", 1024}, {"g", 1073741824}, {"m", 1048576}, {"k", 1024}};

std::optional<Date> parseDate(std::string_view value) { return searchvalue::date(value, datePatterns); }

std::optional<std::int64_t> parseSize(std::string_view value) {
  return searchvalue::size(unicode::lowercased(value), sizeSuffixes);
}

// 16 to 64 ASCII hexadecimal digits.
bool looksLikeDigest(std::string_view text) {
  if (text.size() < 16 || text.size() > 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// Fills the field of one key:value word. A value that is no value of its key is refused:
// left out, it would let every message through.
void apply(Key key, const std::string& value, std::string_view word, SearchQuery& query) {
  using Expected = SearchError::Expected;
  const auto readDate = [&] {
    std::optional<Date> date = parseDate(value);
    if (!date) throw SearchError::unreadableValue(word, Expected::date);
    return date;
  };
  const auto readSize = [&] {
    std::optional<std::int64_t> size = parseSize(value);
    if (!size || *size < 0) throw SearchError::unreadableValue(word, Expected::size);
    return size;
  };
  switch (key) {
    case Key::from: query.from = value; break;
    case Key::recipient: query.recipient = value; break;
    case Key::subject: query.subject = value; break;
    case Key::folder: query.folder = value; break;
    case Key::filename: query.filename = value; break;
    case Key::participant: query.participant = value; break;
    case Key::retentionClass: query.retentionClass = value; break;
    case Key::digest: query.digest = value; break;
    case Key::dateFrom: query.dateFrom = readDate(); break;
    case Key::dateTo: query.dateTo = readDate(); break;
    case Key::year: {
      std::optional<std::int64_t> year = searchvalue::wholeNumber(value);
      std::optional<Date> from, to;
      if (year && *year != std::numeric_limits<std::int64_t>::max()) {
        from = searchvalue::startOfYear(*year);
        to = searchvalue::startOfYear(*year + 1);
      }
      if (!from || !to) throw SearchError::unreadableValue(word, Expected::year);
      query.dateFrom = from;
      query.dateTo = to;
      break;
    }
    case Key::minSize: query.minSize = readSize(); break;
    case Key::maxSize: query.maxSize = readSize(); break;
    case Key::has: {
      const std::string v = unicode::lowercased(value);
      if (v == "attachment" || v == "anhang")
        query.hasAttachment = true;
      else if (v == "hold")
        query.onLegalHold = true;
      else
        throw SearchError::unreadableValue(word, Expected::choice, SearchError::hasChoices);
      break;
    }
    case Key::is: {
      const std::string v = unicode::lowercased(value);
      if (v == "erased" || v == "geloescht")
        query.includeErased = true;
      else if (v == "held")
        query.onLegalHold = true;
      else
        throw SearchError::unreadableValue(word, Expected::choice, SearchError::keywordIsChoices);
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------
// FTS5 expression

constexpr std::string_view ftsColumns[] = {"subject", "participants", "body", "attachments"};

// A term with no letter and no digit matches nothing in the index and would empty the
// whole search; it is left out.
bool hasLetterOrDigit(std::string_view word) {
  for (char32_t c : unicode::decodeUTF8(word))
    if (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) return true;
  return false;
}

std::string ftsQuoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// The text as a phrase of the words the index holds for it: in NFC, Chinese, Japanese,
// Korean, Thai and the other scripts written without spaces cut into pairs as the index
// cuts them (the index's tokenizer asks every word under all its spellings, folded by the
// word rule). Ending in such a run, it may go on in the message: its last pair (or lone
// character) then matches as a prefix. Indexes written before runs were cut hold each run
// whole, which the text as typed still finds.
std::string phraseTerm(std::string_view typed, bool prefix) {
  const std::string composed = WordRule::normalForm(typed);
  const std::string_view text = composed;
  const std::string pieces = CJKBigrams::queryPieces(text);
  std::string term = ftsQuoted(pieces);
  if (prefix || CJKBigrams::endsInPairedRun(text)) term += '*';
  if (pieces == text) return term;
  return "(" + term + " OR " + ftsQuoted(text) + (prefix ? "*" : "") + ")";
}

// Whether the character at `at` separates words outside quotes: a blank of any kind (the
// no-break space a mail program puts between words included), standing alone.
std::size_t blankLengthAt(std::string_view text, std::size_t at) {
  if (text[at] == ' ') return searchtokens::standsAlone(text, at) ? 1 : 0;
  if (static_cast<unsigned char>(text[at]) < 0x80) return 0;
  // The text is well-formed (repaired by the caller).
  const auto scalarAt = [&](std::size_t from, std::size_t& length) {
    UChar32 c = 0;
    auto next = static_cast<std::int32_t>(from);
    U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), next, static_cast<std::int32_t>(text.size()), c);
    length = static_cast<std::size_t>(next) - from;
    return c;
  };
  std::size_t length = 0, followingLength = 0;
  if (u_charType(scalarAt(at, length)) != U_SPACE_SEPARATOR) return 0;
  // A mark after it would make one character of the two.
  if (at + length < text.size() && (U_GET_GC_MASK(scalarAt(at + length, followingLength)) & U_GC_M_MASK)) return 0;
  return length;
}

struct Term {
  std::string text;
  bool isOperator = false;
};

class TermList {
 public:
  void add(Term term) {
    if (terms_.size() >= SearchLimits::maximumTerms) throw SearchError::tooManyTerms();
    terms_.push_back(std::move(term));
  }
  void prefix(const std::string& word) {
    // An operator is two or three ASCII letters in any case: a longer word is none.
    if (word.size() <= 3) {
      const std::string upper = unicode::uppercased(word);
      if (upper == "AND" || upper == "OR" || upper == "NOT") return add({upper, true});
    }
    if (hasLetterOrDigit(word)) add({phraseTerm(word, true)});
  }
  void phrase(const std::string& text) {
    if (hasLetterOrDigit(text)) add({phraseTerm(text, false)});
  }

  std::optional<std::string> assemble() const {
    std::vector<std::string_view> output;
    std::optional<std::string_view> pending;
    for (const Term& term : terms_) {
      if (term.isOperator) {
        if (!output.empty()) pending = term.text;
        continue;
      }
      if (!output.empty()) output.push_back(pending.value_or("AND"));
      output.push_back(term.text);
      pending.reset();
    }
    if (output.empty()) return std::nullopt;
    std::string joined;
    for (std::size_t i = 0; i < output.size(); ++i) {
      if (i) joined += ' ';
      joined += output[i];
    }
    return joined;
  }

 private:
  std::vector<Term> terms_;
};

}  // namespace

SearchQuery parse(std::string_view input) {
  const std::string text = unicode::repairUTF8(input);
  if (BooleanQueryParser::needsTree(text)) {
    if (std::optional<FilterNode> tree = BooleanQueryParser::parse(text)) {
      SearchQuery query;
      query.filter = std::move(tree);
      return query;
    }
  }
  SearchQuery query;
  std::vector<std::string> freeWords;
  for (const std::string& token : searchtokens::splitPreservingQuotes(text)) {
    const std::size_t colon = token.find(':');
    if (colon == std::string::npos || colon == 0) {
      freeWords.push_back(token);
      continue;
    }
    const std::string value = searchtokens::unquote(std::string_view(token).substr(colon + 1));
    const std::optional<Key> key = value.empty() ? std::nullopt : keyNamed(std::string_view(token).substr(0, colon));
    if (!key) {
      freeWords.push_back(token);
      continue;
    }
    // A text field keeps a quoted value's quotes: its words are then also found side by side
    // (FilterCompiler::quotedPhrase).
    const std::string_view typed = std::string_view(token).substr(colon + 1);
    const bool textField = *key == Key::from || *key == Key::recipient || *key == Key::subject ||
                           *key == Key::folder || *key == Key::filename || *key == Key::participant;
    apply(*key, textField && FilterCompiler::quotedPhrase(typed) ? std::string(typed) : value, token, query);
  }
  std::string joined;
  for (std::size_t i = 0; i < freeWords.size(); ++i) {
    if (i) joined += ' ';
    joined += freeWords[i];
  }
  const std::string freeText(searchvalue::trimmedBlanks(joined));
  if (!query.digest && freeWords.size() == 1 && looksLikeDigest(freeText))
    query.digest = freeText;
  else if (!freeText.empty())
    query.text = freeText;
  return query;
}

std::optional<std::string> ftsExpression(std::string_view input, const std::vector<std::string>& columns) {
  const std::string text = unicode::repairUTF8(input);
  SearchError::checkSearchable(text);
  TermList terms;
  std::string buffer;
  bool inQuotes = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' && searchtokens::standsAlone(text, i)) {
      if (inQuotes && !buffer.empty()) {
        terms.phrase(buffer);
        buffer.clear();
      }
      inQuotes = !inQuotes;
    } else if (const std::size_t blank = inQuotes ? 0 : blankLengthAt(text, i); blank > 0) {
      if (!buffer.empty()) terms.prefix(buffer);
      buffer.clear();
      i += blank - 1;
    } else {
      buffer += c;
    }
  }
  if (!buffer.empty()) inQuotes ? terms.phrase(buffer) : terms.prefix(buffer);
  std::optional<std::string> expression = terms.assemble();
  if (!expression) return std::nullopt;

  std::string columnList;
  for (const std::string& column : columns) {
    if (std::find(std::begin(ftsColumns), std::end(ftsColumns), column) == std::end(ftsColumns)) continue;
    if (!columnList.empty()) columnList += ' ';
    columnList += column;
  }
  if (columnList.empty()) return expression;
  return "{" + columnList + "} : (" + *expression + ")";
}

std::optional<std::string> firstFieldWord(std::string_view input) {
  const std::string text = unicode::repairUTF8(input);
  for (const std::string& token : searchtokens::splitPreservingQuotes(text)) {
    // A not-word's minus or a bracket before the key leaves it a key.
    std::string_view word = token;
    while (!word.empty() && (word.front() == '(' || word.front() == '-' || word.front() == '!')) word.remove_prefix(1);
    const std::size_t colon = word.find(':');
    if (colon == std::string_view::npos || colon == 0) continue;
    if (searchtokens::unquote(word.substr(colon + 1)).empty()) continue;
    const std::string_view key = word.substr(0, colon);
    if (keyNamed(key) || BooleanQueryParser::isKey(key)) return token;
  }
  return std::nullopt;
}

std::vector<std::string_view> partsAskedAllOf(std::string_view expression) {
  std::vector<std::string_view> parts;
  int depth = 0;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < expression.size(); ++i) {
    const char c = expression[i];
    if (c == '"') quoted = !quoted;  // a doubled quote inside closes and opens again
    if (quoted) continue;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (depth != 0 || c != ' ') continue;
    const std::string_view rest = expression.substr(i + 1);
    if (rest.starts_with("OR ") || rest.starts_with("NOT ")) return {};
    if (!rest.starts_with("AND ")) continue;
    parts.push_back(expression.substr(start, i - start));
    start = i + 5;
    i += 4;
  }
  if (quoted || depth != 0) return {};
  parts.push_back(expression.substr(start));
  return parts;
}

}  // namespace vb::SearchQueryParser
