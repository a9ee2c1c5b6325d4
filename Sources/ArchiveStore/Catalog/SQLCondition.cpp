/*
 * Builds WHERE conditions as a pair of SQL text and bound values that stay in step: the nth "?"
 * belongs to the nth value. The public constructor checks this by counting placeholders; all(),
 * any(), negated() and in() keep it by construction and use the private constructor, which checks
 * nothing. Each clause carries its own parentheses, so conditions nest freely.
 */
#include "ArchiveStore/Catalog/SQLCondition.h"

#include <stdexcept>

namespace vb {

namespace {

// "?" placeholders outside quoted SQL strings and identifiers.
std::size_t placeholderCount(std::string_view sql) {
  // Example: a = '?' AND b = ? counts 1, because the first mark stands inside a quoted string.
  std::size_t count = 0;
  char quote = 0;
  for (char c : sql) {
    if (quote) {
      if (c == quote) quote = 0;  // a doubled quote closes and reopens: same count
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '?') {
      ++count;
    }
  }
  return count;
}


}  // namespace

SQLCondition::SQLCondition(SQLText clause, SQLParameters bindings)
    : clause_("(" + std::string(clause.view()) + ")"), bindings_(std::move(bindings)) {
  // The clause is tested as passed in, since clause_ already holds the added parentheses and is
  // never empty.
  if (clause.view().empty()) throw std::invalid_argument("an SQL condition needs a clause");
  std::size_t placeholders = placeholderCount(clause.view());
  if (placeholders != bindings_.size())
    throw std::invalid_argument("SQL condition has " + std::to_string(placeholders) + " placeholders but " +
                                std::to_string(bindings_.size()) + " values");
}

SQLCondition SQLCondition::always() { return SQLCondition(std::string("(1)"), {}, nullptr); }

SQLCondition SQLCondition::all(const std::vector<SQLCondition>& conditions) {
  if (conditions.empty()) return always();
  std::string clause = "(";
  SQLParameters bindings;
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    if (i) clause += " AND ";
    clause += conditions[i].clause_;
    // Values are appended in the order of the clauses; any other order would bind them to the
    // wrong placeholders.
    bindings.insert(bindings.end(), conditions[i].bindings_.begin(), conditions[i].bindings_.end());
  }
  clause += ")";
  return SQLCondition(std::move(clause), std::move(bindings), nullptr);
}

SQLCondition SQLCondition::any(const std::vector<SQLCondition>& conditions) {
  if (conditions.empty()) return SQLCondition(std::string("(0)"), {}, nullptr);
  std::string clause = "(";
  SQLParameters bindings;
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    if (i) clause += " OR ";
    clause += conditions[i].clause_;
    bindings.insert(bindings.end(), conditions[i].bindings_.begin(), conditions[i].bindings_.end());
  }
  clause += ")";
  return SQLCondition(std::move(clause), std::move(bindings), nullptr);
}

SQLCondition SQLCondition::negated(const SQLCondition& condition) {
  // In SQL, NOT NULL is NULL, so a row for which the condition yields NULL is matched neither by
  // it nor by its negation.
  return SQLCondition("(NOT " + condition.clause_ + ")", condition.bindings_, nullptr);
}

SQLCondition SQLCondition::in(SQLText expression, SQLParameters values) {
  if (expression.view().empty()) throw std::invalid_argument("an IN condition needs an expression");
  // A placeholder here would take the first of the list's values and leave the list one short.
  if (placeholderCount(expression.view()) != 0)
    throw std::invalid_argument("the expression of an IN condition takes no placeholders");
  if (values.empty()) return SQLCondition(std::string("(0)"), {}, nullptr);
  std::string clause = "(" + std::string(expression.view()) + " IN (" + sqlPlaceholders(values.size()) + "))";
  return SQLCondition(std::move(clause), std::move(values), nullptr);
}

}  // namespace vb
