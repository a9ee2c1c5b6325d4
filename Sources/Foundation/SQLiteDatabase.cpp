#include "Foundation/SQLiteDatabase.h"

#include <sqlite3.h>
#include <sys/vfs.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "Foundation/SQLiteBoundedFunctions.h"
#include "Foundation/SQLiteFullText.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

constexpr int openFlagsReadOnly = SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX;
constexpr int openFlagsReadWrite = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
constexpr int openFlagsImmutable = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX;
// How long a statement waits for a lock that another connection holds.
constexpr std::int64_t busyTimeoutMilliseconds = 10000;

// A real written the way the rest of the program expects stored numbers to read:
// shortest round-trip digits, always with a fraction or an exponent; exponent form for
// magnitudes of 2^53 and above or below 10^-4 ("3.0", "0.25", "1e+16", "1e-05").
std::string realText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
  double magnitude = std::fabs(value);
  if (magnitude < 9007199254740992.0 && magnitude >= 1e-4) {
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text = ec == std::errc{} ? std::string(buffer, end) : formatDouble(value);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
  }
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  if (ec != std::errc{}) return formatDouble(value);
  std::string text(buffer, end);  // d.ddde+XX, exponent at least two digits
  return text;
}

struct StatementGuard {
  sqlite3_stmt* statement = nullptr;
  ~StatementGuard() {
    if (statement) sqlite3_finalize(statement);
  }
  void finalize() {
    if (statement) sqlite3_finalize(statement);
    statement = nullptr;
  }
};

SQLValue readCell(sqlite3_stmt* statement, int index) {
  switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
      return SQLValue::integer(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
      return SQLValue::real(sqlite3_column_double(statement, index));
    case SQLITE_TEXT: {
      const unsigned char* text = sqlite3_column_text(statement, index);
      if (!text) return SQLValue::null();
      int length = sqlite3_column_bytes(statement, index);
      // The whole stored text, NUL characters included, so nothing read back is cut short.
      std::string_view bytes(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
      if (unicode::isValidUTF8(bytes)) return SQLValue::text(std::string(bytes));
      return SQLValue::text(unicode::repairUTF8(bytes));
    }
    case SQLITE_BLOB: {
      const void* data = sqlite3_column_blob(statement, index);
      int length = sqlite3_column_bytes(statement, index);
      if (!data || length <= 0) return SQLValue::blob(Bytes());
      return SQLValue::blob(Bytes(static_cast<const char*>(data), static_cast<std::size_t>(length)));
    }
    default:
      return SQLValue::null();
  }
}

std::vector<std::string> columnNames(sqlite3_stmt* statement) {
  int count = sqlite3_column_count(statement);
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const char* name = sqlite3_column_name(statement, i);
    names.push_back(name ? std::string(name) : "col" + std::to_string(i));
  }
  return names;
}

std::vector<SQLValue> readCells(sqlite3_stmt* statement, std::size_t count) {
  std::vector<SQLValue> values;
  values.reserve(count);
  for (std::size_t i = 0; i < count; ++i) values.push_back(readCell(statement, static_cast<int>(i)));
  return values;
}

// The authorizer of a connection confined to reading (confineToReading).
int readingAuthorizer(void*, int action, const char* first, const char* second, const char*, const char*) {
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    case SQLITE_FUNCTION: {
      // load_extension runs foreign code; fts3_tokenizer hands out (and takes) a library
      // address, which would give away where the program is loaded.
      static const char* const refused[] = {"load_extension", "fts3_tokenizer"};
      if (!second) return SQLITE_DENY;
      for (const char* name : refused)
        if (sqlite3_stricmp(second, name) == 0) return SQLITE_DENY;
      return SQLITE_OK;
    }
    case SQLITE_UPDATE:
      // The full-text module prepares an update of the schema table while it connects;
      // denying it would make every full-text table unusable. Ignoring it drops each
      // assignment, so nothing can change there either.
      if (first && (sqlite3_stricmp(first, "sqlite_master") == 0 || sqlite3_stricmp(first, "sqlite_schema") == 0))
        return SQLITE_IGNORE;
      return SQLITE_DENY;
    case SQLITE_PRAGMA: {
      // Pragmas that only report; the full-text module asks for data_version itself.
      static const char* const reporting[] = {"data_version", "table_info",  "table_xinfo",     "index_list",
                                              "index_info",   "index_xinfo", "foreign_key_list"};
      if (!first) return SQLITE_DENY;
      for (const char* name : reporting)
        if (sqlite3_stricmp(first, name) == 0) return SQLITE_OK;
      return SQLITE_DENY;
    }
    default:
      return SQLITE_DENY;
  }
}

const SQLValue& nullValue() {
  static const SQLValue value;
  return value;
}

}  // namespace

// SQLValue

std::optional<std::int64_t> SQLValue::intValue() const {
  switch (kind_) {
    case Kind::integer:
      return integer_;
    case Kind::real:
      return truncatedInteger<std::int64_t>(real_);
    default:
      return std::nullopt;
  }
}

std::optional<double> SQLValue::doubleValue() const {
  if (kind_ == Kind::integer) return static_cast<double>(integer_);
  if (kind_ == Kind::real) return real_;
  return std::nullopt;
}

