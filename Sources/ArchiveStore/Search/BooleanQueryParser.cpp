/*
 * Turns the text of the search field into a filter tree. The text is split into words, brackets
 * become tokens of their own, and a recursive-descent parser reads the tokens from left to right.
 * Or-words bind loosest, and-words and mere neighbourhood come next, and a not-word takes just the
 * one operand after it. A field:value word is looked up in one table of keys and becomes a rule on
 * that field, while a word with no known key becomes an any-text rule. A value its key cannot take
 * stops the parse with a SearchError, so that a rule the filter compiler would drop does not
 * quietly widen the search.
 */
#include "ArchiveStore/Search/BooleanQueryParser.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ArchiveStore/Search/FilterCompiler.h"
#include "ArchiveStore/Search/SearchError.h"
#include "ArchiveStore/Search/SearchTokens.h"
#include "ArchiveStore/Search/SearchValues.h"
#include "Foundation/Unicode.h"

namespace vb::BooleanQueryParser {

namespace {

enum class Keyword { andWord, orWord, notWord };

// The whole token has to match, in any case: "OR" is an or-word, but "+car" is no and-word, and a
// word still in its quotes is text.
std::optional<Keyword> keyword(std::string_view token) {
  const std::string word = unicode::lowercased(token);
  if (word == "and" || word == "und" || word == "&&" || word == "+") return Keyword::andWord;
  if (word == "or" || word == "oder" || word == "||") return Keyword::orWord;
  if (word == "not" || word == "nicht" || word == "!") return Keyword::notWord;
  return std::nullopt;
}

// The keys only the filter tree knows.
bool isTreeOnlyKey(std::string_view key) {
  const std::string k = searchtokens::normalisedKey(key);
  return k == "flag" || k == "flagge" || k == "header" || k == "kopfzeile";
}

// Every "(" and ")" a token of its own, unless the word also holds a double quote.
void separateBrackets(const std::string& token, std::vector<std::string>& out) {
  // Brackets inside a quoted value are part of what is searched for, so a word with a quote is
  // passed on whole.
  if (token.find_first_of("()") == std::string::npos || token.find('"') != std::string::npos) {
    out.push_back(token);
    return;
  }
  // "(a)b" becomes "(", "a", ")" and "b".
  std::string run;
  for (char c : token) {
    if (c == '(' || c == ')') {
      if (!run.empty()) out.push_back(std::move(run));
      // The move may leave anything in run, so it is emptied before the next characters are added.
      run.clear();
      out.emplace_back(1, c);
    } else {
      run += c;
    }
  }
  if (!run.empty()) out.push_back(std::move(run));
}

// How atom reads the value: none takes the field and operator of the row as they stand, has and is
// choose the field by the value, and year rewrites the value first.
enum class Special { none, has, is, year };

struct Atom {
  std::string_view key;  // lower case, composed
  FilterField field;
  FilterOperator op;
  // For digests: the value goes into the rule in lower case.
  bool lowercaseValue = false;
  Special special = Special::none;
};

using F = FilterField;
using O = FilterOperator;

// Synonyms are rows of their own. Keys are compared byte by byte with what normalisedKey returns,
// so a new one must be written in that form. Some literals are split, as in "\xBC" "fsumme",
// because a hex escape takes in all hex digits that follow and would swallow the f. In the
// compiler, after means at or later than the date and before means earlier than it:
// after:2024-05-01 includes that day, before:2024-05-01 does not.
constexpr Atom atoms[] = {
    {"from", F::from, O::contains},
    {"von", F::from, O::contains},
    {"absender", F::from, O::contains},
    {"domain", F::fromDomain, O::contains},
    {"dom\xC3\xA4ne", F::fromDomain, O::contains},
    {"to", F::recipient, O::contains},
    {"an", F::recipient, O::contains},
    {"empfaenger", F::recipient, O::contains},
    {"empf\xC3\xA4nger", F::recipient, O::contains},
    {"recipient", F::recipient, O::contains},
    {"cc", F::cc, O::contains},
    {"subject", F::subject, O::contains},
    {"betreff", F::subject, O::contains},
    {"folder", F::folder, O::contains},
    {"in", F::folder, O::contains},
    {"ordner", F::folder, O::contains},
    {"mailbox", F::folder, O::contains},
    {"account", F::account, O::contains},
    {"konto", F::account, O::contains},
    {"filename", F::attachmentName, O::contains},
    {"file", F::attachmentName, O::contains},
    {"dateiname", F::attachmentName, O::contains},
    {"attachment", F::attachmentName, O::contains},
    {"mime", F::attachmentType, O::contains},
    {"type", F::attachmentType, O::contains},
    {"typ", F::attachmentType, O::contains},
    {"participant", F::participant, O::contains},
    {"beteiligt", F::participant, O::contains},
    {"anyone", F::participant, O::contains},
    {"sha256", F::digest, O::beginsWith, true},
    {"sha", F::digest, O::beginsWith, true},
    {"hash", F::digest, O::beginsWith, true},
    {"digest", F::digest, O::beginsWith, true},
    {"pruefsumme", F::digest, O::beginsWith, true},
    {"pr\xC3\xBC" "fsumme", F::digest, O::beginsWith, true},
    {"checksum", F::digest, O::beginsWith, true},
    {"class", F::retentionClass, O::isEqual},
    {"klasse", F::retentionClass, O::isEqual},
    {"retention", F::retentionClass, O::isEqual},
    {"after", F::sentDate, O::after},
    {"since", F::sentDate, O::after},
    {"nach", F::sentDate, O::after},
    {"seit", F::sentDate, O::after},
    {"before", F::sentDate, O::before},
    {"until", F::sentDate, O::before},
    {"vor", F::sentDate, O::before},
    {"bis", F::sentDate, O::before},
    {"on", F::sentDate, O::onDate},
    {"am", F::sentDate, O::onDate},
    {"newer", F::sentDate, O::inLastDays},
    {"neuer", F::sentDate, O::inLastDays},
    {"larger", F::size, O::greaterThan},
    {"groesser", F::size, O::greaterThan},
    {"gr\xC3\xB6\xC3\x9F" "er", F::size, O::greaterThan},
    {"smaller", F::size, O::lessThan},
    {"kleiner", F::size, O::lessThan},
    {"year", F::sentDate, O::after, false, Special::year},
    {"jahr", F::sentDate, O::after, false, Special::year},
    {"has", F::hasAttachment, O::isTrue, false, Special::has},
    {"is", F::isErased, O::isTrue, false, Special::is},
    {"flag", F::flag, O::contains},
    {"flagge", F::flag, O::contains},
    {"header", F::header, O::contains},
    {"kopfzeile", F::header, O::contains},
    {"text", F::anyText, O::contains},
    {"body", F::anyText, O::contains},
    {"inhalt", F::anyText, O::contains},
};

// The id is random, so parsing the same text twice gives rules with different ids.
FilterCondition condition(FilterField field, FilterOperator op, std::string value) {
  return FilterCondition{UUID::random(), field, op, std::move(value)};
}

// Unquoting shortens a token just when it takes quotes away, so a change in length tells a phrase.
bool isPhrase(std::string_view token) { return searchtokens::unquote(token).size() != token.size(); }

// Free text as an any-text rule. A quoted phrase keeps its quotes, so that the full-text
// index looks for its words side by side, not for each word anywhere.
FilterCondition freeText(std::string_view token) {
  std::string inner = searchtokens::unquote(token);
  // Quotes around nothing but blanks make no phrase, and the blanks go on without them.
  const bool phrase = inner.size() != token.size() && !searchvalue::trimmedBlanks(inner).empty();
  return condition(F::anyText, O::contains, phrase ? std::string(token) : std::move(inner));
}

// A date or size the filter could not read would drop its rule and let every message
// through: the word is refused instead. A typed size below zero is no size either, though
// saved rules keep reading one as they always have.
void requireReadable(const Atom& atom, const std::string& value, std::string_view word) {
  using Expected = SearchError::Expected;
  if (atom.field == F::size) {
    // Read by the same function the compiler uses, so a size that passes here is one it can read
    // too.
    const std::optional<std::int64_t> size = FilterValue::size(value);
    if (!size || *size < 0) throw SearchError::unreadableValue(word, Expected::size);
  }
  if (atom.field != F::sentDate) return;
  if (atom.op == O::inLastDays) {
    const std::optional<double> days = searchvalue::decimalNumber(value);
    // Written as !(days > 0) so that a NaN is refused along with zero and negative numbers. The
    // compiler turns days into seconds, 7 into 604800, and drops the rule when the result is not
    // finite, hence the test of the product.
    if (!days || !(*days > 0) || !std::isfinite(*days * 86400.0)) throw SearchError::unreadableValue(word, Expected::days);
  } else if (!FilterValue::date(value)) {
    throw SearchError::unreadableValue(word, Expected::date);
  }
}

// The fields whose text the compiler compares by the spelling rule, which a quoted value
// matches as words too.
bool keepsPhrase(F field) {
  switch (field) {
    case F::subject:
    case F::from:
    case F::fromName:
    case F::fromDomain:
    case F::recipient:
    case F::cc:
    case F::participant:
    case F::folder:
    case F::account:
    case F::attachmentName:
    case F::tag:
      return true;
    // These fields lose their quotes. In a header rule the opening quote would become part of the
    // header's name, and digests and attachment types are compared as written, where a quote would
    // have to occur in the stored value.
    default:
      return false;
  }
}

// A field:value word as a rule; nothing for any other word. Throws SearchError for a
// value its key cannot take.
std::optional<FilterCondition> atom(std::string_view token) {
  // The first colon divides key from value, so header:x-spam:yes has the key header and the value
  // x-spam:yes.
  const std::size_t colon = token.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string value = searchtokens::unquote(token.substr(colon + 1));
  // A key with nothing after it, as in "from:", is no rule, and the callers then treat the word as
  // plain text.
  if (value.empty()) return std::nullopt;
  const std::string key = searchtokens::normalisedKey(token.substr(0, colon));
  for (const Atom& a : atoms) {
    if (a.key != key) continue;
    switch (a.special) {
      case Special::none:
        // Passes the value with its quotes, since freeText tells a phrase by them.
        if (a.field == F::anyText) return freeText(token.substr(colon + 1));
        requireReadable(a, value, token);
        // A quoted value of a field of human text keeps its quotes: its words are then also
        // found side by side (FilterCompiler::quotedPhrase).
        if (a.op == O::contains && !a.lowercaseValue && keepsPhrase(a.field) &&
            FilterCompiler::quotedPhrase(token.substr(colon + 1)))
          return condition(a.field, a.op, std::string(token.substr(colon + 1)));
        // From here on the value is without quotes; sha:ABC is looked for as "abc".
        return condition(a.field, a.op, a.lowercaseValue ? unicode::lowercased(value) : value);
      case Special::year: {
        // Written back as the compiler reads a year, four digits: a year it cannot read
        // would drop the rule and leave the search without its bound.
        std::optional<std::int64_t> year = searchvalue::wholeNumber(value);
        // The upper bound also protects the padding below: with five digits the unsigned 4 -
        // digits.size() would wrap round to a huge length.
        if (!year || *year < 1 || *year > 9999) throw SearchError::unreadableValue(token, SearchError::Expected::year);
        std::string digits = std::to_string(*year);
        // 98 becomes "0098". With the operator of the row this is a lower bound, so year:2024 also
        // finds later years.
        return condition(a.field, a.op, std::string(4 - digits.size(), '0') + digits);
      }
      case Special::has: {
        const std::string v = unicode::lowercased(value);
        // The rule is built from the value and not from the row: has:hold and is:held both ask for
        // a legal hold. isTrue compares with no value, so it is left empty. An unknown choice is
        // refused, not searched for as text.
        if (v == "attachment" || v == "anhang") return condition(F::hasAttachment, O::isTrue, "");
        if (v == "hold") return condition(F::onLegalHold, O::isTrue, "");
        throw SearchError::unreadableValue(token, SearchError::Expected::choice, SearchError::hasChoices);
      }
      case Special::is: {
        const std::string v = unicode::lowercased(value);
        if (v == "erased" || v == "geloescht" || v == "gel\xC3\xB6scht") return condition(F::isErased, O::isTrue, "");
        if (v == "held") return condition(F::onLegalHold, O::isTrue, "");
        throw SearchError::unreadableValue(token, SearchError::Expected::choice, SearchError::isChoices);
      }
    }
  }
  // No such key: a word like 12:30 stays text.
  return std::nullopt;
}

}  // namespace

// Looks at the key alone, so it is true even where atom would refuse the value.
bool isKey(std::string_view typed) {
  const std::string key = searchtokens::normalisedKey(typed);
  return std::any_of(std::begin(atoms), std::end(atoms), [&](const Atom& a) { return a.key == key; });
}

namespace {

FilterNode group(FilterNode::Match match, std::vector<FilterNode> children) {
  return FilterNode::Group{UUID::random(), match, std::move(children)};
}

// expression joins terms by or, term joins its parts by and, and factor reads a single operand or
// a bracket, which leads back to expression. They share position_, which moves forward only, so a
// parser is good for one run. An empty result means that no rule was found at that place.
class Parser {
 public:
  explicit Parser(std::vector<std::string> tokens) : tokens_(std::move(tokens)) {}

