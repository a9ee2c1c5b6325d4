/*
 * Puts the search layer's vocabulary into the interface language and writes values as search field
 * terms. The label functions fetch an English label and look up its translation; described()
 * builds on them and calls itself for nested groups to write a filter tree as one line.
 * searchTerm() works separately: it builds a term, has the search layer's own tokenizer read it
 * back, and moves on to a more protective form when the value does not survive.
 */
#include "VellumboxApp/Support/FilterTexts.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "ArchiveStore/Search/SearchError.h"
#include "ArchiveStore/Search/SearchTokens.h"

#include "VellumboxApp/Support/Localisation.h"

namespace vb::filtertext {

namespace {

// The English labels the search layer hands out, and the placeholders of the rule editor's
// value field, marked here for the translation files.
[[maybe_unused]] constexpr const char* engineLabels[] = {
    VB_TRANSLATE("Vellumbox", "Newest first"),
    VB_TRANSLATE("Vellumbox", "Oldest first"),
    VB_TRANSLATE("Vellumbox", "Largest first"),
    VB_TRANSLATE("Vellumbox", "Best match"),
    VB_TRANSLATE("Vellumbox", "Subject"),
    VB_TRANSLATE("Vellumbox", "Sender"),
    VB_TRANSLATE("Vellumbox", "Recipient"),
    VB_TRANSLATE("Vellumbox", "Mailbox"),
    VB_TRANSLATE("Vellumbox", "Most attachments"),
    VB_TRANSLATE("Vellumbox", "Any text"),
    VB_TRANSLATE("Vellumbox", "From address"),
    VB_TRANSLATE("Vellumbox", "From name"),
    VB_TRANSLATE("Vellumbox", "Sender domain"),
    VB_TRANSLATE("Vellumbox", "To"),
    VB_TRANSLATE("Vellumbox", "Cc"),
    VB_TRANSLATE("Vellumbox", "Anyone in the message"),
    VB_TRANSLATE("Vellumbox", "Account"),
    VB_TRANSLATE("Vellumbox", "Attachment name"),
    VB_TRANSLATE("Vellumbox", "Attachment type"),
    VB_TRANSLATE("Vellumbox", "Date sent"),
    VB_TRANSLATE("Vellumbox", "Date archived"),
    VB_TRANSLATE("Vellumbox", "Size"),
    VB_TRANSLATE("Vellumbox", "Number of attachments"),
    VB_TRANSLATE("Vellumbox", "Has attachment"),
    VB_TRANSLATE("Vellumbox", "Legal hold"),
    VB_TRANSLATE("Vellumbox", "Erased"),
    VB_TRANSLATE("Vellumbox", "Retention class"),
    VB_TRANSLATE("Vellumbox", "Retention expiry"),
    VB_TRANSLATE("Vellumbox", "Message-ID"),
    VB_TRANSLATE("Vellumbox", "Conversation"),
    VB_TRANSLATE("Vellumbox", "Digest (SHA-256)"),
    VB_TRANSLATE("Vellumbox", "Tag"),
    VB_TRANSLATE("Vellumbox", "Flag"),
    VB_TRANSLATE("Vellumbox", "Header"),
    VB_TRANSLATE("Vellumbox", "Content"),
    VB_TRANSLATE("Vellumbox", "People"),
    VB_TRANSLATE("Vellumbox", "Location"),
    VB_TRANSLATE("Vellumbox", "Attachments"),
    VB_TRANSLATE("Vellumbox", "Message"),
    VB_TRANSLATE("Vellumbox", "Compliance"),
    VB_TRANSLATE("Vellumbox", "contains"),
    VB_TRANSLATE("Vellumbox", "does not contain"),
    VB_TRANSLATE("Vellumbox", "is"),
    VB_TRANSLATE("Vellumbox", "is not"),
    VB_TRANSLATE("Vellumbox", "begins with"),
    VB_TRANSLATE("Vellumbox", "ends with"),
    VB_TRANSLATE("Vellumbox", "is empty"),
    VB_TRANSLATE("Vellumbox", "is not empty"),
    VB_TRANSLATE("Vellumbox", "is before"),
    VB_TRANSLATE("Vellumbox", "is after"),
    VB_TRANSLATE("Vellumbox", "is on"),
    VB_TRANSLATE("Vellumbox", "is in the last"),
    VB_TRANSLATE("Vellumbox", "is not in the last"),
    VB_TRANSLATE("Vellumbox", "is greater than"),
    VB_TRANSLATE("Vellumbox", "is less than"),
    VB_TRANSLATE("Vellumbox", "is true"),
    VB_TRANSLATE("Vellumbox", "is false"),
    VB_TRANSLATE("Vellumbox", "value"),
    VB_TRANSLATE("Vellumbox", "days"),
    VB_TRANSLATE("Vellumbox", "all"),
    VB_TRANSLATE("Vellumbox", "any"),
    VB_TRANSLATE("Vellumbox", "none"),
};

// The English label is the lookup key, so a label added or reworded in the search layer also needs
// its exact text in the table above, or the translation files will have no entry for it.
std::string words(std::string_view english) { return translated(std::string(english)); }

}  // namespace

std::string sortLabel(SearchQuery::Sort sort) { return words(label(sort)); }
std::string fieldLabel(FilterField field) { return words(filterfield::label(field)); }
std::string sectionLabel(FilterField field) { return words(filterfield::group(field)); }
std::string operatorLabel(FilterOperator op) { return words(filteroperator::label(op)); }
std::string matchLabel(FilterNode::Match match) { return words(filtermatch::label(match)); }

// A node is either a group or a single rule. Take an "all" group holding rule A and an "any" group
// of B and C: the inner call returns "(B or C)" and the outer one "(A and (B or C))". The
// recursion goes as deep as the tree is nested.
std::string described(const FilterNode& filter) {
  const FilterNode::Group* group = filter.group();
  if (!group) {
    // Without a group the node has to hold a rule, which is why the pointer is dereferenced
    // untested.
    const FilterCondition& rule = *filter.rule();
    std::string text = fieldLabel(rule.field) + ' ' + operatorLabel(rule.op);
    // Ends the text after the operator, even when the rule still carries a value, since that value
    // has no part in the match.
    if (!filteroperator::needsValue(rule.op)) return text;
    if (rule.op == FilterOperator::inLastDays || rule.op == FilterOperator::notInLastDays) {
      // "in the last 90" needs its unit to be read.
      std::int64_t days = 0;
      // The number is parsed only to choose "day" or "days"; what is shown is the stored text
      // itself. from_chars skips no blanks and stops at the first character that does not fit.
      const auto [end, failure] = std::from_chars(rule.value.data(), rule.value.data() + rule.value.size(), days);
      // Both tests are needed: "90d" parses as 90 without an error but ends before the "d". Such a
      // value, an empty one or one too large for 64 bits goes to the line below, which shows it
      // unchanged with the plain word "days".
      if (failure == std::errc() && end == rule.value.data() + rule.value.size())
        return text + ' ' + countedFill("%@ day", VB_TRANSLATE_N("Vellumbox", "%@ days"), days, {rule.value});
      return text + ' ' + rule.value + ' ' + words("days");
    }
    return text + ' ' + rule.value;
  }
  // Only "all" joins with "and". A "none" group takes "or" like "any", because it is negated as a
  // whole further down: "not (A or B)" means that neither holds, while "not (A and B)" would still
  // allow one of them.
  const std::string separator =
      group->match == FilterNode::Match::all ? translated(VB_TRANSLATE("Vellumbox", " and "))
                                             : translated(VB_TRANSLATE("Vellumbox", " or "));
  std::string joined;
  for (std::size_t index = 0; index < group->children.size(); ++index) {
    // Skips the separator before the first child, so it stands only between two entries.
    if (index) joined += separator;
    joined += described(group->children[index]);
  }
  // Has to come before the single-child shortcut; otherwise a "none" group with one rule would
  // lose its "not" and read as the opposite.
  if (group->match == FilterNode::Match::none)
    return LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "not (%@)")), {joined});
  // One entry has nothing to be kept apart from, so brackets would add nothing. Larger groups keep
  // theirs, even outermost, so that mixed "and" and "or" stay unambiguous when nested.
  if (group->children.size() == 1) return joined;
  return "(" + joined + ")";
}