std::optional<std::string> SQLValue::stringValue() const {
  switch (kind_) {
    case Kind::integer:
      return std::to_string(integer_);
    case Kind::real:
      return realText(real_);
    case Kind::text:
      return bytes_;
    default:
      return std::nullopt;
  }
}

std::optional<Bytes> SQLValue::dataValue() const {
  if (kind_ == Kind::blob) return bytes_;
  return std::nullopt;
}

bool SQLValue::boolValue() const {
  if (kind_ == Kind::integer) return integer_ != 0;
  if (kind_ == Kind::real) {
    auto v = intValue();
    return v && *v != 0;
  }
  return false;
}

std::string SQLValue::displayText() const {
  switch (kind_) {
    case Kind::integer:
      return std::to_string(integer_);
    case Kind::real:
      if (std::isfinite(real_) && std::trunc(real_) == real_ && std::fabs(real_) < 1e15)
        return std::to_string(static_cast<std::int64_t>(real_));
      return realText(real_);
    case Kind::text:
      return bytes_;
    case Kind::blob:
      return "<" + std::to_string(bytes_.size()) + " bytes>";
    case Kind::null:
      return std::string();
  }
  return std::string();
}

// Row

Row::Columns::Columns(std::vector<std::string> names) : names_(std::move(names)) {
  for (std::size_t i = 0; i < names_.size(); ++i) indexByName_.insert_or_assign(names_[i], i);
}

std::optional<std::size_t> Row::Columns::index(std::string_view name) const {
  auto it = indexByName_.find(name);
  if (it == indexByName_.end()) return std::nullopt;
  return it->second;
}

Row::Row(std::vector<std::string> columns, std::vector<SQLValue> values)
    : columns_(std::make_shared<const Columns>(std::move(columns))), values_(std::move(values)) {}

Row::Row(std::shared_ptr<const Columns> columns, std::vector<SQLValue> values)
    : columns_(std::move(columns)), values_(std::move(values)) {}

const std::vector<std::string>& Row::columns() const {
  static const std::vector<std::string> none;
  return columns_ ? columns_->names() : none;
}

const SQLValue* Row::find(std::string_view name) const {
  if (!columns_) return nullptr;
  auto index = columns_->index(name);
  if (!index || *index >= values_.size()) return nullptr;
  return &values_[*index];
}

const SQLValue& Row::operator[](std::string_view name) const {
  const SQLValue* v = find(name);
  return v ? *v : nullValue();
}

const SQLValue& Row::operator[](std::ptrdiff_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) return nullValue();
  return values_[static_cast<std::size_t>(index)];
}

bool Row::hasColumn(std::string_view name) const { return find(name) != nullptr; }

std::optional<std::int64_t> Row::integer(std::string_view name) const {
  const SQLValue* v = find(name);
  return v ? v->intValue() : std::nullopt;
}

std::optional<std::string> Row::string(std::string_view name) const {
  const SQLValue* v = find(name);
  return v ? v->stringValue() : std::nullopt;
}

std::optional<Bytes> Row::data(std::string_view name) const {
  const SQLValue* v = find(name);
  return v ? v->dataValue() : std::nullopt;
}

std::optional<double> Row::real(std::string_view name) const {
  const SQLValue* v = find(name);
  return v ? v->doubleValue() : std::nullopt;
}

std::optional<Date> Row::date(std::string_view name) const {
  const SQLValue* v = find(name);
  if (!v) return std::nullopt;
  if (v->kind() == SQLValue::Kind::integer) return Date{static_cast<double>(v->integerPayload())};
  if (v->kind() == SQLValue::Kind::real) return Date{v->realPayload()};
  return std::nullopt;
}

bool Row::boolean(std::string_view name) const {
  const SQLValue* v = find(name);
  return v && v->boolValue();
}

// SQLiteError

SQLiteError SQLiteError::open(std::string path, int code) {
  SQLiteError e(LocalizedMessage("Cannot open database at %1$@ (code %2$@)", path, code), Kind::open);
  e.path = std::move(path);
  e.code = code;
  return e;
}

bool SQLiteError::diskFull() const {
  // A full file system often reaches SQLite as a failed write or a shared-memory file that
  // cannot grow: an I/O error whose errno tells the cause.
  const bool noSpaceBelow = (code & 0xFF) == SQLITE_IOERR && (systemErrno == ENOSPC || systemErrno == EDQUOT);
  return (code & 0xFF) == SQLITE_FULL || noSpaceBelow ||
         sqliteMessage.find(sqlite3_errstr(SQLITE_FULL)) != std::string::npos;
}

bool SQLiteError::damagedFile() const {
  const int primary = code & 0xFF;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return true;
  // An open error carries only SQLite's text of what the first statement found.
  for (int damage : {SQLITE_CORRUPT, SQLITE_NOTADB})
    if (sqliteMessage.find(sqlite3_errstr(damage)) != std::string::npos) return true;
  return false;
}

SQLiteError SQLiteError::setting(std::string path, std::string setting, std::string reason) {
  SQLiteError e(LocalizedMessage("The database at %1$@ was not opened: it did not take the setting %2$@ (%3$@). "
                                 "Without it, a crash could lose committed changes or leave deleted data "
                                 "readable in the file. Nothing was changed.",
                                 path, setting, reason),
                Kind::open);
  e.path = std::move(path);
  e.code = SQLITE_ERROR;
  e.sqliteMessage = std::move(reason);
  return e;
}

