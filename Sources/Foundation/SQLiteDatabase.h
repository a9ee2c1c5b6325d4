#pragma once
// The program's only road to SQLite: one SQLiteDatabase is one connection with its own
// serial queue. Values always travel as bound parameters; results come back as Rows of
// SQLValue cells.
#include <atomic>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/CancellationToken.h"
#include "Foundation/Date.h"
#include "Foundation/LocalizedMessage.h"
#include "Foundation/SQLiteFullText.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vb {

// One column value. Text and blob are kept apart although both hold a std::string.
class SQLValue {
 public:
  enum class Kind : std::uint8_t { integer, real, text, blob, null };

  SQLValue() = default;  // null
  static SQLValue integer(std::int64_t v) {
    SQLValue s;
    s.kind_ = Kind::integer;
    s.integer_ = v;
    return s;
  }
  static SQLValue real(double v) {
    SQLValue s;
    s.kind_ = Kind::real;
    s.real_ = v;
    return s;
  }
  static SQLValue text(std::string v) {
    SQLValue s;
    s.kind_ = Kind::text;
    s.bytes_ = std::move(v);
    return s;
  }
  static SQLValue blob(Bytes v) {
    SQLValue s;
    s.kind_ = Kind::blob;
    s.bytes_ = std::move(v);
    return s;
  }
  static SQLValue null() { return SQLValue(); }

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::null; }
  // The payload as stored, whatever the kind (0, 0.0 or empty for other kinds).
  std::int64_t integerPayload() const { return integer_; }
  double realPayload() const { return real_; }
  const std::string& bytesPayload() const { return bytes_; }

  // An integer as is; a finite real inside the 64-bit range truncated toward zero.
  std::optional<std::int64_t> intValue() const;
  std::optional<double> doubleValue() const;
  // Integers in decimal, reals in the shortest form that reads back ("3.0", "1e+16").
  std::optional<std::string> stringValue() const;
  std::optional<Bytes> dataValue() const;
  bool boolValue() const;
  // For showing a cell: whole reals below 10^15 without fraction, blobs as "<n bytes>".
  std::string displayText() const;

 private:
  Kind kind_ = Kind::null;
  std::int64_t integer_ = 0;
  double real_ = 0;
  std::string bytes_;
};

// Everything that may be passed as a statement parameter. Element i of a parameter list
// binds to the i-th "?". Optional values bind as NULL when absent. Bytes must be passed as
// SQLValue::blob(...) (a plain std::string binds as text).
class SQLBindable {
 public:
  SQLBindable(SQLValue v) : value_(std::move(v)) {}
  SQLBindable(bool v) : value_(SQLValue::integer(v ? 1 : 0)) {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  SQLBindable(T v) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
      if (v > static_cast<T>(std::numeric_limits<std::int64_t>::max())) {
        invalidReason_ = "unsigned integer " + std::to_string(v) + " exceeds the 64-bit signed range";
        return;
      }
    }
    value_ = SQLValue::integer(static_cast<std::int64_t>(v));
  }
  SQLBindable(double v) : value_(SQLValue::real(v)) {}
  SQLBindable(Date d) : value_(SQLValue::real(d.secondsSince1970)) {}
  SQLBindable(const std::string& v) : value_(SQLValue::text(v)) {}
  SQLBindable(std::string&& v) : value_(SQLValue::text(std::move(v))) {}
  SQLBindable(std::string_view v) : value_(SQLValue::text(std::string(v))) {}
  SQLBindable(const char* v) : value_(v ? SQLValue::text(v) : SQLValue::null()) {}
  SQLBindable(std::nullopt_t) {}
  template <typename T>
  SQLBindable(const std::optional<T>& v) : SQLBindable(v ? SQLBindable(*v) : SQLBindable(SQLValue::null())) {}
  // Text bound where it lies, without a copy: for large text (a message body) on a hot
  // path. The string must outlive the call that takes the parameter list. Its sqlValue()
  // holds no text: read text().
  static SQLBindable borrowing(const std::string& text) {
    SQLBindable bindable{SQLValue::text(std::string())};
    bindable.borrowed_ = &text;
    return bindable;
  }
  // The same for text whose maker has already checked it to be well-formed UTF-8 (a type
  // that can hold nothing else): binding does not scan it a second time.
  static SQLBindable borrowingWellFormed(const std::string& text) {
    SQLBindable bindable = borrowing(text);
    bindable.knownWellFormed_ = true;
    return bindable;
  }

  const SQLValue& sqlValue() const { return value_; }
  // The text of a text parameter, borrowed or held.
  const std::string& text() const { return borrowed_ ? *borrowed_ : value_.bytesPayload(); }
  // Set when the value cannot be bound (for example an unsigned number beyond the range).
  const std::optional<std::string>& invalidReason() const { return invalidReason_; }
  bool isKnownWellFormedText() const { return knownWellFormed_; }

 private:
  SQLValue value_;
  const std::string* borrowed_ = nullptr;
  bool knownWellFormed_ = false;
  std::optional<std::string> invalidReason_;
};

