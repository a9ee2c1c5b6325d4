#pragma once
// A condition for the WHERE clause of a catalog query, as the search filter compiler
// produces it: SQL text made only from fragments written in the program's own source,
// plus the values those fragments bind. A user's text can only ever travel as a bound
// value: SQLText accepts nothing but a compile-time constant, so no run-time string can
// become SQL through this type.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Foundation/SQLiteDatabase.h"

namespace vb {

// "?,?,…": count bound-parameter markers for an IN list.
inline std::string sqlPlaceholders(std::size_t count) {
  std::string text;
  text.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) text += i ? ",?" : "?";
  return text;
}

// A fragment of SQL fixed at compile time (a string literal in the program's source).
class SQLText {
 public:
  consteval SQLText(const char* text) : text_(text) {}  // NOLINT: implicit from literals on purpose
  constexpr std::string_view view() const { return text_; }

 private:
  const char* text_;
};

class SQLFragment;

class SQLCondition {
 public:
  // A condition from one fixed fragment and the values for its "?" placeholders, in order.
  // Throws std::invalid_argument when the number of "?" differs from the number of values.
  SQLCondition(SQLText clause, SQLParameters bindings = {});

  // True for every row ("1").
  static SQLCondition always();
  // All of the conditions (each parenthesised, joined with AND); no condition is always.
  static SQLCondition all(const std::vector<SQLCondition>& conditions);
  // Any of the conditions (joined with OR); no condition matches nothing ("0").
  static SQLCondition any(const std::vector<SQLCondition>& conditions);
  static SQLCondition negated(const SQLCondition& condition);
  // expression IN (?, ?, …) with one placeholder per value; no value matches nothing.
  static SQLCondition in(SQLText expression, SQLParameters values);

  // The clause, always in parentheses so that it keeps its meaning after an AND.
  const std::string& clause() const { return clause_; }
  const SQLParameters& bindings() const { return bindings_; }

 private:
  // Its text, like an SQLText, is made only of fixed fragments (and decimal integers).
  friend class SQLFragment;

  SQLCondition(std::string clause, SQLParameters bindings, std::nullptr_t) noexcept
      : clause_(std::move(clause)), bindings_(std::move(bindings)) {}

  std::string clause_;
  SQLParameters bindings_;
};

}  // namespace vb