SQLiteError SQLiteError::prepare(std::string sql, std::string sqliteMessage) {
  SQLiteError e(LocalizedMessage("SQL prepare failed: %1$@ \u2014 %2$@", sqliteMessage, sql), Kind::prepare);
  e.sql = std::move(sql);
  e.sqliteMessage = std::move(sqliteMessage);
  return e;
}

SQLiteError SQLiteError::step(std::string sql, std::string sqliteMessage) {
  SQLiteError e(LocalizedMessage("SQL step failed: %1$@ \u2014 %2$@", sqliteMessage, sql), Kind::step);
  e.sql = std::move(sql);
  e.sqliteMessage = std::move(sqliteMessage);
  return e;
}

SQLiteError SQLiteError::bind(std::string sql, std::string reason) {
  SQLiteError e(LocalizedMessage("SQL bind failed: %1$@ \u2014 %2$@", reason, sql), Kind::bind);
  e.sql = std::move(sql);
  e.sqliteMessage = std::move(reason);
  return e;
}

// Opening

SQLiteDatabase::SQLiteDatabase(const std::string& path, bool readOnly, bool immutable, std::string label)
    : path_(path), label_(std::move(label)) {
  sqlite3* db = nullptr;
  int code;
  bool writable = false;
  if (immutable) {
    code = sqlite3_open_v2(immutableURI(path).c_str(), &db, openFlagsImmutable, nullptr);
  } else if (readOnly) {
    code = sqlite3_open_v2(path.c_str(), &db, openFlagsReadOnly, nullptr);
  } else {
    code = sqlite3_open_v2(path.c_str(), &db, openFlagsReadWrite, nullptr);
    writable = true;
  }
  if (code != SQLITE_OK || !db) {
    if (db) sqlite3_close_v2(db);
    throw SQLiteError::open(path, code);
  }
  handle_ = db;
  sqlite3_busy_timeout(handle_, static_cast<int>(busyTimeoutMilliseconds));
  sqlite3_progress_handler(handle_, 1000, progressHandler, this);
  // A connection that only reads never checkpoints or deletes the write-ahead log when it
  // closes: the file it names may by then be another catalog's (a rebuild moves the old
  // catalog aside while readers still hold it).
  if (readOnly) sqlite3_db_config(handle_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_extended_result_codes(handle_, 0);
  if (!writable) return;
  static const char* const pragmas[] = {
      "PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON", "PRAGMA cache_size=-24000",
      "PRAGMA journal_size_limit=33554432",
  };
  for (const char* pragma : pragmas) {
    try {
      execute(pragma);
    } catch (const SQLiteError&) {
      // A connection that cannot switch a setting still works; SQLite keeps its default.
    }
  }
  // Durability and the shredding of freed pages (erased keys, erased messages' rows) rely
  // on these: they are set and read back, and a connection without them is not opened.
  struct Required {
    const char* name;
    const char* value;
    std::int64_t reported;
  };
  const auto closeAfterFailedOpen = [this] {
    {
      std::lock_guard lock(queue_);
      clearStatementCacheLocked();
    }
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
  };
  for (const Required& required : {Required{"synchronous", "FULL", 2}, Required{"secure_delete", "ON", 1}}) {
    const std::string setting = std::string(required.name) + "=" + required.value;
    std::string failure;
    try {
      execute("PRAGMA " + setting);
      const std::optional<std::int64_t> reported = scalar(std::string("PRAGMA ") + required.name).intValue();
      if (reported != required.reported)
        failure = "SQLite reports " + std::string(required.name) + " = " +
                  (reported ? std::to_string(*reported) : std::string("nothing"));
    } catch (const SQLiteError& e) {
      // A file that cannot be read or written at all (a full disk, damage) is that fault,
      // not a refused setting: its own error says what happened.
      const int primary = e.code & 0xFF;
      if (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN || e.damagedFile()) {
        closeAfterFailedOpen();
        throw;
      }
      failure = e.sqliteMessage.empty() ? std::string(e.what()) : e.sqliteMessage;
    }
    if (failure.empty()) continue;
    closeAfterFailedOpen();
    throw SQLiteError::setting(path, setting, failure);
  }
}

SQLiteDatabase::~SQLiteDatabase() {
  {
    std::lock_guard lock(queue_);
    clearStatementCacheLocked();
  }
  if (handle_) sqlite3_close_v2(handle_);
}

std::string SQLiteDatabase::immutableURI(std::string_view path) {
  std::string escaped;
  escaped.reserve(path.size() + 8);
  for (char c : path) {
    // Only these three would change the meaning of the URI; every UTF-8 byte of any other
    // character is copied as is.
    if (c == '#')
      escaped += "%23";
    else if (c == '?')
      escaped += "%3f";
    else if (c == '%')
      escaped += "%25";
    else
      escaped.push_back(c);
  }
  return "file:" + escaped + "?immutable=1";
}

std::unique_ptr<SQLiteDatabase> SQLiteDatabase::reading(const std::string& path, std::string label,
                                                        bool mediumIsReadOnly) {
  static const std::string probe = "SELECT count(*) FROM sqlite_master";
  if (!mediumIsReadOnly) {
    try {
      auto db = std::make_unique<SQLiteDatabase>(path, true, false, label);
      db->scalar(probe);
      return db;
    } catch (const SQLiteError&) {
      // Fall back to the immutable open below.
    }
  }
  auto db = std::make_unique<SQLiteDatabase>(path, false, true, label);
  try {
    db->scalar(probe);
  } catch (const SQLiteError& e) {
    // A damaged file or one that is no database keeps its code, so that its owner can name
    // the damage and offer the repair.
    throw SQLiteError::open(path, e.damagedFile() ? (e.code & 0xFF) : SQLITE_CANTOPEN);
  }
  return db;
}

// Statements

std::string SQLiteDatabase::errorMessageLocked() const {
  if (confined_ && handle_ && sqlite3_errcode(handle_) == SQLITE_INTERRUPT)
    return "the statement ran longer than " + std::to_string(timeLimit_.count()) + " ms and was stopped";
  if (confined_ && handle_)
    if (std::optional<std::string> refusal = sqlitebounds::takeRefusal(handle_)) return *refusal;
  const char* message = handle_ ? sqlite3_errmsg(handle_) : nullptr;
  return message && *message ? std::string(message) : std::string("unknown error");
}

sqlite3_stmt* SQLiteDatabase::prepareLocked(const std::string& sql, bool persistent) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v3(handle_, sql.c_str(), -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &statement,
                                nullptr);
  if (code != SQLITE_OK) {
    if (statement) sqlite3_finalize(statement);
    throw withCauseLocked(SQLiteError::prepare(sql, errorMessageLocked()));
  }
  if (!statement) {
    // Text without any statement (only blanks or comments): nothing to run, but a caller that
    // passes parameters or expects rows would be misled by silence.
    throw SQLiteError::prepare(sql, "the text holds no SQL statement");
  }
  if (confined_) {
    if (!sqlite3_stmt_readonly(statement)) {
      sqlite3_finalize(statement);
      throw SQLiteError::prepare(sql, "this connection only reads, and the statement could write");
    }
    deadline_ = std::chrono::steady_clock::now() + timeLimit_;
  }
  return statement;
}

