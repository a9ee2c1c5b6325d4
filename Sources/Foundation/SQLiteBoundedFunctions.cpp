#include "Foundation/SQLiteBoundedFunctions.h"

#include <sqlite3.h>

#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace vb::sqlitebounds {

namespace {

struct Bounded {
  const char* name;
  int arguments;
  // The two arguments whose lengths multiply into the work.
  int first;
  int second;
};

constexpr std::array<Bounded, 8> bounded{{{"instr", 2, 0, 1},
                                          {"replace", 3, 0, 1},
                                          {"trim", 2, 0, 1},
                                          {"ltrim", 2, 0, 1},
                                          {"rtrim", 2, 0, 1},
                                          {"like", 2, 0, 1},
                                          {"like", 3, 0, 1},
                                          {"glob", 2, 0, 1}}};

// A private in-memory connection, on which the names still stand for SQLite's own
// functions, with one prepared call per function. Used only from inside a call on the
// connection it serves, so from one thread at a time.
class Originals {
 public:
  explicit Originals(int lengthLimit) {
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db_);
      throw std::runtime_error("the functions of a confined connection cannot be prepared");
    }
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, lengthLimit);
  }
  ~Originals() {
    for (auto& [call, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
  }
  Originals(const Originals&) = delete;
  Originals& operator=(const Originals&) = delete;

  void call(sqlite3_context* context, const Bounded& function, sqlite3_value** argv) {
    sqlite3_stmt* statement = prepared(function);
    if (!statement) {
      sqlite3_result_error(context, sqlite3_errmsg(db_), -1);
      return;
    }
    for (int i = 0; i < function.arguments; ++i) sqlite3_bind_value(statement, i + 1, argv[i]);
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
      sqlite3_result_value(context, sqlite3_column_value(statement, 0));
    } else if (sqlite3_errcode(db_) == SQLITE_TOOBIG) {
      sqlite3_result_error_toobig(context);
    } else {
      sqlite3_result_error(context, sqlite3_errmsg(db_), -1);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }

 private:
  sqlite3_stmt* prepared(const Bounded& function) {
    std::string sql = std::string("SELECT ") + function.name + "(";
    for (int i = 0; i < function.arguments; ++i) sql += i ? ", ?" : "?";
    sql += ")";
    sqlite3_stmt*& statement = statements_[sql];
    if (!statement && sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
      statement = nullptr;
    return statement;
  }

  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> statements_;
};

struct Registration {
  std::shared_ptr<Originals> originals;
  const Bounded* function;
};

// The bytes SQLite goes through for the value: its text or blob; a number's text is short.
std::int64_t lengthOf(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_TEXT:
    case SQLITE_BLOB:
      return sqlite3_value_bytes(value);
    default:
      return 32;
  }
}

void callBounded(sqlite3_context* context, int, sqlite3_value** argv) {
  const auto* registration = static_cast<const Registration*>(sqlite3_user_data(context));
  const Bounded& function = *registration->function;
  const std::int64_t first = lengthOf(argv[function.first]), second = lengthOf(argv[function.second]);
  if (first * second > maximumWork) {
    const std::string reason = std::string(function.name) + "() over values of " + std::to_string(first) +
                               " and " + std::to_string(second) +
                               " bytes could run far past the time limit, and is not run on this connection";
    sqlite3_result_error(context, reason.c_str(), -1);
    return;
  }
  registration->originals->call(context, function, argv);
}

}  // namespace

void install(sqlite3* connection) {
  const auto originals = std::make_shared<Originals>(sqlite3_limit(connection, SQLITE_LIMIT_LENGTH, -1));
  for (const Bounded& function : bounded) {
    auto* registration = new Registration{originals, &function};
    sqlite3_create_function_v2(
        connection, function.name, function.arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
        registration, callBounded, nullptr, nullptr, [](void* p) { delete static_cast<Registration*>(p); });
  }
}

}  // namespace vb::sqlitebounds