using SQLParameters = std::vector<SQLBindable>;

// One result row. A name that occurs twice maps to its last occurrence.
class Row {
 public:
  // The column names of a result and their lookup, shared by all rows of that result.
  class Columns {
   public:
    explicit Columns(std::vector<std::string> names);
    const std::vector<std::string>& names() const { return names_; }
    // Exact, case-sensitive; the last column of that name.
    std::optional<std::size_t> index(std::string_view name) const;

   private:
    struct Hash {
      using is_transparent = void;
      std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::string> names_;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> indexByName_;
  };

  Row() = default;
  Row(std::vector<std::string> columns, std::vector<SQLValue> values);
  Row(std::shared_ptr<const Columns> columns, std::vector<SQLValue> values);

  const std::vector<std::string>& columns() const;
  const std::vector<SQLValue>& values() const { return values_; }

  // null when no column has the name / the index is outside the row.
  const SQLValue& operator[](std::string_view name) const;
  const SQLValue& operator[](std::ptrdiff_t index) const;
  bool hasColumn(std::string_view name) const;

  // Typed getters by column name (absent when the row has no such column or the cell
  // has another storage class): integer = intValue, string = stringValue, data = dataValue,
  // real = doubleValue; date reads INTEGER and REAL cells as seconds since 1970;
  // boolean = boolValue, false without the column.
  std::optional<std::int64_t> integer(std::string_view name) const;
  std::optional<std::string> string(std::string_view name) const;
  std::optional<Bytes> data(std::string_view name) const;
  std::optional<double> real(std::string_view name) const;
  std::optional<Date> date(std::string_view name) const;
  bool boolean(std::string_view name) const;

 private:
  const SQLValue* find(std::string_view name) const;

  std::shared_ptr<const Columns> columns_;
  std::vector<SQLValue> values_;
};

class SQLiteError : public TranslatableError {
 public:
  enum class Kind { open, prepare, step, bind };

  static SQLiteError open(std::string path, int code);
  // A writable connection that could not take a setting durability or the shredding of
  // freed pages relies on (an open error: the connection is not opened).
  static SQLiteError setting(std::string path, std::string setting, std::string reason);
  static SQLiteError prepare(std::string sql, std::string sqliteMessage);
  static SQLiteError step(std::string sql, std::string sqliteMessage);
  // A parameter that could not be bound (never stored as NULL in its place).
  static SQLiteError bind(std::string sql, std::string reason);

  // Whether SQLite failed because the disk (or the quota) is full.
  bool diskFull() const;
  // Whether SQLite found the file damaged: no database at all, or pages it cannot read.
  bool damagedFile() const;

  Kind kind;
  std::string path;  // open
  int code = 0;      // open, prepare, step: SQLite's extended result code
  int systemErrno = 0;  // prepare, step: the errno behind an I/O error
  std::string sql;   // prepare, step, bind
  std::string sqliteMessage;

 private:
  SQLiteError(LocalizedMessage message, Kind k) : TranslatableError(std::move(message)), kind(k) {}
};

class SQLiteDatabase {
 public:
  struct IntegrityResult {
    bool ok = false;
    std::string detail;
  };

  // Opens (creating when writable) the database at path. immutable opens "file:…?immutable=1"
  // read-only without locks. label names the connection's queue. A writable connection
  // must take synchronous=FULL and secure_delete=ON, or the open fails with
  // SQLiteError::setting.
  SQLiteDatabase(const std::string& path, bool readOnly, bool immutable, std::string label);
  ~SQLiteDatabase();
  SQLiteDatabase(const SQLiteDatabase&) = delete;
  SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

  // Opens an existing database for reading only, falling back to an immutable open.
  // Throws SQLiteError::open, with SQLite's code of a damaged file or of one that is no
  // database (damagedFile()), else SQLITE_CANTOPEN.
  static std::unique_ptr<SQLiteDatabase> reading(const std::string& path, std::string label,
                                                 bool mediumIsReadOnly);
  // "file:" + path with #, ? and % escaped + "?immutable=1".
  static std::string immutableURI(std::string_view path);