sqlite3_stmt* SQLiteDatabase::takeStatementLocked(const std::string& sql) {
  // A statement in use stays in the cache, without its handle: taking and giving back the
  // same text then allocates nothing, which an import that runs tens of statements per
  // message would otherwise pay for on its committing thread.
  auto it = statements_.find(sql);
  if (it == statements_.end() || !it->second.statement) return prepareLocked(sql, true);
  if (confined_) deadline_ = std::chrono::steady_clock::now() + timeLimit_;
  return std::exchange(it->second.statement, nullptr);
}

void SQLiteDatabase::returnStatementLocked(const std::string& sql, sqlite3_stmt* statement) noexcept {
  // A reset statement holds no read transaction, so it keeps no checkpoint waiting.
  if (sqlite3_reset(statement) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return;
  }
  sqlite3_clear_bindings(statement);
  if (auto it = statements_.find(sql); it != statements_.end()) {
    // The entry it was taken from (or one whose statement failed and was finalised): a
    // text is in use only once at a time, under queue_.
    it->second = CachedStatement{statement, ++statementUses_};
    return;
  }
  try {
    if (statements_.size() >= statementCacheCapacity) {
      auto oldest = statements_.begin();
      for (auto it = statements_.begin(); it != statements_.end(); ++it)
        if (it->second.lastUse < oldest->second.lastUse) oldest = it;
      sqlite3_finalize(oldest->second.statement);
      statements_.erase(oldest);
    }
    statements_.emplace(sql, CachedStatement{statement, ++statementUses_});
  } catch (...) {
    // Only the cache entry is lost: the statement has done its work and the next use prepares it again.
    sqlite3_finalize(statement);
  }
}

void SQLiteDatabase::clearStatementCacheLocked() noexcept {
  for (auto& [sql, cached] : statements_) sqlite3_finalize(cached.statement);
  statements_.clear();
}

void SQLiteDatabase::bindLocked(sqlite3_stmt* statement, const std::string& sql,
                                const SQLParameters& parameters) {
  int expected = sqlite3_bind_parameter_count(statement);
  if (static_cast<std::size_t>(expected) != parameters.size()) {
    // Too few would leave parameters NULL without anyone asking for it; too many means the
    // caller's list and the statement disagree.
    throw SQLiteError::bind(sql, "the statement takes " + std::to_string(expected) + " parameters, " +
                                     std::to_string(parameters.size()) + " were given");
  }
  // Text and blobs are bound where they lie (SQLITE_STATIC): every caller's parameter list
  // outlives each step of its statement, and the bindings are cleared before a statement
  // is kept for its next use. A transient binding would copy every value once more, a
  // message body included, on the thread that commits an import.
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const SQLBindable& parameter = parameters[i];
    if (parameter.invalidReason())
      throw SQLiteError::bind(sql, "parameter " + std::to_string(i + 1) + ": " + *parameter.invalidReason());
    const SQLValue& value = parameter.sqlValue();
    int index = static_cast<int>(i) + 1;
    int code = SQLITE_OK;
    switch (value.kind()) {
      case SQLValue::Kind::integer:
        code = sqlite3_bind_int64(statement, index, value.integerPayload());
        break;
      case SQLValue::Kind::real:
        code = sqlite3_bind_double(statement, index, value.realPayload());
        break;
      case SQLValue::Kind::text: {
        const std::string& text = parameter.text();
        if (!parameter.isKnownWellFormedText() && !unicode::isValidUTF8(text))
          throw SQLiteError::bind(sql, "parameter " + std::to_string(i + 1) + " is text that is not valid UTF-8");
        // A std::string ends in a NUL, which spares SQLite the terminated copy it would
        // otherwise make for the full-text tokenizer.
        code = sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8_ZT);
        break;
      }
      case SQLValue::Kind::blob: {
        const std::string& bytes = value.bytesPayload();
        if (bytes.empty())
          code = sqlite3_bind_zeroblob(statement, index, 0);
        else
          code = sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_STATIC);
        break;
      }
      case SQLValue::Kind::null:
        code = sqlite3_bind_null(statement, index);
        break;
    }
    if (code != SQLITE_OK) {
      std::string reason = "parameter " + std::to_string(i + 1) + ": " + sqlite3_errstr(code);
      throw SQLiteError::bind(sql, reason);
    }
  }
}

