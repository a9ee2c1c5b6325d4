#include "Foundation/SQLiteBoundedFunctions.h"

#include <sqlite3.h>

#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "Foundation/SQLiteFullText.h"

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

constexpr const char* boundsClientData = "vb.sqlitebounds";

// What the wrapped tokenizers of one connection share.
struct QueryTermBound {
  sqlite3* connection = nullptr;
  // The virtual machine's steps on the connection when the current expression began: an
  // expression is read within one step, so a step taken since means a new expression.
  std::int64_t steps = -1;
  int terms = 0;
  std::optional<std::string> refusal;

  std::int64_t stepsTaken() const {
    std::int64_t total = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(connection, nullptr); s; s = sqlite3_next_stmt(connection, s))
      total += sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 0);
    return total;
  }
};

// One tokenizer FTS5 knows, wrapped.
struct WrappedTokenizer {
  std::shared_ptr<QueryTermBound> bound;
  void* context;
  fts5_tokenizer methods;
};

struct WrappedInstance {
  WrappedTokenizer* tokenizer;
  Fts5Tokenizer* inner;
};

struct CountingCall {
  QueryTermBound* bound;
  void* context;
  int (*token)(void*, int, const char*, int, int, int);
};

int countedToken(void* call, int flags, const char* token, int size, int start, int end) {
  auto* c = static_cast<CountingCall*>(call);
  // Colocated forms (a synonym at the same place) are no term of their own.
  if (!(flags & FTS5_TOKEN_COLOCATED) && ++c->bound->terms > maximumQueryTerms) {
    c->bound->refusal = "a full-text expression of more than " + std::to_string(maximumQueryTerms) +
                        " terms could run far past the time limit, and is not run on this connection";
    return SQLITE_ERROR;
  }
  return c->token(c->context, flags, token, size, start, end);
}

const fts5_tokenizer wrappedMethods{
    [](void* context, const char** arguments, int count, Fts5Tokenizer** out) {
      auto* tokenizer = static_cast<WrappedTokenizer*>(context);
      Fts5Tokenizer* inner = nullptr;
      const int code = tokenizer->methods.xCreate(tokenizer->context, arguments, count, &inner);
      if (code != SQLITE_OK) return code;
      *out = reinterpret_cast<Fts5Tokenizer*>(new WrappedInstance{tokenizer, inner});
      return SQLITE_OK;
    },
    [](Fts5Tokenizer* instance) {
      auto* wrapped = reinterpret_cast<WrappedInstance*>(instance);
      wrapped->tokenizer->methods.xDelete(wrapped->inner);
      delete wrapped;
    },
    [](Fts5Tokenizer* instance, void* context, int flags, const char* text, int size,
       int (*token)(void*, int, const char*, int, int, int)) {
      auto* wrapped = reinterpret_cast<WrappedInstance*>(instance);
      const fts5_tokenizer& methods = wrapped->tokenizer->methods;
      if (!(flags & FTS5_TOKENIZE_QUERY)) return methods.xTokenize(wrapped->inner, context, flags, text, size, token);
      QueryTermBound& bound = *wrapped->tokenizer->bound;
      if (const std::int64_t steps = bound.stepsTaken(); steps != bound.steps) {
        bound.steps = steps;
        bound.terms = 0;
      }
      CountingCall call{&bound, context, token};
      return methods.xTokenize(wrapped->inner, &call, flags, text, size, countedToken);
    },
};

void wrapTokenizer(fts5_api* api, const std::shared_ptr<QueryTermBound>& bound, const char* name) {
  auto wrapped = std::make_unique<WrappedTokenizer>(WrappedTokenizer{bound, nullptr, {}});
  if (api->xFindTokenizer(api, name, &wrapped->context, &wrapped->methods) != SQLITE_OK) return;
  if (api->xCreateTokenizer(api, name, wrapped.get(), const_cast<fts5_tokenizer*>(&wrappedMethods),
                            [](void* p) { delete static_cast<WrappedTokenizer*>(p); }) == SQLITE_OK)
    wrapped.release();
}

void boundFullTextExpressions(sqlite3* connection) {
  fts5_api* api = sqlitefulltext::interfaceOf(connection);
  if (!api) return;
  auto bound = std::make_shared<QueryTermBound>();
  bound->connection = connection;
  for (const char* name : {"unicode61", "ascii", "porter", "trigram"}) wrapTokenizer(api, bound, name);
  sqlite3_set_clientdata(connection, boundsClientData, new std::shared_ptr<QueryTermBound>(bound),
                         [](void* p) { delete static_cast<std::shared_ptr<QueryTermBound>*>(p); });
}

}  // namespace

std::optional<std::string> takeRefusal(sqlite3* connection) {
  auto* bound = static_cast<std::shared_ptr<QueryTermBound>*>(sqlite3_get_clientdata(connection, boundsClientData));
  if (!bound) return std::nullopt;
  return std::exchange((*bound)->refusal, std::nullopt);
}

void boundTokenizer(sqlite3* connection, const char* name) {
  auto* bound = static_cast<std::shared_ptr<QueryTermBound>*>(sqlite3_get_clientdata(connection, boundsClientData));
  if (!bound) return;
  if (fts5_api* api = sqlitefulltext::interfaceOf(connection)) wrapTokenizer(api, *bound, name);
}

void install(sqlite3* connection) {
  boundFullTextExpressions(connection);
  const auto originals = std::make_shared<Originals>(sqlite3_limit(connection, SQLITE_LIMIT_LENGTH, -1));
  for (const Bounded& function : bounded) {
    auto* registration = new Registration{originals, &function};
    sqlite3_create_function_v2(
        connection, function.name, function.arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
        registration, callBounded, nullptr, nullptr, [](void* p) { delete static_cast<Registration*>(p); });
  }
}

}  // namespace vb::sqlitebounds
