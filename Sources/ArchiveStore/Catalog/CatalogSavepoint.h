#pragma once
// Runs a change of several catalog rows as one unit: all of it or none of it. A savepoint
// works both alone (it then opens and commits a transaction of its own) and inside a
// transaction or batch the caller already holds (it then only nests, and the caller's
// commit or rollback decides). The catalog's own operations open none: a failure leaves
// what already ran, for the caller's transaction to undo.
#include <type_traits>
#include <utility>

#include "Foundation/SQLiteDatabase.h"

namespace vb::catalogdetail {

template <typename Body>
auto atomically(SQLiteDatabase& db, Body&& body) -> std::invoke_result_t<Body&> {
  using Result = std::invoke_result_t<Body&>;
  db.execute("SAVEPOINT catalog_operation");
  auto undo = [&db]() noexcept {
    try {
      db.execute("ROLLBACK TO catalog_operation");
      db.execute("RELEASE catalog_operation");
    } catch (...) {
      // The connection reports the original failure; a failed undo leaves the savepoint to
      // the caller's transaction, which then cannot commit it.
    }
  };
  auto release = [&db, &undo]() {
    try {
      db.execute("RELEASE catalog_operation");
    } catch (...) {
      undo();
      throw;
    }
  };
  if constexpr (std::is_void_v<Result>) {
    try {
      body();
    } catch (...) {
      undo();
      throw;
    }
    release();
  } else {
    Result result = [&]() -> Result {
      try {
        return body();
      } catch (...) {
        undo();
        throw;
      }
    }();
    release();
    return result;
  }
}

}  // namespace vb::catalogdetail