void SQLiteDatabase::executeLocked(const std::string& sql) {
  if (confined_) deadline_ = std::chrono::steady_clock::now() + timeLimit_;
  char* message = nullptr;
  int code = sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    std::string text;
    if (message) {
      text = message;
      sqlite3_free(message);
    } else {
      text = errorMessageLocked();
    }
    throwStepErrorLocked(sql, text.empty() ? "unknown error" : text);
  }
  if (message) sqlite3_free(message);
}

void SQLiteDatabase::execute(const std::string& sql) {
  std::lock_guard lock(queue_);
  executeLocked(sql);
}

std::int64_t SQLiteDatabase::run(const std::string& sql, const SQLParameters& parameters) {
  std::lock_guard lock(queue_);
  StatementGuard guard{takeStatementLocked(sql)};
  bindLocked(guard.statement, sql, parameters);
  int code = sqlite3_step(guard.statement);
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    std::string message = errorMessageLocked();
    guard.finalize();
    throwStepErrorLocked(sql, message);
  }
  const std::int64_t changes = sqlite3_changes64(handle_);
  returnStatementLocked(sql, std::exchange(guard.statement, nullptr));
  return changes;
}

SQLValue SQLiteDatabase::scalar(const std::string& sql, const SQLParameters& parameters) {
  std::vector<Row> rows = query(sql, parameters);
  if (rows.empty()) return SQLValue::null();
  return rows.front()[std::ptrdiff_t{0}];
}

std::vector<Row> SQLiteDatabase::query(const std::string& sql, const SQLParameters& parameters) {
  std::lock_guard lock(queue_);
  return queryLocked(sql, parameters, false);
}

std::vector<Row> SQLiteDatabase::select(const std::string& sql, const SQLParameters& parameters) {
  std::lock_guard lock(queue_);
  return queryLocked(sql, parameters, true);
}

void SQLiteDatabase::requireReading(sqlite3_stmt* statement, const std::string& sql) {
  // sqlite3_stmt_readonly also passes BEGIN and COMMIT, which would end a writer's
  // transaction: only a query counts as reading, and the plan of one.
  std::string_view text = unicode::asciiTrimmed(sql);
  constexpr std::string_view plan = "explain query plan ";
  if (unicode::asciiEqualsIgnoringCase(text.substr(0, plan.size()), plan))
    text = unicode::asciiTrimmed(text.substr(plan.size()));
  const bool isQuery = unicode::asciiEqualsIgnoringCase(text.substr(0, 6), "select") ||
                       unicode::asciiEqualsIgnoringCase(text.substr(0, 4), "with");
  if (!isQuery || !sqlite3_stmt_readonly(statement)) throw SQLiteError::prepare(sql, "only a reading query is allowed here");
}

std::vector<Row> SQLiteDatabase::queryLocked(const std::string& sql, const SQLParameters& parameters,
                                             bool onlyReading) {
  StatementGuard guard{takeStatementLocked(sql)};
  if (onlyReading) requireReading(guard.statement, sql);
  bindLocked(guard.statement, sql, parameters);
  std::shared_ptr<const Row::Columns> columns;
  std::vector<Row> rows;
  for (;;) {
    int code = sqlite3_step(guard.statement);
    if (code == SQLITE_ROW) {
      // Named once the statement runs: a kept statement that SQLite prepared again for a
      // changed schema ("SELECT *" after a new column) has its columns only from then on.
      if (!columns) columns = std::make_shared<const Row::Columns>(columnNames(guard.statement));
      rows.emplace_back(columns, readCells(guard.statement, columns->names().size()));
    } else if (code == SQLITE_DONE) {
      returnStatementLocked(sql, std::exchange(guard.statement, nullptr));
      return rows;
    } else {
      std::string message = errorMessageLocked();
      guard.finalize();
      throwStepErrorLocked(sql, message);
    }
  }
}