  // "a b or c" becomes any of (text "a b", text "c"). Without an or-word the term is returned as
  // it is, with no group around it.
  std::optional<FilterNode> expression() {
    std::vector<FilterNode> terms;
    std::optional<FilterNode> first = term();
    // A text that begins with an or-word gives no tree at all.
    if (!first) return std::nullopt;
    terms.push_back(std::move(*first));
    while (at() && keyword(*at()) == Keyword::orWord) {
      ++position_;
      std::optional<FilterNode> next = term();
      // A trailing or-word is ignored: "a or" is the same as "a".
      if (!next) break;
      terms.push_back(std::move(*next));
    }
    if (terms.size() == 1) return std::move(terms.front());
    return group(FilterNode::Match::any, std::move(terms));
  }

 private:
  // The pointer stays valid when position_ moves on, because tokens_ is not changed after
  // construction; term and factor rely on this.
  const std::string* at() const { return position_ < tokens_.size() ? &tokens_[position_] : nullptr; }

  // Brackets and not-words inside each other, each one level deeper.
  struct Level {
    explicit Level(int& nesting) : nesting_(nesting) {
      // The depth of the input is the depth of the recursion, so this limit also bounds the stack.
      // A constructor that throws has its destructor skipped and the count stays raised, which is
      // harmless as the exception ends the parse.
      if (++nesting_ > SearchLimits::maximumNesting) throw SearchError::nestedTooDeeply();
    }
    ~Level() { --nesting_; }
    // A copy would lower the count a second time.
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    int& nesting_;
  };

