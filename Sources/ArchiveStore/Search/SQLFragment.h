#pragma once
// SQL text assembled only from fragments fixed at compile time (SQLText literals) and
// decimal 64-bit integers: the search's statements are built with it, so no value a user
// typed can ever become SQL text; values travel in the parameter list beside it.
#include <cstdint>
#include <string>
#include <utility>

#include "ArchiveStore/Catalog/SQLCondition.h"

namespace vb {

class SQLFragment {
 public:
  SQLFragment() = default;
  explicit SQLFragment(SQLText text) : text_(text.view()) {}

  SQLFragment& operator+=(SQLText text) {
    text_ += text.view();
    return *this;
  }
  SQLFragment& operator+=(const SQLFragment& other) {
    text_ += other.text_;
    return *this;
  }
  SQLFragment& appendInteger(std::int64_t value) {
    text_ += std::to_string(value);
    return *this;
  }

  bool empty() const { return text_.empty(); }
  const std::string& text() const { return text_; }
  // The fragment as a catalog condition, in brackets, with the values of its "?" in order.
  SQLCondition condition(SQLParameters bindings) const {
    return SQLCondition("(" + text_ + ")", std::move(bindings), nullptr);
  }

 private:
  std::string text_;
};

}  // namespace vb