void SQLiteDatabase::forEachRow(const std::string& sql, const SQLParameters& parameters,
                                const std::function<bool(const Row&)>& body, bool onlyReading) {
  sqlite3_stmt* statement = nullptr;
  std::shared_ptr<const Row::Columns> columns;
  {
    std::lock_guard lock(queue_);
    StatementGuard guard{prepareLocked(sql)};
    if (onlyReading) requireReading(guard.statement, sql);
    bindLocked(guard.statement, sql, parameters);
    columns = std::make_shared<const Row::Columns>(columnNames(guard.statement));
    statement = guard.statement;
    guard.statement = nullptr;
  }
  // The statement is finalised on the queue on every path out of the loop.
  auto finalize = [&] {
    std::lock_guard lock(queue_);
    sqlite3_finalize(statement);
    statement = nullptr;
  };
  try {
    for (;;) {
      std::vector<SQLValue> cells;
      {
        std::lock_guard lock(queue_);
        int code = sqlite3_step(statement);
        if (code == SQLITE_DONE) break;
        if (code != SQLITE_ROW) {
          std::string message = errorMessageLocked();
          sqlite3_finalize(statement);
          statement = nullptr;
          throwStepErrorLocked(sql, message);
        }
        cells = readCells(statement, columns->names().size());
      }
      Row row(columns, std::move(cells));
      if (!body(row)) break;
    }
  } catch (...) {
    if (statement) finalize();
    throw;
  }
  finalize();
}

void SQLiteDatabase::commitOrRollback() {
  try {
    execute("COMMIT");
  } catch (const SQLiteError&) {
    rollbackQuietly();
    throw;
  }
}

void SQLiteDatabase::rollbackQuietly() noexcept {
  try {
    execute("ROLLBACK");
  } catch (...) {
    // The transaction may already be gone (SQLite rolls back on some errors by itself).
  }
}

std::int64_t SQLiteDatabase::lastInsertRowID() {
  std::lock_guard lock(queue_);
  return sqlite3_last_insert_rowid(handle_);
}

// Confinement

int SQLiteDatabase::progressHandler(void* self) {
  auto* db = static_cast<SQLiteDatabase*>(self);
  if (db->confined_ && std::chrono::steady_clock::now() >= db->deadline_) return 1;
  const CancellationToken* token = db->cancellation_.load(std::memory_order_acquire);
  if (token && db->cancellationThread_ == std::this_thread::get_id() && token->isCancelled()) {
    db->interruptedByCancellation_ = true;
    return 1;
  }
  return 0;
}

void SQLiteDatabase::throwStepErrorLocked(const std::string& sql, const std::string& message) {
  if (std::exchange(interruptedByCancellation_, false)) {
    if (const CancellationToken* token = cancellation_.load(std::memory_order_acquire)) token->throwIfCancelled();
  }
  throw withCauseLocked(SQLiteError::step(sql, message));
}

SQLiteError SQLiteDatabase::withCauseLocked(SQLiteError error) const {
  // Finalising the failed statement leaves both on the connection.
  error.code = sqlite3_extended_errcode(handle_);
  error.systemErrno = sqlite3_system_errno(handle_);
  return error;
}

SQLiteDatabase::CancellationScope::CancellationScope(SQLiteDatabase& db, CancellationToken token)
    : db_(db), token_(std::move(token)) {
  std::lock_guard lock(db_.queue_);
  db_.interruptedByCancellation_ = false;
  db_.cancellationThread_ = std::this_thread::get_id();
  db_.cancellation_.store(&token_, std::memory_order_release);
}

SQLiteDatabase::CancellationScope::~CancellationScope() {
  std::lock_guard lock(db_.queue_);
  db_.cancellation_.store(nullptr, std::memory_order_release);
  db_.interruptedByCancellation_ = false;
}