  // Plain words gather in loose and become one any-text rule, so that "red car" is one question
  // for both words. flushLoose closes that rule before a bracket, a negation or a phrase: "red
  // -blue car" gives text "red", none of "blue", text "car".
  std::optional<FilterNode> term() {
    std::vector<FilterNode> parts;
    std::vector<std::string> loose;
    auto flushLoose = [&] {
      if (loose.empty()) return;
      std::string joined;
      for (std::size_t i = 0; i < loose.size(); ++i) {
        if (i) joined += ' ';
        joined += loose[i];
      }
      parts.emplace_back(condition(F::anyText, O::contains, std::move(joined)));
      loose.clear();
    };
    while (const std::string* token = at()) {
      // The bracket is left in place for the factor that opened it to step over. With no open
      // bracket it ends the reading.
      if (*token == ")") break;
      const std::optional<Keyword> word = keyword(*token);
      // Left for expression, which consumes it and asks for the next term.
      if (word == Keyword::orWord) break;
      if (*token == "(") {
        flushLoose();
        std::optional<FilterNode> inner = factor();
        if (!inner) break;
        parts.push_back(std::move(*inner));
      } else if (word == Keyword::andWord) {
        // Neighbouring words are joined by and already, so the and-word is just skipped; it does
        // not part the loose words around it.
        ++position_;
      } else if (word == Keyword::notWord) {
        ++position_;
        flushLoose();
        // Takes one operand, so "not a b" excludes a and still asks for b.
        std::optional<FilterNode> inner = factor();
        if (!inner) break;
        parts.push_back(group(FilterNode::Match::none, {std::move(*inner)}));
      } else if (token->size() >= 2 && token->starts_with('-')) {
        flushLoose();
        ++position_;
        const std::string_view rest = std::string_view(*token).substr(1);
        // A minus before a plain word excludes messages holding the word, as "not" does.
        std::optional<FilterCondition> rule = atom(rest);
        if (!rule) rule = freeText(rest);
        parts.push_back(group(FilterNode::Match::none, {std::move(*rule)}));
      } else {
        ++position_;
        // The loose words are not flushed here: "red from:bob car" gives the rule for from and
        // then one text rule "red car".
        if (std::optional<FilterCondition> rule = atom(*token)) {
          parts.emplace_back(std::move(*rule));
        } else if (isPhrase(*token)) {
          // A phrase needs a rule of its own: joined with its neighbours, the value would no
          // longer be quoted as a whole.
          flushLoose();
          parts.emplace_back(freeText(*token));
        } else {
          loose.push_back(*token);
        }
      }
    }
    flushLoose();
    if (parts.empty()) return std::nullopt;
    if (parts.size() == 1) return std::move(parts.front());
    return group(FilterNode::Match::all, std::move(parts));
  }