  const std::string& path() const { return path_; }
  const std::string& label() const { return label_; }

  // Runs one or more ';'-separated statements without parameters; rows are discarded.
  void execute(const std::string& sql);
  // One statement, stepped once; gives the connection's change count.
  std::int64_t run(const std::string& sql, const SQLParameters& parameters = {});
  // First value of the first row, null without a row.
  SQLValue scalar(const std::string& sql, const SQLParameters& parameters = {});
  std::vector<Row> query(const std::string& sql, const SQLParameters& parameters = {});
  // Like query, for one SELECT (or WITH … SELECT) that cannot write: anything else is
  // refused with SQLiteError::prepare before it runs. For callers that may only read.
  std::vector<Row> select(const std::string& sql, const SQLParameters& parameters = {});
  // Streams rows into body (on the caller's thread); body returns false to stop.
  // onlyReading refuses, as select does, a statement that could write.
  void forEachRow(const std::string& sql, const SQLParameters& parameters,
                  const std::function<bool(const Row&)>& body, bool onlyReading = false);

  // BEGIN IMMEDIATE, body, COMMIT; ROLLBACK and the body's error when it throws.
  template <typename Body>
  auto transaction(Body&& body) -> std::invoke_result_t<Body&> {
    using Result = std::invoke_result_t<Body&>;
    execute("BEGIN IMMEDIATE");
    if constexpr (std::is_void_v<Result>) {
      try {
        body();
      } catch (...) {
        rollbackQuietly();
        throw;
      }
      commitOrRollback();
    } else {
      Result result = [&]() -> Result {
        try {
          return body();
        } catch (...) {
          rollbackQuietly();
          throw;
        }
      }();
      commitOrRollback();
      return result;
    }
  }

  std::int64_t lastInsertRowID();

  // For a connection that runs statements a person typed. From now on: an authorizer lets
  // through only reading (SELECT, reads of tables, functions other than load_extension,
  // recursive queries, and a few pragmas that only report); defensive mode is on; extension
  // loading is off; the schema is not trusted; ATTACH is impossible; a statement that could
  // write is refused when it is prepared; and every statement is interrupted once it has
  // run longer than timeLimit (its error then says so), and waits for another connection's
  // lock no longer than that; no string or blob, stored or made,
  // may be longer than confinedValueLengthLimit, and the functions whose work grows with
  // the product of two lengths refuse more than sqlitebounds::maximumWork of it (one step
  // over such values runs where no interrupt reaches). Call it once on a connection
  // opened read-only, after any set-up of its own.
  void confineToReading(std::chrono::milliseconds timeLimit);
  static constexpr int confinedValueLengthLimit = 4 * 1024 * 1024;
  bool isConfinedToReading() const { return confined_; }
  // Stops what runs on the connection, from any thread, also inside one long step that no
  // progress check reaches (a count, a full-text index read): the running statement fails
  // with an interrupt, which a confined connection words as its time limit. Does nothing
  // to statements that start after the connection fell idle.
  void interrupt() noexcept;

  // While it lives, a statement that the scope's own thread runs on the connection is
  // interrupted within a few thousand steps of the token's cancellation and throws
  // OperationCancelled instead of SQLiteError; the transaction around it rolls back as for
  // any failed statement. Other threads' statements are never interrupted by it. One scope
  // per connection at a time.
  class CancellationScope {
   public:
    CancellationScope(SQLiteDatabase& db, CancellationToken token);
    ~CancellationScope();
    CancellationScope(const CancellationScope&) = delete;
    CancellationScope& operator=(const CancellationScope&) = delete;

   private:
    SQLiteDatabase& db_;
    CancellationToken token_;
  };