void SQLiteDatabase::confineToReading(std::chrono::milliseconds timeLimit) {
  std::lock_guard lock(queue_);
  // Statements prepared before confinement were never checked against it.
  clearStatementCacheLocked();
  sqlite3_db_config(handle_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(handle_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_db_config(handle_, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
  sqlite3_db_config(handle_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_limit(handle_, SQLITE_LIMIT_ATTACHED, 0);
  // One call over a large value (randomblob(1000000000), upper() of 30 MB) is one step
  // that no interrupt reaches; no value may outgrow what a person reads in a console.
  sqlite3_limit(handle_, SQLITE_LIMIT_LENGTH, confinedValueLengthLimit);
  // Waiting for a lock another connection holds counts against the limit too: no progress
  // check runs while SQLite waits.
  const auto waits = std::clamp<std::int64_t>(timeLimit.count(), 0, busyTimeoutMilliseconds);
  sqlite3_busy_timeout(handle_, static_cast<int>(waits));
  // Nor can it interrupt a function whose work grows with the product of two lengths.
  try {
    sqlitebounds::install(handle_);
  } catch (const std::runtime_error& e) {
    throw SQLiteError::prepare("SELECT fts5(?1)", e.what());
  }
  sqlite3_set_authorizer(handle_, readingAuthorizer, nullptr);
  timeLimit_ = timeLimit;
  deadline_ = std::chrono::steady_clock::now() + timeLimit;
  confined_ = true;
}

void SQLiteDatabase::interrupt() noexcept { sqlite3_interrupt(handle_); }

// Maintenance

bool SQLiteDatabase::tableIsWhole(const std::string& table) {
  try {
    const std::vector<Row> rows = query("PRAGMA quick_check(\"" + table + "\")");
    return rows.size() == 1 && unicode::asciiEqualsIgnoringCase(rows.front()[std::ptrdiff_t{0}].stringValue().value_or(""), "ok");
  } catch (const SQLiteError&) {
    return false;
  }
}

void SQLiteDatabase::forgetDamagedTable(const std::string& table) {
  std::lock_guard lock(queue_);
  // The schema can be written only with defensive mode off, for this one change.
  sqlite3_db_config(handle_, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
  struct Defensive {
    sqlite3* handle;
    ~Defensive() { sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr); }
  } defensiveAgain{handle_};
  clearStatementCacheLocked();
  executeLocked("BEGIN IMMEDIATE");
  try {
    executeLocked("PRAGMA writable_schema=ON");
    StatementGuard guard{prepareLocked("DELETE FROM sqlite_schema WHERE tbl_name = ?")};
    const SQLParameters name{table};  // bound without a copy: alive until the step
    bindLocked(guard.statement, "forget table", name);
    if (sqlite3_step(guard.statement) != SQLITE_DONE) {
      std::string message = errorMessageLocked();
      guard.finalize();
      throwStepErrorLocked("DELETE FROM sqlite_schema", message);
    }
    guard.finalize();
    // Other connections read the schema again when its version changes.
    StatementGuard version{prepareLocked("PRAGMA schema_version")};
    const std::int64_t current = sqlite3_step(version.statement) == SQLITE_ROW ? sqlite3_column_int64(version.statement, 0) : 0;
    version.finalize();
    executeLocked("PRAGMA schema_version=" + std::to_string(current + 1));
    executeLocked("PRAGMA writable_schema=RESET");
    executeLocked("COMMIT");
  } catch (...) {
    try {
      executeLocked("ROLLBACK");
      executeLocked("PRAGMA writable_schema=RESET");
    } catch (...) {
      // The first failure is the one to report.
    }
    throw;
  }
}

SQLiteDatabase::IntegrityResult SQLiteDatabase::integrityCheck(bool quick) {
  std::vector<Row> rows;
  try {
    rows = query(quick ? "PRAGMA quick_check(1)" : "PRAGMA integrity_check(10)");
  } catch (...) {
    return {false, "the check could not be run"};
  }
  std::vector<std::string> texts;
  for (const Row& row : rows) {
    const SQLValue& cell = row[std::ptrdiff_t{0}];
    switch (cell.kind()) {
      case SQLValue::Kind::integer:
      case SQLValue::Kind::real:
      case SQLValue::Kind::text:
        texts.push_back(*cell.stringValue());
        break;
      default:
        break;
    }
  }
  if (texts.size() == 1 && unicode::asciiEqualsIgnoringCase(texts.front(), "ok"))
    return {true, "SQLite reports the database is consistent"};
  std::string detail;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i) detail += "; ";
    detail += texts[i];
  }
  return {false, detail};
}

void SQLiteDatabase::checkpoint() noexcept {
  try {
    execute("PRAGMA wal_checkpoint(TRUNCATE)");
  } catch (...) {
    // The pages stay in the write-ahead log, where readers and the next open still find them.
  }
}

void SQLiteDatabase::leaveSideFilesOnClose() noexcept {
  std::lock_guard lock(queue_);
  sqlite3_db_config(handle_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool SQLiteDatabase::hasFTS5() noexcept {
  try {
    execute("CREATE VIRTUAL TABLE IF NOT EXISTS _fts5_probe USING fts5(x)");
    execute("DROP TABLE IF EXISTS _fts5_probe");
    return true;
  } catch (...) {
    // A probe: the answer is that this SQLite cannot make the table.
    return false;
  }
}

std::vector<std::vector<std::string>> SQLiteDatabase::fullTextPrefixTokens(const std::vector<std::string>& tokenizer,
                                                                           std::string_view text) {
  if (tokenizer.empty()) throw SQLiteError::prepare("fts5 tokenizer", "no tokenizer named");
  std::lock_guard lock(queue_);
  fts5_api* api = nullptr;
  try {
    api = sqlitefulltext::interfaceOf(handle_);
  } catch (const std::runtime_error& e) {
    throw SQLiteError::prepare("SELECT fts5(?1)", e.what());
  }
  if (!api) throw SQLiteError::prepare("fts5 tokenizer", "this SQLite has no FTS5");
  void* context = nullptr;
  fts5_tokenizer methods{};
  if (api->xFindTokenizer(api, tokenizer.front().c_str(), &context, &methods) != SQLITE_OK)
    throw SQLiteError::prepare("fts5 tokenizer", "FTS5 has no tokenizer " + tokenizer.front());
  std::vector<const char*> arguments;
  for (std::size_t i = 1; i < tokenizer.size(); ++i) arguments.push_back(tokenizer[i].c_str());
  Fts5Tokenizer* instance = nullptr;
  if (methods.xCreate(context, arguments.data(), static_cast<int>(arguments.size()), &instance) != SQLITE_OK)
    throw SQLiteError::prepare("fts5 tokenizer", "FTS5 cannot make the tokenizer " + tokenizer.front());
  std::vector<std::vector<std::string>> tokens;
  const int code = methods.xTokenize(
      instance, &tokens, FTS5_TOKENIZE_QUERY | FTS5_TOKENIZE_PREFIX, text.data(), static_cast<int>(text.size()),
      [](void* out, int flags, const char* token, int size, int, int) {
        auto& places = *static_cast<std::vector<std::vector<std::string>>*>(out);
        if (!(flags & FTS5_TOKEN_COLOCATED) || places.empty()) places.emplace_back();
        places.back().emplace_back(token, size);
        return SQLITE_OK;
      });
  methods.xDelete(instance);
  if (code != SQLITE_OK) throw SQLiteError::prepare("fts5 tokenizer", "FTS5 could not tokenize the text");
  return tokens;
}

bool SQLiteDatabase::addSpellingTokenizer(const std::string& name, sqlitefulltext::Spellings spellings,
                                          sqlitefulltext::Reading reading, bool composed) {
  std::lock_guard lock(queue_);
  try {
    return sqlitefulltext::installSpellingTokenizer(handle_, name, std::move(spellings), reading, composed);
  } catch (const std::runtime_error& e) {
    throw SQLiteError::prepare("SELECT fts5(?1)", e.what());
  }
}

bool SQLiteDatabase::addWordTokenizer(const std::string& name, sqlitefulltext::WordCutter cut) {
  std::lock_guard lock(queue_);
  try {
    if (!sqlitefulltext::installWordTokenizer(handle_, name, std::move(cut))) return false;
    if (confined_) sqlitebounds::boundTokenizer(handle_, name.c_str());
    return true;
  } catch (const std::runtime_error& e) {
    throw SQLiteError::prepare("SELECT fts5(?1)", e.what());
  }
}

void SQLiteDatabase::addTextTest(const std::string& name, TextTest test) {
  std::lock_guard lock(queue_);
  auto* registered = new TextTest(std::move(test));
  const int code = sqlite3_create_function_v2(
      handle_, name.c_str(), 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, registered,
      [](sqlite3_context* context, int, sqlite3_value** arguments) {
        const auto textOf = [](sqlite3_value* value) -> std::optional<std::string_view> {
          if (sqlite3_value_type(value) == SQLITE_NULL) return std::string_view();
          const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
          if (!text) return std::nullopt;
          return std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value)));
        };
        const std::optional<std::string_view> text = textOf(arguments[0]), value = textOf(arguments[1]);
        if (!text || !value) {
          sqlite3_result_error_nomem(context);
          return;
        }
        try {
          const auto& test = *static_cast<const TextTest*>(sqlite3_user_data(context));
          sqlite3_result_int(context, test(*text, *value, sqlite3_value_int64(arguments[2])) ? 1 : 0);
        } catch (const std::bad_alloc&) {
          sqlite3_result_error_nomem(context);
        } catch (const std::exception& e) {
          sqlite3_result_error(context, e.what(), -1);
        }
      },
      nullptr, nullptr, [](void* p) { delete static_cast<TextTest*>(p); });
  if (code != SQLITE_OK) throw SQLiteError::prepare("function " + name, errorMessageLocked());
}

std::string SQLiteDatabase::fileSystemType() const noexcept {
  struct statfs info {};
  if (::statfs(path_.c_str(), &info) != 0) return "unknown";
  struct Known {
    unsigned long magic;
    const char* name;
  };
  // Linux reports a magic number rather than a name; these are the file systems an
  // archive is likely to sit on.
  static constexpr std::array<Known, 26> known{{
      {0xEF53UL, "ext4"},        {0x58465342UL, "xfs"},      {0x9123683EUL, "btrfs"},
      {0x01021994UL, "tmpfs"},   {0x794C7630UL, "overlay"},  {0x2FC12FC1UL, "zfs"},
      {0xF2F52010UL, "f2fs"},    {0x4D44UL, "vfat"},         {0x2011BAB0UL, "exfat"},
      {0x5346544EUL, "ntfs"},    {0x7366746EUL, "ntfs3"},    {0x482B4D44UL, "hfsplus"},
      {0x9660UL, "iso9660"},     {0x73717368UL, "squashfs"}, {0x6969UL, "nfs"},
      {0x517BUL, "smbfs"},       {0xFF534D42UL, "cifs"},     {0xFE534D42UL, "smb2"},
      {0x65735546UL, "fuse"},    {0x5346414FUL, "afs"},      {0x73757245UL, "coda"},
      {0x01021997UL, "9p"},      {0x00C36400UL, "ceph"},     {0x6B414653UL, "afs"},
      {0x47504653UL, "gpfs"},    {0x0BD00BD0UL, "lustre"},
  }};
  unsigned long magic = static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFUL;
  for (const Known& k : known)
    if (k.magic == magic) return k.name;
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magic, 16);
  return ec == std::errc{} ? "0x" + std::string(buffer, end) : std::string("unknown");
}

bool SQLiteDatabase::isOnNetworkVolume() const noexcept {
  std::string type = fileSystemType();
  if (type == "unknown") return false;
  static const char* const network[] = {"smbfs", "nfs",  "afpfs", "webdav", "ftpfs",  "cifs",
                                        "smb2",  "afs",  "coda",  "9p",     "ceph",   "gpfs",
                                        "lustre"};
  std::string lower = unicode::asciiLowercased(type);
  for (const char* name : network)
    if (lower == name) return true;
  return false;
}

}  // namespace vb