  std::optional<FilterNode> factor() {
    const std::string* token = at();
    if (!token) return std::nullopt;
    // Held until this operand is read, nested ones included. In "(not a)" the bracket is the first
    // level and the operand of the not-word the second.
    Level level(nesting_);
    ++position_;
    if (*token == "(") {
      std::optional<FilterNode> inner = expression();
      if (at() && *at() == ")") ++position_;
      return inner;
    }
    if (keyword(*token) == Keyword::notWord) {
      std::optional<FilterNode> inner = factor();
      if (!inner) return std::nullopt;
      // Negations nest and are not cancelled out: "not not a" is a none group within a none group.
      return group(FilterNode::Match::none, {std::move(*inner)});
    }
    if (std::optional<FilterCondition> rule = atom(*token)) return FilterNode(std::move(*rule));
    return FilterNode(freeText(*token));
  }

  std::vector<std::string> tokens_;
  std::size_t position_ = 0;
  int nesting_ = 0;
};

std::vector<std::string> tokensOf(std::string_view text) {
  std::vector<std::string> tokens;
  // Words are split first and brackets second, so separateBrackets sees a quoted part whole and
  // can leave it alone.
  for (const std::string& word : searchtokens::splitPreservingQuotes(text)) separateBrackets(word, tokens);
  return tokens;
}

}  // namespace

bool needsTree(std::string_view text) {
  // Any bracket counts here, even one inside quotes. This way returns before the text is split, so
  // it makes the check of the text itself.
  if (text.find_first_of("()") != std::string_view::npos) {
    SearchError::checkSearchable(text);
    return true;
  }
  for (const std::string& token : searchtokens::splitPreservingQuotes(text)) {
    const std::optional<Keyword> word = keyword(token);
    // And-words and a leading minus do not ask for the tree by themselves: "red and -blue" gives
    // false, "red or blue" true.
    if (word == Keyword::orWord || word == Keyword::notWord) return true;
    const std::size_t colon = token.find(':');
    if (colon != std::string::npos && isTreeOnlyKey(std::string_view(token).substr(0, colon))) return true;
  }
  return false;
}

std::optional<FilterNode> parse(std::string_view input) {
  // Repaired before splitting, so that keys, values and error words are all cut from valid UTF-8.
  const std::string text = unicode::repairUTF8(input);
  Parser parser(tokensOf(text));
  std::optional<FilterNode> tree = parser.expression();
  if (!tree) return std::nullopt;
  // Pruning may leave nothing, so the result can be empty even though a tree was built.
  return tree->pruned();
}

}  // namespace vb::BooleanQueryParser