namespace {

// Whether the search field reads `term` back as one key:value word holding exactly `value`,
// in the keyword language and, should a bracket send it there, in the boolean one.
bool readsBackAs(const std::string& term, std::string_view key, std::string_view value) {
  try {
    const std::vector<std::string> words = searchtokens::splitPreservingQuotes(term);
    // A blank outside quotes breaks the term apart: "filename:Quarterly report.pdf" gives two
    // words, and the second would be searched as free text.
    if (words.size() != 1) return false;
    const std::string& word = words.front();
    // The boolean language splits brackets off a word that holds no quote.
    if (word.find_first_of("()") != std::string::npos && word.find('"') == std::string::npos) return false;
    // Skips the key and its colon: for "from:ann" with the key "from" the value starts at position
    // 4 + 1 = 5, giving "ann". The comparison is exact, so a value changed in any character by
    // unquoting is refused.
    return searchtokens::unquote(std::string_view(word).substr(key.size() + 1)) == value;
  } catch (const SearchError&) {
    // A term the tokenizer rejects counts as not read back, so searchTerm goes on to its next form
    // and the error does not reach the view.
    return false;
  }
}

// Adds the quotes without looking at the value; a quote inside it is not escaped, so the callers
// have to deal with that.
std::string wrapped(std::string_view key, std::string_view value) {
  return std::string(key) + ":\"" + std::string(value) + "\"";
}

}  // namespace

// Tries three forms in turn: bare, quoted, and at last a quoted part of the value. The bare form
// comes first so that simple values stay readable in the search field.
std::string searchTerm(std::string_view key, std::string_view value) {
  const std::string bare = std::string(key) + ":" + std::string(value);
  if (readsBackAs(bare, key, value)) return bare;
  // The quoted form keeps blanks and brackets together, but a quote within the value can end it
  // early, so it is tested in the same way before it is used.
  if (std::string quoted = wrapped(key, value); readsBackAs(quoted, key, value)) return quoted;
  // The field has no escape for a quote: when neither form keeps the value whole, the
  // longest stretch without one is searched, which still finds every message with the value.
  std::string_view longest;
  // Walks the stretches between quotes. For 5" pipe the first runs from 0 to 1 and the second from
  // 2 to 7, so " pipe" with its leading blank is kept. When no further quote is found, min() turns
  // npos into the value's length, and the next start lies past the end and stops the loop.
  for (std::size_t start = 0; start <= value.size();) {
    const std::size_t end = std::min(value.find('"', start), value.size());
    // The strict comparison keeps the earlier of two equally long stretches. A value made up of
    // quotes alone leaves `longest` empty.
    if (end - start > longest.size()) longest = value.substr(start, end - start);
    // Steps over the quote itself, so it belongs to neither stretch.
    start = end + 1;
  }
  // Quoted without another check: the stretch holds no quote, and its blanks and brackets are
  // enclosed.
  return wrapped(key, longest);
}

}  // namespace vb::filtertext