  IntegrityResult integrityCheck(bool quick);
  // Whether SQLite finds the pages of one table (and its indexes) whole: "PRAGMA
  // quick_check(<table>)". False also when the check cannot run.
  bool tableIsWhole(const std::string& table);
  // Removes a table whose pages are damaged, which DROP TABLE cannot do (it reads them):
  // its entries go from the schema, its pages stay unused until the next VACUUM, and the
  // caller creates the table anew. Throws SQLiteError when the schema cannot be written.
  void forgetDamagedTable(const std::string& table);
  void checkpoint() noexcept;
  // From now on closing neither checkpoints nor deletes the write-ahead log and the shared
  // memory file, which SQLite finds by name: for a connection kept open while its files are
  // moved aside and another database takes their names.
  void leaveSideFilesOnClose() noexcept;
  bool hasFTS5() noexcept;
  // The tokens FTS5's tokenizer `tokenizer` (its name, then its arguments) makes of a
  // query's prefix term `text`, as its index stores them: one list per place, holding the
  // token and the other spellings the tokenizer puts at the same place. Throws SQLiteError
  // when FTS5 or the tokenizer is missing.
  std::vector<std::vector<std::string>> fullTextPrefixTokens(const std::vector<std::string>& tokenizer,
                                                             std::string_view text);
  // Registers the FTS5 spelling tokenizer `name` (Foundation/SQLiteFullText.h) on this
  // connection, before any table that names it is used. False without FTS5; throws
  // SQLiteError when FTS5 cannot be asked.
  bool addSpellingTokenizer(const std::string& name, sqlitefulltext::Spellings spellings,
                            sqlitefulltext::Reading reading, bool composed = false);
  // Registers the FTS5 word tokenizer `name` (Foundation/SQLiteFullText.h) the same way; on a
  // connection confined to reading, its expressions are bounded as SQLite's own tokenizers'.
  bool addWordTokenizer(const std::string& name, sqlitefulltext::WordCutter cut);
  // Registers the SQL function name(text, value, mode) on this connection: 1 when `test`
  // holds for the first argument's text (NULL read as empty), the second's and the third
  // read as an integer, else 0. What `test` throws fails the statement with its message.
  using TextTest = std::function<bool(std::string_view text, std::string_view value, std::int64_t mode)>;
  void addTextTest(const std::string& name, TextTest test);
  bool isOnNetworkVolume() const noexcept;
  std::string fileSystemType() const noexcept;

 private:
  // COMMIT; when it fails, ROLLBACK and throw the COMMIT error.
  void commitOrRollback();
  void rollbackQuietly() noexcept;

  sqlite3_stmt* prepareLocked(const std::string& sql, bool persistent = false);
  // The statement for sql from the cache, or newly prepared; the caller owns it until it
  // hands it back with returnStatementLocked (or finalizes it after a failure).
  sqlite3_stmt* takeStatementLocked(const std::string& sql);
  // Resets the statement, drops its bound values and keeps it for the next use of sql.
  void returnStatementLocked(const std::string& sql, sqlite3_stmt* statement) noexcept;
  void clearStatementCacheLocked() noexcept;
  std::vector<Row> queryLocked(const std::string& sql, const SQLParameters& parameters, bool onlyReading);
  // Throws SQLiteError::prepare unless the statement is a query that only reads.
  static void requireReading(sqlite3_stmt* statement, const std::string& sql);
  void bindLocked(sqlite3_stmt* statement, const std::string& sql, const SQLParameters& parameters);
  std::string errorMessageLocked() const;
  void executeLocked(const std::string& sql);

  sqlite3* handle_ = nullptr;
  // Statements of run, scalar, query and select, prepared once per text and reused (SQLite
  // prepares one again by itself after a schema change). At most statementCacheCapacity;
  // the least recently used goes first. A statement in use keeps its entry, with a null
  // handle until it is given back. All are finalized before the connection closes.
  // Owned by this connection and touched only with queue_ held (the "…Locked" functions).
  struct CachedStatement {
    sqlite3_stmt* statement = nullptr;
    std::uint64_t lastUse = 0;
  };
  static constexpr std::size_t statementCacheCapacity = 64;
  std::unordered_map<std::string, CachedStatement> statements_;
  std::uint64_t statementUses_ = 0;
  std::mutex queue_;  // the serial queue: one operation on the handle at a time
  // confineToReading: the limit per statement and the running statement's deadline.
  bool confined_ = false;
  std::chrono::milliseconds timeLimit_{0};
  std::chrono::steady_clock::time_point deadline_{};
  // The token of the CancellationScope in force, and whether it interrupted the statement
  // that failed last.
  std::atomic<const CancellationToken*> cancellation_{nullptr};
  std::thread::id cancellationThread_;
  bool interruptedByCancellation_ = false;
  static int progressHandler(void* self);
  // The error of a statement that failed: OperationCancelled when the scope's token
  // interrupted it, else SQLiteError::step.
  [[noreturn]] void throwStepErrorLocked(const std::string& sql, const std::string& message);
  // The error with the connection's result code and errno of the failure just met.
  SQLiteError withCauseLocked(SQLiteError error) const;
  std::string path_;
  std::string label_;
};

}  // namespace vb
